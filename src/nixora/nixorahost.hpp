#pragma once

#include <QString>

class QWidget;

namespace dorvale {

// Creates the digital clock of libNixora.so as a child of `parent`, through the library's
// class factory. The library is looked up where its registration points
// (Vantoro\Dorvale\Nixora, value Path), else beside the program (libNixora.so in the
// program folder). nullptr when no library can be loaded or it makes no clock; the host
// then simply shows no digital clock. The library stays loaded for the life of the process.
QWidget* nixoraOlustur(QWidget* parent);

// The same from a given library file.
QWidget* nixoraOlustur(QWidget* parent, const QString& kutuphane);

// The library file beside the program.
QString nixoraVarsayilanYolu();

} // namespace dorvale

#pragma once

#include <QByteArray>
#include <QString>

namespace dorvale {

// Replacing files of the program folder, the running program's own included: the new
// content goes into a temporary file beside the target, reaches the disk (fsync), and
// then takes the target's name with one rename(). A running process keeps the old file;
// a failure at any point leaves the target exactly as it was and removes the temporary file.
namespace DosyaDegistirici {

// Writes `veri` as `hedef` with the permission bits `izin` (e.g. 0755).
bool yaz(const QString& hedef, const QByteArray& veri, unsigned izin, QString* hata = nullptr);
// Copies `kaynak` over `hedef` the same way, keeping the source's permission bits.
bool kopyala(const QString& kaynak, const QString& hedef, QString* hata = nullptr);

} // namespace DosyaDegistirici

} // namespace dorvale

#pragma once

#include <QByteArray>
#include <QString>

namespace dorvale {

// A short text from the update server: UTF-8 when the bytes are valid UTF-8 (a leading
// byte-order mark dropped), else the Turkish Windows code page (1254).
QString sunucuMetniCoz(const QByteArray& veri);

} // namespace dorvale

#include "metincozucu.hpp"

#include <QStringDecoder>

namespace dorvale {

namespace {

// Code page 1254 above 0x7F: 0x80..0x9F differ from Latin-1, and six letters of the
// Turkish alphabet take the places of Latin-1 letters. 0 marks an unused code.
constexpr char16_t kCp1254Ust[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0,
    0x0178,
};

char16_t cp1254(unsigned char c)
{
    if (c < 0x80)
        return c;
    if (c < 0xA0) {
        const char16_t u = kCp1254Ust[c - 0x80];
        return u ? u : char16_t(0xFFFD);
    }
    switch (c) {
    case 0xD0:
        return 0x011E; // Ğ
    case 0xDD:
        return 0x0130; // İ
    case 0xDE:
        return 0x015E; // Ş
    case 0xF0:
        return 0x011F; // ğ
    case 0xFD:
        return 0x0131; // ı
    case 0xFE:
        return 0x015F; // ş
    default:
        return c; // the rest is Latin-1
    }
}

} // namespace

QString sunucuMetniCoz(const QByteArray& veri)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString metin = utf8.decode(veri);
    if (!utf8.hasError()) {
        if (metin.startsWith(QChar(0xFEFF)))
            metin.remove(0, 1);
        return metin;
    }
    QString s;
    s.reserve(veri.size());
    for (const char c : veri)
        s.append(QChar(cp1254(static_cast<unsigned char>(c))));
    return s;
}

} // namespace dorvale

#pragma once

#include <QRgb>

namespace dorvale::nixora {

// The colours of the digital clock: the value of its `Style` property.
enum renk : int { Yeşil = 0, Kırmızı = 1, Mavi = 2 };

inline constexpr int kRenkSayisi = 3;

// Lit and unlit segment colours of each style; every strip has a black ground.
struct SeritRenkleri {
    QRgb yanik;
    QRgb sonuk;
};

inline constexpr SeritRenkleri kSeritRenkleri[kRenkSayisi] = {
    { qRgb(0, 255, 0), qRgb(0, 128, 0) }, // Yeşil
    { qRgb(255, 0, 0), qRgb(128, 0, 0) }, // Kırmızı
    { qRgb(0, 255, 255), qRgb(0, 128, 128) }, // Mavi
};

} // namespace dorvale::nixora

// The level sliders' curve: the gain a stored level is heard at.

#include "seviyeegrisi.hpp"

#include <cmath>
#include <gtest/gtest.h>

using namespace dorvale;

// Levels a school stored are heard at the gain they have always had (measured on the recorded
// sink: music at 60 peaks at 0.199 of its file's peak); the ends are silence and full level,
// and a level out of range is taken as the nearest end.
TEST(SeviyeEgrisi, KayitliSeviyelerAyniDuyulur)
{
    struct Durum {
        int seviye;
        float kazanc;
    } durumlar[] = {
        { 0, 0.0f },
        { 10, 0.0229f },
        { 30, 0.0775f },
        { 50, 0.1505f },
        { 60, 0.1990f },
        { 90, 0.5000f },
        { 100, 1.0f },
        { -5, 0.0f },
        { 130, 1.0f },
    };
    for (const Durum& d : durumlar)
        EXPECT_NEAR(seviyeEgrisi(d.seviye), d.kazanc, 0.0005f) << d.seviye;
}

// Every step of the slider is heard: the gain rises with each level up to 99, which is full
// level already, and the steps of the upper half are no louder in decibels than a few times
// those of the lower half.
TEST(SeviyeEgrisi, HerAdimDuyulur)
{
    for (int s = 1; s <= 99; ++s)
        EXPECT_GT(seviyeEgrisi(s), seviyeEgrisi(s - 1)) << s;
    auto db = [](int s) { return 20.0f * std::log10(seviyeEgrisi(s)); };
    const float alt = (db(50) - db(10)) / 40.0f;
    const float ust = (db(90) - db(50)) / 40.0f;
    EXPECT_GT(alt, 0.0f);
    EXPECT_LT(ust / alt, 3.0f);
}

// The PC's volume on ALSA: the level arithmetic, and a PC without a sound card.
#include "alsavolume.hpp"

#include <gtest/gtest.h>

using dorvale::AlsaVolume;

namespace {

TEST(AlsaSeviye, WaveLevelMapsOntoTheControlRange)
{
    struct Durum {
        quint16 deger;
        long min, max, seviye;
    };
    const Durum durumlar[] = {
        { 0, 0, 87, 0 }, { 65535, 0, 87, 87 }, { 32767, 0, 87, 43 }, { 32768, 0, 87, 44 }, { 0, -10239, 400, -10239 },
        { 65535, -10239, 400, 400 }, { 65535, 0, 65536, 65536 }, { 1, 0, 31, 0 }, { 40000, 5, 5, 5 }, // no range
    };
    for (const auto& d : durumlar) {
        EXPECT_EQ(AlsaVolume::seviyeyeCevir(d.deger, d.min, d.max), d.seviye)
            << d.deger << " " << d.min << ".." << d.max;
    }
}

TEST(AlsaSeviye, LevelsComeBackAsWritten)
{
    // A level written and read back gives the same control step (the hardware has fewer).
    for (long max : { 31L, 87L, 255L, 65536L }) {
        for (long s = 0; s <= max; s += std::max(1L, max / 40)) {
            EXPECT_EQ(AlsaVolume::seviyeyeCevir(AlsaVolume::degereCevir(s, 0, max), 0, max), s) << s << "/" << max;
        }
    }
    EXPECT_EQ(AlsaVolume::degereCevir(-5, 0, 87), 0);
    EXPECT_EQ(AlsaVolume::degereCevir(100, 0, 87), 65535);
    EXPECT_EQ(AlsaVolume::degereCevir(3, 3, 3), 0);
}

TEST(AlsaSeviye, VolumeKeyStepIsTwoOfHundred)
{
    struct Durum {
        long seviye, min, max;
        bool artir;
        long sonuc;
    };
    const Durum durumlar[] = {
        { 50, 0, 100, true, 52 },
        { 50, 0, 100, false, 48 },
        { 99, 0, 100, true, 100 },
        { 1, 0, 100, false, 0 },
        { 0, 0, 65536, true, 1311 },
        { 10, 0, 31, true, 11 }, // at least one step on a coarse control
        { -10239, -10239, 400, true, -10026 },
        { 400, -10239, 400, true, 400 },
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(AlsaVolume::tusAdimi(d.seviye, d.min, d.max, d.artir), d.sonuc) << d.seviye;
    // 50 presses down take any level to 0, and 50 up take 0 to full (the gate relies on it).
    long s = 77;
    for (int i = 0; i < 50; ++i)
        s = AlsaVolume::tusAdimi(s, 0, 87, false);
    EXPECT_EQ(s, 0);
    for (int i = 0; i < 50; ++i)
        s = AlsaVolume::tusAdimi(s, 0, 87, true);
    EXPECT_EQ(s, 87);
}

TEST(AlsaCihaz, WithoutACardEveryCallIsHarmless)
{
    for (const char* ad : { "dorvale_olmayan_kart", "hw:97" }) {
        AlsaVolume v(QString::fromLatin1(ad));
        EXPECT_EQ(v.deviceCount(), 0) << ad;
        const auto c = v.caps();
        EXPECT_EQ(c.channels, 0);
        EXPECT_FALSE(c.volume);
        EXPECT_FALSE(c.lrVolume);
        EXPECT_EQ(v.waveVolume(), 0u);
        v.setWaveVolume(0xFFFF7FFFu);
        v.volumeKeyUp();
        v.volumeKeyDown();
        EXPECT_EQ(v.waveVolume(), 0u);
    }
}

TEST(AlsaCihaz, DefaultCardIsConsistent)
{
    // Whatever this PC has: either no device, or a device whose level can be read.
    AlsaVolume v;
    if (v.deviceCount() == 0) {
        EXPECT_EQ(v.waveVolume(), 0u);
        EXPECT_EQ(v.caps().channels, 0);
        v.volumeKeyUp(); // a no-op
        return;
    }
    EXPECT_GE(v.caps().channels, 1);
    // The level is left as found.
    const quint32 once = v.waveVolume();
    v.setWaveVolume(once);
    EXPECT_EQ(v.waveVolume(), once);
}

} // namespace

#pragma once

#include "systemvolume.hpp"

#include <QList>
#include <QPair>
#include <algorithm>

namespace dorvale::test {

// A sound card in memory: the wave-out level and a master volume moved by key steps of 2.
class FakeSystemVolume final : public SystemVolume {
public:
    int cihazSayisi = 1;
    Caps yetenek { 2, true, true };
    quint32 dalga = 0xFFFFFFFFu;
    int ana = 50; // master volume 0..100
    int artirSayisi = 0;
    int azaltSayisi = 0;
    int dalgaYazmaSayisi = 0;
    // One control for both (a PC where the master volume is the only control): the master
    // volume and the wave-out level move together.
    bool tekDenetim = false;
    // What the part tells of its controls (as the ALSA mixer knows them); empty: a step tells.
    std::optional<bool> bilinenAyrilik;
    // Every state the output went through: (wave-out level, master volume) after each call.
    QList<QPair<quint32, int>> gecmis;
    // Times the output was opened again after its sound server restarted.
    quint64 acilma = 0;

    int deviceCount() const override { return cihazSayisi; }
    Caps caps() const override { return cihazSayisi > 0 ? yetenek : Caps {}; }
    std::optional<bool> anaSesAyri() const override { return bilinenAyrilik; }
    quint64 yenidenAcilma() const override { return acilma; }
    quint32 waveVolume() const override { return cihazSayisi > 0 ? dalga : 0; }
    void setWaveVolume(quint32 v) override
    {
        if (cihazSayisi <= 0)
            return;
        dalga = v;
        ++dalgaYazmaSayisi;
        if (tekDenetim)
            ana = static_cast<int>((v & 0xFFFFu) * 100 / 0xFFFFu);
        gecmis.append({ dalga, ana });
    }
    void volumeKeyUp() override
    {
        ++artirSayisi;
        ana = std::min(100, ana + 2);
        anaDalgaya();
        gecmis.append({ dalga, ana });
    }
    void volumeKeyDown() override
    {
        ++azaltSayisi;
        ana = std::max(0, ana - 2);
        anaDalgaya();
        gecmis.append({ dalga, ana });
    }

private:
    void anaDalgaya()
    {
        if (tekDenetim) {
            const auto k = static_cast<quint32>(ana * 0xFFFF / 100);
            dalga = (k << 16) | k;
        }
    }
};

} // namespace dorvale::test

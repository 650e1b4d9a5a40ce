#pragma once

#include "baglam.hpp"

#include <functional>

namespace dorvale {

class SystemVolume;

// The output side of the sound gate: puts the engine's wish (`sesAcik`, and `sesOnAcik` for
// a sound about to start) on the PC's output, the wave-out way (the saved left and right
// levels, or 0) or the master-volume way (volume keys up to the bell level, or down to 0),
// as "Donanımsal ses kontrolü yap" chooses. What is wanted, and when, is the engine's.
class SesKapisi {
public:
    // `muzikCaliyor`: break music plays now (the wave-out way never cuts it).
    SesKapisi(Baglam& baglam, SystemVolume& ses, std::function<bool()> muzikCaliyor);

    // Puts the wish on the output: every second (`herSaniye`), or only when the wish has
    // changed since it was last put there.
    void uygula(bool herSaniye);

    // Reads the PC's wave-out levels into sol/sag (a silent channel is saved as 32767).
    void sesAl();
    // The wave-out way: the saved levels, or 0 (not while break music plays).
    void sesAc(bool ac);
    // The master-volume way: the bell level, or 0.
    void sesAcDonanim(bool ac);
    // The master volume to `seviye` of 100 by volume keys.
    void sesSeviyeAyarla(int seviye);
    // The master volume was last set above 0.
    bool donanimSesAcik() const { return donanimSesAcik_; }
    // Whether the master volume is a control of its own, not the wave-out level itself (on a
    // PC whose only control is the master volume, moving it moves the wave-out level too).
    // Told once, with the wave-out level closed, by one volume key step up and back.
    bool anaSesAyri();

private:
    Baglam& b_;
    SystemVolume& ses_;
    std::function<bool()> muzikCaliyor_;
    bool donanimSesAcik_ = false;
    int uygulanan_ = -1; // the wish last put on the output
    int anaSesAyri_ = -1; // -1 not told yet
    quint64 acilmaNo_ = 0; // the output's reopening last seen
};

} // namespace dorvale

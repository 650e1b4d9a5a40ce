#pragma once

#include "baglam.hpp"

#include <functional>

namespace dorvale {

class SystemVolume;

// The output side of the sound gate: puts the engine's wish (`sesAcik`, and `sesOnAcik` for
// a sound about to start) on the PC's output, the wave-out way (the saved left and right
// levels, or 0) or the master-volume way (volume keys up to the bell level, or down to 0),
// as "Donanımsal ses kontrolü yap" chooses. What is wanted, and when, is the engine's.
//
// What the gate changed it gives back when it goes (the program's end, however it ends): the
// output is left at the level it opens it at, never at the closed gate's 0, which the next
// start, the next boot and every other program would meet.
class SesKapisi {
public:
    // `muzikCaliyor`: break music plays now (the wave-out way never cuts it).
    SesKapisi(Baglam& baglam, SystemVolume& ses, std::function<bool()> muzikCaliyor);
    ~SesKapisi();
    SesKapisi(const SesKapisi&) = delete;
    SesKapisi& operator=(const SesKapisi&) = delete;

    // The output back at the level the gate opens it at (the saved left and right levels, or
    // the bell level where the master volume is the gate), once the gate has acted on it; the
    // level is kept for the next start. Called when the gate goes.
    void geriVer();
    // The name of the per-user value that keeps the last open level (wave-out form).
    static constexpr char16_t kSonAcikDuzey[] = u"SonAcikSesDuzeyi";

    // Puts the wish on the output: every second (`herSaniye`), or only when the wish has
    // changed since it was last put there.
    void uygula(bool herSaniye);

    // Reads the PC's wave-out levels into sol/sag. A silent channel (the output left closed by
    // a run that could not give it back, or by a server that restored that) is not the
    // school's choice: it takes the last open level kept, and 32767 only when none is kept.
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
    bool duzeyOkundu_ = false; // sesAl read a device's levels
    bool uygulandi_ = false; // the gate has put its state on the output
};

} // namespace dorvale

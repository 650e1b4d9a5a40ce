#pragma once

namespace dorvale {

// Whose fault a media player's failure is, and so what the player does with it.
enum class HataSahibi {
    Dosya, // the file's: said as a file that cannot be played
    Cikis, // the PC's sound output's: said as such; the same sound may play once it is back
    Bak, // not known yet: looked at again in a moment, when word of the sound server has come
    CikisiBekle, // the output went away under a sound: it waits for the output's return
};

// What is known when a media player fails.
struct HataDurumu {
    bool caliyor = false; // it was playing or paused (not only loaded)
    bool eskiCikista = false; // its pipeline was built before the output last changed
    bool sunucuGitti = false; // the sound server went away just now, or is away
    bool cikisSorunlu = false; // this source's output failed already (its prepared stream)
    bool bakildi = false; // it was looked at again once already
};

HataSahibi hataninSahibi(const HataDurumu& d);

} // namespace dorvale

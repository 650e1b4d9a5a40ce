#pragma once

#include <functional>

namespace dorvale {

// The decisions of the music player, free of players and widgets.
namespace ParcaSecimi {

// A uniform whole number in [0, n) from the player's one random generator.
using Cekici = std::function<int(int n)>;

// How many draws the random pick makes at most before it keeps the current track.
inline constexpr int kAzamiCekim = 20;

// The track that becomes current after track `c` (-1 = none) of a queue of `n`:
//  - more than two tracks and `rastgele`: a random track other than `c` (after kAzamiCekim
//    draws that all hit `c`, `c` stays);
//  - otherwise with `sarkiYinele` (or an empty queue): `c` again;
//  - forward: the next track, wrapping from the last to the first (from none to the first);
//  - backward: the previous one, wrapping from the first to the last; none stays none.
int siradaki(int n, int c, bool rastgele, bool ileri, bool sarkiYinele, const Cekici& cek);

// Whether a new play state of the music player ends the track so that the queue moves on.
// `chkSarki` is the value of "Şarkıyı Yinele" (0 unticked, 1 ticked, 2 grey): while it is
// ticked the end shows as MediaEnded (or Transitioning), otherwise as Stopped, which a stop
// by the user (`kullaniciDurdurdu`) does not count as.
bool parcaBitti(int chkSarki, int yeniDurum, bool kullaniciDurdurdu);

// The track selected after a playlist has been loaded into a queue of `n` tracks, with
// `onceki` the position selected before (-1 none): kept, clamped to the last track, or the
// first track when none was selected. -1 for an empty queue.
int yuklemeSecimi(int onceki, int n);

} // namespace ParcaSecimi

} // namespace dorvale

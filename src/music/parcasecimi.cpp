/*
 * Pure functions on plain integers that decide where the play queue goes next; they keep no state,
 * so the caller supplies the queue size, the position and the draw function.
 */
#include "parcasecimi.hpp"

#include "mediaplayer.hpp"

namespace dorvale::ParcaSecimi {

int siradaki(int n, int c, bool rastgele, bool ileri, bool sarkiYinele, const Cekici& cek)
{
    if (n > 2 && rastgele && cek) {
        int r = c;
        for (int i = 0; i < kAzamiCekim; ++i) {
            r = cek(n);
            if (r < 0 || r >= n)
                r = c; // a bad draw counts as hitting the current track
            if (r != c)
                return r;
        }
        return c;
    }
    // Two tracks get here even with rastgele, so a shuffled pair going forward simply alternates:
    // 0, 1, 0.
    if (sarkiYinele || n <= 0)
        return c;
    if (ileri) {
        if (n == 1 || c >= n - 1 || c < -1)
            return 0;
        return c + 1;
    }
    if (c < 0)
        return c;
    if (c == 0)
        return n - 1;
    // A position past the end lands on the last track: with n = 5, both c = 5 and c = 8 give 4.
    return c > n ? n - 1 : c - 1;
}

bool parcaBitti(int chkSarki, int yeniDurum, bool kullaniciDurdurdu)
{
    if (chkSarki == 1)
        return yeniDurum == MediaPlayer::MediaEnded || yeniDurum == MediaPlayer::Transitioning;
    return yeniDurum == MediaPlayer::Stopped && !kullaniciDurdurdu;
}

int yuklemeSecimi(int onceki, int n)
{
    if (n <= 0)
        return -1;
    if (onceki < 0)
        return 0;
    return onceki >= n ? n - 1 : onceki;
}

} // namespace dorvale::ParcaSecimi

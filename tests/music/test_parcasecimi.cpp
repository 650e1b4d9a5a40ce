// The next-track rule, the end-of-track rule and the selection after a load, as tables.
#include "mediaplayer.hpp"
#include "parcasecimi.hpp"

#include <deque>
#include <gtest/gtest.h>
#include <random>

using namespace dorvale;
using namespace dorvale::ParcaSecimi;

namespace {

// A draw source that hands out scripted numbers and counts the draws.
struct SiraliCekici {
    // Handed out front first, whatever range the rule asks for, so a script has to hold indexes
    // that fit the queue under test.
    std::deque<int> sayilar;
    int cekimSayisi = 0;
    Cekici cekici()
    {
        // The function refers back to this object, so the object has to outlive it, and
        // cekimSayisi can be read after the call.
        return [this](int) {
            ++cekimSayisi;
            // A draw past the end of the script is still counted and gives 0; front() on an empty
            // deque would be undefined.
            if (sayilar.empty())
                return 0;
            const int r = sayilar.front();
            sayilar.pop_front();
            return r;
        };
    }
};

// One call of siradaki with its expected result: n tracks, c the current index or -1 for no
// selection.
struct SiraliDurum {
    const char* ad;
    int n, c;
    bool rastgele, ileri, sarki;
    int beklenen;
};

} // namespace

TEST(SiradakiParca, SiraylaTablo)
{
    // Without a selection, forward goes to 0 but backward stays at -1. Forward from index 4 of 5
    // wraps to 0, and the out-of-range index 7 of 3 also leads to 0.
    const SiraliDurum durumlar[] = {
        { "ileri ortadan", 5, 2, false, true, false, 3 },
        { "ileri sondan basa sarar", 5, 4, false, true, false, 0 },
        { "ileri secimsizden ilke", 5, -1, false, true, false, 0 },
        { "tek parca ileri", 1, 0, false, true, false, 0 },
        { "tek parca secimsiz ileri", 1, -1, false, true, false, 0 },
        { "geri ortadan", 5, 2, false, false, false, 1 },
        { "geri ilkten sona sarar", 5, 0, false, false, false, 4 },
        { "geri secimsiz degismez", 5, -1, false, false, false, -1 },
        { "tek parca geri", 1, 0, false, false, false, 0 },
        { "bos kuyruk ileri", 0, -1, false, true, false, -1 },
        { "bos kuyruk geri", 0, -1, false, false, false, -1 },
        { "sarki yinele ayni parca", 5, 2, false, true, true, 2 },
        { "sarki yinele geri ayni parca", 5, 2, false, false, true, 2 },
        { "iki parca karisik sirayla", 2, 0, true, true, false, 1 },
        { "iki parca karisik sondan basa", 2, 1, true, true, false, 0 },
        { "iki parca karisik ve sarki", 2, 1, true, true, true, 1 },
        { "gecersiz secim ileri", 3, 7, false, true, false, 0 },
    };
    for (const auto& d : durumlar) {
        SiraliCekici cek;
        EXPECT_EQ(siradaki(d.n, d.c, d.rastgele, d.ileri, d.sarki, cek.cekici()), d.beklenen) << d.ad;
        // The unscripted source gives 0, which is also the right answer in some rows, such as two
        // shuffled tracks from index 1. Only the draw count shows that the order, not a draw,
        // decided.
        if (d.n <= 2 || !d.rastgele) {
            EXPECT_EQ(cek.cekimSayisi, 0) << d.ad << ": no draw below three tracks or without shuffle";
        }
    }
}

TEST(SiradakiParca, KarisikFarkliParcaCeker)
{
    // The first draws hit the current track; the first other one is taken.
    SiraliCekici cek { { 3, 3, 1 } };
    // Both 3s equal the current index and are rejected, then 1 is accepted: three draws.
    EXPECT_EQ(siradaki(5, 3, true, true, false, cek.cekici()), 1);
    EXPECT_EQ(cek.cekimSayisi, 3);

    // Shuffle outranks "Şarkıyı Yinele" (the grey combination): a random track all the same.
    SiraliCekici cek2 { { 4 } };
    // Repeating the track would give 3, so 4 can only come from the draw.
    EXPECT_EQ(siradaki(5, 3, true, true, true, cek2.cekici()), 4);

    // Backward with shuffle is random too.
    SiraliCekici cek3 { { 0 } };
    // Stepping back in order from 2 would give 1, so 0 shows that the draw decided.
    EXPECT_EQ(siradaki(3, 2, true, false, false, cek3.cekici()), 0);
}

TEST(SiradakiParca, YirmiCekimdenSonraAyniParcaKalir)
{
    // The script has to be longer than kAzamiCekim: once it ran out, the source would give 0,
    // which differs from 2 and would be accepted as a new track.
    SiraliCekici cek { std::deque<int>(30, 2) };
    EXPECT_EQ(siradaki(4, 2, true, true, false, cek.cekici()), 2);
    EXPECT_EQ(cek.cekimSayisi, kAzamiCekim);
}

TEST(SiradakiParca, GercekUretecleHerParcaGelirVeAyniParcaTekrarlanmaz)
{
    // The fixed seed repeats the same engine sequence on each run, so the counts below don't vary
    // from run to run.
    std::mt19937 uretec(12345);
    Cekici cek = [&uretec](int n) { return std::uniform_int_distribution<int>(0, n - 1)(uretec); };
    int c = 0;
    std::vector<int> sayac(6, 0);
    for (int i = 0; i < 600; ++i) {
        const int r = siradaki(6, c, true, true, false, cek);
        // These assertions stop the test before a bad index reaches sayac. A repeat would need
        // kAzamiCekim draws in a row to hit the current track.
        ASSERT_NE(r, c);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 6);
        ++sayac[static_cast<size_t>(r)];
        c = r;
    }
    // 600 steps over 6 tracks average 100 each, so 50 leaves a wide margin for chance.
    for (int s : sayac)
        EXPECT_GT(s, 50) << "every track comes up";
}

TEST(ParcaBitti, DurumTablosu)
{
    struct D {
        int sarki, durum;
        bool durdurdu, beklenen;
    };
    // With sarki 0 or 2 a track ends on Stopped, and the 0 rows show that durdurdu cancels this.
    // With sarki 1 it ends on MediaEnded or Transitioning instead, and durdurdu doesn't cancel
    // MediaEnded.
    const D durumlar[] = {
        { 0, MediaPlayer::Stopped, false, true },
        { 0, MediaPlayer::Stopped, true, false },
        { 0, MediaPlayer::MediaEnded, false, false },
        { 0, MediaPlayer::Playing, false, false },
        { 2, MediaPlayer::Stopped, false, true },
        { 2, MediaPlayer::MediaEnded, false, false },
        { 1, MediaPlayer::MediaEnded, false, true },
        { 1, MediaPlayer::Transitioning, false, true },
        { 1, MediaPlayer::Stopped, false, false },
        { 1, MediaPlayer::MediaEnded, true, true },
        { 0, MediaPlayer::Paused, false, false },
    };
    for (const auto& d : durumlar)
        EXPECT_EQ(parcaBitti(d.sarki, d.durum, d.durdurdu), d.beklenen)
            << "sarki " << d.sarki << " durum " << d.durum << " durdurdu " << d.durdurdu;
}

TEST(YuklemeSecimi, KorurKirparIlkiSecer)
{
    // No selection becomes the first track, and an index past the end is cut to the last, so 9 of
    // 4 gives 3. An empty queue gives -1 whatever was selected.
    EXPECT_EQ(yuklemeSecimi(-1, 4), 0);
    EXPECT_EQ(yuklemeSecimi(2, 4), 2);
    EXPECT_EQ(yuklemeSecimi(9, 4), 3);
    EXPECT_EQ(yuklemeSecimi(3, 4), 3);
    EXPECT_EQ(yuklemeSecimi(0, 0), -1);
    EXPECT_EQ(yuklemeSecimi(-1, 0), -1);
}

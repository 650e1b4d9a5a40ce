/*
 * Checks the rules that turn a bell's type, the settings and raw sound levels into texts, volume
 * key steps and ring decisions. Each test calls the kr functions directly with plain values, so no
 * engine, player or clock is involved. Expected results mostly stand in tables, and a failing row
 * prints its input, so it can be found without a debugger. Tests build their own AyarKaydi and
 * share no state, so their order doesn't matter.
 */
#include "motorortami.hpp"
#include "zilkurallari.hpp"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace dorvale;
namespace kr = dorvale::zilkurallari;

TEST(KalanSure, EtiketVeSaatTablosu)
{
    struct Durum {
        // n counts whole minutes left and s is the second within the current minute, so the
        // seconds shown are 59 - s: 65 and 20 give 1 hour, 5 minutes, 39 seconds. The label leaves
        // out the minutes at 0 and the hour below 60, while the clock form pads every part to two
        // digits.
        int n, s;
        QString etiket, saat;
    } durumlar[] = {
        { 65, 20, u"Kalan Süre: 1saat 5 dk.  39 sn"_s, u"01:05:39"_s },
        { 0, 20, u"Kalan Süre: 39 sn"_s, u"00:00:39"_s }, { 59, 0, u"Kalan Süre: 59 dk.  59 sn"_s, u"00:59:59"_s },
        { 60, 59, u"Kalan Süre: 1saat 0 dk.  0 sn"_s, u"01:00:00"_s },
        { -1, 30, u"Kalan Süre: 29 sn"_s, u"00:00:29"_s }, // a missed bell never shows a negative part
    };
    for (const Durum& d : durumlar) {
        EXPECT_EQ(kr::kalanSureEtiketi(d.n, d.s), d.etiket) << d.n << " " << d.s;
        EXPECT_EQ(kr::kalanSureSaati(d.n, d.s), d.saat) << d.n << " " << d.s;
    }
    EXPECT_EQ(kr::ilkKalanSureEtiketi(12), u"Kalan Süre: 12"_s);
}

TEST(SesSeviyesi, TusAdimlariTablosu)
{
    struct Durum {
        // azalt stays at 50 whatever the level, and artir is half the level rounded up, held
        // between 0 and 50: 99 gives 50, 255 also 50, and -5 gives 0.
        int seviye, azalt, artir;
    } durumlar[] = { { 0, 50, 0 }, { 1, 50, 1 }, { 2, 50, 1 }, { 50, 50, 25 }, { 99, 50, 50 }, { 100, 50, 50 },
        { 255, 50, 50 }, { -5, 50, 0 } };
    for (const Durum& d : durumlar) {
        const kr::SesAdimlari a = kr::sesAdimlari(d.seviye);
        EXPECT_EQ(a.azalt, d.azalt) << d.seviye;
        EXPECT_EQ(a.artir, d.artir) << d.seviye;
    }
}

TEST(SesSeviyesi, KaydedilenSolSagTablosu)
{
    struct Durum {
        // The low 16 bits are the left level and the high 16 bits the right, so 0x12345678 splits
        // into 0x5678 and 0x1234. A half that is 0 comes back as 32767, each side on its own.
        quint32 dalga;
        int sol, sag;
    } durumlar[] = { { 0u, 32767, 32767 }, { 0xFFFF0000u, 32767, 65535 }, { 0x0000FFFFu, 65535, 32767 },
        { 0x12345678u, 0x5678, 0x1234 } };
    for (const Durum& d : durumlar) {
        const kr::SolSag r = kr::sesDuzeyleri(d.dalga);
        EXPECT_EQ(r.sol, d.sol) << Qt::hex << d.dalga;
        EXPECT_EQ(r.sag, d.sag) << Qt::hex << d.dalga;
    }
}

TEST(ZilKarari, TurTablosu)
{
    const QString k = u"/app"_s;
    AyarKaydi a;
    // Slot 0 has spaces around it to prove that paths are trimmed, and the empty slot 1 makes
    // lesson and exam end fall back to the file under /app/zil. No row expects slot 2, so a bell
    // that reads it by mistake fails.
    a.lblYol = { u" /s/g.mp3 "_s, u""_s, u"/s/o.mp3"_s, u"/s/ok.mp3"_s };
    a.chkSes = true;
    a.chkSinav = true;
    // The table passes derskod 0, which reads the first switch; without it the OnceZili row would
    // be silent.
    a.chkOnce = { true, false };
    struct Durum {
        int ziltip;
        bool calar;
        int calanTur;
        QString dosya;
        kr::MuzikEylemi muzik;
        bool anons;
    } durumlar[] = {
        { DersGiris, true, 0, u"/s/g.mp3"_s, kr::MuzikEylemi::KuralM, true },
        { OnceZili, true, 0, u"/s/g.mp3"_s, kr::MuzikEylemi::KuralM, false },
        { SinavBaslangic, true, 0, u"/s/g.mp3"_s, kr::MuzikEylemi::Durdur, true },
        { DersCikis, true, 1, u"/app/zil/cikis.mp3"_s, kr::MuzikEylemi::Dokunma, true },
        { SinavBitis, true, 1, u"/app/zil/cikis.mp3"_s, kr::MuzikEylemi::Dokunma, true },
        { OkumaSaati, true, 3, u"/s/ok.mp3"_s, kr::MuzikEylemi::Durdur, true },
        { MarsSaatiSozlu, true, 4, u"/app/zil/marssozlu.wmv"_s, kr::MuzikEylemi::Durdur, false },
        { MarsSaatiSozsuz, true, 4, u"/app/zil/marssozsuz.wmv"_s, kr::MuzikEylemi::Durdur, false },
        { 0, false, 0, QString(), kr::MuzikEylemi::Dokunma, false },
        { 9, false, 0, QString(), kr::MuzikEylemi::Dokunma, false },
    };
    for (const Durum& d : durumlar) {
        const kr::ZilKarari z = kr::zilKarari(a, d.ziltip, 0, k);
        EXPECT_EQ(z.calar, d.calar) << d.ziltip;
        // A silent decision is checked for calar alone; the other columns of those rows are
        // fillers.
        if (!d.calar)
            continue;
        EXPECT_EQ(z.calanTur, d.calanTur) << d.ziltip;
        EXPECT_EQ(z.dosya, d.dosya) << d.ziltip;
        EXPECT_EQ(z.muzik, d.muzik) << d.ziltip;
        EXPECT_EQ(z.anons, d.anons) << d.ziltip;
    }
    EXPECT_TRUE(kr::zilKarari(a, SinavBitis, 0, k).sinaviKapat);
    // varsayilan names the built-in file even when a path of the user's own was chosen as dosya,
    // here /s/ok.mp3.
    EXPECT_EQ(kr::zilKarari(a, OkumaSaati, 0, k).varsayilan, u"/app/zil/okuma.mp3"_s);
    EXPECT_EQ(kr::zilKarari(a, SinavBaslangic, 0, k).varsayilan, u"/app/zil/giris.mp3"_s);
    EXPECT_TRUE(kr::zilKarari(a, MarsSaatiSozlu, 0, k).varsayilan.isEmpty());
}

TEST(ZilKarari, KapaliTurlerSessizGecer)
{
    AyarKaydi a;
    // chkOnce isn't set here, so the OnceZili case also depends on the value AyarKaydi starts
    // with.
    a.chkZil = { false, false, true, false };
    a.chkSinav = false;
    for (int t : { DersGiris, DersCikis, SinavBaslangic, SinavBitis, OkumaSaati, OnceZili })
        EXPECT_FALSE(kr::zilKarari(a, t, 0, u"/app"_s).calar) << t;
    EXPECT_TRUE(kr::zilKarari(a, MarsSaatiSozlu, 0, u"/app"_s).calar); // anthem rows have no switch
}

TEST(OnceZili, SabahVeOgleAnahtari)
{
    // Each row rings by its own switch only: the morning row never by the afternoon switch,
    // also on a day that has no afternoon row.
    struct Durum {
        bool sabah, ogle;
        // 0 selects the sabah switch and 5 the ogle switch.
        int derskod;
        bool calar;
    } durumlar[] = {
        { true, false, 0, true },
        { false, true, 0, false },
        { false, true, 5, true },
        { true, false, 5, false },
        { true, true, 0, true },
        { false, false, 0, false },
        { false, false, 5, false },
    };
    for (const Durum& d : durumlar) {
        AyarKaydi a;
        a.chkOnce = { d.sabah, d.ogle };
        EXPECT_EQ(kr::onceZiliAcik(a, d.derskod), d.calar) << d.sabah << d.ogle << " derskod " << d.derskod;
        // The full decision must agree with onceZiliAcik for the same row.
        EXPECT_EQ(kr::zilKarari(a, OnceZili, d.derskod, u"/app"_s).calar, d.calar);
    }
}

TEST(SesCalSorulari, SonrakiZileGore)
{
    const QString genel = u"Bu işlemi yapmanız durumunda ses dışarıdan duyulacak devam etmek istiyormusunuz"_s;
    EXPECT_EQ(kr::sesCalSorulari(DersGiris, 0), QStringList { genel });
    EXPECT_EQ(kr::sesCalSorulari(SinavBaslangic, 0), QStringList { genel });
    // Early bell, anthem and reading hour ask the generic question instead of refusing silently.
    for (int t : { OnceZili, MarsSaatiSozlu, MarsSaatiSozsuz, OkumaSaati })
        EXPECT_EQ(kr::sesCalSorulari(t, 0), QStringList { genel }) << t;
    const QStringList ders = kr::sesCalSorulari(DersCikis, OkumaSaati);
    // Stops the test here on a wrong size, since indexing a shorter list below would be out of
    // range.
    ASSERT_EQ(ders.size(), 2);
    EXPECT_EQ(ders[0], u"Şu anda öğrenciler derste\r\n "_s + genel);
    // The two questions differ only by the full stop after "derste", so the exact texts matter.
    EXPECT_EQ(ders[1], u"Şu anda öğrenciler derste.\r\n "_s + genel);
    EXPECT_TRUE(kr::sesCalSorulari(SinavBitis, 0)[0].startsWith(u"Şu anda öğrenciler sınavda\r\n"_s));
}

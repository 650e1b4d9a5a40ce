/*
 * Checks the full reload done by TamYukleme::alanlar against rows inserted into the test database.
 * A test adds list and bell rows, puts the list ids into ders, tenefus or calma and calls alanlar,
 * which calls back ayarYuklendi to copy those ids into baglam. The ids must therefore be set
 * before the call. The outcome is read from baglam, from the calls noted in defter, from the boxes
 * in prompts, and from the caption, frame flag and progress values that the callbacks store in the
 * fixture.
 */
#include "baglam.hpp"
#include "database.hpp"
#include "fakeprompts.hpp"
#include "kayitliservisler.hpp"
#include "tamyukleme.hpp"
#include "testortami.hpp"

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class TamYuklemeTest : public test::OrtamliTest {
protected:
    void SetUp() override
    {
        yukleme = std::make_unique<TamYukleme>(baglam, prompts, cizelge, muzik,
            TamYukleme::Baglantilar { [this] { ayarYuklendi(); }, [this](const QString& b) { baslik = b; },
                [this](bool g) { cerceve = g; },
                [this](int d, int a, const QString& m) {
                    deger = d;
                    azami = a;
                    metinler << m;
                } });
    }

    // Stands in for the settings load: the ids of the settings row.
    void ayarYuklendi()
    {
        // Noted in the same log as the grid and music calls, so a test can check where the
        // settings load falls among them.
        defter.cagrilar << u"ayarYukle"_s;
        baglam.dersListeId = ders;
        baglam.tenefusListeId = tenefus;
        baglam.calmaListeId = calma;
    }

    // Takes the largest ID as that of the new row, which holds only while ids rise and nothing
    // else adds a list in between.
    int liste(const QString& ad, int tip)
    {
        EXPECT_TRUE(
            sqlCalistir(u"insert into listeler (listeAdi, aciklama, listeTipi) values (?, '', ?)"_s, { ad, tip }));
        Recordset r;
        adoBagla(r, u"select max(ID) as id from listeler"_s);
        return r.field(0, u"id"_s).toInt();
    }
    // A failed ASSERT here leaves only this helper; the calling test is marked failed but runs on.
    void zilSatiri(int listeId, int gun, int ders, int tip, bool acik)
    {
        ASSERT_TRUE(sqlCalistir(u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values "
                                u"(?, ?, ?, '08:00', ?, ?)"_s,
            { listeId, gun, ders, tip, acik ? 1 : 0 }));
    }
    // Looks only at days 1 to 7 and lessons 1 to 20. A total of 2 next to two cells checked as
    // closed proves that no other cell in that range is closed.
    int kapaliSayisi() const
    {
        int n = 0;
        for (int g = 1; g <= 7; ++g)
            for (int k = 1; k <= 20; ++k)
                n += baglam.acikSaatler[g][k] ? 0 : 1;
        return n;
    }

    Baglam baglam;
    test::FakePrompts prompts;
    // Must stand before cizelge and muzik, which are constructed from it.
    test::CagriDefteri defter;
    test::KayitliCizelge cizelge { defter };
    test::KayitliMuzik muzik { defter };
    std::unique_ptr<TamYukleme> yukleme;
    qint16 ders = 0, tenefus = 0, calma = 0;
    QString baslik;
    bool cerceve = false;
    int deger = 0, azami = 0;
    QStringList metinler;
};

TEST_F(TamYuklemeTest, SecondTimetableAfterAFirstReplacesTheClosedHours)
{
    baglam.ayar.kurumAdi = u"Atatürk İlkokulu"_s;
    const int birinci = liste(u"Kış Çizelgesi"_s, 1);
    const int ikinci = liste(u"Yaz Çizelgesi"_s, 1);
    zilSatiri(birinci, 1, 3, 1, false);
    zilSatiri(birinci, 2, 4, 2, false);
    zilSatiri(birinci, 3, 5, 1, true); // open: not a closed hour
    zilSatiri(birinci, 4, 6, 7, false); // an early bell: not a lesson row
    zilSatiri(ikinci, 5, 20, 2, false);
    zilSatiri(ikinci, 9, 3, 1, false); // outside the grid: ignored
    zilSatiri(ikinci, 2, 0, 1, false);
    zilSatiri(ikinci, 2, 21, 2, false);
    zilSatiri(ikinci, 7, 1, 1, false);

    ders = static_cast<qint16>(birinci);
    yukleme->alanlar();
    EXPECT_EQ(baglam.dersListeAdi, u"Kış Çizelgesi"_s);
    EXPECT_EQ(baslik, u"Vantoro Dorvale[Atatürk İlkokulu]-Kış Çizelgesi"_s);
    EXPECT_FALSE(baglam.acikSaatler[1][3]);
    EXPECT_FALSE(baglam.acikSaatler[2][4]);
    EXPECT_EQ(kapaliSayisi(), 2);
    // 140 steps plus one for each of the two closed hours; without closed hours the maximum is
    // 140.
    EXPECT_EQ(azami, 142);
    EXPECT_EQ(metinler.last(), u"Yükleme Tamamlandı"_s);
    EXPECT_TRUE(metinler.contains(u"Ayarlarınız Yükleniyor.Lütfen bekleyiniz(%100)"_s));
    // The lesson comes before the day here: the row for day 1, lesson 3 gives 3,1.
    EXPECT_TRUE(defter.cagrilar.contains(u"hucreBoya(0,3,1,0)"_s));
    EXPECT_FALSE(cerceve);
    EXPECT_TRUE(yukleme->yeniYuklendi);

    // The order check below takes the first match of each call, so entries left from the first
    // load would spoil it.
    defter.cagrilar.clear();
    metinler.clear();
    ders = static_cast<qint16>(ikinci);
    yukleme->alanlar();
    EXPECT_EQ(baglam.dersListeAdi, u"Yaz Çizelgesi"_s);
    EXPECT_TRUE(baglam.acikSaatler[1][3]); // the first timetable's closed hours are gone
    EXPECT_TRUE(baglam.acikSaatler[2][4]);
    EXPECT_FALSE(baglam.acikSaatler[5][20]);
    EXPECT_FALSE(baglam.acikSaatler[7][1]);
    EXPECT_EQ(kapaliSayisi(), 2);
    EXPECT_EQ(azami, 142); // rows outside the grid are no hours: the bar counts the two closed ones
    // the grid is reloaded and the old closed cells are painted open before the new ones
    const QStringList sira = { u"calmaListeleriYukle"_s, u"ayarYukle"_s, u"cizelgeYukle"_s, u"kapalilariAc"_s,
        u"hucreBoya(0,20,5,0)"_s, u"ararenk(0)"_s, u"muzikleriYukle(0)"_s };
    // A missing call gives index -1, which is never greater than son, so it fails just as a call
    // out of order does.
    qsizetype son = -1;
    for (const QString& c : sira) {
        const qsizetype i = defter.cagrilar.indexOf(c);
        EXPECT_GT(i, son) << c.toStdString();
        son = i;
    }
    EXPECT_EQ(defter.cagrilar.filter(u"hucreBoya"_s).size(), 2);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

TEST_F(TamYuklemeTest, NoClosedHoursEndsOnAFullBarWithoutTheDoneText)
{
    ders = static_cast<qint16>(liste(u"Çizelge"_s, 1));
    // Closed only in memory, with no row behind it, so the count of 0 shows that the reload opens
    // stale cells.
    baglam.acikSaatler[3][3] = false;
    yukleme->alanlar();
    EXPECT_EQ(kapaliSayisi(), 0);
    EXPECT_EQ(azami, 140);
    EXPECT_EQ(metinler.last(), u"Ayarlarınız Yükleniyor.Lütfen bekleyiniz(%100)"_s);
    EXPECT_FALSE(defter.cagrilar.contains(u"ararenk(0)"_s));
    // 18 of 144 is 12.5 percent, and the half is not rounded up.
    EXPECT_EQ(TamYukleme::yuzdeMetni(18, 144), u"Ayarlarınız Yükleniyor.Lütfen bekleyiniz(%12)"_s);
}

TEST_F(TamYuklemeTest, MissingListRowsAreReportedAndTheRestStillLoads)
{
    const int tablo = liste(u"Çizelge"_s, 1);
    zilSatiri(tablo, 1, 1, 1, false);
    const int tenefusListesi = liste(u"Tenefüsler"_s, 2);
    calma = 77; // deleted playlist
    ders = 88; // deleted timetable
    tenefus = static_cast<qint16>(tenefusListesi);
    baslik = u"eski"_s;
    // A mark that must survive, because a missing timetable leaves the closed hours alone.
    baglam.acikSaatler[2][2] = false;
    yukleme->alanlar();

    EXPECT_EQ(prompts.kayitlar.size(), 2); // playlist and timetable
    for (const auto& k : prompts.kayitlar)
        EXPECT_EQ(k.baslik, u"Hata"_s);
    // The id of a missing playlist is set to 0 and the settings are saved once.
    EXPECT_EQ(baglam.calmaListeId, 0);
    EXPECT_EQ(defter.say(u"ayarkaydet"_s), 1);
    EXPECT_EQ(defter.say(u"listeYukle"_s), 1);
    // the timetable part keeps what it had
    EXPECT_EQ(baslik, u"eski"_s);
    EXPECT_FALSE(baglam.acikSaatler[2][2]);
    EXPECT_EQ(defter.say(u"cizelgeYukle"_s), 0);
    EXPECT_EQ(defter.say(u"kapalilariAc"_s), 0);
    // the break list and the queue still load
    EXPECT_EQ(baglam.tenefusListeAdi, u"Tenefüsler"_s);
    EXPECT_EQ(defter.say(u"TenefusAyar"_s), 1);
    EXPECT_EQ(defter.say(u"muzikleriYukle(0)"_s), 1);
    EXPECT_FALSE(cerceve);

    // a deleted break list: one box per reload, the minutes are not reloaded
    prompts.kayitlar.clear();
    defter.cagrilar.clear();
    // Otherwise ayarYuklendi would bring back 77 and a second box would appear for the playlist.
    calma = 0; // the settings row now holds 0
    ders = static_cast<qint16>(tablo);
    tenefus = 99;
    yukleme->alanlar();
    EXPECT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(defter.say(u"TenefusAyar"_s), 0);
    // Unlike the playlist's, the id of a missing break list is kept.
    EXPECT_EQ(baglam.tenefusListeId, 99);
}

TEST_F(TamYuklemeTest, DatabaseFailureGoesToTheCaller)
{
    // The listeler table remains, so ders still names an existing timetable and only its bell rows
    // cannot be read.
    sqlCalistir(u"drop table DersCzlg"_s);
    ders = static_cast<qint16>(liste(u"Çizelge"_s, 1));
    EXPECT_THROW(yukleme->alanlar(), DbError);
    EXPECT_TRUE(cerceve); // the frame stays where the reload stopped
}

} // namespace

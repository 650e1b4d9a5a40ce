#include "cizelgedeposu.hpp"
#include "cizelgefixture.hpp"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <map>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

// Monday to Friday from 08:30 (haftaIciDagit): lessons 1..18 ring; lessons 19 (23:30-00:10)
// and 20 (00:20-01:00) pass midnight and are stored closed.
constexpr int kAcikZil = 5 * 18 * 2;

class KayitTesti : public CizelgeTesti {
protected:
    int dersZilSayisi(qint16 id)
    {
        return deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip IN (1,2)"_s, { id }).toInt();
    }
    int acikDersZili(qint16 id)
    {
        return deger(
            u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip IN (1,2) AND acik=1 AND silindi=0"_s, { id })
            .toInt();
    }
    // A new page loads timetable `id` as the program's full reload does: its cells, then the
    // open hours from its stored closed rows.
    void yenidenYukle(qint16 id)
    {
        yeniCizelge();
        baglam->dersListeId = id;
        cizelge->cizelgeYukle();
        for (auto& g : baglam->acikSaatler)
            g.fill(true);
        for (const auto& [g, d] : CizelgeDeposu::kapaliSaatler(id))
            baglam->acikSaatler[g][d] = false;
    }
};

TEST_F(KayitTesti, FirstSaveWithNoTimetableTakesTheOfferedName)
{
    // The active timetable was deleted: the name it had is offered and is a real answer.
    baglam->dersListeAdi = u"Başlangıç Ayarları"_s;
    haftaIciDagit();
    prompts.inputAnswers.push_back(u"Başlangıç Ayarları"_s);
    cizelge->cmdDersKaydet_Click(0);

    ASSERT_NE(baglam->dersListeId, 0);
    EXPECT_EQ(baglam->dersListeAdi, u"Başlangıç Ayarları"_s);
    EXPECT_EQ(deger(u"SELECT listeAdi FROM listeler WHERE ID=?"_s, { baglam->dersListeId }).toString(),
        u"Başlangıç Ayarları"_s);
    EXPECT_EQ(deger(u"SELECT aciklama FROM listeler WHERE ID=?"_s, { baglam->dersListeId }).toString(),
        QLocale(QLocale::Turkish, QLocale::Turkey).toString(saat.now().date(), QLocale::ShortFormat));
    EXPECT_EQ(deger(u"SELECT dersayarId FROM ayarlar"_s).toInt(), baglam->dersListeId);
    EXPECT_EQ(dersZilSayisi(baglam->dersListeId), 280);
    EXPECT_EQ(acikDersZili(baglam->dersListeId), kAcikZil);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersTablo WHERE listeId=?"_s, { baglam->dersListeId }).toInt(), 20);
    EXPECT_EQ(deger(u"SELECT saat FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=2 AND ziltip=2"_s,
                  { baglam->dersListeId })
                  .toString(),
        u"10:00"_s);
    EXPECT_EQ(zil.uyariSayisi, 1);
    EXPECT_FALSE(cizelge->degisiklikVar());
}

TEST_F(KayitTesti, CancelOrBlankNameSavesNothing)
{
    haftaIciDagit();
    prompts.inputAnswers.push_back(std::nullopt);
    cizelge->cmdDersKaydet_Click(0);
    prompts.inputAnswers.push_back(u"   "_s);
    cizelge->cmdDersKaydet_Click(1);
    EXPECT_EQ(deger(u"SELECT count(*) FROM listeler"_s).toInt(), 0);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg"_s).toInt(), 0);
    EXPECT_EQ(zil.uyariSayisi, 0);
    EXPECT_TRUE(cizelge->degisiklikVar());
}

TEST_F(KayitTesti, SaveAsFindsNamesByTurkishCaseAndAsksFirst)
{
    const qint16 aktif = zaman_tablosu_ekle(u"Yaz"_s);
    const qint16 kis = zaman_tablosu_ekle(u"kış dönemi"_s);
    baglam->dersListeId = aktif;
    baglam->dersListeAdi = u"Yaz"_s;
    haftaIciDagit();

    // "KIŞ DÖNEMİ" folds to "kış dönemi" only under Turkish rules.
    prompts.inputAnswers.push_back(u"KIŞ DÖNEMİ"_s);
    prompts.messageAnswers.push_back(Prompts::No);
    cizelge->cmdDersKaydet_Click(1);
    ASSERT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(prompts.kayitlar[1].baslik, u"Uyarı"_s);
    EXPECT_EQ(dersZilSayisi(kis), 0);
    EXPECT_EQ(baglam->dersListeId, aktif);

    prompts.inputAnswers.push_back(u"KIŞ DÖNEMİ"_s);
    prompts.messageAnswers.push_back(Prompts::Yes);
    cizelge->cmdDersKaydet_Click(1);
    EXPECT_EQ(baglam->dersListeId, kis);
    EXPECT_EQ(baglam->dersListeAdi, u"KIŞ DÖNEMİ"_s);
    EXPECT_EQ(dersZilSayisi(kis), 280);
    EXPECT_EQ(dersZilSayisi(aktif), 0);
    EXPECT_EQ(deger(u"SELECT count(*) FROM listeler"_s).toInt(), 2);

    // Save-as keeping the active name: nothing happens.
    const int once = zil.uyariSayisi;
    prompts.inputAnswers.push_back(u"KIŞ DÖNEMİ"_s);
    cizelge->cmdDersKaydet_Click(1);
    EXPECT_EQ(zil.uyariSayisi, once);
}

// Lesson-bell rows reused from 0, 280 and 300 existing rows.
class SatirYenidenKullanim : public KayitTesti, public ::testing::WithParamInterface<int> { };

TEST_P(SatirYenidenKullanim, KeepsIdsMarksSurplusAndLeavesOtherKinds)
{
    const int mevcut = GetParam();
    const qint16 id = zaman_tablosu_ekle(u"Okul"_s);
    const qint16 baska = zaman_tablosu_ekle(u"Başka"_s);
    baglam->dersListeId = id;
    baglam->dersListeAdi = u"Okul"_s;
    calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (?, 3, 0, '10:00', 3, 1)"_s,
        { id });
    calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (?, 1, 0, '09:00', 5, 1)"_s,
        { id });
    calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (?, 2, 0, '11:00', 8, 1)"_s,
        { id });
    calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (?, 1, 1, '08:00', 1, 1)"_s,
        { baska });
    for (int i = 0; i < mevcut; ++i)
        calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                 u"VALUES (?, 1, 1, '07:00', 1, 1, ?)"_s,
            { id, i % 7 == 0 ? 1 : 0 });
    // 25 cell rows where 20 belong.
    for (int i = 0; i < (mevcut ? 25 : 0); ++i)
        calistir(u"INSERT INTO DersTablo (listeId, derskodu, pzt) VALUES (?, ?, '01:00-02:00')"_s, { id, i % 20 });
    const auto digerleri
        = satirlar(u"SELECT * FROM DersCzlg WHERE NOT (listeId=? AND ziltip IN (1,2)) ORDER BY ID"_s, { id });
    const auto eskiIdler
        = satirlar(u"SELECT ID FROM DersCzlg WHERE listeId=? AND ziltip IN (1,2) ORDER BY ID"_s, { id });

    haftaIciDagit();
    cizelge->cmdDersKaydet_Click(0);
    // The one box names the lessons stored closed for passing midnight.
    ASSERT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Pazartesi: 19, 20. Ders"_s));

    const auto yeni = satirlar(u"SELECT ID, gunkod, derskod, ziltip, acik, silindi FROM DersCzlg "
                               u"WHERE listeId=? AND ziltip IN (1,2) ORDER BY ID"_s,
        { id });
    ASSERT_EQ(yeni.size(), std::max(280, mevcut));
    for (int i = 0; i < std::min(280, mevcut); ++i)
        EXPECT_EQ(yeni[i][0], eskiIdler[i][0]) << i;
    // The fixed order: weekday, lesson, start before end.
    EXPECT_EQ(yeni[0][1].toInt(), 1);
    EXPECT_EQ(yeni[0][3].toInt(), 1);
    EXPECT_EQ(yeni[1][3].toInt(), 2);
    EXPECT_EQ(yeni[279][1].toInt(), 7);
    EXPECT_EQ(yeni[279][2].toInt(), 20);
    for (int i = 0; i < 280; ++i)
        EXPECT_EQ(yeni[i][5].toInt(), 0) << i;
    for (int i = 280; i < yeni.size(); ++i) {
        EXPECT_EQ(yeni[i][4].toInt(), 0) << i;
        EXPECT_EQ(yeni[i][5].toInt(), 1) << i;
    }
    EXPECT_EQ(acikDersZili(id), kAcikZil);
    EXPECT_EQ(
        satirlar(u"SELECT * FROM DersCzlg WHERE NOT (listeId=? AND ziltip IN (1,2)) ORDER BY ID"_s, { id }), digerleri);
    // Surplus cell rows stay in the file, marked removed; the 20 in use are the first by ID.
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersTablo WHERE listeId=? AND silindi=0"_s, { id }).toInt(), 20);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersTablo WHERE listeId=? AND silindi=1"_s, { id }).toInt(), mevcut ? 5 : 0);
    EXPECT_EQ(deger(u"SELECT max(ID) FROM DersTablo WHERE listeId=? AND silindi=0"_s, { id }).toInt(),
        deger(u"SELECT min(ID) FROM DersTablo WHERE listeId=?"_s, { id }).toInt() + 19);
}

INSTANTIATE_TEST_SUITE_P(Mevcut, SatirYenidenKullanim, ::testing::Values(0, 280, 300));

TEST_F(KayitTesti, SaveThenReloadRestoresCellsStartsAndClosedHours)
{
    const qint16 id = zaman_tablosu_ekle(u"Okul"_s);
    baglam->dersListeId = id;
    baglam->dersListeAdi = u"Okul"_s;
    haftaIciDagit();
    s().mskBasla[5]->setText(u"09:00"_s); // Saturday start, never distributed
    // Close Tuesday lessons 3..4 and empty Wednesday lesson 7.
    s().liste->setCurrentCell(3, 2);
    s().liste->setRangeSelected(QTableWidgetSelectionRange(3, 2, 4, 2), true);
    cizelge->secilenleriAyarla(0);
    s().liste->setCurrentCell(7, 3);
    cizelge->secilenleriAyarla(2);
    cizelge->cmdDersKaydet_Click(0);
    const HucreTablosu kayitli = cizelge->hucreler();

    // A stale removed row never closes a cell.
    calistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
             u"VALUES (?, 1, 1, '08:30', 1, 0, 1)"_s,
        { id });

    yenidenYukle(id);

    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(cizelge->hucreMetni(r, c), kayitli[r][c]) << r << "," << c;
    EXPECT_EQ(cizelge->baslangicSaati(0), u"08:30"_s);
    EXPECT_EQ(cizelge->baslangicSaati(5), u"09:00"_s);
    EXPECT_EQ(cizelge->baslangicSaati(6), u"__:__"_s);
    EXPECT_FALSE(baglam->acikSaatler[2][3]);
    EXPECT_FALSE(baglam->acikSaatler[2][4]);
    EXPECT_TRUE(baglam->acikSaatler[2][5]);
    EXPECT_TRUE(baglam->acikSaatler[1][1]);
    EXPECT_FALSE(baglam->acikSaatler[3][7]); // an empty cell comes back closed
    EXPECT_FALSE(baglam->acikSaatler[6][1]); // Saturday never got times
    EXPECT_EQ(cizelge->hucreMetni(3, 2), u"10:10-10:50"_s); // closed keeps its times

    // A start box emptied by the user stores no start for its weekday: it stays empty at
    // the next reload, and neither the distribution nor the early bell takes it back.
    s().mskBasla[5]->setText(u"__:__"_s);
    baglam->ayar.chkOnce[0] = true;
    baglam->ayar.txtOnce[0] = u"5"_s;
    cizelge->cmdDersKaydet_Click(0);
    EXPECT_TRUE(deger(u"SELECT cmt FROM DersBsl WHERE listeId=?"_s, { id }).isNull());
    EXPECT_EQ(deger(u"SELECT pzt FROM DersBsl WHERE listeId=?"_s, { id }).toString(), u"08:30"_s);
    EXPECT_EQ(
        deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip=7 AND gunkod=6 AND acik=1"_s, { id }).toInt(),
        0);
    EXPECT_EQ(
        deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip=7 AND gunkod=1 AND acik=1"_s, { id }).toInt(),
        1);
    yeniCizelge();
    baglam->dersListeId = id;
    cizelge->cizelgeYukle();
    EXPECT_EQ(cizelge->baslangicSaati(5), u"__:__"_s);
}

// The rule of midnight on the live path: what the secretary types, saved with F2.
class GeceKurali : public KayitTesti {
protected:
    void SetUp() override
    {
        id = zaman_tablosu_ekle(u"Okul"_s);
        baglam->dersListeId = id;
        baglam->dersListeAdi = u"Okul"_s;
        haftaIciDagit();
        cizelge->cmdDersKaydet_Click(0);
        prompts.kayitlar.clear();
    }
    void yaz(int r, int c, const QString& metin)
    {
        s().liste->setCurrentCell(r, c);
        emit s().liste->cellDoubleClicked(r, c);
        s().txtSaat->setText(metin);
    }
    // Monday's stored lesson bells: derskod -> (start open, end open).
    std::map<int, std::pair<int, int>> pazartesi()
    {
        std::map<int, std::pair<int, int>> r;
        QSqlQuery q(Database::baglanti());
        q.prepare(u"SELECT derskod, ziltip, acik FROM DersCzlg WHERE listeId=? AND gunkod=1 AND ziltip IN (1,2) "
                  u"AND silindi=0"_s);
        q.addBindValue(id);
        q.exec();
        while (q.next())
            (q.value(1).toInt() == 1 ? r[q.value(0).toInt()].first : r[q.value(0).toInt()].second) = q.value(2).toInt();
        return r;
    }
    QString saat(int ders, int tip)
    {
        return deger(
            u"SELECT saat FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=? AND ziltip=?"_s, { id, ders, tip })
            .toString();
    }
    qint16 id = 0;
};

TEST_F(GeceKurali, AnOverlapIsStoredAsTypedAndTheDayStaysOpen)
{
    // Lesson 3 typed five minutes into lesson 4 (10:10-10:50 by the distribution).
    yaz(3, 1, u"10:10-11:05"_s);
    cizelge->cmdDersKaydet_Click(0);
    const auto p = pazartesi();
    for (int d = 1; d <= 18; ++d)
        EXPECT_EQ(p.at(d), std::make_pair(1, 1)) << d;
    EXPECT_EQ(saat(3, 2), u"11:05"_s);
    EXPECT_EQ(saat(4, 1), u"11:00"_s);
    EXPECT_TRUE(baglam->acikSaatler[1][4]);
    EXPECT_EQ(s().liste->item(4, 1)->background().color(), QColor(255, 255, 255));
    // Lessons 19 and 20 stay closed for midnight as the first save stored them: this save
    // closes nothing new and says nothing.
    EXPECT_EQ(p.at(19), std::make_pair(0, 0));
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << prompts.metinler().join(u'|').toStdString();
}

// The save that closes lessons for midnight names them, a later one that keeps them closed
// does not; an hour the user opens and the save closes again is named anew.
TEST_F(GeceKurali, OnlyTheSaveThatClosesAnHourForMidnightNamesIt)
{
    // The first save (SetUp) named them.
    yeniCizelge();
    baglam->dersListeId = zaman_tablosu_ekle(u"Yeni"_s);
    baglam->dersListeAdi = u"Yeni"_s;
    haftaIciDagit();
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Gece yarısını geçen dersler"_s));
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Pazartesi: 19, 20. Ders"_s))
        << prompts.kayitlar[0].metin.toStdString();

    // Again, and after a reload: nothing to say.
    prompts.kayitlar.clear();
    cizelge->cmdDersKaydet_Click(0);
    yenidenYukle(baglam->dersListeId);
    cizelge->yuklemeTamamlandi();
    cizelge->cmdDersKaydet_Click(0);
    EXPECT_TRUE(prompts.kayitlar.isEmpty()) << prompts.metinler().join(u'|').toStdString();

    // Monday's lesson 19 opened by hand: the save closes it again and names only it.
    s().liste->setCurrentCell(19, 1);
    cizelge->secilenleriAyarla(1);
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Pazartesi: 19. Ders"_s))
        << prompts.kayitlar[0].metin.toStdString();
    EXPECT_FALSE(prompts.kayitlar[0].metin.contains(u"Salı"_s));
}

TEST_F(GeceKurali, AnEndBeforeItsStartIsRefusedAndNothingIsSaved)
{
    yaz(5, 1, u"13:50-12:10"_s);
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Lütfen Geçerli Bir Saat Giriniz"_s);
    EXPECT_EQ(s().txtSaat->displayText(), u"13:50-12:10"_s); // the typed text stays to be corrected
    EXPECT_EQ(saat(5, 1), u"11:50"_s); // as stored before
    for (int d = 1; d <= 18; ++d)
        EXPECT_EQ(pazartesi().at(d), std::make_pair(1, 1)) << d;

    // A stored older timetable holding such a cell is not saved either.
    s().txtSaat->setText(cizelge->hucreMetni(5, 1));
    cizelge->hucreYaz(6, 2, u"13:50-12:10"_s);
    prompts.kayitlar.clear();
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_TRUE(prompts.kayitlar[0].metin.startsWith(u"Lütfen Geçerli Bir Saat Giriniz"_s));
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Salı 6. Ders"_s)) << prompts.kayitlar[0].metin.toStdString();
    EXPECT_EQ(s().liste->currentRow(), 6);
    EXPECT_EQ(s().liste->currentColumn(), 2);
}

TEST_F(GeceKurali, HoursClosedForMidnightOpenAgainTheUsersStayClosed)
{
    // Lessons 19 and 20 pass midnight (23:30-00:10, 00:20-01:00); the user closes lesson 2.
    EXPECT_EQ(pazartesi().at(19), std::make_pair(0, 0));
    s().liste->setCurrentCell(2, 1);
    cizelge->secilenleriAyarla(0);
    // A reload in between: the midnight closing is known again from the stored rows.
    cizelge->cmdDersKaydet_Click(0);
    yenidenYukle(id);
    cizelge->yuklemeTamamlandi();

    // Lessons 19 and 20 moved back before midnight; the next save opens them.
    yaz(19, 1, u"21:00-21:40"_s);
    s().liste->setCurrentCell(20, 1);
    yaz(20, 1, u"21:50-22:30"_s);
    s().liste->setCurrentCell(1, 1);
    prompts.kayitlar.clear();
    cizelge->cmdDersKaydet_Click(0);
    const auto p = pazartesi();
    EXPECT_EQ(p.at(19), std::make_pair(1, 1));
    EXPECT_EQ(p.at(20), std::make_pair(1, 1));
    EXPECT_EQ(p.at(2), std::make_pair(0, 0)); // closed by the user
    EXPECT_EQ(s().liste->item(19, 1)->background().color(), QColor(255, 255, 255));
    EXPECT_TRUE(prompts.metinler().filter(u"Pazartesi"_s).isEmpty()) << prompts.metinler().join(u'|').toStdString();
    // Tuesday still passes midnight and stays closed as stored: nothing new to name.
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND gunkod=2 AND derskod IN (19, 20) AND acik=0"_s,
                  { id })
                  .toInt(),
        4);
    EXPECT_TRUE(prompts.metinler().filter(u"Gece yarısını"_s).isEmpty()) << prompts.metinler().join(u'|').toStdString();
}

TEST_F(KayitTesti, LoadingASecondTimetableClearsCellsItDoesNotStore)
{
    const qint16 ilk = zaman_tablosu_ekle(u"Kış"_s);
    baglam->dersListeId = ilk;
    baglam->dersListeAdi = u"Kış"_s;
    haftaIciDagit();
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_NE(cizelge->hucreMetni(12, 1), u"__:__-__:__"_s);

    // A second timetable with only two stored cell rows (an older or damaged file).
    const qint16 ikinci = zaman_tablosu_ekle(u"Yaz"_s);
    calistir(u"INSERT INTO DersTablo (listeId, derskodu, pzt) VALUES (?, 0, '09:00-09:40')"_s, { ikinci });
    calistir(u"INSERT INTO DersTablo (listeId, derskodu, pzt) VALUES (?, 1, '09:50-10:30')"_s, { ikinci });
    baglam->dersListeId = ikinci;
    cizelge->cizelgeYukle();

    EXPECT_EQ(cizelge->hucreMetni(1, 1), u"09:00-09:40"_s);
    EXPECT_EQ(cizelge->hucreMetni(2, 1), u"09:50-10:30"_s);
    for (int r = 3; r <= 20; ++r)
        for (int c = 1; c <= 7; ++c)
            EXPECT_EQ(cizelge->hucreMetni(r, c), u"__:__-__:__"_s) << r << "," << c;
    EXPECT_EQ(cizelge->hucreMetni(1, 2), u"__:__-__:__"_s);
}

TEST_F(KayitTesti, FailedSaveLandsNothingAndIsShown)
{
    const qint16 id = zaman_tablosu_ekle(u"Okul"_s);
    baglam->dersListeId = id;
    baglam->dersListeAdi = u"Okul"_s;
    haftaIciDagit();
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_EQ(acikDersZili(id), kAcikZil);
    const int uyari = zil.uyariSayisi;

    // The cell rows cannot be written: by then every lesson bell was switched off.
    calistir(u"CREATE TRIGGER bozuk BEFORE INSERT ON DersTablo BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"_s);
    s().mskBasla[0]->setText(u"09:00"_s);
    cizelge->btnDagit_Click();
    prompts.inputAnswers.push_back(u"Yeni"_s);
    cizelge->cmdDersKaydet_Click(1);

    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Hata"_s);
    EXPECT_EQ(acikDersZili(id), kAcikZil);
    EXPECT_EQ(deger(u"SELECT saat FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=1 AND ziltip=1"_s, { id })
                  .toString(),
        u"08:30"_s);
    EXPECT_EQ(deger(u"SELECT count(*) FROM listeler"_s).toInt(), 1);
    EXPECT_EQ(baglam->dersListeId, id);
    EXPECT_EQ(zil.uyariSayisi, uyari);
    EXPECT_TRUE(cizelge->degisiklikVar());
    EXPECT_FALSE(Database::islemVar());

    // In place: the switch-off of every lesson bell is rolled back with the rest.
    calistir(u"CREATE TRIGGER bozuk2 BEFORE UPDATE ON DersTablo BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"_s);
    const int mesaj = prompts.kayitlar.size();
    cizelge->cmdDersKaydet_Click(0);
    ASSERT_EQ(prompts.kayitlar.size(), mesaj + 1);
    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Hata"_s);
    EXPECT_EQ(acikDersZili(id), kAcikZil);
    EXPECT_EQ(deger(u"SELECT saat FROM DersCzlg WHERE listeId=? AND gunkod=1 AND derskod=1 AND ziltip=1"_s, { id })
                  .toString(),
        u"08:30"_s);
    EXPECT_EQ(zil.uyariSayisi, uyari);
}

TEST_F(KayitTesti, EarlyBellsTellMorningFromAfternoon)
{
    const qint16 id = zaman_tablosu_ekle(u"Okul"_s);
    baglam->dersListeId = id;
    baglam->dersListeAdi = u"Okul"_s;
    baglam->ayar.tekliOgretim = false;
    baglam->ayar.txtDersSaat = { u"5"_s, u"5"_s };
    baglam->ayar.chkOnce = { true, true };
    baglam->ayar.txtOnce = { u"10"_s, u"5"_s };
    haftaIciDagit();
    cizelge->cmdDersKaydet_Click(0);

    const auto r = satirlar(
        u"SELECT gunkod, derskod, saat, acik FROM DersCzlg WHERE listeId=? AND ziltip=7 ORDER BY ID"_s, { id });
    ASSERT_EQ(r.size(), 10);
    EXPECT_EQ(r[0], (QVariantList { 1, 0, u"08:20"_s, 1 }));
    // Lesson 6 starts at 08:30 + 5 * 50 = 12:40.
    EXPECT_EQ(r[1], (QVariantList { 1, 6, u"12:35"_s, 1 }));

    // Morning only now: the afternoon rows of the earlier save are switched off.
    baglam->ayar.chkOnce = { true, false };
    cizelge->ders_baslangic();
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip=7 AND acik=1"_s, { id }).toInt(), 5);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip=7 AND acik=1 AND derskod<>0"_s, { id })
                  .toInt(),
        0);
    baglam->ayar.chkOnce = { false, false };
    cizelge->ders_baslangic();
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip=7 AND acik=1"_s, { id }).toInt(), 0);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE listeId=? AND ziltip=7"_s, { id }).toInt(), 10);
}

TEST_F(KayitTesti, BreakListLoadAndMissingListCountsAsNone)
{
    // A list id with no list behind it: the question is asked and the default break used.
    baglam->tenefusListeId = 10;
    baglam->ayar.txtDefDers[0] = u"40"_s;
    baglam->ayar.txtDefSure[0] = u"15"_s;
    s().mskBasla[0]->setText(u"08:00"_s);
    prompts.messageAnswers.push_back(Prompts::No);
    cizelge->btnDagit_Click();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(prompts.kayitlar[0].metin.startsWith(u"Tenefüs Süreleri Girilmediği"_s));
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayarAnahtari(), u"CzlgDlg"_s), u"True"_s);
    EXPECT_EQ(cizelge->hucreMetni(2, 1), u"08:55-09:35"_s);
    // Asked once only.
    cizelge->btnDagit_Click();
    EXPECT_EQ(prompts.kayitlar.size(), 1);

    // A real list: its minutes, no question.
    calistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('T', 2)"_s);
    const int tid = deger(u"SELECT max(ID) FROM listeler"_s).toInt();
    for (int k = 0; k < 19; ++k)
        calistir(u"INSERT INTO tenefus (listeId, tnfsKodu, pzt, sal, car, per, cum, cmt, paz) "
                 u"VALUES (?, ?, 5, 5, 5, 5, 5, 5, 5)"_s,
            { tid, k });
    calistir(u"INSERT INTO tenefus (listeId, tnfsKodu, pzt) VALUES (?, 40, 7)"_s, { tid }); // out of range: skipped
    baglam->tenefusListeId = static_cast<qint16>(tid);
    cizelge->TenefusAyar();
    EXPECT_EQ(baglam->tenefusSureleri[1][1], 5);
    cizelge->btnDagit_Click();
    EXPECT_EQ(cizelge->hucreMetni(2, 1), u"08:45-09:25"_s);
}

} // namespace

/*
 * Exercises the reading-hour list in two layers: OkumaSaatleri alone, which holds the entries and
 * a current index, then FrmOkuma, which shows them in widgets and saves them. Ticked weekdays and
 * a time become entries, and a save turns these into DersCzlg rows with ziltip 8, which the tests
 * read back with SQL. The form takes the time and the stored rows while it is constructed, so the
 * clock and the rows have to be set before it is built. Days are counted in two ways: 0 to 6 in
 * the day arrays and list widgets, 1 to 7 in entries and in gunkod.
 */
#include "ekortam.hpp"
#include "frmokuma.hpp"
#include "okumasaatleri.hpp"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

using Giris = OkumaSaatleri::Giris;

// Builds the day array from the indexes to tick, 0 for Monday to 6 for Sunday. The index is not
// range-checked, so a value outside 0 to 6 would write past the array; a repeated one does no
// harm.
std::array<bool, 7> gunler(std::initializer_list<int> isaretli)
{
    // The empty braces set all seven days to false; without them the days not listed would hold
    // indeterminate values.
    std::array<bool, 7> g {};
    for (int i : isaretli)
        g[static_cast<size_t>(i)] = true;
    return g;
}

// Collects the entry texts in list order, so one comparison checks the count, the order and the
// wording together.
QStringList metinler(const OkumaSaatleri& o)
{
    QStringList l;
    for (const Giris& g : o.girisler())
        l << g.metin;
    return l;
}

// ---- the entries -----------------------------------------------------------------------

TEST(OkumaGirisleri, EklemeSeciliGunlereBirerTikliGirisVerirVeSonEklenenGecerliOlur)
{
    OkumaSaatleri o;
    o.secilenGunlereEkle(gunler({ 0, 2 }), u"08:30"_s, false);
    // The Monday text ends in a space and the other days' do not. The space is part of the entry
    // text, so it must stay in each expected string.
    EXPECT_EQ(metinler(o), QStringList({ u"08:30-Pazartesi "_s, u"08:30-Çarşamba"_s }));
    EXPECT_EQ(o.girisler()[0].gun, 1);
    EXPECT_EQ(o.girisler()[1].gun, 3);
    EXPECT_TRUE(o.girisler()[0].acik && o.girisler()[1].acik);
    EXPECT_EQ(o.gecerli(), 1);

    // The same text again adds nothing; a new one is appended.
    o.secilenGunlereEkle(gunler({ 0, 4 }), u"08:30"_s, false);
    // Monday at 08:30 is already there and is skipped; Friday (index 4) is appended as the third
    // entry, so the current index moves from 1 to 2.
    EXPECT_EQ(metinler(o), QStringList({ u"08:30-Pazartesi "_s, u"08:30-Çarşamba"_s, u"08:30-Cuma"_s }));
    EXPECT_EQ(o.gecerli(), 2);
}

TEST(OkumaGirisleri, DegistirmeGecerliGirisiSonYeniGuneCevirirVeTikler)
{
    OkumaSaatleri o;
    ASSERT_TRUE(o.listeEkle(OkumaSaatleri::girisMetni(u"10:00"_s, 1), 1, u"10:00"_s, false, false));
    ASSERT_TRUE(o.listeEkle(OkumaSaatleri::girisMetni(u"11:00"_s, 2), 2, u"11:00"_s, false, true));
    o.setGecerli(0);

    // Three days are ticked but one entry is replaced: the current one ends on the last ticked
    // day, index 5, stored as day 6 (Cumartesi). The list keeps two entries and the other one is
    // untouched.
    o.secilenGunlereEkle(gunler({ 1, 3, 5 }), u"09:15"_s, true);
    EXPECT_EQ(metinler(o), QStringList({ u"09:15-Cumartesi"_s, u"11:00-Salı"_s }));
    EXPECT_EQ(o.girisler()[0].gun, 6);
    EXPECT_EQ(o.girisler()[0].saat, u"09:15"_s);
    EXPECT_TRUE(o.girisler()[0].acik);
    EXPECT_EQ(o.gecerli(), 0);

    // A replace onto a text that exists changes nothing; so does one with no current entry.
    o.secilenGunlereEkle(gunler({ 1 }), u"11:00"_s, true);
    EXPECT_EQ(metinler(o), QStringList({ u"09:15-Cumartesi"_s, u"11:00-Salı"_s }));
    OkumaSaatleri bos;
    // A list that has had no entry added has nothing current to replace, and the call does not
    // fall back to adding.
    bos.secilenGunlereEkle(gunler({ 0 }), u"08:00"_s, true);
    EXPECT_EQ(bos.sayi(), 0);
}

TEST(OkumaGirisleri, CikarmaOncekiniYaDaIlkiGecerliYapar)
{
    OkumaSaatleri o;
    o.secilenGunlereEkle(gunler({ 0, 1, 2 }), u"08:00"_s, false);
    // Removing the last of three entries (index 2) makes the one before it current, index 1.
    // Removing index 0 has no predecessor, so the entry that slides into its place becomes
    // current.
    o.setGecerli(2);
    o.listedenCikar();
    EXPECT_EQ(metinler(o), QStringList({ u"08:00-Pazartesi "_s, u"08:00-Salı"_s }));
    EXPECT_EQ(o.gecerli(), 1);
    o.setGecerli(0);
    o.listedenCikar();
    EXPECT_EQ(metinler(o), QStringList({ u"08:00-Salı"_s }));
    EXPECT_EQ(o.gecerli(), 0);
    o.listedenCikar();
    EXPECT_EQ(o.sayi(), 0);
    // -1 stands for no current entry once the list is empty.
    EXPECT_EQ(o.gecerli(), -1);
    o.listedenCikar(); // nothing current: nothing happens
    EXPECT_EQ(o.sayi(), 0);
}

TEST(OkumaGirisleri, GecersizGunVeSaatEklenmez)
{
    OkumaSaatleri o;
    // Days run from 1 to 7, so 0 and 8 fall just outside either end. 24:00 is past the last minute
    // of a day, and 8:00 lacks the leading zero. The list stays empty throughout, so the repeated
    // text "x" cannot be what causes a refusal.
    EXPECT_FALSE(o.listeEkle(u"x"_s, 0, u"08:00"_s, false, true));
    EXPECT_FALSE(o.listeEkle(u"x"_s, 8, u"08:00"_s, false, true));
    EXPECT_FALSE(o.listeEkle(u"x"_s, 1, u"24:00"_s, false, true));
    EXPECT_FALSE(o.listeEkle(u"x"_s, 1, u"8:00"_s, false, true));
    EXPECT_EQ(o.sayi(), 0);
}

// ---- load and save ---------------------------------------------------------------------

class OkumaKaydi : public EkTest {
protected:
    // Reading-hour rows by ID: listeId, gunkod, derskod, saat, acik, silindi.
    QList<QVariantList> okumaSatirlari()
    {
        // Callers index the result by column: 0 ID, 1 listeId, 2 gunkod, 3 derskod, 4 saat, 5
        // acik, 6 silindi. The order by ID matters because a save reuses rows in that order.
        return satirlar(u"SELECT ID, listeId, gunkod, derskod, saat, acik, silindi FROM DersCzlg WHERE ziltip = 8 "
                        "ORDER BY ID"_s);
    }
};

TEST_F(OkumaKaydi, KayitSekizinciTurSatirlariYazarVeYenilenecekBayraginiKoyar)
{
    baglam->dersListeId = 5;
    FrmOkuma frm(*baglam, prompts, saat);
    ASSERT_TRUE(frm.yuklendi());
    frm.txtTime->setText(u"08:05"_s);
    frm.lstGunler->item(0)->setCheckState(Qt::Checked);
    frm.lstGunler->item(2)->setCheckState(Qt::Checked);
    frm.barIslem_ButtonClick(u"ekle"_s);
    // The Wednesday entry is unticked in the list: it is stored switched off.
    ASSERT_EQ(frm.lstZaman->count(), 2);
    // Row 1 is Wednesday, the second day added. Its tick has to travel from the widget to the
    // entry and end as acik 0 in the second saved row.
    frm.lstZaman->item(1)->setCheckState(Qt::Unchecked);

    frm.dugme(u"kaydet"_s)->trigger(); // F2 and the toolbar button are the same action
    EXPECT_TRUE(baglam->yenilenecek);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    const auto s = okumaSatirlari();
    ASSERT_EQ(s.size(), 2);
    // mid(1) drops the ID, which the database assigns, and compares the remaining six columns.
    EXPECT_EQ(s[0].mid(1), (QVariantList { 5, 1, 0, u"08:05"_s, 1, 0 }));
    EXPECT_EQ(s[1].mid(1), (QVariantList { 5, 3, 0, u"08:05"_s, 0, 0 }));
    // The shortcut of the save button.
    EXPECT_EQ(frm.dugme(u"kaydet"_s)->shortcut(), QKeySequence(Qt::Key_F2));
}

TEST_F(OkumaKaydi, KayitSatirlariKimlikSirasiylaYenidenKullanirFazlasiKaldirilmisKalir)
{
    // Four starting rows: one active, one removed, one switched off and one of another kind. The
    // load must skip the removed row, keep the switched-off one as an unticked entry and ignore
    // the other kind.
    const qint64 a = zilSatiri(1, 1, u"09:00"_s, 8, true);
    const qint64 b = zilSatiri(2, 2, u"09:00"_s, 8, true, true); // removed before
    const qint64 c = zilSatiri(1, 4, u"13:00"_s, 8, false);
    const qint64 ders = zilSatiri(1, 1, u"08:30"_s, 1, true);

    OkumaSaatleri o;
    o.yukle();
    EXPECT_EQ(metinler(o), QStringList({ u"09:00-Pazartesi "_s, u"13:00-Perşembe"_s }));
    EXPECT_FALSE(o.girisler()[1].acik);
    // Emptying the list leaves the stored rows alone; they are still there for the save below to
    // reuse.
    o.temizle();
    o.secilenGunlereEkle(gunler({ 6 }), u"07:45"_s, false);
    o.secilenGunlereEkle(gunler({ 5 }), u"07:50"_s, false);
    // Two entries meet three stored rows. The first entry takes the lowest ID, a, with Sunday
    // index 6 written as gunkod 7; the second takes b and brings that removed row back to silindi
    // 0; c is left over and gets marked removed.
    o.kaydet(9);

    const auto s = okumaSatirlari();
    ASSERT_EQ(s.size(), 3); // nothing added, nothing deleted
    EXPECT_EQ(s[0], (QVariantList { a, 9, 7, 0, u"07:45"_s, 1, 0 }));
    EXPECT_EQ(s[1], (QVariantList { b, 9, 6, 0, u"07:50"_s, 1, 0 }));
    EXPECT_EQ(s[2][0].toLongLong(), c);
    EXPECT_EQ(s[2][6].toInt(), 1); // not reused: removed
    // Rows of the other kinds stay as they were.
    EXPECT_EQ(satirlar(u"SELECT acik, silindi, saat FROM DersCzlg WHERE ID = ?"_s, { ders }).value(0),
        (QVariantList { 1, 0, u"08:30"_s }));
}

TEST_F(OkumaKaydi, SatirlarYetmezseEklenirBosListeHepsiniKaldirir)
{
    // One stored row against three entries: the first entry reuses it and the other two are
    // inserted, giving three rows under timetable 3.
    zilSatiri(1, 1, u"09:00"_s, 8, true);
    OkumaSaatleri o;
    o.secilenGunlereEkle(gunler({ 0, 1, 2 }), u"10:00"_s, false);
    o.kaydet(3);
    auto s = okumaSatirlari();
    ASSERT_EQ(s.size(), 3);
    for (const auto& r : s)
        EXPECT_EQ((QVariantList { r[1], r[5], r[6] }), (QVariantList { 3, 1, 0 }));

    OkumaSaatleri bos;
    // Saving an empty list marks the rows as removed instead of deleting them, so three rows
    // remain for a later save to reuse.
    bos.kaydet(3);
    s = okumaSatirlari();
    ASSERT_EQ(s.size(), 3);
    for (const auto& r : s)
        EXPECT_EQ(r[6].toInt(), 1);
    bos.yukle();
    EXPECT_EQ(bos.sayi(), 0);
}

TEST_F(OkumaKaydi, AyniSaatVeGunIkiTablodanTekGirisOlurKayittanSonraTekSatirEtkin)
{
    // The first two rows name the same day and, once the seconds are cut, the same time, so they
    // give the same text and collapse into one entry although their timetables differ. Day 9 is
    // outside 1 to 7 and is dropped.
    zilSatiri(1, 2, u"11:20"_s, 8, true);
    zilSatiri(2, 2, u"11:20:00"_s, 8, true); // an older file's time with seconds
    zilSatiri(2, 9, u"11:20"_s, 8, true); // no weekday: cannot be an entry
    baglam->dersListeId = 2;
    FrmOkuma frm(*baglam, prompts, saat);
    ASSERT_EQ(frm.lstZaman->count(), 1);
    EXPECT_EQ(frm.lstZaman->item(0)->text(), u"11:20-Salı"_s);
    EXPECT_EQ(frm.lstZaman->currentRow(), 0);
    ASSERT_TRUE(frm.kaydet());
    // One entry needs one row, so the other two rows of this kind, the one with day 9 included,
    // end up marked removed.
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE ziltip = 8 AND silindi = 0"_s).toInt(), 1);
    // Saved under the active timetable, whichever timetable the rows came from.
    EXPECT_EQ(deger(u"SELECT listeId FROM DersCzlg WHERE ziltip = 8 AND silindi = 0"_s).toInt(), 2);
}

TEST_F(OkumaKaydi, BasarisizKayitHataGosterirHicbirSeyiDegistirmez)
{
    const qint64 a = zilSatiri(1, 1, u"09:00"_s, 8, true);
    // New rows cannot be added: the second entry fails after the first was written.
    calistir(u"CREATE TRIGGER ekleme_yok BEFORE INSERT ON DersCzlg BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"_s);
    FrmOkuma frm(*baglam, prompts, saat);
    frm.lstGunler->item(7)->setCheckState(Qt::Checked); // "Tümünü Seç"
    frm.secilenGunlereEkle(false);
    // One loaded entry plus one for each of the seven weekdays at the clock's time.
    ASSERT_EQ(frm.lstZaman->count(), 8);

    EXPECT_FALSE(frm.kaydet());
    EXPECT_FALSE(baglam->yenilenecek);
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Hata"_s);
    // The table must hold exactly the original row: nothing inserted, nothing marked removed, no
    // column altered.
    EXPECT_EQ(okumaSatirlari(), (QList<QVariantList> { { a, 1, 1, 0, u"09:00"_s, 1, 0 } }));
}

TEST_F(OkumaKaydi, OkunamayanSaatlerBosListeyleUzerineYazilamaz)
{
    zilSatiri(1, 1, u"09:00"_s, 8, true);
    // Renaming the table makes the form's load query fail. It has to happen before the form is
    // constructed, because the load runs there.
    calistir(u"ALTER TABLE DersCzlg RENAME TO DersCzlgEski"_s);
    FrmOkuma frm(*baglam, prompts, saat);
    EXPECT_FALSE(frm.yuklendi());
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Hata"_s);
    EXPECT_FALSE(frm.dugme(u"kaydet"_s)->isEnabled());
    // A direct call is refused too, not just the disabled button. An empty list saved after a
    // failed load would otherwise mark every stored reading hour as removed.
    EXPECT_FALSE(frm.kaydet());
    EXPECT_FALSE(baglam->yenilenecek);
}

// ---- the window ------------------------------------------------------------------------

TEST_F(OkumaKaydi, PencereSaatiSimdidenAlirGunListesiTumunuSecKuralinaUyar)
{
    // The seconds are there to show that they are dropped: 14:37:12 appears as 14:37.
    saat.set(QTime(14, 37, 12));
    FrmOkuma frm(*baglam, prompts, saat);
    EXPECT_EQ(frm.windowTitle(), u"Okuma Saati Ayarla"_s);
    EXPECT_EQ(frm.txtTime->displayText(), u"14:37"_s);
    // Seven weekdays plus the row that ticks them all, at index 7.
    ASSERT_EQ(frm.lstGunler->count(), 8);
    EXPECT_EQ(frm.lstGunler->item(0)->text(), u"Pazartesi "_s);
    EXPECT_EQ(frm.lstSaat->count(), 24);
    EXPECT_EQ(frm.lstSaat->item(23)->text(), u"23:00"_s);

    auto isaretli = [&frm](int i) { return frm.lstGunler->item(i)->checkState() == Qt::Checked; };
    frm.lstGunler->item(7)->setCheckState(Qt::Checked);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(isaretli(i)) << i;
    // Clearing one weekday clears row 7, but that must not spread back to the other days, which is
    // why Wednesday is checked as still ticked.
    frm.lstGunler->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(isaretli(7));
    EXPECT_TRUE(isaretli(2));
    frm.lstGunler->item(7)->setCheckState(Qt::Checked);
    frm.lstGunler->item(7)->setCheckState(Qt::Unchecked); // leaves the weekdays as they are
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(isaretli(i)) << i;
}

TEST_F(OkumaKaydi, ListeyiTemizleSorarEvetteBosaltirKayitOlmadanVeritabaniDegismez)
{
    zilSatiri(1, 1, u"09:00"_s, 8, true);
    FrmOkuma frm(*baglam, prompts, saat);
    ASSERT_EQ(frm.lstZaman->count(), 1);
    // Answers are used up in order: the first clear is declined and keeps the entry, the second is
    // accepted.
    prompts.messageAnswers = { Prompts::No, Prompts::Yes };
    frm.barIslem_ButtonClick(u"temizle"_s);
    EXPECT_EQ(frm.lstZaman->count(), 1);
    frm.barIslem_ButtonClick(u"temizle"_s);
    EXPECT_EQ(frm.lstZaman->count(), 0);
    ASSERT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Listedeki Tüm Bilgiler silinecektir. Devam etmek İstiyor musunuz?"_s);
    EXPECT_EQ(prompts.kayitlar[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE ziltip = 8 AND silindi = 0"_s).toInt(), 1);
    // Closing drops the change without a question.
    frm.toolAyarKaydet_ButtonClick(u"kapat"_s);
    EXPECT_EQ(frm.result(), QDialog::Rejected);
    // The count is still the two clear questions, so closing asked nothing.
    EXPECT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE ziltip = 8 AND silindi = 0"_s).toInt(), 1);
}

TEST_F(OkumaKaydi, DegistirVeCikarListedekiSecimeGoreCalisir)
{
    FrmOkuma frm(*baglam, prompts, saat);
    frm.txtTime->setText(u"09:00"_s);
    frm.lstGunler->item(0)->setCheckState(Qt::Checked);
    frm.lstGunler->item(1)->setCheckState(Qt::Checked);
    frm.barIslem_ButtonClick(u"ekle"_s);
    // Adding left the second entry current, so the first must be selected for the replace to act
    // on it.
    frm.lstZaman->setCurrentRow(0);
    frm.lstGunler->item(0)->setCheckState(Qt::Unchecked);
    frm.lstGunler->item(1)->setCheckState(Qt::Unchecked);
    frm.lstGunler->item(4)->setCheckState(Qt::Checked);
    frm.txtTime->setText(u"12:40"_s);
    frm.barIslem_ButtonClick(u"degis"_s);
    ASSERT_EQ(frm.lstZaman->count(), 2);
    EXPECT_EQ(frm.lstZaman->item(0)->text(), u"12:40-Cuma"_s);
    EXPECT_EQ(frm.lstZaman->currentRow(), 0);
    // With the last row removed, the selection falls back to the row before it, 0.
    frm.lstZaman->setCurrentRow(1);
    frm.barIslem_ButtonClick(u"cikar"_s);
    ASSERT_EQ(frm.lstZaman->count(), 1);
    EXPECT_EQ(frm.lstZaman->item(0)->text(), u"12:40-Cuma"_s);
    EXPECT_EQ(frm.lstZaman->currentRow(), 0);
}

} // namespace
} // namespace dorvale::test

namespace dorvale::test {
namespace {

TEST_F(OkumaKaydi, SaatListesiSeciciOdaktayikenGorunurSecilenTamSaatSeciciyeYazilir)
{
    FrmOkuma frm(*baglam, prompts, saat);
    frm.show();
    QApplication::setActiveWindow(&frm);
    QCoreApplication::processEvents();
    // The hour list follows keyboard focus, and a widget gets focus only in an active window.
    // Where the platform refuses activation the test is skipped instead of failing.
    if (!frm.isActiveWindow())
        GTEST_SKIP() << "the platform gives the window no activation";
    frm.txtTime->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(frm.lstSaat->isHidden());
    // The signal is emitted directly, so no mouse position is needed. Row index equals hour, hence
    // row 13 gives 13:00.
    emit frm.lstSaat->itemClicked(frm.lstSaat->item(13));
    QCoreApplication::processEvents();
    EXPECT_EQ(frm.txtTime->displayText(), u"13:00"_s);
    EXPECT_FALSE(frm.lstSaat->isHidden());
    // Choosing an hour leaves the list open; it is the focus moving to another widget that hides
    // it.
    frm.lstGunler->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frm.lstSaat->isHidden());
    frm.hide();
}

// A time typed into the box however it was reached (Ctrl+A, a click on the hours, on the
// minutes or right of the text) is the one "Ekle" adds; half a time adds nothing and says so.
TEST_F(OkumaKaydi, YazilanSaatNasilUlasilirsaUlasilsinEklenir)
{
    enum class Varis { CtrlA, Saat, Dakika, Son };
    // Each case starts from 06:57. Typing 40 on the minutes keeps the hour and gives 06:40; a 9
    // typed after the last place finds no room and leaves 06:57; 07 over the selected time leaves
    // the minutes open, so nothing is added. An empty eklenen marks that refusal.
    const struct {
        Varis varis;
        QString yazilan, eklenen;
    } tablo[] = {
        { Varis::CtrlA, u"0717"_s, u"07:17-Cuma"_s },
        { Varis::Saat, u"0725"_s, u"07:25-Cuma"_s },
        { Varis::Dakika, u"40"_s, u"06:40-Cuma"_s },
        { Varis::Son, u"9"_s, u"06:57-Cuma"_s },
        { Varis::CtrlA, u"07"_s, QString() },
    };
    for (const auto& d : tablo) {
        SCOPED_TRACE(d.yazilan.toStdString());
        // Set before the form is built, so the box opens on 06:57; a new form per case keeps
        // entries and ticks from carrying over.
        saat.set(QTime(6, 57, 30));
        FrmOkuma frm(*baglam, prompts, saat);
        frm.show();
        QApplication::setActiveWindow(&frm);
        QCoreApplication::processEvents();
        QWidget* kutu = frm.txtTime;
        const int y = kutu->height() / 2;
        switch (d.varis) {
        case Varis::CtrlA:
            QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(6, y));
            QTest::keyClick(kutu, Qt::Key_A, Qt::ControlModifier);
            break;
        case Varis::Saat:
            QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(4, y));
            break;
        case Varis::Dakika:
            // The width of "06:" in the box's own font, plus a few pixels of margin, puts the
            // click at the first minute digit. This relies on the box showing 06:57.
            QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(4 + kutu->fontMetrics().horizontalAdvance(u"06:"_s), y));
            break;
        case Varis::Son:
            // Close to the right edge, beyond the five characters, so the caret lands after the
            // last digit.
            QTest::mouseClick(kutu, Qt::LeftButton, {}, QPoint(kutu->width() - 4, y));
            break;
        }
        QTest::keyClicks(kutu, d.yazilan);
        frm.lstGunler->item(4)->setCheckState(Qt::Checked);
        // The prompts object is shared by all the cases, so its records are cleared to make the
        // count below cover this "Ekle" alone.
        prompts.kayitlar.clear();
        frm.barIslem_ButtonClick(u"ekle"_s);
        if (d.eklenen.isEmpty()) {
            EXPECT_EQ(frm.lstZaman->count(), 0);
            ASSERT_EQ(prompts.kayitlar.size(), 1);
            EXPECT_EQ(prompts.kayitlar[0].metin, u"Lütfen Geçerli Bir Saat Giriniz"_s);
        } else {
            ASSERT_EQ(frm.lstZaman->count(), 1);
            EXPECT_EQ(frm.lstZaman->item(0)->text(), d.eklenen);
        }
        frm.hide();
    }
}

} // namespace
} // namespace dorvale::test

/*
 * Exercises the break-length editor FrmZil, whose 133 boxes stand for 7 days of 19 breaks: box d *
 * 19 + r is day d, break r, both from 0. Opening loads the active list into the table
 * baglam.tenefusSureleri, indexed from 1, and shows it in the boxes; edits stay in the boxes until
 * a save writes them to the database and the table. The fixture replaces the editor's outside
 * connections: distribution runs are counted, help requests are collected, and the finder is
 * handed to a callback instead of being run modally. Tests therefore set up baglam first, then
 * open the editor, then send keys or call click handlers.
 */
#include "frmara.hpp"
#include "frmzil.hpp"
#include "listefixture.hpp"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

class TenefusDuzenleyici : public ListeTesti {
protected:
    // Builds the editor from baglam as it stands at this moment. The goster hook looks at bulucuda
    // when it is called, so a test may set or replace the callback after opening; with none set,
    // the finder returns as if nothing was done in it. The cast is unchecked, so the editor may
    // pass nothing but an FrmAra here.
    std::unique_ptr<FrmZil> ac()
    {
        FrmZil::Baglantilar b;
        b.dagit = [this] { ++dagitim; };
        b.yardim = [this](int baglam) { yardimlar << baglam; };
        b.goster = [this](QDialog& d) {
            if (bulucuda)
                bulucuda(static_cast<FrmAra&>(d));
        };
        return std::make_unique<FrmZil>(baglam, prompts, b);
    }
    // The event carries no text, so this serves command keys only; digits to be typed go through
    // QTest::keyClicks.
    static void tus(QObject* hedef, int tus)
    {
        QKeyEvent e(QEvent::KeyPress, tus, Qt::NoModifier);
        QCoreApplication::sendEvent(hedef, &e);
    }
    // Tells the widget it gained focus without moving the real focus, which works on a window that
    // is not shown. The editor's sonKutu() follows it, but QApplication::focusWidget() does not.
    static void odak(QWidget* w)
    {
        QFocusEvent e(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static void odakKaybi(QWidget* w)
    {
        QFocusEvent e(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(w, &e);
    }
    static QStringList metinler(const FrmZil& z)
    {
        QStringList r;
        for (const QLineEdit* k : z.sure)
            r << k->text();
        return r;
    }

    int dagitim = 0;
    QList<int> yardimlar;
    std::function<void(FrmAra&)> bulucuda;
};

TEST_F(TenefusDuzenleyici, EtkinListeIleAcilir)
{
    const qint16 id = tenefusListesiEkle(u"Güz"_s, 1);
    baglam.tenefusListeId = id;
    // The stored name has blanks at both ends; the title must show it trimmed.
    baglam.tenefusListeAdi = u" Güz "_s;
    baglam.ayar.txtDefSure[0] = u"12"_s;
    baglam.ayar.tekliOgretim = false;
    // With tekliOgretim off and 5 here, the fifth label (index 4) becomes the noon break and the
    // numbering starts again at 1 with index 5.
    baglam.ayar.txtDersSaat[0] = u"5"_s;
    calistir(u"UPDATE listeler SET aciklama='sınav haftası' WHERE ID=?"_s, { id });
    auto z = ac();

    EXPECT_EQ(z->windowTitle(), u"Tenefüs Çizelgesi [Güz]"_s);
    EXPECT_EQ(z->txtDef->value(), 12);
    EXPECT_EQ(z->txtAciklama->text(), u"sınav haftası"_s);
    EXPECT_EQ(z->Label1[4]->text(), u"Öğlen Arası"_s);
    EXPECT_EQ(z->Label1[5]->text(), u"1 .Tenefüs"_s);
    for (int d = 0; d < 7; ++d) {
        for (int r = 0; r < 19; ++r) {
            // The fixture numbers the minutes from the start value 1: day 2, break 3 is box 2 * 19
            // + 3 = 41 and holds 1 + 20 + 3 = 24. In the table the same value sits at [3][4].
            EXPECT_EQ(z->sure[d * 19 + r]->text(), QString::number(1 + d * 10 + r));
            EXPECT_EQ(baglam.tenefusSureleri[d + 1][r + 1], 1 + d * 10 + r);
        }
    }
    EXPECT_EQ(z->sonKutu(), 0);
    EXPECT_FALSE(z->varsayilanOdakta());
    EXPECT_TRUE(prompts.kayitlar.isEmpty());

    // A save in place keeps the description it showed.
    z->btnKAyit_Click(0);
    EXPECT_EQ(deger(u"SELECT aciklama FROM listeler WHERE ID=?"_s, { id }).toString(), u"sınav haftası"_s);
}

TEST_F(TenefusDuzenleyici, ListeYokkenSifirlarGosterilir)
{
    // The distribution's default fill stays in the table but is not shown.
    for (auto& gun : baglam.tenefusSureleri)
        gun.fill(10);
    for (const qint16 id : { qint16(0), qint16(10) }) { // none, and an ID with no list behind it
        baglam.tenefusListeId = id;
        // A name left over from an earlier list, as the finder leaves one after a delete. The
        // title must go by the ID and ignore it.
        baglam.tenefusListeAdi = u"Eski"_s;
        auto z = ac();
        EXPECT_EQ(z->windowTitle(), u"Tenefüs Çizelgesi"_s) << id;
        for (const QLineEdit* k : z->sure)
            EXPECT_EQ(k->text(), u"0"_s);
        EXPECT_EQ(z->Label1[18]->text(), u"19 .Tenefüs"_s);
    }
    // Opening without a list leaves the table alone: the boxes show 0 while it still holds 10.
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 10);
}

TEST_F(TenefusDuzenleyici, EksikSatirliListeOncekiDegerleriBirakir)
{
    // A full list has 19 rows, one for each break; this one gets only three. Break 5 has no row,
    // so the 44 already in the table stays and is what box 4 shows.
    const qint16 id = tenefusListesiEkle(u"Kısa"_s, 100, 3);
    baglam.tenefusSureleri[1][5] = 44;
    baglam.tenefusListeId = id;
    auto z = ac();
    EXPECT_EQ(z->sure[0]->text(), u"100"_s);
    EXPECT_EQ(z->sure[4]->text(), u"44"_s);
}

TEST_F(TenefusDuzenleyici, SatirVeSutunDoldurmaOdagaGore)
{
    auto z = ac();
    // Focus in box 25 (Tuesday, break 7), value 15, then F8.
    odak(z->sure[25]);
    z->sure[25]->setText(u"15"_s);
    tus(z->sure[25], Qt::Key_F8);
    // F8 fills across the days: box 25 is 1 * 19 + 6, so the boxes with remainder 6, from 6 and 25
    // up to 120, take 15 and the rest keep 0.
    for (int i = 0; i < 133; ++i)
        EXPECT_EQ(z->sure[i]->text(), i % 19 == 6 ? u"15"_s : u"0"_s) << i;

    // Then into the default box, value 8, and F7: Tuesday's column takes 8.
    odakKaybi(z->sure[25]);
    odak(z->txtDef);
    EXPECT_TRUE(z->varsayilanOdakta());
    z->txtDef->setValue(8);
    tus(z->txtDef, Qt::Key_F7);
    for (int r = 0; r < 19; ++r)
        EXPECT_EQ(z->sure[19 + r]->text(), u"8"_s);
    EXPECT_EQ(z->sure[6]->text(), u"15"_s);
    EXPECT_EQ(z->sonKutu(), 25);

    // Back in a box: the box is the source again.
    odak(z->sure[40]);
    z->sure[40]->setText(u"3"_s);
    // No FocusOut was sent to txtDef, so the box's own FocusIn has to end its role as the source.
    // Box 40 is 2 * 19 + 2, so its 3 goes to boxes 38 to 56.
    z->uygulaAsagi_Click();
    for (int r = 0; r < 19; ++r)
        EXPECT_EQ(z->sure[38 + r]->text(), u"3"_s);
}

TEST_F(TenefusDuzenleyici, TumGunlereUygulaSorar)
{
    auto z = ac();
    z->txtDef->setValue(10);
    // The focused box holds 0, yet the fill below brings 10: this command takes its minutes from
    // txtDef, whichever box has the focus.
    odak(z->sure[3]);
    prompts.messageAnswers = { Prompts::No };
    tus(z->sure[3], Qt::Key_F5);
    EXPECT_TRUE(std::all_of(z->sure.begin(), z->sure.end(), [](QLineEdit* k) { return k->text() == u"0"_s; }));
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Tenefüs Süresi Tüm Saatlere Uygulanacak.\r\nDevam Etmek İstiyormusunuz?"_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Uyarı"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Critical);

    prompts.messageAnswers = { Prompts::Yes };
    z->btnHepsi_Click();
    EXPECT_TRUE(std::all_of(z->sure.begin(), z->sure.end(), [](QLineEdit* k) { return k->text() == u"10"_s; }));
}

TEST_F(TenefusDuzenleyici, KutuTuslari)
{
    auto z = ac();
    odak(z->sure[132]);
    // Enter moves to the next box, and from the last one, 132, back to 0. The window is not shown,
    // so sonKutu() tells where the move went.
    tus(z->sure[132], Qt::Key_Return);
    EXPECT_EQ(z->sonKutu(), 0);

    // Left in a Monday box and Right in a Sunday box stay.
    odak(z->sure[5]);
    // Left and Right change the day only with the caret at that edge of the text. From box 5 a
    // step of 19 back would give -14, and from box 120 a step forward 139, both outside 0 to 132.
    z->sure[5]->setCursorPosition(0);
    tus(z->sure[5], Qt::Key_Left);
    EXPECT_EQ(z->sonKutu(), 5);
    odak(z->sure[120]);
    z->sure[120]->setCursorPosition(1);
    tus(z->sure[120], Qt::Key_Right);
    EXPECT_EQ(z->sonKutu(), 120);
    // Right at the end of a Tuesday box: Wednesday, same break.
    odak(z->sure[25]);
    z->sure[25]->setCursorPosition(1);
    tus(z->sure[25], Qt::Key_Right);
    // One day to the right is 19 boxes on: 25 + 19 = 44.
    EXPECT_EQ(z->sonKutu(), 44);
    odak(z->sure[44]);
    z->sure[44]->setText(u"12"_s);
    z->sure[44]->setCursorPosition(1); // caret inside the text: Left only moves the caret
    tus(z->sure[44], Qt::Key_Left);
    EXPECT_EQ(z->sonKutu(), 44);

    tus(z->sure[44], Qt::Key_Up);
    EXPECT_EQ(z->sure[44]->text(), u"13"_s);
    tus(z->sure[44], Qt::Key_Down);
    tus(z->sure[44], Qt::Key_Down);
    EXPECT_EQ(z->sure[44]->text(), u"11"_s);
    z->sure[44]->setText(u"0"_s);
    // Down stops at 0, so a break length never turns negative.
    tus(z->sure[44], Qt::Key_Down);
    EXPECT_EQ(z->sure[44]->text(), u"0"_s);
}

// Minutes typed box after box, each ended with Enter or Tab, as the keyboard gives them to
// the box with the focus: every box reached takes what is typed in place of its value.
TEST_F(TenefusDuzenleyici, SiradakiKutuYazilanlaDegisir)
{
    for (const int gecis : { int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Tab) }) {
        SCOPED_TRACE(gecis);
        auto z = ac();
        for (int i = 0; i < 5; ++i)
            z->sure[i]->setText(u"10"_s);
        z->show();
        // The digits below go to whatever widget has the real focus, so here the window has to be
        // shown and active; the odak() helper would not do.
        QApplication::setActiveWindow(z.get());
        z->sure[0]->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), z->sure[0]);
        for (const QString& sayi : { u"15"_s, u"20"_s, u"11"_s, u"5"_s }) {
            QTest::keyClicks(QApplication::focusWidget(), sayi);
            // The keypad's Enter arrives with KeypadModifier, as from a real keyboard; a handler
            // that accepts only unmodified keys would miss it.
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(gecis),
                gecis == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
        // Four numbers fill boxes 0 to 3. The fifth box has been reached but not typed in, so it
        // keeps its 10.
        EXPECT_EQ(metinler(*z).mid(0, 5), (QStringList { u"15"_s, u"20"_s, u"11"_s, u"5"_s, u"10"_s }));
        EXPECT_EQ(QApplication::focusWidget(), z->sure[4]);
        z->hide();
    }
}

TEST_F(TenefusDuzenleyici, HarfYazilincaHemenSilinir)
{
    auto z = ac();
    QLineEdit* k = z->sure[7];
    k->setText(u"1"_s);
    k->setCursorPosition(1);
    k->insert(u"a"_s);
    EXPECT_EQ(k->text(), u"1"_s);
    EXPECT_EQ(k->cursorPosition(), 1);
}

// A box takes only the minutes a break can keep (up to 255): a digit that would go beyond
// is refused as it is typed, a pasted number beyond is refused whole (never cut to its
// first places), so what the box shows is what the save stores.
TEST_F(TenefusDuzenleyici, SigmayanDakikaYazildigiYerdeReddedilir)
{
    auto z = ac();
    // Typing 300 passes through 3 and 30, and only the last 0 is refused. Pasted, 1000 is refused
    // as a whole and the old 10 stays. Digits of another script are turned into ordinary ones, so
    // ٤٥ shows and saves as 45.
    const struct {
        QString once, girilen;
        bool yapistir;
        QString kalan;
        int saklanan;
    } tablo[] = {
        { u"10"_s, u"300"_s, false, u"30"_s, 30 },
        { u"10"_s, u"1000"_s, true, u"10"_s, 10 },
        { u"10"_s, u"255"_s, false, u"255"_s, 255 },
        { u"10"_s, u"abc"_s, true, u"10"_s, 10 },
        { u"10"_s, u"٤٥"_s, true, u"45"_s, 45 },
    };
    for (int i = 0; i < int(std::size(tablo)); ++i) {
        const auto& d = tablo[i];
        SCOPED_TRACE(d.girilen.toStdString());
        QLineEdit* k = z->sure[i];
        k->setText(d.once);
        // With all the text selected, accepted input replaces the old value, and a refused paste
        // has to leave that value in place.
        k->selectAll();
        if (d.yapistir)
            k->insert(d.girilen);
        else
            QTest::keyClicks(k, d.girilen);
        EXPECT_EQ(k->text(), d.kalan);
    }
    prompts.inputAnswers.push_back(u"Kış"_s);
    // Declines the question, asked after the save, whether to apply the lengths to the timetable.
    prompts.messageAnswers = { Prompts::No };
    tus(z->sure[0], Qt::Key_F2);
    ASSERT_NE(baglam.tenefusListeId, 0);
    for (int i = 0; i < int(std::size(tablo)); ++i)
        EXPECT_EQ(baglam.tenefusSureleri[1][i + 1], tablo[i].saklanan) << tablo[i].girilen.toStdString();
}

TEST_F(TenefusDuzenleyici, GunKopyalama)
{
    auto z = ac();
    for (int r = 0; r < 19; ++r)
        z->sure[r]->setText(QString::number(r + 1));
    // No source weekday: nothing happens.
    z->lstGunler->item(7)->setCheckState(Qt::Checked);
    // Item 7 stands for the whole week: checking it checks the seven days too.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(z->lstGunler->item(i)->checkState(), Qt::Checked);
    tus(z->sure[0], Qt::Key_F10);
    EXPECT_EQ(z->sure[19]->text(), u"0"_s);

    // Clearing one day clears item 7 as well, but the other six days must stay checked, since the
    // copy below still reaches them.
    z->lstGunler->item(2)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(z->lstGunler->item(7)->checkState(), Qt::Unchecked);
    // Monday becomes the source. It is also among the checked targets, and copying it onto itself
    // leaves it as it was.
    z->cmbGunler->setCurrentIndex(0);
    z->btnUygula_Click();
    for (int d = 0; d < 7; ++d)
        for (int r = 0; r < 19; ++r)
            EXPECT_EQ(z->sure[d * 19 + r]->text(), d == 2 ? u"0"_s : QString::number(r + 1)) << d << "," << r;
}

TEST_F(TenefusDuzenleyici, F2IlkKayitVeUygulama)
{
    auto z = ac();
    z->sure[0]->setText(u"15"_s);
    // An emptied box is saved as 0, and after the save the box shows that 0.
    z->sure[1]->clear();
    z->txtAciklama->setText(u" öğle arası uzun "_s);
    prompts.inputAnswers.push_back(u"Kış"_s);
    // Yes to applying the lengths calls dagit once, after the save, so the distribution finds the
    // new minutes in the table.
    prompts.messageAnswers = { Prompts::Yes };
    tus(z->sure[0], Qt::Key_F2);

    ASSERT_NE(baglam.tenefusListeId, 0);
    EXPECT_EQ(z->windowTitle(), u"Tenefüs Çizelgesi [Kış]"_s);
    EXPECT_EQ(z->sure[1]->text(), u"0"_s);
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 15);
    EXPECT_EQ(tenefusayarId().toInt(), baglam.tenefusListeId);
    EXPECT_EQ(deger(u"SELECT aciklama FROM listeler"_s).toString(), u"öğle arası uzun"_s);
    EXPECT_EQ(dagitim, 1);
    EXPECT_EQ(prompts.kayitlar.last().metin, u"Yapılan Değişiklikleri Ders Çizelgesine uygulamak istermisiniz"_s);

    // F3 cancelled: nothing more.
    const int soru = static_cast<int>(prompts.kayitlar.size());
    // No name is queued any more, which counts as cancelling. The request itself is recorded,
    // hence one more prompt but still one list.
    tus(z->sure[0], Qt::Key_F3);
    EXPECT_EQ(prompts.kayitlar.size(), soru + 1);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 1);
}

TEST_F(TenefusDuzenleyici, F12DagitimiCalistirirKutulariDegistirmez)
{
    auto z = ac();
    z->sure[0]->setText(u"15"_s);
    // F12 runs the distribution without saving first, so the table it finds holds 0 and not the 15
    // on screen.
    tus(z->sure[0], Qt::Key_F12);
    EXPECT_EQ(dagitim, 1);
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 0); // only a save changes the table
}

TEST_F(TenefusDuzenleyici, KayitliListeSecilinceYuklenir)
{
    tenefusListesiEkle(u"Güz"_s, 1);
    const qint16 bahar = tenefusListesiEkle(u"Bahar"_s, 100);
    auto z = ac();
    int gosterilen = 0;
    // Runs inside the F4 key press, while the editor waits for the finder to return. The search
    // leaves only Bahar, which F10 then accepts.
    bulucuda = [&](FrmAra& ara) {
        ++gosterilen;
        EXPECT_EQ(ara.frmtip(), int(tenefusListesi));
        ara.txtAra->setText(u"BA"_s);
        tus(&ara, Qt::Key_F10);
    };
    tus(z->sure[0], Qt::Key_F4);
    EXPECT_EQ(gosterilen, 1);
    EXPECT_EQ(baglam.tenefusListeId, bahar);
    EXPECT_EQ(tenefusayarId().toInt(), bahar);
    EXPECT_EQ(z->windowTitle(), u"Tenefüs Çizelgesi [Bahar]"_s);
    EXPECT_EQ(z->sure[0]->text(), u"100"_s);
    EXPECT_EQ(z->sure[132]->text(), QString::number(100 + 60 + 18));

    // Deleting the active list in the finder: no list is named any more.
    bulucuda = [&](FrmAra& ara) {
        ara.txtAra->setText(u"Bahar"_s);
        // Bahar is the active list by now, so deleting it asks twice.
        prompts.messageAnswers = { Prompts::Yes, Prompts::Yes };
        ara.btnSil_Click();
    };
    z->cmdOpen_Click();
    EXPECT_EQ(baglam.tenefusListeId, 0);
    EXPECT_EQ(tenefusayarId().toInt(), 0);
    // The finder was not accepted this time, so the title has to follow the cleared ID and not the
    // dialog's result.
    EXPECT_EQ(z->windowTitle(), u"Tenefüs Çizelgesi"_s);
}

TEST_F(TenefusDuzenleyici, YardimVeKapat)
{
    auto z = ac();
    tus(z->sure[0], Qt::Key_F1);
    EXPECT_EQ(yardimlar, QList<int> { 10006 });
    // An unsaved edit: Escape must drop it, leaving both the table and the database untouched.
    z->sure[0]->setText(u"22"_s);
    tus(z->sure[0], Qt::Key_Escape);
    EXPECT_EQ(z->result(), QDialog::Rejected);
    EXPECT_EQ(baglam.tenefusSureleri[1][1], 0);
    EXPECT_EQ(sayi(u"SELECT COUNT(*) FROM listeler"_s), 0);
}

} // namespace
} // namespace dorvale::test

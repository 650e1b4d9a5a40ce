#include "cizelgefixture.hpp"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <functional>

using namespace Qt::StringLiterals;
using namespace dorvale;
using namespace dorvale::test;

namespace {

class SayfaTesti : public CizelgeTesti {
protected:
    void tus(int k)
    {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QCoreApplication::sendEvent(s().txtSaat, &e);
    }
    void ciftTikla(int r, int c)
    {
        s().liste->setCurrentCell(r, c);
        emit s().liste->cellDoubleClicked(r, c);
    }
    QColor renk(int r, int c) { return s().liste->item(r, c)->background().color(); }
};

TEST_F(SayfaTesti, EditorCommitsMovesAndSwitchesTheIndicator)
{
    haftaIciDagit();
    cizelge->yuklemeTamamlandi();
    cizelge->saatyer(0, true); // first placement after a reload: indicator off
    EXPECT_FALSE(cizelge->degisiklikVar());
    EXPECT_FALSE(s().dugme(u"iptal"_s)->isEnabled());

    // Moving without typing changes nothing.
    s().liste->setCurrentCell(2, 1);
    s().liste->setCurrentCell(1, 1);
    EXPECT_FALSE(cizelge->degisiklikVar());

    ciftTikla(1, 1);
    EXPECT_FALSE(s().txtSaat->isHidden());
    s().txtSaat->setText(u"08:40-09:20"_s);
    tus(Qt::Key_Return);
    EXPECT_EQ(cizelge->hucreMetni(1, 1), u"08:40-09:20"_s);
    EXPECT_EQ(cizelge->hucreSatir(), 2);
    EXPECT_EQ(s().txtSaat->displayText(), cizelge->hucreMetni(2, 1));
    EXPECT_TRUE(cizelge->degisiklikVar());
    EXPECT_TRUE(s().dugme(u"iptal"_s)->isEnabled());

    // Wrap-around: Up from lesson 1 to 20, Left at the caret start from Monday to Sunday.
    s().liste->setCurrentCell(1, 1);
    tus(Qt::Key_Up);
    EXPECT_EQ(cizelge->hucreSatir(), 20);
    s().txtSaat->setCursorPosition(0);
    tus(Qt::Key_Left);
    EXPECT_EQ(cizelge->hucreSutun(), 7);

    // A half-filled text is discarded by a move; the cell keeps its text.
    s().liste->setCurrentCell(3, 2);
    const QString onceki = cizelge->hucreMetni(3, 2);
    s().txtSaat->setText(u"08:3"_s);
    EXPECT_EQ(s().txtSaat->displayText(), u"08:3_-__:__"_s);
    tus(Qt::Key_Down);
    EXPECT_EQ(cizelge->hucreMetni(3, 2), onceki);
    EXPECT_EQ(cizelge->hucreSatir(), 4);

    // Emptying every digit stores the empty cell.
    s().txtSaat->setText(u""_s);
    tus(Qt::Key_Tab);
    EXPECT_EQ(cizelge->hucreMetni(4, 2), u"__:__-__:__"_s);
    EXPECT_EQ(cizelge->hucreSutun(), 3);

    // The save switches the indicator off and hides the label.
    baglam->dersListeAdi = u"Okul"_s;
    prompts.inputAnswers.push_back(u"Okul"_s);
    cizelge->cmdDersKaydet_Click(0);
    EXPECT_FALSE(cizelge->degisiklikVar());
    EXPECT_TRUE(s().lblUyari->isHidden());
}

// Right after a reload, a grid command or a distribution is a change: the next click in
// the grid keeps the warning and enables "Değişiklikleri İptal Et".
TEST_F(SayfaTesti, ACommandRightAfterAReloadStaysAChange)
{
    haftaIciDagit();
    const std::vector<std::pair<const char*, std::function<void()>>> komutlar = {
        { "clear all (Ctrl+T)", [this] { cizelge->tbarDersBtn_ButtonClick(u"temizle"_s); } },
        { "distribution (F12)", [this] { cizelge->tus(Qt::Key_F12, Qt::NoModifier); } },
        { "close hours", [this] { cizelge->tbarDersBtn_ButtonClick(u"saatKapat"_s); } },
        { "close hours from the menu", [this] { cizelge->secilenleriAyarla(0); } },
        { "copy a weekday",
            [this] {
                s().cmbGunler->setCurrentIndex(0);
                s().lstGunler->item(5)->setCheckState(Qt::Checked);
                cizelge->btnUygula_Click();
            } },
    };
    for (const auto& [ad, komut] : komutlar) {
        SCOPED_TRACE(ad);
        // A reload: the start's or Ctrl+G's, then its first placement.
        cizelge->yuklemeTamamlandi();
        s().liste->setCurrentCell(1, 1);
        cizelge->saatyer(0, true);
        ASSERT_FALSE(cizelge->degisiklikVar());
        cizelge->yuklemeTamamlandi();

        komut();
        EXPECT_TRUE(cizelge->degisiklikVar());
        // One click in the grid.
        s().liste->setCurrentCell(2, 3);
        EXPECT_TRUE(cizelge->degisiklikVar());
        EXPECT_TRUE(s().dugme(u"iptal"_s)->isEnabled());
        EXPECT_FALSE(s().lblUyari->isHidden());
        // The save still switches it off.
        baglam->dersListeAdi = u"Okul"_s;
        prompts.inputAnswers.push_back(u"Okul"_s);
        cizelge->cmdDersKaydet_Click(0);
        EXPECT_FALSE(cizelge->degisiklikVar());
        haftaIciDagit();
    }
}

TEST_F(SayfaTesti, CopyNeverWritesAnOldEditorTextBack)
{
    haftaIciDagit();
    // The editor stands on Tuesday lesson 1 with its text.
    ciftTikla(1, 2);
    s().txtSaat->setText(u"07:00-07:30"_s); // typed, not yet committed
    s().cmbGunler->setCurrentIndex(5); // Saturday (empty) onto Tuesday
    s().lstGunler->item(1)->setCheckState(Qt::Checked);
    cizelge->btnUygula_Click();
    EXPECT_EQ(cizelge->hucreMetni(1, 2), u"__:__-__:__"_s);
    EXPECT_EQ(s().txtSaat->displayText(), u"__:__-__:__"_s);
    EXPECT_TRUE(cizelge->degisiklikVar());

    // "Tüm Günlere" ticks every weekday; unticking one unticks it.
    s().lstGunler->item(7)->setCheckState(Qt::Checked);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(s().lstGunler->item(i)->checkState(), Qt::Checked);
    s().lstGunler->item(3)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(s().lstGunler->item(7)->checkState(), Qt::Unchecked);
    s().cmbGunler->setCurrentIndex(0);
    cizelge->btnUygula_Click();
    EXPECT_EQ(cizelge->hucreMetni(5, 7), cizelge->hucreMetni(5, 1));
    EXPECT_EQ(cizelge->hucreMetni(5, 4), u"11:50-12:30"_s);
}

TEST_F(SayfaTesti, ClosedHoursAndTheNoonRowColours)
{
    baglam->ayar.tekliOgretim = false;
    baglam->ayar.txtDersSaat = { u"5"_s, u"5"_s };
    cizelge->ikizleriYenile();
    EXPECT_EQ(renk(6, 0), QColor(192, 255, 192));
    EXPECT_EQ(s().liste->item(6, 0)->text(), u"1 .Ders"_s);
    EXPECT_EQ(s().liste->item(20, 0)->text(), u"15 .Ders"_s);

    s().liste->setCurrentCell(6, 2);
    cizelge->secilenleriAyarla(0);
    EXPECT_EQ(renk(6, 2), QColor(255, 0, 0));
    EXPECT_FALSE(baglam->acikSaatler[2][6]);
    cizelge->secilenleriAyarla(1);
    EXPECT_EQ(renk(6, 2), QColor(192, 255, 192)); // open again in the noon row: light green

    // Count 5 -> 6 from this page: the old row returns to white, the next turns green.
    s().txtDersSaat->setValue(6);
    EXPECT_EQ(baglam->ayar.txtDersSaat[0], u"6"_s);
    EXPECT_EQ(renk(6, 3), QColor(255, 255, 255));
    EXPECT_EQ(renk(7, 3), QColor(192, 255, 192));

    // Back to single shift: labels 1..20, no green row.
    s().optTekli->setChecked(true);
    EXPECT_TRUE(baglam->ayar.tekliOgretim);
    EXPECT_EQ(renk(7, 3), QColor(255, 255, 255));
    EXPECT_EQ(s().liste->item(20, 0)->text(), u"20 .Ders"_s);

    // Clear all: every cell empty and open.
    s().liste->setCurrentCell(2, 2);
    cizelge->secilenleriAyarla(0);
    cizelge->secilenleriAyarla(3);
    EXPECT_TRUE(baglam->acikSaatler[2][2]);
    EXPECT_EQ(renk(2, 2), QColor(255, 255, 255));
    EXPECT_TRUE(cizelge->degisiklikVar());
}

TEST_F(SayfaTesti, DistributionRefusesBadInputAndChangesNothing)
{
    baglam->ayar.txtDefDers[0] = u"40"_s;
    baglam->ayar.txtDefSure[0] = u"10"_s;
    regYazCzlg();
    cizelge->btnDagit_Click();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Ders Başlangıç saatlerinden en az birini girmelisiniz"_s);

    s().mskBasla[0]->setText(u"08:30"_s);
    s().mskBasla[2]->setText(u"25:00"_s);
    cizelge->btnDagit_Click();
    EXPECT_EQ(prompts.kayitlar.last().metin, u"Lütfen Geçerli Bir Saat Giriniz"_s);
    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Hata"_s);
    EXPECT_EQ(cizelge->hucreMetni(1, 1), u"__:__-__:__"_s);

    s().mskBasla[2]->setText(u"__:__"_s);
    baglam->ayar.txtDefSure[0] = u"300"_s;
    cizelge->btnDagit_Click();
    EXPECT_EQ(prompts.kayitlar.last().metin, u"Tenefüs süresi en fazla 255 dakika olabilir."_s);
    EXPECT_EQ(cizelge->hucreMetni(1, 1), u"__:__-__:__"_s);
    // The start time typed is the one unsaved change; the refused distribution made none.
    EXPECT_EQ(cizelge->degisiklikMetni(), u"Pazartesi başlangıç saati: 08:30"_s);

    // "Tümüne Uygula [F3]" copies a valid focused start only.
    baglam->ayar.txtDefSure[0] = u"10"_s;
    cizelge->tbarDagit_ButtonClick(); // odakGun 0 holds 08:30
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cizelge->baslangicSaati(i), u"08:30"_s);
    cizelge->btnDagit_Click();
    EXPECT_EQ(cizelge->hucreMetni(1, 7), u"08:30-09:10"_s);
    EXPECT_TRUE(cizelge->degisiklikVar());
}

TEST_F(SayfaTesti, TwinsFollowTheSettingsAndSignalChanges)
{
    int sinyal = 0;
    QObject::connect(cizelge.get(), &Cizelge::ortakAyarDegisti, [&] { ++sinyal; });
    baglam->ayar.txtDefDers = { u"45"_s, u"45"_s };
    cizelge->ikizleriYenile();
    EXPECT_EQ(s().txtDefDers->value(), 45);
    EXPECT_EQ(sinyal, 0);
    s().txtDefSure->setValue(15);
    EXPECT_EQ(baglam->ayar.txtDefSure[0], u"15"_s);
    EXPECT_EQ(sinyal, 1);
    baglam->ayar.chkOtoKayit = true;
    s().optIkili->setChecked(true);
    EXPECT_FALSE(baglam->ayar.tekliOgretim);
    EXPECT_TRUE(s().txtDersSaat->isEnabled());
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Ogretim"_s), 0);
    EXPECT_EQ(sinyal, 2);
}

TEST_F(SayfaTesti, ToolbarDiscardAndKeys)
{
    int yenileme = 0;
    QObject::connect(cizelge.get(), &Cizelge::tamYenilemeIstendi, [&] { ++yenileme; });
    haftaIciDagit();
    s().liste->setCurrentCell(2, 2); // a placement enables "iptal"
    ASSERT_TRUE(s().dugme(u"iptal"_s)->isEnabled());
    EXPECT_TRUE(cizelge->iptalEtkin());
    prompts.messageAnswers.push_back(Prompts::No);
    cizelge->tbarDersBtn_ButtonClick(u"iptal"_s);
    EXPECT_EQ(yenileme, 0);
    prompts.messageAnswers.push_back(Prompts::Yes);
    cizelge->tbarDersBtn_ButtonClick(u"iptal"_s);
    EXPECT_EQ(yenileme, 1);

    EXPECT_TRUE(s().Frame13->isHidden());
    cizelge->tbarDersBtn_ButtonClick(u"uygula"_s);
    EXPECT_FALSE(s().Frame13->isHidden());
    cizelge->tbarDersBtn_ButtonClick(u"uygula"_s);
    EXPECT_TRUE(s().Frame13->isHidden());

    cizelge->tbarDersBtn_ButtonClick(u"yenile"_s);
    EXPECT_EQ(zil.uyariSayisi, 1);
    // The page acts only on the keys the main window hands it; the rest of the key map
    // lives in the main window.
    for (const int k : { Qt::Key_D, Qt::Key_F, Qt::Key_G, Qt::Key_K, Qt::Key_P })
        EXPECT_FALSE(cizelge->tus(k, Qt::ControlModifier)) << k;
    EXPECT_FALSE(cizelge->tus(Qt::Key_F2, Qt::NoModifier));
    EXPECT_FALSE(cizelge->tus(Qt::Key_X, Qt::NoModifier));
}

} // namespace

/*
 * Drives the setup wizard through its page buttons, boxes and callbacks, then compares the wizard
 * with the shared settings, the timetable grid and the bell rows in the database. The wizard keeps
 * its values to itself until the last page is confirmed. Then it writes lengths and start times,
 * fills the grid if asked to, calls the settings save and finally saves the timetable. That order
 * matters because the settings save may be what creates the active timetable that the bell rows
 * belong to. Tests replace the callbacks to observe or imitate that step.
 */
#include "cizelgesayfasi.hpp"
#include "ekortam.hpp"
#include "frmilk.hpp"
#include "kayit.hpp"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolBar>

using namespace Qt::StringLiterals;

namespace dorvale::test {
namespace {

// Adds wizard helpers to the common test environment. The wizard works on the fixture's own
// baglam, prompts and cizelge, so a test can inspect them after the dialog has closed.
class Sihirbaz : public EkTest {
protected:
    Sihirbaz()
    {
        // The missing-break question was answered before: the default break is used.
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"CzlgDlg"_s, u"True"_s);
    }

    std::unique_ptr<FrmIlk> yeni(FrmIlk::Islemler islemler = {})
    {
        return std::make_unique<FrmIlk>(*baglam, prompts, *cizelge, std::move(islemler));
    }
    // Clicks forward until the page is reached. The caller must first make each page on the way
    // acceptable, lengths on page 1 and at least one valid start time on page 2, because a refused
    // click leaves the page unchanged and the loop would go on.
    static void sayfayaGit(FrmIlk& f, int sayfa)
    {
        while (f.sayfa() < sayfa)
            f.ileri_Click();
        ASSERT_EQ(f.sayfa(), sayfa);
    }
    // What the settings save does for the wizard when no timetable is active.
    void ilkCizelgeyiYap()
    {
        calistir(u"INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) "
                 "VALUES ('Başlangıç Ayarları', 'İlk Yapılan Ayarlamalar', 1, 0)"_s);
        // The row just inserted has the highest ID, and making it the active list is what lets the
        // following timetable save go ahead without asking for a name.
        baglam->dersListeId = static_cast<qint16>(deger(u"SELECT max(ID) FROM listeler"_s).toInt());
        baglam->dersListeAdi = u"Başlangıç Ayarları"_s;
    }
    // Reads one stored bell of the active timetable; tip 1 is the start of the lesson and 2 its
    // end. Closed bells are left out, and when no row matches the result is an empty string, so a
    // comparison with a time fails.
    QString zilSaati(int gun, int ders, int tip)
    {
        return deger(u"SELECT saat FROM DersCzlg WHERE listeId = ? AND gunkod = ? AND derskod = ? AND ziltip = ? "
                     "AND acik <> 0"_s,
            { baglam->dersListeId, gun, ders, tip })
            .toString();
    }
};

TEST_F(Sihirbaz, AcilistaVarsayilanlarlaBaslarSayfalarTekTekIlerlerVeGeriDoner)
{
    // Set to 50 so that the 40 expected below can only come from the wizard's own default.
    baglam->ayar.txtDefDers = { u"50"_s, u"50"_s };
    auto f = yeni();
    EXPECT_EQ(f->windowTitle(), u"Pratik Kurulum Sihirbazı"_s);
    EXPECT_EQ(f->sayfa(), 0);
    EXPECT_FALSE(f->geri->isEnabled());
    EXPECT_EQ(f->txtDefDers->value(), 40); // the current settings are not read
    EXPECT_EQ(f->txtDefSure->value(), 10);
    EXPECT_TRUE(f->ayar[0]->isChecked());
    for (QLineEdit* m : f->mskBasla)
        EXPECT_EQ(m->displayText(), u"__:__"_s);
    EXPECT_EQ(f->lstSaat->count(), 24);

    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 1);
    EXPECT_TRUE(f->geri->isEnabled());
    EXPECT_EQ(f->Frame->currentIndex(), 1);

    // Page 1: an empty length box stops here.
    f->txtDefDers->findChild<QLineEdit*>()->clear();
    // The spin box's inner line edit was emptied directly, since setValue cannot produce an empty
    // box. The wizard has to look at the text here, not at the number.
    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 1);
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Süre alanlarını boş bırakamazsınız. Lütfen Süre Alanlarını Doldurunuz"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Critical);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Vantoro Dorvale"_s);
    f->txtDefDers->setValue(45);
    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 2);

    // Page 2: at least one start time; one is enough.
    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 2);
    ASSERT_EQ(prompts.kayitlar.size(), 2);
    EXPECT_EQ(prompts.kayitlar[1].metin, u"Ders Başlangıç saatlerinden en az birini girmelisiniz"_s);
    EXPECT_EQ(prompts.kayitlar[1].icon, Prompts::Icon::Information);
    // Index 3 is Thursday; the boxes count weekdays from 0.
    f->mskBasla[3]->setText(u"09:00"_s);
    f->ileri_Click();
    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 4);
    EXPECT_EQ(f->ileri->text(), u"Son"_s);

    f->geri_Click();
    EXPECT_EQ(f->sayfa(), 3);
    EXPECT_EQ(f->ileri->text(), u"İleri"_s);
    f->geri_Click();
    f->geri_Click();
    f->geri_Click();
    EXPECT_EQ(f->sayfa(), 0);
    EXPECT_FALSE(f->geri->isEnabled());
    // Going back over filled pages adds no message to the two refusals above.
    EXPECT_EQ(prompts.kayitlar.size(), 2);

    // Cancel writes nothing into the program.
    f->btniptal->click();
    EXPECT_EQ(f->result(), QDialog::Rejected);
    // The wizard held 45 minutes and a Thursday start of 09:00 at this point, so the old 50 and
    // the empty start show that neither was passed on.
    EXPECT_EQ(baglam->ayar.txtDefDers[0], u"50"_s);
    EXPECT_EQ(cizelge->baslangicSaati(3), u"__:__"_s);
}

// Covers three things on the start-time page: checking a box, filling it from the hour list, and
// copying the focused box to the other days.
TEST_F(Sihirbaz, GecersizSaatKutudaTutulurSaatListesiVeTumuneUygulaKutulariDoldurur)
{
    auto f = yeni();
    sayfayaGit(*f, 2);

    f->mskBasla[2]->setText(u"25:00"_s);
    EXPECT_FALSE(f->kutuDogrula(2));
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Lütfen Geçerli Bir Saat Giriniz"_s);
    EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Exclamation);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Hata"_s);
    // A half-typed box does not pass on, forward or back.
    f->mskBasla[0]->setText(u"08:00"_s);
    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 2);
    f->geri_Click();
    EXPECT_EQ(f->sayfa(), 2);
    // One message from the direct check and one from each refused button, forward and back.
    EXPECT_EQ(prompts.kayitlar.size(), 3);
    f->mskBasla[2]->setText(u"__:__"_s);
    // An empty box is valid by itself; the rule that one start time is needed belongs to the
    // forward button.
    EXPECT_TRUE(f->kutuDogrula(2));

    // Tuesday focused, 08:00 from the hour list, then "Tümüne Uygula".
    f->baslangicOdak(1);
    EXPECT_EQ(f->odakGun(), 1);
    EXPECT_FALSE(f->lstSaat->isHidden());
    EXPECT_FALSE(f->tbarDagit->isHidden());
    // List rows are the hours from 0, so row 8 gives 08:00. It goes into the box that
    // baslangicOdak marked last.
    f->lstSaat_Click(8);
    EXPECT_EQ(f->mskBasla[1]->displayText(), u"08:00"_s);
    f->tbarDagit_ButtonClick();
    EXPECT_TRUE(f->lstSaat->isHidden());
    for (QLineEdit* m : f->mskBasla)
        EXPECT_EQ(m->displayText(), u"08:00"_s);

    // From an empty focused box nothing is copied.
    f->mskBasla[6]->setText(u"__:__"_s);
    f->mskBasla[5]->setText(u"10:00"_s);
    f->baslangicOdak(6);
    f->tbarDagit_ButtonClick();
    // Friday was given a time of its own, so a copy from the empty Sunday box would be noticed
    // here as well as on Monday.
    EXPECT_EQ(f->mskBasla[5]->displayText(), u"10:00"_s);
    EXPECT_EQ(f->mskBasla[0]->displayText(), u"08:00"_s);
}

TEST_F(Sihirbaz, SonDegerleriYazarDagitirAyarlariSonraCizelgeyiKaydeder)
{
    // The timetable page already has a Saturday start; the wizard leaves Saturday empty.
    cizelge->sayfa()->mskBasla[5]->setText(u"09:00"_s);
    int ayarSayfasiGosterdi = 0;
    QObject::connect(cizelge.get(), &Cizelge::ortakAyarDegisti, [&] { ++ayarSayfasiGosterdi; });

    // A snapshot taken inside the settings callback. The -1 values cannot come from a count, so
    // they would reveal a field that was never filled.
    struct Durum {
        bool cagrildi = false;
        QString ilkHucre, cumartesiIlk;
        QString ders, tenefus;
        int zilSatiri = -1;
        int uyari = -1;
    } ayarAninda;
    FrmIlk::Islemler islemler;
    // Stands in for the settings save: it records what has been written so far and then creates
    // the active timetable. It captures locals by reference, so they are declared before the
    // wizard and outlive it.
    islemler.ayarKaydet = [&] {
        ayarAninda.cagrildi = true;
        ayarAninda.ilkHucre = cizelge->hucreMetni(1, 1);
        ayarAninda.cumartesiIlk = cizelge->hucreMetni(1, 6);
        ayarAninda.ders = baglam->ayar.txtDefDers[0];
        ayarAninda.tenefus = baglam->ayar.txtDefSure[0];
        ayarAninda.zilSatiri = deger(u"SELECT count(*) FROM DersCzlg"_s).toInt();
        ayarAninda.uyari = zil.uyariSayisi;
        ilkCizelgeyiYap();
    };
    auto f = yeni(islemler);
    sayfayaGit(*f, 1);
    f->txtDefDers->setValue(45);
    f->txtDefSure->setValue(15);
    f->ileri_Click();
    // Monday to Friday get a start time; Saturday and Sunday stay empty in the wizard.
    for (int i = 0; i < 5; ++i)
        f->mskBasla[static_cast<size_t>(i)]->setText(u"08:30"_s);
    sayfayaGit(*f, 4);
    f->ileri_Click(); // "Son"

    // Lengths and start times were written, and the grid distributed, before the settings save...
    ASSERT_TRUE(ayarAninda.cagrildi);
    EXPECT_EQ(ayarAninda.ders, u"45"_s);
    EXPECT_EQ(ayarAninda.tenefus, u"15"_s);
    EXPECT_EQ(ayarAninda.ilkHucre, u"08:30-09:15"_s);
    // An empty wizard box does not erase the start already on the timetable page, so Saturday is
    // filled from 09:00 with the new length of 45 minutes.
    EXPECT_EQ(ayarAninda.cumartesiIlk, u"09:00-09:45"_s);
    // ...and the timetable was saved only after it.
    EXPECT_EQ(ayarAninda.zilSatiri, 0);
    EXPECT_EQ(ayarAninda.uyari, 0);

    EXPECT_EQ(baglam->ayar.txtDefDers[1], u"45"_s);
    EXPECT_EQ(cizelge->sayfa()->txtDefDers->value(), 45);
    EXPECT_GE(ayarSayfasiGosterdi, 1);
    EXPECT_EQ(cizelge->baslangicSaati(0), u"08:30"_s);
    EXPECT_EQ(cizelge->baslangicSaati(5), u"09:00"_s);

    // The save went into the timetable the settings save made active, without a name question.
    for (const auto& k : prompts.kayitlar)
        EXPECT_NE(k.tur, u"input"_s) << k.metin.toStdString();
    EXPECT_EQ(zilSaati(1, 1, 1), u"08:30"_s);
    EXPECT_EQ(zilSaati(1, 1, 2), u"09:15"_s);
    // Lesson 1 ends at 08:30 + 45 = 09:15 and the 15-minute break leads to 09:30.
    EXPECT_EQ(zilSaati(1, 2, 1), u"09:30"_s);
    // Two lessons with their breaks take 2 * (45 + 15) = 120 minutes, so lesson 3 of Friday starts
    // at 10:30.
    EXPECT_EQ(zilSaati(5, 3, 1), u"10:30"_s);
    EXPECT_EQ(zilSaati(6, 1, 1), u"09:00"_s);
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersTablo WHERE listeId = ?"_s, { baglam->dersListeId }).toInt(), 20);
    EXPECT_GE(zil.uyariSayisi, 1);
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

// With the second option the start times and lengths are still passed on, but the grid is not
// filled from them; whatever it already holds is saved.
TEST_F(Sihirbaz, KendimOlusturacagimSecilinceIzgaraDoldurulmadanKaydedilir)
{
    // The timetable is made active beforehand, so the callback has nothing to create and merely
    // counts its calls.
    ilkCizelgeyiYap();
    cizelge->hucreYaz(2, 3, u"10:00-10:40"_s);
    int ayarKaydi = 0;
    FrmIlk::Islemler islemler;
    islemler.ayarKaydet = [&] { ++ayarKaydi; };
    auto f = yeni(islemler);
    sayfayaGit(*f, 2);
    f->mskBasla[0]->setText(u"08:00"_s);
    sayfayaGit(*f, 3);
    f->ayar[1]->setChecked(true);
    sayfayaGit(*f, 4);
    f->ileri_Click();

    EXPECT_EQ(ayarKaydi, 1);
    // Monday has a start of 08:00, yet its first lesson stays empty, which shows that nothing was
    // distributed.
    EXPECT_EQ(cizelge->hucreMetni(1, 1), u"__:__-__:__"_s);
    EXPECT_EQ(cizelge->baslangicSaati(0), u"08:00"_s);
    EXPECT_EQ(zilSaati(3, 2, 1), u"10:00"_s);
    EXPECT_EQ(zilSaati(3, 2, 2), u"10:40"_s);
    // The single filled cell, lesson 2 of Wednesday, gives one start and one end bell.
    EXPECT_EQ(deger(u"SELECT count(*) FROM DersCzlg WHERE listeId = ? AND ziltip IN (1, 2) AND acik <> 0"_s,
                  { baglam->dersListeId })
                  .toInt(),
        2);
    EXPECT_EQ(f->result(), QDialog::Accepted);
}

// The editor callback receives the break length as text straight from the wizard's box, before
// anything has been saved to the settings.
TEST_F(Sihirbaz, TenefusDugmesiDuzenleyiciyeSihirbazinTenefusSuresiniVerir)
{
    QStringList verilen;
    FrmIlk::Islemler islemler;
    islemler.tenefusDuzenleyici = [&](const QString& t) { verilen << t; };
    auto f = yeni(islemler);
    sayfayaGit(*f, 1);
    f->txtDefSure->setValue(12);
    f->btnTenefus->click();
    EXPECT_EQ(verilen, QStringList { u"12"_s });
    EXPECT_EQ(f->sayfa(), 1);
}

} // namespace
} // namespace dorvale::test

namespace dorvale::test {
namespace {

// Uses real focus changes instead of calling the handlers, so it needs an active window and skips
// where the platform gives none.
TEST_F(Sihirbaz, OdakKutudanCikincaDenetlenirSaatListesiOdaktakiKutudaAcilir)
{
    auto f = yeni();
    sayfayaGit(*f, 2);
    f->show();
    f->activateWindow();
    QApplication::setActiveWindow(f.get());
    QCoreApplication::processEvents();
    if (!f->isActiveWindow())
        GTEST_SKIP() << "the platform gives the window no activation";

    f->mskBasla[4]->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->odakGun(), 4);
    EXPECT_FALSE(f->lstSaat->isHidden());
    EXPECT_FALSE(f->tbarDagit->isHidden());

    f->mskBasla[4]->setText(u"25:00"_s);
    f->mskBasla[5]->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Lütfen Geçerli Bir Saat Giriniz"_s);
    // The refused box takes the focus back from the Saturday box, so the bad time cannot be left
    // behind unnoticed.
    EXPECT_EQ(QApplication::focusWidget(), f->mskBasla[4]);

    // Leaving to the page buttons leaves the check to them: one message, not two.
    f->ileri->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->lstSaat->isHidden());
    f->ileri_Click();
    EXPECT_EQ(f->sayfa(), 2);
    // The first message came from moving to another box and the second from the forward click;
    // moving the focus to the button added none.
    EXPECT_EQ(prompts.kayitlar.size(), 2);
    f->hide();
}

// Digits typed into a start box: with the caret after the last place of a partly typed
// time (where a click right of the text leaves it) they land from the first empty place; a
// digit after a complete time changes nothing.
TEST_F(Sihirbaz, BaslangicKutusununSonundaYazilanRakamlarYerineOturur)
{
    auto f = yeni();
    sayfayaGit(*f, 2);
    // Each row gives the text before, the digits typed and the text after. For "08:__" and "155",
    // 1 and 5 take the two minute places and the last 5 finds no room, so the result is 08:15.
    const struct {
        QString once, rakamlar, sonra;
    } tablo[] = {
        { u"08:30"_s, u"0900"_s, u"08:30"_s },
        { u"__:__"_s, u"0745"_s, u"07:45"_s },
        { u"08:__"_s, u"15"_s, u"08:15"_s },
        { u"08:__"_s, u"155"_s, u"08:15"_s },
        { u"0_:__"_s, u"8301"_s, u"08:30"_s },
    };
    QLineEdit* kutu = f->mskBasla[3];
    for (const auto& d : tablo) {
        kutu->setText(d.once);
        // Position 5 is behind the last character of the five-character time, where a plain
        // overwrite would have no place to write to.
        kutu->setCursorPosition(5);
        for (const QChar c : d.rakamlar) {
            QKeyEvent bas(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
            // sendEvent delivers the key at once and does not take ownership, so the event can
            // live on the stack and the box needs no focus.
            QApplication::sendEvent(kutu, &bas);
        }
        EXPECT_EQ(kutu->displayText(), d.sonra) << d.once.toStdString() << " + " << d.rakamlar.toStdString();
    }
}

// Friday typed "08301" (its last digit once too many) from an empty box: the wizard stores
// every Friday bell from 08:30.
TEST_F(Sihirbaz, BirRakamFazlasiCumaZilleriniKaydirmaz)
{
    FrmIlk::Islemler islemler;
    // The callback has to make a timetable active, because the bells are saved into it and read
    // back by its ID.
    islemler.ayarKaydet = [this] { ilkCizelgeyiYap(); };
    auto f = yeni(islemler);
    sayfayaGit(*f, 1);
    f->txtDefDers->setValue(40);
    f->txtDefSure->setValue(10);
    f->ileri_Click();
    for (int i = 0; i < 4; ++i)
        f->mskBasla[static_cast<size_t>(i)]->setText(u"08:30"_s);
    QLineEdit* cuma = f->mskBasla[4];
    cuma->setText(u"__:__"_s);
    // From position 0 the first four digits fill the box as 08:30, and the fifth arrives when the
    // time is complete.
    cuma->setCursorPosition(0);
    for (const QChar c : u"08301"_s) {
        QKeyEvent bas(QEvent::KeyPress, Qt::Key_0 + (c.unicode() - u'0'), Qt::NoModifier, QString(c));
        QApplication::sendEvent(cuma, &bas);
    }
    sayfayaGit(*f, 4);
    f->ileri_Click(); // "Son"
    // With 40-minute lessons and 10-minute breaks, 08:30 leads to an end at 09:10 and a second
    // lesson at 09:20. Had the extra 1 changed the start, all three would move.
    EXPECT_EQ(zilSaati(5, 1, 1), u"08:30"_s);
    EXPECT_EQ(zilSaati(5, 1, 2), u"09:10"_s);
    EXPECT_EQ(zilSaati(5, 2, 1), u"09:20"_s);
    EXPECT_EQ(zilSaati(1, 1, 1), u"08:30"_s);
}

} // namespace
} // namespace dorvale::test

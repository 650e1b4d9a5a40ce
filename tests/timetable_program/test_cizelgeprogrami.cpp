// The timetable inside the whole program, built as the composition root builds it on fake
// platform parts: what the other subsystems see of a save, a chosen timetable and the
// reading hours, and how the main window shows it.
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "frmmain.hpp"
#include "okumasaatleri.hpp"
#include "programfolder.hpp"
#include "saatpaneli.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "zilmotoru.hpp"

#include "amclock.hpp"
#include "kayit.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class CizelgeProgrami : public test::UygulamaTesti {
protected:
    // Monday from 08:30, saved into the active timetable (the first start's).
    void pazartesiKaydet()
    {
        Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        cz.cmdDersKaydet_Click(0);
    }
    QList<int> bugunOkumaZilleri()
    {
        QList<int> r;
        for (const GunZili& z : uyg->zil().gununZilleri().ziller)
            if (z.ziltip == 8)
                r << z.saat.time().hour() * 60 + z.saat.time().minute();
        return r;
    }
};

// "Farklı Kaydet" makes the new timetable the active one: the caption names it at once.
TEST_F(CizelgeProgrami, TheCaptionFollowsTheTimetableSavedUnderANewName)
{
    pazartesiKaydet();
    EXPECT_TRUE(uyg->pencere().windowTitle().endsWith(u"]-"_s + uyg->baglam().dersListeAdi))
        << uyg->pencere().windowTitle().toStdString();

    uyg->pencere().tabMenu()->setCurrentIndex(1);
    prompts.inputAnswers.push_back(u"Bahar Dönemi"_s);
    ASSERT_TRUE(uyg->pencere().Form_KeyDown(Qt::Key_F, Qt::ControlModifier)); // Ctrl+F
    EXPECT_EQ(uyg->baglam().dersListeAdi, u"Bahar Dönemi"_s);
    EXPECT_TRUE(uyg->pencere().windowTitle().endsWith(u"]-Bahar Dönemi"_s))
        << uyg->pencere().windowTitle().toStdString();
}

// What the reading-hour editor shows ticked rings, whichever timetable wrote the row and
// whichever timetable is active now.
TEST_F(CizelgeProgrami, ReadingHoursTickedInTheEditorRingWhateverTheActiveTimetable)
{
    pazartesiKaydet();
    const qint16 guz = uyg->baglam().dersListeId;
    ASSERT_NE(guz, 0);
    // The editor saved two reading hours with the first timetable active: 10:25 ticked, 11:15 not.
    ASSERT_TRUE(sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                            u"VALUES (?, 1, 0, '10:25', 8, 1, 0), (?, 1, 0, '11:15', 8, 0, 0)"_s,
        { guz, guz }));
    uyg->zil().uyari();
    EXPECT_EQ(bugunOkumaZilleri(), (QList<int> { 10 * 60 + 25 }));

    // Another timetable becomes active ("Farklı Kaydet").
    uyg->pencere().tabMenu()->setCurrentIndex(1);
    prompts.inputAnswers.push_back(u"Bahar Dönemi"_s);
    uyg->pencere().Form_KeyDown(Qt::Key_F, Qt::ControlModifier);
    ASSERT_NE(uyg->baglam().dersListeId, guz);
    uyg->zil().uyari();
    EXPECT_EQ(bugunOkumaZilleri(), (QList<int> { 10 * 60 + 25 }));

    // The editor shows the same: 10:25 ticked, 11:15 not.
    OkumaSaatleri okuma;
    okuma.yukle();
    ASSERT_EQ(okuma.sayi(), 2);
    for (const auto& g : okuma.girisler())
        EXPECT_EQ(g.acik, g.saat == u"10:25"_s) << g.saat.toStdString();
}

// The time-left clock stays where it is whatever its caption says, and the caption is
// never cut.
TEST_F(CizelgeProgrami, TheTimeLeftClockAndItsCaptionKeepTheirPlace)
{
    SaatPaneli& saatler = uyg->saatler();
    saatler.kapali(false); // a bell remains today
    saatler.show();
    auto* etiket = saatler.findChild<QLabel*>(u"lblKalan"_s);
    ASSERT_NE(etiket, nullptr);
    const QPoint yer = saatler.saat(2)->mapTo(&saatler, QPoint(0, 0));
    const QPoint etiketYeri = etiket->mapTo(&saatler, QPoint(0, 0));
    const int genislik = saatler.width();
    for (const QString& metin : { u"Kalan Süre: 59 sn"_s, u"Kalan Süre: 23saat 59 dk.  59 sn"_s, u"Kalan Süre: 5"_s,
             u"Kalan Süre: 1saat 5 dk.  39 sn"_s }) {
        SCOPED_TRACE(metin.toStdString());
        saatler.kalanMetni(metin);
        saatler.adjustSize();
        QCoreApplication::processEvents();
        EXPECT_EQ(saatler.saat(2)->mapTo(&saatler, QPoint(0, 0)), yer);
        EXPECT_EQ(etiket->mapTo(&saatler, QPoint(0, 0)), etiketYeri);
        EXPECT_EQ(saatler.width(), genislik);
        EXPECT_GE(etiket->contentsRect().width(), etiket->fontMetrics().horizontalAdvance(metin));
        EXPECT_EQ(etiket->text(), metin);
    }
    // The frames' captions.
    QStringList basliklar;
    for (int i = 0; i < 3; ++i)
        if (auto* b = saatler.findChild<QLabel*>(u"saatBasligi%1"_s.arg(i)))
            basliklar << b->text();
    EXPECT_EQ(basliklar, (QStringList { u"Saat"_s, u"Sıradaki Zil Saati"_s, u"Sıradaki Zil Kalan Süre"_s }));
    EXPECT_EQ(etiket->text().left(11), u"Kalan Süre:"_s);
}

// On the smallest screen the program accepts (1024x768) the window fits, nothing is cut at
// the right, and the timetable's save keys and unsaved-change warning stay in view while
// its lessons scroll.
TEST_F(CizelgeProgrami, EveryPageIsUsableOnTheSmallestScreen)
{
    FrmMain& w = uyg->pencere();
    const QSize yer(1024 - 16, 768 - 48); // the room a 1024x768 screen leaves the window
    EXPECT_LE(w.minimumSizeHint().width(), yer.width());
    EXPECT_LE(w.minimumSizeHint().height(), yer.height());
    w.resize(yer);
    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.size(), yer);
    const auto gorunur = [&w](QWidget* x) {
        return x && x->isVisibleTo(&w) && w.rect().contains(QRect(x->mapTo(&w, QPoint(0, 0)), x->size()));
    };

    w.tabMenu()->setCurrentIndex(1);
    QCoreApplication::processEvents();
    CizelgeSayfasi* s = uyg->cizelge().sayfa();
    s->lblUyari->setVisible(true);
    for (const QString& k : { u"Kaydet"_s, u"FarkliKaydet"_s, u"iptal"_s, u"temizle"_s }) {
        QWidget* dugme = nullptr;
        for (auto* b : s->tbarDersBtn->findChildren<QToolButton*>())
            if (b->defaultAction() == s->dugme(k))
                dugme = b;
        EXPECT_TRUE(gorunur(dugme)) << k.toStdString();
    }
    EXPECT_TRUE(gorunur(s->lblUyari));
    auto* kaydirma = s->findChild<QScrollArea*>(u"cizelgeKaydirma"_s);
    ASSERT_NE(kaydirma, nullptr);
    EXPECT_EQ(kaydirma->horizontalScrollBar()->maximum(), 0); // nothing cut at the right
    // Lesson 20 and the lengths come into view by scrolling.
    kaydirma->verticalScrollBar()->setValue(kaydirma->verticalScrollBar()->maximum());
    QCoreApplication::processEvents();
    const QRect ders20 = s->liste->visualItemRect(s->liste->item(20, 7));
    EXPECT_TRUE(kaydirma->viewport()->rect().contains(
        QRect(s->liste->viewport()->mapTo(kaydirma->viewport(), ders20.topLeft()), ders20.size())));
    EXPECT_TRUE(gorunur(s->txtDefSure));
    EXPECT_TRUE(gorunur(s->lblUyari));

    // The settings page: its save keys in view, its columns never cut at the right.
    w.tabMenu()->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QWidget* ayar = w.ayarSayfasi();
    ASSERT_NE(ayar, nullptr);
    EXPECT_TRUE(gorunur(ayar->findChild<QPushButton*>(u"cmdKaydet"_s)));
    auto* yayinAyar = ayar->findChild<QPushButton*>(u"cmdYayinAyar"_s);
    ASSERT_NE(yayinAyar, nullptr);
    EXPECT_EQ(yayinAyar->text(), u"Müzik Yayın Ayarları"_s);
    EXPECT_FALSE(yayinAyar->isVisibleTo(&w)) << "hidden, as designed";
    for (auto* alan : ayar->findChildren<QScrollArea*>())
        EXPECT_EQ(alan->horizontalScrollBar()->maximum(), 0);

    // The music page: every key, the options and both toolbars in view, nothing cut at the right.
    w.tabMenu()->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* muzik = qobject_cast<QScrollArea*>(w.tabMenu()->currentWidget());
    ASSERT_NE(muzik, nullptr);
    EXPECT_EQ(muzik->horizontalScrollBar()->maximum(), 0);
    // In view: inside the window and inside the page's own visible part, without scrolling.
    const auto sayfadaGorunur = [&](QWidget* x) {
        return gorunur(x)
            && muzik->viewport()->rect().contains(QRect(x->mapTo(muzik->viewport(), QPoint(0, 0)), x->size()));
    };
    const QStringList tuslar { u"cmdDegis"_s, u"cmdDelete"_s, u"cmdClear"_s, u"cmdSave0"_s, u"cmdSave1"_s,
        u"cmdGozat"_s, u"btnCokluSecim"_s, u"btnEkle"_s, u"cmdCal0"_s, u"cmdCal1"_s, u"chkOtoEkle"_s, u"optHata0"_s,
        u"optHata1"_s, u"chkKarisik"_s, u"chkSarki"_s, u"lstPlay"_s, u"lstSimdi"_s };
    for (const QString& ad : tuslar)
        EXPECT_TRUE(sayfadaGorunur(muzik->findChild<QWidget*>(ad))) << ad.toStdString();
    for (const QString& bar : { u"barPlay"_s, u"tbarZilLst"_s })
        for (auto* b : muzik->findChild<QToolBar*>(bar)->findChildren<QToolButton*>())
            if (b->defaultAction() && b->defaultAction()->isVisible()) {
                EXPECT_TRUE(sayfadaGorunur(b)) << bar.toStdString() << " " << b->text().toStdString();
            }
    auto* hata = muzik->findChild<QGroupBox*>(u"frameHata"_s);
    ASSERT_NE(hata, nullptr);
    EXPECT_EQ(hata->title(), u"Hata Denetimi"_s);
}

// F1 where nothing opens the help pages (no browser): a box says so and where they are.
TEST_F(CizelgeProgrami, F1SaysWhenNothingOpensTheHelp)
{
    QDir().mkpath(programKlasoru() + u"/help"_s);
    QFile sayfa(programKlasoru() + u"/help/index.html"_s);
    ASSERT_TRUE(sayfa.open(QIODevice::WriteOnly));
    sayfa.close();
    shell.sonuc = false;
    prompts.kayitlar.clear();
    ASSERT_TRUE(uyg->pencere().Form_KeyDown(Qt::Key_F1, Qt::NoModifier));
    ASSERT_EQ(shell.acilanlar.size(), 1);
    EXPECT_TRUE(shell.acilanlar[0].endsWith(u"index.html#10001"_s)) << shell.acilanlar[0].toStdString();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_TRUE(prompts.kayitlar[0].metin.startsWith(u"Yardım sayfaları açılamadı"_s));
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(QDir::toNativeSeparators(sayfa.fileName())));

    // Opened: nothing to say.
    shell.sonuc = true;
    prompts.kayitlar.clear();
    uyg->pencere().Form_KeyDown(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

} // namespace

// Keys held down on the real program, through the X server's own key repeat: while a box
// runs its own event loop the repeats of a held key mostly arrive as new presses, which a
// synthesised event cannot show. Each case holds a key past its repeat delay over a
// question (or the finder) and checks that the box still stands and nothing was saved or
// ended; then a key pressed anew answers it, so the keys did reach the box.
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "frmara.hpp"
#include "frmmsg.hpp"
#include "kayit.hpp"
#include "uygulamatesti.hpp"
#include "xklavye.hpp"
#include "xprogram.hpp"

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace dorvale::test {
extern bool xVar;
}

namespace {

using dorvale::test::XKlavye;

enum class Kutu { Kendi, Cikis, Birak, Bulucu };
enum class Dizi { CtrlOnceBirakilir, IkisiTutulur, CikisTiklanir, BulucudaReturn, CtrlGTutulur };

constexpr int kTutma = 700; // held this long: past the delay, then a repeat every 30 ms

struct Durum {
    bool kutuAcik = false;
    int tekrarlar = 0; // presses of the held key that reached the box
    bool sonraKapandi = false; // a key pressed anew answered it
};

class TutulanTus : public ::testing::TestWithParam<std::pair<Kutu, Dizi>> {
protected:
    void SetUp() override
    {
        if (!dorvale::test::xVar)
            GTEST_SKIP() << "Xvfb could not start: held keys come only from an X server";
        ASSERT_TRUE(XKlavye::ac(150, 30));
        g = std::make_unique<dorvale::test::GercekKutuluProgram>();
        g->bekci.setInterval(15000); // the test answers its boxes itself
        ASSERT_TRUE(dorvale::test::xProgramiAc(*g, yonetici, { 1920, 1080 }));
        qApp->installEventFilter(&sayac);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&sayac);
        yonetici.stop();
        g.reset();
        XKlavye::kapat();
    }

    // Counts the presses of one key delivered into a dialog, per dialog.
    struct Sayac : QObject {
        int tus = 0;
        QHash<QObject*, int> sayi;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && o->isWidgetType() && static_cast<QKeyEvent*>(e)->key() == tus) {
                QWidget* pencere = static_cast<QWidget*>(o)->window();
                if (pencere->isModal())
                    ++sayi[pencere];
            }
            return false;
        }
    } sayac;

    void adim(int ms, std::function<void()> f) { QTimer::singleShot(ms, &zamanlayici, std::move(f)); }
    // Monday's start box typed: the timetable has an unsaved change.
    void baslangicaYaz(const QString& rakamlar)
    {
        dorvale::Cizelge& cz = g->uyg->cizelge();
        QLineEdit* m = cz.sayfa()->mskBasla[0];
        m->setFocus();
        QCoreApplication::processEvents();
        m->setCursorPosition(0);
        QTest::keyClicks(m, rakamlar);
        ASSERT_TRUE(cz.degisiklikVar());
    }
    // The keyboard goes to the main window before the keys are pressed.
    void klavyeAnaPencerede()
    {
        dorvale::FrmMain& w = g->uyg->pencere();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&w] { return QGuiApplication::focusWindow() == w.windowHandle(); }, 5000));
        QTest::qWait(200);
    }
    static int storedStarts()
    {
        dorvale::Recordset r;
        dorvale::adoBagla(r, u"SELECT count(*) AS n FROM DersBsl WHERE pzt IS NOT NULL"_s);
        return r.field(0, u"n"_s).toInt();
    }

    std::unique_ptr<dorvale::test::GercekKutuluProgram> g;
    QTimer yonetici;
    QObject zamanlayici;
};

// The box of the case standing on top: which one it is.
bool beklenenKutu(Kutu k, QWidget* ust)
{
    if (!ust || !ust->isVisible())
        return false;
    switch (k) {
    case Kutu::Kendi:
        return qobject_cast<dorvale::FrmMsg*>(ust) != nullptr;
    case Kutu::Cikis:
        return qobject_cast<QMessageBox*>(ust) && static_cast<QMessageBox*>(ust)->text().contains(u"Çıkmak"_s);
    case Kutu::Birak:
        return qobject_cast<QMessageBox*>(ust) && static_cast<QMessageBox*>(ust)->text().contains(u"iptal edilerek"_s);
    case Kutu::Bulucu:
        return qobject_cast<dorvale::FrmAra*>(ust) && static_cast<dorvale::FrmAra*>(ust)->txtAra->text().isEmpty();
    }
    return false;
}

TEST_P(TutulanTus, TheBoxStandsAndNothingIsSavedOrEnded)
{
    const auto [kutu, dizi] = GetParam();
    dorvale::FrmMain& w = g->uyg->pencere();
    dorvale::Cizelge& cz = g->uyg->cizelge();
    if (kutu == Kutu::Kendi || kutu == Kutu::Birak) {
        ASSERT_NO_FATAL_FAILURE(baslangicaYaz(u"0830"_s));
    } else {
        ASSERT_FALSE(cz.degisiklikVar());
    }
    ASSERT_NO_FATAL_FAILURE(klavyeAnaPencerede());
    const int kayitliOnce = storedStarts();
    const qint16 listeOnce = g->uyg->baglam().dersListeId;

    const char* tutulan = dizi == Dizi::BulucudaReturn ? "Return" : dizi == Dizi::CtrlGTutulur ? "g" : "e";
    sayac.tus = dizi == Dizi::BulucudaReturn ? Qt::Key_Return : dizi == Dizi::CtrlGTutulur ? Qt::Key_G : Qt::Key_E;
    // Answered anew: İptal in the own box, Hayır in the system boxes, Esc in the finder.
    const char* cevap = kutu == Kutu::Kendi ? "p" : kutu == Kutu::Bulucu ? "Escape" : "h";

    int birak = 0; // when the held key is let go
    switch (dizi) {
    case Dizi::CtrlOnceBirakilir:
    case Dizi::CtrlGTutulur:
        adim(0, [tutulan] {
            XKlavye::tus("Control_L", true);
            XKlavye::tus(tutulan, true);
        });
        adim(60, [] { XKlavye::tus("Control_L", false); });
        birak = 60 + kTutma;
        break;
    case Dizi::IkisiTutulur:
        adim(0, [] {
            XKlavye::tus("Control_L", true);
            XKlavye::tus("e", true);
        });
        birak = kTutma;
        adim(birak + 20, [] { XKlavye::tus("Control_L", false); });
        break;
    case Dizi::CikisTiklanir:
        adim(0, [] { XKlavye::tus("e", true); });
        adim(300, [&w] {
            for (QAction* a : w.mnuMenu()->actions())
                if (a->text() == u"Çıkış"_s)
                    a->trigger();
        });
        birak = 300 + kTutma;
        break;
    case Dizi::BulucudaReturn:
        adim(0, [] {
            XKlavye::tus("Control_L", true);
            XKlavye::tus("g", true);
        });
        adim(40, [] {
            XKlavye::tus("g", false);
            XKlavye::tus("Control_L", false);
        });
        // The finder's first row chosen with Return, held on over the question it asks.
        adim(400, [] { XKlavye::tus("Return", true); });
        birak = 400 + kTutma;
        break;
    }
    Durum d;
    bool bitti = false;
    adim(birak, [tutulan] { XKlavye::tus(tutulan, false); });
    adim(birak + 150, [&] {
        QWidget* ust = QApplication::activeModalWidget();
        d.kutuAcik = beklenenKutu(kutu, ust);
        d.tekrarlar = ust ? sayac.sayi.value(ust) : 0;
        XKlavye::tus(cevap, true);
    });
    adim(birak + 200, [cevap] { XKlavye::tus(cevap, false); });
    adim(birak + 450, [&] {
        d.sonraKapandi = !beklenenKutu(kutu, QApplication::activeModalWidget());
        // The finder the discard question came from: closed too.
        if (kutu == Kutu::Birak)
            XKlavye::tus("Escape", true);
    });
    adim(birak + 500, [&] {
        XKlavye::tus("Escape", false);
        adim(300, [&bitti] { bitti = true; });
    });
    ASSERT_TRUE(QTest::qWaitFor([&bitti] { return bitti; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));

    EXPECT_TRUE(d.kutuAcik);
    EXPECT_GE(d.tekrarlar, 5) << "the held key's repeats reached the box";
    EXPECT_TRUE(d.sonraKapandi) << "a key pressed anew answers";
    EXPECT_TRUE(g->cikislar.isEmpty());
    EXPECT_EQ(storedStarts(), kayitliOnce);
    EXPECT_EQ(g->uyg->baglam().dersListeId, listeOnce);
    EXPECT_EQ(cz.degisiklikVar(), kutu == Kutu::Kendi || kutu == Kutu::Birak);
}

// A key tapped to open a box, let go before the box has the keyboard (its release goes to
// the window the box now blocks), then typing in the box a moment later: every key typed
// is the person's, the first one too. The name box of Ctrl+F takes "fen lisesi" whole; in
// the finder a second Return answers the question the first one asked.
class TiklananTus : public TutulanTus { };

TEST_F(TiklananTus, TheNextKeyAfterATapIsTyped)
{
    enum class Durum { CtrlF, BulucudaReturn };
    for (const Durum durum : { Durum::CtrlF, Durum::BulucudaReturn }) {
        SCOPED_TRACE(durum == Durum::CtrlF ? "Ctrl+F, then a name typed" : "Return in the finder, then Return again");
        if (durum == Durum::BulucudaReturn) {
            ASSERT_NO_FATAL_FAILURE(baslangicaYaz(u"0845"_s));
        }
        ASSERT_NO_FATAL_FAILURE(klavyeAnaPencerede());

        QString yazilan;
        bool soruKapandi = false;
        bool bitti = false;
        auto tikla = [](const char* tus) {
            // Down and up at once: the release is queued before the box opens.
            XKlavye::tus(tus, true);
            XKlavye::tus(tus, false);
        };
        if (durum == Durum::CtrlF) {
            adim(0, [&] {
                XKlavye::tus("Control_L", true);
                tikla("f");
                XKlavye::tus("Control_L", false);
            });
            const char* const harfler[] = { "f", "e", "n", "space", "l", "i", "s", "e", "s", "i" };
            int an = 300;
            for (const char* h : harfler) {
                adim(an, [h] { XKlavye::tus(h, true); });
                adim(an + 25, [h] { XKlavye::tus(h, false); });
                an += 60;
            }
            adim(an + 150, [&] {
                if (auto* d = qobject_cast<QInputDialog*>(QApplication::activeModalWidget()))
                    yazilan = d->textValue();
                tikla("Escape");
            });
            adim(an + 450, [&bitti] { bitti = true; });
        } else {
            adim(0, [&] {
                XKlavye::tus("Control_L", true);
                tikla("g");
                XKlavye::tus("Control_L", false);
            });
            // The finder's first row chosen with Return: the discard question.
            adim(400, [&] { tikla("Return"); });
            adim(700, [&] {
                EXPECT_TRUE(beklenenKutu(Kutu::Birak, QApplication::activeModalWidget()));
                tikla("Return");
            });
            adim(1000, [&] {
                soruKapandi = !beklenenKutu(Kutu::Birak, QApplication::activeModalWidget());
                if (QApplication::activeModalWidget())
                    tikla("Escape");
            });
            adim(1300, [&bitti] { bitti = true; });
        }
        ASSERT_TRUE(QTest::qWaitFor([&bitti] { return bitti; }, 10000));
        while (QWidget* k = QApplication::activeModalWidget()) {
            k->close();
            QCoreApplication::processEvents();
        }
        if (durum == Durum::CtrlF)
            EXPECT_TRUE(yazilan.endsWith(u"fen lisesi"_s)) << yazilan.toStdString();
        else
            EXPECT_TRUE(soruKapandi);
        EXPECT_TRUE(g->cikislar.isEmpty());
    }
}

std::string durumAdi(const ::testing::TestParamInfo<std::pair<Kutu, Dizi>>& i)
{
    static const char* const kutular[] = { "OwnBox", "ExitQuestion", "DiscardQuestion", "Finder" };
    static const char* const diziler[] = { "CtrlLetGoFirst", "BothHeld", "ExitClicked", "ReturnInFinder", "CtrlGHeld" };
    return std::string(kutular[int(i.param.first)]) + "_" + diziler[int(i.param.second)];
}

INSTANTIATE_TEST_SUITE_P(Tuslar, TutulanTus,
    ::testing::Values(std::pair { Kutu::Kendi, Dizi::CtrlOnceBirakilir }, std::pair { Kutu::Kendi, Dizi::IkisiTutulur },
        std::pair { Kutu::Kendi, Dizi::CikisTiklanir }, std::pair { Kutu::Cikis, Dizi::CtrlOnceBirakilir },
        std::pair { Kutu::Cikis, Dizi::IkisiTutulur }, std::pair { Kutu::Cikis, Dizi::CikisTiklanir },
        std::pair { Kutu::Birak, Dizi::BulucudaReturn }, std::pair { Kutu::Bulucu, Dizi::CtrlGTutulur }),
    durumAdi);

} // namespace

#include "baglam.hpp"
#include "fakeclock.hpp"
#include "frmmsg.hpp"
#include "frmnews.hpp"
#include "frmsplash.hpp"
#include "prompts.hpp"
#include "surum.hpp"
#include "widgetprompts.hpp"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class FrmMsgTest : public ::testing::Test {
protected:
    test::FakeClock saat;
    FrmMsg kutu { saat };

    // Visible buttons with their left edges in design twips (pixels * 12).
    QList<std::pair<QString, int>> dugmeler() const
    {
        QList<std::pair<QString, int>> l;
        for (QPushButton* b : { kutu.btnYes(), kutu.btnHayir(), kutu.btnTamam(), kutu.btnCancel() })
            if (b->isVisibleTo(&kutu))
                l.append({ b->text(), b->x() * 12 });
        return l;
    }
};

TEST_F(FrmMsgTest, ButtonMaskChoosesAndPlacesTheButtons)
{
    using L = QList<std::pair<QString, int>>;
    const struct {
        int mask;
        L beklenen;
    } tablo[] = {
        { 0, {} },
        { 2, { { u"&Tamam"_s, 5520 } } },
        { 12, { { u"&Evet"_s, 4320 }, { u"&Hayır"_s, 5520 } } },
        { 13, { { u"&Evet"_s, 3120 }, { u"&Hayır"_s, 4320 }, { u"İ&ptal"_s, 5520 } } },
        { 15, { { u"&Evet"_s, 1920 }, { u"&Hayır"_s, 3120 }, { u"&Tamam"_s, 4320 }, { u"İ&ptal"_s, 5520 } } },
        { 1, { { u"İ&ptal"_s, 5520 } } },
        { 16, {} },
        { 255, {} },
    };
    for (const auto& d : tablo) {
        kutu.Msgvantoro(u"Metin"_s, u"info"_s, QString(), d.mask);
        EXPECT_EQ(dugmeler(), d.beklenen) << "mask " << d.mask;
    }
}

TEST_F(FrmMsgTest, BinaryDigitsGrowByEightBits)
{
    int bit = 4;
    EXPECT_EQ(FrmMsg::ikiliYap(12, bit), u"1100"_s);
    EXPECT_EQ(bit, 4);
    EXPECT_EQ(FrmMsg::ikiliYap(16, bit), u"000000010000"_s);
    EXPECT_EQ(bit, 12);
}

TEST_F(FrmMsgTest, IconCodesTitleAndText)
{
    const struct {
        const char16_t* kod;
        const char16_t* gorunen;
    } tablo[] = { { u"hata", u"hata" }, { u"ex", u"ex" }, { u"soru", u"soru" }, { u"info", u"info" }, { u"Soru", u"" },
        { u"", u"" }, { u"INFO", u"" } };
    for (const auto& d : tablo) {
        kutu.Msgvantoro(u"x"_s, QString::fromUtf16(d.kod), QString(), 2);
        EXPECT_EQ(kutu.gorunenSimge(), QString::fromUtf16(d.gorunen));
    }
    kutu.Msgvantoro(u"Soru metni"_s, u"soru"_s, u"Başka Başlık"_s, 12);
    EXPECT_EQ(kutu.windowTitle(), u"Başka Başlık"_s);
    EXPECT_EQ(kutu.lblMsg()->text(), u"Soru metni"_s);
    kutu.kapat();
    kutu.Msgvantoro(u"x"_s, u"info"_s, QString(), 2);
    EXPECT_EQ(kutu.windowTitle(), u"Vantoro Dorvale"_s);
}

TEST_F(FrmMsgTest, CountdownClosesTheBoxAfterFifteenSecondsWithZero)
{
    kutu.Msgvantoro(u"Gün içinde başka zil yok."_s, u"soru"_s, u"Vantoro Dorvale"_s, 12);
    EXPECT_TRUE(kutu.msgfrmOpen);
    EXPECT_TRUE(kutu.timer1()->isActive());
    EXPECT_EQ(kutu.timer1()->interval(), 1000);
    EXPECT_TRUE(kutu.lblSure()->text().isEmpty());
    kutu.show();
    saat.advanceSeconds(1);
    kutu.Timer1_Timer();
    EXPECT_EQ(kutu.lblSure()->text(), u"Bu mesaj  14 saniye sonra kapanacak"_s);
    saat.advanceSeconds(13);
    kutu.Timer1_Timer();
    EXPECT_EQ(kutu.lblSure()->text(), u"Bu mesaj  1 saniye sonra kapanacak"_s);
    EXPECT_TRUE(kutu.isVisible());
    saat.advanceSeconds(1);
    kutu.Timer1_Timer();
    EXPECT_EQ(kutu.lblSure()->text(), u"Bu mesaj  0 saniye sonra kapanacak"_s);
    EXPECT_FALSE(kutu.isVisible());
    EXPECT_FALSE(kutu.msgfrmOpen);
    EXPECT_EQ(kutu.donenMsg, 0);
}

TEST_F(FrmMsgTest, ModalShowReturnsTheButtonOrItsLetterKey)
{
    QTimer::singleShot(0, [this] { kutu.btnHayir()->click(); });
    EXPECT_EQ(kutu.goster(u"Soru"_s, u"soru"_s, QString(), 12), 4);

    QTimer::singleShot(0, [this] { QTest::keyClick(&kutu, Qt::Key_E); });
    EXPECT_EQ(kutu.goster(u"Soru"_s, u"soru"_s, QString(), 12), 8);

    // the E key while "&Evet" is hidden does nothing; T then answers
    QTimer::singleShot(0, [this] {
        QTest::keyClick(&kutu, Qt::Key_E);
        EXPECT_TRUE(kutu.isVisible());
        QTest::keyClick(&kutu, Qt::Key_T, Qt::ShiftModifier);
    });
    EXPECT_EQ(kutu.goster(u"Bilgi"_s, u"info"_s, QString(), 2), 2);
}

// Only a plain letter pressed while the box stands answers it: the E of Ctrl+E (the key
// that asked the question), Alt with a letter, a held key's repeat and a key held down from
// before the box opened do nothing; once released, a fresh press answers.
TEST_F(FrmMsgTest, OnlyAPlainFreshLetterAnswers)
{
    const struct {
        const char* ad;
        std::function<void(QWidget*)> tuslar;
    } tablo[] = {
        { "Ctrl+E",
            [](QWidget* k) { QTest::simulateEvent(k, true, Qt::Key_E, Qt::ControlModifier, u"\x05"_s, false); } },
        { "Ctrl+E repeated",
            [](QWidget* k) { QTest::simulateEvent(k, true, Qt::Key_E, Qt::ControlModifier, u"\x05"_s, true); } },
        { "Alt+E", [](QWidget* k) { QTest::keyClick(k, Qt::Key_E, Qt::AltModifier); } },
        { "Alt+H", [](QWidget* k) { QTest::keyClick(k, Qt::Key_H, Qt::AltModifier); } },
        { "E repeated", [](QWidget* k) { QTest::simulateEvent(k, true, Qt::Key_E, Qt::NoModifier, u"e"_s, true); } },
        { "E repeated with its release",
            [](QWidget* k) {
                QTest::simulateEvent(k, true, Qt::Key_E, Qt::NoModifier, u"e"_s, true);
                QTest::simulateEvent(k, false, Qt::Key_E, Qt::NoModifier, u"e"_s, true);
                QTest::simulateEvent(k, true, Qt::Key_E, Qt::NoModifier, u"e"_s, true);
            } },
    };
    for (const auto& d : tablo) {
        bool acik = false;
        QTimer::singleShot(0, [&] {
            d.tuslar(&kutu);
            acik = kutu.isVisible();
            kutu.btnCancel()->click();
        });
        EXPECT_EQ(kutu.goster(u"Kaydedilsin mi?"_s, u"soru"_s, QString(), 13), 1) << d.ad;
        EXPECT_TRUE(acik) << d.ad;
    }

    // E held from before the box: its repeats do nothing; released and pressed again, it answers.
    QTimer::singleShot(0, [this] {
        QTest::simulateEvent(&kutu, true, Qt::Key_E, Qt::NoModifier, u"e"_s, true);
        QTest::simulateEvent(&kutu, true, Qt::Key_E, Qt::NoModifier, u"e"_s, true);
        EXPECT_TRUE(kutu.isVisible());
        QTest::simulateEvent(&kutu, false, Qt::Key_E, Qt::NoModifier, u"e"_s, false);
        EXPECT_TRUE(kutu.isVisible());
        QTest::keyClick(&kutu, Qt::Key_E);
    });
    EXPECT_EQ(kutu.goster(u"Kaydedilsin mi?"_s, u"soru"_s, QString(), 13), 8);
}

// Only a button or the self-close answers: the end-of-day question takes 0 (the box closed
// itself) for consent to power off, so a close by hand or by the program must never read 0.
TEST_F(FrmMsgTest, CloseBoxOrCloseFromElsewhereIsNoAnswer)
{
    QTimer::singleShot(0, [this] { kutu.btnYes()->click(); });
    ASSERT_EQ(kutu.goster(u"Kapatılsın mı?"_s, u"soru"_s, QString(), 12), 8);

    // the window's close button (Alt+F4 sends the same close event)
    QTimer::singleShot(0, [this] { kutu.close(); });
    EXPECT_EQ(kutu.goster(u"Kapatılsın mı?"_s, u"soru"_s, QString(), 12), Prompts::OwnClosed);
    EXPECT_EQ(kutu.donenMsg, Prompts::OwnClosed);
    EXPECT_FALSE(kutu.msgfrmOpen);
    EXPECT_FALSE(kutu.timer1()->isActive());

    // another part of the program closes the box (a bell rings)
    QTimer::singleShot(0, [this] { kutu.btnYes()->click(); });
    ASSERT_EQ(kutu.goster(u"Kapatılsın mı?"_s, u"soru"_s, QString(), 12), 8);
    QTimer::singleShot(0, [this] { kutu.kapat(); });
    EXPECT_EQ(kutu.goster(u"Kapatılsın mı?"_s, u"soru"_s, QString(), 12), Prompts::OwnClosed);
    EXPECT_FALSE(kutu.msgfrmOpen);

    // the self-close still answers 0
    QTimer::singleShot(0, [this] {
        saat.advanceSeconds(15);
        kutu.Timer1_Timer();
    });
    EXPECT_EQ(kutu.goster(u"Kapatılsın mı?"_s, u"soru"_s, QString(), 12), 0);

    // Esc is no answer: the box stays
    QTimer::singleShot(0, [this] {
        QTest::keyClick(&kutu, Qt::Key_Escape);
        EXPECT_TRUE(kutu.isVisible());
        kutu.btnTamam()->click();
    });
    EXPECT_EQ(kutu.goster(u"x"_s, u"info"_s, QString(), 2), 2);
}

// A question asked while another stands open (a timer running under the modal box) waits
// for it: the open question keeps its text and gets its own answer, the second is shown
// afterwards with a fresh countdown and gets its own.
TEST_F(FrmMsgTest, ASecondQuestionWaitsForTheOpenOne)
{
    int ikinci = 99;
    bool ikinciBitti = false;
    QTimer::singleShot(0, [&] {
        // inside the first question's modal show
        QTimer::singleShot(0, [&] {
            // the second question is waiting: the first is still on screen, untouched
            EXPECT_EQ(kutu.lblMsg()->text(), u"Gün içinde başka zil yok."_s);
            EXPECT_FALSE(ikinciBitti);
            saat.advanceSeconds(10);
            kutu.btnHayir()->click(); // answers the first
            // now the second one stands, with its own text and a full countdown
            QTimer::singleShot(0, [&] {
                EXPECT_TRUE(kutu.isVisible());
                EXPECT_EQ(kutu.lblMsg()->text(), u"Güncelleme var."_s);
                EXPECT_EQ(kutu.windowTitle(), u"Güncelleme"_s);
                saat.advanceSeconds(1);
                kutu.Timer1_Timer();
                EXPECT_EQ(kutu.lblSure()->text(), u"Bu mesaj  14 saniye sonra kapanacak"_s);
                kutu.btnYes()->click();
            });
        });
        ikinci = kutu.goster(u"Güncelleme var."_s, u"info"_s, u"Güncelleme"_s, 12);
        ikinciBitti = true;
    });
    const int ilk = kutu.goster(u"Gün içinde başka zil yok."_s, u"soru"_s, QString(), 12);
    EXPECT_EQ(ilk, 4);
    EXPECT_TRUE(ikinciBitti);
    EXPECT_EQ(ikinci, 8);
    EXPECT_FALSE(kutu.isVisible());
}

// A bell closes the open box: the open question and the ones waiting for it all end
// without an answer, none is shown over the ringing bell.
TEST_F(FrmMsgTest, ABellClosesTheOpenQuestionAndTheWaitingOnes)
{
    int ikinci = 99;
    QTimer::singleShot(0, [&] {
        QTimer::singleShot(0, [&] { kutu.kapat(); });
        ikinci = kutu.goster(u"Listede müzik yok."_s, u"soru"_s, QString(), 12);
        EXPECT_FALSE(kutu.isVisible());
    });
    EXPECT_EQ(kutu.goster(u"Gün içinde başka zil yok."_s, u"soru"_s, QString(), 12), Prompts::OwnClosed);
    EXPECT_EQ(ikinci, Prompts::OwnClosed);
    EXPECT_FALSE(kutu.isVisible());
}

// The own message box is a child of the main window; the window goes before the prompts
// at the end of the program, and each exit after a rung bell (the box exists then) ended
// with a double delete.
TEST(WidgetPromptsTest, TheOwnBoxGoesWithItsOwnerWindowOnce)
{
    test::FakeClock saat;
    {
        WidgetPrompts p(saat);
        auto* pencere = new QWidget;
        p.setSahip(pencere);
        EXPECT_EQ(p.msgKutusu().parentWidget(), pencere);
        delete pencere; // the program's order: the window first, then the prompts
    }
    {
        QWidget pencere;
        auto p = std::make_unique<WidgetPrompts>(saat, &pencere);
        p->msgKutusu();
        p.reset(); // the prompts first: the box goes with them, the window stays whole
        EXPECT_TRUE(pencere.findChildren<FrmMsg*>().isEmpty());
    }
    {
        WidgetPrompts p(saat); // no owner: the prompts delete the box themselves
        p.msgKutusu();
    }
}

// A key held down when a question opens, its repeats as they come while the box runs its
// own loop: mostly a release and a press of one moment without the repeat mark, like a new
// press. Neither the program's own box nor the system box (the exit question, the discard
// question) takes them; a key pressed while the box stands still answers.
class TutulanTusTesti : public ::testing::Test {
protected:
    test::FakeClock saat;
    QWidget pencere; // the window the key was pressed in
    std::unique_ptr<WidgetPrompts> p = std::make_unique<WidgetPrompts>(saat, &pencere);
    quint64 zaman = 100000;

    static void gonder(
        QWidget* hedef, QEvent::Type tur, int tus, Qt::KeyboardModifiers kip, quint64 ne, bool tekrar = false)
    {
        const QString metin = tus == Qt::Key_Return ? u"\r"_s
            : tus == Qt::Key_Space                  ? u" "_s
            : (kip & Qt::ControlModifier)           ? QString()
                                                    : QKeySequence(tus).toString().toLower();
        QKeyEvent e(tur, tus, kip, metin, tekrar);
        e.setTimestamp(ne);
        QWidget* alici = QApplication::focusWidget() && QApplication::focusWidget()->window() == hedef->window()
            ? QApplication::focusWidget()
            : hedef;
        QApplication::sendEvent(alici, &e);
    }
    // The repeats of `tus` reaching the box, the way `tur` gives them.
    enum class Tekrar { CiftAyniAn, YalnizBasma, Isaretli };
    void tekrarla(QWidget* kutu, int tus, Tekrar tur, int kac = 6)
    {
        for (int i = 0; i < kac; ++i) {
            zaman += 40;
            if (tur == Tekrar::CiftAyniAn) {
                gonder(kutu, QEvent::KeyRelease, tus, Qt::NoModifier, zaman);
                gonder(kutu, QEvent::KeyPress, tus, Qt::NoModifier, zaman);
            } else if (tur == Tekrar::YalnizBasma) {
                gonder(kutu, QEvent::KeyPress, tus, Qt::NoModifier, zaman);
            } else {
                gonder(kutu, QEvent::KeyRelease, tus, Qt::NoModifier, zaman, true);
                gonder(kutu, QEvent::KeyPress, tus, Qt::NoModifier, zaman, true);
            }
        }
    }
    // A key of its own: pressed and let go while the box stands.
    void yeniTus(QWidget* kutu, int tus)
    {
        zaman += 300;
        gonder(kutu, QEvent::KeyPress, tus, Qt::NoModifier, zaman);
        zaman += 80;
        gonder(kutu, QEvent::KeyRelease, tus, Qt::NoModifier, zaman);
    }
};

TEST_F(TutulanTusTesti, AKeyHeldFromBeforeTheBoxAnswersNothing)
{
    enum class Kutu { Kendi, Sistem };
    const struct {
        const char* ad;
        int tus;
        Qt::KeyboardModifiers ilkKip; // the press before the box opened
        bool ctrlOnceBirakilir; // Ctrl let go first, the letter held on
    } diziler[] = {
        { "Ctrl+E, Ctrl let go first, E held", Qt::Key_E, Qt::ControlModifier, true },
        { "E held while the exit is clicked", Qt::Key_E, Qt::NoModifier, false },
        { "Return held from the finder", Qt::Key_Return, Qt::NoModifier, false },
        { "Space held", Qt::Key_Space, Qt::NoModifier, false },
        { "H held", Qt::Key_H, Qt::NoModifier, false },
    };
    const Tekrar tekrarlar[] = { Tekrar::CiftAyniAn, Tekrar::YalnizBasma, Tekrar::Isaretli };
    pencere.show();
    for (const Kutu kutu : { Kutu::Kendi, Kutu::Sistem }) {
        for (const auto& d : diziler) {
            for (const Tekrar tekrar : tekrarlar) {
                const std::string ad = std::string(kutu == Kutu::Kendi ? "own box, " : "system box, ") + d.ad
                    + ", repeats " + std::to_string(int(tekrar));
                zaman += 1000;
                gonder(&pencere, QEvent::KeyPress, d.tus, d.ilkKip, zaman);
                bool acikKaldi = false;
                QTimer::singleShot(0, [&] {
                    QWidget* k = QApplication::activeModalWidget();
                    ASSERT_NE(k, nullptr) << ad;
                    if (d.ctrlOnceBirakilir) {
                        zaman += 30;
                        gonder(k, QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, zaman);
                    }
                    tekrarla(k, d.tus, tekrar);
                    zaman += 25;
                    gonder(k, QEvent::KeyRelease, d.tus, Qt::NoModifier, zaman); // let go at last
                    acikKaldi = k->isVisible();
                    yeniTus(k, Qt::Key_H); // a key of its own answers: Hayır
                });
                if (kutu == Kutu::Kendi) {
                    EXPECT_EQ(p->ownMessage(u"Kaydedilsin mi?"_s, u"soru"_s, QString(), 8 | 4 | 1), 4) << ad;
                } else {
                    EXPECT_EQ(p->message(u"Çıkmak İstediğinize Emin Misiniz?"_s, Prompts::Icon::Question,
                                  Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s),
                        Prompts::No)
                        << ad;
                }
                EXPECT_TRUE(acikKaldi) << ad;
            }
        }
    }
}

// One question after another in the one own box: E pressed on the first answers it, and
// held on across the second (its repeats however they come, then its release) answers
// nothing there; a key pressed anew does.
TEST_F(TutulanTusTesti, ALetterHeldAcrossTwoQuestionsAnswersOnlyTheFirst)
{
    pencere.show();
    for (const Tekrar tekrar : { Tekrar::CiftAyniAn, Tekrar::YalnizBasma, Tekrar::Isaretli }) {
        SCOPED_TRACE(int(tekrar));
        bool ikinciAcik = false;
        bool ikinciAcildi = false;
        QTimer::singleShot(0, [&] {
            QWidget* k = QApplication::activeModalWidget();
            ASSERT_NE(k, nullptr);
            zaman += 1000;
            gonder(k, QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, zaman);
            // The first repeat, after the delay: its release answers the first question.
            zaman += 500;
            gonder(k, QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, zaman);
            gonder(k, QEvent::KeyPress, Qt::Key_E, Qt::NoModifier, zaman);
            QTimer::singleShot(250, [&] {
                QWidget* k2 = QApplication::activeModalWidget();
                ASSERT_NE(k2, nullptr);
                ikinciAcildi = true;
                zaman += 250;
                tekrarla(k2, Qt::Key_E, tekrar, 20);
                zaman += 25;
                gonder(k2, QEvent::KeyRelease, Qt::Key_E, Qt::NoModifier, zaman); // let go at last
                ikinciAcik = k2->isVisible();
                yeniTus(k2, Qt::Key_H);
            });
        });
        EXPECT_EQ(
            p->ownMessage(u"Zaman Çizelgesinde Kaydedilmemiş Değişiklikler Var"_s, u"soru"_s, QString(), 8 | 4 | 1), 8);
        EXPECT_EQ(p->ownMessage(u"Çalma listesi kaydedilsin mi?"_s, u"soru"_s, QString(), 8 | 4 | 1), 4);
        EXPECT_TRUE(ikinciAcildi);
        EXPECT_TRUE(ikinciAcik);
    }
}

TEST(FrmSplash, BlockRunsAlongTheTrackAndStartsAgain)
{
    FrmSplash s;
    EXPECT_EQ(s.barSol(), 6100);
    EXPECT_EQ(s.timer1()->interval(), 100);
    s.Timer1_Timer();
    EXPECT_EQ(s.barSol(), 6110);
    for (int i = 2; i <= 42; ++i)
        s.Timer1_Timer();
    EXPECT_EQ(s.barSol(), 9800);
    s.Timer1_Timer();
    EXPECT_EQ(s.barSol(), 6110);
}

// "Program başlatılıyor. Lütfen Bekleyiniz" stands whole, before the progress track, in
// whatever font the system gives.
TEST(FrmSplash, TextEndsBeforeTheTrack)
{
    FrmSplash s;
    const QRect yazi = s.yaziAlani();
    const QRect iz = s.izAlani();
    EXPECT_LT(yazi.right(), iz.left());
    const int genislik = QFontMetrics(s.yaziYazitipi()).horizontalAdvance(FrmSplash::yazi());
    EXPECT_LE(genislik, yazi.width());

    // What is drawn: white text pixels reach the text's end and stop before the track.
    QImage resim(s.size(), QImage::Format_RGB32);
    s.render(&resim);
    int sonBeyaz = -1;
    for (int y = yazi.top(); y <= yazi.bottom(); ++y)
        for (int x = yazi.left(); x < s.width(); ++x)
            if (resim.pixelColor(x, y).lightness() > 235 && resim.pixelColor(x, y).saturation() < 30)
                sonBeyaz = std::max(sonBeyaz, x);
    EXPECT_GE(sonBeyaz, yazi.left() + genislik - 4);
    EXPECT_LT(sonBeyaz, iz.left());
}

TEST(FrmNews, CaptionVersionAndHistoryToggle)
{
    AyarKaydi ayar;
    ayar.webAdresi = u"https://ornek.okul.tr"_s;
    ayar.iletisimAdresi = u"bilgi@ornek.okul.tr"_s;
    FrmNews n(ayar);
    EXPECT_EQ(n.windowTitle(), u"Vantoro Dorvale "_s + surumMetni() + u" Yenilikleri"_s);
    const QString notlar = n.guncelNotlar();
    EXPECT_TRUE(notlar.startsWith(u"Versiyon Sürümü:2.5.28\nÇıkış Tarihi   :28.12.2020\n"_s + QString(140, u'-')));
    EXPECT_TRUE(notlar.contains(u"bilgi@ornek.okul.tr"_s));
    EXPECT_TRUE(notlar.trimmed().endsWith(u"https://ornek.okul.tr"_s));
    EXPECT_TRUE(n.gecmis().contains(QString(14, u'-') + u"Önceki Güncellemeler"_s));
    EXPECT_FALSE(n.gecmisGorunuyor());
    for (int i = 0; i < 3; ++i) {
        n.Command2_Click();
        EXPECT_TRUE(n.gecmisGorunuyor());
        n.btnGizle_Click();
        EXPECT_FALSE(n.gecmisGorunuyor());
    }
    EXPECT_EQ(n.guncelNotlar(), notlar);
}

} // namespace

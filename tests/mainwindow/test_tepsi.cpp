// The notification-area icon answers a click: a double click on a tray that reports double
// clicks (XEmbed), a single click on one that reports only those (StatusNotifierItem). The
// program asks the session bus which kind the tray is; here the bus is a private one of the
// test, with or without a StatusNotifierItem watcher on it, stopped while the program asks (the
// kind is not known yet when the user clicks) or missing. The reasons are given as each kind
// of tray sends them for the user's clicks.
#include "bekle.hpp"
#include "frmmain.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSystemTrayIcon>

#include <csignal>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

using Neden = QSystemTrayIcon::ActivationReason;

// A session bus of the test's own.
class TestVeriYolu {
public:
    TestVeriYolu()
    {
        daemon_.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            adres_ = QString::fromUtf8(daemon_.readLine().trimmed());
    }
    ~TestVeriYolu()
    {
        devamEttir();
        daemon_.kill();
        daemon_.waitForFinished();
    }
    const QString& adres() const { return adres_; }
    // A StatusNotifierItem tray runs (its watcher holds its name on the bus), or none does.
    bool izleyici(bool var)
    {
        QDBusConnection c = QDBusConnection::connectToBus(adres_, u"test-izleyici"_s);
        return var ? c.registerService(u"org.kde.StatusNotifierWatcher"_s)
                   : (c.unregisterService(u"org.kde.StatusNotifierWatcher"_s), true);
    }
    // The bus stands still (a session under load): it answers when it goes on.
    void durdur() { ::kill(pid_t(daemon_.processId()), SIGSTOP); }
    void devamEttir() { ::kill(pid_t(daemon_.processId()), SIGCONT); }

private:
    QProcess daemon_;
    QString adres_;
};

enum class Yol { Izleyici, IzleyiciYok, Durmus, Yok };

struct Tiklama {
    const char* ad;
    Yol yol;
    std::vector<Neden> nedenler; // what the tray sends
    bool acilir;
    bool hemen; // at once, not only after the time a double click may take
};

class TepsiTest : public test::OrtamliTest {
protected:
    TepsiTest() { ortam.sesleriKopyala(); }

    // One start in the notification area as the program makes it: the tray's kind is asked of
    // the session bus at `adres`.
    void baslat(const QString& adres)
    {
        uyg.reset();
        AnaPencereAyarlari a = test::testPencereAyarlari(cikislar);
        a.tepsiCiftTiklar.reset();
        a.oturumVeriYolu = adres;
        uyg = std::make_unique<Uygulama>(
            UygulamaParcalari { saat, prompts, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        FrmMain& frm = uyg->pencere();
        ASSERT_TRUE(frm.Form_Initialize({ 1920, 1080 }, true));
        frm.tepsideBasla();
        frm.Form_Load();
        ASSERT_TRUE(frm.tepsideMi());
        ASSERT_FALSE(frm.isVisible());
    }

    test::FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) };
    test::FakePrompts prompts;
    test::FakeShell shell;
    test::FakeSystemVolume ses;
    test::FakeMediaPlayer zilCalar, muzikCalar, onizleme;
    std::unique_ptr<Uygulama> uyg;
    QList<int> cikislar;
};

TEST_F(TepsiTest, AClickOfTheIconOpensTheWindowAsTheTrayTheBusNamesReportsIt)
{
    TestVeriYolu veriYolu;
    ASSERT_FALSE(veriYolu.adres().isEmpty()) << "dbus-daemon did not start";
    // The program's connection to the bus, made ahead so that a stopped bus stops only the
    // question, as a session bus under load does.
    const QString adi = u"dorvale-oturum:"_s + veriYolu.adres();
    ASSERT_TRUE(QDBusConnection::connectToBus(veriYolu.adres(), adi).isConnected());
    const QString yokAdres = u"unix:path="_s + ortam.kok() + u"/yok-bus"_s;

    using enum QSystemTrayIcon::ActivationReason;
    const Tiklama durumlar[] = {
        { "StatusNotifierItem: a single click", Yol::Izleyici, { Trigger }, true, true },
        { "StatusNotifierItem: a double click", Yol::Izleyici, { Trigger, Trigger }, true, true },
        { "StatusNotifierItem: the right button", Yol::Izleyici, { Context }, false, true },
        { "StatusNotifierItem: the middle button", Yol::Izleyici, { MiddleClick }, false, true },
        { "XEmbed: a single click", Yol::IzleyiciYok, { Trigger }, false, true },
        { "XEmbed: a double click", Yol::IzleyiciYok, { Trigger, DoubleClick }, true, true },
        { "XEmbed: the right button", Yol::IzleyiciYok, { Context }, false, true },
        { "no session bus: a single click", Yol::Yok, { Trigger }, false, true },
        { "no session bus: a double click", Yol::Yok, { Trigger, DoubleClick }, true, true },
        { "not known yet: a single click", Yol::Durmus, { Trigger }, true, false },
        { "not known yet: a double click", Yol::Durmus, { Trigger, DoubleClick }, true, true },
        { "not known yet: the right button", Yol::Durmus, { Context }, false, true },
    };
    for (const Tiklama& d : durumlar) {
        SCOPED_TRACE(d.ad);
        ASSERT_TRUE(veriYolu.izleyici(d.yol == Yol::Izleyici));
        if (d.yol == Yol::Durmus)
            veriYolu.durdur();
        baslat(d.yol == Yol::Yok ? yokAdres : veriYolu.adres());
        FrmMain& frm = uyg->pencere();
        // the answer the program waits for, without waiting on it
        const std::optional<bool> tur = d.yol == Yol::Izleyici ? std::optional(false)
            : d.yol == Yol::Durmus                             ? std::nullopt
                                                               : std::optional(true);
        if (tur)
            ASSERT_TRUE(test::bekle([&] { return frm.tepsiCiftTiklarMi().has_value(); }, 5000));
        else
            test::bekle([] { return false; }, 100);
        EXPECT_EQ(frm.tepsiCiftTiklarMi(), tur);

        for (const Neden n : d.nedenler)
            emit frm.tepsiSimgesi()->activated(n);
        EXPECT_EQ(frm.isVisible(), d.acilir && d.hemen);
        // nothing changes after the time a double click may take (or it opens only then)
        test::bekle([&] { return frm.isVisible() != (d.acilir && d.hemen); }, 2 * QApplication::doubleClickInterval());
        EXPECT_EQ(frm.isVisible(), d.acilir);
        EXPECT_EQ(frm.tepsideMi(), !d.acilir);
        if (d.yol == Yol::Durmus) {
            // The bus goes on and answers (no watcher): the kind is known, the window stays.
            veriYolu.devamEttir();
            EXPECT_TRUE(test::bekle([&] { return frm.tepsiCiftTiklarMi().has_value(); }, 5000));
            EXPECT_EQ(frm.tepsiCiftTiklarMi(), std::optional(true));
            EXPECT_EQ(frm.isVisible(), d.acilir);
        }
        uyg.reset();
    }
}

} // namespace

// The notification-area icon answers a click: a double click on a tray that reports double
// clicks (XEmbed), a single click on one that reports only those (StatusNotifierItem). The
// reasons are given as each kind of tray sends them for the user's clicks.
#include "frmmain.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QSystemTrayIcon>

#include <optional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

using Neden = QSystemTrayIcon::ActivationReason;

struct Tiklama {
    const char* ad;
    std::optional<bool> ciftTiklar; // the kind of tray; nothing: not known yet
    std::vector<Neden> nedenler; // what the tray sends
    bool acilir;
};

class TepsiTest : public test::OrtamliTest {
protected:
    TepsiTest() { ortam.sesleriKopyala(); }

    // One start in the notification area, on a tray of the given kind.
    void baslat(std::optional<bool> ciftTiklar)
    {
        uyg.reset();
        AnaPencereAyarlari a = test::testPencereAyarlari(cikislar);
        a.tepsiCiftTiklar = ciftTiklar;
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

TEST_F(TepsiTest, AClickOfTheIconOpensTheWindowAsTheTrayReportsIt)
{
    using enum QSystemTrayIcon::ActivationReason;
    const Tiklama durumlar[] = {
        { "StatusNotifierItem: a single click", false, { Trigger }, true },
        { "StatusNotifierItem: a double click", false, { Trigger, Trigger }, true },
        { "StatusNotifierItem: the right button", false, { Context }, false },
        { "StatusNotifierItem: the middle button", false, { MiddleClick }, false },
        { "XEmbed: a single click", true, { Trigger }, false },
        { "XEmbed: a double click", true, { Trigger, DoubleClick }, true },
        { "XEmbed: the right button", true, { Context }, false },
        { "not known yet: a double click", std::nullopt, { Trigger, DoubleClick }, true },
    };
    for (const Tiklama& d : durumlar) {
        SCOPED_TRACE(d.ad);
        baslat(d.ciftTiklar);
        FrmMain& frm = uyg->pencere();
        for (const Neden n : d.nedenler)
            emit frm.tepsiSimgesi()->activated(n);
        EXPECT_EQ(frm.isVisible(), d.acilir);
        EXPECT_EQ(frm.tepsideMi(), !d.acilir);
    }
}

} // namespace

#pragma once

#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "frmmain.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"
#include "widgetprompts.hpp"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace dorvale::test {

// The whole program built as the composition root builds it, on fake platform parts, and
// started (checks and load) on a Monday morning. A test may move the clock in its
// constructor, before the start.
// The main window's options of a test start: no splash, no release notes or about box, a
// tray, and every exit code noted in `cikislar`.
inline AnaPencereAyarlari testPencereAyarlari(QList<int>& cikislar)
{
    AnaPencereAyarlari a;
    a.cikis = [&cikislar](int kod) { cikislar << kod; };
    a.haberPenceresi = [] {};
    a.hakkindaPenceresi = [] {};
    a.splash = false;
    a.splashBeklemeMs = 0;
    a.tepsiVar = true;
    a.tepsiCiftTiklar = true; // an XEmbed tray; the session bus is not asked
    return a;
}

class UygulamaTesti : public OrtamliTest {
protected:
    void SetUp() override
    {
        ortam.sesleriKopyala();
        const AnaPencereAyarlari a = testPencereAyarlari(cikislar);
        uyg = std::make_unique<Uygulama>(UygulamaParcalari { saat, prompts, shell,
            sesKatmani ? *sesKatmani : static_cast<SystemVolume&>(ses), zilCalar, muzikCalar, onizleme, a, {}, false });
        ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
        uyg->pencere().Form_Load();
    }

    void TearDown() override { uyg.reset(); }

    FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) }; // a Monday
    FakePrompts prompts;
    FakeShell shell;
    FakeSystemVolume ses;
    SystemVolume* sesKatmani = nullptr; // the volume as the program reaches it, when not `ses` itself
    FakeMediaPlayer zilCalar, muzikCalar, onizleme;
    std::unique_ptr<Uygulama> uyg;
    QList<int> cikislar;
};

// The whole program on the real message boxes (the own box and the system boxes, owned by
// the main window), on fake platform parts, not started yet. A box nobody expected is
// closed and its title noted in `beklenmeyen`, so a test never hangs on one. `bitir` ends
// it as main() does: the window and everything it owns first, then the boxes.
class GercekKutuluProgram {
public:
    GercekKutuluProgram()
    {
        ortam.sesleriKopyala();
        bekci.setInterval(200);
        QObject::connect(&bekci, &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                beklenmeyen << w->windowTitle();
                w->close();
            }
        });
        bekci.start();
        prompts = std::make_unique<WidgetPrompts>(saat);
        WidgetPrompts* p = prompts.get();
        uyg = std::make_unique<Uygulama>(UygulamaParcalari { saat, *prompts, shell, ses, zilCalar, muzikCalar, onizleme,
            testPencereAyarlari(cikislar), [p] { p->mesajKutusuKapat(); }, false });
        prompts->setSahip(&uyg->pencere());
    }
    ~GercekKutuluProgram() { bitir(); }

    void bitir()
    {
        bekci.stop();
        uyg.reset();
        prompts.reset();
    }

    TestOrtami ortam;
    FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) }; // a Monday
    FakeShell shell;
    FakeSystemVolume ses;
    FakeMediaPlayer zilCalar, muzikCalar, onizleme;
    QList<int> cikislar;
    QStringList beklenmeyen;
    QTimer bekci;
    std::unique_ptr<WidgetPrompts> prompts;
    std::unique_ptr<Uygulama> uyg;
};

} // namespace dorvale::test

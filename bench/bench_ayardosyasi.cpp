// The start of the whole program with a large per-user settings file (50 MB of other
// programs' values beside ours): the first start, which stores every option's default, and a
// later one. Every write of the file replaces it whole, so the figure follows the number of
// writes the start makes.
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "frmmain.hpp"
#include "registry.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

void buyukAyarDosyasi(const QString& yol, qint64 bayt)
{
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("[baska]\n");
    const QByteArray dolgu(200, 'x');
    for (qint64 i = 0; f.size() < bayt; ++i)
        f.write("anahtar" + QByteArray::number(i) + '=' + dolgu + '\n');
}

void baslat(benchmark::State& state, bool ilk)
{
    for (auto _ : state) {
        state.PauseTiming();
        test::TestOrtami ortam;
        ortam.sesleriKopyala();
        buyukAyarDosyasi(Registry().file(), 50 * 1024 * 1024);
        test::FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) };
        test::FakePrompts prompts;
        test::FakeShell shell;
        test::FakeSystemVolume ses;
        test::FakeMediaPlayer zilCalar, muzikCalar, onizleme;
        QList<int> cikislar;
        AnaPencereAyarlari a = test::testPencereAyarlari(cikislar);
        auto uygulama = [&] {
            return std::make_unique<Uygulama>(
                UygulamaParcalari { saat, prompts, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        };
        if (!ilk) {
            auto once = uygulama();
            once->pencere().Form_Initialize({ 1920, 1080 }, true);
            once->pencere().Form_Load();
        }
        state.ResumeTiming();

        auto uyg = uygulama();
        uyg->pencere().Form_Initialize({ 1920, 1080 }, true);
        uyg->pencere().Form_Load();
        QApplication::processEvents();
        benchmark::DoNotOptimize(uyg->pencere().baslangicTamam());

        state.PauseTiming();
        uyg.reset();
        state.ResumeTiming();
    }
}

void BM_IlkBaslangic50MBAyarDosyasi(benchmark::State& state)
{
    baslat(state, true);
}
void BM_SonrakiBaslangic50MBAyarDosyasi(benchmark::State& state)
{
    baslat(state, false);
}
BENCHMARK(BM_IlkBaslangic50MBAyarDosyasi)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SonrakiBaslangic50MBAyarDosyasi)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

// The idle cost of the built program between bells, with a sound server as on a school PC: the
// program (build/test/app/Dorvale, or the one named by DORVALE_PROGRAM, to compare builds) runs
// on a throw-away program folder whose only bell lies hours ahead, against a private PulseAudio
// server with a null sink. After the start has settled, one minute is measured: the CPU time of
// the program and of the sound server as a share of one core, and the program's wake-ups (the
// context switches of all its threads) per minute.
//
// The minute can be changed: DORVALE_BENCH_SANIYE=30.
#include "sesortami.hpp"
#include "surecolcumu.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using dorvale::bench::islemci;
using dorvale::bench::uyanmalar;

void BM_BostaSesMaliyeti(benchmark::State& state)
{
    QString program = qEnvironmentVariable("DORVALE_PROGRAM");
    if (program.isEmpty())
        program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    const int saniye
        = qEnvironmentVariableIsSet("DORVALE_BENCH_SANIYE") ? qEnvironmentVariableIntValue("DORVALE_BENCH_SANIYE") : 60;
    dorvale::test::PulseSunucusu& pa = dorvale::test::PulseSunucusu::ornek();
    if (!QFile::exists(program) || !pa.calisiyor()) {
        state.SkipWithError("no program or no PulseAudio server");
        return;
    }
    dorvale::test::TestOrtami ortam;
    ortam.sesleriKopyala();
    dorvale::bench::uzakZilKur();

    for (auto _ : state) {
        QProcess p;
        p.setProcessEnvironment(pa.programOrtami());
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, {});
        if (!p.waitForStarted(10000)) {
            state.SkipWithError("the program did not start");
            return;
        }
        // The start, its notices and whatever the start holds open for a while are over.
        QTest::qWait(30000);
        const qint64 pid = p.processId();
        const double cpu0 = islemci(pid), sunucu0 = islemci(pa.pid());
        const qint64 uyanma0 = uyanmalar(pid);
        QTest::qWait(saniye * 1000);
        const double cpu = islemci(pid) - cpu0, sunucu = islemci(pa.pid()) - sunucu0;
        const qint64 uyanma = uyanmalar(pid) - uyanma0;
        p.terminate();
        p.waitForFinished(30000);
        const double dakika = saniye / 60.0;
        state.counters["program_cpu_pct"] = 100.0 * cpu / saniye;
        state.counters["server_cpu_pct"] = 100.0 * sunucu / saniye;
        state.counters["wakeups_per_min"] = static_cast<double>(uyanma) / dakika;
        std::printf("idle %d s: program %.3f %% of a core, %.0f wake-ups a minute; sound server %.3f %%\n", saniye,
            100.0 * cpu / saniye, static_cast<double>(uyanma) / dakika, 100.0 * sunucu / saniye);
    }
}
BENCHMARK(BM_BostaSesMaliyeti)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

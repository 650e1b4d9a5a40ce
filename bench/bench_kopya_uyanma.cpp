// The cost of the single-copy rule between bells, on a shared PC: two copies of the built
// program on one program folder whose only bell lies hours ahead, the one that rings (this
// account) and one that waits (a staff account that may write the data, run with `runuser`),
// both on the private PulseAudio server. After the start has settled, one minute is measured:
// each copy's wake-ups (the context switches of all its threads) per minute and its CPU time
// as a share of one core, and whether the data folder was written meanwhile.
//
// The program is build/test/app/Dorvale, or the one named by DORVALE_PROGRAM; a previous
// version named by DORVALE_ONCEKI_PROGRAM is measured the same way and printed beside it.
// Needs root (for the second account). The minute can be changed: DORVALE_BENCH_SANIYE=30.
#include "ikincihesap.hpp"
#include "sesortami.hpp"
#include "surecolcumu.hpp"
#include "testortami.hpp"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using dorvale::bench::islemci;
using dorvale::bench::uyanmalar;

QByteArray oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The process named `ad` among the descendants of `pid` (runuser starts the program as its
// child); 0 when none.
qint64 torun(qint64 pid, const QByteArray& ad)
{
    if (oku(u"/proc/%1/comm"_s.arg(pid)).trimmed() == ad)
        return pid;
    const QDir gorevler(u"/proc/%1/task"_s.arg(pid));
    for (const QString& g : gorevler.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QByteArray& c : oku(gorevler.filePath(g) + u"/children"_s).simplified().split(' '))
            if (const qint64 n = c.toLongLong(); n > 0)
                if (const qint64 t = torun(n, ad); t > 0)
                    return t;
    return 0;
}

struct Olcum {
    double calanUyanma = 0, calanCpu = 0;
    double bekleyenUyanma = 0, bekleyenCpu = 0;
    bool veriYazildi = false;
};

std::optional<Olcum> olc(const QString& program, int saniye, QString& neden)
{
    dorvale::test::PulseSunucusu& pa = dorvale::test::PulseSunucusu::ornek();
    dorvale::test::TestOrtami ortam;
    ortam.sesleriKopyala();
    dorvale::bench::uzakZilKur();
    dorvale::test::IkinciHesap ikinci(ortam);
    if (neden = ikinci.hazirla(true); !neden.isEmpty())
        return std::nullopt;
    // The other account reaches the same sound server and the program's files.
    const QString soket = pa.sunucu().mid(5);
    ::chmod(QFile::encodeName(QFileInfo(soket).absolutePath()).constData(), 0755);
    ::chmod(QFile::encodeName(soket).constData(), 0777);
    QProcess::execute(u"chmod"_s, { u"-R"_s, u"a+rX"_s, ortam.programKlasoru() + u"/zil"_s });

    QProcess calan;
    calan.setProcessEnvironment(pa.programOrtami());
    calan.setStandardOutputFile(QProcess::nullDevice());
    calan.setStandardErrorFile(QProcess::nullDevice());
    calan.start(program, {});
    if (!calan.waitForStarted(10000)) {
        neden = u"the program did not start"_s;
        return std::nullopt;
    }
    QTest::qWait(10000);
    const QString run = ortam.kok() + u"/run-"_s + ikinci.ad();
    QProcess* bekleyen = ikinci.arkadaBaslat(u"env"_s,
        { u"QT_QPA_PLATFORM=offscreen"_s, u"XDG_RUNTIME_DIR="_s + run, u"HOME="_s + run,
            u"XDG_CONFIG_HOME="_s + run + u"/config"_s, u"XDG_CACHE_HOME="_s + run + u"/cache"_s,
            u"DORVALE_HOME="_s + ortam.programKlasoru(), u"PULSE_SERVER="_s + pa.sunucu(),
            u"ASAN_OPTIONS=detect_leaks=0"_s, program });
    bekleyen->setStandardOutputFile(QProcess::nullDevice());
    // The starts, their notices and whatever a start holds open for a while are over.
    QTest::qWait(30000);
    const qint64 c = calan.processId();
    const qint64 b = torun(bekleyen->processId(), QFileInfo(program).fileName().left(15).toLocal8Bit());
    if (calan.state() != QProcess::Running) {
        neden = u"the ringing copy did not stay"_s;
        return std::nullopt;
    }
    // An older version's copy of another account may end instead of waiting: then only the
    // ringing copy is measured.
    const QString isaret = ortam.programKlasoru() + u"/data/Dorvale.canli"_s;
    const QDateTime isaretOnce = QFileInfo(isaret).lastModified();
    const double c0 = islemci(c), b0 = b > 0 ? islemci(b) : 0;
    const qint64 cu0 = uyanmalar(c), bu0 = b > 0 ? uyanmalar(b) : 0;
    QTest::qWait(saniye * 1000);
    const double dakika = saniye / 60.0;
    Olcum o;
    o.calanUyanma = static_cast<double>(uyanmalar(c) - cu0) / dakika;
    o.bekleyenUyanma = b > 0 ? static_cast<double>(uyanmalar(b) - bu0) / dakika : -1;
    o.calanCpu = 100.0 * (islemci(c) - c0) / saniye;
    o.bekleyenCpu = b > 0 ? 100.0 * (islemci(b) - b0) / saniye : -1;
    o.veriYazildi = QFileInfo(isaret).lastModified() != isaretOnce;
    ikinci.oldur();
    calan.terminate();
    calan.waitForFinished(30000);
    return o;
}

void BM_IkiKopyaUyanmalari(benchmark::State& state)
{
    QString program = qEnvironmentVariable("DORVALE_PROGRAM");
    if (program.isEmpty())
        program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    const QString onceki = qEnvironmentVariable("DORVALE_ONCEKI_PROGRAM");
    const int saniye
        = qEnvironmentVariableIsSet("DORVALE_BENCH_SANIYE") ? qEnvironmentVariableIntValue("DORVALE_BENCH_SANIYE") : 60;
    if (!QFile::exists(program) || !dorvale::test::PulseSunucusu::ornek().calisiyor()) {
        state.SkipWithError("no program or no PulseAudio server");
        return;
    }
    for (auto _ : state) {
        QList<QPair<QString, QString>> programlar { { u"this"_s, program } };
        if (!onceki.isEmpty())
            programlar.prepend({ u"previous"_s, onceki });
        for (const auto& [ad, yol] : programlar) {
            QString neden;
            const std::optional<Olcum> o = olc(yol, saniye, neden);
            if (!o) {
                state.SkipWithError(neden.toStdString().c_str());
                return;
            }
            state.counters[(ad + u"_ringing_wakeups_per_min"_s).toStdString()] = o->calanUyanma;
            state.counters[(ad + u"_waiting_wakeups_per_min"_s).toStdString()] = o->bekleyenUyanma;
            std::printf("%s build, %d s between bells: ringing copy %.0f wake-ups a minute (%.3f %% of a core), ",
                qPrintable(ad), saniye, o->calanUyanma, o->calanCpu);
            if (o->bekleyenUyanma >= 0)
                std::printf("waiting copy %.0f (%.3f %%); ", o->bekleyenUyanma, o->bekleyenCpu);
            else
                std::printf("no waiting copy (the other account's copy ended); ");
            std::printf("the sign %s\n", o->veriYazildi ? "written again meanwhile" : "not written meanwhile");
            std::fflush(stdout);
        }
    }
}
BENCHMARK(BM_IkiKopyaUyanmalari)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

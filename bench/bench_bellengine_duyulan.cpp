// When each bell is heard, measured where a school hears it: the whole program built on the
// real platform parts (system clock shifted a few seconds before the bell's minute, three Qt
// media players, the ALSA volume) plays into a private PulseAudio server whose default output
// is a null sink; the sink's monitor is recorded and each sound's onset (the first 10 ms with
// a peak above 800 after at least 300 ms of silence) is compared with the bell's second.
// Each run rings a lesson-entry bell (play length 2 s) and its teacher bell 3 s after it
// (play length 2 s), the default sounds of the program folder. A reference sound (paplay of
// a short file started at a chosen moment) is measured the same way, so the recording path's
// own delay can be told apart. Reported per bell: ms after its second, min / median / max.
//
// Runs: DORVALE_BENCH_TUR (default 6). Needs pulseaudio, pactl, parec and paplay.
#include "alsavolume.hpp"
#include "clock.hpp"
#include "database.hpp"
#include "desktopshell.hpp"
#include "fakeprompts.hpp"
#include "frmmain.hpp"
#include "qtmediaplayer.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

qint64 simdiMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A private PulseAudio server with a null sink, for the whole program: its runtime folder
// becomes this process's XDG_RUNTIME_DIR, so Qt Multimedia, ALSA's default device (through
// the pulse plug-in) and the recorder all reach it, and ALSA's "Master" is the sink's level.
class PulseSunucusu {
public:
    bool baslat()
    {
        const QString pulseaudio = QStandardPaths::findExecutable(u"pulseaudio"_s);
        const QString pactl = QStandardPaths::findExecutable(u"pactl"_s);
        if (pulseaudio.isEmpty() || pactl.isEmpty())
            return false;
        klasor_ = QDir::tempPath() + u"/dorvale-bench-pa-"_s + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(klasor_);
        QFile::setPermissions(klasor_, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", klasor_.toLocal8Bit());
        qunsetenv("PULSE_SERVER");
        if (QProcess::execute(pulseaudio,
                { u"-n"_s, u"-D"_s, u"--exit-idle-time=-1"_s, u"--load=module-null-sink sink_name=dorvale_bench"_s,
                    u"--load=module-native-protocol-unix"_s, u"--load=module-always-sink"_s })
            != 0)
            return false;
        for (int i = 0; i < 50; ++i) {
            if (QProcess::execute(pactl, { u"set-default-sink"_s, u"dorvale_bench"_s }) == 0) {
                // The program folder of each run moves XDG_RUNTIME_DIR elsewhere; the server's
                // address keeps every client (the players, ALSA, parec, paplay) on this one.
                qputenv("PULSE_SERVER", (u"unix:"_s + klasor_ + u"/pulse/native"_s).toLocal8Bit());
                return true;
            }
            QThread::msleep(100);
        }
        return false;
    }
    ~PulseSunucusu()
    {
        QFile f(klasor_ + u"/pulse/pid"_s);
        if (f.open(QIODevice::ReadOnly)) {
            const pid_t pid = static_cast<pid_t>(f.readAll().trimmed().toLongLong());
            if (pid > 0)
                ::kill(pid, SIGTERM);
        }
        if (!klasor_.isEmpty())
            QDir(klasor_).removeRecursively();
    }

private:
    QString klasor_;
};

// Records the sink's monitor on its own thread and notes each sound's onset (unix ms).
class Kayitci {
public:
    bool baslat()
    {
        int boru[2];
        if (::pipe(boru) != 0)
            return false;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(boru[1], 1);
            ::close(boru[0]);
            ::close(boru[1]);
            ::execlp("parec", "parec", "-d", "dorvale_bench.monitor", "--latency-msec=10", "--format=s16le",
                "--rate=44100", "--channels=2", "--raw", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(boru[1]);
        if (pid_ < 0) {
            ::close(boru[0]);
            return false;
        }
        fd_ = boru[0];
        is_ = std::thread([this] { oku(); });
        return true;
    }
    ~Kayitci()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        if (is_.joinable())
            is_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    std::vector<qint64> baslangiclar()
    {
        std::lock_guard<std::mutex> k(m_);
        return baslangiclar_;
    }

private:
    void oku()
    {
        constexpr int parca = 441 * 4; // 10 ms of frames
        std::vector<char> tampon(parca);
        qint64 sessizlikten = simdiMs();
        bool yuksek = false;
        for (;;) {
            int dolu = 0;
            while (dolu < parca) {
                const ssize_t n = ::read(fd_, tampon.data() + dolu, static_cast<size_t>(parca - dolu));
                if (n <= 0)
                    return;
                dolu += static_cast<int>(n);
            }
            const qint64 simdi = simdiMs();
            int tepe = 0;
            const auto* s = reinterpret_cast<const qint16*>(tampon.data());
            for (int i = 0; i < parca / 2; ++i)
                tepe = std::max(tepe, std::abs(static_cast<int>(s[i])));
            if (tepe > 800) {
                if (!yuksek && simdi - sessizlikten >= 300) {
                    std::lock_guard<std::mutex> k(m_);
                    baslangiclar_.push_back(simdi - 10); // the chunk's start, not its arrival
                }
                yuksek = true;
            } else {
                if (yuksek)
                    sessizlikten = simdi;
                yuksek = false;
            }
        }
    }

    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread is_;
    std::mutex m_;
    std::vector<qint64> baslangiclar_;
};

// The system clock shifted by a fixed offset.
class KaymisSaat final : public Clock {
public:
    explicit KaymisSaat(qint64 farkMs)
        : fark_(farkMs)
    { }
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(fark_); }
    qint64 fark() const { return fark_; }

private:
    qint64 fark_;
};

void calistir(int ms)
{
    QEventLoop dongu;
    QTimer::singleShot(ms, &dongu, &QEventLoop::quit);
    dongu.exec();
}

// The first onset in [an - 500 ms, an + 2 s], as ms after `an`; a large number when none.
double gecikme(const std::vector<qint64>& baslangiclar, qint64 an)
{
    for (const qint64 b : baslangiclar)
        if (b >= an - 500 && b <= an + 2000)
            return static_cast<double>(b - an);
    return 99999.0;
}

struct Ozet {
    double min = 0, medyan = 0, max = 0;
};

Ozet ozet(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return { v.front(), v[v.size() / 2], v.back() };
}

int turSayisi()
{
    const int n = qEnvironmentVariableIntValue("DORVALE_BENCH_TUR");
    return n > 0 ? n : 6;
}

PulseSunucusu* sunucu()
{
    static PulseSunucusu* s = [] {
        auto* p = new PulseSunucusu;
        if (!p->baslat()) {
            delete p;
            return static_cast<PulseSunucusu*>(nullptr);
        }
        return p;
    }();
    return s;
}

void BM_ZilDuyulmaGecikmesi(benchmark::State& state)
{
    PulseSunucusu* pa = sunucu();
    if (!pa) {
        state.SkipWithError("no PulseAudio server could be started");
        return;
    }
    std::vector<double> giris, ogretmen;
    for (auto _ : state) {
        for (int tur = 0; tur < turSayisi(); ++tur) {
            test::TestOrtami ortam(true);
            ortam.sesleriKopyala();
            // The bell's minute starts 9 s (and a different part of a second each run) from now.
            const QDateTime gercek = QDateTime::currentDateTime();
            const QDateTime zil(gercek.date(), QTime(10, 0));
            const qint64 fark = gercek.msecsTo(zil.addMSecs(-9000 - (tur * 173) % 1000));
            KaymisSaat saat(fark);
            {
                Islem islem;
                sqlCalistir(u"insert into listeler (listeAdi, aciklama, listeTipi) values ('Çizelge', '', 1)"_s);
                Recordset r;
                adoBagla(r, u"select ID from listeler order by ID desc"_s);
                const int liste = r.field(0, u"ID"_s).toInt();
                sqlCalistir(
                    u"insert into ayarlar (dersayarId, aktif, otoKayit, grszil, GrsSure, ogrzil, OGRSure, "
                    "ogrzilsure, ckszil, CksSure, anons, zilSes) values (?, 1, 0, 1, 2, 1, 2, 3, 1, 2, 0, 80)"_s,
                    { liste });
                for (const QString& s : { u"10:00"_s, u"10:40"_s })
                    sqlCalistir(
                        u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (?, ?, 1, ?, ?, 1)"_s,
                        { liste, zil.date().dayOfWeek(), s, s == u"10:00"_s ? 1 : 2 });
                islem.commit();
            }
            Kayitci kayit;
            if (!kayit.baslat()) {
                state.SkipWithError("parec could not be started");
                return;
            }
            test::FakePrompts prompts; // answers every question at once
            DesktopShell shell;
            AlsaVolume ses;
            QtMediaPlayer mediaZil, mediaPlayer, media3;
            AnaPencereAyarlari a;
            a.cikis = [](int) {};
            a.haberPenceresi = [] {};
            a.hakkindaPenceresi = [] {};
            Uygulama uyg({ saat, prompts, shell, ses, mediaZil, mediaPlayer, media3, a, {}, false });
            if (!uyg.pencere().Form_Initialize({ 1920, 1080 }, true)) {
                state.SkipWithError("Form_Initialize refused the start");
                return;
            }
            QTimer::singleShot(0, &uyg.pencere(), &FrmMain::Form_Load);
            // Entry bell at 10:00:00, its teacher bell 2 + 3 s later; then a quiet second.
            calistir(static_cast<int>(saat.now().msecsTo(zil.addSecs(9))));
            const std::vector<qint64> b = kayit.baslangiclar();
            const qint64 zilGercek = zil.toMSecsSinceEpoch() - fark;
            giris.push_back(gecikme(b, zilGercek));
            ogretmen.push_back(gecikme(b, zilGercek + 5000));
            std::printf("run %d: entry %+.0f ms, teacher %+.0f ms (%zu onsets)\n", tur + 1, giris.back(),
                ogretmen.back(), b.size());
        }
    }
    const Ozet g = ozet(giris), o = ozet(ogretmen);
    state.counters["giris_min_ms"] = g.min;
    state.counters["giris_medyan_ms"] = g.medyan;
    state.counters["giris_max_ms"] = g.max;
    state.counters["ogretmen_min_ms"] = o.min;
    state.counters["ogretmen_medyan_ms"] = o.medyan;
    state.counters["ogretmen_max_ms"] = o.max;
}
BENCHMARK(BM_ZilDuyulmaGecikmesi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference: paplay of a short sound started at a chosen moment, recorded the same way.
void BM_ReferansPaplay(benchmark::State& state)
{
    PulseSunucusu* pa = sunucu();
    const QString paplay = QStandardPaths::findExecutable(u"paplay"_s);
    if (!pa || paplay.isEmpty()) {
        state.SkipWithError("no PulseAudio server or paplay");
        return;
    }
    // A 0.5 s 880 Hz tone (the shipped skip clip is silent, nothing to hear).
    const QString dosya = QDir::tempPath() + u"/dorvale-bench-referans.wav"_s;
    {
        const int hz = 44100, n = hz / 2;
        QByteArray pcm;
        pcm.reserve(n * 2);
        for (int i = 0; i < n; ++i) {
            const auto o = static_cast<qint16>(12000 * std::sin(2 * 3.14159265358979 * 880 * i / hz));
            pcm.append(static_cast<char>(o & 0xff)).append(static_cast<char>((o >> 8) & 0xff));
        }
        auto le = [](quint32 x, int bayt) {
            QByteArray b;
            for (int i = 0; i < bayt; ++i)
                b.append(static_cast<char>((x >> (8 * i)) & 0xff));
            return b;
        };
        QFile f(dosya);
        if (!f.open(QIODevice::WriteOnly)) {
            state.SkipWithError("the reference sound could not be written");
            return;
        }
        f.write(QByteArray("RIFF") + le(36 + pcm.size(), 4) + QByteArray("WAVEfmt ") + le(16, 4) + le(1, 2) + le(1, 2)
            + le(hz, 4) + le(hz * 2, 4) + le(2, 2) + le(16, 2) + QByteArray("data") + le(pcm.size(), 4) + pcm);
    }
    std::vector<double> v;
    for (auto _ : state) {
        Kayitci kayit;
        if (!kayit.baslat()) {
            state.SkipWithError("parec could not be started");
            return;
        }
        // The program's sound gate may have left the sink closed.
        QProcess::execute(
            QStandardPaths::findExecutable(u"pactl"_s), { u"set-sink-volume"_s, u"dorvale_bench"_s, u"100%"_s });
        QProcess::execute(QStandardPaths::findExecutable(u"pactl"_s), { u"set-sink-mute"_s, u"dorvale_bench"_s, u"0"_s });
        calistir(800);
        std::vector<qint64> anlar;
        for (int tur = 0; tur < turSayisi(); ++tur) {
            const qint64 an = simdiMs();
            QProcess::startDetached(paplay, { dosya });
            anlar.push_back(an);
            calistir(1500);
        }
        const std::vector<qint64> b = kayit.baslangiclar();
        for (const qint64 an : anlar)
            v.push_back(gecikme(b, an));
    }
    const Ozet o = ozet(v);
    state.counters["min_ms"] = o.min;
    state.counters["medyan_ms"] = o.medyan;
    state.counters["max_ms"] = o.max;
}
BENCHMARK(BM_ReferansPaplay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

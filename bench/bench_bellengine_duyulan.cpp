// When each bell is heard, measured where a school hears it: the whole program built on the
// real platform parts (system clock shifted a few seconds before the bell's minute, three Qt
// media players, the ALSA volume) plays into a private PulseAudio server whose default output
// is a null sink; the sink's monitor is recorded and each sound's onset (the first 10 ms with
// a peak above 800 after at least 300 ms of silence) is compared with the bell's second.
// Kinds of run:
//  - BM_ZilDuyulmaGecikmesi: a lesson-entry bell (play length 2 s) and its teacher bell 3 s
//    after it (play length 2 s), the default sounds of the program folder;
//  - BM_UzunSarkiZili: the same with a 6-minute song as the entry bell's file;
//  - BM_AnonstanSonraOgretmen: announcements on: the entry bell, its 4.4 s announcement, and
//    the teacher bell 0.6 s after the announcement ends (5 s after the entry bell stopped);
//  - BM_MesgulPencere: an entry bell of a steady 6 s tone (play length 5 s) while the window
//    thread is busy from 0.3 s to 3.3 s after its second; reported with the longest silence
//    inside the bell (a starved output shows as a gap);
//  - BM_MarsVideolu: the anthem without lyrics as a .wmv (a video file with sound) rung by its
//    row at its second (the fixture's sound itself rises above the onset's peak about 46 ms
//    into the file, the codec's lead-in: that part of its delay is the file's);
//  - BM_SunucuYenidenBaslayinca: the entry bell and its teacher bell after the sound server
//    was killed (SIGKILL) 6 s before the bell and started again 1 s later, while the program
//    ran (its held stream, mixer and gate meet a new server);
//  - BM_BosKayittanIlkZil: the first bell of a program started with an empty GStreamer plugin
//    registry (a new account, a GStreamer update): one run, in a process of its own
//    (--benchmark_filter=BM_BosKayittanIlkZil), as GStreamer starts once per process;
//  - BM_ReferansPaplay: paplay of a short file, from the moment its process is started, the
//    way ../shared/tools/hear measures a program: the recording path's own delay.
// Reported per bell: ms after its second, and how the bell player started it (from sound
// decoded ahead or cold through the media player; on the output stream held open for it or on
// a new one); min / median / max per kind.
//
// Runs: DORVALE_BENCH_TUR per kind (default 6). Needs pulseaudio, pactl, parec and paplay.
#include "clock.hpp"
#include "database.hpp"
#include "desktopshell.hpp"
#include "fakeprompts.hpp"
#include "frmmain.hpp"
#include "gstisinma.hpp"
#include "qtmediaplayer.hpp"
#include "sessunucusu.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <spawn.h>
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
        if (const pid_t pid = surecNo(); pid > 0)
            ::kill(pid, SIGTERM);
        if (!klasor_.isEmpty())
            QDir(klasor_).removeRecursively();
    }
    // Kills the server this bench started (SIGKILL, by the pid it wrote), as a crash does.
    void oldur()
    {
        if (const pid_t pid = surecNo(); pid > 0) {
            ::kill(pid, SIGKILL);
            for (int i = 0; i < 100 && ::kill(pid, 0) == 0; ++i)
                QThread::msleep(10);
        }
        QFile::remove(klasor_ + u"/pulse/pid"_s);
    }
    // Starts it again on the same socket, as a session restarts it.
    bool yenidenBaslat()
    {
        const QByteArray sunucu = qgetenv("PULSE_SERVER");
        const bool tamam = baslat();
        qputenv("PULSE_SERVER", sunucu);
        return tamam;
    }

private:
    pid_t surecNo() const
    {
        QFile f(klasor_ + u"/pulse/pid"_s);
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        return static_cast<pid_t>(f.readAll().trimmed().toLongLong());
    }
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
    // The longest silence (ms) in [bas, son] after the first sound heard in it.
    double enUzunSessizlik(qint64 bas, qint64 son)
    {
        std::lock_guard<std::mutex> k(m_);
        double en = 0;
        bool duyuldu = false;
        qint64 sessizBasi = -1;
        for (const auto& [an, tepe] : tepeler_) {
            if (an < bas || an > son)
                continue;
            if (tepe > 800) {
                if (duyuldu && sessizBasi >= 0)
                    en = std::max(en, static_cast<double>(an - sessizBasi));
                duyuldu = true;
                sessizBasi = -1;
            } else if (duyuldu && sessizBasi < 0) {
                sessizBasi = an;
            }
        }
        return en;
    }
    // The loudest 10 ms in [bas, son]: a sound that played below the onset's level shows here.
    int enYuksekTepe(qint64 bas, qint64 son)
    {
        std::lock_guard<std::mutex> k(m_);
        int en = 0;
        for (const auto& [an, tepe] : tepeler_)
            if (an >= bas && an <= son)
                en = std::max(en, tepe);
        return en;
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
            {
                std::lock_guard<std::mutex> k(m_);
                tepeler_.emplace_back(simdi - 10, tepe);
            }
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
    std::vector<std::pair<qint64, int>> tepeler_; // each 10 ms chunk's start and peak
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

// The first onset in [an - oncesi, an + sonrasi], as ms after `an`; a large number when none.
// `oncesi` covers the recorder's 10 ms chunks (and, for a bell, a sound a little early); it
// stays below the spacing of the sounds, so an onset is never taken for the next one's.
double gecikme(const std::vector<qint64>& baslangiclar, qint64 an, qint64 oncesi = 300, qint64 sonrasi = 2000)
{
    for (const qint64 b : baslangiclar)
        if (b >= an - oncesi && b <= an + sonrasi)
            return static_cast<double>(b - an);
    return 99999.0;
}

// Opens the sink at full level (the program's sound gate may have left it closed).
void sinkiAc()
{
    const QString pactl = QStandardPaths::findExecutable(u"pactl"_s);
    QProcess::execute(pactl, { u"set-sink-volume"_s, u"dorvale_bench"_s, u"100%"_s });
    QProcess::execute(pactl, { u"set-sink-mute"_s, u"dorvale_bench"_s, u"0"_s });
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

// One server for every run of the program; stopped (and its folder removed) when the program ends.
PulseSunucusu* sunucu()
{
    static const std::unique_ptr<PulseSunucusu> s = [] {
        auto p = std::make_unique<PulseSunucusu>();
        if (!p->baslat())
            p.reset();
        return p;
    }();
    return s.get();
}

// Writes a 16-bit mono 44.1 kHz WAV: `saniye` of a tone that steps through `notalar` (Hz),
// half a second each, so a long file sounds like music and never falls silent.
bool tonYaz(const QString& yol, double saniye, const std::vector<double>& notalar)
{
    const int hz = 44100;
    const auto n = static_cast<qint64>(hz * saniye);
    auto le = [](quint32 x, int bayt) {
        QByteArray b;
        for (int i = 0; i < bayt; ++i)
            b.append(static_cast<char>((x >> (8 * i)) & 0xff));
        return b;
    };
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || notalar.empty())
        return false;
    const auto veri = static_cast<quint32>(n * 2);
    f.write(QByteArray("RIFF") + le(36 + veri, 4) + QByteArray("WAVEfmt ") + le(16, 4) + le(1, 2) + le(1, 2) + le(hz, 4)
        + le(hz * 2, 4) + le(2, 2) + le(16, 2) + QByteArray("data") + le(veri, 4));
    QByteArray parca;
    double faz = 0;
    for (qint64 i = 0; i < n; ++i) {
        faz += 2 * 3.14159265358979 * notalar[static_cast<size_t>(i / (hz / 2)) % notalar.size()] / hz;
        const auto o = static_cast<qint16>(12000 * std::sin(faz));
        parca.append(static_cast<char>(o & 0xff)).append(static_cast<char>((o >> 8) & 0xff));
        if (parca.size() >= 1 << 20) {
            f.write(parca);
            parca.clear();
        }
    }
    f.write(parca);
    return f.error() == QFileDevice::NoError;
}

bool sarkiYaz(const QString& yol, double saniye)
{
    return tonYaz(yol, saniye, { 523.25, 587.33, 659.25, 698.46, 783.99 });
}

qint64 yerlesikBellekKb()
{
    QFile f(u"/proc/self/status"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& satir : f.readAll().split('\n'))
        if (satir.startsWith("VmRSS:"))
            return satir.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// One kind of run: how the program folder is set up and what is measured.
struct Tur {
    int ziltip = 1; // the kind of the 10:00 row (1 lesson start, 6 the anthem without lyrics)
    int grsSure = 2; // the entry bell's play length
    int ogrzilsure = 3; // the teacher bell, this long after the entry bell stopped
    bool anons = false;
    // The entry bell's own file, written into the program folder (empty: the default sound).
    std::function<bool(const QString&)> girisDosyasi;
    int mesgulMs = 0; // the window thread is busy this long, from 0.3 s after the bell
    int bekleSaniye = 9; // run until this long after the bell
    bool sunucuYenidenBaslar = false; // the server is killed 6 s before the bell, back 1 s later
    int tur = 0; // runs of this kind (0: DORVALE_BENCH_TUR)
};

struct Sonuclar {
    std::vector<double> giris, ogretmen, bosluk;
    std::vector<double> bellekMb;
};

void zilleriCal(benchmark::State& state, const Tur& t, Sonuclar& r)
{
    PulseSunucusu* pa = sunucu();
    if (!pa) {
        state.SkipWithError("no PulseAudio server could be started");
        return;
    }
    for (int tur = 0; tur < (t.tur > 0 ? t.tur : turSayisi()); ++tur) {
        // Every run starts on a PC whose sound is at full level, as the first one does: the
        // program closes the PC's sound when its bell is over, and started again on a closed
        // sound it rings at half level, where the anthem's quiet fixture stays below the
        // onset's peak and would be counted as not heard.
        sinkiAc();
        test::TestOrtami ortam(true);
        ortam.sesleriKopyala();
        QString girisYolu;
        if (t.girisDosyasi) {
            girisYolu = ortam.programKlasoru() + u"/zil/kendi-giris.wav"_s;
            if (!t.girisDosyasi(girisYolu)) {
                state.SkipWithError("the entry bell's file could not be written");
                return;
            }
        }
        // The bell's minute starts 9 s (and a different part of a second each run) from now.
        const QDateTime gercek = QDateTime::currentDateTime();
        const QDateTime zil(gercek.date(), QTime(10, 0));
        const qint64 fark = gercek.msecsTo(zil.addMSecs(-9000 - (tur * 173) % 1000));
        KaymisSaat saat(fark);
        {
            Islem islem;
            sqlCalistir(u"insert into listeler (listeAdi, aciklama, listeTipi) values ('Çizelge', '', 1)"_s);
            Recordset rs;
            adoBagla(rs, u"select ID from listeler order by ID desc"_s);
            const int liste = rs.field(0, u"ID"_s).toInt();
            sqlCalistir(
                u"insert into ayarlar (dersayarId, aktif, otoKayit, grszil, GrsSure, grsZilPath, ogrzil, OGRSure, "
                "ogrzilsure, ckszil, CksSure, anons, zilSes) values (?, 1, 0, 1, ?, ?, 1, 2, ?, 1, 2, ?, 80)"_s,
                { liste, t.grsSure, girisYolu, t.ogrzilsure, t.anons ? 1 : 0 });
            for (const QString& s : { u"10:00"_s, u"10:40"_s })
                sqlCalistir(
                    u"insert into DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) values (?, ?, 1, ?, ?, 1)"_s,
                    { liste, zil.date().dayOfWeek(), s, s == u"10:00"_s ? t.ziltip : 2 });
            islem.commit();
        }
        if (t.ziltip == 6
            && !QFile::copy(QStringLiteral(DORVALE_SOURCE_DIR "/tests/platform/sesler/video.wmv"),
                ortam.programKlasoru() + u"/zil/marssozsuz.wmv"_s)) {
            state.SkipWithError("the anthem's file could not be copied");
            return;
        }
        auto kayitci = std::make_unique<Kayitci>();
        if (!kayitci->baslat()) {
            state.SkipWithError("parec could not be started");
            return;
        }
        gstreameriIsit(); // as the program does at its start
        test::FakePrompts prompts; // answers every question at once
        DesktopShell shell;
        SesSunucusu sunucu; // the PC's volume as the program reaches it
        SunucuSesDuzeyi ses(sunucu, nullptr);
        QtMediaPlayer mediaZil(&sunucu), mediaPlayer(&sunucu), media3(&sunucu); // as the program makes them
        AnaPencereAyarlari a;
        a.cikis = [](int) {};
        a.haberPenceresi = [] {};
        a.hakkindaPenceresi = [] {};
        struct Baslangic {
            qint64 an;
            QString yol;
            bool hazirdan, tutulanAkis;
        };
        std::vector<Baslangic> baslangiclar;
        QObject::connect(&mediaZil, &QtMediaPlayer::baslatildi, [&](const QString& yol, bool hazirdan, bool tutulan) {
            baslangiclar.push_back({ simdiMs(), QFileInfo(yol).absoluteFilePath(), hazirdan, tutulan });
        });
        // When the engine called play() (the player reports Playing inside the call).
        std::vector<qint64> playAnlari;
        QObject::connect(&mediaZil, &MediaPlayer::playStateChange, [&](int durum) {
            if (durum == MediaPlayer::Playing)
                playAnlari.push_back(simdiMs());
        });
        // When each file's decode ahead was done (real ms), to tell why a bell started cold.
        std::vector<std::pair<qint64, QString>> hazirlananlar;
        QObject::connect(&mediaZil, &QtMediaPlayer::hazirlandi,
            [&](const QString& yol) { hazirlananlar.emplace_back(simdiMs(), QFileInfo(yol).absoluteFilePath()); });
        // How the bell player started the sound of the bell at `an` (real ms).
        const auto nasil = [&](qint64 an) -> std::string {
            for (const Baslangic& b : baslangiclar) {
                if (b.an < an - 300 || b.an > an + 6000)
                    continue;
                std::string s = std::string(b.hazirdan ? "prepared" : "cold")
                    + (b.tutulanAkis ? ", held stream" : ", new stream");
                for (const qint64 p : playAnlari)
                    if (p >= an - 300 && p <= b.an) { // play() reports Playing inside the call
                        s += ", play() " + std::to_string(p - an) + " ms, first samples out "
                            + std::to_string(b.an - an) + " ms after its second";
                        break;
                    }
                if (!b.hazirdan) {
                    std::string cozum = ", its decode ahead never done";
                    for (const auto& [hazirAn, yol] : hazirlananlar)
                        if (yol == b.yol && hazirAn > an - 6000) {
                            cozum = ", its decode ahead done " + std::to_string(hazirAn - an) + " ms after its second";
                            break;
                        }
                    s += cozum;
                }
                return s;
            }
            return "no start";
        };
        Uygulama uyg({ saat, prompts, shell, ses, mediaZil, mediaPlayer, media3, a, {}, false });
        if (!uyg.pencere().Form_Initialize({ 1920, 1080 }, true)) {
            state.SkipWithError("Form_Initialize refused the start");
            return;
        }
        QTimer::singleShot(0, &uyg.pencere(), &FrmMain::Form_Load);
        const qint64 bellek = yerlesikBellekKb();
        if (t.mesgulMs > 0) {
            // A long save or report on the window thread while the bell plays (a precise timer:
            // a coarse one may fire up to 5 % early, before the bell).
            const auto ms = static_cast<int>(saat.now().msecsTo(zil.addMSecs(300)));
            QTimer::singleShot(ms, Qt::PreciseTimer, &uyg.pencere(),
                [&t] { QThread::msleep(static_cast<unsigned long>(t.mesgulMs)); });
        }
        if (t.sunucuYenidenBaslar) {
            calistir(static_cast<int>(saat.now().msecsTo(zil.addSecs(-6))));
            pa->oldur();
            calistir(1000);
            if (!pa->yenidenBaslat()) {
                state.SkipWithError("the sound server could not be started again");
                return;
            }
            // The recorder went with the old server.
            kayitci = std::make_unique<Kayitci>();
            if (!kayitci->baslat()) {
                state.SkipWithError("parec could not be started");
                return;
            }
        }
        Kayitci& kayit = *kayitci;
        calistir(static_cast<int>(saat.now().msecsTo(zil.addSecs(t.bekleSaniye))));
        r.bellekMb.push_back(static_cast<double>(yerlesikBellekKb() - bellek) / 1024.0);
        const std::vector<qint64> b = kayit.baslangiclar();
        const qint64 zilGercek = zil.toMSecsSinceEpoch() - fark;
        const qint64 ogretmenGercek = zilGercek + 1000LL * (t.grsSure + t.ogrzilsure);
        // The anthem starts through the media player, seconds late: looked for further on (it
        // is the only sound of its run).
        r.giris.push_back(gecikme(b, zilGercek, 300, t.ziltip == 6 ? 6000 : 2000));
        std::printf("run %d: %s %+.0f ms (%s)", tur + 1, t.ziltip == 6 ? "anthem" : "entry", r.giris.back(),
            nasil(zilGercek).c_str());
        if (t.mesgulMs > 0) {
            r.bosluk.push_back(kayit.enUzunSessizlik(zilGercek - 300, zilGercek + 1000LL * t.grsSure - 300));
            std::printf(", longest silence in the bell %.0f ms", r.bosluk.back());
        } else if (t.ziltip != 6) { // the anthem has no teacher bell after it
            r.ogretmen.push_back(gecikme(b, ogretmenGercek));
            std::printf(", teacher %+.0f ms (%s)", r.ogretmen.back(), nasil(ogretmenGercek).c_str());
        }
        if (r.giris.back() > 9999)
            std::printf(
                ", loudest peak in the 6 s after its second %d", kayit.enYuksekTepe(zilGercek, zilGercek + 6000));
        std::printf(", memory %+.1f MB (%zu onsets)\n", r.bellekMb.back(), b.size());
        if (b.empty()) {
            // Nothing heard at all: say how the sink stood (the sound gate closes it by its
            // volume and mute).
            for (const char* ne : { "get-sink-mute", "get-sink-volume" }) {
                QProcess q;
                q.start(QStandardPaths::findExecutable(u"pactl"_s), { QString::fromLatin1(ne), u"dorvale_bench"_s });
                q.waitForFinished(5000);
                std::printf("  %s", q.readAllStandardOutput().constData());
            }
        }
        std::fflush(stdout);
    }
}

void yaz(benchmark::State& state, const char* ad, const std::vector<double>& v)
{
    if (v.empty())
        return;
    const Ozet o = ozet(v);
    state.counters[std::string(ad) + "_min_ms"] = o.min;
    state.counters[std::string(ad) + "_medyan_ms"] = o.medyan;
    state.counters[std::string(ad) + "_max_ms"] = o.max;
}

void zilTuru(benchmark::State& state, const Tur& t)
{
    Sonuclar r;
    for (auto _ : state)
        zilleriCal(state, t, r);
    yaz(state, "giris", r.giris);
    yaz(state, "ogretmen", r.ogretmen);
    if (!r.bosluk.empty())
        state.counters["bosluk_max_ms"] = ozet(r.bosluk).max;
    if (!r.bellekMb.empty())
        state.counters["bellek_max_mb"] = ozet(r.bellekMb).max;
}

void BM_ZilDuyulmaGecikmesi(benchmark::State& state)
{
    zilTuru(state, Tur {});
}
BENCHMARK(BM_ZilDuyulmaGecikmesi)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UzunSarkiZili(benchmark::State& state)
{
    Tur t;
    t.girisDosyasi = [](const QString& yol) { return sarkiYaz(yol, 6 * 60); };
    zilTuru(state, t);
}
BENCHMARK(BM_UzunSarkiZili)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AnonstanSonraOgretmen(benchmark::State& state)
{
    Tur t;
    t.anons = true;
    t.ogrzilsure = 5;
    t.bekleSaniye = 11;
    zilTuru(state, t);
}
BENCHMARK(BM_AnonstanSonraOgretmen)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MesgulPencere(benchmark::State& state)
{
    Tur t;
    t.grsSure = 5;
    t.girisDosyasi = [](const QString& yol) { return sarkiYaz(yol, 6); };
    t.mesgulMs = 3000;
    t.bekleSaniye = 7;
    zilTuru(state, t);
}
BENCHMARK(BM_MesgulPencere)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MarsVideolu(benchmark::State& state)
{
    Tur t;
    t.ziltip = 6;
    t.bekleSaniye = 7;
    zilTuru(state, t);
}
BENCHMARK(BM_MarsVideolu)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SunucuYenidenBaslayinca(benchmark::State& state)
{
    Tur t;
    t.sunucuYenidenBaslar = true;
    zilTuru(state, t);
}
BENCHMARK(BM_SunucuYenidenBaslayinca)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BosKayittanIlkZil(benchmark::State& state)
{
    // GStreamer starts once per process: only a process where it has not started yet begins
    // from an empty registry.
    if (GstIsinma::ornek().istendi()) {
        state.SkipWithError("run it alone: --benchmark_filter=BM_BosKayittanIlkZil");
        return;
    }
    static QTemporaryDir onbellek;
    qputenv("GST_REGISTRY", onbellek.filePath(u"registry.bin"_s).toLocal8Bit());
    Tur t;
    t.tur = 1;
    zilTuru(state, t);
    state.counters["kayit_olustu"] = QFileInfo::exists(onbellek.filePath(u"registry.bin"_s)) ? 1 : 0;
}
BENCHMARK(BM_BosKayittanIlkZil)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    if (!tonYaz(dosya, 0.5, { 880 })) {
        state.SkipWithError("the reference sound could not be written");
        return;
    }
    std::vector<double> v;
    for (auto _ : state) {
        Kayitci kayit;
        if (!kayit.baslat()) {
            state.SkipWithError("parec could not be started");
            return;
        }
        sinkiAc();
        calistir(800);
        // Measured as hear measures a program: from the moment its process starts. The process
        // is started directly (no helper process in between), and the sounds are 2.5 s apart,
        // so a late sound is never taken for the next one's (a match window of 15 ms before).
        const QByteArray yol = paplay.toLocal8Bit(), dosyaYolu = dosya.toLocal8Bit();
        std::vector<qint64> anlar;
        // The first start of paplay loads it from disk: a run before the counted ones.
        for (int tur = -1; tur < turSayisi(); ++tur) {
            char* argv[] = { const_cast<char*>(yol.constData()), const_cast<char*>(dosyaYolu.constData()), nullptr };
            pid_t pid = -1;
            const qint64 an = simdiMs();
            if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) {
                state.SkipWithError("paplay could not be started");
                return;
            }
            if (tur >= 0)
                anlar.push_back(an);
            calistir(2500);
            ::waitpid(pid, nullptr, 0);
        }
        const std::vector<qint64> b = kayit.baslangiclar();
        for (const qint64 an : anlar) {
            v.push_back(gecikme(b, an, 15));
            std::printf("paplay: %+.0f ms\n", v.back());
        }
    }
    const Ozet o = ozet(v);
    state.counters["min_ms"] = o.min;
    state.counters["medyan_ms"] = o.medyan;
    state.counters["max_ms"] = o.max;
}
BENCHMARK(BM_ReferansPaplay)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

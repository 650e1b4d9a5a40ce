#pragma once

#include "clock.hpp"

#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTimer>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>

namespace dorvale::test {

// The system clock shifted by a fixed offset, which a test may move: a bell's minute comes in
// a few real seconds, and the sound is measured in real time.
class KaymisSaat final : public Clock {
public:
    explicit KaymisSaat(const QDateTime& baslangic) { kur(baslangic); }
    void kur(const QDateTime& simdi) { fark_ = QDateTime::currentDateTime().msecsTo(simdi); }
    QDateTime now() const override { return QDateTime::currentDateTime().addMSecs(fark_); }

private:
    qint64 fark_;
};

// Writes a 16-bit PCM WAV of a sine tone (44.1 kHz stereo unless told).
bool sinusWavYaz(const QString& yol, double saniye, double frekans = 880.0, double genlik = 0.5, quint32 hiz = 44100,
    quint16 kanal = 2);

// Records what the private server's null sink plays (8 kHz mono, into a file, so a busy test
// thread cannot hold the recorder back) and tells when sound was heard.
class SinkKaydi {
public:
    ~SinkKaydi();
    bool baslat(); // true once the recording runs
    bool baslat(const QString& monitor); // another sink's monitor than the test sink's
    struct Ozet {
        bool duyuldu = false;
        double ilkMs = 0; // first and last sound, ms after the recording started
        double sonMs = 0;
        double enUzunSessizlikMs = 0; // the longest silence between them
    };
    Ozet ozet() const;
    // How many ms of sound are recorded so far (a moment to compare `Ozet::ilkMs` with).
    double kaydedilenMs() const;
    // The samples recorded so far (8 kHz, 16-bit mono), for a test that tells sounds apart.
    QVector<qint16> ornekler() const;

private:
    QProcess surec_;
    QString dosya_;
};

// The window's own pulse while it lives: how late a timer of `aralikMs` ever comes, outside
// the moments the test itself holds the thread (killing and starting the server).
class Nabiz {
public:
    explicit Nabiz(int aralikMs = 100)
    {
        t_.setTimerType(Qt::PreciseTimer);
        t_.setInterval(aralikMs);
        QObject::connect(&t_, &QTimer::timeout, [this] { enUzun_ = std::max(enUzun_, saat_.restart()); });
        saat_.start();
        t_.start();
    }
    // The test holds the thread for `is`: that pause is not the program's.
    void disinda(const std::function<void()>& is)
    {
        is();
        saat_.restart();
    }
    qint64 enUzunAra() const { return enUzun_; }

private:
    QTimer t_;
    QElapsedTimer saat_;
    qint64 enUzun_ = 0;
};

// A private PulseAudio server with a null sink for the whole test program, so the real
// player has an output without a sound card and without reaching the user's speakers.
// PULSE_SERVER points at it while it runs. `calisiyor()` is false where it cannot start.
class PulseSunucusu {
public:
    static PulseSunucusu& ornek(); // started on first use, stopped at exit
    bool calisiyor() const { return calisiyor_; }
    QString sunucu() const { return sunucu_; }
    QString monitor() const { return QStringLiteral("dorvale_test.monitor"); }
    // The server's process (0 when none), to stop and continue it as a stalled server.
    qint64 pid() const { return surec_ ? surec_->processId() : 0; }
    void durdur();
    // Kills the server at once (SIGKILL to the process started here), as a crash does.
    void oldur();
    // Starts a new server on the same socket (after `oldur`), as a session restarts it; true
    // once it answers.
    bool yenidenBaslat();
    // Sets the null sink's level (0..100 %) from outside, as a server restoring a stored level.
    bool sinkSeviyesi(int yuzde);
    // The null sink's level in % as the server reports it (-1 unknown).
    int sinkSeviyesi() const;
    // Another sink's level in % (-1 unknown).
    int sinkSeviyesi(const QString& sink) const;
    // The environment of a program run on this server, headless (and without the leak report
    // under the sanitizers, unless asked for).
    QProcessEnvironment programOrtami() const;
    // Runs pactl on the server (what a desktop does: load a sink, move the default output);
    // its output in `cikti`.
    bool komut(const QStringList& argumanlar, QString* cikti = nullptr) const { return pactl(argumanlar, cikti); }
    ~PulseSunucusu();

private:
    PulseSunucusu();
    bool baslat();
    bool pactl(const QStringList& argumanlar, QString* cikti = nullptr) const;
    std::unique_ptr<QProcess> surec_;
    QString klasor_;
    QString sunucu_;
    QString pulseaudio_;
    QString pactl_;
    bool calisiyor_ = false;
};

// A null sink loaded for one test, unloaded (and the test sink the default again) at its end.
class EkSink {
public:
    EkSink(PulseSunucusu& pa, const QString& ad);
    ~EkSink();
    EkSink(const EkSink&) = delete;
    EkSink& operator=(const EkSink&) = delete;
    bool yuklendi() const { return !modul_.isEmpty(); }

private:
    PulseSunucusu& pa_;
    QString modul_;
};

} // namespace dorvale::test

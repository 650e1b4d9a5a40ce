/*
 * Gives audio tests a private PulseAudio server with a null sink, and a recorder that captures
 * what is played into it. The server starts on the first call to ornek(), and on success its
 * address goes into PULSE_SERVER for this process and its children. A recording runs parec on a
 * sink's monitor and writes raw samples to a temporary file, from which the length, the samples
 * and a summary of sound and silence are read. If a tool is missing or the server does not come
 * up, starting a recording returns false.
 */
#include "sesortami.hpp"

#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtMath>
#include <algorithm>
#include <cstring>

using namespace Qt::StringLiterals;

namespace dorvale::test {

// Writes a 16-bit PCM file with the same sine in every channel. The amplitude is a fraction of
// full scale and must stay within 1, or the samples no longer fit in 16 bits.
bool sinusWavYaz(const QString& yol, double saniye, double frekans, double genlik, quint32 hiz, quint16 kanal)
{
    const quint32 kareSayisi = static_cast<quint32>(saniye * hiz);
    const quint32 veriBoyu = kareSayisi * kanal * 2;
    QFile f(yol);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    // Raw writes are needed for the tags, since streaming a char pointer would put a length in
    // front.
    s.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus the
    // samples.
    s << quint32(36 + veriBoyu);
    s.writeRawData("WAVEfmt ", 8);
    // The stream writes as many bytes as the type has, so the explicit widths are what make up the
    // 16-byte format block.
    s << quint32(16) << quint16(1) << kanal << hiz << quint32(hiz * kanal * 2) << quint16(kanal * 2) << quint16(16);
    s.writeRawData("data", 4);
    s << veriBoyu;
    for (quint32 i = 0; i < kareSayisi; ++i) {
        const auto v = static_cast<qint16>(genlik * 32767.0 * qSin(2.0 * M_PI * frekans * i / hiz));
        for (quint16 k = 0; k < kanal; ++k)
            s << v;
    }
    return s.status() == QDataStream::Ok;
}

SinkKaydi::~SinkKaydi()
{
    // The recorder has to stop before its file is removed, or it would go on writing to it.
    if (surec_.state() != QProcess::NotRunning) {
        surec_.kill();
        surec_.waitForFinished(3000);
    }
    if (!dosya_.isEmpty())
        QFile::remove(dosya_);
}

bool SinkKaydi::baslat()
{
    return baslat(PulseSunucusu::ornek().monitor());
}

bool SinkKaydi::baslat(const QString& monitor)
{
    const QString parec = QStandardPaths::findExecutable(u"parec"_s);
    PulseSunucusu& pa = PulseSunucusu::ornek();
    if (parec.isEmpty() || !pa.calisiyor())
        return false;
    // Process id and object address keep recordings that run at the same time in separate files.
    dosya_ = QDir::tempPath() + u"/dorvale-kayit-"_s + QString::number(QCoreApplication::applicationPid()) + u'-'
        + QString::number(reinterpret_cast<quintptr>(this), 16) + u".raw"_s;
    QFile::remove(dosya_);
    surec_.setStandardOutputFile(dosya_);
    surec_.start(parec,
        { u"--server="_s + pa.sunucu(), u"--raw"_s, u"--format=s16le"_s, u"--channels=1"_s, u"--rate=8000"_s,
            u"--latency-msec=10"_s, u"--device="_s + monitor });
    if (!surec_.waitForStarted(5000))
        return false;
    // Running once the first samples (silence) arrive.
    const QDeadlineTimer son(5000);
    // At 16 bytes per millisecond, 800 bytes are 50 ms of recording. The short wait for the
    // process serves as the pause between looks at the file.
    while (!son.hasExpired() && QFileInfo(dosya_).size() < 800)
        surec_.waitForFinished(20);
    return QFileInfo(dosya_).size() >= 800;
}

double SinkKaydi::kaydedilenMs() const
{
    return static_cast<double>(QFileInfo(dosya_).size()) / 16.0; // 8 kHz, 16-bit mono
}

QVector<qint16> SinkKaydi::ornekler() const
{
    QFile f(dosya_);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray veri = f.readAll();
    // Integer division drops an odd last byte, which can occur when the file is read while parec
    // is still writing.
    QVector<qint16> s(veri.size() / 2);
    std::memcpy(s.data(), veri.constData(), static_cast<size_t>(s.size()) * 2);
    return s;
}

// Judges the recording in 5 ms windows by their peak. A window starting at sample 80 begins at 10
// ms, and if it is loud the sound is taken to last until 15 ms.
SinkKaydi::Ozet SinkKaydi::ozet() const
{
    Ozet o;
    QFile f(dosya_);
    if (!f.open(QIODevice::ReadOnly))
        return o;
    const QByteArray veri = f.readAll();
    const auto* s = reinterpret_cast<const qint16*>(veri.constData());
    const qsizetype n = veri.size() / 2;
    constexpr int pencere = 40; // 5 ms at 8 kHz
    // Minus one means that no silence is being measured.
    qsizetype sessizBasi = -1;
    // An incomplete window at the end is left out, so the inner loop never reads past the samples.
    for (qsizetype i = 0; i + pencere <= n; i += pencere) {
        int tepe = 0;
        for (int j = 0; j < pencere; ++j)
            tepe = std::max(tepe, qAbs(static_cast<int>(s[i + j])));
        const double ms = static_cast<double>(i) / 8.0;
        if (tepe > 1000) {
            if (!o.duyuldu) {
                o.duyuldu = true;
                o.ilkMs = ms;
            } else if (sessizBasi >= 0) {
                // Only silence between two sounds counts. Quiet from sample 8000 until a loud
                // window at 8800 gives 800 / 8 = 100 ms; silence before the first or after the
                // last sound is not included.
                o.enUzunSessizlikMs = std::max(o.enUzunSessizlikMs, static_cast<double>(i - sessizBasi) / 8.0);
            }
            sessizBasi = -1;
            o.sonMs = ms + pencere / 8.0;
        } else if (o.duyuldu && sessizBasi < 0) {
            sessizBasi = i;
        }
    }
    return o;
}

// One server serves the whole process; it is started by the first call and stopped when static
// objects are destroyed.
PulseSunucusu& PulseSunucusu::ornek()
{
    static PulseSunucusu p;
    return p;
}

PulseSunucusu::PulseSunucusu()
{
    pulseaudio_ = QStandardPaths::findExecutable(u"pulseaudio"_s);
    pactl_ = QStandardPaths::findExecutable(u"pactl"_s);
    if (pulseaudio_.isEmpty() || pactl_.isEmpty())
        return;
    // A short folder of our own: the socket path must stay under 108 bytes.
    klasor_ = QDir::tempPath() + u"/dorvale-pa-"_s + QString::number(QCoreApplication::applicationPid());
    QDir().mkpath(klasor_);
    sunucu_ = u"unix:"_s + klasor_ + u"/native"_s;
    // The variable is set only once the server answers; otherwise the process and the folder are
    // cleaned up and the environment stays as it was.
    if (baslat())
        qputenv("PULSE_SERVER", sunucu_.toUtf8());
    else
        durdur();
}

// The server address is passed explicitly, so this works during start-up, before PULSE_SERVER is
// set. The output is handed over even when the command fails, so callers must check the result
// first.
bool PulseSunucusu::pactl(const QStringList& argumanlar, QString* cikti) const
{
    QProcess p;
    p.start(pactl_, QStringList { u"--server="_s + sunucu_ } + argumanlar);
    const bool tamam = p.waitForFinished(2000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (cikti)
        *cikti = QString::fromUtf8(p.readAllStandardOutput());
    return tamam;
}

bool PulseSunucusu::baslat()
{
    calisiyor_ = false;
    surec_ = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Runtime and home folders point into our own folder, which keeps the user's PulseAudio files
    // out of play.
    env.insert(u"XDG_RUNTIME_DIR"_s, klasor_);
    env.insert(u"HOME"_s, klasor_);
    // On a restart this process already carries the variable, so it is taken out of the server's
    // copy.
    env.remove(u"PULSE_SERVER"_s);
    surec_->setProcessEnvironment(env);
    // Nobody reads the server's output; left in pipes, it could fill them and block the server.
    surec_->setStandardOutputFile(QProcess::nullDevice());
    surec_->setStandardErrorFile(QProcess::nullDevice());
    // With -n only the modules listed here are loaded. Staying in the foreground keeps the server
    // our direct child, so its state can be watched and it can be killed, and the idle time of -1
    // keeps it alive without clients.
    surec_->start(pulseaudio_,
        { u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"--use-pid-file=no"_s, u"--disable-shm=yes"_s,
            u"--log-target=stderr"_s, u"--load=module-null-sink sink_name=dorvale_test"_s,
            u"--load=module-native-protocol-unix auth-anonymous=1 socket="_s + klasor_ + u"/native"_s,
            u"--load=module-always-sink"_s });
    if (!surec_->waitForStarted(5000))
        return false;
    // Ready when pactl can talk to it.
    const QDeadlineTimer son(10000);
    while (!son.hasExpired() && surec_->state() == QProcess::Running) {
        // One command does two jobs: its success shows that the server answers, and it makes the
        // null sink the default.
        if (pactl({ u"set-default-sink"_s, u"dorvale_test"_s })) {
            calisiyor_ = true;
            break;
        }
        surec_->waitForFinished(50); // returns early only if the server died
    }
    return calisiyor_;
}

QProcessEnvironment PulseSunucusu::programOrtami() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.insert(u"PULSE_SERVER"_s, sunucu_);
    // Options already set by the caller win; leak detection is switched off only when there are
    // none.
    if (!env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    return env;
}

// Unlike durdur(), this leaves the folder in place, so the server can come back at the same
// address.
void PulseSunucusu::oldur()
{
    if (surec_ && surec_->state() != QProcess::NotRunning) {
        surec_->kill(); // SIGKILL to our own server's process
        surec_->waitForFinished(3000);
    }
    calisiyor_ = false;
}

bool PulseSunucusu::yenidenBaslat()
{
    oldur();
    // A killed server cannot remove its socket, and the leftover file would be in the way of the
    // new one.
    QFile::remove(klasor_ + u"/native"_s);
    return baslat();
}

bool PulseSunucusu::sinkSeviyesi(int yuzde)
{
    return pactl({ u"set-sink-volume"_s, u"dorvale_test"_s, QString::number(yuzde) + u'%' });
}

int PulseSunucusu::sinkSeviyesi() const
{
    return sinkSeviyesi(u"dorvale_test"_s);
}

// Returns the percentage of the first channel listed, or -1 if the command fails or its output
// holds no percent sign.
int PulseSunucusu::sinkSeviyesi(const QString& sink) const
{
    QString cikti;
    if (!pactl({ u"get-sink-volume"_s, sink }, &cikti))
        return -1;
    // "Volume: front-left: 65536 / 100% / 0.00 dB, ..."
    const qsizetype yuzde = cikti.indexOf(u'%');
    if (yuzde < 0)
        return -1;
    // Walks back from the percent sign over the digits: in "65536 / 100%" it stops at the space
    // before 100.
    qsizetype bas = yuzde;
    while (bas > 0 && cikti.at(bas - 1).isDigit())
        --bas;
    return cikti.mid(bas, yuzde - bas).toInt();
}

// Asks the server to end and kills it only after three seconds. The folder goes last, when nothing
// uses the socket any more. A second call finds no process and does no harm, which matters because
// the destructor also runs after a failed start.
void PulseSunucusu::durdur()
{
    if (surec_ && surec_->state() != QProcess::NotRunning) {
        surec_->terminate();
        if (!surec_->waitForFinished(3000)) {
            surec_->kill();
            surec_->waitForFinished(3000);
        }
    }
    surec_.reset();
    if (!klasor_.isEmpty())
        QDir(klasor_).removeRecursively();
    calisiyor_ = false;
}

PulseSunucusu::~PulseSunucusu()
{
    durdur();
}

EkSink::EkSink(PulseSunucusu& pa, const QString& ad)
    : pa_(pa)
{
    QString cikti;
    // On success pactl prints the index of the new module; trimmed of its newline, it is the
    // handle for unloading. After a failure the handle stays empty.
    if (pa_.komut({ u"load-module"_s, u"module-null-sink"_s, u"sink_name="_s + ad }, &cikti))
        modul_ = cikti.trimmed();
}

EkSink::~EkSink()
{
    if (!modul_.isEmpty())
        pa_.komut({ u"unload-module"_s, modul_ });
    // The default sink is put back even if loading failed, so later tests play into the usual sink
    // again. The server object must outlive this one.
    pa_.komut({ u"set-default-sink"_s, u"dorvale_test"_s });
}

} // namespace dorvale::test

/*
 * Runs programs under a second account through runuser and steers them with environment variables,
 * output lines and signals. hazirla() has to succeed first, since it prepares the account and the
 * runtime folder that the later calls use. In the started copy kilitCocugu() holds an
 * InstanceGuard and prints its state; durumOku() in the parent turns those lines into properties
 * of the QProcess, which the accessors read from the last entry of `cocuklar_`. DonguOlcer
 * measures how long an event loop stands still, and kilitTutan() finds who holds a file lock.
 */
#include "ikincihesap.hpp"

#include "instanceguard.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale::test {

namespace {
// Set by guardBaslat() and read by kilitCocugu(). The first carries the data folder and also
// decides whether the child test runs or skips.
const char* const kCocukDegiskeni = "DORVALE_KILIT_COCUGU";
const char* const kIzleDegiskeni = "DORVALE_KILIT_IZLE";
const char* const kCanlilikDegiskeni = "DORVALE_KILIT_CANLILIK";
const char* const kSessizDegiskeni = "DORVALE_KILIT_SESSIZ";

// The next "DURUM:" line of `c` within `ms` (its output read so far kept in its "cikti"); the
// event loop runs meanwhile, as the program's would.
QString durumOku(QProcess* c, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        QByteArray cikti = c->property("cikti").toByteArray();
        const qsizetype son = cikti.indexOf('\n');
        // Only whole lines are taken. After "PID:41\nDUR" the pid is stored and "DUR" waits for
        // the rest of its line.
        if (son >= 0) {
            const QByteArray satir = cikti.left(son);
            c->setProperty("cikti", cikti.mid(son + 1));
            // The program's own pid, which differs from processId(): that one belongs to runuser.
            if (satir.startsWith("PID:"))
                c->setProperty("pid", satir.mid(4).toInt());
            if (satir.startsWith("YABANCI:"))
                c->setProperty("yabanci", QString::fromUtf8(satir.mid(8)));
            if (satir.startsWith("BOSLUK:"))
                c->setProperty("bosluk", std::max(c->property("bosluk").toLongLong(), satir.mid(7).toLongLong()));
            // Only this line ends the call, so whatever was printed before it is already stored in
            // the properties. Lines after it stay in "cikti" for the next call.
            if (satir.startsWith("DURUM:"))
                return QString::fromUtf8(satir.mid(6));
            continue;
        }
        // Reached only when no whole line is left, so a line already read is handled even if the
        // time is up.
        if (t.elapsed() > ms)
            return {};
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        if (c->bytesAvailable() == 0 && c->state() == QProcess::Running)
            c->waitForReadyRead(5);
        c->setProperty("cikti", cikti + c->readAllStandardOutput());
        // Gives up early once the process has ended, its pipe is drained and no whole line
        // remains.
        if (c->state() == QProcess::NotRunning && c->bytesAvailable() == 0
            && c->property("cikti").toByteArray().indexOf('\n') < 0)
            return {};
    }
}
} // namespace

const QString IkinciHesap::kAd = u"dorvaletest"_s;

IkinciHesap::IkinciHesap(const TestOrtami& ortam, QString hesap)
    : ortam_(ortam)
    , ad_(std::move(hesap))
{ }

IkinciHesap::~IkinciHesap()
{
    oldur();
    qDeleteAll(cocuklar_);
}

QString IkinciHesap::hazirla(bool yazar)
{
    // An empty result means ready; otherwise the text says what is lacking.
    if (::getuid() != 0)
        return u"a second account needs root to run programs as it"_s;
    // may race another run: checked below
    if (!::getpwnam(kAd.toLocal8Bit().constData()))
        QProcess::execute(u"useradd"_s, { u"-m"_s, kAd });
    const passwd* ilk = ::getpwnam(kAd.toLocal8Bit().constData());
    if (!ilk)
        return u"no account "_s + kAd;
    // Copied now, because the next getpwnam() may overwrite the record `ilk` points to.
    const gid_t grup = ilk->pw_gid;
    // The other account gets the same primary group, so one group permission on data/ serves both.
    // If `ad_` is `kAd`, the account exists by now and nothing is added.
    if (!::getpwnam(ad_.toLocal8Bit().constData()))
        QProcess::execute(u"useradd"_s, { u"-m"_s, u"-g"_s, QString::number(grup), ad_ });
    const passwd* p = ::getpwnam(ad_.toLocal8Bit().constData());
    if (!p)
        return u"no account "_s + ad_;
    const uid_t uid = p->pw_uid;
    const gid_t gid = p->pw_gid;
    // The second account needs search permission on these folders to reach data/ at all.
    for (const QString& k : { ortam_.kok(), ortam_.programKlasoru(), ortam_.programKlasoru() + u"/data"_s })
        ::chmod(QFile::encodeName(k).constData(), 0755);
    // Group write is what lets the account create files in data/. Without `yazar` the 0755 set
    // above leaves it reading only.
    if (yazar) {
        const QByteArray veri = QFile::encodeName(ortam_.programKlasoru() + u"/data"_s);
        if (::chown(veri.constData(), 0, grup) != 0 || ::chmod(veri.constData(), 0775) != 0)
            return u"cannot let the second account write data/"_s;
    }
    ::chmod(QFile::encodeName(ortam_.programKlasoru() + u"/data/zil.db"_s).constData(), 0644);
    calisma_ = ortam_.kok() + u"/run-"_s + ad_;
    QDir().mkpath(calisma_);
    // A runtime folder has to belong to its user with mode 0700, so root hands it over after
    // creating it.
    if (::chown(QFile::encodeName(calisma_).constData(), uid, gid) != 0)
        return u"cannot give the second account its runtime folder"_s;
    ::chmod(QFile::encodeName(calisma_).constData(), 0700);
    QProcess dene;
    // Tries the access as the account itself. A build folder closed to others is reported here,
    // not as a copy that never answers.
    dene.start(u"runuser"_s, { u"-u"_s, ad_, u"--"_s, u"test"_s, u"-x"_s, QCoreApplication::applicationFilePath() });
    if (!dene.waitForFinished(10000) || dene.exitCode() != 0)
        return u"the account cannot run this test program"_s;
    return {};
}

QString IkinciHesap::guardBaslat(bool izle, int canlilikMs, int sessizMs)
{
    auto* c = new QProcess;
    // Listed before it starts, so the destructor cleans it up however the start goes.
    cocuklar_ << c;
    c->start(u"runuser"_s,
        { u"-u"_s, ad_, u"--"_s, u"env"_s, u"QT_QPA_PLATFORM=offscreen"_s, u"XDG_RUNTIME_DIR="_s + calisma_,
            u"HOME="_s + calisma_, u"XDG_CACHE_HOME="_s + calisma_ + u"/cache"_s,
            QString::fromLatin1(kCocukDegiskeni) + u'=' + ortam_.programKlasoru() + u"/data"_s,
            QString::fromLatin1(kIzleDegiskeni) + (izle ? u"=1"_s : u"="_s),
            QString::fromLatin1(kCanlilikDegiskeni) + u'=' + QString::number(canlilikMs),
            QString::fromLatin1(kSessizDegiskeni) + u'=' + QString::number(sessizMs),
            QCoreApplication::applicationFilePath(), u"--gtest_filter=KopyaCocugu.HoldsTheGuard"_s });
    // Waits up to 20 seconds for the first state; empty means that none came.
    return durumOku(c, 20000);
}

QString IkinciHesap::sonrakiDurum(int ms)
{
    return cocuklar_.isEmpty() ? QString() : durumOku(cocuklar_.last(), ms);
}

QString IkinciHesap::yabanci() const
{
    return cocuklar_.isEmpty() ? QString() : cocuklar_.last()->property("yabanci").toString();
}

qint64 IkinciHesap::enUzunBosluk() const
{
    return cocuklar_.isEmpty() ? 0 : cocuklar_.last()->property("bosluk").toLongLong();
}

QProcess* IkinciHesap::arkadaBaslat(const QString& program, const QStringList& argumanlar, const QString& hesap)
{
    auto* c = new QProcess;
    cocuklar_.prepend(c); // the last one stays the last started copy
    // Passing `kAd` stands for this object's own account, whatever its name is; other names are
    // used as given.
    c->start(u"runuser"_s, QStringList { u"-u"_s, hesap == kAd ? ad_ : hesap, u"--"_s, program } + argumanlar);
    c->waitForStarted();
    // This program's output is not parsed for a PID line, so the stored number is that of runuser.
    c->setProperty("pid", int(c->processId()));
    return c;
}

QByteArray IkinciHesap::calistir(const QString& testAdi)
{
    QProcess c;
    // The config folder also points into the account's own runtime folder, while DORVALE_HOME is
    // the program folder shared with the test.
    c.start(u"runuser"_s,
        { u"-u"_s, ad_, u"--"_s, u"env"_s, u"QT_QPA_PLATFORM=offscreen"_s, u"XDG_RUNTIME_DIR="_s + calisma_,
            u"HOME="_s + calisma_, u"XDG_CACHE_HOME="_s + calisma_ + u"/cache"_s,
            u"XDG_CONFIG_HOME="_s + calisma_ + u"/config"_s, u"DORVALE_HOME="_s + ortam_.programKlasoru(),
            u"DORVALE_IKINCI_HESAP=1"_s, QCoreApplication::applicationFilePath(), u"--gtest_filter="_s + testAdi });
    // After a minute the run is killed and the output so far returned. The exit code is not passed
    // on, so the caller has to judge by the text.
    if (!c.waitForFinished(60000))
        c.kill();
    return c.readAllStandardOutput();
}

void IkinciHesap::durdur()
{
    // The check for a pid above 0 matters: kill() with 0 would signal the whole process group of
    // the test itself.
    if (!cocuklar_.isEmpty() && cocuklar_.last()->property("pid").toInt() > 0)
        ::kill(cocuklar_.last()->property("pid").toInt(), SIGSTOP);
}

int IkinciHesap::pid() const
{
    return cocuklar_.isEmpty() ? 0 : cocuklar_.last()->property("pid").toInt();
}

void IkinciHesap::devamEttir()
{
    if (cocuklar_.isEmpty())
        return;
    // runuser stops itself when its child stops: both go on.
    ::kill(pid_t(cocuklar_.last()->processId()), SIGCONT);
    if (cocuklar_.last()->property("pid").toInt() > 0)
        ::kill(cocuklar_.last()->property("pid").toInt(), SIGCONT);
}

void IkinciHesap::oldur()
{
    for (QProcess* c : cocuklar_) {
        const int pid = c->property("pid").toInt();
        // The program is killed first, then runuser is continued: if it is still stopped, it
        // cannot notice that its child is gone, and the wait below would run its full 10 seconds.
        if (pid > 0 && c->state() != QProcess::NotRunning) {
            ::kill(pid, SIGKILL);
            ::kill(pid_t(c->processId()), SIGCONT);
            // Cleared so that a later call, such as the one from the destructor, does not signal a
            // number the system may have given to another process.
            c->setProperty("pid", 0);
        }
        c->waitForFinished(10000);
    }
}

struct DonguOlcer::Ic {
    QTimer zamanlayici;
    QElapsedTimer son;
    qint64 enUzun = 0;
};

DonguOlcer::DonguOlcer()
    : ic_(new Ic)
{
    // A tick is due every 10 ms and restart() returns the time since the previous one. A loop
    // blocked for 300 ms therefore shows up as a gap of about 300, and an idle one as about 10.
    ic_->zamanlayici.setInterval(10);
    QObject::connect(
        &ic_->zamanlayici, &QTimer::timeout, [ic = ic_] { ic->enUzun = std::max(ic->enUzun, ic->son.restart()); });
    ic_->son.start();
    ic_->zamanlayici.start();
}

DonguOlcer::~DonguOlcer()
{
    delete ic_;
}

void DonguOlcer::sifirla()
{
    // The clock restarts too, or the next tick would bring in time from before the reset.
    ic_->son.restart();
    ic_->enUzun = 0;
}

qint64 DonguOlcer::enUzunBosluk() const
{
    // Adds the gap still running, so a call made right after blocking work counts it before the
    // timer has had a chance to fire.
    return std::max(ic_->enUzun, ic_->son.elapsed());
}

// Returns the pid of the process that holds a flock on the file, or 0 if there is no such file or
// lock.
int kilitTutan(const QString& yol)
{
    struct stat st { };
    if (::stat(QFile::encodeName(yol).constData(), &st) != 0)
        return 0;
    QFile f(u"/proc/locks"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    // /proc/locks names a file by device numbers in hex and inode in decimal: device 8:1 with
    // inode 1234 is "08:01:1234".
    const QByteArray aranan
        = QString::asprintf("%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev), static_cast<unsigned long>(st.st_ino))
              .toLatin1();
    for (const QByteArray& satir : f.readAll().split('\n')) {
        const QList<QByteArray> p = satir.simplified().split(' ');
        // In "1: FLOCK ADVISORY WRITE 812 08:01:1234 0 EOF" field 4 is the pid and field 5 the
        // file. A waiting process has "->" in field 1, so it is not taken for the holder.
        if (p.size() >= 6 && p[1] == "FLOCK" && p[5] == aranan)
            return p[4].toInt();
    }
    return 0;
}

QString programAdiylaFlock(const QString& klasor)
{
    QFile kendi(u"/proc/self/comm"_s);
    if (!kendi.open(QIODevice::ReadOnly))
        return {};
    // The kernel names a process after the file it was started from, so flock run through this
    // link carries the same name as this test program. The trim removes the newline that ends
    // comm.
    const QString yol = klasor + u'/' + QString::fromLocal8Bit(kendi.readAll().trimmed());
    QFile::link(u"/usr/bin/flock"_s, yol);
    return yol;
}

void kilitCocugu()
{
    const QByteArray veri = qgetenv(kCocukDegiskeni);
    // The test is also met in ordinary runs, where the variable is not set.
    if (veri.isEmpty())
        GTEST_SKIP() << "run by a test of two accounts only";
    InstanceGuard guard(u"DorvaleTest"_s, QString::fromLocal8Bit(veri));
    if (const int ms = qEnvironmentVariableIntValue(kCanlilikDegiskeni); ms > 0)
        guard.setCanlilikSuresi(ms);
    const InstanceGuard::Durum d = guard.durum();
    // The timer can fire only once an event loop runs further down.
    if (const int ms = qEnvironmentVariableIntValue(kSessizDegiskeni); ms > 0)
        QTimer::singleShot(ms, &guard, [&guard] { guard.setDuyulur(false); });
    // DURUM comes last because the parent stops reading there; the pid and YABANCI must already
    // have arrived.
    std::printf("PID:%d\nYABANCI:%s\nDURUM:%s\n", static_cast<int>(::getpid()),
        guard.yabanciKilit().toUtf8().constData(),
        d == InstanceGuard::Durum::Ilk ? "Ilk"
            : d == InstanceGuard::Durum::AyniKullanici
            ? "AyniKullanici"
            : ("BaskaKullanici:" + guard.baskaKullanici().toStdString()).c_str());
    // Standard output is a pipe here and fully buffered. Without the flush the parent would wait
    // until its time limit.
    std::fflush(stdout);
    if (qgetenv(kIzleDegiskeni) == "1") {
        auto yaz = [&guard](const char* durum) {
            const std::string ad = guard.baskaKullanici().toStdString();
            // Same form as the first report: "Ilk" stands alone, other states are followed by a
            // colon and the account name.
            std::printf("DURUM:%s%s\n", durum, std::strcmp(durum, "Ilk") == 0 ? "" : (":" + ad).c_str());
            std::fflush(stdout);
        };
        QObject::connect(&guard, &InstanceGuard::devralindi, [&] { yaz("Ilk"); });
        QObject::connect(&guard, &InstanceGuard::geriCekildi, [&] { yaz("BaskaKullanici"); });
        QObject::connect(&guard, &InstanceGuard::sahipDegisti, [&] { yaz("BaskaKullanici"); });
        guard.setDenemeAraligi(20);
        // The longest its window thread goes without its event loop, told when it grows.
        DonguOlcer olcer;
        qint64 soylenen = 0;
        QTimer bosluk;
        QObject::connect(&bosluk, &QTimer::timeout, [&] {
            // Printed only when the longest gap grows, which keeps the pipe quiet; the parent
            // keeps the largest value it has read.
            if (olcer.enUzunBosluk() > soylenen) {
                soylenen = olcer.enUzunBosluk();
                std::printf("BOSLUK:%lld\n", static_cast<long long>(soylenen));
                std::fflush(stdout);
            }
        });
        bosluk.start(100);
        QEventLoop().exec(); // until the test kills it
    }
    // Without watching, a copy that is not the first returns here and ends after its one report.
    if (d == InstanceGuard::Durum::Ilk)
        QEventLoop().exec(); // it rings (and renews its sign) until the test kills it
}

} // namespace dorvale::test

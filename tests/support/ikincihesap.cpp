#include "ikincihesap.hpp"

#include "instanceguard.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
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
const char* const kCocukDegiskeni = "DORVALE_KILIT_COCUGU";
const char* const kIzleDegiskeni = "DORVALE_KILIT_IZLE";

// The next "DURUM:" line of `c` within `ms` (its output read so far kept in its "cikti").
QString durumOku(QProcess* c, int ms)
{
    QElapsedTimer t;
    t.start();
    for (;;) {
        QByteArray cikti = c->property("cikti").toByteArray();
        const qsizetype son = cikti.indexOf('\n');
        if (son >= 0) {
            const QByteArray satir = cikti.left(son);
            c->setProperty("cikti", cikti.mid(son + 1));
            if (satir.startsWith("PID:"))
                c->setProperty("pid", satir.mid(4).toInt());
            if (satir.startsWith("DURUM:"))
                return QString::fromUtf8(satir.mid(6));
            continue;
        }
        const qint64 kalan = ms - t.elapsed();
        if (kalan <= 0 || !c->waitForReadyRead(int(kalan)))
            return {};
        c->setProperty("cikti", cikti + c->readAllStandardOutput());
    }
}
} // namespace

const QString IkinciHesap::kAd = u"dorvaletest"_s;

IkinciHesap::IkinciHesap(const TestOrtami& ortam)
    : ortam_(ortam)
{ }

IkinciHesap::~IkinciHesap()
{
    oldur();
    qDeleteAll(cocuklar_);
}

QString IkinciHesap::hazirla()
{
    if (::getuid() != 0)
        return u"a second account needs root to run programs as it"_s;
    if (!::getpwnam(kAd.toLocal8Bit().constData()))
        QProcess::execute(u"useradd"_s, { u"-m"_s, kAd }); // may race another run: checked below
    const passwd* p = ::getpwnam(kAd.toLocal8Bit().constData());
    if (!p)
        return u"no account "_s + kAd;
    for (const QString& k : { ortam_.kok(), ortam_.programKlasoru(), ortam_.programKlasoru() + u"/data"_s })
        ::chmod(QFile::encodeName(k).constData(), 0755);
    ::chmod(QFile::encodeName(ortam_.programKlasoru() + u"/data/zil.db"_s).constData(), 0644);
    calisma_ = ortam_.kok() + u"/run-ikinci"_s;
    QDir().mkpath(calisma_);
    if (::chown(QFile::encodeName(calisma_).constData(), p->pw_uid, p->pw_gid) != 0)
        return u"cannot give the second account its runtime folder"_s;
    ::chmod(QFile::encodeName(calisma_).constData(), 0700);
    QProcess dene;
    dene.start(u"runuser"_s, { u"-u"_s, kAd, u"--"_s, u"test"_s, u"-x"_s, QCoreApplication::applicationFilePath() });
    if (!dene.waitForFinished(10000) || dene.exitCode() != 0)
        return u"the account cannot run this test program"_s;
    return {};
}

QString IkinciHesap::guardBaslat(bool izle)
{
    auto* c = new QProcess;
    cocuklar_ << c;
    c->start(u"runuser"_s,
        { u"-u"_s, kAd, u"--"_s, u"env"_s, u"QT_QPA_PLATFORM=offscreen"_s, u"XDG_RUNTIME_DIR="_s + calisma_,
            u"HOME="_s + calisma_, u"XDG_CACHE_HOME="_s + calisma_ + u"/cache"_s,
            QString::fromLatin1(kCocukDegiskeni) + u'=' + ortam_.programKlasoru() + u"/data"_s,
            QString::fromLatin1(kIzleDegiskeni) + (izle ? u"=1"_s : u"="_s), QCoreApplication::applicationFilePath(),
            u"--gtest_filter=KopyaCocugu.HoldsTheGuard"_s });
    return durumOku(c, 20000);
}

QString IkinciHesap::sonrakiDurum(int ms)
{
    return cocuklar_.isEmpty() ? QString() : durumOku(cocuklar_.last(), ms);
}

QProcess* IkinciHesap::arkadaBaslat(const QString& program, const QStringList& argumanlar)
{
    auto* c = new QProcess;
    cocuklar_.prepend(c); // the last one stays the last started copy
    c->start(u"runuser"_s, QStringList { u"-u"_s, kAd, u"--"_s, program } + argumanlar);
    c->waitForStarted();
    c->setProperty("pid", int(c->processId()));
    return c;
}

QByteArray IkinciHesap::calistir(const QString& testAdi)
{
    QProcess c;
    c.start(u"runuser"_s,
        { u"-u"_s, kAd, u"--"_s, u"env"_s, u"QT_QPA_PLATFORM=offscreen"_s, u"XDG_RUNTIME_DIR="_s + calisma_,
            u"HOME="_s + calisma_, u"XDG_CACHE_HOME="_s + calisma_ + u"/cache"_s,
            u"XDG_CONFIG_HOME="_s + calisma_ + u"/config"_s, u"DORVALE_HOME="_s + ortam_.programKlasoru(),
            u"DORVALE_IKINCI_HESAP=1"_s, QCoreApplication::applicationFilePath(), u"--gtest_filter="_s + testAdi });
    if (!c.waitForFinished(60000))
        c.kill();
    return c.readAllStandardOutput();
}

void IkinciHesap::oldur()
{
    for (QProcess* c : cocuklar_) {
        const int pid = c->property("pid").toInt();
        if (pid > 0 && c->state() != QProcess::NotRunning) {
            ::kill(pid, SIGKILL);
            c->setProperty("pid", 0);
        }
        c->waitForFinished(10000);
    }
}

int kilitTutan(const QString& yol)
{
    struct stat st { };
    if (::stat(QFile::encodeName(yol).constData(), &st) != 0)
        return 0;
    QFile f(u"/proc/locks"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray aranan
        = QString::asprintf("%02x:%02x:%lu", major(st.st_dev), minor(st.st_dev), static_cast<unsigned long>(st.st_ino))
              .toLatin1();
    for (const QByteArray& satir : f.readAll().split('\n')) {
        const QList<QByteArray> p = satir.simplified().split(' ');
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
    const QString yol = klasor + u'/' + QString::fromLocal8Bit(kendi.readAll().trimmed());
    QFile::link(u"/usr/bin/flock"_s, yol);
    return yol;
}

void kilitCocugu()
{
    const QByteArray veri = qgetenv(kCocukDegiskeni);
    if (veri.isEmpty())
        GTEST_SKIP() << "run by a test of two accounts only";
    InstanceGuard guard(u"DorvaleTest"_s, QString::fromLocal8Bit(veri));
    const InstanceGuard::Durum d = guard.durum();
    std::printf("PID:%d\nDURUM:%s\n", static_cast<int>(::getpid()),
        d == InstanceGuard::Durum::Ilk ? "Ilk"
            : d == InstanceGuard::Durum::AyniKullanici
            ? "AyniKullanici"
            : ("BaskaKullanici:" + guard.baskaKullanici().toStdString()).c_str());
    std::fflush(stdout);
    if (qgetenv(kIzleDegiskeni) == "1") {
        auto yaz = [&guard](const char* durum) {
            const std::string ad = guard.baskaKullanici().toStdString();
            std::printf("DURUM:%s%s\n", durum, std::strcmp(durum, "Ilk") == 0 ? "" : (":" + ad).c_str());
            std::fflush(stdout);
        };
        QObject::connect(&guard, &InstanceGuard::devralindi, [&] { yaz("Ilk"); });
        QObject::connect(&guard, &InstanceGuard::geriCekildi, [&] { yaz("BaskaKullanici"); });
        QObject::connect(&guard, &InstanceGuard::sahipDegisti, [&] { yaz("BaskaKullanici"); });
        guard.setDenemeAraligi(20);
        QEventLoop().exec(); // until the test kills it
    }
    if (d == InstanceGuard::Durum::Ilk)
        ::pause(); // until the test kills it
}

} // namespace dorvale::test

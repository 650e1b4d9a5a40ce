#include "ikincihesap.hpp"

#include "instanceguard.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace dorvale::test {

namespace {
const char* const kCocukDegiskeni = "DORVALE_KILIT_COCUGU";
}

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

QString IkinciHesap::guardBaslat()
{
    auto* c = new QProcess;
    cocuklar_ << c;
    c->start(u"runuser"_s,
        { u"-u"_s, kAd, u"--"_s, u"env"_s, u"QT_QPA_PLATFORM=offscreen"_s, u"XDG_RUNTIME_DIR="_s + calisma_,
            u"HOME="_s + calisma_, u"XDG_CACHE_HOME="_s + calisma_ + u"/cache"_s,
            QString::fromLatin1(kCocukDegiskeni) + u'=' + ortam_.programKlasoru() + u"/data"_s,
            QCoreApplication::applicationFilePath(), u"--gtest_filter=KopyaCocugu.HoldsTheGuard"_s });
    QString durum;
    QByteArray cikti;
    while (durum.isEmpty() && c->waitForReadyRead(20000)) {
        cikti += c->readAllStandardOutput();
        for (const QByteArray& satir : cikti.split('\n')) {
            if (satir.startsWith("PID:"))
                c->setProperty("pid", satir.mid(4).toInt());
            if (satir.startsWith("DURUM:"))
                durum = QString::fromUtf8(satir.mid(6));
        }
    }
    return durum;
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
    if (d == InstanceGuard::Durum::Ilk)
        ::pause(); // until the test kills it
}

} // namespace dorvale::test

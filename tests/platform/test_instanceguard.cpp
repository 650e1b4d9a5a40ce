// One running copy per user, and the hand-over of a second start.
#include "instanceguard.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using dorvale::InstanceGuard;

namespace {

class KopyaTest : public dorvale::test::OrtamliTest { };

TEST_F(KopyaTest, SecondCopyIsNotFirstAndAsksTheFirstToShow)
{
    InstanceGuard ilk(u"DorvaleTest"_s);
    ASSERT_TRUE(ilk.ilkKopya());
    EXPECT_TRUE(ilk.ilkKopya()); // asking again changes nothing
    QSignalSpy goster(&ilk, &InstanceGuard::gosterIstendi);

    InstanceGuard ikinci(u"DorvaleTest"_s);
    EXPECT_FALSE(ikinci.ilkKopya());
    EXPECT_TRUE(ikinci.digerineGoster());
    ASSERT_TRUE(goster.wait(5000));
    EXPECT_EQ(goster.count(), 1);

    // Another program name on another program folder is another copy (the folder's lock is
    // the folder's, whatever the name).
    InstanceGuard baska(u"TivrelTest"_s, ortam.kok() + u"/baska/data"_s);
    EXPECT_TRUE(baska.ilkKopya());
}

TEST_F(KopyaTest, AfterTheFirstEndsTheNextStartIsFirst)
{
    {
        InstanceGuard ilk(u"DorvaleTest"_s);
        ASSERT_TRUE(ilk.ilkKopya());
    }
    InstanceGuard sonraki(u"DorvaleTest"_s);
    EXPECT_TRUE(sonraki.ilkKopya());
    QSignalSpy goster(&sonraki, &InstanceGuard::gosterIstendi);
    InstanceGuard ikinci(u"DorvaleTest"_s);
    EXPECT_FALSE(ikinci.ilkKopya());
    EXPECT_TRUE(ikinci.digerineGoster());
    EXPECT_TRUE(goster.wait(5000));
}

TEST_F(KopyaTest, LeftoversOfACrashedCopyDoNotBlock)
{
    // A crashed copy leaves its lock (with a pid that no longer runs) and its socket file.
    const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    ASSERT_FALSE(run.isEmpty());
    {
        QFile kilit(run + u"/DorvaleTest.lock"_s);
        ASSERT_TRUE(kilit.open(QIODevice::WriteOnly));
        kilit.write("2147483646\nDorvale\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        QFile soket(run + u"/DorvaleTest.socket"_s);
        ASSERT_TRUE(soket.open(QIODevice::WriteOnly));
        // the lock files of earlier versions beside the data: one emptied by a power cut,
        // one rewritten by another account
        QFile bos(ortam.programKlasoru() + u"/data/DorvaleTest.lock"_s);
        ASSERT_TRUE(bos.open(QIODevice::WriteOnly));
        QFile yazilmis(ortam.programKlasoru() + u"/data/Dorvale.lock"_s);
        ASSERT_TRUE(yazilmis.open(QIODevice::WriteOnly));
        yazilmis.write("1\nDorvale\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    InstanceGuard ilk(u"DorvaleTest"_s);
    ASSERT_TRUE(ilk.ilkKopya());
    QSignalSpy goster(&ilk, &InstanceGuard::gosterIstendi);
    InstanceGuard ikinci(u"DorvaleTest"_s);
    EXPECT_FALSE(ikinci.ilkKopya());
    EXPECT_TRUE(ikinci.digerineGoster());
    EXPECT_TRUE(goster.wait(5000));
}

TEST_F(KopyaTest, NoFirstCopyNoDelivery)
{
    InstanceGuard yalniz(u"DorvaleTest"_s);
    EXPECT_FALSE(yalniz.digerineGoster());
}

TEST_F(KopyaTest, ACleanEndLeavesNoLockHeldAndNoSocketBehind)
{
    QString soket;
    {
        InstanceGuard ilk(u"DorvaleTest"_s);
        ASSERT_TRUE(ilk.ilkKopya());
        soket = ilk.soketYolu();
        EXPECT_TRUE(QFileInfo::exists(soket));
        EXPECT_EQ(ilk.klasorKilidiYolu(), ortam.programKlasoru() + u"/data"_s);
    }
    EXPECT_FALSE(QFileInfo::exists(soket));
    InstanceGuard sonraki(u"DorvaleTest"_s);
    EXPECT_TRUE(sonraki.ilkKopya());
    // nothing of the program folder was written for the locks
    EXPECT_EQ(QDir(ortam.programKlasoru() + u"/data"_s).entryList(QDir::Files), QStringList { u"zil.db"_s });
}

// The lock follows no link: a data folder that is a link is not entered, the program folder
// is locked instead, and nothing behind the link changes.
TEST_F(KopyaTest, ALinkedDataFolderIsNotFollowed)
{
    const QString hedef = ortam.kok() + u"/baskasinin"_s;
    QDir().mkpath(hedef);
    const QString veri = ortam.kok() + u"/app2/data"_s;
    QDir().mkpath(ortam.kok() + u"/app2"_s);
    ASSERT_TRUE(QFile::link(hedef, veri));
    InstanceGuard ilk(u"DorvaleTest"_s, veri);
    ASSERT_EQ(ilk.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(ilk.klasorKilidiYolu(), ortam.kok() + u"/app2"_s);
    EXPECT_TRUE(QDir(hedef).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", (ortam.kok() + u"/run2"_s).toUtf8());
    QDir().mkpath(ortam.kok() + u"/run2"_s);
    InstanceGuard ikinci(u"DorvaleTest"_s, veri);
    EXPECT_EQ(ikinci.durum(), InstanceGuard::Durum::AyniKullanici);
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
}

// Two users logged in on one PC, one program folder: one copy rings. Another user's copy is
// told whose copy runs; the same user from another session is the same user.
TEST_F(KopyaTest, OneCopyPerProgramFolderWhoeverRunsIt)
{
    const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    InstanceGuard ilk(u"DorvaleTest"_s);
    ASSERT_EQ(ilk.durum(), InstanceGuard::Durum::Ilk);

    // Another session: another runtime folder, the same program folder.
    const QString baskaOturum = ortam.kok() + u"/run2"_s;
    QDir().mkpath(baskaOturum);
    qputenv("XDG_RUNTIME_DIR", baskaOturum.toUtf8());
    {
        InstanceGuard ayni(u"DorvaleTest"_s);
        EXPECT_EQ(ayni.durum(), InstanceGuard::Durum::AyniKullanici);
    }

    // Another program folder: a copy of its own.
    {
        InstanceGuard baskaKlasor(u"DorvaleTest"_s, ortam.kok() + u"/baska/data"_s);
        EXPECT_EQ(baskaKlasor.durum(), InstanceGuard::Durum::Ilk);
    }

    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
}

// ---- a second account on the same program folder

const char* const kCocukDegiskeni = "DORVALE_KILIT_COCUGU";
const QString kIkinciHesap = u"dorvaletest"_s;

// Run as the second account by the test below: takes the guard of the program folder named
// in the environment, says what it found and its pid, and holds the lock until killed.
TEST(KopyaCocugu, HoldsTheGuard)
{
    const QByteArray veri = qgetenv(kCocukDegiskeni);
    if (veri.isEmpty())
        GTEST_SKIP() << "run by IkiHesap only";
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

class IkiHesap : public dorvale::test::OrtamliTest {
protected:
    void SetUp() override
    {
        if (::getuid() != 0)
            GTEST_SKIP() << "a second account needs root to run programs as it";
        if (!::getpwnam(kIkinciHesap.toLocal8Bit().constData()))
            QProcess::execute(u"useradd"_s, { u"-m"_s, kIkinciHesap }); // may race another run: checked below
        const passwd* p = ::getpwnam(kIkinciHesap.toLocal8Bit().constData());
        if (!p)
            GTEST_SKIP() << "no account " << kIkinciHesap.toStdString();
        uid_ = p->pw_uid;
        // The folder as on a school PC: readable by everyone, data/ writable by its owner only.
        for (const QString& k : { ortam.kok(), ortam.programKlasoru(), ortam.programKlasoru() + u"/data"_s })
            ::chmod(QFile::encodeName(k).constData(), 0755);
        ::chmod(QFile::encodeName(ortam.programKlasoru() + u"/data/zil.db"_s).constData(), 0644);
        calisma_ = ortam.kok() + u"/run-ikinci"_s;
        QDir().mkpath(calisma_);
        ::chown(QFile::encodeName(calisma_).constData(), p->pw_uid, p->pw_gid);
        ::chmod(QFile::encodeName(calisma_).constData(), 0700);
        QProcess dene;
        dene.start(u"runuser"_s, { u"-u"_s, kIkinciHesap, u"--"_s, u"test"_s, u"-x"_s, programYolu() });
        if (!dene.waitForFinished(10000) || dene.exitCode() != 0)
            GTEST_SKIP() << "the account cannot run this test program";
    }
    void TearDown() override
    {
        for (QProcess* c : cocuklar_) {
            if (c->property("pid").toInt() > 0)
                ::kill(c->property("pid").toInt(), SIGKILL);
            c->waitForFinished(5000);
            delete c;
        }
    }
    static QString programYolu() { return QCoreApplication::applicationFilePath(); }

    // Starts the guard as the second account; returns what it found (and keeps it running
    // while it holds the lock).
    QString ikinciBaslat()
    {
        auto* c = new QProcess;
        cocuklar_ << c;
        c->start(u"runuser"_s,
            { u"-u"_s, kIkinciHesap, u"--"_s, u"env"_s, u"QT_QPA_PLATFORM=offscreen"_s,
                u"XDG_RUNTIME_DIR="_s + calisma_, u"HOME="_s + calisma_,
                u"DORVALE_KILIT_COCUGU="_s + ortam.programKlasoru() + u"/data"_s, programYolu(),
                u"--gtest_filter=KopyaCocugu.HoldsTheGuard"_s });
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
    void ikinciyiOldur()
    {
        for (QProcess* c : cocuklar_) {
            const int pid = c->property("pid").toInt();
            if (pid > 0 && c->state() != QProcess::NotRunning) {
                ::kill(pid, SIGKILL);
                c->setProperty("pid", 0);
                c->waitForFinished(10000);
            }
        }
    }

    uid_t uid_ = 0;
    QString calisma_;
    QList<QProcess*> cocuklar_;
};

// Two accounts, one program folder: the one that starts first rings, also when it is the
// account that cannot write data/; when a copy is killed the next start of either account
// rings. No lock file of the folder decides anything.
TEST_F(IkiHesap, OneCopyPerProgramFolderWhicheverAccountStartsFirstAfterAKill)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    ASSERT_EQ(ikinciBaslat(), u"Ilk"_s); // the account that cannot write data/ starts first
    {
        InstanceGuard sahip(u"DorvaleTest"_s);
        EXPECT_EQ(sahip.durum(), InstanceGuard::Durum::BaskaKullanici);
        EXPECT_EQ(sahip.baskaKullanici(), kIkinciHesap);
    }
    ikinciyiOldur(); // kill -9: no clean end
    InstanceGuard sahip(u"DorvaleTest"_s);
    ASSERT_EQ(sahip.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(ikinciBaslat(), u"BaskaKullanici:root"_s);
    sahip.birak();
    EXPECT_EQ(ikinciBaslat(), u"Ilk"_s);
    // the data folder holds what it held: the database, no lock file
    EXPECT_EQ(QDir(veri).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { u"zil.db"_s });
}

} // namespace

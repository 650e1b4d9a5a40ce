// One running copy per user, and the hand-over of a second start.
#include "ikincihesap.hpp"
#include "instanceguard.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <pwd.h>
#include <sys/file.h>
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

// ---- this user's own lock

// Without a runtime folder of the user's own (su, runuser, some automatic log-ins) the lock
// never goes to the shared /tmp, where another account could place it first and hold it:
// the copy starts, takes its lock in a folder of its own, and says what it found.
TEST_F(KopyaTest, TheUsersLockNeverLivesInAFolderOthersCanPlaceItIn)
{
    const QString ortak = ortam.kok() + u"/ortak-tmp"_s; // stands in for /tmp
    QDir().mkpath(ortak);
    ::chmod(QFile::encodeName(ortak).constData(), 01777);
    const QString kendi = ortam.kok() + u"/kendi-run"_s;
    QDir().mkpath(kendi);
    ::chmod(QFile::encodeName(kendi).constData(), 0700);
    const QString bag = ortam.kok() + u"/run-bag"_s;
    ASSERT_TRUE(QFile::link(kendi, bag));
    const QString acik = ortam.kok() + u"/run-acik"_s;
    QDir().mkpath(acik);
    ::chmod(QFile::encodeName(acik).constData(), 0755);

    // Another account's lock, held, in every place an earlier version may have looked.
    QList<int> tutulanlar;
    for (const QString& k : { ortak, kendi, acik }) {
        const int fd = ::open(QFile::encodeName(k + u"/DorvaleTest.lock"_s).constData(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
        tutulanlar << fd;
    }
    const QByteArray eskiTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(ortak));
    const struct {
        const char* ad;
        std::optional<QString> calisma; // nullopt: XDG_RUNTIME_DIR unset
        bool soylenir;
    } durumlar[] = {
        { "unset", std::nullopt, false },
        { "a link to a private folder", bag, true },
        { "open to others", acik, true },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if (d.calisma)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(*d.calisma));
        else
            qunsetenv("XDG_RUNTIME_DIR");
        InstanceGuard guard(u"DorvaleTest"_s, ortam.kok() + u"/app-"_s + QString::fromLatin1(d.ad) + u"/data"_s);
        EXPECT_EQ(guard.durum(), InstanceGuard::Durum::Ilk);
        const QString yol = guard.kilitYolu();
        EXPECT_FALSE(yol.isEmpty());
        for (const QString& k : { ortak, kendi, acik, QDir::tempPath() })
            EXPECT_FALSE(yol.startsWith(k + u'/')) << yol.toStdString();
        EXPECT_TRUE(yol.startsWith(ortam.kok() + u"/cache/"_s)) << yol.toStdString();
        EXPECT_EQ(guard.kullaniciKilidiSorunu().contains(u"XDG_RUNTIME_DIR"_s), d.soylenir)
            << guard.kullaniciKilidiSorunu().toStdString();
        if (d.calisma) {
            EXPECT_TRUE(guard.kullaniciKilidiSorunu().contains(*d.calisma));
        }
        // a later start of the same user still finds this copy
        InstanceGuard ikinci(u"DorvaleTest"_s, ortam.kok() + u"/app-"_s + QString::fromLatin1(d.ad) + u"/data"_s);
        EXPECT_EQ(ikinci.durum(), InstanceGuard::Durum::AyniKullanici);
    }
    for (int fd : tutulanlar)
        ::close(fd);
    if (eskiTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", eskiTmp);
}

// A lock file in the user's runtime folder that belongs to another account (only root can
// place one there) is not taken, not changed, and named.
TEST_F(KopyaTest, ALockFileOfAnotherOwnerIsRefused)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "only root can give a file to another account";
    const QString yol = qEnvironmentVariable("XDG_RUNTIME_DIR") + u"/DorvaleTest.lock"_s;
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fchown(fd, 65534, 65534), 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    InstanceGuard guard(u"DorvaleTest"_s);
    EXPECT_EQ(guard.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_TRUE(guard.kullaniciKilidiSorunu().contains(yol)) << guard.kullaniciKilidiSorunu().toStdString();
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(yol).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_size, 0);
    ::close(fd);
}

// ---- a process that is not this program holds the folder's lock

bool kilitTutuyor(qint64 pid)
{
    QFile f(u"/proc/locks"_s);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(" " + QByteArray::number(pid) + " ");
}

// `flock <program folder>/data sleep`, by any account that can read the folder, never keeps
// the bells from ringing; the holder is named, and the program folder's own lock still
// keeps a second copy from ringing beside the first.
TEST_F(KopyaTest, AForeignHolderOfTheFoldersLockIsNamedAndPassedOver)
{
    QProcess tutucu;
    tutucu.start(u"flock"_s, { u"-n"_s, u"-o"_s, ortam.programKlasoru() + u"/data"_s, u"sleep"_s, u"30"_s });
    ASSERT_TRUE(tutucu.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(kilitTutuyor(tutucu.processId()), 5000);
    InstanceGuard guard(u"DorvaleTest"_s);
    EXPECT_EQ(guard.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_TRUE(guard.yabanciKilit().contains(u"\"flock\""_s)) << guard.yabanciKilit().toStdString();
    EXPECT_TRUE(guard.yabanciKilit().contains(QString::number(tutucu.processId())))
        << guard.yabanciKilit().toStdString();
    EXPECT_EQ(guard.klasorKilidiYolu(), ortam.programKlasoru());

    // When the other process lets go, the ringing copy takes the data folder's lock as well.
    guard.setDenemeAraligi(20);
    tutucu.kill();
    tutucu.waitForFinished();
    QTRY_COMPARE_WITH_TIMEOUT(guard.klasorKilidiYolu(), ortam.programKlasoru() + u"/data"_s, 5000);
}

// ---- a second account on the same program folder

TEST(KopyaCocugu, HoldsTheGuard)
{
    dorvale::test::kilitCocugu();
}

class IkiHesap : public dorvale::test::OrtamliTest {
protected:
    void SetUp() override
    {
        if (const QString neden = ikinci.hazirla(); !neden.isEmpty())
            GTEST_SKIP() << neden.toStdString();
    }
    dorvale::test::IkinciHesap ikinci { ortam };
};

// Two accounts, one program folder: the one that starts first rings, also when it is the
// account that cannot write data/; when a copy is killed the next start of either account
// rings. No lock file of the folder decides anything.
TEST_F(IkiHesap, OneCopyPerProgramFolderWhicheverAccountStartsFirstAfterAKill)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    ASSERT_EQ(ikinci.guardBaslat(), u"Ilk"_s); // the account that cannot write data/ starts first
    {
        InstanceGuard sahip(u"DorvaleTest"_s);
        EXPECT_EQ(sahip.durum(), InstanceGuard::Durum::BaskaKullanici);
        EXPECT_EQ(sahip.baskaKullanici(), dorvale::test::IkinciHesap::kAd);
    }
    ikinci.oldur(); // kill -9: no clean end
    InstanceGuard sahip(u"DorvaleTest"_s);
    ASSERT_EQ(sahip.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(ikinci.guardBaslat(), u"BaskaKullanici:root"_s);
    sahip.birak();
    EXPECT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
    // the data folder holds what it held: the database, no lock file
    EXPECT_EQ(QDir(veri).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { u"zil.db"_s });
}

// A copy refused because another account's copy rings keeps trying and takes over as soon
// as that copy ends, however it ends.
TEST_F(IkiHesap, TheWaitingCopyTakesOverWhenTheOtherAccountsCopyEnds)
{
    ASSERT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
    InstanceGuard bekleyen(u"DorvaleTest"_s);
    bekleyen.setDenemeAraligi(20);
    ASSERT_EQ(bekleyen.durum(), InstanceGuard::Durum::BaskaKullanici);
    QSignalSpy devir(&bekleyen, &InstanceGuard::devralindi);
    EXPECT_FALSE(devir.wait(300));
    ikinci.oldur();
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_EQ(devir.count(), 1);
    EXPECT_EQ(bekleyen.durum(), InstanceGuard::Durum::Ilk);
    // now the other account's next start is the one that waits
    EXPECT_EQ(ikinci.guardBaslat(), u"BaskaKullanici:root"_s);
}

// A plain `flock` by the second account on data/ while a copy of this program of that
// account rings: the next copy of the other account finds the program folder's lock held by
// that copy, and waits, so one copy rings.
TEST_F(IkiHesap, APlainLockOnDataLeavesOneCopyRinging)
{
    QProcess tutucu;
    tutucu.start(u"runuser"_s,
        { u"-u"_s, dorvale::test::IkinciHesap::kAd, u"--"_s, u"flock"_s, u"-n"_s, ortam.programKlasoru() + u"/data"_s,
            u"sleep"_s, u"3"_s });
    ASSERT_TRUE(tutucu.waitForStarted());
    QThread::msleep(500);
    ASSERT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
    InstanceGuard sahip(u"DorvaleTest"_s);
    sahip.setDenemeAraligi(20);
    EXPECT_EQ(sahip.durum(), InstanceGuard::Durum::BaskaKullanici);
    EXPECT_EQ(sahip.baskaKullanici(), dorvale::test::IkinciHesap::kAd);
    // When the plain lock ends, data/ is free while the other account's copy still rings:
    // the waiting copy goes on waiting.
    QSignalSpy devir(&sahip, &InstanceGuard::devralindi);
    ASSERT_TRUE(tutucu.waitForFinished(10000));
    EXPECT_FALSE(devir.wait(500));
    EXPECT_EQ(sahip.durum(), InstanceGuard::Durum::BaskaKullanici);
    ikinci.oldur();
    EXPECT_TRUE(devir.wait(5000));
}

// ---- a holder started under this program's name

// Holds the locks of data/ and of the program folder with `flock` started under this
// program's name: `flock -o data/ <same> -o <folder> sleep`.
QStringList ikiKilit(const QString& flock, const QString& programKlasoru)
{
    return { u"-n"_s, u"-o"_s, programKlasoru + u"/data"_s, flock, u"-n"_s, u"-o"_s, programKlasoru, u"sleep"_s,
        u"20"_s };
}

bool ikisiTutuluyor(const QString& programKlasoru)
{
    return dorvale::test::kilitTutan(programKlasoru + u"/data"_s) > 0 && dorvale::test::kilitTutan(programKlasoru) > 0;
}

void ikisiniBirak(const QString& programKlasoru)
{
    for (const QString& yol : { programKlasoru + u"/data"_s, programKlasoru }) {
        if (const int pid = dorvale::test::kilitTutan(yol); pid > 0)
            ::kill(pid, SIGKILL);
    }
}

// A process's name is only what it was started under: a pupil's `flock` through a link named
// as the program, holding both folders' locks, never silences the bells, whichever account
// starts it; it is named.
TEST_F(IkiHesap, AHolderStartedUnderTheProgramsNameIsNamedAndPassedOver)
{
    const QString flock = dorvale::test::programAdiylaFlock(ortam.kok());
    const QString ad = QFileInfo(flock).fileName();
    // by the second account, against this account's copy (which may look at the holder)
    ikinci.arkadaBaslat(flock, ikiKilit(flock, ortam.programKlasoru()));
    QTRY_VERIFY_WITH_TIMEOUT(ikisiTutuluyor(ortam.programKlasoru()), 5000);
    {
        InstanceGuard guard(u"DorvaleTest"_s);
        EXPECT_EQ(guard.durum(), InstanceGuard::Durum::Ilk);
        EXPECT_TRUE(
            guard.yabanciKilit().contains(u"\""_s + ad + u"\" (kullanıcı: "_s + dorvale::test::IkinciHesap::kAd))
            << guard.yabanciKilit().toStdString();
    }
    ikisiniBirak(ortam.programKlasoru());
    QTRY_VERIFY_WITH_TIMEOUT(!ikisiTutuluyor(ortam.programKlasoru()), 5000);

    // by this account, against the second account's copy (which cannot look at this
    // account's processes)
    QProcess tutucu;
    tutucu.start(flock, ikiKilit(flock, ortam.programKlasoru()));
    ASSERT_TRUE(tutucu.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ikisiTutuluyor(ortam.programKlasoru()), 5000);
    EXPECT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
    ikisiniBirak(ortam.programKlasoru());
    tutucu.waitForFinished();
}

// A foreign lock on data/ and on the program folder: both accounts' copies ring past it.
// When it ends, one copy takes the locks and the other steps back: one rings from then on.
TEST_F(IkiHesap, WhenAForeignLockOnBothFoldersEndsOneCopyRings)
{
    QProcess tutucu;
    tutucu.start(u"flock"_s, ikiKilit(u"flock"_s, ortam.programKlasoru()));
    ASSERT_TRUE(tutucu.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(ikisiTutuluyor(ortam.programKlasoru()), 5000);
    InstanceGuard bu(u"DorvaleTest"_s);
    bu.setDenemeAraligi(20);
    ASSERT_EQ(bu.durum(), InstanceGuard::Durum::Ilk);
    ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);
    QSignalSpy geri(&bu, &InstanceGuard::geriCekildi);

    ikisiniBirak(ortam.programKlasoru());
    tutucu.waitForFinished();
    // The other account's copy says when it steps back; this one signals it.
    const QString oteki = ikinci.sonrakiDurum(3000);
    QTest::qWait(300);
    const bool buCalar = bu.durum() == InstanceGuard::Durum::Ilk;
    const bool otekiCalar = oteki.isEmpty() || oteki == u"Ilk"_s;
    EXPECT_NE(buCalar, otekiCalar) << "this copy: " << buCalar << ", the other: " << oteki.toStdString();
    if (buCalar) {
        EXPECT_EQ(oteki, u"BaskaKullanici:root"_s);
        EXPECT_EQ(geri.count(), 0);
    } else {
        EXPECT_EQ(geri.count(), 1);
        EXPECT_EQ(bu.baskaKullanici(), dorvale::test::IkinciHesap::kAd);
    }
    // and it stays so
    EXPECT_EQ(ikinci.sonrakiDurum(300), QString());
    EXPECT_EQ(bu.durum() == InstanceGuard::Durum::Ilk, buCalar);

    // The one that rings ends (kill -9 for the other account's): the other rings again.
    QSignalSpy devir(&bu, &InstanceGuard::devralindi);
    if (buCalar) {
        bu.birak();
        EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
    } else {
        ikinci.oldur();
        EXPECT_TRUE(devir.wait(5000));
        EXPECT_EQ(bu.durum(), InstanceGuard::Durum::Ilk);
    }
}

// Another account cannot look at this account's processes: a holder of both locks started
// under the program's name that answers the program's question itself is still not taken for
// the program, whatever it hands over, even with the program's own file mapped in.
TEST_F(IkiHesap, AHolderAnsweringForItselfIsNotTakenForTheProgram)
{
    const QString ad = QFileInfo(dorvale::test::programAdiylaFlock(ortam.kok())).fileName();
    const QString taklit = ortam.kok() + u"/taklit/"_s + ad;
    QDir().mkpath(QFileInfo(taklit).absolutePath());
    ASSERT_TRUE(QFile::link(u"/usr/bin/python3"_s, taklit));
    const QString betik = uR"(
import array, fcntl, mmap, os, socket, sys
kilitler = []
for yol in sys.argv[1:3]:
    fd = os.open(yol, os.O_RDONLY)
    fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
    kilitler.append(fd)
if sys.argv[3] == "eslemli":
    esleme = mmap.mmap(os.open(sys.argv[4], os.O_RDONLY), 0, prot=mmap.PROT_READ)
s = socket.socket(socket.AF_UNIX)
s.bind("\0dorvale.kopya.%d" % os.getpid())
s.listen(4)
print("hazir", flush=True)
while True:
    c, _ = s.accept()
    if sys.argv[3] != "sessiz":
        fds = [os.open("/proc/self/maps", os.O_RDONLY), os.open("/proc/self/auxv", os.O_RDONLY)]
        c.sendmsg([b"k"], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))])
        for f in fds:
            os.close(f)
    c.close()
)"_s;
    for (const char* tur : { "kendi", "eslemli", "sessiz" }) {
        SCOPED_TRACE(tur);
        QProcess tutucu;
        tutucu.start(taklit,
            { u"-c"_s, betik, ortam.programKlasoru() + u"/data"_s, ortam.programKlasoru(), QString::fromLatin1(tur),
                QCoreApplication::applicationFilePath() });
        ASSERT_TRUE(tutucu.waitForReadyRead(10000)) << tutucu.readAllStandardError().toStdString();
        ASSERT_TRUE(ikisiTutuluyor(ortam.programKlasoru()));
        EXPECT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
        ikinci.oldur();
        tutucu.kill();
        tutucu.waitForFinished();
    }
}

} // namespace

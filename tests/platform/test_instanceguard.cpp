// One running copy per user, and the hand-over of a second start.
#include "hesaphakki.hpp"
#include "ikincihesap.hpp"
#include "instanceguard.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QElapsedTimer>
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
#include <sys/wait.h>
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
        // while it rings, its life sign stands in data/, naming this process
        QFile isaret(ilk.nabizYolu());
        ASSERT_TRUE(isaret.open(QIODevice::ReadOnly));
        EXPECT_TRUE(isaret.readAll().startsWith(QByteArray::number(::getpid()) + ' '));
    }
    EXPECT_FALSE(QFileInfo::exists(soket));
    // nothing of the locks or the life sign stays in the program folder
    EXPECT_EQ(
        QDir(ortam.programKlasoru() + u"/data"_s).entryList(QDir::Files | QDir::Hidden), QStringList { u"zil.db"_s });
    InstanceGuard sonraki(u"DorvaleTest"_s);
    EXPECT_TRUE(sonraki.ilkKopya());
}

// A data folder that is a link (to a larger disk, a shared folder) is the folder it points
// to: the lock and the sign are kept there, and nothing is left beside the link. Another
// session of the same user waits for this copy.
TEST_F(KopyaTest, ALinkedDataFolderIsLockedAndSignedWhereItPoints)
{
    const QString hedef = ortam.kok() + u"/baska-disk"_s;
    QDir().mkpath(hedef);
    const QString veri = ortam.kok() + u"/app2/data"_s;
    QDir().mkpath(ortam.kok() + u"/app2"_s);
    ASSERT_TRUE(QFile::link(hedef, veri));
    InstanceGuard ilk(u"DorvaleTest"_s, veri);
    ASSERT_EQ(ilk.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(dorvale::test::kilitTutan(hedef), ::getpid());
    EXPECT_TRUE(QFileInfo::exists(hedef + u"/DorvaleTest.canli"_s));
    EXPECT_EQ(QDir(ortam.kok() + u"/app2"_s).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"data"_s });
    const QString run = qEnvironmentVariable("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", (ortam.kok() + u"/run2"_s).toUtf8());
    QDir().mkpath(ortam.kok() + u"/run2"_s);
    {
        InstanceGuard ikinci(u"DorvaleTest"_s, veri);
        EXPECT_EQ(ikinci.durum(), InstanceGuard::Durum::BaskaKullanici);
        EXPECT_TRUE(ikinci.ayniKullanicininKopyasi());
    }
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
    ilk.birak();
    EXPECT_TRUE(QDir(hedef).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// Two users logged in on one PC, one program folder: one copy rings. Another user's copy is
// told whose copy runs; the same user from another session waits for it as any other copy
// (and takes over when it ends).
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
        ayni.setDenemeAraligi(20);
        EXPECT_EQ(ayni.durum(), InstanceGuard::Durum::BaskaKullanici);
        EXPECT_TRUE(ayni.ayniKullanicininKopyasi());
        QSignalSpy devir(&ayni, &InstanceGuard::devralindi);
        ilk.birak();
        EXPECT_TRUE(devir.wait(5000));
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

// ---- who may keep a copy from ringing: the data folder's write rights, by the kernel's word

TEST(YazmaHakki, TheFoldersBitsJudgeTheAccountTheKernelListsForTheProcess)
{
    // data/ of user 1000, group 50
    struct stat klasor { };
    klasor.st_uid = 1000;
    klasor.st_gid = 50;
    const struct {
        const char* ad;
        mode_t mod;
        const char* status; // the lines of /proc/<pid>/status that count
        bool yazar;
    } durumlar[] = {
        { "root", 0755, "Uid:\t0\t0\t0\t0\nGid:\t0\t0\t0\t0\nGroups:\t\n", true },
        { "the owner", 0755, "Uid:\t1000\t1000\t1000\t1000\nGid:\t100\t100\t100\t100\nGroups:\t100\n", true },
        { "the owner of a read-only folder", 0555, "Uid:\t1000\t1000\t1000\t1000\nGid:\t100\t100\t100\t100\n", false },
        { "the owner, where only others may write", 0507, "Uid:\t1000\t1000\t1000\t1000\nGid:\t50\t50\t50\t50\n",
            false },
        { "a member by its own group", 0775, "Uid:\t1001\t1001\t1001\t1001\nGid:\t50\t50\t50\t50\nGroups:\t\n", true },
        { "a member by a supplementary group", 0775,
            "Uid:\t1001\t1001\t1001\t1001\nGid:\t100\t100\t100\t100\nGroups:\t7 50 \n", true },
        { "a member where the group may only read", 0755,
            "Uid:\t1001\t1001\t1001\t1001\nGid:\t100\t100\t100\t100\nGroups:\t50\n", false },
        { "a member, where only others may write", 0757,
            "Uid:\t1001\t1001\t1001\t1001\nGid:\t100\t100\t100\t100\nGroups:\t50\n", false },
        { "anyone else", 0775, "Uid:\t1002\t1002\t1002\t1002\nGid:\t100\t100\t100\t100\nGroups:\t100\n", false },
        { "anyone, in a folder open to all", 0777, "Uid:\t1002\t1002\t1002\t1002\nGid:\t100\t100\t100\t100\n", true },
        { "a pupil's program run with the owner's file rights", 0755,
            "Uid:\t1002\t1000\t1000\t1000\nGid:\t100\t100\t100\t100\n", false },
        { "a pupil's program run with root's rights", 0755, "Uid:\t1002\t0\t0\t0\nGid:\t100\t0\t0\t0\n", false },
        { "the owner's program that took a pupil's file rights", 0755,
            "Uid:\t1000\t1000\t1000\t1002\nGid:\t100\t100\t100\t100\n", false },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        klasor.st_mode = S_IFDIR | d.mod;
        const std::optional<dorvale::Hesap> h = dorvale::hesapOku(QByteArray("Name:\tx\nUmask:\t0022\n") + d.status);
        ASSERT_TRUE(h.has_value());
        EXPECT_EQ(dorvale::yazabilir(*h, klasor), d.yazar);
    }
    // what cannot be read is no account
    EXPECT_FALSE(dorvale::hesapOku("Name:\tx\nUid:\t1000\t1000\n").has_value());
    EXPECT_FALSE(dorvale::hesapOku("Uid:\t1000\t1000\t1000\t1000\nGid:\tx\t1\t1\t1\n").has_value());
    // and this process reads as itself
    const std::optional<dorvale::Hesap> ben = dorvale::islemHesabi(::getpid());
    ASSERT_TRUE(ben.has_value());
    EXPECT_EQ(ben->gercekUid, ::getuid());
    EXPECT_EQ(ben->dosyaGid, ::getegid());
}

bool kilitTutuyor(qint64 pid)
{
    QFile f(u"/proc/locks"_s);
    return f.open(QIODevice::ReadOnly) && f.readAll().contains(" " + QByteArray::number(pid) + " ");
}

// `flock <program folder>/data sleep` by an account that may write the data (here this
// one): it may be a copy just starting, so the copy waits, but it shows no life, and after
// the time allowed the copy rings and names it. When it lets go, the copy takes the lock.
TEST_F(KopyaTest, AHolderThatMayWriteButShowsNoLifeIsPassedOverAfterTheTimeAllowed)
{
    QProcess tutucu;
    tutucu.start(u"flock"_s, { u"-n"_s, u"-o"_s, ortam.programKlasoru() + u"/data"_s, u"sleep"_s, u"30"_s });
    ASSERT_TRUE(tutucu.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(kilitTutuyor(tutucu.processId()), 5000);
    InstanceGuard guard(u"DorvaleTest"_s);
    guard.setCanlilikSuresi(800);
    guard.setDenemeAraligi(20);
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(guard.durum(), InstanceGuard::Durum::BaskaKullanici);
    EXPECT_TRUE(guard.ayniKullanicininKopyasi());
    QSignalSpy devir(&guard, &InstanceGuard::devralindi);
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_GE(t.elapsed(), 700);
    EXPECT_EQ(guard.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(guard.devirNedeni(), InstanceGuard::Devir::Yanitsiz);
    EXPECT_TRUE(guard.yabanciKilit().contains(u"\"flock\""_s)) << guard.yabanciKilit().toStdString();
    EXPECT_TRUE(guard.yabanciKilit().contains(QString::number(tutucu.processId())))
        << guard.yabanciKilit().toStdString();
    EXPECT_FALSE(guard.kilitTutuluyor());
    EXPECT_TRUE(QFileInfo::exists(guard.nabizYolu())); // it rings, and says so to other copies

    tutucu.kill();
    tutucu.waitForFinished();
    QTRY_VERIFY_WITH_TIMEOUT(guard.kilitTutuluyor(), 5000);
    EXPECT_TRUE(guard.yabanciKilit().isEmpty());
    EXPECT_EQ(devir.count(), 1);
}

// A sign keeps a copy from ringing only when the kernel vouches for it: the process it names
// still runs (the same start time: a number used again by a later process is another
// process; a process killed and not yet reaped has ended), runs as the account that owns the
// file, and that account may write the folder; and its time is not ahead of now. A live copy
// of this same account, in another session, is waited for as any other.
TEST_F(KopyaTest, ALifeSignCountsOnlyForALiveProcessOfAnAccountThatMayWrite)
{
    QProcess sahip; // a process of this account, which may write data/
    sahip.start(u"sleep"_s, { u"30"_s });
    ASSERT_TRUE(sahip.waitForStarted());
    const int pid = int(sahip.processId());
    const quint64 baslama = dorvale::baslamaZamani(pid);
    ASSERT_NE(baslama, 0u);
    const pid_t zombi = ::fork(); // ends at once, and is reaped only at the end of the test
    if (zombi == 0)
        ::_exit(0);
    ASSERT_GT(zombi, 0);
    QTRY_VERIFY_WITH_TIMEOUT(dorvale::anaIsParcacigi(zombi).bitti, 5000);
    const quint64 zombiBaslama = dorvale::baslamaZamani(zombi);
    ASSERT_NE(zombiBaslama, 0u);
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    const struct {
        const char* ad;
        int pid;
        quint64 baslama;
        std::optional<uint> dosyaSahibi;
        int yasSn; // how long ago it was written (negative: ahead of now)
        InstanceGuard::Durum beklenen;
    } durumlar[] = {
        { "a live copy of this account", pid, baslama, std::nullopt, 0, InstanceGuard::Durum::BaskaKullanici },
        { "written long ago by a live copy", pid, baslama, std::nullopt, 3600, InstanceGuard::Durum::BaskaKullanici },
        { "its number used again by a later process", pid, baslama + 1, std::nullopt, 0, InstanceGuard::Durum::Ilk },
        { "a process that has ended", 2147483646, 1, std::nullopt, 0, InstanceGuard::Durum::Ilk },
        { "a process killed and not yet reaped", zombi, zombiBaslama, std::nullopt, 0, InstanceGuard::Durum::Ilk },
        { "dated ahead of now", pid, baslama, std::nullopt, -600, InstanceGuard::Durum::Ilk },
        { "a file of another account than the process's", pid, baslama, 65534u, 0, InstanceGuard::Durum::Ilk },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        if (d.dosyaSahibi && ::getuid() != 0)
            continue; // only root can give a file to another account
        const QString yol = veri + u"/DorvaleTest.canli"_s;
        QFile::remove(yol);
        {
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::number(d.pid) + ' ' + QByteArray::number(d.baslama) + " baska\n");
        }
        const QByteArray y = QFile::encodeName(yol);
        if (d.dosyaSahibi) {
            ASSERT_EQ(::chown(y.constData(), *d.dosyaSahibi, *d.dosyaSahibi), 0);
        }
        timespec zaman[2] {};
        ::clock_gettime(CLOCK_REALTIME, &zaman[0]);
        zaman[0].tv_sec -= d.yasSn;
        zaman[1] = zaman[0];
        ASSERT_EQ(::utimensat(AT_FDCWD, y.constData(), zaman, 0), 0);
        InstanceGuard guard(u"DorvaleTest"_s);
        EXPECT_EQ(guard.durum(), d.beklenen);
        if (d.beklenen == InstanceGuard::Durum::BaskaKullanici) {
            EXPECT_TRUE(guard.ayniKullanicininKopyasi());
        }
    }
    sahip.kill();
    sahip.waitForFinished();
    ::waitpid(zombi, nullptr, 0);
}

// ---- a second account on the same program folder

TEST(KopyaCocugu, HoldsTheGuard)
{
    dorvale::test::kilitCocugu();
}

class IkiHesap : public dorvale::test::OrtamliTest {
protected:
    void hazirla(bool yazar = false)
    {
        if (const QString neden = ikinci.hazirla(yazar); !neden.isEmpty())
            GTEST_SKIP() << neden.toStdString();
    }
    void SetUp() override { hazirla(); }
    dorvale::test::IkinciHesap ikinci { ortam };
};

class IkiYazar : public IkiHesap {
protected:
    void SetUp() override { hazirla(true); }
};

// A pupil's real copy rings because nobody else was logged in. A staff copy (this account,
// which may write data/) starts: it rings at once and names the pupil's copy; the pupil's copy
// steps back, and rings again when the staff copy ends. Nothing of the locks or signs stays
// in data/.
TEST_F(IkiHesap, APupilsRingingCopyStepsBackWhenAStaffCopyStarts)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);
    dorvale::test::DonguOlcer olcer;
    {
        InstanceGuard sahip(u"DorvaleTest"_s);
        sahip.setDenemeAraligi(20);
        EXPECT_EQ(sahip.durum(), InstanceGuard::Durum::Ilk);
        EXPECT_TRUE(sahip.yabanciKilit().contains(u"kullanıcı: "_s + dorvale::test::IkinciHesap::kAd))
            << sahip.yabanciKilit().toStdString();
        olcer.sifirla();
        EXPECT_EQ(ikinci.sonrakiDurum(5000), u"BaskaKullanici:root"_s);
        EXPECT_EQ(ikinci.sonrakiDurum(300), QString()); // and it stays so
        EXPECT_EQ(sahip.durum(), InstanceGuard::Durum::Ilk);
        EXPECT_LT(olcer.enUzunBosluk(), 100);
    }
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
    ikinci.oldur();
    EXPECT_EQ(
        QDir(veri).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList { u"zil.db"_s });
}

// A staff copy rings: a pupil's copy that starts waits for it, and takes over as soon as it
// ends, however it ends.
TEST_F(IkiYazar, TheWaitingCopyTakesOverWhenTheOtherAccountsCopyEnds)
{
    ASSERT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
    InstanceGuard bekleyen(u"DorvaleTest"_s);
    bekleyen.setDenemeAraligi(20);
    ASSERT_EQ(bekleyen.durum(), InstanceGuard::Durum::BaskaKullanici);
    EXPECT_EQ(bekleyen.baskaKullanici(), dorvale::test::IkinciHesap::kAd);
    QSignalSpy devir(&bekleyen, &InstanceGuard::devralindi);
    EXPECT_FALSE(devir.wait(300));
    ikinci.oldur(); // kill -9: no clean end, its sign stays behind
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_EQ(devir.count(), 1);
    EXPECT_EQ(bekleyen.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(bekleyen.devirNedeni(), InstanceGuard::Devir::Kapandi);
    // now the other account's next start is the one that waits
    EXPECT_EQ(ikinci.guardBaslat(), u"BaskaKullanici:root"_s);
}

// A staff copy that rings is stopped (Ctrl+Z, a debugger, a frozen session): within the time
// allowed the waiting copy rings and says why. When the stopped copy goes on, it finds the
// other's sign and steps back: one copy rings.
TEST_F(IkiYazar, AStoppedCopyIsPassedOverAndStepsBackWhenItGoesOn)
{
    ASSERT_EQ(ikinci.guardBaslat(true, 2000), u"Ilk"_s);
    InstanceGuard bekleyen(u"DorvaleTest"_s);
    bekleyen.setCanlilikSuresi(1500);
    bekleyen.setDenemeAraligi(20);
    ASSERT_EQ(bekleyen.durum(), InstanceGuard::Durum::BaskaKullanici);
    QSignalSpy devir(&bekleyen, &InstanceGuard::devralindi);
    EXPECT_FALSE(devir.wait(2500)); // a live copy is waited for, however long
    dorvale::test::DonguOlcer olcer;
    ikinci.durdur();
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_EQ(bekleyen.devirNedeni(), InstanceGuard::Devir::Yanitsiz);
    EXPECT_EQ(bekleyen.baskaKullanici(), dorvale::test::IkinciHesap::kAd);
    EXPECT_TRUE(bekleyen.yabanciKilit().contains(u"yaşam belirtisi göstermiyor"_s))
        << bekleyen.yabanciKilit().toStdString();
    ikinci.devamEttir();
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"BaskaKullanici:root"_s);
    EXPECT_EQ(ikinci.sonrakiDurum(500), QString());
    EXPECT_EQ(bekleyen.durum(), InstanceGuard::Durum::Ilk);
    EXPECT_EQ(devir.count(), 1);
    EXPECT_LT(olcer.enUzunBosluk(), 100);
    // and the other rings again when this one ends
    bekleyen.birak();
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
}

// Two copies that may write, both held back by a holder that shows no life: when the time
// allowed ends, both pass it over, and one of them rings.
TEST_F(IkiYazar, TwoCopiesPassingOverTheSameHolderSettleOnOne)
{
    QProcess tutucu;
    tutucu.start(u"flock"_s, { u"-n"_s, u"-o"_s, ortam.programKlasoru() + u"/data"_s, u"sleep"_s, u"30"_s });
    ASSERT_TRUE(tutucu.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(kilitTutuyor(tutucu.processId()), 5000);
    ASSERT_EQ(ikinci.guardBaslat(true, 800), u"BaskaKullanici:root"_s);
    InstanceGuard bu(u"DorvaleTest"_s);
    bu.setCanlilikSuresi(800);
    bu.setDenemeAraligi(20);
    ASSERT_EQ(bu.durum(), InstanceGuard::Durum::BaskaKullanici);
    // the other account's last word within three seconds
    QString oteki = u"BaskaKullanici"_s;
    for (QString s = ikinci.sonrakiDurum(3000); !s.isEmpty(); s = ikinci.sonrakiDurum(1000))
        oteki = s;
    const bool buCalar = bu.durum() == InstanceGuard::Durum::Ilk;
    const bool otekiCalar = oteki == u"Ilk"_s;
    EXPECT_NE(buCalar, otekiCalar) << "this copy: " << buCalar << ", the other: " << oteki.toStdString();
    tutucu.kill();
    tutucu.waitForFinished();
}

// A pupil (`nobody`, who may only read the folder) holds the data folder's lock with anything
// it likes: `flock` started under the program's name, a program that maps the program's own
// file over its entry point and hands its real memory map to whoever asks, one that listens
// under the name copies were once asked on and never accepts. The school's copy (an ordinary
// account that may write data/) rings at once, names the holder, and its window thread never
// waits on it.
TEST_F(IkiYazar, APupilsHolderNeverKeepsTheSchoolsCopyFromRingingWhateverItRuns)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    const QString flock = dorvale::test::programAdiylaFlock(ortam.kok());
    const QString taklit = ortam.kok() + u"/taklit/"_s + QFileInfo(flock).fileName();
    QDir().mkpath(QFileInfo(taklit).absolutePath());
    ASSERT_TRUE(QFile::link(u"/usr/bin/python3"_s, taklit));
    ::chmod(QFile::encodeName(ortam.kok() + u"/taklit"_s).constData(), 0755);
    const QString betik = uR"(
import array, ctypes, fcntl, os, socket, struct, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY)
fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
if sys.argv[2] == "eslemli":
    auxv = open("/proc/self/auxv", "rb").read()
    giris = dict(struct.iter_unpack("QQ", auxv))[9]
    libc = ctypes.CDLL(None, use_errno=True)
    libc.mmap.restype = ctypes.c_void_p
    libc.mmap.argtypes = [ctypes.c_void_p, ctypes.c_size_t, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_long]
    dosya = os.open(sys.argv[3], os.O_RDONLY)
    if libc.mmap(giris & ~4095, 4096, 5, 0x12, dosya, 0) != giris & ~4095:
        sys.exit(3)
s = socket.socket(socket.AF_UNIX)
s.bind("\0dorvale.kopya.%d" % os.getpid())
s.listen(0)
while True:
    if sys.argv[2] == "eslemli":
        c, _ = s.accept()
        fds = [os.open("/proc/self/maps", os.O_RDONLY), os.open("/proc/self/auxv", os.O_RDONLY)]
        c.sendmsg([b"k"], [(socket.SOL_SOCKET, socket.SCM_RIGHTS, array.array("i", fds))])
        for f in fds:
            os.close(f)
        c.close()
    else:
        time.sleep(3600)
)"_s;
    struct Tutucu {
        const char* ad;
        QString program;
        QStringList argumanlar;
        QString gorunen; // the name it is shown under
    };
    const Tutucu tutucular[] = {
        { "flock under the program's name", flock, { u"-n"_s, u"-o"_s, veri, u"sleep"_s, u"60"_s },
            QFileInfo(flock).fileName() },
        { "the program's file over its entry point", taklit,
            { u"-c"_s, betik, veri, u"eslemli"_s, QCoreApplication::applicationFilePath() },
            QFileInfo(taklit).fileName() },
        { "listens and never accepts", taklit, { u"-c"_s, betik, veri, u"sessiz"_s }, QFileInfo(taklit).fileName() },
    };
    for (const Tutucu& t : tutucular) {
        SCOPED_TRACE(t.ad);
        ikinci.arkadaBaslat(t.program, t.argumanlar, u"nobody"_s);
        QTRY_VERIFY_WITH_TIMEOUT(dorvale::test::kilitTutan(veri) > 0, 10000);
        const int tutan = dorvale::test::kilitTutan(veri);
        ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);
        EXPECT_TRUE(ikinci.yabanci().contains(u"(kullanıcı: nobody, işlem no: "_s + QString::number(tutan)))
            << ikinci.yabanci().toStdString();
        EXPECT_TRUE(ikinci.yabanci().contains(u"yazma izni olmayan"_s)) << ikinci.yabanci().toStdString();
        EXPECT_TRUE(ikinci.yabanci().startsWith(u"\""_s + t.gorunen + u"\""_s)) << ikinci.yabanci().toStdString();
        EXPECT_EQ(ikinci.sonrakiDurum(1500), QString()); // it goes on ringing
        EXPECT_LT(ikinci.enUzunBosluk(), 100);
        ::kill(tutan, SIGKILL);
        ikinci.oldur();
        QTRY_VERIFY_WITH_TIMEOUT(dorvale::test::kilitTutan(veri) == 0, 5000);
    }
}

// ---- several other accounts, none of them root

struct IkiKopya {
    const char* ad;
    bool bag; // data/ is a link to a folder elsewhere
    bool yazar; // both accounts may write the data
};

class IkiBaskaHesap : public dorvale::test::OrtamliTest, public ::testing::WithParamInterface<IkiKopya> { };

// Two copies of two accounts that are not root, on one program folder: two staff accounts
// whose data/ is a link to a folder they may write, or two pupils' accounts that may only
// read it. The first rings and the second waits for it (and stays waiting); the lock and the
// sign are where the link points; when the first ends, the second rings.
TEST_P(IkiBaskaHesap, OneOfTwoCopiesRingsAndTheOtherTakesOverWhenItEnds)
{
    const IkiKopya d = GetParam();
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    const QString hedef = ortam.kok() + u"/baska-disk"_s;
    if (d.bag) {
        ASSERT_TRUE(QDir().rename(veri, hedef));
        ASSERT_TRUE(QFile::link(hedef, veri));
    }
    dorvale::test::IkinciHesap birinci(ortam);
    dorvale::test::IkinciHesap ikinci(ortam, u"dorvaletest2"_s);
    for (auto* h : { &birinci, &ikinci })
        if (const QString neden = h->hazirla(d.yazar); !neden.isEmpty())
            GTEST_SKIP() << neden.toStdString();
    ASSERT_EQ(birinci.guardBaslat(true), u"Ilk"_s);
    EXPECT_EQ(ikinci.guardBaslat(true), u"BaskaKullanici:"_s + birinci.ad());
    // Both go on as they are.
    EXPECT_EQ(ikinci.sonrakiDurum(1500), QString());
    EXPECT_EQ(birinci.sonrakiDurum(100), QString());
    const QString kilitli = d.bag ? hedef : veri;
    EXPECT_EQ(dorvale::test::kilitTutan(kilitli), birinci.pid());
    EXPECT_EQ(QFileInfo::exists(kilitli + u"/DorvaleTest.canli"_s), d.yazar);
    EXPECT_EQ(QDir(ortam.programKlasoru()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { u"data"_s });

    birinci.oldur(); // kill -9
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
    EXPECT_LT(ikinci.enUzunBosluk(), 100);
}

INSTANTIATE_TEST_SUITE_P(Hesaplar, IkiBaskaHesap,
    ::testing::Values(IkiKopya { "StaffWithALinkedDataFolder", true, true }, IkiKopya { "Pupils", false, false }),
    [](const ::testing::TestParamInfo<IkiKopya>& i) { return std::string(i.param.ad); });

// A staff account's copy rings and stops (a frozen session) where no copy can leave a sign:
// data/ is full, or mounted read-only, or a folder stands at the sign's name. The waiting
// copy cannot tell the stopped copy that it rings, so it never passes it over (two copies
// would ring when it goes on); when the stopped copy is killed, the waiting copy rings.
TEST_F(IkiYazar, ACopyThatCannotLeaveASignNeverRingsPastALiveHolder)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    const passwd* p = ::getpwnam(dorvale::test::IkinciHesap::kAd.toLocal8Bit().constData());
    ASSERT_NE(p, nullptr);
    const QString secenek = u"mode=0775,gid="_s + QString::number(p->pw_gid);
    const struct {
        const char* ad;
        QString baglama; // mount options of a small file system over data/; empty: none
        bool klasor; // a folder at the sign's name
    } durumlar[] = {
        { "full", u"size=64k,"_s + secenek, false },
        { "read-only", u"ro,"_s + secenek, false },
        { "a folder at the sign's name", {}, true },
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        bool bagli = false;
        if (!d.baglama.isEmpty()) {
            if (QProcess::execute(u"mount"_s, { u"-t"_s, u"tmpfs"_s, u"-o"_s, d.baglama, u"tmpfs"_s, veri }) != 0) {
                std::printf("skipped: cannot mount a file system over data/\n");
                continue;
            }
            bagli = true;
            // Filled to its last block.
            QFile dolgu(veri + u"/dolgu"_s);
            if (dolgu.open(QIODevice::WriteOnly))
                while (dolgu.write(QByteArray(4096, 'x')) > 0 && dolgu.flush()) { }
        }
        if (d.klasor) {
            ASSERT_TRUE(QDir().mkpath(veri + u"/DorvaleTest.canli"_s));
        }
        ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);
        ikinci.durdur();
        {
            InstanceGuard bekleyen(u"DorvaleTest"_s);
            bekleyen.setCanlilikSuresi(500);
            bekleyen.setDenemeAraligi(20);
            ASSERT_EQ(bekleyen.durum(), InstanceGuard::Durum::BaskaKullanici);
            QSignalSpy devir(&bekleyen, &InstanceGuard::devralindi);
            EXPECT_FALSE(devir.wait(2500)) << bekleyen.yabanciKilit().toStdString();
            ikinci.oldur();
            ASSERT_TRUE(devir.count() > 0 || devir.wait(5000));
            EXPECT_EQ(bekleyen.devirNedeni(), InstanceGuard::Devir::Kapandi);
        }
        if (bagli)
            QProcess::execute(u"umount"_s, { veri });
        QDir(veri + u"/DorvaleTest.canli"_s).removeRecursively();
    }
}

// A pupil's copy holds the lock; a staff copy rang past it and is killed (kill -9); another
// staff copy waits. The pupil's copy waits one more look, so the staff copy that waited rings
// and the pupil's never sounds a bell in between.
TEST_F(IkiYazar, APupilsCopyLetsAWaitingStaffCopyTakeOverFromAKilledOne)
{
    dorvale::test::IkinciHesap ogrenci(ortam, u"nobody"_s);
    if (const QString neden = ogrenci.hazirla(false); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    ASSERT_EQ(ikinci.hazirla(true), QString()); // the staff account may write data/ again
    ASSERT_EQ(ogrenci.guardBaslat(true), u"Ilk"_s);
    ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);
    ASSERT_EQ(ogrenci.sonrakiDurum(5000), u"BaskaKullanici:"_s + ikinci.ad());
    InstanceGuard bekleyen(u"DorvaleTest"_s);
    bekleyen.setDenemeAraligi(20);
    ASSERT_EQ(bekleyen.durum(), InstanceGuard::Durum::BaskaKullanici);
    EXPECT_EQ(bekleyen.baskaKullanici(), ikinci.ad());
    QSignalSpy devir(&bekleyen, &InstanceGuard::devralindi);

    ikinci.oldur();
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_EQ(bekleyen.devirNedeni(), InstanceGuard::Devir::Kapandi);
    // What the pupil's copy said meanwhile: at most who rings now, never that it rings.
    for (QString s = ogrenci.sonrakiDurum(1500); !s.isEmpty(); s = ogrenci.sonrakiDurum(500))
        EXPECT_NE(s, u"Ilk"_s);
    EXPECT_EQ(bekleyen.durum(), InstanceGuard::Durum::Ilk);
}

// This copy rings; its sound goes (its server died, or its session went to the background).
// Alone, it still rings, with the lock let go and its sign saying it cannot be heard. A staff
// copy that can be heard starts and rings; this one steps back and names it, and stays back
// when its sound comes again. When that copy ends, this one rings again.
TEST_F(IkiYazar, ACopyThatCannotBeHeardLetsACopyThatCanRing)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    InstanceGuard bu(u"DorvaleTest"_s);
    bu.setDenemeAraligi(20);
    ASSERT_EQ(bu.durum(), InstanceGuard::Durum::Ilk);
    QSignalSpy geri(&bu, &InstanceGuard::geriCekildi);
    QSignalSpy devir(&bu, &InstanceGuard::devralindi);
    bu.setDuyulur(false);
    QTRY_VERIFY_WITH_TIMEOUT(dorvale::test::kilitTutan(veri) == 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile(bu.nabizYolu()).open(QIODevice::ReadOnly), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QFile f(bu.nabizYolu());
            return f.open(QIODevice::ReadOnly) && f.readAll().trimmed().endsWith(" sessiz");
        }(),
        5000);
    EXPECT_EQ(bu.durum(), InstanceGuard::Durum::Ilk);

    ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);
    dorvale::test::DonguOlcer olcer;
    ASSERT_TRUE(geri.count() > 0 || geri.wait(5000));
    EXPECT_EQ(bu.baskaKullanici(), ikinci.ad());
    EXPECT_EQ(ikinci.sonrakiDurum(300), QString());
    bu.setDuyulur(true);
    EXPECT_FALSE(devir.wait(500));
    EXPECT_EQ(ikinci.sonrakiDurum(100), QString());
    EXPECT_LT(olcer.enUzunBosluk(), 100);

    ikinci.oldur();
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_EQ(bu.durum(), InstanceGuard::Durum::Ilk);
}

// A staff copy rings; a second later its sound goes. This copy, waiting, rings at once and
// says why; the copy that cannot be heard steps back.
TEST_F(IkiYazar, AWaitingCopyTakesOverFromOneThatCannotBeHeard)
{
    ASSERT_EQ(ikinci.guardBaslat(true, 10000, 1000), u"Ilk"_s);
    InstanceGuard bekleyen(u"DorvaleTest"_s);
    bekleyen.setDenemeAraligi(20);
    ASSERT_EQ(bekleyen.durum(), InstanceGuard::Durum::BaskaKullanici);
    QSignalSpy devir(&bekleyen, &InstanceGuard::devralindi);
    ASSERT_TRUE(devir.wait(5000));
    EXPECT_EQ(int(bekleyen.devirNedeni()), int(InstanceGuard::Devir::Sessiz)) << bekleyen.yabanciKilit().toStdString();
    EXPECT_EQ(bekleyen.baskaKullanici(), ikinci.ad());
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"BaskaKullanici:root"_s);
    EXPECT_EQ(ikinci.sonrakiDurum(300), QString());
    EXPECT_EQ(bekleyen.durum(), InstanceGuard::Durum::Ilk);
}

} // namespace

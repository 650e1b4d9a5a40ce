// One running copy per user, and the hand-over of a second start.
#include "instanceguard.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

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

    // Another program name is another copy.
    InstanceGuard baska(u"TivrelTest"_s);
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

TEST_F(KopyaTest, ACleanEndLeavesNeitherLockNorSocketBehind)
{
    QStringList dosyalar;
    {
        InstanceGuard ilk(u"DorvaleTest"_s);
        ASSERT_TRUE(ilk.ilkKopya());
        dosyalar = { ilk.kilitYolu(), ilk.soketYolu(), ilk.klasorKilidiYolu() };
        for (const QString& d : dosyalar)
            EXPECT_TRUE(QFileInfo::exists(d)) << d.toStdString();
    }
    for (const QString& d : dosyalar)
        EXPECT_FALSE(QFileInfo::exists(d)) << d.toStdString();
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
        EXPECT_FALSE(QFileInfo::exists(ayni.kilitYolu())); // it holds nothing
    }

    // Another program folder: a copy of its own.
    {
        InstanceGuard baskaKlasor(u"DorvaleTest"_s, ortam.kok() + u"/baska/data"_s);
        EXPECT_EQ(baskaKlasor.durum(), InstanceGuard::Durum::Ilk);
    }

    if (::getuid() != 0)
        GTEST_SKIP() << "another user's lock needs the rights to hand a file to that user";
    // The lock beside the data now belongs to another user (nobody).
    ASSERT_EQ(::chown(QFile::encodeName(ilk.klasorKilidiYolu()).constData(), 65534, 65534), 0);
    InstanceGuard baska(u"DorvaleTest"_s);
    EXPECT_EQ(baska.durum(), InstanceGuard::Durum::BaskaKullanici);
    EXPECT_FALSE(baska.baskaKullanici().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(baska.kilitYolu())); // its own session's lock is given back
    qputenv("XDG_RUNTIME_DIR", run.toUtf8());
}

} // namespace

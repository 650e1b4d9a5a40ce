// One running copy per user, and the hand-over of a second start.
#include "instanceguard.hpp"
#include "testortami.hpp"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <gtest/gtest.h>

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

} // namespace

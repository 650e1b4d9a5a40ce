// The built program on a private sound server, as a school runs it day after day: started, a
// bell, ended by the session (SIGTERM), started again, the same bell. The PC's output is back
// at its level after each end, and the second day's bell is as loud as the first's.
#include "database.hpp"
#include "kayit.hpp"
#include "sesortami.hpp"
#include "testortami.hpp"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the program until `bitis` (plus the ring), then ends it as the session does; the highest
// level of the output seen from a second before the bell to two after it.
struct Calistirma {
    int zildekiDuzey = -1;
    int sonrakiDuzey = -1; // after the end
    QByteArray hatalar;
    bool bitti = false;
};

Calistirma calistir(const QString& program, const QDateTime& zil, dorvale::test::PulseSunucusu& pa)
{
    Calistirma c;
    QProcess p;
    p.setProcessEnvironment(pa.programOrtami());
    p.start(program, {});
    if (!p.waitForStarted(10000))
        return c;
    const QDateTime son = zil.addSecs(2);
    while (QDateTime::currentDateTime() < son && p.state() == QProcess::Running) {
        if (QDateTime::currentDateTime() >= zil.addSecs(-1))
            c.zildekiDuzey = std::max(c.zildekiDuzey, pa.sinkSeviyesi());
        p.waitForFinished(100);
    }
    if (p.state() != QProcess::Running)
        return c;
    p.terminate(); // SIGTERM, as at log-out or shutdown
    c.bitti = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    c.hatalar = p.readAllStandardError();
    c.sonrakiDuzey = pa.sinkSeviyesi();
    return c;
}

} // namespace

TEST(SesGeriVerme, IkinciGununZiliBirincininDuzeyinde)
{
    const QString program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    ASSERT_TRUE(QFile::exists(program)) << "build the Dorvale target first";
    dorvale::test::PulseSunucusu& pa = dorvale::test::PulseSunucusu::ornek();
    if (!pa.calisiyor())
        GTEST_SKIP() << "no PulseAudio server could be started";
    dorvale::test::TestOrtami ortam;
    ortam.sesleriKopyala();
    // The wave-out level is the gate: the way that reads the level it finds.
    dorvale::regDwordYaz(dorvale::RegKok::CurrentUser, dorvale::ayarAnahtari(), u"SoundControl"_s, 0);

    // Lesson-end bells at two whole minutes: each start leaves itself (and its small-screen
    // notice) 35 s before its bell.
    const QDateTime simdi = QDateTime::currentDateTime();
    QDateTime zil1 = simdi.addSecs(35);
    zil1 = QDateTime(zil1.date(), QTime(zil1.time().hour(), zil1.time().minute())).addSecs(60);
    const QDateTime zil2 = zil1.addSecs(60);
    if (zil2.date() != simdi.date())
        GTEST_SKIP() << "too close to midnight";
    for (const QDateTime& z : { zil1, zil2 })
        ASSERT_TRUE(dorvale::sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                         "VALUES (1, ?, 1, ?, 2, 1)"_s,
            { z.date().dayOfWeek(), z.toString(u"HH:mm"_s) }));
    dorvale::Database::kapat();

    ASSERT_TRUE(pa.sinkSeviyesi(80)); // the school's level
    const Calistirma birinci = calistir(program, zil1, pa);
    ASSERT_TRUE(birinci.bitti) << birinci.hatalar.toStdString();
    EXPECT_EQ(birinci.zildekiDuzey, 80) << "the first bell did not open the output at the level found";
    EXPECT_EQ(birinci.sonrakiDuzey, 80) << "the end left the output closed";

    const Calistirma ikinci = calistir(program, zil2, pa);
    ASSERT_TRUE(ikinci.bitti) << ikinci.hatalar.toStdString();
    EXPECT_EQ(ikinci.zildekiDuzey, birinci.zildekiDuzey) << "the second start's bell is at another level";
    EXPECT_EQ(ikinci.sonrakiDuzey, 80);
    EXPECT_FALSE(ikinci.hatalar.contains("Sanitizer")) << ikinci.hatalar.toStdString();
}

// The built program as a school runs it: started on a program folder with a bell for the
// coming minute, left to ring it, then ended by the session (SIGTERM, as at log-out or
// shutdown). It must end with status 0, and under the sanitizers without a report.
#include "database.hpp"
#include "testortami.hpp"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ProgramCikisi, EndsWithZeroOnSigtermAfterARungBell)
{
    const QString program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    ASSERT_TRUE(QFile::exists(program)) << "build the Dorvale target first";
    dorvale::test::TestOrtami ortam;
    ortam.sesleriKopyala();

    // A lesson-end bell of today's first timetable (the first start creates it with ID 1),
    // at the first whole minute that leaves the start (and its 15-second small-screen
    // notice) time to finish.
    const QDateTime simdi = QDateTime::currentDateTime();
    QDateTime zil = simdi.addSecs(35);
    zil = QDateTime(zil.date(), QTime(zil.time().hour(), zil.time().minute())).addSecs(60);
    if (zil.date() != simdi.date())
        GTEST_SKIP() << "too close to midnight";
    ASSERT_TRUE(dorvale::sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                     "VALUES (1, ?, 1, ?, 2, 1)"_s,
        { zil.date().dayOfWeek(), zil.toString(u"HH:mm"_s) }));
    dorvale::Database::kapat();

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    if (!env.contains(u"ASAN_OPTIONS"_s))
        env.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));

    // Past the bell's second, with room for its ring.
    const qint64 bekle = QDateTime::currentDateTime().msecsTo(zil) + 3000;
    QDeadlineTimer son(bekle);
    while (!son.hasExpired() && p.state() == QProcess::Running)
        p.waitForFinished(static_cast<int>(std::min<qint64>(son.remainingTime(), 1000)));
    ASSERT_EQ(p.state(), QProcess::Running)
        << "the program ended by itself: " << p.readAllStandardError().toStdString();

    p.terminate(); // SIGTERM
    ASSERT_TRUE(p.waitForFinished(30000));
    const QByteArray hatalar = p.readAllStandardError();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << hatalar.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << hatalar.toStdString();
    EXPECT_FALSE(hatalar.contains("Sanitizer")) << hatalar.toStdString();
    EXPECT_FALSE(hatalar.contains("runtime error")) << hatalar.toStdString();
}

} // namespace

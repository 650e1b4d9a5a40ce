// The built program started while the sound server is stopped (SIGSTOP: a server that stalls
// rather than dies, and so accepts a connection and never answers): the start waits for it no
// longer than its one bounded first look, and the first bell rings once the server answers.
#include "database.hpp"
#include "kayit.hpp"
#include "sesortami.hpp"
#include "testortami.hpp"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(DuranSunucu, BaslangicSunucuyuBeklemezIlkZilSunucuDonunceCalar)
{
    const QString program = QStringLiteral(DORVALE_APP_DIR) + u"/Dorvale"_s;
    ASSERT_TRUE(QFile::exists(program)) << "build the Dorvale target first";
    dorvale::test::PulseSunucusu& pa = dorvale::test::PulseSunucusu::ornek();
    if (!pa.calisiyor() && !pa.yenidenBaslat())
        GTEST_SKIP() << "no PulseAudio server could be started";
    dorvale::test::TestOrtami ortam;
    ortam.sesleriKopyala();
    // The small-screen notice of the headless screen was seen before.
    dorvale::regYaz(dorvale::RegKok::CurrentUser, dorvale::ayarAnahtari(), u"ScreenLow"_s, u"True"_s);

    // A lesson-end bell at the next whole minute that leaves the start 9 s before it.
    QDateTime zil = QDateTime::currentDateTime().addSecs(11);
    zil = QDateTime(zil.date(), QTime(zil.time().hour(), zil.time().minute())).addSecs(60);
    if (zil.date() != QDate::currentDate())
        GTEST_SKIP() << "too close to midnight";
    ASSERT_TRUE(dorvale::sqlCalistir(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) "
                                     "VALUES (1, ?, 1, ?, 2, 1)"_s,
        { zil.date().dayOfWeek(), zil.toString(u"HH:mm"_s) }));
    dorvale::Database::kapat();
    ASSERT_TRUE(pa.sinkSeviyesi(100));
    while (QDateTime::currentDateTime() < zil.addSecs(-9))
        QThread::msleep(50);

    const auto pid = static_cast<pid_t>(pa.pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    auto devam = qScopeGuard([pid] { ::kill(pid, SIGCONT); });
    QProcess p;
    p.setProcessEnvironment(pa.programOrtami());
    QElapsedTimer t;
    t.start();
    p.start(program, {});
    ASSERT_TRUE(p.waitForStarted(10000));
    // The copy that rings shows its life sign in data/ once its start went past the sound
    // parts and its window runs.
    const QDir veri(ortam.programKlasoru() + u"/data"_s);
    qint64 gosterdi = -1;
    while (t.elapsed() < 6000 && p.state() == QProcess::Running) {
        if (!veri.entryList({ u"*.canli"_s }, QDir::Files).isEmpty()) {
            gosterdi = t.elapsed();
            break;
        }
        p.waitForFinished(20);
    }
    EXPECT_GE(gosterdi, 0) << "the start waited for the stopped sound server";
    EXPECT_LT(gosterdi, 2000) << "the start waited for the stopped sound server";

    // The server answers again 3 s before the bell: the bell is heard at its second.
    while (QDateTime::currentDateTime() < zil.addSecs(-3) && p.state() == QProcess::Running)
        p.waitForFinished(20);
    devam.dismiss();
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    dorvale::test::SinkKaydi kayit;
    ASSERT_TRUE(kayit.baslat());
    const QDateTime kayitBasi = QDateTime::currentDateTime();
    while (QDateTime::currentDateTime() < zil.addSecs(2) && p.state() == QProcess::Running)
        p.waitForFinished(50);
    ASSERT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    const dorvale::test::SinkKaydi::Ozet o = kayit.ozet();
    ASSERT_TRUE(o.duyuldu) << "the first bell was not heard";
    const double gecikme = o.ilkMs - static_cast<double>(kayitBasi.msecsTo(zil));
    EXPECT_GT(gecikme, -200) << "a sound was heard before the bell";
    EXPECT_LT(gecikme, 300) << "the first bell was heard late";

    p.terminate();
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_FALSE(p.readAllStandardError().contains("Sanitizer"));
}

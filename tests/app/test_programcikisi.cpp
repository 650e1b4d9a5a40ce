// The built program as a school runs it: started on a program folder with a bell for the
// coming minute, left to ring it, then ended by the session (SIGTERM, as at log-out or
// shutdown). It must end with status 0, and under the sanitizers without a report.
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "muzikcalar.hpp"
#include "programfolder.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>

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

// Ctrl+E (and the tray's "Çıkış") with unsaved timetable edits or a changed play queue:
// the program's own box asks to save them first; Evet saves, Hayır drops, İptal stays.
class CikisSorulari : public dorvale::test::UygulamaTesti {
protected:
    // Monday distributed in the grid and not saved.
    void kaydedilmemisCizelge()
    {
        dorvale::Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        ASSERT_TRUE(cz.degisiklikVar());
    }
    int pazartesiZilleri()
    {
        dorvale::Recordset r;
        dorvale::adoBagla(
            r, u"SELECT count(*) AS n FROM DersCzlg WHERE gunkod=1 AND ziltip IN (1,2) AND acik=1 AND silindi=0"_s);
        return r.field(0, u"n"_s).toInt();
    }
    bool cikisTusu() { return uyg->pencere().Form_KeyDown(Qt::Key_E, Qt::ControlModifier); }
    QStringList sahipKutulari() const
    {
        QStringList l;
        for (const auto& k : prompts.kayitlar)
            if (k.tur == u"own"_s)
                l << k.metin;
        return l;
    }
};

TEST_F(CikisSorulari, UnsavedTimetableIsAskedAboutFirst)
{
    kaydedilmemisCizelge();

    // İptal (and a box that closed itself) stays: nothing saved, the program runs on.
    for (const int cevap : { 1, 0 }) {
        prompts.ownAnswers = { cevap };
        prompts.kayitlar.clear();
        EXPECT_FALSE(cikisTusu());
        EXPECT_TRUE(cikislar.isEmpty());
        ASSERT_EQ(sahipKutulari().size(), 1);
        EXPECT_TRUE(sahipKutulari()[0].startsWith(u"Zaman Çizelgesinde Kaydedilmemiş Değişiklikler Var"_s));
        EXPECT_EQ(prompts.kayitlar[0].mask, 8 | 4 | 1);
        EXPECT_EQ(prompts.kayitlar[0].iconCode, u"soru"_s);
        EXPECT_EQ(pazartesiZilleri(), 0);
        EXPECT_TRUE(uyg->cizelge().degisiklikVar());
    }

    // Evet saves, then the bells question; No to it keeps the program (saved).
    prompts.ownAnswers = { 8 };
    prompts.messageAnswers = { dorvale::Prompts::No };
    EXPECT_FALSE(cikisTusu());
    EXPECT_GT(pazartesiZilleri(), 0);
    EXPECT_FALSE(uyg->cizelge().degisiklikVar());
    EXPECT_TRUE(cikislar.isEmpty());

    // Saved: the exit asks only about the bells.
    prompts.kayitlar.clear();
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    EXPECT_TRUE(cikisTusu());
    EXPECT_TRUE(sahipKutulari().isEmpty());
    EXPECT_EQ(cikislar, QList<int> { 0 });
}

TEST_F(CikisSorulari, HayirDropsTheEditsAndTheTrayExitAsksToo)
{
    kaydedilmemisCizelge();
    prompts.ownAnswers = { 4 };
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    QAction* cikis = nullptr;
    for (QAction* a : uyg->pencere().mnuMenu()->actions())
        if (a->text() == u"Çıkış"_s)
            cikis = a;
    ASSERT_NE(cikis, nullptr);
    cikis->trigger(); // the tray menu
    EXPECT_EQ(sahipKutulari().size(), 1);
    EXPECT_EQ(cikislar, QList<int> { 0 });
    EXPECT_EQ(pazartesiZilleri(), 0);
}

TEST_F(CikisSorulari, AChangedPlayQueueIsSavedOnEvet)
{
    dorvale::sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('Teneffüs', 3)"_s);
    dorvale::Recordset r;
    dorvale::adoBagla(r, u"SELECT ID FROM listeler WHERE listeTipi=3"_s);
    const int liste = r.field(0, u"ID"_s).toInt();
    dorvale::sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'Bir')"_s,
        { liste, dorvale::programKlasoru() + u"/zil/s.wav"_s });
    uyg->muzik().calmaListeleriYukle();
    uyg->muzik().muzikleriYukle(static_cast<qint16>(liste));
    uyg->baglam().calmaListesiDegisti = true; // the queue changed and was not saved

    prompts.ownAnswers = { 1 };
    EXPECT_FALSE(cikisTusu());
    EXPECT_TRUE(cikislar.isEmpty());
    ASSERT_EQ(sahipKutulari().size(), 1);
    EXPECT_TRUE(sahipKutulari()[0].startsWith(u"Müzik Çalma Listesinde Değişiklikler Yaptınız"_s));
    EXPECT_TRUE(uyg->baglam().calmaListesiDegisti);

    prompts.ownAnswers = { 8 };
    prompts.messageAnswers = { dorvale::Prompts::Yes };
    EXPECT_TRUE(cikisTusu());
    EXPECT_FALSE(uyg->baglam().calmaListesiDegisti);
    EXPECT_EQ(cikislar, QList<int> { 0 });
}

} // namespace

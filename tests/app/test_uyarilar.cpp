// The program's boxes and dialogs met in the whole program: a ring by hand whose file is
// not there, the bell settings' toolbar, and the exit after a rung bell with the real
// message boxes owned by the main window.
#include "ayarsayfasi.hpp"
#include "database.hpp"
#include "frmmsg.hpp"
#include "muzikcalar.hpp"
#include "muziksayfasi.hpp"
#include "simdicalsayfasi.hpp"
#include "uygulamatesti.hpp"
#include "widgetprompts.hpp"
#include "zilmotoru.hpp"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

class UyarilarTest : public test::UygulamaTesti {
protected:
    QString zil(const QString& dosya) const { return ortam.programKlasoru() + u"/zil/"_s + dosya; }

    // A playlist of two tracks in the play queue, and the music page's "Yürüt" pressed.
    void muzikCal()
    {
        ASSERT_TRUE(sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('Teneffüs', 3)"_s));
        Recordset r;
        adoBagla(r, u"SELECT ID FROM listeler WHERE listeTipi=3"_s);
        const int liste = r.field(0, u"ID"_s).toInt();
        ASSERT_TRUE(sqlCalistir(
            u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'Bir')"_s, { liste, zil(u"s.wav"_s) }));
        ASSERT_TRUE(sqlCalistir(
            u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'İki')"_s, { liste, zil(u"siren.mp3"_s) }));
        uyg->muzik().calmaListeleriYukle();
        uyg->muzik().muzikleriYukle(static_cast<qint16>(liste));
        muzikTusu()->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(muzikCalar.playState(), MediaPlayer::Playing) << prompts.metinler().join(u'|').toStdString();
    }

    MuzikSayfasi* muzikSayfasi() const { return uyg->pencere().findChild<MuzikSayfasi*>(); }
    QAction* muzikTusu() const { return muzikSayfasi()->barPlayTusu(u"play"_s); }
    SimdiCalSayfasi* simdiCalSayfasi() const { return uyg->pencere().findChild<SimdiCalSayfasi*>(); }
};

// "Şimdi Çal" on the anthem with lyrics, whose file the school has not put in yet, while
// break music plays: one box naming the file and its folder, the music plays on, and
// every caption tells the truth.
TEST_F(UyarilarTest, ARingByHandWhoseFileIsMissingGivesTheMusicBack)
{
    zilCalar.dosyaKontrol = true;
    ASSERT_FALSE(QFile::exists(zil(u"marssozlu.wmv"_s)));
    muzikCal();
    EXPECT_EQ(muzikTusu()->text(), u"Duraklat"_s);
    prompts.kayitlar.clear();

    simdiCalSayfasi()->calTusu(6)->click();
    QCoreApplication::processEvents();

    ASSERT_EQ(prompts.kayitlar.size(), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Yürütme Hatası"_s);
    const QString metin = prompts.kayitlar[0].metin;
    EXPECT_TRUE(metin.contains(u"marssozlu.wmv"_s)) << metin.toStdString();
    EXPECT_TRUE(metin.contains(QDir::toNativeSeparators(ortam.programKlasoru() + u"/zil"_s))) << metin.toStdString();
    EXPECT_FALSE(metin.contains(u"Varsayılan ayarlara"_s)) << metin.toStdString();
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
    EXPECT_EQ(muzikTusu()->text(), u"Duraklat"_s);
    EXPECT_EQ(uyg->muzik().yurutBasligi(), u"Duraklat"_s);
    EXPECT_EQ(simdiCalSayfasi()->calTusu(6)->text(), u"Şimdi Çal"_s);
    EXPECT_FALSE(uyg->baglam().sesAcik && zilCalar.playState() != MediaPlayer::Playing
        && muzikCalar.playState() != MediaPlayer::Playing);
}

// A ring by hand that plays pauses the music, which stays paused after it; the music
// page shows "Yürüt" all the while, and its key resumes the music.
TEST_F(UyarilarTest, ARingByHandPausesTheMusicAndTheMusicPageSaysSo)
{
    muzikCal();
    simdiCalSayfasi()->calTusu(8)->click(); // the siren plays to its end
    QCoreApplication::processEvents();
    EXPECT_EQ(zilCalar.url(), zil(u"siren.mp3"_s));
    EXPECT_EQ(simdiCalSayfasi()->calTusu(8)->text(), u"Çalıyor..."_s);
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Paused);
    EXPECT_EQ(muzikTusu()->text(), u"Yürüt"_s);
    zilCalar.bitir();
    QCoreApplication::processEvents();
    EXPECT_EQ(simdiCalSayfasi()->calTusu(8)->text(), u"Şimdi Çal"_s);
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Paused);
    EXPECT_EQ(muzikTusu()->text(), u"Yürüt"_s);
    muzikTusu()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Playing);
    EXPECT_EQ(muzikTusu()->text(), u"Duraklat"_s);
}

// The "Zil" frame's toolbar: its keys open the reading-hour editor and the left/right
// volume dialog, each modally over the window.
TEST_F(UyarilarTest, TheBellFramesToolbarOpensItsTwoDialogs)
{
    auto* bar = uyg->ayarSayfasi()->findChild<QToolBar*>(u"barokuma"_s);
    ASSERT_NE(bar, nullptr);
    QStringList yazilar, anahtarlar;
    for (QAction* a : bar->actions()) {
        yazilar << a->text();
        anahtarlar << a->data().toString();
    }
    EXPECT_EQ(anahtarlar, (QStringList { u"okuma"_s, u"ses"_s }));
    EXPECT_EQ(yazilar,
        (QStringList {
            u"&Okuma Saatleri Ayarla  [Ctrl+O]   "_s, u"Bilgisayar Ses Ayarı                          "_s }));

    auto acilaniKapat = [](QString* baslik) {
        QTimer::singleShot(0, [baslik] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                *baslik = w->windowTitle();
                w->close();
            }
        });
    };
    QString baslik;
    acilaniKapat(&baslik);
    bar->actions().at(1)->trigger();
    EXPECT_EQ(baslik, u"Gelişmiş Ses Ayarı"_s);

    baslik.clear();
    acilaniKapat(&baslik);
    bar->actions().at(0)->trigger();
    EXPECT_EQ(baslik, u"Okuma Saati Ayarla"_s);

    // No sound card: the notice with the program's title, and the program goes on.
    ses.cihazSayisi = 0;
    prompts.kayitlar.clear();
    bar->actions().at(1)->trigger();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin, u"Tanımlı ses kartı bulunamadı"_s);
    EXPECT_TRUE(prompts.kayitlar[0].baslik.isEmpty()); // the application's title
    EXPECT_TRUE(cikislar.isEmpty());
}

// The whole program on the real message boxes, ended as main() ends it: after a rung bell
// the exit command (Ctrl+E, "Evet") ends with 0, and the window and then the prompts go
// without a double delete of the own message box (the sanitizers watch).
TEST(ProgramSonu, TheExitCommandAfterARungBellEndsCleanly)
{
    test::GercekKutuluProgram g;
    auto& uyg = g.uyg;
    WidgetPrompts* p = g.prompts.get();

    // A small screen: the notice is the own box's first use; it is answered with "Tamam".
    QTimer::singleShot(0, [p] { p->msgKutusu().btnTamam()->click(); });
    ASSERT_TRUE(uyg->pencere().Form_Initialize({ 800, 600 }, true));
    uyg->pencere().Form_Load();

    // A lesson-end bell at 08:30 rings.
    ASSERT_TRUE(sqlCalistir(
        u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (?, 1, 1, '08:30', 2, 1)"_s,
        { uyg->baglam().dersListeId }));
    uyg->zil().uyari();
    g.saat.set(QDateTime(QDate(2026, 12, 14), QTime(8, 30, 0, 100)));
    uyg->zil().timerUyari_Timer();
    QCoreApplication::processEvents();
    ASSERT_TRUE(g.zilCalar.log.contains(u"setUrl:"_s + g.ortam.programKlasoru() + u"/zil/cikis.mp3"_s))
        << g.zilCalar.log.join(u' ').toStdString();

    // Ctrl+E, "Evet".
    QString soru;
    QTimer::singleShot(0, [&soru] {
        auto* k = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!k)
            return;
        soru = k->text();
        for (QAbstractButton* b : k->buttons())
            if (b->text() == u"&Evet"_s)
                b->click();
    });
    EXPECT_TRUE(uyg->pencere().Form_KeyDown(Qt::Key_E, Qt::ControlModifier));
    EXPECT_TRUE(soru.contains(u"Çıkmak İstediğinize Emin Misiniz?"_s)) << soru.toStdString();
    EXPECT_EQ(g.cikislar, QList<int> { 0 });
    g.bekci.stop();
    EXPECT_TRUE(g.beklenmeyen.isEmpty()) << g.beklenmeyen.join(u'|').toStdString();

    // main()'s end: the window and everything it owns first, then the prompts.
    g.bitir();
}

} // namespace

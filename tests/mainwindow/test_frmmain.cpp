#include "baglam.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "frmmain.hpp"
#include "kayit.hpp"
#include "kayitliservisler.hpp"
#include "programfolder.hpp"
#include "surum.hpp"
#include "testortami.hpp"

#include "alsavolume.hpp"
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QMenu>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QtTest/qtestspontaneevent.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

const QString kTaban = QString::fromUtf16(kayitAnahtari);
const QString kRun = QString::fromUtf16(runAnahtari);

QString oku(const QString& ad)
{
    return regOku(RegKok::CurrentUser, ayarAnahtari(), ad);
}

class FrmMainTest : public test::OrtamliTest {
protected:
    void SetUp() override { yeniPencere(); }

    void yeniPencere(bool tepsi = true)
    {
        pencere.reset();
        AnaPencereAyarlari a;
        a.cikis = [this](int kod) { cikislar << kod; };
        a.haberPenceresi = [this] { ++haberSayisi; };
        a.hakkindaPenceresi = [this] { ++hakkindaSayisi; };
        a.splash = false;
        a.splashBeklemeMs = 0;
        a.tepsiVar = tepsi;
        pencere = std::make_unique<FrmMain>(
            AnaPencereServisleri { baglam, saat, prompts, shell, zil, cizelge, muzik, saatler, nullptr },
            AnaPencereSayfalari {}, a);
        defter.cagrilar.clear();
    }

    // A whole start: the checks, then the load.
    bool baslat(QSize ekran = { 1920, 1080 }, bool ilk = true)
    {
        if (!pencere->Form_Initialize(ekran, ilk))
            return false;
        pencere->Form_Load();
        return true;
    }

    QStringList sorular() const { return prompts.metinler(); }

    test::FakeClock saat;
    test::FakePrompts prompts;
    test::FakeShell shell;
    Baglam baglam;
    test::CagriDefteri defter;
    test::KayitliZil zil { defter };
    test::KayitliCizelge cizelge { defter };
    test::KayitliMuzik muzik { defter };
    SaatServisi saatler;
    QList<int> cikislar;
    int haberSayisi = 0;
    int hakkindaSayisi = 0;
    std::unique_ptr<FrmMain> pencere;
};

// ------------------------------------------------------------ start-up

TEST_F(FrmMainTest, FirstStartShowsReleaseNotesOnceAndSwitchesFirstStartOptionsOn)
{
    ASSERT_TRUE(baslat());
    EXPECT_TRUE(pencere->baslangicTamam());
    EXPECT_TRUE(pencere->isVisible());
    EXPECT_FALSE(pencere->tepsideMi());
    EXPECT_TRUE(cikislar.isEmpty());
    EXPECT_EQ(haberSayisi, 1);
    EXPECT_EQ(oku(u"news"_s), surumMetni());
    EXPECT_TRUE(baglam.ayar.chkOtoKayit);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s), 1);
    EXPECT_EQ(oku(u"AppPath"_s), programKlasoru());
    EXPECT_EQ(defter.say(u"baslangicBitti"_s), 1);
    EXPECT_FALSE(baglam.sesAcik);
    EXPECT_EQ(pencere->tabMenu()->currentIndex(), 0);

    // the load's steps in their order: set-up, the full reload, then today's bells
    const QStringList sira = { u"sesAl"_s, u"cizelgeHazirla"_s, u"saatyer(0,1)"_s, u"calmaListeleriYukle"_s,
        u"kapalilariAc"_s, u"muzikleriYukle(0)"_s, u"uyari"_s };
    qsizetype son = -1;
    for (const QString& c : sira) {
        const qsizetype i = defter.cagrilar.indexOf(c, son + 1);
        EXPECT_GT(i, son) << c.toStdString() << " in " << defter.cagrilar.join(u' ').toStdString();
        son = i;
    }

    // a later start of the same version shows no notes and repeats no first-start step
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s, 0);
    yeniPencere();
    haberSayisi = 0;
    ASSERT_TRUE(baslat());
    EXPECT_EQ(haberSayisi, 0);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s), 0);
}

TEST_F(FrmMainTest, HiddenStartOnExactlyYes)
{
    const struct {
        const char16_t* hide;
        bool gizli;
    } tablo[] = { { u"Yes", true }, { u"yes", false }, { u" Yes", false }, { u"Yes ", false }, { u"No", false },
        { u"", false } };
    for (const auto& d : tablo) {
        SCOPED_TRACE(QString::fromUtf16(d.hide).toStdString());
        regYaz(RegKok::CurrentUser, kTaban, u"Hide"_s, QString::fromUtf16(d.hide));
        yeniPencere();
        ASSERT_TRUE(baslat());
        EXPECT_EQ(pencere->gizliBaslangic(), d.gizli);
        EXPECT_EQ(pencere->isVisible(), !d.gizli);
        EXPECT_EQ(pencere->tepsideMi(), d.gizli);
        // a hidden start writes "No" so the next start shows the window; others leave the value
        EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), d.gizli ? u"No"_s : QString::fromUtf16(d.hide));
    }
}

TEST_F(FrmMainTest, SecondCopyAsksTheFirstToShowAndEnds)
{
    int istek = 0;
    EXPECT_FALSE(pencere->Form_Initialize({ 1920, 1080 }, false, [&] { ++istek; }));
    EXPECT_EQ(istek, 1);
    EXPECT_EQ(oku(u"Show"_s), u"True"_s);
    EXPECT_FALSE(pencere->isVisible());
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    EXPECT_TRUE(defter.cagrilar.isEmpty());

    // the running copy brings its window up at once, whatever the time, and clears the request
    yeniPencere();
    regYaz(RegKok::CurrentUser, kTaban, u"Hide"_s, u"Yes"_s);
    ASSERT_TRUE(baslat());
    ASSERT_TRUE(pencere->tepsideMi());
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s, u"True"_s);
    pencere->digerKopyaGosterIstedi();
    EXPECT_TRUE(pencere->isVisible());
    EXPECT_FALSE(pencere->tepsideMi());
    EXPECT_EQ(oku(u"Show"_s), u"false"_s);
}

TEST_F(FrmMainTest, SmallScreenNoticeOncePerUserAndBeforeTheSingleCopyRule)
{
    const struct {
        QSize ekran;
        bool uyari;
    } tablo[]
        = { { { 1024, 768 }, false }, { { 1920, 1080 }, false }, { { 1280, 720 }, true }, { { 1023, 900 }, true } };
    for (const auto& d : tablo) {
        regSil(RegKok::CurrentUser, ayarAnahtari(), u"ScreenLow"_s);
        prompts.kayitlar.clear();
        yeniPencere();
        pencere->Form_Initialize(d.ekran, true);
        EXPECT_EQ(prompts.kayitlar.size(), d.uyari ? 1 : 0) << d.ekran.width() << "x" << d.ekran.height();
        EXPECT_EQ(oku(u"ScreenLow"_s), d.uyari ? u"True"_s : QString());
    }

    // 800x600 in a second copy: the notice first, with the size, then the copy ends
    regSil(RegKok::CurrentUser, ayarAnahtari(), u"ScreenLow"_s);
    prompts.kayitlar.clear();
    yeniPencere();
    EXPECT_FALSE(pencere->Form_Initialize({ 800, 600 }, false));
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    const auto& k = prompts.kayitlar.first();
    EXPECT_EQ(k.tur, u"own"_s);
    EXPECT_EQ(k.iconCode, u"info"_s);
    EXPECT_EQ(k.mask, 2);
    EXPECT_TRUE(k.baslik.isEmpty());
    EXPECT_EQ(k.metin,
        u"Ekran çözünürlüğünüz çok düşük.(800x600)\r\nProgramınızı verimli bir şekilde kullanabilmek "
        u"için\r\nekran çözünürlüğünüz en az 1024x768 pixel olmalıdır"_s);
    EXPECT_EQ(oku(u"Show"_s), u"True"_s);
    // never again for this user
    prompts.kayitlar.clear();
    yeniPencere();
    pencere->Form_Initialize({ 800, 600 }, true);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

TEST_F(FrmMainTest, AutoStartMigration)
{
    const QString klasor = programKlasoru();
    const struct {
        QString oncekiDorvale, oncekiStart, sonraDorvale;
    } tablo[] = {
        { klasor + u"/start"_s, {}, klasor + u"/Dorvale"_s },
        { u"/baska/yer/start"_s, {}, u"/baska/yer/start"_s },
        { u"/baska/yer/Dorvale"_s, klasor + u"/start"_s, klasor + u"/Dorvale"_s },
        { {}, u"x"_s, klasor + u"/Dorvale"_s },
        { {}, {}, {} },
    };
    for (const auto& d : tablo) {
        regSil(RegKok::LocalMachine, kRun, u"Vantoro Dorvale"_s);
        regSil(RegKok::LocalMachine, kRun, u"start"_s);
        if (!d.oncekiDorvale.isEmpty())
            regYaz(RegKok::LocalMachine, kRun, u"Vantoro Dorvale"_s, d.oncekiDorvale);
        if (!d.oncekiStart.isEmpty())
            regYaz(RegKok::LocalMachine, kRun, u"start"_s, d.oncekiStart);
        yeniPencere();
        pencere->Form_Initialize({ 1920, 1080 }, true);
        EXPECT_EQ(regOku(RegKok::LocalMachine, kRun, u"Vantoro Dorvale"_s), d.sonraDorvale);
        EXPECT_TRUE(regOku(RegKok::LocalMachine, kRun, u"start"_s).isEmpty());
    }
}

TEST_F(FrmMainTest, DatabaseThatCannotBeOpenedShowsItsCauseAndKeepsTheUpdateCheck)
{
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s, 1);
    Database::kapat();
    const QString db = Database::dosyaYolu();
    QFile::remove(db);
    QDir().mkpath(db); // a folder where the database file should be
    ASSERT_TRUE(baslat());
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    const auto& k = prompts.kayitlar.first();
    EXPECT_EQ(k.icon, Prompts::Icon::Critical);
    EXPECT_EQ(k.baslik, u"Vantoro Dorvale"_s);
    EXPECT_FALSE(k.metin.contains(u"İnternet"_s));
    EXPECT_TRUE(k.metin.contains(u"Program kapatılacak"_s));
    // It names the file and what to do; a restart alone would meet the same cause.
    EXPECT_TRUE(k.metin.contains(QDir::toNativeSeparators(db))) << k.metin.toStdString();
    EXPECT_FALSE(k.metin.contains(u"yeniden çalıştırınız"_s));
    EXPECT_EQ(cikislar, QList<int> { 1 });
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s), 1);
    EXPECT_FALSE(pencere->isVisible());
    EXPECT_EQ(defter.say(u"uyari"_s), 0); // no bells from a program that ends
    QDir(db).removeRecursively();
}

TEST_F(FrmMainTest, FailureInsideTheLoadNamesItsCause)
{
    zil.uyariIsi = [] { throw DbError("DersCzlg okunamadı"); };
    ASSERT_TRUE(baslat());
    ASSERT_FALSE(prompts.kayitlar.isEmpty());
    EXPECT_TRUE(prompts.kayitlar.last().metin.contains(u"DersCzlg okunamadı"_s));
    EXPECT_EQ(cikislar, QList<int> { 1 });
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s), 0); // not written by the failure
    EXPECT_FALSE(pencere->isVisible());
}

TEST_F(FrmMainTest, NoSoundDeviceIsReportedAndTheStartGoesOn)
{
    NullVolume ses;
    AnaPencereAyarlari a;
    a.cikis = [this](int kod) { cikislar << kod; };
    a.haberPenceresi = [] {};
    a.splash = false;
    a.splashBeklemeMs = 0;
    pencere = std::make_unique<FrmMain>(
        AnaPencereServisleri { baglam, saat, prompts, shell, zil, cizelge, muzik, saatler, &ses },
        AnaPencereSayfalari {}, a);
    ASSERT_TRUE(baslat());
    // The notice does not hold the start up: the window stands and today's bells are built
    // before it is shown, so the bells are tried while it waits for its "Tamam".
    EXPECT_TRUE(pencere->baslangicTamam());
    EXPECT_GE(defter.say(u"uyari"_s), 1);
    EXPECT_FALSE(sorular().contains(u"Tanımlı ses kartı bulunamadı"_s));
    QCoreApplication::processEvents();
    EXPECT_EQ(sorular().count(u"Tanımlı ses kartı bulunamadı"_s), 1);
    EXPECT_EQ(prompts.kayitlar.last().baslik, u"Hata"_s);
    EXPECT_TRUE(cikislar.isEmpty());
}

// ------------------------------------------------------------ close and exit

TEST_F(FrmMainTest, ExitCommandAskedNoChangesNothing)
{
    ASSERT_TRUE(baslat());
    regYaz(RegKok::CurrentUser, kTaban, u"Hide"_s, u"Yes"_s);
    prompts.messageAnswers = { Prompts::No };
    EXPECT_FALSE(pencere->mnuExit_Click());
    EXPECT_EQ(prompts.kayitlar.last().metin,
        u"Programı Kapatmanız Halinde Tüm Uyarı Sistemi Devre Dışı Kalacaktır.\r\nÇıkmak İstediğinize Emin "
        u"Misiniz?"_s);
    EXPECT_TRUE(pencere->isVisible());
    EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), u"Yes"_s);
    EXPECT_TRUE(cikislar.isEmpty());
}

TEST_F(FrmMainTest, ExitCommandOpensTheSoundWritesHideNoAndEnds)
{
    ASSERT_TRUE(baslat());
    baglam.ayar.chkkapaKontrol = true;
    defter.cagrilar.clear();
    prompts.messageAnswers = { Prompts::Yes };
    EXPECT_TRUE(pencere->Form_KeyDown(Qt::Key_E, Qt::ControlModifier));
    EXPECT_EQ(defter.say(u"sesAcDonanim(1)"_s), 1);
    EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), u"No"_s);
    EXPECT_EQ(cikislar, QList<int> { 0 });

    // with the sound option off the PC's volume stays as it is
    yeniPencere();
    ASSERT_TRUE(baslat());
    baglam.ayar.chkkapaKontrol = false;
    defter.cagrilar.clear();
    prompts.messageAnswers = { Prompts::Yes };
    pencere->bar_ButtonClick(u"Cikis"_s);
    EXPECT_EQ(defter.say(u"sesAcDonanim(1)"_s), 0);
}

TEST_F(FrmMainTest, CloseBoxHidesToTheTrayOrMinimisesWithoutOne)
{
    ASSERT_TRUE(baslat());
    QCloseEvent kapat;
    QApplication::sendEvent(pencere.get(), &kapat);
    EXPECT_FALSE(kapat.isAccepted());
    EXPECT_FALSE(pencere->isVisible());
    EXPECT_TRUE(pencere->tepsideMi());
    EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), u"Yes"_s);
    EXPECT_TRUE(cikislar.isEmpty());
    pencere->open_Click();
    EXPECT_TRUE(pencere->isVisible());
    EXPECT_FALSE(pencere->tepsideMi());

    // no notification area: the window is minimised, never lost
    yeniPencere(false);
    ASSERT_TRUE(baslat());
    QCloseEvent kapat2;
    QApplication::sendEvent(pencere.get(), &kapat2);
    EXPECT_FALSE(kapat2.isAccepted());
    EXPECT_TRUE(pencere->isMinimized());
    EXPECT_FALSE(pencere->tepsideMi());
}

TEST_F(FrmMainTest, CloseOfTheMinimisedWindowHidesItToTheTray)
{
    ASSERT_TRUE(baslat());
    regYaz(RegKok::CurrentUser, kTaban, u"Hide"_s, u"No"_s);
    pencere->showMinimized();
    ASSERT_TRUE(pencere->isMinimized());
    // closed from the task bar while minimised: still only put away, never lost
    QCloseEvent kapat;
    QApplication::sendEvent(pencere.get(), &kapat);
    EXPECT_FALSE(kapat.isAccepted());
    EXPECT_FALSE(pencere->isVisible());
    EXPECT_TRUE(pencere->tepsideMi());
    EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), u"Yes"_s);
    EXPECT_TRUE(cikislar.isEmpty());

    // and the next close box after restoring it still only hides the window
    pencere->open_Click();
    QCloseEvent kapat2;
    QApplication::sendEvent(pencere.get(), &kapat2);
    EXPECT_FALSE(kapat2.isAccepted());
    EXPECT_TRUE(pencere->tepsideMi());
}

TEST_F(FrmMainTest, SessionSaveThatDoesNotEndTheSessionLosesNeitherIconNorWindow)
{
    ASSERT_TRUE(baslat());
    pencere->bar_ButtonClick(u"kapat"_s);
    ASSERT_TRUE(pencere->tepsideMi());
    // the session manager asks for the data at a checkpoint, or before a log-out that is
    // then cancelled: the program goes on running
    pencere->oturumKapaniyor();
    EXPECT_TRUE(pencere->tepsideMi());

    // the user's own close box afterwards only hides the window, as always
    pencere->open_Click();
    ASSERT_TRUE(pencere->isVisible());
    QCloseEvent kapatKutusu; // as the window system delivers it
    QSpontaneKeyEvent::setSpontaneous(&kapatKutusu);
    qApp->notify(pencere.get(), &kapatKutusu); // sendEvent would clear the flag
    EXPECT_FALSE(kapatKutusu.isAccepted());
    EXPECT_FALSE(pencere->isVisible());
    EXPECT_TRUE(pencere->tepsideMi());

    // the real log-out later saves the settings again (auto-save is on since the first start)
    ASSERT_TRUE(baglam.ayar.chkOtoKayit);
    defter.cagrilar.clear();
    pencere->oturumKapaniyor();
    EXPECT_EQ(defter.say(u"uyari"_s), 1);

    // and the quit of the ending session closes the window
    pencere->open_Click();
    QCloseEvent kapat;
    QApplication::sendEvent(pencere.get(), &kapat);
    EXPECT_TRUE(kapat.isAccepted());
}

TEST_F(FrmMainTest, SessionEndIsNeverRefused)
{
    ASSERT_TRUE(baslat());
    regYaz(RegKok::CurrentUser, kTaban, u"Hide"_s, u"No"_s);
    pencere->oturumKapaniyor();
    QCloseEvent kapat;
    QApplication::sendEvent(pencere.get(), &kapat);
    EXPECT_TRUE(kapat.isAccepted());
    EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), u"Yes"_s);
    EXPECT_FALSE(pencere->tepsideMi());

    // a close while the window sits in the tray (the system ends the program) goes ahead too
    yeniPencere();
    ASSERT_TRUE(baslat());
    pencere->bar_ButtonClick(u"kapat"_s);
    ASSERT_FALSE(pencere->isVisible());
    QCloseEvent kapat2;
    QApplication::sendEvent(pencere.get(), &kapat2);
    EXPECT_TRUE(kapat2.isAccepted());
}

TEST_F(FrmMainTest, SessionEndSavesWithoutAQuestionNobodyIsThereToAnswer)
{
    ASSERT_TRUE(baslat());
    ASSERT_TRUE(baglam.ayar.chkOtoKayit);
    // a ticked anthem row without its day: the save can store nothing
    baglam.ayar.chkMars[1] = true;
    baglam.ayar.cmbMarsgun[1] = -1;
    pencere->bar_ButtonClick(u"kapat"_s); // the user hides the window: the warning shows
    EXPECT_EQ(sorular(), QStringList { u"Lütfen İstiklal Marşının Çalınacağı Günü Seçiniz"_s });

    // the PC shuts down after the day's last bell: no box holds the shutdown up
    prompts.kayitlar.clear();
    regYaz(RegKok::CurrentUser, kTaban, u"Hide"_s, u"No"_s);
    pencere->oturumKapaniyor();
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    EXPECT_EQ(regOku(RegKok::CurrentUser, kTaban, u"Hide"_s), u"Yes"_s);

    // with the row complete the session's save stores it
    baglam.ayar.cmbMarsgun[1] = 2;
    baglam.ayar.mskMars[1] = u"07:50"_s;
    pencere->oturumKapaniyor();
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    Recordset r;
    adoBagla(r, u"select mars2, mars2gun, mars2saat from ayarlar"_s);
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_NE(r.field(0, u"mars2"_s).toInt(), 0);
    EXPECT_EQ(r.field(0, u"mars2gun"_s).toInt(), 2);
    EXPECT_EQ(r.field(0, u"mars2saat"_s).toString(), u"07:50"_s);
}

// ------------------------------------------------------------ window shell and keys

TEST_F(FrmMainTest, KeyMapActsByTabAndModifiers)
{
    ASSERT_TRUE(baslat());
    auto yeni = [&] {
        defter.cagrilar.clear();
        prompts.kayitlar.clear();
    };

    yeni();
    EXPECT_TRUE(pencere->Form_KeyDown(Qt::Key_F6, {}));
    EXPECT_EQ(pencere->tabMenu()->currentIndex(), 1);
    EXPECT_EQ(defter.say(u"uyari"_s), 1); // the timetable tab rebuilds today's bells

    yeni();
    pencere->Form_KeyDown(Qt::Key_F2, {});
    EXPECT_EQ(defter.cagrilar, QStringList { u"tbarDersBtn(Kaydet)"_s });
    yeni();
    pencere->Form_KeyDown(Qt::Key_G, Qt::ControlModifier);
    pencere->Form_KeyDown(Qt::Key_F, Qt::ControlModifier);
    pencere->Form_KeyDown(Qt::Key_K, Qt::ControlModifier);
    pencere->Form_KeyDown(Qt::Key_P, Qt::ControlModifier);
    pencere->Form_KeyDown(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(defter.cagrilar,
        (QStringList { u"kayitliAyarAc"_s, u"cmdDersKaydet_Click(1)"_s, u"tbarDersBtn(uygula)"_s, u"raporla"_s,
            u"okumaDuzenleyici"_s }));

    // Ctrl+D on the timetable tab: only with unsaved changes, then after the question
    yeni();
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_D, Qt::ControlModifier));
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    cizelge.degisiklik = true;
    prompts.messageAnswers = { Prompts::No };
    pencere->Form_KeyDown(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(defter.say(u"calmaListeleriYukle"_s), 0);
    prompts.messageAnswers = { Prompts::Yes };
    pencere->Form_KeyDown(Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(defter.say(u"calmaListeleriYukle"_s), 1); // the full reload ran

    // F5 and Ctrl+F5 alike; F2 on the music tab and F12 on the settings tab do nothing
    yeni();
    pencere->Form_KeyDown(Qt::Key_F9, {});
    EXPECT_EQ(pencere->tabMenu()->currentIndex(), 2);
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_F2, {}));
    pencere->Form_KeyDown(Qt::Key_F5, Qt::ControlModifier);
    EXPECT_EQ(pencere->tabMenu()->currentIndex(), 0);
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_F12, {}));
    pencere->Form_KeyDown(Qt::Key_F10, {});
    EXPECT_EQ(pencere->tabMenu()->currentIndex(), 3);
    pencere->Form_KeyDown(Qt::Key_F11, {});
    pencere->Form_KeyDown(Qt::Key_F4, {});
    EXPECT_EQ(defter.cagrilar, (QStringList { u"tenefusDuzenleyici"_s, u"sihirbaz"_s }));

    // Ctrl+Shift+B and Ctrl+Alt+E do nothing; Ctrl+B opens the about box
    yeni();
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_E, Qt::ControlModifier | Qt::AltModifier));
    EXPECT_EQ(hakkindaSayisi, 0);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
    pencere->Form_KeyDown(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(hakkindaSayisi, 1);

    // F1 opens the help pages at the main window's context
    shell.acilanlar.clear();
    QDir().mkpath(programKlasoru() + u"/help"_s);
    QFile yardim(programKlasoru() + u"/help/index.html"_s);
    ASSERT_TRUE(yardim.open(QIODevice::WriteOnly));
    yardim.close();
    pencere->Form_KeyDown(Qt::Key_F1, {});
    ASSERT_EQ(shell.acilanlar.size(), 1);
    EXPECT_TRUE(shell.acilanlar.first().endsWith(u"/help/index.html#10001"_s));
}

TEST_F(FrmMainTest, BellSystemSwitchByF7AndF8)
{
    ASSERT_TRUE(baslat());
    QAction* uyari = pencere->barDugmesi(u"uyari"_s);
    ASSERT_FALSE(uyari->isChecked());
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_F8, {})); // already on: nothing
    EXPECT_TRUE(pencere->Form_KeyDown(Qt::Key_F7, {}));
    EXPECT_TRUE(uyari->isChecked());
    EXPECT_FALSE(baglam.uyariAktif);
    EXPECT_EQ(uyari->text(), u"Uyarı Sistemini Aç   [F8]"_s);
    EXPECT_EQ(uyari->toolTip(), u"Uyarı Sistemini Aktif Hale Getirin"_s);
    EXPECT_TRUE(pencere->uyariFrameGorunur());
    Recordset r;
    adoBagla(r, u"select aktif from ayarlar"_s);
    for (int i = 0; i < r.recordCount(); ++i)
        EXPECT_EQ(r.field(i, u"aktif"_s).toInt(), 0);
    EXPECT_FALSE(pencere->Form_KeyDown(Qt::Key_F7, {})); // already off: nothing

    EXPECT_TRUE(pencere->Form_KeyDown(Qt::Key_F8, {}));
    EXPECT_TRUE(baglam.uyariAktif);
    EXPECT_EQ(uyari->text(), u"Uyarı Sistemini Kapat[F7]"_s);
    EXPECT_FALSE(pencere->uyariFrameGorunur());
    adoBagla(r, u"select aktif from ayarlar"_s);
    for (int i = 0; i < r.recordCount(); ++i)
        EXPECT_NE(r.field(i, u"aktif"_s).toInt(), 0);
}

TEST_F(FrmMainTest, EscWithUnsavedQueueAsksFirst)
{
    ASSERT_TRUE(baslat());
    muzik.degisti = true;
    prompts.messageAnswers = { Prompts::Yes };
    pencere->Form_KeyDown(Qt::Key_Escape, {});
    EXPECT_EQ(defter.say(u"cmdSave_Click(0)"_s), 1);
    EXPECT_TRUE(pencere->isVisible()); // saved, the window stays

    prompts.messageAnswers = { Prompts::No };
    pencere->Form_KeyDown(Qt::Key_Escape, {});
    EXPECT_EQ(defter.say(u"cmdSave_Click(0)"_s), 1);
    EXPECT_FALSE(pencere->isVisible());
    EXPECT_TRUE(pencere->tepsiSimgesi()->isVisible());
}

TEST_F(FrmMainTest, TrayMenuAndRingNowDropDown)
{
    ASSERT_TRUE(baslat());
    QStringList ogeler;
    for (QAction* a : pencere->mnuMenu()->actions())
        ogeler << a->text();
    EXPECT_EQ(ogeler, (QStringList { u"İptal"_s, u"Şimdi Çal"_s, u"Müzik Oynatıcı"_s, u"Programı Aç"_s, u"Çıkış"_s }));
    defter.cagrilar.clear();
    pencere->mnuCal_Click(2);
    pencere->mnuYurut_Click(1);
    pencere->bar_ButtonMenuClick(9);
    pencere->bar_ButtonMenuClick(0); // no such item
    EXPECT_EQ(defter.cagrilar, (QStringList { u"simdiCal(2)"_s, u"barPlay(stop)"_s, u"simdiCal(8)"_s }));
}

} // namespace

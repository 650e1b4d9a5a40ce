// A school's first days with the whole program, built as the composition root builds it: a
// new (empty) program folder, a damaged or unusable store, a settings file that cannot be
// written, failures under a button or a key. Real SQLite file, real settings file, real
// autostart folder; fake sound and boxes.
#include "autostart.hpp"
#include "ayarsayfasi.hpp"
#include "cizelge.hpp"
#include "cizelgesayfasi.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "fakeshell.hpp"
#include "fakesystemvolume.hpp"
#include "frmmain.hpp"
#include "kayit.hpp"
#include "korumaliuygulama.hpp"
#include "programfolder.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "widgetprompts.hpp"
#include "zilmotoru.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTabWidget>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// The boxes of the fakes, with a hook that runs while a box "is open" (a real box moves the
// keyboard focus while it stands).
class KancaliPrompts final : public Prompts {
public:
    explicit KancaliPrompts(test::FakePrompts& ic)
        : ic_(ic)
    { }
    std::function<void()> mesajda;
    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override
    {
        if (mesajda)
            mesajda();
        return ic_.message(text, icon, buttons, title);
    }
    int ownMessage(const QString& text, const QString& iconCode, const QString& title, int mask) override
    {
        return ic_.ownMessage(text, iconCode, title, mask);
    }
    std::optional<QString> input(const QString& p, const QString& t, const QString& i) override
    {
        return ic_.input(p, t, i);
    }
    QString openFile(const QString& t, const QString& f, const QString& s) override { return ic_.openFile(t, f, s); }
    QStringList openFiles(const QString& t, const QString& f, const QString& s) override
    {
        return ic_.openFiles(t, f, s);
    }
    QString saveFile(const QString& t, const QString& f, const QString& s) override { return ic_.saveFile(t, f, s); }

private:
    test::FakePrompts& ic_;
};

class IlkGunTest : public ::testing::Test {
protected:
    IlkGunTest() { ortam.sesleriKopyala(); }
    ~IlkGunTest() override { uyg.reset(); }

    // One start of the program: the start checks, then the load.
    void baslat()
    {
        uyg.reset();
        const AnaPencereAyarlari a = test::testPencereAyarlari(cikislar);
        uyg = std::make_unique<Uygulama>(
            UygulamaParcalari { saat, kutular, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        ASSERT_TRUE(uyg->pencere().Form_Initialize({ 1920, 1080 }, true));
        uyg->pencere().Form_Load();
    }

    int say(const QString& parca) const
    {
        int n = 0;
        for (const auto& k : prompts.kayitlar)
            n += k.metin.contains(parca) ? 1 : 0;
        return n;
    }

    QString otomatikBaslat() const { return Autostart().read(u"Vantoro Dorvale"_s); }

    test::TestOrtami ortam { false }; // a new program folder: no data/zil.db yet
    test::FakeClock saat { QDateTime(QDate(2026, 12, 14), QTime(8, 0)) };
    test::FakePrompts prompts;
    KancaliPrompts kutular { prompts };
    test::FakeShell shell;
    test::FakeSystemVolume ses;
    test::FakeMediaPlayer zilCalar, muzikCalar, onizleme;
    std::unique_ptr<Uygulama> uyg;
    QList<int> cikislar;
};

// After the nightly power-off the program must come back with the PC: the first start of a
// new program folder writes the auto-start entry, and later starts keep it.
TEST_F(IlkGunTest, FirstStartOnANewProgramFolderStartsWithThePcFromThenOn)
{
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam()) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(cikislar.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Database::dosyaYolu()));

    const QString beklenen = programKlasoru() + u"/Dorvale"_s;
    EXPECT_EQ(otomatikBaslat(), beklenen);
    const QString dosya = Autostart().fileFor(u"Vantoro Dorvale"_s);
    ASSERT_TRUE(dosya.startsWith(ortam.configKlasoru() + u"/autostart/"_s)) << dosya.toStdString();
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(f.readAll()).contains(u"Exec=\""_s + beklenen + u'"')) << dosya.toStdString();
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s), 1);
    auto* kutu = uyg->ayarSayfasi()->findChild<QCheckBox*>(u"chkStart"_s);
    ASSERT_NE(kutu, nullptr);
    EXPECT_TRUE(kutu->isChecked());

    // The second start keeps it.
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    EXPECT_EQ(otomatikBaslat(), beklenen);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s), 1);
}

// A 0-byte data/zil.db holds nothing: it is taken as missing, not refused.
TEST_F(IlkGunTest, AnEmptyDatabaseFileStartsAsANewOne)
{
    {
        QFile f(Database::dosyaYolu());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    baslat();
    EXPECT_TRUE(uyg->pencere().baslangicTamam()) << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(cikislar.isEmpty());
    Recordset r;
    adoBagla(r, u"SELECT count(*) FROM ayarlar"_s);
    EXPECT_EQ(r.field(0, 0).toInt(), 1);
}

// A damaged file is named, never overwritten, and the program does not run on it.
TEST_F(IlkGunTest, ADamagedDatabaseIsNamedAndKept)
{
    const QByteArray cop(8192, 'z');
    {
        QFile f(Database::dosyaYolu());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(cop);
    }
    baslat();
    EXPECT_EQ(cikislar, QList<int> { 1 });
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    const QString metin = prompts.kayitlar.first().metin;
    EXPECT_TRUE(metin.contains(QDir::toNativeSeparators(Database::dosyaYolu()))) << metin.toStdString();
    EXPECT_TRUE(metin.contains(u"bozuk"_s)) << metin.toStdString();
    EXPECT_FALSE(metin.contains(u"yeniden çalıştırınız"_s));
    QFile f(Database::dosyaYolu());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), cop);
}

// "Değişiklikleri İptal Et" -> "Evet" while the database cannot be read: one "Hata" box, in
// Turkish, and the program goes on ringing.
TEST_F(IlkGunTest, AFailedReloadFromTheTimetableToolbarShowsOneBoxAndTheBellsGoOn)
{
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    Database::kapat();
    const QString yol = Database::dosyaYolu();
    ASSERT_TRUE(QFile::rename(yol, yol + u".kenarda"_s));
    prompts.kayitlar.clear();
    prompts.messageAnswers.push_back(Prompts::Yes);
    EXPECT_NO_THROW(uyg->cizelge().tbarDersBtn_ButtonClick(u"iptal"_s));
    int hata = 0;
    for (const auto& k : prompts.kayitlar)
        hata += k.baslik == u"Hata"_s ? 1 : 0;
    EXPECT_EQ(hata, 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(say(u"Veritabanı dosyası bulunamadı"_s), 1);
    EXPECT_FALSE(uyg->pencere().cerLoad()->isVisibleTo(&uyg->pencere()));
    EXPECT_TRUE(cikislar.isEmpty());

    ASSERT_TRUE(QFile::rename(yol + u".kenarda"_s, yol));
    saat.set(QTime(8, 0, 1));
    EXPECT_NO_THROW(uyg->zil().timerUyari_Timer());
}

// A settings file this user cannot write: the save says so, once, however many values it
// writes and however often.
TEST_F(IlkGunTest, ASettingsFileThatCannotBeWrittenIsSaidOnce)
{
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    QCoreApplication::processEvents();
    prompts.kayitlar.clear();
    // The settings folder turns into a file: nothing can be written below it.
    const QString klasor = ortam.configKlasoru() + u"/Vantoro"_s;
    ASSERT_TRUE(QDir(klasor).removeRecursively());
    {
        QFile f(klasor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    FrmMain& frm = uyg->pencere();
    ASSERT_EQ(frm.tabMenu()->currentIndex(), 0);
    frm.Form_KeyDown(Qt::Key_F2, {});
    QCoreApplication::processEvents();
    frm.Form_KeyDown(Qt::Key_F2, {});
    QCoreApplication::processEvents();
    EXPECT_EQ(say(u"Ayarlar dosyasına yazılamadı"_s), 1) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(say(klasor + u"/Dorvale.ini"_s), 1);
}

// One F2 whose save fails: one box, even when the box moved the keyboard focus meanwhile (the
// key then goes on to the widgets around the one that had the focus).
TEST_F(IlkGunTest, OneF2OneFailureBox)
{
    baslat();
    FrmMain& frm = uyg->pencere();
    ASSERT_TRUE(frm.baslangicTamam());
    QCoreApplication::processEvents();
    frm.show();
    QApplication::setActiveWindow(&frm);
    QWidget* sayfa = uyg->ayarSayfasi();
    auto* kutu = sayfa->findChild<QCheckBox*>(u"chkOtoKayit"_s);
    ASSERT_NE(kutu, nullptr);
    kutu->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), kutu);

    Database::kapat();
    const QString yol = Database::dosyaYolu();
    ASSERT_TRUE(QFile::rename(yol, yol + u".kenarda"_s));
    prompts.kayitlar.clear();
    sayfa->setFocusPolicy(Qt::StrongFocus);
    kutular.mesajda = [sayfa] { sayfa->setFocus(); };
    QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(kutu, &f2);
    kutular.mesajda = nullptr;
    EXPECT_EQ(say(u"Ayarlar kaydedilemedi"_s), 1) << prompts.metinler().join(u'|').toStdString();
    ASSERT_TRUE(QFile::rename(yol + u".kenarda"_s, yol));
}

// No sound device: the start does not wait for anyone to read the notice.
TEST_F(IlkGunTest, NoSoundDeviceDoesNotHoldTheStartUp)
{
    ses.cihazSayisi = 0;
    baslat();
    EXPECT_TRUE(uyg->pencere().baslangicTamam());
    EXPECT_EQ(say(u"Tanımlı ses kartı bulunamadı"_s), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(say(u"Tanımlı ses kartı bulunamadı"_s), 1);
    EXPECT_TRUE(cikislar.isEmpty());
}

// The application's title is "Dorvale" and nothing is added to a window's title; Qt's own
// texts are Turkish; the driver's text stands in the details only.
TEST(ProgramKimligiTest, TitleLanguageAndDetailsOfABox)
{
    const QString eskiAd = QCoreApplication::applicationName();
    programiHazirla(*qApp);
    EXPECT_EQ(QCoreApplication::applicationName(), u"Dorvale"_s);
    // No display name of its own: it follows the name (a display name is added to titles).
    QCoreApplication::setApplicationName(u"Deneme"_s);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), u"Deneme"_s);
    QCoreApplication::setApplicationName(u"Dorvale"_s);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), u"İptal"_s);

    test::FakeClock saat;
    WidgetPrompts kutular(saat);
    QString baslik, metin;
    QStringList dugmeler;
    QTimer::singleShot(0, [&] {
        auto* kutu = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(kutu, nullptr);
        baslik = kutu->windowTitle();
        metin = kutu->text();
        for (QAbstractButton* d : kutu->findChildren<QAbstractButton*>())
            dugmeler << d->text();
        kutu->done(0);
    });
    kutular.messageAyrintili(u"Veritabanı dosyası bozuk"_s, u"file is not a database"_s, Prompts::Icon::Critical,
        Prompts::Buttons::Ok, QString());
    EXPECT_EQ(baslik, u"Dorvale"_s);
    EXPECT_EQ(metin, u"Veritabanı dosyası bozuk"_s);
    EXPECT_TRUE(dugmeler.join(u'|').contains(u"Ayrıntı"_s)) << dugmeler.join(u'|').toStdString();
    QCoreApplication::setApplicationName(eskiAd);
}

} // namespace

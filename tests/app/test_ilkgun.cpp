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
#include "ikincihesap.hpp"
#include "instanceguard.hpp"
#include "kayit.hpp"
#include "korumaliuygulama.hpp"
#include "muzikcalar.hpp"
#include "programfolder.hpp"
#include "registry.hpp"
#include "saatpaneli.hpp"
#include "sesortami.hpp"
#include "sessunucusu.hpp"
#include "surum.hpp"
#include "tekkopya.hpp"
#include "testortami.hpp"
#include "uygulama.hpp"
#include "uygulamatesti.hpp"
#include "widgetprompts.hpp"
#include "yarimkalanyazma.hpp"
#include "zilmotoru.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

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
    QStringList ayrintilar; // the details of every box that had any
    Answer messageAyrintili(
        const QString& text, const QString& details, Icon icon, Buttons buttons, const QString& title) override
    {
        if (!details.isEmpty())
            ayrintilar << details;
        return message(text, icon, buttons, title);
    }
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

QByteArray dosyaIcerigi(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Another program's SQLite file where the program keeps its data, or the program's own file
// cut short: named, refused, and the folder left as it was, byte for byte (no journal
// switched, no table added, no -wal or -shm file beside it), as the box says.
TEST_F(IlkGunTest, AForeignOrCutDatabaseIsCheckedReadOnlyNamedAndKept)
{
    struct Durum {
        const char* ad;
        const char* gunluk; // the journal mode the file was left in
        bool kendi; // the program's own database, cut short
        const char* metinde;
    };
    const Durum durumlar[] = {
        { "foreign, rollback journal", "DELETE", false, "bu programın veritabanı değil" },
        { "foreign, WAL", "WAL", false, "bu programın veritabanı değil" },
        { "own, WAL, cut short", "WAL", true, "Dosya değiştirilmedi" },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QDir().mkpath(programKlasoru() + u"/data"_s);
        if (d.kendi) {
            test::TestOrtami kaynak; // a program database of its own, as the program leaves it
            Database::kapat();
            QFile::remove(ortam.programKlasoru() + u"/data/zil.db"_s);
            ASSERT_TRUE(QFile::copy(Database::dosyaYolu(), ortam.programKlasoru() + u"/data/zil.db"_s));
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"yabanci"_s);
            db.setDatabaseName(Database::dosyaYolu());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(u"PRAGMA journal_mode="_s + QString::fromLatin1(d.gunluk)));
            if (!d.kendi) {
                ASSERT_TRUE(q.exec(u"CREATE TABLE musteriler (id INTEGER PRIMARY KEY, ad TEXT)"_s));
                ASSERT_TRUE(q.exec(u"INSERT INTO musteriler (ad) VALUES ('Ayşe')"_s));
            }
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(u"yabanci"_s);
        if (d.kendi) {
            QFile f(Database::dosyaYolu());
            ASSERT_TRUE(f.resize(1000));
        }
        const QByteArray once = dosyaIcerigi(Database::dosyaYolu());
        const QStringList klasorOnce
            = QDir(programKlasoru() + u"/data"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        ASSERT_EQ(klasorOnce, QStringList { u"zil.db"_s });
        cikislar.clear();
        prompts.kayitlar.clear();
        baslat();
        EXPECT_EQ(cikislar, QList<int> { 1 });
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        const QString metin = prompts.kayitlar.first().metin;
        EXPECT_TRUE(metin.contains(QDir::toNativeSeparators(Database::dosyaYolu()))) << metin.toStdString();
        EXPECT_TRUE(metin.contains(QString::fromUtf8(d.metinde))) << metin.toStdString();
        uyg.reset();
        Database::kapat();
        EXPECT_EQ(dosyaIcerigi(Database::dosyaYolu()), once);
        EXPECT_EQ(QDir(programKlasoru() + u"/data"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), klasorOnce);
        QFile::remove(Database::dosyaYolu());
    }
}

// What a writer killed in its work leaves beside a database it did not finish: the check
// that reads the file leaves the folder as it was, byte for byte (no -shm made, none
// rewritten), as its box says; a write cut off in a rollback journal is named as what it is,
// with what to do, also for an account that may write everything (these tests run as root).
TEST_F(IlkGunTest, TheCheckLeavesWhatAKilledWriterLeftAsItWas)
{
    const QStringList yabanci { u"CREATE TABLE musteriler (id INTEGER PRIMARY KEY, ad TEXT)"_s,
        u"INSERT INTO musteriler (ad) VALUES ('Ayşe')"_s };
    const struct {
        const char* ad;
        test::Birakilan birakilan;
        const char* metinde;
    } durumlar[] = {
        { "foreign, -wal", test::Birakilan::Wal, "bu programın veritabanı değil" },
        { "foreign, -wal and -shm", test::Birakilan::WalVeShm, "bu programın veritabanı değil" },
        { "foreign, hot journal", test::Birakilan::SicakGunluk, "işini bitiremeden kapanmış" },
    };
    const QString veri = programKlasoru() + u"/data"_s;
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.ad);
        QDir(veri).removeRecursively();
        QDir().mkpath(veri);
        ASSERT_TRUE(test::yarimBirak(Database::dosyaYolu(), d.birakilan, yabanci));
        const QMap<QString, QByteArray> once = test::klasorIcerigi(veri);
        cikislar.clear();
        prompts.kayitlar.clear();
        baslat();
        EXPECT_EQ(cikislar, QList<int> { 1 });
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        const QString metin = prompts.kayitlar.first().metin;
        EXPECT_TRUE(metin.contains(QString::fromUtf8(d.metinde))) << metin.toStdString();
        EXPECT_TRUE(metin.contains(u"Dosya değiştirilmedi"_s)) << metin.toStdString();
        EXPECT_FALSE(metin.contains(u"izni veriniz"_s)) << metin.toStdString();
        uyg.reset();
        Database::kapat();
        EXPECT_EQ(test::klasorIcerigi(veri).keys(), once.keys());
        EXPECT_TRUE(test::klasorIcerigi(veri) == once);
    }
}

// data/zil.db as a link: the program neither creates a database where it points nor opens
// the one it points at.
TEST_F(IlkGunTest, ALinkedDatabaseIsRefusedWithAClearMessage)
{
    const QString baska = ortam.kok() + u"/baska"_s;
    QDir().mkpath(baska);
    QDir().mkpath(programKlasoru() + u"/data"_s);
    struct Durum {
        const char* ad;
        bool hedefVar;
    };
    for (const Durum d : { Durum { "link to nothing", false }, Durum { "link to a database", true } }) {
        SCOPED_TRACE(d.ad);
        const QString hedef = baska + u"/zil-"_s + QString::number(d.hedefVar) + u".db"_s;
        QByteArray once;
        if (d.hedefVar) {
            test::TestOrtami kaynak; // a program database of its own
            ASSERT_TRUE(QFile::copy(Database::dosyaYolu(), hedef));
            once = dosyaIcerigi(hedef);
        }
        QFile::remove(Database::dosyaYolu());
        ASSERT_TRUE(QFile::link(hedef, Database::dosyaYolu()));
        cikislar.clear();
        prompts.kayitlar.clear();
        baslat();
        EXPECT_EQ(cikislar, QList<int> { 1 });
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_TRUE(prompts.kayitlar.first().metin.contains(u"bağlantı"_s))
            << prompts.kayitlar.first().metin.toStdString();
        Database::kapat();
        EXPECT_EQ(QFile::exists(hedef), d.hedefVar);
        if (d.hedefVar) {
            EXPECT_EQ(dosyaIcerigi(hedef), once);
        }
        EXPECT_FALSE(QFile::exists(hedef + u"-wal"_s));
    }
}

// A new (or rebuilt) settings table: the per-user options in the settings file stay as they
// were, and the pages show them.
TEST_F(IlkGunTest, ANewSettingsTableKeepsTheUsersOptions)
{
    const QString k = ayarAnahtari();
    regDwordYaz(RegKok::CurrentUser, k, u"FirstStart"_s, 1); // not the user's first start
    regDwordYaz(RegKok::CurrentUser, k, u"Ogretim"_s, 0); // double shift
    regYaz(RegKok::CurrentUser, k, u"DersSaat"_s, u"5"_s);
    regDwordYaz(RegKok::CurrentUser, k, u"Once"_s, 1);
    regDwordYaz(RegKok::CurrentUser, k, u"Sure"_s, 10);
    regDwordYaz(RegKok::CurrentUser, k, u"ShutDown"_s, 1);
    regDwordYaz(RegKok::CurrentUser, k, u"AutoStart"_s, 0);
    baslat(); // no data/zil.db: a new one with an empty settings table
    ASSERT_TRUE(uyg->pencere().baslangicTamam()) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, k, u"Ogretim"_s), 0);
    EXPECT_EQ(regOku(RegKok::CurrentUser, k, u"DersSaat"_s), u"5"_s);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, k, u"Once"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, k, u"Sure"_s), 10);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, k, u"ShutDown"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, k, u"AutoStart"_s), 0);
    EXPECT_TRUE(otomatikBaslat().isEmpty());
    QWidget* sayfa = uyg->ayarSayfasi();
    EXPECT_TRUE(sayfa->findChild<QCheckBox*>(u"chkKapat"_s)->isChecked());
    EXPECT_FALSE(sayfa->findChild<QCheckBox*>(u"chkStart"_s)->isChecked());
    // the settings row was made
    Recordset r;
    adoBagla(r, u"SELECT count(*) FROM ayarlar"_s);
    EXPECT_EQ(r.field(0, 0).toInt(), 1);
}

// The first start is the one whose first-start defaults were not stored: release notes
// written before a power cut do not make the next start a later one.
TEST_F(IlkGunTest, FirstStartDefaultsComeAlsoAfterTheNotesWereCutShort)
{
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"news"_s, surumMetni());
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"AutoStart"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"FirstStart"_s), 1);

    // once stored, the user's own choice holds
    uyg->ayarSayfasi()->findChild<QCheckBox*>(u"chkCtrl"_s)->setChecked(false);
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s, 0);
    regSil(RegKok::CurrentUser, ayarAnahtari(), u"news"_s);
    baslat();
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Update"_s), 0);
}

// Settings that name lists which are gone (a restored database, a hand edit): the notices
// come after today's bells are up, never before them.
TEST_F(IlkGunTest, NoticesOfMissingListsComeAfterTodaysBellsAreUp)
{
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    QCoreApplication::processEvents();
    Cizelge& cz = uyg->cizelge();
    cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
    cz.btnDagit_Click();
    cz.cmdDersKaydet_Click(0);
    ASSERT_GT(uyg->zil().gununZilleri().zilSayisi(), 0);
    ASSERT_TRUE(sqlCalistir(u"update ayarlar set calmaId=77, tenefusayarId=79"_s));

    QList<std::pair<bool, int>> acilirken;
    kutular.mesajda = [&] {
        acilirken << std::pair { uyg->pencere().baslangicTamam(), uyg->zil().gununZilleri().zilSayisi() };
    };
    prompts.kayitlar.clear();
    kutular.ayrintilar.clear();
    baslat();
    QCoreApplication::processEvents();
    kutular.mesajda = nullptr;
    EXPECT_TRUE(cikislar.isEmpty());
    EXPECT_EQ(say(u"Beklenmeyen bir hata oluştu"_s), 2) << prompts.metinler().join(u'|').toStdString();
    ASSERT_FALSE(acilirken.isEmpty());
    for (const auto& [tamam, ziller] : acilirken) {
        EXPECT_TRUE(tamam);
        EXPECT_GT(ziller, 0);
    }
    EXPECT_EQ(kutular.ayrintilar.filter(u"(77)"_s).size(), 1) << kutular.ayrintilar.join(u'|').toStdString();
    EXPECT_EQ(kutular.ayrintilar.filter(u"(79)"_s).size(), 1);
}

// A settings save the database refuses: the box names it, and its details hold the
// driver's own text.
TEST_F(IlkGunTest, ARefusedSettingsSaveShowsTheDriversTextInTheDetails)
{
    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    QCoreApplication::processEvents();
    ASSERT_TRUE(sqlCalistir(u"CREATE TRIGGER kilit BEFORE UPDATE ON DersCzlg BEGIN "
                            u"SELECT RAISE(ABORT, 'zil satirlari kilitli'); END"_s));
    prompts.kayitlar.clear();
    kutular.ayrintilar.clear();
    uyg->ayarSayfasi()->cmdKaydet_Click();
    EXPECT_EQ(say(u"Ayarlar kaydedilemedi"_s), 1) << prompts.metinler().join(u'|').toStdString();
    ASSERT_EQ(kutular.ayrintilar.size(), 1);
    EXPECT_TRUE(kutular.ayrintilar[0].contains(u"zil satirlari kilitli"_s)) << kutular.ayrintilar[0].toStdString();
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

// A save killed between writing its temporary copy of the settings file and renaming it
// leaves that copy; the next start removes this user's old ones and nothing else.
TEST_F(IlkGunTest, LeftoverCopiesOfTheSettingsFileAreRemovedAtStart)
{
    baslat();
    uyg.reset();
    const QString klasor = QFileInfo(Registry::defaultFile()).absolutePath();
    const QDateTime eski = QDateTime::currentDateTime().addSecs(-120);
    auto yaz = [&](const QString& ad, bool eskiMi) {
        QFile f(klasor + u'/' + ad);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[kopya]\n");
        f.flush();
        if (eskiMi) {
            EXPECT_TRUE(f.setFileTime(eski, QFileDevice::FileModificationTime));
        }
    };
    yaz(u"Dorvale.ini.AbC123"_s, true);
    yaz(u"Dorvale.ini.x9Y8z7"_s, true);
    yaz(u"Dorvale.ini.Yeni01"_s, false); // a save running now
    yaz(u"Dorvale.ini.bak"_s, true);
    yaz(u"Dorvale.ini.AbC1234"_s, true);
    yaz(u"Baska.ini.AbC123"_s, true);
    const QString hedef = ortam.kok() + u"/hedef.txt"_s;
    yaz(u"../../hedef.txt"_s, true);
    ASSERT_TRUE(QFile::link(hedef, klasor + u"/Dorvale.ini.Bag000"_s));
    bool yabanciVar = false;
    if (::getuid() == 0) {
        yaz(u"Dorvale.ini.Yab000"_s, true);
        yabanciVar = ::chown(QFile::encodeName(klasor + u"/Dorvale.ini.Yab000"_s).constData(), 65534, 65534) == 0;
    }

    baslat();
    ASSERT_TRUE(uyg->pencere().baslangicTamam());
    QStringList kalan = QDir(klasor).entryList(QDir::Files | QDir::System, QDir::Name);
    kalan.removeAll(u"Dorvale.ini"_s);
    kalan.removeAll(u"Dorvale.ini.lock"_s);
    QStringList beklenen { u"Baska.ini.AbC123"_s, u"Dorvale.ini.AbC1234"_s, u"Dorvale.ini.Bag000"_s,
        u"Dorvale.ini.Yeni01"_s, u"Dorvale.ini.bak"_s };
    if (yabanciVar)
        beklenen << u"Dorvale.ini.Yab000"_s;
    beklenen.sort();
    EXPECT_EQ(kalan, beklenen);
    EXPECT_TRUE(QFileInfo::exists(hedef));
}

// ---- one ringing copy per program folder, started as the program starts it

TEST(KopyaCocugu, HoldsTheGuard)
{
    test::kilitCocugu();
}

// Runs the event loop until `kosul` holds or `ms` have passed; whether it holds.
bool olanaKadar(const std::function<bool()>& kosul, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!kosul()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

class TekKopyaTest : public IlkGunTest {
protected:
    // The first start: Monday's lessons from 08:30; then the program ends.
    void SetUp() override
    {
        baslat();
        Cizelge& cz = uyg->cizelge();
        cz.sayfa()->mskBasla[0]->setText(u"08:30"_s);
        cz.btnDagit_Click();
        cz.cmdDersKaydet_Click(0);
        ASSERT_GT(uyg->zil().gununZilleri().zilSayisi(), 0);
        uyg.reset();
        prompts.kayitlar.clear();
    }
    void TearDown() override
    {
        tek.reset();
        uyg.reset();
        guard.reset();
    }

    // The next start as the program makes it: the single-copy guard decides. `canlilikMs` is
    // how long a holder may show no life.
    void kopyaBaslat(int canlilikMs = 10000, SesSunucusu* sunucu = nullptr, bool oturumuSor = false)
    {
        const AnaPencereAyarlari a = test::testPencereAyarlari(cikislar);
        uyg = std::make_unique<Uygulama>(
            UygulamaParcalari { saat, kutular, shell, ses, zilCalar, muzikCalar, onizleme, a, {}, false });
        guard = std::make_unique<InstanceGuard>(u"DorvaleTest"_s);
        guard->setDenemeAraligi(20);
        guard->setCanlilikSuresi(canlilikMs);
        tek = std::make_unique<TekKopya>(TekKopya::Parcalar { *guard, uyg->pencere(), kutular, { 1920, 1080 },
            [this] { kapatilanKutular++; }, {}, false, oturumuSor, sunucu });
        ASSERT_TRUE(tek->baslat());
    }

    // A playlist of one track for the break music; its ID.
    int tenefusListesi()
    {
        sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('Teneffüs', 3)"_s);
        Recordset r;
        adoBagla(r, u"SELECT ID FROM listeler WHERE listeTipi=3"_s);
        const int liste = r.field(0, u"ID"_s).toInt();
        sqlCalistir(u"INSERT INTO muzikler (listeId, Path, adi) VALUES (?, ?, 'Bir')"_s,
            { liste, ortam.programKlasoru() + u"/zil/giris.mp3"_s });
        return liste;
    }

    // The entry bell at 08:30, ticked as the bell timer ticks.
    bool girisCaldi()
    {
        saat.set(QTime(8, 29, 59, 600));
        uyg->zil().timerUyari_Timer();
        saat.set(QTime(8, 30, 0, 100));
        uyg->zil().timerUyari_Timer();
        return zilCalar.log.contains(u"setUrl:"_s + ortam.programKlasoru() + u"/zil/giris.mp3"_s);
    }
    // The end of the first lesson at 09:10, ticked from a rebuild of today's bells at 09:09:50.
    bool cikisCaldi()
    {
        saat.set(QTime(9, 9, 50));
        uyg->zil().uyari();
        saat.set(QTime(9, 9, 59, 600));
        uyg->zil().timerUyari_Timer();
        saat.set(QTime(9, 10, 0, 100));
        uyg->zil().timerUyari_Timer();
        return zilCalar.log.contains(u"setUrl:"_s + ortam.programKlasoru() + u"/zil/cikis.mp3"_s);
    }

    std::unique_ptr<InstanceGuard> guard;
    std::unique_ptr<TekKopya> tek;
    int kapatilanKutular = 0;
};

// Anything that can read the program folder can lock data/. A pupil's `flock -n data sleep`
// is passed over at once: the copy rings and names it. The same by an account that may write
// the data (this one) may be a copy just starting: the copy waits for it the time allowed,
// then rings, names it and says that it shows no life.
TEST_F(TekKopyaTest, ALockHeldByAnotherProcessNeverKeepsTheBellsFromRinging)
{
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    for (const bool ogrenci : { true, false }) {
        SCOPED_TRACE(ogrenci ? "a pupil's lock" : "a lock of an account that may write");
        test::IkinciHesap ikinci(ortam);
        if (ogrenci) {
            if (const QString neden = ikinci.hazirla(); !neden.isEmpty()) {
                std::printf("skipped: %s\n", qPrintable(neden));
                continue;
            }
        }
        QProcess tutucu;
        if (ogrenci)
            ikinci.arkadaBaslat(u"flock"_s, { u"-n"_s, u"-o"_s, veri, u"sleep"_s, u"30"_s });
        else
            tutucu.start(u"flock"_s, { u"-n"_s, u"-o"_s, veri, u"sleep"_s, u"30"_s });
        ASSERT_TRUE(olanaKadar([&] { return test::kilitTutan(veri) > 0; }, 5000));
        const int tutan = test::kilitTutan(veri);

        prompts.kayitlar.clear();
        zilCalar.log.clear();
        kopyaBaslat(800);
        EXPECT_EQ(tek->bekliyor(), !ogrenci);
        if (!ogrenci) {
            EXPECT_FALSE(uyg->pencere().baslangicTamam());
            EXPECT_FALSE(girisCaldi());
        }
        ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
        EXPECT_TRUE(cikislar.isEmpty());
        EXPECT_TRUE(girisCaldi()) << zilCalar.log.join(u' ').toStdString();
        const QString ad = u"\"flock\" (kullanıcı: "_s + (ogrenci ? test::IkinciHesap::kAd : u"root"_s)
            + u", işlem no: "_s + QString::number(tutan);
        EXPECT_TRUE(olanaKadar([&] { return say(ad) == 1; }, 5000)) << prompts.metinler().join(u'|').toStdString();
        EXPECT_EQ(say(u"yaşam belirtisi göstermiyor"_s), ogrenci ? 0 : 2)
            << prompts.metinler().join(u'|').toStdString();
        ::kill(tutan, SIGKILL);
        tutucu.waitForFinished();
        ikinci.oldur();
        tek.reset();
        uyg.reset();
        guard.reset();
    }
}

// Another account that may write the data rings: this copy waits in the notification area
// without loading or ringing, and when that copy ends (here: kill -9) it loads today's bells,
// rings the next one, and says so once.
TEST_F(TekKopyaTest, ARefusedCopyWaitsAndTakesOverWhenTheOtherAccountsCopyEnds)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(true); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    ASSERT_EQ(ikinci.guardBaslat(), u"Ilk"_s);

    kopyaBaslat();
    EXPECT_TRUE(tek->bekliyor());
    olanaKadar([] { return false; }, 200);
    EXPECT_TRUE(tek->bekliyor());
    EXPECT_FALSE(uyg->pencere().baslangicTamam());
    EXPECT_TRUE(cikislar.isEmpty());
    EXPECT_EQ(say(u"başka bir kullanıcı ("_s + test::IkinciHesap::kAd + u") için zaten çalışıyor"_s), 1)
        << prompts.metinler().join(u'|').toStdString();
    EXPECT_TRUE(tek->beklemeMetni().contains(u"bekler"_s));
    EXPECT_FALSE(girisCaldi()); // the other account's copy rings this one
    EXPECT_TRUE(zilCalar.log.isEmpty()) << zilCalar.log.join(u' ').toStdString();

    saat.set(QTime(8, 40));
    ikinci.oldur();
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    EXPECT_FALSE(tek->bekliyor());
    EXPECT_GT(uyg->zil().gununZilleri().zilSayisi(), 0);
    EXPECT_TRUE(uyg->pencere().tepsideMi() || !uyg->pencere().isVisible());
    EXPECT_TRUE(cikisCaldi()) << zilCalar.log.join(u' ').toStdString();
    EXPECT_TRUE(olanaKadar([&] { return say(u"programı kapandı. Zilleri artık bu kopya çalıyor"_s) == 1; }, 5000))
        << prompts.metinler().join(u'|').toStdString();
    olanaKadar([] { return false; }, 100);
    EXPECT_EQ(say(u"Zilleri artık bu kopya çalıyor"_s), 1);
    EXPECT_TRUE(cikislar.isEmpty());
}

// A pupil's `flock` started through a link named as the program: the school's copy is not
// fooled by the name. It rings, and names the holder.
TEST_F(TekKopyaTest, AHolderStartedUnderTheProgramsNameNeverSilencesTheBells)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    const QString flock = test::programAdiylaFlock(ortam.kok());
    const QString veri = ortam.programKlasoru() + u"/data"_s;
    ikinci.arkadaBaslat(flock, { u"-n"_s, u"-o"_s, veri, u"sleep"_s, u"20"_s });
    ASSERT_TRUE(olanaKadar([&] { return test::kilitTutan(veri) > 0; }, 5000));

    kopyaBaslat();
    EXPECT_FALSE(tek->bekliyor());
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    EXPECT_TRUE(girisCaldi()) << zilCalar.log.join(u' ').toStdString();
    const QString ad = u"\""_s + QFileInfo(flock).fileName() + u"\" (kullanıcı: "_s + test::IkinciHesap::kAd;
    EXPECT_TRUE(olanaKadar([&] { return say(ad) == 1; }, 5000)) << prompts.metinler().join(u'|').toStdString();
    EXPECT_EQ(say(u"zaten çalışıyor"_s), 0) << prompts.metinler().join(u'|').toStdString();
    if (const int pid = test::kilitTutan(veri); pid > 0)
        ::kill(pid, SIGKILL);
}

// A pupil's real copy rings because nobody else was logged in. The school's copy starts: it
// loads and rings the next bell at once, and the pupil's copy steps back; the school copy's
// window thread never waits on it.
TEST_F(TekKopyaTest, APupilsRingingCopyStepsBackForTheSchoolsCopy)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    ASSERT_EQ(ikinci.guardBaslat(true), u"Ilk"_s);

    kopyaBaslat();
    EXPECT_FALSE(tek->bekliyor());
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    // While the pupil's copy steps back, this copy's window thread only runs its event loop.
    test::DonguOlcer olcer;
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"BaskaKullanici:root"_s);
    EXPECT_EQ(ikinci.sonrakiDurum(500), QString());
    EXPECT_LT(olcer.enUzunBosluk(), 100);
    EXPECT_EQ(guard->durum(), InstanceGuard::Durum::Ilk);
    EXPECT_TRUE(girisCaldi()) << zilCalar.log.join(u' ').toStdString();
    EXPECT_TRUE(olanaKadar([&] { return say(u"yazma izni olmayan"_s) == 1; }, 5000))
        << prompts.metinler().join(u'|').toStdString();
}

// This copy's window thread hangs (here: for two seconds): it renews no sign, and another
// account's copy that may write the data takes over. When the window thread runs again, this
// copy finds that copy's sign and steps back: it rings no bell, its window and its icon's tip
// say which copy rings, its countdown stands at "Kapalı", and a box that said it rang closes.
// When that copy ends (kill -9), this one rings the next bell and says whose program closed.
TEST_F(TekKopyaTest, ACopyWhoseWindowHungStepsBackAndSaysWhichCopyRings)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(true); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    kopyaBaslat(1500);
    EXPECT_FALSE(tek->bekliyor());
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    ASSERT_EQ(ikinci.guardBaslat(true, 1000), u"BaskaKullanici:root"_s);

    // Music of this copy, paused for a bell: it never goes on once the other copy rings.
    muzikCalar.setUrl(ortam.programKlasoru() + u"/zil/giris.mp3"_s);
    muzikCalar.play();
    muzikCalar.pause();
    saat.set(QTime(8, 29, 0));
    uyg->zil().uyari();
    ASSERT_TRUE(uyg->saatler().kalanEtiketi().startsWith(u"Kalan Süre"_s));

    const int kapatilan = kapatilanKutular;
    QThread::msleep(2000); // the window thread stands still
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
    ASSERT_TRUE(olanaKadar([&] { return guard->durum() != InstanceGuard::Durum::Ilk; }, 5000));
    EXPECT_EQ(ikinci.sonrakiDurum(300), QString()); // the other goes on ringing
    const QString kim = u"başka bir kullanıcının ("_s + test::IkinciHesap::kAd + u") programı çalıyor"_s;
    EXPECT_TRUE(uyg->pencere().baskaKopyaNotu().contains(kim)) << uyg->pencere().baskaKopyaNotu().toStdString();
    EXPECT_TRUE(uyg->pencere().tepsiIpucu().contains(kim)) << uyg->pencere().tepsiIpucu().toStdString();
    EXPECT_GT(kapatilanKutular, kapatilan);
    EXPECT_FALSE(girisCaldi()) << zilCalar.log.join(u' ').toStdString();
    EXPECT_EQ(muzikCalar.playState(), MediaPlayer::Stopped);
    EXPECT_FALSE(uyg->saatler().findChild<QLabel*>(u"lblKalan"_s)->isVisibleTo(&uyg->saatler()));

    saat.set(QTime(8, 40));
    ikinci.oldur();
    ASSERT_TRUE(olanaKadar([&] { return guard->durum() == InstanceGuard::Durum::Ilk; }, 5000));
    EXPECT_EQ(uyg->pencere().tepsiIpucu(), u"Vantoro Dorvale"_s);
    EXPECT_TRUE(uyg->pencere().baskaKopyaNotu().isEmpty());
    EXPECT_TRUE(cikisCaldi()) << zilCalar.log.join(u' ').toStdString();
    EXPECT_TRUE(olanaKadar(
        [&] { return say(u"diğer kullanıcının ("_s + test::IkinciHesap::kAd + u") programı kapandı"_s) == 1; }, 5000))
        << prompts.metinler().join(u'|').toStdString();
}

// This copy rings on its own sound server, and another account's copy that may write the
// data waits. This copy's server dies (a crash; a session sent to the background loses its
// card the same way): the other copy rings the next bells, and this one steps back and says
// which copy rings. Its server comes back: the other copy goes on ringing. When that copy
// ends, this one rings again.
TEST_F(TekKopyaTest, ACopyWhoseSoundServerDiedLetsACopyThatCanBeHeardRing)
{
    test::PulseSunucusu& pa = test::PulseSunucusu::ornek();
    if (!pa.calisiyor())
        GTEST_SKIP() << "no PulseAudio server";
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(true); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    SesSunucusu sunucu;
    ASSERT_TRUE(sunucu.hazir());
    kopyaBaslat(10000, &sunucu);
    EXPECT_FALSE(tek->bekliyor());
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    ASSERT_EQ(ikinci.guardBaslat(true), u"BaskaKullanici:root"_s);

    pa.oldur();
    test::DonguOlcer olcer; // from here on the test's own thread only runs its event loop
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
    ASSERT_TRUE(olanaKadar([&] { return guard->durum() != InstanceGuard::Durum::Ilk; }, 5000));
    EXPECT_TRUE(uyg->pencere().baskaKopyaNotu().contains(test::IkinciHesap::kAd))
        << uyg->pencere().baskaKopyaNotu().toStdString();
    EXPECT_FALSE(girisCaldi()) << zilCalar.log.join(u' ').toStdString();

    EXPECT_LT(olcer.enUzunBosluk(), 100);
    ASSERT_TRUE(pa.yenidenBaslat());
    olcer.sifirla();
    ASSERT_TRUE(olanaKadar([&] { return sunucu.hazir(); }, 5000));
    EXPECT_EQ(ikinci.sonrakiDurum(1000), QString());
    EXPECT_EQ(guard->durum(), InstanceGuard::Durum::BaskaKullanici);
    EXPECT_LT(olcer.enUzunBosluk(), 100);

    saat.set(QTime(8, 40));
    ikinci.oldur();
    ASSERT_TRUE(olanaKadar([&] { return guard->durum() == InstanceGuard::Durum::Ilk; }, 5000));
    EXPECT_TRUE(cikisCaldi()) << zilCalar.log.join(u' ').toStdString();
}

// This copy rings the entry bell at 08:30 when its window thread hangs and another account's
// copy takes over: this copy steps back, and the bell that sounds plays to its end. At 09:12,
// inside the break after the 09:10 exit bell, that copy ends: this one takes over and starts
// the break's music as the hand-over after the exit bell would have.
TEST_F(TekKopyaTest, ATakeOverInsideABreakStartsItsMusicAndAStepBackLetsTheBellEnd)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(true); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    const int liste = tenefusListesi();
    kopyaBaslat(1500);
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    uyg->muzik().calmaListeleriYukle();
    uyg->baglam().ayar.chkYayin = true;
    uyg->baglam().ayar.yayinListeId = liste;
    ASSERT_EQ(ikinci.guardBaslat(true, 1000), u"BaskaKullanici:root"_s);

    ASSERT_TRUE(girisCaldi());
    ASSERT_EQ(zilCalar.playState(), MediaPlayer::Playing);
    QThread::msleep(2000); // the window thread stands still
    EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
    ASSERT_TRUE(olanaKadar([&] { return guard->durum() != InstanceGuard::Durum::Ilk; }, 5000));
    EXPECT_EQ(zilCalar.playState(), MediaPlayer::Playing) << zilCalar.log.join(u' ').toStdString();
    zilCalar.bitir();
    QCoreApplication::processEvents();
    EXPECT_NE(muzikCalar.playState(), MediaPlayer::Playing);

    saat.set(QTime(9, 12));
    ikinci.oldur();
    ASSERT_TRUE(olanaKadar([&] { return guard->durum() == InstanceGuard::Durum::Ilk; }, 5000));
    EXPECT_TRUE(olanaKadar([&] { return muzikCalar.playState() == MediaPlayer::Playing; }, 2000))
        << muzikCalar.log.join(u' ').toStdString();
    EXPECT_TRUE(uyg->muzik().tenefusYayini());
}

// Another account's copy rings; this copy waits without loading. At 09:12, inside the break
// after the 09:10 exit bell, that copy ends: this copy loads today's bells and starts the
// break's music as the hand-over after the exit bell would have.
TEST_F(TekKopyaTest, AWaitingCopyThatTakesOverInsideABreakStartsItsMusic)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(true); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    sqlCalistir(u"UPDATE ayarlar SET yayin=1, yayinlisteId=?"_s, { tenefusListesi() });
    ASSERT_EQ(ikinci.guardBaslat(), u"Ilk"_s);
    saat.set(QTime(9, 12));
    kopyaBaslat();
    ASSERT_TRUE(tek->bekliyor());
    ikinci.oldur();
    ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
    ASSERT_TRUE(uyg->baglam().ayar.chkYayin);
    EXPECT_TRUE(olanaKadar([&] { return muzikCalar.playState() == MediaPlayer::Playing; }, 3000))
        << muzikCalar.log.join(u' ').toStdString();
}

// logind on a bus of the test's own, taken for the system bus: this process's session and
// whether it is the one in front, told on asking and when it changes.
class SahteLogind : public QDBusVirtualObject {
public:
    explicit SahteLogind(const QString& adres)
        : bus_(QDBusConnection::connectToBus(adres, u"sahte-logind"_s))
    {
        bus_.registerService(u"org.freedesktop.login1"_s);
        bus_.registerVirtualObject(u"/org/freedesktop/login1"_s, this, QDBusConnection::SubPath);
    }
    ~SahteLogind() override { QDBusConnection::disconnectFromBus(bus_.name()); }
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& c) override
    {
        if (m.member() == u"GetSessionByPID"_s)
            return c.send(m.createReply(QVariant::fromValue(QDBusObjectPath(kOturum))));
        if (m.member() == u"Get"_s && m.path() == kOturum)
            return c.send(m.createReply(QVariant::fromValue(QDBusVariant(onde_))));
        return false;
    }
    void ondeMi(bool onde)
    {
        onde_ = onde;
        QDBusMessage s
            = QDBusMessage::createSignal(kOturum, u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
        s << u"org.freedesktop.login1.Session"_s << QVariantMap { { u"Active"_s, onde } } << QStringList {};
        bus_.send(s);
    }

private:
    inline static const QString kOturum = u"/org/freedesktop/login1/session/c1"_s;
    QDBusConnection bus_;
    bool onde_ = true;
};

// This copy rings, and another account's copy that may write the data waits. This copy's
// login session goes to the background (another user took the seat), as logind tells: the
// other copy rings, and this one steps back. Its session comes to the front again: the other
// copy goes on ringing. Where logind cannot be asked, the session counts as in front.
TEST_F(TekKopyaTest, ACopyWhoseSessionGoesToTheBackgroundLetsTheOtherRing)
{
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(true); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    QProcess daemon;
    daemon.start(u"dbus-daemon"_s, { u"--session"_s, u"--nofork"_s, u"--print-address=1"_s });
    ASSERT_TRUE(daemon.waitForStarted(5000) && daemon.waitForReadyRead(5000));
    const QString adres = QString::fromUtf8(daemon.readLine().trimmed());
    const QByteArray eski = qgetenv("DBUS_SYSTEM_BUS_ADDRESS");
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", adres.toUtf8());
    {
        SahteLogind logind(adres);
        kopyaBaslat(10000, nullptr, true);
        EXPECT_FALSE(tek->bekliyor());
        ASSERT_TRUE(olanaKadar([&] { return uyg->pencere().baslangicTamam(); }, 5000));
        ASSERT_EQ(ikinci.guardBaslat(true), u"BaskaKullanici:root"_s);
        EXPECT_TRUE(guard->duyulur());

        test::DonguOlcer olcer;
        logind.ondeMi(false);
        EXPECT_EQ(ikinci.sonrakiDurum(5000), u"Ilk"_s);
        ASSERT_TRUE(olanaKadar([&] { return guard->durum() != InstanceGuard::Durum::Ilk; }, 5000));
        EXPECT_FALSE(girisCaldi()) << zilCalar.log.join(u' ').toStdString();
        logind.ondeMi(true);
        ASSERT_TRUE(olanaKadar([&] { return guard->duyulur(); }, 5000));
        EXPECT_EQ(ikinci.sonrakiDurum(1000), QString());
        EXPECT_EQ(guard->durum(), InstanceGuard::Durum::BaskaKullanici);
        EXPECT_LT(olcer.enUzunBosluk(), 100);
        tek.reset();
        ikinci.oldur();
    }
    // No logind on the bus: in front.
    guard.reset();
    kopyaBaslat(10000, nullptr, true);
    EXPECT_FALSE(tek->bekliyor());
    olanaKadar([] { return false; }, 500);
    EXPECT_TRUE(guard->duyulur());
    tek.reset();
    if (eski.isNull())
        qunsetenv("DBUS_SYSTEM_BUS_ADDRESS");
    else
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", eski);
    daemon.kill();
    daemon.waitForFinished();
}

} // namespace

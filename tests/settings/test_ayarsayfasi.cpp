/*
 * Drives the settings page against a database and a settings store and checks what it shows,
 * stores and passes on. Fixture tests build a page over recording services, usually seed the
 * ayarlar row or registry values, and then load, change controls found by object name, or save.
 * Results are read back from the shared baglam, from the stored rows and values, and from the
 * calls the recorders kept. yeniSayfa() stands for a restart, since it replaces the page and
 * baglam but leaves storage and recorders as they were. The last tests call AyarDeposu directly,
 * without a page.
 */
#include "ayardeposu.hpp"
#include "ayarsayfasi.hpp"
#include "baglam.hpp"
#include "database.hpp"
#include "fakeclock.hpp"
#include "fakemediaplayer.hpp"
#include "fakeprompts.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "servisler.hpp"
#include "testortami.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

// Services that record what the page asks of them.
struct KayitliZil final : ZilServisi {
    int uyariSayisi = 0;
    QList<int> seviyeler;
    // The two output calls are kept apart because the sound-control box picks between them:
    // donanim fills when auto-save is off, sesAclar when it is on.
    QList<bool> donanim;
    QList<bool> sesAclar;
    bool uyariHata = false;
    test::FakeMediaPlayer oynatici;
    void uyari() override
    {
        // The call is counted before the throw, so a failing rebuild still shows up in
        // uyariSayisi.
        ++uyariSayisi;
        if (uyariHata)
            throw DbError("okunamadı");
    }
    void sesSeviyeAyarla(int s) override { seviyeler << s; }
    void sesAcDonanim(bool a) override { donanim << a; }
    void sesAc(bool a) override { sesAclar << a; }
    MediaPlayer* zilCalar() override { return &oynatici; }
};

struct KayitliCizelge final : CizelgeServisi {
    int dersBaslangic = 0;
    int ararenkSayisi = 0;
    void ders_baslangic() override { ++dersBaslangic; }
    void ararenk(bool) override { ++ararenkSayisi; }
};

// Plays the music service: a test fills listeler to choose what the page's playlist box offers,
// and the other members keep the levels and switches the page sent, in order.
struct KayitliMuzik final : MuzikServisi {
    QList<QPair<QString, int>> listeler;
    QList<int> sesBar; // the music levels given
    QList<int> surukleme; // the levels the music was set to while the slider moved by hand
    QList<bool> sessiz;
    int goster = 0;
    QList<QPair<QString, int>> calmaListeleri() const override { return listeler; }
    void sesBarAyarla(int s) override { sesBar << s; }
    void muzikSesiAyarla(int s) override { surukleme << s; }
    void secenekleriGoster() override { ++goster; }
    void sesiKapat(bool kapali) override { sessiz << kapali; }
    // The last level given counts as the player's level; -1 lies outside 0 to 100 and so marks
    // that none was given yet.
    int seviye() const { return sesBar.isEmpty() ? -1 : sesBar.last(); }
};

qint32 dw(const QString& ad)
{
    return regDwordOku(RegKok::CurrentUser, ayarAnahtari(), ad);
}
void dwYaz(const QString& ad, qint32 d)
{
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), ad, d);
}
QString sz(const QString& ad)
{
    return regOku(RegKok::CurrentUser, ayarAnahtari(), ad);
}
// Reads the start-up entry kept under the machine's key, apart from the user's AutoStart option.
// The two are checked separately because a save can store the option without writing the entry.
QString otomatikBaslatma()
{
    return regOku(RegKok::LocalMachine, QString::fromUtf16(runAnahtari), u"Vantoro Dorvale"_s);
}

// Returns the first field of the first row, or an invalid QVariant when there is no row. toInt()
// turns both that and a NULL into 0, so a test that expects 0 cannot tell them apart by this
// alone.
QVariant deger(const QString& sql, const QVariantList& p = {})
{
    Recordset r;
    adoBagla(r, sql, p);
    return r.isEmpty() ? QVariant() : r.field(0, 0);
}

// ASSERT_TRUE leaves this helper alone, so the calling test goes on after a failed statement with
// the failure already recorded.
void calistir(const QString& sql)
{
    ASSERT_TRUE(sqlCalistir(sql)) << sql.toStdString();
}

struct ZilSatiri {
    int gunkod, acik, listeId;
    QString saat;
};
// Rows come back by ID, that is in the order they were added, so for the anthem kinds index 0 to 3
// matches the anthem rows on the page.
QList<ZilSatiri> zilSatirlari(int tip)
{
    Recordset r;
    adoBagla(r, u"select * from DersCzlg where ziltip=? order by ID"_s, { tip });
    QList<ZilSatiri> l;
    for (int i = 0; i < r.recordCount(); ++i)
        l.append({ r.field(i, u"gunkod"_s).toInt(), r.field(i, u"acik"_s).toInt(), r.field(i, u"listeId"_s).toInt(),
            r.field(i, u"saat"_s).toString() });
    return l;
}

// Wires one page to a shared baglam and to the recorders. These are declared before sayfa, so the
// page is destroyed first, while the objects it works on still exist.
class AyarSayfasiTest : public test::OrtamliTest {
protected:
    Baglam baglam;
    test::FakePrompts prompts;
    KayitliZil zil;
    KayitliCizelge cizelge;
    KayitliMuzik muzik;
    test::FakeClock saat { QDateTime(QDate(2026, 12, 16), QTime(8, 0)) }; // a Wednesday
    std::unique_ptr<AyarSayfasi> sayfa;

    void SetUp() override { yeniSayfa(); }

    // Acts as a program restart: the context starts empty and a new page is built, while the
    // database, the settings store and what the recorders collected carry over. A test that goes
    // on counting has to clear or compare the recorders itself.
    void yeniSayfa()
    {
        baglam = Baglam();
        sayfa = std::make_unique<AyarSayfasi>(baglam, prompts, zil, cizelge, muzik);
        sayfa->saatKaynagi(saat);
    }

    // A wrong name is reported but does not stop the test here: the null pointer goes back to the
    // caller, which mostly uses it at once.
    template <typename T> T* k(const QString& ad)
    {
        T* w = sayfa->findChild<T*>(ad);
        EXPECT_NE(w, nullptr) << ad.toStdString();
        return w;
    }
    QCheckBox* chk(const QString& ad) { return k<QCheckBox>(ad); }
    QLineEdit* txt(const QString& ad) { return k<QLineEdit>(ad); }

    // A settings row holding the values a school would have stored.
    void satirEkle()
    {
        // The values differ from the defaults, so a column that is not loaded shows up: the
        // teacher bell delay is 25 against 40, the break 15 against 10, the lesson 45 against 40
        // and the music level 70 against 50. The list IDs 3, 4 and 5 differ from one another so
        // that mixed-up columns show too.
        calistir(u"INSERT INTO ayarlar (hata, aktif, ogrzilsure, tenefus, ders, grszil, grsZilPath, GrsSure, ckszil, "
                 u"cksZilPath, CksSure, ogrzil, ogrZilPath, OGRSure, okuzil, okuZilPath, okuSure, yayin, yayinlisteId, "
                 u"mars1, mars1gun, mars1saat, sozlumars, sinav, bslsaat, btssaat, dersayarId, tenefusayarId, calmaId, "
                 u"otoKayit, anons, sesDuzey, mute, zilSes, kurumAdi) VALUES (1, 1, 25, 15, 45, 1, '/s/giris.mp3', 30, "
                 u"0, '/s/cikis.mp3', 44, 1, '/s/ogrt.mp3', 50, 1, '/s/oku.mp3', 41, 1, 7, 1, 4, '08:40', 1, 1, "
                 u"'09:00', '09:40', 3, 4, 5, 0, 1, 70, 0, 60, 'Atatürk İlkokulu')"_s);
    }
};

// ---------------------------------------------------------------------------------------
// Load

TEST_F(AyarSayfasiTest, FirstLoadOnAnEmptyTablePutsDefaultsAndCreatesTheRow)
{
    dwYaz(u"Once"_s, 1); // the user's own options stay what the settings file holds
    dwYaz(u"AutoStart"_s, 1);
    // With no row in the table, the load puts the defaults on the page and saves them, which
    // creates the first timetable list as well as the ayarlar row.
    sayfa->ayarYukle();

    EXPECT_EQ(txt(u"txtsonra"_s)->text(), u"40"_s);
    EXPECT_EQ(txt(u"txtDefSure0"_s)->text(), u"10"_s);
    EXPECT_EQ(txt(u"txtDefDers0"_s)->text(), u"40"_s);
    EXPECT_EQ(txt(u"lblYol3"_s)->text(), programKlasoru() + u"/zil/okuma.mp3"_s);
    EXPECT_EQ(txt(u"txtSure1"_s)->text(), u"45"_s);
    // The music level shows the player's level.
    EXPECT_EQ(k<QSlider>(u"Slider2"_s)->value(), 50);
    EXPECT_EQ(muzik.seviye(), 50);
    EXPECT_TRUE(chk(u"chkOnce0"_s)->isChecked());

    EXPECT_EQ(deger(u"select count(*) from ayarlar"_s).toInt(), 1);
    EXPECT_EQ(deger(u"select listeAdi from listeler where listeTipi=1"_s).toString(), u"Başlangıç Ayarları"_s);
    EXPECT_EQ(deger(u"select aciklama from listeler"_s).toString(), u"İlk Yapılan Ayarlamalar"_s);
    // The ID is read from the table rather than assumed, then compared with both baglam and the
    // row, so all three must name the same new list.
    const int id = deger(u"select ID from listeler"_s).toInt();
    EXPECT_EQ(baglam.dersListeId, id);
    EXPECT_EQ(baglam.dersListeAdi, u"Başlangıç Ayarları"_s);
    EXPECT_EQ(deger(u"select dersayarId from ayarlar"_s).toInt(), id);
    EXPECT_EQ(deger(u"select ders from ayarlar"_s).toInt(), 40);
    EXPECT_TRUE(baglam.uyariAktif);
    EXPECT_EQ(deger(u"select aktif from ayarlar"_s).toInt(), 1);

    // The first save wrote the registry values back as they were, not the page's defaults.
    EXPECT_EQ(dw(u"Once"_s), 1);
    EXPECT_EQ(dw(u"AutoStart"_s), 1);
    // Only controls whose default differs from the page's initial value ran their handler:
    // the start-with-the-session box was ticked already, so no entry was written.
    EXPECT_TRUE(otomatikBaslatma().isEmpty());
    EXPECT_EQ(dw(u"SoundOnOff"_s), 0);
    EXPECT_EQ(zil.donanim, QList<bool> { true }); // chkSesKontrol went from ticked to unticked
    EXPECT_EQ(cizelge.dersBaslangic, 1);
    EXPECT_EQ(zil.uyariSayisi, 1);
    // The first save also lays down the bell rows: one for the exam start and four for the anthem,
    // in the kind with lyrics because that is the default.
    EXPECT_EQ(zilSatirlari(SinavBaslangic).size(), 1);
    EXPECT_EQ(zilSatirlari(MarsSaatiSozlu).size(), 4);
}

// The pages show the factory defaults after the first start; the next start, which loads
// them from the table and the registry, must show the same.
TEST_F(AyarSayfasiTest, TheFirstStartStoresTheDefaultsItShows)
{
    sayfa->ayarYukle();
    struct Gorunen {
        bool hataKaldir, otoEkle;
        int muzikSeviyesi, oynaticiSeviyesi;
        bool operator==(const Gorunen&) const = default;
    };
    auto gorunen = [this] {
        return Gorunen { baglam.ayar.hataKaldir, chk(u"chkOtoEkle"_s)->isChecked(), k<QSlider>(u"Slider2"_s)->value(),
            muzik.seviye() };
    };
    const Gorunen ilk = gorunen();
    EXPECT_EQ(ilk, (Gorunen { true, true, 50, 50 }));
    EXPECT_EQ(deger(u"select hata from ayarlar"_s).toInt(), 1);
    EXPECT_EQ(deger(u"select sesDuzey from ayarlar"_s).toInt(), 50);
    EXPECT_EQ(dw(u"AutoAdd"_s), 1);

    // The recorder outlives the page, so its last level is overwritten with 0; otherwise the 50
    // left from the first start would pass even if the second load sent no level.
    muzik.sesBar = { 0 };
    yeniSayfa();
    sayfa->ayarYukle();
    EXPECT_EQ(gorunen(), ilk);
}

// The choice hangs on the stored ID 7, not on the name or the position. The list is renamed, moved
// from second to third place and back, and at last removed, and the page has to follow the ID
// through each step.
TEST_F(AyarSayfasiTest, ThePlaylistOfTheBreakMusicStaysChosenByItsId)
{
    satirEkle();
    muzik.listeler = { { u"Klasik"_s, 2 }, { u"Pop"_s, 7 } };
    sayfa->ayarYukle();
    auto* liste = k<QComboBox>(u"cmbListe0"_s);
    ASSERT_EQ(liste->currentText(), u"Pop"_s);

    // Renamed, another list added before it, the order changed: still the same list.
    muzik.listeler = { { u"Arabesk"_s, 9 }, { u"Klasik"_s, 2 }, { u"Türk Pop"_s, 7 } };
    sayfa->cmbListeYenile();
    EXPECT_EQ(liste->currentText(), u"Türk Pop"_s);
    EXPECT_EQ(baglam.ayar.yayinListeId, 7);
    ASSERT_TRUE(sayfa->kaydet());
    EXPECT_EQ(deger(u"select yayinlisteId from ayarlar"_s).toInt(), 7);

    // Another list deleted: nothing changes.
    muzik.listeler = { { u"Klasik"_s, 2 }, { u"Türk Pop"_s, 7 } };
    sayfa->cmbListeYenile();
    EXPECT_EQ(baglam.ayar.yayinListeId, 7);

    // The chosen list deleted: none is chosen, and no other list takes its place.
    muzik.listeler = { { u"Klasik"_s, 2 } };
    sayfa->cmbListeYenile();
    EXPECT_EQ(liste->currentIndex(), -1);
    EXPECT_EQ(baglam.ayar.yayinListeId, 0);
}

TEST_F(AyarSayfasiTest, LaterLoadPutsTheRowAndTheOptionsOnThePage)
{
    satirEkle();
    // These turn round the row's aktif 1 and mute 0, so the load has to show the bell system as
    // off and silence the music.
    calistir(u"UPDATE ayarlar SET aktif=0, mute=1"_s);
    muzik.listeler = { { u"Klasik"_s, 2 }, { u"Pop"_s, 7 } };
    dwYaz(u"Once"_s, 1);
    dwYaz(u"Sure"_s, 5);
    dwYaz(u"AutoStart"_s, 1);
    dwYaz(u"SoundControl"_s, 1);
    dwYaz(u"Fade Out"_s, 1);
    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-2"_s, u"  /ses/özel.mp3 "_s);
    QList<bool> dugme;
    QObject::connect(sayfa.get(), &AyarSayfasi::uyariDugmesiYuklendi, [&dugme](bool b) { dugme << b; });

    sayfa->ayarYukle();

    ASSERT_EQ(dugme.size(), 1);
    EXPECT_TRUE(dugme[0]); // pressed: the bell system is off
    EXPECT_FALSE(baglam.uyariAktif);
    EXPECT_EQ(txt(u"txtsonra"_s)->text(), u"25"_s);
    // The single tenefus column fills both entries, since the settings page and the timetable page
    // each show the break length.
    EXPECT_EQ(baglam.ayar.txtDefSure, (std::array<QString, 2> { u"15"_s, u"15"_s }));
    EXPECT_EQ(baglam.ayar.txtDefDers, (std::array<QString, 2> { u"45"_s, u"45"_s }));
    EXPECT_EQ(baglam.dersSuresi, 45);
    // ckszil is 0, so the box of the exit bell is cleared and its length box goes off with it.
    EXPECT_FALSE(chk(u"chkZil1"_s)->isChecked());
    EXPECT_FALSE(k<QWidget>(u"txtSure1"_s)->isEnabled());
    EXPECT_EQ(baglam.ayar.lblYol[2], u"/s/ogrt.mp3"_s);
    EXPECT_EQ(baglam.ayar.txtSure[3], u"41"_s);
    EXPECT_EQ(k<QComboBox>(u"cmbListe0"_s)->currentText(), u"Pop"_s);
    EXPECT_TRUE(k<QComboBox>(u"cmbListe0"_s)->isEnabled());
    EXPECT_EQ(baglam.ayar.yayinListeId, 7);
    EXPECT_TRUE(chk(u"chkMars0"_s)->isChecked());
    // The day is stored as an index that starts at 0 for Monday: mars1gun 4 shows Cuma, the fifth
    // day.
    EXPECT_EQ(k<QComboBox>(u"cmbMarsgun0"_s)->currentText(), u"Cuma"_s);
    EXPECT_EQ(baglam.ayar.mskMars[0], u"08:40"_s);
    EXPECT_TRUE(k<QRadioButton>(u"optMars0"_s)->isChecked());
    EXPECT_EQ(baglam.ayar.sinavSaat[1], u"09:40"_s);
    EXPECT_TRUE(k<QWidget>(u"sinavSaat0"_s)->isEnabled());
    EXPECT_EQ(baglam.dersListeId, 3);
    EXPECT_EQ(baglam.tenefusListeId, 4);
    EXPECT_EQ(baglam.calmaListeId, 5);
    EXPECT_TRUE(chk(u"chkSes"_s)->isChecked());
    EXPECT_EQ(baglam.ayar.kurumAdi, u"Atatürk İlkokulu"_s);

    EXPECT_EQ(muzik.seviye(), 70);
    EXPECT_EQ(muzik.sessiz, QList<bool> { true });
    EXPECT_EQ(k<QSlider>(u"Slider2"_s)->value(), 70);
    EXPECT_EQ(k<QSlider>(u"Slider1"_s)->value(), 60);
    EXPECT_EQ(zil.oynatici.volume(), 100);
    EXPECT_EQ(zil.seviyeler, QList<int> { 60 });

    EXPECT_TRUE(chk(u"chkOnce0"_s)->isChecked());
    EXPECT_TRUE(k<QWidget>(u"txtOnce0"_s)->isEnabled());
    EXPECT_EQ(baglam.ayar.txtOnce[0], u"5"_s);
    EXPECT_TRUE(baglam.ayar.chkFadeOut);
    // The 2 in RingID-2 is the index of the entry, and the blanks around the stored path are
    // trimmed.
    EXPECT_EQ(baglam.ayar.lblOzelZil[2], u"/ses/özel.mp3"_s);
    // Stored values equal to the page's ran no handler: no auto-start entry written, and
    // the sound-control box did not touch the sound output.
    EXPECT_TRUE(otomatikBaslatma().isEmpty());
    EXPECT_TRUE(zil.donanim.isEmpty());
    EXPECT_TRUE(zil.sesAclar.isEmpty());
    // Nothing was rebuilt or saved by the load.
    EXPECT_EQ(zil.uyariSayisi, 0);
    EXPECT_TRUE(prompts.kayitlar.isEmpty());
}

// Handlers run on a change of a control's value, so a second load with the same values has to
// leave the recorders where they were.
TEST_F(AyarSayfasiTest, ALoadWithTheSameValuesRunsNoHandlerAgain)
{
    satirEkle();
    calistir(u"UPDATE ayarlar SET otoKayit=1"_s);
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s, u"4"_s);
    dwYaz(u"SoundControl"_s, 0);
    sayfa->ayarYukle();
    EXPECT_EQ(zil.sesAclar, QList<bool> { true }); // chkSesKontrol changed once, with auto-save

    // Values that a handler would store again: with every control already showing them,
    // a second load stores nothing.
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s, u"4"_s);
    regSil(RegKok::CurrentUser, ayarAnahtari(), u"SoundControl"_s);
    const int goster = muzik.goster;
    int ikiz = 0;
    QObject::connect(sayfa.get(), &AyarSayfasi::ikizDegisti, [&ikiz] { ++ikiz; });
    sayfa->ayarYukle();
    EXPECT_EQ(zil.sesAclar, QList<bool> { true });
    EXPECT_EQ(ikiz, 0);
    EXPECT_EQ(muzik.goster, goster);
    EXPECT_EQ(zil.uyariSayisi, 0);
}

// Each bad value falls back on its own: ders 300 becomes 40, tenefus 101 lies one above the limit
// and becomes 10, CksSure -1 becomes 45 and the text in ogrzilsure becomes 40. The time '7:5x'
// becomes 00:00, but '7:50' is readable and is padded to 07:50. Day 9 does not exist, so no day is
// selected (-1) while the anthem box stays ticked.
TEST_F(AyarSayfasiTest, NullAndOutOfRangeColumnsLoadTheirDefaults)
{
    calistir(u"INSERT INTO ayarlar (ders, GrsSure, mars2, mars2gun, mars1saat, mars3saat, dersayarId, tenefusayarId, "
             u"sesDuzey, ogrzilsure, tenefus, CksSure) VALUES (300, NULL, 1, 9, '7:5x', '7:50', 70000, -3, 150, "
             u"'kırk', 101, -1)"_s);
    sayfa->ayarYukle();
    EXPECT_EQ(baglam.ayar.txtDefDers[0], u"40"_s);
    EXPECT_EQ(baglam.dersSuresi, 40);
    EXPECT_EQ(baglam.ayar.txtSure[0], u"32"_s);
    EXPECT_EQ(baglam.ayar.txtSure[1], u"45"_s);
    EXPECT_EQ(baglam.ayar.txtsonra, u"40"_s);
    EXPECT_EQ(baglam.ayar.txtDefSure[0], u"10"_s);
    EXPECT_TRUE(baglam.ayar.chkMars[1]);
    EXPECT_EQ(baglam.ayar.cmbMarsgun[1], -1);
    EXPECT_EQ(baglam.ayar.mskMars[0], u"00:00"_s);
    EXPECT_EQ(baglam.ayar.mskMars[2], u"07:50"_s);
    EXPECT_EQ(baglam.ayar.mskMars[1], u"00:00"_s);
    // A list ID that cannot name a list is not "no list": it names a missing one.
    EXPECT_EQ(baglam.dersListeId, -1);
    EXPECT_EQ(baglam.tenefusListeId, -1);
    EXPECT_EQ(muzik.seviye(), 50);
    EXPECT_EQ(k<QSlider>(u"Slider1"_s)->value(), 50);
    EXPECT_EQ(baglam.ayar.lblYol[0], programKlasoru() + u"/zil/giris.mp3"_s);
    EXPECT_FALSE(baglam.ayar.chkZil[0]); // a Yes/No column that holds No
}

// Rebuilds the table without okuzil, okuZilPath, okuSure and kurumAdi and with one row that gives
// ders alone. The load has to add the reading-hour columns, keep the 35 and take the other values
// checked here from the defaults.
TEST_F(AyarSayfasiTest, AnOlderTableWithoutTheReadingHourColumnsIsUpgraded)
{
    calistir(u"DROP TABLE ayarlar"_s);
    calistir(u"CREATE TABLE ayarlar (id INTEGER PRIMARY KEY AUTOINCREMENT, hata INTEGER NOT NULL DEFAULT 0, "
             u"aktif INTEGER NOT NULL DEFAULT 1, ogrzilsure INTEGER, tenefus INTEGER, ders INTEGER, "
             u"grszil INTEGER NOT NULL DEFAULT 1, grsZilPath TEXT, GrsSure INTEGER, ckszil INTEGER NOT NULL DEFAULT 1, "
             u"cksZilPath TEXT, CksSure INTEGER, ogrzil INTEGER NOT NULL DEFAULT 1, ogrZilPath TEXT, OGRSure INTEGER, "
             u"yayin INTEGER NOT NULL DEFAULT 0, yayinlisteId INTEGER, mars1 INTEGER NOT NULL DEFAULT 0, "
             u"mars2 INTEGER NOT NULL DEFAULT 0, mars3 INTEGER NOT NULL DEFAULT 0, mars4 INTEGER NOT NULL DEFAULT 0, "
             u"mars1gun INTEGER, mars2gun INTEGER, mars3gun INTEGER, mars4gun INTEGER, mars1saat TEXT, mars2saat TEXT, "
             u"mars3saat TEXT, mars4saat TEXT, sozlumars INTEGER NOT NULL DEFAULT 0, sinav INTEGER NOT NULL DEFAULT 0, "
             u"bslsaat TEXT, btssaat TEXT, dersayarId INTEGER, tenefusayarId INTEGER, calmaId INTEGER, "
             u"karma INTEGER NOT NULL DEFAULT 0, yineleme INTEGER NOT NULL DEFAULT 0, "
             u"otoKayit INTEGER NOT NULL DEFAULT 0, anons INTEGER NOT NULL DEFAULT 0, "
             u"SarkiYinele INTEGER NOT NULL DEFAULT 0, sesDuzey INTEGER, mute INTEGER NOT NULL DEFAULT 0, "
             u"zilSes INTEGER)"_s);
    calistir(u"INSERT INTO ayarlar (ders) VALUES (35)"_s);

    sayfa->ayarYukle();

    // The added bit column holds 0 for the existing row, so the box is clear, whereas the path and
    // the length show their defaults.
    EXPECT_FALSE(chk(u"chkZil3"_s)->isChecked());
    EXPECT_EQ(txt(u"lblYol3"_s)->text(), programKlasoru() + u"/zil/okuma.mp3"_s);
    EXPECT_EQ(txt(u"txtSure3"_s)->text(), u"42"_s);
    EXPECT_EQ(baglam.ayar.txtDefDers[0], u"35"_s);
    // The bit column came with the table's types: never empty, 0 for the existing row.
    Recordset r;
    adoBagla(r, u"PRAGMA table_info(ayarlar)"_s);
    bool bulundu = false;
    for (int i = 0; i < r.recordCount(); ++i) {
        if (r.field(i, u"name"_s).toString() != u"okuzil"_s)
            continue;
        bulundu = true;
        EXPECT_EQ(r.field(i, u"type"_s).toString(), u"INTEGER"_s);
        EXPECT_EQ(r.field(i, u"notnull"_s).toInt(), 1);
    }
    EXPECT_TRUE(bulundu);
    EXPECT_EQ(deger(u"select okuzil from ayarlar"_s).toInt(), 0);
    // A save after the upgrade stores the reading-hour bell too.
    EXPECT_TRUE(sayfa->kaydet());
    EXPECT_EQ(deger(u"select okuSure from ayarlar"_s).toInt(), 42);
    // The upgrade runs again harmlessly.
    sayfa->alanCtrl();
    EXPECT_EQ(deger(u"select count(*) from ayarlar"_s).toInt(), 1);
}

// The load does not create a missing ayarlar table on the way: the DbError leaves ayarYukle() and
// the caller has to catch it.
TEST_F(AyarSayfasiTest, AMissingTableIsReportedToTheCaller)
{
    calistir(u"DROP TABLE ayarlar"_s);
    EXPECT_THROW(sayfa->ayarYukle(), DbError);
}

// A morning count that is missing, zero or not a number gives 1 and forces a single shift, and the
// load then stores -1 over the 0 in Ogretim. With a count of 3 the stored value decides: 0 means
// two shifts and -1 one, and neither is changed. The count box is enabled with two shifts only.
TEST_F(AyarSayfasiTest, MorningLessonCountAndShiftFromTheRegistry)
{
    struct Durum {
        const char16_t* dersSaat; // nullptr = missing
        qint32 ogretim;
        QString sayi;
        bool tekli;
        qint32 ogretimSonra;
    };
    const Durum durumlar[] = {
        { nullptr, 0, u"1"_s, true, -1 },
        { u"0", 0, u"1"_s, true, -1 },
        { u"abc", 0, u"1"_s, true, -1 },
        { u"3", 0, u"3"_s, false, 0 },
        { u"3", -1, u"3"_s, true, -1 },
    };
    satirEkle();
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.dersSaat ? QString::fromUtf16(d.dersSaat).toStdString() : std::string("yok"));
        yeniSayfa();
        if (d.dersSaat)
            regYaz(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s, QString::fromUtf16(d.dersSaat));
        else
            regSil(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s);
        dwYaz(u"Ogretim"_s, d.ogretim);
        sayfa->ayarYukle();
        EXPECT_EQ(txt(u"txtDersSaat0"_s)->text(), d.sayi);
        EXPECT_EQ(baglam.ayar.txtDersSaat[1], d.sayi);
        EXPECT_EQ(baglam.ayar.tekliOgretim, d.tekli);
        EXPECT_EQ(k<QRadioButton>(u"optOgretim0"_s)->isChecked(), d.tekli);
        EXPECT_EQ(k<QWidget>(u"txtDersSaat0"_s)->isEnabled(), !d.tekli);
        EXPECT_EQ(dw(u"Ogretim"_s), d.ogretimSonra);
    }
}

// 0, 1 and 2 are the box states that count. 5 in Dahil and -1 in AutoStart are ignored, so each
// box keeps the state the page began with, clear for the one and ticked for the other, and the 5
// stays in the store.
TEST_F(AyarSayfasiTest, RegistryOptionValuesOutsideTheBoxStatesAreRefused)
{
    satirEkle();
    dwYaz(u"Dahil"_s, 5);
    dwYaz(u"Fade In"_s, 2); // the grey state counts as ticked
    dwYaz(u"AutoStart"_s, -1);
    sayfa->ayarYukle();
    EXPECT_FALSE(chk(u"chkDahil"_s)->isChecked());
    EXPECT_TRUE(chk(u"chkFadeIn"_s)->isChecked());
    EXPECT_TRUE(chk(u"chkStart"_s)->isChecked()); // kept its value
    EXPECT_EQ(dw(u"Dahil"_s), 5);
}

TEST_F(AyarSayfasiTest, EarlyBellSwitchesSurviveALoadWithAutoSave)
{
    // The handler of either early-bell box stores both values: the load reads every option
    // before any handler writes, so the afternoon switch is not overwritten by the morning one.
    satirEkle();
    // Without auto-save the early-bell handlers store nothing, so the order of reading and writing
    // would not be put to the test.
    calistir(u"UPDATE ayarlar SET otoKayit=1"_s);
    dwYaz(u"Once"_s, 1);
    dwYaz(u"Once2"_s, 1);
    sayfa->ayarYukle();
    EXPECT_TRUE(chk(u"chkOnce0"_s)->isChecked());
    EXPECT_TRUE(chk(u"chkOnce1"_s)->isChecked());
    EXPECT_EQ(dw(u"Once"_s), 1);
    EXPECT_EQ(dw(u"Once2"_s), 1);
}

// 12 is taken as it is, but 100000 is beyond the 99 that the minutes box can hold and gives 0
// rather than a cut-down number such as 10.
TEST_F(AyarSayfasiTest, EarlyBellMinutesFromTheRegistry)
{
    satirEkle();
    calistir(u"UPDATE ayarlar SET otoKayit=1"_s);
    dwYaz(u"Sure"_s, 12);
    dwYaz(u"Sure2"_s, 100000); // no lead of minutes: 0
    sayfa->ayarYukle();
    EXPECT_EQ(baglam.ayar.txtOnce[0], u"12"_s);
    EXPECT_EQ(baglam.ayar.txtOnce[1], u"0"_s);
    EXPECT_EQ(dw(u"Sure2"_s), 100000); // unchanged box ("0" before and after): nothing stored
}

// ---------------------------------------------------------------------------------------
// Save

TEST_F(AyarSayfasiTest, TickedAnthemRowsMustBeComplete)
{
    struct Durum {
        const char* ad;
        std::array<bool, 4> isaret;
        std::array<int, 4> gun;
        std::array<QString, 4> saat;
        QString mesaj;
    };
    const QString gun = u"Lütfen İstiklal Marşının Çalınacağı Günü Seçiniz"_s;
    const QString saatM = u"Lütfen Geçerli Bir Saat Giriniz"_s;
    // The day is checked before the time, and the rows from first to last. With neither given, the
    // day message appears; in the last case row 1 has a day but no time and row 2 a time but no
    // day, so the message is about the time of row 1. 24:00 is refused because the day ends at
    // 23:59.
    const Durum durumlar[] = {
        { "gün yok", { true, false, false, false }, { -1, -1, -1, -1 }, { u"08:00"_s }, gun },
        { "ne gün ne saat", { true, false, false, false }, { -1, -1, -1, -1 }, { QString() }, gun },
        { "saat boş", { true, false, false, false }, { 0, -1, -1, -1 }, { u"__:__"_s }, saatM },
        { "saat yarım", { false, true, false, false }, { -1, 1, -1, -1 }, { QString(), u"8_:30"_s }, saatM },
        { "saat 24", { false, false, false, true }, { -1, -1, -1, 6 }, { QString(), QString(), QString(), u"24:00"_s },
            saatM },
        { "ikisi eksik: ilki", { false, true, true, false }, { -1, 2, -1, -1 }, { QString(), QString(), u"08:00"_s },
            saatM },
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        yeniSayfa();
        prompts.kayitlar.clear();
        for (int i = 0; i < 4; ++i) {
            chk(u"chkMars"_s + QString::number(i))->setChecked(d.isaret[i]);
            k<QComboBox>(u"cmbMarsgun"_s + QString::number(i))->setCurrentIndex(d.gun[i]);
            txt(u"mskMars"_s + QString::number(i))->setText(d.saat[i]);
        }
        EXPECT_FALSE(sayfa->kaydet());
        ASSERT_EQ(prompts.kayitlar.size(), 1);
        EXPECT_EQ(prompts.kayitlar[0].metin, d.mesaj);
        EXPECT_EQ(prompts.kayitlar[0].baslik, u"Vantoro Dorvale"_s);
        EXPECT_EQ(prompts.kayitlar[0].icon, Prompts::Icon::Exclamation);
        // Nothing is stored, not even a first timetable.
        EXPECT_EQ(deger(u"select count(*) from ayarlar"_s).toInt(), 0);
        EXPECT_EQ(deger(u"select count(*) from listeler"_s).toInt(), 0);
        EXPECT_EQ(baglam.dersListeId, 0);
        EXPECT_EQ(zil.uyariSayisi, 0);
    }
}

// Follows one save into the ayarlar row, the option values and the bell rows, then saves again to
// see that rows are reused. The count proves it: one exam start, one exam end and four anthem rows
// make 6, and the four of the other kind bring it to 10 when the lyrics are switched on, after
// which it stays there.
TEST_F(AyarSayfasiTest, SaveWritesTheRowTheOptionsAndTheExamAndAnthemBellRows)
{
    satirEkle();
    sayfa->ayarYukle();
    chk(u"chkMars0"_s)->setChecked(true);
    k<QComboBox>(u"cmbMarsgun0"_s)->setCurrentIndex(2); // Çarşamba
    txt(u"mskMars0"_s)->setText(u"07:50"_s);
    chk(u"chkMars1"_s)->setChecked(false);
    k<QRadioButton>(u"optMars1"_s)->setChecked(true); // Sözsüz Çal
    chk(u"chkSinav"_s)->setChecked(true);
    txt(u"sinavSaat0"_s)->setText(u"09:05"_s);
    txt(u"sinavSaat1"_s)->setText(QString());
    txt(u"txtDefDers0"_s)->setText(u"35"_s);
    txt(u"txtOnce1"_s)->setText(u"7"_s);
    txt(u"txtKurumAdi"_s)->setText(u"  Şehit Öğretmen Ortaokulu "_s);
    k<QRadioButton>(u"optOgretim1"_s)->setChecked(true);
    txt(u"txtDersSaat0"_s)->setText(u"5"_s);
    // True means that the bell switch is pressed, that is, the system is off, so aktif becomes 0.
    sayfa->uyariDurumu(true);

    ASSERT_TRUE(sayfa->kaydet());
    EXPECT_TRUE(prompts.kayitlar.isEmpty());

    EXPECT_EQ(deger(u"select mars1gun from ayarlar"_s).toInt(), 2);
    EXPECT_EQ(deger(u"select mars1saat from ayarlar"_s).toString(), u"07:50"_s);
    // The unticked second row has no day, which is stored as -1 and becomes gunkod 0 in its bell
    // row, with acik 0.
    EXPECT_EQ(deger(u"select mars2gun from ayarlar"_s).toInt(), -1);
    EXPECT_EQ(deger(u"select mars2saat from ayarlar"_s).toString(), u"00:00"_s);
    EXPECT_EQ(deger(u"select sozlumars from ayarlar"_s).toInt(), 0);
    EXPECT_EQ(deger(u"select bslsaat from ayarlar"_s).toString(), u"09:05"_s);
    EXPECT_EQ(deger(u"select btssaat from ayarlar"_s).toString(), u"00:00"_s);
    EXPECT_EQ(deger(u"select ders from ayarlar"_s).toInt(), 35);
    EXPECT_EQ(deger(u"select aktif from ayarlar"_s).toInt(), 0);
    EXPECT_EQ(deger(u"select yayinlisteId from ayarlar"_s).toInt(), 7); // no entry selected: kept
    EXPECT_EQ(deger(u"select kurumAdi from ayarlar"_s).toString(), u"Şehit Öğretmen Ortaokulu"_s);
    EXPECT_EQ(deger(u"select dersayarId from ayarlar"_s).toInt(), 3); // not the save's to write
    EXPECT_EQ(dw(u"Sure2"_s), 7);
    EXPECT_EQ(dw(u"Ogretim"_s), 0);
    EXPECT_EQ(sz(u"DersSaat"_s), u"5"_s);

    // Wednesday is 3 in Qt's count, where Monday is 1. The exam has no day of its own on the page,
    // so its rows carry the day of the save.
    const int gun = saat.now().date().dayOfWeek();
    const auto sinav = zilSatirlari(SinavBaslangic);
    ASSERT_EQ(sinav.size(), 1);
    EXPECT_EQ(sinav[0].gunkod, gun);
    EXPECT_EQ(sinav[0].saat, u"09:05"_s);
    EXPECT_EQ(sinav[0].acik, 1);
    EXPECT_EQ(sinav[0].listeId, 3);
    EXPECT_EQ(zilSatirlari(SinavBitis)[0].saat, u"00:00"_s);
    const auto mars = zilSatirlari(MarsSaatiSozsuz);
    ASSERT_EQ(mars.size(), 4);
    // Bell rows count days from 1 for Monday, one more than the index on the page: Çarşamba is
    // index 2 and gunkod 3.
    EXPECT_EQ(mars[0].gunkod, 3);
    EXPECT_EQ(mars[0].saat, u"07:50"_s);
    EXPECT_EQ(mars[0].acik, 1);
    EXPECT_EQ(mars[1].gunkod, 0);
    EXPECT_EQ(mars[1].saat, u"00:00"_s);
    EXPECT_EQ(mars[1].acik, 0);
    EXPECT_TRUE(zilSatirlari(MarsSaatiSozlu).isEmpty());
    // Nothing is marked deleted: rows out of use are closed through acik instead and stay
    // available for a later save.
    EXPECT_EQ(deger(u"select count(*) from DersCzlg where silindi<>0"_s).toInt(), 0);
    EXPECT_EQ(cizelge.dersBaslangic, 1);
    EXPECT_EQ(zil.uyariSayisi, 1);

    // A second save reuses the same rows; another day stamps the exam rows with it.
    saat.advanceDays(1);
    ASSERT_TRUE(sayfa->kaydet());
    EXPECT_EQ(deger(u"select count(*) from DersCzlg"_s).toInt(), 6);
    EXPECT_EQ(zilSatirlari(SinavBaslangic)[0].gunkod, gun + 1);

    // With lyrics: rows of kind 5 are added, every row of kind 6 is switched off; back again
    // reuses the rows of kind 6.
    k<QRadioButton>(u"optMars0"_s)->setChecked(true);
    ASSERT_TRUE(sayfa->kaydet());
    EXPECT_EQ(zilSatirlari(MarsSaatiSozlu).size(), 4);
    EXPECT_EQ(zilSatirlari(MarsSaatiSozlu)[0].acik, 1);
    for (const auto& z : zilSatirlari(MarsSaatiSozsuz))
        EXPECT_EQ(z.acik, 0);
    k<QRadioButton>(u"optMars1"_s)->setChecked(true);
    ASSERT_TRUE(sayfa->kaydet());
    EXPECT_EQ(zilSatirlari(MarsSaatiSozsuz).size(), 4);
    EXPECT_EQ(zilSatirlari(MarsSaatiSozsuz)[0].acik, 1);
    for (const auto& z : zilSatirlari(MarsSaatiSozlu))
        EXPECT_EQ(z.acik, 0);
    EXPECT_EQ(deger(u"select count(*) from DersCzlg"_s).toInt(), 10);
}

// The trigger makes each insert into DersCzlg fail. That the list and the settings row are absent
// as well shows that the table writes land or fail together, and baglam.dersListeId stays 0 so
// that it does not name a list that was never kept.
TEST_F(AyarSayfasiTest, AFailingSaveIsShownAndLeavesNothingHalfWritten)
{
    calistir(u"CREATE TRIGGER dur BEFORE INSERT ON DersCzlg BEGIN SELECT RAISE(ABORT, 'disk dolu'); END"_s);
    sayfa->varsayilanAyarlar();
    EXPECT_FALSE(sayfa->kaydet());
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Hata"_s);
    EXPECT_TRUE(prompts.kayitlar[0].metin.contains(u"Veritabanı işlemi yapılamadı"_s));
    EXPECT_EQ(deger(u"select count(*) from listeler"_s).toInt(), 0);
    EXPECT_EQ(deger(u"select count(*) from ayarlar"_s).toInt(), 0);
    EXPECT_EQ(baglam.dersListeId, 0);
    EXPECT_EQ(zil.uyariSayisi, 0);
    EXPECT_EQ(sz(u"DersSaat"_s), QString()); // the option values wait for a save that lands

    // Once the fault is gone the same save lands whole.
    calistir(u"DROP TRIGGER dur"_s);
    prompts.kayitlar.clear();
    EXPECT_TRUE(sayfa->kaydet());
    EXPECT_EQ(deger(u"select count(*) from listeler"_s).toInt(), 1);
    EXPECT_EQ(deger(u"select count(*) from ayarlar"_s).toInt(), 1);
    EXPECT_EQ(sz(u"DersSaat"_s), u"1"_s);
}

// The rebuild comes after the settings are stored: uyari() throws, kaydet() shows a box and
// returns false, yet the row exists. A false result therefore does not mean that nothing was
// saved.
TEST_F(AyarSayfasiTest, AFailingRebuildOfTodaysBellsIsShown)
{
    zil.uyariHata = true;
    sayfa->varsayilanAyarlar();
    EXPECT_FALSE(sayfa->kaydet());
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Hata"_s);
    EXPECT_EQ(deger(u"select count(*) from ayarlar"_s).toInt(), 1); // the settings themselves landed
}

// ---------------------------------------------------------------------------------------
// Option switches

TEST_F(AyarSayfasiTest, OptionSwitchesStoreAlwaysOrOnlyWithAutoSave)
{
    struct Durum {
        const char16_t* kutu;
        const char16_t* deger;
        bool herZaman;
    };
    // herZaman marks the options whose handler stores at once whatever the auto-save box says; the
    // others store only while it is ticked.
    const Durum durumlar[] = {
        { u"chkCtrl", u"Update", true },
        { u"chkkapaKontrol", u"SoundOnOff", true },
        { u"chkOtoEkle", u"AutoAdd", true },
        { u"chkStart", u"AutoStart", true },
        { u"chkDahil", u"Dahil", false },
        { u"chkFadeIn", u"Fade In", false },
        { u"chkFadeOut", u"Fade Out", false },
        { u"chkDevamEt", u"PlayRing", false },
        { u"chkOnce0", u"Once", false },
        { u"chkOnce1", u"Once2", false },
    };
    calistir(u"INSERT INTO ayarlar DEFAULT VALUES"_s);
    for (const bool oto : { false, true }) {
        chk(u"chkOtoKayit"_s)->setChecked(oto);
        for (const Durum& d : durumlar) {
            const QString kutu = QString::fromUtf16(d.kutu);
            const QString ad = QString::fromUtf16(d.deger);
            SCOPED_TRACE((kutu + (oto ? u" oto"_s : u""_s)).toStdString());
            // 7 is a value these handlers do not write, as they store 0 or 1, so finding it again
            // proves that nothing was stored.
            dwYaz(ad, 7);
            QCheckBox* c = chk(kutu);
            c->setChecked(!c->isChecked());
            EXPECT_EQ(dw(ad), d.herZaman || oto ? (c->isChecked() ? 1 : 0) : 7);
            // The box goes back to where it was, so the pass with auto-save starts from the same
            // states.
            c->setChecked(!c->isChecked());
        }
    }
}

// Goes through the switches one after another on one page, so each block relies on the states left
// by the one before, above all on whether chkOtoKayit is ticked.
TEST_F(AyarSayfasiTest, OptionSwitchesWithTheirOwnEffects)
{
    calistir(u"INSERT INTO ayarlar DEFAULT VALUES"_s);

    // Auto-start entry: written with the program folder, removed whatever it held.
    chk(u"chkStart"_s)->setChecked(false);
    EXPECT_TRUE(otomatikBaslatma().isEmpty());
    chk(u"chkStart"_s)->setChecked(true);
    EXPECT_EQ(otomatikBaslatma(), programKlasoru() + u"/Dorvale"_s);
    chk(u"chkStart"_s)->setChecked(false);
    EXPECT_TRUE(otomatikBaslatma().isEmpty());

    // Columns written at once.
    chk(u"chkOtoKayit"_s)->setChecked(true);
    EXPECT_EQ(deger(u"select otoKayit from ayarlar"_s).toInt(), 1);
    chk(u"chkSes"_s)->setChecked(true);
    EXPECT_EQ(deger(u"select anons from ayarlar"_s).toInt(), 1);
    EXPECT_TRUE(baglam.ayar.chkSes);

    // The teacher bell into the break rebuilds today's bells with auto-save only.
    chk(u"chkDahil"_s)->setChecked(true);
    // Ticked with auto-save on, the box causes one rebuild; it is cleared below with auto-save
    // off, which must leave the count at 1.
    EXPECT_EQ(zil.uyariSayisi, 1);
    chk(u"chkOtoKayit"_s)->setChecked(false);
    chk(u"chkDahil"_s)->setChecked(false);
    EXPECT_EQ(zil.uyariSayisi, 1);

    // An early bell writes both values with auto-save; its minutes box follows it always.
    chk(u"chkOnce0"_s)->setChecked(true);
    EXPECT_TRUE(k<QWidget>(u"txtOnce0"_s)->isEnabled());
    chk(u"chkOnce0"_s)->setChecked(false);
    EXPECT_FALSE(k<QWidget>(u"txtOnce0"_s)->isEnabled());
    chk(u"chkOtoKayit"_s)->setChecked(true);
    chk(u"chkOnce0"_s)->setChecked(true);
    // The stored value is set to 0 behind the page's back. Ticking the other box has to bring it
    // back to 1, which shows that the handler writes the pair from the state of both boxes.
    dwYaz(u"Once"_s, 0);
    chk(u"chkOnce1"_s)->setChecked(true);
    EXPECT_EQ(dw(u"Once2"_s), 1);
    EXPECT_EQ(dw(u"Once"_s), 1);
    txt(u"txtOnce0"_s)->setText(QString());
    EXPECT_EQ(dw(u"Sure"_s), 0);

    // The exam box switches its time boxes.
    chk(u"chkSinav"_s)->setChecked(true);
    EXPECT_TRUE(k<QWidget>(u"sinavSaat1"_s)->isEnabled());
    chk(u"chkSinav"_s)->setChecked(false);
    EXPECT_FALSE(k<QWidget>(u"sinavSaat1"_s)->isEnabled());

    // Teacher bell off: its delay box goes off; the entry bell only switches its own length.
    chk(u"chkZil2"_s)->setChecked(false);
    EXPECT_FALSE(k<QWidget>(u"txtsonra"_s)->isEnabled());
    // txtsonra was switched off by chkZil2 and must stay off when the entry bell changes; the exit
    // bell's own length box is untouched.
    chk(u"chkZil0"_s)->setChecked(false);
    EXPECT_FALSE(k<QWidget>(u"txtSure0"_s)->isEnabled());
    EXPECT_FALSE(k<QWidget>(u"txtsonra"_s)->isEnabled());
    EXPECT_TRUE(k<QWidget>(u"txtSure1"_s)->isEnabled());
}

// Without auto-save a change of the box calls sesAcDonanim() and stores nothing; with it the value
// is stored and sesAc() is called.
TEST_F(AyarSayfasiTest, SoundControlOpensTheOutputByTheAutoSaveRule)
{
    calistir(u"INSERT INTO ayarlar DEFAULT VALUES"_s);
    chk(u"chkSesKontrol"_s)->setChecked(false);
    EXPECT_EQ(zil.donanim, QList<bool> { true });
    EXPECT_EQ(sz(u"SoundControl"_s), QString());
    chk(u"chkOtoKayit"_s)->setChecked(true);
    chk(u"chkSesKontrol"_s)->setChecked(true);
    EXPECT_EQ(dw(u"SoundControl"_s), 1);
    EXPECT_EQ(zil.sesAclar, QList<bool> { true });
}

TEST_F(AyarSayfasiTest, NumberBoxesKeepDigitsAndMirrorTheirTwins)
{
    txt(u"txtsonra"_s)->setText(u"4a5"_s);
    EXPECT_EQ(txt(u"txtsonra"_s)->text(), u"45"_s);
    EXPECT_EQ(baglam.ayar.txtsonra, u"45"_s);
    int ikiz = 0;
    QObject::connect(sayfa.get(), &AyarSayfasi::ikizDegisti, [&ikiz] { ++ikiz; });
    txt(u"txtDefDers0"_s)->setText(u"x50"_s);
    EXPECT_EQ(baglam.ayar.txtDefDers, (std::array<QString, 2> { u"50"_s, u"50"_s }));
    EXPECT_GE(ikiz, 1);

    // The timetable page's twin changed: the settings page takes it over.
    baglam.ayar.txtDefSure[1] = u"12"_s;
    baglam.ayar.tekliOgretim = false;
    sayfa->ikizlerdenAl();
    EXPECT_EQ(txt(u"txtDefSure0"_s)->text(), u"12"_s);
    EXPECT_TRUE(k<QRadioButton>(u"optOgretim1"_s)->isChecked());
    EXPECT_GE(cizelge.ararenkSayisi, 1);
}

// Each number box takes only what its value can keep: the number typed stays whole, one
// above the box's range is refused, and what was saved comes back after a restart.
TEST_F(AyarSayfasiTest, NumberBoxesKeepEveryNumberOfTheirRangeAndRefuseMore)
{
    satirEkle();
    sayfa->ayarYukle();
    // The minutes box is enabled by this tick box, and a disabled box takes no keys.
    chk(u"chkOnce0"_s)->setChecked(true);
    struct Durum {
        const char16_t* kutu;
        const char16_t* yazilan;
        const char16_t* kalan;
    };
    // The keys go in one at a time, and a key that would pass the limit is dropped while those
    // before it stay: 101 with a limit of 100 keeps 10, 255 keeps 25, and 150 in the box limited
    // to 99 keeps 15. In 1a5 the letter alone is dropped.
    const Durum durumlar[] = {
        { u"txtDefDers0", u"100", u"100" },
        { u"txtDefDers0", u"101", u"10" },
        { u"txtDefDers0", u"0", u"0" },
        { u"txtDefSure0", u"100", u"100" },
        { u"txtDefSure0", u"255", u"25" },
        { u"txtDefSure0", u"1a5", u"15" },
        { u"txtOnce0", u"99", u"99" },
        { u"txtOnce0", u"150", u"15" },
        { u"txtSure0", u"999", u"999" },
        { u"txtsonra", u"120", u"120" },
    };
    for (const Durum& d : durumlar) {
        QLineEdit* kutu = txt(QString::fromUtf16(d.kutu));
        kutu->clear();
        QTest::keyClicks(kutu, QString::fromUtf16(d.yazilan));
        QTest::keyClick(kutu, Qt::Key_Return);
        EXPECT_EQ(kutu->text(), QString::fromUtf16(d.kalan))
            << QString::fromUtf16(d.kutu).toStdString() << " " << QString::fromUtf16(d.yazilan).toStdString();
    }
    // A paste above the range is refused whole.
    QLineEdit* tenefus = txt(u"txtDefSure0"_s);
    tenefus->setText(u"20"_s);
    tenefus->selectAll();
    // insert() replaces the selection as a paste does, so the box gets 180 as one change; it is
    // refused and the selected 20 stays.
    tenefus->insert(u"180"_s);
    EXPECT_EQ(tenefus->text(), u"20"_s);
    // A number pasted beyond the box's places is refused whole, never cut to its first
    // places; a text without a digit leaves the number; digits of other scripts are 0-9.
    const std::pair<QString, QString> yapistirilanlar[] = {
        { u"1000"_s, u"20"_s },
        { u"abc"_s, u"20"_s },
        { u"٣٠٠"_s, u"300"_s },
    };
    for (const auto& [yapistirilan, kalan] : yapistirilanlar) {
        QLineEdit* sure = txt(u"txtSure0"_s);
        // Starting from 20 each time makes a refusal visible: 1000 has four digits in a box of
        // three and abc has none, so 20 stays, while the three Arabic-Indic digits become 300.
        sure->setText(u"20"_s);
        sure->selectAll();
        sure->insert(yapistirilan);
        EXPECT_EQ(sure->text(), kalan) << yapistirilan.toStdString();
    }

    // The highest values are saved and come back as they were.
    txt(u"txtDefDers0"_s)->setText(u"100"_s);
    txt(u"txtDefSure0"_s)->setText(u"100"_s);
    ASSERT_TRUE(sayfa->kaydet());
    // A new page and an empty baglam mean that the 100s shown below have to come from the table.
    yeniSayfa();
    sayfa->ayarYukle();
    EXPECT_EQ(txt(u"txtDefDers0"_s)->text(), u"100"_s);
    EXPECT_EQ(txt(u"txtDefSure0"_s)->text(), u"100"_s);
    EXPECT_EQ(baglam.dersSuresi, 100);
}

// slider1Birakildi() stands for letting go of the slider. Without auto-save it neither stores nor
// sends anything, so zilSes stays NULL; with it the 80 is stored and sent to the bell service. The
// music slider differs: its level reaches the player as soon as it moves, and letting go stores
// it.
TEST_F(AyarSayfasiTest, LevelSlidersStoreWhenLeftWithAutoSave)
{
    calistir(u"INSERT INTO ayarlar DEFAULT VALUES"_s);
    k<QSlider>(u"Slider1"_s)->setValue(80);
    sayfa->slider1Birakildi();
    EXPECT_TRUE(deger(u"select zilSes from ayarlar"_s).isNull());
    EXPECT_TRUE(zil.seviyeler.isEmpty());
    chk(u"chkOtoKayit"_s)->setChecked(true);
    sayfa->slider1Birakildi();
    EXPECT_EQ(deger(u"select zilSes from ayarlar"_s).toInt(), 80);
    EXPECT_EQ(zil.seviyeler, QList<int> { 80 });
    k<QSlider>(u"Slider2"_s)->setValue(30);
    EXPECT_EQ(muzik.sesBar.last(), 30);
    EXPECT_TRUE(muzik.surukleme.isEmpty()); // set from code: no step by hand
    sayfa->slider2Birakildi();
    EXPECT_EQ(deger(u"select sesDuzey from ayarlar"_s).toInt(), 30);
}

// A level whose one-column write is refused falls back to the full save, which says what
// failed: one box for one failure, none more from the statement runner's own report.
TEST_F(AyarSayfasiTest, ARefusedLevelWriteShowsOneBox)
{
    calistir(u"INSERT INTO ayarlar DEFAULT VALUES"_s);
    chk(u"chkOtoKayit"_s)->setChecked(true);
    // The trigger fires for an update that sets zilSes, so it refuses the full save as well as the
    // one-column write before it.
    calistir(u"CREATE TRIGGER zilSesKilitli BEFORE UPDATE OF zilSes ON ayarlar "
             "BEGIN SELECT RAISE(ABORT, 'kilitli'); END"_s);
    int bildirilen = 0;
    setSqlHataBildirimi([&](const DbError&) { ++bildirilen; });
    const auto once = prompts.kayitlar.size();
    k<QSlider>(u"Slider1"_s)->setValue(80);
    sayfa->slider1Birakildi();
    // The handler refers to the local counter, so it is taken off before the test ends.
    setSqlHataBildirimi({});
    EXPECT_EQ(bildirilen, 0);
    EXPECT_EQ(prompts.kayitlar.size() - once, 1) << prompts.metinler().join(u" | "_s).toStdString();
}

// The folder of the chosen file is remembered with its closing slash, so /baska/cikis2.wav stores
// /baska/ in mp3dir.
TEST_F(AyarSayfasiTest, FileDialogsOfBellRows)
{
    prompts.fileAnswers.push_back({ u"/baska/cikis2.wav"_s });
    sayfa->btnGozat_Click(1);
    EXPECT_EQ(baglam.ayar.lblYol[1], u"/baska/cikis2.wav"_s);
    EXPECT_EQ(sz(u"mp3dir"_s), u"/baska/"_s);

    // Cancel changes nothing.
    sayfa->btnGozat_Click(1);
    EXPECT_EQ(baglam.ayar.lblYol[1], u"/baska/cikis2.wav"_s);
}

// ---------------------------------------------------------------------------------------
// Defaults

TEST_F(AyarSayfasiTest, ResetAsksFirstAndOnlyYesResets)
{
    satirEkle();
    sayfa->ayarYukle();
    // The box is cleared here so that the reset has to tick it, which runs its handler and writes
    // both the option and the start-up entry.
    chk(u"chkStart"_s)->setChecked(false);
    baglam.tenefusListeId = 4;

    prompts.messageAnswers.push_back(Prompts::No);
    sayfa->cmdVarsayilan_Click();
    ASSERT_EQ(prompts.kayitlar.size(), 1);
    EXPECT_EQ(prompts.kayitlar[0].metin,
        u"Bu işlem sonucunda tüm ayarlarınız başlangıç ayarlarına dönecektir.\r\nDevam etmek istiyor musunuz?"_s);
    EXPECT_EQ(prompts.kayitlar[0].baslik, u"Ayarları Sıfırla"_s);
    EXPECT_EQ(prompts.kayitlar[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(txt(u"txtsonra"_s)->text(), u"25"_s);
    EXPECT_FALSE(chk(u"chkStart"_s)->isChecked());

    prompts.messageAnswers.push_back(Prompts::Yes);
    // On Yes the page goes back to the defaults, but the chosen break list and the school's name
    // are checked to stay as they were.
    sayfa->cmdVarsayilan_Click();
    EXPECT_EQ(txt(u"txtsonra"_s)->text(), u"40"_s);
    EXPECT_EQ(baglam.ayar.txtDefDers[0], u"40"_s);
    EXPECT_EQ(baglam.ayar.lblYol[0], programKlasoru() + u"/zil/giris.mp3"_s);
    EXPECT_TRUE(baglam.ayar.chkZil[1]);
    EXPECT_FALSE(baglam.ayar.chkMars[0]);
    EXPECT_EQ(baglam.ayar.mskMars[0], u"00:00"_s);
    EXPECT_TRUE(baglam.ayar.sozluMars);
    EXPECT_FALSE(baglam.ayar.chkSinav);
    EXPECT_EQ(k<QSlider>(u"Slider2"_s)->value(), 50);
    EXPECT_EQ(muzik.seviye(), 50);
    EXPECT_TRUE(chk(u"chkStart"_s)->isChecked());
    EXPECT_EQ(dw(u"AutoStart"_s), 1);
    EXPECT_EQ(otomatikBaslatma(), programKlasoru() + u"/Dorvale"_s);
    EXPECT_EQ(baglam.tenefusListeId, 4); // no list is invented under a fixed ID
    EXPECT_EQ(baglam.ayar.kurumAdi, u"Atatürk İlkokulu"_s);
    // Stored at once only where a handler stores: the row itself waits for a save.
    EXPECT_EQ(deger(u"select ogrzilsure from ayarlar"_s).toInt(), 25);
}

// A first start turns on the update check and the start with the session and stores both. Once
// that has been done, a second call must leave alone a switch the user has turned off, even after
// a restart.
TEST_F(AyarSayfasiTest, FirstStartDefaultsRunOnce)
{
    satirEkle();
    sayfa->ayarYukle();
    EXPECT_FALSE(chk(u"chkStart"_s)->isChecked()); // nothing stored yet
    sayfa->ilkAcilisAyarlari();
    EXPECT_TRUE(chk(u"chkCtrl"_s)->isChecked());
    EXPECT_TRUE(chk(u"chkStart"_s)->isChecked());
    EXPECT_EQ(dw(u"Update"_s), 1);
    EXPECT_EQ(dw(u"AutoStart"_s), 1);
    EXPECT_EQ(otomatikBaslatma(), programKlasoru() + u"/Dorvale"_s);

    // The user turns the update check off; the next start neither repeats nor changes it.
    chk(u"chkCtrl"_s)->setChecked(false);
    yeniSayfa();
    sayfa->ayarYukle();
    sayfa->chkCtrlAyarla(dw(u"Update"_s) != 0); // the start-up's own step
    sayfa->ilkAcilisAyarlari();
    EXPECT_FALSE(chk(u"chkCtrl"_s)->isChecked());
    EXPECT_EQ(dw(u"Update"_s), 0);
    EXPECT_TRUE(chk(u"chkStart"_s)->isChecked());
}

// ---------------------------------------------------------------------------------------
// Pure routines

TEST(AyarDeposuSaat, TimeTextsAreZeroPaddedHoursAndMinutes)
{
    // A readable time gives HH:MM whatever its form: seconds and a date in front are dropped, and
    // a QTime is formatted. Hours above 23, minutes above 59, an unfilled mask and a null value
    // give an empty string.
    const std::pair<QVariant, QString> durumlar[] = {
        { u"7:50"_s, u"07:50"_s },
        { u"07:50:00"_s, u"07:50"_s },
        { u"1899-12-30 13:05:00"_s, u"13:05"_s },
        { QTime(9, 3), u"09:03"_s },
        { u"24:00"_s, QString() },
        { u"__:__"_s, QString() },
        { QVariant(), QString() },
        { u"12:60"_s, QString() },
    };
    for (const auto& [girdi, beklenen] : durumlar)
        EXPECT_EQ(AyarDeposu::saatMetni(girdi), beklenen) << girdi.toString().toStdString();
    // gecerliSaat() is stricter than saatMetni(): 7:50 is readable and becomes 07:50 above, but
    // here it lacks the leading zero and is refused.
    EXPECT_TRUE(AyarDeposu::gecerliSaat(u"00:00"_s));
    EXPECT_TRUE(AyarDeposu::gecerliSaat(u"23:59"_s));
    EXPECT_FALSE(AyarDeposu::gecerliSaat(u"7:50"_s));
    EXPECT_FALSE(AyarDeposu::gecerliSaat(u"__:__"_s));
    EXPECT_FALSE(AyarDeposu::gecerliSaat(u"23:5_"_s));
}

// An empty optional means that the number is no box state, which is different from false: the load
// then keeps the box as it is instead of clearing it.
TEST(AyarDeposuSecenek, OnlyBoxStatesAreAccepted)
{
    EXPECT_EQ(AyarDeposu::secenekDegeri(0), std::optional<bool>(false));
    EXPECT_EQ(AyarDeposu::secenekDegeri(1), std::optional<bool>(true));
    EXPECT_EQ(AyarDeposu::secenekDegeri(2), std::optional<bool>(true));
    EXPECT_EQ(AyarDeposu::secenekDegeri(5), std::nullopt);
    EXPECT_EQ(AyarDeposu::secenekDegeri(-1), std::nullopt);
}

// A settings save writes the settings file once: a save cut short leaves its options all
// old or all new, and leaves at most one temporary copy behind.
TEST(AyarDeposuTest, TheOptionsOfASaveGoIntoTheSettingsFileInOneWrite)
{
    test::TestOrtami ortam;
    const QString klasor = ortam.configKlasoru() + u"/Vantoro"_s;
    // This write makes sure the settings folder exists, which a watch needs. It comes before the
    // watch is set, so it is not counted.
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"Sure"_s, 3);
    const int izleyici = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(izleyici, 0);
    // A rename of a finished copy over the settings file reaches the folder's watch as
    // IN_MOVED_TO. Watching the folder rather than the file catches this, as the name belongs to a
    // new file after each replacement.
    ASSERT_GE(::inotify_add_watch(izleyici, QFile::encodeName(klasor).constData(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
    AyarKaydi a;
    a.txtOnce[0] = u"7"_s;
    a.chkKapat = true;
    a.tekliOgretim = false;
    a.txtDersSaat[0] = u"6"_s;
    AyarDeposu::secenekleriYaz(a);
    int yerineKonan = 0;
    alignas(inotify_event) char tampon[64 * 1024];
    for (;;) {
        // The descriptor does not block, so read() fails once the queue is empty and ends the
        // loop; the renames made inside secenekleriYaz() are queued by then.
        const ssize_t n = ::read(izleyici, tampon, sizeof tampon);
        if (n <= 0)
            break;
        for (char* p = tampon; p < tampon + n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(p);
            // The name is padded with zero bytes up to len, so it is compared as a C string;
            // events without a name have len 0.
            if ((e->mask & IN_MOVED_TO) && e->len > 0 && QByteArray(e->name) == "Dorvale.ini")
                ++yerineKonan;
            // Events have no fixed size: the next one starts after the header and the len bytes of
            // name.
            p += sizeof(inotify_event) + e->len;
        }
    }
    ::close(izleyici);
    EXPECT_EQ(yerineKonan, 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Sure"_s), 7);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"ShutDown"_s), 1);
    EXPECT_EQ(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), u"Ogretim"_s), 0);
    EXPECT_EQ(regOku(RegKok::CurrentUser, ayarAnahtari(), u"DersSaat"_s), u"6"_s);
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files), QStringList { u"Dorvale.ini"_s });
}

} // namespace

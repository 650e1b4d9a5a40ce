#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <array>

namespace dorvale {

// Bell row kinds (DersCzlg.ziltip).
enum ZilTip : int {
    DersGiris = 1,
    DersCikis = 2,
    SinavBaslangic = 3,
    SinavBitis = 4,
    MarsSaatiSozlu = 5,
    MarsSaatiSozsuz = 6,
    OnceZili = 7,
    OkumaSaati = 8,
};

// The one range of the lesson length and of the default break, in minutes, on every page
// and in every dialog that edits them; a stored value inside it loads as stored.
constexpr int kEnCokDersSuresi = 100;
constexpr int kEnCokTenefusSuresi = 100;

// Kinds of named lists (listeler.listeTipi).
enum ListeTipi : int { dersListesi = 1, tenefusListesi = 2, calmaListesi = 3 };

// The settings page's working copy of the settings: what its controls show. The page
// writes every change of a control here (through the control's change handler) and the
// rest of the program reads the settings from here, never from the table. Texts of
// number boxes are kept as typed; `sayiOku` reads them.
struct AyarKaydi {
    // optHata(0): faulty music files are removed from the queue (else skipped).
    bool hataKaldir = true;
    // Teacher-bell delay after the entry bell's play length (txtsonra), seconds.
    QString txtsonra = QStringLiteral("0");
    // Default break (txtDefSure) and lesson length (txtDefDers) boxes; index 0 is read.
    std::array<QString, 2> txtDefSure{QStringLiteral("00"), QStringLiteral("0")};
    std::array<QString, 2> txtDefDers{QStringLiteral("0"), QStringLiteral("0")};

    // Bell kinds 0 entry, 1 exit, 2 teacher, 3 reading hour.
    std::array<bool, 4> chkZil{true, true, true, true};
    std::array<QString, 4> lblYol;   // sound files
    std::array<QString, 4> txtSure{QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};

    // Break music broadcast after exit bells and its playlist (item data of cmbListe(0), 0 = none selected).
    bool chkYayin = false;
    int yayinListeId = 0;

    // Anthem rows: switch, weekday list index (0 Monday .. 6 Sunday, -1 none), "HH:MM".
    std::array<bool, 4> chkMars{false, false, false, false};
    std::array<int, 4> cmbMarsgun{-1, -1, -1, -1};
    std::array<QString, 4> mskMars;
    bool sozluMars = false; // optMars(0) "Sözlü Çal"

    // Exam bell and its start and end "HH:MM".
    bool chkSinav = false;
    std::array<QString, 2> sinavSaat;

    // Music options.
    bool chkKarisik = false;
    bool chkYinele = false;
    bool chkSarki = false;
    // Option switches.
    bool chkOtoKayit = false; // "Ayarları Otomatik Kaydet"
    bool chkSes = false;      // "Zillerin Sonuna Anons Ekle"

    // Levels: bell level (Slider1) and music level (Slider2), 0..100.
    int slider1 = 50;
    int slider2 = 50;

    // Options kept in the registry.
    std::array<bool, 2> chkOnce{false, false};          // early bells (morning, afternoon)
    std::array<QString, 2> txtOnce{QStringLiteral("0"), QStringLiteral("0")}; // their leads, minutes
    bool chkOtoEkle = true;     // a chosen music file goes into the queue at once
    bool chkDahil = false;      // "Öğretmen zilini tenefüs süresine dahil et"
    bool chkFadeIn = false;     // "Artarak(Fade In)"
    bool chkFadeOut = false;    // "Azalarak(Fade Out)"
    bool chkDevamEt = false;    // "Öğretmen ziline kadar çal"
    bool chkKapat = false;      // shut the PC down after the day's last bell
    bool chkCtrl = false;       // "Açılışta yeni sürüm kontrolü yap"
    bool chkStart = true;       // start with the session
    bool chkkapaKontrol = true; // "Programı kapatınca Bilgisayarımın sesini aç"
    bool chkSesKontrol = true;  // control the PC's sound by the master volume
    bool tekliOgretim = true;   // optOgretim(0) single shift; false = double shift
    std::array<QString, 2> txtDersSaat{QStringLiteral("1"), QStringLiteral("0")}; // morning lesson count

    // Custom bells 1..5 (SelfRing\RingID-0..4), shown in lblOzelZil.
    std::array<QString, 5> lblOzelZil;

    // Institution name (caption and report title) and the addresses of the maker.
    QString kurumAdi;
    QString guncellemeAdresi;
    QString webAdresi;
    QString iletisimAdresi;
};

// Shared run-time state of the main program, owned by the main window and passed by
// reference to the subsystems.
struct Baglam {
    AyarKaydi ayar;

    // Active lists (0 = none).
    qint16 dersListeId = 0;
    QString dersListeAdi;
    qint16 tenefusListeId = 0;
    QString tenefusListeAdi;
    qint16 calmaListeId = 0;
    QString calmaListeAdi;

    // Lesson length in minutes (from the settings' `ders`).
    int dersSuresi = 40;

    // Open hours: [weekday 1..7][lesson 1..20], true = the cell's bells ring.
    std::array<std::array<bool, 21>, 8> acikSaatler{};
    // Break minutes after each lesson: [weekday 1..7][lesson 1..20].
    std::array<std::array<int, 21>, 8> tenefusSureleri{};

    // The bell system is switched on (left toolbar "uyari" not pressed; settings `aktif`).
    bool uyariAktif = true;

    // Sound gate: sound wanted now; opened ahead of a sound; saved left/right levels.
    bool sesAcik = false;
    bool sesOnAcik = false;
    int sol = 32767;
    int sag = 32767;

    bool anonsvar = false;
    // Today's bells must be rebuilt after the reading-hour editor.
    bool yenilenecek = false;

    Baglam()
    {
        for (auto& gun : acikSaatler)
            gun.fill(true);
    }
};

} // namespace dorvale

#pragma once

#include "baglam.hpp"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace dorvale {

struct AyarKaydi;

// The settings row of table `ayarlar` as the settings load puts it on the page: every
// value already checked, a missing (NULL) or unusable value replaced by its default.
struct AyarSatiri {
    bool hata = false;
    bool aktif = false;
    QString ogrzilsure; // teacher-bell delay, seconds
    QString tenefus; // default break, minutes
    QString ders; // lesson length, minutes
    int dersSuresi = 40; // the same as a number
    std::array<bool, 4> zil {}; // grszil, ckszil, ogrzil, okuzil
    std::array<QString, 4> zilYolu; // grsZilPath ... okuZilPath
    std::array<QString, 4> zilSure; // GrsSure ... okuSure
    bool yayin = false;
    std::optional<int> yayinlisteId; // none when NULL
    std::array<bool, 4> mars {};
    std::array<int, 4> marsGun { -1, -1, -1, -1 };
    std::array<QString, 4> marsSaat; // "HH:MM"
    bool sozluMars = false;
    bool sinav = false;
    QString bslsaat; // "HH:MM"
    QString btssaat;
    // 0 no list; -1 a stored value that names no list (it is reported as a missing list)
    qint16 dersayarId = 0;
    qint16 tenefusayarId = 0;
    qint16 calmaId = 0;
    bool karma = false;
    bool yineleme = false;
    bool otoKayit = false;
    bool anons = false;
    bool sarkiYinele = false;
    int sesDuzey = 50;
    bool mute = false;
    int zilSes = 50;
    QString kurumAdi;
    QString guncellemeAdresi;
    QString webAdresi;
    QString iletisimAdresi;
};

// The option values of the registry's Settings subkey that the settings load puts on the
// page. A value other than 0, 1 and 2 is refused (nothing), so the box keeps its value.
struct KayitSecenekleri {
    std::optional<bool> once, once2, autoStart, soundOnOff, soundControl, autoAdd, dahil, fadeIn, fadeOut, playRing,
        shutDown;
};

// A ticked anthem row the save cannot store: its index 0..3 and what is missing.
struct MarsHatasi {
    int satir = 0;
    bool gunYok = false; // no weekday chosen (else: no valid time)
};

// What the settings save wrote into the database, for the caller's run-time state.
struct KayitSonucu {
    bool yeniCizelge = false; // the first timetable was created
    qint16 dersListeId = 0;
    QString dersListeAdi;
};

// Reading and writing the settings record and its registry option values; no widgets.
// Every routine that touches the database throws DbError unless it says otherwise.
class AyarDeposu {
public:
    // Defaults of the settings record (an empty or unusable column loads these).
    static constexpr int kOgrZilSure = 40;
    static constexpr int kTenefus = 10;
    static constexpr int kDers = 40;
    static constexpr std::array<int, 4> kZilSure { 32, 45, 52, 42 };
    static constexpr int kSesDuzey = 50;
    static constexpr int kZilSes = 50;
    static constexpr int kAzamiSaniye = 999; // play lengths and the teacher-bell delay
    static constexpr int kAzamiDakika = kEnCokTenefusSuresi; // default break
    static constexpr int kAzamiDers = kEnCokDersSuresi; // lesson length
    static constexpr int kAzamiOnce = 99; // minutes of the early bells

    // The first timetable a save creates when none is active.
    static QString ilkCizelgeAdi(); // "Başlangıç Ayarları"
    static QString ilkCizelgeAciklama(); // "İlk Yapılan Ayarlamalar"

    // Sound file of a bell kind 0..3 when the column is empty: program folder + "/zil/...".
    static QString varsayilanZilYolu(int tur);

    // Weekday names of the anthem rows' lists, 0 "Pazartesi" .. 6 "Pazar".
    static QString gunAdi(int gun);

    // The schema upgrade: adds the columns an older `ayarlar` lacks (the reading-hour bell's
    // okuzil, okuZilPath, okuSure and the institution's texts). Never throws.
    static void alanCtrl();

    // The first settings row (by id); nothing when the table has no row.
    static std::optional<AyarSatiri> satirOku();

    // The registry option values, read together.
    static KayitSecenekleri secenekleriOku();
    // One option value: 0 false, 1 and 2 true, anything else refused.
    static std::optional<bool> secenekDegeri(qint32 deger);

    // Time texts. `saatMetni`: a stored time of day ("7:50", "07:50", "07:50:00", a time
    // value) as "HH:MM"; empty when it is none. `gecerliSaat`: the text of a time box is a
    // time of day ("HH:MM", hours 0..23, minutes 0..59); "__:__" or "7_:50" is not.
    static QString saatMetni(const QVariant& deger);
    static bool gecerliSaat(const QString& metin);

    // The anthem check of the save: the first ticked row without a weekday or a valid time.
    static std::optional<MarsHatasi> marsKontrol(const AyarKaydi& ayar);

    // The settings save's database part, in one transaction: the first timetable when
    // `dersListeId` is 0, the settings row (added when the table has none) and the bell rows
    // of the exam (kinds 3, 4) and of the anthem (5 or 6). `haftaGunu` 1 Monday .. 7 Sunday,
    // `aktif` the bell system is on. Throws DbError and then has changed nothing.
    static KayitSonucu kaydet(const AyarKaydi& ayar, qint16 dersListeId, bool aktif, int haftaGunu);

    // The option values the save keeps in the registry.
    static void secenekleriYaz(const AyarKaydi& ayar);

    // The timetable a file without settings rings (`etkinCizelgeSorgusu`); 0 when it does not
    // tell.
    static qint16 zilSatirlarininCizelgesi();

    // The first start of the program for this user: its own marker in the registry.
    static bool ilkAcilis();
    static void ilkAcilisIsaretle();
};

} // namespace dorvale

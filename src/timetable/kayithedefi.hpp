#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace dorvale {

// Where a timetable save goes: in place, into a new timetable, over one found by name,
// or nowhere.
class KayitHedefi {
public:
    struct Girdi {
        int index = 0; // 0 save, 1 save as
        qint16 aktifId = 0; // dersListeId
        bool aktifBaslikVar = false; // the active timetable's header row exists
        QString aktifAd; // dersListeAdi
    };
    struct Bulunan {
        qint16 id = 0;
        bool silindi = false;
    };
    enum class Karar { Iptal, Yerinde, Yeni, UzerineSor, Uzerine };
    struct Sonuc {
        Karar karar = Karar::Iptal;
        qint16 id = 0; // the header for Yerinde, UzerineSor, Uzerine
        QString ad; // the trimmed name to store
    };

    // The name is asked for a save-as, and whenever no existing timetable is active.
    static bool adSorulur(const Girdi& g);

    // The decision. `cevap` is the input box's answer (nothing = Cancel); `bul` looks a
    // timetable up by name (Turkish case rules). A save-as that keeps the active
    // timetable's own name (letter case counting) saves nothing; with no timetable
    // active the offered name is a real answer.
    static Sonuc karar(const Girdi& g, const std::optional<QString>& cevap,
        const std::function<std::optional<Bulunan>(const QString&)>& bul);
};

} // namespace dorvale

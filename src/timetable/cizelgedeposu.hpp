#pragma once

#include "erkenzilplani.hpp"
#include "kayithedefi.hpp"
#include "saatmetni.hpp"

#include <QList>
#include <QPair>
#include <vector>

namespace dorvale {

// The stored timetables: list headers, start times, cell texts and bell rows. Every
// routine throws DbError on a database failure; the save lands whole or not at all.
class CizelgeDeposu {
public:
    struct Baslik {
        qint16 id = 0;
        QString ad;
        int tip = 0;
        bool silindi = false;
    };

    // Names compared as a Turkish reader would: trimmed, lower-cased by Turkish rules (I/ı, İ/i).
    static bool adlarEsit(const QString& a, const QString& b);

    // The header row with that ID and kind; nothing when there is none.
    static std::optional<Baslik> listeOku(qint32 id, int tip);
    // The first header of that kind whose name equals `ad`.
    static std::optional<KayitHedefi::Bulunan> listeBul(const QString& ad, int tip);
    // A break-length list stands behind the ID: its header of kind 2 and at least one row.
    static bool tenefusListesiVar(qint32 id);

    // What the reload takes from a stored timetable: start times and cell texts (a text
    // that does not fit the cell editor reads as an empty cell; rows outside 1..20 are skipped).
    struct Yuk {
        bool bslVar = false; // a DersBsl row exists
        std::array<std::optional<QString>, 7> bsl; // start time per weekday 0..6, "HH:MM"
        std::vector<QPair<int, std::array<QString, 7>>> tablo; // rows 1..20 and their texts
    };
    static Yuk yukle(qint32 listeId);
    // Closed hours only (rows of kinds 1 and 2 switched off and not removed).
    static std::vector<QPair<int, int>> kapaliSaatler(qint32 listeId);

    // TenefusAyar: the break rows of the list into the table (entries no row names keep
    // their value; values outside 0..255 and breaks outside 1..20 are skipped).
    static void tenefusYukle(qint32 listeId, TenefusTablosu& tablo);

    // DersayarKaydet: the active timetable's ID into the settings row.
    static void dersayarKaydet(qint32 listeId);

    // The early bells of a timetable: every row of kind 7 off, then the bells into the
    // rows reused in ID order (added when they run out). Needs no transaction of its own.
    static void erkenZilleriYaz(qint32 listeId, bool herhangiAcik, const QList<ErkenZilPlani::Zil>& ziller);

    struct KayitIstegi {
        KayitHedefi::Sonuc hedef;
        QString aciklama; // today's date as text
        BaslangicKutulari baslangic;
        const HucreTablosu* hucreler = nullptr;
        const AcikTablosu* acikSaatler = nullptr;
        bool erkenHerhangiAcik = false;
        QList<ErkenZilPlani::Zil> erkenZiller;
    };
    struct KayitSonucu {
        qint16 id = 0;
        QString ad;
        bool aktifDegisti = false; // a new timetable or one found by name
    };
    // The whole timetable save in one transaction.
    static KayitSonucu kaydet(const KayitIstegi& istek);
};

} // namespace dorvale

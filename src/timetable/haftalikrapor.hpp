#pragma once

#include "saatmetni.hpp"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

namespace dorvale {

// The weekly lesson-time report: the lesson start and end times of the timetable grid as
// it stands (20 lessons by 7 weekdays, closed hours left blank), as a printable document,
// and the first 15 lessons as the spreadsheet haftalikders.xlsx in the documents folder.
class HaftalikRapor {
public:
    static constexpr int kDersSayisi = 20;
    static constexpr int kAltSutunSayisi = 14; // a start and an end column per weekday
    static constexpr int kAktarilanDers = 15; // lessons that go into the spreadsheet

    // What the report is made of, taken when it opens.
    struct Girdi {
        QString kurumAdi;
        std::array<QString, 21> dersAdlari; // the grid's label cells of lessons 1..20 ("3 .Ders")
        const HucreTablosu* hucreler = nullptr; // the grid's cell texts
        const AcikTablosu* acikSaatler = nullptr; // open hours [weekday][lesson]
    };

    struct Tablo {
        QString baslik; // the institution name (empty when not set)
        std::array<QString, 21> dersAdlari {}; // [lesson 1..20]
        // The texts of sub-column k (1..14) of lesson r (1..20): the start (odd k) or end
        // (even k) half of the cell, "__:__" for an empty cell; and whether it is shown
        // (the hour is open).
        std::array<std::array<QString, 15>, 21> metin {};
        std::array<std::array<bool, 15>, 21> gorunur {};
    };

    // The weekday (1 Monday .. 7 Sunday) of sub-column k (1..14).
    static int gunu(int k) { return (k + 1) / 2; }
    // The report's cell number of lesson r and sub-column k (Label1..Label280).
    static int etiketNo(int r, int k) { return r + 20 * (k - 1); }
    // The weekday names of the report's headers (1..7).
    static QString gunAdi(int gun);

    // `ilerle` (when given) is told after each of the 280 cells how many are done.
    static Tablo olustur(const Girdi& girdi, const std::function<void(int adim)>& ilerle = {});
    static constexpr int kAdimSayisi = kDersSayisi * kAltSutunSayisi;
    // The progress text while the report fills: the whole percentage of deger / azami.
    static QString ilerlemeMetni(int deger, int azami);

    // The report as a document (HTML for a QTextDocument): the institution name, the title,
    // the headers, 20 lessons, and the footer "<date> tarihinden itibaren geçerlidir".
    static QString belge(const Tablo& tablo, const QDate& bugun);

    // The export's file name in the documents folder.
    static QString dosyaAdi() { return QStringLiteral("haftalikders.xlsx"); }

    // Writes the spreadsheet into `klasor` (the documents folder): the headers in rows 1
    // to 3, lessons 1 to 15 in rows 4 to 18 (column A the lesson, B..O the sub-columns,
    // closed hours with their times). The file is written under a temporary name and then
    // renamed over haftalikders.xlsx, so a failed export never leaves a half file and an
    // earlier export stays as it was. False with a user-readable `hata` on failure.
    static bool exceleYaz(const Tablo& tablo, const QString& klasor, QString* yol, QString* hata);
};

} // namespace dorvale

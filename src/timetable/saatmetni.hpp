#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace dorvale {

// The timetable in memory: cell texts [row 0..20][column 0..7] as the grid holds them
// (row 0 and column 0 are the headers and stay empty here), and the open hours and break
// minutes [weekday 1..7][lesson 1..20] as Baglam holds them.
using HucreTablosu = std::array<std::array<QString, 8>, 21>;
using AcikTablosu = std::array<std::array<bool, 21>, 8>;
using TenefusTablosu = std::array<std::array<int, 21>, 8>;
using BaslangicKutulari = std::array<QString, 7>;

// Times of day as the timetable writes them: "HH:MM" texts, minutes since midnight that
// wrap at 1440, and the 11-character cell text "hh:mm-hh:mm" ("__:__-__:__" when empty).
class SaatMetni {
public:
    static constexpr int kGunDakika = 1440;
    static constexpr int kDersSayisi = 20;
    static constexpr int kGunSayisi = 7;

    static QString bosSaat() { return QStringLiteral("__:__"); }
    static QString bosHucre() { return QStringLiteral("__:__-__:__"); }

    // Minutes since midnight of an exact "HH:MM" (00..23, 00..59); nothing otherwise.
    static std::optional<int> dakika(QStringView metin);
    // "HH:MM" of a minute count; any count wraps into the day (negative counts back).
    static QString metin(int dakika);

    // The start (characters 1-5) and end (7-11) half of a cell text, when a valid time.
    static std::optional<int> baslangic(const QString& hucre);
    static std::optional<int> bitis(const QString& hucre);
    // A time that lies this many minutes or more before the one before it has passed
    // midnight ("23:30" then "00:10"); one that lies less before it is the same day's
    // (an overlap, or an end typed before its start).
    static constexpr int kGeceSiniri = 720;
    static bool geceyiGecti(int onceki, int sonraki) { return onceki - sonraki >= kGeceSiniri; }

    // Exactly the empty cell, or both halves valid times whose end is not before the start
    // (an end that lies 12 hours or more before it passes midnight: "23:30-00:10").
    static bool hucreGecerli(const QString& hucre);
    // The text fits the editor's mask "##:##-##:##" (digits or "_" in the digit places).
    static bool maskeyeUyar(const QString& hucre);

    // A start-time box: exactly "__:__" (empty) or a valid time.
    static bool kutuBos(const QString& kutu) { return kutu == bosSaat(); }

    // A stored time ("HH:MM", or "HH:MM:SS" of an older file) as "HH:MM"; nothing when it
    // is not a time of day.
    static std::optional<QString> depodanSaat(const QString& deger);
};

} // namespace dorvale

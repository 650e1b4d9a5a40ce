#pragma once

#include "saatmetni.hpp"

namespace dorvale {

// Distribution of lesson times: every weekday with a start time gets 20 lessons of the
// lesson length, each followed by the break after it; times wrap at midnight.
class Dagitim {
public:
    static constexpr int kEnFazlaDers = 100; // the lesson-length spinners' range
    static constexpr int kEnFazlaTenefus = 255; // a break table entry holds 0..255

    enum class Hata {
        Yok,
        BaslangicYok, // every start box reads "__:__"
        GecersizBaslangic, // a start box is neither empty nor a time of day
        DersSuresiAsim, // lesson length above kEnFazlaDers
        TenefusAsim, // default break above kEnFazlaTenefus
    };

    // The start boxes: the first problem, Monday first (gun = the box index 0..6 of an
    // invalid box).
    static Hata baslangicDenetle(const BaslangicKutulari& kutular, int* gun = nullptr);
    // The length boxes (texts as typed; their leading digits count, empty = 0).
    static Hata sureDenetle(const QString& dersMetni, const QString& tenefusMetni);

    // Fills rows 1..20 of every weekday whose box holds a time; with `varsayilan` every
    // break of those weekdays first becomes `varsayilanTenefus`. Weekdays whose box reads
    // "__:__" (or holds no time) keep their cells and breaks.
    static void uygula(const BaslangicKutulari& kutular, int dersSuresi, int varsayilanTenefus, bool varsayilan,
        HucreTablosu& hucreler, TenefusTablosu& tenefus);
};

} // namespace dorvale

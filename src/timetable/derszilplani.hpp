#pragma once

#include "saatmetni.hpp"

#include <vector>

namespace dorvale {

// The 280 lesson bells of a timetable in their fixed order: weekday 1..7, within it
// lesson 1..20, within it the start (kind 1) before the end (kind 2).
class DersZilPlani {
public:
    static constexpr int kZilSayisi = 2 * SaatMetni::kDersSayisi * SaatMetni::kGunSayisi;

    struct Zil {
        int gunkod = 0;
        int derskod = 0;
        int ziltip = 0;
        std::optional<QString> saat; // nothing = the half holds no time (the row keeps its saat)
        bool acik = false; // the half is a time and the hour is open
    };

    // A lesson whose bell would ring after midnight of its weekday is stored closed.
    static std::vector<Zil> hesapla(const HucreTablosu& hucreler, const AcikTablosu& acikSaatler);

    // The lessons [weekday][lesson] whose start or end passes midnight: walking a weekday's
    // lessons 1..20, start before end, the first time that lies 12 hours or more before
    // the time before it marks the step over midnight; that lesson and every later one with
    // a time lie in the next day. A time less than 12 hours back is an overlap of the same
    // day and rings as typed.
    static AcikTablosu geceyiGecenler(const HucreTablosu& hucreler);
};

} // namespace dorvale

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

    static std::vector<Zil> hesapla(const HucreTablosu& hucreler, const AcikTablosu& acikSaatler);
};

} // namespace dorvale

#pragma once

#include "saatmetni.hpp"

namespace dorvale {

// A rectangular block of lesson cells and the grid commands that act on it.
class HucreBlogu {
public:
    enum Mod { Kapat = 0, Ac = 1, Temizle = 2, TumunuTemizle = 3 };

    int ilkSatir = 1, sonSatir = 1; // lessons
    int ilkSutun = 1, sonSutun = 1; // weekdays

    // The block between the current cell and the selection's other corner, whichever
    // corner it was started from, kept inside lessons 1..20 and weekdays 1..7.
    static HucreBlogu normalize(int satir, int sutun, int digerSatir, int digerSutun);
    static HucreBlogu tumu();

    bool icinde(int satir, int sutun) const
    {
        return satir >= ilkSatir && satir <= sonSatir && sutun >= ilkSutun && sutun <= sonSutun;
    }

    // Mode 0 closes, 1 opens, 2 clears (opens and empties) the block; mode 3 clears every
    // cell whatever the block.
    void uygula(int mod, HucreTablosu& hucreler, AcikTablosu& acikSaatler) const;
};

} // namespace dorvale

#pragma once

#include "saatmetni.hpp"

#include <QList>

namespace dorvale {

// The early bells of a timetable: a set number of minutes before the first lesson of each
// weekday and, in double shift, before its first afternoon lesson. Both come from the
// lessons' own cells: a start box changed without distributing the lessons again moves
// no bell into a lesson.
class ErkenZilPlani {
public:
    struct Zil {
        int gunkod = 0; // 1 Monday .. 7 Sunday
        int derskod = 0; // 0 the morning bell; the first afternoon lesson's number for the afternoon bell
        QString saat; // "HH:MM"
        bool operator==(const Zil&) const = default;
    };

    struct Girdi {
        std::array<bool, 2> acik { false, false }; // chkOnce(0) morning, (1) afternoon
        std::array<int, 2> dakika { 0, 0 }; // their leads in minutes
        bool ikili = false; // double shift
        int sabahDersi = 0; // morning lesson count M
        // The grid: the morning start is the start half of the first lesson that has one (of
        // the morning's lessons in double shift), the afternoon start that of lesson M + 1.
        const HucreTablosu* hucreler = nullptr;
    };

    // Morning then afternoon bell of each weekday, Monday first. A lead longer than the
    // minutes since midnight of its start gives no bell (it would fall on the evening
    // before). The afternoon needs 1 <= M <= 19; a day without a lesson time has no bell.
    static QList<Zil> hesapla(const Girdi& g);
};

} // namespace dorvale

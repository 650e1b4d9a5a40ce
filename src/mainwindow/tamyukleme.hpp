#pragma once

#include <QString>
#include <functional>

namespace dorvale {

struct Baglam;
class Prompts;
class CizelgeServisi;
class MuzikServisi;

// The full reload `alanlar`: brings the run-time state back in line with the database:
// the playlists, the settings record, the active playlist, the active timetable, the
// window caption, the closed hours, the active break-length list and the play queue.
// A database failure (DbError) ends the reload where it happens and goes to the caller.
class TamYukleme {
public:
    struct Baglantilar {
        std::function<void()> ayarYukle; // the settings load
        std::function<void(const QString&)> baslikAyarla; // the window caption
        std::function<void(bool)> cerceveGoster; // the progress frame
        std::function<void(int deger, int azami, const QString&)> ilerleme; // its bar
    };

    TamYukleme(Baglam& baglam, Prompts& prompts, CizelgeServisi& cizelge, MuzikServisi& muzik, Baglantilar b);

    void alanlar();

    // The timetable was just reloaded (the cell editor reads and clears it).
    bool yeniYuklendi = false;

    // "Ayarlarınız Yükleniyor.Lütfen bekleyiniz(%NN)": the whole percentage of deger/azami.
    static QString yuzdeMetni(int deger, int azami);

private:
    void kapaliSaatler();

    Baglam& baglam_;
    Prompts& prompts_;
    CizelgeServisi& cizelge_;
    MuzikServisi& muzik_;
    Baglantilar b_;
};

} // namespace dorvale

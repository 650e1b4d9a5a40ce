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

    // While set (the start-up), a list the settings name that is gone is not shown at once
    // but handed here (text, details), so the box comes after today's bells are up.
    void setNotErtele(std::function<void(const QString& metin, const QString& ayrinti)> ertele)
    {
        notErtele_ = std::move(ertele);
    }

    // The timetable was just reloaded (the cell editor reads and clears it).
    bool yeniYuklendi = false;

    // "Ayarlarınız Yükleniyor.Lütfen bekleyiniz(%NN)": the whole percentage of deger/azami.
    static QString yuzdeMetni(int deger, int azami);

private:
    void kapaliSaatler();
    void listeYok(const QString& hangisi, qint16 id);
    // The settings name no timetable that may ring (none, a deleted one, one that is gone): the
    // school is told what rings and where to choose a timetable.
    void cizelgeSecilmedi();

    Baglam& baglam_;
    Prompts& prompts_;
    CizelgeServisi& cizelge_;
    MuzikServisi& muzik_;
    Baglantilar b_;
    std::function<void(const QString&, const QString&)> notErtele_;
};

} // namespace dorvale

#pragma once

#include "yurutmelistesi.hpp"

#include <QObject>
#include <QString>

namespace dorvale {

struct Baglam;
class MuzikOynatici;
class ZilServisi;

// The add-a-file box of the music page: the path and the name of the file to add, the track
// of the queue being edited ("Değiştir"), and the preview of the file, which the player plays
// on its clip player and which pauses the break music while it sounds.
class DosyaKutusu : public QObject {
    Q_OBJECT
public:
    enum class Onizleme { Yok, Caliyor, Duraklatildi };

    DosyaKutusu(Baglam& baglam, MuzikOynatici& oynatici, QObject* parent = nullptr);
    // The bell engine: the question before a sound heard in the classrooms, and the sound
    // gate the preview holds open.
    void setZilServisi(ZilServisi* zil) { zil_ = zil; }

    // ---- the box
    QString yol() const { return yol_; }
    QString ad() const { return ad_; }
    // A new path ends a preview of the old one.
    void yolYaz(const QString& yol);
    void adYaz(const QString& ad);
    void bosalt();
    bool ekleEtkin() const { return !ad_.isEmpty() && !yol_.isEmpty(); }
    bool calEtkin() const { return !yol_.isEmpty(); }
    // "Listeye Ekle", or "Değiştir" while a track is edited.
    QString ekleBasligi() const;

    // ---- the track being edited
    // Track i of the queue is edited: its path and name stand in the box.
    void duzenle(int i, const Parca& p);
    // The edited track (-1: none).
    int duzenlenen() const { return duzenlenen_; }
    bool duzenleniyor() const;
    void duzenlemeyiBitir();
    // Track i left the queue: the edited track follows its place, or none is edited.
    void parcaKalkti(int i);

    // ---- the preview
    Onizleme onizleme() const { return onizleme_; }
    // "Çal", "Duraklat", "Devam Et" by what the preview is doing.
    QString calBasligi() const;
    // The "Çal" key: starts, pauses or resumes the preview.
    void calTusu();
    // The preview stops (its end moves the break music on, as a preview's end does).
    void durdur();
    // A bell takes the sound: the preview ends without moving the queue on.
    void bitir();

signals:
    // What the box shows changed.
    void degisti();
    // The file previewed cannot be played ("Geçersiz bir dosya adı girdiniz.").
    void gecersizDosya();

private:
    void sesiBirak();
    // The preview stops; `sessizce`: its stop does not move the music on.
    void kapat(bool sessizce);
    void onizlemeHatasi(bool cikisHatasi);
    // The preview played to its end: the key offers it again.
    void onizlemeDurdu();

    Baglam& b_;
    MuzikOynatici& oynatici_;
    ZilServisi* zil_ = nullptr;
    QString yol_;
    QString ad_;
    int duzenlenen_ = -1;
    bool duzenlemede_ = false; // a track of the queue is being changed ("Değiştir")
    Onizleme onizleme_ = Onizleme::Yok;
};

} // namespace dorvale

#pragma once

#include "baglam.hpp"
#include "frmmain.hpp"

#include <QTimer>

#include <functional>
#include <memory>
#include <random>

namespace dorvale {

class AyarSayfasi;
class Cizelge;
class Clock;
class FrmUyari;
class MediaPlayer;
class MuzikCalar;
class PencerelerDiger;
class PencerelerListeler;
class Prompts;
class SaatPaneli;
class Shell;
class SystemVolume;
class ZilMotoru;

// The platform parts the program runs on: the real ones in the program, fakes in tests.
struct UygulamaParcalari {
    Clock& saat;
    Prompts& prompts;
    Shell& shell;
    SystemVolume& ses;
    MediaPlayer& mediaZil; // bells, announcements, bells rung by hand
    MediaPlayer& mediaPlayer; // break music
    MediaPlayer& media3; // the music page's preview
    AnaPencereAyarlari ayarlar = {};
    // Closes the own message box if it is open (before the bell pop-up shows).
    std::function<void()> mesajKutusuKapat;
    // Whether the digital clock library is loaded (tests leave it out).
    bool dijitalSaat = true;
};

// The composition root: builds the subsystems of the main program, hands each its parts
// and wires their signals together. It owns everything it builds.
class Uygulama {
public:
    explicit Uygulama(UygulamaParcalari p);
    ~Uygulama();
    Uygulama(const Uygulama&) = delete;
    Uygulama& operator=(const Uygulama&) = delete;

    Baglam& baglam() { return baglam_; }
    FrmMain& pencere() { return *frm_; }
    ZilMotoru& zil() { return *zil_; }
    Cizelge& cizelge() { return *cizelge_; }
    MuzikCalar& muzik() { return *muzik_; }
    SaatPaneli& saatler() { return *saatPaneli_; }
    FrmUyari& uyariPenceresi() { return *uyari_; }
    AyarSayfasi* ayarSayfasi() const;

    // Every few seconds while the database could only be read at the start (a full disk, a
    // disk mounted read-only): writes again once the disk takes a write.
    void yazmaDenetimi();

private:
    void baglantilariKur();
    void pencereleriKur();

    UygulamaParcalari p_;
    Baglam baglam_;
    std::mt19937 rastgele_;
    SaatPaneli* saatPaneli_ = nullptr; // owned by the window
    std::unique_ptr<MuzikCalar> muzik_;
    std::unique_ptr<ZilMotoru> zil_;
    std::unique_ptr<Cizelge> cizelge_;
    std::unique_ptr<FrmUyari> uyari_;
    std::unique_ptr<PencerelerListeler> listePencereleri_;
    std::unique_ptr<PencerelerDiger> digerPencereler_;
    std::unique_ptr<FrmMain> frm_; // last: the window and its pages go first
    QTimer yazmaZamanlayici_;
};

} // namespace dorvale

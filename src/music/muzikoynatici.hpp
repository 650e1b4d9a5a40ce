#pragma once

#include "yurutmelistesi.hpp"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <random>

namespace dorvale {

struct Baglam;
class Clock;
class MediaPlayer;

// The break music's player and its queue: which track plays, and what the music is doing
// (on or off for the user, paused for a bell or a preview, between two tracks while the
// short muted skip clip runs, skipping a faulty file, waiting for a lost sound output), the
// fades, and the one stop that ends all of it. It asks nothing and writes nothing: what a
// step needs of the playlists (a track that cannot be played leaving the queue) it asks
// through its signals.
//
// Players: `muzik` plays the music; `klip` plays the skip clip "zil/s.wav", whose end moves
// the queue on, and the previews of the add-a-file box. This class is the one that drives
// both: the box asks for its previews by name, the face sets the level and the mute here.
class MuzikOynatici : public QObject {
    Q_OBJECT
public:
    // Why music that is on does not sound now.
    enum class Bekletme { Yok, Zil, Onizleme };

    MuzikOynatici(Baglam& baglam, Clock& clock, MediaPlayer& muzik, MediaPlayer& klip, std::mt19937& rastgele,
        QObject* parent = nullptr);

    // The queue as the others read it: it changes only through the calls below, so that what
    // plays and what is selected follow every change.
    const YurutmeListesi& kuyruk() const { return kuyruk_; }
    // "Karışık Çal" and "Şarkıyı Yinele" as their boxes show them (0 unticked, 1 ticked, 2 grey).
    void secenekler(int karisik, int sarki)
    {
        karisik_ = karisik;
        sarki_ = sarki;
    }

    // ---- the queue
    // Replaces the whole queue (a load, a deletion of its playlist, a clear): nothing is
    // selected, no track of it is playing, and every track may be tried again. Music that
    // plays goes on with its file.
    void kuyrukYukle(QVector<Parca> parcalar);
    // Adds tracks at the end; every track may be tried again.
    void parcaEkle(const QVector<Parca>& parcalar);
    // Puts a new name and path in place of track i (its row stays); false when there is none.
    bool parcaDegistir(int i, const QString& adi, const QString& yol);
    // Removes track i. The playing track, played on where it is removed, is no longer the
    // queue's; the first track becomes the selected one, and an emptied queue stops the music.
    void parcaKaldir(int i);
    // Selects track i (outside the queue: none).
    void parcaSec(int i);
    // The queue's tracks are stored under these rows, in order (after a save).
    void kimlikleriAta(const QVector<int>& kimlikler);

    // ---- what the music is doing
    // On for the user: started and not paused or stopped by the user ("play" reads "Duraklat").
    bool acik() const { return acik_; }
    // The music is the break's broadcast (started by the hand-over, no bell since).
    bool tenefusYayini() const { return tenefusYayini_; }
    // The music that starts next is the break's broadcast.
    void yayinIsaretle() { tenefusYayini_ = true; }
    // A bell sounds: music that goes on after it is no longer the break's broadcast.
    void yayinSayilmaz() { tenefusYayini_ = false; }
    // The user stopped the music ("Durdur", or a stop of the program's): a player's stop is
    // not the end of a track, and nothing pending starts another one.
    bool kullaniciDurdurdu() const { return kullaniciDurdurdu_; }
    // The start-up is done: no stop of the user's is held.
    void baslangicBitti() { kullaniciDurdurdu_ = false; }
    bool caliyor() const;
    // Paused, or paused when its output was lost (then it plays that track again on resume).
    bool duraklatilmis() const;
    Bekletme bekletme() const { return bekletme_; }
    int ses() const;
    // The skip clip is on the clip player (its events are the queue's).
    bool klipte() const { return klipte_; }

    // ---- the level and the mute (the music level, "Ses"/"Sesi Aç")
    // The music plays at `seviye` at once, and a preview that sounds follows it (the muted skip
    // clip is not heard).
    void seviyeAyarla(int seviye);
    // Only the music, at once, while the level is moved by hand.
    void muzikSesiAyarla(int seviye);
    void sessiz(bool kapali);

    // ---- the user's keys
    // "Yürüt"/"Duraklat": starts the selected track, pauses music that plays, resumes paused music.
    void yurutDuraklat();
    // Starts the selected track from its start, with the break's fade-in in a broadcast.
    void baslat();
    // "Durdur", and every stop of the program: music that plays, is paused, is between two
    // tracks, skips a faulty file or waits for its output stops, and nothing pending starts
    // another track.
    void durdur();
    // "Önceki"/"Sonraki": music that plays goes on with the new track, paused music only loads it.
    void geriIleri(bool ileri);
    // A double click on track i: music that plays goes on with it; otherwise `baslat` (the
    // caller asks the classroom question first).
    bool caliyorkenSec(int i);
    // Loads track i as the one to play (it starts only when the player starts by itself).
    void parcayiYukle(int i);
    void otomatikBaslama(bool acik);
    // The next track by the options, selected only.
    void siradakiParca(bool rastgele, bool ileri);

    // ---- the break
    // The break's broadcast is over: the music stops and the fades end.
    void yayiniBitir();
    // A bell takes the sound: music that plays pauses until zilIcinDevam().
    void zilIcinDuraklat();
    void zilIcinDevam();
    // A ring by hand pauses music that plays as the user does; a failed ring resumes it.
    void elleCalmaIcinDuraklat();
    void elleCalmaBasarisiz();
    void elleCalmayiUnut() { elleDuraklatti_ = false; }
    // ---- the previews of the add-a-file box on the clip player
    // A preview takes the sound: music that plays pauses.
    void onizlemeIcinDuraklat();
    // `yol` plays on the clip player, heard at the music level (not at the music player's
    // volume, which a fade-out leaves at 0).
    void onizle(const QString& yol);
    void onizlemeyiDuraklat();
    void onizlemeyeDevam();
    // The clip player stops: its stop moves the music on as a preview's end does (a skip
    // clip on it ends early), unless `sessizce` (a bell ends the preview).
    void onizlemeyiDurdur(bool sessizce = false);
    // A preview is on the clip player, playing or paused.
    bool onizlemeSuruyor() const;
    // The preview is over: music that it paused, or that plays, moves on to the next track.
    void onizlemeBitti();

    // ---- the fades
    void fadeOutBaslat();
    bool fadeOutAktif() const { return timer5_.isActive(); }
    void fadeOutZamanla(const QDateTime& son);
    // The volume the music comes back at after a pause: the music level, or as low as a
    // fade-out still running holds it.
    void sesiGeriAl();

    // ---- events and timers (the tests run them in simulated time)
    void muzik_PlayStateChange(int yeniDurum);
    void muzik_MediaError();
    void klip_PlayStateChange(int yeniDurum);
    void klip_MediaError();
    void Timer4_Timer();
    void Timer5_Timer();
    void cikisDenemesi_Timer();
    QTimer& timer4() { return timer4_; }
    QTimer& timer5() { return timer5_; }
    QTimer& cikisDenemesi() { return cikisDenemesi_; }

    // The skip clip in the program folder.
    static QString atlamaKlibi();

signals:
    // The preview on the clip player cannot be played (`cikisHatasi`: its sound output is
    // gone, not the file), and no other sound has been given to the clip player since.
    void onizlemeHatasi(bool cikisHatasi);
    // The preview on the clip player stopped: it played to its end, or it was stopped.
    void onizlemeDurdu();
    // The music went on or off for the user.
    void acikDegisti(bool acik);
    // The selected track changed.
    void secimDegisti();
    // Track i cannot be played and "Hatalı dosyaları kaldır" is on: it leaves the queue.
    void hataliParcaKaldir(int i);

private:
    void acikYaz(bool acik);
    // Music that plays pauses, waiting for `neden` to end.
    void beklet(Bekletme neden);
    void devamEt();
    void atla(bool hataSonrasi);
    void atlamaBitti();
    void ilerle(bool hataSonrasi);
    void hataIsle(const QString& yol, bool cikisHatasi);
    int cek(int n);
    int muzikSeviyesi() const;
    int fadeOutTavani() const;

    Baglam& b_;
    Clock& clock_;
    MediaPlayer& muzik_;
    MediaPlayer& klip_;
    std::mt19937& rastgele_;
    YurutmeListesi kuyruk_;
    int karisik_ = 0;
    int sarki_ = 0;

    bool acik_ = false;
    bool tenefusYayini_ = false;
    bool kullaniciDurdurdu_ = false;
    Bekletme bekletme_ = Bekletme::Yok;
    // A ring by hand paused the music (a failed ring resumes it).
    bool elleDuraklatti_ = false;
    // The queue is to move on when the skip clip ends; `hataAtlamasi_`: because of a faulty file.
    bool atlamaBekliyor_ = false;
    bool hataAtlamasi_ = false;
    bool klipte_ = false;
    // A preview is being ended without moving the music on.
    bool onizlemeBitiyor_ = false;
    // Paths that failed since a track last played to its end; when every track of the queue
    // has failed the music stops instead of skipping for ever.
    QSet<QString> hataliYollar_;

    // The fades: Timer4 raises the volume to the music level; Timer5 holds it at most the
    // whole seconds left to `fadeSonu_`, where the break ends.
    QTimer timer4_;
    QTimer timer5_;
    QDateTime fadeSonu_;
    // A track the sound output lost while it played (the sound server died): tried again
    // after a while, never taken for a faulty file.
    QTimer cikisDenemesi_;
    QString cikisDenenecek_;
    // The track that lost its output while the music was paused: played again when the music
    // goes on.
    QString cikistaBekleyen_;
};

} // namespace dorvale

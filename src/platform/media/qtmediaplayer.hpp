#pragma once

#include "mediaplayer.hpp"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

namespace dorvale {

class SesSunucusu;

class GstOynatici;
class OnCozucu;
class PcmOynatici;
class ResimliHazirlik;

// The media player on Qt Multimedia, with the contract of MediaPlayer.
//
// A source plays through its own media player (GstOynatici), made when the source is set;
// replacing the source drops that player with its connections, so nothing more is heard of
// the old source. The state the program sees is kept here: Playing, Paused and Stopped are
// reported inside play(), pause() and stop(); only the end of a source and a failure come
// later.
//
// prepare(path, saniye) decodes what will be heard of the file (its first `saniye`, or its
// first 20 seconds when all of it will be heard) to PCM ahead of time (OnCozucu); when that
// source is then set and played, the samples go straight to an audio output stream held open
// for it and the sound is heard within a few tens of milliseconds of play(). A file longer
// than what was decoded goes on from its file without a gap, decoded a little ahead as it
// plays. The output is fed on a thread of its own, so a busy window thread does not break a
// sound. Several sounds can be held prepared at once (a bell, its default file, its
// announcement, the teacher bell); the least recently used go first. A file that could not be decoded fails at
// once when it is played, as a missing file does; where a missing GStreamer plugin is the
// cause, the error text names it. A sound with a picture (the anthem with lyrics, .wmv) is not
// decoded ahead: prepare() readies it in a media player of its own (ResimliHazirlik), and the
// source set next takes that player, so its play is heard within a few tens of milliseconds too.
//
// Preparing a sound reads nothing of its file on the window thread (a file on a stalled share
// or a sleeping disk would hold the window): what it is comes from the decoding thread. The
// source set and played looks only whether its file is there (a missing file fails inside the
// call) and is the one prepared (its size and time).
//
// Nothing here waits for the sound server: a prepared sound's start is posted to its output
// thread, and the media players (GStreamer pipelines) live on the media thread (GstOynatici).
// When that output cannot open a stream (or its stream breaks), the media player takes the
// sound over from where it was; when that fails too, or the media player's pipeline cannot
// even be set playing within PcmOynatici::kCevapSuresiMs, the error is the sound output's.
//
// A media player's pipeline holds the sound server and the output it was built on; while one
// of them is open, GStreamer's PulseAudio sink keeps even a dead server's connection for every
// new one. On the server's news of a restart or a new default output, every player lets go of
// its pipelines at once and builds them again on the server and the default output there now,
// going on from where each was (sunucuHaberi).
class QtMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    // `sunucu`: the program's one connection to the sound server, whose news this player
    // follows (a server back after a restart, a new default output: see sunucuHaberi()) and
    // asks (whether a failure came with the server's going, which output is the default now).
    // Without it the player knows nothing of the server.
    explicit QtMediaPlayer(SesSunucusu* sunucu = nullptr, QObject* parent = nullptr);
    ~QtMediaPlayer() override;

    void setUrl(const QString& path) override;
    QString url() const override { return url_; }
    void prepare(const QString& path, double saniye = 0) override;
    void play() override;
    void pause() override;
    void stop() override;
    int volume() const override { return volume_; }
    void setVolume(int volume) override;
    bool mute() const override { return mute_; }
    void setMute(bool mute) override;
    bool autoStart() const override { return autoStart_; }
    void setAutoStart(bool on) override { autoStart_ = on; }
    bool loop() const override { return loop_; }
    void setLoop(bool on) override;
    PlayState playState() const override { return state_; }
    double position() const override;
    void setPosition(double seconds) override;
    double duration() const override;
    QString errorText() const override { return error_; }
    bool sesCikisiHatasi() const override { return sesCikisiHatasi_; }
    bool cikisBekleniyor() const override;

    // Where a video source shows its picture (a QVideoWidget or a QVideoSink); null for none.
    // A source played with a video output always goes through the media player.
    void setVideoOutput(QObject* output);
    // True when `path` is decoded and the next play of it starts from memory.
    bool hazir(const QString& path) const;

signals:
    // prepare(path) has finished decoding `path`.
    void hazirlandi(const QString& path);
    // The source `path` was started: `hazirdan` from samples decoded ahead (in full or in
    // part), `tutulanAkis` on the output stream held open for it. A start through the media
    // player is neither, but for a sound with a picture prepared in a media player of its own:
    // prepared, and on a held stream once that player had brought its output up. For
    // measuring how a sound was started.
    void baslatildi(const QString& path, bool hazirdan, bool tutulanAkis);

private:
    enum class Motor { Yok, Oynatici, Pcm };

    // The sound server came back after it died or restarted, or its default output changed.
    // The player lets go of its pipelines (they hold the old server or the old output), then
    // builds them on the server and the default output there now: a sound playing through one
    // plays on from where it was at once, a paused one from where it was at its resume, a
    // loaded one at its play, one that waited for the server from where it has reached; a
    // sound with a picture prepared ahead is prepared again by the next prepare() or starts as
    // any source. A failure of a pipeline built before is the output's (sesCikisiHatasi()),
    // never the file's. Nothing here waits for the server.
    //
    // Every player of the server hears its news in the same emission and lets go of its
    // pipelines then; the new ones are built after it (while one old pipeline is open,
    // GStreamer's PulseAudio sink keeps the dead server's connection for every new one).
    void sunucuHaberi();
    void durum(PlayState s);
    void hata(const QString& metin);
    void bitti();
    void oynaticiHazirla();
    GstOynatici* oynaticiYap(const QString& yol);
    void oynaticiyiBaslat();
    // The one way a source's sound starts in its media player: the pipeline (made where there
    // is none) at `konum` seconds, playing (`calsin`) or paused.
    void oynaticidaBaslat(double konum, bool calsin);
    void oynaticiyiBirak(GstOynatici* p);
    void oynaticiHatasi();
    // The source failed as a file: said so, naming what this PC lacks for it.
    QString dosyaHatasi() const;
    // The pipeline went with the sound server under a sound: it waits for the server's return.
    void cikisiBekle();
    double bekleyisKonumu() const; // where that sound has reached by now
    void bekleyisiBirak();
    void motoruKapat();
    void sesiUygula();
    float dogrusalSes() const; // 0 when muted
    float dogrusalSeviye() const;
    // The two steps of sunucuHaberi().
    void eskiCikisiBirak();
    void yeniCikistaKur();
    void cozucuyuBirak();
    // The output stream of a prepared start failed: the media player plays on from `konum`.
    void oynaticiyaGec(double konum);
    bool pcmKullanilir() const;
    // True while GStreamer is still starting: what needs it goes on at gstHazirOldu().
    bool gstBekle();
    void gstHazirOldu();

    QString url_;
    PlayState state_ = Undefined;
    int volume_ = 100;
    bool mute_ = false;
    bool autoStart_ = true;
    bool loop_ = false;
    QString error_;
    bool hataBekliyor_ = false; // the source failed while loading; play() reports it
    bool hataCikistan_ = false; // and that failure was the output's: play() tries a new pipeline
    bool cikisSorunlu_ = false; // this source's output stream failed; the media player plays it
    bool sunucuBakildi_ = false; // its failure while playing waited for word of the sound server
    bool sunucuBekleniyor_ = false; // and waits now
    bool sesCikisiHatasi_ = false; // the last error was the sound output's
    double bekleyenKonum_ = 0; // where the next start begins
    bool oynatBekliyor_ = false; // started while GStreamer was starting: the player comes then
    double oynatKonum_ = 0; // where that start begins

    QPointer<SesSunucusu> sunucu_;
    Motor motor_ = Motor::Yok;
    GstOynatici* oynatici_ = nullptr;
    PcmOynatici* pcm_ = nullptr;
    OnCozucu* onCozucu_ = nullptr; // the sounds decoded ahead
    ResimliHazirlik* resimli_ = nullptr; // the sound with a picture prepared ahead
    QPointer<QObject> video_;
    QTimer cevapBekci_; // the media player's start waits for the media thread
    // The output generation: one more at each rebuild (sunucuHaberi) and when the output went away
    // under a prepared sound. A pipeline built in an earlier one that fails, fails as the
    // output's.
    quint64 kusak_ = 0;
    quint64 oynaticiKusagi_ = 0; // the one `oynatici_` was built in
    // The server's change count (SesSunucusu::degisimNo) whose news this player has acted on:
    // the two signals of one restart rebuild once.
    quint64 gorulenDegisim_ = 0;
    // The source's player is the one prepared ahead (0 no, 1 yes, 2 yes and its output was up),
    // until its first play.
    int onHazirdan_ = 0;
    // A sound waiting for the sound server's return (see cikisiBekle).
    struct {
        double konum = 0; // where it was when its pipeline failed
        QElapsedTimer gecen; // since then (invalid: not waiting)
        QTimer sure; // its length left: then it fails as the output's
    } bekleyis_;
};

} // namespace dorvale

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <memory>

class QMediaPlayer;
class QThread;

namespace dorvale {

namespace gstic {

// What a handle and its player on the media thread share: the handle let it go, and the
// number of the last start, pause or stop asked for.
struct Ortak {
    std::atomic<bool> birakildi { false };
    std::atomic<quint64> sonDurum { 0 };
};

// The player's side on the media thread (see GstOynatici).
class Is final : public QObject {
    Q_OBJECT
public:
    explicit Is(std::shared_ptr<Ortak> ortak)
        : ortak_(std::move(ortak))
    { }
    void kur(const QString& yol, QObject* video, float ses, bool sessiz, const QString& cikisAdi);
    void oynat();
    void duraklat();
    void durdur();
    void konumla(qint64 ms);
    void sesVer(float ses, bool sessiz);
    void videoVer(QObject* video);
    void basaHazirla();
    void basaDon();

signals:
    void bitti();
    // `eksik`: what this PC lacks for the file (eksikEklenti), read here.
    void hataVerdi(const QString& eksik);
    void basaGeldi();
    void calindi();
    void konumDegisti(qint64 ms);
    void sureDegisti(qint64 ms);

private:
    bool yuklu() const;
    void yuklendi();

    void hataVer();

    std::shared_ptr<Ortak> ortak_;
    QString yol_;
    QMediaPlayer* p_ = nullptr;
    bool basaHazirlaniyor_ = false;
    // Asked for before the source had loaded: a seek (ms) and the state.
    qint64 bekleyenKonum_ = -1;
    qint64 hedefKonum_ = -1; // that seek, until the pipeline plays
    enum class Bekleyen { Yok, Oynat, Duraklat } bekleyen_ = Bekleyen::Yok;
};

} // namespace gstic

// One Qt Multimedia player (a QMediaPlayer with its QAudioOutput: a GStreamer pipeline) that
// lives on the media thread, and its handle on the window thread. Building the pipeline, its
// state changes and its end wait for the sound server (GStreamer's PulseAudio sink opens,
// pauses and closes its stream inside those calls, and a stalled server holds them for as long
// as it stalls): on the media thread they never hold the window. Every call here only posts
// its work and returns; what the player reports comes back as signals, and its position and
// length are the last it reported.
//
// The calls of every player run on the one media thread in the order they were made, so a
// pipeline let go before another is built is closed before that one opens. A start or pause
// that a later start, pause or stop replaced before its turn is skipped, and nothing of a
// handle let go runs any more, so a stall never brings a stale sound out late.
//
// The pipeline plays to the output that is the sound server's default when it is built (as
// the program's watch of the server last heard it), on the server that is there then.
class GstOynatici final : public QObject {
    Q_OBJECT
public:
    // Loads the file `yol`, showing its picture in `video` (null: none). `ses` is linear.
    // `cikisAdi`: the sound server's default output now (empty: not known).
    GstOynatici(const QString& yol, QObject* video, float ses, bool sessiz, const QString& cikisAdi = {},
        QObject* parent = nullptr);
    ~GstOynatici() override;

    // Lets the player go: nothing more of it is heard or reported, and this handle is
    // deleted from the event loop (never inside one of its own signals).
    void birak();

    void play();
    void pause();
    void stop();
    void setPosition(double saniye);
    void setSes(float dogrusal, bool sessiz);
    void setVideoOutput(QObject* video);
    // Starts silently and stops at its head once its sound has reached the output (then
    // `basaGeldi`): its play resumes a pipeline whose output stream is running already.
    void basaHazirla();
    // Paused at its head, no longer silent of itself (ends basaHazirla).
    void basaDon();

    double konum() const { return konum_; }
    double sure() const { return sure_; }
    // Once it failed: the GStreamer plugin (or sound font) this PC lacks for the file, read on
    // the media thread; empty when nothing is known to be missing.
    QString eksik() const { return eksik_; }

    // The thread every pipeline lives on.
    static QThread* iplik();

signals:
    // The end of the source.
    void bitti();
    // The source could not be played, or its playing broke.
    void hataVerdi();
    void basaGeldi();
    // The last play() has been carried out on the media thread.
    void calindi();

private:
    void isiBirak();
    template <typename F> void gonder(F is);
    template <typename F> void durumGonder(F is);

    std::shared_ptr<gstic::Ortak> ortak_;
    gstic::Is* is_ = nullptr; // lives on the media thread until let go
    double konum_ = 0;
    double sure_ = 0;
    bool hatali_ = false; // it failed: its position stays where it was
    QString eksik_;
};

} // namespace dorvale

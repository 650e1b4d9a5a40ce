#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QThread>
#include <QTimer>
#include <memory>

namespace dorvale {

class SesAkisi;
class SesSunucusu;

// Plays sound that is already decoded to PCM through an audio output stream of its own, on the
// program's one connection to the sound server. The stream and its feeding run on a thread of
// their own (SesAkisi), so a window thread busy with a long save or reload does not starve a
// sound that plays; this object is the window thread's side of it. The stream opens at start
// and the first samples are written inside the call, so the sound is heard within a few tens
// of milliseconds (a media player that decodes at play time needs a good part of a second).
//
// Nothing here waits for that thread: a sound server that stalls holds the stream's thread (a
// bounded moment at each opening of its stream), never the window's. A start is posted and its
// outcome comes back as a signal; what is asked meanwhile queues behind it, and a start that
// was stopped or replaced while it waited is dropped there, so a stall never brings a stale
// sound out late.
class PcmOynatici : public QObject {
    Q_OBJECT
public:
    // `sunucu`: the program's connection to the sound server, which outlives this player; where
    // none is given (a player on its own), the player makes one for itself.
    explicit PcmOynatici(SesSunucusu* sunucu = nullptr, QObject* parent = nullptr);
    ~PcmOynatici() override;

    // Starts `pcm` (of `format`) at `konum` seconds, without waiting for the output: `basladi`
    // or `basarisiz` follows. When `pcm` is only the head of the file `devamDosyasi`, the rest
    // of that file follows it as it plays. The stream stays open for the next sound. False (and
    // nothing posted) when there are no samples to play, or while the output's thread has not
    // answered (`takili`).
    // `sure` is the whole file's length in seconds where `pcm` is its head (0 unknown).
    bool baslat(const QByteArray& pcm, const QAudioFormat& format, double konum, float ses, bool dongu,
        const QString& devamDosyasi = {}, double sure = 0);
    // Opens an output stream of `format` ahead and holds it open, so that the next start in
    // that format only writes into it (no stream is set up at the sound's second). A stream
    // that broke is opened again as soon as the sound server answers again.
    void onAc(const QAudioFormat& format);
    void duraklat();
    void devamEt();
    // Stops at once (what is still buffered is dropped) and emits nothing more of the stopped
    // start.
    void durdur();
    bool calisiyor() const { return calisiyor_; }
    // A start got no answer from the output's thread within kCevapSuresiMs, and the thread did
    // not tell that it waits for its output (it is held somewhere it does not know of): starts
    // are refused until the thread answers again, so that the media player plays them
    // meanwhile. A start whose output is gone or stalled is kept and tried for as long as it
    // is wished (its player ends it: a bell at the end of its play length).
    bool takili() const { return takili_; }
    // The sound that plays lost its output (the sound server died or restarted) and is tried
    // again: nothing of it is heard now.
    bool cikisBekleniyor() const;

    void setSes(float dogrusal);
    void setDongu(bool on);
    double konum() const; // seconds into the sound that are heard now
    void setKonum(double saniye);
    // The thread that feeds the output (to hold it as a stalled sound server would).
    QThread* akisIpligi() const { return iplik_; }

    // How long the window waits at most for the stream's thread when this player goes: on a
    // connection of its own, and on one it was lent (which its lender frees after it).
    static constexpr int kKapanisBeklemeMs = 500;
    static constexpr int kOduncKapanisBeklemeMs = 5000;
    // How long a start may go unanswered by the output's thread before the media player takes
    // it over (unless the thread told that it waits for its output).
    static constexpr int kCevapSuresiMs = 5000;

signals:
    // The last start is heard; `tutulanAkis`: it took the output stream held open ahead.
    void basladi(bool tutulanAkis);
    // The last start got no output stream, or its stream broke while it played; `konum`: how
    // far it had been heard, in seconds. It no longer plays. `sunucuGitti`: the sound server
    // that answered before is gone (any other way to it fails as well).
    void basarisiz(double konum, bool sunucuGitti);
    // The last sample has been heard (never in loop mode).
    void bitti();

private:
    std::unique_ptr<SesSunucusu> kendiSunucusu_; // where none was given
    QThread* iplik_ = nullptr;
    SesAkisi* akis_ = nullptr;
    quint64 oturum_ = 0; // numbers each start, so that the end of an older one is dropped
    bool calisiyor_ = false;
    bool takili_ = false;
    QTimer bekci_; // a start's wait for its answer
};

} // namespace dorvale

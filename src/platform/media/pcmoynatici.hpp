#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <memory>

class QAudioSink;
class QIODevice;

namespace dorvale {

// Plays sound that is already decoded to PCM through an audio output stream it writes to
// itself. The stream opens at start and the first samples are written inside the call, so
// the sound is heard within a few tens of milliseconds (a media player that decodes at
// play time needs a good part of a second).
class PcmOynatici : public QObject {
    Q_OBJECT
public:
    explicit PcmOynatici(QObject* parent = nullptr);
    ~PcmOynatici() override;

    // Starts `pcm` (of `format`) at `konum` seconds. False when no output stream could be
    // opened; nothing plays then.
    bool baslat(const QByteArray& pcm, const QAudioFormat& format, double konum, float ses, bool dongu);
    // Opens an output stream of `format` ahead and holds it paused, so that the next start
    // in that format only resumes it (no stream is set up at the sound's second).
    void onAc(const QAudioFormat& format);
    void duraklat();
    void devamEt();
    // Stops at once (what is still buffered is dropped) and emits nothing.
    void durdur();
    bool calisiyor() const { return sink_ != nullptr; }

    void setSes(float dogrusal);
    void setDongu(bool on) { dongu_ = on; }
    double konum() const; // seconds into the sound that are heard now
    void setKonum(double saniye);

signals:
    // The last sample has been heard (never in loop mode).
    void bitti();

private:
    void besle();
    qint64 kuyrukta() const;
    static void birak(std::unique_ptr<QAudioSink>& sink);

    QByteArray pcm_;
    QAudioFormat format_;
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QAudioSink> bekleyen_; // opened ahead, paused
    QIODevice* bekleyenIo_ = nullptr;
    QIODevice* io_ = nullptr;
    QTimer besleme_;
    qint64 yazilan_ = 0; // byte offset of the next sample to write
    bool hepsiYazildi_ = false;
    bool dongu_ = false;
    bool duraklatildi_ = false;
};

} // namespace dorvale

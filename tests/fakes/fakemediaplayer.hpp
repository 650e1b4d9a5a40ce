#pragma once

#include "mediaplayer.hpp"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

namespace dorvale::test {

// A media player in memory with the adapter's contract. Events are delivered either
// inside the call that causes them (Teslim::Icinde) or held until teslimEt()
// (Teslim::Sonra), as the real player may deliver them a moment later.
class FakeMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    enum class Teslim { Icinde, Sonra };

    explicit FakeMediaPlayer(Teslim teslim = Teslim::Icinde, QObject* parent = nullptr);

    // Test controls.
    Teslim teslim;
    QSet<QString> hataliDosyalar; // sources that fail to play
    bool dosyaKontrol = false; // when true, a source that is not a file fails too
    QStringList log; // "setUrl:<path>", "prepare:<path>", "play", "pause", "stop"
    double sure = 30; // duration reported for every source
    QSet<QString> hazirlananlar; // sources whose preparation was asked for (prepare)
    QStringList sogukCalmalar; // sources started without their decode being done
    QStringList yeniAkisCalmalar; // prepared sources started on a newly opened output stream
    std::function<void()> calarken; // runs inside play() when a source starts to sound
    // The sound output takes no stream (a sound server that refuses or is gone): a start
    // reports Playing, then fails as the output's error, as the real adapter does once its
    // fallback failed too.
    bool cikisYok = false;
    // The sound that plays lost its output and waits for it to come back (a sound server
    // restarting under it), as the real adapter tells while it tries the output again.
    bool cikisKesik = false;

    // Preparation takes time, as the real player's decode ahead does: one file at a time, in
    // the order asked, each taking `cozmeMs` plus `saniyeBasinaMs` per second of sound it is
    // to hold (its `saniye`, or the whole `sure` for 0). A source is prepared only once its
    // decode is done by `zaman` (simulated milliseconds). Without `zaman` a preparation is
    // done at once. Each preparation also opens an output stream that the next prepared
    // sound to start uses; a start without one opens a new stream (a cold start too).
    std::function<qint64()> zaman;
    qint64 cozmeMs = 300;
    double saniyeBasinaMs = 10;
    QHash<QString, double> hazirlananSure; // how much of each source was asked to be prepared
    bool hazir(const QString& path) const;
    bool akisAcik() const { return akisAcik_; }

    // Delivers held events (Sonra mode), in order.
    void teslimEt();
    // The current source plays to its end: MediaEnded, then Stopped (or starts again in loop mode).
    void bitir();
    // The source fails while playing.
    void hataVer();
    // The sound output is lost under the sound that plays (the sound server died).
    void cikisKoptu();
    int bekleyenOlay() const { return static_cast<int>(bekleyen_.size()); }

    void setUrl(const QString& path) override;
    QString url() const override { return url_; }
    void prepare(const QString& path, double saniye = 0) override;
    void play() override;
    void pause() override;
    void stop() override;
    int volume() const override { return volume_; }
    void setVolume(int v) override { volume_ = std::clamp(v, 0, 100); }
    bool mute() const override { return mute_; }
    void setMute(bool m) override { mute_ = m; }
    bool autoStart() const override { return autoStart_; }
    void setAutoStart(bool on) override { autoStart_ = on; }
    bool loop() const override { return loop_; }
    void setLoop(bool on) override { loop_ = on; }
    PlayState playState() const override { return state_; }
    double position() const override { return position_; }
    void setPosition(double s) override { position_ = s; }
    double duration() const override { return url_.isEmpty() ? 0 : sure; }
    QString errorText() const override { return error_; }
    bool sesCikisiHatasi() const override { return sesCikisiHatasi_; }
    bool cikisBekleniyor() const override { return cikisKesik && playState() == Playing; }

private:
    void durum(PlayState s);
    void hata();
    void gonder(std::function<void()> olay);
    bool oynatilamaz() const;

    QString url_;
    int volume_ = 100;
    bool mute_ = false;
    bool autoStart_ = true;
    bool loop_ = false;
    PlayState state_ = Undefined;
    double position_ = 0;
    QString error_;
    bool sesCikisiHatasi_ = false;
    quint64 token_ = 0;
    std::vector<std::pair<quint64, std::function<void()>>> bekleyen_;
    QHash<QString, qint64> hazirOlacak_; // when each source's decode is done (simulated ms)
    qint64 cozucuBos_ = 0; // when the decoder is free for the next file
    bool akisAcik_ = false;
};

} // namespace dorvale::test

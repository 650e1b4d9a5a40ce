#pragma once

#include "mediaplayer.hpp"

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
    bool dosyaKontrol = false;    // when true, a source that is not a file fails too
    QStringList log;              // "setUrl:<path>", "prepare:<path>", "play", "pause", "stop"
    double sure = 30;             // duration reported for every source
    QSet<QString> hazirlananlar;  // sources prepared ahead (prepare)
    QStringList sogukCalmalar;    // sources started without having been prepared
    std::function<void()> calarken; // runs inside play() when a source starts to sound

    // Delivers held events (Sonra mode), in order.
    void teslimEt();
    // The current source plays to its end: MediaEnded, then Stopped (or starts again in loop mode).
    void bitir();
    // The source fails while playing.
    void hataVer();
    int bekleyenOlay() const { return static_cast<int>(bekleyen_.size()); }

    void setUrl(const QString& path) override;
    QString url() const override { return url_; }
    void prepare(const QString& path, double saniye = 0) override
    {
        Q_UNUSED(saniye);
        log << QStringLiteral("prepare:") + path;
        hazirlananlar.insert(path);
    }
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
    quint64 token_ = 0;
    std::vector<std::pair<quint64, std::function<void()>>> bekleyen_;
};

} // namespace dorvale::test

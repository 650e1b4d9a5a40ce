#pragma once

#include "systemvolume.hpp"

#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

namespace dorvale {

// The PC's volume driven from a thread of its own. The mixer reaches the sound server (on a
// PC with PulseAudio or PipeWire, ALSA's default mixer is the server's), and every call of it
// waits for the server's answer: a stalled server would hold the window's sound gate, and
// with it the bell tick, for as long as it stalls. Here the window thread only posts: levels
// and key presses are carried out in order on the thread, and what is read is the level last
// known (read back after each change, and at start).
//
// A part that lost its way to the output (the sound server died or restarted) is noticed on
// the thread, after a call and every `gozlemeMs` besides, and made anew there by `yap` until
// one reaches the output again; the wave-out level last set is put on it at once, and
// `yenidenAcilma()` tells the gate to put its state on the output again.
class ArkaplanSesDuzeyi final : public SystemVolume {
public:
    using Yapici = std::function<std::unique_ptr<SystemVolume>()>;
    // `ic` is asked for its device and levels here, then used on the thread only (and ends
    // there). Without `yap`, a part that lost its output is kept as it is.
    explicit ArkaplanSesDuzeyi(std::unique_ptr<SystemVolume> ic, Yapici yap = {}, int gozlemeMs = 1000);
    ~ArkaplanSesDuzeyi() override;
    ArkaplanSesDuzeyi(const ArkaplanSesDuzeyi&) = delete;
    ArkaplanSesDuzeyi& operator=(const ArkaplanSesDuzeyi&) = delete;

    int deviceCount() const override { return aygit_; }
    Caps caps() const override { return caps_; }
    quint32 waveVolume() const override { return ortak_->dalga.load(); }
    void setWaveVolume(quint32 leftLowRightHigh) override;
    void volumeKeyUp() override;
    void volumeKeyDown() override;
    std::optional<bool> anaSesAyri() const override { return ayri_; }
    quint64 yenidenAcilma() const override { return ortak_->yenidenAcilma.load(); }

    // How long the window waits at most for the thread when the program ends.
    static constexpr int kKapanisBeklemeMs = 500;

private:
    void gonder(std::function<void(SystemVolume&)> is);

    // Shared with the calls still waiting on the thread, which may outlive this object.
    struct Ortak {
        std::unique_ptr<SystemVolume> ic;
        Yapici yap;
        std::atomic<quint32> dalga { 0 };
        std::optional<quint32> istenenDalga; // the wave-out level last set
        std::atomic<quint64> yenidenAcilma { 0 };
        // On the thread: a part that lost its output is made anew (false while none reaches it).
        bool onar();
    };
    std::shared_ptr<Ortak> ortak_;
    int aygit_ = 0;
    Caps caps_;
    std::optional<bool> ayri_;
    QThread* iplik_ = nullptr;
    QObject* isci_ = nullptr; // lives on the thread; calls are posted to it
};

} // namespace dorvale

#pragma once

#include "systemvolume.hpp"

#include <QObject>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace dorvale {

// The PC's volume driven from a thread of its own. The mixer reaches the sound server (on a
// PC with PulseAudio or PipeWire, ALSA's default mixer is the server's), and every call of it
// waits for the server's answer, its opening too: a stalled server would hold the window's
// start, its sound gate and with it the bell tick, for as long as it stalls. Here the window
// thread only posts: the mixer is opened on the thread, levels and key presses are carried
// out there in order, and what is read is what was last known (read back after each change,
// and once the mixer is open).
class ArkaplanSesDuzeyi final : public SystemVolume {
public:
    using Yapici = std::function<std::unique_ptr<SystemVolume>()>;
    // The mixer is made by `yap` on the thread; until it is open there is no device, and
    // `yenidenAcilma()` tells the gate once it is, so that the gate puts its state on it.
    // `acildi` is called on the calling thread when the mixer opened with a device.
    explicit ArkaplanSesDuzeyi(Yapici yap, std::function<void()> acildi = {});
    // A part made already: asked for its device and levels here, then used on the thread only
    // (and ends there).
    explicit ArkaplanSesDuzeyi(std::unique_ptr<SystemVolume> ic);
    ~ArkaplanSesDuzeyi() override;
    ArkaplanSesDuzeyi(const ArkaplanSesDuzeyi&) = delete;
    ArkaplanSesDuzeyi& operator=(const ArkaplanSesDuzeyi&) = delete;

    int deviceCount() const override { return ortak_->aygit.load(); }
    Caps caps() const override;
    quint32 waveVolume() const override { return ortak_->dalga.load(); }
    void setWaveVolume(quint32 leftLowRightHigh) override;
    void volumeKeyUp() override;
    void volumeKeyDown() override;
    std::optional<bool> anaSesAyri() const override;
    quint64 yenidenAcilma() const override { return ortak_->acilma.load(); }

    // How long the window waits at most for the thread when the program ends.
    static constexpr int kKapanisBeklemeMs = 500;

private:
    ArkaplanSesDuzeyi();
    void baslat();
    void gonder(std::function<void(SystemVolume&)> is);

    // Shared with the calls still waiting on the thread, which may outlive this object.
    struct Ortak {
        std::unique_ptr<SystemVolume> ic; // on the thread only
        std::atomic<int> aygit { 0 };
        std::atomic<quint32> dalga { 0 };
        std::atomic<quint64> acilma { 0 };
        mutable std::mutex kilit; // the three below
        Caps caps;
        std::optional<bool> ayri;
        bool gitti = false; // the object is gone: no news for it
        // What `ic` tells of itself, for the readers on other threads.
        void tani();
    };
    std::shared_ptr<Ortak> ortak_;
    QThread* iplik_ = nullptr;
    QObject* isci_ = nullptr; // lives on the thread; calls are posted to it
    QObject haberci_; // lives on the calling thread: `acildi` runs there
};

} // namespace dorvale

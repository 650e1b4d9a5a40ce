#pragma once

#include <QtGlobal>
#include <optional>

namespace dorvale {

// The PC's sound output: the "wave-out" level of the first output device (left and right
// channels, 0..65535 each) and the master volume moved by volume-key steps.
class SystemVolume {
public:
    struct Caps {
        int channels = 0; // 1 mono, 2 stereo
        bool volume = false; // the level can be set
        bool lrVolume = false; // left and right can be set apart
    };

    virtual ~SystemVolume() = default;

    // Number of output devices; 0 = no sound card.
    virtual int deviceCount() const = 0;
    virtual Caps caps() const = 0;
    // Low word left, high word right. 0 when there is no device.
    virtual quint32 waveVolume() const = 0;
    virtual void setWaveVolume(quint32 leftLowRightHigh) = 0;
    // One press of the volume-up / volume-down key: the master volume moves by 2 of 100.
    virtual void volumeKeyUp() = 0;
    virtual void volumeKeyDown() = 0;
    // Whether the volume keys move another control than the wave-out level, where the part
    // knows it; unknown (empty) where only a step and a look tell.
    virtual std::optional<bool> anaSesAyri() const { return std::nullopt; }
    // The part lost its way to the output (the sound server it reached died or restarted):
    // its calls change nothing until it is opened again.
    virtual bool baglantiKoptu() const { return false; }
    // How many times the output was opened again after such a loss. Levels may have changed
    // meanwhile (a restarted server restores what it stored): whoever set them sets them again.
    virtual quint64 yenidenAcilma() const { return 0; }
};

} // namespace dorvale

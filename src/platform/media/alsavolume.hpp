#pragma once

#include "systemvolume.hpp"

#include <QString>

struct _snd_mixer;
struct _snd_mixer_elem;

namespace dorvale {

// The PC's volume on the ALSA simple mixer of a card (the default one unless named).
// The wave-out level is the "PCM" control when the card has one, else "Master"; the volume
// keys move "Master" by 2 of 100 of its range. Without a card or mixer there is no device and
// every call does nothing.
class AlsaVolume final : public SystemVolume {
public:
    explicit AlsaVolume(const QString& cihaz = QStringLiteral("default"));
    ~AlsaVolume() override;
    AlsaVolume(const AlsaVolume&) = delete;
    AlsaVolume& operator=(const AlsaVolume&) = delete;

    int deviceCount() const override;
    Caps caps() const override;
    quint32 waveVolume() const override;
    void setWaveVolume(quint32 leftLowRightHigh) override;
    void volumeKeyUp() override;
    std::optional<bool> anaSesAyri() const override;
    void volumeKeyDown() override;
    // A call failed (or the mixer's events cannot be read): on a sound server's mixer this is
    // the server gone; the mixer does not follow a restarted one, a new AlsaVolume does.
    bool baglantiKoptu() const override;

    // A 0..65535 wave-out level on a control of range [min, max], and back.
    static long seviyeyeCevir(quint16 deger, long min, long max);
    static quint16 degereCevir(long seviye, long min, long max);
    // A master level moved by one volume-key step (2 of 100 of the range, at least 1).
    static long tusAdimi(long seviye, long min, long max, bool artir);

private:
    void tus(bool artir);
    void yenile() const;
    void sonuc(int hata) const
    {
        if (hata < 0)
            koptu_ = true;
    }

    _snd_mixer* mixer_ = nullptr;
    _snd_mixer_elem* dalga_ = nullptr; // "PCM", else "Master"
    _snd_mixer_elem* ana_ = nullptr; // "Master", else "PCM"
    mutable bool koptu_ = false;
};

// No sound card: every level is 0 and nothing can be set.
class NullVolume final : public SystemVolume {
public:
    int deviceCount() const override { return 0; }
    Caps caps() const override { return {}; }
    quint32 waveVolume() const override { return 0; }
    void setWaveVolume(quint32) override { }
    void volumeKeyUp() override { }
    void volumeKeyDown() override { }
};

} // namespace dorvale

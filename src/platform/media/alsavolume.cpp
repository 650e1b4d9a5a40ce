/*
 * Reads and sets playback levels through the ALSA simple mixer, scaling between a control's own
 * range and 16-bit levels. The constructor picks one element for the wave level and one for the
 * volume keys; with a single usable control both pointers name the same one, and if opening fails
 * they stay null, which the methods check for. Level reads and key presses first take in pending
 * mixer events. Failures of those events and of the set calls pass through `sonuc`, which marks
 * the connection as lost for the rest of the object's life.
 */
#include "alsavolume.hpp"

#include <algorithm>
#include <alsa/asoundlib.h>
#include <cmath>

namespace dorvale {

namespace {

// ALSA prints its complaints (no card, no mixer) on stderr; the program reports a missing
// device itself.
void sessiz(const char*, int, const char*, int, const char*, ...) { }

// The id is allocated on this function's stack and needs no freeing. A control that exists but has
// no playback volume counts as not found, so the other name can take its place.
snd_mixer_elem_t* bul(snd_mixer_t* mixer, const char* ad)
{
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, ad);
    snd_mixer_elem_t* e = snd_mixer_find_selem(mixer, id);
    if (e && snd_mixer_selem_has_playback_volume(e))
        return e;
    return nullptr;
}

// A range of no width is refused too, since nothing could be scaled on it.
bool aralik(snd_mixer_elem_t* e, long* min, long* max)
{
    if (snd_mixer_selem_get_playback_volume_range(e, min, max) < 0)
        return false;
    return *max > *min;
}

} // namespace

// On a range of 0 to 100, 32768 gives 50.0008 and so level 50; 65535 gives exactly `max`.
long AlsaVolume::seviyeyeCevir(quint16 deger, long min, long max)
{
    if (max <= min)
        return min;
    return min + std::lround(static_cast<double>(deger) * static_cast<double>(max - min) / 65535.0);
}

// The clamp keeps the result within 16 bits even for a level outside the range. On 0 to 100, level
// 50 gives 32767.5, rounded up to 32768, which `seviyeyeCevir` turns back into 50.
quint16 AlsaVolume::degereCevir(long seviye, long min, long max)
{
    if (max <= min)
        return 0;
    seviye = std::clamp(seviye, min, max);
    return static_cast<quint16>(
        std::lround(static_cast<double>(seviye - min) * 65535.0 / static_cast<double>(max - min)));
}

// On a range of 0 to 65536 a step is 1311. On 0 to 20 it would round to 0 and the keys would do
// nothing, hence the minimum of 1.
long AlsaVolume::tusAdimi(long seviye, long min, long max, bool artir)
{
    if (max <= min)
        return min;
    const long adim = std::max(1L, std::lround(static_cast<double>(max - min) * 2.0 / 100.0));
    return std::clamp(artir ? seviye + adim : seviye - adim, min, max);
}

AlsaVolume::AlsaVolume(const QString& cihaz)
{
    // Set before the mixer is opened, so that a missing card is already met in silence. The
    // handler applies to the whole process, not to this object alone.
    snd_lib_error_set_handler(&sessiz);
    snd_mixer_t* m = nullptr;
    if (snd_mixer_open(&m, 0) < 0)
        return;
    const QByteArray ad = cihaz.toLocal8Bit();
    if (snd_mixer_attach(m, ad.constData()) < 0 || snd_mixer_selem_register(m, nullptr, nullptr) < 0
        || snd_mixer_load(m) < 0) {
        snd_mixer_close(m);
        return;
    }
    // The elements belong to the mixer and end with it, so only the mixer is ever closed.
    snd_mixer_elem_t* pcm = bul(m, "PCM");
    snd_mixer_elem_t* master = bul(m, "Master");
    if (!pcm && !master) {
        snd_mixer_close(m);
        return;
    }
    mixer_ = m;
    dalga_ = pcm ? pcm : master;
    ana_ = master ? master : pcm;
}

AlsaVolume::~AlsaVolume()
{
    if (mixer_)
        snd_mixer_close(mixer_);
}

void AlsaVolume::yenile() const
{
    // Another program may have moved the levels: take in the mixer's pending events.
    if (mixer_)
        sonuc(snd_mixer_handle_events(mixer_));
}

bool AlsaVolume::baglantiKoptu() const
{
    // Handling the events first lets a lost connection show even when no level has been set since.
    yenile();
    return koptu_;
}

int AlsaVolume::deviceCount() const
{
    return mixer_ ? 1 : 0;
}

SystemVolume::Caps AlsaVolume::caps() const
{
    Caps c;
    if (!dalga_)
        return c;
    const bool mono = snd_mixer_selem_is_playback_mono(dalga_);
    c.channels = mono ? 1 : 2;
    long min = 0, max = 0;
    c.volume = aralik(dalga_, &min, &max);
    // Separate sides need more than two channels: a joined control moves them together, so it is
    // reported without left and right.
    c.lrVolume = c.volume && !mono && !snd_mixer_selem_has_playback_volume_joined(dalga_)
        && snd_mixer_selem_has_playback_channel(dalga_, SND_MIXER_SCHN_FRONT_RIGHT);
    return c;
}

quint32 AlsaVolume::waveVolume() const
{
    long min = 0, max = 0;
    if (!dalga_ || !aralik(dalga_, &min, &max))
        return 0;
    yenile();
    long sol = min, sag = min;
    if (snd_mixer_selem_get_playback_volume(dalga_, SND_MIXER_SCHN_FRONT_LEFT, &sol) < 0)
        return 0;
    // With one channel, or a right side that cannot be read, both halves carry the left level.
    if (snd_mixer_selem_is_playback_mono(dalga_)
        || snd_mixer_selem_get_playback_volume(dalga_, SND_MIXER_SCHN_FRONT_RIGHT, &sag) < 0)
        sag = sol;
    // Right goes in the high half, left in the low: on 0 to 100, left 50 and right 100 give
    // 0xFFFF8000.
    return (static_cast<quint32>(degereCevir(sag, min, max)) << 16) | degereCevir(sol, min, max);
}

std::optional<bool> AlsaVolume::anaSesAyri() const
{
    if (!dalga_)
        return std::nullopt;
    return dalga_ != ana_; // one element ("Master" alone, as on a sound server) is one control
}

void AlsaVolume::setWaveVolume(quint32 leftLowRightHigh)
{
    long min = 0, max = 0;
    if (!dalga_ || !aralik(dalga_, &min, &max))
        return;
    const long sol = seviyeyeCevir(static_cast<quint16>(leftLowRightHigh & 0xFFFFu), min, max);
    const long sag = seviyeyeCevir(static_cast<quint16>(leftLowRightHigh >> 16), min, max);
    // One level serves all channels here, and the left one is taken; the right half of the value
    // is ignored.
    if (snd_mixer_selem_is_playback_mono(dalga_) || snd_mixer_selem_has_playback_volume_joined(dalga_)) {
        sonuc(snd_mixer_selem_set_playback_volume_all(dalga_, sol));
        return;
    }
    sonuc(snd_mixer_selem_set_playback_volume(dalga_, SND_MIXER_SCHN_FRONT_LEFT, sol));
    sonuc(snd_mixer_selem_set_playback_volume(dalga_, SND_MIXER_SCHN_FRONT_RIGHT, sag));
}

void AlsaVolume::tus(bool artir)
{
    long min = 0, max = 0;
    if (!ana_ || !aralik(ana_, &min, &max))
        return;
    // The step starts from the level as it is now, which another program may have changed.
    yenile();
    // Each channel moves by one step, so the balance between them stays.
    for (int k = 0; k <= SND_MIXER_SCHN_LAST; ++k) {
        const auto kanal = static_cast<snd_mixer_selem_channel_id_t>(k);
        if (!snd_mixer_selem_has_playback_channel(ana_, kanal))
            continue;
        long seviye = min;
        if (snd_mixer_selem_get_playback_volume(ana_, kanal, &seviye) < 0)
            continue;
        // A press at the end of the range changes nothing: no call goes to the sound server
        // (the closed gate presses 50 times a second).
        const long yeni = tusAdimi(seviye, min, max, artir);
        if (yeni != seviye)
            sonuc(snd_mixer_selem_set_playback_volume(ana_, kanal, yeni));
        if (snd_mixer_selem_is_playback_mono(ana_))
            break;
    }
}

void AlsaVolume::volumeKeyUp()
{
    tus(true);
}

void AlsaVolume::volumeKeyDown()
{
    tus(false);
}

} // namespace dorvale

#include "seskapisi.hpp"

#include "systemvolume.hpp"
#include "zilkurallari.hpp"

namespace dorvale {

namespace kr = zilkurallari;

SesKapisi::SesKapisi(Baglam& baglam, SystemVolume& ses, std::function<bool()> muzikCaliyor)
    : b_(baglam)
    , ses_(ses)
    , muzikCaliyor_(std::move(muzikCaliyor))
{ }

void SesKapisi::uygula(bool herSaniye)
{
    const AyarKaydi& ayar = b_.ayar;
    if (const quint64 no = ses_.yenidenAcilma(); no != acilmaNo_) {
        // The output was opened again (the sound server restarted and restored levels of its
        // own): nothing that was put on it before holds, the gate's state goes on it anew.
        acilmaNo_ = no;
        uygulanan_ = -1;
        donanimSesAcik_ = false;
    }
    const int istek = (b_.sesAcik ? 1 : 0) | (b_.sesOnAcik ? 2 : 0) | (ayar.chkSesKontrol ? 4 : 0);
    if (!herSaniye && istek == uygulanan_)
        return;
    uygulanan_ = istek;
    if (b_.sesAcik) {
        if (!ayar.chkSesKontrol)
            sesAc(true);
        else if (!donanimSesAcik_)
            sesSeviyeAyarla(ayar.slider1);
    } else {
        if (!ayar.chkSesKontrol)
            sesAc(false);
        else if (!b_.sesOnAcik)
            sesSeviyeAyarla(0);
    }
}

bool SesKapisi::anaSesAyri()
{
    if (anaSesAyri_ < 0) {
        if (ses_.deviceCount() <= 0)
            return true;
        if (const std::optional<bool> bilinen = ses_.anaSesAyri()) {
            anaSesAyri_ = *bilinen ? 1 : 0;
            return *bilinen;
        }
        // Told by one step and a look: only where the level reads back at once.
        const quint32 once = ses_.waveVolume();
        const bool tavan = once == 0xFFFFFFFFu; // a step up would change nothing
        if (tavan)
            ses_.volumeKeyDown();
        else
            ses_.volumeKeyUp();
        const bool ayri = ses_.waveVolume() == once;
        if (tavan)
            ses_.volumeKeyUp();
        else
            ses_.volumeKeyDown();
        anaSesAyri_ = ayri ? 1 : 0;
    }
    return anaSesAyri_ == 1;
}

void SesKapisi::sesAl()
{
    const kr::SolSag d = kr::sesDuzeyleri(ses_.waveVolume());
    b_.sol = d.sol;
    b_.sag = d.sag;
}

void SesKapisi::sesAc(bool ac)
{
    if (ses_.deviceCount() <= 0)
        return;
    if (ac) {
        ses_.setWaveVolume((static_cast<quint32>(b_.sag & 0xFFFF) << 16) | static_cast<quint32>(b_.sol & 0xFFFF));
        return;
    }
    if (muzikCaliyor_ && muzikCaliyor_())
        return; // break music is never cut this way
    ses_.setWaveVolume(0);
}

void SesKapisi::sesAcDonanim(bool ac)
{
    sesSeviyeAyarla(ac ? b_.ayar.slider1 : 0);
}

void SesKapisi::sesSeviyeAyarla(int seviye)
{
    if (seviye <= 0)
        donanimSesAcik_ = false;
    const kr::SesAdimlari a = kr::sesAdimlari(seviye);
    for (int i = 0; i < a.azalt; ++i)
        ses_.volumeKeyDown();
    if (a.artir == 0)
        return;
    for (int i = 0; i < a.artir; ++i)
        ses_.volumeKeyUp();
    donanimSesAcik_ = true;
}

} // namespace dorvale

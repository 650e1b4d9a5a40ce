#include "seskapisi.hpp"

#include "kayit.hpp"
#include "systemvolume.hpp"
#include "zilkurallari.hpp"

namespace dorvale {

namespace kr = zilkurallari;

SesKapisi::SesKapisi(Baglam& baglam, SystemVolume& ses, std::function<bool()> muzikCaliyor)
    : b_(baglam)
    , ses_(ses)
    , muzikCaliyor_(std::move(muzikCaliyor))
{ }

SesKapisi::~SesKapisi()
{
    geriVer();
}

void SesKapisi::geriVer()
{
    if (!uygulandi_ || ses_.deviceCount() <= 0)
        return;
    uygulandi_ = false;
    const quint32 acik = (static_cast<quint32>(b_.sag & 0xFFFF) << 16) | static_cast<quint32>(b_.sol & 0xFFFF);
    if (!b_.ayar.chkSesKontrol)
        ses_.setWaveVolume(acik);
    else if (!donanimSesAcik_)
        sesSeviyeAyarla(b_.ayar.slider1);
    if (acik != 0
        && static_cast<quint32>(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), QString::fromUtf16(kSonAcikDuzey)))
            != acik)
        regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), QString::fromUtf16(kSonAcikDuzey), static_cast<qint32>(acik));
}

void SesKapisi::uygula(bool herSaniye)
{
    const AyarKaydi& ayar = b_.ayar;
    if (const quint64 no = ses_.yenidenAcilma(); no != acilmaNo_) {
        // The output was opened again, or is another one now (the sound server came, restarted
        // and restored levels of its own, or moved its default output): nothing that was put
        // on it before holds, the gate's state goes on it anew.
        acilmaNo_ = no;
        uygulanan_ = -1;
        donanimSesAcik_ = false;
        anaSesAyri_ = -1;
        if (!duzeyOkundu_ && ses_.deviceCount() > 0)
            sesAl(); // the first output this run meets: its level is the one found
    }
    uygulandi_ = true;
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
    quint32 okunan = ses_.waveVolume();
    if (ses_.deviceCount() > 0)
        duzeyOkundu_ = true;
    const QString ad = QString::fromUtf16(kSonAcikDuzey);
    const auto bilinen = static_cast<quint32>(regDwordOku(RegKok::CurrentUser, ayarAnahtari(), ad));
    if ((okunan & 0xFFFFu) == 0)
        okunan |= bilinen & 0xFFFFu;
    if ((okunan >> 16) == 0)
        okunan |= bilinen & 0xFFFF0000u;
    const kr::SolSag d = kr::sesDuzeyleri(okunan);
    b_.sol = d.sol;
    b_.sag = d.sag;
    if (duzeyOkundu_ && okunan == ses_.waveVolume() && okunan != bilinen)
        regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), ad, static_cast<qint32>(okunan)); // found open: kept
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

// The end of a sound: the teacher bell, the play-length watch and its end step, the
// announcements, the bell player's stop and the hand-over to break music.

#include "zilmotoru.hpp"

#include "clock.hpp"
#include "mediaplayer.hpp"
#include "zilkurallari.hpp"
#include "zilzamani.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

namespace kr = zilkurallari;
using namespace zilzamani;

// The teacher-bell timer runs on the half second too, so its bell is not late by the phase
// of the entry bell's ring.
void ZilMotoru::ogretmenBaslat()
{
    timerOgrt_.start();
    ogretmenHazir_ = false;
    const int ms = clock_.now().time().msec();
    int gecikme = (ms < 500 ? 500 : 1000) - ms + kTikOtelemesi;
    if (gecikme >= kTikAraligi)
        gecikme -= kTikAraligi;
    ogrtHizalama_.start(gecikme);
}

void ZilMotoru::mediaZil_PlayStateChange(int newState)
{
    kapiIstegi(); // runs after this handler and what it hands over to
    const quint64 no = calmaNo_;
    const bool durdu = newState == MediaPlayer::Stopped;
    bool anonsBittiMi = false;
    if (newState == MediaPlayer::Playing)
        b_.sesAcik = true;
    if (durdu) {
        if (!timer1_[0].isActive() && !timer1_[1].isActive()) {
            anonsOnAcik_ = false; // no watch is left to bring an announcement
            onAcikGuncelle();
        }
        uyariKapat();
        // Music paused for this bell goes on as it was paused, never through the music
        // page's play key (which may ask a question, and would start a stopped queue).
        if (!anonsBekleniyor_)
            muzik_.zilIcinDevam();
        if (basliklariGeriAl()) {
            if (!anonsBekleniyor_)
                sesiBirak();
        }
        if (anonsCaliyor_ && no == anonsCalmaNo_) {
            anonsBittiMi = true;
            anonsCaliyor_ = false;
            anonsBekleniyor_ = false;
            sesiBirak();
            muzik_.zilIcinDevam();
        } else if (!anonsCaliyor_ && calanTur_ >= 0 && calanTur_ <= 3) {
            // A sound that ends by itself while its play-length watch still runs (it is shorter
            // than its play length, or the length is 0 and it plays to its end) has its end step
            // now: its announcement at once, or the hand-over, or the output closed; nothing
            // waits out the rest of the length in silence with the output open. A stop by the
            // user or by the end step has ended the watch first.
            for (int i = 0; i < 2; ++i) {
                if (timer1_[static_cast<size_t>(i)].isActive())
                    sonraCalistir([this, i, no] {
                        if (calmaNo_ == no && timer1_[static_cast<size_t>(i)].isActive())
                            bitisAdimi(i);
                    });
            }
        }
    }
    if (mediaZil_.playState() == MediaPlayer::Stopped && liste_.zilKalmadi && !anonsBekleniyor_)
        sesiBirak();
    if (durdu && liste_.zilKalmadi)
        kapatmaSorusunuDene();

    if (!durdu) {
        if (newState == MediaPlayer::Paused)
            sesiBirak();
        return;
    }
    // Hand-over to break music: decided by the ring (a scheduled exit bell), not by file names.
    const bool cikisBitti = cikisYayini_ && !elleCalindi_
        && ((ayar_.chkSes && anonsBittiMi && cikisAnons_) || (!ayar_.chkSes && no == cikisCalmaNo_));
    if (ayar_.chkYayin && cikisBitti) {
        cikisYayini_ = false;
        yayinaGec();
        return;
    }
    if (anonsBittiMi && cikisAnons_ && ayar_.chkYayin)
        elleCalindi_ = false; // a hand-rung exit bell's announcement has ended
    // Whatever else ended: the output stays open only for what still plays or is due.
    sesiBirak();
}

void ZilMotoru::yayinaGec()
{
    if (liste_.zilKalmadi || muzik_.calmaListeleri().isEmpty()) {
        sesiBirak();
        return;
    }
    // The output stays open for the music about to start: the end of the sound before it
    // (its announcement) has just let it go.
    yayinBekliyor_ = true;
    sesiBirak();
    sonraCalistir([this] {
        if (!yayinBekliyor_)
            return; // the break ended before the music could start
        yayiniBaslat();
        yayinBekliyor_ = false;
        sesiBirak();
        kapiIstegi();
    });
}

void ZilMotoru::yayiniBaslat()
{
    const QList<QPair<QString, int>> listeler = muzik_.calmaListeleri();
    if (listeler.isEmpty() || liste_.zilKalmadi)
        return;
    int sira = -1;
    for (int i = 0; i < listeler.size() && ayar_.yayinListeId != 0; ++i)
        if (listeler[i].second == ayar_.yayinListeId)
            sira = i;
    if (sira < 0) {
        const int secili = muzik_.lstPlaySecili();
        sira = secili >= 0 && secili < listeler.size() ? secili : 0;
    }
    muzik_.yayiniBaslat(static_cast<qint16>(listeler[sira].second));
}

void ZilMotoru::timerOgrt_Timer()
{
    if (baskaKopya_) {
        timerOgrt_.stop();
        return;
    }
    normalZil_ = true;
    varsayilanaDon_ = false;
    const QDateTime simdiSn = saniyesi(clock_.now());
    if (simdiSn < girisZilSaati_)
        girisZilSaati_ = simdiSn; // the clock went back past the entry bell
    const QDateTime T = girisZilSaati_.addSecs(sayi(ayar_.txtsonra) + sayi(ayar_.txtSure[0]));
    if (simdiSn > T.addSecs(kOgretmenGecikmeSiniri)) {
        // The clock jumped far past the teacher bell (or the program stood still across it):
        // it passes silently, and the lesson has begun all the same.
        ogretmenDusur();
        kapiIstegi();
        return;
    }
    if (!ogretmenHazir_ && simdiSn >= T.addSecs(-kHazirlikSaniyesi))
        ogretmenHazirla();
    if (simdiSn >= T.addSecs(-kOnAcmaSaniyesi)) {
        ogretmenOnAcik_ = true;
        onAcikGuncelle();
        b_.sesAcik = true;
    }
    if (ayar_.chkFadeOut && ayar_.chkYayin && ayar_.chkDevamEt && !muzik_.fadeOutAktif()
        && simdiSn.secsTo(T) <= ayar_.slider2)
        muzik_.fadeOutZamanla(T);
    if (simdiSn < T) {
        kapiIstegi();
        return;
    }
    if (zilCaliyor() && (elleCalindi_ || calanTur_ == kr::kMarsCalanTur)) {
        ogretmenDusur();
        kapiIstegi();
        return;
    }
    ogretmenZiliCal();
    kapiIstegi();
}

// The teacher bell's second came while the bell player plays a sound rung by hand (or its
// announcement) or the anthem, or long ago: it is dropped as every other bell is, never
// cutting that sound. The entry bell's own sound or announcement, still sounding after a
// short delay, is cut as before. The lesson begins all the same, so the music ends as the
// teacher bell would end it, whatever it is doing.
void ZilMotoru::ogretmenDusur()
{
    timerOgrt_.stop();
    ogrtHizalama_.stop();
    ogretmenOnAcik_ = false;
    onAcikGuncelle();
    tenefusBitti();
    sesiBirak();
}

// The break is over: its music (or music started by hand in it), a preview, music paused for
// a bell or for a ring by hand, and a hand-over still to come all end; nothing of the music
// page sounds on into the lesson.
void ZilMotoru::tenefusBitti()
{
    cikisYayini_ = false;
    yayinBekliyor_ = false;
    // The music room's one end of the break (its broadcast flag too).
    muzik_.tenefusuBitir();
}

void ZilMotoru::ogretmenZiliCal()
{
    eskiSesiBirak();
    anonsBekleniyor_ = ayar_.chkSes;
    anonsCaliyor_ = false;
    b_.anonsvar = true;
    calanTur_ = kr::OgretmenZili;
    calmaBaslangic_ = clock_.now();
    // The teacher bell ends the break music for good: music paused for the entry bell (still
    // sounding, or its announcement) is not resumed when the teacher bell stops.
    tenefusBitti();
    b_.sesAcik = true;
    timerOgrt_.stop();
    ogrtHizalama_.stop();
    kapi_.uygula(false);
    sesiYukle(kr::zilDosyasi(ayar_, kr::OgretmenZili, klasor_));
    timer1_[1].start(); // the play-length watch of this sound
    cal(klasor_ + kr::sabitDosya(kr::OgretmenZili), true);
    ogretmenOnAcik_ = false;
    onAcikGuncelle();
    if (anonsBekleniyor_)
        mediaZil_.prepare(klasor_ + kr::anonsDosyasi(kr::OgretmenZili));
    uyariAc();
}

void ZilMotoru::Timer1_Timer(int index)
{
    index &= 1;
    QTimer& t = timer1_[static_cast<size_t>(index)];
    if (!t.isActive())
        return;
    if (calanTur_ < 0 || calanTur_ > 3) {
        t.stop();
        return;
    }
    const int d = sayi(ayar_.txtSure[static_cast<size_t>(calanTur_)]);
    if (d == 0)
        return; // played to its end; the stop of the sound runs the end step
    const QDateTime simdiSn = saniyesi(clock_.now());
    if (simdiSn < saniyesi(calmaBaslangic_))
        calmaBaslangic_ = simdiSn; // the clock went back: the length counts from now
    const QDateTime bitis = saniyesi(calmaBaslangic_).addSecs(d);
    if (onAcmaSaniyesi_ < 0 && simdiSn >= bitis.addSecs(-3) && ayar_.chkSes && b_.anonsvar) {
        onAcmaSaniyesi_ = 1;
        if (!kapi_.donanimSesAcik())
            sesAcDonanim(true);
        b_.sesAcik = true;
        anonsOnAcik_ = true;
        onAcikGuncelle();
        mediaZil_.prepare(klasor_ + kr::anonsDosyasi(calanTur_));
    }
    if (simdiSn < bitis) {
        kapiIstegi();
        return;
    }
    // A bell whose output went away under it and has not come back within its play length was
    // not heard to its end: said once, as a bell the output did not take.
    const bool kesik = mediaZil_.cikisBekleniyor();
    bitisAdimi(index);
    kapiIstegi();
    if (kesik)
        sonraCalistir([this] { sesCikisiHatasi(); });
}

void ZilMotoru::bitisAdimi(int index)
{
    QTimer& t = timer1_[static_cast<size_t>(index & 1)];
    t.stop();
    const int tur = calanTur_;
    if (ayar_.chkSes && b_.anonsvar && tur >= 0 && tur <= 3) {
        anonsCaliyor_ = false;
        anonsBekleniyor_ = true;
        mediaZil_.stop(); // its stopped handling runs now, for the bell
        sesiYukle(QString());
        sesiYukle(klasor_ + kr::anonsDosyasi(tur));
        anonsCalmaNo_ = calmaNo_;
        cikisAnons_ = tur == kr::CikisZili;
        anonsCaliyor_ = true;
        anonsOnAcik_ = false;
        onAcikGuncelle();
        zamanliCalmaNo_ = 0;
        calisiyor_ = true;
        mediaZil_.play();
        calisiyor_ = false;
        // The announcement took the output stream held open for the armed teacher bell:
        // it is prepared again, so the teacher bell starts on a stream of its own.
        if (timerOgrt_.isActive() && ogretmenHazir_)
            ogretmenHazirla();
    } else {
        anonsCaliyor_ = false;
        mediaZil_.stop();
        // Break music that followed the bell's own end plays on with the gate open.
        anonsOnAcik_ = false;
        onAcikGuncelle();
        sesiBirak();
    }
    b_.anonsvar = true;
    if (index == 1)
        uyariKapat();
    if (index == 0 && tur >= 0 && tur <= 3 && onizleme_[static_cast<size_t>(tur)]) {
        onizleme_[static_cast<size_t>(tur)] = false;
        emit onizlemeDurumu(tur, false);
    }
}

} // namespace dorvale

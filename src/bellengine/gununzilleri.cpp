// Today's bell list and the bell tick: which bells still ring today, and each one rung (or
// passed, or dropped) at its second.

#include "zilmotoru.hpp"

#include "clock.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "zilkurallari.hpp"
#include "zilzamani.hpp"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace kr = zilkurallari;
using namespace zilzamani;

// A row is remembered with the stored time it rang (or passed, or was dropped) at and its kind:
// a save that reuses its ID for another time lets it ring at the new time, while a row whose
// held time moves (the teacher bell taken into the break) or that a save wrote again under a
// new ID at the same time never rings twice.
QString ZilMotoru::islenenAnahtar(const GunZili& z)
{
    return saatOku(z.kayitliSaat).toString(u"HH:mm:ss"_s) + u'|' + QString::number(z.ziltip);
}

void ZilMotoru::islendi(const GunZili& z)
{
    if (islenenGun_ != z.gun) {
        islenenGun_ = z.gun;
        islenenler_.clear();
    }
    islenenler_.insert(islenenAnahtar(z));
}

bool ZilMotoru::islendiMi(const GunZili& z) const
{
    return islenenGun_ == z.gun && islenenler_.contains(islenenAnahtar(z));
}

bool ZilMotoru::kapatmaSoruldu() const
{
    return kapatmaGunu_.isValid() && kapatmaGunu_ == clock_.now().date();
}

void ZilMotoru::setKapatmaSoruldu(bool v)
{
    kapatmaGunu_ = v ? clock_.now().date() : QDate();
}

void ZilMotoru::uyari()
{
    const QDateTime simdi = clock_.now();
    const QDate bugun = simdi.date();
    const QDateTime simdiSn = saniyesi(simdi);
    // A bell not rung yet stays in the list up to its late limit, so a rebuild landing in its
    // second (or a tick that comes late) still rings it; one rung, passed or dropped never
    // comes back. The rows are read from the minute of the earliest such second (today's).
    const QDateTime enErken = std::max(simdi.addSecs(-kGecikmeSiniri), QDateTime(bugun, QTime(0, 0)));
    QVector<GunZili> yeni;
    QDate listeGunu = bugun;
    try {
        yeni = zilSatirlari(bugun, enErken);
        // In the last seconds of a day with nothing left to ring, the next day's first bells
        // are known ahead, so a bell at 00:00 is prepared and opened for like any other.
        const QDate yarin = bugun.addDays(1);
        if (yeni.isEmpty() && simdi.secsTo(QDateTime(yarin, QTime(0, 0))) <= kGeceOnceden) {
            yeni = zilSatirlari(yarin, enErken);
            listeGunu = yarin;
        }
    } catch (const DbError& e) {
        // The previous list and its timers stay in force; the build is retried.
        listeHatali_ = true;
        if (!listeHataGosterildi_) {
            listeHataGosterildi_ = true;
            const QString metin
                = u"Günün zil listesi okunamadı. Zamanlanmış ziller önceki listeye göre çalmaya devam edecek."_s
                + satirSonu() + QString::fromUtf8(e.what());
            sonraCalistir(
                [this, metin] { prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s); });
        }
        timerYeniden_.start();
        return;
    }
    listeHatali_ = false;
    listeHataGosterildi_ = false;
    timerYeniden_.stop();
    sonKurulumTarihi_ = bugun;

    timerUyari_.stop();
    hizalama_.stop();
    timerCtrl_.stop();
    liste_.zilKalmadi = false;

    if (yeni.isEmpty()) {
        // Nothing is about to ring: the output is no longer held open ahead of a bell, and a
        // break under way (a save in it left no bell for the rest of the day) is over, as after
        // the day's last bell.
        zilOnAcik_ = false;
        onAcikGuncelle();
        if (muzik_.tenefusYayini() || yayinBekliyor_)
            tenefusBitti();
        sesiBirak();
        kapiIstegi();
        timerCtrl_.start();
        // On the second the next day's look-ahead begins, whatever the date watch's phase.
        const qint64 kalanMs = simdi.msecsTo(QDateTime(bugun.addDays(1), QTime(0, 0)).addSecs(-kGeceOnceden));
        if (kalanMs > 0)
            geceOncesi_.start(static_cast<int>(std::min<qint64>(kalanMs + kTikOtelemesi, 24LL * 3600 * 1000)));
        emit kapaliDurumu(true);
        saat_.sonrakiZil(u"Kapalı"_s);
        liste_.zilKalmadi = true;
        const bool gunBitti = sonZilGecti_;
        sonZilGecti_ = false;
        // Asked only when a running day has just rung (or passed) its last bell; never at
        // start-up and never on a day without bells. The question and its countdown wait for
        // the day's last sound (the bell, its announcement, the anthem, the teacher bell it
        // armed) to end: the power-off never cuts it.
        if (gunBitti && ayar_.chkKapat && kapatmaGunu_ != bugun) {
            kapatmaBekliyor_ = true;
            kapatmaSorusunuDene();
        }
        return;
    }

    sonZilGecti_ = false;
    kapatmaBekliyor_ = false; // bells again (a save): the day's new last bell asks
    emit kapaliDurumu(false);
    saat_.kalanSure(u"00:00:00"_s);
    liste_.ziller = yeni;
    liste_.zilListesiTarihi = listeGunu;
    liste_.siradakiZil = 0;
    hazirlanan_ = {};
    tikBaslat();
    const GunZili& ilk = liste_.ziller.first();
    saat_.sonrakiZil(ilk.saat.toString(u"HH:mm:ss"_s));
    emit kalanSureMetni(kr::ilkKalanSureEtiketi(static_cast<int>(dakikasi(simdi).secsTo(dakikasi(ilk.saat)) / 60)));
    // The rebuilt list finds a lesson under way (a changed timetable, a clock jump): the break
    // music ends whatever it is doing; music started by hand stops as before.
    if (ilk.ziltip == DersCikis) {
        if (muzik_.tenefusYayini())
            tenefusBitti();
        else if (muzikCaliyor())
            muzik_.durdur();
    }
}

// The rows of `gun` still to ring at or after `enErken` (held time), in the order of their held
// times. Rows of an unknown kind never ring, so they are not in the list (the next-bell clocks
// count down only to bells that ring). Throws DbError.
QVector<GunZili> ZilMotoru::zilSatirlari(const QDate& gun, const QDateTime& enErken)
{
    QVector<GunZili> yeni;
    const QString alt = enErken.date() == gun ? enErken.toString(u"HH:mm"_s) : u"00:00"_s;
    Recordset r;
    adoBagla(r,
        u"select ID, saat, ziltip, derskod from DersCzlg where acik<>0 and silindi=0 and "
        "((gunkod=? and (listeId=? or ziltip in (5,6,8))) or ziltip in (3,4)) and saat>=? order by saat, ID"_s,
        { gun.dayOfWeek(), static_cast<int>(b_.dersListeId), alt });
    const int tasima = ayar_.chkDahil ? sayi(ayar_.txtSure[0]) + sayi(ayar_.txtsonra) : 0;
    for (int i = 0; i < r.recordCount(); ++i) {
        GunZili z;
        z.kayitliSaat = r.field(i, u"saat"_s).toString().trimmed();
        const QTime t = saatOku(z.kayitliSaat);
        if (!t.isValid())
            continue;
        z.ziltip = r.field(i, u"ziltip"_s).toInt();
        if (z.ziltip < DersGiris || z.ziltip > OkumaSaati)
            continue;
        z.derskod = r.field(i, u"derskod"_s).toInt();
        z.id = r.field(i, u"ID"_s).toInt();
        z.gun = gun;
        z.saat = QDateTime(gun, t);
        if (z.ziltip == DersGiris && tasima > 0)
            z.saat = z.saat.addSecs(-tasima);
        // The held time is what counts (a moved entry bell); a row once rung, passed or
        // dropped never comes back, whatever its held time has become since.
        if (z.saat >= enErken && !islendiMi(z))
            yeni.append(z);
    }
    std::stable_sort(yeni.begin(), yeni.end(), [](const GunZili& a, const GunZili& b) { return a.saat < b.saat; });
    return yeni;
}

// Something of the day's bells still sounds or is still to come: the bell player plays, or a
// play-length watch, an announcement or an armed teacher bell is still to run.
bool ZilMotoru::gununSesiSuruyor() const
{
    return zilCaliyor() || anonsBekleniyor_ || anonsCaliyor_ || timer1_[0].isActive() || timer1_[1].isActive()
        || timerOgrt_.isActive();
}

// Looked at once the step that called it is done (a fallback to the default file it posted
// has started by then).
void ZilMotoru::kapatmaSorusunuDene()
{
    if (!kapatmaBekliyor_)
        return;
    sonraCalistir([this] {
        if (!kapatmaBekliyor_ || gununSesiSuruyor())
            return;
        kapatmaBekliyor_ = false;
        const QDate bugun = clock_.now().date();
        if (kapatmaGunu_ == bugun || !ayar_.chkKapat)
            return;
        kapatmaGunu_ = bugun; // once a day: a "Hayır" holds for this day only
        kapatmaSorusu();
    });
}

void ZilMotoru::kapatmaSorusu()
{
    const int cevap
        = prompts_.ownMessage(u"Gün içinde başka zil yok.Bilgisayarınız Kapatılsınmı(Süre sonunda otomatik kapanır)?"_s,
            u"soru"_s, u"Vantoro Dorvale"_s, 12);
    // A rebuild while the box stood open may have found bells again (a save): then stay on.
    if ((cevap == 8 || cevap == 0) && liste_.zilKalmadi)
        shell_.powerOff();
}

void ZilMotoru::timerCtrl_Timer()
{
    kapatmaSorusunuDene();
    const QDateTime simdi = clock_.now();
    const bool geceOncesi = simdi.secsTo(QDateTime(simdi.date().addDays(1), QTime(0, 0))) <= kGeceOnceden;
    if (simdi.date() != sonKurulumTarihi_ || geceOncesi)
        uyari();
}

void ZilMotoru::yenidenDene()
{
    uyari();
}

void ZilMotoru::tikBaslat()
{
    if (!timerUyari_.isActive())
        timerUyari_.start();
    tikHizala();
}

void ZilMotoru::tikHizala()
{
    const QDateTime simdi = clock_.now();
    const int ms = simdi.time().msec();
    int gecikme = (ms < 500 ? 500 : 1000) - ms + kTikOtelemesi;
    if (gecikme >= kTikAraligi)
        gecikme -= kTikAraligi;
    // A bell whose second has come (a rebuild inside it, midnight) does not wait for the
    // next half second.
    if (liste_.siradakiZil < liste_.zilSayisi() && liste_.ziller[liste_.siradakiZil].saat <= saniyesi(simdi))
        gecikme = 0;
    hizalama_.start(gecikme);
}

void ZilMotoru::digerSonrakiSaat()
{
    if (liste_.siradakiZil < liste_.zilSayisi())
        saat_.sonrakiZil(liste_.ziller[liste_.siradakiZil].saat.toString(u"HH:mm:ss"_s));
}

void ZilMotoru::timerUyari_Timer()
{
    if (baskaKopya_) {
        timerUyari_.stop(); // a rebuild meanwhile started it: the other copy rings
        return;
    }
    const QDateTime simdi = clock_.now();
    normalZil_ = true;
    varsayilanaDon_ = false;
    if (liste_.zilKalmadi || liste_.siradakiZil >= liste_.zilSayisi()) {
        timerUyari_.stop();
        hizalama_.stop();
        zilOnAcik_ = false;
        onAcikGuncelle();
        return;
    }
    // Yesterday's times never ring today (midnight, suspend, a clock change). A list built
    // ahead for tomorrow runs on.
    if (simdi.date() != liste_.zilListesiTarihi && simdi.date().addDays(1) != liste_.zilListesiTarihi) {
        zilOnAcik_ = false;
        onAcikGuncelle();
        uyari();
        if (listeHatali_) {
            timerUyari_.stop();
            hizalama_.stop();
            timerCtrl_.start();
        }
        kapiIstegi();
        return;
    }
    // Keep the tick on the half second (the wall clock and the timer drift apart).
    const int faz = simdi.time().msec() % kTikAraligi;
    if (timerUyari_.isActive() && !hizalama_.isActive() && (faz > kTikToleransi + kTikOtelemesi))
        tikHizala();

    if (regOku(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s) == u"True"_s) {
        regYaz(RegKok::CurrentUser, ayarAnahtari(), u"Show"_s, u"false"_s);
        emit pencereGosterIstendi();
    }

    const QDateTime simdiSn = saniyesi(simdi);
    // A bell whose second went by without a tick rings late, up to its limit; an older one
    // is dropped and never rings. It still ends the break, and the day's last one still asks
    // the end-of-day question, unless it is long past (the PC slept, the clock jumped): the
    // PC is then in someone's hands, as after a start in the evening.
    bool sonDusenYakin = false;
    while (liste_.siradakiZil < liste_.zilSayisi()
        && liste_.ziller[liste_.siradakiZil].saat.msecsTo(simdi) > kGecikmeSiniri * 1000) {
        const GunZili& d = liste_.ziller[liste_.siradakiZil];
        islendi(d);
        girisSaniyesindeMuzik(d, true);
        sonDusenYakin = d.saat.secsTo(simdi) <= kOgretmenGecikmeSiniri;
        ++liste_.siradakiZil;
        digerSonrakiSaat();
    }
    if (liste_.siradakiZil >= liste_.zilSayisi()) {
        timerUyari_.stop();
        hizalama_.stop();
        zilOnAcik_ = false;
        onAcikGuncelle();
        sonZilGecti_ = sonDusenYakin;
        uyari();
        if (listeHatali_) {
            timerUyari_.stop();
            timerCtrl_.start();
        }
        sesiBirak();
        kapiIstegi();
        return;
    }

    const int k = liste_.siradakiZil;
    const GunZili z = liste_.ziller[k];
    const int m = static_cast<int>(dakikasi(simdi).secsTo(dakikasi(z.saat)) / 60);
    const int n = m - 1;
    const int s = simdi.time().second();
    if (m >= 0) {
        emit kalanSureMetni(kr::kalanSureEtiketi(n, s));
        saat_.kalanSure(kr::kalanSureSaati(n, s));
    }

    const qint64 kalan = simdiSn.secsTo(z.saat);
    fadeOutKur(z, simdiSn);

    const kr::ZilKarari karar = kr::zilKarari(ayar_, z.ziltip, z.derskod, klasor_);
    const bool calacak = b_.uyariAktif && karar.calar;

    // The sound of the next bell is prepared a few seconds ahead, so that play at its
    // second only starts the samples.
    if (kalan <= kHazirlikSaniyesi && hazirlanan_ != z.saat) {
        hazirlanan_ = z.saat;
        if (calacak)
            hazirla(karar.dosya, karar.varsayilan, karar.calanTur);
    }

    // The output opens ahead of a bell that will ring and stays open until it has rung.
    zilOnAcik_ = calacak && kalan <= kOnAcmaSaniyesi;
    if (!timer1_[0].isActive() && !timer1_[1].isActive())
        anonsOnAcik_ = false; // the watched sound was stopped before its end
    onAcikGuncelle();

    // Sound wanted. A due announcement holds the gate only while something can still bring it.
    sesiBirak();

    if (kalan > 0) {
        kapiIstegi();
        return;
    }

    // Due (at its second, or late within the limit). It is handled now, whatever follows.
    islendi(z);
    zilOnAcik_ = false;
    onAcikGuncelle();
    const bool son = k == liste_.zilSayisi() - 1;

    // A bell whose second comes while the bell player still plays is dropped.
    if (zilCaliyor()) {
        girisSaniyesindeMuzik(z, true);
        zilGecti(k);
        kapiIstegi();
        return;
    }

    anonsBekleniyor_ = false;

    auto gec = [&] {
        if (son) {
            timerUyari_.stop();
            hizalama_.stop();
            sonZilGecti_ = true;
            uyari();
            return;
        }
        liste_.siradakiZil = k + 1;
        digerSonrakiSaat();
    };

    if (!calacak) {
        // Passes silently: no pop-up, no announcement, no broadcast, and the gate is left as
        // if the bell had not been due. The teacher bell keeps its own switch.
        if (b_.uyariAktif && z.ziltip == DersGiris && ayar_.chkZil[2]) {
            girisZilSaati_ = z.saat;
            ogretmenBaslat();
        }
        girisSaniyesindeMuzik(z, false);
        sesiBirak();
        gec();
        kapiIstegi();
        return;
    }

    // The announcement after the bell is the kind's own decision: none after an early bell,
    // none after the day's last exit bell or an exit bell followed by an early bell.
    bool anons = karar.anons;
    if (karar.calanTur == kr::CikisZili && (son || liste_.ziller[k + 1].ziltip == OnceZili))
        anons = false;
    b_.anonsvar = anons;
    eskiSesiBirak();
    calanTur_ = karar.calanTur;
    switch (karar.muzik) {
    case kr::MuzikEylemi::KuralM:
        if (ayar_.chkYayin && ayar_.chkZil[2] && ayar_.chkDevamEt && muzikCaliyor()) {
            // The music plays on to the teacher bell; a preview does not.
            muzik_.zilIcinDuraklat();
        } else {
            tenefusBitti();
        }
        break;
    case kr::MuzikEylemi::Durdur:
        tenefusBitti();
        break;
    case kr::MuzikEylemi::Dokunma:
        break;
    }
    anonsBekleniyor_ = anons;
    elleCalindi_ = false;
    cikisYayini_ = calanTur_ == kr::CikisZili;
    anonsCaliyor_ = false;

    muzik_.zilCaldi();
    b_.sesAcik = true;
    calmaBaslangic_ = simdi;
    normalZil_ = calanTur_ != kr::kMarsCalanTur;
    if (ayar_.chkZil[2] && z.ziltip == DersGiris) {
        girisZilSaati_ = z.saat;
        ogretmenBaslat();
    }
    onAcikGuncelle();
    // The output is open before the first sample (normally since the early open).
    kapi_.uygula(false);

    sesiYukle(karar.dosya);
    if (calanTur_ != kr::kMarsCalanTur)
        timer1_[1].start(); // the play-length watch of this sound
    cal(karar.varsayilan, true);
    cikisCalmaNo_ = calmaNo_;
    if (anonsBekleniyor_)
        mediaZil_.prepare(klasor_ + kr::anonsDosyasi(calanTur_));

    emit mesajKutusuKapatIstendi();
    uyariAc();

    // The exam bell switches itself off once its end bell plays (the write never stands in
    // front of the sound).
    if (karar.sinaviKapat) {
        ayar_.chkSinav = false;
        sqlCalistir(u"update ayarlar set sinav=0"_s);
        emit sinavKapatildi();
    }

    gec();
    kapiIstegi();
}

// The break music fades out to be silent where the break ends: at the next bell, or, when it
// plays on to the teacher bell that this entry bell arms, at the teacher bell's time (entry +
// play length + delay); an exam's start ends the break itself. The music player gets that moment from the first tick at
// or past the lead time (a tick may miss a second, or the music may start after it) and begins when the seconds left
// reach the volume the music has.
void ZilMotoru::fadeOutKur(const GunZili& z, const QDateTime& simdiSn)
{
    if (!ayar_.chkFadeOut || !ayar_.chkYayin || !muzik_.tenefusYayini() || fadeZili_ == z.saat || !muzikCaliyor())
        return;
    QDateTime son = z.saat;
    if (ayar_.chkDevamEt && ayar_.chkZil[2] && z.ziltip != SinavBaslangic) {
        if (z.ziltip != DersGiris)
            return; // paused for the bell and resumed after it: the music plays on
        if (b_.uyariAktif)
            son = z.saat.addSecs(sayi(ayar_.txtsonra) + sayi(ayar_.txtSure[0]));
    }
    const qint64 kalan = simdiSn.secsTo(son);
    if (kalan <= 0 || kalan > std::max(ayar_.slider2, muzik_.muzikSesi()))
        return;
    fadeZili_ = z.saat;
    muzik_.fadeOutZamanla(son);
}

// The break ends at an entry bell's second whether that bell is heard or not: its sound is
// switched off (`dusuruldu` false), or it was dropped while the bell player was busy or the
// machine stalled (`dusuruldu` true; then whatever its kind does to the music when it rings).
// The music ends whatever it is doing, unless it plays on to an armed teacher bell, which
// then fades and stops it.
void ZilMotoru::girisSaniyesindeMuzik(const GunZili& z, bool dusuruldu)
{
    const kr::ZilKarari karar = kr::zilKarari(ayar_, z.ziltip, z.derskod, klasor_);
    if (dusuruldu && b_.uyariAktif && karar.calar) {
        if (karar.muzik == kr::MuzikEylemi::Dokunma)
            return;
    } else if (z.ziltip != DersGiris) {
        return; // a bell that would not have rung ends the break as a silent one does
    }
    // With the bell system off, only the break music the engine started is ended.
    if (!b_.uyariAktif && !muzik_.tenefusYayini())
        return;
    // Music playing on to the teacher bell this entry bell armed ends there; a preview ends now.
    if (z.ziltip == DersGiris && ayar_.chkYayin && ayar_.chkDevamEt && ayar_.chkZil[2] && timerOgrt_.isActive()
        && muzikCaliyor()) {
        muzik_.onizlemeyiBitir();
        return;
    }
    // Whatever the music is doing (playing, paused, between two tracks, skipping a faulty
    // file, loading): the break is over.
    tenefusBitti();
    sesiBirak();
}

// A due bell that is not rung (the bell player still plays): the list moves past it.
void ZilMotoru::zilGecti(int k)
{
    if (k == liste_.zilSayisi() - 1) {
        timerUyari_.stop();
        hizalama_.stop();
        sonZilGecti_ = true; // the day's last bell was due: the end-of-day question comes all the same
        uyari();
        if (listeHatali_) {
            timerUyari_.stop();
            timerCtrl_.start();
        }
        return;
    }
    liste_.siradakiZil = k + 1;
    digerSonrakiSaat();
}

} // namespace dorvale

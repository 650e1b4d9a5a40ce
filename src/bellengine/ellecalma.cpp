// Ringing by hand: ring-now, the custom bells, the previews of the bell rows, the question
// before a sound the classrooms would hear, and the choice of bell files.

#include "zilmotoru.hpp"

#include "clock.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "prompts.hpp"
#include "zilkurallari.hpp"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace kr = zilkurallari;

void ZilMotoru::elleCalmaBasarisiz()
{
    elleCalmaNo_ = 0;
    timer1_[0].stop(); // nothing rang: no play length runs out, no announcement follows
    muzik_.elleCalmaBasarisiz(); // the music the ring paused goes on
}

void ZilMotoru::zilcal(int zilIndex)
{
    if (zilIndex >= 0 && zilIndex <= 3) {
        sesiYukle(kr::zilDosyasi(ayar_, zilIndex, klasor_));
        calanTur_ = zilIndex;
        calmaBaslangic_ = clock_.now();
        onAcmaSaniyesi_ = -1;
        timer1_[0].start();
    } else if (zilIndex >= 4 && zilIndex <= 8) {
        sesiYukle(klasor_ + kr::sabitDosya(zilIndex));
    }
}

void ZilMotoru::simdiCal(int zilIndex)
{
    if (zilIndex < 0 || zilIndex > 8)
        return;
    elleCalindi_ = true;
    cikisYayini_ = false;
    anonsCaliyor_ = false;
    eskiSesiBirak(); // a fixed sound (4..8) plays to its end: no watch of an earlier sound cuts it
    // Only a kind with a play length is followed by its announcement, decided by the kind and
    // "Zillerin Sonuna Anons Ekle" alone (not by what the bell before it left); the replaced
    // sound's announcement will not come.
    b_.anonsvar = zilIndex <= 3 && ayar_.chkSes;
    anonsBekleniyor_ = b_.anonsvar;
    zilcal(zilIndex);
    elleCalmaNo_ = calmaNo_;
    muzik_.elleCalmaIcinDuraklat();
    b_.sesAcik = true;
    calanButon_ = zilIndex;
    barcalCaliyor_ = true;
    ozelZilCaliyor_ = false;
    emit calmaDurumu(false, zilIndex, true);
    cal(zilIndex <= 3 ? klasor_ + kr::sabitDosya(zilIndex) : QString(), zilIndex <= 3);
    elleCalmaNo_ = calmaNo_; // the default file, when the own one failed at once
}

void ZilMotoru::zilDurdur()
{
    elleDurduruldu();
    mediaZil_.stop();
}

// The user stopped the sound in the bell player (a "Durdur" key, the pop-up's stop or close
// key, a preview's stop): its play-length watch ends with it and its announcement will not
// come, whichever key stopped it and whoever rang it.
void ZilMotoru::elleDurduruldu()
{
    for (QTimer& t : timer1_)
        t.stop();
    onAcmaSaniyesi_ = -1;
    anonsOnAcik_ = false;
    onAcikGuncelle();
    b_.anonsvar = false;
    if (!anonsCaliyor_)
        anonsBekleniyor_ = false;
}

bool ZilMotoru::sesCal()
{
    if (liste_.ziller.isEmpty() || liste_.zilKalmadi || liste_.siradakiZil >= liste_.zilSayisi())
        return true;
    const int k = liste_.siradakiZil;
    const int sonraki = liste_.ziller[k].ziltip;
    const int ondan = k + 1 < liste_.zilSayisi() ? liste_.ziller[k + 1].ziltip : 0;
    for (const QString& soru : kr::sesCalSorulari(sonraki, ondan))
        if (prompts_.message(soru, Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Ses Çal"_s) == Prompts::Yes)
            return true;
    return false;
}

void ZilMotoru::chkplay_Click(int index, bool basili)
{
    if (index < 0 || index > 3)
        return;
    const auto i = static_cast<size_t>(index);
    if (basili && onizleme_[i])
        return;
    if (!basili && !onizleme_[i])
        return;
    if (basili && !sesCal()) {
        // Refused: the button goes up and nothing else is touched (break music about to be
        // handed over still comes).
        emit onizlemeDurumu(index, false);
        return;
    }
    if (!basili) {
        onizleme_[i] = false;
        onizlemeBirak(index, false);
        return;
    }
    elleCalindi_ = true;
    cikisYayini_ = false;
    b_.sesAcik = true;
    b_.anonsvar = ayar_.chkSes;
    timer1_[0].stop();
    for (int j = 0; j < 4; ++j) {
        if (j != index && onizleme_[static_cast<size_t>(j)]) {
            onizleme_[static_cast<size_t>(j)] = false;
            emit onizlemeDurumu(j, false);
            onizlemeBirak(j, false);
        }
    }
    onizleme_[i] = true;
    emit onizlemeDurumu(index, true);
    onizlemeCal(index);
}

void ZilMotoru::onizlemeBirak(int index, bool sureSonu)
{
    // Stopped or paused before its play length ran out: no announcement follows it now
    // (a resume asks for it again), so nothing holds the sound open for it.
    if (!sureSonu && calmaNo_ == onizlemeCalmaNo_ && !anonsCaliyor_)
        anonsBekleniyor_ = false;
    // Pauses only the preview's own sound.
    if (!sureSonu && calmaNo_ == onizlemeCalmaNo_ && calanTur_ == index && zilCaliyor())
        mediaZil_.pause();
    timer1_[0].stop();
    if (!timer1_[1].isActive()) {
        anonsOnAcik_ = false;
        onAcikGuncelle();
    }
    if (!anonsBekleniyor_)
        sesiBirak();
}

void ZilMotoru::onizlemeCal(int index)
{
    b_.sesAcik = true;
    anonsBekleniyor_ = ayar_.chkSes;
    anonsCaliyor_ = false;
    const bool devam
        = mediaZil_.playState() == MediaPlayer::Paused && calanTur_ == index && calmaNo_ == onizlemeCalmaNo_;
    if (devam) {
        calanTur_ = index;
        calmaBaslangic_ = clock_.now();
        onAcmaSaniyesi_ = -1;
        timer1_[0].start();
        mediaZil_.play();
        return;
    }
    eskiSesiBirak(index);
    calanTur_ = index;
    calmaBaslangic_ = clock_.now();
    sesiYukle(kr::zilDosyasi(ayar_, index, klasor_));
    timer1_[0].start();
    onizlemeCalmaNo_ = calmaNo_;
    cal(klasor_ + kr::sabitDosya(index), true);
    onizlemeCalmaNo_ = calmaNo_;
}

void ZilMotoru::chkstop_Click(int index)
{
    if (index < 0 || index > 3 || !onizleme_[static_cast<size_t>(index)])
        return;
    if (calmaNo_ == onizlemeCalmaNo_) {
        elleDurduruldu();
        mediaZil_.stop();
    }
    onizleme_[static_cast<size_t>(index)] = false;
    emit onizlemeDurumu(index, false);
    onizlemeBirak(index, false);
    timer1_[0].stop();
}

void ZilMotoru::barOzelZil_ButtonClick(int index, const QString& key)
{
    if (index < 0 || index > 4)
        return;
    if (key != u"play"_s) {
        zilDurdur();
        return;
    }
    const QString yol = ayar_.lblOzelZil[static_cast<size_t>(index)].trimmed();
    if (yol.isEmpty())
        return;
    elleCalindi_ = true;
    cikisYayini_ = false;
    anonsCaliyor_ = false;
    anonsBekleniyor_ = false; // a custom bell has no announcement
    eskiSesiBirak();
    sesiYukle(yol);
    elleCalmaNo_ = calmaNo_;
    muzik_.elleCalmaIcinDuraklat();
    b_.sesAcik = true;
    calanButon_ = index;
    ozelZilCaliyor_ = true;
    barcalCaliyor_ = false;
    emit calmaDurumu(true, index, true);
    cal(QString(), false);
}

namespace {
QString dosyaSuzgeci()
{
    return u"Mp3 Dosyaları(*.mp3);;Wav Dosyaları(*.wav);;Windows Media Dosyaları(*.wma);;MIDI Dosyaları(*.mid);;"
           "Tüm Müzik Dosyaları(*.mp3 *.wav *.wma *.mid);;Tüm Dosyalar(*)"_s;
}
} // namespace

void ZilMotoru::btnGozatZil_Click(int index)
{
    if (index < 0 || index > 4)
        return;
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = klasor_ + u"/zil"_s;
    const QString dosya = prompts_.openFile(u"Özel Zil Sesi -%1"_s.arg(index + 1), klasor, dosyaSuzgeci());
    if (dosya.isEmpty())
        return;
    ayar_.lblOzelZil[static_cast<size_t>(index)] = dosya;
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QFileInfo(dosya).absolutePath() + u'/');
    regYaz(RegKok::CurrentUser, ozelZilAnahtari(), u"RingID-"_s + QString::number(index), dosya);
    emit ozelZilDegisti(index);
}

QString ZilMotoru::btnGozat_Click(int index)
{
    static const char16_t* const adlar[] = { u"giris", u"cikis", u"ogretmen", u"okuma" };
    if (index < 0 || index > 3)
        return {};
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = klasor_ + u"/zil"_s;
    if (!klasor.endsWith(u'/'))
        klasor += u'/';
    const QString dosya = prompts_.openFile(u"Zil Sesi"_s, klasor + QString::fromUtf16(adlar[index]), dosyaSuzgeci());
    if (dosya.isEmpty())
        return {};
    ayar_.lblYol[static_cast<size_t>(index)] = dosya;
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QFileInfo(dosya).absolutePath() + u'/');
    return dosya;
}

} // namespace dorvale

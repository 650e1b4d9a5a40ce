// Preparing a bell's sound ahead and starting it at its second, the fall-back to the kind's
// default file, and the play-error box.

#include "zilmotoru.hpp"

#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "prompts.hpp"
#include "zilkurallari.hpp"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace kr = zilkurallari;

// How much of a sound of `calanTur` will be heard: its play length and a margin for the
// seconds it may run on (0: all of it, for a length of 0 and for sounds that play to their end).
double ZilMotoru::duyulacakSure(int calanTur) const
{
    if (calanTur < 0 || calanTur > 3)
        return 0;
    const int d = sayi(ayar_.txtSure[static_cast<size_t>(calanTur)]);
    return d > 0 ? d + 5.0 : 0.0;
}

void ZilMotoru::hazirla(const QString& dosya, const QString& varsayilan, int calanTur)
{
    const double sure = duyulacakSure(calanTur);
    if (!dosya.isEmpty())
        mediaZil_.prepare(dosya, sure);
    // The default file stands in at once when the own file turns out missing or broken.
    if (!varsayilan.isEmpty() && varsayilan != dosya)
        mediaZil_.prepare(varsayilan, sure);
}

void ZilMotoru::ogretmenHazirla()
{
    ogretmenHazir_ = true;
    hazirla(
        kr::zilDosyasi(ayar_, kr::OgretmenZili, klasor_), klasor_ + kr::sabitDosya(kr::OgretmenZili), kr::OgretmenZili);
}

void ZilMotoru::sesiYukle(const QString& dosya)
{
    ++calmaNo_;
    mediaZil_.setUrl(dosya);
}

void ZilMotoru::cal(const QString& varsayilan, bool yedekli)
{
    if (yedekli) {
        zamanliCalmaNo_ = calmaNo_;
        zamanliDosya_ = mediaZil_.url(); // each ring that may fall back names its own file
        zamanliVarsayilan_ = varsayilan;
        varsayilanDenendi_ = varsayilan.isEmpty() || varsayilan == mediaZil_.url();
    } else {
        zamanliCalmaNo_ = 0;
    }
    varsayilanaDon_ = false;
    calisiyor_ = true;
    mediaZil_.play();
    calisiyor_ = false;
    if (varsayilanaDon_ && zamanliCalmaNo_ == calmaNo_ && !varsayilanDenendi_) {
        // The bell's own file failed while it was started: its default file, once.
        varsayilanDenendi_ = true;
        varsayilanaDon_ = false;
        sesiYukle(zamanliVarsayilan_);
        zamanliCalmaNo_ = calmaNo_;
        calisiyor_ = true;
        mediaZil_.play();
        calisiyor_ = false;
        varsayilanCaldiDe(calmaNo_);
    }
}

// The default stood in for the bell's own file: once it plays, the school is told which of
// its files failed (after the bell has started, one box at a time).
void ZilMotoru::varsayilanCaldiDe(quint64 no)
{
    const QString dosya = zamanliDosya_;
    if (dosya.isEmpty())
        return;
    // Two turns of the event loop: a failure of the default itself, reported a moment later,
    // comes first and names both files in one box instead.
    sonraCalistir([this, no, dosya] {
        sonraCalistir([this, no, dosya] {
            if (basarisizCalmaNo_ != no)
                yurutmeHatasi(dosya, true);
        });
    });
}

void ZilMotoru::varsayilanaDonSonra(quint64 no)
{
    if (calmaNo_ != no || varsayilanDenendi_)
        return;
    const quint64 eski = calmaNo_;
    varsayilanDenendi_ = true;
    sesiYukle(zamanliVarsayilan_);
    zamanliCalmaNo_ = calmaNo_;
    if (cikisCalmaNo_ == eski)
        cikisCalmaNo_ = calmaNo_;
    if (uyariCalmaNo_ == eski)
        uyariCalmaNo_ = calmaNo_;
    if (onizlemeCalmaNo_ == eski)
        onizlemeCalmaNo_ = calmaNo_;
    if (elleCalmaNo_ == eski)
        elleCalmaNo_ = calmaNo_;
    mediaZil_.play();
    varsayilanCaldiDe(calmaNo_);
}

void ZilMotoru::mediaZil_MediaError()
{
    const quint64 no = calmaNo_;
    if (no == anonsCalmaNo_ && anonsCaliyor_) {
        // A failed announcement counts as its end; it passes without a message.
        varsayilanaDon_ = false;
        sonraCalistir([this, no] {
            if (calmaNo_ == no && anonsCaliyor_)
                mediaZil_PlayStateChange(MediaPlayer::Stopped);
        });
        return;
    }
    if (mediaZil_.sesCikisiHatasi()) {
        // The file is sound, the PC's output took no stream: the default would fail the same
        // way. The sound ends as after a stop, one box says why, and the next bell tries the
        // output again.
        normalZil_ = false;
        varsayilanaDon_ = false;
        basarisizCalmaNo_ = no;
        sonraCalistir([this, no] {
            if (calmaNo_ == no)
                mediaZil_PlayStateChange(MediaPlayer::Stopped);
            if (no == elleCalmaNo_)
                elleCalmaBasarisiz();
        });
        sonraCalistir([this] { sesCikisiHatasi(); });
        return;
    }
    if (no == zamanliCalmaNo_ && !varsayilanDenendi_) {
        varsayilanaDon_ = true;
        normalZil_ = false;
        if (!calisiyor_)
            sonraCalistir([this, no] { varsayilanaDonSonra(no); });
        return;
    }
    normalZil_ = false;
    varsayilanaDon_ = false;
    basarisizCalmaNo_ = no;
    QString dosyalar = mediaZil_.url();
    if (no == zamanliCalmaNo_ && !zamanliDosya_.isEmpty() && zamanliDosya_ != dosyalar)
        dosyalar = zamanliDosya_ + satirSonu() + dosyalar; // the bell's own file, then its default
    // The failed sound has ended: the pop-up closes, paused music resumes, the captions
    // return and the gate closes as after a stop. A ring by hand gives back the music it
    // paused: nothing was heard in its place.
    sonraCalistir([this, no] {
        if (calmaNo_ == no)
            mediaZil_PlayStateChange(MediaPlayer::Stopped);
        if (no == elleCalmaNo_)
            elleCalmaBasarisiz();
    });
    sonraCalistir([this, dosyalar] { yurutmeHatasi(dosyalar); });
}

void ZilMotoru::yurutmeHatasi(const QString& dosya, bool yerineVarsayilan)
{
    if (hataKutusuAcik_)
        return; // one box on an unattended PC, not one per failed sound
    QString metin;
    if (dosya.isEmpty()) {
        metin = u"Yürütmek istediğiniz dosya silinmiş, taşınmış veya bozulmuş olabilir."_s + satirSonu()
            + u"Varsayılan ayarlara dönmeyi deneyebilirsiniz."_s + satirSonu()
            + u"Eğer sorununuz devam ederse program yapımcınızla görüşünüz."_s;
    } else {
        // One or more files: a bell's own file, then the default tried in its place.
        const QStringList liste = dosya.split(satirSonu(), Qt::SkipEmptyParts);
        metin = liste.size() > 1 ? u"Yürütmek istediğiniz dosyalar çalınamadı:"_s
                                 : u"Yürütmek istediğiniz dosya çalınamadı:"_s;
        for (const QString& yol : liste) {
            const QFileInfo f(yol);
            metin += satirSonu() + QDir::toNativeSeparators(yol) + satirSonu();
            if (!f.exists()) {
                metin += u"Dosya bulunamadı. Bu dosyayı \""_s + f.fileName() + u"\" adıyla \""_s
                    + QDir::toNativeSeparators(f.absolutePath()) + u"\" klasörüne koyunuz."_s;
            } else if (f.isDir()) {
                metin += u"Bu bir klasör, ses dosyası değil. Yerine çalınabilen bir ses dosyası seçiniz."_s;
            } else if (f.size() == 0) {
                metin += u"Dosya boş. Dosyayı çalınabilen bir kopyasıyla değiştiriniz."_s;
            } else {
                metin += u"Dosya bozuk ya da bu biçim çalınamıyor. Dosyayı çalınabilen bir kopyasıyla değiştiriniz."_s;
            }
        }
        if (yerineVarsayilan)
            metin += satirSonu() + u"Yerine varsayılan zil sesi çalındı."_s;
    }
    hataKutusuAcik_ = true;
    prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Yürütme Hatası"_s);
    hataKutusuAcik_ = false;
}

void ZilMotoru::sesCikisiHatasi()
{
    if (hataKutusuAcik_)
        return; // one box at a time, however many bells fail while it stands
    hataKutusuAcik_ = true;
    prompts_.message(u"Zil sesi çalınamadı: bilgisayarın ses çıkışı açılamadı."_s + satirSonu()
            + u"Ses kartını, hoparlör bağlantısını ve ses ayarlarını denetleyiniz. Sonraki zilde ses çıkışı yeniden denenecek."_s,
        Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Yürütme Hatası"_s);
    hataKutusuAcik_ = false;
}

} // namespace dorvale

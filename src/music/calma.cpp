// The face's playing keys and what the bell engine asks of the music: the toolbar, the queue
// list's clicks, the events of the player shared by the skip clip and the previews. The
// player and its queue themselves are MuzikOynatici's.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "prompts.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

void MuzikCalar::mediaPlay()
{
    oynatici_.yurutDuraklat();
}

bool MuzikCalar::muzikCaliyor() const
{
    return oynatici_.caliyor();
}

int MuzikCalar::muzikSesi() const
{
    return oynatici_.ses();
}

void MuzikCalar::yayiniBaslat(qint16 listeId)
{
    muzikleriYukle(listeId);
    oynatici_.durdur();
    oynatici_.yayinIsaretle();
    oynatici_.yurutDuraklat();
}

void MuzikCalar::zilIcinDuraklat()
{
    if (!oynatici_.caliyor())
        return;
    oynatici_.zilIcinDuraklat();
    // The music plays on to the teacher bell; a preview does not.
    onizlemeyiBitir();
}

void MuzikCalar::zilIcinDevam()
{
    oynatici_.zilIcinDevam();
}

bool MuzikCalar::zilIcinDuraklatildi() const
{
    return oynatici_.bekletme() == MuzikOynatici::Bekletme::Zil;
}

void MuzikCalar::elleCalmaIcinDuraklat()
{
    oynatici_.elleCalmaIcinDuraklat();
}

void MuzikCalar::elleCalmaBasarisiz()
{
    oynatici_.elleCalmaBasarisiz();
}

void MuzikCalar::durdur()
{
    oynatici_.durdur();
}

void MuzikCalar::barPlay_ButtonClick(const QString& key)
{
    if (key == u"play") {
        // The questions below let the bell engine run: when it has replaced the queue
        // meanwhile (break music started), the press no longer stands.
        const quint64 yukleme = listeler_.yukleme();
        if (kuyruk_.bos()) {
            const int cevap = prompts_.ownMessage(
                u"Listede müzik yok. Şimdi eklemek istermisiniz?"_s, u"soru"_s, programBasligi(), 12);
            if (cevap == 8)
                cmdGozat_Click();
            if (kuyruk_.bos() || yukleme != listeler_.yukleme())
                return;
        }
        if (!oynatici_.acik() && zil_ && !zil_->sesCal())
            return;
        if (yukleme != listeler_.yukleme())
            return;
        mediaPlay();
    } else if (key == u"stop") {
        oynatici_.durdur();
    } else if (key == u"ses") {
        sesiKapat(!sessiz_);
        ayarYaz(u"mute"_s, sessiz_);
    } else if (key == u"geri" || key == u"ileri") {
        oynatici_.geriIleri(key == u"ileri");
    }
}

void MuzikCalar::onizlemeHatasi()
{
    prompts_.message(
        u"Geçersiz bir dosya adı girdiniz."_s, Prompts::Icon::Exclamation, Prompts::Buttons::Ok, programBasligi());
    cmdCal_Click(1);
    cmdGozat_Click();
}

void MuzikCalar::lstSimdi_Click(int index)
{
    if (index < 0 || index >= kuyruk_.sayi())
        return;
    oynatici_.parcaSec(index);
    aktiflik(true);
    enable(true);
}

void MuzikCalar::lstSimdi_DblClick(int index)
{
    if (index < 0 || index >= kuyruk_.sayi())
        return;
    // The music plays on with the chosen track.
    if (oynatici_.caliyorkenSec(index))
        return;
    const quint64 yukleme = listeler_.yukleme();
    if (!oynatici_.acik() && zil_ && !zil_->sesCal())
        return;
    // The question let a hand-over replace the queue: the track clicked is no longer there.
    if (yukleme != listeler_.yukleme())
        return;
    oynatici_.baslat();
}

} // namespace dorvale

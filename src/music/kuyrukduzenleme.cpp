// The queue's steps with their boxes: the add-a-file box's keys (its state and preview are
// DosyaKutusu's), adding, replacing and removing tracks, clearing the queue. A step that asks
// first acts on the playlist it began on, whatever the bell engine has put in the queue while
// its box stood.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "kayit.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "yardimci.hpp"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale {

void MuzikCalar::aktiflik(bool aktif)
{
    kuyrukTuslari_ = aktif;
    emit durumDegisti();
}

void MuzikCalar::enable(bool tumu, bool boolplay, bool boolstop, bool boolBack, bool boolNext)
{
    playTus_ = tumu || boolplay;
    stopTus_ = tumu || boolstop;
    geriTus_ = tumu || boolBack;
    ileriTus_ = tumu || boolNext;
    emit durumDegisti();
}

void MuzikCalar::cmdGozat_Click()
{
    QString klasor = regOku(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s);
    if (klasor.isEmpty())
        klasor = programKlasoru() + u"/zil"_s;
    const CalmaListeleri::Baslangic bas = listeler_.baslangic();
    // The track an edit named when the dialog opened (a hand-over ends the edit meanwhile).
    std::optional<QPair<int, Parca>> duzenlenen;
    const int d = kutu_.duzenlenen();
    if (kutu_.duzenleniyor() && d >= 0 && d < kuyruk_.sayi())
        duzenlenen = QPair<int, Parca> { d, kuyruk_.parca(d) };
    const QString dosya = prompts_.openFile(QString(), klasor, muzikFiltresi());
    if (dosya.isEmpty())
        return;
    const QFileInfo bilgi(dosya);
    lblPath_Change(QDir::toNativeSeparators(bilgi.absoluteFilePath()));
    txtAciklama_Change(bilgi.fileName());
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QDir::toNativeSeparators(bilgi.absolutePath()) + u'/');
    if (!b_.ayar.chkOtoEkle)
        return;
    if (listeler_.kuyrukGosteriyor(bas)) {
        btnEkle_Click();
        return;
    }
    // The queue was replaced while the dialog stood: the file goes into the playlist it was
    // chosen for, as an unsaved change of that playlist.
    oynatici_.onizlemeyiDurdur();
    listeler_.baslangicaEkle(bas, { { kutu_.ad().trimmed(), kutu_.yol().trimmed(), 0 } }, duzenlenen);
    kutu_.bosalt();
}

void MuzikCalar::btnEkle_Click()
{
    const QString adi = kutu_.ad().trimmed();
    const QString yol = kutu_.yol().trimmed();
    const bool degisti = kutu_.duzenleniyor() && oynatici_.parcaDegistir(kutu_.duzenlenen(), adi, yol);
    // An edited track that is gone (the queue was replaced meanwhile): the file is added.
    kutu_.duzenlemeyiBitir();
    if (!degisti)
        oynatici_.parcaEkle({ { adi, yol, 0 } });
    oynatici_.onizlemeyiDurdur();
    eklendi();
}

// Tracks were added to the queue shown: the box empties and the queue's buttons are on.
void MuzikCalar::eklendi()
{
    emit kuyrukDegisti();
    kutu_.bosalt();
    listeler_.degisiklikIsaretle(true);
    aktiflik(true);
    if (kuyruk_.secili() < 0)
        oynatici_.parcaSec(kuyruk_.sayi() - 1);
    enable(true);
}

void MuzikCalar::btnCokluSecim_Click()
{
    const CalmaListeleri::Baslangic bas = listeler_.baslangic();
    const QStringList dosyalar = prompts_.openFiles(u"Dosyalara Gözat"_s, QString(), muzikFiltresi());
    if (dosyalar.isEmpty())
        return;
    oynatici_.onizlemeyiDurdur();
    QVector<Parca> yeni;
    if (dosyalar.size() == 1) {
        const QString yol = QDir::toNativeSeparators(dosyalar.first());
        yeni.append({ yol, yol, 0 });
    } else {
        for (const QString& d : dosyalar) {
            const QFileInfo bilgi(d);
            yeni.append({ bilgi.fileName(), QDir::toNativeSeparators(bilgi.absoluteFilePath()), 0 });
        }
    }
    if (!listeler_.kuyrukGosteriyor(bas)) {
        // The queue was replaced while the dialog stood: the files go into the playlist they
        // were chosen for.
        listeler_.baslangicaEkle(bas, yeni, std::nullopt);
        kutu_.bosalt();
        return;
    }
    oynatici_.parcaEkle(yeni);
    eklendi();
}

void MuzikCalar::cmdCal_Click(int index)
{
    if (index == 0)
        kutu_.calTusu();
    else if (index == 1)
        kutu_.durdur();
}

void MuzikCalar::lblPath_Change(const QString& metin)
{
    kutu_.yolYaz(metin);
}

void MuzikCalar::txtAciklama_Change(const QString& metin)
{
    kutu_.adYaz(metin);
}

void MuzikCalar::chkOtoEkle_Click(bool deger)
{
    b_.ayar.chkOtoEkle = deger;
    regDwordYaz(RegKok::CurrentUser, ayarAnahtari(), u"AutoAdd"_s, deger ? 1 : 0);
    emit durumDegisti();
}

void MuzikCalar::cmdDegis_Click()
{
    const int c = kuyruk_.secili();
    if (c < 0)
        return;
    kutu_.duzenle(c, kuyruk_.parca(c));
}

void MuzikCalar::cmdDelete_Click()
{
    const int c = kuyruk_.secili();
    if (c >= 0) {
        const CalmaListeleri::Baslangic bas = listeler_.baslangic();
        const Parca parca = kuyruk_.parca(c);
        const auto cevap = prompts_.message(
            parca.adi + satirSonu() + u"Bu Parçayı Yürütme Listesinden Silmek İstediğinize Emin misiniz?"_s,
            Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Parçayı Sil"_s);
        if (cevap != Prompts::Yes)
            return;
        // The box let the bell engine run: the track named is found again where it is now.
        if (listeler_.kuyrukGosteriyor(bas)) {
            const int i = CalmaListeleri::parcaBul(kuyruk_.parcalar(), c, parca);
            if (i >= 0)
                parcaKaldir(i);
            return;
        }
        // The queue was replaced: the track leaves the playlist it was named in.
        listeler_.baslangictanKaldir(bas, c, parca);
        return;
    }
    prompts_.message(u" Seçtiğiniz Parçaları Yürütme Listesinden Silmek İstediğinize Emin misiniz?"_s,
        Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Parçayı Sil"_s);
}

void MuzikCalar::cmdClear_Click()
{
    if (kuyruk_.bos())
        return;
    const CalmaListeleri::Baslangic bas = listeler_.baslangic();
    const auto cevap = prompts_.message(u"Listeyi Temizlemek İstediğinize Emin misiniz?"_s, Prompts::Icon::Question,
        Prompts::Buttons::YesNo, u"Listeyi Temizle"_s);
    if (cevap != Prompts::Yes)
        return;
    if (!listeler_.kuyrukGosteriyor(bas)) {
        // The queue asked about was replaced (break music plays): that queue is emptied, which
        // drops the changes kept for it; the queue shown and its music stay.
        listeler_.bekleyeniBirak(bas.listeId);
        return;
    }
    listeler_.kuyruguBosalt();
    kutu_.duzenlemeyiBitir();
    emit kuyrukDegisti();
    emit durumDegisti();
    // The caption reads "Yürüt" again and the empty queue does not move on.
    oynatici_.durdur();
}

void MuzikCalar::parcaKaldir(int i, bool kullanici)
{
    if (i < 0 || i >= kuyruk_.sayi())
        return;
    // The first track becomes the selected one; an emptied queue stops the music.
    listeler_.parcaKaldir(i, kullanici);
    kutu_.parcaKalkti(i);
    emit kuyrukDegisti();
    if (kuyruk_.bos())
        aktiflik(false);
}

void MuzikCalar::mnyYurut_Click()
{
    if (kuyruk_.secili() >= 0)
        lstSimdi_DblClick(kuyruk_.secili());
}

void MuzikCalar::mnuEdit_Click()
{
    if (kuyruk_.secili() >= 0)
        cmdDegis_Click();
}

void MuzikCalar::mnuKaldir_Click()
{
    if (kuyruk_.secili() >= 0)
        cmdDelete_Click();
}

void MuzikCalar::mnuYer_Click()
{
    if (kuyruk_.bos() || !shell_)
        return;
    const QString yol = kuyruk_.seciliYol().trimmed();
    if (yol.isEmpty())
        return;
    const int son = std::max(yol.lastIndexOf(u'/'), yol.lastIndexOf(u'\\'));
    const QString klasor = son >= 0 ? yol.left(son + 1) : yol;
    // Only a folder is opened: opening the file itself would run it.
    if (QFileInfo(klasor).isDir())
        shell_->open(klasor);
}

} // namespace dorvale

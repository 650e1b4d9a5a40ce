// The queue's steps with their boxes: the add-a-file box and its preview, adding, replacing
// and removing tracks, clearing the queue. A step that asks first acts on the playlist it
// began on, whatever the bell engine has put in the queue while its box stood.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "calmalistesideposu.hpp"
#include "kayit.hpp"
#include "mediaplayer.hpp"
#include "programfolder.hpp"
#include "prompts.hpp"
#include "shell.hpp"
#include "yardimci.hpp"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// Where track `p`, last seen at `i`, is in `l` now (-1 when it is gone).
int parcaBul(const QVector<Parca>& l, int i, const Parca& p)
{
    if (i >= 0 && i < l.size() && l.at(i) == p)
        return i;
    return static_cast<int>(l.indexOf(p));
}
} // namespace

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
    const Baslangic bas = baslangic();
    // The track an edit named when the dialog opened (a hand-over ends the edit meanwhile).
    std::optional<QPair<int, Parca>> duzenlenen;
    if (b_.duzenlemeModu && duzenlenenIndex_ >= 0 && duzenlenenIndex_ < kuyruk_.sayi())
        duzenlenen = QPair<int, Parca> { duzenlenenIndex_, kuyruk_.parca(duzenlenenIndex_) };
    const QString dosya = prompts_.openFile(QString(), klasor, muzikFiltresi());
    if (dosya.isEmpty())
        return;
    const QFileInfo bilgi(dosya);
    lblPath_Change(QDir::toNativeSeparators(bilgi.absoluteFilePath()));
    txtAciklama_Change(bilgi.fileName());
    regYaz(RegKok::CurrentUser, ayarAnahtari(), u"mp3dir"_s, QDir::toNativeSeparators(bilgi.absolutePath()) + u'/');
    if (!b_.ayar.chkOtoEkle)
        return;
    if (kuyrukGosteriyor(bas)) {
        btnEkle_Click();
        return;
    }
    // The queue was replaced while the dialog stood: the file goes into the playlist it was
    // chosen for, as an unsaved change of that playlist.
    media3_.stop();
    baslangicaEkle(bas, { { txtAciklama_.trimmed(), lblPath_.trimmed(), 0 } }, duzenlenen);
    lblPath_Change(QString());
    txtAciklama_Change(QString());
}

void MuzikCalar::btnEkle_Click()
{
    const QString adi = txtAciklama_.trimmed();
    const QString yol = lblPath_.trimmed();
    if (b_.duzenlemeModu && kuyruk_.degistir(duzenlenenIndex_, adi, yol)) {
        btnEkleBasligi_ = u"Listeye Ekle"_s;
        b_.duzenlemeModu = false;
    } else {
        if (b_.duzenlemeModu) {
            // The edited track is gone (the queue was replaced meanwhile): the file is added.
            btnEkleBasligi_ = u"Listeye Ekle"_s;
            b_.duzenlemeModu = false;
        }
        kuyruk_.ekle({ adi, yol, 0 });
    }
    media3_.stop();
    eklendi();
}

// Tracks were added to the queue shown: the box empties and the queue's buttons are on.
void MuzikCalar::eklendi()
{
    hataliYollar_.clear();
    emit kuyrukDegisti();
    lblPath_Change(QString());
    txtAciklama_Change(QString());
    degisiklikIsaretle(true);
    aktiflik(true);
    if (kuyruk_.secili() < 0)
        kuyruk_.sec(kuyruk_.sayi() - 1);
    enable(true);
}

void MuzikCalar::btnCokluSecim_Click()
{
    const Baslangic bas = baslangic();
    const QStringList dosyalar = prompts_.openFiles(u"Dosyalara Gözat"_s, QString(), muzikFiltresi());
    if (dosyalar.isEmpty())
        return;
    media3_.stop();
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
    if (!kuyrukGosteriyor(bas)) {
        // The queue was replaced while the dialog stood: the files go into the playlist they
        // were chosen for.
        baslangicaEkle(bas, yeni, std::nullopt);
        lblPath_Change(QString());
        txtAciklama_Change(QString());
        return;
    }
    for (const Parca& p : std::as_const(yeni))
        kuyruk_.ekle(p);
    eklendi();
}

void MuzikCalar::cmdCal_Click(int index)
{
    if (index == 1) {
        media3_.stop();
        cmdCalBasligi_ = u"Çal"_s;
        // Only the preview's own share of the sound ends: a bell or announcement plays on.
        b_.sesAcik = false;
        if (zil_)
            zil_->sesiBirak();
        emit durumDegisti();
        return;
    }
    if (index != 0)
        return;
    if (cmdCalBasligi_ == u"Çal") {
        if (zil_ && !zil_->sesCal())
            return;
        b_.sesAcik = true;
        if (mediaPlayer_.playState() == MediaPlayer::Playing)
            mediaPlayer_.pause();
        media3_.setMute(false);
        media3_.setAutoStart(true);
        // The music level, not the music player's volume, which a fade-out leaves at 0.
        media3_.setVolume(muzikSeviyesi());
        media3Klip_ = false;
        cmdCalBasligi_ = u"Duraklat"_s;
        emit durumDegisti();
        media3_.setUrl(lblPath_.trimmed());
    } else if (cmdCalBasligi_ == u"Duraklat") {
        media3_.pause();
        cmdCalBasligi_ = u"Devam Et"_s;
        b_.sesAcik = false;
        if (zil_)
            zil_->sesiBirak();
        emit durumDegisti();
    } else if (cmdCalBasligi_ == u"Devam Et") {
        b_.sesAcik = true;
        if (mediaPlayer_.playState() == MediaPlayer::Playing)
            mediaPlayer_.pause();
        media3_.play();
        cmdCalBasligi_ = u"Duraklat"_s;
        emit durumDegisti();
    }
}

void MuzikCalar::lblPath_Change(const QString& metin)
{
    if (lblPath_ == metin)
        return;
    lblPath_ = metin;
    cmdCalEtkin_ = !lblPath_.isEmpty();
    btnEkleEtkin_ = !txtAciklama_.isEmpty() && !lblPath_.isEmpty();
    cmdCal_Click(1);
}

void MuzikCalar::txtAciklama_Change(const QString& metin)
{
    if (txtAciklama_ == metin)
        return;
    txtAciklama_ = metin;
    btnEkleEtkin_ = !txtAciklama_.isEmpty() && !lblPath_.isEmpty();
    emit durumDegisti();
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
    const Parca p = kuyruk_.parca(c);
    lblPath_Change(p.yol);
    txtAciklama_Change(p.adi);
    b_.duzenlemeModu = true;
    duzenlenenIndex_ = c;
    btnEkleBasligi_ = u"Değiştir"_s;
    emit durumDegisti();
}

void MuzikCalar::cmdDelete_Click()
{
    const int c = kuyruk_.secili();
    if (c >= 0) {
        const Baslangic bas = baslangic();
        const Parca parca = kuyruk_.parca(c);
        const auto cevap = prompts_.message(
            parca.adi + satirSonu() + u"Bu Parçayı Yürütme Listesinden Silmek İstediğinize Emin misiniz?"_s,
            Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Parçayı Sil"_s);
        if (cevap != Prompts::Yes)
            return;
        // The box let the bell engine run: the track named is found again where it is now.
        if (kuyrukGosteriyor(bas)) {
            const int i = parcaBul(kuyruk_.parcalar(), c, parca);
            if (i >= 0)
                parcaKaldir(i);
            return;
        }
        // The queue was replaced: the track leaves the playlist it was named in.
        if (parca.id != 0 && bas.listeId != 0)
            CalmaListesiDeposu::parcaSil(parca.id, bas.listeId);
        if (BekleyenKuyruk* k = bekleyen(bas, false)) {
            const int i = parcaBul(k->parcalar, c, parca);
            if (i >= 0)
                k->parcalar.removeAt(i);
        }
        return;
    }
    prompts_.message(u" Seçtiğiniz Parçaları Yürütme Listesinden Silmek İstediğinize Emin misiniz?"_s,
        Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Parçayı Sil"_s);
}

void MuzikCalar::cmdClear_Click()
{
    if (kuyruk_.bos())
        return;
    const Baslangic bas = baslangic();
    const auto cevap = prompts_.message(u"Listeyi Temizlemek İstediğinize Emin misiniz?"_s, Prompts::Icon::Question,
        Prompts::Buttons::YesNo, u"Listeyi Temizle"_s);
    if (cevap != Prompts::Yes)
        return;
    if (!kuyrukGosteriyor(bas)) {
        // The queue asked about was replaced (break music plays): that queue is emptied, which
        // drops the changes kept for it; the queue shown and its music stay.
        const int id = bas.listeId;
        bekleyenler_.removeIf([id](const BekleyenKuyruk& k) { return k.listeId == id; });
        degisiklikIsaretle(kuyrukDegisik());
        return;
    }
    kuyruk_.temizle();
    kuyrukYenilendi();
    duzenlemeyiBitir();
    emit kuyrukDegisti();
    emit durumDegisti();
    // The "stop" key: the caption reads "Yürüt" again and the empty queue does not move on.
    barPlay_ButtonClick(u"stop"_s);
}

void MuzikCalar::parcaKaldir(int i, bool kullanici)
{
    if (i < 0 || i >= kuyruk_.sayi())
        return;
    const int id = kuyruk_.parca(i).id;
    if (id != 0 && kuyrukListeId_ != 0) {
        if (kullanici) // only a row of the playlist shown; a failed delete does not keep the track in the queue
            CalmaListesiDeposu::parcaSil(id, kuyrukListeId_);
        else
            hataylaCikanlar_.insert(id);
    }
    kuyruk_.kaldir(i);
    if (b_.duzenlemeModu && duzenlenenIndex_ >= i)
        duzenlenenIndex_ = duzenlenenIndex_ == i ? -1 : duzenlenenIndex_ - 1;
    // A track that could not be played is no change of the user's.
    if (kullanici)
        degisiklikIsaretle(true);
    emit kuyrukDegisti();
    if (!kuyruk_.bos()) {
        kuyruk_.sec(0);
        emit durumDegisti();
    } else {
        aktiflik(false);
        barPlay_ButtonClick(u"stop"_s);
    }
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

MuzikCalar::Baslangic MuzikCalar::baslangic() const
{
    return { kuyrukListeId_, kuyrukListeAdi_, yuklemeSayaci_, kuyruk_.parcalar(), hataylaCikanlar_ };
}

bool MuzikCalar::kuyrukGosteriyor(const Baslangic& bas) const
{
    return bas.yukleme == yuklemeSayaci_ || bas.listeId == kuyrukListeId_;
}

void MuzikCalar::kuyrukYenilendi()
{
    ++yuklemeSayaci_;
}

MuzikCalar::BekleyenKuyruk* MuzikCalar::bekleyen(const Baslangic& bas, bool olustur)
{
    for (BekleyenKuyruk& k : bekleyenler_)
        if (k.listeId == bas.listeId)
            return &k;
    if (!olustur)
        return nullptr;
    // The queue had no changes when it was replaced, so the step found the playlist's
    // stored tracks.
    bekleyenler_.append({ bas.listeId, bas.listeAdi, bas.parcalar, bas.hataylaCikanlar });
    return &bekleyenler_.last();
}

void MuzikCalar::baslangicaEkle(
    const Baslangic& bas, const QVector<Parca>& yeni, const std::optional<QPair<int, Parca>>& yerine)
{
    BekleyenKuyruk* k = bekleyen(bas, true);
    int i = yerine ? parcaBul(k->parcalar, yerine->first, yerine->second) : -1;
    for (const Parca& p : yeni) {
        if (i >= 0) {
            // The edited track keeps its row: a save rewrites it.
            k->parcalar[i].adi = p.adi;
            k->parcalar[i].yol = p.yol;
            i = -1;
        } else {
            k->parcalar.append(p);
        }
    }
    // Offered by the hide and exit questions and written by "Listeyi Kaydet".
    degisiklikIsaretle(kuyrukDegisik());
}

} // namespace dorvale

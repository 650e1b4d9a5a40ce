// The face's playlist steps with their questions: loading one into the queue, saving,
// naming, renaming and deleting. What the playlists are and the store's steps are
// CalmaListeleri's.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "calmalistesideposu.hpp"
#include "database.hpp"
#include "parcasecimi.hpp"
#include "prompts.hpp"
#include "yardimci.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

void MuzikCalar::calmaListeleriYukle()
{
    try {
        listeler_.listeleriOku();
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listeleri okunamadı."_s, e);
    }
    emit calmaListeleriDegisti();
    emit durumDegisti();
}

void MuzikCalar::muzikleriYukle(qint16 listeId)
{
    const int onceki = kuyruk_.secili();
    try {
        // An edit begun on a track of a replaced queue ends: "Değiştir" would put the file in
        // the place of another playlist's track.
        if (listeler_.yukle(listeId))
            kutu_.duzenlemeyiBitir();
    } catch (const DbError& e) {
        // The queue stays as it was.
        dbHatasi(u"Çalma listesinin parçaları okunamadı."_s, e);
        return;
    }
    yuklemeSecimi(onceki);
    emit kuyrukDegisti();
    enable(!kuyruk_.bos());
}

void MuzikCalar::yuklemeSecimi(int onceki)
{
    if (kuyruk_.bos())
        return;
    if (chkKarisik_ == 1) {
        oynatici_.siradakiParca(true, true);
        if (kuyruk_.secili() < 0)
            oynatici_.parcaSec(0);
    } else {
        oynatici_.parcaSec(ParcaSecimi::yuklemeSecimi(onceki, kuyruk_.sayi()));
    }
}

void MuzikCalar::aktifListeYap(int id, const QString& ad)
{
    b_.calmaListeId = static_cast<qint16>(id);
    b_.calmaListeAdi = ad;
    aktifListeyiGoster();
}

void MuzikCalar::listeYukle()
{
    if (listeler_.listeler().isEmpty())
        enable(false);
    const auto secilen = listeler_.seciliListe();
    if (!secilen)
        return;
    const auto [ad, id] = *secilen;
    // Loading ends the music whatever it is doing (playing, paused, between two tracks), as
    // "Durdur" does: the player reports Stopped, so the sound gate closes when nothing else
    // plays, and the break broadcast is over: music started after it is the user's own,
    // without the break's fades.
    oynatici_.yayiniBitir();
    aktifListeYap(id, ad);
    muzikleriYukle(static_cast<qint16>(id));
    ayarkaydet();
    oynatici_.otomatikBaslama(false);
    oynatici_.parcayiYukle(0);
    // "play" offers to start the loaded playlist ("Yürüt", as the stop left it), and starting
    // asks the classroom question.
}

void MuzikCalar::ayarkaydet()
{
    try {
        CalmaListesiDeposu::calmaIdYaz(b_.calmaListeId);
    } catch (const DbError&) {
        // Written again by the next playlist load or save.
    }
}

std::optional<CalmaListeleri::KayitHedefi> MuzikCalar::kayitHedefi(int index, int listeId, const QString& listeAdi)
{
    // "Listeyi Kaydet" writes into the playlist the tracks come from; without one it asks a name.
    if (index != 1 && listeId != 0)
        return CalmaListeleri::KayitHedefi { listeId, listeAdi.trimmed(), false };

    const auto cevap = prompts_.input(u"Ayarlarınızı Kaydetmek için bir isim giriniz:"_s, u"Kaydet"_s, listeAdi);
    if (!cevap)
        return std::nullopt;
    const QString ad = cevap->trimmed();
    if (ad.isEmpty() || (listeId != 0 && ad == listeAdi.trimmed()))
        return std::nullopt;
    std::optional<int> bulunan;
    try {
        bulunan = CalmaListesiDeposu::adaGoreBul(ad);
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return std::nullopt;
    }
    if (!bulunan)
        return CalmaListeleri::KayitHedefi { 0, ad, true };
    const auto soru
        = prompts_.message(u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Uyarı"_s);
    if (soru != Prompts::Yes)
        return std::nullopt;
    return CalmaListeleri::KayitHedefi { *bulunan, ad, true };
}

// Writes the header of the playlist the queue goes into; `devamet` true when written.
void MuzikCalar::kaydet(int index, bool& devamet, const CalmaListeleri::Baslangic& bas)
{
    devamet = false;
    auto hedef = kayitHedefi(index, bas.listeId, bas.listeAdi);
    if (!hedef)
        return;
    try {
        CalmaListeleri::baslikKaydet(*hedef);
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return;
    }
    // A queue replaced meanwhile (break music) stays its own; a playlist named in the
    // question is the active one.
    if (listeler_.kuyrukGosteriyor(bas))
        listeler_.kuyrukKaydedildi(*hedef, {});
    if (hedef->adSoruldu)
        aktifListeYap(hedef->id, hedef->ad);
    devamet = true;
}

bool MuzikCalar::bekleyenleriKaydet()
{
    bool hepsi = true;
    const QList<int> kimler = listeler_.bekleyenListeler();
    for (const int listeId : kimler) {
        const CalmaListeleri::Kuyruk* it = listeler_.bekleyen(listeId);
        if (!it)
            continue;
        // A queue that named no playlist asks for a name, as "Listeyi Farklı Kaydet" does.
        // (A copy of the name: the question runs the event loop, which may change what is kept.)
        const QString ad = it->listeAdi;
        auto hedef = kayitHedefi(0, listeId, ad);
        // The name question let the bell engine run: a load may have brought the kept changes
        // back into the queue, which saves them itself.
        if (!listeler_.bekleyen(listeId))
            continue;
        if (!hedef) {
            hepsi = false;
            continue;
        }
        try {
            // As a save of the queue would have done: the named playlist is the active one.
            if (listeler_.bekleyeniKaydet(listeId, *hedef) && hedef->adSoruldu)
                aktifListeYap(hedef->id, hedef->ad);
        } catch (const DbError& e) {
            dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
            hepsi = false;
        }
    }
    listeler_.degisiklikIsaretle(listeler_.kuyrukDegisik());
    return hepsi;
}

void MuzikCalar::cmdSave_Click(int index)
{
    if (index == 0 && listeler_.bekleyenVar()) {
        // Changes kept from a queue that a break broadcast replaced go into their own
        // playlists; the queue shown is saved too when it has changes of its own.
        bekleyenleriKaydet();
        if (!listeler_.kuyrukDegisik()) {
            calmaListeleriYukle();
            return;
        }
    }
    if (kuyruk_.bos()) {
        prompts_.message(u"Listede Müzik Yok"_s, Prompts::Icon::Information, Prompts::Buttons::Ok, programBasligi());
        return;
    }
    const CalmaListeleri::Baslangic bas = listeler_.baslangic();
    auto hedef = kayitHedefi(index, bas.listeId, bas.listeAdi);
    if (!hedef)
        return;
    // The name and overwrite questions let the bell engine run. When it replaced the queue
    // meanwhile, the tracks saved are those the save began on: the changes kept for that
    // playlist, or the tracks the queue held then.
    const bool gosteriyor = listeler_.kuyrukGosteriyor(bas);
    const CalmaListeleri::Kuyruk* kayitli = gosteriyor ? nullptr : listeler_.bekleyen(bas.listeId);
    const QVector<Parca> parcalar = gosteriyor ? kuyruk_.parcalar() : (kayitli ? kayitli->parcalar : bas.parcalar);
    const QSet<int> korunacaklar
        = gosteriyor ? listeler_.hataylaCikanlar() : (kayitli ? kayitli->hataylaCikanlar : bas.hataylaCikanlar);
    const int kaynakId = gosteriyor ? listeler_.kuyrukListeId() : bas.listeId;
    if (parcalar.isEmpty()) {
        prompts_.message(u"Listede Müzik Yok"_s, Prompts::Icon::Information, Prompts::Buttons::Ok, programBasligi());
        return;
    }
    QVector<int> kimlikler;
    try {
        kimlikler = CalmaListeleri::kaydet(*hedef, b_.calmaListeId, parcalar, kaynakId, korunacaklar);
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return;
    }
    if (gosteriyor)
        listeler_.kuyrukKaydedildi(*hedef, kimlikler);
    else
        listeler_.bekleyeniBirak(bas.listeId); // the queue shown (break music) and its own changes stay
    if (hedef->adSoruldu)
        aktifListeYap(hedef->id, hedef->ad);
    if (gosteriyor)
        emit kuyrukDegisti();
    // The lists show the playlists again. The settings page keeps its broadcast choice by
    // its ID and is not reloaded: what is typed there and not yet saved stays.
    calmaListeleriYukle();
}

void MuzikCalar::yeniListe()
{
    const CalmaListeleri::Baslangic bas = listeler_.baslangic();
    bool devamet = false;
    kaydet(1, devamet, bas);
    if (!devamet)
        return;
    calmaListeleriYukle();
    // A queue replaced during the name question (break music) is not replaced again: the
    // new playlist is the active one and shows at its next load.
    if (listeler_.kuyrukGosteriyor(bas))
        muzikleriYukle(b_.calmaListeId);
}

void MuzikCalar::listeAdDegistir()
{
    const auto secilen = listeler_.seciliListe();
    if (!secilen)
        return;
    const auto [eskiAd, id] = *secilen;
    const auto cevap = prompts_.input(u"Yeni Liste Adını Giriniz:"_s, u"Çalma Listesini Yeniden Adlandır"_s, eskiAd);
    if (!cevap)
        return;
    const QString yeni = cevap->trimmed();
    if (yeni.isEmpty() || yeni == eskiAd)
        return;
    try {
        if (!listeler_.yenidenAdlandir(id, yeni)) {
            beklenmeyenHata(prompts_);
            return;
        }
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesinin adı değiştirilemedi."_s, e);
        return;
    }
    if (id == b_.calmaListeId) {
        // The active playlist's name is what a later "Listeyi Kaydet" writes back.
        b_.calmaListeAdi = yeni;
        aktifListeyiGoster();
    }
    emit calmaListeleriDegisti();
    emit durumDegisti();
}

void MuzikCalar::listeSil()
{
    const auto secilen = listeler_.seciliListe();
    if (!secilen) {
        prompts_.message(u"Lütfen Önce Silinecek Çama Listesini Seçiniz"_s, Prompts::Icon::Critical,
            Prompts::Buttons::Ok, u"Hata"_s);
        return;
    }
    const int id = secilen->second;
    const bool aktif = id == b_.calmaListeId;
    const auto cevap
        = prompts_.message((aktif ? u"Aktif"_s : u"Bu"_s) + u" Çalma Listesini Silmek İstediğinize Emin misiniz?"_s,
            Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Kayıt Sil"_s);
    if (cevap != Prompts::Yes)
        return;
    try {
        // The queue that showed the deleted playlist empties (a playing track goes on).
        if (listeler_.sil(id)) {
            kutu_.duzenlemeyiBitir();
            emit kuyrukDegisti();
        }
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi silinemedi."_s, e);
        return;
    }
    if (aktif) {
        b_.calmaListeId = 0;
        b_.calmaListeAdi.clear();
        ayarkaydet();
    }
    aktifListeyiGoster();
    emit calmaListeleriDegisti();
    if (listeler_.listeler().size() == 1) {
        lstPlay_Click(0);
        listeYukle();
    } else {
        lstPlay_Click(-1);
    }
}

void MuzikCalar::lstPlay_Click(int index)
{
    listeler_.sec(index);
    listeTuslari_ = listeler_.secili() >= 0;
    emit durumDegisti();
}

void MuzikCalar::lstPlay_DblClick()
{
    if (listeler_.listeler().isEmpty())
        return;
    listeYukle();
    barPlay_ButtonClick(u"play"_s);
}

void MuzikCalar::tbarZilLst_ButtonClick(const QString& key)
{
    if (key == u"yukle")
        listeYukle();
    else if (key == u"lstRename")
        listeAdDegistir();
    else if (key == u"sil")
        listeSil();
    else if (key == u"yeni")
        yeniListe();
}

} // namespace dorvale

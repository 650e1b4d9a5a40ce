// The playlists: loading one into the queue, the changes kept for a playlist the queue no
// longer shows, saving, naming, renaming and deleting.

#include "muzikcalar.hpp"

#include "baglam.hpp"
#include "calmalistesideposu.hpp"
#include "database.hpp"
#include "mediaplayer.hpp"
#include "parcasecimi.hpp"
#include "prompts.hpp"
#include "yardimci.hpp"

using namespace Qt::StringLiterals;

namespace dorvale {

void MuzikCalar::calmaListeleriYukle()
{
    try {
        lstPlay_ = CalmaListesiDeposu::listeler();
    } catch (const DbError& e) {
        lstPlay_.clear();
        dbHatasi(u"Çalma listeleri okunamadı."_s, e);
    }
    lstPlaySecili_ = -1;
    emit calmaListeleriDegisti();
    emit durumDegisti();
}

void MuzikCalar::muzikleriYukle(qint16 listeId)
{
    const int onceki = kuyruk_.secili();
    if (kuyrukDegisik() && listeId == kuyrukListeId_) {
        // The queue already holds this playlist, with changes not yet saved: they stay (a
        // break broadcast of the playlist being edited plays it as it is shown).
        yuklemeSecimi(onceki);
        emit kuyrukDegisti();
        enable(!kuyruk_.bos());
        return;
    }
    QVector<Parca> parcalar;
    QSet<int> hataylaCikanlar;
    std::optional<BekleyenKuyruk> geri = bekleyenler_.al(listeId);
    const bool geriGeliyor = geri.has_value();
    if (geriGeliyor) {
        // The changes kept for this playlist come back into the queue, still unsaved.
        parcalar = std::move(geri->parcalar);
        hataylaCikanlar = geri->hataylaCikanlar;
    } else {
        try {
            parcalar = CalmaListesiDeposu::parcalar(listeId);
        } catch (const DbError& e) {
            // The queue stays as it was.
            dbHatasi(u"Çalma listesinin parçaları okunamadı."_s, e);
            return;
        }
    }
    if (kuyrukDegisik()) {
        // The queue's unsaved changes are kept for the playlist they were made on; the flag
        // stays set, so the hide and exit questions still offer to save them.
        bekleyenler_.sakla({ kuyrukListeId_, kuyrukListeAdi_, kuyruk_.parcalar(), hataylaCikanlar_ });
    }
    oynatici_.kuyrukYukle(std::move(parcalar));
    kuyrukYenilendi();
    // An edit begun on a track of the replaced queue ends: "Değiştir" would put the file in
    // the place of another playlist's track.
    kutu_.duzenlemeyiBitir();
    hataylaCikanlar_ = hataylaCikanlar;
    kuyrukListesiniAyarla(listeId);
    degisiklikIsaretle(geriGeliyor);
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

bool MuzikCalar::kuyrukDegisik() const
{
    return kuyrukDegisik_ && calmaListesiDegisti_;
}

void MuzikCalar::degisiklikIsaretle(bool kuyrukDegisik)
{
    kuyrukDegisik_ = kuyrukDegisik;
    calmaListesiDegisti_ = kuyrukDegisik_ || !bekleyenler_.bos();
}

QStringList MuzikCalar::degisenListeler() const
{
    QStringList adlar;
    if (kuyrukDegisik())
        adlar << kuyrukListeAdi_;
    adlar << bekleyenler_.adlar();
    return adlar;
}

QList<int> MuzikCalar::bekleyenListeler() const
{
    return bekleyenler_.listeler();
}

void MuzikCalar::kuyrukListesiniAyarla(int listeId)
{
    kuyrukListeId_ = 0;
    kuyrukListeAdi_.clear();
    if (listeId == 0)
        return;
    for (const auto& [ad, id] : std::as_const(lstPlay_))
        if (id == listeId) {
            kuyrukListeId_ = id;
            kuyrukListeAdi_ = ad;
            return;
        }
    try {
        if (const auto ad = CalmaListesiDeposu::ad(listeId)) {
            kuyrukListeId_ = listeId;
            kuyrukListeAdi_ = *ad;
        }
    } catch (const DbError&) {
        // Without its name the queue names no playlist: a save then asks for one.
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
    if (lstPlay_.isEmpty())
        enable(false);
    if (lstPlay_.isEmpty() || lstPlaySecili_ < 0 || lstPlaySecili_ >= lstPlay_.size())
        return;
    const auto [ad, id] = lstPlay_.at(lstPlaySecili_);
    // Loading ends the music whatever it is doing (playing, paused, between two tracks), as
    // "Durdur" does: the player reports Stopped, so the sound gate closes when nothing else
    // plays, and the break broadcast is over: music started after it is the user's own,
    // without the break's fades.
    oynatici_.yayiniBitir();
    b_.calmaListeId = static_cast<qint16>(id);
    b_.calmaListeAdi = ad;
    aktifListeyiGoster();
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

std::optional<MuzikCalar::KayitHedefi> MuzikCalar::kayitHedefi(int index, int listeId, const QString& listeAdi)
{
    // "Listeyi Kaydet" writes into the playlist the tracks come from; without one it asks a name.
    if (index != 1 && listeId != 0)
        return KayitHedefi { listeId, listeAdi.trimmed(), false };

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
        return KayitHedefi { 0, ad, true };
    const auto soru
        = prompts_.message(u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Uyarı"_s);
    if (soru != Prompts::Yes)
        return std::nullopt;
    return KayitHedefi { *bulunan, ad, true };
}

void MuzikCalar::hedefiUygula(const KayitHedefi& hedef)
{
    degisiklikIsaretle(false);
    if (hedef.adSoruldu) {
        // A playlist named in the question becomes the active one and the queue's.
        b_.calmaListeId = static_cast<qint16>(hedef.id);
        b_.calmaListeAdi = hedef.ad;
        if (kuyrukListeId_ != hedef.id)
            hataylaCikanlar_.clear();
        kuyrukListeId_ = hedef.id;
        kuyrukListeAdi_ = hedef.ad;
        aktifListeyiGoster();
    }
}

void MuzikCalar::kaydet(int index, bool& devamet)
{
    kaydet(index, devamet, baslangic());
}

void MuzikCalar::kaydet(int index, bool& devamet, const Baslangic& bas)
{
    devamet = false;
    auto hedef = kayitHedefi(index, bas.listeId, bas.listeAdi);
    if (!hedef)
        return;
    try {
        Islem islem;
        hedef->id = CalmaListesiDeposu::baslikYaz(hedef->id, hedef->ad);
        islem.commit();
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return;
    }
    if (kuyrukGosteriyor(bas))
        hedefiUygula(*hedef);
    else if (hedef->adSoruldu)
        aktifListeYap(hedef->id, hedef->ad); // the queue shown (break music) stays its own
    devamet = true;
}

bool MuzikCalar::bekleyenleriKaydet()
{
    bool hepsi = true;
    const QList<int> kimler = bekleyenler_.listeler();
    for (const int listeId : kimler) {
        const BekleyenKuyruk* it = bekleyenler_.bul(listeId);
        if (!it)
            continue;
        // A queue that named no playlist asks for a name, as "Listeyi Farklı Kaydet" does.
        // (A copy of the name: the question runs the event loop, which may change what is kept.)
        const QString ad = it->listeAdi;
        auto hedef = kayitHedefi(0, listeId, ad);
        // The name question let the bell engine run: the kept changes are looked up again
        // (a load may have brought them back into the queue, which saves them itself).
        it = bekleyenler_.bul(listeId);
        if (!it)
            continue;
        if (!hedef) {
            hepsi = false;
            continue;
        }
        const BekleyenKuyruk k = *it;
        if (k.parcalar.isEmpty()) {
            // An emptied queue is never written over its playlist's tracks (its own save says
            // "Listede Müzik Yok"): its removals are stored already, a clear changes no row.
            bekleyenler_.birak(listeId);
            continue;
        }
        try {
            Islem islem;
            hedef->id = CalmaListesiDeposu::baslikYaz(hedef->id, hedef->ad);
            if (hedef->adSoruldu)
                CalmaListesiDeposu::calmaIdYaz(hedef->id);
            CalmaListesiDeposu::parcalariKaydet(
                hedef->id, k.parcalar, hedef->id == k.listeId ? k.hataylaCikanlar : QSet<int> {});
            islem.commit();
        } catch (const DbError& e) {
            dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
            hepsi = false;
            continue;
        }
        bekleyenler_.birak(listeId);
        if (hedef->adSoruldu) // as a save of the queue would have done: the named playlist is the active one
            aktifListeYap(hedef->id, hedef->ad);
    }
    degisiklikIsaretle(kuyrukDegisik());
    return hepsi;
}

void MuzikCalar::cmdSave_Click(int index)
{
    if (index == 0 && !bekleyenler_.bos()) {
        // Changes kept from a queue that a break broadcast replaced go into their own
        // playlists; the queue shown is saved too when it has changes of its own.
        bekleyenleriKaydet();
        if (!kuyrukDegisik()) {
            calmaListeleriYukle();
            return;
        }
    }
    if (kuyruk_.bos()) {
        prompts_.message(u"Listede Müzik Yok"_s, Prompts::Icon::Information, Prompts::Buttons::Ok, programBasligi());
        return;
    }
    const Baslangic bas = baslangic();
    auto hedef = kayitHedefi(index, bas.listeId, bas.listeAdi);
    if (!hedef)
        return;
    // The name and overwrite questions let the bell engine run. When it replaced the queue
    // meanwhile, the tracks saved are those the save began on: the changes kept for that
    // playlist, or the tracks the queue held then.
    const bool gosteriyor = kuyrukGosteriyor(bas);
    const BekleyenKuyruk* kayitli = gosteriyor ? nullptr : bekleyen(bas, false);
    const QVector<Parca> parcalar = gosteriyor ? kuyruk_.parcalar() : (kayitli ? kayitli->parcalar : bas.parcalar);
    const QSet<int> korunacaklar
        = gosteriyor ? hataylaCikanlar_ : (kayitli ? kayitli->hataylaCikanlar : bas.hataylaCikanlar);
    const int kaynakId = gosteriyor ? kuyrukListeId_ : bas.listeId;
    if (parcalar.isEmpty()) {
        prompts_.message(u"Listede Müzik Yok"_s, Prompts::Icon::Information, Prompts::Buttons::Ok, programBasligi());
        return;
    }
    // The header, the active playlist and the tracks land together or not at all. The
    // active playlist changes only to a playlist named in the question.
    QVector<int> kimlikler;
    try {
        Islem islem;
        hedef->id = CalmaListesiDeposu::baslikYaz(hedef->id, hedef->ad);
        CalmaListesiDeposu::calmaIdYaz(hedef->adSoruldu ? hedef->id : b_.calmaListeId);
        kimlikler = CalmaListesiDeposu::parcalariKaydet(
            hedef->id, parcalar, hedef->id == kaynakId ? korunacaklar : QSet<int> {});
        islem.commit();
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi kaydedilemedi."_s, e);
        return;
    }
    if (!gosteriyor) {
        // The queue shown (break music) and its own changes stay as they are.
        bekleyenler_.birak(bas.listeId);
        degisiklikIsaretle(kuyrukDegisik());
        if (hedef->adSoruldu)
            aktifListeYap(hedef->id, hedef->ad);
        calmaListeleriYukle();
        return;
    }
    hedefiUygula(*hedef);
    // The queue's tracks are now the saved playlist's rows: a removal acts on that playlist.
    oynatici_.kimlikleriAta(kimlikler);
    emit kuyrukDegisti();
    // The lists show the playlists again. The settings page keeps its broadcast choice by
    // its ID and is not reloaded: what is typed there and not yet saved stays.
    calmaListeleriYukle();
}

void MuzikCalar::yeniListe()
{
    const Baslangic bas = baslangic();
    bool devamet = false;
    kaydet(1, devamet, bas);
    if (!devamet)
        return;
    calmaListeleriYukle();
    // A queue replaced during the name question (break music) is not replaced again: the
    // new playlist is the active one and shows at its next load.
    if (kuyrukGosteriyor(bas))
        muzikleriYukle(b_.calmaListeId);
}

void MuzikCalar::listeAdDegistir()
{
    if (lstPlaySecili_ < 0 || lstPlaySecili_ >= lstPlay_.size())
        return;
    const auto [eskiAd, id] = lstPlay_.at(lstPlaySecili_);
    const auto cevap = prompts_.input(u"Yeni Liste Adını Giriniz:"_s, u"Çalma Listesini Yeniden Adlandır"_s, eskiAd);
    if (!cevap)
        return;
    const QString yeni = cevap->trimmed();
    if (yeni.isEmpty() || yeni == eskiAd)
        return;
    try {
        if (!CalmaListesiDeposu::yenidenAdlandir(id, yeni)) {
            beklenmeyenHata(prompts_);
            return;
        }
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesinin adı değiştirilemedi."_s, e);
        return;
    }
    lstPlay_[lstPlaySecili_].first = yeni;
    if (id == kuyrukListeId_)
        kuyrukListeAdi_ = yeni;
    bekleyenler_.adDegisti(id, yeni);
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
    if (lstPlaySecili_ < 0 || lstPlaySecili_ >= lstPlay_.size()) {
        prompts_.message(u"Lütfen Önce Silinecek Çama Listesini Seçiniz"_s, Prompts::Icon::Critical,
            Prompts::Buttons::Ok, u"Hata"_s);
        return;
    }
    const int i = lstPlaySecili_;
    const int id = lstPlay_.at(i).second;
    const bool aktif = id == b_.calmaListeId;
    const auto cevap
        = prompts_.message((aktif ? u"Aktif"_s : u"Bu"_s) + u" Çalma Listesini Silmek İstediğinize Emin misiniz?"_s,
            Prompts::Icon::Critical, Prompts::Buttons::YesNo, u"Kayıt Sil"_s);
    if (cevap != Prompts::Yes)
        return;
    try {
        CalmaListesiDeposu::sil(id);
    } catch (const DbError& e) {
        dbHatasi(u"Çalma listesi silinemedi."_s, e);
        return;
    }
    if (id == kuyrukListeId_) {
        // The queue showed the deleted playlist: it empties (a playing track goes on).
        oynatici_.kuyrukYukle({});
        kuyrukYenilendi();
        kutu_.duzenlemeyiBitir();
        kuyrukListeId_ = 0;
        kuyrukListeAdi_.clear();
        hataylaCikanlar_.clear();
        degisiklikIsaretle(false);
        emit kuyrukDegisti();
    }
    // The changes kept for the deleted playlist go with it.
    bekleyenler_.birak(id);
    degisiklikIsaretle(kuyrukDegisik());
    if (aktif) {
        b_.calmaListeId = 0;
        b_.calmaListeAdi.clear();
        ayarkaydet();
    }
    aktifListeyiGoster();
    lstPlay_.removeAt(i);
    lstPlaySecili_ = -1;
    emit calmaListeleriDegisti();
    if (lstPlay_.size() == 1) {
        lstPlay_Click(0);
        listeYukle();
    } else {
        lstPlay_Click(-1);
    }
}

void MuzikCalar::lstPlay_Click(int index)
{
    lstPlaySecili_ = (index >= 0 && index < lstPlay_.size()) ? index : -1;
    listeTuslari_ = lstPlaySecili_ >= 0;
    emit durumDegisti();
}

void MuzikCalar::lstPlay_DblClick()
{
    if (lstPlay_.isEmpty())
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

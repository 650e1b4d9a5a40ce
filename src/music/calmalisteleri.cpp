// The playlists: the stored ones, the one the queue holds, the changes kept for a playlist
// the queue no longer shows, and the store's steps.

#include "calmalisteleri.hpp"

#include "calmalistesideposu.hpp"
#include "database.hpp"
#include "muzikoynatici.hpp"

namespace dorvale {

CalmaListeleri::CalmaListeleri(MuzikOynatici& oynatici)
    : oynatici_(oynatici)
    , kuyruk_(std::as_const(oynatici).kuyruk())
{ }

int CalmaListeleri::parcaBul(const QVector<Parca>& l, int i, const Parca& p)
{
    if (i >= 0 && i < l.size() && l.at(i) == p)
        return i;
    return static_cast<int>(l.indexOf(p));
}

// ---------------------------------------------------------------- the stored playlists

void CalmaListeleri::listeleriOku()
{
    secili_ = -1;
    listeler_.clear();
    listeler_ = CalmaListesiDeposu::listeler();
}

void CalmaListeleri::sec(int index)
{
    secili_ = (index >= 0 && index < listeler_.size()) ? index : -1;
}

std::optional<QPair<QString, int>> CalmaListeleri::seciliListe() const
{
    if (secili_ < 0 || secili_ >= listeler_.size())
        return std::nullopt;
    return listeler_.at(secili_);
}

// ---------------------------------------------------------------- the playlist the queue holds

bool CalmaListeleri::yukle(int listeId)
{
    if (kuyrukDegisik() && listeId == kuyrukListeId_)
        return false;
    QVector<Parca> parcalar;
    QSet<int> hataylaCikanlar;
    std::optional<Kuyruk> geri = bekleyenler_.al(listeId);
    const bool geriGeliyor = geri.has_value();
    if (geriGeliyor) {
        parcalar = std::move(geri->parcalar);
        hataylaCikanlar = geri->hataylaCikanlar;
    } else {
        parcalar = CalmaListesiDeposu::parcalar(listeId);
    }
    if (kuyrukDegisik()) {
        // The queue's unsaved changes are kept for the playlist they were made on; the flag
        // stays set, so the hide and exit questions still offer to save them.
        bekleyenler_.sakla({ kuyrukListeId_, kuyrukListeAdi_, kuyruk_.parcalar(), hataylaCikanlar_ });
    }
    oynatici_.kuyrukYukle(std::move(parcalar));
    kuyrukYenilendi();
    hataylaCikanlar_ = hataylaCikanlar;
    kuyrukListesiniAyarla(listeId);
    degisiklikIsaretle(geriGeliyor);
    return true;
}

void CalmaListeleri::kuyrukListesiniAyarla(int listeId)
{
    kuyrukListeId_ = 0;
    kuyrukListeAdi_.clear();
    if (listeId == 0)
        return;
    for (const auto& [ad, id] : std::as_const(listeler_))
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

void CalmaListeleri::kuyruguBosalt()
{
    oynatici_.kuyrukYukle({});
    kuyrukYenilendi();
}

void CalmaListeleri::parcaKaldir(int i, bool kullanici)
{
    const int id = kuyruk_.parca(i).id;
    if (id != 0 && kuyrukListeId_ != 0) {
        if (kullanici) // only a row of the playlist shown; a failed delete does not keep the track in the queue
            CalmaListesiDeposu::parcaSil(id, kuyrukListeId_);
        else
            hataylaCikanlar_.insert(id);
    }
    oynatici_.parcaKaldir(i);
    // A track that could not be played is no change of the user's.
    if (kullanici)
        degisiklikIsaretle(true);
}

// ---------------------------------------------------------------- unsaved changes

void CalmaListeleri::degisiklikIsaretle(bool kuyrukDegisik)
{
    kuyrukDegisik_ = kuyrukDegisik;
    degisti_ = kuyrukDegisik_ || !bekleyenler_.bos();
}

QStringList CalmaListeleri::degisenListeler() const
{
    QStringList adlar;
    if (kuyrukDegisik())
        adlar << kuyrukListeAdi_;
    adlar << bekleyenler_.adlar();
    return adlar;
}

void CalmaListeleri::bekleyeniBirak(int listeId)
{
    bekleyenler_.birak(listeId);
    degisiklikIsaretle(kuyrukDegisik());
}

// ---------------------------------------------------------------- steps that began before a box

CalmaListeleri::Baslangic CalmaListeleri::baslangic() const
{
    return { kuyrukListeId_, kuyrukListeAdi_, yuklemeSayaci_, kuyruk_.parcalar(), hataylaCikanlar_ };
}

bool CalmaListeleri::kuyrukGosteriyor(const Baslangic& bas) const
{
    return bas.yukleme == yuklemeSayaci_ || bas.listeId == kuyrukListeId_;
}

CalmaListeleri::Kuyruk& CalmaListeleri::bekleyenYap(const Baslangic& bas)
{
    if (Kuyruk* k = bekleyenler_.bul(bas.listeId))
        return *k;
    // The queue had no changes when it was replaced, so the step found the playlist's
    // stored tracks.
    return bekleyenler_.sakla({ bas.listeId, bas.listeAdi, bas.parcalar, bas.hataylaCikanlar });
}

void CalmaListeleri::baslangicaEkle(
    const Baslangic& bas, const QVector<Parca>& yeni, const std::optional<QPair<int, Parca>>& yerine)
{
    Kuyruk& k = bekleyenYap(bas);
    int i = yerine ? parcaBul(k.parcalar, yerine->first, yerine->second) : -1;
    for (const Parca& p : yeni) {
        if (i >= 0) {
            // The edited track keeps its row: a save rewrites it.
            k.parcalar[i].adi = p.adi;
            k.parcalar[i].yol = p.yol;
            i = -1;
        } else {
            k.parcalar.append(p);
        }
    }
    // Offered by the hide and exit questions and written by "Listeyi Kaydet".
    degisiklikIsaretle(kuyrukDegisik());
}

void CalmaListeleri::baslangictanKaldir(const Baslangic& bas, int i, const Parca& parca)
{
    if (parca.id != 0 && bas.listeId != 0)
        CalmaListesiDeposu::parcaSil(parca.id, bas.listeId);
    if (Kuyruk* k = bekleyenler_.bul(bas.listeId)) {
        const int j = parcaBul(k->parcalar, i, parca);
        if (j >= 0)
            k->parcalar.removeAt(j);
    }
}

// ---------------------------------------------------------------- saves

void CalmaListeleri::baslikKaydet(KayitHedefi& hedef)
{
    Islem islem;
    hedef.id = CalmaListesiDeposu::baslikYaz(hedef.id, hedef.ad);
    islem.commit();
}

QVector<int> CalmaListeleri::kaydet(
    KayitHedefi& hedef, int aktifId, const QVector<Parca>& parcalar, int kaynakId, const QSet<int>& korunacaklar)
{
    // The header, the active playlist and the tracks land together or not at all. The
    // active playlist changes only to a playlist named in the question.
    Islem islem;
    hedef.id = CalmaListesiDeposu::baslikYaz(hedef.id, hedef.ad);
    CalmaListesiDeposu::calmaIdYaz(hedef.adSoruldu ? hedef.id : aktifId);
    QVector<int> kimlikler
        = CalmaListesiDeposu::parcalariKaydet(hedef.id, parcalar, hedef.id == kaynakId ? korunacaklar : QSet<int> {});
    islem.commit();
    return kimlikler;
}

void CalmaListeleri::kuyrukKaydedildi(const KayitHedefi& hedef, const QVector<int>& kimlikler)
{
    degisiklikIsaretle(false);
    if (hedef.adSoruldu) {
        // A playlist named in the question becomes the queue's.
        if (kuyrukListeId_ != hedef.id)
            hataylaCikanlar_.clear();
        kuyrukListeId_ = hedef.id;
        kuyrukListeAdi_ = hedef.ad;
    }
    // The queue's tracks are now the saved playlist's rows: a removal acts on that playlist.
    oynatici_.kimlikleriAta(kimlikler);
}

bool CalmaListeleri::bekleyeniKaydet(int listeId, KayitHedefi& hedef)
{
    const Kuyruk* it = bekleyenler_.bul(listeId);
    if (!it)
        return false;
    const Kuyruk k = *it;
    if (!k.parcalar.isEmpty()) {
        Islem islem;
        hedef.id = CalmaListesiDeposu::baslikYaz(hedef.id, hedef.ad);
        if (hedef.adSoruldu)
            CalmaListesiDeposu::calmaIdYaz(hedef.id);
        CalmaListesiDeposu::parcalariKaydet(
            hedef.id, k.parcalar, hedef.id == k.listeId ? k.hataylaCikanlar : QSet<int> {});
        islem.commit();
    }
    bekleyeniBirak(listeId);
    return !k.parcalar.isEmpty();
}

// ---------------------------------------------------------------- names and deletions

bool CalmaListeleri::yenidenAdlandir(int id, const QString& ad)
{
    if (!CalmaListesiDeposu::yenidenAdlandir(id, ad))
        return false;
    for (auto& l : listeler_)
        if (l.second == id)
            l.first = ad;
    if (id == kuyrukListeId_)
        kuyrukListeAdi_ = ad;
    bekleyenler_.adDegisti(id, ad);
    return true;
}

bool CalmaListeleri::sil(int id)
{
    CalmaListesiDeposu::sil(id);
    bool bosaldi = false;
    if (id == kuyrukListeId_) {
        kuyruguBosalt();
        kuyrukListeId_ = 0;
        kuyrukListeAdi_.clear();
        hataylaCikanlar_.clear();
        degisiklikIsaretle(false);
        bosaldi = true;
    }
    bekleyeniBirak(id);
    listeler_.removeIf([id](const QPair<QString, int>& l) { return l.second == id; });
    secili_ = -1;
    return bosaldi;
}

} // namespace dorvale

#include "tamyukleme.hpp"

#include "baglam.hpp"
#include "database.hpp"
#include "prompts.hpp"
#include "schema.hpp"
#include "servisler.hpp"
#include "yardimci.hpp"

#include <optional>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {
// The name of the `listeler` row `id`, or nullopt when there is not exactly one such row.
std::optional<QString> listeAdi(qint16 id)
{
    Recordset r;
    adoBagla(r, u"select * from listeler where ID=?"_s, { int(id) });
    if (r.recordCount() != 1)
        return std::nullopt;
    return r.field(0, u"listeAdi"_s).toString();
}

// The name of timetable `id` when it may ring (it is there and not deleted).
std::optional<QString> cizelgeAdi(qint16 id)
{
    Recordset r;
    adoBagla(r, u"select listeAdi from listeler where ID=? and "_s + canliCizelgeKosulu(), { int(id) });
    if (r.recordCount() != 1)
        return std::nullopt;
    return r.field(0, u"listeAdi"_s).toString();
}
} // namespace

TamYukleme::TamYukleme(Baglam& baglam, Prompts& prompts, CizelgeServisi& cizelge, MuzikServisi& muzik, Baglantilar b)
    : baglam_(baglam)
    , prompts_(prompts)
    , cizelge_(cizelge)
    , muzik_(muzik)
    , b_(std::move(b))
{ }

QString TamYukleme::yuzdeMetni(int deger, int azami)
{
    const qint64 yuzde = azami > 0 ? qint64(deger) * 100 / azami : 0;
    return u"Ayarlarınız Yükleniyor.Lütfen bekleyiniz(%"_s + QString::number(yuzde) + u")"_s;
}

void TamYukleme::alanlar()
{
    if (b_.cerceveGoster)
        b_.cerceveGoster(true);

    muzik_.calmaListeleriYukle();
    if (b_.ayarYukle)
        b_.ayarYukle();

    // Active playlist: a missing row is reported once and forgotten, so the next reload
    // does not complain again.
    if (baglam_.calmaListeId != 0) {
        if (const auto ad = listeAdi(baglam_.calmaListeId)) {
            baglam_.calmaListeAdi = *ad;
        } else {
            listeYok(u"etkin çalma listesi"_s, baglam_.calmaListeId);
            baglam_.calmaListeId = 0;
            muzik_.ayarkaydet();
        }
        muzik_.listeYukle();
    }

    // Active timetable: start times and grid, caption, closed hours.
    bool cizelgeTamam = true;
    if (baglam_.dersListeId != 0) {
        if (const auto ad = cizelgeAdi(baglam_.dersListeId)) {
            baglam_.dersListeAdi = *ad;
            cizelge_.cizelgeYukle();
        } else {
            cizelgeSecilmedi();
            cizelgeTamam = false;
        }
    }
    if (cizelgeTamam) {
        if (b_.baslikAyarla)
            b_.baslikAyarla(u"Vantoro Dorvale"_s + u"["_s + baglam_.ayar.kurumAdi + u"]-"_s + baglam_.dersListeAdi);
        kapaliSaatler();
    }

    // Active break-length list.
    if (baglam_.tenefusListeId != 0) {
        if (const auto ad = listeAdi(baglam_.tenefusListeId)) {
            baglam_.tenefusListeAdi = *ad;
            cizelge_.TenefusAyar();
        } else {
            listeYok(u"etkin tenefüs süreleri listesi"_s, baglam_.tenefusListeId);
        }
    }

    muzik_.muzikleriYukle(baglam_.calmaListeId);

    if (b_.cerceveGoster)
        b_.cerceveGoster(false);
    // The cell editor takes the reloaded text of its cell; its next placement is the first
    // after a reload.
    cizelge_.yuklemeTamamlandi();
    yeniYuklendi = true;
}

void TamYukleme::listeYok(const QString& hangisi, qint16 id)
{
    if (!notErtele_) {
        beklenmeyenHata(prompts_);
        return;
    }
    notErtele_(u"Beklenmeyen bir hata oluştu. Hata oluşumu devam ederse\r\nLütfen Program Yapımcınıza Danışınız"_s,
        u"Ayarlarda kayıtlı "_s + hangisi + u" ("_s + QString::number(id) + u") veritabanında bulunamadı."_s);
}

void TamYukleme::cizelgeSecilmedi()
{
    const int id = baglam_.dersListeId;
    Recordset r;
    adoBagla(r,
        u"select (select count(*) from listeler where listeTipi=? and silindi=0) as canli, "
        "(select count(*) from listeler where ID=? and silindi<>0) as silinmis, "
        "(select count(*) from DersCzlg where listeId=? and silindi=0 and ziltip in (1,2)) as zilleri"_s,
        { static_cast<int>(dersListesi), id, id });
    const int canli = r.field(0, u"canli"_s).toInt();
    const bool silinmis = r.field(0, u"silinmis"_s).toInt() > 0;
    // A deleted timetable keeps its bell rows: none of them rings. A settings save makes a new
    // timetable only where there is none to choose. Bell rows whose timetable lost its record
    // (a file that lost the lists) go on ringing.
    if (silinmis) {
        baglam_.dersListeId = canli > 0 ? -1 : 0;
        baglam_.dersListeAdi.clear();
    }
    const bool caliyor = !silinmis && r.field(0, u"zilleri"_s).toInt() > 0;

    QString metin;
    if (caliyor)
        metin = u"Etkin ders çizelgesinin kaydı veritabanında bulunamadı: ziller kayıtlı saatlerine göre çalmaya "
                u"devam eder."_s;
    else if (canli > 0)
        metin = u"Etkin ders çizelgesi seçili değil: bir çizelge seçilene kadar ders zilleri çalmaz."_s;
    else
        metin = u"Etkin ders çizelgesi yok: bir çizelge kaydedilene kadar ders zilleri çalmaz."_s;
    if (silinmis)
        metin += u"\r\nAyarlarda etkin olarak kayıtlı ders çizelgesi silinmiş."_s;
    else if (!caliyor && canli > 1)
        metin += u"\r\nKayıtlı "_s + QString::number(canli)
            + u" ders çizelgesinden hangisinin etkin olduğu ayarlarda yok; program aralarından birini kendiliğinden "
              u"seçmez."_s;
    else if (!caliyor)
        metin += u"\r\nAyarlarda etkin olarak kayıtlı ders çizelgesi veritabanında bulunamadı."_s;
    if (canli > 0)
        metin += u"\r\nÇizelgeyi \"Zaman Çizelgesi[F6]\" sayfasındaki \"Kayıtlı Ayarlardan Getir\" düğmesiyle "
                 u"(Ctrl+G) seçiniz."_s;
    else if (!caliyor)
        metin += u"\r\n\"Zaman Çizelgesi[F6]\" sayfasında yeni bir çizelge hazırlayıp kaydediniz."_s;
    if (notErtele_)
        notErtele_(metin, QString());
    else
        prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

void TamYukleme::kapaliSaatler()
{
    // One reader of the stored closed hours, the timetable store's own.
    const auto kapalilar = cizelge_.kapaliSaatler(baglam_.dersListeId);
    const int adet = static_cast<int>(kapalilar.size());
    const int azami = adet + 140;
    int deger = 0;
    auto ilerle = [&](const QString& metin) {
        if (b_.ilerleme)
            b_.ilerleme(deger, azami, metin);
    };
    ilerle(yuzdeMetni(deger, azami));

    // Cells closed so far are painted open again, one step of the bar per cell.
    cizelge_.kapalilariAc();
    deger = 140;
    ilerle(yuzdeMetni(deger, azami));

    for (auto& gun : baglam_.acikSaatler)
        gun.fill(true);
    if (adet == 0)
        return;

    for (const auto& [g, k] : kapalilar) {
        // A row outside the grid (weekday 1..7, lesson 1..20) closes nothing.
        if (g >= 1 && g <= 7 && k >= 1 && k <= 20) {
            baglam_.acikSaatler[g][k] = false;
            cizelge_.hucreBoya(false, k, g, 0);
        }
        ++deger;
        ilerle(yuzdeMetni(deger, azami));
    }
    ilerle(u"Yükleme Tamamlandı"_s);
    cizelge_.ararenk(false);
}

} // namespace dorvale

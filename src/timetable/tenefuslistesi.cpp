/*
 * Saves and reads break-length lists. btnKAyit_Click() settles the target through KayitHedefi,
 * asks the user where needed, turns the box texts into minutes and hands them to yaz(), which
 * stores header, settings and rows together. Baglam and the boxes change only after yaz() has
 * returned, so a failed or abandoned save leaves them as they were. Baglam and Prompts are held by
 * reference and must outlive the object.
 */
#include "tenefuslistesi.hpp"

#include "sorgu.hpp"

#include "baglam.hpp"
#include "cizelgedeposu.hpp"
#include "database.hpp"
#include "kayit.hpp"
#include "prompts.hpp"
#include "yardimci.hpp"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dorvale::Sorgu;

namespace dorvale {

TenefusListesi::TenefusListesi(Baglam& baglam, Prompts& prompts)
    : b_(baglam)
    , prompts_(prompts)
{ }

int TenefusListesi::dakika(const QString& kutu)
{
    return std::clamp(sayiOku(kutu.trimmed()), 0, kEnFazlaDakika);
}

bool TenefusListesi::aktifListeVar() const
{
    // The ID is tested first, so the database is not read when no list is active.
    return b_.tenefusListeId > 0 && CizelgeDeposu::listeOku(b_.tenefusListeId, tenefusListesi).has_value();
}

void TenefusListesi::hata(const QString& metin)
{
    prompts_.message(metin, Prompts::Icon::Critical, Prompts::Buttons::Ok, u"Hata"_s);
}

TenefusListesi::Sonuc TenefusListesi::btnKAyit_Click(int index, Kutular& kutular, const QString& aciklama)
{
    const QString hataBasi = u"Tenefüs listesi kaydedilemedi."_s + satirSonu();

    // 1. The target: the active list in place, or a name asked for.
    KayitHedefi::Girdi g;
    // Any index other than 1 counts as 0.
    g.index = index == 1 ? 1 : 0;
    g.aktifId = b_.tenefusListeId;
    g.aktifAd = b_.tenefusListeAdi;
    try {
        g.aktifBaslikVar = aktifListeVar();
    } catch (const DbError& e) {
        hata(hataBasi + QString::fromStdString(e.what()));
        return Sonuc::Hata;
    }
    std::optional<QString> cevap;
    if (KayitHedefi::adSorulur(g))
        cevap = prompts_.input(u"Ayarlarınızı Kaydetmek için bir isim giriniz:"_s, u"Kaydet"_s, b_.tenefusListeAdi);

    KayitHedefi::Sonuc hedef;
    try {
        // The name lookup runs as a callback inside karar(), so its DbError arrives in the catch
        // below and ends the save before anything is written.
        hedef = KayitHedefi::karar(g, cevap, [](const QString& ad) -> std::optional<KayitHedefi::Bulunan> {
            // Every break-length list found by name is overwritten only after the question.
            if (const auto b = CizelgeDeposu::listeBul(ad, tenefusListesi))
                return KayitHedefi::Bulunan { b->id, false };
            return std::nullopt;
        });
    } catch (const DbError& e) {
        hata(hataBasi + QString::fromStdString(e.what()));
        return Sonuc::Hata;
    }
    if (hedef.karar == KayitHedefi::Karar::Iptal)
        return Sonuc::Vazgecildi;
    if (hedef.karar == KayitHedefi::Karar::UzerineSor) {
        const auto c = prompts_.message(
            u"Girmiş olduğunuz ayar adı daha önceden kaydedilmiş. Üzerine kaydetmek istiyormusunuz?"_s,
            Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Uyarı"_s);
        if (c != Prompts::Yes)
            return Sonuc::Vazgecildi;
    }

    // 2.-4. Header, active list and rows, all or nothing.
    Yazim y;
    y.hedef = hedef;
    y.aciklama = aciklama.trimmed();
    // The texts are converted once, and this one array then feeds the database, Baglam and the
    // boxes; that keeps the three equal.
    for (int i = 0; i < kKutuSayisi; ++i)
        y.dakikalar[i] = dakika(kutular[i]);
    qint16 id = 0;
    try {
        id = yaz(y);
    } catch (const DbError& e) {
        hata(hataBasi + QString::fromStdString(e.what()));
        return Sonuc::Hata;
    }

    // A save in place leaves the active ID and name alone. Any other target becomes the active
    // list here, matching what yaz() put into the settings row.
    if (hedef.karar != KayitHedefi::Karar::Yerinde) {
        b_.tenefusListeId = id;
        b_.tenefusListeAdi = hedef.ad;
    }
    // Baglam counts weekdays and breaks from 1, the boxes from 0: box 21 (d 1, k 2) goes to
    // [2][3].
    for (int d = 0; d < 7; ++d)
        for (int k = 0; k < kTenefusSayisi; ++k)
            b_.tenefusSureleri[d + 1][k + 1] = y.dakikalar[d * kTenefusSayisi + k];
    // The boxes now show what was stored, so a typed "300" turns into "255".
    for (int i = 0; i < kKutuSayisi; ++i)
        kutular[i] = QString::number(y.dakikalar[i]);
    return Sonuc::Kaydedildi;
}

void TenefusListesi::uygulaSor(const std::function<void()>& dagit)
{
    const auto c = prompts_.message(u"Yapılan Değişiklikleri Ders Çizelgesine uygulamak istermisiniz"_s,
        Prompts::Icon::Question, Prompts::Buttons::YesNo, u"Vantoro Dorvale"_s);
    // An empty std::function is skipped, because calling one throws std::bad_function_call.
    if (c == Prompts::Yes && dagit)
        dagit();
}

qint16 TenefusListesi::yaz(const Yazim& yazim)
{
    // All statements up to commit() belong to this transaction; an exception on the way leaves the
    // function before the commit.
    Islem islem;
    qint16 id = 0;
    if (yazim.hedef.karar == KayitHedefi::Karar::Yeni) {
        QSqlQuery q = sorgu(u"INSERT INTO listeler (listeAdi, aciklama, listeTipi) VALUES (?, ?, 2)"_s,
            { yazim.hedef.ad, yazim.aciklama });
        const qint64 yeni = q.lastInsertId().toLongLong();
        q.finish();
        // List IDs are handled as qint16, whose largest value is 32767. The throw comes before
        // commit(), so the header just inserted is not committed.
        if (yeni <= 0 || yeni > 32767)
            throw DbError("Liste sayısı sınırına ulaşıldı");
        id = static_cast<qint16>(yeni);
    } else {
        id = yazim.hedef.id;
        sorgu(u"UPDATE listeler SET listeAdi=?, aciklama=?, listeTipi=2 WHERE ID=?"_s,
            { yazim.hedef.ad, yazim.aciklama, id });
    }
    // Done inside the transaction, so the settings row and the list it names are committed
    // together.
    if (yazim.hedef.karar != KayitHedefi::Karar::Yerinde)
        tenefusayarKaydet(id);

    // Existing rows are reused by position, whatever break they held before: with 12 rows, breaks
    // 0 to 11 are updates and 12 to 18 are inserts.
    const auto ids = kimlikler(u"SELECT ID FROM tenefus WHERE listeId=? ORDER BY ID"_s, { id });
    QSqlQuery guncelle = hazirla(
        u"UPDATE tenefus SET listeId=?, tnfsKodu=?, pzt=?, sal=?, car=?, per=?, cum=?, cmt=?, paz=? WHERE ID=?"_s);
    QSqlQuery ekle = hazirla(
        u"INSERT INTO tenefus (listeId, tnfsKodu, pzt, sal, car, per, cum, cmt, paz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (int k = 0; k < kTenefusSayisi; ++k) {
        // The values follow the placeholder order of both statements: list, break, Monday to
        // Sunday. Only the update takes a tenth value, the row's ID.
        QVariantList p { id, k };
        // The array runs down the weekdays, a table row across them: break 2 collects entries 2,
        // 21, 40 and so on up to 116.
        for (int d = 0; d < 7; ++d)
            p << yazim.dakikalar[d * kTenefusSayisi + k];
        if (static_cast<size_t>(k) < ids.size()) {
            p << ids[static_cast<size_t>(k)];
            calistir(guncelle, p);
        } else {
            calistir(ekle, p);
        }
    }
    // Both statements are released before the commit, so neither is still active on the connection
    // at that point.
    guncelle.finish();
    ekle.finish();
    islem.commit();
    return id;
}

std::optional<QString> TenefusListesi::aciklamaOku(qint32 listeId)
{
    QSqlQuery q = sorgu(u"SELECT aciklama FROM listeler WHERE ID=? AND listeTipi=2"_s, { listeId });
    std::optional<QString> r;
    // A list whose description is NULL gives an empty text, which callers can tell from the empty
    // optional of a missing list.
    if (q.next())
        r = q.value(u"aciklama"_s).toString();
    q.finish();
    return r;
}

void TenefusListesi::tenefusayarKaydet(qint32 listeId)
{
    // The settings row with the lowest id is the one used; further rows stay untouched.
    const auto ids = kimlikler(u"SELECT id FROM ayarlar ORDER BY id LIMIT 1"_s, {});
    if (ids.empty())
        sorgu(u"INSERT INTO ayarlar (tenefusayarId) VALUES (?)"_s, { listeId });
    else
        sorgu(u"UPDATE ayarlar SET tenefusayarId=? WHERE id=?"_s, { listeId, ids.front() });
}

} // namespace dorvale

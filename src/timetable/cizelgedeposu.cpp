/*
 * Reads stored timetables into plain structures and writes a whole timetable back, all through the
 * SQL helpers of Sorgu. The loaders check every code against its range and drop rows that fail, so
 * callers can index their tables with what they get. Saving runs in a fixed order inside one
 * transaction: the header gives the list ID, and start times, early bells, lesson bells and cell
 * texts are then written under that ID. Existing rows are overwritten in ID order instead of being
 * deleted, and the loaders rely on that order.
 */
#include "cizelgedeposu.hpp"

#include "sorgu.hpp"

#include "baglam.hpp"
#include "database.hpp"
#include "derszilplani.hpp"

#include <QLocale>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace dorvale::Sorgu;

namespace dorvale {

namespace {

// Monday is index 0 and Sunday index 6. These names are also put straight into UPDATE texts,
// because SQL cannot bind a column name as a parameter; they must stay fixed identifiers.
const std::array<QString, 7> kGunSutunlari { u"pzt"_s, u"sal"_s, u"car"_s, u"per"_s, u"cum"_s, u"cmt"_s, u"paz"_s };

// List IDs travel as qint16, so a larger key would wrap on the cast: 32768 would become -32768. An
// insert that yields no usable ID reads as 0 and is refused too. Inside a save the exception
// leaves before the commit.
qint16 yeniKimlik(const QSqlQuery& q)
{
    const qint64 id = q.lastInsertId().toLongLong();
    if (id <= 0 || id > 32767)
        throw DbError("Liste sayısı sınırına ulaşıldı");
    return static_cast<qint16>(id);
}

// `*deger` is written only when the value converts and lies within both limits, which are
// inclusive; on false the caller's variable keeps what it had.
bool sayiGecerli(const QVariant& v, int enAz, int enFazla, int* deger)
{
    bool ok = false;
    const int n = v.toInt(&ok);
    if (!ok || n < enAz || n > enFazla)
        return false;
    *deger = n;
    return true;
}

} // namespace

bool CizelgeDeposu::adlarEsit(const QString& a, const QString& b)
{
    static const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    return tr.toLower(a.trimmed()) == tr.toLower(b.trimmed());
}

std::optional<CizelgeDeposu::Baslik> CizelgeDeposu::listeOku(qint32 id, int tip)
{
    QSqlQuery q
        = sorgu(u"SELECT ID, listeAdi, listeTipi, silindi FROM listeler WHERE ID=? AND listeTipi=?"_s, { id, tip });
    std::optional<Baslik> r;
    if (q.next())
        r = Baslik { static_cast<qint16>(q.value(u"ID"_s).toInt()), q.value(u"listeAdi"_s).toString(),
            q.value(u"listeTipi"_s).toInt(), q.value(u"silindi"_s).toInt() != 0 };
    q.finish();
    return r;
}

std::optional<KayitHedefi::Bulunan> CizelgeDeposu::listeBul(const QString& ad, int tip)
{
    // The names are compared here and not in the WHERE clause, so that the Turkish rule of
    // adlarEsit applies. With equal names the lowest ID wins. Lists marked removed are found as
    // well, and the caller learns it from the flag.
    QSqlQuery q = sorgu(u"SELECT ID, listeAdi, silindi FROM listeler WHERE listeTipi=? ORDER BY ID"_s, { tip });
    std::optional<KayitHedefi::Bulunan> r;
    while (q.next()) {
        if (adlarEsit(q.value(u"listeAdi"_s).toString(), ad)) {
            r = KayitHedefi::Bulunan { static_cast<qint16>(q.value(u"ID"_s).toInt()),
                q.value(u"silindi"_s).toInt() != 0 };
            break;
        }
    }
    q.finish();
    return r;
}

bool CizelgeDeposu::tenefusListesiVar(qint32 id)
{
    // IDs of zero or below mean no list and cost no query. The header is checked before the rows,
    // so break rows left without a header of the right kind do not count.
    if (id <= 0 || !listeOku(id, tenefusListesi))
        return false;
    QSqlQuery q = sorgu(u"SELECT COUNT(*) FROM tenefus WHERE listeId=?"_s, { id });
    const bool var = q.next() && q.value(0).toInt() > 0;
    q.finish();
    return var;
}

std::vector<QPair<int, int>> CizelgeDeposu::kapaliSaatler(qint32 listeId)
{
    // Each row is one bell, so an hour whose rows of kinds 1 and 2 are both off appears twice in
    // the result. Lesson codes are 1 to 20 in this table, unlike the 0 to 19 of DersTablo.
    std::vector<QPair<int, int>> r;
    QSqlQuery q = sorgu(u"SELECT gunkod, derskod FROM DersCzlg WHERE listeId=? AND ziltip IN (1,2) AND acik=0 "
                        u"AND silindi=0 ORDER BY ID"_s,
        { listeId });
    while (q.next()) {
        int g = 0, d = 0;
        if (sayiGecerli(q.value(u"gunkod"_s), 1, 7, &g) && sayiGecerli(q.value(u"derskod"_s), 1, 20, &d))
            r.push_back({ g, d });
    }
    q.finish();
    return r;
}

CizelgeDeposu::Yuk CizelgeDeposu::yukle(qint32 listeId)
{
    Yuk y;

    {
        QSqlQuery q = sorgu(u"SELECT * FROM DersBsl WHERE listeId=? ORDER BY ID LIMIT 1"_s, { listeId });
        if (q.next()) {
            y.bslVar = true;
            for (int d = 0; d < 7; ++d) {
                // A NULL column leaves the weekday's optional empty, which differs from a stored
                // text that depodanSaat has to interpret.
                const QVariant v = q.value(kGunSutunlari[d]);
                if (!v.isNull())
                    y.bsl[d] = SaatMetni::depodanSaat(v.toString());
            }
        }
        q.finish();
    }
    {
        // The save keeps the timetable's 20 rows first in ID order.
        QSqlQuery q
            = sorgu(u"SELECT * FROM DersTablo WHERE listeId=? AND silindi=0 ORDER BY ID LIMIT 20"_s, { listeId });
        while (q.next()) {
            int k = 0;
            // DersTablo counts lessons from 0, so a stored code 0 becomes row 1 and 19 becomes row
            // 20. The LIMIT has already counted a row skipped here, so no later row takes its
            // place.
            if (!sayiGecerli(q.value(u"derskodu"_s), 0, 19, &k))
                continue;
            std::array<QString, 7> metinler;
            for (int d = 0; d < 7; ++d) {
                const QString t = q.value(kGunSutunlari[d]).toString().trimmed();
                metinler[d] = SaatMetni::maskeyeUyar(t) ? t : SaatMetni::bosHucre();
            }
            y.tablo.push_back({ k + 1, metinler });
        }
        q.finish();
    }
    return y;
}

void CizelgeDeposu::tenefusYukle(qint32 listeId, TenefusTablosu& tablo)
{
    QSqlQuery q = sorgu(u"SELECT * FROM tenefus WHERE listeId=? ORDER BY ID"_s, { listeId });
    while (q.next()) {
        int k = 0;
        if (!sayiGecerli(q.value(u"tnfsKodu"_s), 0, 19, &k))
            continue;
        // The table is indexed from 1 in both directions: column pzt of code 0 lands in
        // tablo[1][1]. Rows come in ID order, so when two rows carry the same code, the later
        // one's valid values win.
        for (int d = 0; d < 7; ++d) {
            int dk = 0;
            if (sayiGecerli(q.value(kGunSutunlari[d]), 0, 255, &dk))
                tablo[d + 1][k + 1] = dk;
        }
    }
    q.finish();
}

void CizelgeDeposu::dersayarKaydet(qint32 listeId)
{
    // The settings row with the lowest id is the one that counts; it is created when the table is
    // still empty.
    const auto ids = kimlikler(u"SELECT id FROM ayarlar ORDER BY id LIMIT 1"_s, {});
    if (ids.empty())
        sorgu(u"INSERT INTO ayarlar (dersayarId) VALUES (?)"_s, { listeId });
    else
        sorgu(u"UPDATE ayarlar SET dersayarId=? WHERE id=?"_s, { listeId, ids.front() });
}

void CizelgeDeposu::erkenZilleriYaz(qint32 listeId, bool herhangiAcik, const QList<ErkenZilPlani::Zil>& ziller)
{
    // Switching everything off first is what retires surplus rows: with 7 stored rows and 5 bells,
    // the first five are rewritten and switched on while the last two simply stay off. When no
    // early bell is enabled, this step is the whole job.
    sorgu(u"UPDATE DersCzlg SET acik=0 WHERE ziltip=7 AND listeId=?"_s, { listeId });
    if (!herhangiAcik)
        return;
    const auto ids = kimlikler(u"SELECT ID FROM DersCzlg WHERE ziltip=7 AND listeId=? ORDER BY ID"_s, { listeId });
    QSqlQuery guncelle = hazirla(u"UPDATE DersCzlg SET listeId=?, gunkod=?, derskod=?, saat=?, ziltip=7, acik=1, "
                                 u"silindi=0 WHERE ID=?"_s);
    QSqlQuery ekle = hazirla(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik, silindi) "
                             u"VALUES (?, ?, ?, ?, 7, 1, 0)"_s);
    // `i` pairs the n-th bell with the n-th stored row; once the stored rows are used up, the
    // remaining bells are inserted.
    size_t i = 0;
    for (const auto& z : ziller) {
        if (i < ids.size())
            calistir(guncelle, { listeId, z.gunkod, z.derskod, z.saat, ids[i] });
        else
            calistir(ekle, { listeId, z.gunkod, z.derskod, z.saat });
        ++i;
    }
    guncelle.finish();
    ekle.finish();
}

CizelgeDeposu::KayitSonucu CizelgeDeposu::kaydet(const KayitIstegi& istek)
{
    // Both tables are borrowed, not copied, and must stay alive for the whole call.
    Q_ASSERT(istek.hucreler && istek.acikSaatler);
    KayitSonucu sonuc;
    sonuc.ad = istek.hedef.ad;
    // Everything below belongs to this transaction. A DbError thrown by any step skips the commit
    // at the end.
    Islem islem;

    // Header.
    if (istek.hedef.karar == KayitHedefi::Karar::Yeni) {
        QSqlQuery q = sorgu(u"INSERT INTO listeler (listeAdi, aciklama, listeTipi, silindi) VALUES (?, ?, 1, 0)"_s,
            { istek.hedef.ad, istek.aciklama });
        sonuc.id = yeniKimlik(q);
        q.finish();
        sonuc.aktifDegisti = true;
    } else {
        sonuc.id = istek.hedef.id;
        sorgu(u"UPDATE listeler SET listeAdi=?, aciklama=?, listeTipi=1 WHERE ID=?"_s,
            { istek.hedef.ad, istek.aciklama, sonuc.id });
        // Only a save in place keeps the active timetable; every other decision makes the target
        // active, and dersayarKaydet then records it.
        sonuc.aktifDegisti = istek.hedef.karar != KayitHedefi::Karar::Yerinde;
    }
    const qint32 id = sonuc.id;
    if (sonuc.aktifDegisti)
        dersayarKaydet(id);

    // Start times: an emptied box stores no start for its weekday (no distribution and no
    // early bell from it); the save never meets a box with an invalid time.
    {
        const auto ids = kimlikler(u"SELECT ID FROM DersBsl WHERE listeId=? ORDER BY ID LIMIT 1"_s, { id });
        qint64 bslId = 0;
        if (ids.empty()) {
            QSqlQuery q = sorgu(u"INSERT INTO DersBsl (listeId) VALUES (?)"_s, { id });
            bslId = q.lastInsertId().toLongLong();
            q.finish();
        } else {
            bslId = ids.front();
        }
        // The DersBsl row exists by now, so each weekday is a plain column update. A valid time is
        // stored in the form SaatMetni::metin gives it, an empty box becomes NULL, and any other
        // text leaves the stored column alone.
        for (int d = 0; d < 7; ++d) {
            const auto dk = SaatMetni::dakika(istek.baslangic[d]);
            if (dk)
                sorgu(u"UPDATE DersBsl SET %1=? WHERE ID=?"_s.arg(kGunSutunlari[d]), { SaatMetni::metin(*dk), bslId });
            else if (SaatMetni::kutuBos(istek.baslangic[d]))
                sorgu(u"UPDATE DersBsl SET %1=NULL WHERE ID=?"_s.arg(kGunSutunlari[d]), { bslId });
        }
    }

    erkenZilleriYaz(id, istek.erkenHerhangiAcik, istek.erkenZiller);

    // Lesson bells: all off, then the 280 into the rows reused in ID order; surplus rows
    // are marked removed.
    sorgu(u"UPDATE DersCzlg SET acik=0 WHERE listeId=? AND ziltip IN (1,2)"_s, { id });
    {
        const auto ids
            = kimlikler(u"SELECT ID FROM DersCzlg WHERE listeId=? AND ziltip IN (1,2) ORDER BY ID"_s, { id });
        // Two update statements are needed because a bell without a time must not touch `saat`: a
        // reused row keeps its stored time and is only renumbered and switched. A newly inserted
        // row gets NULL instead.
        QSqlQuery saatli = hazirla(u"UPDATE DersCzlg SET listeId=?, gunkod=?, derskod=?, ziltip=?, saat=?, acik=?, "
                                   u"silindi=0 WHERE ID=?"_s);
        QSqlQuery saatsiz = hazirla(u"UPDATE DersCzlg SET listeId=?, gunkod=?, derskod=?, ziltip=?, acik=?, "
                                    u"silindi=0 WHERE ID=?"_s);
        QSqlQuery ekle = hazirla(u"INSERT INTO DersCzlg (listeId, gunkod, derskod, ziltip, saat, acik, silindi) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, 0)"_s);
        const auto plan = DersZilPlani::hesapla(*istek.hucreler, *istek.acikSaatler);
        size_t i = 0;
        for (const auto& z : plan) {
            const int acik = z.acik ? 1 : 0;
            if (i < ids.size()) {
                if (z.saat)
                    calistir(saatli, { id, z.gunkod, z.derskod, z.ziltip, *z.saat, acik, ids[i] });
                else
                    calistir(saatsiz, { id, z.gunkod, z.derskod, z.ziltip, acik, ids[i] });
            } else {
                calistir(ekle, { id, z.gunkod, z.derskod, z.ziltip, z.saat ? QVariant(*z.saat) : QVariant(), acik });
            }
            ++i;
        }
        saatli.finish();
        saatsiz.finish();
        ekle.finish();
        // `ids` is ascending, so the ID of the last row used separates live rows from surplus.
        // With 300 stored rows and 280 bells that is ids[279], and the 20 rows above it are marked
        // removed.
        if (ids.size() > plan.size())
            sorgu(u"UPDATE DersCzlg SET acik=0, silindi=1 WHERE listeId=? AND ziltip IN (1,2) AND ID>?"_s,
                { id, ids[plan.size() - 1] });
    }

    // Cell texts: 20 rows reused in ID order; surplus rows are marked removed.
    {
        const auto ids = kimlikler(u"SELECT ID FROM DersTablo WHERE listeId=? ORDER BY ID"_s, { id });
        QSqlQuery guncelle = hazirla(u"UPDATE DersTablo SET listeId=?, derskodu=?, pzt=?, sal=?, car=?, per=?, cum=?, "
                                     u"cmt=?, paz=?, silindi=0 WHERE ID=?"_s);
        QSqlQuery ekle = hazirla(u"INSERT INTO DersTablo (listeId, derskodu, pzt, sal, car, per, cum, cmt, paz) "
                                 u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        for (int r = 0; r < SaatMetni::kDersSayisi; ++r) {
            // The list order must match the placeholders: list ID, zero-based lesson code, then
            // Monday to Sunday. An update needs the row ID as one more value at the end, for its
            // WHERE clause. The grid itself is read from 1, so code 0 takes hucreler row 1.
            QVariantList p { id, r };
            for (int d = 1; d <= 7; ++d)
                p << (*istek.hucreler)[r + 1][d].trimmed();
            if (static_cast<size_t>(r) < ids.size()) {
                p << ids[static_cast<size_t>(r)];
                calistir(guncelle, p);
            } else {
                calistir(ekle, p);
            }
        }
        guncelle.finish();
        ekle.finish();
        // Only the first 20 IDs stay live, which is what the LIMIT 20 in yukle counts on.
        if (ids.size() > static_cast<size_t>(SaatMetni::kDersSayisi))
            sorgu(
                u"UPDATE DersTablo SET silindi=1 WHERE listeId=? AND ID>?"_s, { id, ids[SaatMetni::kDersSayisi - 1] });
    }

    islem.commit();
    return sonuc;
}

} // namespace dorvale

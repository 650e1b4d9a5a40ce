/*
 * Reads and writes the playlist headers in `listeler` and their track rows in `muzikler`; the
 * routines share no state beyond the database. Reads fill a Recordset through adoBagla, header
 * edits go back through setField and update(), and the remaining writes are plain statements that
 * either throw (calistir) or report a bool (sqlCalistir). A save needs the header first, because
 * baslikYaz returns the ID under which parcalariKaydet files the tracks.
 */
#include "calmalistesideposu.hpp"

#include "baglam.hpp"
#include "database.hpp"

#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

// The caller shows the failure in one box: the driver's text and the statement go only
// into its details.
void calistir(const QString& sql, const QVariantList& parametreler)
{
    try {
        sqlYurut(sql, parametreler);
    } catch (const DbError& e) {
        // The driver's text comes first and the SQL follows on its own line; the parameters are
        // left out, so names and paths do not show up in the details.
        throw DbError(u"Çalma listesi veritabanına yazılamadı."_s, e.ayrinti() + u"\n"_s + sql);
    }
}

} // namespace

bool CalmaListesiDeposu::ayniAd(const QString& a, const QString& b)
{
    static const QLocale tr(QLocale::Turkish);
    return tr.toLower(a) == tr.toLower(b);
}

QList<QPair<QString, int>> CalmaListesiDeposu::listeler()
{
    Recordset r;
    adoBagla(r, u"select * from listeler where listeTipi=? and silindi=0 order by ID"_s, { int(calmaListesi) });
    QList<QPair<QString, int>> sonuc;
    sonuc.reserve(r.recordCount());
    for (int i = 0; i < r.recordCount(); ++i)
        sonuc.append({ r.field(i, u"listeAdi"_s).toString(), r.field(i, u"ID"_s).toInt() });
    return sonuc;
}

QVector<Parca> CalmaListesiDeposu::parcalar(int listeId)
{
    Recordset r;
    adoBagla(r, u"select * from muzikler where silindi=0 and listeId=? order by ID"_s, { listeId });
    QVector<Parca> sonuc;
    sonuc.reserve(r.recordCount());
    for (int i = 0; i < r.recordCount(); ++i)
        sonuc.append(
            { r.field(i, u"adi"_s).toString(), r.field(i, u"Path"_s).toString(), r.field(i, u"ID"_s).toInt() });
    return sonuc;
}

// Names are compared here and not in the SQL, because SQLite folds only ASCII letters by default.
// A removed header can be found too; giving its ID to baslikYaz brings it back, as that sets
// silindi to 0.
std::optional<int> CalmaListesiDeposu::adaGoreBul(const QString& ad)
{
    Recordset r;
    adoBagla(r, u"select * from listeler where listeTipi=? order by ID"_s, { int(calmaListesi) });
    for (int i = 0; i < r.recordCount(); ++i)
        if (ayniAd(r.field(i, u"listeAdi"_s).toString(), ad))
            return r.field(i, u"ID"_s).toInt();
    return std::nullopt;
}

int CalmaListesiDeposu::baslikYaz(int id, const QString& ad)
{
    Recordset r;
    adoBagla(r, u"select * from listeler where ID=? and listeTipi=?"_s, { id, int(calmaListesi) });
    int satir = 0;
    if (id == 0)
        satir = r.addNew();
    else if (r.isEmpty())
        throw DbError("Çalma listesi bulunamadı");
    r.setField(satir, u"listeAdi"_s, ad);
    r.setField(satir, u"listeTipi"_s, int(calmaListesi));
    r.setField(satir, u"silindi"_s, 0);
    r.update();
    // Read only after update(), since a new header has no number until the database has stored it.
    const int yeniId = r.field(satir, u"ID"_s).toInt();
    if (yeniId <= 0)
        throw DbError("Çalma listesinin numarası okunamadı");
    return yeniId;
}

// Only the name is written; unlike baslikYaz it leaves silindi alone, so a removed playlist stays
// removed.
bool CalmaListesiDeposu::yenidenAdlandir(int id, const QString& ad)
{
    Recordset r;
    adoBagla(r, u"select * from listeler where ID=? and listeTipi=?"_s, { id, int(calmaListesi) });
    if (r.isEmpty())
        return false;
    r.setField(0, u"listeAdi"_s, ad);
    r.update();
    return true;
}

std::optional<QString> CalmaListesiDeposu::ad(int id)
{
    Recordset r;
    adoBagla(r, u"select listeAdi from listeler where ID=? and listeTipi=?"_s, { id, int(calmaListesi) });
    if (r.isEmpty())
        return std::nullopt;
    return r.field(0, u"listeAdi"_s).toString();
}

void CalmaListesiDeposu::sil(int id)
{
    calistir(u"delete from listeler where ID=?"_s, { id });
}

// Example: the playlist has rows 5, 6 and 7, `korunacaklar` names 7, and the queue items carry IDs
// 5, 5 and 0. Rows 5 to 7 are marked removed, the first item rewrites row 5, the other two are
// inserted as, say, 8 and 9, and row 7 is restored. Row 6 stays removed and {5, 8, 9} is returned.
// A failure between these steps would leave tracks marked removed, hence the caller's transaction.
QVector<int> CalmaListesiDeposu::parcalariKaydet(
    int listeId, const QVector<Parca>& kuyruk, const QSet<int>& korunacaklar)
{
    Recordset r;
    adoBagla(r, u"select ID, silindi from muzikler where listeId=?"_s, { listeId });
    // `kendi` holds the rows still free for reuse, `koru` the rows to restore. Both must be filled
    // before the update below, which wipes out the difference between live and removed rows.
    QSet<int> kendi;
    QSet<int> koru;
    for (int i = 0; i < r.recordCount(); ++i) {
        const int id = r.field(i, u"ID"_s).toInt();
        kendi.insert(id);
        if (korunacaklar.contains(id) && r.field(i, u"silindi"_s).toInt() == 0)
            koru.insert(id);
    }

    calistir(u"update muzikler set silindi=1 where listeId=?"_s, { listeId });
    QVector<int> kimlikler;
    kimlikler.reserve(kuyruk.size());
    for (const Parca& p : kuyruk) {
        const QString yol = p.yol.trimmed();
        const QString adi = p.adi.trimmed();
        // A row is reused once; a second item naming the same row gets a row of its own.
        if (p.id != 0 && !koru.contains(p.id) && kendi.remove(p.id)) {
            calistir(
                u"update muzikler set listeId=?, Path=?, adi=?, silindi=0 where ID=?"_s, { listeId, yol, adi, p.id });
            kimlikler.append(p.id);
        } else {
            // Also reached by an item whose ID belongs to another playlist: it is not in `kendi`,
            // so it is copied and the other playlist keeps its row.
            calistir(
                u"insert into muzikler (listeId, Path, adi, silindi) values (?, ?, ?, 0)"_s, { listeId, yol, adi });
            // last_insert_rowid() gives the latest insert of the connection, so no other insert
            // may come between.
            Recordset yeni;
            adoBagla(yeni, u"select last_insert_rowid() as ID"_s);
            kimlikler.append(yeni.field(0, u"ID"_s).toInt());
        }
    }
    for (const int id : std::as_const(koru))
        calistir(u"update muzikler set silindi=0 where ID=?"_s, { id });
    return kimlikler;
}

bool CalmaListesiDeposu::parcaSil(int id, int listeId)
{
    return sqlCalistir(u"delete from muzikler where ID=? and listeId=?"_s, { id, listeId });
}

void CalmaListesiDeposu::calmaIdYaz(int id)
{
    calistir(u"update ayarlar set calmaId=?"_s, { id });
}

bool CalmaListesiDeposu::ayarYaz(const QString& kolon, const QVariant& deger)
{
    // A column name cannot be a bound parameter, so it is joined into the statement; only the
    // value is bound.
    return sqlCalistir(u"update ayarlar set "_s + kolon + u"=?"_s, { deger });
}

} // namespace dorvale

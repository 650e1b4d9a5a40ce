#include "schema.hpp"

#include <QRegularExpression>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace dorvale {

// Conventions: every table has ID INTEGER PRIMARY KEY AUTOINCREMENT (a deleted list's id is
// never handed out again); Yes/No columns hold 0/1 and are never NULL; times of day are
// zero-padded "HH:MM" text, so that text comparison orders them.
QStringList semaKomutlari()
{
    return {
        uR"(CREATE TABLE ayarlar (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  hata INTEGER NOT NULL DEFAULT 0,
  aktif INTEGER NOT NULL DEFAULT 0,
  ogrzilsure INTEGER,
  tenefus INTEGER,
  ders INTEGER,
  grszil INTEGER NOT NULL DEFAULT 0,
  grsZilPath TEXT,
  GrsSure INTEGER,
  ckszil INTEGER NOT NULL DEFAULT 0,
  cksZilPath TEXT,
  CksSure INTEGER,
  ogrzil INTEGER NOT NULL DEFAULT 0,
  ogrZilPath TEXT,
  OGRSure INTEGER,
  okuzil INTEGER NOT NULL DEFAULT 0,
  okuZilPath TEXT,
  okuSure INTEGER,
  yayin INTEGER NOT NULL DEFAULT 0,
  yayinlisteId INTEGER,
  mars1 INTEGER NOT NULL DEFAULT 0,
  mars2 INTEGER NOT NULL DEFAULT 0,
  mars3 INTEGER NOT NULL DEFAULT 0,
  mars4 INTEGER NOT NULL DEFAULT 0,
  mars1gun INTEGER,
  mars2gun INTEGER,
  mars3gun INTEGER,
  mars4gun INTEGER,
  mars1saat TEXT,
  mars2saat TEXT,
  mars3saat TEXT,
  mars4saat TEXT,
  sozlumars INTEGER NOT NULL DEFAULT 0,
  sinav INTEGER NOT NULL DEFAULT 0,
  bslsaat TEXT,
  btssaat TEXT,
  dersayarId INTEGER,
  tenefusayarId INTEGER,
  calmaId INTEGER,
  karma INTEGER NOT NULL DEFAULT 0,
  yineleme INTEGER NOT NULL DEFAULT 0,
  otoKayit INTEGER NOT NULL DEFAULT 0,
  anons INTEGER NOT NULL DEFAULT 0,
  SarkiYinele INTEGER NOT NULL DEFAULT 0,
  sesDuzey INTEGER,
  mute INTEGER NOT NULL DEFAULT 0,
  zilSes INTEGER,
  kurumAdi TEXT,
  guncellemeAdresi TEXT,
  webAdresi TEXT,
  iletisimAdresi TEXT
))"_s,
        uR"(CREATE TABLE listeler (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeAdi TEXT,
  aciklama TEXT,
  listeTipi INTEGER,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
        uR"(CREATE TABLE DersCzlg (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  gunkod INTEGER,
  derskod INTEGER,
  saat TEXT,
  ziltip INTEGER,
  acik INTEGER NOT NULL DEFAULT 0,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
        u"CREATE INDEX DersCzlg_liste ON DersCzlg (listeId, gunkod, ziltip)"_s,
        uR"(CREATE TABLE DersBsl (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  pzt TEXT, sal TEXT, car TEXT, per TEXT, cum TEXT, cmt TEXT, paz TEXT
))"_s,
        uR"(CREATE TABLE DersTablo (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  derskodu INTEGER,
  pzt TEXT, sal TEXT, car TEXT, per TEXT, cum TEXT, cmt TEXT, paz TEXT,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
        uR"(CREATE TABLE tenefus (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  tnfsKodu INTEGER,
  pzt INTEGER, sal INTEGER, car INTEGER, per INTEGER, cum INTEGER, cmt INTEGER, paz INTEGER
))"_s,
        uR"(CREATE TABLE muzikler (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  listeId INTEGER,
  Path TEXT,
  adi TEXT,
  silindi INTEGER NOT NULL DEFAULT 0
))"_s,
    };
}

} // namespace dorvale

namespace dorvale {

namespace {

struct OrnekAlan {
    QString ad;
    QString tanim; // type, NOT NULL and DEFAULT as the schema gives them
    QString varsayilan; // the default as an SQL expression ("NULL" when none)
    bool anahtar = false;
};

struct OrnekTablo {
    QString ad;
    QString olustur; // CREATE TABLE
    QStringList dizinler; // CREATE INDEX statements on it
    QList<OrnekAlan> alanlar;
};

// The schema as SQLite itself reads it: built once in a database in memory, so that the
// statements above stay the one place where a table or column is defined.
const QList<OrnekTablo>& ornekSema()
{
    static const QList<OrnekTablo> sema = [] {
        QList<OrnekTablo> tablolar;
        const QString ad = u"dorvale-sema"_s;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, ad);
            db.setDatabaseName(u":memory:"_s);
            if (db.open()) {
                QSqlQuery q(db);
                static const QRegularExpression tabloAdi(
                    u"^CREATE (?:TABLE|INDEX \\w+ ON) (\\w+)"_s, QRegularExpression::CaseInsensitiveOption);
                for (const QString& komut : semaKomutlari()) {
                    q.exec(komut);
                    const QString tablo = tabloAdi.match(komut).captured(1);
                    if (komut.startsWith(u"CREATE TABLE"_s)) {
                        tablolar.append({ tablo, komut, {}, {} });
                        continue;
                    }
                    for (OrnekTablo& t : tablolar)
                        if (t.ad == tablo)
                            t.dizinler << komut;
                }
                for (OrnekTablo& t : tablolar) {
                    q.exec(u"PRAGMA table_info(\""_s + t.ad + u"\")"_s);
                    while (q.next()) {
                        OrnekAlan a;
                        a.ad = q.value(1).toString();
                        const bool bosOlmaz = q.value(3).toInt() != 0;
                        const QString varsayilan = q.value(4).toString();
                        a.anahtar = q.value(5).toInt() != 0;
                        a.varsayilan = varsayilan.isEmpty() ? u"NULL"_s : varsayilan;
                        a.tanim = q.value(2).toString() + (bosOlmaz ? u" NOT NULL"_s : QString())
                            + (varsayilan.isEmpty() ? QString() : u" DEFAULT "_s + varsayilan);
                        t.alanlar << a;
                    }
                    q.finish();
                }
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(ad);
        return tablolar;
    }();
    return sema;
}

// What a row of an older file meant where it lacked a column, where that is not the
// column's default: a bell row without its switch rang, the bell system and the entry, exit
// and teacher bells without their switches were on (the factory settings), and the active
// timetable is the one `etkinCizelgeSorgusu` finds.
QString eskiSatirDegeri(const QString& tablo, const OrnekAlan& alan, int bugun)
{
    struct Deger {
        const char16_t* tablo;
        const char16_t* alan;
        const char16_t* deger; // nullptr: the timetable of the bell rows
    };
    static constexpr Deger kDegerler[] = {
        { u"DersCzlg", u"acik", u"1" },
        { u"ayarlar", u"aktif", u"1" },
        { u"ayarlar", u"grszil", u"1" },
        { u"ayarlar", u"ckszil", u"1" },
        { u"ayarlar", u"ogrzil", u"1" },
        { u"ayarlar", u"dersayarId", nullptr },
    };
    for (const Deger& d : kDegerler) {
        if (tablo.compare(QStringView(d.tablo), Qt::CaseInsensitive) != 0
            || alan.ad.compare(QStringView(d.alan), Qt::CaseInsensitive) != 0)
            continue;
        return d.deger ? QString::fromUtf16(d.deger) : u"("_s + etkinCizelgeSorgusu(bugun) + u")"_s;
    }
    return alan.varsayilan;
}

const OrnekTablo* ornekTablo(const QString& ad)
{
    for (const OrnekTablo& t : ornekSema())
        if (t.ad.compare(ad, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

bool calistir(QSqlQuery& q, const QString& komut, QSqlError* hata)
{
    if (q.exec(komut))
        return true;
    if (hata)
        *hata = q.lastError();
    return false;
}

} // namespace

QString canliCizelgeKosulu()
{
    return u"silindi = 0 AND coalesce(listeTipi, 1) = 1"_s;
}

QString etkinCizelgeSorgusu(int bugun)
{
    // Only timetables that are not deleted count: the program's own delete keeps a timetable's
    // bell rows, and an older version marked deleted lists. A file without a single timetable
    // record (it lost its lists, or never had them) does not tell: there every bell row counts.
    const QString canli = u"SELECT ID FROM listeler WHERE "_s + canliCizelgeKosulu();
    const QString zil = u"FROM DersCzlg WHERE silindi = 0 AND ziltip IN (1, 2) AND listeId > 0 AND (listeId IN ("_s
        + canli + u") OR NOT EXISTS (SELECT 1 FROM listeler WHERE coalesce(listeTipi, 1) = 1))"_s;
    auto tek = [](const QString& sayi, const QString& hangisi) {
        return u" WHEN ("_s + sayi + u") = 1 THEN ("_s + hangisi + u")"_s;
    };
    QString sorgu = u"SELECT CASE"_s + tek(u"SELECT count(*) FROM ("_s + canli + u")"_s, canli)
        + tek(u"SELECT count(DISTINCT listeId) "_s + zil, u"SELECT min(listeId) "_s + zil);
    // Several timetables with bells (a summer and a winter timetable): the one whose bells
    // ring today is the one the school used.
    if (bugun >= 1 && bugun <= 7) {
        const QString bugunku = zil + u" AND gunkod = "_s + QString::number(bugun);
        sorgu += tek(u"SELECT count(DISTINCT listeId) "_s + bugunku, u"SELECT min(listeId) "_s + bugunku);
    }
    return sorgu + u" END"_s;
}

bool etkinCizelgeyiBelirle(QSqlDatabase& db, int bugun, QSqlError* hata)
{
    QSqlQuery q(db);
    const bool ok = calistir(q,
        u"UPDATE ayarlar SET dersayarId = ("_s + etkinCizelgeSorgusu(bugun)
            + u") WHERE NOT EXISTS (SELECT 1 FROM listeler WHERE ID = ayarlar.dersayarId AND "_s + canliCizelgeKosulu()
            + u") AND ("_s + etkinCizelgeSorgusu(bugun) + u") IS NOT NULL"_s,
        hata);
    q.finish();
    return ok;
}

QString SemaEksigi::metin() const
{
    QStringList parcalar;
    for (const QString& t : tablolar)
        parcalar << t + u" tablosu"_s;
    for (const auto& [tablo, alan] : alanlar)
        parcalar << tablo + u" tablosunun "_s + alan + u" alanı"_s;
    return parcalar.join(u", "_s);
}

bool semaEksigiBul(QSqlDatabase& db, SemaEksigi* eksik, QSqlError* hata)
{
    *eksik = {};
    QSqlQuery q(db);
    for (const OrnekTablo& t : ornekSema()) {
        // The file's own table: a temporary stand-in of this connection does not count.
        if (!calistir(q, u"PRAGMA main.table_info(\""_s + t.ad + u"\")"_s, hata))
            return false;
        QStringList var;
        while (q.next())
            var << q.value(1).toString().toLower();
        q.finish();
        if (var.isEmpty()) {
            eksik->tablolar << t.ad;
            continue;
        }
        for (const OrnekAlan& a : t.alanlar)
            if (!a.anahtar && !var.contains(a.ad.toLower()))
                eksik->alanlar.append({ t.ad, a.ad });
    }
    return true;
}

bool semaTamamla(QSqlDatabase& db, const SemaEksigi& eksik, bool kalici, QSqlError* hata, int bugun)
{
    if (eksik.bos())
        return true;
    QSqlQuery q(db);
    if (kalici && !calistir(q, u"BEGIN IMMEDIATE"_s, hata))
        return false;
    bool ok = true;
    const QString gecici = kalici ? QString() : u"TEMP "_s;
    for (const QString& ad : eksik.tablolar) {
        const OrnekTablo* t = ornekTablo(ad);
        if (!t)
            continue;
        QString olustur = t->olustur;
        olustur.replace(0, 12, u"CREATE "_s + gecici + u"TABLE"_s);
        ok = ok && calistir(q, olustur, hata);
    }
    // Missing columns: added to the file, the rows it holds given what they meant; or, on a
    // file that is only read, a view of the table with the missing columns after its own.
    QStringList tablolar;
    QStringList guncellemeler; // after every column is there: one may read another table's
    for (const auto& [tablo, alan] : eksik.alanlar)
        if (!tablolar.contains(tablo))
            tablolar << tablo;
    for (const QString& tablo : tablolar) {
        const OrnekTablo* t = ornekTablo(tablo);
        if (!t)
            continue;
        QStringList ekler;
        QStringList eskiDegerler;
        for (const auto& [tb, alanAdi] : eksik.alanlar) {
            if (tb != tablo)
                continue;
            for (const OrnekAlan& a : t->alanlar) {
                if (a.ad != alanAdi)
                    continue;
                const QString deger = eskiSatirDegeri(tablo, a, bugun);
                if (kalici) {
                    ok = ok
                        && calistir(
                            q, u"ALTER TABLE \""_s + tablo + u"\" ADD COLUMN \""_s + a.ad + u"\" "_s + a.tanim, hata);
                    if (deger != a.varsayilan)
                        eskiDegerler << u"\""_s + a.ad + u"\" = "_s + deger;
                } else {
                    ekler << deger + u" AS \""_s + a.ad + u"\""_s;
                }
            }
        }
        if (kalici && !eskiDegerler.isEmpty())
            guncellemeler << u"UPDATE \""_s + tablo + u"\" SET "_s + eskiDegerler.join(u", "_s);
        if (!kalici && !ekler.isEmpty())
            ok = ok
                && calistir(q,
                    u"CREATE TEMP VIEW \""_s + tablo + u"\" AS SELECT *, "_s + ekler.join(u", "_s) + u" FROM main.\""_s
                        + tablo + u"\""_s,
                    hata);
    }
    for (const QString& g : guncellemeler)
        ok = ok && calistir(q, g, hata);
    // The indexes of the tables created, and of those that lacked a column.
    if (kalici)
        for (const OrnekTablo& t : ornekSema())
            for (QString dizin : t.dizinler)
                ok = ok && calistir(q, dizin.replace(u"CREATE INDEX"_s, u"CREATE INDEX IF NOT EXISTS"_s), hata);
    q.finish();
    if (!kalici)
        return ok;
    if (ok && calistir(q, u"COMMIT"_s, hata))
        return true;
    q.exec(u"ROLLBACK"_s);
    return false;
}

} // namespace dorvale

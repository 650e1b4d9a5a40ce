/*
 * Builds a database in a temporary folder and copies its files out while the connection is still
 * open, so the copies look like those of a writer that died. For the WAL kinds the rows are
 * committed but still in the log; for the hot journal a transaction is left open during the copy.
 */
#include "yarimkalanyazma.hpp"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace dorvale::test {

namespace {

bool calistir(QSqlQuery& q, const QString& sql)
{
    const bool ok = q.exec(sql);
    q.finish();
    return ok;
}

} // namespace

bool yarimBirak(const QString& yol, Birakilan b, const QStringList& komutlar)
{
    QTemporaryDir yazan;
    const QString kaynak = yazan.path() + u"/zil.db"_s;
    bool ok = yazan.isValid();
    const QString ad = u"yarim-kalan-yazma"_s;
    {
        // The inner block ends the query and the connection object before `removeDatabase`, which
        // needs both gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, ad);
        db.setDatabaseName(kaynak);
        ok = ok && db.open();
        QSqlQuery q(db);
        const bool wal = b != Birakilan::SicakGunluk;
        ok = ok && calistir(q, wal ? u"PRAGMA journal_mode=WAL"_s : u"PRAGMA journal_mode=DELETE"_s);
        // Without this, a commit that makes the log long enough would move rows into the main
        // file.
        ok = ok && calistir(q, u"PRAGMA wal_autocheckpoint=0"_s);
        for (const QString& k : komutlar)
            ok = ok && calistir(q, k);
        QStringList ekler;
        if (wal) {
            ekler << u"-wal"_s;
            if (b == Birakilan::WalVeShm)
                ekler << u"-shm"_s;
        } else {
            // a write big enough to spill into the file before its end
            ok = ok && calistir(q, u"CREATE TABLE dolgu (x BLOB)"_s) && calistir(q, u"PRAGMA cache_size=2"_s)
                && calistir(q, u"BEGIN"_s)
                && calistir(q,
                    u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200) "
                    u"INSERT INTO dolgu SELECT randomblob(3000) FROM n"_s);
            // 200 rows of 3000 bytes, about 600 KB, cannot fit in a cache of two pages.
            ekler << u"-journal"_s;
        }
        // The files as they are at this moment, the writer still in its work.
        for (const QString& ek : QStringList { QString() } + ekler) {
            // QFile::copy fails when the target exists.
            QFile::remove(yol + ek);
            ok = ok && QFile::exists(kaynak + ek) && QFile::copy(kaynak + ek, yol + ek);
        }
        if (!wal)
            calistir(q, u"ROLLBACK"_s);
        // Closing the last WAL connection merges the log and deletes it, so the copying has to
        // come before.
        db.close();
    }
    QSqlDatabase::removeDatabase(ad);
    return ok;
}

QMap<QString, QByteArray> klasorIcerigi(const QString& klasor)
{
    QMap<QString, QByteArray> m;
    for (const QString& ad : QDir(klasor).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        QFile f(klasor + u'/' + ad);
        m.insert(ad, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(okunamadı)"));
    }
    return m;
}

} // namespace dorvale::test

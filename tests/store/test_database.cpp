#include "database.hpp"
#include "ikincihesap.hpp"
#include "testortami.hpp"

#include <functional>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;
using namespace dorvale;

namespace {

int sayi(const QString& sql)
{
    Recordset r;
    adoBagla(r, sql);
    return r.field(0, 0).toInt();
}

class DatabaseTest : public test::OrtamliTest { };

TEST_F(DatabaseTest, RunnersKeepAndReopenTheConnection)
{
    EXPECT_TRUE(sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES (?, 1)"_s, { u"A"_s }));
    EXPECT_TRUE(sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES (?, 1)"_s, { u"B"_s }));
    EXPECT_TRUE(sqlCalistirKapat(u"UPDATE listeler SET aciklama='x'"_s));
    EXPECT_TRUE(sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES (?, 1)"_s, { u"C"_s }));
    EXPECT_EQ(sayi(u"SELECT count(*) FROM listeler"_s), 3);
}

TEST_F(DatabaseTest, UserTextIsBoundNeverPasted)
{
    const QString kotu = u"x'); DROP TABLE listeler; --"_s;
    EXPECT_TRUE(sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES (?, 1)"_s, { kotu }));
    Recordset r;
    adoBagla(r, u"SELECT * FROM listeler WHERE listeAdi=?"_s, { kotu });
    ASSERT_EQ(r.recordCount(), 1);
    EXPECT_EQ(r.field(0, u"LISTEADI"_s).toString(), kotu); // names compare without case
}

TEST_F(DatabaseTest, MissingFileIsNeverCreatedByTheRunners)
{
    Database::kapat();
    QFile::remove(Database::dosyaYolu());
    EXPECT_FALSE(sqlCalistir(u"UPDATE ayarlar SET aktif=1"_s));
    EXPECT_FALSE(sqlCalistirKapat(u"UPDATE ayarlar SET aktif=1"_s));
    EXPECT_FALSE(QFile::exists(Database::dosyaYolu()));
    Recordset r;
    EXPECT_THROW(adoBagla(r, u"SELECT * FROM ayarlar"_s), DbError);
    EXPECT_FALSE(QFile::exists(Database::dosyaYolu()));
}

TEST_F(DatabaseTest, FailingStatementReportsFalseAndChangesNothing)
{
    EXPECT_FALSE(sqlCalistir(u"UPDATE yokTablo SET a=1"_s));
    EXPECT_FALSE(sqlCalistir(u"UPDATE ayarlar SET yokAlan=1"_s));
    Recordset r;
    EXPECT_THROW(adoBagla(r, u"SELECT * FROM yokTablo"_s), DbError);
}

// A statement that fails is never lost silently: its driver text is kept and handed to the
// program's failure report, which shows it in a box's details.
TEST_F(DatabaseTest, AFailedStatementIsReportedWithTheDriversText)
{
    QList<DbError> bildirilen;
    setSqlHataBildirimi([&](const DbError& e) { bildirilen << e; });
    EXPECT_FALSE(sqlCalistir(u"insert into olmayanTablo values (1)"_s));
    EXPECT_FALSE(sqlCalistir(u"update ayarlar set yokboylebirsutun=1"_s));
    setSqlHataBildirimi({});
    ASSERT_EQ(bildirilen.size(), 2);
    EXPECT_TRUE(bildirilen[0].ayrinti().contains(u"olmayanTablo"_s)) << bildirilen[0].ayrinti().toStdString();
    EXPECT_TRUE(bildirilen[1].ayrinti().contains(u"yokboylebirsutun"_s)) << bildirilen[1].ayrinti().toStdString();
    EXPECT_FALSE(bildirilen[0].mesaj().isEmpty());
    ASSERT_TRUE(sqlSonHatasi().has_value());
    EXPECT_EQ(sqlSonHatasi()->ayrinti(), bildirilen[1].ayrinti());
    EXPECT_THROW(sqlYurut(u"delete from olmayanTablo"_s), DbError);
}

TEST_F(DatabaseTest, RecordsetAddsUpdatesAndReadsBackIdsAndDefaults)
{
    Recordset r;
    adoBagla(r, u"SELECT * FROM DersCzlg WHERE listeId=?"_s, { 7 });
    EXPECT_EQ(r.recordCount(), 0);
    for (int i = 0; i < 3; ++i) {
        const int row = r.addNew();
        r.setField(row, u"listeId"_s, 7);
        r.setField(row, u"saat"_s, u"08:3%1"_s.arg(i));
        r.setField(row, u"ziltip"_s, 1);
    }
    r.update();
    const int ilk = r.field(0, u"ID"_s).toInt();
    EXPECT_GT(ilk, 0);
    EXPECT_EQ(r.field(2, u"ID"_s).toInt(), ilk + 2);
    EXPECT_EQ(r.field(1, u"silindi"_s).toInt(), 0); // the column's default, read back

    r.setField(1, u"acik"_s, 1);
    r.update();
    Recordset again;
    adoBagla(again, u"SELECT * FROM DersCzlg WHERE listeId=? ORDER BY ID"_s, { 7 });
    ASSERT_EQ(again.recordCount(), 3);
    EXPECT_EQ(again.field(1, u"acik"_s).toInt(), 1);
    EXPECT_EQ(again.field(0, u"acik"_s).toInt(), 0);
    EXPECT_EQ(again.field(2, u"saat"_s).toString(), u"08:32"_s);
    EXPECT_THROW(again.field(0, u"yok"_s), DbError);
    EXPECT_THROW(again.field(3, u"ID"_s), DbError);
}

TEST_F(DatabaseTest, DeletedHighestIdIsNeverHandedOutAgain)
{
    sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('a', 1)"_s);
    sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('b', 1)"_s);
    const int eski = sayi(u"SELECT max(ID) FROM listeler"_s);
    sqlCalistir(u"DELETE FROM listeler WHERE ID=?"_s, { eski });
    sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('c', 1)"_s);
    EXPECT_GT(sayi(u"SELECT max(ID) FROM listeler"_s), eski);
}

TEST_F(DatabaseTest, TransactionLandsWholeOrNotAtAll)
{
    {
        Islem islem;
        sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('yarim', 1)"_s);
        // sqlCalistirKapat inside a transaction must not close (and so commit or lose) it
        sqlCalistirKapat(u"UPDATE listeler SET aciklama='x'"_s);
        // no commit: rolled back
    }
    EXPECT_EQ(sayi(u"SELECT count(*) FROM listeler"_s), 0);
    {
        Islem islem;
        sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('tam', 1)"_s);
        islem.commit();
    }
    EXPECT_EQ(sayi(u"SELECT count(*) FROM listeler"_s), 1);
}

TEST_F(DatabaseTest, ReadLockOfAFinishedSelectDoesNotBlockASecondConnection)
{
    Recordset r;
    adoBagla(r, u"SELECT * FROM listeler"_s);
    // Another process (a second connection) can write while our rows are held in memory.
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"other"_s);
        other.setDatabaseName(Database::dosyaYolu());
        ASSERT_TRUE(other.open());
        QSqlQuery q(other);
        EXPECT_TRUE(q.exec(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('o', 1)"_s));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(u"other"_s);
    EXPECT_TRUE(sqlCalistir(u"UPDATE listeler SET aciklama='y'"_s));
}

TEST_F(DatabaseTest, DamagedFileGivesAnErrorNotACrash)
{
    Database::kapat();
    QFile f(Database::dosyaYolu());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_FALSE(sqlCalistir(u"UPDATE ayarlar SET aktif=1"_s));
    Recordset r;
    EXPECT_THROW(adoBagla(r, u"SELECT * FROM ayarlar"_s), DbError);
    EXPECT_EQ(QFile(Database::dosyaYolu()).size(), 4096); // left as it was
}

// A new program folder, one whose data/zil.db is an empty (0-byte) file, or a database that
// holds no table yet (a first start ended before its schema was written): the full schema is
// made and the program starts on it.
TEST(VeritabaniHazirlikTest, MissingOrEmptyFileGetsTheSchema)
{
    enum Dosya { Yok, SifirBayt, Tablosuz };
    for (const Dosya d : { Yok, SifirBayt, Tablosuz }) {
        test::TestOrtami ortam(false);
        if (d == SifirBayt) {
            QFile f(Database::dosyaYolu());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        if (d == Tablosuz) {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"tablosuz"_s);
            db.setDatabaseName(Database::dosyaYolu());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(u"PRAGMA journal_mode=WAL"_s));
            ASSERT_TRUE(q.exec(u"CREATE TABLE x (a)"_s));
            ASSERT_TRUE(q.exec(u"DROP TABLE x"_s));
            q.finish();
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(u"tablosuz"_s);
            ASSERT_GT(QFileInfo(Database::dosyaYolu()).size(), 0);
        }
        const Database::Hazirlik h = Database::veritabaniniHazirla();
        EXPECT_EQ(h.durum, Database::Hazirlik::Hazir) << d << " " << h.mesaj.toStdString();
        EXPECT_EQ(sayi(u"SELECT count(*) FROM ayarlar"_s), 0) << d;
        EXPECT_GT(QFileInfo(Database::dosyaYolu()).size(), 0) << d;
    }
}

// What the program cannot work with is named, with what to do, and left exactly as it was.
TEST(VeritabaniHazirlikTest, AFileThatCannotBeUsedIsNamedAndNeverOverwritten)
{
    struct Durum {
        const char* ad;
        std::function<void(const QString& yol)> hazirla;
        QString beklenen; // part of the message
    };
    const QList<Durum> durumlar = {
        { "damaged",
            [](const QString& yol) {
                QFile f(yol);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(QByteArray(4096, 'x'));
            },
            u"bozuk"_s },
        { "folder in its place", [](const QString& yol) { QDir().mkpath(yol + u"/icinde"_s); }, u"klasör"_s },
    };
    for (const Durum& d : durumlar) {
        test::TestOrtami ortam(false);
        const QString yol = Database::dosyaYolu();
        d.hazirla(yol);
        const QByteArray once = QFileInfo(yol).isFile() ? [&] {
            QFile f(yol);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }() : QByteArray();
        const Database::Hazirlik h = Database::veritabaniniHazirla();
        EXPECT_EQ(h.durum, Database::Hazirlik::Hata) << d.ad;
        EXPECT_TRUE(h.mesaj.contains(QDir::toNativeSeparators(yol))) << d.ad << ": " << h.mesaj.toStdString();
        EXPECT_TRUE(h.mesaj.contains(d.beklenen)) << d.ad << ": " << h.mesaj.toStdString();
        if (QFileInfo(yol).isFile()) {
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), once) << d.ad;
        }
        EXPECT_FALSE(QFileInfo::exists(yol + u"-wal"_s)) << d.ad;
    }
}

// A user reads the driver's English only in the details of a box.
TEST_F(DatabaseTest, DriverErrorsReadInTurkishWithTheDriverTextInTheDetails)
{
    Database::kapat();
    {
        QFile f(Database::dosyaYolu());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(4096, 'x'));
    }
    Recordset r;
    try {
        adoBagla(r, u"SELECT * FROM ayarlar"_s);
        FAIL() << "a damaged file was read";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.mesaj().startsWith(u"Veritabanı dosyası bozuk"_s)) << e.what();
        EXPECT_TRUE(e.mesaj().contains(QDir::toNativeSeparators(Database::dosyaYolu())));
        EXPECT_TRUE(e.ayrinti().contains(u"not a database"_s)) << e.ayrinti().toStdString();
        EXPECT_FALSE(e.mesaj().contains(u"not a database"_s));
    }
}

// Two copies (another user's, an updater) on one file: a transaction takes the write lock at
// its start, under the busy time-out, so a write of another connection between its read and
// its write never makes it fail.
TEST_F(DatabaseTest, ATransactionHoldsTheWriteLockFromItsStart)
{
    QSqlDatabase diger = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"diger"_s);
    diger.setDatabaseName(Database::dosyaYolu());
    ASSERT_TRUE(diger.open());
    {
        Islem islem;
        Recordset r;
        adoBagla(r, u"SELECT * FROM listeler"_s); // our snapshot
        {
            QSqlQuery q(diger);
            // Kept out while the transaction runs (it gives up at once: no busy time-out here).
            EXPECT_FALSE(q.exec(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('diger', 1)"_s));
        }
        EXPECT_TRUE(sqlCalistir(u"INSERT INTO listeler (listeAdi, listeTipi) VALUES ('bizim', 1)"_s));
        islem.commit();
    }
    diger.close();
    diger = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"diger"_s);
    EXPECT_EQ(sayi(u"SELECT count(*) FROM listeler WHERE listeAdi='bizim'"_s), 1);
}

} // namespace

namespace {

QByteArray icerik(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Run as the second account by the test below: the start-up check of a file this account
// may only read, then what the program reads from it.
TEST(VeritabaniHazirlikCocugu, ReadsTheOlderFile)
{
    if (qgetenv("DORVALE_IKINCI_HESAP").isEmpty())
        GTEST_SKIP() << "run by a test of two accounts only";
    ASSERT_EQ(Database::veritabaniniHazirla().durum, Database::Hazirlik::SaltOkunur);
    EXPECT_EQ(sayi(u"SELECT count(*) FROM DersCzlg WHERE acik<>0 AND silindi=0 AND listeId=4"_s), 1);
    EXPECT_EQ(sayi(u"SELECT dersayarId FROM ayarlar"_s), 4);
    EXPECT_EQ(sayi(u"SELECT count(*) FROM ayarlar WHERE zilSes IS NULL"_s), 1);
    EXPECT_EQ(sayi(u"SELECT count(*) FROM listeler"_s), 0);
    // A reopened connection reads the same.
    Database::kapat();
    EXPECT_EQ(sayi(u"SELECT count(*) FROM DersCzlg WHERE acik<>0"_s), 1);
    Database::kapat();
}

// An older file that an account may only read (a pupil's or a teacher's on a school PC): its
// bell rows read as the program reads them, the missing table and columns stand in with what
// the rows meant, and the file stays as it was, byte for byte, with nothing left beside it.
TEST(VeritabaniHazirlikTest, AnOlderFileThatIsOnlyReadIsReadWholeAndKept)
{
    test::TestOrtami ortam;
    test::IkinciHesap ikinci(ortam);
    if (const QString neden = ikinci.hazirla(); !neden.isEmpty())
        GTEST_SKIP() << neden.toStdString();
    Database::kapat();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"eski"_s);
        db.setDatabaseName(Database::dosyaYolu());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& k :
            { u"INSERT INTO ayarlar (dersayarId) VALUES (NULL)"_s,
                u"INSERT INTO DersCzlg (listeId, gunkod, derskod, saat, ziltip, acik) VALUES (4, 1, 1, '08:30', 1, 1)"_s,
                u"DROP INDEX DersCzlg_liste"_s, u"ALTER TABLE DersCzlg DROP COLUMN acik"_s,
                u"ALTER TABLE ayarlar DROP COLUMN zilSes"_s, u"ALTER TABLE ayarlar DROP COLUMN dersayarId"_s,
                u"DROP TABLE listeler"_s, u"PRAGMA journal_mode=DELETE"_s })
            ASSERT_TRUE(q.exec(k)) << k.toStdString();
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(u"eski"_s);
    const QString klasor = QFileInfo(Database::dosyaYolu()).absolutePath();
    const QStringList dosyalar = QDir(klasor).entryList(QDir::Files | QDir::Hidden);
    const QByteArray once = icerik(Database::dosyaYolu());

    const QString cikti = QString::fromUtf8(ikinci.calistir(u"VeritabaniHazirlikCocugu.ReadsTheOlderFile"_s));
    EXPECT_TRUE(cikti.contains(u"[  PASSED  ] 1 test"_s)) << cikti.toStdString();
    EXPECT_EQ(icerik(Database::dosyaYolu()), once);
    EXPECT_EQ(QDir(klasor).entryList(QDir::Files | QDir::Hidden), dosyalar);
}

} // namespace

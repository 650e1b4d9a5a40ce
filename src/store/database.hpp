#pragma once

#include <QDate>

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class QSqlDatabase;
class QSqlError;

namespace dorvale {

// A database failure that reaches the caller (a statement that cannot run, a missing file).
// what() is the Turkish text a user reads; the driver's own text, when there is one, stays
// in the details.
class DbError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    DbError(const QString& mesaj, QString ayrinti);
    // The Turkish text for the driver's error (by its result code), the driver's text as details.
    static DbError surucuden(const QSqlError& hata);

    QString mesaj() const { return QString::fromUtf8(what()); }
    const QString& ayrinti() const { return ayrinti_; }

private:
    QString ayrinti_;
};

// The program database: data/zil.db in the program folder, one connection for the
// process. The file is never created by the statement runners; `veritabaniHazirla`
// creates it with the full schema at start-up when it is missing.
namespace Database {

QString dosyaYolu();

// What the start-up found of data/zil.db.
struct Hazirlik {
    enum Durum {
        Hazir, // read and written as usual
        SaltOkunur, // readable, but this user or the disk (full, mounted read-only) cannot take a
                    // write: bells still ring, nothing is saved until `yazmayaDon`
        Hata // the program cannot work with it; nothing was changed
    };
    Durum durum = Hazir;
    QString mesaj; // Turkish: what is wrong, naming the file or folder, and what to do
    QString ayrinti; // the driver's own text, if any
};
// Creates data/zil.db with the full schema when it is missing or empty (0 bytes); checks,
// read-only, that an existing file is this program's database and whether this user can
// write it. A damaged file, another program's database and a link are refused untouched.
// `bugun`: the day of the start, which an older file's repair needs to tell which of its
// timetables was the active one.
Hazirlik veritabaniniHazirla(const QDate& bugun = QDate());
// For a program that only reads (the updater): the first row of `sql` (an empty record when
// there is none), read as the start-up's check reads the file: nothing is written into it
// or beside it. A link is refused. Throws DbError.
QSqlRecord ilkSatirOku(const QString& sql);
// After a start that could only read the file (a full disk, a disk mounted read-only, an
// account without the right to write, an older file whose gaps could not be filled): once the
// disk and the rights allow a write, adds what the file lacks and writes again from the next
// statement on. True when it did; false while the cause stands (or when the file was written
// all along). `bugun` as for the start.
bool yazmayaDon(const QDate& bugun);
// As above; false (with `hata` filled) only when the program cannot work with the file.
bool veritabaniHazirla(QString* hata = nullptr);
// The shared connection, opened on first use (read-write, never created). Throws DbError.
QSqlDatabase baglanti();
// Closes the shared connection (the next use opens it again); kept open inside a transaction.
void kapat();
bool islemVar();
// How long a write of the shared connection waits for another program that holds the file
// (a backup, a database tool) before it fails: 5 s as a rule.
int beklemeSuresi();
void setBeklemeSuresi(int ms);

} // namespace Database

// A transaction on the shared connection that rolls back unless committed.
class Islem {
public:
    Islem(); // throws DbError when the connection cannot be opened or the transaction begun
    ~Islem();
    Islem(const Islem&) = delete;
    Islem& operator=(const Islem&) = delete;
    void commit(); // throws DbError
private:
    bool acik_ = false;
};

// The connection text of the program database (for messages and the report).
QString baglantiCumlesi();

// Runs one statement that returns no rows on the shared connection, which stays open.
// User values always go in `parametreler`, bound to the statement's "?" places.
// The result says whether the statement ran; a failure is kept (sqlSonHatasi) with the
// driver's text and handed to the failure report (setSqlHataBildirimi), so it is never lost
// silently.
bool sqlCalistir(const QString& sql, const QVariantList& parametreler = {});
// As sqlCalistir, but a failure throws DbError (the driver's text in its details).
void sqlYurut(const QString& sql, const QVariantList& parametreler = {});
// The last failure of sqlCalistir (or sqlCalistirKapat).
std::optional<DbError> sqlSonHatasi();
// Called for every failed sqlCalistir while the file is open for writing (the program shows
// it in a box with the details); a write refused on a read-only file was said at start-up.
void setSqlHataBildirimi(std::function<void(const DbError&)> bildirim);
// As sqlCalistir, then closes the shared connection (unless a transaction is open).
bool sqlCalistirKapat(const QString& sql, const QVariantList& parametreler = {});

// Rows held in memory (a client-side record set): read and change fields by column name
// (without regard to case), add rows, and write the changes back with update().
class Recordset {
public:
    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool isEmpty() const { return rows_.empty(); }
    const QStringList& columns() const { return columns_; }
    // Index of a column by name (case-insensitive), -1 when missing.
    int columnIndex(const QString& name) const;
    bool hasColumn(const QString& name) const { return columnIndex(name) >= 0; }

    // Throws DbError for a row or column that does not exist.
    QVariant field(int row, const QString& column) const;
    QVariant field(int row, int ordinal) const;
    void setField(int row, const QString& column, const QVariant& value);
    void setField(int row, int ordinal, const QVariant& value);
    // Appends an empty row and returns its index.
    int addNew();
    // Writes every changed and new row back to the table the statement read. New rows
    // get their ID. Throws DbError; rows written before a failure stay written unless the
    // caller runs it inside an Islem.
    void update();

    const QString& table() const { return table_; }
    void setTable(const QString& table) { table_ = table; }

private:
    friend void adoBagla(Recordset&, const QString&, const QVariantList&);
    struct Row {
        std::vector<QVariant> values;
        std::vector<bool> changed;
        bool isNew = false;
    };
    QStringList columns_;
    std::vector<Row> rows_;
    QString table_;
    int keyColumn_ = -1;
};

// Runs a row-returning statement and holds its rows in `kayit`, replacing what it held.
// The table written back by update() is the one named after "from". Throws DbError.
void adoBagla(Recordset& kayit, const QString& sql, const QVariantList& parametreler = {});

} // namespace dorvale

#include "database.hpp"

#include "programfolder.hpp"
#include "schema.hpp"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace dorvale {

namespace {

const QString kConnection = u"dorvale"_s;
int islemSayisi = 0;

QString uriFor(const QString& path, const QString& mode)
{
    return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded) + u"?mode="_s + mode;
}

void pragmas(QSqlDatabase& db)
{
    QSqlQuery q(db);
    q.exec(u"PRAGMA journal_mode=WAL"_s);
    q.finish();
}

QString hataMetni(const QSqlError& e) { return e.text().trimmed(); }

bool calistir(const QString& sql, const QVariantList& parametreler)
{
    try {
        QSqlDatabase db = Database::baglanti();
        QSqlQuery q(db);
        if (!q.prepare(sql))
            return false;
        for (const QVariant& v : parametreler)
            q.addBindValue(v);
        const bool ok = q.exec();
        q.finish();
        return ok;
    } catch (const DbError&) {
        return false;
    }
}

} // namespace

namespace Database {

QString dosyaYolu() { return programKlasoru() + u"/data/zil.db"_s; }

QSqlDatabase baglanti()
{
    const QString path = dosyaYolu();
    const QString name = uriFor(path, u"rw"_s);
    QSqlDatabase db = QSqlDatabase::contains(kConnection) ? QSqlDatabase::database(kConnection, false)
                                                          : QSqlDatabase::addDatabase(u"QSQLITE"_s, kConnection);
    if (db.databaseName() != name) {
        // The program folder moved (tests): follow it.
        if (db.isOpen())
            db.close();
        db.setDatabaseName(name);
        db.setConnectOptions(u"QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"_s);
    }
    if (!db.isOpen()) {
        if (!QFileInfo::exists(path))
            throw DbError("Veritabanı dosyası bulunamadı: " + path.toStdString());
        if (!db.open())
            throw DbError(hataMetni(db.lastError()).toStdString());
        pragmas(db);
    }
    return db;
}

void kapat()
{
    if (islemSayisi > 0 || !QSqlDatabase::contains(kConnection))
        return;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (db.isOpen())
        db.close();
}

bool islemVar() { return islemSayisi > 0; }

bool veritabaniHazirla(QString* hata)
{
    const QString path = dosyaYolu();
    if (QFileInfo::exists(path))
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (hata)
            *hata = u"Klasör oluşturulamadı: "_s + QFileInfo(path).absolutePath();
        return false;
    }
    const QString tmpName = u"dorvale-create"_s;
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, tmpName);
        db.setDatabaseName(path);
        if (!db.open()) {
            ok = false;
            if (hata)
                *hata = hataMetni(db.lastError());
        } else {
            QSqlQuery q(db);
            db.transaction();
            for (const QString& stmt : semaKomutlari()) {
                if (!q.exec(stmt)) {
                    ok = false;
                    if (hata)
                        *hata = hataMetni(q.lastError());
                    break;
                }
            }
            q.finish();
            if (ok)
                ok = db.commit();
            else
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(tmpName);
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace Database

Islem::Islem()
{
    QSqlDatabase db = Database::baglanti();
    if (!db.transaction())
        throw DbError(hataMetni(db.lastError()).toStdString());
    acik_ = true;
    ++islemSayisi;
}

Islem::~Islem()
{
    if (!acik_)
        return;
    --islemSayisi;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (db.isOpen())
        db.rollback();
}

void Islem::commit()
{
    if (!acik_)
        return;
    QSqlDatabase db = QSqlDatabase::database(kConnection, false);
    if (!db.commit())
        throw DbError(hataMetni(db.lastError()).toStdString());
    acik_ = false;
    --islemSayisi;
}

QString baglantiCumlesi() { return u"QSQLITE;Data Source="_s + Database::dosyaYolu(); }

bool sqlCalistir(const QString& sql, const QVariantList& parametreler) { return calistir(sql, parametreler); }

bool sqlCalistirKapat(const QString& sql, const QVariantList& parametreler)
{
    const bool ok = calistir(sql, parametreler);
    Database::kapat();
    return ok;
}

int Recordset::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Recordset::field(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError("Alan bulunamadı: " + column.toStdString());
    return field(row, c);
}

QVariant Recordset::field(int row, int ordinal) const
{
    if (row < 0 || row >= recordCount() || ordinal < 0 || ordinal >= columns_.size())
        throw DbError("Kayıt yok");
    return rows_[static_cast<size_t>(row)].values[static_cast<size_t>(ordinal)];
}

void Recordset::setField(int row, const QString& column, const QVariant& value)
{
    const int c = columnIndex(column);
    if (c < 0)
        throw DbError("Alan bulunamadı: " + column.toStdString());
    setField(row, c, value);
}

void Recordset::setField(int row, int ordinal, const QVariant& value)
{
    if (row < 0 || row >= recordCount() || ordinal < 0 || ordinal >= columns_.size())
        throw DbError("Kayıt yok");
    Row& r = rows_[static_cast<size_t>(row)];
    r.values[static_cast<size_t>(ordinal)] = value;
    r.changed[static_cast<size_t>(ordinal)] = true;
}

int Recordset::addNew()
{
    Row r;
    r.values.resize(static_cast<size_t>(columns_.size()));
    r.changed.assign(static_cast<size_t>(columns_.size()), false);
    r.isNew = true;
    rows_.push_back(std::move(r));
    return recordCount() - 1;
}

void Recordset::update()
{
    if (table_.isEmpty())
        throw DbError("Kayıt kümesinin tablosu yok");
    QSqlDatabase db = Database::baglanti();
    const QString table = u'"' + table_ + u'"';
    for (Row& r : rows_) {
        QStringList cols;
        QVariantList values;
        for (size_t i = 0; i < r.values.size(); ++i) {
            if (!r.changed[i] || static_cast<int>(i) == keyColumn_)
                continue;
            cols << u'"' + columns_[static_cast<int>(i)] + u'"';
            values << r.values[i];
        }
        if (!r.isNew && cols.isEmpty())
            continue;
        QSqlQuery q(db);
        QString sql;
        if (r.isNew) {
            if (cols.isEmpty())
                sql = u"INSERT INTO "_s + table + u" DEFAULT VALUES"_s;
            else
                sql = u"INSERT INTO "_s + table + u" ("_s + cols.join(u',') + u") VALUES ("_s
                    + QStringList(cols.size(), u"?"_s).join(u',') + u')';
        } else {
            if (keyColumn_ < 0)
                throw DbError("Anahtar alanı olmayan kayıt güncellenemez");
            QStringList sets;
            for (const QString& c : cols)
                sets << c + u"=?"_s;
            sql = u"UPDATE "_s + table + u" SET "_s + sets.join(u',') + u" WHERE \""_s + columns_[keyColumn_]
                + u"\"=?"_s;
            values << r.values[static_cast<size_t>(keyColumn_)];
        }
        if (!q.prepare(sql))
            throw DbError(hataMetni(q.lastError()).toStdString());
        for (const QVariant& v : values)
            q.addBindValue(v);
        if (!q.exec())
            throw DbError(hataMetni(q.lastError()).toStdString());
        if (r.isNew) {
            const QVariant id = q.lastInsertId();
            if (keyColumn_ >= 0)
                r.values[static_cast<size_t>(keyColumn_)] = id;
            // Columns left out take their defaults in the table; read them back so the
            // row in memory matches the stored one.
            if (id.isValid()) {
                QSqlQuery back(db);
                back.prepare(u"SELECT * FROM "_s + table + u" WHERE rowid=?"_s);
                back.addBindValue(id);
                if (back.exec() && back.next()) {
                    const QSqlRecord rec = back.record();
                    for (int i = 0; i < rec.count(); ++i) {
                        const int c = columnIndex(rec.fieldName(i));
                        if (c >= 0 && !r.changed[static_cast<size_t>(c)])
                            r.values[static_cast<size_t>(c)] = back.value(i);
                    }
                }
                back.finish();
            }
        }
        q.finish();
        r.isNew = false;
        std::fill(r.changed.begin(), r.changed.end(), false);
    }
}

void adoBagla(Recordset& kayit, const QString& sql, const QVariantList& parametreler)
{
    QSqlDatabase db = Database::baglanti();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(hataMetni(q.lastError()).toStdString());
    for (const QVariant& v : parametreler)
        q.addBindValue(v);
    if (!q.exec())
        throw DbError(hataMetni(q.lastError()).toStdString());

    kayit.rows_.clear();
    kayit.columns_.clear();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        kayit.columns_ << rec.fieldName(i);
    while (q.next()) {
        Recordset::Row r;
        r.values.reserve(static_cast<size_t>(rec.count()));
        for (int i = 0; i < rec.count(); ++i)
            r.values.push_back(q.value(i));
        r.changed.assign(static_cast<size_t>(rec.count()), false);
        kayit.rows_.push_back(std::move(r));
    }
    q.finish();

    static const QRegularExpression from(u"\\bfrom\\s+\"?([A-Za-z_][A-Za-z0-9_]*)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const auto m = from.match(sql);
    kayit.table_ = m.hasMatch() ? m.captured(1) : QString();
    kayit.keyColumn_ = kayit.columnIndex(u"ID"_s);
}

} // namespace dorvale

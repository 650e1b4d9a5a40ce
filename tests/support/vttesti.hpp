#pragma once

#include "database.hpp"
#include "testortami.hpp"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace dorvale::test {

// A fresh database with small helpers that read and write it directly, around the code
// under test.
class VtTesti : public OrtamliTest {
protected:
    // The first column of the first row (invalid when there is none).
    static QVariant deger(const QString& sql, const QVariantList& p = {})
    {
        QSqlQuery q(Database::baglanti());
        q.prepare(sql);
        for (const QVariant& v : p)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        const QVariant v = q.next() ? q.value(0) : QVariant();
        q.finish();
        return v;
    }
    static QList<QVariantList> satirlar(const QString& sql, const QVariantList& p = {})
    {
        QSqlQuery q(Database::baglanti());
        q.prepare(sql);
        for (const QVariant& v : p)
            q.addBindValue(v);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        QList<QVariantList> r;
        while (q.next()) {
            QVariantList satir;
            for (int i = 0; i < q.record().count(); ++i)
                satir << q.value(i);
            r << satir;
        }
        q.finish();
        return r;
    }
    static void calistir(const QString& sql, const QVariantList& p = {})
    {
        QSqlQuery q(Database::baglanti());
        q.prepare(sql);
        for (const QVariant& v : p)
            q.addBindValue(v);
        ASSERT_TRUE(q.exec()) << sql.toStdString();
        q.finish();
    }
};

} // namespace dorvale::test

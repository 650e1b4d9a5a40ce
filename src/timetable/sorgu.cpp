/*
 * Runs SQL on the shared connection and turns each failed prepare or exec into a DbError. sorgu()
 * chains hazirla() and calistir(); a statement run repeatedly is prepared once and passed to
 * calistir() with new values each time.
 */
#include "sorgu.hpp"

#include "database.hpp"

#include <QSqlError>

namespace dorvale::Sorgu {

namespace {
[[noreturn]] void hata(const QSqlQuery& q)
{
    throw DbError::surucuden(q.lastError());
}
} // namespace

QSqlQuery hazirla(const QString& sql)
{
    QSqlQuery q(Database::baglanti());
    if (!q.prepare(sql))
        hata(q);
    return q;
}

void calistir(QSqlQuery& q, const QVariantList& parametreler)
{
    // Values bind by position, so the list must follow the order of the "?" marks.
    for (int i = 0; i < parametreler.size(); ++i)
        q.bindValue(i, parametreler[i]);
    if (!q.exec())
        hata(q);
}

QSqlQuery sorgu(const QString& sql, const QVariantList& parametreler)
{
    QSqlQuery q = hazirla(sql);
    q.setForwardOnly(true);
    calistir(q, parametreler);
    return q;
}

std::vector<qint64> kimlikler(const QString& sql, const QVariantList& parametreler)
{
    std::vector<qint64> r;
    QSqlQuery q = sorgu(sql, parametreler);
    while (q.next())
        r.push_back(q.value(0).toLongLong());
    q.finish();
    return r;
}

} // namespace dorvale::Sorgu

#pragma once

#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <vector>

namespace dorvale::Sorgu {

// Prepared statements on the shared connection for the multi-row saves of the timetable
// code; every failure throws DbError, so the caller's transaction rolls back whole.
QSqlQuery hazirla(const QString& sql);
void calistir(QSqlQuery& q, const QVariantList& parametreler);
// Prepares and runs a statement; the rows are read forward only.
QSqlQuery sorgu(const QString& sql, const QVariantList& parametreler = {});
// The first column of every row, in order (row IDs).
std::vector<qint64> kimlikler(const QString& sql, const QVariantList& parametreler);

} // namespace dorvale::Sorgu

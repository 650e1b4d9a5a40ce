#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

namespace dorvale {

// The statements that create a new program database with every table.
QStringList semaKomutlari();

// A SELECT that gives the timetable the timetable bells of the file belong to, else NULL: the
// active timetable of a file that lost the settings' pointer. With `bugun` (the weekday, 1
// Monday ... 7 Sunday) the one timetable whose bells ring that day, when there is one;
// otherwise the one timetable of all the bells.
QString zilSatirlarininCizelgesiSorgusu(int bugun = 0);

// What a database lacks of the program's tables and columns (an older version's file, or
// one from which a table or column was lost).
struct SemaEksigi {
    QStringList tablolar; // whole tables
    QList<QPair<QString, QString>> alanlar; // (table, column) of tables that exist
    bool bos() const { return tablolar.isEmpty() && alanlar.isEmpty(); }
    // "DersBsl tablosu, ayarlar tablosunun zilSes alanı"
    QString metin() const;
};

// Compares the file's own tables (not the connection's temporary ones) with the schema.
// Returns false (with `hata`) when the file cannot be read.
bool semaEksigiBul(QSqlDatabase& db, SemaEksigi* eksik, QSqlError* hata);

// Makes up what `eksik` names. `kalici`: in the file, in one transaction (missing tables
// created, missing columns added with their defaults, and the rows of an older file given
// the values it meant: its bell rows ring, its bell system stays on, its one timetable
// stays the active one, of several the one that rings on `bugun`). Otherwise, for a file this account can only read:
// temporary tables and views of this connection stand in for the missing ones, with the same values, so the program
// reads the file as if it were whole. False (with `hata`) on failure, and then nothing was changed.
bool semaTamamla(QSqlDatabase& db, const SemaEksigi& eksik, bool kalici, QSqlError* hata, int bugun = 0);

} // namespace dorvale

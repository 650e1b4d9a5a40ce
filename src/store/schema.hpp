#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

namespace dorvale {

// The statements that create a new program database with every table.
QStringList semaKomutlari();

// The condition on a `listeler` row of a timetable that may ring: not deleted, and a timetable
// (a list of an older file that lacks the kind counts as one).
QString canliCizelgeKosulu();

// A SELECT that gives the active timetable of a file whose settings name none (or name one that
// is gone or deleted), NULL when the file does not tell: its one live timetable; else, of the
// live timetables, the one that has bells; else the one whose bells ring on `bugun` (the
// weekday, 1 Monday ... 7 Sunday; 0 when not known). Deleted timetables never count.
QString etkinCizelgeSorgusu(int bugun = 0);
// Stores that timetable in the settings row when the row names no live timetable and the file
// tells which one it is; otherwise leaves the row as it is (the school chooses). False (with
// `hata`) when the write failed.
bool etkinCizelgeyiBelirle(QSqlDatabase& db, int bugun, QSqlError* hata);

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
// stays the active one, as `etkinCizelgeSorgusu` finds it). Otherwise, for a file this account can only read:
// temporary tables and views of this connection stand in for the missing ones, with the same values, so the program
// reads the file as if it were whole. False (with `hata`) on failure, and then nothing was changed.
bool semaTamamla(QSqlDatabase& db, const SemaEksigi& eksik, bool kalici, QSqlError* hata, int bugun = 0);

} // namespace dorvale

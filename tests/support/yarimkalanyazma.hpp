#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace dorvale::test {

// What a writer killed in its work leaves beside a database file.
enum class Birakilan {
    Wal, // the file and its -wal, with committed rows never copied into the file
    WalVeShm, // the same with its -shm
    SicakGunluk // the file half written and the -journal of the write cut off (a hot journal)
};

// Writes the database `yol` (and the files beside it) as such a writer leaves it, after
// running `komutlar` (committed). False when it could not be made.
bool yarimBirak(const QString& yol, Birakilan b, const QStringList& komutlar);

// Every file of `klasor` with its bytes, to compare a folder before and after.
QMap<QString, QByteArray> klasorIcerigi(const QString& klasor);

} // namespace dorvale::test

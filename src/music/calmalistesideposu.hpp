#pragma once

#include "yurutmelistesi.hpp"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVariant>
#include <optional>

namespace dorvale {

// The stored playlists: their headers in `listeler` (listeTipi 3) and their tracks in
// `muzikler`. Every routine throws DbError when the database cannot do what it asks,
// unless it says otherwise; names and paths always travel as bound parameters.
class CalmaListesiDeposu {
public:
    // The playlists that are not removed, (name, ID) in ascending ID.
    static QList<QPair<QString, int>> listeler();
    // The tracks of playlist `listeId` that are not removed, in ascending row ID.
    static QVector<Parca> parcalar(int listeId);
    // The first playlist header (by ID, removed or not) whose name equals `ad` without
    // regard to letter case under the Turkish rules (I/ı, İ/i).
    static std::optional<int> adaGoreBul(const QString& ad);
    // Writes a playlist header: a new one when `id` is 0, else the existing header `id`
    // (DbError when it is missing). Returns its ID.
    static int baslikYaz(int id, const QString& ad);
    // Renames the header `id`; false when there is no such playlist.
    static bool yenidenAdlandir(int id, const QString& ad);
    // Deletes the header `id` (its tracks stay in `muzikler`).
    static void sil(int id);
    // The name of playlist `id` (removed or not); none when there is no such playlist.
    static std::optional<QString> ad(int id);
    // Writes the queue into playlist `listeId`: the playlist's rows are first marked removed,
    // then each queue item rewrites its own row (by its row ID) or is added as a new row.
    // The playlist's rows named in `korunacaklar` (tracks that left the queue only because
    // they could not be played) stay as they are. Returns the row ID of each queue item.
    // Runs inside the caller's transaction.
    static QVector<int> parcalariKaydet(int listeId, const QVector<Parca>& kuyruk, const QSet<int>& korunacaklar = {});
    // Deletes the track row `id` when it belongs to playlist `listeId`; false when the
    // statement failed (never throws).
    static bool parcaSil(int id, int listeId);
    // The active playlist into the settings column `calmaId`.
    static void calmaIdYaz(int id);
    // One column of the settings row; false when the statement failed (never throws).
    // `kolon` is one of the program's own column names, never user text.
    static bool ayarYaz(const QString& kolon, const QVariant& deger);

    // Names compared under the Turkish case rules.
    static bool ayniAd(const QString& a, const QString& b);
};

} // namespace dorvale

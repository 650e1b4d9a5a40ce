#pragma once

#include "yurutmelistesi.hpp"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace dorvale {

// The unsaved changes of playlists that the queue no longer shows (a break broadcast or a
// load replaced it), kept per playlist until "Listeyi Kaydet" writes them, a load of that
// playlist brings them back into the queue, or they go with their playlist.
class BekleyenDegisiklikler {
public:
    struct Kuyruk {
        int listeId = 0; // 0: a queue that names no playlist yet
        QString listeAdi;
        QVector<Parca> parcalar;
        // Row IDs whose tracks left the queue only because they could not be played.
        QSet<int> hataylaCikanlar;
    };

    bool bos() const { return l_.isEmpty(); }
    // The changes kept for the playlist (nullptr: none).
    Kuyruk* bul(int listeId);
    // Keeps `k` for its playlist, in place of what was kept for it.
    Kuyruk& sakla(Kuyruk k);
    // Takes the changes kept for the playlist out (none: nothing).
    std::optional<Kuyruk> al(int listeId);
    // Drops the changes kept for the playlist.
    void birak(int listeId);
    // The playlist was renamed.
    void adDegisti(int listeId, const QString& ad);
    // The playlists with kept changes, and their names, in the order they were kept.
    QList<int> listeler() const;
    QStringList adlar() const;

private:
    QList<Kuyruk> l_;
};

} // namespace dorvale

#pragma once

#include <QString>
#include <QVector>

namespace dorvale {

// One track of the play queue: its display name, its full path and the `muzikler` row it
// was loaded from (0 for a track not yet written).
struct Parca {
    QString adi;
    QString yol;
    int id = 0;
    bool operator==(const Parca&) const = default;
};

// The play queue `yurutmeListesi`: the tracks in order and the current (selected) one.
// The names and the paths always go together, at the same position.
class YurutmeListesi {
public:
    int sayi() const { return static_cast<int>(parcalar_.size()); }
    bool bos() const { return parcalar_.isEmpty(); }
    const QVector<Parca>& parcalar() const { return parcalar_; }
    // Throws nothing: an index out of range gives an empty track.
    Parca parca(int i) const;

    // The current track (-1 = none).
    int secili() const { return secili_; }
    // Selects track i; anything outside the queue selects none.
    void sec(int i);
    // The current track's path, empty when none is current.
    QString seciliYol() const { return parca(secili_).yol; }

    // The track the music player was last given (-1 = none, or it has left the queue). It
    // follows its track when others are removed, as the selection does.
    int calan() const { return calan_; }
    void calaniIsaretle(int i);
    // Track i is now stored under row `id`.
    void kimlikAta(int i, int id);

    void ekle(const Parca& p);
    // Puts a new name and path in place of track i; its row ID stays.
    bool degistir(int i, const QString& adi, const QString& yol);
    // Removes track i; the selection (and the playing track) then points at the same track,
    // or at none when it was the removed one.
    bool kaldir(int i);
    void temizle();
    // Replaces the whole queue; nothing is selected afterwards.
    void doldur(QVector<Parca> parcalar);

private:
    QVector<Parca> parcalar_;
    int secili_ = -1;
    int calan_ = -1;
};

} // namespace dorvale

#pragma once

#include "bekleyendegisiklikler.hpp"
#include "yurutmelistesi.hpp"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace dorvale {

class MuzikOynatici;

// The playlists of the music room, apart from its face and its player: the stored playlists
// as lstPlay lists them, the playlist whose tracks the queue holds (and its rows that left
// the queue only because they could not be played), the unsaved changes (the queue's own, and
// those kept per playlist while the queue shows another one), and the store's steps that
// load, save, rename and delete them (CalmaListesiDeposu). It asks nothing: the questions are
// the face's. It changes the queue only through the player's calls. Store steps throw
// DbError and then leave the state as it was.
class CalmaListeleri {
public:
    using Kuyruk = BekleyenDegisiklikler::Kuyruk;

    // Where a step that opens a box or a dialog began: the playlist its queue showed, the
    // queue's load count and its tracks then. The box runs the event loop, so the bell
    // engine may replace the queue before it closes; the step then acts on the playlist it
    // began on, never on the queue that replaced it.
    struct Baslangic {
        int listeId = 0;
        QString listeAdi;
        quint64 yukleme = 0;
        QVector<Parca> parcalar;
        QSet<int> hataylaCikanlar;
    };
    // Where a save writes.
    struct KayitHedefi {
        int id = 0; // 0: a new header
        QString ad;
        bool adSoruldu = false; // the target comes from the name question
    };

    explicit CalmaListeleri(MuzikOynatici& oynatici);

    // ---- the stored playlists (lstPlay and cmbListe(0)): (name, ID) in their order
    const QList<QPair<QString, int>>& listeler() const { return listeler_; }
    // Reads them again; nothing is selected. DbError: none are listed.
    void listeleriOku();
    // The position selected in lstPlay (-1 none); anything outside the list selects none.
    int secili() const { return secili_; }
    void sec(int index);
    // The playlist at the selected position (none: nothing selected).
    std::optional<QPair<QString, int>> seciliListe() const;

    // ---- the playlist the queue holds
    // The stored playlist whose tracks the queue holds (0 none): the active one, or the
    // broadcast playlist that the bell engine loaded for a break. Saves and removals act on it.
    int kuyrukListeId() const { return kuyrukListeId_; }
    const QString& kuyrukListeAdi() const { return kuyrukListeAdi_; }
    const QSet<int>& hataylaCikanlar() const { return hataylaCikanlar_; }
    // Loads playlist `listeId` into the queue: the changes kept for it come back, still
    // unsaved, or else its stored rows; the queue's own unsaved changes are kept for the
    // playlist they were made on. False when the queue holds that playlist with unsaved
    // changes already: they stay (a break broadcast of the playlist being edited plays it as
    // it is shown). DbError: the queue stays as it was.
    bool yukle(int listeId);
    // The queue empties ("Listeyi Temizle"); it still names its playlist.
    void kuyruguBosalt();
    // Removes track i from the queue. A removal by the user (`kullanici`) deletes the track's
    // row from the queue's playlist and is a change of the user's; a track that leaves only
    // because it cannot be played keeps its stored row, also through a later save.
    void parcaKaldir(int i, bool kullanici);

    // ---- unsaved changes
    // Some are left: the queue's own, or those kept per playlist. "Listeyi Kaydet" writes
    // each into its own playlist; the hide and exit questions offer it.
    bool degisti() const { return degisti_; }
    // The queue shown has changes of the user's that are not saved.
    bool kuyrukDegisik() const { return kuyrukDegisik_ && degisti_; }
    void degisiklikIsaretle(bool kuyrukDegisik);
    // The start-up is done: what its load changed is not the user's change.
    void baslangicBitti() { degisti_ = false; }
    // The names of the playlists with unsaved changes ("" for a queue that names none yet).
    QStringList degisenListeler() const;
    // The playlists (IDs) whose changes are kept while the queue shows another one.
    QList<int> bekleyenListeler() const { return bekleyenler_.listeler(); }
    bool bekleyenVar() const { return !bekleyenler_.bos(); }
    // The kept changes of playlist `listeId` (nullptr: none).
    const Kuyruk* bekleyen(int listeId) { return bekleyenler_.bul(listeId); }
    // Drops the changes kept for playlist `listeId`.
    void bekleyeniBirak(int listeId);

    // ---- steps that began before a box
    Baslangic baslangic() const;
    // Counts the replacements of the queue's content: a step that asked first goes on only
    // when the queue is still the one it asked about.
    quint64 yukleme() const { return yuklemeSayaci_; }
    // Where track `p`, last seen at `i`, is in `l` now (-1 when it is gone).
    static int parcaBul(const QVector<Parca>& l, int i, const Parca& p);
    // The queue still holds the tracks `bas` began on (not replaced, or that playlist again).
    bool kuyrukGosteriyor(const Baslangic& bas) const;
    // Adds `yeni` (or puts it in the place of `yerine`, the track named when the step began)
    // to the playlist `bas` began on, which the queue no longer shows, as its kept changes.
    void baslangicaEkle(
        const Baslangic& bas, const QVector<Parca>& yeni, const std::optional<QPair<int, Parca>>& yerine);
    // Removes `parca` (at `i` when the step began) from the playlist `bas` began on, which
    // the queue no longer shows: its stored row and its place in the kept changes.
    void baslangictanKaldir(const Baslangic& bas, int i, const Parca& parca);

    // ---- saves
    // The header of the playlist `hedef` names (`hedef.id` becomes its ID).
    static void baslikKaydet(KayitHedefi& hedef);
    // Writes the queue's tracks `parcalar`, which come from playlist `kaynakId` and leave
    // its rows `korunacaklar` as they are, into `hedef` with the active playlist `aktifId`,
    // in one transaction. Returns the tracks' row IDs.
    static QVector<int> kaydet(
        KayitHedefi& hedef, int aktifId, const QVector<Parca>& parcalar, int kaynakId, const QSet<int>& korunacaklar);
    // The queue's tracks were saved into `hedef` under rows `kimlikler` (none: the header
    // only): its changes are saved, and a playlist named in the question is the queue's.
    void kuyrukKaydedildi(const KayitHedefi& hedef, const QVector<int>& kimlikler);
    // Writes the changes kept for playlist `listeId` into `hedef` and drops them. An emptied
    // queue is never written over its playlist's tracks (its own save says "Listede Müzik
    // Yok"): its removals are stored already, a clear changes no row. False when nothing was
    // written.
    bool bekleyeniKaydet(int listeId, KayitHedefi& hedef);

    // ---- names and deletions
    // Renames playlist `id` in the store and here; false when there is no such playlist.
    bool yenidenAdlandir(int id, const QString& ad);
    // Deletes playlist `id` in the store; it leaves the list (nothing is selected), the queue
    // that showed it empties (a playing track goes on) and names none, and the changes kept
    // for it go with it. True when the queue emptied.
    bool sil(int id);

private:
    void kuyrukListesiniAyarla(int listeId);
    // The queue's content was replaced (a load, a deletion of its playlist, a clear).
    void kuyrukYenilendi() { ++yuklemeSayaci_; }
    // The kept changes of the playlist `bas` began on; made from its tracks as the step found
    // them when none are kept yet.
    Kuyruk& bekleyenYap(const Baslangic& bas);

    MuzikOynatici& oynatici_;
    const YurutmeListesi& kuyruk_;
    QList<QPair<QString, int>> listeler_;
    int secili_ = -1;
    int kuyrukListeId_ = 0;
    QString kuyrukListeAdi_;
    // Row IDs of the queue's playlist whose tracks left the queue only because they could
    // not be played: a save keeps them in the playlist.
    QSet<int> hataylaCikanlar_;
    bool kuyrukDegisik_ = false;
    bool degisti_ = false;
    BekleyenDegisiklikler bekleyenler_;
    // Counts the replacements of the queue's content.
    quint64 yuklemeSayaci_ = 0;
};

} // namespace dorvale

#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace dorvale {

// The reading-hour entries of the reading-hour editor: one set for the whole system, each
// a time of day on one weekday with a tick that says whether its bell rings. The save
// writes them as bell rows of kind 8 (OkumaSaati) under the active timetable.
class OkumaSaatleri {
public:
    struct Giris {
        QString metin; // "HH:MM-<weekday name>", the entry's identity
        int gun = 1; // weekday code 1 Monday .. 7 Sunday
        QString saat; // "HH:MM"
        bool acik = true; // ticked: the bell rings
    };

    // The weekday names as the editor's weekday list shows them ("Pazartesi " keeps its
    // trailing blank); gun 1..7, empty otherwise.
    static QString gunAdi(int gun);
    // An entry's text: the time, "-", the weekday's name.
    static QString girisMetni(const QString& saat, int gun);

    const QList<Giris>& girisler() const { return girisler_; }
    int sayi() const { return static_cast<int>(girisler_.size()); }
    // The current entry (-1 none).
    int gecerli() const { return gecerli_; }
    void setGecerli(int i);
    void setAcik(int i, bool acik);

    // listeEkle: adds the entry, or with `degistir` replaces the current one (which is then
    // ticked). An entry whose text exists already, a replace with no current entry, a
    // weekday outside 1..7 or a time that is not "HH:MM" change nothing; false then.
    bool listeEkle(const QString& gelen, int index, const QString& saat, bool degistir, bool acik);
    // "Ekle" (degistir false) and "Değiştir" (true): the time on every ticked weekday
    // (gunler[0] Monday .. [6] Sunday), ticked. After an add the entry added last is current.
    void secilenGunlereEkle(const std::array<bool, 7>& gunler, const QString& saat, bool degistir);
    // "Çıkar": the current entry goes; the one before it (or the first) becomes current.
    void listedenCikar();
    // "Listeyi Temizle": no entries.
    void temizle();

    // Load: every bell row of kind 8 not removed, of every timetable, in stored order; a
    // row whose text is already listed adds nothing. Throws DbError (the entries are then
    // unchanged).
    void yukle();
    // Save, in one transaction: every row of kind 8 marked removed, then the entries
    // written in list order into the removed rows (stored order), new rows added once
    // they run out; rows not reused stay removed. Throws DbError; nothing is changed then.
    void kaydet(qint16 listeId) const;

private:
    QList<Giris> girisler_;
    int gecerli_ = -1;
};

} // namespace dorvale

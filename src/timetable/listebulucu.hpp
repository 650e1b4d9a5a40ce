#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace dorvale {

struct Baglam;
class Prompts;

// The list finder's logic: the saved lists of one kind (1 timetables, 2 break-length
// lists), narrowed by a name prefix, choosing one as the active list of its kind, and
// deleting one. Names are matched by Turkish case rules ("KIŞ" finds "kış").
class ListeBulucu {
public:
    struct Satir {
        qint16 id = 0;
        QString ad;
        QString aciklama;
    };
    // What the finder asks of its surroundings.
    struct Baglantilar {
        std::function<void()> gizle; // the dialog hides before the full reload
        std::function<void()> alanlar; // the main window's full reload (a timetable changed)
        std::function<void()> ayarYukle; // the break-length editor reloads (a break list changed)
    };

    ListeBulucu(Baglam& baglam, Prompts& prompts, int frmtip, Baglantilar baglantilar);

    int frmtip() const { return frmtip_; }
    // "Kayıtlı " + " Ders" (kind 1) or "Tenefüs" + " Listeleri".
    QString gridBasligi() const;

    // Reads every list of the kind, in stored order; the search text is dropped. A read
    // failure is shown ("Hata") and leaves no rows.
    void yukle();
    // The search: empty shows every row; otherwise the rows whose name begins with the
    // trimmed text (Turkish case rules; quotes and wildcards are ordinary characters).
    void ara(const QString& metin);
    // Rows shown now.
    const QList<Satir>& satirlar() const { return gorunen_; }

    // Turkish case-insensitive prefix test of a name.
    static bool onEkUyar(const QString& ad, const QString& aranan);

    // Accept with the grid's current row (a row out of range means the first one). True
    // when the dialog closes; false when it stays open (no rows, or a failure).
    bool btnTamam_Click(int satir);
    // Delete the grid's current row after its questions; the dialog stays open and shows
    // every row of the kind again.
    void btnSil_Click(int satir);

    // Asked before a chosen timetable replaces the grid (the grid's unsaved changes would
    // be lost); false keeps the dialog open and changes nothing.
    void setSecimOnayi(std::function<bool()> onay) { secimOnayi_ = std::move(onay); }

private:
    bool aktifMi(qint16 id) const;
    void hata(const QString& metin);
    void cagir(const std::function<void()>& f);

    Baglam& b_;
    Prompts& prompts_;
    int frmtip_;
    Baglantilar baglantilar_;
    std::function<bool()> secimOnayi_;
    QList<Satir> tum_;
    QList<Satir> gorunen_;
};

} // namespace dorvale

#pragma once

#include "tenefuslistesi.hpp"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace dorvale {

// The break-length editor's minute grid as values: row labels, filling, copying a
// weekday, moving between boxes and the digit filter. Boxes are numbered d * 19 + r
// (weekday d 0..6, break r 0..18), down a weekday's column and on to the next weekday.
class TenefusIzgara {
public:
    using Kutular = TenefusListesi::Kutular;
    static constexpr int kSatir = TenefusListesi::kTenefusSayisi;
    static constexpr int kKutu = TenefusListesi::kKutuSayisi;
    // The most a box holds: the range of a break table entry, so a loaded value is never cut.
    static constexpr int kEnFazla = TenefusListesi::kEnFazlaDakika;

    // Labels of breaks 1..19: "i .Tenefüs"; in double shift with n morning lessons break n
    // is "Öğlen Arası" and the afternoon counts its breaks from 1 again.
    static QStringList satirEtiketleri(bool ikiliOgretim, int sabahDersi);

    // Column fill (the weekday of box `kutu`), row fill (the break of box `kutu`), all boxes.
    static void sutunDoldur(Kutular& k, int kutu, const QString& deger);
    static void satirDoldur(Kutular& k, int kutu, const QString& deger);
    static void hepsiniDoldur(Kutular& k, const QString& deger);
    // Copies weekday `kaynak` (0..6) onto every ticked weekday; no source, nothing happens.
    static void gunKopyala(Kutular& k, int kaynak, const std::array<bool, 7>& hedefler);
    // Ticking in the copy list (items 0..6 weekdays, 7 "Tüm Günlere"): after item `oge`
    // changed to `isaretli`, the other items that follow it.
    static void gunIsaretle(std::array<bool, 8>& isaretler, int oge);

    // Where the focus goes from box `i` on a key; nothing when it stays. Enter goes to the
    // next box (132 -> 0); Left at the caret's start and Right at its end go to the same
    // break of the previous or next weekday, within Monday..Sunday.
    enum class Yon { Enter, Sol, Sag };
    static std::optional<int> sonrakiKutu(int i, Yon yon);
    // Up and Down: the box's number plus or minus one, within 0..kEnFazla.
    static QString artir(const QString& kutu);
    static QString azalt(const QString& kutu);

    // The digit filter of a minute box: any character that is not a digit goes, and the
    // caret moves one place left (not below 0). Nothing when the text is clean.
    struct Suzulmus {
        QString metin;
        int imlec = 0;
    };
    static std::optional<Suzulmus> kutuSuz(const QString& metin, int imlec);
};

} // namespace dorvale

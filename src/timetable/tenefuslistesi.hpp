#pragma once

#include "kayithedefi.hpp"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace dorvale {

struct Baglam;
class Prompts;

// Break-length lists: a header of kind 2 in `listeler` plus 19 rows in `tenefus` (one per
// break, minutes per weekday), the active list kept in the settings column
// `tenefusayarId`, and the save of the break-length editor. The store routines throw
// DbError; the editor's save shows a failure ("Hata") and changes nothing then.
class TenefusListesi {
public:
    static constexpr int kTenefusSayisi = 19;
    static constexpr int kKutuSayisi = 7 * kTenefusSayisi;
    // The most a break entry can hold (one byte per entry of the break table).
    static constexpr int kEnFazlaDakika = 255;

    // The editor's minute boxes: box d * 19 + k holds weekday d (0 Monday .. 6 Sunday),
    // break k (0 .. 18, the break after lesson k + 1).
    using Kutular = std::array<QString, kKutuSayisi>;
    using Dakikalar = std::array<int, kKutuSayisi>;

    TenefusListesi(Baglam& baglam, Prompts& prompts);

    // The minutes of a box: the whole number its text begins with, at most kEnFazlaDakika.
    static int dakika(const QString& kutu);

    // A break-length list stands behind the active ID (its header of kind 2 exists). An ID
    // that names no list counts as no list. Throws DbError.
    bool aktifListeVar() const;

    enum class Sonuc { Kaydedildi, Vazgecildi, Hata };
    // btnKAyit_Click: Index 0 saves into the active list (asks for a name when none is
    // active), 1 under a name asked for. After a save the break table, the active list, the
    // stored rows and `kutular` hold the same values (an empty box reads "0").
    Sonuc btnKAyit_Click(int index, Kutular& kutular, const QString& aciklama);
    // After a save: whether to apply the breaks to the timetable now; Yes runs `dagit`.
    void uygulaSor(const std::function<void()>& dagit);

    // One save, in one transaction: the header (new or existing), the settings column
    // `tenefusayarId` when the target is not the active list saved in place, and the 19
    // rows reused in ID order (added when they run out; rows beyond the 19th stay).
    // Returns the list's ID.
    struct Yazim {
        KayitHedefi::Sonuc hedef;
        QString aciklama;
        Dakikalar dakikalar {};
    };
    static qint16 yaz(const Yazim& yazim);

    // The stored description of a break-length list; nothing when there is no such list.
    static std::optional<QString> aciklamaOku(qint32 listeId);

    // The active break-length list's ID into the settings row (added when the table has none).
    static void tenefusayarKaydet(qint32 listeId);

private:
    void hata(const QString& metin);

    Baglam& b_;
    Prompts& prompts_;
};

} // namespace dorvale

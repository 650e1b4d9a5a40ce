/*
 * Decides where a save goes from its arguments alone; karar repeats the adSorulur test, so an
 * answer counts only when a name was due.
 */
#include "kayithedefi.hpp"

namespace dorvale {

bool KayitHedefi::adSorulur(const Girdi& g)
{
    return g.index == 1 || g.aktifId == 0 || !g.aktifBaslikVar;
}

KayitHedefi::Sonuc KayitHedefi::karar(const Girdi& g, const std::optional<QString>& cevap,
    const std::function<std::optional<Bulunan>(const QString&)>& bul)
{
    if (!adSorulur(g))
        return { Karar::Yerinde, g.aktifId, g.aktifAd.trimmed() };
    if (!cevap)
        return {};
    const QString ad = cevap->trimmed();
    // A blank name counts as Cancel.
    if (ad.isEmpty())
        return {};
    const bool aktifVar = g.aktifId != 0 && g.aktifBaslikVar;
    if (aktifVar && ad == g.aktifAd.trimmed())
        return {};
    // Without a lookup, any accepted name is new.
    const auto b = bul ? bul(ad) : std::nullopt;
    if (!b)
        return { Karar::Yeni, 0, ad };
    // A header marked deleted is taken over without a question.
    return { b->silindi ? Karar::Uzerine : Karar::UzerineSor, b->id, ad };
}

} // namespace dorvale

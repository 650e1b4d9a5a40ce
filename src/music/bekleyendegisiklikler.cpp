/*
 * Keeps at most one entry per playlist ID; sakla() ensures this by dropping the old entry before
 * it appends, so a playlist kept again moves to the end.
 */
#include "bekleyendegisiklikler.hpp"

#include <algorithm>

namespace dorvale {

// The pointer refers into l_, so it holds only until sakla(), al() or birak() next changes the
// list.
BekleyenDegisiklikler::Kuyruk* BekleyenDegisiklikler::bul(int listeId)
{
    const auto it = std::find_if(l_.begin(), l_.end(), [listeId](const Kuyruk& k) { return k.listeId == listeId; });
    return it == l_.end() ? nullptr : &*it;
}

BekleyenDegisiklikler::Kuyruk& BekleyenDegisiklikler::sakla(Kuyruk k)
{
    birak(k.listeId);
    l_.append(std::move(k));
    return l_.last();
}

std::optional<BekleyenDegisiklikler::Kuyruk> BekleyenDegisiklikler::al(int listeId)
{
    Kuyruk* k = bul(listeId);
    if (!k)
        return std::nullopt;
    // The move copies the int listeId, so birak() still finds the emptied entry.
    Kuyruk alinan = std::move(*k);
    birak(listeId);
    return alinan;
}

void BekleyenDegisiklikler::birak(int listeId)
{
    l_.removeIf([listeId](const Kuyruk& k) { return k.listeId == listeId; });
}

void BekleyenDegisiklikler::adDegisti(int listeId, const QString& ad)
{
    if (Kuyruk* k = bul(listeId))
        k->listeAdi = ad;
}

QList<int> BekleyenDegisiklikler::listeler() const
{
    QList<int> l;
    for (const Kuyruk& k : l_)
        l << k.listeId;
    return l;
}

QStringList BekleyenDegisiklikler::adlar() const
{
    QStringList l;
    for (const Kuyruk& k : l_)
        l << k.listeAdi;
    return l;
}

} // namespace dorvale

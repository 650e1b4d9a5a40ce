/*
 * Builds the version text from the build's macros and compares two such texts as number triples,
 * so that v.2.10.0 ranks above v.2.9.5, where plain text order would not.
 */
#include "surum.hpp"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

#ifndef DORVALE_SURUM_MAJOR
#error "DORVALE_SURUM_MAJOR, _MINOR and _PATCH come from the build's project version"
#endif

namespace dorvale {

QString surumMetni()
{
    return u"v.%1.%2.%3"_s.arg(DORVALE_SURUM_MAJOR).arg(DORVALE_SURUM_MINOR).arg(DORVALE_SURUM_PATCH);
}

std::optional<std::array<int, 3>> surumCoz(const QString& metin)
{
    // At most six digits per part keep each toInt() within int range; a longer run of digits fails
    // the match.
    static const QRegularExpression desen(u"^v\\.(\\d{1,6})\\.(\\d{1,6})\\.(\\d{1,6})$"_s);
    const QRegularExpressionMatch m = desen.match(metin.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    return std::array<int, 3> { m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt() };
}

bool dahaYeniSurum(const QString& sunucu, const QString& yerel)
{
    const auto s = surumCoz(sunucu);
    const auto y = surumCoz(yerel);
    if (!s || !y)
        return false;
    return *s > *y; // std::array compares part by part
}

} // namespace dorvale

#pragma once

#include <QString>
#include <array>
#include <optional>

namespace dorvale {

// The running program's version text: "v." and the major, minor and revision numbers
// joined by "." (v.2.6.0).
QString surumMetni();

// The three numbers of a version text "v.M.m.r" (blanks and line breaks around it are
// ignored); nullopt for anything else.
std::optional<std::array<int, 3>> surumCoz(const QString& metin);

// True when `sunucu` names a version strictly newer than `yerel`, comparing the numbers
// part by part. Any text that is not a version is never newer.
bool dahaYeniSurum(const QString& sunucu, const QString& yerel = surumMetni());

} // namespace dorvale

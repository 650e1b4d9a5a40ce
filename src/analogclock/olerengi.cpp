#include "olerengi.hpp"

namespace dorvale {

namespace {

struct SistemRengi {
    QPalette::ColorGroup grup;
    QPalette::ColorRole rol;
};

// The system colour indices in their usual order, each to the palette role that plays
// the same part on this desktop.
constexpr SistemRengi kSistemRenkleri[] = {
    { QPalette::Active, QPalette::Mid }, // 0 scroll bar
    { QPalette::Active, QPalette::Window }, // 1 desktop
    { QPalette::Active, QPalette::Highlight }, // 2 active caption
    { QPalette::Inactive, QPalette::Window }, // 3 inactive caption
    { QPalette::Active, QPalette::Window }, // 4 menu
    { QPalette::Active, QPalette::Base }, // 5 window
    { QPalette::Active, QPalette::Shadow }, // 6 window frame
    { QPalette::Active, QPalette::WindowText }, // 7 menu text
    { QPalette::Active, QPalette::Text }, // 8 window text
    { QPalette::Active, QPalette::HighlightedText }, // 9 caption text
    { QPalette::Active, QPalette::Window }, // 10 active border
    { QPalette::Inactive, QPalette::Window }, // 11 inactive border
    { QPalette::Active, QPalette::Dark }, // 12 application workspace
    { QPalette::Active, QPalette::Highlight }, // 13 highlight
    { QPalette::Active, QPalette::HighlightedText }, // 14 highlighted text
    { QPalette::Active, QPalette::Button }, // 15 button face
    { QPalette::Active, QPalette::Dark }, // 16 button shadow
    { QPalette::Disabled, QPalette::Text }, // 17 grey text
    { QPalette::Active, QPalette::ButtonText }, // 18 button text
    { QPalette::Inactive, QPalette::WindowText }, // 19 inactive caption text
    { QPalette::Active, QPalette::Light }, // 20 button highlight
    { QPalette::Active, QPalette::Shadow }, // 21 3D dark shadow
    { QPalette::Active, QPalette::Midlight }, // 22 3D light
    { QPalette::Active, QPalette::ToolTipText }, // 23 tooltip text
    { QPalette::Active, QPalette::ToolTipBase }, // 24 tooltip background
};

} // namespace

QColor oleRengi(quint32 deger, const QPalette& palet)
{
    if (deger & kSistemRengi) {
        const quint32 indeks = deger & 0xFFu;
        if (indeks < std::size(kSistemRenkleri))
            return palet.color(kSistemRenkleri[indeks].grup, kSistemRenkleri[indeks].rol);
        return palet.color(QPalette::Active, QPalette::Window);
    }
    return QColor(static_cast<int>(deger & 0xFFu), static_cast<int>((deger >> 8) & 0xFFu),
        static_cast<int>((deger >> 16) & 0xFFu));
}

} // namespace dorvale

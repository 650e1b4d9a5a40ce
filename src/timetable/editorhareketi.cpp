/*
 * Maps a key pressed in the cell editor to the next cell, or to nothing when the key should stay
 * with the text. It keeps no state: the caller passes in the current cell and caret.
 */
#include "editorhareketi.hpp"

#include "saatmetni.hpp"

#include <qnamespace.h>

namespace dorvale {

std::optional<EditorHareketi::Hucre> EditorHareketi::hedef(int tus, int satir, int sutun, int imlec)
{
    constexpr int kSatir = SaatMetni::kDersSayisi;
    constexpr int kSutun = SaatMetni::kGunSayisi;
    switch (tus) {
    case Qt::Key_Down:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Hucre { satir >= kSatir ? 1 : satir + 1, sutun };
    case Qt::Key_Up:
        return Hucre { satir <= 1 ? kSatir : satir - 1, sutun };
    case Qt::Key_Right:
        // Right leaves the cell only from behind the last character of "00:00-00:00".
        if (imlec < 11)
            return std::nullopt;
        [[fallthrough]];
    case Qt::Key_Tab:
        return Hucre { satir, sutun >= kSutun ? 1 : sutun + 1 };
    case Qt::Key_Left:
        if (imlec > 0)
            return std::nullopt;
        return Hucre { satir, sutun <= 1 ? kSutun : sutun - 1 };
    default:
        return std::nullopt;
    }
}

} // namespace dorvale

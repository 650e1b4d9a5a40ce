#pragma once

#include <optional>

namespace dorvale {

// Where a key in the cell editor moves it: rows and columns wrap around.
class EditorHareketi {
public:
    struct Hucre {
        int satir = 1;
        int sutun = 1;
        bool operator==(const Hucre&) const = default;
    };
    // `tus` a Qt::Key; `imlec` the caret position 0..11. Nothing = the key only edits.
    static std::optional<Hucre> hedef(int tus, int satir, int sutun, int imlec);
};

} // namespace dorvale

#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace dorvale {

// Colours as the clock's hosts give them: 0x00BBGGRR, or a system colour with the top bit
// set and the colour's index in the low byte (0x8000000F is the button face).
constexpr quint32 kSistemRengi = 0x80000000u;
constexpr quint32 kDugmeYuzu = 0x8000000Fu;

constexpr quint32 oleRgb(int r, int g, int b)
{
    return static_cast<quint32>(r & 0xFF) | (static_cast<quint32>(g & 0xFF) << 8)
        | (static_cast<quint32>(b & 0xFF) << 16);
}

// The colour to paint with; system colours come from the palette of the widget.
QColor oleRengi(quint32 deger, const QPalette& palet);

} // namespace dorvale

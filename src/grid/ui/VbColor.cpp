/*
 * Converts between colour numbers with red in the low byte and QColor, looking up system colours
 * in the application's palette at the time of the call.
 */
#include "grid/ui/VbColor.h"

#include <QApplication>
#include <QPalette>

namespace {

QColor systemColor(long index) {
    const QPalette palette = QApplication::palette();
    switch (index) {
    case 0x01: case 0x05: return palette.color(QPalette::Base);        // desktop, window
    case 0x02: case 0x0D: return palette.color(QPalette::Highlight);   // active caption, highlight
    case 0x06: case 0x10: return palette.color(QPalette::Dark);        // window frame, button shadow
    case 0x07: case 0x08: return palette.color(QPalette::Text);        // menu text, window text
    case 0x09: return palette.color(QPalette::HighlightedText);         // caption text
    case 0x0E: return palette.color(QPalette::HighlightedText);
    case 0x11: return palette.color(QPalette::Disabled, QPalette::Text);  // grey text
    case 0x12: return palette.color(QPalette::ButtonText);
    case 0x14: return palette.color(QPalette::Light);                   // button highlight
    case 0x15: return palette.color(QPalette::Shadow);                  // dark shadow
    case 0x16: return palette.color(QPalette::Midlight);                // light
    case 0x17: return palette.color(QPalette::ToolTipText);
    case 0x18: return palette.color(QPalette::ToolTipBase);
    default: return palette.color(QPalette::Button);                    // 0x0F button face and the rest
    }
}

}  // namespace

QColor VbColorToQColor(long color) {
    // Cutting to 32 bits makes the high-bit test independent of the size of long: -2147483643 and
    // 0x80000005 both give index 5, the window background.
    const quint32 bits = quint32(color);
    if (bits & 0x80000000u) return systemColor(long(bits & 0xFFu));
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

long QColorToVbColor(const QColor &color) {
    // Red 255, green 128, blue 0 give 255 + 128 * 256 = 33023. Alpha is dropped, and a colour that
    // came from a system index returns as its plain value, no longer following the palette.
    return long(color.red()) | (long(color.green()) << 8) | (long(color.blue()) << 16);
}

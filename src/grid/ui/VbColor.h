#pragma once

#include <QColor>

// Colours as the screens give them: &H00BBGGRR, red in the low byte. A value with the high bit
// set names a system colour by its index (&H8000000F the face of buttons, &H80000005 the
// background of windows, ...), which is taken from the application's palette.
QColor VbColorToQColor(long color);
long QColorToVbColor(const QColor &color);

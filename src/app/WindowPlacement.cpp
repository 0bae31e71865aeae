/*
 * Carries a window's position, size and state between an ini section in twips and screen geometry
 * in pixels. Read() fills a WindowPlacement, RestorePlacement() turns it into a RestoredGeometry
 * without touching any window, and Write() stores the fields back. The conversion to pixels
 * happens only in RestorePlacement().
 */
#include "app/WindowPlacement.h"

#include "foundation/IniRoutines.h"
#include "foundation/ValueHelpers.h"

#include <algorithm>

namespace {

int readNumber(const QString &ini, const QString &section, const QString &key) {
    return static_cast<int>(ToNumber(ReadIniValue(section, key, ini, QString())));
}

}  // namespace

WindowPlacement WindowPlacement::Read(const QString &iniFile, const QString &windowName) {
    WindowPlacement placement;
    placement.hasPosition = !ReadIniValue(windowName, QStringLiteral("FormTop"), iniFile, QString()).isEmpty();
    placement.top = readNumber(iniFile, windowName, QStringLiteral("FormTop"));
    placement.left = readNumber(iniFile, windowName, QStringLiteral("FormLeft"));
    placement.width = readNumber(iniFile, windowName, QStringLiteral("FormWidth"));
    placement.height = readNumber(iniFile, windowName, QStringLiteral("FormHeight"));
    placement.state = readNumber(iniFile, windowName, QStringLiteral("FormState"));
    return placement;
}

// Without withSize the width and height keys are not touched, so a size stored earlier stays in
// the section and the next Read() still returns it.
void WindowPlacement::Write(const QString &iniFile, const QString &windowName, bool withSize) const {
    WriteIniValue(windowName, QStringLiteral("FormTop"), iniFile, QString::number(top));
    WriteIniValue(windowName, QStringLiteral("FormLeft"), iniFile, QString::number(left));
    if (withSize) {
        WriteIniValue(windowName, QStringLiteral("FormWidth"), iniFile, QString::number(width));
        WriteIniValue(windowName, QStringLiteral("FormHeight"), iniFile, QString::number(height));
    }
    WriteIniValue(windowName, QStringLiteral("FormState"), iniFile, QString::number(state));
}

RestoredGeometry RestorePlacement(const WindowPlacement &saved, int screenWidth, int screenHeight, int currentWidth,
                                  int currentHeight, bool useSavedSize) {
    const int twips = WindowPlacement::kTwipsPerPixel;
    int width = currentWidth, height = currentHeight;
    if (useSavedSize && saved.hasPosition && saved.width > 0 && saved.height > 0) {
        // Integer division drops the remainder: 12000 twips give 800 pixels, and 12010 give 800 as
        // well.
        width = saved.width / twips;
        height = saved.height / twips;
    }
    RestoredGeometry geometry;
    geometry.width = width;
    geometry.height = height;
    if (saved.state == WindowPlacement::Minimised) {
        // A minimised window comes back in the top-left corner at its current size.
        geometry.width = currentWidth;
        geometry.height = currentHeight;
    } else {
        // With no saved position the window is centred: height 600 on a screen of 1000 gives y =
        // 200.
        geometry.y = saved.hasPosition ? saved.top / twips : (screenHeight - height) / 2;
        geometry.x = saved.hasPosition ? saved.left / twips : (screenWidth - width) / 2;
        // Must follow the centring, which goes negative for a window larger than the screen:
        // height 1200 on 1000 gives -100, reset here to 0 before the height is cut to 1000.
        if (height >= screenHeight) geometry.y = 0;
        if (width >= screenWidth) geometry.x = 0;
        geometry.width = std::min(width, screenWidth);
        geometry.height = std::min(height, screenHeight);
    }
    geometry.maximised = saved.state == WindowPlacement::Maximised;
    return geometry;
}

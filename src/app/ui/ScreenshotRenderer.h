#pragma once

#include <QStringList>

// "--screenshot NAME FILE.png": renders the named screen offscreen to a PNG and quits, so that
// anyone can look at what a screen shows.
class ScreenshotRenderer {
public:
    static bool Requested(const QStringList &arguments);
    // Exit code 0 when the PNG was written.
    static int Run(const QStringList &arguments);
    static QStringList ScreenNames();
};

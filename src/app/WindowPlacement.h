#pragma once

#include <QString>

// A window's placement as kept in WindowPos.ini (one section per window name), in twips:
// 15 twips make one pixel at 96 dpi.
struct WindowPlacement {
    enum State { Normal = 0, Minimised = 1, Maximised = 2 };
    bool hasPosition = false;  // FormTop was present
    int top = 0, left = 0;     // twips
    int width = 0, height = 0; // twips; 0 when not kept
    int state = Normal;

    static constexpr int kTwipsPerPixel = 15;

    static WindowPlacement Read(const QString &iniFile, const QString &windowName);
    void Write(const QString &iniFile, const QString &windowName, bool withSize) const;
};

// Where a window goes when its placement is restored, in pixels.
struct RestoredGeometry {
    int x = 0, y = 0, width = 0, height = 0;
    bool maximised = false;
};

// screenWidth/Height: the screen's client area; current: the window's size now (pixels);
// useSavedSize: the size flag, or a window with a resizable border.
RestoredGeometry RestorePlacement(const WindowPlacement &saved, int screenWidth, int screenHeight, int currentWidth,
                                  int currentHeight, bool useSavedSize);

/*
 * Saves a window's position, size and state under its object name and applies them again later.
 * Saving converts pixels to twips; restoring has RestorePlacement work out a geometry for the
 * screen's available area. Both use the object name as the key, so it must be set beforehand.
 */
#include "app/ui/WindowPlacementRoutines.h"

#include "app/WindowPlacement.h"
#include "foundation/FolderSettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

QString placementFile() { return Folders().appFolder + QStringLiteral("WindowPos.ini"); }

bool resizable(const QWidget *window) { return window->minimumSize() != window->maximumSize(); }

}  // namespace

void SaveWindowPlacement(QWidget *window, bool withSize) {
    if (!window) return;
    QRect normal = window->isMaximized() || window->isMinimized() ? window->normalGeometry() : window->geometry();
    // pos() counts the window frame, as move() does on restoring; the frameless corner from
    // geometry() would shift the window at each save and restore.
    normal.moveTopLeft(window->isMaximized() || window->isMinimized() ? normal.topLeft() : window->pos());
    WindowPlacement placement;
    placement.top = normal.y() * WindowPlacement::kTwipsPerPixel;
    placement.left = normal.x() * WindowPlacement::kTwipsPerPixel;
    placement.width = normal.width() * WindowPlacement::kTwipsPerPixel;
    placement.height = normal.height() * WindowPlacement::kTwipsPerPixel;
    placement.state = window->isMinimized() ? WindowPlacement::Minimised
                      : window->isMaximized() ? WindowPlacement::Maximised
                                              : WindowPlacement::Normal;
    placement.Write(placementFile(), window->objectName(), withSize || resizable(window));
}

bool RestoreWindowPlacement(QWidget *window, bool withSize) {
    if (!window || !QFile::exists(placementFile())) return false;
    const WindowPlacement saved = WindowPlacement::Read(placementFile(), window->objectName());
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const RestoredGeometry geometry =
        RestorePlacement(saved, area.width(), area.height(), window->width(), window->height(), withSize || resizable(window));
    // The state is cleared first so that the size and position become the normal ones, to which a
    // window maximised below returns.
    window->setWindowState(Qt::WindowNoState);
    window->resize(geometry.width, geometry.height);
    // The geometry is relative to the available area: x 100 on a screen starting at 1920 becomes
    // 2020.
    window->move(area.x() + geometry.x, area.y() + geometry.y);
    if (geometry.maximised) window->setWindowState(Qt::WindowMaximized);
    return true;
}

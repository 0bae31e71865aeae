#pragma once

#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMenu.h"

#include <QLabel>
#include <QTest>

// Opens a screen as a user does: the main menu on a data folder, a click on one of its panels.
// Gives the screen of that name once it is open (null when it is not); the menu is closed again
// unless asked to stay.
template <typename Screen>
Screen *OpenFromMainMenu(const QString &folder, int panel, const QString &screenName, bool closeMenu = true) {
    auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
    if (!menu) return nullptr;
    menu->ShowForm({folder});
    QTest::mouseClick(menu->Panel(panel), Qt::LeftButton);
    if (closeMenu) menu->close();
    return qobject_cast<Screen *>(FindOpenForm(screenName));
}

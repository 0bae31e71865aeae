#pragma once

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

// Right-clicks the field as a user does and returns the menu that pops up.
inline QMenu *RightClick(QWidget *field) {
    QWidget *target = qobject_cast<QPlainTextEdit *>(field) ? static_cast<QPlainTextEdit *>(field)->viewport() : field;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(target, &event);
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

inline QAction *MenuAction(QMenu *menu, const char *name) { return menu->findChild<QAction *>(QString::fromLatin1(name)); }

// Right-clicks the field and clicks the command in the menu.
inline void ChooseFromEditMenu(QWidget *field, const char *command) {
    QMenu *menu = RightClick(field);
    QVERIFY(menu);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(MenuAction(menu, command)).center());
    QVERIFY(!menu->isVisible());
}

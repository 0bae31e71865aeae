#pragma once

#include <QHash>
#include <QToolBar>

class QAction;
class QMenu;

// The tool bar of a screen. Its tools show the Alt letter of their captions, and Alt with that
// letter runs the tool while the focus is in this screen, not in another screen that has the
// same letter (the main window holds every screen, so a plain shortcut would be shared).
class ScreenToolBar : public QToolBar {
    Q_OBJECT
public:
    explicit ScreenToolBar(QWidget *screen);

    // Puts the action on the bar as a tool.
    void AddTool(QAction *action);
    // A tool that opens the menu; Alt with the letter of the menu's title opens it too.
    QAction *AddMenuTool(QMenu *menu, const QString &id);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isInScreen(QObject *object) const;
    QAction *toolForKey(int key) const;

    QWidget *screen_;
    // Key code of the Alt letter -> the tool's action.
    QHash<int, QAction *> altLetters_;
};

#include "app/ui/ScreenToolBar.h"

#include "app/ui/MnemonicToolButton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>

ScreenToolBar::ScreenToolBar(QWidget *screen) : QToolBar(screen), screen_(screen) {
    setObjectName(QStringLiteral("tbToolBar"));
    // The key reaches the focused field before the screen: the bar has to see it first.
    qApp->installEventFilter(this);
}

void ScreenToolBar::AddTool(QAction *action) {
    auto *button = new MnemonicToolButton(action, this);
    addWidget(button);
    const QKeySequence letter = QKeySequence::mnemonic(action->text());
    if (!letter.isEmpty()) altLetters_.insert(letter[0].key(), action);
}

QAction *ScreenToolBar::AddMenuTool(QMenu *menu, const QString &id) {
    auto *action = new QAction(menu->title(), this);
    action->setObjectName(id);
    action->setMenu(menu);
    auto *button = new MnemonicToolButton(action, this);
    button->setPopupMode(QToolButton::InstantPopup);
    addWidget(button);
    // Triggered by its Alt letter: the menu opens as on a click, once the key is done with.
    connect(action, &QAction::triggered, button, [button] { QTimer::singleShot(0, button, &QToolButton::showMenu); });
    const QKeySequence letter = QKeySequence::mnemonic(menu->title());
    if (!letter.isEmpty()) altLetters_.insert(letter[0].key(), action);
    return action;
}

bool ScreenToolBar::isInScreen(QObject *object) const {
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget) return false;
    if (widget == screen_ || screen_->isAncestorOf(widget)) return true;
    auto *frame = qobject_cast<QMdiSubWindow *>(widget);
    return frame && frame->widget() == screen_;
}

QAction *ScreenToolBar::toolForKey(int key) const {
    QAction *action = altLetters_.value(key);
    return action && action->isEnabled() && isVisible() ? action : nullptr;
}

bool ScreenToolBar::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() != Qt::AltModifier) return false;
    QAction *action = toolForKey(key->key());
    if (!action || !isInScreen(watched)) return false;
    // Claimed before the main window's shortcuts (its menus have Alt letters too), then run on
    // the key press that follows, which the focused field does not get.
    event->accept();
    if (event->type() == QEvent::KeyPress) action->trigger();
    return true;
}

/*
 * Filters key presses for the whole application and turns a plain Enter into a move along the
 * focus order of the nearest owning window. Returning false passes the key on to its normal
 * receiver, while true consumes it, so a dialog's default button does not react as well.
 */
#include "app/ui/EnterKeyRouter.h"

#include "app/ui/FocusOrderOwner.h"
#include "app/ui/NumberField.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QListView>

namespace {

// Starts with the widget itself and climbs its parents; with nested owners the innermost wins.
FocusOrderOwner *ownerOf(QWidget *widget) {
    for (QWidget *w = widget; w; w = w->parentWidget())
        if (auto *owner = dynamic_cast<FocusOrderOwner *>(w)) return owner;
    return nullptr;
}

}  // namespace

void EnterKeyRouter::Install() {
    // Repeated calls install nothing further, as a second filter would handle the same key again.
    static EnterKeyRouter *router = nullptr;
    if (router) return;
    router = new EnterKeyRouter(qApp);
    qApp->installEventFilter(router);
}

bool EnterKeyRouter::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    // Enter on the numeric keypad carries KeypadModifier and still counts; Shift, Ctrl or Alt
    // leave the key alone.
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    QWidget *focused = QApplication::focusWidget();
    // An application filter sees the same press for other objects too, such as the native window;
    // acting on the focused widget alone prevents double moves.
    if (!focused || watched != focused) return false;
    // The line edit of an open drop-down list stands for the list.
    if (qobject_cast<QComboBox *>(focused->parentWidget())) focused = focused->parentWidget();
    if (qobject_cast<QListView *>(focused)) return false;
    FocusOrderOwner *owner = ownerOf(focused);
    if (!owner) return false;
    clsFocus &order = owner->FocusOrder();
    if (!order.GetNextControl(focused, false)) return false;
    if (clsFocus::IsMultiLineText(focused)) return false;
    // With the list open, Enter belongs to choosing an entry.
    if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->view()->isVisible()) return false;
    // A number the box does not take keeps the focus there, with a message naming its bounds.
    if (auto *number = qobject_cast<NumberField *>(focused); number && !number->acceptTypedText()) return true;
    order.NextControls(focused, false);
    return true;
}

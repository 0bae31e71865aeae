/*
 * Keeps an ordered list of a window's input fields and moves the keyboard focus along it.
 * SetControls fills the list from Qt's focus chain and has to run before the navigation methods,
 * which find a field's position and search from there for one that can take the focus. focusAt
 * makes the move and records the position in current_. The entries are QPointers, so a deleted
 * field reads as null but keeps its slot.
 */
#include "app/ui/clsFocus.h"

#include "app/ui/GridControl.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

bool clsFocus::IsGrid(const QWidget *widget) { return dynamic_cast<const GridControl *>(widget) != nullptr; }

bool clsFocus::IsMultiLineText(const QWidget *widget) {
    return qobject_cast<const QPlainTextEdit *>(widget) || qobject_cast<const QTextEdit *>(widget);
}

bool clsFocus::IsCollectable(const QWidget *widget) {
    if (!(widget->focusPolicy() & Qt::TabFocus)) return false;
    if (qobject_cast<const QComboBox *>(widget)) return true;
    // The line edit inside an open drop-down list belongs to the list.
    if (qobject_cast<const QLineEdit *>(widget)) return !qobject_cast<const QComboBox *>(widget->parentWidget());
    return qobject_cast<const QCheckBox *>(widget) || qobject_cast<const QRadioButton *>(widget) || IsMultiLineText(widget) ||
           IsGrid(widget);
}

void clsFocus::SetControls(QWidget *window) {
    controls_.clear();
    current_ = -1;
    window_ = window;
    if (!window) return;
    // The focus chain is the window's tab order.
    QWidget *widget = window->nextInFocusChain();
    QList<QWidget *> seen;
    // The chain is circular, so the walk ends on coming back to the window; the seen list stops it
    // if the chain loops without passing the window.
    while (widget && widget != window && !seen.contains(widget)) {
        seen.append(widget);
        if (window->isAncestorOf(widget) && IsCollectable(widget)) {
            // A grid's viewport and child editors are not fields of their own.
            bool insideGrid = false;
            for (QWidget *p = widget->parentWidget(); p && p != window; p = p->parentWidget())
                if (IsGrid(p)) insideGrid = true;
            if (!insideGrid) controls_.append(widget);
        }
        widget = widget->nextInFocusChain();
    }
    current_ = controls_.isEmpty() ? -1 : 0;
    if (current_ == 0) focusAt(0);
}

void clsFocus::ClearControl() {
    controls_.clear();
    current_ = -1;
}

int clsFocus::PositionOf(const QWidget *control) const {
    for (int i = 0; i < controls_.size(); ++i)
        if (controls_.at(i) == control) return i;
    return -1;
}

// value() gives null for a position outside the list. isVisibleTo(window_) ignores whether the
// window itself is shown, so the test also works before it appears.
bool clsFocus::eligible(int position, bool mustBeVisible) const {
    const QWidget *control = controls_.value(position);
    if (!control || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus)) return false;
    return !mustBeVisible || control->isVisibleTo(window_);
}

void clsFocus::focusAt(int position) {
    if (QWidget *control = controls_.value(position)) {
        control->setFocus(Qt::TabFocusReason);
        // The text is selected so that typing replaces it.
        if (auto *edit = qobject_cast<QLineEdit *>(control)) edit->selectAll();
        current_ = position;
    }
}

void clsFocus::FirstControls() {
    for (int i = 0; i < controls_.size(); ++i)
        if (eligible(i, false)) {
            focusAt(i);
            return;
        }
}

void clsFocus::LastControls() {
    for (int i = static_cast<int>(controls_.size()) - 1; i >= 0; --i)
        if (eligible(i, false)) {
            focusAt(i);
            return;
        }
}

// Looks the next field up without moving the focus. Only the last field wraps round; from an
// earlier one the search ends with the list.
QWidget *clsFocus::GetNextControl(QWidget *control, bool inGrid) const {
    if (IsGrid(control) && !inGrid) return nullptr;
    const int position = PositionOf(control);
    if (position < 0) return nullptr;
    if (position == controls_.size() - 1) {
        for (int i = 0; i < controls_.size(); ++i)
            if (eligible(i, false)) return controls_.at(i);
        return nullptr;
    }
    for (int i = position + 1; i < controls_.size(); ++i)
        if (controls_.at(i) && controls_.at(i)->isEnabled()) return controls_.at(i);
    return nullptr;
}

void clsFocus::NextControls(QWidget *control, bool inGrid) {
    if (IsGrid(control)) {
        if (!inGrid) return;
        // The focus moves within the grid first and leaves it only when no further cell is found.
        if (dynamic_cast<GridControl *>(control)->MoveToNextVisibleCell()) return;
    }
    const int position = PositionOf(control);
    if (position < 0) return;
    const int count = static_cast<int>(controls_.size());
    for (int step = 1; step <= count; ++step) {
        // With 4 fields, position 3 and step 1 give 4 % 4 = 0; step 4 comes back to the starting
        // field.
        const int candidate = (position + step) % count;
        if (eligible(candidate, true)) {
            focusAt(candidate);
            return;
        }
    }
}

void clsFocus::PrevControls(QWidget *control, bool inGrid) {
    if (IsGrid(control) && !inGrid) return;
    const int position = PositionOf(control);
    if (position < 0) return;
    current_ = position;
    const int count = static_cast<int>(controls_.size());
    for (int step = 1; step <= count; ++step) {
        // Adding count keeps the remainder from going negative: position 0, step 1 and 4 fields
        // give 3 % 4 = 3.
        const int candidate = (position - step + count) % count;
        if (eligible(candidate, false)) {
            focusAt(candidate);
            return;
        }
    }
}

QWidget *clsFocus::CurrentControl() const { return current_ < 0 ? nullptr : controls_.value(current_); }

// A control outside the list sets current_ to -1, and CurrentControl then returns null.
void clsFocus::SetCurrentControl(QWidget *control) { current_ = PositionOf(control); }

/*
 * Switches the input method through a widget attribute on the window's focused field, or on the
 * window itself when nothing has focus.
 */
#include "app/ui/ClsIME.h"

#include "app/ui/GridControl.h"

#include <QGuiApplication>
#include <QInputMethod>

bool ClsIME::SetContext(QWidget *window) {
    window_ = window;
    released_ = window == nullptr;
    return window != nullptr;
}

bool ClsIME::ReleaseContext() {
    released_ = true;
    return true;
}

bool ClsIME::SetIMEMode(bool open) {
    if (released_ || !window_) return false;
    QWidget *target = window_->focusWidget() ? window_->focusWidget() : window_.data();
    target->setAttribute(Qt::WA_InputMethodEnabled, open);
    // Text still being composed is committed first, so that closing does not discard it.
    if (!open) QGuiApplication::inputMethod()->commit();
    QGuiApplication::inputMethod()->update(Qt::ImEnabled);
    return true;
}

void SetGridCellIME(GridControl *grid, ClsIME &ime) {
    if (grid) ime.SetIMEMode(grid->ActiveCellTakesText());
}

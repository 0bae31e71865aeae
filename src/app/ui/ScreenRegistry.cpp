/*
 * Keeps a table from screen name to factory and handles the windows made from it: opening,
 * finding, closing and focusing. The lookups call RegisterAllScreens() first, so callers need no
 * set-up of their own. A screen inside the main window is wrapped in a QMdiSubWindow, and the
 * window functions act on that frame where closing or raising is meant.
 */
#include "app/ui/ScreenRegistry.h"

#include "app/ui/MessageBoxes.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <map>
#include <new>

namespace {

std::map<QString, ScreenFactory> &factories() {
    // Built on first use, so registration does not depend on the order in which static objects are
    // initialised.
    static std::map<QString, ScreenFactory> table;
    return table;
}

}  // namespace

// Registering a name again replaces its earlier factory.
void RegisterScreen(const QString &name, ScreenFactory factory) { factories()[name] = std::move(factory); }

bool IsScreenRegistered(const QString &name) {
    RegisterAllScreens();
    return factories().count(name) > 0;
}

QStringList RegisteredScreens() {
    RegisterAllScreens();
    QStringList names;
    for (const auto &entry : factories()) names.append(entry.first);
    return names;
}

QWidget *OpenFormByName(const QString &name) {
    RegisterAllScreens();
    auto found = factories().find(name);
    if (found == factories().end()) {
        ShowFatalErrorBox(QApplication::activeWindow(), {2, QStringLiteral("画面 %1 はありません。").arg(name)});
        return nullptr;
    }
    try {
        QWidget *window = found->second();
        // FindOpenForm() searches by object name, so a window that set none gets its registered
        // one.
        if (window && window->objectName().isEmpty()) window->setObjectName(name);
        return window;
    } catch (const std::bad_alloc &) {
        ShowOutOfMemoryBox(QApplication::activeWindow());
        return nullptr;
    }
}

QWidget *FindOpenForm(const QString &name) {
    for (QWidget *widget : QApplication::allWidgets()) {
        // The frame is passed over because the screen inside it is the one to return.
        if (qobject_cast<QMdiSubWindow *>(widget)) continue;
        if (widget->isWindow() || qobject_cast<QMdiSubWindow *>(widget->parentWidget())) {
            // A screen made but not yet shown still carries the hidden attribute and is not
            // counted as open.
            if (widget->objectName().compare(name, Qt::CaseInsensitive) == 0 && !widget->testAttribute(Qt::WA_WState_Hidden))
                return widget;
        }
    }
    return nullptr;
}

void ReleaseForm(QWidget *window) {
    if (!window) return;
    QWidget *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget() : window;
    // Deferred, because ScreenForm calls this from its own closeEvent(), where deleting at once
    // would destroy the object still running.
    frame->deleteLater();
}

void SafeUnload(QWidget *window) {
    if (!window) return;
    QPointer<QWidget> guard(window);
    QWidget *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()) ? window->parentWidget() : window;
    frame->close();
}

void SafeSetFocus(QWidget *control) {
    if (control && control->isEnabled() && control->isVisible()) control->setFocus(Qt::OtherFocusReason);
}

void FocusWindowAndControl(QWidget *window, QWidget *control) {
    if (window) {
        // A screen inside the main window is brought forward as its child window.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(window->parentWidget()); frame && frame->mdiArea())
            frame->mdiArea()->setActiveSubWindow(frame);
        window->activateWindow();
    }
    // Comes last, so that activating the window does not move the focus away from the control
    // again.
    SafeSetFocus(control);
}

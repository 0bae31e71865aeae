#include "app/ui/ScreenForm.h"

#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

ScreenForm::ScreenForm(const QString &name, const QString &caption, QWidget *parent) : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

void ScreenForm::ShowForm(const QVariantList &) {
    QMdiSubWindow *frame = nullptr;
    // Under a modal dialog a child of the main window could not be reached: the screen then
    // stands on its own, modal over the dialog.
    const bool overModal = QApplication::activeModalWidget() != nullptr;
    frmMain *main = frmMain::Instance();
    if (main && !overModal) {
        opener_ = main->MdiArea()->activeSubWindow();
        frame = main->AddChild(this);
    }
    ime_.SetContext(this);
    if (frame) {
        if (OpensMaximised()) frame->showMaximized();
        else frame->show();
    } else {
        if (overModal) {
            setParent(QApplication::activeModalWidget(), Qt::Window);
            setWindowModality(Qt::ApplicationModal);
            if (OpensMaximised()) resize(1000, 680);
        }
        show();
    }
    focus_.SetControls(this);
}

bool ScreenForm::KeepsPaneWidths() const {
    if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) return frame->isMaximized();
    return window()->isMaximized();
}

void ScreenForm::closeEvent(QCloseEvent *event) {
    if (!OnClosing()) {
        event->ignore();
        return;
    }
    ime_.ReleaseContext();
    focus_.ClearControl();
    event->accept();
    // Closing the window in front brings back the screen it was opened from (or, when that is gone,
    // the one in front of the rest), maximised when this one was, once this frame is gone.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    QPointer<QMdiArea> area = frame ? frame->mdiArea() : nullptr;
    if (area && area->activeSubWindow() == frame) {
        const bool maximised = frame->isMaximized();
        QPointer<QMdiSubWindow> opener = opener_ != frame ? opener_ : nullptr;
        auto bringBack = [area, opener, maximised] {
            if (!area) return;
            if (opener) area->setActiveSubWindow(opener);
            QMdiSubWindow *next = area->activeSubWindow();
            if (!next && !area->subWindowList(QMdiArea::StackingOrder).isEmpty()) {
                next = area->subWindowList(QMdiArea::StackingOrder).constLast();
                area->setActiveSubWindow(next);
            }
            if (maximised && next && !next->isMaximized()) next->showMaximized();
        };
        // No context object: the area would not hear a frame it holds dying. The area itself may be
        // dying too (the main window closing), so it is only looked at as a plain object here.
        QPointer<QObject> areaObject = area.data();
        connect(frame, &QObject::destroyed, [areaObject, bringBack] {
            if (areaObject) QTimer::singleShot(0, areaObject.data(), bringBack);
        });
    }
    ReleaseForm(this);
}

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

void ScreenForm::closeEvent(QCloseEvent *event) {
    if (!OnClosing()) {
        event->ignore();
        return;
    }
    ime_.ReleaseContext();
    focus_.ClearControl();
    event->accept();
    // The screen it was opened from comes back, maximised when this one was, once this frame is gone.
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (frame && opener_ && opener_ != frame) {
        const bool maximised = frame->isMaximized();
        QTimer::singleShot(0, opener_, [opener = opener_, maximised] {
            if (!opener) return;
            if (QMdiArea *area = opener->mdiArea()) area->setActiveSubWindow(opener);
            if (maximised) opener->showMaximized();
        });
    }
    ReleaseForm(this);
}

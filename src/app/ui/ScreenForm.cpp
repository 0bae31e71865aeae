#include "app/ui/ScreenForm.h"

#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>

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
    if (main && !overModal) frame = main->AddChild(this);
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
    ReleaseForm(this);
}

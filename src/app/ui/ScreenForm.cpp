#include "app/ui/ScreenForm.h"

#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

ScreenForm::ScreenForm(const QString &name, const QString &caption, QWidget *parent) : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
}

void ScreenForm::ShowForm(const QVariantList &) {
    QMdiSubWindow *frame = nullptr;
    if (frmMain *main = frmMain::Instance()) frame = main->AddChild(this);
    ime_.SetContext(this);
    if (frame) {
        if (OpensMaximised()) frame->showMaximized();
        else frame->show();
    } else {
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

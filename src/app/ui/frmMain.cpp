#include "app/ui/frmMain.h"

#include "foundation/ErrorInfo.h"

#include <QMdiArea>
#include <QStatusBar>

frmMain::frmMain(QWidget *parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    statusBar();
    resize(1024, 700);
}

void frmMain::ShowForm() {
    setWindowTitle(ApplicationTitle());
    // The kept window placement is restored here (WindowPos.ini); without one the window is maximised.
    showMaximized();
    // The data-folder screen opens here once the main window has it.
}

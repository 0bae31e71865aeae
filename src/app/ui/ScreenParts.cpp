#include "app/ui/ScreenParts.h"

#include "app/ui/ScreenToolBar.h"
#include "app/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>

const QString kMarkedJumpPanelStyle = QStringLiteral("QLabel { background: #6C92A4; color: white; padding: 3px 12px; }");

QToolBar *AddSaveBackToolBar(QWidget *screen, const std::function<void()> &save) {
    auto *toolBar = new ScreenToolBar(screen);
    auto *saveAction = new QAction(QStringLiteral("保存(&S)"), screen);
    saveAction->setObjectName(QStringLiteral("ID_保存"));
    QObject::connect(saveAction, &QAction::triggered, screen, save);
    auto *back = new QAction(QStringLiteral("戻る(&C)"), screen);
    back->setObjectName(QStringLiteral("ID_戻る"));
    QObject::connect(back, &QAction::triggered, screen, &QWidget::close);
    toolBar->AddTool(saveAction);
    toolBar->AddTool(back);
    return toolBar;
}

QWidget *MakeHeadingStrip(QWidget *screen, QHBoxLayout **layout) {
    auto *heading = new QFrame(screen);
    heading->setObjectName(QStringLiteral("picHeading"));
    heading->setStyleSheet(QStringLiteral("#picHeading { background: #E8EEF2; border-bottom: 1px solid #A0B0BC; }"));
    *layout = new QHBoxLayout(heading);
    (*layout)->setContentsMargins(12, 8, 12, 8);
    return heading;
}

QLabel *AddFolderLabel(QWidget *heading, QHBoxLayout *layout) {
    auto *folder = new QLabel(heading);
    folder->setObjectName(QStringLiteral("lblFolder"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(new QLabel(QStringLiteral("フォルダ："), heading));
    layout->addWidget(folder, 1);
    return folder;
}

void BeginScreenWork(const QString &status, int steps) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (frmMain *main = frmMain::Instance()) {
        main->Put_StatusBar(QStringLiteral("Status"), status);
        main->Initialize_ProgressBar(0, steps, 0);
    }
}

void StepScreenWork() {
    if (frmMain *main = frmMain::Instance()) main->Update_ProgressBar();
}

void EndScreenWork() {
    if (frmMain *main = frmMain::Instance()) {
        main->Put_StatusBar(QStringLiteral("Status"), QString());
        main->Initialize_ProgressBar(0, 1, 0);
    }
    QApplication::restoreOverrideCursor();
}

/*
 * Builds the common pieces of a screen and brackets its long work. The builders hand their widgets
 * a Qt parent, which then owns them, and fixed object names by which they can be found again. The
 * work functions go in the order BeginScreenWork(), StepScreenWork() per step, EndScreenWork();
 * without a main window they change the cursor alone.
 */
#include "app/ui/ScreenParts.h"

#include "app/ui/ControlRoutines.h"
#include "app/ui/ScreenToolBar.h"
#include "app/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

// The extern declaration in the header gives this constant external linkage; a plain
// namespace-scope const would be invisible to other source files.
const QString kMarkedJumpPanelStyle = QStringLiteral("QLabel { background: #6C92A4; color: white; padding: 3px 12px; }");

QToolBar *AddSaveBackToolBar(QWidget *screen, const std::function<void()> &save) {
    auto *toolBar = new ScreenToolBar(screen);
    auto *saveAction = new QAction(QStringLiteral("保存(&S)"), screen);
    saveAction->setObjectName(QStringLiteral("ID_保存"));
    QObject::connect(saveAction, &QAction::triggered, screen, save);
    auto *back = new QAction(QStringLiteral("戻る(&C)"), screen);
    back->setObjectName(QStringLiteral("ID_戻る"));
    // Closing goes through the screen's closeEvent(), so a screen can still refuse to leave.
    QObject::connect(back, &QAction::triggered, screen, &QWidget::close);
    toolBar->AddTool(saveAction);
    toolBar->AddTool(back);
    return toolBar;
}

QMenu *MakeEditMenu(QWidget *screen) {
    auto *menu = new QMenu(QStringLiteral("編集(&E)"), screen);
    menu->setObjectName(QStringLiteral("mnuEdit"));
    // The inner handler copies screen and command, because it runs long after this function and
    // its locals are gone.
    auto add = [&](const char *id, const char *caption, void (*command)(QWidget *)) {
        auto *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromLatin1(id));
        // The field the user was in: the screen remembers it while the menu has the keyboard.
        QObject::connect(action, &QAction::triggered, screen, [screen, command] {
            if (QWidget *focused = screen->focusWidget()) command(focused);
        });
        return action;
    };
    add("ID_EDIT_COPY", "コピー(&C)", CopyToClipboard);
    add("ID_EDIT_PASTE", "貼り付け(&V)", PasteFromClipboard);
    add("ID_EDIT_CUT", "削除(&D)", DeleteSelection);
    add("ID_EDIT_SELECT", "全て選択(&S)", SelectAllText);
    add("ID_EDIT_SELECTCLA", "選択の解除(&E)", DeselectText);
    return menu;
}

// The strip is returned and its layout comes back through the pointer, which must not be null.
QWidget *MakeHeadingStrip(QWidget *screen, QHBoxLayout **layout) {
    auto *heading = new QFrame(screen);
    heading->setObjectName(QStringLiteral("picHeading"));
    // The #picHeading selector keeps the border on the strip itself; without it the labels inside
    // would get one too.
    heading->setStyleSheet(QStringLiteral("#picHeading { background: #E8EEF2; border-bottom: 1px solid #A0B0BC; }"));
    *layout = new QHBoxLayout(heading);
    (*layout)->setContentsMargins(12, 8, 12, 8);
    return heading;
}

QLabel *AddHeadingWord(QWidget *heading, QHBoxLayout *layout, const QString &text, const QString &name) {
    auto *word = new QLabel(text, heading);
    word->setObjectName(name);
    QFont font = word->font();
    // Relative to the application font: 9 points become 13.
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    word->setFont(font);
    layout->addWidget(word);
    return word;
}

QLabel *AddFolderLabel(QWidget *heading, QHBoxLayout *layout) {
    auto *folder = new QLabel(heading);
    folder->setObjectName(QStringLiteral("lblFolder"));
    folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(new QLabel(QStringLiteral("フォルダ："), heading));
    // Stretch 1 gives the folder label the spare width of the strip.
    layout->addWidget(folder, 1);
    return folder;
}

void BeginScreenWork(const QString &status, int steps) {
    // Override cursors stack up, so a call of EndScreenWork() must follow on each path, early
    // returns included.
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
        // A range of 0 to 1 at 0 leaves the bar empty whatever number of steps the work had.
        main->Initialize_ProgressBar(0, 1, 0);
    }
    // Outside the test for the main window, just as the cursor was set outside it.
    QApplication::restoreOverrideCursor();
}

QLabel *MakeSectionTitle(QWidget *parent, const QString &text) {
    auto *title = new QLabel(text, parent);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setStyleSheet(QStringLiteral("color: #34495E; border-bottom: 1px solid #A0B0BC; padding-bottom: 2px;"));
    return title;
}

QLabel *MakeNote(QWidget *parent, const QString &text) {
    auto *note = new QLabel(text, parent);
    note->setStyleSheet(QStringLiteral("color: #505A64;"));
    return note;
}

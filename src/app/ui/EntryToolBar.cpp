/*
 * Creates one action per command and shares it between the tool buttons and the file menu, so
 * enabling or disabling an action affects both. A trigger passes the action's object name to the
 * command function.
 */
#include "app/ui/EntryToolBar.h"

#include <QAction>
#include <QMenu>

EntryToolBar::EntryToolBar(QWidget *screen, const std::function<void(const QString &id)> &command) : ScreenToolBar(screen) {
    auto add = [&](const char *id, const char *caption) {
        auto *action = new QAction(QString::fromUtf8(caption), screen);
        action->setObjectName(QString::fromUtf8(id));
        // The function is copied into the connection because the reference may end with the
        // constructor; the screen as context ends the connection when it is destroyed.
        connect(action, &QAction::triggered, screen, [command, name = action->objectName()] { command(name); });
        return action;
    };
    QAction *back = add("ID_戻る", "戻る(&C)");
    QAction *create = add("ID_新規作成", "新規作成(&N)");
    QAction *open = add("ID_開く", "開く(&O)");
    QAction *erase = add("ID_ﾃﾞｰﾀ削除", "ﾃﾞｰﾀ削除(&D)...");
    QAction *save = add("ID_保存", "保存(&S)");
    QAction *rename = add("ID_名前の変更", "名前の変更(&R)...");
    QAction *search = add("ID_検索", "検索(&F)...");
    // Placed in neither bar nor menu here; it is a child of the screen and can be found by its
    // object name.
    add("ID_ﾃﾞｰﾀ複写", "ﾃﾞｰﾀ複写");
    for (QAction *tool : {back, create, open, erase, save, rename}) AddTool(tool);
    addSeparator();
    fileMenu_ = new QMenu(QStringLiteral("ﾌｧｲﾙ"), screen);
    fileMenu_->setObjectName(QStringLiteral("mnuFileMenu"));
    fileMenu_->addActions({create, open, rename, erase});
    fileMenu_->addSeparator();
    fileMenu_->addAction(search);
    AddMenuTool(fileMenu_, QStringLiteral("mnuFile"));
}

#pragma once

#include "app/ui/ScreenToolBar.h"

#include <functional>

// The tool bar of the data-entry screens: "戻る(&C)", "新規作成(&N)", "開く(&O)",
// "ﾃﾞｰﾀ削除(&D)...", "保存(&S)", "名前の変更(&R)..." and the "ﾌｧｲﾙ" menu (new, open, rename,
// delete, search). Every command goes to `command` by its identifier, "ID_ﾃﾞｰﾀ複写" too; the
// actions carry their identifiers as object names.
class EntryToolBar : public ScreenToolBar {
    Q_OBJECT
public:
    EntryToolBar(QWidget *screen, const std::function<void(const QString &id)> &command);

    // The "ﾌｧｲﾙ" menu, which a screen's list also shows on a right click.
    QMenu *FileMenu() const { return fileMenu_; }

private:
    QMenu *fileMenu_;
};

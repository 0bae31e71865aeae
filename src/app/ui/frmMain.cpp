/*
 * Builds the main window: an MDI area for the screens, menus, a tool bar and a status bar, with
 * commands named by string ids. A menu or tool action passes its id to Dispatch, which runs the
 * handler found in dispatch_; handlers act on the window itself, on the focused widget, or on the
 * active screen through forwardToActive. ShowForm restores the placement and opens the first
 * screen. closeEvent asks for confirmation, closes the screens, then stores the folders and the
 * placement.
 */
#include "app/ui/frmMain.h"

#include "app/ui/BrowseForFolder.h"
#include "app/ui/ControlRoutines.h"
#include "app/ui/GridControl.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenForm.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/WindowPlacementRoutines.h"
#include "app/ui/frmAbout.h"
#include "app/ui/frmOptions.h"
#include "data/RepairCompact.h"
#include "exchange/ui/WizardFrame.h"
#include "foundation/ErrorInfo.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "maintenance/BackupSet.h"
#include "maintenance/FolderList.h"
#include "maintenance/ui/FrmBackupRestore.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Set by the constructor and cleared by the destructor, so Instance() returns null while no main
// window exists.
frmMain *g_instance = nullptr;

// Both strings are converted with fromUtf8, since captions and some ids hold Japanese text.
struct MenuItem {
    const char *id;       // nullptr: a separator
    const char *caption;
};

struct MenuDefinition {
    const char *id;
    const char *caption;
    std::vector<MenuItem> items;
};

// The menus of the main window, in order.
const std::vector<MenuDefinition> &menuDefinitions() {
    static const std::vector<MenuDefinition> menus = {
        {"ID_FILE", "ﾌｧｲﾙ(&F)",
         {{"ID_FILE_STYLE", "ﾌﾟﾘﾝﾀの設定(&U)..."}, {"ID_FILE_DOC_PRN", "ﾄﾞｷｭﾒﾝﾄ印刷(&M)"}, {nullptr, nullptr},
          {"ID_FILE_COMPACT", "修復と最適化(&R)..."}, {nullptr, nullptr}, {"ID_FILE_EXIT", "終了(&X)"}}},
        {"ID_EDIT", "編集(&E)",
         {{"ID_EDIT_COPY", "ｺﾋﾟｰ(&C)"}, {"ID_EDIT_PASTE", "貼り付け(&V)"}, {"ID_EDIT_CUT", "削除(&D)"}, {nullptr, nullptr},
          {"ID_EDIT_NUMBER", "ﾅﾝﾊﾞﾘﾝｸﾞ(&N)..."}, {"ID_EDIT_RENAME", "名前の変更(&M)"}, {"ID_EDIT_ROW", "行操作(&R)"},
          {"ID_EDIT_SORT", "並べ替え(&S)"}, {nullptr, nullptr}, {"ID_EDIT_SELECT", "すべて選択(&A)"},
          {"ID_EDIT_SELECTAS", "選択の切り替え(&I)"}, {"ID_EDIT_SELECTCLA", "選択の解除(&E)"}}},
        {"ID_VIEW", "表示(&V)", {{"ID_VIEW_TOOLBAR", "ﾂｰﾙﾊﾞｰ(&T)"}, {"ID_VIEW_STATUSBAR", "ｽﾃｰﾀｽﾊﾞｰ"}}},
        {"ID_DATA", "ﾃﾞｰﾀ(&D)", {{"ID_DATA_SORTACE", "昇順で並べ替え(&A)"}, {"ID_DATA_SORTDEC", "降順で並べ替え(&D)"}}},
        {"ID_TOOL", "ﾂｰﾙ(&T)",
         {{"ID_TOOL_MST", "マスタ(&M)..."}, {"ID_マスタエクスポート", "マスタエクスポート(&E)..."},
          {"ID_マスタインポート", "マスタインポート(&I)..."}, {"ID_TOOL_CODE", "統一コード(&C)..."}, {nullptr, nullptr},
          {"ID_TOOL_BACKUP", "バックアップ(&B)..."}, {"ID_TOOL_RESTOR", "復元(&R)..."}, {nullptr, nullptr},
          {"ID_TOOL_OPTION", "ｵﾌﾟｼｮﾝ(&O)..."}}},
        {"ID_WINDOW", "ｳｨﾝﾄﾞｳ(&W)",
         {{"ID_WINDOW_C", "重ねて表示(&C)"}, {"ID_WINDOW_H", "上下に並べて表示(H)"}, {"ID_WINDOW_V", "左右に並べて表示(V)"},
          {"ID_WINDOW_I", "ｱｲｺﾝの整列(&A)"}}},
        {"ID_HELP", "ﾍﾙﾌﾟ", {{"ID_HELP_VERSION", "ﾊﾞｰｼﾞｮﾝ情報(&V)..."}}},
    };
    return menus;
}

// The tools of the standard tool bar: the common commands, then the address box.
const std::vector<MenuItem> &toolDefinitions() {
    // An id that a menu already uses keeps the menu's action and caption, so of the captions here
    // only the one for ID_FILE_CLOSE is shown.
    static const std::vector<MenuItem> tools = {
        {"ID_FILE_CLOSE", "閉じる"}, {nullptr, nullptr}, {"ID_EDIT_COPY", "ｺﾋﾟｰ"}, {"ID_EDIT_PASTE", "貼り付け"},
        {"ID_EDIT_CUT", "削除"},     {nullptr, nullptr}, {"ID_TOOL_MST", "マスタ"},  {"ID_HELP_VERSION", "ﾊﾞｰｼﾞｮﾝ"},
    };
    return tools;
}

// A list of records: a list widget, or any item view marked with the "listView" property.
bool isListView(QWidget *control) {
    // qobject_cast passes null through, so a null control is simply not a list. Handlers rely on
    // this when nothing has the focus.
    if (qobject_cast<QListWidget *>(control)) return true;
    auto *view = qobject_cast<QAbstractItemView *>(control);
    return view && view->property("listView").toBool();
}

// A tree widget marked as a list counts as a list only, so the two kinds never overlap and
// handlers may test them in either order.
bool isTree(QWidget *control) { return qobject_cast<QTreeWidget *>(control) && !isListView(control); }

}  // namespace

frmMain *frmMain::Instance() { return g_instance; }

frmMain::frmMain(QWidget *parent) : QMainWindow(parent) {
    g_instance = this;
    // The placement routines use this name as their section, so changing it loses the stored
    // placement.
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(ApplicationTitle());
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(mdiArea_);
    // The handlers read toolBar_, commands_ and other members only when they run, so the table can
    // be filled before those exist.
    buildDispatchTable();
    buildMenusAndTools();
    buildStatusArea();
    resize(1024, 700);
}

frmMain::~frmMain() {
    // The test keeps a newer window registered if an older one is destroyed after it.
    if (g_instance == this) g_instance = nullptr;
}

void frmMain::buildMenusAndTools() {
    auto commandFor = [this](const char *id, const char *caption) {
        const QString key = QString::fromUtf8(id);
        // One action serves each id, so a menu entry and a tool with the same id share their
        // enabled and checked state, and one click dispatches once.
        QAction *action = commands_.value(key);
        if (!action) {
            action = new QAction(QString::fromUtf8(caption), this);
            action->setObjectName(key);
            connect(action, &QAction::triggered, this, [this, key] { Dispatch(key); });
            commands_.insert(key, action);
        }
        return action;
    };
    for (const MenuDefinition &definition : menuDefinitions()) {
        QMenu *menu = menuBar()->addMenu(QString::fromUtf8(definition.caption));
        menu->setObjectName(QString::fromUtf8(definition.id));
        for (const MenuItem &item : definition.items) {
            if (!item.id) menu->addSeparator();
            else menu->addAction(commandFor(item.id, item.caption));
        }
        // The window list is rebuilt each time the menu opens, so it follows screens opened or
        // closed since.
        if (menu->objectName() == QLatin1String("ID_WINDOW"))
            connect(menu, &QMenu::aboutToShow, this, [this, menu] { listWindowsInMenu(menu); });
    }
    // These lines need the actions made by the loop above; before it, value() would return null.
    // setChecked does not emit triggered, so no handler runs here and the bars stay visible.
    commands_.value(QStringLiteral("ID_VIEW_TOOLBAR"))->setCheckable(true);
    commands_.value(QStringLiteral("ID_VIEW_STATUSBAR"))->setCheckable(true);
    commands_.value(QStringLiteral("ID_VIEW_TOOLBAR"))->setChecked(true);
    commands_.value(QStringLiteral("ID_VIEW_STATUSBAR"))->setChecked(true);
    commands_.value(QStringLiteral("ID_FILE_EXIT"))->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));

    toolBar_ = addToolBar(QStringLiteral("標準"));
    toolBar_->setObjectName(QStringLiteral("標準"));
    toolBar_->setMovable(false);
    for (const MenuItem &tool : toolDefinitions()) {
        if (!tool.id) toolBar_->addSeparator();
        else toolBar_->addAction(commandFor(tool.id, tool.caption));
    }
    toolBar_->addSeparator();
    auto *addressLabel = new QLabel(QStringLiteral("ｱﾄﾞﾚｽ:"), toolBar_);
    addressLabel->setObjectName(QStringLiteral("ID_ADDRESS_LABEL"));
    toolBar_->addWidget(addressLabel);
    addressBox_ = new QLineEdit(toolBar_);
    addressBox_->setObjectName(QStringLiteral("ID_ADDRESS_BOX"));
    addressBox_->setReadOnly(true);
    // Edit commands act on the focused widget, so a click into the address box must not take the
    // focus away from the field being edited.
    addressBox_->setFocusPolicy(Qt::NoFocus);
    addressBox_->setMinimumWidth(360);
    toolBar_->addWidget(addressBox_);
}

void frmMain::buildStatusArea() {
    for (const char *key : {"Status", "Folder"}) {
        auto *panel = new QLabel(statusBar());
        panel->setObjectName(QString::fromLatin1(key));
        panel->setMinimumWidth(key == QLatin1String("Status") ? 240 : 120);
        // Stretch 1 gives the Status panel the spare width, while Folder keeps to its own size.
        statusBar()->addWidget(panel, key == QLatin1String("Status") ? 1 : 0);
        panels_.insert(QString::fromLatin1(key), panel);
    }
    progress_ = new QProgressBar(statusBar());
    progress_->setObjectName(QStringLiteral("ProgressBar"));
    progress_->setMaximumWidth(200);
    progress_->setTextVisible(false);
    // A range of 0 to 0 would make QProgressBar show its moving busy display, so an idle bar has
    // the range 0 to 1.
    progress_->setRange(0, 1);
    progress_->setValue(0);
    statusBar()->addPermanentWidget(progress_);
}

void frmMain::buildDispatchTable() {
    auto nothing = [] {};
    auto closeAll = [this] { CloseFormAll(); };
    dispatch_ = {
        {"ID_FILE_SAVE", [this] { forwardToActive("Save_Data"); }},
        {"ID_FILE_PRNSTYLE", [this] { forwardToActive("Save_Data"); }},
        {"ID_FILE_DOC_PRN", [this] { forwardToActive("Save_Data"); }},
        {"ID_FILE_STYLE", [this] {
             QPageSetupDialog dialog(&Printer(), this);
             dialog.exec();
         }},
        {"ID_FILE_COMPACT", [this] { mnuFileCompactDB_Click(); }},
        {"ID_FILE_CLOSE", [this] {
             QWidget *active = ActiveScreen();
             // The home screen stays open here, just as CloseFormAll leaves it.
             if (active && active->objectName() != QLatin1String("frmHome")) SafeUnload(active);
         }},
        {"ID_FILE_EXIT", [this] { close(); }},
        {"ID_FOLDER_CLOSE", closeAll}, {"ID_FOLDER_CLOSEALL", closeAll}, {"ID_FOLDER_DATA", closeAll},
        {"ID_FILE_EXPORT", closeAll}, {"ID_FILE_NEW_HYOKA", closeAll},
        {"ID_FILE_OPEN", [this] {
             QWidget *focused = QApplication::focusWidget();
             if (focused && isListView(focused)) forwardToActive("OpenData");
         }},
        {"ID_EDIT_COPY", [] { CopyToClipboard(QApplication::focusWidget()); }},
        {"ID_EDIT_PASTE", [this] {
             QWidget *focused = QApplication::focusWidget();
             const QMimeData *data = QApplication::clipboard()->mimeData();
             // The clipboard is checked before the focus, so the warning appears even when no
             // widget has the focus.
             if (!data || !data->hasText()) {
                 ShowWarning(this, QStringLiteral("データの型が一致しません！"));
                 return;
             }
             if (!focused) return;
             // In a list or tree, pasting concerns records or folders, which the active screen has
             // to handle; in other widgets it is plain text.
             if (isListView(focused)) forwardToActive("CopyData");
             else if (isTree(focused)) forwardToActive("FolderPaste");
             else PasteFromClipboard(focused);
         }},
        {"ID_EDIT_CUT", [this] {
             QWidget *focused = QApplication::focusWidget();
             if (!focused) return;
             // As with pasting, trees and lists leave the deletion to the screen, and elsewhere
             // only the selected text goes.
             if (isTree(focused)) forwardToActive("FolderDelete");
             else if (isListView(focused)) forwardToActive("Delete_Data");
             else DeleteSelection(focused);
         }},
        {"ID_EDIT_RENAME", [] {
             // Starts editing in place. A widget cannot be both a tree and a list widget, so at
             // most one of the two branches applies.
             if (auto *tree = qobject_cast<QTreeWidget *>(QApplication::focusWidget()))
                 if (QTreeWidgetItem *item = tree->currentItem()) tree->editItem(item, 0);
             if (auto *list = qobject_cast<QListWidget *>(QApplication::focusWidget()))
                 if (QListWidgetItem *item = list->currentItem()) list->editItem(item);
         }},
        {"ID_EDIT_SELECT", [] {
             QWidget *focused = QApplication::focusWidget();
             if (auto *view = qobject_cast<QAbstractItemView *>(focused); view && isListView(focused)) view->selectAll();
             else SelectAllText(focused);
         }},
        {"ID_EDIT_SELECTAS", [] {
             QWidget *focused = QApplication::focusWidget();
             if (!isListView(focused)) return;
             auto *view = qobject_cast<QAbstractItemView *>(focused);
             QItemSelectionModel *selection = view->selectionModel();
             QAbstractItemModel *model = view->model();
             // Flips whole top-level rows: with rows 1 and 2 of 0 to 3 selected, rows 0 and 3 are
             // selected afterwards.
             for (int row = 0; row < model->rowCount(); ++row)
                 selection->select(model->index(row, 0), QItemSelectionModel::Toggle | QItemSelectionModel::Rows);
         }},
        {"ID_EDIT_SELECTCLA", [] {
             QWidget *focused = QApplication::focusWidget();
             if (auto *view = qobject_cast<QAbstractItemView *>(focused); view && isListView(focused)) view->clearSelection();
             else DeselectText(focused);
         }},
        // Menu tools that open a submenu of their own: nothing to run.
        {"ID_EDIT_ROW", nothing}, {"ID_EDIT_SORT", nothing},
        {"ID_DATA_SORTACE", nothing}, {"ID_DATA_SORTDEC", nothing}, {"ID_FOLDER_OPEN", nothing},
        {"ID_HELP_CONTENTS", nothing}, {"ID_HELP_FIND", nothing},
        {"ID_VIEW_MENUWINDOW", [this] {
             QWidget *active = ActiveScreen();
             const QString name = active ? active->objectName() : QString();
             // The names are compared as strings: "frmH05" lies in the range and passes silently,
             // while "frmHome" sorts after "frmH99" because letters follow digits, so it gets the
             // warning. With no active screen the name is empty and the warning appears too.
             if (!(name >= QLatin1String("frmH00") && name <= QLatin1String("frmH99"))) ShowWarning(this, QStringLiteral("ここでは操作できません。"));
         }},
        {"ID_VIEW_TOOLBAR", [this] {
             toolBar_->setVisible(!toolBar_->isVisible());
             // Clicking a checkable action has already flipped its mark; setting it from the bar's
             // real state keeps the two in step when Dispatch is called directly as well.
             commands_.value(QStringLiteral("ID_VIEW_TOOLBAR"))->setChecked(toolBar_->isVisible());
         }},
        {"ID_VIEW_STATUSBAR", [this] {
             statusBar()->setVisible(!statusBar()->isVisible());
             commands_.value(QStringLiteral("ID_VIEW_STATUSBAR"))->setChecked(statusBar()->isVisible());
         }},
        {"ID_TOOL_BACKUP", [this] { mnuToolBackup_Click(); }},
        {"ID_TOOL_RESTOR", [this] { mnuToolRestor_Click(); }},
        {"ID_TOOL_OPTION", [this] {
             frmOptions options(Folders(), this);
             options.ShowForm();
         }},
        {"ID_TOOL_MST", [this] { openScreen(QStringLiteral("frmMst"), {Folders().mstFolder}); }},
        {"ID_マスタエクスポート", [this] { openScreen(QStringLiteral("frmWizExportMst")); }},
        {"ID_マスタインポート", [this] { openScreen(QStringLiteral("frmWizImportMst")); }},
        {"ID_WINDOW_C", [this] { mdiArea_->cascadeSubWindows(); }},
        {"ID_WINDOW_H", [this] { tileChildren(Qt::Vertical); }},
        {"ID_WINDOW_V", [this] { tileChildren(Qt::Horizontal); }},
        {"ID_WINDOW_I", [this] { arrangeMinimised(); }},
        {"ID_HELP_VERSION", [this] {
             frmAbout about(this);
             about.ShowForm();
         }},
        {"ID_TRASN_CLA", [this] { forwardToActive("ClearTrash"); }},
        {"ID_TRASH_UNDO", [this] { forwardToActive("UndoTrash"); }},
        {"ID_TRASH_DEL", [this] { forwardToActive("DeleteTrash"); }},
    };
    // Copies the handler, so this line has to come after the table is filled.
    dispatch_["ID_VIEW_PROPWINDOW"] = dispatch_["ID_VIEW_MENUWINDOW"];
    // Returns a handler that shows the given status text and a wait cursor while the active screen
    // works. Both commands are disabled meanwhile, so neither can be started again before the
    // first has ended.
    auto previewOrPrint = [this](const QString &status) {
        return [this, status] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            Put_StatusBar(QStringLiteral("Status"), status);
            // commands_ holds only ids that a menu or tool names, so the lookup can return null
            // and has to be tested.
            for (const char *id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
                if (QAction *action = commands_.value(QString::fromLatin1(id))) action->setEnabled(false);
            forwardToActive("Save_Data");
            for (const char *id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
                if (QAction *action = commands_.value(QString::fromLatin1(id))) action->setEnabled(true);
            Put_StatusBar(QStringLiteral("Status"), QString());
            // Qt stacks override cursors, so each set call needs its own restore.
            QApplication::restoreOverrideCursor();
        };
    };
    dispatch_["ID_FILE_PREVIEW"] = previewOrPrint(QStringLiteral("プレビューしています..."));
    dispatch_["ID_FILE_PRINT"] = previewOrPrint(QStringLiteral("印刷しています..."));
}

// An id without a handler is reported by name; ids mapped to the empty handler do nothing and show
// no message.
void frmMain::Dispatch(const QString &commandId) {
    auto found = dispatch_.find(commandId);
    if (found == dispatch_.end()) {
        ShowMessage(this, {QMessageBox::Critical, QString(), QStringLiteral("[ %1 ] が存在しません！").arg(commandId),
                           QMessageBox::Ok, QMessageBox::Ok});
        return;
    }
    found->second();
}

QAction *frmMain::Command(const QString &commandId) const { return commands_.value(commandId); }

// Wraps a screen in an MDI frame that is destroyed, with the screen inside it, when it closes. The
// screen needs its object name before this call, as the frame's name is made from it.
QMdiSubWindow *frmMain::AddChild(QWidget *screen) {
    QMdiSubWindow *frame = mdiArea_->addSubWindow(screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setObjectName(screen->objectName() + QStringLiteral("_frame"));
    return frame;
}

QWidget *frmMain::ActiveScreen() const {
    QMdiSubWindow *frame = mdiArea_->activeSubWindow();
    return frame ? frame->widget() : nullptr;
}

// Calls the member by name, so it must be a slot or Q_INVOKABLE without parameters. If the screen
// lacks it, invokeMethod fails and nothing else happens. Within one thread the call is direct and
// has finished on return, which the preview and print handlers need to time their status text and
// cursor.
void frmMain::forwardToActive(const char *member) {
    if (QWidget *active = ActiveScreen()) QMetaObject::invokeMethod(active, member);
}

void frmMain::openScreen(const QString &name, const QVariantList &arguments) {
    if (!IsScreenRegistered(name)) {
        notYetAvailable();
        return;
    }
    QWidget *opened = OpenFormByName(name);
    // A wizard is modal over the main window and goes when it closes.
    if (auto *wizard = qobject_cast<WizardFrame *>(opened)) {
        // Setting a parent with the Dialog flag keeps the wizard a window of its own, above the
        // main window, instead of a child widget drawn inside it.
        wizard->setParent(this, Qt::Dialog);
        // Without arguments, value(0) is an invalid QVariant and the wizard receives an empty
        // string.
        wizard->ShowForm(arguments.value(0).toString());
        // The wizard is deleted as soon as ShowForm returns, so ShowForm has to block until the
        // user has finished.
        delete wizard;
        return;
    }
    // The cast gives null for a missing form or one of another type, and nothing is shown then.
    if (auto *screen = qobject_cast<ScreenForm *>(opened)) screen->ShowForm(arguments);
}

void frmMain::notYetAvailable() {
    ShowMessage(this, {QMessageBox::Information, QString(), QStringLiteral("開発中..."), QMessageBox::Ok, QMessageBox::Ok});
}

// Vertical stacks the frames as rows of full width; Horizontal sets them side by side as columns
// of full height.
void frmMain::tileChildren(Qt::Orientation orientation) {
    const QList<QMdiSubWindow *> frames = mdiArea_->subWindowList();
    if (frames.isEmpty()) return;
    const QRect area = mdiArea_->viewport()->rect();
    const int count = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow *frame = frames.at(i);
        // Leaves the maximised or minimised state first, so that the geometry set below applies to
        // a normal window.
        frame->showNormal();
        // Multiplying before dividing keeps rounding errors from adding up: a height of 500 and 3
        // frames give tops of 0, 166 and 333, each frame 166 high.
        if (orientation == Qt::Vertical)
            frame->setGeometry(0, area.height() * i / count, area.width(), area.height() / count);
        else
            frame->setGeometry(area.width() * i / count, 0, area.width() / count, area.height());
    }
}

// Minimised windows in a row along the bottom of the frame, as icons are arranged.
void frmMain::arrangeMinimised() {
    const QRect area = mdiArea_->viewport()->rect();
    int x = 0, y = area.bottom();
    for (QMdiSubWindow *frame : mdiArea_->subWindowList()) {
        if (!frame->isMinimized()) continue;
        const QSize size = frame->size();
        // Starts a new row above when the frame would pass the right edge: in a width of 500 with
        // frames 200 wide, the third would end at 600 and wraps. The x > 0 test lets a frame wider
        // than the area stay on a row it starts.
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        // bottom() is the last pixel row, hence the + 1: in an area 600 high, bottom is 599 and a
        // frame 30 high goes to 570, covering rows 570 to 599.
        frame->move(x, y - size.height() + 1);
        x += size.width();
    }
}

// The open windows below the arranging commands, the active one checked; choosing one brings it
// to the front.
void frmMain::listWindowsInMenu(QMenu *menu) {
    // actions() returns a copy of the list, so removing entries does not disturb the loop. The
    // property marks what an earlier opening added, separator included, and so spares the fixed
    // commands.
    for (QAction *action : menu->actions())
        if (action->property("windowEntry").toBool()) {
            menu->removeAction(action);
            action->deleteLater();
        }
    const QList<QMdiSubWindow *> frames = mdiArea_->subWindowList();
    if (frames.isEmpty()) return;
    QAction *separator = menu->addSeparator();
    separator->setProperty("windowEntry", true);
    int number = 0;
    for (QMdiSubWindow *frame : frames) {
        ++number;
        // The ampersand makes the number's first digit the key that picks the entry.
        QAction *entry = menu->addAction(QStringLiteral("&%1 %2").arg(number).arg(frame->windowTitle()));
        entry->setProperty("windowEntry", true);
        entry->setCheckable(true);
        entry->setChecked(frame == mdiArea_->activeSubWindow());
        // The entry outlives the menu's closing and its window may be gone by the time it is
        // triggered; QPointer then reads null and the choice does nothing.
        connect(entry, &QAction::triggered, this, [this, frame = QPointer<QMdiSubWindow>(frame)] {
            if (frame) mdiArea_->setActiveSubWindow(frame);
        });
    }
}

// The printer is created on first use and kept with the window, so settings made in the page setup
// dialog are still there the next time.
QPrinter &frmMain::Printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>();
    return *printer_;
}

void frmMain::ShowForm() {
    setWindowTitle(ApplicationTitle());
    // Without a placement file the window starts maximised; otherwise it is shown in the restored
    // state.
    if (RestoreWindowPlacement(this, true)) show();
    else showMaximized();
    // The data-folder screen comes first; the main menu until it is there.
    const QString first = IsScreenRegistered(QStringLiteral("FrmFile")) ? QStringLiteral("FrmFile") : QStringLiteral("frmMenu");
    if (auto *screen = qobject_cast<ScreenForm *>(OpenFormByName(first))) screen->ShowForm({Folders().datFolder});
}

// Tries every frame even after one has refused to close, so some screens may be gone when this
// returns false. The home screen is shown instead of closed and does not count as a refusal.
bool frmMain::CloseFormAll() {
    bool allClosed = true;
    for (QMdiSubWindow *frame : mdiArea_->subWindowList()) {
        QWidget *screen = frame->widget();
        if (screen && screen->objectName() == QLatin1String("frmHome")) {
            frame->show();
            continue;
        }
        if (!frame->close()) allClosed = false;
    }
    return allClosed;
}

void frmMain::SetAddressBar(const QString &text) { addressBox_->setText(text); }

QString frmMain::AddressBarText() const { return addressBox_->text(); }

void frmMain::Put_StatusBar(const QString &panelKey, const QString &text) {
    // An unknown panel key is ignored.
    if (QLabel *panel = panels_.value(panelKey)) {
        panel->setText(text);
        // Paints at once, because a long command may keep the event loop from running until it is
        // over.
        panel->repaint();
    }
}

QString frmMain::StatusBarText(const QString &panelKey) const {
    QLabel *panel = panels_.value(panelKey);
    return panel ? panel->text() : QString();
}

void frmMain::Initialize_ProgressBar(int minimum, int maximum, int value) {
    minimum = qMax(0, minimum);
    // Keeps at least one step in the range: a call with -3, 0 and 0 ends up as 0 to 1 with value
    // 0.
    if (maximum <= minimum) maximum = minimum + 1;
    progress_->setRange(minimum, maximum);
    // A start value above the maximum is not applied, and one below the minimum is raised to it.
    if (value <= maximum) progress_->setValue(qMax(minimum, value));
}

void frmMain::Update_ProgressBar() {
    // Calls beyond the maximum leave the bar full.
    if (progress_->value() < progress_->maximum()) progress_->setValue(progress_->value() + 1);
}

void frmMain::mnuFileCompactDB_Click() {
    QString folder = Folders().datFolder;
    // The user picks a folder only when no data folder is set, and cancelling that choice ends the
    // command.
    if (folder.isEmpty()) {
        folder = BrowseForFolder(this, Folders().rootFolder, QStringLiteral("修復と最適化するフォルダを選択してください。"));
        if (folder.isEmpty()) return;
    }
    // No is the default button, so pressing Enter does not start the repair.
    const auto answer = ShowMessage(this, {QMessageBox::Question, QString(), RepairCompact::Question(folder),
                                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No});
    if (answer != QMessageBox::Yes) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString report = RepairCompact::Run(folder);
    // The normal cursor returns before the report appears, so the message box is not shown under a
    // wait cursor.
    QApplication::restoreOverrideCursor();
    ShowMessage(this, {QMessageBox::Information, QString(), report, QMessageBox::Ok, QMessageBox::Ok});
}

void frmMain::mnuToolBackup_Click() {
    const QString folder = Folders().datFolder;
    FrmBackupRestore::ShowForm(this, folder, BackupRestoreModel::kBackup, BackupSet::BaseNameFor(folder, Folders().mstFolder));
}

void frmMain::mnuToolRestor_Click() {
    const QString folder = Folders().datFolder;
    // A nonzero result means the current folder is loaded again, since its contents may have
    // changed on disk.
    if (FrmBackupRestore::ShowForm(this, folder, BackupRestoreModel::kRestore, BackupSet::BaseNameFor(folder, Folders().mstFolder)) != 0)
        FolderList::ReloadCurrentFolder();
}

// The order matters: nothing is stored until the user has agreed and every screen has closed, so a
// cancelled exit leaves the settings as they were.
void frmMain::closeEvent(QCloseEvent *event) {
    const auto answer = ShowMessage(this, {QMessageBox::Question, QString(), ApplicationTitle() + QStringLiteral("を終了します。よろしいですか？"),
                                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok});
    if (answer != QMessageBox::Ok) {
        event->ignore();
        return;
    }
    // A screen that holds edits it cannot save yet keeps the program open, so they are not lost.
    if (!CloseFormAll()) {
        event->ignore();
        return;
    }
    const QString defStyle = Folders().defStyleIni();
    // Failed writes are collected so that one message can list them all, and the remaining values
    // are still tried.
    QStringList unsaved;
    for (const auto &[key, value] : {std::pair{QStringLiteral("RootFolder"), Folders().rootFolder},
                                     std::pair{QStringLiteral("DatFolder"), Folders().datFolder},
                                     std::pair{QStringLiteral("MstFolder"), Folders().mstFolder}})
        if (!WriteIniValue(QStringLiteral("frmMain"), key, defStyle, value)) unsaved.append(key + u'=' + value);
    // A failed write only warns; the program closes all the same.
    if (!unsaved.isEmpty())
        ShowWarning(this, QStringLiteral("%1 にフォルダの設定を保存できませんでした。\n%2").arg(defStyle, unsaved.join(u'\n')));
    // Passes true for withSize, as ShowForm does when restoring, so both sides treat the size
    // alike.
    SaveWindowPlacement(this, true);
    event->accept();
}

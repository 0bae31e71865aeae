#pragma once

#include <QHash>
#include <QMainWindow>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMdiArea;
class QMdiSubWindow;
class QPrinter;
class QProgressBar;
class QToolBar;

// The main window: the multiple-document frame in which every screen is a child window, with
// the menus and the tool bar (every command a QAction named by its command ID), the status
// bar and progress bar, and the address box.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    static frmMain *Instance();

    QMdiArea *MdiArea() const { return mdiArea_; }
    QMdiSubWindow *AddChild(QWidget *screen);
    QWidget *ActiveScreen() const;

    // Takes the application title, restores the kept placement (maximised when none is kept),
    // shows, and opens the first screen.
    void ShowForm();
    // Closes every screen but the home screen; false when a screen refused to close (it holds
    // edits it cannot save yet).
    bool CloseFormAll();
    // The printer the printer-setup command configures, used by the printing that follows.
    QPrinter &Printer();

    // Runs a menu or tool-bar command by its ID.
    void Dispatch(const QString &commandId);
    QAction *Command(const QString &commandId) const;

    void SetAddressBar(const QString &text);
    void Put_AddressBar(const QString &text) { SetAddressBar(text); }
    QString AddressBarText() const;
    void Put_StatusBar(const QString &panelKey, const QString &text);
    QString StatusBarText(const QString &panelKey) const;
    void Initialize_ProgressBar(int minimum, int maximum, int value);
    void Update_ProgressBar();
    QProgressBar *ProgressBar() const { return progress_; }

    void mnuFileCompactDB_Click();
    void mnuToolBackup_Click();
    void mnuToolRestor_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildMenusAndTools();
    void buildStatusArea();
    void buildDispatchTable();
    void forwardToActive(const char *member);
    void tileChildren(Qt::Orientation orientation);
    void arrangeMinimised();
    void listWindowsInMenu(QMenu *menu);
    void notYetAvailable();
    void openScreen(const QString &name, const QVariantList &arguments = {});

    QMdiArea *mdiArea_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QToolBar *toolBar_ = nullptr;
    QLineEdit *addressBox_ = nullptr;
    QProgressBar *progress_ = nullptr;
    QHash<QString, QLabel *> panels_;
    QHash<QString, QAction *> commands_;
    std::map<QString, std::function<void()>> dispatch_;
};

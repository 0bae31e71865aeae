#pragma once

#include "app/ui/ScreenForm.h"
#include "entry/EntryScreenModel.h"

#include <memory>

class EntryFieldHelp;
class EntryNavigationBar;
class EntryPageView;
class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// An entry screen: the list of the case's records on the left, the shown record's pages on the
// right, the navigation bar above. Everything screen-specific comes from its field table; the
// rules live in EntryScreenModel.
class EntryScreen : public ScreenForm {
    Q_OBJECT
public:
    explicit EntryScreen(const EntryScreenDefinition &definition, QWidget *parent = nullptr);
    ~EntryScreen() override;

    // Arguments: folder, case code, record code (0: the first listed), show (default true).
    void ShowForm(const QVariantList &arguments = {}) override;
    void ShowForm(const QString &strFolder, qint32 lngCode, qint32 lngBknCode = 0, bool blnShow = true);
    // Shows the record with this code (0: none).
    Q_INVOKABLE void Load_Data(qint32 lngBknCode);
    // Writes the shown record back; nothing when none is shown.
    Q_INVOKABLE void Save_Data();

    EntryScreenModel &Model() { return model_; }
    const QString &Folder() const { return model_.Folder(); }
    qint32 CaseCode() const { return model_.CaseCode(); }
    EntryNavigationBar *NavigationBar() const { return navigation_; }
    EntryPageView *Pages() const { return pages_; }
    EntryFieldHelp *FieldHelp() const { return help_; }
    QTreeWidget *List() const { return list_; }
    // Runs a command of the tool bar or the list menu by its identifier.
    void Command(const QString &commandId);
    // Refills the list, with an extra condition when given.
    void FillList(const SqlCondition &extra = {});
    // Keeps the focus inside the screen brought to the front: left where it is when it already is
    // inside, else the list. A focus left in another child window would bring that one forward.
    void KeepFocus();
    // Scrolls page index + 1 to the top and marks its jump panel.
    void SelectJumpPanel(int index);
    // Saves and opens the screen of navigation panel index for the shown record's group.
    void Navigate(int index);

protected:
    bool OnClosing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildListPane();
    QWidget *buildRecordPane();
    void attachHelp();
    void showRecordArea(bool shown);
    void refreshHeading();
    void refreshNavigation();
    QTreeWidgetItem *itemOf(qint32 code) const;
    void setItem(QTreeWidgetItem *item, const EntryListRow &row);
    void selectItem(qint32 code);
    QList<qint32> selectedCodes() const;
    void updateCount();
    void valueChanged(const QString &column);
    // The heading's valuation date as its fields now read.
    void followTypedDate();
    void lookUpName(const QString &codeColumn);
    void openBreakdown(const QString &column);
    void fieldButtonClicked(const QString &name);
    void enterDcfYears();
    void gridEdited(int grid, int line);
    void gridButtonClicked(int grid, int gridCol, int line);
    // The case's land properties in a menu at the cell; the one picked becomes the line's reference.
    void pickLand(int grid, int gridCol, int line, int targetCol);
    // The sale group's lands ticked in the property picker become the line's list.
    void pickLands(int grid, int line, int targetCol);
    // "行削除" of a line that takes something with it: asked, then deleted at once.
    void deleteGridLine(int grid, int line);
    // A grid cell's master: an entry picked on the master screen, or the cell's text added to it.
    void pickForCell(int grid, int gridCol, int line);
    void registerCellText(int grid, int gridCol, const QString &text);
    void focusChanged(QWidget *now);
    void reportError(const ErrorInfo &error);

    void newRecord();
    void openSelected();
    void searchList();
    void deleteSelected();
    void renameSelected();

    EntryScreenModel model_;
    EntryNavigationBar *navigation_ = nullptr;
    QSplitter *splitter_ = nullptr;
    QLabel *countLabel_ = nullptr;
    QTreeWidget *list_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QStackedWidget *recordArea_ = nullptr;
    QScrollArea *scrollArea_ = nullptr;
    EntryPageView *pages_ = nullptr;
    QList<QLabel *> jumpPanels_;
    QLabel *folderLabel_ = nullptr;
    QLabel *caseKeyLabel_ = nullptr;
    QLabel *addressLabel_ = nullptr;
    QLabel *hyokaDateLabel_ = nullptr;
    EntryFieldHelp *help_ = nullptr;
    int currentJumpPanel_ = 0;
    bool loading_ = false;
    bool closed_ = false;
};

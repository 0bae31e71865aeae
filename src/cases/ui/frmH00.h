#pragma once

#include "app/ui/ScreenForm.h"
#include "cases/CaseListModel.h"
#include "data/MduDBCom.h"

class EntryFieldHelp;
class NumberField;
class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTableView;

// The case list ("事件メニュー"): lists, searches, creates, renames, deletes and marks the cases
// of a data folder, and opens the entry screens for the selected case.
class frmH00 : public ScreenForm {
    Q_OBJECT
public:
    explicit frmH00(QWidget *parent = nullptr);
    ~frmH00() override;

    // Arguments: the data folder, and true to start with the search at once.
    void ShowForm(const QVariantList &arguments = {}) override;
    // Selects a case (0: none) and refreshes the right pane.
    Q_INVOKABLE void Load_Data(int code);
    // Fills the list; the number range is applied to F_JIKEN_NO of every case.
    void FillCaseList(const CaseListQuery &query);
    // The condition of the condition panel.
    SqlCondition BuildCaseCondition() const;
    // Writes the input-complete mark of a case at once and shows it.
    bool SetCaseComplete(qint32 code, bool complete);

    Q_INVOKABLE void New_Data();
    Q_INVOKABLE void Rename_Data();
    Q_INVOKABLE void Delete_Data();
    Q_INVOKABLE void OpenData();
    // Opens the entry screen of a menu panel for the selected case.
    void OpenPanel(int panel);

    qint32 SelectedCode() const { return code_; }
    CaseListModel &Model() { return model_; }
    QTableView *List() const { return list_; }
    SqliteDatabase *CaseDatabase() const { return caseDb_.get(); }
    EntryFieldHelp *FieldHelp() const { return help_; }

protected:
    bool OnClosing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildListPanel();
    QWidget *buildSearchPanel();
    QWidget *buildRightPane();
    void showListPanel(bool list);
    void showCompleteState(bool complete);
    void toggleComplete();
    void searchFromPanel();
    // Narrows the list to the cases the property search dialog describes.
    void searchProperties();
    void clearCondition();
    void sortList();
    void refreshSelected();
    QList<qint32> selectedCodes() const;
    void selectRow(int row);
    void updateCount();
    void attachFieldHelp();

    QString folder_;
    DatabasePtr caseDb_;
    DatabasePtr masterDb_;
    qint32 code_ = 0;
    qint32 groupCode_ = 0;
    qint32 recordCode_ = 0;
    bool listFilled_ = false;
    bool loading_ = false;
    CaseListModel model_;

    QAction *listAction_;
    QAction *conditionAction_;
    QAction *searchAction_;
    QMenu *fileMenu_;
    QSplitter *splitter_;
    QStackedWidget *leftPanels_;
    QStackedWidget *listOrHints_;
    QLabel *countLabel_;
    QTableView *list_;
    QComboBox *sortMode_;
    QLineEdit *saiban_;
    QLineEdit *sibu_;
    QLineEdit *nengoFrom_;
    NumberField *nenFrom_;
    QLineEdit *nengoTo_;
    NumberField *nenTo_;
    QLineEdit *kigo_;
    QLineEdit *no_;
    QStackedWidget *rightPages_;
    QLabel *folderLabel_;
    QLabel *caseKeyLabel_;
    QLabel *addressLabel_;
    QLabel *hyokaLabel_;
    QLabel *completeMessage_;
    QPushButton *completeButton_;
    QList<QLabel *> panels_;
    EntryFieldHelp *help_ = nullptr;
};

#pragma once

#include "analysis/AnalysisListModel.h"
#include "analysis/CrossTableAnalysisModel.h"
#include "app/ui/ScreenForm.h"
#include "grid/ui/ClaSpread.h"

#include <QList>

class AnalysisConditionPage;
class AnalysisCrossTablePage;
class CrossTableItemsPanel;
class EntryFieldHelp;
class QComboBox;
class QLabel;
class QLayout;
class QPushButton;
class QScrollArea;
class SpreadView;

// An analysis screen: the frame every list of the analysis side shares, built from the screen's
// table. The condition page, "集計開始(&G)" filling the list page from the list model, sorting
// through "並べ替え設定", the jump button of a row opening its entry screen, print and preview
// of the list. An aggregation screen counts a cross table first; its cells and the list page's
// two choices narrow the list. It never writes to a database.
class AnalysisChartPage;

class AnalysisScreen : public ScreenForm {
    Q_OBJECT
public:
    explicit AnalysisScreen(const AnalysisScreenDefinition &definition, QWidget *parent = nullptr);
    ~AnalysisScreen() override;

    // Arguments: code, property code, data folder (the main menu passes 1, 1 and the folder).
    void ShowForm(const QVariantList &arguments = {}) override;
    void ShowForm(const QString &folder, qint32 code, qint32 propertyCode, bool show = true);
    Q_INVOKABLE void Load_Data(qint32 code);
    Q_INVOKABLE void Save_Data();

    // "集計開始(&G)" of the list: what the conditions give (narrowed by the list page's choices on
    // an aggregation screen).
    void FillList();
    // "集計開始(&G)" of the condition page of an aggregation screen: the cross table.
    void BuildTable();
    // A double click on a cell of the cross table (titles in row and column 0).
    void ShowCellList(int row, int col);
    // "並べ替え(&S)": the sort dialog, then the list in that order.
    void SortList();
    // The jump button of a list row (from 1).
    void JumpToEntryScreen(long row);
    void Command(const QString &commandId);
    void SelectJumpPanel(int index);

    const AnalysisListModel &Model() const { return model_; }
    AnalysisConditionPage *ConditionPage() const { return conditions_; }
    SpreadView *ListGrid() const { return listGrid_; }
    // The chart page; null for a list without charts.
    AnalysisChartPage *ChartPage() const { return chartPage_; }
    ClaSpread &List() { return list_; }
    EntryFieldHelp *FieldHelp() const { return help_; }
    // The parts of an aggregation screen; null on a list screen.
    const CrossTableAnalysisModel &CrossTableModel() const { return crossTable_; }
    CrossTableItemsPanel *ItemsPanel() const { return items_; }
    AnalysisCrossTablePage *TablePage() const { return tablePage_; }
    QComboBox *RowChoice() const { return rowChoice_; }
    QComboBox *ColumnChoice() const { return columnChoice_; }
    // The offered columns of the sort dialog: "number-title" joined by tabs.
    QString SortColumnList() const;

protected:
    bool OpensMaximised() const override { return true; }
    bool OnClosing() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildListPage();
    QLayout *buildChoiceLine(QWidget *page);
    bool aggregation() const { return tablePage_ != nullptr; }
    void setUpListColumns();
    void showRows();
    void chooseSelection(long row);
    void printList(int mode);

    AnalysisListModel model_;
    CrossTableAnalysisModel crossTable_;
    CrossTableItemsPanel *items_ = nullptr;
    AnalysisCrossTablePage *tablePage_ = nullptr;
    QComboBox *rowChoice_ = nullptr;
    QComboBox *columnChoice_ = nullptr;
    QPushButton *listStart_ = nullptr;
    // The pages in the order of their jump panels.
    QList<QWidget *> pageOrder_;
    qint32 code_ = 0;
    qint32 propertyCode_ = 0;
    AnalysisConditionPage *conditions_ = nullptr;
    QScrollArea *scroll_ = nullptr;
    QWidget *pages_ = nullptr;
    QWidget *listPage_ = nullptr;
    int listPanel_ = 1;
    SpreadView *listGrid_ = nullptr;
    AnalysisChartPage *chartPage_ = nullptr;
    ClaSpread list_;
    QLabel *folderLabel_ = nullptr;
    QLabel *titleLabel_ = nullptr;
    QLabel *countLabel_ = nullptr;
    QList<QLabel *> jumpPanels_;
    int markedPanel_ = 0;
    EntryFieldHelp *help_ = nullptr;
};

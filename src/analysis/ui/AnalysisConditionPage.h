#pragma once

#include "analysis/AnalysisConditions.h"
#include "analysis/AnalysisScreenDefinition.h"
#include "grid/ui/ClaSpread.h"

#include <QFrame>
#include <QHash>
#include <QList>

#include <vector>

class QPushButton;
class SpreadView;
class SqliteDatabase;

// The condition page of an analysis screen, built from a table of its fields: the branch, the
// case-number range, the appraisal and sale dates, the sale counts and category, the opening date,
// and the selection grid of the screen's rows with "選択..." buttons. Gives what is filled in as
// AnalysisConditions.
class AnalysisConditionPage : public QFrame {
    Q_OBJECT
public:
    AnalysisConditionPage(const AnalysisScreenDefinition &definition, QWidget *parent = nullptr);
    ~AnalysisConditionPage() override;

    AnalysisConditions Conditions() const;
    // Empties every field; the selection grid keeps its rows.
    void ClearFields();
    // The field of that name ("txtBranch", "txtAppraisalFromYear", ...).
    QWidget *Field(const QString &name) const;
    // The fields with the master their drop-down list offers ("" for none), in the page's order.
    const QList<QPair<QWidget *, QString>> &FieldMasters() const { return masters_; }

    SpreadView *SelectionGrid() const { return grid_; }
    ClaSpread &Selection() { return spread_; }
    QPushButton *StartButton() const { return start_; }
    // A screen's own part of the page, put above the buttons.
    void AddSection(QWidget *section);
    QPushButton *ClearButton() const { return clear_; }

    // Grid columns of the selection grid.
    static constexpr long kChecked = 1, kCaption = 2, kColumn = 3, kChoose = 4, kValues = 5, kMaster = 6;

    // A caption or a field of a line of the page.
    struct Item;

signals:
    // "選択..." of a row of the selection grid (rows from 1).
    void ChooseRequested(long row);

private:
    void addFieldLine(class QGridLayout *layout, int row, const QString &caption, const std::vector<Item> &items);
    void selectionChanged(long col, long row);

    const AnalysisScreenDefinition &definition_;
    QHash<QString, QWidget *> fields_;
    QList<QPair<QWidget *, QString>> masters_;
    class QVBoxLayout *layout_ = nullptr;
    SpreadView *grid_ = nullptr;
    ClaSpread spread_;
    QPushButton *start_ = nullptr;
    QPushButton *clear_ = nullptr;
};

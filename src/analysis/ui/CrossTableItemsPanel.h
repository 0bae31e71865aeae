#pragma once

#include "analysis/CrossTableAnalysisModel.h"
#include "grid/ui/ClaSpread.h"

#include <QFrame>

class QComboBox;
class SpreadView;

// The section of an aggregation screen's condition page that says what the cross table counts by:
// "列項目：" (and "行項目：" for two items), and for the sale status the six amount bands.
class CrossTableItemsPanel : public QFrame {
    Q_OBJECT
public:
    CrossTableItemsPanel(const CrossTableAnalysisModel &model, QWidget *parent = nullptr);
    ~CrossTableItemsPanel() override;

    CrossTableAnalysisModel::Choice Choice() const;
    // The first item down, the second across; the amounts stay as typed.
    void Reset();

    QComboBox *RowItem() const { return rowItem_; }
    // Null for a table of one item.
    QComboBox *ColumnItem() const { return columnItem_; }
    // Null without amount bands.
    SpreadView *BandGrid() const { return bandGrid_; }
    ClaSpread &Bands() { return bands_; }

private:
    QComboBox *rowItem_ = nullptr;
    QComboBox *columnItem_ = nullptr;
    SpreadView *bandGrid_ = nullptr;
    ClaSpread bands_;
};

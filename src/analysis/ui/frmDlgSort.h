#pragma once

#include "app/ui/ScreenDialog.h"
#include "grid/ui/ClaSpread.h"

class QPushButton;
class SpreadView;

// "並べ替え設定": the sort keys of a list in priority order, one line each: a column of the list
// and "0-昇順" or "1-降順".
class frmDlgSort : public ScreenDialog {
    Q_OBJECT
public:
    explicit frmDlgSort(QWidget *parent = nullptr);
    ~frmDlgSort() override;

    // columnList: the offered columns as "number-title" separated by tabs. Gives the chosen
    // (column, order code) pairs joined by ",", or "" when cancelled.
    QString ShowForm(const QString &columnList);
    // The pairs of the lines as they stand (what OK gives).
    QString Result() const;

    SpreadView *Grid() const { return grid_; }
    ClaSpread &Spread() { return spread_; }

private:
    void setUpLine(long line);
    void cellChanged(long col, long row);
    void insertLine();
    void deleteLine();

    SpreadView *grid_ = nullptr;
    ClaSpread spread_;
    QString columns_;
    QString result_;
};

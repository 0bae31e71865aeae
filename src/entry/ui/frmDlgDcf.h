#pragma once

#include "app/ui/ScreenDialog.h"

#include <optional>

class QLabel;
class QTableWidget;

// "DCFの入力": the net incomes of the years before the resale, each discounted to the valuation
// date; their sum is what the income screen takes as the present value of the net incomes.
class frmDlgDcf : public ScreenDialog {
    Q_OBJECT
public:
    enum Column { kYearCol = 0, kIncomeCol = 1, kFactorCol = 2, kPresentValueCol = 3 };

    explicit frmDlgDcf(QWidget *parent = nullptr);

    // Years 1 to resaleYear − 1 at the discount rate (％). The sum after "OK"; nothing after
    // "ｷｬﾝｾﾙ" or the close box.
    std::optional<double> ShowForm(int resaleYear, double discountRate);
    // What ShowForm does before the dialog is shown.
    void PrepareForm(int resaleYear, double discountRate);

    QTableWidget *Grid() const { return grid_; }
    double Total() const { return total_; }

private:
    void yearTyped(int row, int column);
    void showTotal();

    QTableWidget *grid_;
    QLabel *note_;
    QLabel *totalLabel_;
    double discountRate_ = 0;
    double total_ = 0;
    bool filling_ = false;
};

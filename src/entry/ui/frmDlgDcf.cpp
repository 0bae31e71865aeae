/*
 * Lets the user type one net income per year and keeps the sum of their present values up to date.
 * PrepareForm builds one row per year and must run before the dialog is shown, which ShowForm
 * takes care of. From then on each edited income goes through yearTyped, which rewrites its row
 * and has showTotal add up the whole grid again. The income cells are the store of the typed
 * values: there is no separate list, and the total is read back from their text. filling_ keeps
 * the code's own cell writes from being taken for typing.
 */
#include "entry/ui/frmDlgDcf.h"

#include "entry/IncomeValueFigures.h"
#include "foundation/NumberFormat.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The longest holding period the grid offers.
constexpr int kMaxYears = 99;

// A cell the user can neither select nor edit: the enabled flag is the only one set, so the grid
// opens no editor on it.
QTableWidgetItem *ShownItem(const QString &text) {
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// A typed amount, with or without thousands separators; anything else counts as 0.
double TypedAmount(const QString &text) {
    QString plain = text.trimmed();
    plain.remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

}  // namespace

frmDlgDcf::frmDlgDcf(QWidget *parent) : ScreenDialog(QStringLiteral("frmDlgDcf"), QStringLiteral("DCFの入力"), parent) {
    auto *layout = new QVBoxLayout(this);
    note_ = new QLabel(this);
    layout->addWidget(note_);
    grid_ = new QTableWidget(0, 4, this);
    grid_->setObjectName(QStringLiteral("sprDcf"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("年目"), QStringLiteral("純収益（円）"), QStringLiteral("複利現価率"),
                                      QStringLiteral("現価（円）")});
    grid_->verticalHeader()->hide();
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    const int digit = grid_->fontMetrics().horizontalAdvance(u'0');
    for (const auto &[column, digits] : {std::pair{kYearCol, 5}, {kIncomeCol, 16}, {kFactorCol, 10}, {kPresentValueCol, 16}})
        grid_->setColumnWidth(column, digit * digits + 16);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The four columns and a vertical scroll bar for long holding periods.
    const int columns = digit * 47 + 64;
    // The 47 digits are the column widths together (5 + 16 + 10 + 16) and the 64 pixels their four
    // margins of 16, so the grid fits without the horizontal bar that is switched off above.
    grid_->setMinimumSize(columns + grid_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2 * grid_->frameWidth(),
                          grid_->verticalHeader()->defaultSectionSize() * 12);
    connect(grid_, &QTableWidget::cellChanged, this, &frmDlgDcf::yearTyped);
    // Enter takes the next year, as the figures are read off the cash-flow table; after the view
    // has closed the editor.
    connect(grid_->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
        // SubmitModelCache is the hint the delegate gives for Enter; Tab and Escape bring other
        // hints and are left to the view. On the last year the current cell stays where it is.
        const int next = grid_->currentRow() + 1;
        if (hint == QAbstractItemDelegate::SubmitModelCache && next < grid_->rowCount()) grid_->setCurrentCell(next, kIncomeCol);
    });
    layout->addWidget(grid_, 1);
    totalLabel_ = new QLabel(this);
    totalLabel_->setObjectName(QStringLiteral("lblTotal"));
    layout->addWidget(totalLabel_);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("cmdOK"));
    buttons->addButton(QStringLiteral("ｷｬﾝｾﾙ"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void frmDlgDcf::PrepareForm(int resaleYear, double discountRate) {
    discountRate_ = discountRate;
    // The year of the resale itself is not entered: resaleYear 11 gives 10 rows, 1 or less gives
    // none and the note then asks for a later year, and 150 is cut to 99.
    const int years = qBound(0, resaleYear - 1, kMaxYears);
    note_->setText(years > 0 ? QStringLiteral("1～%1年目の純収益を入力して下さい。（割引率 %2％）")
                                   .arg(years)
                                   .arg(FormatNumber(discountRate, QStringLiteral("0.0#")))
                             : QStringLiteral("転売時期（ｎ）を2年以上で入力して下さい。"));
    // setItem reports cellChanged too, and yearTyped would then run on rows whose other cells do
    // not exist yet.
    filling_ = true;
    grid_->setRowCount(years);
    for (int row = 0; row < years; ++row) {
        grid_->setItem(row, kYearCol, ShownItem(QString::number(row + 1)));
        auto *income = new QTableWidgetItem();
        income->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Every row needs an income item, even an empty one, because showTotal reads its text
        // without a null check. The grid owns the items and deletes those of an earlier call when
        // they are replaced.
        grid_->setItem(row, kIncomeCol, income);
        const IncomeValueFigures::DiscountedYear year = IncomeValueFigures::DiscountYear(row + 1, 0, discountRate_);
        grid_->setItem(row, kFactorCol, ShownItem(FormatNumber(year.factor, QStringLiteral("0.00000"))));
        grid_->setItem(row, kPresentValueCol, ShownItem(QString()));
    }
    filling_ = false;
    if (years > 0) grid_->setCurrentCell(0, kIncomeCol);
    showTotal();
    PrepareFocusOrder();
}

std::optional<double> frmDlgDcf::ShowForm(int resaleYear, double discountRate) {
    PrepareForm(resaleYear, discountRate);
    // A cancelled dialog gives no value, which the caller can tell from an accepted sum of 0.
    if (exec() != QDialog::Accepted) return std::nullopt;
    return total_;
}

void frmDlgDcf::yearTyped(int row, int column) {
    if (filling_ || column != kIncomeCol) return;
    const double income = TypedAmount(grid_->item(row, kIncomeCol)->text());
    const IncomeValueFigures::DiscountedYear year = IncomeValueFigures::DiscountYear(row + 1, income, discountRate_);
    // Both setText calls below report cellChanged again; without the flag the write to the income
    // cell would call this method endlessly.
    filling_ = true;
    grid_->item(row, kIncomeCol)->setText(FormatNumber(income, QStringLiteral("#,##0")));
    grid_->item(row, kPresentValueCol)->setText(FormatNumber(year.presentValue, QStringLiteral("#,##0")));
    filling_ = false;
    showTotal();
}

void frmDlgDcf::showTotal() {
    // Added up afresh instead of adjusted by the changed year, so retyping an income cannot count
    // it twice. The present values are computed again, not read from their cells, which hold
    // formatted text. With no rows the total is 0.
    total_ = 0;
    for (int row = 0; row < grid_->rowCount(); ++row)
        total_ += IncomeValueFigures::DiscountYear(row + 1, TypedAmount(grid_->item(row, kIncomeCol)->text()), discountRate_)
                      .presentValue;
    totalLabel_->setText(QStringLiteral("有効純収益現価の合計：%1 円").arg(FormatNumber(total_, QStringLiteral("#,##0"))));
}

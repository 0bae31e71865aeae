/*
 * Shows the cases a wizard can exchange as a ticked list and hands back the ticked ones. ListAll
 * and Search set filter_ and then call Relist, which asks the reader for the rows and rebuilds the
 * list from them. rows_ and the list items run in parallel: item n shows rows_[n], and ChosenRows
 * relies on that to turn ticks into cases. The constructor reads nothing, so the list stays empty
 * until a first Relist.
 */
#include "exchange/ui/ExchangeCaseListStep.h"

#include "analysis/ui/frmDlgSQLBkn.h"
#include "app/ui/MessageBoxes.h"
#include "exchange/ui/CheckListTicks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <iterator>
#include <utility>

namespace {

// The columns of the list: heading and text of a case.
struct CaseColumn {
    // UTF-8 bytes, turned into a QString when the header is built.
    const char *heading;
    QString (*text)(const CaseListRow &row);
    bool number;
};

// The order here is the column order, and both the header and Relist go by this table. A nen of 0
// gives an empty cell, while 5 shows as "5".
const CaseColumn kColumns[] = {
    {"年号", [](const CaseListRow &row) { return row.nengo; }, false},
    {"年", [](const CaseListRow &row) { return row.nen == 0 ? QString() : QString::number(row.nen); }, true},
    {"記号", [](const CaseListRow &row) { return row.kigo; }, false},
    {"番号", [](const CaseListRow &row) { return row.no; }, true},
    {"裁判所", [](const CaseListRow &row) { return row.saiban; }, false},
    {"支部", [](const CaseListRow &row) { return row.sibu; }, false},
    {"評価日", [](const CaseListRow &row) { return row.hyokaDate; }, false},
};

}  // namespace

ExchangeCaseListStep::ExchangeCaseListStep(CaseReader reader, QWidget *parent) : QWidget(parent), reader_(std::move(reader)) {
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *buttons = new QHBoxLayout;
    auto button = [this, buttons](const char *name, const QString &text) {
        auto *made = new QPushButton(text, this);
        made->setObjectName(QString::fromLatin1(name));
        // Otherwise Enter pressed in a surrounding dialog could click this button.
        made->setAutoDefault(false);
        buttons->addWidget(made);
        return made;
    };
    connect(button("cmdView", QStringLiteral("全表示(&V)")), &QPushButton::clicked, this, &ExchangeCaseListStep::ListAll);
    connect(button("cmdSearch", QStringLiteral("検索(&S)...")), &QPushButton::clicked, this, &ExchangeCaseListStep::Search);
    QPushButton *all = button("cmdSelectAll", QStringLiteral("全て選択(&A)"));
    QPushButton *toggle = button("cmdToggle", QStringLiteral("選択の切替(&S)"));
    QPushButton *none = button("cmdSelectNone", QStringLiteral("選択の解除(&X)"));
    tickButtons_ = {all, toggle, none};
    buttons->addStretch();
    count_ = new QLabel(QStringLiteral("0件"), this);
    count_->setObjectName(QStringLiteral("lblCount"));
    buttons->addWidget(count_);
    layout->addLayout(buttons);

    list_ = new QTreeWidget(this);
    CheckListTicks::Connect(list_, all, toggle, none);
    list_->setObjectName(QStringLiteral("lvwList"));
    list_->setRootIsDecorated(false);
    // Lets Qt measure one row for all, so the rows must stay equally high.
    list_->setUniformRowHeights(true);
    QStringList headings;
    for (const CaseColumn &column : kColumns) headings.append(QString::fromUtf8(column.heading));
    list_->setHeaderLabels(headings);
    layout->addWidget(list_, 1);
    for (QPushButton *tick : std::as_const(tickButtons_)) tick->setEnabled(false);
}

void ExchangeCaseListStep::ListAll() {
    filter_ = ExchangeCaseFilter();
    Relist();
}

void ExchangeCaseListStep::Search() {
    frmDlgSQLBkn dialog(this);
    if (dialog.ShowForm(0) != frmDlgSQLBkn::kConfirmed) return;
    // Set only after the dialog is confirmed, so a cancelled search keeps the earlier filter for
    // the next Relist.
    filter_ = {dialog.SQLString(), dialog.JikenNoFrom(), dialog.JikenNoTo()};
    Relist();
    // The cases found are what the user looks at next, not the button row.
    list_->setFocus();
}

// Rebuilds the list with every case ticked, so ticks the user had changed are lost.
void ExchangeCaseListStep::Relist() {
    list_->clear();
    rows_.clear();
    ErrorInfo error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool read = reader_(filter_, &rows_, &error);
    // Restored before the error box can open, so that the box does not appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!read) {
        // The reader may have filled some rows before failing; dropping them leaves an empty list,
        // a count of 0 and disabled tick buttons.
        rows_.clear();
        ShowErrorBox(this, error);
    }
    for (const CaseListRow &row : rows_) {
        auto *item = new QTreeWidgetItem(list_);
        for (int column = 0; column < int(std::size(kColumns)); ++column) {
            item->setText(column, kColumns[column].text(row));
            if (kColumns[column].number) item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        }
        // Setting a state is also what gives the item its check box.
        item->setCheckState(0, Qt::Checked);
        item->setData(0, Qt::UserRole, row.code);
    }
    // Every column as wide as its widest text or its heading, with a little room.
    for (int column = 0; column < list_->columnCount(); ++column) {
        list_->resizeColumnToContents(column);
        list_->setColumnWidth(column, list_->columnWidth(column) + 12);
    }
    count_->setText(QStringLiteral("%1件").arg(rows_.size()));
    for (QPushButton *tick : std::as_const(tickButtons_)) tick->setEnabled(!rows_.empty());
}

int ExchangeCaseListStep::ListedCount() const { return list_->topLevelItemCount(); }

int ExchangeCaseListStep::TickedCount() const { return CheckListTicks::Ticked(list_); }

std::vector<CaseListRow> ExchangeCaseListStep::ChosenRows() const {
    std::vector<CaseListRow> chosen;
    // Pairs item and row by index, so the list must not be sorted apart from rows_. With three
    // rows and the second unticked, the result is the first and the third.
    for (int index = 0; index < list_->topLevelItemCount() && index < int(rows_.size()); ++index)
        if (CheckListTicks::IsTicked(list_, index)) chosen.push_back(rows_[size_t(index)]);
    return chosen;
}

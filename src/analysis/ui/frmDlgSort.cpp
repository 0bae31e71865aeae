/*
 * Lets the user build a list of sort keys in a grid and turns it into one comma-separated text.
 * ShowForm stores the offered columns, starts with one line and waits; each change in the last
 * line adds another below it, so there is room for the next key. The OK handler reads the grid
 * through Result and keeps the text in result_, which ShowForm returns after the dialog has
 * closed. Line order in the grid is the priority order of the keys.
 */
#include "analysis/ui/frmDlgSort.h"

#include "app/ui/MessageBoxes.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/SpreadView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr long kColumn = 1, kOrder = 2;
const QString kOrders = QStringLiteral("0-昇順\t1-降順");

}  // namespace

frmDlgSort::frmDlgSort(QWidget *parent) : ScreenDialog(QStringLiteral("frmDlgSort"), QStringLiteral("並べ替え設定"), parent) {
    auto *note = new QLabel(QStringLiteral("並べ替えの優先順位を上から指定してください"), this);
    grid_ = new SpreadView(this);
    grid_->setObjectName(QStringLiteral("spdSort"));
    spread_.StartObject(grid_);
    spread_.SetMaxCols(2);
    spread_.SetMaxRows(1);
    spread_.SetCellText(kColumn, 0, QStringLiteral("順序"));
    spread_.SetCellText(kOrder, 0, QStringLiteral("方法"));
    spread_.SetColWidth(kColumn, 24);
    spread_.SetColWidth(kOrder, 10);
    // Wide enough for the columns, whose width is converted from twips to pixels, plus 40 pixels,
    // and eight rows high.
    grid_->setMinimumSize(int(spread_.MaxWidth() / SpreadView::kTwipsPerPixel) + 40, grid_->RowHeightPixels(1) * 8);
    connect(grid_, &SpreadView::Change, this, &frmDlgSort::cellChanged);

    auto button = [this](const char *name, const QString &caption) {
        auto *made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        // QDialog would otherwise let Enter press one of these buttons while the user works in the
        // grid.
        made->setAutoDefault(false);
        return made;
    };
    QPushButton *insert = button("cmdInsert", QStringLiteral("行挿入"));
    QPushButton *remove = button("cmdDelete", QStringLiteral("行削除"));
    QPushButton *ok = button("cmdOK", QStringLiteral("OK"));
    QPushButton *cancel = button("cmdCancel", QStringLiteral("ｷｬﾝｾﾙ"));
    connect(insert, &QPushButton::clicked, this, &frmDlgSort::insertLine);
    connect(remove, &QPushButton::clicked, this, &frmDlgSort::deleteLine);
    connect(ok, &QPushButton::clicked, this, [this] {
        result_ = Result();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        result_.clear();
        reject();
    });

    auto *lines = new QHBoxLayout;
    lines->addStretch();
    lines->addWidget(insert);
    lines->addWidget(remove);
    auto *answers = new QHBoxLayout;
    answers->addStretch();
    answers->addWidget(ok);
    answers->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(lines);
    layout->addWidget(grid_, 1);
    layout->addLayout(answers);
    PrepareFocusOrder();
}

// Pairs with StartObject in the constructor. grid_ still exists here, since the base class deletes
// child widgets after this body.
frmDlgSort::~frmDlgSort() { spread_.EndObject(); }

// Gives a line its two drop-down lists. Every line added to the grid has to pass through here,
// after columns_ is set.
void frmDlgSort::setUpLine(long line) {
    spread_.SetupCellTypeCombo(kColumn, line, columns_, false);
    spread_.SetupCellTypeCombo(kOrder, line, kOrders, false);
}

QString frmDlgSort::ShowForm(const QString &columnList) {
    columns_ = columnList;
    spread_.SetMaxRows(1);
    setUpLine(1);
    // Emptied before the wait, so a close without OK gives "" and not an earlier choice.
    result_.clear();
    exec();
    return result_;
}

QString frmDlgSort::Result() const {
    QStringList pairs;
    for (long line = 1; line <= spread_.MaxRows(); ++line) {
        const QString column = spread_.CellText(kColumn, line);
        const QString order = spread_.CellText(kOrder, line);
        // Half-filled lines and the open line at the end are left out; the others keep their
        // order.
        if (column.isEmpty() || order.isEmpty()) continue;
        // Only the part before the first "-" counts: "3-A" with "1-降順" gives 3,1, and a second
        // line "5-B" with "0-昇順" makes it 3,1,5,0.
        pairs << column.section(u'-', 0, 0) << order.section(u'-', 0, 0);
    }
    return pairs.join(u',');
}

void frmDlgSort::cellChanged(long col, long row) {
    // A column chosen without an order sorts ascending.
    if (col == kColumn && !spread_.CellText(kColumn, row).isEmpty() && spread_.CellText(kOrder, row).isEmpty())
        spread_.SetCellText(kOrder, row, QStringLiteral("0-昇順"));
    // The last line was touched, so a new one is opened below it.
    if (row == spread_.MaxRows()) {
        spread_.SetMaxRows(row + 1);
        setUpLine(row + 1);
    }
}

void frmDlgSort::insertLine() {
    const long row = grid_->ActiveRow();
    // Nothing is inserted without a valid active row or at the last line, which already is the
    // open one.
    if (row < 1 || row >= spread_.MaxRows()) return;
    spread_.InsertRow(row, 1);
    setUpLine(row);
}

void frmDlgSort::deleteLine() {
    const long row = grid_->ActiveRow();
    if (row < 1 || row > spread_.MaxRows()) return;
    if (ShowMessage(this, {QMessageBox::Question, QString(), QStringLiteral("現在の行を削除します。よろしいですか？"),
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok}) != QMessageBox::Ok)
        return;
    spread_.DeleteRow(row, 1);
    // The grid keeps at least one line, or there would be nowhere left to choose a column.
    if (spread_.MaxRows() == 0) {
        spread_.SetMaxRows(1);
        setUpLine(1);
    }
}

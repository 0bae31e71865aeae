/*
 * Builds the fields that choose what a cross table counts by and reads them back as a Choice. The
 * model's kind decides the shape: Occurrence gets two item lists, any other kind one list and a
 * grid of amounts. Parts that are not built stay null, and the later methods test those pointers
 * instead of asking for the kind again.
 */
#include "analysis/ui/CrossTableItemsPanel.h"

#include "app/ui/ScreenParts.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/SpreadView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

CrossTableItemsPanel::CrossTableItemsPanel(const CrossTableAnalysisModel &model, QWidget *parent) : QFrame(parent) {
    setObjectName(QStringLiteral("picItems"));
    const bool twoItems = model.Kind() == AnalysisCrossTable::Occurrence;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 6, 0, 6);
    layout->addWidget(MakeSectionTitle(this, QStringLiteral("列項目・行項目の指定")));
    layout->addWidget(MakeNote(this, twoItems ? QStringLiteral("分析結果を表示する一覧表の列項目と行項目を指定します")
                                              : QStringLiteral("分析結果を表示する一覧表の列項目を指定します")));

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    auto combo = [this, &model](const char *name) {
        auto *box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->addItems(model.ItemCaptions());
        box->setMinimumContentsLength(8);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        return box;
    };
    // The captions run crosswise to the member names: rowItem_ is shown as "列項目" (column item) and
    // columnItem_ as "行項目" (row item). Go by the member when passing a choice on.
    rowItem_ = combo("cboRowItem");
    fields->addWidget(new QLabel(QStringLiteral("列項目："), this), 0, 0, Qt::AlignRight);
    fields->addWidget(rowItem_, 0, 1);
    if (twoItems) {
        columnItem_ = combo("cboColumnItem");
        fields->addWidget(new QLabel(QStringLiteral("行項目："), this), 1, 0, Qt::AlignRight);
        fields->addWidget(columnItem_, 1, 1);
    }
    fields->setColumnStretch(2, 1);
    layout->addLayout(fields);
    if (twoItems) {
        Reset();
        return;
    }

    fields->addWidget(new QLabel(QStringLiteral("金額の指定："), this), 1, 0, Qt::AlignRight | Qt::AlignTop);
    auto *bandColumn = new QVBoxLayout;
    bandColumn->addWidget(MakeNote(this, QStringLiteral("列項目に「評価額階層別」を指定した場合のみ")));
    bandGrid_ = new SpreadView(this);
    bandGrid_->setObjectName(QStringLiteral("spdBands"));
    // Ties bands_ to the view before anything is set through it; the destructor undoes this with
    // EndObject.
    bands_.StartObject(bandGrid_);
    bands_.SetMaxCols(2);
    bands_.SetMaxRows(AmountBands::kCount);
    bands_.SetCellText(1, 0, QStringLiteral("金額"));
    bands_.SetColWidth(1, 18);
    bands_.SetColWidth(2, 8);
    bands_.SetupCellTypeFloat(1, ClaSpread::kAll, SpreadAlignRight, QStringLiteral("999999999999"), QStringLiteral("0"), 0, false, true);
    bands_.SetupCellTypeStatic(2, ClaSpread::kAll, SpreadAlignLeft);
    bands_.SetCellLock(2, ClaSpread::kAll, true);
    // Amounts are typed down the column, Enter after each.
    bandGrid_->SetWalkSkipsLockedCells(true);
    // Row 1 stands for everything below its amount, the later rows for their amount and above.
    // With 1000000 in row 1 the line reads "under 1000000 yen".
    for (long row = 1; row <= AmountBands::kCount; ++row)
        bands_.SetCellText(2, row, row == 1 ? QStringLiteral("円未満") : QStringLiteral("円以上"));
    // The grid's size comes in twips, so it is divided down to pixels, then the frame of both
    // sides and 4 spare pixels are added.
    bandGrid_->setFixedSize(int(bands_.MaxWidth() / SpreadView::kTwipsPerPixel) + 2 * bandGrid_->frameWidth() + 4,
                            int(bands_.MaxHeight() / SpreadView::kTwipsPerPixel) + 2 * bandGrid_->frameWidth() + 4);
    bandColumn->addWidget(bandGrid_, 0, Qt::AlignLeft);
    fields->addLayout(bandColumn, 1, 1, 1, 2);
    Reset();
}

CrossTableItemsPanel::~CrossTableItemsPanel() {
    if (bandGrid_) bands_.EndObject();
}

// Grid rows count from 1 and bandAmounts from 0, so row 1 lands in element 0. Parts without a
// control keep the defaults of Choice.
CrossTableAnalysisModel::Choice CrossTableItemsPanel::Choice() const {
    CrossTableAnalysisModel::Choice choice;
    choice.rowItem = rowItem_->currentText();
    if (columnItem_) choice.columnItem = columnItem_->currentText();
    if (bandGrid_)
        for (long row = 1; row <= AmountBands::kCount; ++row) choice.bandAmounts[size_t(row - 1)] = bands_.CellValue(1, row);
    return choice;
}

void CrossTableItemsPanel::Reset() {
    rowItem_->setCurrentIndex(0);
    // Index 1, not 0, so that the two lists do not start on the same entry.
    if (columnItem_) columnItem_->setCurrentIndex(1);
}

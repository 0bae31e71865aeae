/*
 * Turns the user's choice of items into a counted table, the grid text of that table, and the SQL
 * condition behind a cell. Build must succeed before the grid, the choices or ListCondition give
 * anything; until then they are empty or refused. One kind of table counts two chosen items; the
 * other counts one item against the sale categories, and its grid has derived columns, so its
 * layout differs from the table's. Grid positions are one higher than table positions because
 * titles take row 0 and column 0.
 */
#include "analysis/CrossTableAnalysisModel.h"

#include "analysis/AnalysisCsv.h"
#include "analysis/AnalysisListModel.h"
#include "analysis/SaleStatusAnalysis.h"
#include "cases/CaseCondition.h"
#include "cases/TitleRow.h"
#include "data/DbError.h"
#include "data/TableClasses.h"
#include "masters/clsMstInfo.h"

namespace {

// The fixed column item of the sale-status table; its master also supplies the list page's column
// choices.
const CrossTableItem kSaleCategory = {QStringLiteral("売却区分"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_KBN"),
                                      QStringLiteral("売却区分")};

// The columns of the sale-status grid after the titles.
enum SaleStatusColumn { kSold = 1, kUnsold, kSoldOrUnsold, kRate, kWithdrawn, kPostponed, kUnprocessed, kEverything };

QString CountText(qint64 count) { return count == 0 ? QString() : QString::number(count); }

}  // namespace

CrossTableAnalysisModel::CrossTableAnalysisModel(AnalysisCrossTable kind) : kind_(kind) {}

QStringList CrossTableAnalysisModel::ItemCaptions() const {
    QStringList captions;
    for (const CrossTableItem &offered : twoItems() ? OccurrenceAnalysis::Items() : SaleStatusAnalysis::Items())
        captions.append(offered.caption);
    return captions;
}

const CrossTableItem *CrossTableAnalysisModel::item(const QString &caption) const {
    return twoItems() ? OccurrenceAnalysis::Item(caption) : SaleStatusAnalysis::Item(caption);
}

// Works in local variables and assigns the members only after the count has succeeded, so a
// refusal or a failed statement leaves the earlier table usable.
bool CrossTableAnalysisModel::Build(const AnalysisListModel &list, const AnalysisConditions &conditions, const Choice &choice,
                                    QString *warning, ErrorInfo *error) {
    const CrossTableItem *rowItem = item(choice.rowItem);
    const CrossTableItem *columnItem = twoItems() ? item(choice.columnItem) : &kSaleCategory;
    // An empty message also guarantees that both item pointers are non-null, which the
    // dereferences below rely on.
    const QString refused = twoItems() ? OccurrenceAnalysis::CheckItems(rowItem, columnItem)
                                       : (rowItem ? QString() : QStringLiteral("列項目が指定されていません。"));
    if (!refused.isEmpty()) {
        if (warning) *warning = refused;
        return false;
    }
    SqliteDatabase *caseDb = list.CaseDatabase();
    if (!caseDb) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("データベースが開かれていません。")};
        return false;
    }
    qint32 prefecture = 0;
    ClsTTitle title;
    // If the title row cannot be read, the prefecture stays 0 and the table is still built.
    if (ReadTitleRow(title, list.Folder(), 1)) prefecture = title.Long(QStringLiteral("F_KEN_CODE"));
    SqliteDatabase *masterDb = list.MasterDatabase();

    const AmountBands bands(choice.bandAmounts);
    const bool byBands = !twoItems() && SaleStatusAnalysis::IsAmountBands(*rowItem);
    QStringList rowTitles;
    if (byBands) {
        // Bands are numbered from 1, so band 1 becomes table row 0.
        for (int band = 1; band <= AmountBands::kCount; ++band) rowTitles.append(bands.Name(band));
    } else {
        rowTitles = OccurrenceAnalysis::Titles(masterDb, *rowItem, prefecture);
    }
    const QStringList columnTitles =
        twoItems() ? OccurrenceAnalysis::Titles(masterDb, *columnItem, prefecture) : SaleStatusAnalysis::Categories();

    CrossTable table(rowTitles, columnTitles);
    const SqlCondition condition = list.Condition(conditions);
    const CaseNumberRange numbers(conditions.caseFrom.number, conditions.caseTo.number);
    const bool counted = twoItems() ? OccurrenceAnalysis::Count(*caseDb, condition, numbers, *rowItem, *columnItem, table, error)
                                    : SaleStatusAnalysis::Count(*caseDb, condition, numbers, *rowItem, bands, table, error);
    if (!counted) return false;

    rowItem_ = *rowItem;
    columnItem_ = *columnItem;
    bands_ = bands;
    table_ = std::move(table);
    if (twoItems()) {
        columnChoices_ = columnTitles;
    } else {
        // The counted categories come from Categories(), but the choices come from the master, so
        // the two lists can differ; Categories() steps in when the master gives no entries.
        columnChoices_.clear();
        for (const QString &entry : MstInfo().MstListItems(masterDb, kSaleCategory.master, 0, 1))
            if (!entry.isEmpty()) columnChoices_.append(entry);
        if (columnChoices_.isEmpty()) columnChoices_ = SaleStatusAnalysis::Categories();
    }
    built_ = true;
    return true;
}

void CrossTableAnalysisModel::Clear() {
    built_ = false;
    table_ = CrossTable();
    columnChoices_.clear();
}

// One row more for the titles and one for the totals: 3 row titles make 5 grid rows, and grid row
// 4 reads table row 3, the totals.
int CrossTableAnalysisModel::GridRowCount() const { return built_ ? table_.RowCount() + 2 : 0; }

int CrossTableAnalysisModel::GridColumnCount() const {
    if (!built_) return 0;
    // kEverything is 8, the last column index, so the sale-status grid is 9 columns wide however
    // many categories are counted.
    return twoItems() ? table_.ColumnCount() + 2 : kEverything + 1;
}

QString CrossTableAnalysisModel::GridText(int row, int col) const {
    if (row < 0 || col < 0 || row >= GridRowCount() || col >= GridColumnCount()) return QString();
    const int lastRow = GridRowCount() - 1, lastCol = GridColumnCount() - 1;
    if (row == 0) {
        if (col == 0) return QString();
        if (twoItems()) return col == lastCol ? kTotal : table_.ColumnTitles().at(col - 1);
        // Must stay in the order of SaleStatusColumn; 合計 stands twice, at 3 for sold plus unsold
        // and at 8 for everything.
        static const QStringList titles = {QString(),          QStringLiteral("売却"), QStringLiteral("不売"),
                                           kTotal,             QStringLiteral("売却率(％)"), QStringLiteral("取下"),
                                           QStringLiteral("延期"), QStringLiteral("未処理"), kTotal};
        return titles.at(col);
    }
    if (col == 0) return row == lastRow ? kTotal : table_.RowTitles().at(row - 1);
    if (twoItems()) return CountText(table_.Cell(row - 1, col - 1));
    const SaleStatusAnalysis::RowFigures figures = SaleStatusAnalysis::Row(table_, row - 1);
    switch (col) {
    case kSold: return CountText(figures.sold);
    case kUnsold: return CountText(figures.unsold);
    case kSoldOrUnsold: return CountText(figures.soldOrUnsold);
    // A missing rate and a rate of 0 both show empty, like a count of 0.
    case kRate: return figures.rate && *figures.rate != 0 ? QString::number(*figures.rate, 'f', 1) : QString();
    case kWithdrawn: return CountText(figures.withdrawn);
    case kPostponed: return CountText(figures.postponed);
    case kUnprocessed: return CountText(figures.unprocessed);
    default: return CountText(figures.total);
    }
}

bool CrossTableAnalysisModel::IsTotal(int row, int col) const {
    if (!built_ || row <= 0 || col < 0) return false;
    // In the sale-status grid only the last row counts as a total, not the two 合計 columns.
    return row == GridRowCount() - 1 || (twoItems() && col == GridColumnCount() - 1);
}

QStringList CrossTableAnalysisModel::RowChoices() const {
    if (!built_) return {};
    return QStringList{kAll} + table_.RowTitles();
}

QStringList CrossTableAnalysisModel::ColumnChoices() const {
    if (!built_) return {};
    return QStringList{kAll} + columnChoices_;
}

bool CrossTableAnalysisModel::ChoicesOfCell(int row, int col, QString *rowChoice, QString *columnChoice) const {
    if (row < 1 || col < 1 || row >= GridRowCount() || col >= GridColumnCount()) return false;
    *rowChoice = row == GridRowCount() - 1 ? kAll : table_.RowTitles().at(row - 1);
    // The last column is the overall total in both kinds. The 合計 at column 3 of the sale grid goes
    // to the other branch and yields an empty choice as long as the choices hold no such title;
    // ListCondition refuses an empty choice.
    if (col == GridColumnCount() - 1) {
        *columnChoice = kAll;
    } else {
        // The sale grid's derived columns (合計, 売却率) name no category.
        const QString title = GridText(0, col);
        *columnChoice = columnChoices_.contains(title) ? title : QString();
    }
    return true;
}

SqlCondition CrossTableAnalysisModel::choiceCondition(const CrossTableItem &item, const QStringList &titles,
                                                      const QString &choice) const {
    if (choice != kAll) return {item.column + QStringLiteral(" = ?"), {choice}};
    // No titles means nothing was counted, so the constant false condition selects nothing either.
    if (titles.isEmpty()) return {QStringLiteral("0"), {}};
    QStringList marks;
    QVariantList values;
    for (const QString &title : titles) {
        marks.append(QStringLiteral("?"));
        values.append(title);
    }
    // One mark per title: three titles give IN (?,?,?) with three values in the same order.
    return {item.column + QStringLiteral(" IN (") + marks.join(u',') + u')', values};
}

bool CrossTableAnalysisModel::ListCondition(const QString &rowChoice, const QString &columnChoice, SqlCondition *condition,
                                            QString *warning) const {
    if (!built_ || rowChoice.isEmpty() || columnChoice.isEmpty()) {
        if (warning) *warning = OccurrenceAnalysis::kItemsMissing;
        return false;
    }
    // For 全て this uses the titles the table counted by, not columnChoices_, so a master entry
    // outside those categories cannot enter the total.
    SqlCondition made = choiceCondition(columnItem_, table_.ColumnTitles(), columnChoice);
    if (!twoItems() && SaleStatusAnalysis::IsAmountBands(rowItem_)) {
        // Every group falls in a band: all of them leaves the price free.
        if (rowChoice != kAll) made.andWith(bands_.Condition(bands_.BandNamed(rowChoice)));
    } else {
        made.andWith(choiceCondition(rowItem_, table_.RowTitles(), rowChoice));
    }
    *condition = made;
    return true;
}

bool CrossTableAnalysisModel::Csv(QByteArray *bytes, QString *refused) const {
    QStringList lines;
    for (int row = 0; row < GridRowCount(); ++row) {
        QStringList cells;
        // Empty counts become empty fields, and titles, including the blank corner cell, go
        // through Quoted.
        for (int col = 0; col < GridColumnCount(); ++col)
            cells.append(IsNumber(row, col) ? GridText(row, col) : AnalysisCsv::Quoted(GridText(row, col)));
        lines.append(cells.join(u','));
    }
    return AnalysisCsv::Encode(lines, bytes, refused);
}

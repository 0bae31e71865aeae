/*
 * Describes the coefficient screen of a sale group: a grid of standard lots on page 1 and the
 * transaction figures of the land on page 2. Loading comes first: one handler gathers sums from
 * the group's properties, another fills the grid lines with the group's prices and linked lands.
 * The compute routine then works only from those fields and cells, and saving ends with each
 * stored lot being linked to its lands. The handlers keep no state of their own; they meet in the
 * model, through column names and grid column numbers.
 */
#include "entry/CoefficientFigures.h"
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"

#include "data/SqliteDatabase.h"

namespace {

constexpr int kLotGrid = 0;

// Grid columns of the standard lots, counted from 1.
namespace LotCol {
// These numbers follow the order of lots.columns in StandardLotGrid: the selection box is 1, the
// group code 2, and so on to the assessed price at 13. A column added or moved there shifts the
// numbers behind it.
constexpr int kGroupCode = 2;
constexpr int kGroupName = 3;
constexpr int kLotCode = 4;
constexpr int kLandCodes = 6;
constexpr int kLandLabels = 7;
constexpr int kStandardPrice = 9;
constexpr int kLumpSum = 10;
constexpr int kCoefficient = 11;
constexpr int kSalePrice = 12;
constexpr int kAssessedPrice = 13;
}  // namespace LotCol

// The two price columns exist both as fields of the group and as columns of the lot grid, which is
// why the handlers can read them from the model and put them in a line.
const QString kLumpSumColumn = QStringLiteral("F_IKKATU_KAKAKU");
const QString kSalePriceColumn = QStringLiteral("F_BAIKYAKU_KAKAKU");

// The page of transaction figures, and the note standing in its place for a group without a
// building.
const QString kTransactionSection = QStringLiteral("transaction");
const QString kLandOnlySection = QStringLiteral("landOnly");

// Writes codes in the form the land-code cell holds: 3 and 5 become "3,5", and an empty list
// becomes an empty text.
QString JoinedCodes(const QList<qint32> &codes) {
    QStringList texts;
    for (qint32 code : codes) texts.append(QString::number(code));
    return texts.join(u',');
}

// What a line shows of its sale group.
void ShowGroup(const EntryScreenModel &model, EntryGridRows &lots, int line) {
    // The two group cells are bound to no column in the grid definition, so they stay blank unless
    // a handler puts their text in.
    lots.Put(line, LotCol::kGroupCode, QString::number(model.GroupCode()));
    lots.Put(line, LotCol::kGroupName, GroupName(*model.CaseDatabase(), model.GroupCode()));
}

void LotLineEdited(const EntryScreenModel &model, EntryGridRows &lots, int line) {
    // The group name and the land labels are looked up in the case database, so without one the
    // line is left as it is.
    if (!model.CaseDatabase()) return;
    ShowGroup(model, lots, line);
    // A line begun after loading takes the group's prices.
    if (lots.Number(line, LotCol::kLumpSum) == 0) lots.Put(line, LotCol::kLumpSum, model.Number(kLumpSumColumn));
    // Only a 0 is replaced, so a price typed on the line survives further edits. Emptying the cell
    // brings the group's price back at the next edit.
    if (lots.Number(line, LotCol::kSalePrice) == 0) lots.Put(line, LotCol::kSalePrice, model.Number(kSalePriceColumn));
    // While editing, the typed codes decide the labels; after loading it is the stored links that
    // decide both.
    const QList<qint32> lands = PropertyCodes(lots.Value(line, LotCol::kLandCodes).toString());
    lots.Put(line, LotCol::kLandLabels, BukkenLabels(*model.CaseDatabase(), lands));
}

// The lands listed are those priced from the lot now, whatever the line stored.
void LotLinesLoaded(const EntryScreenModel &model, EntryGridRows &lots) {
    // Dereferenced without a test, so this handler needs the case database to be open.
    SqliteDatabase &db = *model.CaseDatabase();
    for (int line = 1; line <= lots.LineCount(); ++line) {
        ShowGroup(model, lots, line);
        // Overwrites whatever the line had, unlike LotLineEdited, which fills in only where there
        // is a 0.
        lots.Put(line, LotCol::kLumpSum, model.Number(kLumpSumColumn));
        lots.Put(line, LotCol::kSalePrice, model.Number(kSalePriceColumn));
        const qint32 lot = qint32(lots.Number(line, LotCol::kLotCode));
        // A line without a lot code has no links to look up; its group and prices have been filled
        // in by now.
        if (lot == 0) continue;
        const QList<qint32> lands = LinkedLands(db, model.CaseCode(), model.GroupCode(), lot);
        // Codes and labels come from the same list, so the two cells agree after loading.
        lots.Put(line, LotCol::kLandCodes, JoinedCodes(lands));
        lots.Put(line, LotCol::kLandLabels, BukkenLabels(db, lands));
    }
}

// Needs the lot codes in their cells, which is why it hangs on afterSave. It stops at the first
// lot that fails and returns false with the caller's error passed along; links made for earlier
// lines are not undone here.
bool LinkLots(const EntryScreenModel &model, SqliteDatabase &db, const EntryGridRows &lots, ErrorInfo *error) {
    for (int line = 1; line <= lots.LastDataLine(); ++line) {
        const qint32 lot = qint32(lots.Number(line, LotCol::kLotCode));
        if (lot == 0) continue;
        if (!LinkStandardLot(db, model.CaseCode(), model.GroupCode(), lot, lots.Value(line, LotCol::kLandCodes).toString(),
                             lots.Number(line, LotCol::kStandardPrice), error))
            return false;
    }
    return true;
}

// A line with lot code 0 counts as deleted without touching the database; otherwise the result is
// that of DeleteStandardLots for this one lot.
bool DeleteLot(const EntryScreenModel &model, SqliteDatabase &db, const EntryGridRows &lots, int line, ErrorInfo *error) {
    const qint32 lot = qint32(lots.Number(line, LotCol::kLotCode));
    return lot == 0 || DeleteStandardLots(db, model.CaseCode(), {lot}, error);
}

// The group's properties as they stand now.
void GatherGroupFigures(EntryScreenModel &model) {
    SqliteDatabase &db = *model.CaseDatabase();
    const qint32 caseCode = model.CaseCode(), group = model.GroupCode();
    using namespace BukkenKind;
    // Lists and sums are taken afresh from the properties and replace what the group's record
    // brought along, so a property changed on another screen is reflected after loading.
    model.SetValue(QStringLiteral("F_TOTI_BUKKEN_NOS"), BukkenNoList(db, caseCode, group, kToti, 0));
    model.SetValue(QStringLiteral("F_TATE_BUKKEN_NOS"), BukkenNoList(db, caseCode, group, kTate, 0));
    model.SetValue(QStringLiteral("F_TOTI_KISO_KAKAKU"), SumBukken(db, caseCode, group, kToti, QStringLiteral("F_KISO_KAKAKU")));
    model.SetValue(QStringLiteral("F_TATE_KISO_KAKAKU"), SumBukken(db, caseCode, group, kTate, QStringLiteral("F_KISO_KAKAKU")));
    // This area is a divisor in TransactionFigures; if it comes to 0, the coefficient and both
    // land prices become 0 as well.
    model.SetValue(QStringLiteral("F_KEISU_TISEKI"), SumBukken(db, caseCode, group, kToti, QStringLiteral("F_TISEKI_CALC")));
    // Land alone sells at its own price: the transaction figures are for groups with a building.
    const bool building = CountBukken(db, caseCode, group, kTate) + CountBukken(db, caseCode, group, kMan) > 0;
    // The two sections get opposite values, so exactly one of them is switched on. A single kTate
    // or kMan property is enough for the transaction figures.
    model.SetSectionShown(kTransactionSection, building);
    model.SetSectionShown(kLandOnlySection, !building);
}

void ComputeCoefficients(EntryScreenModel &model) {
    // With base prices of 6,000,000 for land and 4,000,000 for buildings, 100 ㎡ and a sale price
    // of 20,000,000, the total is 10,000,000, the coefficient 0.6 / 100 = 0.006, the land price
    // 120,000 per ㎡ and its total 12,000,000.
    const CoefficientFigures::Transaction transaction =
        CoefficientFigures::TransactionFigures(model.Number(QStringLiteral("F_TOTI_KISO_KAKAKU")),
                                               model.Number(QStringLiteral("F_TATE_KISO_KAKAKU")),
                                               model.Number(QStringLiteral("F_KEISU_TISEKI")), model.Number(kSalePriceColumn));
    model.SetValue(QStringLiteral("F_TOTAL_KISO_KAKAKU"), transaction.baseTotal);
    model.SetValue(QStringLiteral("F_TORI_KEISU"), transaction.coefficient);
    model.SetValue(QStringLiteral("F_TOTI_TORI_KAKAKU"), transaction.landPrice);
    model.SetValue(QStringLiteral("F_TOTI_TORI_TOTAL"), transaction.landTotal);

    EntryGridRows &lots = model.Grid(kLotGrid);
    for (int line = 1; line <= lots.LastDataLine(); ++line) {
        // The lump sum and the sale price are read from the line and not from the group's fields,
        // so a line with its own prices is computed by them. A lot at 100,000 against a lump sum
        // of 10,000,000 gets 0.01, and a sale price of 12,000,000 then gives 120,000.
        const CoefficientFigures::StandardLot lot = CoefficientFigures::StandardLotFigures(
            lots.Number(line, LotCol::kStandardPrice), lots.Number(line, LotCol::kLumpSum), lots.Number(line, LotCol::kSalePrice));
        lots.Put(line, LotCol::kCoefficient, lot.coefficient);
        lots.Put(line, LotCol::kAssessedPrice, lot.assessedPrice);
    }
}

EntryGridDefinition StandardLotGrid() {
    EntryGridDefinition lots;
    lots.name = QStringLiteral("spdHyojun");
    lots.page = 1;
    lots.table = QStringLiteral("T_HYOJUN");
    lots.ownerColumn = QStringLiteral("F_GROUP_CODE");
    lots.alsoOwnerColumns = {QStringLiteral("F_BUKKEN_CODE")};
    // The fixed kind marks the rows of this grid as standard lots.
    lots.fixedValues = {{QStringLiteral("F_BUKKEN_TYPE"), BukkenKind::kHyojun}};
    lots.keyColumn = QStringLiteral("F_CODE");
    lots.orderBy = QStringLiteral("F_ROW, F_SORT_NO, F_CODE");
    lots.keepsRowGaps = false;
    namespace Cell = EntryGridColumns;
    // Built ahead of the list because countsAsData is set on the finished column.
    EntryGridColumn code = Cell::Number(QStringLiteral("標準画地\nコード"), QStringLiteral("F_CODE"), 6).FilledIn();
    code.countsAsData = true;  // a stored lot stays a row even when its cells were emptied
    // The order here is what the LotCol numbers stand for. The button names the same column as the
    // land-code text, so picking lands and typing codes concern one value.
    lots.columns = {Cell::Selection(QStringLiteral("選択")),
                    Cell::Shown(QStringLiteral("グループ\nコード"), 6),
                    Cell::Shown(QStringLiteral("売却グループ"), 8),
                    code,
                    Cell::Text(QStringLiteral("標準画地"), QStringLiteral("F_BUKKEN_NO"), 10),
                    Cell::Text(QStringLiteral("土地コード(複数)"), QStringLiteral("F_TOTI_BUKKEN_CODES"), 10),
                    Cell::Text(QStringLiteral("物件番号"), QStringLiteral("F_TOTI_BUKKEN_NOS"), 8).FilledIn(),
                    Cell::Button(QString(), EntryGridButton::PickLands, QStringLiteral("F_TOTI_BUKKEN_CODES"), 3),
                    Cell::Amount(QStringLiteral("標準画地価格\n(円/㎡)"), QStringLiteral("F_HYOJUN_KAKAKU"), 10),
                    Cell::Amount(QStringLiteral("一括価格(円)"), kLumpSumColumn, 10).FilledIn(),
                    Cell::Computed(QStringLiteral("標準画地係数"), QStringLiteral("F_HYOJUN_KEISU"), 13).Decimals(11).Ungrouped().NoData(),
                    Cell::Amount(QStringLiteral("一括売却価格(円)"), kSalePriceColumn, 11).FilledIn(),
                    Cell::Computed(QStringLiteral("標準画地\n査定価格(円)"), QStringLiteral("F_HYOJUN_SATEI_KAKAKU"), 11).NoData()};
    lots.lineEdited = LotLineEdited;
    lots.afterLoad = LotLinesLoaded;
    // The link step takes its land codes and prices from the grid lines, not from the saved rows.
    lots.afterSave = LinkLots;
    lots.deleteQuestion = QStringLiteral("選択行の標準画地を削除してもよろしいですか？");
    lots.lineDeleting = DeleteLot;
    return lots;
}

}  // namespace

// Page 1 has only the grid; the fields in the list are all on page 2.
EntryScreenDefinition CoefficientEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH80");
    definition.caption = QStringLiteral("物件データの入力 > 係数データの入力");
    definition.heading = QStringLiteral("係数");
    definition.navIndex = 6;
    definition.family = EntryFamily::SaleGroup;
    definition.table = QStringLiteral("T_BAIKYAKU");
    definition.hintSubject = QStringLiteral("売却グループ");
    definition.pages = {{QStringLiteral("1 標準画地の係数")}, {QStringLiteral("2 土地取引の係数・価格")}};
    const QString yen = QStringLiteral("#,##0");
    const QString yenUnit = QStringLiteral("円");
    // Eleven optional decimals, as many as the coefficient is rounded to; 0.006 shows without
    // trailing zeros.
    const QString coefficient = QStringLiteral("0.###########");
    definition.fields = {
        Hint(2, 0, QStringLiteral("建物がない場合はこのページの入力は不要です。")).In(kLandOnlySection),
        Text(2, 1, QStringLiteral("土地の物件番号："), QStringLiteral("F_TOTI_BUKKEN_NOS")).Width(30),
        Text(2, 2, QStringLiteral("建物の物件番号："), QStringLiteral("F_TATE_BUKKEN_NOS")).Width(30),
        Number(2, 3, QStringLiteral("土地の基礎価格合計："), QStringLiteral("F_TOTI_KISO_KAKAKU")).Format(yen).Width(14).Unit(yenUnit),
        Number(2, 4, QStringLiteral("建物の基礎価格合計："), QStringLiteral("F_TATE_KISO_KAKAKU")).Format(yen).Width(14).Unit(yenUnit),
        Number(2, 5, QStringLiteral("基礎価格合計："), QStringLiteral("F_TOTAL_KISO_KAKAKU")).Format(yen).Width(14).Unit(yenUnit).Computed(),
        Number(2, 6, QStringLiteral("一括価格"), kLumpSumColumn).Format(yen).Width(14).Unit(yenUnit),
        Number(2, 7, QStringLiteral("土地の地積合計："), QStringLiteral("F_KEISU_TISEKI")).Format(QStringLiteral("#,##0.00")).Width(14)
            .Unit(QStringLiteral("㎡")),
        Number(2, 8, QStringLiteral("取引価格係数："), QStringLiteral("F_TORI_KEISU")).Format(coefficient).Width(14).Computed(),
        Number(2, 9, QStringLiteral("一括売却価格："), kSalePriceColumn).Format(yen).Width(14).Unit(yenUnit),
        Number(2, 10, QStringLiteral("土地の取引価格："), QStringLiteral("F_TOTI_TORI_KAKAKU")).Format(yen).Width(14).Unit(yenUnit)
            .Computed(),
        Hint(2, 10, QStringLiteral("（建付減価補正・市場性修正１の補正後の価格）")),
        Number(2, 11, QStringLiteral("土地の取引価格総額："), QStringLiteral("F_TOTI_TORI_TOTAL")).Format(yen).Width(14).Unit(yenUnit)
            .Computed(),
    };
    // Every field but the note is a transaction figure.
    for (EntryField &field : definition.fields)
        if (field.section.isEmpty()) field.section = kTransactionSection;
    // The first grid pushed gets index 0, which is what kLotGrid expects.
    definition.grids.push_back(StandardLotGrid());
    // Supplies the sums and the area that ComputeCoefficients reads, so it has to run before the
    // first computation.
    definition.afterLoad = GatherGroupFigures;
    definition.compute = ComputeCoefficients;
    // "own" is at position 6 counted from 0, equal to navIndex above.
    definition.SetNavigation({"G", "L", "B", "M", "L", "BM", "own", "G", "I"});
    return definition;
}

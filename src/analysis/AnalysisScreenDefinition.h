#pragma once

#include "analysis/AnalysisChartPlot.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// A row of an analysis screen's selection grid: its caption, the column it compares (with its
// table) and the master offering the values ("" when they come from the case database).
struct AnalysisSelectionRow {
    QString caption;
    QString column;
    QString master;
};

// What a list cell is made of.
enum class AnalysisCellSource {
    Column,         // a column of the query, by its qualified name
    CaseNumber,     // 平成15年(ケ)123
    EraDate,        // "yyyy/mm/dd" from the era, year, month and day columns; "" when one is missing
    Presence,       // "○" when the column's text, trimmed, is "有り" or "有"
    Flag,           // one text when the column's number is not 0, another when it is (or is empty)
    Lookup,         // a value from a map loaded once per fill, keyed by a column of the row
    Jump,           // the button that opens the row's entry screen
    Mark,           // the hidden check box, never filled
};

enum class AnalysisCellKind { Text, Number };

// One column of an analysis list, as the screen's table lists it (columns count from 1).
struct AnalysisListColumn {
    QString header;
    AnalysisCellSource source = AnalysisCellSource::Column;
    QString column;  // Column: the qualified column; Lookup: the key column
    AnalysisCellKind kind = AnalysisCellKind::Text;
    double width = 0;  // in the grid's character units; 0 hidden, -1 the grid's default
    int decimals = 0;
    bool separator = false;
    int lookup = -1;  // Lookup: index into the screen's lookups
    QStringList eraColumns;  // EraDate: era, year, month and day
    QString whenSet, whenNotSet;  // Flag: the two texts

    bool hidden() const { return width == 0; }
    bool shownInPrint() const { return !hidden() && source != AnalysisCellSource::Jump && source != AnalysisCellSource::Mark; }
};

// A map read once per fill: the first column of the query is the key, the second the number it
// gives (a key missing from it gives 0); or, for a date, the era, year, month and day of columns 2
// to 5 as "yyyy/mm/dd" (a missing key gives "").
struct AnalysisLookup {
    QString sql;
    bool eraDate = false;
};

// The cross table an aggregation screen counts its sale groups into before it lists them.
enum class AnalysisCrossTable {
    None,
    Occurrence,  // two items against each other
    SaleStatus,  // one item (or the appraisal-amount bands) against the sale categories
};

struct AnalysisScreenDefinition {
    QString name;        // "frmB10"
    QString caption;     // window caption
    QString heading;     // the title strip's heading
    QString printTitle;  // title of the printed list
    QStringList jumpPanels = {QStringLiteral("1 検索"), QStringLiteral("2 一覧")};  // the jump panels, one per page
    QStringList listNotes;   // notes of the list page
    QString conditionNote;   // note of the condition page ("" for none)
    // The table a list row stands for: properties (of the kinds below) or sale groups.
    QString baseTable = QStringLiteral("T_BUKKEN");
    QList<int> kinds;        // property kinds listed
    // Fixed parts of the screen's statement, no user values: tables joined to the properties, and
    // a test every listed row meets ("" for none).
    QString joins;
    QString filter;
    std::vector<AnalysisSelectionRow> selectionRows;
    // The condition page asks for the person in charge (and has no selection grid then).
    bool personField = false;
    std::vector<AnalysisListColumn> columns;
    std::vector<AnalysisLookup> lookups;
    // The plots of the chart page, drawn from the rows the list holds; none: no chart page.
    std::vector<AnalysisChartPlot> charts;
    // A cross table counted on its own page between the conditions and the list (printed with
    // this title), whose cells narrow the list.
    AnalysisCrossTable crossTable = AnalysisCrossTable::None;
    QString tablePrintTitle;
    // Entry screen of a row by its property kind; kinds missing open the sale-group screen.
    std::map<int, QString> entryScreens;

    // The entry screen the jump button of a row of that kind opens.
    QString EntryScreenOf(int kind) const;
    // The column (from 1) of the jump button.
    int JumpColumn() const;
    // Grid columns (from 1) of the row's case code, record code and kind (property lists).
    static constexpr int kCaseCodeColumn = 2, kRecordCodeColumn = 3, kKindColumn = 4;
};

// Every analysis list built so far, by name (compared without regard to case); null when unknown.
const AnalysisScreenDefinition *FindAnalysisScreenDefinition(const QString &name);
QStringList AnalysisScreenNames();

// The columns every property list starts with (1 to 15) and the one it ends with ("担当者", of
// that width); a screen puts its own between them and may set the widths of the common ones by
// column number.
std::vector<AnalysisListColumn> PropertyListColumns(const std::vector<AnalysisListColumn> &own, double inChargeWidth = 14.12,
                                                    const std::map<int, double> &widths = {});
// The columns every sale-group list starts with (1 to 12: case and group codes, jump, court, branch,
// case number, group, prefecture, municipality, place, lot number) followed by its own; the
// widths of the common ones may be set by column number.
std::vector<AnalysisListColumn> SaleGroupListColumns(const std::vector<AnalysisListColumn> &own,
                                                     const std::map<int, double> &widths = {});
// An aggregation screen over the sale groups: its cross table of that kind on page 2, the list on
// page 3 (printed with these titles), and the selection rows of the general lists.
AnalysisScreenDefinition AggregationDefinition(const QString &name, const QString &caption, const QString &heading,
                                               AnalysisCrossTable crossTable, const QString &listTitle, const QString &tableTitle);
// The selection rows of the land and general lists.
std::vector<AnalysisSelectionRow> GeneralSelectionRows();
// The selection rows of the rent lists.
std::vector<AnalysisSelectionRow> RentSelectionRows();
// Selection rows by caption, in that order, from those the lists offer.
std::vector<AnalysisSelectionRow> SelectionRows(const QStringList &captions);

AnalysisScreenDefinition StandardLotListDefinition();      // frmB10
AnalysisScreenDefinition LandCorrectionListDefinition();   // frmB20
AnalysisScreenDefinition BuildingCostListDefinition();     // frmB30
AnalysisScreenDefinition CondominiumListDefinition();      // frmB40
AnalysisScreenDefinition GroundRentListDefinition();       // frmB50
AnalysisScreenDefinition BuildingRentListDefinition();     // frmB60
AnalysisScreenDefinition PersonInChargeListDefinition();   // frmS10
AnalysisScreenDefinition OccurrenceListDefinition();       // frmS20
AnalysisScreenDefinition SaleStatusListDefinition();       // frmS30

// Rows of the screens' column tables. A width of 0 hides the column, -1 takes the grid's default.
namespace AnalysisColumns {
inline AnalysisListColumn Text(const QString &header, const QString &column, double width) {
    AnalysisListColumn made;
    made.header = header;
    made.column = column;
    made.width = width;
    return made;
}
inline AnalysisListColumn Number(const QString &header, const QString &column, double width, int decimals = 0,
                                 bool separator = false) {
    AnalysisListColumn made = Text(header, column, width);
    made.kind = AnalysisCellKind::Number;
    made.decimals = decimals;
    made.separator = separator;
    return made;
}
inline AnalysisListColumn Derived(const QString &header, AnalysisCellSource source, double width) {
    AnalysisListColumn made;
    made.header = header;
    made.source = source;
    made.width = width;
    return made;
}
// A number from the screen's lookup of that index, keyed by the row's column.
inline AnalysisListColumn Looked(const QString &header, int lookup, const QString &keyColumn, double width, bool separator) {
    AnalysisListColumn made = Number(header, keyColumn, width, 0, separator);
    made.source = AnalysisCellSource::Lookup;
    made.lookup = lookup;
    return made;
}
// A date from the screen's date lookup of that index, keyed by the row's column.
inline AnalysisListColumn LookedDate(const QString &header, int lookup, const QString &keyColumn, double width) {
    AnalysisListColumn made = Text(header, keyColumn, width);
    made.source = AnalysisCellSource::Lookup;
    made.lookup = lookup;
    return made;
}
inline AnalysisListColumn EraDate(const QString &header, const QString &table, const QString &prefix, double width) {
    AnalysisListColumn made = Derived(header, AnalysisCellSource::EraDate, width);
    for (const char *part : {"NENGO", "NEN", "TUKI", "HI"})
        made.eraColumns.append(QStringLiteral("%1.%2%3").arg(table, prefix, QString::fromLatin1(part)));
    return made;
}
// The sale group's appraisal date and sale date.
inline AnalysisListColumn AppraisalDate(double width = 9.5) {
    return EraDate(QStringLiteral("評価日"), QStringLiteral("T_BAIKYAKU"), QStringLiteral("F_HYOKA_"), width);
}
inline AnalysisListColumn SaleDate(double width = 9.5) {
    return EraDate(QStringLiteral("売却日"), QStringLiteral("T_BAIKYAKU"), QStringLiteral("F_BAIKYAKU_"), width);
}
inline AnalysisListColumn Presence(const QString &header, const QString &column, double width = -1) {
    AnalysisListColumn made = Text(header, column, width);
    made.source = AnalysisCellSource::Presence;
    return made;
}
inline AnalysisListColumn Flag(const QString &header, const QString &column, const QString &whenSet, const QString &whenNotSet,
                               double width) {
    AnalysisListColumn made = Text(header, column, width);
    made.source = AnalysisCellSource::Flag;
    made.whenSet = whenSet;
    made.whenNotSet = whenNotSet;
    return made;
}
}  // namespace AnalysisColumns

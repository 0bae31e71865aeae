#pragma once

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
    AppraisalDate,  // the sale group's appraisal date, "yyyy/mm/dd"
    SaleDate,       // the sale date, "yyyy/mm/dd"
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

    bool hidden() const { return width == 0; }
    bool shownInPrint() const { return !hidden() && source != AnalysisCellSource::Jump && source != AnalysisCellSource::Mark; }
};

// A map read once per fill: the first column of the query is the key, the second the number it
// gives (a key missing from it gives 0).
struct AnalysisLookup {
    QString sql;
};

struct AnalysisScreenDefinition {
    QString name;        // "frmB10"
    QString caption;     // window caption
    QString heading;     // the title strip's heading
    QString printTitle;  // title of the printed list
    QStringList jumpPanels;  // captions of the jump panels with a page
    QString listNote;        // note of the list page ("" for none)
    QList<int> kinds;        // property kinds listed
    std::vector<AnalysisSelectionRow> selectionRows;
    std::vector<AnalysisListColumn> columns;
    std::vector<AnalysisLookup> lookups;
    // Entry screen of a row by its property kind; kinds missing open the sale-group screen.
    std::map<int, QString> entryScreens;

    // The entry screen the jump button of a row of that kind opens.
    QString EntryScreenOf(int kind) const;
    // Grid columns (from 1) of the row's case code, property code and kind.
    static constexpr int kCaseCodeColumn = 2, kRecordCodeColumn = 3, kKindColumn = 4, kJumpColumn = 5;
};

// Every analysis list built so far, by name (compared without regard to case); null when unknown.
const AnalysisScreenDefinition *FindAnalysisScreenDefinition(const QString &name);
QStringList AnalysisScreenNames();

// The columns every property list starts with (1 to 15) and the one it ends with; a screen puts
// its own between them.
std::vector<AnalysisListColumn> PropertyListColumns(const std::vector<AnalysisListColumn> &own);
// The selection rows of the land and general lists.
std::vector<AnalysisSelectionRow> GeneralSelectionRows();

AnalysisScreenDefinition StandardLotListDefinition();  // frmB10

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
}  // namespace AnalysisColumns

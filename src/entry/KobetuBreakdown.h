#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class SqliteDatabase;
class clsOption;

// The breakdown behind a difference rate of one property (frmDlgKobetu): up to twelve factor
// lines, each with a condition, a sum-or-product mode and one content/difference pair per example,
// and a total line per example. Free of widgets, so that the dialog only binds cells to it.
namespace Kobetu {
inline constexpr int kFactorLines = 12;
inline constexpr int kTotalLine = 13;
inline constexpr int kSum = 0;      // 和
inline constexpr int kProduct = 1;  // 積
}  // namespace Kobetu

// What a difference class shows and how its result is expressed.
struct KobetuClassInfo {
    QString caption;
    bool showsConditions = false;
    QString contentMaster;     // master of the content drop-downs
    bool percentage = false;   // result around 100 instead of around 1
};
KobetuClassInfo KobetuClass(int kakusaKbn);

// The option item a caller takes the digits and the sum-or-product setting from ("" for classes
// that no screen opens).
QString KobetuOptionItem(int kakusaKbn);

// The master behind a drop-down cell of the grid, and the division it is restricted to.
struct KobetuCellMaster {
    QString master;  // "" for a cell without master
    qint32 division = 0;
};

struct KobetuLine {
    // A condition chosen on this line; a line without one continues the condition above.
    bool hasCondition = false;
    qint32 conditionCode = 0;
    QString conditionText;
    int waseki = Kobetu::kSum;
    QStringList contents;     // one per example
    QStringList differences;  // one per example, as typed
};

// The total of one difference column over the factor lines, rounded (kind 0) to `keta` decimals.
// Conditions are ignored when the class hides them.
double KobetuTotal(const std::vector<KobetuLine> &lines, int example, int kakusaKbn, int totalWaseki, long keta);
// "0" or "0." with `keta` zeros.
QString KobetuFormat(double value, long keta);

class KobetuModel {
public:
    KobetuModel(int kakusaKbn, qint32 caseCode, qint32 bukkenCode, int totalWaseki, long keta, int exampleCount = 1);
    // Digits and sum-or-product from the class's option item of the given settings.
    static KobetuModel FromOptions(const clsOption &options, int kakusaKbn, qint32 caseCode, qint32 bukkenCode,
                                   int exampleCount = 1);

    int KakusaKbn() const { return kakusaKbn_; }
    qint32 CaseCode() const { return caseCode_; }
    qint32 BukkenCode() const { return bukkenCode_; }
    int TotalWaseki() const { return totalWaseki_; }
    long Keta() const { return keta_; }
    int ExampleCount() const { return exampleCount_; }
    KobetuClassInfo ClassInfo() const { return KobetuClass(kakusaKbn_); }

    // Grid layout: 2 × examples + 2 columns; the content column of example e (1-based) is 2e + 1.
    int ColumnCount() const { return 2 * exampleCount_ + 2; }
    static int ContentColumn(int example) { return 2 * example + 1; }
    QString ContentHeader(int example) const;
    // Decimals a difference cell accepts.
    long DifferenceDecimals() const;

    // Lines 1 .. 12; out of range gives an empty line.
    KobetuLine Line(int line) const;
    const std::vector<KobetuLine> &Lines() const { return lines_; }
    // The condition in effect on a line (code 0 and "" before any) and the mode chosen with it.
    KobetuLine ConditionInEffect(int line) const;

    // The condition drop-down's items, "code-text", from the master database (null: none).
    static QStringList ConditionItems(SqliteDatabase *mstDb);
    // Code and text of such an item; false when it has no leading code.
    static bool ParseConditionItem(const QString &item, qint32 *code, QString *text);
    // A content cell's items on a line: for classes with conditions the entries of the condition
    // in effect (none above the first condition), else the class's own master.
    QStringList ContentItems(SqliteDatabase *mstDb, int line) const;
    // The master of a cell of lines 1 .. 12: "要因条件" in the condition column, the class's
    // content master in a content column (a divided one for the condition in effect); none in
    // hidden columns, mode and difference columns, and on the total line.
    KobetuCellMaster CellMaster(int column, int line) const;

    // Choosing a condition presets the line's mode to 和. Cell edits outside 1 .. 12 are ignored.
    void SetCondition(int line, qint32 code, const QString &text);
    void ClearCondition(int line);
    void SetWaseki(int line, int waseki);
    void SetContent(int line, int example, const QString &text);
    // Recomputes that example's total.
    void SetDifference(int line, int example, const QString &text);

    // Lines n .. 11 move down, line 12's content is dropped; every total is recomputed.
    bool InsertLine(int line);
    // Lines n + 1 .. 12 move up, line 12 is cleared; every total is recomputed.
    bool DeleteLine(int line);

    void RecomputeTotal(int example);
    void RecomputeAll();
    double Total(int example) const;
    QString TotalText(int example) const;

    // The totals joined by ",", as the dialog returns them after "OK".
    QString Result() const;

    // Replaces the lines by the stored breakdown and computes the first total; false on a
    // database error (the lines are then empty).
    bool Load(SqliteDatabase &db);
    // Deletes the stored breakdown and writes the current one, in one transaction.
    bool Save(SqliteDatabase &db) const;
    // Closing in any way saves, so a cancelled breakdown is shown again next time; the result is
    // Result() after "OK", "" otherwise. `saved` tells whether the breakdown was written.
    QString Close(SqliteDatabase &db, bool accepted, bool *saved = nullptr) const;

private:
    KobetuLine emptyLine() const;
    bool validLine(int line) const { return line >= 1 && line <= Kobetu::kFactorLines; }
    bool validExample(int example) const { return example >= 1 && example <= exampleCount_; }

    int kakusaKbn_;
    qint32 caseCode_;
    qint32 bukkenCode_;
    int totalWaseki_;
    long keta_;
    int exampleCount_;
    std::vector<KobetuLine> lines_;
    std::vector<double> totals_;
    QStringList totalContents_;  // the total line's content cells, kept as loaded
};

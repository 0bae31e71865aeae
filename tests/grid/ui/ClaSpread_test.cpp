/*
 * Drives a ClaSpread wrapper against a real SpreadView and checks the outcome through the
 * wrapper's getters as well as the view and its model. Qt Test runs init() and cleanup() around
 * every test function and every data row, so no case sees the changes of another. A _data slot
 * fills the table that the slot of the same name fetches from. The wrapper counts cells from 1 and
 * keeps 0 for titles and row headers, while the model counts from 0. Of the special indexes, -1
 * means all, -2 the active one, -3 the last one and -4, for the hidden state, "not given".
 */
#include "grid/SpreadCellFormat.h"
#include "grid/ui/ClaSpread.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"

#include <QApplication>
#include <QBrush>
#include <QHeaderView>
#include <QPalette>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Red is the lowest byte here, so 0x0000FF is red, where Qt's 0xRRGGBB order would make it blue.
constexpr long kRed = 0x0000FF;  // &H00BBGGRR
constexpr long kGreen = 0x00FF00;

// Grid cells addressed in a test table: -1 for "every one of 1 .. the last".
struct Target {
    // Column 0, row 0 is a real position, the corner of the two headers, so a target that covers
    // nothing can't be told by its numbers and needs the flag none.
    long col = 0, row = 0;
    bool none = false;
    // -1 leaves out the headers but has no upper bound: Target{3, -1} covers (3, 9) too. A test
    // that looks past the edge of the grid has to add its own limit, as tagsAndToolTips() does.
    bool covers(long c, long r) const {
        return !none && (col == -1 ? c >= 1 : c == col) && (row == -1 ? r >= 1 : r == row);
    }
};

}  // namespace

// Makes Target known to Qt's meta type system, through which the data tables store and fetch their
// values. The macro must stand at global scope, after the type is complete, which is why the
// anonymous namespace is closed before it.
Q_DECLARE_METATYPE(Target)

// The wrapper's members with their special indexes. The grid starts with 5 columns titled T1 ..
// T5 and 4 rows whose cells read r<row>c<col>; the active cell is column 2, row 3.
class ClaSpreadTest : public QObject {
    Q_OBJECT

private slots:
    // The size has to be set before the texts, because a write outside the grid is dropped. The
    // active cell (2, 3) differs from both the first and the last cell, so an index -2 that is
    // resolved wrongly shows up in the results.
    void init() {
        view = std::make_unique<SpreadView>();
        spread.StartObject(view.get());
        QVERIFY(!spread.SetMaxCols(5).isError());
        QVERIFY(!spread.SetMaxRows(4).isError());
        for (long col = 1; col <= 5; ++col) {
            spread.SetCellText(col, 0, QStringLiteral("T%1").arg(col));
            for (long row = 1; row <= 4; ++row) spread.SetCellText(col, row, QStringLiteral("r%1c%2").arg(row).arg(col));
        }
        spread.MoveActiveCell(2, 3);
    }
    // The wrapper is detached first, so that it holds no pointer to the view when reset() destroys
    // it.
    void cleanup() {
        spread.EndObject();
        view.reset();
    }

    void negativeCountsAreRefusedWithError380_data() {
        QTest::addColumn<bool>("rows");
        // Qt Test compares the type of each streamed value with the column type at run time. The
        // numbers therefore need the suffix L: a plain 4 is an int and does not fit a column of
        // long.
        QTest::addColumn<long>("count");
        QTest::addColumn<long>("error");
        QTest::addColumn<long>("result");
        // A refused count must leave the grid as it was, so the results for -1 are the 4 rows and
        // 5 columns from init(). 0 is a valid count and empties the grid.
        QTest::newRow("rows -1") << true << -1L << 380L << 4L;
        QTest::newRow("rows 0") << true << 0L << 0L << 0L;
        QTest::newRow("rows 10") << true << 10L << 0L << 10L;
        QTest::newRow("cols -1") << false << -1L << 380L << 5L;
        QTest::newRow("cols 0") << false << 0L << 0L << 0L;
        QTest::newRow("cols 8") << false << 8L << 0L << 8L;
    }
    void negativeCountsAreRefusedWithError380() {
        QFETCH(bool, rows);
        QFETCH(long, count);
        QFETCH(long, error);
        QFETCH(long, result);
        const ErrorInfo info = rows ? spread.SetMaxRows(count) : spread.SetMaxCols(count);
        QCOMPARE(info.number, error);
        // Number and description go together: an error must carry a text, and a success must not.
        QCOMPARE(info.isError(), !info.description.isEmpty());
        QCOMPARE(rows ? spread.MaxRows() : spread.MaxCols(), result);
        // The model must have the same size as the wrapper reports. Titles and row headers are not
        // part of either count.
        QCOMPARE(view->model()->rowCount(), int(spread.MaxRows()));
        QCOMPARE(view->model()->columnCount(), int(spread.MaxCols()));
    }

    void resizingKeepsTheCellsOfBothSizes() {
        spread.SetCellTag(2, 2, QStringLiteral("tag"));
        spread.SetCellToolTipText(5, 4, QStringLiteral("tip"));
        spread.SetMaxRows(10);
        QCOMPARE(spread.CellText(2, 2), QStringLiteral("r2c2"));
        QCOMPARE(spread.CellTag(2, 2), QStringLiteral("tag"));
        QCOMPARE(spread.CellText(2, 10), QString());
        // The grid shrinks to 3 columns and 1 row, then grows back to 5 and 4. Cell (1, 1) was
        // inside all the time and keeps its text. Cells (2, 2) and (5, 4) were cut off, so their
        // text, tag and tip must be gone instead of reappearing when the room returns.
        spread.SetMaxRows(1);
        spread.SetMaxCols(3);
        spread.SetMaxRows(4);
        spread.SetMaxCols(5);
        QCOMPARE(spread.CellText(1, 1), QStringLiteral("r1c1"));
        QCOMPARE(spread.CellText(2, 2), QString());
        QCOMPARE(spread.CellTag(2, 2), QString());
        QCOMPARE(spread.CellToolTipText(5, 4), QString());
        QCOMPARE(spread.CellText(5, 0), QString());  // a title of a column that went away
    }

    // Column and row are resolved independently of each other. With the active cell at (2, 3) and
    // the last at (5, 4), the pair -2, 1 is cell (2, 1) and -3, 0 is the title of column 5.
    void contentIndexesResolve_data() {
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cell");  // names a cell that can be written
        QTest::newRow("a cell") << 4L << 1L << "r1c4" << true;
        QTest::newRow("active cell") << -2L << -2L << "r3c2" << true;
        QTest::newRow("last cell") << -3L << -3L << "r4c5" << true;
        QTest::newRow("active column, row 1") << -2L << 1L << "r1c2" << true;
        QTest::newRow("column 1, last row") << 1L << -3L << "r4c1" << true;
        QTest::newRow("title of the last column") << -3L << 0L << "T5" << true;
        QTest::newRow("row header") << 0L << 2L << "" << true;
        // False does not mean here that the write is dropped: it fills row 1, but CellText(-1, 1)
        // still names no single cell to read and stays empty.
        QTest::newRow("-1 reads no single cell") << -1L << 1L << "" << false;
        QTest::newRow("beyond the last column") << 6L << 1L << "" << false;
        QTest::newRow("beyond the last row") << 1L << 5L << "" << false;
    }
    void contentIndexesResolve() {
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(QString, text);
        QFETCH(bool, cell);
        QCOMPARE(spread.CellText(col, row), text);
        spread.SetCellText(col, row, QStringLiteral("new"));
        QCOMPARE(spread.CellText(col, row), cell ? QStringLiteral("new") : QString());
        // A write beyond the edge must not enlarge the grid to make room for itself.
        QCOMPARE(spread.MaxCols(), 5L);
        QCOMPARE(spread.MaxRows(), 4L);
    }

    void contentWritesTakeWholeRowsAndColumns_data() {
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<Target>("target");
        QTest::newRow("a row") << -1L << 2L << Target{-1, 2};
        QTest::newRow("a column") << 3L << -1L << Target{3, -1};
        QTest::newRow("everything") << -1L << -1L << Target{-1, -1};
        QTest::newRow("the active column") << -2L << -1L << Target{2, -1};
    }
    void contentWritesTakeWholeRowsAndColumns() {
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(Target, target);
        spread.SetCellText(col, row, QStringLiteral("x"));
        // Both loops begin at 0 to take in the headers, which a write with -1 must not touch:
        // after a write to (3, -1), CellText(3, 0) is still T3.
        for (long c = 0; c <= 5; ++c)
            for (long r = 0; r <= 4; ++r)
                QCOMPARE(spread.CellText(c, r) == u"x", target.covers(c, r));
        spread.SetCellValue(col, row, 2.5);
        // One cell is enough for the value, and the far end of the target is taken: for the whole
        // grid that is (5, 4), for column 3 it is (3, 4).
        QCOMPARE(spread.CellValue(target.col == -1 ? 5 : target.col, target.row == -1 ? 4 : target.row), 2.5);
    }

    void rowOperations_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<long>("dst");
        QTest::addColumn<long>("src");  // the mode for inserts and deletes
        QTest::addColumn<QStringList>("rows");  // column 1 of rows 1 .. MaxRows afterwards
        // A 0 stands for an empty row, so rows({1, 0, 2}) becomes r1c1, an empty text and r2c1.
        auto rows = [](std::initializer_list<int> numbers) {
            QStringList texts;
            for (int n : numbers) texts.append(n ? QStringLiteral("r%1c1").arg(n) : QString());
            return texts;
        };
        QTest::newRow("insert, count grows") << "InsertRow" << 2L << 1L << rows({1, 0, 2, 3, 4});
        // With the count kept, the insertion pushes the last row out: r4 is lost.
        QTest::newRow("insert, count kept") << "InsertRow" << 2L << 0L << rows({1, 0, 2, 3});
        // When the count grows, the new row lands behind the last one, as row 5. When the count is
        // kept, as in the next case, it takes place 4 and the old row 4 is lost, so -3 does not
        // keep all the rows in that mode.
        QTest::newRow("insert at -3 appends") << "InsertRow" << -3L << 1L << rows({1, 2, 3, 4, 0});
        QTest::newRow("insert at -3, count kept") << "InsertRow" << -3L << 0L << rows({1, 2, 3, 0});
        QTest::newRow("insert at the active row") << "InsertRow" << -2L << 1L << rows({1, 2, 0, 3, 4});
        QTest::newRow("insert beyond the end") << "InsertRow" << 9L << 1L << rows({1, 2, 3, 4});
        QTest::newRow("delete, count shrinks") << "DeleteRow" << 2L << 1L << rows({1, 3, 4});
        QTest::newRow("delete, count kept") << "DeleteRow" << 2L << 0L << rows({1, 3, 4, 0});
        QTest::newRow("delete the last") << "DeleteRow" << -3L << 1L << rows({1, 2, 3});
        QTest::newRow("delete the active") << "DeleteRow" << -2L << 1L << rows({1, 2, 4});
        QTest::newRow("delete the title row") << "DeleteRow" << 0L << 1L << rows({1, 2, 3, 4});
        // The destination is the row before which the source is put, counted before the move.
        // Moving 3 to 1 gives 3, 1, 2, 4. Moving 1 to 4 puts it before the old row 4, so it ends
        // up as row 3: 2, 3, 1, 4.
        QTest::newRow("move up") << "MoveRowData0" << 1L << 3L << rows({3, 1, 2, 4});
        QTest::newRow("move down") << "MoveRowData0" << 4L << 1L << rows({2, 3, 1, 4});
        QTest::newRow("move the last to the top") << "MoveRowData0" << 1L << -3L << rows({4, 1, 2, 3});
        // A copy leaves the source in place and inserts its double, so the count grows from 4 to
        // 5.
        QTest::newRow("copy") << "MoveRowData1" << 1L << 3L << rows({3, 1, 2, 3, 4});
        QTest::newRow("swap down") << "ChangeRowData" << 1L << 3L << rows({3, 2, 1, 4});
        QTest::newRow("swap up") << "ChangeRowData" << 4L << 2L << rows({1, 4, 3, 2});
        QTest::newRow("swap last and active") << "ChangeRowData" << -3L << -2L << rows({1, 2, 4, 3});
        QTest::newRow("swap with itself") << "ChangeRowData" << 3L << 3L << rows({1, 2, 3, 4});
        // -2 resolves to row 3 here, so both arguments name the same row although the numbers
        // differ. The comparison has to be made after resolving them.
        QTest::newRow("swap with the active itself") << "ChangeRowData" << -2L << 3L << rows({1, 2, 3, 4});
    }
    void rowOperations() {
        QFETCH(QString, op);
        QFETCH(long, dst);
        QFETCH(long, src);
        QFETCH(QStringList, rows);
        if (op == u"InsertRow") spread.InsertRow(dst, src);
        else if (op == u"DeleteRow") spread.DeleteRow(dst, src);
        else if (op == u"MoveRowData0") spread.MoveRowData(dst, src, 0);
        else if (op == u"MoveRowData1") spread.MoveRowData(dst, src, 1);
        else spread.ChangeRowData(dst, src);
        // The list has one entry for each row, so this also checks the row count. A failed
        // QCOMPARE leaves the function, which keeps rows.at() in the loop below within its bounds.
        QCOMPARE(columnTexts(1), rows);
        QCOMPARE(spread.CellText(3, 0), QStringLiteral("T3"));  // the titles stay
        // every cell of a row moves with it
        for (long row = 1; row <= spread.MaxRows(); ++row)
            QCOMPARE(spread.CellText(5, row), QString(rows.at(row - 1)).replace(QStringLiteral("c1"), QStringLiteral("c5")));
    }

    // The columns follow the same rules as the rows, except that a title belongs to its column and
    // travels with it, whereas row operations leave the titles where they are.
    void columnOperations_data() {
        QTest::addColumn<QString>("op");
        QTest::addColumn<long>("dst");
        QTest::addColumn<long>("src");
        QTest::addColumn<QList<int>>("cols");  // which original column each column holds; 0 empty
        QTest::newRow("insert, count grows") << "InsertCol" << 2L << 1L << QList<int>{1, 0, 2, 3, 4, 5};
        QTest::newRow("insert, count kept") << "InsertCol" << 2L << 0L << QList<int>{1, 0, 2, 3, 4};
        QTest::newRow("insert at -3 appends") << "InsertCol" << -3L << 1L << QList<int>{1, 2, 3, 4, 5, 0};
        QTest::newRow("insert at the active column") << "InsertCol" << -2L << 1L << QList<int>{1, 0, 2, 3, 4, 5};
        QTest::newRow("delete, count shrinks") << "DeleteCol" << 1L << 1L << QList<int>{2, 3, 4, 5};
        QTest::newRow("delete, count kept") << "DeleteCol" << 1L << 0L << QList<int>{2, 3, 4, 5, 0};
        QTest::newRow("delete the last") << "DeleteCol" << -3L << 1L << QList<int>{1, 2, 3, 4};
        QTest::newRow("move left") << "MoveColData0" << 1L << 3L << QList<int>{3, 1, 2, 4, 5};
        QTest::newRow("move right") << "MoveColData0" << 5L << 2L << QList<int>{1, 3, 4, 2, 5};
        QTest::newRow("move the last first") << "MoveColData0" << 1L << -3L << QList<int>{5, 1, 2, 3, 4};
        // 6 is one past the last column and the way to put a column at the very end. With 5 it
        // would stop before the old column 5, as in the case "move right".
        QTest::newRow("move the active last") << "MoveColData0" << 6L << -2L << QList<int>{1, 3, 4, 5, 2};
        QTest::newRow("copy") << "MoveColData1" << 1L << 3L << QList<int>{3, 1, 2, 3, 4, 5};
    }
    void columnOperations() {
        QFETCH(QString, op);
        QFETCH(long, dst);
        QFETCH(long, src);
        QFETCH(QList<int>, cols);
        if (op == u"InsertCol") spread.InsertCol(dst, src);
        else if (op == u"DeleteCol") spread.DeleteCol(dst, src);
        else if (op == u"MoveColData0") spread.MoveColData(dst, src, 0);
        else spread.MoveColData(dst, src, 1);
        // Checked first because the loop reads cols.at(col - 1) up to this count.
        QCOMPARE(spread.MaxCols(), long(cols.size()));
        for (long col = 1; col <= spread.MaxCols(); ++col) {
            // An inserted column has neither a title nor texts, so for 0 both comparisons expect
            // an empty string.
            const int from = cols.at(col - 1);
            QCOMPARE(spread.CellText(col, 0), from ? QStringLiteral("T%1").arg(from) : QString());  // titles move too
            QCOMPARE(spread.CellText(col, 4), from ? QStringLiteral("r4c%1").arg(from) : QString());
        }
    }

    // Without rows, -3 has no last row to name. Deleting, moving and swapping then do nothing,
    // while an insert at -3 must still work, since it is a way to fill an empty grid: the count
    // goes from 0 to 1, then to 3 with two more inserts.
    void anEmptyGridIsLeftAsItIs() {
        spread.SetMaxRows(0);
        spread.DeleteRow(1, 1);
        spread.DeleteRow(-3, 0);
        spread.MoveRowData(1, 1, 0);
        spread.ChangeRowData(1, 2);
        QCOMPARE(spread.MaxRows(), 0L);
        spread.InsertRow(-3, 1);
        QCOMPARE(spread.MaxRows(), 1L);
        spread.InsertRow(-3, 1);
        spread.InsertRow(-3, 1);
        QCOMPARE(spread.MaxRows(), 3L);
        // The new rows are empty: the texts from init() went away with the count of 0 and do not
        // return.
        QCOMPARE(columnTexts(1), (QStringList{"", "", ""}));

        spread.SetMaxCols(0);
        spread.DeleteCol(1, 1);
        spread.MoveColData(1, 1, 0);
        QCOMPARE(spread.MaxCols(), 0L);
        spread.InsertCol(-3, 1);
        QCOMPARE(spread.MaxCols(), 1L);
    }

    void movesCarryValuesAndColours() {
        // One decimal makes the shown text differ from the stored value: 0.125 reads as 0.1. A
        // move that went through the text would lose the rest, and the comparisons with 0.125
        // below would notice it.
        view->Model()->changeFormat(3, -1, [](SpreadCellFormat &f) {
            f.type = SpreadCellType::Float;
            f.decimals = 1;
        });
        spread.SetCellValue(3, 3, 0.125);
        spread.SetCellBackColor(3, 3, kRed);
        spread.SetCellForeColor(3, 1, kGreen);
        spread.SetCellBackColor(3, 0, kGreen);  // a title's colour

        // Cell (3, 3) has the value and a red background, cell (3, 1) a green text colour. After
        // the swap each must have the other's attributes, and the places they left must be back at
        // the defaults, white behind and black in front, not keep a second copy.
        spread.ChangeRowData(1, 3);
        QCOMPARE(spread.CellValue(3, 1), 0.125);  // the exact value, not the shown 0.1
        QCOMPARE(spread.CellBackColor(3, 1), kRed);
        QCOMPARE(spread.CellForeColor(3, 3), kGreen);
        QCOMPARE(spread.CellBackColor(3, 3), 0xFFFFFFL);
        QCOMPARE(spread.CellForeColor(3, 1), 0L);

        spread.MoveRowData(4, 1, 0);  // row 1 goes below row 3
        QCOMPARE(spread.CellValue(3, 3), 0.125);
        QCOMPARE(spread.CellBackColor(3, 3), kRed);

        // Column 3 becomes column 1 and takes the colour of its title along. Unlike the row moves
        // above, only the shown text is checked afterwards, so this test gives no assurance that
        // the exact value survives a column move.
        spread.MoveColData(1, 3, 0);
        QCOMPARE(spread.CellBackColor(1, 3), kRed);
        QCOMPARE(spread.CellBackColor(1, 0), kGreen);
        QCOMPARE(spread.CellText(1, 3), QStringLiteral("0.1"));  // a column move copies texts
    }

    // NaN in the column written means "no value to write", because 0 would be a legitimate number.
    // A row with an empty text and NaN thus reads a cell that nothing was written to after its
    // setup.
    void cellValues_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");   // written with SetCellText unless empty
        QTest::addColumn<double>("written"); // written with SetCellValue when text is empty
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("empty text") << "edit" << "" << qQNaN() << 0.0 << "";
        // A text cell's value is the number its text starts with: 12abc gives 12, and a text that
        // starts with no number gives 0. The text itself stays as it was typed.
        QTest::newRow("text starting with a number") << "edit" << "12abc" << qQNaN() << 12.0 << "12abc";
        QTest::newRow("text with a fraction") << "edit" << "-3.5円" << qQNaN() << -3.5 << "-3.5円";
        QTest::newRow("text without a number") << "edit" << "東京" << qQNaN() << 0.0 << "東京";
        QTest::newRow("value into text") << "edit" << "" << 2.25 << 2.25 << "2.25";
        QTest::newRow("check box set") << "check" << "" << 1.0 << 1.0 << "1";
        QTest::newRow("check box by text") << "check" << "1" << qQNaN() << 1.0 << "1";
        QTest::newRow("check box clear") << "check" << "" << qQNaN() << 0.0 << "0";
        // 0.125 has an exact binary form, so it is a true tie between 0.12 and 0.13, and the
        // expected text fixes that ties round away from zero. The value keeps all its digits.
        QTest::newRow("number fraction") << "float2" << "" << 0.125 << 0.125 << "0.13";
        QTest::newRow("number exact") << "float2" << "" << 1234567.125 << 1234567.125 << "1,234,567.13";
        QTest::newRow("number from text") << "float2" << "1,234.5" << qQNaN() << 1234.5 << "1,234.50";
        // A number cell does not keep a text that it can't read as a number: it becomes empty,
        // with the value 0.
        QTest::newRow("number, not a number") << "float2" << "abc" << qQNaN() << 0.0 << "";
        QTest::newRow("money") << "money" << "" << 1500000.0 << 1500000.0 << "¥1,500,000";
        QTest::newRow("drop-down") << "combo" << "12-所在" << qQNaN() << 12.0 << "12-所在";
        // This kind of drop-down accepts only items of its list, so the unknown text is not taken
        // and nothing is selected. For this reason the value is 0 and not 99.
        QTest::newRow("drop-down, no such item") << "combo" << "99-なし" << qQNaN() << 0.0 << "";
        // A date's value is again the number its text starts with, here the year, and not a serial
        // day. The shown text is padded to two digits for month and day.
        QTest::newRow("date") << "date" << "2024/1/5" << qQNaN() << 2024.0 << "2024/01/05";
    }
    void cellValues() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(double, written);
        QFETCH(double, value);
        QFETCH(QString, shown);
        // This must come before the write: it sets the cell type for column 2 and clears the texts
        // from init(), which would otherwise show up in the rows that write nothing.
        setUpKind(2, kind);
        if (!text.isEmpty()) spread.SetCellText(2, 1, text);
        else if (!qIsNaN(written)) spread.SetCellValue(2, 1, written);
        QCOMPARE(spread.CellValue(2, 1), value);
        QCOMPARE(spread.CellText(2, 1), shown);
    }

    void attributeTargets_data() {
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<Target>("target");
        QTest::newRow("a cell") << 3L << 2L << Target{3, 2};
        QTest::newRow("a row") << -1L << 2L << Target{-1, 2};
        QTest::newRow("a column") << 3L << -1L << Target{3, -1};
        QTest::newRow("everything") << -1L << -1L << Target{-1, -1};
        QTest::newRow("the active cell") << -2L << -2L << Target{2, 3};
        QTest::newRow("the last cell") << -3L << -3L << Target{5, 4};
        QTest::newRow("the active column") << -2L << -1L << Target{2, -1};
        QTest::newRow("the last row") << -1L << -3L << Target{-1, 4};
        // Headers have attributes of their own but are reached only by naming them with 0. The
        // index -1 passes them by.
        QTest::newRow("a title") << 4L << 0L << Target{4, 0};
        QTest::newRow("a row header") << 0L << 1L << Target{0, 1};
        QTest::newRow("outside") << 6L << 1L << Target{0, 0, true};
    }
    void attributeTargets() {
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(Target, target);
        // Three different attributes are written at the same target, so a rule for the indexes
        // that only one of the setters followed would fail here.
        spread.SetCellBackColor(col, row, kGreen);
        spread.SetCellLock(col, row, true);
        spread.SetCellAlign(col, row, SpreadAlignRight);
        for (long c = 0; c <= 5; ++c) {
            for (long r = 0; r <= 4; ++r) {
                const bool covered = target.covers(c, r);
                QCOMPARE(spread.CellBackColor(c, r), covered ? kGreen : 0xFFFFFFL);
                QCOMPARE(spread.CellLock(c, r), covered || r == 0 || c == 0);  // titles are never typed into
                // Where nothing was written, the defaults must still apply: headers are centred
                // and cells are left-aligned.
                QCOMPARE(spread.CellAlign(c, r), covered ? long(SpreadAlignRight)
                                                         : long(r == 0 || c == 0 ? SpreadAlignCenter : SpreadAlignLeft));
            }
        }
        // Reading through -2 must find the same cell (2, 3) as reading it by its numbers.
        QCOMPARE(spread.CellBackColor(-2, -2), target.covers(2, 3) ? kGreen : 0xFFFFFFL);
    }

    void vbColoursReachTheView_data() {
        QTest::addColumn<long>("vb");
        QTest::addColumn<QColor>("color");
        QTest::newRow("red") << 0x0000FFL << QColor(255, 0, 0);
        QTest::newRow("blue") << 0xFF0000L << QColor(0, 0, 255);
        // In hexadecimal the number is 0xA4926C. Read from the lowest byte upwards this is red 6C,
        // green 92 and blue A4, the order in which QColor takes them.
        QTest::newRow("the marked panel colour") << 10785388L << QColor(0x6C, 0x92, 0xA4);
        // This number names a system colour instead of holding its bytes, so the expected colour
        // comes from the palette. The cast matters where long has 32 bits: the literal is an
        // unsigned long there and would not match the column type.
        QTest::newRow("button face") << long(0x8000000FL) << QApplication::palette().color(QPalette::Button);
    }
    void vbColoursReachTheView() {
        QFETCH(long, vb);
        QFETCH(QColor, color);
        spread.SetCellBackColor(1, 1, vb);
        spread.SetCellForeColor(1, 1, vb);
        spread.SetCellBackColor(1, 0, vb);
        // The model counts from 0 and without headers, so cell (1, 1) is index (0, 0), and the
        // title of column 1 is section 0 of the horizontal header.
        const QModelIndex cell = view->model()->index(0, 0);
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QBrush>().color(), color);
        QCOMPARE(cell.data(Qt::ForegroundRole).value<QBrush>().color(), color);
        QCOMPARE(view->model()->headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(), color);
        // The getter returns the number as it was written. For the system colour this is not the
        // colour that the view paints.
        QCOMPARE(spread.CellBackColor(1, 1), vb);
    }

    // The order of the writes decides, not how specific they are: neither a cell nor a column has
    // precedence in itself. A write to a whole column also holds for rows that are added later.
    void laterWritesWinAndColumnsReachNewRows() {
        spread.SetCellBackColor(2, 2, kRed);
        spread.SetCellBackColor(2, -1, kGreen);  // the column after the cell: the column wins
        QCOMPARE(spread.CellBackColor(2, 2), kGreen);
        spread.SetCellBackColor(2, 2, kRed);     // the cell after the column: the cell wins
        QCOMPARE(spread.CellBackColor(2, 2), kRed);
        QCOMPARE(spread.CellBackColor(2, 3), kGreen);

        spread.SetCellLock(4, -1, true);
        spread.SetupCellTypeFloat(5, -1, SpreadAlignRight, QStringLiteral("999"), QStringLiteral("0"), 1, false, false);
        spread.SetCellLock(-1, 1, true);  // a row: not for rows added later
        // Appends row 5, which must take the green of column 2, the lock of column 4 and the
        // number type of column 5. Column 1 was locked only through row 1, so its cell in row 5
        // stays open.
        spread.InsertRow(-3, 1);
        QCOMPARE(spread.CellBackColor(2, 5), kGreen);
        QVERIFY(spread.CellLock(4, 5));
        QVERIFY(!spread.CellLock(1, 5));
        QCOMPARE(spread.CellType(5, 5), SpreadCellType::Float);
        QCOMPARE(spread.CellType(-3, -3), SpreadCellType::Float);
        // a cell that became a number cell shows its text as a number when it holds one
        QCOMPARE(spread.CellText(5, 1), QString());
        // With one decimal the text is cut to 12.3, while the value keeps 12.34.
        spread.SetCellText(5, 1, QStringLiteral("12.34"));
        QCOMPARE(spread.CellText(5, 1), QStringLiteral("12.3"));
        QCOMPARE(spread.CellValue(5, 1), 12.34);
    }

    void readingHiddenState_data() {
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<bool>("hidden");
        // column 3 and row 2 are hidden; the active cell is column 3, row 2
        QTest::newRow("hidden column") << 3L << -4L << true;
        QTest::newRow("shown column") << 1L << -4L << false;
        QTest::newRow("hidden row") << -4L << 2L << true;
        QTest::newRow("shown row") << -4L << 1L << false;
        // Column 3 is hidden, yet the answer is false because row 1 is shown. To ask about a
        // column, the row must be -4.
        QTest::newRow("both given: the row decides") << 3L << 1L << false;
        QTest::newRow("both given, hidden row") << 1L << 2L << true;
        QTest::newRow("active column") << -2L << -4L << true;
        QTest::newRow("active row") << -4L << -2L << true;
        QTest::newRow("last column") << -3L << -4L << false;
        // With neither given there is nothing to ask about, and the answer is false.
        QTest::newRow("neither") << -4L << -4L << false;
    }
    void readingHiddenState() {
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(bool, hidden);
        // The active cell is set before it gets hidden. HiddenActive is off by default, so it
        // stays at (3, 2) and the rows with -2 find the hidden column and row.
        spread.MoveActiveCell(3, 2);
        spread.SetCellHidden(3, 2, true);
        QCOMPARE(spread.CellHidden(col, row), hidden);
    }

    void writingHiddenState_data() {
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<QList<long>>("cols");
        QTest::addColumn<QList<long>>("rows");
        QTest::newRow("a column") << 4L << -4L << QList<long>{4} << QList<long>{};
        QTest::newRow("a row") << -4L << 4L << QList<long>{} << QList<long>{4};
        // Giving both hides all of column 2 and all of row 3, not just the cell where they meet.
        QTest::newRow("a column and a row") << 2L << 3L << QList<long>{2} << QList<long>{3};
        // -1 covers columns 1 to 5 but not 0, so the row headers stay. They are hidden only by
        // naming 0.
        QTest::newRow("all columns") << -1L << -4L << QList<long>{1, 2, 3, 4, 5} << QList<long>{};
        QTest::newRow("all rows") << -4L << -1L << QList<long>{} << QList<long>{1, 2, 3, 4};
        QTest::newRow("active column") << -2L << -4L << QList<long>{2} << QList<long>{};
        QTest::newRow("active row") << -4L << -2L << QList<long>{} << QList<long>{3};
        QTest::newRow("last column and row") << -3L << -3L << QList<long>{5} << QList<long>{4};
        QTest::newRow("row headers") << 0L << -4L << QList<long>{0} << QList<long>{};
        QTest::newRow("titles") << -4L << 0L << QList<long>{} << QList<long>{0};
    }
    void writingHiddenState() {
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(QList<long>, cols);
        QFETCH(QList<long>, rows);
        spread.SetCellHidden(col, row, true);
        // -4 for the other index makes each call ask about one thing only. Otherwise the row would
        // decide for the columns as well.
        for (long c = 0; c <= 5; ++c) QCOMPARE(spread.CellHidden(c, -4), cols.contains(c));
        for (long r = 0; r <= 4; ++r) QCOMPARE(spread.CellHidden(-4, r), rows.contains(r));
        // the view shows the same
        for (long c = 1; c <= 5; ++c) QCOMPARE(view->isColumnHidden(int(c - 1)), cols.contains(c));
        for (long r = 1; r <= 4; ++r) QCOMPARE(view->isRowHidden(int(r - 1)), rows.contains(r));
        // Column 0 is the view's vertical header and row 0 its horizontal one. isHidden() reports
        // the header's own flag; isVisible() would be false anyway as long as the view itself is
        // not on screen.
        QCOMPARE(view->verticalHeader()->isHidden(), cols.contains(0));
        QCOMPARE(view->horizontalHeader()->isHidden(), rows.contains(0));
        spread.SetCellHidden(col, row, false);
        for (long c = 1; c <= 5; ++c) QVERIFY(!view->isColumnHidden(int(c - 1)));
        for (long r = 1; r <= 4; ++r) QVERIFY(!view->isRowHidden(int(r - 1)));
    }

    void hidingTheActiveCell_data() {
        QTest::addColumn<bool>("hiddenActive");
        QTest::addColumn<long>("activeCol");
        QTest::addColumn<long>("activeRow");
        QTest::addColumn<QList<long>>("hideCols");
        QTest::addColumn<QList<long>>("hideRows");
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        // When the active column is hidden, the active cell goes to the next shown column, and
        // back to the one before if there is none behind it. Rows work in the same way, and the
        // other coordinate does not change.
        QTest::newRow("to the next column") << true << 3L << 2L << QList<long>{3} << QList<long>{} << 4L << 2L;
        // Column 4 is hidden first, while 3 is still active. Hiding 3 must then skip 4 and land on
        // 5. In the order 3, 4 the cell would move one step at a time and the skipping would go
        // untested.
        QTest::newRow("past hidden columns") << true << 3L << 2L << QList<long>{4, 3} << QList<long>{} << 5L << 2L;
        QTest::newRow("back from the last") << true << 5L << 2L << QList<long>{5} << QList<long>{} << 4L << 2L;
        QTest::newRow("to the next row") << true << 3L << 2L << QList<long>{} << QList<long>{2} << 3L << 3L;
        QTest::newRow("back from the last row") << true << 3L << 4L << QList<long>{} << QList<long>{4} << 3L << 3L;
        QTest::newRow("another column") << true << 3L << 2L << QList<long>{4} << QList<long>{} << 3L << 2L;
        QTest::newRow("off") << false << 3L << 2L << QList<long>{3} << QList<long>{2} << 3L << 2L;
        // Hiding all the columns leaves nowhere to go, so the active cell stays where it is, and
        // the search for a shown column has to end.
        QTest::newRow("nothing visible is left") << true << 3L << 2L << QList<long>{-1} << QList<long>{} << 3L << 2L;
    }
    void hidingTheActiveCell() {
        QFETCH(bool, hiddenActive);
        QFETCH(long, activeCol);
        QFETCH(long, activeRow);
        QFETCH(QList<long>, hideCols);
        QFETCH(QList<long>, hideRows);
        QFETCH(long, col);
        QFETCH(long, row);
        QVERIFY(!spread.HiddenActive());
        spread.SetHiddenActive(hiddenActive);
        spread.MoveActiveCell(activeCol, activeRow);
        for (long c : hideCols) spread.SetCellHidden(c, -4, true);
        for (long r : hideRows) spread.SetCellHidden(-4, r, true);
        QCOMPARE(view->ActiveCol(), col);
        QCOMPARE(view->ActiveRow(), row);
    }

    void dropDownCells_data() {
        QTest::addColumn<long>("index");  // selected with CellCboSelIndex
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("codeText");
        QTest::addColumn<QString>("current");
        // The code is 0 both for no selection and for an item whose code really is 0. Only the
        // index, -1 or 0, tells the two apart.
        QTest::newRow("nothing selected") << -1L << 0 << "" << "";
        QTest::newRow("code 0") << 0L << 0 << "昇順" << "0-昇順";
        QTest::newRow("code 12") << 3L << 12 << "所在" << "12-所在";
        // An item without a hyphen has no code, which reads as -1, and its whole text serves as
        // the label.
        QTest::newRow("no hyphen") << 4L << -1 << "なし" << "なし";
        QTest::newRow("empty item") << 2L << -1 << "" << "";
        QTest::newRow("out of the list") << 9L << 0 << "" << "";
    }
    void dropDownCells() {
        QFETCH(long, index);
        QFETCH(qint32, code);
        QFETCH(QString, codeText);
        QFETCH(QString, current);
        // Two tabs in a row make an empty item that counts like the others, so 12-所在 is item 3 and
        // not item 2. Dropping empty parts when splitting the list would shift the indexes behind
        // it.
        const QString items = QStringLiteral("0-昇順\t1-降順\t\t12-所在\tなし");
        spread.SetupCellTypeCombo(2, -1, items, false);
        spread.SetCellCboSelIndex(2, 1, index);
        // Index 9 is past the five items and clears the selection, so it reads back as -1, just
        // like writing -1.
        QCOMPARE(spread.CellCboSelIndex(2, 1), index < 5 ? index : -1L);
        QCOMPARE(spread.CellCboSelCode(2, 1), code);
        QCOMPARE(spread.CellCboSelCodeText(2, 1), codeText);
        // The last argument chooses the item: -2 is the selected one, -1 is none and gives an
        // empty text, and from 0 on it is an index into the list, whatever is selected.
        QCOMPARE(spread.CellCboSelValue(2, 1, -2), current);
        QCOMPARE(spread.CellCboSelValue(2, 1, -1), QString());
        QCOMPARE(spread.CellCboSelValue(2, 1, 1), QStringLiteral("1-降順"));
        QCOMPARE(spread.CellText(2, 1), current);
        QCOMPARE(spread.CellCboData(2, 1), items);
        QCOMPARE(spread.CellType(2, 1), SpreadCellType::ComboBox);
    }

    void selectingDropDownItems_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("what");
        // A code or text that no item has must leave the selection alone instead of clearing it.
        // Starting from item 1 makes the difference visible: such rows expect 1 and not -1.
        QTest::addColumn<long>("index");  // starting from item 1 selected
        QTest::newRow("by code") << "code" << "12" << 3L;
        QTest::newRow("by code 0") << "code" << "0" << 0L;
        QTest::newRow("by a code no item has") << "code" << "99" << 1L;
        QTest::newRow("by text") << "text" << "12-所在" << 3L;
        // The whole item has to match, code and hyphen included.
        QTest::newRow("by a label only") << "text" << "所在" << 1L;
        QTest::newRow("by an unknown text") << "text" << "x" << 1L;
        QTest::newRow("by an item without code") << "text" << "なし" << 4L;
    }
    void selectingDropDownItems() {
        QFETCH(QString, how);
        QFETCH(QString, what);
        QFETCH(long, index);
        // The type is set for row 2 across all columns, and -2 then picks column 2 in it. Cell (2,
        // 3) in the next row keeps its old type.
        spread.SetupCellTypeCombo(-1, 2, QStringLiteral("0-昇順\t1-降順\t\t12-所在\tなし"), false);
        spread.SetCellCboSelIndex(-2, 2, 1);
        if (how == u"code") spread.SetCellCboSelCode(-2, 2, what.toInt());
        else spread.SetCellCboSelText(-2, 2, what);
        QCOMPARE(spread.CellCboSelIndex(2, 2), index);
        QCOMPARE(spread.CellCboSelIndex(-2, -2), -1L);  // row 3 is no drop-down cell
    }

    void dropDownListsByIndex() {
        // the form the master lists come in: code "-" label, tab-separated
        const QString prefectures = QStringLiteral("13-東京都\t14-神奈川県");
        spread.SetupCellTypeCombo(3, -1, QString(), false);
        spread.SetCellCboData(3, -1, prefectures);
        QCOMPARE(spread.CellCboData(3, 4), prefectures);
        // This row write comes after the column's list and replaces it where they cross, at (3,
        // 2). The other cells of column 3 keep the prefectures. The list also reaches column 5,
        // though it was never set up as a drop-down.
        spread.SetCellCboData(-1, 2, QStringLiteral("a\tb"));
        QCOMPARE(spread.CellCboData(3, 2), QStringLiteral("a\tb"));
        QCOMPARE(spread.CellCboData(-3, -3), QString());  // column 5 has no list
        QCOMPARE(spread.CellCboData(-3, 2), QStringLiteral("a\tb"));
        spread.SetCellCboSelCode(3, 4, 14);
        QCOMPARE(spread.CellCboSelCodeText(3, 4), QStringLiteral("神奈川県"));
        // a new list keeps the selection when the item is still there
        spread.SetCellCboData(3, 4, QStringLiteral("14-神奈川県\t13-東京都"));
        // Item 14 was at index 1 in the old list and is at index 0 in the new one, so the
        // selection follows the item and not its position.
        QCOMPARE(spread.CellCboSelIndex(3, 4), 0L);
    }

    void tagsAndToolTips_data() {
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<Target>("target");
        QTest::newRow("a cell") << 3L << 2L << Target{3, 2};
        QTest::newRow("a row") << -1L << 2L << Target{-1, 2};
        QTest::newRow("a column") << 3L << -1L << Target{3, -1};
        QTest::newRow("everything") << -1L << -1L << Target{-1, -1};
        QTest::newRow("the active cell") << -2L << -2L << Target{2, 3};
        QTest::newRow("the last cell") << -3L << -3L << Target{5, 4};
        // Unlike colours, tags and tips exist for cells only, so naming a title writes nothing.
        QTest::newRow("a title is skipped") << 2L << 0L << Target{0, 0, true};
        QTest::newRow("outside is skipped") << 6L << 5L << Target{0, 0, true};
    }
    void tagsAndToolTips() {
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(Target, target);
        spread.SetCellTag(col, row, QStringLiteral("tag"));
        spread.SetCellToolTipText(col, row, QStringLiteral("説明"));
        // The loops go one step past the grid on purpose, up to column 6 and row 5, where reading
        // must give an empty text even after a write to everything. As covers() has no upper
        // bound, the limit is added below.
        for (long c = 0; c <= 6; ++c) {
            for (long r = 0; r <= 5; ++r) {
                const bool covered = target.covers(c, r) && c <= 5 && r <= 4;
                QCOMPARE(spread.CellTag(c, r), covered ? QStringLiteral("tag") : QString());
                QCOMPARE(spread.CellToolTipText(c, r), covered ? QStringLiteral("説明") : QString());
            }
        }
        // reading takes -1 as 1
        QCOMPARE(spread.CellTag(-1, -1), target.covers(1, 1) ? QStringLiteral("tag") : QString());
        QCOMPARE(spread.CellToolTipText(-1, 2), target.covers(1, 2) ? QStringLiteral("説明") : QString());
        // The model takes the row first, so index (1, 2) is the cell in column 3, row 2.
        QCOMPARE(view->model()->index(1, 2).data(Qt::ToolTipRole).toString(),
                 target.covers(3, 2) ? QStringLiteral("説明") : QString());
    }

    void tagsMoveWithTheirRows() {
        spread.SetCellTag(1, 3, QStringLiteral("three"));
        // The tag starts at (1, 3). The new row above pushes it to row 4, deleting the empty row 2
        // brings it back to 3, and the new first column moves it to column 2.
        spread.InsertRow(1, 1);
        QCOMPARE(spread.CellTag(1, 4), QStringLiteral("three"));
        spread.DeleteRow(2, 1);
        QCOMPARE(spread.CellTag(1, 3), QStringLiteral("three"));
        spread.InsertCol(1, 1);
        QCOMPARE(spread.CellTag(2, 3), QStringLiteral("three"));
        spread.StartObject(view.get());  // attaching starts with empty tables
        QCOMPARE(spread.CellTag(2, 3), QString());
    }

    // A row holds data when a text cell has a text, or a date, number, drop-down or check-box
    // cell a value other than 0 (a drop-down's value is the number its text starts with).
    void dataRows_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("data");
        QTest::newRow("empty text") << "edit" << "" << false;
        QTest::newRow("text") << "edit" << "x" << true;
        QTest::newRow("text 0") << "edit" << "0" << true;
        QTest::newRow("number 0") << "float2" << "0.00" << false;
        QTest::newRow("number") << "float2" << "0.01" << true;
        QTest::newRow("negative number") << "float2" << "-3.00" << true;
        QTest::newRow("empty number") << "float2" << "" << false;
        QTest::newRow("check box clear") << "check" << "0" << false;
        QTest::newRow("check box set") << "check" << "1" << true;
        QTest::newRow("drop-down, nothing chosen") << "combo" << "" << false;
        // Code 0 counts as nothing chosen, although the text is not empty and an item is selected.
        QTest::newRow("drop-down, code 0") << "combo" << "0-昇順" << false;
        QTest::newRow("drop-down, code 12") << "combo" << "12-所在" << true;
        QTest::newRow("drop-down without codes") << "waseki" << "和" << false;
        QTest::newRow("text typed into a drop-down") << "freecombo" << "幅員" << false;
        // Typed text is judged by its leading number, too: 3丁目 has the value 3, while 幅員 in the
        // row before has the value 0.
        QTest::newRow("number typed into a drop-down") << "freecombo" << "3丁目" << true;
        QTest::newRow("empty date") << "date" << "" << false;
        QTest::newRow("date") << "date" << "2024/01/05" << true;
        // The leading number of this text is 0, so the rule used for drop-downs would miss the
        // date. It has to count as data nonetheless.
        QTest::newRow("date in the year 2000, two digits") << "date2" << "00/01/05" << true;
        QTest::newRow("static text") << "static" << "x" << false;
        QTest::newRow("static number") << "static" << "5" << false;
        QTest::newRow("button") << "button" << "入力" << false;
    }
    void dataRows() {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(bool, data);
        // Going through 0 rows throws away the texts from init(). Two empty rows remain: row 1 to
        // stay without data and row 2 to take the text.
        spread.SetMaxRows(0);
        spread.SetMaxRows(2);
        for (long col = 1; col <= 5; ++col) setUpKind(col, kind);
        spread.SetCellText(4, 2, text);
        QCOMPARE(spread.CellText(4, 2), text);
        QVERIFY(!spread.IsDataRow(1));
        QCOMPARE(spread.IsDataRow(2), data);
        // With two rows, -3 is row 2 and must give the same answer as its number.
        QCOMPARE(spread.IsDataRow(-3), data);
        QCOMPARE(view->LastDataRow(), data ? 2L : 0L);
        QVERIFY(!spread.IsDataRow(3));
        // The title row is no data row, even though the titles T1 to T5 are texts.
        QVERIFY(!spread.IsDataRow(0));
    }

    void columnLists() {
        // Hiding columns 1 to 4 leaves 5 to 8 as candidates once the count is 8. Button column 5
        // and check-box column 7 are left out of the lists, which leaves 6 and 8.
        for (long col = 1; col <= 4; ++col) spread.SetCellHidden(col, -4, true);
        spread.SetMaxCols(8);
        spread.SetupCellTypeButton(5, -1, QStringLiteral("入力"));
        spread.SetupCellTypeCheck(7, -1, true);
        spread.SetCellText(5, 3, QString());
        QCOMPARE(spread.CellText(5, 3), QStringLiteral("入力"));  // a button without text of its own
        spread.SetCellText(6, 0, QStringLiteral("所在"));
        spread.SetCellText(8, 0, QStringLiteral("地番"));
        QCOMPARE(spread.GetColLists(0, QStringLiteral("\t"), true), QStringLiteral("6-所在\t8-地番"));
        spread.SetCellText(6, 2, QStringLiteral("港区"));
        spread.SetCellText(5, 2, QStringLiteral("入力"));
        // Column 8 is empty in row 2 but still gets its place, which leaves a separator at the
        // end. A reader that splits the text can thus rely on the number of parts. The button in
        // column 5 is left out although it has a text in this row.
        QCOMPARE(spread.GetColLists(2, QStringLiteral(","), false), QStringLiteral("港区,"));
        spread.SetCellHidden(3, -4, false);
        // -3 is row 4. Column 3 is shown again and comes first with the text from init(), while
        // columns 6 and 8 are empty there and give just their number and the hyphen.
        QCOMPARE(spread.GetColLists(-3, QStringLiteral("|"), true), QStringLiteral("3-r4c3|6-|8-"));
    }

    void widthsAndHeights() {
        spread.SetColWidth(-1, 12);
        for (long col = 1; col <= 5; ++col) QCOMPARE(spread.ColWidth(col), 12L);
        // A fraction is rounded to the nearest whole width: 20.6 gives 21, and 3.4 below gives 3.
        spread.SetColWidth(-2, 20.6);
        QCOMPARE(spread.ColWidth(2), 21L);
        spread.SetColWidth(-3, 3.4);
        QCOMPARE(spread.ColWidth(-3), 3L);
        QCOMPARE(spread.ColWidth(6), 0L);
        // ColWidth() speaks in the grid's own unit and the view in pixels, so ColWidthPixels()
        // stands between the two. Column 2 is section 1 of the view.
        QCOMPARE(view->columnWidth(1), view->ColWidthPixels(2));
        QVERIFY(view->columnWidth(1) > view->columnWidth(0));

        spread.SetRowHeight(-1, 15);
        spread.SetRowHeight(-2, 30);
        QCOMPARE(spread.RowHeight(1), 15L);
        QCOMPARE(spread.RowHeight(3), 30L);
        QCOMPARE(view->rowHeight(2), view->RowHeightPixels(3));

        // The total begins at column 0, since the row headers take room as well. The same goes for
        // the title row in the heights.
        long widths = 0;
        for (long col = 0; col <= 5; ++col) widths += view->ColWidthPixels(col);
        QCOMPARE(spread.MaxWidth(), widths * 15);
        long heights = 0;
        for (long row = 0; row <= 4; ++row) heights += view->RowHeightPixels(row);
        QCOMPARE(spread.MaxHeight(), heights * 15);
        // hidden columns and rows take no room
        const long column2 = view->columnWidth(1), row3 = view->rowHeight(2);
        // The two sizes are read before this call, because Qt reports a size of 0 for a hidden
        // section.
        spread.SetCellHidden(2, 3, true);
        QCOMPARE(spread.MaxWidth(), (widths - column2) * 15);
        QCOMPARE(spread.MaxHeight(), (heights - row3) * 15);
    }

    // The first text needs far more than the width of 2, so the column grows. With the short text
    // the same call must keep the width reached before, because it only ever widens.
    void widestTextWidensButNeverNarrows() {
        spread.SetColWidth(3, 2);
        spread.SetCellText(3, 2, QStringLiteral("東京都千代田区丸の内一丁目"));
        spread.SetMaxTextColWidth(3);
        const long widened = spread.ColWidth(3);
        QVERIFY(widened >= 20);
        // The needed width depends on the font of the machine, so the text is measured with the
        // view's own metrics, and lower bounds are checked instead of exact numbers.
        QVERIFY(view->columnWidth(2) >= view->fontMetrics().horizontalAdvance(QStringLiteral("東京都千代田区丸の内一丁目")));
        spread.SetCellText(3, 2, QStringLiteral("短"));
        spread.SetMaxTextColWidth(3);
        QCOMPARE(spread.ColWidth(3), widened);
    }

    void movingTheActiveCell_data() {
        QTest::addColumn<QString>("member");
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::addColumn<long>("activeCol");
        QTest::addColumn<long>("activeRow");
        // A 0 in the coordinate that the member does not take is a mere placeholder. The test
        // calls MoveActiveCol(-3), and row 3 stays active.
        QTest::newRow("last column, row kept") << "col" << -3L << 0L << 5L << 3L;
        QTest::newRow("last row, column kept") << "row" << 0L << -3L << 2L << 4L;
        QTest::newRow("last cell") << "cell" << -3L << -3L << 5L << 4L;
        QTest::newRow("column 1") << "col" << 1L << 0L << 1L << 3L;
        QTest::newRow("the title row is no cell") << "row" << 0L << 0L << 2L << 3L;
        // A target outside the grid is ignored, not pulled back to the nearest edge: the active
        // cell stays at (2, 3) instead of going to (5, 4).
        QTest::newRow("outside") << "cell" << 9L << 9L << 2L << 3L;
    }
    void movingTheActiveCell() {
        QFETCH(QString, member);
        QFETCH(long, col);
        QFETCH(long, row);
        QFETCH(long, activeCol);
        QFETCH(long, activeRow);
        if (member == u"col") spread.MoveActiveCol(col);
        else if (member == u"row") spread.MoveActiveRow(row);
        else spread.MoveActiveCell(col, row);
        QCOMPARE(view->ActiveCol(), activeCol);
        QCOMPARE(view->ActiveRow(), activeRow);
        // The view's current index must follow the active cell. It counts from 0 and takes the row
        // first.
        QCOMPARE(view->currentIndex(), view->model()->index(int(activeRow - 1), int(activeCol - 1)));
    }

    void singleCellMembersLeaveTheSelectedBlock() {
        view->SelectBlock({2, 1, 4, 3});
        spread.SetCellBackColor(3, 3, kRed);
        spread.SetCellLock(1, 1, true);
        spread.SetCellText(5, 4, QStringLiteral("x"));
        spread.SetCellCboSelIndex(2, 2, -1);
        // Writing by index must neither move nor clear the user's selection. The parentheses are
        // needed because the preprocessor would split the braced list at its commas into further
        // macro arguments.
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{2, 1, 4, 3}));
    }

    // Without a view the getters give 0 or an empty text and the setters do nothing, so callers
    // need no check of their own.
    void aDetachedWrapperTouchesNothing() {
        spread.EndObject();
        QCOMPARE(spread.spd(), nullptr);
        QCOMPARE(spread.MaxRows(), 0L);
        // The count is judged even while no view is attached, so the error is the same as in the
        // attached state.
        QCOMPARE(spread.SetMaxRows(-1).number, 380L);
        spread.SetCellText(1, 1, QStringLiteral("x"));
        spread.InsertRow(-3, 1);
        QCOMPARE(spread.CellText(1, 1), QString());
        // The write made in between was dropped and not kept for later: the old text is back,
        // because the texts live in the view and outlast the detaching.
        spread.StartObject(view.get());
        QCOMPARE(spread.spd(), view.get());
        QCOMPARE(spread.CellText(1, 1), QStringLiteral("r1c1"));
        QCOMPARE(spread.MaxRows(), 4L);
    }

private:
    // Starts at row 1, so the title is not in the list, and an empty grid gives an empty list.
    QStringList columnTexts(long col) const {
        QStringList texts;
        for (long row = 1; row <= spread.MaxRows(); ++row) texts.append(spread.CellText(col, row));
        return texts;
    }

    // The type is set with row -1, so it also holds for rows added later. A kind that is not named
    // here, edit among them, ends in the last branch and becomes a text cell.
    void setUpKind(long col, const QString &kind) {
        if (kind == u"float2") {
            // The range reaches below zero, as the row with -3.00 in dataRows_data() needs. For
            // money the lower limit is 0.
            spread.SetupCellTypeFloat(col, -1, SpreadAlignRight, QStringLiteral("99999999999"),
                                      QStringLiteral("-99999999999"), 2, false, true);
        } else if (kind == u"money") {
            spread.SetupCellTypeFloat(col, -1, SpreadAlignRight, QStringLiteral("99999999999"), QStringLiteral("0"), 0,
                                      true, true);
        } else if (kind == u"check") {
            spread.SetupCellTypeCheck(col, -1, true);
        } else if (kind == u"combo") {
            spread.SetupCellTypeCombo(col, -1, QStringLiteral("0-昇順\t12-所在"), false);
        } else if (kind == u"freecombo") {
            // The list is the same as for combo; the flag alone lets in texts that are no items.
            spread.SetupCellTypeCombo(col, -1, QStringLiteral("0-昇順\t12-所在"), true);
        } else if (kind == u"waseki") {
            spread.SetupCellTypeCombo(col, -1, QStringLiteral("和\t積"), false);
        } else if (kind == u"date") {
            // The flag separates the two date kinds: with true the year has four digits, as in
            // 2024/01/05, and with false two, as in 00/01/05.
            spread.SetupCellTypeDate(col, -1, SpreadAlignLeft, true, SpreadDateYMD, QStringLiteral("/"));
        } else if (kind == u"date2") {
            spread.SetupCellTypeDate(col, -1, SpreadAlignLeft, false, SpreadDateYMD, QStringLiteral("/"));
        } else if (kind == u"static") {
            spread.SetupCellTypeStatic(col, -1, SpreadAlignLeft);
        } else if (kind == u"button") {
            spread.SetupCellTypeButton(col, -1);
        } else {
            spread.SetupCellTypeEdit(col, -1, SpreadAlignLeft, 0, SpreadCharSetAny, SpreadCaseAsTyped);
        }
        // Clears what init() wrote, so that a test sees only the text or value it writes itself.
        // It runs after the type is set, for rows 1 to the last; the title stays.
        for (long row = 1; row <= spread.MaxRows(); ++row) spread.SetCellText(col, row, QString());
    }

    // Members are destroyed in reverse order, so spread goes before the view it points to, even
    // when a test ends without cleanup().
    std::unique_ptr<SpreadView> view;
    ClaSpread spread;
};

// QTEST_MAIN supplies the QApplication that widgets and the palette need. The moc output is
// included below because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(ClaSpreadTest)
#include "ClaSpread_test.moc"

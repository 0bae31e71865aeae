/*
 * Checks how rows are written to and read from comma-separated CP932 text, down to the exact
 * bytes. TestRow lets a test choose its column types freely, since the type decides both how a
 * value is written and how a field is converted back. Two readers are covered: FileRead, which
 * goes on over line ends until each column has a field, and FileReadEx, which takes one line per
 * record. Both report the end of the file as a state of its own, apart from an error.
 */
#include "foundation/ClsTextFile.h"
#include "foundation/Cp932.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A row of freely chosen column types, standing in for a table class.
class TestRow : public TextRecordRow {
public:
    // values_ is sized from types_, not from the parameter, which has already been moved from.
    // This relies on types_ being declared first.
    explicit TestRow(QStringList types) : types_(std::move(types)), values_(types_.size()) {}
    int ItemCount() const override { return static_cast<int>(types_.size()); }
    QString ColType(int column) const override { return types_.at(column - 1); }
    QVariant COLDATA(int column) const override { return values_.at(column - 1); }
    // Columns count from 1, so each access subtracts 1.
    void SetCOLDATA(int column, const QVariant &value) override { values_[column - 1] = value; }

private:
    QStringList types_;
    std::vector<QVariant> values_;
};

// Ignores whether the encoding succeeded, so it is meant only for text that CP932 can hold.
QByteArray sjis(const QString &text) { return Cp932::encode(text).bytes; }

class TextFiles : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("rows.txt")); }
    // Writes one row to an emptied file and returns its bytes. The file is closed before it is
    // read, so that nothing is still waiting in a buffer.
    QByteArray written(const TestRow &row) {
        ClsTextFile file;
        EXPECT_TRUE(file.WriteOpenText(path(), true));
        EXPECT_TRUE(file.FileWrite(row));
        EXPECT_TRUE(file.CloseText());
        return folder.readFile(QStringLiteral("rows.txt"));
    }

    // Each test gets its own fixture object and with it its own folder, so all of them can use the
    // same file name.
    TestAppFolder folder;
};

// Blank text leaves an empty field without quotes, line breaks and trailing blanks are dropped
// ("x\r\ny  " becomes "xy"), inner quotes are doubled, true becomes -1 and a null value leaves
// nothing between its commas. The date is written as the plain number 45000.25.
TEST_F(TextFiles, WritesEachFieldByItsColumnType) {
    TestRow row({"String", "String", "Memo", "Boolean", "Double", "Single", "Long", "String", "Date", "Currency"});
    row.SetCOLDATA(1, QStringLiteral("  "));
    row.SetCOLDATA(2, QStringLiteral("x\r\ny  "));
    row.SetCOLDATA(3, QStringLiteral("東京都,\"港区\""));
    row.SetCOLDATA(4, true);
    row.SetCOLDATA(5, -0.5);
    // As a double, 0.1f is about 0.10000000149. The expected "0.1" shows that a Single is written
    // with the digits of a float.
    row.SetCOLDATA(6, double(0.1f));
    row.SetCOLDATA(7, 1234567);
    row.SetCOLDATA(8, QVariant());
    row.SetCOLDATA(9, 45000.25);
    row.SetCOLDATA(10, 12.3456);
    EXPECT_EQ(written(row), ",\"xy\"," + sjis(QStringLiteral("\"東京都,\"\"港区\"\"\"")) +
                                ",-1,-0.5,0.1,1234567,,45000.25,12.3456\r\n");
}

TEST_F(TextFiles, RefusesTextThatCp932CannotHold) {
    const struct {
        QString text;
        QString named;
    } cases[] = {
        {QStringLiteral("한국"), QStringLiteral("「한」")},
        {QStringLiteral("東京") + QChar(0xD800), QStringLiteral("「U+D800」")},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("「U+0000」")},
    };
    for (const auto &c : cases) {
        TestRow row({"Long", "String"});
        // The first column is valid on purpose. The file must still be empty at the end, so a row
        // is checked completely before any of it is written.
        row.SetCOLDATA(1, 1);
        row.SetCOLDATA(2, c.text);
        ClsTextFile file;
        ASSERT_TRUE(file.WriteOpenText(path(), true));
        EXPECT_FALSE(file.FileWrite(row)) << c.named.toStdString();
        // The message has to name the character: itself where it can be shown, otherwise its code
        // such as U+D800.
        EXPECT_TRUE(file.LastError().contains(c.named)) << file.LastError().toStdString();
        EXPECT_TRUE(file.CloseText());
        EXPECT_EQ(folder.readFile(QStringLiteral("rows.txt")), QByteArray()) << c.named.toStdString();
    }
}

TEST_F(TextFiles, AppendsOrOverwrites) {
    TestRow row({"Long"});
    row.SetCOLDATA(1, 7);
    written(row);
    ClsTextFile file;
    // With false the row from written() is kept and the new one follows it; with true the file
    // starts over.
    ASSERT_TRUE(file.WriteOpenText(path(), false));
    file.FileWrite(row);
    file.CloseText();
    EXPECT_EQ(folder.readFile(QStringLiteral("rows.txt")), QByteArray("7\r\n7\r\n"));
    // The folder does not exist, and opening for writing does not create it.
    EXPECT_FALSE(file.WriteOpenText(folder.file(QStringLiteral("missing/rows.txt")), true));
}

TEST_F(TextFiles, FileReadReadsFieldsAcrossLinesAndConvertsByType) {
    // The first record spans two lines: three fields from the first and two from the second.
    // Blanks around a field are dropped, the comma inside the quotes is kept, and -1 reads as
    // true.
    folder.writeFile(QStringLiteral("rows.txt"),
                     sjis(QStringLiteral(" \"東京, 港区\" , 12 ,-1\r\n3.5,\"\"\r\nabc,,x,\"two\r\nlines\"\r\n")));
    TestRow row({"String", "Long", "Boolean", "Double", "String"});
    ClsTextFile file;
    ASSERT_TRUE(file.ReadOpenText(path()));
    ASSERT_EQ(file.FileRead(row), ClsTextFile::kReadOk);
    EXPECT_EQ(row.COLDATA(1), QVariant(QStringLiteral("東京, 港区")));
    EXPECT_EQ(row.COLDATA(2), QVariant(12));
    EXPECT_EQ(row.COLDATA(3), QVariant(true));
    EXPECT_EQ(row.COLDATA(4), QVariant(3.5));
    EXPECT_EQ(row.COLDATA(5), QVariant(QString()));
    ASSERT_EQ(file.FileRead(row), ClsTextFile::kReadError);  // the second record has only four fields
    // After the failed record the reader stands at the end, so a loop over the file finishes.
    EXPECT_EQ(file.FileRead(row), ClsTextFile::kReadEnd);
}

TEST_F(TextFiles, WrittenRowsReadBack) {
    TestRow row({"String", "Double", "Boolean", "Date", "Integer"});
    // The comma forces the field into quotes, and the text mixes half-width kana, a circled digit
    // and the full-width tilde, which CP932 reads back unchanged.
    row.SetCOLDATA(1, QStringLiteral("ｱﾊﾟｰﾄ,① ～"));
    // The sum is 0.30000000000000004, which takes 17 significant digits to write without loss.
    row.SetCOLDATA(2, 0.1 + 0.2);
    row.SetCOLDATA(3, false);
    row.SetCOLDATA(4, 43921.5);
    row.SetCOLDATA(5, -32768);
    written(row);
    TestRow back({"String", "Double", "Boolean", "Date", "Integer"});
    ClsTextFile file;
    ASSERT_TRUE(file.ReadOpenText(path()));
    ASSERT_EQ(file.FileRead(back), ClsTextFile::kReadOk);
    for (int column = 1; column <= 5; ++column) EXPECT_EQ(back.COLDATA(column), row.COLDATA(column)) << column;
    EXPECT_TRUE(file.EOFText());
}

TEST_F(TextFiles, FileReadExKeepsQuotesCommasAndFullWidthMarks) {
    // The full-width quotes and the full-width comma are ordinary characters here: they neither
    // delimit nor separate, and they stay in the value. The doubled quote in "b""c" becomes a
    // single one.
    folder.writeFile(QStringLiteral("rows.txt"),
                     sjis(QStringLiteral("\"a\",\"b\"\"c\",”d”\r\n\"x，y\",\"1,5\",“q”\r\nskip me\r\nonly\r\n")));
    TestRow row({"String", "String", "String"});
    ClsTextFile file;
    ASSERT_TRUE(file.ReadOpenText(path()));
    ASSERT_EQ(file.FileReadEx(row), ClsTextFile::kReadOk);
    EXPECT_EQ(row.COLDATA(1).toString(), QStringLiteral("a"));
    EXPECT_EQ(row.COLDATA(2).toString(), QStringLiteral("b\"c"));
    EXPECT_EQ(row.COLDATA(3).toString(), QStringLiteral("”d”"));
    ASSERT_EQ(file.FileReadEx(row), ClsTextFile::kReadOk);
    EXPECT_EQ(row.COLDATA(1).toString(), QStringLiteral("x，y"));
    EXPECT_EQ(row.COLDATA(2).toString(), QStringLiteral("1,5"));
    EXPECT_EQ(row.COLDATA(3).toString(), QStringLiteral("“q”"));
    // With true the line "skip me" is passed over, so the next read delivers "only".
    EXPECT_EQ(file.FileReadEx(row, true), ClsTextFile::kReadOk);
    ASSERT_EQ(file.FileReadEx(row), ClsTextFile::kReadOk);
    EXPECT_EQ(row.COLDATA(1).toString(), QStringLiteral("only"));
    EXPECT_EQ(row.COLDATA(2).toString(), QString());  // missing fields are cleared
    EXPECT_EQ(file.FileReadEx(row), ClsTextFile::kReadEnd);
    // Reading a line at the end gives an empty string and no failure.
    EXPECT_EQ(file.FileReadGetLine(), QString());
}

// The two readers differ here. FileRead cannot fill its third column and reports an error, then
// the end. FileReadEx accepts the line and takes the rest of it, without the opening quote, as the
// second field.
TEST_F(TextFiles, ACutOffQuotedFieldEndsTheReadWithoutHanging) {
    folder.writeFile(QStringLiteral("rows.txt"), "1,\"never closed, at all");
    TestRow row({"Long", "String", "String"});
    ClsTextFile file;
    ASSERT_TRUE(file.ReadOpenText(path()));
    EXPECT_EQ(file.FileRead(row), ClsTextFile::kReadError);
    EXPECT_EQ(file.FileRead(row), ClsTextFile::kReadEnd);

    // Opening again on the same object starts from the top of the file.
    ASSERT_TRUE(file.ReadOpenText(path()));
    ASSERT_EQ(file.FileReadEx(row), ClsTextFile::kReadOk);
    EXPECT_EQ(row.COLDATA(2).toString(), QStringLiteral("never closed, at all"));
}

// Reading without an open file is a normal end and not an error, so a caller's loop simply does
// not run. A file that does not exist is reported by ReadOpenText itself.
TEST_F(TextFiles, NoOpenFileReadsAsEnd) {
    ClsTextFile file;
    TestRow row({"Long"});
    EXPECT_TRUE(file.EOFText());
    EXPECT_EQ(file.FileRead(row), ClsTextFile::kReadEnd);
    EXPECT_EQ(file.FileReadEx(row), ClsTextFile::kReadEnd);
    EXPECT_FALSE(file.ReadOpenText(folder.file(QStringLiteral("missing.txt"))));
}

}  // namespace

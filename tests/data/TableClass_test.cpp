/*
 * Checks how table rows are described, read, written and deleted, each fixture test working on its
 * own newly created case database. A row object is filled by column name, stored or found by its
 * code or by its second key, and then compared with what a second object reads back. Several tests
 * change the schema or insert rows with plain SQL, so the classes also meet files they did not
 * write. After such a schema change the connection has to be told through schemaChanged() before
 * the next read.
 */
#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A fresh case database in a temporary folder.
class TableClassTest : public ::testing::Test {
protected:
    // A fatal failure here makes the framework skip the test body, so the tests can use db without
    // checking it.
    void SetUp() override {
        ASSERT_TRUE(CreateCaseDatabase(folder.path()));
        db = SqliteDatabase::open(folder.file(QStringLiteral("QvHyoka.mdb")), SqliteDatabase::Mode::ReadWrite);
        ASSERT_TRUE(db);
    }
    // Returns -1 when the query yields no row, which keeps a failed count apart from a real count
    // of 0.
    qlonglong count(const QString &sql) {
        SqliteStatement query = db->prepare(sql);
        return query.step() ? query.integer(0) : -1;
    }
    // Two rows built from the same arguments agree in all five columns, which is how the tests
    // below reach one stored row from separate objects. The code is left unset, so UpdateSecond
    // has to supply it.
    ClsTJiken caseRow(const QString &court, const QString &number) {
        ClsTJiken jiken;
        jiken.SetCOLDATA(QStringLiteral("F_SAIBAN"), court);
        jiken.SetCOLDATA(QStringLiteral("F_SIBU"), QStringLiteral("本庁"));
        jiken.SetCOLDATA(QStringLiteral("F_JIKEN_NEN"), 5);
        jiken.SetCOLDATA(QStringLiteral("F_JIKEN_KIGO"), QStringLiteral("（ケ）"));
        jiken.SetCOLDATA(QStringLiteral("F_JIKEN_NO"), number);
        return jiken;
    }

    // Properties as (code, case, sale group, position), written by plain SQL so that the read
    // is checked against rows it did not write itself.
    void insertProperties(const std::vector<std::vector<int>> &rows) {
        // One prepared statement serves all rows, and it has to be reset before each new set of
        // values is bound. The property number is the code written as text, so property 10 later
        // reads "10".
        SqliteStatement insert = db->prepare(QStringLiteral(
            "INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_ROW, F_BUKKEN_NO) VALUES (?, ?, ?, ?, ?)"));
        for (const std::vector<int> &row : rows) {
            insert.reset();
            insert.bind(1, row[0]).bind(2, row[1]).bind(3, row[2]).bind(4, row[3]).bind(5, QString::number(row[0]));
            ASSERT_TRUE(insert.exec()) << "property " << row[0];
        }
    }
    // Keeps the order of the rows, since the callers compare it with the order they asked for.
    template <typename Row>
    static std::vector<qint32> codesOf(const std::vector<Row> &rows) {
        std::vector<qint32> codes;
        for (const Row &row : rows) codes.push_back(row.Code());
        return codes;
    }

    TestAppFolder folder;
    DatabasePtr db;
};

TEST(TableDefinitions, EveryTableHasItsColumnsInOrder) {
    // A null last name means that the test checks just the column count and the first name of that
    // table.
    const struct {
        TableClass table;
        int columns;
        const char *first, *last;
    } cases[] = {
        {ClsTJiken(), 15, "F_CODE", "F_OLD_CODE"},     {ClsTBaikyaku(), 63, "F_CODE", nullptr},
        {ClsTBukken(), 154, "F_CODE", nullptr},        {ClsTHyojun(), 62, "F_CODE", nullptr},
        {ClsTSikiti(), 19, "F_CODE", nullptr},         {ClsTKobetu(), 11, "F_CODE", nullptr},
        {ClsTKentiku(), 22, "F_CODE", nullptr},        {ClsTShueki(), 33, "F_CODE", nullptr},
        {ClsTOption(), 11, "F_CODE", "F_SETTEI1"},     {ClsTTitle(), 7, "F_CODE", "F_SIKU"},
        {ClsTVer(), 5, "F_CODE", "F_APPNAME"},         {ClsTMst(), 13, "F_CODE", "F_COL10"},
        {ClsTProp(), 6, "F_CODE", "F_DELETE"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.table.ItemCount(), c.columns) << c.table.TableName().toStdString();
        EXPECT_EQ(c.table.ColName(1), QString::fromLatin1(c.first));
        if (c.last) {
            EXPECT_EQ(c.table.ColName(c.columns), QString::fromLatin1(c.last));
        }
    }
}

TEST(TableClass, ColumnsResolveByNumberOrExactName) {
    ClsTJiken jiken;
    // Columns count from 1 to ItemCount(). An unknown name resolves to ItemCount() + 1, which
    // CheckIndex refuses, so a failed lookup can never land on a real column. Names must match in
    // case as well.
    EXPECT_TRUE(jiken.CheckIndex(jiken.ItemCount()));
    EXPECT_FALSE(jiken.CheckIndex(jiken.ItemCount() + 1));
    EXPECT_FALSE(jiken.CheckIndex(0));
    EXPECT_FALSE(jiken.CheckIndex(QStringLiteral("F_NOTHING")));
    EXPECT_FALSE(jiken.CheckIndex(QStringLiteral("f_saiban")));
    EXPECT_EQ(jiken.ColIndex(QStringLiteral("F_NOTHING")), jiken.ItemCount() + 1);
    jiken.SetCOLDATA(QStringLiteral("F_NOTHING"), 5);  // does nothing
    // Reading an unknown column gives an invalid variant, which differs from the empty text or 0
    // of a real column without a value.
    EXPECT_FALSE(jiken.COLDATA(QStringLiteral("F_NOTHING")).isValid());
    EXPECT_EQ(jiken.ColTitle(2), QStringLiteral("裁判所"));
    EXPECT_EQ(jiken.ColTypeDB(2), 10);
    EXPECT_EQ(jiken.FieldDBLength(2), 255);
}

TEST(TableClass, ClearSetsEmptyValuesThenStartingValues) {
    ClsTJiken jiken;
    jiken.SetCOLDATA(QStringLiteral("F_SAIBAN"), QStringLiteral("東京"));
    jiken.Clear();
    // The comparison is with a variant holding an empty string, so an invalid variant would not be
    // the expected value. Columns with a starting value of their own, such as the era name below,
    // receive it instead of the empty one.
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_SAIBAN")), QVariant(QString()));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_JIKEN_NENGO")), QVariant(QStringLiteral("令和")));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_JIKEN_NEN")), QVariant(0));

    ClsTBukken bukken;
    // Neither this object nor the next is cleared first: construction alone already gives the
    // starting values.
    EXPECT_EQ(bukken.Number(QStringLiteral("F_KOBETU_RITU")), 1.0);
    ClsTHyojun hyojun;  // the second layout: per-column defaults
    EXPECT_EQ(hyojun.Text(QStringLiteral("F_JITEN_NENGO")), QStringLiteral("平成"));
    EXPECT_EQ(hyojun.Number(QStringLiteral("F_JITEN_RITU")), 100.0);
    EXPECT_EQ(hyojun.DefaultValue(hyojun.ColIndex(QStringLiteral("F_JITEN_RITU"))), QVariant(100.0));
}

TEST_F(TableClassTest, SecondKeyWritesReadsAndFindsOthers) {
    ClsTJiken first = caseRow(QStringLiteral("O'Hara地裁"), QStringLiteral("12"));
    // No stored row has this key yet, so the write inserts one and puts the code it allocated back
    // into the object.
    ASSERT_TRUE(first.UpdateSecond(*db));
    EXPECT_EQ(first.Code(), 1);  // an empty table starts at 1
    EXPECT_FALSE(first.CheckSonzai(*db));  // only its own row has the key

    ClsTJiken second = caseRow(QStringLiteral("東京地裁"), QStringLiteral("12"));
    ASSERT_TRUE(second.UpdateSecond(*db));
    EXPECT_EQ(second.Code(), 2);

    ClsTJiken again = caseRow(QStringLiteral("O'Hara地裁"), QStringLiteral("12"));
    // A column outside the five set by caseRow is changed, so the same key still finds row 1 and
    // the new value shows that the row was edited in place.
    again.SetCOLDATA(QStringLiteral("F_HYOKA_NEN"), 3);
    ASSERT_TRUE(again.UpdateSecond(*db));  // edits the found row, which keeps its code
    EXPECT_EQ(again.Code(), 1);
    EXPECT_TRUE(again.CheckSonzai(*db) == false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 2);

    ClsTJiken read = caseRow(QStringLiteral("O'Hara地裁"), QStringLiteral("12"));
    ASSERT_TRUE(read.ReadSecond(*db));
    EXPECT_EQ(read.Long(QStringLiteral("F_HYOKA_NEN")), 3);
    // With code 99 the object no longer counts as the stored row 1, although both have the same
    // key. The check therefore leaves out a row by its code and not by its contents.
    read.SetCode(99);
    EXPECT_TRUE(read.CheckSonzai(*db));  // another row bears the key

    // The object still has code 99 while the stored row has code 1, so this delete has to find its
    // row by the key.
    ASSERT_TRUE(read.DeleteSecond(*db));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 1);
}

TEST_F(TableClassTest, PrimaryKeyWritesAndReadsEveryColumn) {
    ClsTBukken bukken;
    bukken.SetCode(7);
    bukken.SetCOLDATA(QStringLiteral("F_LINK_CODE"), 3);
    bukken.SetCOLDATA(QStringLiteral("F_TOKKI"), QStringLiteral("東京都港区芝公園４丁目"));
    bukken.SetCOLDATA(QStringLiteral("F_TISEKI_CALC"), 123.45);
    // The first write finds no row with code 7 and inserts it; the second finds it and updates it.
    // The count of 1 shows that the repeated write added no duplicate.
    ASSERT_TRUE(bukken.UpdatePrimary(*db));
    bukken.SetCOLDATA(QStringLiteral("F_TISEKI_CALC"), 200.5);
    ASSERT_TRUE(bukken.UpdatePrimary(*db));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 1);

    ClsTBukken read;
    read.SetCode(7);
    ASSERT_TRUE(read.ReadPrimary(*db));
    // Columns that the test never set are compared too, so a starting value that came back changed
    // or with another type would show up here.
    for (int column = 1; column <= read.ItemCount(); ++column)
        EXPECT_EQ(read.COLDATA(column), bukken.COLDATA(column)) << read.ColName(column).toStdString();
    read.SetCode(8);
    EXPECT_FALSE(read.ReadPrimary(*db));
    // Deletes through the object that still has code 7; the other one was moved to code 8, which
    // does not exist.
    ASSERT_TRUE(bukken.DeletePrimary(*db));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 0);
}

TEST_F(TableClassTest, NullsAndMissingColumnsReadAsEmptyValues) {
    // SQLite accepts an empty string in a number column and keeps it as text. Reading has to turn
    // it into 0, just as it turns a NULL text into an empty string.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NEN) VALUES (5, NULL, '')")));
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE T_JIKEN DROP COLUMN F_OLD_CODE")));
    // The column was dropped by plain SQL behind the table classes, so the connection must hear of
    // it before the read looks for columns.
    db->schemaChanged();
    ClsTJiken jiken;
    // Set before the read: a column the file lacks keeps what the object held, so 42 has to
    // survive ReadPrimary.
    jiken.SetCOLDATA(QStringLiteral("F_OLD_CODE"), 42);
    jiken.SetCode(5);
    ASSERT_TRUE(jiken.ReadPrimary(*db));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_SAIBAN")), QVariant(QString()));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_JIKEN_NEN")), QVariant(0));
    EXPECT_EQ(jiken.Long(QStringLiteral("F_OLD_CODE")), 42);  // the older file lacks it

    // Adds the columns of the definition that the file lacks. Running it again must succeed as
    // well, because a file may already be complete.
    ASSERT_TRUE(jiken.SynchroTable(*db));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("T_JIKEN"), QStringLiteral("F_OLD_CODE")));
    ASSERT_TRUE(jiken.SynchroTable(*db));  // nothing left to add
}

TEST_F(TableClassTest, CodesAreAllocatedAboveTheLargest) {
    // An empty table has 0 as its largest code, which makes the first new code 1.
    EXPECT_EQ(MaxCode(*db, QStringLiteral("T_KOBETU")), 0);
    EXPECT_EQ(NewCode(*db, QStringLiteral("T_KOBETU")), 1);
    // 2147483647 is the largest value of a signed 32-bit code, so largest plus one would overflow
    // and a free code has to be searched for from below.
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T_KOBETU (F_CODE) VALUES (4), (2147483647)")));
    EXPECT_EQ(MaxCode(*db, QStringLiteral("T_KOBETU")), 2147483647);
    EXPECT_EQ(NewCode(*db, QStringLiteral("T_KOBETU")), 1);  // wraps to the smallest free code
    // With 3 given, codes 1 to 3 are passed over although they are free; 4 is taken, so the result
    // is 5.
    EXPECT_EQ(NewCode(*db, QStringLiteral("T_KOBETU"), 3), 5);
}

TEST_F(TableClassTest, RowsTravelThroughTextRecords) {
    ClsTBaikyaku group;
    group.SetCode(3);
    group.SetCOLDATA(QStringLiteral("F_GROUP"), 1);
    // The comma and the quotation marks would split or end the field if the writer did not escape
    // them.
    group.SetCOLDATA(QStringLiteral("F_BIKO"), QStringLiteral("備考, \"引用\""));
    ASSERT_TRUE(group.WriteOpenText(folder.file(QStringLiteral("T_BAIKYAKU.csv")), true));
    ASSERT_TRUE(group.FileWrite());
    // The file is closed before the second object opens it, so the record is completely written by
    // then.
    ASSERT_TRUE(group.CloseText());

    ClsTBaikyaku back;
    ASSERT_TRUE(back.ReadOpenText(folder.file(QStringLiteral("T_BAIKYAKU.csv"))));
    // The value 0 stands for a record that was read, unlike the true of the neighbouring calls.
    ASSERT_EQ(back.FileReadEx(), 0);
    for (int column = 1; column <= back.ItemCount(); ++column)
        EXPECT_EQ(back.COLDATA(column), group.COLDATA(column)) << back.ColName(column).toStdString();
}

TEST_F(TableClassTest, ReadWhereReadsTheRowsOfOneValueInOrder) {
    // Case 1 has two sale groups; rows that tie on the order columns come by their code.
    insertProperties({{10, 1, 2, 1}, {11, 1, 1, 2}, {12, 2, 1, 1}, {13, 1, 1, 1}, {14, 1, 2, 1}, {15, 1, 1, 3}});
    const QString link = QStringLiteral("F_LINK_CODE");
    // For group then position, group 1 gives 13, 11, 15 at positions 1, 2, 3, and group 2 gives 10
    // and 14, which tie at position 1 and fall back to the code. With the columns swapped,
    // position 1 comes first with 13, 10, 14, followed by 11 and 15.
    const struct {
        const char *name;
        QVariant value;
        QStringList order;
        std::vector<qint32> codes;
    } cases[] = {
        {"group then position", 1, {QStringLiteral("F_GROUP_CODE"), QStringLiteral("F_ROW")}, {13, 11, 15, 10, 14}},
        {"position then group", 1, {QStringLiteral("F_ROW"), QStringLiteral("F_GROUP_CODE")}, {13, 10, 14, 11, 15}},
        {"by code alone", 1, {}, {10, 11, 13, 14, 15}},
        {"by code named as the order", 1, {QStringLiteral("F_CODE")}, {10, 11, 13, 14, 15}},
        {"the other case", 2, {QStringLiteral("F_GROUP_CODE")}, {12}},
        {"a case without properties", 3, {QStringLiteral("F_GROUP_CODE")}, {}},
    };
    for (const auto &c : cases) {
        std::vector<ClsTBukken> rows(2);  // what a vector held before is replaced
        ASSERT_TRUE(TableClass::ReadWhere(*db, link, c.value, c.order, rows)) << c.name;
        EXPECT_EQ(codesOf(rows), c.codes) << c.name;
    }

    // Each row holds what ReadPrimary reads for its code.
    std::vector<ClsTBukken> rows;
    ASSERT_TRUE(TableClass::ReadWhere(*db, link, 1, {QStringLiteral("F_ROW")}, rows));
    ASSERT_EQ(rows.size(), 5u);
    for (const ClsTBukken &row : rows) {
        // Reads the same row by its code into a new object, so a column mix-up in the reading of
        // many rows cannot hide behind its own result.
        ClsTBukken single;
        single.SetCode(row.Code());
        ASSERT_TRUE(single.ReadPrimary(*db));
        for (int column = 1; column <= row.ItemCount(); ++column)
            EXPECT_EQ(row.COLDATA(column), single.COLDATA(column)) << row.Code() << ' ' << row.ColName(column).toStdString();
    }
    EXPECT_EQ(rows.front().Text(QStringLiteral("F_BUKKEN_NO")), QStringLiteral("10"));
    EXPECT_EQ(rows.front().Number(QStringLiteral("F_KOBETU_RITU")), 0.0);  // stored as 0, not the starting 1
}

TEST_F(TableClassTest, ReadWhereLeavesColumnsTheFileLacksAtTheirStartingValues) {
    // Position order would give 2, 1 and code order gives 1, 2, so the expected codes tell which
    // of the two was used.
    insertProperties({{1, 1, 1, 2}, {2, 1, 1, 1}});
    // Sets two columns to NULL while the next statements drop two others. A NULL reads as the
    // empty value of its type, whereas a dropped column leaves the starting value: F_KOBETU_RITU
    // gives 1, not 0.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE T_BUKKEN SET F_TOKKI=NULL, F_TISEKI_CALC=NULL")));
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE T_BUKKEN DROP COLUMN F_KOBETU_RITU")));
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE T_BUKKEN DROP COLUMN F_ROW")));
    db->schemaChanged();

    std::vector<ClsTBukken> rows;
    // An order column the file lacks orders nothing: the rows come by code.
    ASSERT_TRUE(TableClass::ReadWhere(*db, QStringLiteral("F_LINK_CODE"), 1, {QStringLiteral("F_ROW")}, rows));
    EXPECT_EQ(codesOf(rows), (std::vector<qint32>{1, 2}));
    for (const ClsTBukken &row : rows) {
        EXPECT_EQ(row.Number(QStringLiteral("F_KOBETU_RITU")), 1.0) << row.Code();  // the class's starting value
        EXPECT_EQ(row.COLDATA(QStringLiteral("F_ROW")), QVariant(0)) << row.Code();
        EXPECT_EQ(row.COLDATA(QStringLiteral("F_TOKKI")), QVariant(QString())) << row.Code();
        EXPECT_EQ(row.COLDATA(QStringLiteral("F_TISEKI_CALC")), QVariant(0.0)) << row.Code();
    }
}

TEST_F(TableClassTest, ReadWhereBindsValuesAndTakesOnlyNamesOfTheDefinition) {
    // The rows are stored in this order into an empty table and receive the codes 1, 2 and 3.
    for (const QString &court : {QStringLiteral("O'Hara地裁"), QStringLiteral("x' OR '1'='1"), QStringLiteral("東京地裁")})
        ASSERT_TRUE(caseRow(court, QStringLiteral("1")).UpdateSecond(*db));
    const QString court = QStringLiteral("F_SAIBAN");
    std::vector<ClsTJiken> rows;
    ASSERT_TRUE(TableClass::ReadWhere(*db, court, QStringLiteral("O'Hara地裁"), {}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().Text(court), QStringLiteral("O'Hara地裁"));
    // Spliced into the SQL text, this value would turn the condition into one that holds for all
    // three rows. Bound as a value it matches just the row that stores exactly this text, code 2.
    ASSERT_TRUE(TableClass::ReadWhere(*db, court, QStringLiteral("x' OR '1'='1"), {}, rows));
    EXPECT_EQ(codesOf(rows), (std::vector<qint32>{2}));
    // A beginning of a stored name is not a match, and finding nothing still counts as success
    // with an empty vector.
    ASSERT_TRUE(TableClass::ReadWhere(*db, court, QStringLiteral("O'Hara"), {}, rows));
    EXPECT_TRUE(rows.empty());

    // Column names cannot be bound like values, so they have to match the definition exactly
    // before they enter the SQL. One bad order column refuses the whole read, even when the one
    // before it is known.
    const struct {
        const char *name;
        QString column;
        QStringList order;
    } refused[] = {
        {"unknown condition column", QStringLiteral("F_NOTHING"), {}},
        {"condition column spelt in lower case", QStringLiteral("f_saiban"), {}},
        {"SQL for a condition column", QStringLiteral("F_SAIBAN=F_SAIBAN OR F_SAIBAN"), {}},
        {"unknown order column", court, {QStringLiteral("F_SIBU"), QStringLiteral("F_NOTHING")}},
        {"SQL for an order column", court, {QStringLiteral("F_SIBU; DROP TABLE T_JIKEN")}},
    };
    for (const auto &c : refused) {
        // Puts a row into the vector beforehand, so that the check for emptiness shows a refused
        // read clearing it rather than leaving old rows for the caller.
        rows.resize(1);
        EXPECT_FALSE(TableClass::ReadWhere(*db, c.column, QStringLiteral("東京地裁"), c.order, rows)) << c.name;
        EXPECT_TRUE(rows.empty()) << c.name;
    }
    // All three rows are still there, so the DROP TABLE passed as an order column was not
    // executed.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 3);

    // A condition column the file lacks cannot be read.
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE T_JIKEN DROP COLUMN F_OLD_CODE")));
    db->schemaChanged();
    // The name is in the definition but not in the file. An order column in that state is passed
    // over, but a condition dropped in the same way would return rows of every value, so the read
    // fails.
    EXPECT_FALSE(TableClass::ReadWhere(*db, QStringLiteral("F_OLD_CODE"), 0, {}, rows));
}

}  // namespace

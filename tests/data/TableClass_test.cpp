#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

namespace {

// A fresh case database in a temporary folder.
class TableClassTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(CreateCaseDatabase(folder.path()));
        db = SqliteDatabase::open(folder.file(QStringLiteral("QvHyoka.mdb")), SqliteDatabase::Mode::ReadWrite);
        ASSERT_TRUE(db);
    }
    qlonglong count(const QString &sql) {
        SqliteStatement query = db->prepare(sql);
        return query.step() ? query.integer(0) : -1;
    }
    ClsTJiken caseRow(const QString &court, const QString &number) {
        ClsTJiken jiken;
        jiken.SetCOLDATA(QStringLiteral("F_SAIBAN"), court);
        jiken.SetCOLDATA(QStringLiteral("F_SIBU"), QStringLiteral("本庁"));
        jiken.SetCOLDATA(QStringLiteral("F_JIKEN_NEN"), 5);
        jiken.SetCOLDATA(QStringLiteral("F_JIKEN_KIGO"), QStringLiteral("（ケ）"));
        jiken.SetCOLDATA(QStringLiteral("F_JIKEN_NO"), number);
        return jiken;
    }

    TestAppFolder folder;
    DatabasePtr db;
};

TEST(TableDefinitions, EveryTableHasItsColumnsInOrder) {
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
    EXPECT_TRUE(jiken.CheckIndex(jiken.ItemCount()));
    EXPECT_FALSE(jiken.CheckIndex(jiken.ItemCount() + 1));
    EXPECT_FALSE(jiken.CheckIndex(0));
    EXPECT_FALSE(jiken.CheckIndex(QStringLiteral("F_NOTHING")));
    EXPECT_FALSE(jiken.CheckIndex(QStringLiteral("f_saiban")));
    EXPECT_EQ(jiken.ColIndex(QStringLiteral("F_NOTHING")), jiken.ItemCount() + 1);
    jiken.SetCOLDATA(QStringLiteral("F_NOTHING"), 5);  // does nothing
    EXPECT_FALSE(jiken.COLDATA(QStringLiteral("F_NOTHING")).isValid());
    EXPECT_EQ(jiken.ColTitle(2), QStringLiteral("裁判所"));
    EXPECT_EQ(jiken.ColTypeDB(2), 10);
    EXPECT_EQ(jiken.FieldDBLength(2), 255);
}

TEST(TableClass, ClearSetsEmptyValuesThenStartingValues) {
    ClsTJiken jiken;
    jiken.SetCOLDATA(QStringLiteral("F_SAIBAN"), QStringLiteral("東京"));
    jiken.Clear();
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_SAIBAN")), QVariant(QString()));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_JIKEN_NENGO")), QVariant(QStringLiteral("令和")));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_JIKEN_NEN")), QVariant(0));

    ClsTBukken bukken;
    EXPECT_EQ(bukken.Number(QStringLiteral("F_KOBETU_RITU")), 1.0);
    ClsTHyojun hyojun;  // the second layout: per-column defaults
    EXPECT_EQ(hyojun.Text(QStringLiteral("F_JITEN_NENGO")), QStringLiteral("平成"));
    EXPECT_EQ(hyojun.Number(QStringLiteral("F_JITEN_RITU")), 100.0);
    EXPECT_EQ(hyojun.DefaultValue(hyojun.ColIndex(QStringLiteral("F_JITEN_RITU"))), QVariant(100.0));
}

TEST_F(TableClassTest, SecondKeyWritesReadsAndFindsOthers) {
    ClsTJiken first = caseRow(QStringLiteral("O'Hara地裁"), QStringLiteral("12"));
    ASSERT_TRUE(first.UpdateSecond(*db));
    EXPECT_EQ(first.Code(), 1);  // an empty table starts at 1
    EXPECT_FALSE(first.CheckSonzai(*db));  // only its own row has the key

    ClsTJiken second = caseRow(QStringLiteral("東京地裁"), QStringLiteral("12"));
    ASSERT_TRUE(second.UpdateSecond(*db));
    EXPECT_EQ(second.Code(), 2);

    ClsTJiken again = caseRow(QStringLiteral("O'Hara地裁"), QStringLiteral("12"));
    again.SetCOLDATA(QStringLiteral("F_HYOKA_NEN"), 3);
    ASSERT_TRUE(again.UpdateSecond(*db));  // edits the found row, which keeps its code
    EXPECT_EQ(again.Code(), 1);
    EXPECT_TRUE(again.CheckSonzai(*db) == false);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 2);

    ClsTJiken read = caseRow(QStringLiteral("O'Hara地裁"), QStringLiteral("12"));
    ASSERT_TRUE(read.ReadSecond(*db));
    EXPECT_EQ(read.Long(QStringLiteral("F_HYOKA_NEN")), 3);
    read.SetCode(99);
    EXPECT_TRUE(read.CheckSonzai(*db));  // another row bears the key

    ASSERT_TRUE(read.DeleteSecond(*db));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 1);
}

TEST_F(TableClassTest, PrimaryKeyWritesAndReadsEveryColumn) {
    ClsTBukken bukken;
    bukken.SetCode(7);
    bukken.SetCOLDATA(QStringLiteral("F_LINK_CODE"), 3);
    bukken.SetCOLDATA(QStringLiteral("F_TOKKI"), QStringLiteral("東京都港区芝公園４丁目"));
    bukken.SetCOLDATA(QStringLiteral("F_TISEKI_CALC"), 123.45);
    ASSERT_TRUE(bukken.UpdatePrimary(*db));
    bukken.SetCOLDATA(QStringLiteral("F_TISEKI_CALC"), 200.5);
    ASSERT_TRUE(bukken.UpdatePrimary(*db));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 1);

    ClsTBukken read;
    read.SetCode(7);
    ASSERT_TRUE(read.ReadPrimary(*db));
    for (int column = 1; column <= read.ItemCount(); ++column)
        EXPECT_EQ(read.COLDATA(column), bukken.COLDATA(column)) << read.ColName(column).toStdString();
    read.SetCode(8);
    EXPECT_FALSE(read.ReadPrimary(*db));
    ASSERT_TRUE(bukken.DeletePrimary(*db));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 0);
}

TEST_F(TableClassTest, NullsAndMissingColumnsReadAsEmptyValues) {
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NEN) VALUES (5, NULL, '')")));
    ASSERT_TRUE(db->exec(QStringLiteral("ALTER TABLE T_JIKEN DROP COLUMN F_OLD_CODE")));
    db->schemaChanged();
    ClsTJiken jiken;
    jiken.SetCOLDATA(QStringLiteral("F_OLD_CODE"), 42);
    jiken.SetCode(5);
    ASSERT_TRUE(jiken.ReadPrimary(*db));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_SAIBAN")), QVariant(QString()));
    EXPECT_EQ(jiken.COLDATA(QStringLiteral("F_JIKEN_NEN")), QVariant(0));
    EXPECT_EQ(jiken.Long(QStringLiteral("F_OLD_CODE")), 42);  // the older file lacks it

    ASSERT_TRUE(jiken.SynchroTable(*db));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("T_JIKEN"), QStringLiteral("F_OLD_CODE")));
    ASSERT_TRUE(jiken.SynchroTable(*db));  // nothing left to add
}

TEST_F(TableClassTest, CodesAreAllocatedAboveTheLargest) {
    EXPECT_EQ(MaxCode(*db, QStringLiteral("T_KOBETU")), 0);
    EXPECT_EQ(NewCode(*db, QStringLiteral("T_KOBETU")), 1);
    ASSERT_TRUE(db->exec(QStringLiteral("INSERT INTO T_KOBETU (F_CODE) VALUES (4), (2147483647)")));
    EXPECT_EQ(MaxCode(*db, QStringLiteral("T_KOBETU")), 2147483647);
    EXPECT_EQ(NewCode(*db, QStringLiteral("T_KOBETU")), 1);  // wraps to the smallest free code
    EXPECT_EQ(NewCode(*db, QStringLiteral("T_KOBETU"), 3), 5);
}

TEST_F(TableClassTest, RowsTravelThroughTextRecords) {
    ClsTBaikyaku group;
    group.SetCode(3);
    group.SetCOLDATA(QStringLiteral("F_GROUP"), 1);
    group.SetCOLDATA(QStringLiteral("F_BIKO"), QStringLiteral("備考, \"引用\""));
    ASSERT_TRUE(group.WriteOpenText(folder.file(QStringLiteral("T_BAIKYAKU.csv")), true));
    ASSERT_TRUE(group.FileWrite());
    ASSERT_TRUE(group.CloseText());

    ClsTBaikyaku back;
    ASSERT_TRUE(back.ReadOpenText(folder.file(QStringLiteral("T_BAIKYAKU.csv"))));
    ASSERT_EQ(back.FileReadEx(), 0);
    for (int column = 1; column <= back.ItemCount(); ++column)
        EXPECT_EQ(back.COLDATA(column), group.COLDATA(column)) << back.ColName(column).toStdString();
}

}  // namespace

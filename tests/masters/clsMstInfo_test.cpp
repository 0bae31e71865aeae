/*
 * Checks the catalogue of masters and the routines that read and extend their tables. The
 * catalogue tests need no database: they resolve a number, key or table name to an entry and look
 * at its columns, lengths and kind. The list tests run on a newly filled database, where a master
 * name leads through the catalogue to a table, and a division and column then choose what is
 * returned. An unknown master or a null database gives an empty result, or false when adding.
 */
#include "MasterFolder.h"

#include "masters/clsMstInfo.h"

namespace {

TEST(MstCatalogue, NamesResolveByNumberKeyOrTable) {
    const clsMstInfo &info = MstInfo();
    EXPECT_EQ(info.Count(), 61);
    // Text is compared exactly against keys and table names, so "t_ken" finds nothing and gives 0.
    // A number is not looked up at all, which is why 99 comes back although the catalogue ends at
    // 61.
    const struct {
        QVariant name;
        int index;
    } cases[] = {
        {12, 12},
        {QStringLiteral("県ｺｰﾄﾞ"), 12},
        {QStringLiteral("T_KEN"), 12},
        {QStringLiteral("T_WAREKI"), 1},
        {QStringLiteral("供用構造"), 61},
        {QStringLiteral("市区町村ｺｰﾄﾞ"), 0},  // the appraisal system's key, not ours
        {QStringLiteral("t_ken"), 0},
        {QString(), 0},
        {QVariant(), 0},
        {99, 99},  // numbers are taken as they are
    };
    for (const auto &c : cases) EXPECT_EQ(info.GetIndex(c.name), c.index) << c.name.toString().toStdString();
    // The range is checked here and not in GetIndex(), so a number past the end is harmless and
    // gives an empty text.
    EXPECT_EQ(info.Key(99), QString());
    EXPECT_EQ(info.TableName(QStringLiteral("nothing")), QString());
}

TEST(MstCatalogue, EntriesCarryKindColumnsAndTitles) {
    const clsMstInfo &info = MstInfo();
    // A kind above 0 is the number of the parent master, as with 12 for 市区町村, whose parent is
    // 県ｺｰﾄﾞ. Titles may be fewer than columns: 鑑定評価員 has two columns and two lengths but a single
    // title.
    const struct {
        int n;
        const char *key, *table;
        qint32 kind, cols;
        const char *titles, *lengths;
    } cases[] = {
        {1, "和暦", "T_WAREKI", MstKind::kFixed, 2, "和暦,開始日", "10,8"},
        {12, "県ｺｰﾄﾞ", "T_KEN", MstKind::kPlain, 2, "ｺｰﾄﾞ,県名", "6,10"},
        {13, "市区町村", "T_SHIKU", 12, 5, "ｺｰﾄﾞ,市区町村名,印刷内容,標準地番号,基準地番号", "6,20,30,20,20"},
        {18, "建物区分", "T_TATE_KBN", MstKind::kText, 1, "文章", "0"},
        {23, "鑑定評価員", "T_HYOKAIN", 12, 2, "内容", "6,20"},
        {43, "要因項目", "T_YOIN_KOMOKU", 42, 1, "内容", "20"},
        {61, "供用構造", "T_KYOYO_KOZO", MstKind::kPlain, 1, "内容", "16"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(info.Key(c.n), QString::fromUtf8(c.key)) << c.n;
        EXPECT_EQ(info.TableName(QString::fromUtf8(c.key)), QString::fromUtf8(c.table)) << c.n;
        EXPECT_EQ(info.KbnMstCode(c.n), c.kind) << c.n;
        EXPECT_EQ(info.Cols(c.n), c.cols) << c.n;
        EXPECT_EQ(info.ColTitle(c.n), QString::fromUtf8(c.titles)) << c.n;
        EXPECT_EQ(info.ColLength(c.n), QString::fromUtf8(c.lengths)) << c.n;
    }

    // Whole-catalogue rules: unique names, a length per column, parents only 県ｺｰﾄﾞ and 要因条件.
    QStringList keys, tables;
    for (int n = 1; n <= info.Count(); ++n) {
        keys.append(info.Key(n));
        tables.append(info.TableName(n));
        EXPECT_EQ(info.ColLength(n).split(u',').size(), info.Cols(n)) << n;
        const qint32 kind = info.KbnMstCode(n);
        // The kinds without a parent run from kFixed up to 0, so a parent number can never be
        // mistaken for one of them.
        EXPECT_TRUE((kind >= MstKind::kFixed && kind <= 0) || kind == 12 || kind == 42) << n;
    }
    // A set drops repeated names, so a size of 61 means that no two masters share one. GetIndex()
    // depends on this to resolve a name to a single entry.
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 61);
    EXPECT_EQ(QSet<QString>(tables.begin(), tables.end()).size(), 61);
}

TEST(MstCatalogue, TheAppraisalCatalogueLivesInAnInstanceOfItsOwn) {
    clsMstInfo hyoka;
    hyoka.SetMstInfo_Hyoka();
    ASSERT_EQ(hyoka.Count(), 186);
    // Filling the second instance must leave the shared catalogue as it was.
    EXPECT_EQ(MstInfo().Count(), 61);
    EXPECT_EQ(hyoka.Key(1), QStringLiteral("和暦"));
    EXPECT_EQ(hyoka.Key(186), QStringLiteral("評価額算出特記事項文章"));

    QStringList counterparts;
    for (int n = 1; n <= MstInfo().Count(); ++n) {
        QString key = MstInfo().Key(n);
        // 市区町村 goes by another key in the appraisal catalogue and is translated before the search.
        // The list collects our own key, so the name below stays 市区町村.
        if (hyoka.GetIndex(key == QStringLiteral("市区町村") ? QStringLiteral("市区町村ｺｰﾄﾞ") : key) > 0) counterparts.append(key);
    }
    EXPECT_EQ(counterparts,
              (QStringList{"和暦", "資格", "担当者", "所在", "地目", "家屋番号", "用途", "構造", "区域区分", "用途地域",
                           "防火地域", "県ｺｰﾄﾞ", "市区町村", "標準地番号", "基準地番号", "優劣３段階", "有無", "建物区分",
                           "道路の種類", "舗装", "優劣５段階", "良否", "単位", "事件記号", "方位", "裁判所", "要因条件",
                           "要因項目", "市場性修正内訳", "建物品等内訳", "特記事項文章", "敷地権の種類", "間取り", "用途現況",
                           "収益価格判定文章", "追記文章", "供用種類", "供用構造"}));

    EXPECT_EQ(hyoka.TableName(QStringLiteral("裁判所")), QStringLiteral("T_SAIBANSHO"));
    EXPECT_EQ(hyoka.KbnMstCode(QStringLiteral("裁判所")), MstKind::kText);
    EXPECT_EQ(hyoka.TableName(QStringLiteral("特記事項文章")), QStringLiteral("T_BUN_TOKKI_JIKO"));
    // Parent numbers are positions within one catalogue. They are therefore looked up by key in
    // hyoka and not written as 12 and 42, which hold for MstInfo().
    EXPECT_EQ(hyoka.KbnMstCode(QStringLiteral("市区町村ｺｰﾄﾞ")), hyoka.GetIndex(QStringLiteral("県ｺｰﾄﾞ")));
    EXPECT_EQ(hyoka.KbnMstCode(QStringLiteral("要因項目")), hyoka.GetIndex(QStringLiteral("要因条件")));
    // Its own masters have no table here, so the list routines give nothing for them.
    EXPECT_EQ(hyoka.TableName(QStringLiteral("設備")), QString());
    EXPECT_EQ(hyoka.GetIndex(QString()), 0);
}

class MasterLists : public MasterFolder {
protected:
    // The base has to run first, because open() needs the folder settings and the default ini it
    // prepares.
    void SetUp() override {
        MasterFolder::SetUp();
        ASSERT_TRUE(open());
    }
    const clsMstInfo &info = MstInfo();
};

TEST_F(MasterLists, CodesTurnIntoTheirContent) {
    // A code 48 that does not exist, a wrong division, a column 11 and an unknown master all end
    // in the same empty text, so a caller cannot tell these cases apart.
    const struct {
        QVariant master;
        qint32 code, kbn;
        int column;
        const char *expected;
    } cases[] = {
        {QStringLiteral("県ｺｰﾄﾞ"), 13, 0, 2, "東京都"},
        {12, 47, 0, 2, "沖縄県"},
        {QStringLiteral("T_KEN"), 13, 0, 1, "13"},
        {QStringLiteral("県ｺｰﾄﾞ"), 48, 0, 2, ""},
        {QStringLiteral("県ｺｰﾄﾞ"), 13, 1, 2, ""},  // another division
        {QStringLiteral("要因条件"), 4, 0, 2, "画地条件"},
        {QStringLiteral("県ｺｰﾄﾞ"), 13, 0, 11, ""},
        {QStringLiteral("no such master"), 1, 0, 1, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(info.GetMstList(db.get(), c.master, c.code, c.kbn, c.column), QString::fromUtf8(c.expected))
            << c.master.toString().toStdString() << " " << c.code;
    EXPECT_EQ(info.GetMstList(nullptr, QStringLiteral("県ｺｰﾄﾞ"), 13, 0, 2), QString());
}

TEST_F(MasterLists, ComboListsJoinTheRowsOfOneDivisionWithTabs) {
    // With codeMst the first two columns are joined by a dash, without it the first stands alone,
    // and an onlyCol above 0 picks that column instead. For T_WAREKI this gives "令和-20190501",
    // "令和" or "20190501". Division 0 is taken literally here: 要因項目 has no rows in it, so the list
    // is empty.
    const struct {
        const char *master;
        qint32 kbn;
        bool codeMst;
        int onlyCol;
        const char *expected;
    } cases[] = {
        {"T_WAREKI", 0, true, 0, "令和-20190501\t平成-19890108\t昭和-19261225"},
        {"T_WAREKI", 0, false, 0, "令和\t平成\t昭和"},
        {"T_WAREKI", 0, false, 2, "20190501\t19890108\t19261225"},
        {"地目", 0, true, 0, "宅地\t田\t畑\t原野\t山林\t雑種他"},  // no second column, no dash
        {"要因項目", 8, false, 0, "日照等の状態\t地盤・地勢等の状態\t土壌の状態\tその他"},
        {"要因項目", 0, false, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(info.GetMstCboList(db.get(), QString::fromUtf8(c.master), c.kbn, c.codeMst, c.onlyCol),
                  QString::fromUtf8(c.expected))
            << c.master << " " << c.kbn;
    EXPECT_EQ(info.GetMstCboList(nullptr, QStringLiteral("T_WAREKI"), 0, true, 0), QString());
}

TEST_F(MasterLists, ListItemsJoinCodeAndContentOnlyForCodeMasters) {
    // Column 1 of a code master yields code and name joined, while column 2 yields the name alone.
    const QStringList prefectures = info.MstListItems(db.get(), QStringLiteral("県ｺｰﾄﾞ"), 0, 1);
    ASSERT_EQ(prefectures.size(), 47);
    EXPECT_EQ(prefectures.at(0), QStringLiteral("1-北海道"));
    EXPECT_EQ(prefectures.at(12), QStringLiteral("13-東京都"));
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("県ｺｰﾄﾞ"), 0, 2).at(12), QStringLiteral("東京都"));
    // 和暦 has a second column too, yet it is no code master, so its start date is left out.
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("和暦"), 0, 1), (QStringList{"令和", "平成", "昭和"}));
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("要因条件"), 0, 1).first(), QStringLiteral("1-街路条件"));
    // Division 9 holds just these two entries, whereas 0 is no filter in this routine, unlike in
    // GetMstCboList().
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("要因項目"), 9, 1), (QStringList{"宅地化の影響の程度", "その他"}));
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("要因項目"), 0, 1).size(), 77);  // division 0: every row
    EXPECT_TRUE(info.MstListItems(nullptr, QStringLiteral("県ｺｰﾄﾞ"), 0, 1).isEmpty());

    // A code master row without code shows its content alone; a one-column master never adds a dash.
    ASSERT_TRUE(info.AddMst(db.get(), QStringLiteral("県ｺｰﾄﾞ"), 0, QString(), QStringLiteral("どこか")));
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("県ｺｰﾄﾞ"), 0, 1).last(), QStringLiteral("どこか"));
    // The second column is filled on purpose: the entry must still read 宅地, not 宅地-田.
    ASSERT_TRUE(info.AddMst(db.get(), QStringLiteral("地目"), 0, QStringLiteral("宅地"), QStringLiteral("田")));
    EXPECT_EQ(info.MstListItems(db.get(), QStringLiteral("地目"), 0, 1).last(), QStringLiteral("宅地"));
}

TEST_F(MasterLists, ArraysHoldOneColumnOfEveryRow) {
    // The old content has to disappear, since the array is replaced and not appended to; the
    // return value is its new size.
    QStringList array{"left over"};
    EXPECT_EQ(info.GetMstListArray(array, db.get(), QStringLiteral("要因項目"), 0, 1), 77);
    EXPECT_EQ(array.size(), 77);
    EXPECT_EQ(info.GetMstListArray(array, db.get(), QStringLiteral("要因項目"), 4, 1), 14);
    // Index 6 is the seventh item of division 4, the first of those that share row 7.
    EXPECT_EQ(array.at(6), QStringLiteral("準角地"));
    EXPECT_EQ(info.GetMstListArray(array, db.get(), QStringLiteral("和暦"), 0, 2), 3);
    EXPECT_EQ(array.at(0), QStringLiteral("20190501"));
    EXPECT_EQ(info.GetMstListArray(array, db.get(), QStringLiteral("担当者"), 0, 1), 0);
    EXPECT_TRUE(array.isEmpty());
    // Filled again because the previous call left it empty, and an empty array could not show that
    // the null database path clears it too.
    array = QStringList{"left over"};
    EXPECT_EQ(info.GetMstListArray(array, nullptr, QStringLiteral("和暦"), 0, 1), 0);
    EXPECT_TRUE(array.isEmpty());
}

TEST_F(MasterLists, ReverseRegistrationAppendsNewValuesOnly) {
    const QString tricky = QStringLiteral("O'Brien's \"desk\"; DROP TABLE T_TANTO;--");
    // The cases build on each other, so their order matters: 倉庫 is new the first time and refused
    // the second. A new row gets the next F_ROW of its division, 7 after the six defaults of 地目,
    // then 8, and 1 in an empty division. Both values decide whether an entry exists, so 宅地 with 田
    // is added although 宅地 alone is there. Two empty values add nothing.
    const struct {
        const char *master;
        qint32 kbn;
        QString value1, value2;
        bool added;
        int row;  // F_ROW of the appended row
    } cases[] = {
        {"地目", 0, QStringLiteral("宅地"), QString(), false, 0},
        {"地目", 0, QStringLiteral("倉庫"), QString(), true, 7},
        {"地目", 0, QStringLiteral("倉庫"), QString(), false, 0},
        {"地目", 0, QStringLiteral("宅地"), QStringLiteral("田"), true, 8},
        {"要因項目", 10, QStringLiteral("倉庫"), QString(), true, 1},  // an empty division
        {"担当者", 0, tricky, QString(), true, 1},
        {"担当者", 0, tricky, QString(), false, 0},
        {"担当者", 0, QString(), QString(), false, 0},
        {"no such master", 0, QStringLiteral("x"), QString(), false, 0},
    };
    for (const auto &c : cases) {
        const QString master = QString::fromUtf8(c.master);
        const QString table = info.TableName(master);
        // An unknown master has no table name to put into the query, so its counting is skipped
        // and only the refusal is checked.
        const QString before = table.isEmpty() ? QString() : scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        EXPECT_EQ(info.AddMst(db.get(), master, c.kbn, c.value1, c.value2), c.added) << c.master << " " << c.value1.toStdString();
        if (table.isEmpty()) continue;
        // Ordering by F_CODE puts the appended row last, where the comparison below expects it.
        const QList<QStringList> rowsNow = rows(QStringLiteral("SELECT F_KBN, F_ROW, F_COL1, F_COL2 FROM %1 ORDER BY F_CODE").arg(table));
        EXPECT_EQ(rowsNow.size(), before.toInt() + (c.added ? 1 : 0)) << c.master;
        if (c.added) {
            // A null QString equals an empty one, so value2 matches whether Null or an empty text
            // was stored. The tricky value must come back unchanged, quotes and SQL included.
            EXPECT_EQ(rowsNow.last(), (QStringList{QString::number(c.kbn), QString::number(c.row), c.value1, c.value2}));
        }
    }
    EXPECT_FALSE(info.AddMst(nullptr, QStringLiteral("地目"), 0, QStringLiteral("池沼")));

    // Null columns match an empty value.
    exec(QStringLiteral("UPDATE T_SIKAKU SET F_COL2=NULL"));
    // In SQL a comparison with NULL is not true, so a plain equality test would miss the existing
    // row and append the same entry again.
    EXPECT_FALSE(info.AddMst(db.get(), QStringLiteral("資格"), 0, QStringLiteral("不動産鑑定士")));
}

}  // namespace

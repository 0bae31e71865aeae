/*
 * Checks the picker that lists the properties of a case for ticking. The fixture stores eight
 * properties over two cases; Load narrows them by case, kind and sale group and ticks those named
 * in a comma-separated default text. The tests then read the entries, change ticks by row and ask
 * for the resulting codes, with the defaults kept apart from the ticks.
 */
#include "analysis/PropertyPickerModel.h"
#include "cases/CaseFolder.h"

namespace {

class PropertyPickerTest : public CaseFolder {
protected:
    void SetUp() override {
        CaseFolder::SetUp();
        // code, case, sale group, number, branch, kind, row
        const struct {
            // The rows are inserted out of F_ROW order, so a list in order of insertion would
            // fail. Kinds 2, 10 and 12 form the land family, and code 4 belongs to the other case.
            qint32 code, caseCode, group;
            const char *number, *branch;
            int kind, row;
        } properties[] = {
            {7, 1, 11, "2", "1", 2, 3},   {5, 1, 11, "1", "0", 2, 1},   {6, 1, 11, "A", "3", 10, 2},
            {8, 1, 12, "4", "0", 12, 4},  {9, 1, 11, "5", "0", 3, 5},   {10, 1, 11, "6", "0", 4, 6},
            {4, 2, 21, "1", "0", 2, 1},   {3, 1, 12, "0", "2", 7, 7},
        };
        for (const auto &p : properties)
            exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, "
                                "F_ROW) VALUES (?,?,?,?,?,?,?)"),
                 {p.code, p.caseCode, p.group, QString::fromUtf8(p.number), QString::fromUtf8(p.branch), p.kind, p.row});
    }
    // Keeps the model's order, so comparing the result checks the sorting as well as the
    // selection.
    QList<qint32> codes(const PropertyPickerModel &model) {
        QList<qint32> result;
        for (const PropertyPickerEntry &entry : model.Entries()) result.append(entry.code);
        return result;
    }
};

TEST_F(PropertyPickerTest, ListsTheKindFamilyOfTheCaseAndGroupByRow) {
    // The family works one way only: asking for kind 2 also brings 10 and 12, while asking for 10
    // brings just itself. Group 0 means no limit by group, whereas case 0 matches nothing.
    const struct {
        const char *name;
        qint32 caseCode;
        int kind;
        qint32 group;
        QList<qint32> listed;
    } cases[] = {
        {"land family of every group", 1, 2, 0, {5, 6, 7, 8}},
        {"land family of one group", 1, 2, 11, {5, 6, 7}},
        {"buildings only", 1, 3, 0, {9}},
        {"a site kind is only itself", 1, 10, 0, {6}},
        {"a kind without icon", 1, 7, 0, {3}},
        {"another case", 2, 2, 0, {4}},
        {"case 0 lists nothing", 0, 2, 0, {}},
    };
    for (const auto &c : cases) {
        PropertyPickerModel model;
        ASSERT_TRUE(model.Load(db.get(), c.caseCode, c.kind, c.group, QString()));
        EXPECT_EQ(codes(model), c.listed) << c.name;
    }
    PropertyPickerModel model;
    ASSERT_TRUE(model.Load(db.get(), 1, 2, 0, QString()));
    QStringList labels, icons;
    for (const PropertyPickerEntry &entry : model.Entries()) labels.append(entry.label), icons.append(entry.icon);
    // The branch is joined to the number even when it is 0, as in 1-0, but number A is shown
    // without its branch 3. Number 0 below likewise loses its branch 2.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("1-0"), QStringLiteral("A"), QStringLiteral("2-1"), QStringLiteral("4-0")}));
    EXPECT_EQ(icons, (QStringList{QStringLiteral("ID_TOTI"), QStringLiteral("ID_SIKITI"), QStringLiteral("ID_TOTI"),
                                  QStringLiteral("ID_MAN_SIKITI")}));
    ASSERT_TRUE(model.Load(db.get(), 1, 7, 0, QString()));
    EXPECT_EQ(model.Entries().front().label, QStringLiteral("0"));
    EXPECT_EQ(model.Entries().front().icon, QString());
    // Loading without a database counts as success and empties the list, dropping the entry left
    // by the load before.
    EXPECT_TRUE(model.Load(nullptr, 1, 2, 0, QString()));
    EXPECT_TRUE(model.Entries().empty());
}

TEST_F(PropertyPickerTest, OpenHandsBackTheTickedCodesInListOrderAndCancelTheDefaults) {
    PropertyPickerModel model;
    // Code 99 matches no listed property, so it ticks nothing and is missing from the ticked
    // codes, yet the default text comes back exactly as given, in its own order.
    ASSERT_TRUE(model.Load(db.get(), 1, 2, 0, QStringLiteral("7,5,99")));
    QList<bool> ticked;
    for (const PropertyPickerEntry &entry : model.Entries()) ticked.append(entry.ticked);
    EXPECT_EQ(ticked, (QList<bool>{true, false, true, false}));
    EXPECT_EQ(model.TickedCodes(), QStringLiteral("5,7"));
    EXPECT_EQ(model.DefaultCodes(), QStringLiteral("7,5,99"));
    // Ticks are set by list row, not by code: row 3 is property 8.
    model.SetTicked(3, true);
    EXPECT_EQ(model.TickedCodes(), QStringLiteral("5,7,8"));
    for (int row = 0; row < 4; ++row) model.SetTicked(row, false);
    EXPECT_EQ(model.TickedCodes(), QString());
    EXPECT_EQ(model.DefaultCodes(), QStringLiteral("7,5,99"));
    // The selected row's code does not depend on its tick, as all ticks were just cleared. A row
    // of -1, meaning no selection, gives no value rather than an empty text.
    EXPECT_EQ(model.SelectedCode(1), std::optional<QString>(QStringLiteral("6")));
    EXPECT_EQ(model.SelectedCode(-1), std::nullopt);
}

}  // namespace

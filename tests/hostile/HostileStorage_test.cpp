#include "HostileFolder.h"

#include "entry/EntryScreenDefinition.h"
#include "entry/EntryScreenModel.h"
#include "foundation/Cp932.h"
#include "masters/MasterEditor.h"
#include "masters/clsMstInfo.h"

namespace {

// Stored texts read back as they were given, or are refused whole with a message.
class HostileStorage : public HostileFolder {};

// The person in charge is typed on the sale-group screen and written to every sale group of the
// case; the location beside it is written to the group shown.
TEST_F(HostileStorage, SaleGroupScreenStoresThePersonAndLocationWholeOrRefusesThem) {
    exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN) VALUES (1, '東京地方裁判所')"));
    addSaleGroup(11, 1, QStringLiteral("A"));
    addSaleGroup(12, 1, QStringLiteral("B"));
    const QString stored = QStringLiteral("SELECT F_TANTO_NAME, F_OAZA FROM T_BAIKYAKU WHERE F_CODE=?");
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        const QList<QStringList> before = everything();
        EntryScreenModel model(SaleGroupEntryDefinition());
        ASSERT_TRUE(model.Open(folder, 1));
        ASSERT_TRUE(model.Load(11));
        model.SetValue("F_TANTO_NAME", input.text);
        model.SetValue("F_OAZA", input.text);
        const EntryScreenModel::SaveResult result = model.Save();
        if (!input.fitsCp932) {
            EXPECT_EQ(result, EntryScreenModel::SaveResult::Refused);
            const std::optional<EntryScreenModel::RefusedText> refused = model.FirstRefusedText();
            ASSERT_TRUE(refused);
            EXPECT_TRUE(refused->message.startsWith(QStringLiteral("字：「"))) << refused->message.toStdString();
            EXPECT_TRUE(everything() == before);
            continue;
        }
        ASSERT_EQ(result, EntryScreenModel::SaveResult::Saved);
        EXPECT_EQ(rows(stored, {11}), (QList<QStringList>{{input.text, input.text}}));
        EXPECT_EQ(rows(stored, {12}).value(0).value(0), input.text) << "the case's other sale group";
        EntryScreenModel again(SaleGroupEntryDefinition());
        ASSERT_TRUE(again.Open(folder, 1));
        ASSERT_TRUE(again.Load(12));
        EXPECT_EQ(again.Text("F_TANTO_NAME"), input.text);
        EXPECT_EQ(count(QStringLiteral("T_JIKEN")), 1);
    }
}

// Every master of the catalogue saves the texts CP932 can hold as they stand and reads them
// back through its own readers (the screen's rows, the drop-down items); a text it cannot hold
// is refused with the column named, leaving the whole master database as it was. The same holds
// for a value registered from a drop-down.
TEST_F(HostileStorage, EveryMasterStoresTextWholeOrRefusesIt) {
    DatabasePtr masters;
    ASSERT_TRUE(OpenDatabaseByKind(masters, folder, DatabaseKind::kMaster, false));
    const auto withoutStamps = [&] {
        QList<QStringList> rows = Dump(*masters);
        rows.removeIf([](const QStringList &row) { return row.value(0) == QLatin1String("T_PROPATY"); });
        return rows;
    };
    int saved = 0;
    for (int number = 1; number <= MstInfo().Count(); ++number) {
        const QString table = MstInfo().TableName(number);
        if (table.isEmpty() || !masters->tableExists(table)) continue;
        SCOPED_TRACE(MstInfo().Key(number).toStdString());
        MasterEditor editor(masters.get());
        editor.Choose(number);
        if (editor.IsDivided()) editor.ChooseDivision(1);
        const int cols = editor.Cols();
        ASSERT_GT(cols, 0);

        QList<QStringList> given;
        for (const HostileText &input : HostileTexts()) {
            if (!input.fitsCp932) continue;
            given.append(QStringList(cols, input.text));
        }
        ASSERT_TRUE(editor.SaveRows(given));
        ++saved;
        EXPECT_EQ(editor.LoadRows(), given);
        QStringList items;
        for (const QStringList &row : given)
            items.append(cols < 2 || row.at(1).isEmpty() || table == QLatin1String("T_WAREKI") ? row.at(0) : row.at(0) + u'-' + row.at(1));
        EXPECT_EQ(ListBoxItems(masters.get(), table, editor.Division()), items);

        const QList<QStringList> before = withoutStamps();
        for (const HostileText &input : HostileTexts()) {
            if (input.fitsCp932) continue;
            SCOPED_TRACE(input.name);
            const QList<QStringList> refusedRows{QStringList(cols, QStringLiteral("前")), QStringList(cols, input.text)};
            const std::optional<MasterEditor::RefusedText> refused = editor.FirstRefusedText(refusedRows);
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->row, 1);
            EXPECT_FALSE(refused->message.isEmpty());
            EXPECT_FALSE(editor.SaveRows(refusedRows));
            EXPECT_TRUE(withoutStamps() == before);
        }
    }
    EXPECT_GE(saved, 50) << "the catalogue's masters with a table of their own";

    // A value typed into a drop-down is registered in its master: its parts (split at ",")
    // stored as typed, a text CP932 cannot hold refused and nothing added.
    const QString table = MstInfo().TableName(QStringLiteral("地目"));
    ASSERT_FALSE(table.isEmpty());
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        const QList<QStringList> before = Dump(*masters);
        const QString value = QStringLiteral("登録") + input.text;
        const bool added = AddListBoxItem(masters.get(), table, 0, value);
        if (!input.fitsCp932) {
            EXPECT_FALSE(added);
            EXPECT_TRUE(Dump(*masters) == before);
            continue;
        }
        EXPECT_TRUE(added);
        const QStringList parts = value.split(u',');
        EXPECT_TRUE(ListBoxItems(masters.get(), table, 0).contains(parts.size() > 1 ? parts.at(0) + u'-' + parts.at(1) : value));
    }
    EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name='T_JIKEN'")), 1);
    CloseDatabase(masters, false);
}

}  // namespace

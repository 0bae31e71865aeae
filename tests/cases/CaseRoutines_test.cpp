/*
 * Tests CheckName, which accepts a name text or refuses it with a warning sent to the message
 * sink, and DeleteJiken, which removes a case from T_JIKEN together with its rows in the child
 * tables. The name tests install a sink of their own around one call, while the deletion tests
 * read the messages that the CaseFolder fixture collects. Deletion has to meet three rules: rows
 * of other cases stay, an error in one table undoes the work in all of them, and a folder without
 * a database counts as success.
 */
#include "CaseFolder.h"

#include <QFile>

namespace {

struct NameCase {
    const char *text;
    QString warning;  // "" when the text may be used
};

class NameRule : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameRule, RefusesWithOneWarningInTheOrderEmptyCommaDollar) {
    QStringList shown;
    SetMessageSink([&](const UserMessage &m) {
        EXPECT_EQ(m.kind, MessageKind::Warning);
        shown.append(m.text);
    });
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(CheckName(text), GetParam().warning.isEmpty());
    // The sink refers to the local list, so it is removed before that list goes out of scope.
    SetMessageSink(nullptr);
    // Comparing whole lists also catches a second warning: "$1,2" breaks two rules but may report
    // the comma alone.
    EXPECT_EQ(shown, GetParam().warning.isEmpty() ? QStringList() : QStringList{GetParam().warning});
}

INSTANTIATE_TEST_SUITE_P(KeyTexts, NameRule,
                         ::testing::Values(NameCase{"", CaseMessages::kNameOmitted}, NameCase{"12,3", CaseMessages::kComma},
                                           NameCase{"1$", CaseMessages::kDollar},
                                           NameCase{"$1,2", CaseMessages::kComma},  // the comma is told first
                                           NameCase{"１２，３＄", QString()},       // full-width marks are allowed
                                           NameCase{"大阪地方裁判所's", QString()}, NameCase{" ", QString()}));

using DeleteJikenTest = CaseFolder;

TEST_F(DeleteJikenTest, TwoDeletedCasesLoseEveryRowAndTheOthersKeepTheirs) {
    for (qint32 code : {1, 2, 3, 4}) {
        addCase(code, QStringLiteral("東京地方裁判所"), QString::number(code));
        addChildren(code);
    }
    EXPECT_TRUE(DeleteJiken(folder, 2));
    EXPECT_TRUE(DeleteJiken(folder, 4));

    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE FROM T_JIKEN ORDER BY F_CODE")), (QList<QStringList>{{"1"}, {"3"}}));
    for (const QString &table : CaseChildTables())
        EXPECT_EQ(rows(QStringLiteral("SELECT F_LINK_CODE FROM %1 ORDER BY F_LINK_CODE").arg(table)),
                  (QList<QStringList>{{"1"}, {"3"}}))
            << table.toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

// A failure on any one table leaves the whole case as it was.
class DeleteJikenFailure : public CaseFolder, public ::testing::WithParamInterface<const char *> {};

TEST_P(DeleteJikenFailure, RollsBackEveryTable) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addChildren(1);
    addCase(2, QStringLiteral("東京地方裁判所"), QStringLiteral("200"));
    addChildren(2);
    // SQLite fires the trigger once per deleted row, so it refuses only if case 1 has a row in the
    // table under test; addChildren has to supply one.
    exec(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
             .arg(QString::fromLatin1(GetParam())));
    const QList<QStringList> before = everything();

    EXPECT_FALSE(DeleteJiken(folder, 1));

    EXPECT_EQ(everything(), before);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("error: "))) << messages.first().toStdString();
    EXPECT_TRUE(messages.first().contains(QStringLiteral("refused")));
}

INSTANTIATE_TEST_SUITE_P(EachTable, DeleteJikenFailure,
                         ::testing::Values("T_JIKEN", "T_BAIKYAKU", "T_HYOJUN", "T_BUKKEN", "T_KOBETU", "T_KENTIKU",
                                           "T_SHUEKI", "T_SIKITI"));

TEST_F(DeleteJikenTest, AFolderWithoutCaseDatabaseHasNothingToDelete) {
    const QString empty = app.file(QStringLiteral("Dat/0009/"));
    EXPECT_TRUE(DeleteJiken(empty, 1));
    // Looking for the database must not create it as a side effect.
    EXPECT_FALSE(QFile::exists(empty + QStringLiteral("QvHyoka.mdb")));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DeleteJikenTest, AnOpenConnectionDeletesInItsOwnTransaction) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addChildren(1);
    // This overload takes the open database instead of a folder path.
    EXPECT_TRUE(DeleteJiken(*db, 1));
    EXPECT_TRUE(everything().isEmpty());
}

}  // namespace

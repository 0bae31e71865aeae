#include "app/QuorvelCli.h"
#include "support/TestAppFolder.h"

#include "data/MduDBCom.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int code;
    QString out, err;
};

CliRun run(const TestAppFolder &folder, QStringList words) {
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    QStringList arguments{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), folder.path()};
    arguments += words;
    const int code = RunQuorvelCli(arguments, outStream, errStream);
    return {code, out, err};
}

TEST(QuorvelCli, CreatesChecksAndCompactsADataFolder) {
    TestAppFolder folder;
    EXPECT_EQ(run(folder, {"init"}).code, 0);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Mst/QvMST.mdb"))));

    CliRun created = run(folder, {"create-folder", "7"});
    ASSERT_EQ(created.code, 0) << created.err.toStdString();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("Dat/0007/QvHyoka.mdb"))));

    CliRun checked = run(folder, {"check", "7"});
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("QvHyoka.mdb (H): ok"))) << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains(QStringLiteral("  T_JIKEN 0")));
    EXPECT_TRUE(checked.out.contains(QStringLiteral("  version 2026.12.0")));

    CliRun catalogue = run(folder, {"check", folder.file(QStringLiteral("Dat"))});
    EXPECT_TRUE(catalogue.out.contains(QStringLiteral("  T_TITLE 1"))) << catalogue.out.toStdString();
    EXPECT_EQ(run(folder, {"check", folder.file(QStringLiteral("Mst"))}).code, 0);
    EXPECT_EQ(run(folder, {"compact", "7"}).code, 0);
}

TEST(QuorvelCli, FailuresExitNonZeroWithAMessage) {
    TestAppFolder folder;
    const struct {
        QStringList words;
        int code;
    } cases[] = {
        {{}, 2}, {{"frobnicate"}, 2}, {{"check"}, 2}, {{"create-folder", "0"}, 1}, {{"create-folder", "x"}, 1},
        {{"check", "/no/such/folder"}, 1}, {{"check", "12"}, 1},
    };
    for (const auto &c : cases) {
        CliRun result = run(folder, c.words);
        EXPECT_EQ(result.code, c.code) << c.words.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << c.words.join(u' ').toStdString();
    }
    folder.writeFile(QStringLiteral("Dat/0005/QvHyoka.mdb"), "not a database at all");
    CliRun broken = run(folder, {"check", "5"});
    EXPECT_EQ(broken.code, 1);
}

// check reads without changing anything and fails on any fault of a file; compact repairs a
// damaged file, prints what it kept and fails when rows were lost.
TEST(QuorvelCli, CheckFindsIncompleteAndDamagedFilesAndCompactRescuesThem) {
    TestAppFolder folder;
    ASSERT_EQ(run(folder, {"create-folder", "3"}).code, 0);
    const QString data = QStringLiteral("Dat/0003/");

    folder.writeFile(data + QStringLiteral("Options.mdb"), QByteArray());
    CliRun empty = run(folder, {"check", "3"});
    EXPECT_EQ(empty.code, 1);
    EXPECT_TRUE(empty.out.contains(QStringLiteral("Options.mdb (O): EMPTY"))) << empty.out.toStdString();
    EXPECT_EQ(QFileInfo(folder.file(data + QStringLiteral("Options.mdb"))).size(), 0);
    QFile::remove(folder.file(data + QStringLiteral("Options.mdb")));

    {
        DatabasePtr db;
        ASSERT_TRUE(OpenDatabaseFile(db, folder.file(data + QStringLiteral("QvHyoka.mdb")), false));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "ALTER TABLE T_JIKEN DROP COLUMN F_INPUT_CHK;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<2000) "
            "INSERT INTO T_BUKKEN (F_CODE, F_TOKKI) SELECT i, hex(randomblob(200)) FROM n;")));
    }
    CliRun incomplete = run(folder, {"check", "3"});
    EXPECT_EQ(incomplete.code, 1);
    EXPECT_TRUE(incomplete.out.contains(QStringLiteral("QvHyoka.mdb (H): INCOMPLETE\n  missing T_JIKEN: no column F_INPUT_CHK")))
        << incomplete.out.toStdString();

    QByteArray bytes = folder.readFile(data + QStringLiteral("QvHyoka.mdb"));
    bytes.replace(bytes.size() / 2 / 4096 * 4096, 4096, QByteArray(4096, '\xAB'));
    folder.writeFile(data + QStringLiteral("QvHyoka.mdb"), bytes);
    CliRun damaged = run(folder, {"check", "3"});
    EXPECT_EQ(damaged.code, 1);
    EXPECT_TRUE(damaged.out.contains(QStringLiteral("QvHyoka.mdb (H): DAMAGED"))) << damaged.out.toStdString();
    const QRegularExpression figures(QStringLiteral("T_BUKKEN rescued (\\d+) unreadable (\\d+)"));
    const QRegularExpressionMatch trial = figures.match(damaged.out);
    ASSERT_TRUE(trial.hasMatch()) << damaged.out.toStdString();
    EXPECT_GT(trial.captured(2).toInt(), 0);
    EXPECT_EQ(trial.captured(1).toInt() + trial.captured(2).toInt(), 2000);
    EXPECT_EQ(folder.readFile(data + QStringLiteral("QvHyoka.mdb")), bytes);

    CliRun compacted = run(folder, {"compact", "3"});
    EXPECT_EQ(compacted.code, 1);
    EXPECT_TRUE(compacted.out.contains(QStringLiteral("(DAMAGED: rescued, the original is kept as QvHyoka.mdb.damaged000)")))
        << compacted.out.toStdString();
    EXPECT_TRUE(compacted.out.contains(trial.captured(0))) << compacted.out.toStdString();
    EXPECT_EQ(folder.readFile(data + QStringLiteral("QvHyoka.mdb.damaged000")), bytes);
}

}  // namespace

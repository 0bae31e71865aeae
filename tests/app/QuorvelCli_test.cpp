#include "app/QuorvelCli.h"
#include "support/TestAppFolder.h"

#include <QFile>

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

}  // namespace

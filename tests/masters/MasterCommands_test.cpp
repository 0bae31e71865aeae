/*
 * Runs the master export and import commands through the command line and checks exit codes, error
 * texts and what is left on disk. Each run works on a TestAppFolder; exported files become the
 * input of the import, whose result is read straight from the database file. Exit code 2 stands
 * for bad usage and 1 for a well-formed command that failed.
 */
#include "app/QuorvelCli.h"
#include "data/MduDBCom.h"
#include "masters/MasterCommands.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "support/CliRun.h"

#include <gtest/gtest.h>

namespace {

CliRun run(const TestAppFolder &folder, const QStringList &words) {
    return RunCli(folder, words,
                  {{QStringLiteral("export-masters"), ExportMastersCommand()},
                   {QStringLiteral("import-masters"), ImportMastersCommand()}});
}

// Sorted by name, so the comparisons do not depend on the order on disk.
QStringList csvFiles(const QString &dir) { return QDir(dir).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name); }

// A database that does not open yields a marker value, so a comparison fails visibly instead of
// looking like an empty result.
QStringList column(const QString &databasePath, const QString &sql) {
    DatabasePtr db;
    QStringList values;
    if (!OpenDatabaseFile(db, databasePath, false)) return {QStringLiteral("<not opened>")};
    SqliteStatement query = db->prepare(sql);
    while (query.step()) values.append(query.text(0));
    return values;
}

TEST(MasterCommands, ExportAndImportMastersThroughTheCommandLine) {
    TestAppFolder folder;
    const CliRun all = run(folder, {"export-masters", folder.file(QStringLiteral("all"))});
    ASSERT_EQ(all.code, 0) << all.err.toStdString();
    EXPECT_EQ(csvFiles(folder.file(QStringLiteral("all"))).size(), 61);
    EXPECT_TRUE(all.out.contains(QStringLiteral("要因項目 を出力しています..."))) << all.out.toStdString();

    // A master may be given by its key or by its table name; the file is named after the key
    // either way.
    const CliRun two = run(folder, {"export-masters", folder.file(QStringLiteral("two")), "--master", "和暦", "--master", "T_KEN",
                                    "--from", folder.file(QStringLiteral("Mst"))});
    ASSERT_EQ(two.code, 0) << two.err.toStdString();
    EXPECT_EQ(csvFiles(folder.file(QStringLiteral("two"))), (QStringList{QStringLiteral("和暦.csv"), QStringLiteral("県ｺｰﾄﾞ.csv")}));

    // Into another master folder, made with its database; only the era master is taken.
    const QString other = folder.file(QStringLiteral("other/"));
    // The folder holds two files, but --master limits the import to one of them.
    const CliRun imported = run(folder, {"import-masters", folder.file(QStringLiteral("two")), "--to", other, "--master", "和暦"});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(column(other + QStringLiteral("QvMST.mdb"), QStringLiteral("SELECT F_COL1 FROM T_WAREKI ORDER BY F_ROW")),
              (QStringList{QStringLiteral("令和"), QStringLiteral("平成"), QStringLiteral("昭和")}));

    // A file whose second record cannot be stored: exit 1, the master as it was.
    folder.writeFile(QStringLiteral("bad/地目.csv"), "1,0,1,\"A\"\r\n1,0,2,\"B\"\r\n");
    const CliRun failed = run(folder, {"import-masters", folder.file(QStringLiteral("bad"))});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("元のまま")) && failed.err.contains(QStringLiteral("地目: "))) << failed.err.toStdString();
    // Six rows as before: had the old rows been deleted and only the first record stored, the
    // count would be 1.
    EXPECT_EQ(column(folder.file(QStringLiteral("Mst/QvMST.mdb")), QStringLiteral("SELECT COUNT(*) FROM T_TIMOKU")), QStringList{QStringLiteral("6")});
}

TEST(MasterCommands, RefusesBadUsageAndAMissingSource) {
    TestAppFolder folder;
    const QString out = folder.file(QStringLiteral("out"));
    // The first four are usage errors: no folder, an unknown master, an option of the other
    // command, a word too many. The last two name a source folder that does not exist.
    const struct {
        QStringList words;
        int code;
    } refused[] = {
        {{"export-masters"}, 2},
        {{"export-masters", out, "--master", "どこにもないマスタ"}, 2},
        {{"export-masters", out, "--to", out}, 2},
        {{"import-masters", out, "extra"}, 2},
        {{"export-masters", out, "--from", folder.file(QStringLiteral("nowhere"))}, 1},
        {{"import-masters", folder.file(QStringLiteral("nowhere"))}, 1},
    };
    for (const auto &r : refused) {
        const CliRun result = run(folder, r.words);
        EXPECT_EQ(result.code, r.code) << r.words.join(u' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << r.words.join(u' ').toStdString();
        // A refused command must stop before it creates the output folder.
        EXPECT_FALSE(QFileInfo::exists(out)) << r.words.join(u' ').toStdString();
    }
    EXPECT_TRUE(run(folder, {"export-masters", out, "--from", folder.file(QStringLiteral("nowhere"))}).err.contains(QStringLiteral("取込元データが存在しません。")));
    EXPECT_FALSE(QFileInfo::exists(folder.file(QStringLiteral("nowhere"))));
}

}  // namespace

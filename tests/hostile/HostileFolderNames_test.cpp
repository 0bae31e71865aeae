#include "HostileFolder.h"

#include "exchange/ExchangeCommands.h"
#include "exchange/WizardFileHistory.h"
#include "foundation/PathRoutines.h"
#include "masters/MasterCommands.h"

#include "support/CliRun.h"

namespace {

// Folders named with hostile text for the master and case exchanges: the files go into the
// folder named and come back from it, and nothing else under the application folder changes.
class HostileFolderNames : public HostileFolder {
protected:
    CliRun run(const QStringList &words) {
        return RunCli(app, words,
                      {{QStringLiteral("export-masters"), ExportMastersCommand()},
                       {QStringLiteral("import-masters"), ImportMastersCommand()},
                       {QStringLiteral("export"), ExportCasesCommand()},
                       {QStringLiteral("import"), ImportCasesCommand()}});
    }
    void SetUp() override {
        HostileFolder::SetUp();
        QDir().mkpath(app.file(QStringLiteral("exchange/")));
    }
    // The folder a name gives under exchange/, and whether a file system takes its parts.
    QString folderNamed(const QString &text) const { return app.file(QStringLiteral("exchange/")) + text + u'/'; }
    // Where the files go: the folder as a path routine ends it (blanks at its end dropped, as a
    // typed folder's are).
    static QString Target(const QString &dir) { return QDir::cleanPath(AddPathSeparator(QDir(dir).absolutePath())) + u'/'; }
    // The outermost folder a run will make on the way to target (target itself when it exists).
    static QString FirstMade(const QString &target) {
        QString path = QDir::cleanPath(target);
        while (!QFileInfo::exists(QFileInfo(path).path())) path = QFileInfo(path).path();
        return path + u'/';
    }
    // Removes what a run made there; a name such as "../" leads to the application folder itself.
    void clear(const QString &target, const QStringList &made) const {
        if (target.startsWith(app.file(QStringLiteral("exchange/")))) {
            QDir(app.file(QStringLiteral("exchange/")) + target.mid(app.file(QStringLiteral("exchange/")).size()).section(u'/', 0, 0))
                .removeRecursively();
            return;
        }
        for (const QString &name : made) QFile::remove(target + name);
    }
    static bool Fits(const QString &text) {
        for (const QString &part : text.split(u'/'))
            if (QFile::encodeName(part).size() > 255) return false;
        return true;
    }
    static QStringList Files(const QString &dir) { return QDir(dir).entryList(QDir::Files, QDir::Name); }
};

// Two masters (a plain list and a divided one) out to a hostile folder and back: the master
// database reads as before, and the files lie only in that folder.
TEST_F(HostileFolderNames, MasterExchangeUsesTheFolderNamed) {
    ASSERT_EQ(run({"export-masters", app.file(QStringLiteral("warm-up")), "--master", "地目"}).code, 0);
    DatabasePtr masters;
    const auto masterRows = [&] {
        EXPECT_TRUE(OpenDatabaseByKind(masters, folder, DatabaseKind::kMaster, false));
        QList<QStringList> rows = Dump(*masters);
        CloseDatabase(masters, false);
        rows.removeIf([](const QStringList &row) { return row.value(0) == QLatin1String("T_PROPATY"); });
        return rows;
    };
    const QList<QStringList> before = masterRows();
    const QStringList masterFiles{QStringLiteral("地目.csv"), QStringLiteral("市区町村.csv")};
    for (const HostileText &input : HostileTexts()) {
        if (input.text.contains(QChar(0))) continue;  // no command line carries it
        SCOPED_TRACE(input.name);
        const QString dir = folderNamed(input.text);
        const QString target = Target(dir);
        const QStringList skipped{FirstMade(target), app.file(QStringLiteral("Mst/"))};
        const auto outside = Tree(app.path(), skipped);
        const CliRun exported = run({"export-masters", dir, "--master", "地目", "--master", "市区町村"});
        if (!Fits(input.text)) {
            EXPECT_NE(exported.code, 0);
            EXPECT_FALSE(exported.err.isEmpty());
        } else {
            ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
            for (const QString &name : masterFiles) EXPECT_TRUE(Files(target).contains(name)) << name.toStdString();
            const CliRun imported = run({"import-masters", dir});
            ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
            EXPECT_TRUE(masterRows() == before);
        }
        const auto after = Tree(app.path(), skipped);
        EXPECT_TRUE(after == outside) << Changed(outside, after);
        clear(target, masterFiles);
    }
}

// A case out to a hostile folder as a CSV set and in again into folder 2: one case arrives, the
// set lies only in that folder.
TEST_F(HostileFolderNames, CaseExchangeUsesTheFolderNamed) {
    addCase(1, QStringLiteral("東京地方裁判所"));
    addSaleGroup(11, 1, QStringLiteral("A"));
    CloseDatabase(db, false);
    ASSERT_TRUE(DataFolders::Create(2));
    ASSERT_EQ(run({"export", "1", app.file(QStringLiteral("warm-up"))}).code, 0);
    const QStringList caseFiles = Files(app.file(QStringLiteral("warm-up")));
    ASSERT_EQ(caseFiles.size(), 8);
    int copies = 0;
    for (const HostileText &input : HostileTexts()) {
        if (input.text.contains(QChar(0))) continue;
        SCOPED_TRACE(input.name);
        const QString dir = folderNamed(input.text);
        const QString target = Target(dir);
        const QStringList skipped{FirstMade(target), DataFolders::FolderPath(2), app.file(QStringLiteral("Tmp/"))};
        const auto outside = Tree(app.path(), skipped);
        const CliRun exported = run({"export", "1", dir});
        if (!Fits(input.text)) {
            EXPECT_NE(exported.code, 0);
            EXPECT_FALSE(exported.err.isEmpty());
        } else {
            ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
            for (const QString &name : caseFiles) EXPECT_TRUE(Files(target).contains(name)) << name.toStdString();
            const CliRun imported = run({"import", dir, "2"});
            ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
            ++copies;
            DatabasePtr second;
            ASSERT_TRUE(OpenDatabaseByKind(second, DataFolders::FolderPath(2), DatabaseKind::kCase, false));
            SqliteStatement cases = second->prepare(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN"));
            ASSERT_TRUE(cases.step());
            EXPECT_EQ(cases.integer(0), 1) << "an import of the same case again replaces it";
            CloseDatabase(second, false);
        }
        const auto after = Tree(app.path(), skipped);
        EXPECT_TRUE(after == outside) << Changed(outside, after);
        clear(target, caseFiles);
    }
    EXPECT_GT(copies, 0);
}

// The wizards' folder history keeps a folder name as the path routines use it (blanks at its end
// dropped), or refuses one the CP932 settings file cannot hold, leaving the file as it was.
TEST_F(HostileFolderNames, WizardHistoryKeepsTheFolderWholeOrRefusesIt) {
    WizardFileHistory history(app.path());
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        const QString named = QStringLiteral("/data/") + input.text;
        const QByteArray before = app.readFile(WizardFileHistory::kFileName);
        if (!history.Add(WizardFolderRole::Source, named)) {
            EXPECT_FALSE(input.fitsCp932 && !input.breaksLines);
            EXPECT_EQ(app.readFile(WizardFileHistory::kFileName), before);
            continue;
        }
        EXPECT_EQ(AddPathSeparator(history.Entries(WizardFolderRole::Source).value(0)), AddPathSeparator(named));
    }
}

}  // namespace

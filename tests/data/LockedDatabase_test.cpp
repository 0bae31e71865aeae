// A database held by another program, with its whole file locked or a write transaction open:
// every change of ours is refused with the busy message after a bounded wait, changes nothing,
// and goes through once the other program lets go.
#include "app/StartUpFolders.h"
#include "cases/CaseRoutines.h"
#include "cases/JikenDialogModel.h"
#include "data/DatabaseCompaction.h"
#include "data/DigitSettings.h"
#include "data/MduDBCom.h"
#include "exchange/ExchangeCommands.h"
#include "foundation/FolderSettings.h"
#include "foundation/MessageSink.h"
#include "maintenance/DataFolders.h"
#include "support/CliRun.h"
#include "support/DatabaseContent.h"
#include "support/TestAppFolder.h"
#include "support/TestChildProcess.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>

namespace {

// The other program: opens the file, takes the lock it is told, says so, and holds it until its
// standard input gives a line; then it rolls back, so that it changes nothing itself.
const TestChildRegistration holder("hold-database", [](const QStringList &arguments) {
    // Argument 0 is the database path and argument 1 the lock word. Anything other than
    // "exclusive" takes the write transaction, so the test's "write" needs no branch of its own.
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(arguments.value(0), SqliteDatabase::Mode::ReadWrite);
    const bool exclusive = arguments.value(1) == QLatin1String("exclusive");
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and the DELETE leaves a real uncommitted
    // change behind it. If the lock can't be taken the child ends with 1 and never prints its
    // line, which stops the test at its wait.
    if (!db || !db->exec(exclusive ? QStringLiteral("BEGIN EXCLUSIVE") : QStringLiteral("BEGIN IMMEDIATE; DELETE FROM T_VER")))
        return 1;
    // endl flushes: standard output is a pipe here, and a line left in the buffer would keep the
    // parent waiting until its limit.
    std::cout << "holding" << std::endl;
    std::string line;
    // getline also returns at the end of the input, so a closed pipe lets the lock go as well as a
    // line does.
    std::getline(std::cin, line);
    db->exec(QStringLiteral("ROLLBACK"));
    return 0;
});

const QString kBusy = QStringLiteral("他のプログラムが使用中");

class LockedDatabase : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override {
        saved_ = Folders();
        // Starts from empty settings, so that no path of an earlier test survives; the saved ones
        // come back in TearDown.
        Folders() = FolderSettings();
        StartUpFolders::Prepare(app.path(), QStringLiteral("quorvel"), &Folders());
        ASSERT_TRUE(DataFolders::Create(1));
        ASSERT_TRUE(DataFolders::Create(2));
        // Each folder gets two cases with numbers of its own, folder * 100 and the next: 100 and
        // 101 in folder 1, 200 and 201 in folder 2. Importing folder 2's set into folder 1
        // therefore brings cases it doesn't have yet.
        for (const int folder : {1, 2}) {
            DatabasePtr db;
            ASSERT_TRUE(OpenDatabaseByKind(db, DataFolders::FolderPath(folder), DatabaseKind::kCase, false));
            ASSERT_TRUE(db->exec(QStringLiteral(
                "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO) VALUES "
                "(1, '東京地方裁判所', '本庁', '令和', 5, '（ケ）', '%1'), (2, '東京地方裁判所', '本庁', '令和', 5, '（ケ）', '%2');"
                "INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (1, 1, '1'), (2, 2, '1');")
                                     .arg(folder * 100)
                                     .arg(folder * 100 + 1)));
            // Closed before any change runs, so that the only lock met later is the other
            // program's.
            CloseDatabase(db, false);
        }
        DigitSettings settings;
        ASSERT_TRUE(settings.Open(DataFolders::FolderPath(1)));
        ASSERT_TRUE(settings.Save(settings.Load()));
        const CliRun exported = RunCli(app, {QStringLiteral("export"), QStringLiteral("2"), app.file(QStringLiteral("csv"))},
                                       {{QStringLiteral("export"), ExportCasesCommand()}});
        ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
        // Set last, so that what the set-up itself reports isn't collected. An error carries its
        // text in error.description, any other message in text.
        SetMessageSink([this](const UserMessage &m) { messages.append(m.kind == MessageKind::Error ? m.error.description : m.text); });
    }
    // The sink's lambda holds this fixture, so it must be taken out before the fixture is
    // destroyed.
    void TearDown() override {
        SetMessageSink(nullptr);
        Folders() = saved_;
    }

    // One change as the user makes it: done or not, and what the user was told beside the
    // messages.
    struct Change {
        const char *what;
        const char *file;
        // Returns true only when the change was carried out. A change that gets its reason back as
        // a value puts it into told; the others leave told empty and count on the message sink.
        std::function<bool(LockedDatabase &, QString *told)> run;
    };

    static const std::vector<Change> &changes() {
        static const std::vector<Change> list = {
            {"saving a new case", "QvHyoka.mdb",
             [](LockedDatabase &, QString *) {
                 JikenDialogModel dialog;
                 if (!dialog.Open(DialogMode::New, DataFolders::FolderPath(1), 0)) return false;
                 // Number 900 is used by neither folder, so the dialog commits a case that is
                 // really new.
                 dialog.key = {QStringLiteral("東京地方裁判所"), QStringLiteral("本庁"), QStringLiteral("令和"), 5,
                               QStringLiteral("（ケ）"), QStringLiteral("900")};
                 return dialog.Commit([](const QString &) { return false; }) != 0;
             }},
            {"deleting a case", "QvHyoka.mdb",
             [](LockedDatabase &, QString *) { return DeleteJiken(DataFolders::FolderPath(1), 1); }},
            {"importing a CSV set", "QvHyoka.mdb",
             [](LockedDatabase &test, QString *told) {
                 const CliRun run = RunCli(test.app, {QStringLiteral("import"), test.app.file(QStringLiteral("csv")), QStringLiteral("1")},
                                           {{QStringLiteral("import"), ImportCasesCommand()}});
                 *told = run.err;
                 return run.code == 0;
             }},
            {"compacting", "QvHyoka.mdb",
             [](LockedDatabase &, QString *told) {
                 const CompactionResult result =
                     CompactDatabaseFile(DataFolders::FolderPath(1) + QStringLiteral("QvHyoka.mdb"), DamagedFiles::Leave);
                 *told = result.note;
                 return result.outcome == CompactionResult::Outcome::Compacted;
             }},
            {"saving the digit settings", "Options.mdb",
             [](LockedDatabase &, QString *told) {
                 DigitSettings settings;
                 if (!settings.Open(DataFolders::FolderPath(1))) return false;
                 QList<DigitSettings::Row> rows = settings.Load();
                 // One digit more makes the second run a real change, which the comparison of the
                 // contents after it needs.
                 rows[0].keta += 1;
                 return settings.Save(rows, told);
             }},
        };
        return list;
    }

    TestAppFolder app;
    QStringList messages;

private:
    FolderSettings saved_;
};

TEST_P(LockedDatabase, EveryChangeIsRefusedWhileAnotherProgramHoldsTheFileAndGoesThroughAfterwards) {
    const char *lock = GetParam();
    // The changes run one after the other on the same folder, without a new set-up between them,
    // so each takes its own picture of the contents first.
    for (const Change &change : changes()) {
        SCOPED_TRACE(std::string(change.what) + " beside a " + lock + " lock");
        const QString path = DataFolders::FolderPath(1) + QString::fromLatin1(change.file);
        // Read before the child starts, because the exclusive lock would refuse this read too.
        const QString before = DatabaseContent(path);
        std::unique_ptr<QProcess> other = StartTestChild(QStringLiteral("hold-database"), {path, QString::fromLatin1(lock)});
        ASSERT_TRUE(other->waitForReadyRead(30000));
        ASSERT_EQ(other->readLine().trimmed(), QByteArray("holding"));

        messages.clear();
        QString told;
        EXPECT_FALSE(change.run(*this, &told));
        // Returned while the lock is still held: the wait for it is bounded.
        EXPECT_EQ(other->state(), QProcess::Running);
        // The reason may have come either way, so both are searched as one text.
        told += messages.join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(kBusy)) << told.toStdString();
        other->write("let go\n");
        other->closeWriteChannel();
        ASSERT_TRUE(other->waitForFinished(30000));
        ASSERT_EQ(other->exitCode(), 0);
        EXPECT_EQ(DatabaseContent(path), before) << "nothing changed";

        messages.clear();
        told.clear();
        EXPECT_TRUE(change.run(*this, &told)) << told.toStdString() << messages.join(QLatin1Char('\n')).toStdString();
        // Compacting rewrites the file but keeps its rows, so equal contents are right for it.
        if (QLatin1String(change.what) != QLatin1String("compacting")) {
            EXPECT_NE(DatabaseContent(path), before);
        }
    }
}

// The whole file locked (no reading either), or a write transaction open (reading goes on).
INSTANTIATE_TEST_SUITE_P(Locks, LockedDatabase, ::testing::Values("exclusive", "write"));

}  // namespace

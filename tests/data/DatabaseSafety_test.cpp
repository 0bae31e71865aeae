// Faults of the database files themselves: another program writing during compaction, damaged
// and truncated files, crashes while a file is created or rescued, files left empty.
#include "data/DatabaseCompaction.h"
#include "data/DatabaseRescue.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/MessageSink.h"
#include "foundation/NumberFormat.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "support/TestAppFolder.h"
#include "support/TestChildProcess.h"

#include <QFile>
#include <QSet>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Gives -1 when the query yields no row. No COUNT(*) can give that value, so a failed lookup makes
// an expected count fail instead of passing for an empty table.
qlonglong scalar(SqliteDatabase &db, const QString &sql) {
    SqliteStatement query = db.prepare(sql);
    return query.step() ? query.integer(0) : -1;
}

// The table name goes into the SQL text because SQLite binds values only, not identifiers, so
// callers must pass a fixed name. The result is a set: it answers whether a code is present, not
// how often.
QSet<qlonglong> codesOf(SqliteDatabase &db, const QString &table) {
    QSet<qlonglong> codes;
    SqliteStatement query = db.prepare(QStringLiteral("SELECT F_CODE FROM %1").arg(table));
    while (query.step()) codes.insert(query.integer(0));
    return codes;
}

// The second writer: commits cases one by one (each its own transaction, retried while the file
// is busy) and deletes every fifth case it made, printing each change once it is committed.
const TestChildRegistration writer("writer", [](const QStringList &arguments) {
    const QString path = arguments.value(0);
    const int count = arguments.value(1).toInt();
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite);
    // What is committed matters here, not whether it reached the disk: no flush keeps the trial short.
    if (!db || !db->exec(QStringLiteral("PRAGMA synchronous=OFF"))) return 1;
    // Outside an explicit transaction SQLite commits each statement by itself, so a true result
    // means the change is already in the file. Each attempt prepares the statement anew. With 200
    // attempts and 5 ms between them, a lock is waited out for at least a second before the change
    // counts as failed.
    auto commit = [&](const QString &sql, qlonglong code) {
        for (int attempt = 0; attempt < 200; ++attempt) {
            SqliteStatement statement = db->prepare(sql);
            statement.bind(code);
            if (statement.exec()) return true;
            QThread::msleep(5);
        }
        return false;
    };
    QTextStream out(stdout);
    for (int i = 1; i <= count; ++i) {
        // Codes begin at 100001, well above the 1 to 500 that makeFilledCaseDatabase puts into
        // T_JIKEN, so the writer's cases can't be confused with those already there.
        const qlonglong code = 100000 + i;
        if (!commit(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN) VALUES (?, '東京地裁')"), code)) return 2;
        out << "added " << code << Qt::endl;
        if (i % 5 == 0) {
            // The deleted case is two behind the newest: at i=5 case 100005 has just been added
            // and 100003 goes, at i=10 it is 100008. The target was therefore committed earlier in
            // the same loop, and 200 cases bring 40 deletions.
            if (!commit(QStringLiteral("DELETE FROM T_JIKEN WHERE F_CODE=?"), code - 2)) return 2;
            out << "deleted " << code - 2 << Qt::endl;
        }
    }
    // The exit code tells the parent how far the trial got: 1 when the file could not be opened or
    // set up, 2 when a change could not be committed within its attempts, 0 when the output lists
    // the whole run.
    return 0;
});

// Creation runs in a child process because the test makes it crash midway, which would otherwise
// end the test program itself.
const TestChildRegistration creator("create-case-database", [](const QStringList &arguments) {
    return CreateCaseDatabase(arguments.value(0)) ? 0 : 1;
});

// The same arrangement for compaction: the crash during a rescue must take down only the child,
// leaving the parent to look at the files.
const TestChildRegistration compactor("compact", [](const QStringList &arguments) {
    return CompactDatabase(arguments.value(0)) ? 0 : 1;
});

// googletest builds a new fixture object for each test, so folder and messages start fresh. The
// message sink is shared by the whole process and holds a pointer to this object, which is why it
// is set and cleared around each test.
class DatabaseSafety : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageSink([this](const UserMessage &message) { messages.append(message); });
    }
    void TearDown() override {
        // Both handlers must go before the next test. The sink refers to this fixture, and the
        // question answerer may refer to local variables of a test body that has already returned.
        SetMessageSink(nullptr);
        SetQuestionAnswerer(nullptr);
    }

    QString casePath() const { return folder.file(QStringLiteral("QvHyoka.mdb")); }

    // A case database whose properties and factor rows fill many pages, with room to compact.
    void makeFilledCaseDatabase(int properties = 3000) {
        // ASSERT_ macros leave the function with a plain return, so this helper has to return
        // void.
        ASSERT_TRUE(CreateCaseDatabase(folder.path()));
        DatabasePtr db;
        ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
        // Integer division spreads the properties: row 25 gets F_LINK_CODE 25/10+1 = 3 and
        // F_GROUP_CODE 25/5+1 = 6. 150 random bytes in hex make 300 characters, so a page of 4096
        // holds at most 13 rows and 3000 rows need more than 200 leaf pages. arg() fills both
        // places marked %1, while T_JIKEN gets 500 rows whatever the parameter.
        ASSERT_TRUE(db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
            "INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_TOKKI) "
            "SELECT i, i / 10 + 1, i / 5 + 1, i, hex(randomblob(150)) FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
            "INSERT INTO T_KOBETU (F_CODE, F_LINK_CODE) SELECT i, i FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<500) "
            "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NO) SELECT i, 'x' || i, i FROM n;")
                                 .arg(properties)));
        CloseDatabase(db, false);
    }

    // Leaf pages of a table, and the rows they hold.
    QList<QPair<int, int>> leavesOf(const QString &table) {
        // The pages are read over a connection of its own, closed again before returning, so that
        // the caller can then overwrite the file with nothing holding it open.
        DatabasePtr db;
        EXPECT_TRUE(OpenDatabaseFile(db, casePath(), false));
        QList<QPair<int, int>> leaves;
        // dbstat is SQLite's virtual table with a row for each page. On a leaf of a table ncell is
        // the number of rows, which later gives the exact loss when that page is destroyed. Pages
        // of an index carry the index's name and are not matched here.
        SqliteStatement query = db->prepare(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name=? AND pagetype='leaf' ORDER BY pageno"));
        query.bind(table);
        while (query.step()) leaves.append({int(query.integer(0)), int(query.integer(1))});
        CloseDatabase(db, false);
        return leaves;
    }

    // Damages the file in place and returns the damaged content, so that a test can compare it
    // byte for byte with what is kept afterwards. The database must be closed when this is called.
    QByteArray overwritePages(const QList<int> &pages) {
        QByteArray bytes = folder.readFile(QStringLiteral("QvHyoka.mdb"));
        // SQLite counts pages from 1, so page 3 starts at byte 8192. Exactly 4096 bytes are
        // exchanged for 4096, which keeps the file size and the position of the other pages. 0xAB
        // is no valid page type, so the page can't be taken for an empty leaf.
        for (int page : pages) bytes.replace((page - 1) * 4096, 4096, QByteArray(4096, '\xAB'));
        folder.writeFile(QStringLiteral("QvHyoka.mdb"), bytes);
        return bytes;
    }

    TestAppFolder folder;
    QList<UserMessage> messages;
};

// A compaction replaces the file by a compacted copy. A commit falling between the copying and the
// replacing would vanish with the old file, and a deletion would be undone. The writer runs
// against repeated compactions to hit that gap.
TEST_F(DatabaseSafety, CompactionNeverLosesWhatAnotherProgramCommitted) {
    makeFilledCaseDatabase(300);
    std::unique_ptr<QProcess> second = StartTestChild(QStringLiteral("writer"), {casePath(), QStringLiteral("200")});
    int compactions = 0;
    while (second->state() != QProcess::NotRunning) {
        // A compaction may fail while the writer holds the file. That is allowed and simply not
        // counted.
        if (CompactDatabase(casePath())) ++compactions;
        // Besides pacing the loop, this wait lets QProcess notice that the child has ended. No
        // event loop runs here, so without it state() would stay at running and the loop would not
        // end.
        second->waitForFinished(10);
    }
    ASSERT_EQ(second->exitCode(), 0);
    // Without a single successful compaction during the writing, the comparison below would prove
    // nothing.
    EXPECT_GT(compactions, 0);

    QSet<qlonglong> added, deleted;
    for (const QByteArray &line : second->readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        // The piece after the last line break is empty and splits into one word, so it is skipped
        // here.
        if (words.size() != 2) continue;
        (words[0] == "added" ? added : deleted).insert(words[1].toLongLong());
    }
    // A deleted case stays in the added set as well. The loop below can thus check both directions
    // over one set: 100003 is in both and must be absent, 100004 is only in added and must be
    // present.
    ASSERT_EQ(added.size(), 200);
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    const QSet<qlonglong> present = codesOf(*db, QStringLiteral("T_JIKEN"));
    for (qlonglong code : added)
        EXPECT_EQ(present.contains(code), !deleted.contains(code)) << "case " << code << (deleted.contains(code) ? " came back" : " was lost");
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 300);
}

TEST_F(DatabaseSafety, ARescueReadsEveryRowPastTheDamagedPagesAndKeepsTheOriginal) {
    makeFilledCaseDatabase();
    const QList<QPair<int, int>> leaves = leavesOf(QStringLiteral("T_BUKKEN"));
    // More than 40 leaves make the twenty chosen indexes differ: with at least 41 the step is
    // 40/19, a little over two. A page picked twice would have its rows counted twice in lostRows.
    ASSERT_GT(leaves.size(), 40);
    // Twenty pages spread over the table, the first and last among them.
    QList<int> damaged;
    int lostRows = 0;
    for (int i = 0; i < 20; ++i) {
        // Multiplying before dividing reaches both ends. With 231 leaves i=0 gives 0, i=1 gives
        // 230/19 = 12 and i=19 gives 230, the last.
        const QPair<int, int> leaf = leaves.at(i * (leaves.size() - 1) / 19);
        damaged.append(leaf.first);
        lostRows += leaf.second;
    }
    const QByteArray damagedBytes = overwritePages(damaged);

    // DamagedFiles::Replace goes ahead without a question, so no answerer is needed here.
    const CompactionResult result = CompactDatabaseFile(casePath(), DamagedFiles::Replace);
    ASSERT_EQ(result.outcome, CompactionResult::Outcome::Rescued) << result.note.toStdString();
    EXPECT_TRUE(result.rowsAtRisk());
    // The kept file must equal the damaged one to the byte: a later attempt at recovering more
    // rows depends on an unchanged original.
    EXPECT_EQ(folder.readFile(FileNameOf(result.keptOriginal)), damagedBytes);
    EXPECT_EQ(FileNameOf(result.keptOriginal), QStringLiteral("QvHyoka.mdb.damaged000"));
    ASSERT_EQ(result.rescue.tables.size(), 9);
    for (const TableRescue &table : result.rescue.tables) {
        SCOPED_TRACE(table.table.toStdString());
        // The property index names every row, so the loss is counted exactly.
        EXPECT_EQ(table.unreadRanges, 0);
        if (table.table == QLatin1String("T_BUKKEN")) {
            // Saved and unreadable rows together must make up the 3000 that were written. The
            // other tables lost no page and must report no loss.
            EXPECT_EQ(table.saved, 3000 - lostRows);
            EXPECT_EQ(table.unreadable, lostRows);
        } else {
            EXPECT_EQ(table.unreadable, 0);
        }
    }
    // The saved count is expected with a thousands separator, the lost one without. Twenty leaves
    // of at most 13 rows lose 260 at the most, so the second number stays below the point where a
    // separator would appear.
    EXPECT_TRUE(result.rescue.TableLines().contains(QStringLiteral("T_BUKKEN: %1 行を読み出し、%2 行は読めませんでした")
                                                       .arg(FormatNumber(3000 - lostRows, QStringLiteral("#,###")))
                                                       .arg(lostRows)));

    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    // The report is checked against the rescued file itself, since a correct count in the report
    // doesn't show that the rows were written.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 3000 - lostRows);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_KOBETU")), 3000);
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 500);
    // integrity_check gives the single row "ok" when it finds nothing wrong, otherwise a row for
    // each problem, so the first row decides.
    SqliteStatement integrity = db->prepare(QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(integrity.step());
    EXPECT_EQ(integrity.text(0), QStringLiteral("ok"));
    EXPECT_TRUE(db->indexExists(QStringLiteral("T_BUKKEN_SecondKey")));
}

TEST_F(DatabaseSafety, ATruncatedFileIsRescuedAsFarAsItGoes) {
    makeFilledCaseDatabase();
    QByteArray bytes = folder.readFile(QStringLiteral("QvHyoka.mdb"));
    // Half the size is rounded down to a whole page, so that the file ends on a page boundary: 245
    // pages are 1003520 bytes, half is 501760, and the cut falls at 122 pages or 499712 bytes.
    bytes.truncate(bytes.size() / 2 / 4096 * 4096);
    folder.writeFile(QStringLiteral("QvHyoka.mdb"), bytes);

    const CompactionResult result = CompactDatabaseFile(casePath(), DamagedFiles::Replace);
    ASSERT_EQ(result.outcome, CompactionResult::Outcome::Rescued) << result.note.toStdString();
    EXPECT_TRUE(result.rowsAtRisk());
    qlonglong saved = 0;
    for (const TableRescue &table : result.rescue.tables)
        if (table.table == QLatin1String("T_BUKKEN")) saved = table.saved;
    // How many rows lie in the first half depends on how the pages were laid out, so only a range
    // is expected here. The exact figure is then compared between report and file.
    EXPECT_GT(saved, 1000);
    EXPECT_LT(saved, 3000);
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), saved);
}

TEST_F(DatabaseSafety, TheAutomaticRescueAsksBeforeReplacingAndChangesNothingOnNo) {
    makeFilledCaseDatabase();
    const QList<QPair<int, int>> leaves = leavesOf(QStringLiteral("T_BUKKEN"));
    const QByteArray damagedBytes = overwritePages({leaves.at(leaves.size() / 2).first});
    QStringList questions;
    bool answer = false;
    // The answer is captured by reference, so setting it to true further down changes the reply
    // without installing a new answerer.
    SetQuestionAnswerer([&](const QString &text) {
        questions.append(text);
        return answer;
    });

    // The damage shows at the eleventh counted closing, when the file is compacted.
    WriteIniValue(QStringLiteral("RepairCompact"), QStringLiteral("QvHyoka.mdb"), CompactionCounterFile(casePath()), QStringLiteral("10"));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    CloseDatabase(db, true);
    ASSERT_EQ(questions.size(), 1);
    // One lost leaf costs at most 13 of the 3000 rows, so the saved count lies between 2,987 and
    // 2,999 and begins with 2,9 whichever it is.
    EXPECT_TRUE(questions.first().contains(QStringLiteral("T_BUKKEN: 2,9"))) << questions.first().toStdString();
    EXPECT_TRUE(questions.first().contains(QStringLiteral("QvHyoka.mdb.damaged000")));
    // After a no, the damaged file must be untouched, with neither a kept original nor a rescue
    // file beside it.
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.mdb")), damagedBytes);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("QvHyoka.mdb.damaged000"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("QvHyoka.mdb.rescue"))));

    answer = true;
    const CompactionResult result = CompactDatabaseFile(casePath(), DamagedFiles::AskBeforeReplacing);
    EXPECT_EQ(result.outcome, CompactionResult::Outcome::Rescued);
    // The refused run used up no number, so the original is kept under 000 this time too.
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.mdb.damaged000")), damagedBytes);
}

TEST_F(DatabaseSafety, ACrashWhileRescuingLeavesTheFileInPlace) {
    makeFilledCaseDatabase();
    const QList<QPair<int, int>> leaves = leavesOf(QStringLiteral("T_BUKKEN"));
    const QByteArray damagedBytes = overwritePages({leaves.at(3).first});
    QProcess::ExitStatus status;
    // The child must die at the point named here instead of returning, which the exit status
    // confirms. A normal exit would mean that the crash was not tried at all.
    RunTestChild(QStringLiteral("compact"), {casePath()}, QStringLiteral("rescue:original-kept"), nullptr, &status);
    EXPECT_EQ(status, QProcess::CrashExit);
    // The database must still be found under its own name at this moment, damaged but complete, or
    // the next start would see a missing file.
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.mdb")), damagedBytes);

    // The next opening clears what the crash left and the repair runs again from the start.
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    CloseDatabase(db, false);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("QvHyoka.mdb.rescue"))));
    EXPECT_TRUE(CompactDatabase(casePath()));
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    // Only the rows of the one destroyed leaf are missing, so the interrupted attempt cost nothing
    // beyond the first damage.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), 3000 - leaves.at(3).second);
}

TEST_F(DatabaseSafety, AFileIsCreatedCompleteOrNotAtAll) {
    QProcess::ExitStatus status;
    RunTestChild(QStringLiteral("create-case-database"), {folder.path()}, QStringLiteral("create:filled"), nullptr, &status);
    EXPECT_EQ(status, QProcess::CrashExit);
    // A half-made file under the final name would be taken for a database at the next start, so
    // the name must not exist before creation has finished.
    EXPECT_FALSE(QFile::exists(casePath()));

    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, true));
    EXPECT_EQ(db->tableNames().size(), 9);
    // The aborted creation needs no word to the user: the next opening simply creates the
    // database, and the leftover .new file is gone afterwards.
    EXPECT_TRUE(messages.isEmpty());
    CloseDatabase(db, false);
    EXPECT_FALSE(QFile::exists(casePath() + QStringLiteral(".new")));
}

// SQLite opens a file of zero length, or one with a header and no tables, without an error. The
// opening by kind must therefore look for the tables itself.
TEST_F(DatabaseSafety, AnEmptyOrTablelessFileIsRepairedNotTakenAsADatabase) {
    struct Case {
        const char *file;
        QString kind;
        QByteArray content;
        int tables;
    };
    QByteArray tableless;
    {
        DatabasePtr db = SqliteDatabase::open(folder.file(QStringLiteral("scratch.db")), SqliteDatabase::Mode::Create);
        // SQLite writes nothing into a new file until something changes. Setting user_version
        // forces the header out and yields a valid database without a table. The block ends the
        // connection before the file is read.
        ASSERT_TRUE(db->exec(QStringLiteral("PRAGMA user_version=1")));
    }
    tableless = folder.readFile(QStringLiteral("scratch.db"));
    const Case cases[] = {
        {"QvHyoka.mdb", DatabaseKind::kCase, QByteArray(), 9},
        {"Options.mdb", DatabaseKind::kOptions, tableless, 2},
        {"frmFile.mdb", DatabaseKind::kTitle, tableless, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        folder.writeFile(QString::fromLatin1(c.file), c.content);
        DatabasePtr db;
        // Creation is not allowed here, yet the opening must succeed: an existing empty file is
        // filled, which counts as a repair and not as creating one.
        ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), c.kind, false));
        EXPECT_EQ(db->tableNames().size(), c.tables);
        // The messages were cleared for this file, so exactly one belongs to it. A silent repair
        // would hide from the user that the data is gone.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().text.contains(QStringLiteral("空のファイルでした")));
        CloseDatabase(db, false);
    }

    // A table lost from a file is made again, and the user told.
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE T_SIKITI")));
    CloseDatabase(db, false);
    messages.clear();
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    EXPECT_TRUE(db->tableExists(QStringLiteral("T_SIKITI")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().text.contains(QStringLiteral("T_SIKITI")));
}

TEST_F(DatabaseSafety, AnEmptyCatalogueNoLongerStopsFolderCreation) {
    // The folder settings are shared by the process, so they are pointed at the test's folder
    // before DataFolders::Create runs.
    Folders().appFolder = folder.path();
    folder.writeFile(QStringLiteral("Dat/frmFile.mdb"), QByteArray());
    QString error;
    ASSERT_TRUE(DataFolders::Create(3, &error)) << error.toStdString();
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.file(QStringLiteral("Dat/")), DatabaseKind::kTitle, false));
    // One row shows that the empty catalogue was repaired first and the new folder then entered in
    // it.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_TITLE")), 1);
}

// With the main file missing, such a copy may be the only one holding the data. A new empty
// database would hide that, so opening fails even with creation allowed, and the message names the
// copy.
TEST_F(DatabaseSafety, AMissingFileWithRecoveryCopiesBesideItIsNotCreatedAnew) {
    for (const char *copy : {"QvHyoka.mdb.rescue", "QvHyoka.mdb.damaged000", "QvHyoka.000"}) {
        SCOPED_TRACE(copy);
        ASSERT_TRUE(CreateCaseDatabase(folder.path()));
        ASSERT_TRUE(QFile::rename(casePath(), folder.file(QString::fromLatin1(copy))));
        messages.clear();
        DatabasePtr db;
        EXPECT_FALSE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, true));
        EXPECT_FALSE(QFile::exists(casePath()));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages.first().text.contains(QString::fromLatin1(copy)));
        // Removed so that the next round finds only its own copy. Otherwise the message might name
        // this one.
        QFile::remove(folder.file(QString::fromLatin1(copy)));
    }
}

// The counterpart to the missing file: here the database itself is in place, so the same names are
// mere leftovers and may go.
TEST_F(DatabaseSafety, WhatAnUnfinishedRunLeftIsClearedAtTheNextOpening) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    for (const char *leftover : {"QvHyoka.mdb.new", "QvHyoka.mdb.rescue", "QvHyoka.000"})
        ASSERT_TRUE(QFile::copy(casePath(), folder.file(QString::fromLatin1(leftover))));
    folder.writeFile(QStringLiteral("QvHyoka.mdb.new-journal"), "half");
    // QvHyoka.000 is a copy of a database and is cleared, while this file has a name of the same
    // pattern but foreign content and must stay. The name alone doesn't decide.
    folder.writeFile(QStringLiteral("QvHyoka.001"), "someone else's");
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    for (const char *leftover : {"QvHyoka.mdb.new", "QvHyoka.mdb.new-journal", "QvHyoka.mdb.rescue", "QvHyoka.000"})
        EXPECT_FALSE(QFile::exists(folder.file(QString::fromLatin1(leftover)))) << leftover;
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.001")), QByteArray("someone else's"));
}

}  // namespace

/*
 * Checks the life of the database files through their public calls: opening by kind with or
 * without creation, upgrading an older file by its version stamp, counted closings that lead to
 * compaction, and the repair of damaged files. Tests that change a file first open it with
 * OpenDatabaseFile, alter its contents or stamp and close it, then go through OpenDatabaseByKind,
 * where the upgrade runs. Results are read back by SQL or from the raw bytes, and messages to the
 * user are collected in the fixture, so that silence can be checked as well.
 */
#include "data/MduDBCom.h"
#include "data/ProgramVersion.h"
#include "data/RepairCompact.h"
#include "data/TableClasses.h"
#include "foundation/IniRoutines.h"
#include "foundation/MessageSink.h"
#include "support/TestAppFolder.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The sink installed in SetUp appends to this object's list and has to be removed in TearDown,
// before the object is destroyed. Messages pile up over a whole test, so an expected count covers
// everything since its start.
class DatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageSink([this](const UserMessage &message) { messages.append(message); });
    }
    void TearDown() override { SetMessageSink(nullptr); }

    QString casePath() const { return folder.file(QStringLiteral("QvHyoka.mdb")); }
    // Without a row the result is -1, which keeps a missing row apart from a stored 0.
    qlonglong scalar(SqliteDatabase &db, const QString &sql) {
        SqliteStatement query = db.prepare(sql);
        return query.step() ? query.integer(0) : -1;
    }
    // Turns the stored stamp into the same key form as ProgramVersion::Running(), so that both can
    // be compared directly. An empty text means that the row with F_CODE 1 is missing.
    QString versionKey(SqliteDatabase &db) {
        SqliteStatement query = db.prepare(QStringLiteral("SELECT F_MAJOR, F_MINOR, F_REVISION FROM T_VER WHERE F_CODE=1"));
        if (!query.step()) return QString();
        return ProgramVersion{int(query.integer(0)), int(query.integer(1)), int(query.integer(2))}.key();
    }
    // Makes a file look as if an older program had written it, without changing its tables.
    // Successive binds fill the placeholders from left to right, so major, minor and revision must
    // keep this order.
    void stamp(SqliteDatabase &db, int major, int minor, int revision) {
        SqliteStatement update = db.prepare(QStringLiteral("UPDATE T_VER SET F_MAJOR=?, F_MINOR=?, F_REVISION=?"));
        update.bind(major).bind(minor).bind(revision);
        ASSERT_TRUE(update.exec());
    }

    TestAppFolder folder;
    QList<UserMessage> messages;
};

TEST_F(DatabaseFiles, OpeningByKindCreatesOnlyWhenAllowed) {
    DatabasePtr db;
    EXPECT_FALSE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    EXPECT_FALSE(QFile::exists(casePath()));
    // Permission to create isn't enough: this kind, an empty folder and an unknown kind are
    // refused all the same. None of the refusals may show a message, as the empty list at the end
    // confirms.
    EXPECT_FALSE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kOtherMaster, true));
    EXPECT_FALSE(OpenDatabaseByKind(db, QString(), DatabaseKind::kCase, true));
    EXPECT_FALSE(OpenDatabaseByKind(db, folder.path(), QStringLiteral("X"), true));

    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, true));
    // Lists are compared element by element, so the order of the tables counts too, not only their
    // names.
    EXPECT_EQ(db->tableNames(), (QStringList{"T_JIKEN", "T_BAIKYAKU", "T_BUKKEN", "T_KOBETU", "T_KENTIKU", "T_SHUEKI",
                                             "T_HYOJUN", "T_SIKITI", "T_VER"}));
    EXPECT_TRUE(db->indexExists(QStringLiteral("T_SIKITI_F_LINK_CODE")));
    EXPECT_TRUE(db->indexExists(QStringLiteral("T_BUKKEN_SecondKey")));
    // A new file carries the running version from the start, so its next opening finds no upgrade
    // step to do.
    EXPECT_EQ(versionKey(*db), ProgramVersion::Running().key());
    CloseDatabase(db, true);

    for (const QString &kind : {DatabaseKind::kTitle, DatabaseKind::kOptions}) {
        ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), kind, true));
        EXPECT_EQ(db->tableNames().size(), 2);
        CloseDatabase(db, true);
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DatabaseFiles, AnOldCaseDatabaseIsUpgradedOnceAndOrphansRehomed) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    stamp(*db, 1, 0, 8);
    // Case 1 has two groups, code 10 with F_GROUP 2 and code 11 with F_GROUP 1. Property 1 points
    // to the absent group 99, property 2 to the existing 10, and property 3 belongs to case 2,
    // which has no groups. Dropping F_OLD_CODE gives the upgrade a column to restore.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (10, 1, 2), (11, 1, 1);"
        "INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_HYOJUN_KAKAKU, F_TISEKI_CALC) VALUES "
        "(1, 1, 99, 5000, 12.5), (2, 1, 10, 0, 0), (3, 2, 77, 0, 0);"
        "ALTER TABLE T_SHUEKI DROP COLUMN F_OLD_CODE;")));
    CloseDatabase(db, false);

    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    EXPECT_EQ(versionKey(*db), ProgramVersion::Running().key());
    // The first group is the one with the lowest F_GROUP, which is code 11, and not the one with
    // the lowest code, 10.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_GROUP_CODE FROM T_BUKKEN WHERE F_CODE=1")), 11);  // first group of case 1
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_GROUP_CODE FROM T_BUKKEN WHERE F_CODE=2")), 10);
    // With no group to choose, the property gets 2, the same as its F_LINK_CODE.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_GROUP_CODE FROM T_BUKKEN WHERE F_CODE=3")), 2);   // a case without groups
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_HYOJUN_KAKAKU_TIDAI FROM T_BUKKEN WHERE F_CODE=1")), 5000);
    EXPECT_TRUE(db->hasColumn(QStringLiteral("T_SHUEKI"), QStringLiteral("F_OLD_CODE")));

    // Opened again, no step runs: the values set by hand stay.
    ASSERT_TRUE(db->exec(QStringLiteral("UPDATE T_BUKKEN SET F_HYOJUN_KAKAKU_TIDAI=1 WHERE F_CODE=1")));
    CloseDatabase(db, false);
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_HYOJUN_KAKAKU_TIDAI FROM T_BUKKEN WHERE F_CODE=1")), 1);
    EXPECT_TRUE(messages.isEmpty());
}

// For a case database a failed step stops the stamping. The old version stays in the file, and
// that alone makes the next opening try again.
TEST_F(DatabaseFiles, AFailedUpgradeStepLeavesTheFileAsItWasAndUnstamped) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    stamp(*db, 1, 0, 8);
    // The trigger aborts the update that fills F_HYOJUN_KAKAKU_TIDAI, which makes the step fail at
    // a known place with a known text.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_HYOJUN_KAKAKU) VALUES (1, 1, 1, 5000);"
        "CREATE TRIGGER refuse BEFORE UPDATE OF F_HYOJUN_KAKAKU_TIDAI ON T_BUKKEN BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    CloseDatabase(db, false);

    // The opening itself still succeeds: the user can work with the file although its upgrade is
    // pending.
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    EXPECT_EQ(versionKey(*db), (ProgramVersion{1, 0, 8}.key()));
    // Still 0 and not 5000, so nothing of the refused step remained in the table.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_HYOJUN_KAKAKU_TIDAI FROM T_BUKKEN")), 0);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().error.description.contains(QStringLiteral("refused")));

    // Once the cause is gone, the next opening finishes the job.
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TRIGGER refuse")));
    CloseDatabase(db, false);
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    EXPECT_EQ(versionKey(*db), ProgramVersion::Running().key());
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_HYOJUN_KAKAKU_TIDAI FROM T_BUKKEN")), 5000);
}

// The catalogue follows another rule than the case database: a failing statement is shown to the
// user, the remaining ones still run, and the file is stamped, so the failed one is not tried
// again.
TEST_F(DatabaseFiles, AnOldCatalogueGoesOnPastAFailedStatementAndIsStamped) {
    ASSERT_TRUE(CreateTitleDatabase(folder.path()));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, folder.file(QStringLiteral("frmFile.mdb")), false));
    stamp(*db, 1, 0, 5);
    // The upgrade meets two things here: a missing column that it can restore and an update of
    // F_SIKU_CODE that the trigger refuses. This shows that one failure doesn't prevent the other
    // work.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE, F_SIKU_CODE) VALUES (1, 3, '三', 7);"
        "ALTER TABLE T_TITLE DROP COLUMN F_SIKU;"
        "CREATE TRIGGER refuse BEFORE UPDATE OF F_SIKU_CODE ON T_TITLE BEGIN SELECT RAISE(ABORT, 'refused'); END;")));
    CloseDatabase(db, false);

    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kTitle, false));
    // The column came back, the refused statement was shown, and the stamp followed it.
    EXPECT_TRUE(db->columnsOf(QStringLiteral("T_TITLE")).contains(QStringLiteral("F_SIKU")));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().kind, MessageKind::Error);
    EXPECT_TRUE(messages.first().error.description.contains(QStringLiteral("refused")))
        << messages.first().error.description.toStdString();
    // The 7 from the insert is still there because the refused update left the row alone.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT F_SIKU_CODE FROM T_TITLE WHERE F_ROW=3")), 7);
    EXPECT_EQ(versionKey(*db), ProgramVersion::Running().key());
}

TEST_F(DatabaseFiles, WithoutAVersionTableTheFileCountsAsCurrent) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    ASSERT_TRUE(db->exec(QStringLiteral("DROP TABLE T_VER; ALTER TABLE T_JIKEN DROP COLUMN F_INPUT_CHK;")));
    // Even version 9999 counts as reached when no version can be read, and likewise without a
    // database. An unknown version therefore leads to no upgrade.
    EXPECT_TRUE(IsVersionAtLeast(db.get(), 9999, 0, 0));
    EXPECT_TRUE(IsVersionAtLeast(nullptr, 9999, 0, 0));
    CloseDatabase(db, false);
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    db->schemaChanged();
    // The column dropped above is still missing, the sign that no upgrade step ran on the file.
    EXPECT_FALSE(db->hasColumn(QStringLiteral("T_JIKEN"), QStringLiteral("F_INPUT_CHK")));
}

TEST_F(DatabaseFiles, TheEleventhCountedCloseCompacts) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));  // creation closes once, counted
    const QString counterFile = folder.file(QStringLiteral("QvSystem.ini"));
    // Reads the ini file anew at each call, so the value is the one stored after the latest
    // closing.
    auto counter = [&] { return ReadIniValue(QStringLiteral("RepairCompact"), QStringLiteral("QvHyoka.mdb"), counterFile, QString()); };
    EXPECT_EQ(counter(), QStringLiteral("1"));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    // Twenty thousand rows of 100 random bytes add about 2 MB. Deleting them only marks their
    // pages as free and SQLite keeps the file at its size, so a smaller file later can come only
    // from compaction.
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE filler (x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<20000) "
                                        "INSERT INTO filler SELECT randomblob(100) FROM n; DELETE FROM filler;")));
    const qint64 bloated = QFile(casePath()).size();
    // Creation was the first counted closing, so these nine bring the count to ten. Each pass
    // opens the file again, which leaves it open for the eleventh.
    for (int close = 2; close <= 10; ++close) {
        CloseDatabase(db, true);
        ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    }
    EXPECT_EQ(counter(), QStringLiteral("10"));
    // At ten the size is unchanged: reaching the number doesn't compact yet, the next closing
    // does.
    EXPECT_EQ(QFile(casePath()).size(), bloated);
    CloseDatabase(db, true);
    // The count starts over at 1 and not at 0 once the file has been compacted.
    EXPECT_EQ(counter(), QStringLiteral("1"));
    EXPECT_LT(QFile(casePath()).size(), bloated / 4);
    ASSERT_TRUE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, false));
    // Nine tables of the case database and the filler table: compaction carries over a table that
    // the program doesn't know.
    EXPECT_EQ(db->tableNames().size(), 10);
}

// Compaction needs the file to itself. While another connection is open it must give up and report
// false, and succeed once that connection is gone.
TEST_F(DatabaseFiles, CompactionLeavesAHeldFileForLaterAndAStrangersCopyAlone) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    // Takes the first numbered name beside the database, so that compaction has to manage without
    // overwriting it.
    folder.writeFile(QStringLiteral("QvHyoka.000"), "someone else's");
    DatabasePtr held;
    ASSERT_TRUE(OpenDatabaseFile(held, casePath(), false));
    EXPECT_FALSE(CompactDatabase(casePath()));
    held.reset();
    EXPECT_TRUE(CompactDatabase(casePath()));
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.000")), QByteArray("someone else's"));
    // The next number must not stay behind either once compaction is done.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("QvHyoka.001"))));
}

TEST_F(DatabaseFiles, ForeignFilesAreRefusedAndNeverOverwritten) {
    QByteArray jet(4096, '\0');
    // The length is given because the text contains zero bytes: four bytes and the 15 letters of
    // the name make 19. Without it the array would end at the first zero.
    jet.replace(0, 19, QByteArray("\x00\x01\x00\x00Standard Jet DB", 19));
    folder.writeFile(QStringLiteral("QvHyoka.mdb"), jet);
    DatabasePtr db;
    // Creation is allowed, but a file with foreign content is not a missing one and must not be
    // replaced by a new database.
    EXPECT_FALSE(OpenDatabaseByKind(db, folder.path(), DatabaseKind::kCase, true));
    EXPECT_FALSE(CompactDatabase(casePath()));
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.mdb")), jet);
    // One message for two attempts: the opening reports the foreign file, the compaction only
    // returns false.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first().error.number, 3343);
}

TEST_F(DatabaseFiles, ADamagedFileIsRescuedTableByTableAndKeptBeside) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    // The property rows are written last and take 400 characters each, about 1.2 MB in all. They
    // fill the greater part of the file, so its middle lies among them.
    ASSERT_TRUE(db->exec(QStringLiteral(
        "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN) VALUES (1, '東京');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
        "INSERT INTO T_BUKKEN (F_CODE, F_TOKKI) SELECT i, hex(randomblob(200)) FROM n;")));
    // Closes the connection before the raw bytes are read and exchanged.
    db.reset();
    QByteArray bytes = folder.readFile(QStringLiteral("QvHyoka.mdb"));
    const qsizetype middle = (bytes.size() / 2 / 4096) * 4096;  // a page of T_BUKKEN's rows
    bytes.replace(middle, 4096, QByteArray(4096, '\xAB'));
    folder.writeFile(QStringLiteral("QvHyoka.mdb"), bytes);

    // A rescue counts as a successful compaction, and the damaged original is kept beside it byte
    // for byte.
    EXPECT_TRUE(CompactDatabase(casePath()));
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.mdb.damaged000")), bytes);
    ASSERT_TRUE(OpenDatabaseFile(db, casePath(), false));
    // The damage hit only the property rows, so the single case must have survived, and all nine
    // tables must exist again.
    EXPECT_EQ(scalar(*db, QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), 1);
    EXPECT_EQ(db->tableNames().size(), 9);
}

TEST_F(DatabaseFiles, ADamagedSchemaIsReportedAndTheFileLeftAlone) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    QByteArray bytes = folder.readFile(QStringLiteral("QvHyoka.mdb"));
    // SQLite's file header takes the first 100 bytes, followed on page one by the root of the
    // schema table. Overwriting from byte 100 leaves the file recognisable as a database but its
    // list of tables unreadable, so no table can be found to rescue.
    bytes.replace(100, 8, QByteArray(8, '\xFF'));
    folder.writeFile(QStringLiteral("QvHyoka.mdb"), bytes);
    DatabasePtr db;
    EXPECT_FALSE(OpenDatabaseFile(db, casePath(), false));
    ASSERT_FALSE(messages.isEmpty());
    // The number differs from the 3343 of a foreign file: this one is known as a database, but
    // damaged.
    EXPECT_EQ(messages.first().error.number, 3049);
    EXPECT_EQ(folder.readFile(QStringLiteral("QvHyoka.mdb")), bytes);
}

TEST_F(DatabaseFiles, RepairAndCompactReportsEveryDatabaseFile) {
    ASSERT_TRUE(CreateCaseDatabase(folder.path()));
    ASSERT_TRUE(CreateOptionsDatabase(folder.path()));
    // A file that is no database lies in the same folder and must not appear in the report.
    folder.writeFile(QStringLiteral("notes.txt"), "x");
    const QString report = RepairCompact::Run(folder.path());
    EXPECT_TRUE(report.startsWith(folder.path() + QStringLiteral("\r\n修復と最適を実行しました。\r\n")));
    EXPECT_TRUE(report.contains(QStringLiteral("\r\n[Options.mdb] ")));
    EXPECT_TRUE(report.contains(QStringLiteral("\r\n[QvHyoka.mdb] ")));
    EXPECT_FALSE(report.contains(QStringLiteral("notes.txt")));
    // Each database line gives the size before and after the run, with commas allowed as thousands
    // separators. The sizes themselves are left open because they depend on the page layout.
    EXPECT_TRUE(report.contains(QRegularExpression(QStringLiteral("\\[QvHyoka.mdb\\] [0-9,]+Byte-->[0-9,]+Byte"))));
}

}  // namespace

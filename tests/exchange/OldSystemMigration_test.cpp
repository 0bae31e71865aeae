/*
 * Runs the conversion and migration code against throwaway folders and checks two things: that the
 * data arrives whole and that the source's bytes stay as they were. The first two tests start from
 * real Access files and are skipped when those are absent; the fixture-based ones build a small
 * old installation from SQLite files instead. Rows are compared through the same reader or through
 * plain SQL, and files through SHA-256 hashes taken before and after. The fixture takes its hashes
 * at the end of setup and compares them after each test, so a test that edits the old folder has
 * to take them again.
 */
#include "app/QuorvelCli.h"
#include "data/MduDBCom.h"
#include "exchange/DatabaseConverter.h"
#include "exchange/MigrationCommands.h"
#include "exchange/OldSystemMigration.h"
#include "exchange/SourceDatabase.h"
#include "foundation/FolderSettings.h"
#include "masters/MstDatabase.h"
#include "masters/clsMstInfo.h"
#include "support/TestAppFolder.h"

#include "AccessFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// An empty result means the file could not be opened; a real digest has 32 bytes. The file is fed
// to the hash as a device, so its contents need not be loaded by the caller.
QByteArray HashOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Every file under a folder with its hash: what the old system's folder holds before and after.
QMap<QString, QByteArray> HashesUnder(const QString &folder) {
    QMap<QString, QByteArray> hashes;
    // Hidden files are included so that a stray lock or work file would show up too. The map is
    // keyed by path, so an added, removed or renamed file makes two maps differ just as changed
    // bytes do. Folders themselves are not recorded.
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        hashes.insert(path, HashOf(path));
    }
    return hashes;
}

// Every row of every table, as SourceDatabase reads it.
using Tables = QMap<QString, QList<QVariantList>>;
// A failed read is reported with EXPECT, so the remaining tables are still read and the caller
// gets what was collected. When columns is given, it receives the column names in the same order
// as the values in each row.
Tables ReadEverything(const SourceDatabase &db, QMap<QString, QStringList> *columns = nullptr) {
    Tables tables;
    for (const QString &table : db.TableNames()) {
        const QStringList names = db.ColumnNames(table);
        if (columns) columns->insert(table, names);
        // Indexing creates the entry at once, so a table without rows still appears among the keys
        // and its loss in a conversion would be noticed.
        QList<QVariantList> &rows = tables[table];
        ErrorInfo error;
        EXPECT_TRUE(db.ReadRows(table, names, std::nullopt, [&](const QVariantList &row) { rows.append(row); return true; }, &error))
            << error.description.toStdString();
    }
    return tables;
}

// Same type and same value; doubles bit for bit.
bool Exact(const QVariant &a, const QVariant &b) {
    // Two nulls match whatever their types, and a null does not match a value. This has to come
    // first, because a null's type may differ between the two files without any data being lost.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // QVariant's own comparison converts between numeric types, so an integer 1 would equal a
    // double 1.0. Checking the type first makes such a change count as a difference.
    if (a.typeId() != b.typeId()) return false;
    if (a.typeId() == QMetaType::Double) {
        const double x = a.toDouble(), y = b.toDouble();
        // Comparing the bytes tells 0.0 from -0.0, which == treats as equal, and lets a NaN match
        // an identical NaN.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

// Gives each row as text, so numbers are compared in their printed form. A file that does not open
// gives an empty list, which fails against any expectation that has rows. Opening read-only
// matters because some of the queried files are hashed again afterwards.
QList<QStringList> Query(const QString &file, const QString &sql) {
    QList<QStringList> result;
    DatabasePtr db = SqliteDatabase::open(file, SqliteDatabase::Mode::ReadOnly);
    if (!db) return result;
    // Declared after db, so the statement is destroyed before the connection it was prepared on.
    SqliteStatement query = db->prepare(sql);
    while (query.step()) {
        QStringList row;
        for (int i = 0; i < query.columnCount(); ++i) row.append(query.text(i));
        result.append(row);
    }
    return result;
}

// False covers both a failed open and failed SQL. The text may hold several statements separated
// by semicolons, as the fixture's setup does. The connection is local, so callers can rename the
// file next.
bool Exec(const QString &file, const QString &sql) {
    DatabasePtr db = SqliteDatabase::open(file, SqliteDatabase::Mode::ReadWrite);
    return db && db->exec(sql);
}

}  // namespace

// The predecessor's Access files come through whole: every table, column and value as the
// reader of foreign databases reads it from the source, and the source's bytes untouched.
TEST(DatabaseConverterTest, AccessFilesComeThroughWithEveryValueExact) {
    const QString fixtures = AccessFixtureFolder();
    if (fixtures.isEmpty()) GTEST_SKIP() << "the Access fixtures are not beside the project";
    const struct {
        const char *file;
        const char *table;
        const char *text;  // a text the file holds
    } cases[] = {
        {"testV1997.mdb", "Table1", nullptr},
        {"testV2000.mdb", "Table1", nullptr},
        {"testUnicodeCompV2003.mdb", "Table", "漢字仮名交じり文"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(QFile::copy(QDir(fixtures).filePath(QString::fromLatin1(c.file)), copy));
        // QFile::copy carries the fixture's permissions over. Making the copy writable means the
        // hash check at the end has something to prove: the converter could have changed the file.
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QByteArray before = HashOf(copy);

        const QString converted = dir.filePath(QStringLiteral("converted.mdb"));
        QString error;
        ASSERT_TRUE(DatabaseConverter::ConvertFile(copy, QString(), converted, &error)) << error.toStdString();

        // Both files go through the same reader, so a difference in type or value comes from the
        // conversion and not from two ways of reading.
        std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(copy);
        std::unique_ptr<SourceDatabase> result = SourceDatabase::Open(converted);
        ASSERT_TRUE(source && result);
        QMap<QString, QStringList> sourceColumns, resultColumns;
        const Tables expected = ReadEverything(*source, &sourceColumns);
        const Tables got = ReadEverything(*result, &resultColumns);
        ASSERT_TRUE(expected.contains(QString::fromLatin1(c.table)));
        // The loop below looks tables up by the source's names, so the two sets must match first.
        // QMap keys are sorted, so the order in which each file lists its tables plays no part.
        ASSERT_EQ(got.keys(), expected.keys());
        EXPECT_EQ(resultColumns, sourceColumns);
        // Guards against a comparison that passes because there was little to compare: the types
        // met in the source are collected, and the expected ones are required after the loop.
        QSet<int> typesSeen;
        // Starts out true when the case names no text, so the final check then passes by itself.
        bool textFound = c.text == nullptr;
        for (auto table = expected.cbegin(); table != expected.cend(); ++table) {
            const QList<QVariantList> &rows = got.value(table.key());
            // Stops here on a mismatch, because the source's rows are indexed with the converted
            // table's row numbers and extra rows would run past the end.
            ASSERT_EQ(rows.size(), table->size()) << table.key().toStdString();
            for (int r = 0; r < rows.size(); ++r)
                for (int col = 0; col < rows[r].size(); ++col) {
                    const QVariant &want = table->at(r).at(col);
                    EXPECT_TRUE(Exact(rows[r][col], want)) << table.key().toStdString() << " row " << r << " column "
                        << sourceColumns.value(table.key()).at(col).toStdString() << ": " << rows[r][col].toString().toStdString()
                        << " != " << want.toString().toStdString();
                    typesSeen.insert(want.typeId());
                    // The literal holds UTF-8 bytes, so fromUtf8 is needed here, while the plain
                    // ASCII file and table names can go through fromLatin1.
                    if (c.text && want.toString().contains(QString::fromUtf8(c.text))) textFound = true;
                }
        }
        EXPECT_TRUE(typesSeen.contains(QMetaType::QString));
        if (!c.text) {
            EXPECT_TRUE(typesSeen.contains(QMetaType::Double) && typesSeen.contains(QMetaType::LongLong));
        }
        EXPECT_TRUE(textFound);
        EXPECT_EQ(HashOf(copy), before);
    }
}

// An old data folder whose case database is an Access file: the folder taken over opens here as
// a case database, with the old tables' rows beside ours. Copied as bytes it would not open.
TEST(DatabaseConverterTest, AnAccessCaseDatabaseIsConvertedNotCopied) {
    const QString fixtures = AccessFixtureFolder();
    if (fixtures.isEmpty()) GTEST_SKIP() << "the Access fixtures are not beside the project";
    TestAppFolder app;
    // The trailing slash is needed, as file names are appended to the folder directly.
    const QString old = app.file(QStringLiteral("old/Dat/0003/"));
    ASSERT_TRUE(QDir().mkpath(old));
    ASSERT_TRUE(QFile::copy(QDir(fixtures).filePath(QStringLiteral("testV2000.mdb")), old + QStringLiteral("Hyoka.mdb")));
    QFile::setPermissions(old + QStringLiteral("Hyoka.mdb"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray before = HashOf(old + QStringLiteral("Hyoka.mdb"));
    // The target is not created beforehand, so the migration has to make it. Its number differs
    // from the source's: 0003 becomes 0004.
    const QString target = app.file(QStringLiteral("Dat/0004/"));
    QString error;
    ASSERT_TRUE(OldSystemMigration::MigrateReports(old, target, &error)) << error.toStdString();
    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, target, DatabaseKind::kCase, false));
    // T_JIKEN is one of our tables, so its presence shows that the result was given our structure
    // and not just the old file's Table1.
    EXPECT_TRUE(db->tableExists(QStringLiteral("T_JIKEN")));
    // Lets go of the connection before the same file is opened again by Query.
    db.reset();
    std::unique_ptr<SourceDatabase> source = SourceDatabase::Open(old + QStringLiteral("Hyoka.mdb"));
    ASSERT_TRUE(source);
    // The expected count is read from the source, so it follows the fixture. The old Hyoka.mdb is
    // looked up under its new name, QvHyoka.mdb.
    EXPECT_EQ(Query(target + QStringLiteral("QvHyoka.mdb"), QStringLiteral("SELECT COUNT(*) FROM Table1")),
              QList<QStringList>{{QString::number(ReadEverything(*source).value(QStringLiteral("Table1")).size())}});
    EXPECT_EQ(HashOf(old + QStringLiteral("Hyoka.mdb")), before);
}

// A fake installation of the predecessor: Dat/frmFile.mdb (its list of data folders),
// Dat/0001/HYOKA.MDB (written in capitals) with cases, a note beside it, and MST/MST.mdb with
// master rows. The old files are SQLite files holding our tables.
class OldSystemMigrationTest : public ::testing::Test {
protected:
    // Order matters: each database is created under our name, filled, and then renamed to the old
    // one, and the hashes are taken last. ASSERT is used because later steps build on earlier
    // ones.
    void SetUp() override {
        // The settings are shared by the whole process, so they are reset before the folders of
        // this test are set; otherwise values from an earlier test would remain.
        Folders() = FolderSettings();
        Folders().appFolder = app_.path();
        Folders().rootFolder = app_.file(QStringLiteral("Dat/"));
        Folders().mstFolder = app_.file(QStringLiteral("Mst/"));
        old_ = app_.file(QStringLiteral("SorvatDA/"));
        const QString dat = old_ + QStringLiteral("Dat/");
        ASSERT_TRUE(QDir().mkpath(dat + QStringLiteral("0001/sub")));
        ASSERT_TRUE(CreateTitleDatabase(dat));
        // Codes and rows are crossed on purpose: code 1 has row 2 and code 2 has row 1. Sorting by
        // code, or keeping the order of insertion, would therefore give the wrong list.
        ASSERT_TRUE(Exec(dat + QStringLiteral("frmFile.mdb"),
                         QStringLiteral("INSERT INTO T_TITLE (F_CODE, F_ROW, F_TITLE, F_KEN_CODE, F_KEN_NAME) VALUES "
                                        "(1, 2, '二番', 27, '大阪府'), (2, 1, 'タイトル', 13, '東京都')")));
        ASSERT_TRUE(CreateCaseDatabase(dat + QStringLiteral("0001")));
        ASSERT_TRUE(Exec(dat + QStringLiteral("0001/QvHyoka.mdb"),
                         QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_JIKEN_NO) VALUES (1, '令和3年(ケ)第12号'), (2, '令和4年(ケ)第7号');"
                                        "INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GENKA_RITU) VALUES (1, 1, 0.45)")));
        ASSERT_TRUE(QFile::rename(dat + QStringLiteral("0001/QvHyoka.mdb"), dat + QStringLiteral("0001/HYOKA.MDB")));
        // The migrated folder is later compared with an exact list of entries that has no
        // QvSystem.ini, so one must not be present in the source.
        QFile::remove(dat + QStringLiteral("0001/QvSystem.ini"));
        // These bytes are not valid UTF-8 and the line ends in CR LF, so a copy that passed
        // through text decoding would come out different.
        app_.writeFile(QStringLiteral("SorvatDA/Dat/0001/memo.txt"), "\x83\x81\x83\x82 old note\r\n");
        // The length is given because the first byte is zero; without it the array would be empty.
        app_.writeFile(QStringLiteral("SorvatDA/Dat/0001/sub/photo.bin"), QByteArray("\x00\x01\xff", 3));
        ASSERT_TRUE(QDir().mkpath(old_ + QStringLiteral("MST")));
        ASSERT_TRUE(CreateMstDatabase(old_ + QStringLiteral("MST")));
        ASSERT_TRUE(QFile::rename(old_ + QStringLiteral("MST/QvMST.mdb"), old_ + QStringLiteral("MST/MST.mdb")));
        masterTable_ = MstInfo().TableName(1);
        // Rows already in the table are deleted first, so row 7 is the only one and a mix of old
        // and new masters would be seen. Both %1 marks are replaced by the one arg call.
        ASSERT_TRUE(Exec(old_ + QStringLiteral("MST/MST.mdb"),
                         QStringLiteral("DELETE FROM %1; INSERT INTO %1 (F_CODE, F_COL1) VALUES (7, '旧マスタの行')").arg(masterTable_)));
        ASSERT_TRUE(QDir().mkpath(Folders().mstFolder));
        ASSERT_TRUE(CreateMstDatabase(Folders().mstFolder));
        // Has to follow the last write to the old folder. A test that changes that folder itself
        // must take the hashes again, or TearDown reports its own edits.
        oldHashes_ = HashesUnder(old_);
    }
    void TearDown() override { EXPECT_EQ(HashesUnder(old_), oldHashes_) << "the old system's files changed"; }

    // Takes the row of the list, not the code. Row 1 leads to Dat/0001, though the title in that
    // row has code 2.
    QString source(int row) const { return OldSystemMigration::SourceFolder(OldSystemMigration::kReports, old_, row); }
    QString master() const { return Folders().mstFolder + QStringLiteral("QvMST.mdb"); }

    TestAppFolder app_;
    QString old_;
    QString masterTable_;
    QMap<QString, QByteArray> oldHashes_;
};

// The number in each text is the row padded to four digits, not the code: the entry with code 2
// and row 1 reads 0001. The prefecture's code and name follow the title with no space between
// them.
TEST_F(OldSystemMigrationTest, TheOldListOfDataFoldersIsReadInRowOrder) {
    QList<OldSystemMigration::OldFolder> folders;
    QString error;
    ASSERT_TRUE(OldSystemMigration::ReadOldFolders(old_, &folders, &error)) << error.toStdString();
    ASSERT_EQ(folders.size(), 2);
    EXPECT_EQ(folders[0].row, 1);
    EXPECT_EQ(folders[0].text, QStringLiteral("0001 タイトル 13東京都"));
    EXPECT_EQ(folders[1].text, QStringLiteral("0002 二番 27大阪府"));
}

TEST_F(OldSystemMigrationTest, AReportFolderOpensAsACaseDatabaseWithEveryRow) {
    const QString target = app_.file(QStringLiteral("Dat/0005/"));
    ASSERT_TRUE(QDir().mkpath(target));  // the list makes an empty folder on demand
    QString error;
    ASSERT_TRUE(OldSystemMigration::MigrateReports(source(1), target, &error)) << error.toStdString();
    // The exact list shows that HYOKA.MDB arrives under our name and spelling, that no copy under
    // the old name is left beside it, and that subfolders come along.
    EXPECT_EQ(QDir(target).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("QvHyoka.mdb"), QStringLiteral("memo.txt"), QStringLiteral("sub")}));
    EXPECT_EQ(app_.readFile(QStringLiteral("Dat/0005/memo.txt")), app_.readFile(QStringLiteral("SorvatDA/Dat/0001/memo.txt")));
    EXPECT_EQ(app_.readFile(QStringLiteral("Dat/0005/sub/photo.bin")), QByteArray("\x00\x01\xff", 3));
    // The work folder is named after the target with .migrating added, and a finished run must not
    // leave it behind.
    EXPECT_FALSE(QFileInfo::exists(app_.file(QStringLiteral("Dat/0005.migrating"))));

    DatabasePtr db;
    ASSERT_TRUE(OpenDatabaseByKind(db, target, DatabaseKind::kCase, false));
    db.reset();
    EXPECT_EQ(Query(target + QStringLiteral("QvHyoka.mdb"), QStringLiteral("SELECT F_CODE, F_JIKEN_NO FROM T_JIKEN ORDER BY F_CODE")),
              (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("令和3年(ケ)第12号")}, {QStringLiteral("2"), QStringLiteral("令和4年(ケ)第7号")}}));
    // A fraction is checked as well as text and whole numbers, since it would show a loss of
    // precision.
    EXPECT_EQ(Query(target + QStringLiteral("QvHyoka.mdb"), QStringLiteral("SELECT F_GENKA_RITU FROM T_BUKKEN")),
              QList<QStringList>{{QStringLiteral("0.45")}});
}

// The check before the run and the migration itself must both refuse, with the same text. A caller
// that skips the check is therefore still stopped, and the file already there stays alone in the
// folder.
TEST_F(OldSystemMigrationTest, ATargetHoldingAFileIsRefusedAndGetsNothing) {
    app_.writeFile(QStringLiteral("Dat/0005/mine.txt"), "mine");
    const OldSystemMigration::Check check =
        OldSystemMigration::CheckBeforeRun(OldSystemMigration::kReports, old_, 1, app_.file(QStringLiteral("Dat/0005/")));
    const QString refusal = QStringLiteral("移行先には既にファイルが存在します。\n先に削除するか、別の場所を選択してください。");
    EXPECT_EQ(check.warning, refusal);
    QString error;
    EXPECT_FALSE(OldSystemMigration::MigrateReports(source(1), app_.file(QStringLiteral("Dat/0005/")), &error));
    EXPECT_EQ(error, refusal);
    EXPECT_EQ(QDir(app_.file(QStringLiteral("Dat/0005"))).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("mine.txt")});
}

// Cancel, the default answer, leaves our master database as it was; OK puts the old masters in
// its place whole.
TEST_F(OldSystemMigrationTest, MastersReplaceOursOnlyAfterOk) {
    const QString oldMasters = old_ + QStringLiteral("MST/");
    const QByteArray ours = HashOf(master());
    QStringList questions;
    // Builds a callback that records the question and gives a fixed answer. ok is captured by
    // value because it is a parameter and is gone by the time the callback runs; questions
    // outlives the callback and is shared by reference.
    auto answer = [&](bool ok) {
        return [&questions, ok](const QString &question) {
            questions.append(question);
            return ok;
        };
    };
    QString error;
    EXPECT_EQ(OldSystemMigration::MigrateMasters(oldMasters, Folders().mstFolder, answer(false), &error), OldSystemMigration::Outcome::Cancelled);
    // Comparing the whole list also shows that the question was asked exactly once.
    EXPECT_EQ(questions, QStringList{Folders().mstFolder + QStringLiteral("には既にファイルが存在します。上書きしてもよろしいですか？")});
    EXPECT_EQ(HashOf(master()), ours);
    // The pattern would also match a work copy or backup whose name starts with QvMST, so it shows
    // that none is left.
    EXPECT_EQ(QDir(Folders().mstFolder).entryList({QStringLiteral("QvMST*")}, QDir::Files), QStringList{QStringLiteral("QvMST.mdb")});

    ASSERT_EQ(OldSystemMigration::MigrateMasters(oldMasters, Folders().mstFolder, answer(true), &error), OldSystemMigration::Outcome::Done)
        << error.toStdString();
    const QString sql = QStringLiteral("SELECT F_CODE, F_COL1 FROM %1 ORDER BY F_CODE").arg(masterTable_);
    EXPECT_EQ(Query(master(), sql), Query(oldMasters + QStringLiteral("MST.mdb"), sql));
    // The literal row is needed besides the comparison above, because two failed queries would
    // both give empty lists and count as equal.
    EXPECT_EQ(Query(master(), sql), (QList<QStringList>{{QStringLiteral("7"), QStringLiteral("旧マスタの行")}}));
    EXPECT_EQ(QDir(Folders().mstFolder).entryList({QStringLiteral("QvMST*")}, QDir::Files), QStringList{QStringLiteral("QvMST.mdb")});
    DatabasePtr db;
    EXPECT_TRUE(OpenDatabaseByKind(db, Folders().mstFolder, DatabaseKind::kMaster, false));
}

// A source that cannot be read part-way leaves no half-made file: no target folder contents, no
// work folder, and our master database as it was.
TEST_F(OldSystemMigrationTest, AFailedConversionLeavesNothingHalfMade) {
    // A second database that is damaged: the good one before it has already been converted.
    QFile damaged(old_ + QStringLiteral("Dat/0001/zzz.mdb"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Four zero bytes and the 16-byte signature, whose last byte is zero, are followed by 5000
    // filler bytes, 5020 in all. The start looks like an Access file, so the failure comes from
    // the contents. The explicit length keeps the signature's final zero.
    damaged.write(QByteArray("Standard Jet DB\0", 16).prepend(QByteArray(4, '\0')) + QByteArray(5000, 'x'));
    // Closed before the hashes are taken, so that buffered bytes are on disk.
    damaged.close();
    const QString badMaster = old_ + QStringLiteral("MST2/");
    ASSERT_TRUE(QDir().mkpath(badMaster));
    QFile::copy(old_ + QStringLiteral("MST/MST.mdb"), badMaster + QStringLiteral("MST.mdb"));
    {
        QFile cut(badMaster + QStringLiteral("MST.mdb"));
        ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
        // This master is an SQLite file, so the two halves of the test damage different formats.
        // The first half of the file, with its header, stays.
        ASSERT_TRUE(cut.resize(cut.size() / 2));  // its tables' pages are missing
    }
    // The damaged files were added after setup, so the hashes are taken again; TearDown then
    // checks that the failed runs changed none of them.
    oldHashes_ = HashesUnder(old_);

    const QString target = app_.file(QStringLiteral("Dat/0005/"));
    QString error;
    EXPECT_FALSE(OldSystemMigration::MigrateReports(source(1), target, &error));
    EXPECT_FALSE(error.isEmpty());
    // True for a folder that does not exist as well as for an empty one, so either outcome is
    // accepted.
    EXPECT_TRUE(QDir(target).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(app_.file(QStringLiteral("Dat/0005.migrating"))));

    const QByteArray ours = HashOf(master());
    // Cleared so that the message checked below must come from the masters' run and not from the
    // one before.
    error.clear();
    // The answer is yes, so the failure comes from the damaged source and not from a cancelled
    // question.
    EXPECT_EQ(OldSystemMigration::MigrateMasters(badMaster, Folders().mstFolder, [](const QString &) { return true; }, &error),
              OldSystemMigration::Outcome::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(HashOf(master()), ours);
    EXPECT_EQ(QDir(Folders().mstFolder).entryList({QStringLiteral("QvMST*")}, QDir::Files), QStringList{QStringLiteral("QvMST.mdb")});
    // The fixed opening sentence is 10 characters long, full stop included; what follows it is not
    // checked here.
    EXPECT_EQ(OldSystemMigration::ClosingMessage(false, error).left(10), QStringLiteral("移行に失敗しました。"));
}

// The command line asks nothing: without --yes our master database stays, and a data folder that
// holds a file is refused.
TEST_F(OldSystemMigrationTest, CommandLineRefusesWhatTheToolWouldAskOrRefuse) {
    // Runs one command in-process against this test's folder and gives its exit code. Error text
    // is cleared on each call, so it belongs to the latest run; normal output is dropped.
    const auto run = [&](const QStringList &words, QString *err) {
        QString out;
        QTextStream outStream(&out), errStream(err);
        err->clear();
        return RunQuorvelCli(QStringList{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), app_.path()} + words, outStream,
                             errStream, {{QStringLiteral("migrate"), MigrateCommand()}, {QStringLiteral("migrate-masters"), MigrateMastersCommand()}});
    };
    const QString sql = QStringLiteral("SELECT F_CODE, F_COL1 FROM %1 ORDER BY F_CODE").arg(masterTable_);
    const QByteArray ours = HashOf(master());
    QString err;
    EXPECT_EQ(run({QStringLiteral("migrate-masters"), old_}, &err), 1);
    // The question turns up as an error message. It begins with the folder's path, so contains is
    // used and not startsWith.
    EXPECT_TRUE(err.contains(QStringLiteral("には既にファイルが存在します。上書きしてもよろしいですか？"))) << err.toStdString();
    EXPECT_EQ(HashOf(master()), ours);
    EXPECT_EQ(run({QStringLiteral("migrate-masters"), old_, QStringLiteral("--yes")}, &err), 0) << err.toStdString();
    EXPECT_EQ(Query(master(), sql), (QList<QStringList>{{QStringLiteral("7"), QStringLiteral("旧マスタの行")}}));

    // The arguments are the old list's row and the number of the new folder: 1 reads Dat/0001 and
    // 6 writes Dat/0006.
    EXPECT_EQ(run({QStringLiteral("migrate"), old_, QStringLiteral("1"), QStringLiteral("6")}, &err), 0) << err.toStdString();
    EXPECT_EQ(Query(app_.file(QStringLiteral("Dat/0006/QvHyoka.mdb")), QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")),
              QList<QStringList>{{QStringLiteral("2")}});
    // The same command again must fail, because the run above has filled Dat/0006. The two calls
    // depend on this order.
    EXPECT_EQ(run({QStringLiteral("migrate"), old_, QStringLiteral("1"), QStringLiteral("6")}, &err), 1);
    EXPECT_TRUE(err.startsWith(QStringLiteral("移行先には既にファイルが存在します。"))) << err.toStdString();
}

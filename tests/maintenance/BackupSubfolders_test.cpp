/*
 * Backs up a folder tree with and without its subfolders, restores it, and compares what came back
 * with what went in. The fixture's Backup packs the data folder into the set folder and Restore
 * unpacks that set into a target, so a backup has to come before a restore. Trees are compared as
 * maps from relative path to content, with databases reduced to their rows. The last test takes
 * the same way through the command line, including the exit codes and the usage text.
 */
#include "maintenance/BackupCommands.h"
#include "maintenance/BackupJob.h"
#include "maintenance/LhaArchiveReader.h"
#include "maintenance/MaintenanceTestFiles.h"
#include "maintenance/RestoreJob.h"

#include "data/SqliteDatabase.h"
#include "support/CliRun.h"
#include "support/TestAppFolder.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

#include <map>

namespace {

using BackupSet::Outcome;
using Tree = std::map<QString, QByteArray>;  // relative path → what the file holds

// The base name of the set's files. Source uses it to recognise the working copies a backup leaves
// in the data folder.
const QString kBase = QStringLiteral("QvSorvatDMHyoka");

// A plain file by its bytes (short ones as they are, so a failure reads well); a database by its
// rows, since the engine's copy renumbers the header's change counter.
QByteArray Holding(const QString &path) {
    const QByteArray bytes = ReadFile(path);
    // The length is given because the signature ends in a NUL that counts: 15 characters and the
    // NUL make 16. Without the length the array would stop before the NUL.
    if (bytes.startsWith(QByteArray("SQLite format 3\0", 16))) {
        auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadOnly);
        // Returned as content instead of failing here, so a damaged database shows up as a
        // difference in the tree comparison, next to its path.
        if (!db) return "unreadable database";
        QByteArray rows = "database:";
        // Relies on the table T with its column V that the fixture's Database creates. A database
        // holding the one row "top" reads as "database: top".
        SqliteStatement query = db->prepare(QStringLiteral("SELECT V FROM T"));
        while (query.step()) rows += ' ' + query.text(0).toUtf8();
        return rows;
    }
    if (bytes.size() <= 64) return bytes;
    // The length and a hash stand for longer files, so a failed comparison does not print tens of
    // thousands of bytes.
    return QByteArray::number(bytes.size()) + " bytes " + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

Tree TreeOf(const QString &root) {
    Tree tree;
    // Hidden files have to be asked for, or the file below .hidden would be missing from both
    // sides and its loss would go unnoticed. Only files are listed, so an empty folder leaves no
    // trace in the tree.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The keys are relative to the root, which lets trees from different folders be compared
        // directly.
        tree[QDir(root).relativeFilePath(path)] = Holding(path);
    }
    return tree;
}

QStringList MemberNames(const QString &archive) {
    std::vector<LhaMember> members;
    // EXPECT is used because the ASSERT macros return without a value and so do not compile in a
    // function that returns one. After a failure the returned list is checked by the caller as
    // usual.
    EXPECT_TRUE(LhaArchiveReader::List(archive, &members));
    QStringList names;
    for (const LhaMember &member : members) names << member.name;
    // Sorted, so callers compare which members are there and not the order they were packed in.
    names.sort();
    return names;
}

// A data folder as the migration tool leaves it: databases at the top and in subfolders, files
// with Japanese names, folders nested three deep, a hidden one. Empty folders are not packed.
class BackupSubfolders : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        // The trash lies below this folder, which lets a test look up what a restore moved there,
        // and keeps the user's own trash out of it.
        qputenv("XDG_DATA_HOME", path(QStringLiteral("desktop")).toUtf8());
        for (const char *folder : {"app", "set", "desktop", "data/空のフォルダ"}) QDir().mkpath(path(QString::fromLatin1(folder)));
        Database(QStringLiteral("data/QvHyoka.mdb"), QStringLiteral("top"));
        Database(QStringLiteral("data/移行/旧データ/QvHyoka.mdb"), QStringLiteral("migrated"));
        WriteFile(path(QStringLiteral("data/評価メモ.txt")), QStringLiteral("競売物件").toUtf8());
        WriteFile(path(QStringLiteral("data/移行/画像/写真１.jpg")), RandomBytes(30000, 4));
        WriteFile(path(QStringLiteral("data/a/b/c/deep.bin")), RandomBytes(500, 5));
        WriteFile(path(QStringLiteral("data/.hidden/empty.dat")), {});
    }

    // A path containing a dot is taken for a file and stays as it is, any other gets a closing
    // slash as a folder. "data/a/b/c/deep.bin" therefore ends in its name, while "data" becomes
    // "data/". A folder with a dot anywhere in its path would come back without the slash.
    QString path(const QString &relative) const { return root_.filePath(relative) + (relative.contains(u'.') ? QString() : QStringLiteral("/")); }

    void Database(const QString &relative, const QString &value) {
        // The subfolders have to exist before the database file can be created in them.
        QDir().mkpath(QFileInfo(root_.filePath(relative)).path());
        auto db = SqliteDatabase::open(root_.filePath(relative), SqliteDatabase::Mode::Create);
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE T (V TEXT)")));
        SqliteStatement insert = db->prepare(QStringLiteral("INSERT INTO T VALUES (?)"));
        insert.bind(value);
        ASSERT_TRUE(insert.exec());
    }

    Outcome Backup(bool subFolders, const QString &destination = {}) {
        // An empty destination means the fixture's set folder, the one Restore reads from. A
        // backup sent elsewhere is not what Restore would unpack.
        BackupRequest request{path(QStringLiteral("data")), destination.isEmpty() ? path(QStringLiteral("set")) : destination, kBase, 20000};
        request.subFolders = subFolders;
        return BackupJob::Run(request, {}, &message_);
    }

    Outcome Restore(const QString &target, RestoreQuestions questions = {}) {
        return RestoreJob::Run({path(QStringLiteral("set")), target, kBase, path(QStringLiteral("app"))}, questions, &message_);
    }

    // The folder as backed up, without the set's working copies the backup leaves in it.
    Tree Source() const {
        Tree tree = TreeOf(path(QStringLiteral("data")));
        // The keys are relative, so this drops only files at the top of the data folder whose
        // names start with the base name and a dot.
        std::erase_if(tree, [](const auto &file) { return file.first.startsWith(kBase + u'.'); });
        return tree;
    }

    QTemporaryDir root_;
    QString message_;
};

// One set is restored into three targets: a new one, one with files at the top and below, and one
// with files only in a subfolder. Each must end up equal to the source, with nothing of its former
// content mixed in.
TEST_F(BackupSubfolders, TheRestoredFolderEqualsTheBackedUpTreeWhateverTheTargetHeld) {
    ASSERT_EQ(Backup(true), Outcome::Done) << message_.toStdString();
    const Tree source = Source();
    // Makes sure that the tree used for comparison really holds the nested database, since a gap
    // in the source would otherwise match the same gap in the target.
    ASSERT_TRUE(source.count(QStringLiteral("移行/旧データ/QvHyoka.mdb")));
    const struct {
        const char *what;
        Tree before;
    } targets[] = {
        {"a new folder", {}},
        {"a folder with other files", {{QStringLiteral("only-old.txt"), "old"},
                                       {QStringLiteral("移行/旧データ/QvHyoka.mdb"), "older bytes"},
                                       {QStringLiteral("old/sub/left.txt"), "left"}}},
        {"a folder holding only subfolders", {{QStringLiteral("old/left.txt"), "left"}}},
    };
    int n = 0;
    for (const auto &target : targets) {
        SCOPED_TRACE(target.what);
        const QString folder = path(QStringLiteral("target%1").arg(++n));
        // With nothing to write, the loop does not run and the first target does not exist when
        // the restore starts.
        for (const auto &[relative, bytes] : target.before) WriteFile(folder + relative, bytes);
        bool asked = false;
        // The lambda records that the question came and answers yes in the same expression, as the
        // assignment yields true.
        ASSERT_EQ(Restore(folder, {[&](const QString &) { return asked = true; }, {}}), Outcome::Done) << message_.toStdString();
        // The question must come exactly when the target held files, including the third target,
        // whose only file lies in a subfolder.
        EXPECT_EQ(asked, !target.before.empty());
        EXPECT_EQ(TreeOf(folder), source);
        if (!target.before.empty()) {
            // The former folder must be in the trash under its own name with its whole tree, not
            // just the files the restore would have overwritten.
            EXPECT_EQ(TreeOf(path(QStringLiteral("desktop")) + QStringLiteral("Trash/files/target%1").arg(n)), target.before);
        }
    }
    // The subfolder's database went in as the engine's consistent copy and came back whole.
    EXPECT_EQ(source.at(QStringLiteral("移行/旧データ/QvHyoka.mdb")), QByteArray("database: migrated"));
}

TEST_F(BackupSubfolders, WithoutTheOptionOnlyTheTopLevelFilesArePackedAndRestored) {
    ASSERT_EQ(Backup(false), Outcome::Done) << message_.toStdString();
    EXPECT_EQ(MemberNames(path(QStringLiteral("data")) + BackupSet::ArchiveName(kBase)),
              (QStringList{QStringLiteral("QvHyoka.mdb"), QStringLiteral("評価メモ.txt")}));
    // No question handlers are passed, which is enough here because the target is new and there is
    // nothing to ask about.
    ASSERT_EQ(Restore(path(QStringLiteral("target"))), Outcome::Done) << message_.toStdString();
    EXPECT_EQ(TreeOf(path(QStringLiteral("target"))).size(), 2u);

    // With it, every file but the set's own: a folder that holds files only below still packs.
    QDir(path(QStringLiteral("data"))).removeRecursively();
    WriteFile(path(QStringLiteral("data/sub/only.txt")), "below");
    ASSERT_EQ(Backup(true), Outcome::Done) << message_.toStdString();
    EXPECT_EQ(MemberNames(path(QStringLiteral("data")) + BackupSet::ArchiveName(kBase)), QStringList{QStringLiteral("sub/only.txt")});
}

// The pieces would land in the folder packed, and the next backup would pack the one before it.
TEST_F(BackupSubfolders, ADestinationInsideTheFolderIsRefusedWhenSubfoldersGoIn) {
    const QString inside = path(QStringLiteral("data/移行/backup"));
    QDir().mkpath(inside);
    // The new folder is empty and so does not appear in this tree. Any piece or archive written by
    // the refused backup would.
    const Tree before = TreeOf(path(QStringLiteral("data")));
    EXPECT_EQ(Backup(true, inside), Outcome::Failed);
    EXPECT_FALSE(message_.isEmpty());
    EXPECT_EQ(TreeOf(path(QStringLiteral("data"))), before);
    // The same destination is accepted without subfolders, because only top-level files are packed
    // then and pieces lying further down cannot get in.
    EXPECT_EQ(Backup(false, inside), Outcome::Done) << message_.toStdString();
}

TEST(BackupSubfoldersCommand, TheOptionIsTakenAndNamedInTheUsage) {
    TestAppFolder app;
    ASSERT_TRUE(app.isValid());
    // Maps each command word to its command, so RunCli knows only these two.
    const CliCommands commands = {{QStringLiteral("backup"), BackupCommand()}, {QStringLiteral("restore"), RestoreCommand()}};
    app.writeFile(QStringLiteral("data/top.txt"), "top");
    app.writeFile(QStringLiteral("data/移行/深い/評価.txt"), "nested");
    const struct {
        QStringList options;
        Tree restored;
    } cases[] = {
        {{}, {{QStringLiteral("top.txt"), "top"}}},
        {{QStringLiteral("--subfolders")}, {{QStringLiteral("top.txt"), "top"}, {QStringLiteral("移行/深い/評価.txt"), "nested"}}},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        // Each case has its own set and target, so the second restore cannot find files of the
        // first.
        const QString set = app.file(QStringLiteral("set%1").arg(++n)), target = app.file(QStringLiteral("restored%1").arg(n));
        const CliRun backup = RunCli(app, QStringList{QStringLiteral("backup"), app.file(QStringLiteral("data")), set} + c.options, commands);
        ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
        // The restore gets no option: what comes back is decided by what the set holds.
        const CliRun restore = RunCli(app, {QStringLiteral("restore"), set, target}, commands);
        ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
        EXPECT_EQ(TreeOf(target), c.restored);
    }
    // Takes the set the second case has just made, so the source is valid and the unknown option
    // is the reason for exit code 2 and the usage line.
    const CliRun wrong = RunCli(app, {QStringLiteral("restore"), app.file(QStringLiteral("set2")), app.file(QStringLiteral("r")), QStringLiteral("--subfolders")},
                                commands);
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("restore SRC FOLDER"))) << wrong.err.toStdString();
    EXPECT_TRUE(RunCli(app, {QStringLiteral("backup")}, commands).err.contains(QStringLiteral("[--subfolders]")));
}

}  // namespace

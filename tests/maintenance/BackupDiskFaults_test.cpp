// Backups to a destination, and restores into a folder, on a disk that is read-only or full: a
// clear message, the source and the target as they were, no piece or file half-written.
#include "data/MduDBCom.h"
#include "maintenance/BackupJob.h"
#include "maintenance/MaintenanceTestFiles.h"
#include "maintenance/RestoreJob.h"
#include "support/DatabaseContent.h"
#include "support/ScratchMount.h"
#include "support/TestAppFolder.h"

#include <QDirIterator>

#include <gtest/gtest.h>

#include <map>

namespace {

using BackupSet::Outcome;
using Contents = std::map<QString, QByteArray>;  // relative path → bytes

const QString kBase = QStringLiteral("QvSorvatDMHyoka");

// Names and sizes, for a readable failure.
std::string listing(const Contents &contents) {
    std::string text;
    for (const auto &[name, bytes] : contents) text += name.toStdString() + " (" + std::to_string(bytes.size()) + ") ";
    return text;
}

// Every file under the folder but the mount's filler.
Contents contentsOf(const QString &root) {
    Contents contents;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/.filler"))) continue;
        contents[QDir(root).relativeFilePath(path)] = QFileInfo(path).isDir() ? QByteArray("folder") : ReadFile(path);
    }
    return contents;
}

class BackupDiskFaults : public ::testing::Test {
protected:
    void SetUp() override {
        if (!disk.isMounted()) GTEST_SKIP() << disk.why().toStdString();
        qputenv("XDG_DATA_HOME", outside.file(QStringLiteral("desktop")).toUtf8());
        QDir().mkpath(outside.file(QStringLiteral("desktop")));
        // A data folder whose set does not fit in the room the disk has.
        ASSERT_TRUE(QDir().mkpath(source()));
        ASSERT_TRUE(CreateCaseDatabase(source()));
        DatabasePtr db;
        ASSERT_TRUE(OpenDatabaseFile(db, source() + QStringLiteral("QvHyoka.mdb"), false));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1500) "
            "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NO) SELECT i, hex(randomblob(300)), i FROM n")));
        CloseDatabase(db, false);
        WriteFile(source() + QStringLiteral("memo.txt"), RandomBytes(200000));
        sourceBefore = contentsOf(source());
    }

    QString source() const { return outside.file(QStringLiteral("source/")); }
    QString appFolder() const { return outside.file(QStringLiteral("app/")); }

    Outcome backup(const QString &destination, bool trueFreeSpace = true) {
        BackupQuestions questions;
        // Told there is room, the backup writes until the disk refuses.
        if (!trueFreeSpace) questions.freeSpace = [](const QString &) { return qint64(1) << 40; };
        message.clear();
        return BackupJob::Run({source(), destination, kBase, 0, false}, questions, &message);
    }
    Outcome restore(const QString &from, const QString &target) {
        message.clear();
        return RestoreJob::Run({from, target, kBase, appFolder()}, {}, &message);
    }
    // A set of the source, off the disk.
    QString madeSet() {
        const QString set = outside.file(QStringLiteral("set/"));
        QDir().mkpath(set);
        EXPECT_EQ(backup(set), Outcome::Done) << message.toStdString();
        return set;
    }
    // A target on the disk with the files a restore would replace.
    QString oldTarget() {
        const QString target = disk.file(QStringLiteral("target/"));
        WriteFile(target + QStringLiteral("QvHyoka.mdb"), "the old database");
        WriteFile(target + QStringLiteral("memo.txt"), "the old memo");
        return target;
    }

    ScratchMount disk{4 * 1024 * 1024};
    TestAppFolder outside;
    Contents sourceBefore;
    QString message;
};

TEST_F(BackupDiskFaults, ABackupToAReadOnlyOrFullDestinationStopsWithAMessageAndWritesNoPiece) {
    const QString destination = disk.file(QStringLiteral("backup/"));
    ASSERT_TRUE(QDir().mkpath(destination));
    struct Case {
        const char *what;
        std::function<void()> spoil;
        bool trueFreeSpace;
    } cases[] = {
        {"a read-only destination", [&] { ASSERT_TRUE(disk.setReadOnly(true)); }, true},
        {"a full destination, known to be full", [&] { disk.fill(0); }, true},
        {"a full destination, found full while writing", [&] { disk.fill(0); }, false},
        {"room for the list file but not the piece", [&] { disk.fill(16384); }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        EXPECT_NE(backup(destination, c.trueFreeSpace), Outcome::Done);
        EXPECT_FALSE(message.isEmpty());
        ASSERT_TRUE(disk.setReadOnly(false));
        disk.unfill();
        EXPECT_TRUE(contentsOf(destination).empty()) << "nothing half-written: " << listing(contentsOf(destination));
        // The source keeps its files; the packed set stays beside them until the next backup.
        const Contents after = contentsOf(source());
        for (const auto &[name, bytes] : sourceBefore) EXPECT_TRUE(after.count(name) && after.at(name) == bytes) << name.toStdString();
    }
    EXPECT_EQ(backup(destination), Outcome::Done) << message.toStdString();
}

// A data folder on a read-only disk (a copy on a disc): the set is packed beside its files, so
// the backup cannot be made there; it says so and leaves the destination empty.
TEST_F(BackupDiskFaults, ABackupOfAFolderOnAReadOnlyDiskSaysWhyItCannot) {
    const QString folder = disk.file(QStringLiteral("data/"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto &[name, bytes] : sourceBefore) WriteFile(folder + name, bytes);
    ASSERT_TRUE(disk.setReadOnly(true));
    const QString destination = outside.file(QStringLiteral("backup/"));
    ASSERT_TRUE(QDir().mkpath(destination));
    message.clear();
    EXPECT_EQ(BackupJob::Run({folder, destination, kBase, 0, false}, {}, &message), Outcome::Failed);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(folder).chopped(1))) << message.toStdString();
    EXPECT_TRUE(contentsOf(destination).empty()) << listing(contentsOf(destination));
    EXPECT_TRUE(contentsOf(folder) == sourceBefore);
}

TEST_F(BackupDiskFaults, ARestoreIntoAReadOnlyOrFullFolderLeavesItAsItWas) {
    const QString set = madeSet();
    const QString target = oldTarget();
    const Contents targetBefore = contentsOf(target);
    const Contents diskBefore = contentsOf(disk.path());
    for (const bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only" : "full");
        if (readOnly) ASSERT_TRUE(disk.setReadOnly(true));
        else disk.fill(0);
        EXPECT_EQ(restore(set, target), Outcome::Failed);
        EXPECT_FALSE(message.isEmpty());
        ASSERT_TRUE(disk.setReadOnly(false));
        disk.unfill();
        EXPECT_TRUE(contentsOf(target) == targetBefore) << listing(contentsOf(target));
        EXPECT_TRUE(contentsOf(disk.path()) == diskBefore) << "no half-restored folder beside it: " << listing(contentsOf(disk.path()));
    }
    // With room, the restore puts the source's files in place.
    ASSERT_EQ(restore(set, target), Outcome::Done) << message.toStdString();
    EXPECT_EQ(DatabaseContent(target + QStringLiteral("QvHyoka.mdb")), DatabaseContent(source() + QStringLiteral("QvHyoka.mdb")));
    EXPECT_EQ(ReadFile(target + QStringLiteral("memo.txt")), ReadFile(source() + QStringLiteral("memo.txt")));
}

}  // namespace

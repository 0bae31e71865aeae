/*
 * Runs complete backups and restores on real folders and compares their contents before and after.
 * Most restore tests build an archive by hand, cut it into a set, run the job and then look at the
 * target, the trash and the staging folder. Callbacks stand in for the user's answers and also
 * record what was asked. The central rule is that a restore either replaces the target as a whole,
 * with the old files moved to the trash, or leaves it exactly as it was.
 */
#include "maintenance/BackupJob.h"
#include "maintenance/MaintenanceTestFiles.h"
#include "maintenance/BackupListFile.h"
#include "maintenance/BackupPieces.h"
#include "maintenance/LhaArchiveWriter.h"
#include "maintenance/RestoreJob.h"

#include "HandMadeLha.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace {

using BackupSet::Outcome;
using Contents = std::map<QString, QByteArray>;  // relative path → bytes

const QString kBase = QStringLiteral("QvSorvatDMHyoka");

// Snapshots a folder so that two states can be compared with one equality check. Hidden files
// count, empty folders do not, and a folder that does not exist gives an empty map. An unreadable
// file is kept as "?" so that it shows up as a difference instead of disappearing.
Contents ContentsOf(const QString &root) {
    Contents contents;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        contents[QDir(root).relativeFilePath(path)] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
    return contents;
}

// A temporary world: the application folder (work folder, trash), the set's folder, the target,
// and the desktop trash redirected inside it.
class BackupRestore : public ::testing::Test {
public:  // the cases below prepare the set through these
    // The target starts with one file that the set also contains and one that it does not, so a
    // test can tell replacing the folder from merging into it.
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        qputenv("XDG_DATA_HOME", path(QStringLiteral("desktop")).toUtf8());
        for (const char *folder : {"app", "set", "target", "desktop"}) QDir().mkpath(path(QString::fromLatin1(folder)));
        WriteFile(path(QStringLiteral("target/QvHyoka.mdb")), "old database");
        WriteFile(path(QStringLiteral("target/only-old.txt")), "old only");
    }

    // A dot in the relative path marks a file; without one the result is treated as a folder and
    // gets a slash. A folder name with a dot would therefore come back without its slash.
    QString path(const QString &relative) const { return root_.filePath(relative) + (relative.contains(u'.') ? QString() : QStringLiteral("/")); }

    // The archive cut into pieces of pieceSize in set/, with its list file.
    int MakeSet(const QByteArray &archive, qint64 pieceSize) {
        // The whole archive is kept in made/, outside the set folder, so a restore can find only
        // the pieces. SetUp does not create made/, so WriteFile has to create missing parent
        // folders.
        const QString archivePath = root_.filePath(QStringLiteral("made/") + BackupSet::ArchiveName(kBase));
        WriteFile(archivePath, archive);
        int count = 0;
        // These checks are not fatal because the fatal kind cannot be used in a function that
        // returns a value. The count from the split goes into the list file, which must agree with
        // the pieces present.
        EXPECT_TRUE(BackupPieces::Split(archivePath, path(QStringLiteral("set")), pieceSize, &count));
        EXPECT_TRUE(BackupListFile::Write(path(QStringLiteral("set")) + BackupListFile::FileName(kBase), count));
        return count;
    }

    RestoreRequest Request() const { return {path(QStringLiteral("set")), path(QStringLiteral("target")), kBase, path(QStringLiteral("app"))}; }

    // Unless a test supplies its own nextDisk, this one agrees to each change and notes the disk
    // number. The message is cleared first, so a text found afterwards belongs to this run.
    Outcome Restore(RestoreQuestions questions = {}) {
        if (!questions.nextDisk) questions.nextDisk = [this](int disk) {
            disksAsked_.push_back(disk);
            return true;
        };
        message_.clear();
        return RestoreJob::Run(Request(), questions, &message_);
    }

    // The first member is 25,000 random bytes, which keeps the archive large enough for three
    // pieces at 10,000. The second name is stored as CP932 bytes and must come back as 評価.txt; the
    // third covers a file with no content.
    static QByteArray Restorable() {
        return HandMadeLha::Archive({{"QvHyoka.mdb", RandomBytes(25000, 3)}, {"\x95\x5d\x89\xbf.txt", "japanese name"}, {"empty.dat", ""}});
    }

    QTemporaryDir root_;
    std::vector<int> disksAsked_;
    QString message_;
};

TEST_F(BackupRestore, AWholeSetReplacesTheTargetAndTheOldFilesGoToTheTrash) {
    ASSERT_EQ(MakeSet(Restorable(), 10000), 3);
    QString asked;
    ASSERT_EQ(Restore({[&](const QString &target) {
                           asked = target;
                           return true;
                       },
                       {}}),
              Outcome::Done)
        << message_.toStdString();
    // The question must show the folder that is about to be replaced.
    EXPECT_EQ(asked, path(QStringLiteral("target")));
    // Disks are counted from 1 while pieces are numbered from 0, and the first disk is taken as
    // already inserted, so three pieces lead to questions for 2 and 3 only.
    EXPECT_EQ(disksAsked_, (std::vector<int>{2, 3}));
    const Contents restored = ContentsOf(path(QStringLiteral("target")));
    // The comparison covers the whole folder, so only-old.txt must be gone, not just the shared
    // file overwritten.
    EXPECT_EQ(restored, (Contents{{QStringLiteral("QvHyoka.mdb"), RandomBytes(25000, 3)},
                                  {QStringLiteral("評価.txt"), QByteArray("japanese name")},
                                  {QStringLiteral("empty.dat"), QByteArray()}}));
    // The restored file must carry this fixed time and not the moment of the restore.
    EXPECT_EQ(QFileInfo(path(QStringLiteral("target/empty.dat"))).lastModified().toSecsSinceEpoch(), 1700000000);
    // The old folder goes to the trash as one entry under its own name, so its files can be put
    // back together.
    const Contents trashed = ContentsOf(path(QStringLiteral("desktop")) + QStringLiteral("Trash/files/target"));
    EXPECT_EQ(trashed.at(QStringLiteral("only-old.txt")), QByteArray("old only"));
    EXPECT_EQ(trashed.at(QStringLiteral("QvHyoka.mdb")), QByteArray("old database"));
    EXPECT_TRUE(ContentsOf(path(QStringLiteral("app")) + QStringLiteral("RestBack/Staging")).empty());
}

// With piece size 0 there is a single piece, so the run needs neither a disk change nor any
// callback.
TEST_F(BackupRestore, ANewTargetFolderIsMadeWithItsParents) {
    MakeSet(Restorable(), 0);
    RestoreRequest request = Request();
    request.targetFolder = path(QStringLiteral("new/deeper/target"));
    ASSERT_EQ(RestoreJob::Run(request, {}, &message_), Outcome::Done) << message_.toStdString();
    EXPECT_EQ(ContentsOf(request.targetFolder).size(), 3u);
}

// Each way a restore can stop short: the target keeps every file as it was, nothing of the set is
// written beside it, and nothing went to the trash.
TEST_F(BackupRestore, ARestoreThatStopsShortLeavesTheTargetAsItWas) {
    struct Case {
        const char *what;
        std::function<void(BackupRestore &)> prepare;
        RestoreQuestions questions;
    };
    // Damages the second piece without changing its length. Its middle lies near byte 15,000 of
    // the archive, inside the data of the 25,000-byte member, so headers and piece sizes still
    // look right and only the checksum can reveal it.
    const auto flipInPiece = [](BackupRestore &t) {
        const QString piece = t.path(QStringLiteral("set")) + BackupPieces::PieceName(kBase, 1);
        QFile file(piece);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);  // inside the stored random bytes
        // Reading moved the position to the end; without going back, the bytes would be appended
        // and the piece would grow.
        file.seek(0);
        file.write(bytes);
    };
    const Case cases[] = {
        {"a missing piece", [](BackupRestore &t) { QFile::remove(t.path(QStringLiteral("set")) + BackupPieces::PieceName(kBase, 2)); }, {}},
        {"a bad CRC", flipInPiece, {}},
        {"a member leading out of the folder",
         [](BackupRestore &t) {
             // The set built by the loop is cleared first, so that none of its pieces mix with the
             // new ones. The valid member comes before the bad one, so a restore that wrote
             // members straight into the target would already have changed it.
             QDir(t.path(QStringLiteral("set"))).removeRecursively();
             QDir().mkpath(t.path(QStringLiteral("set")));
             t.MakeSet(HandMadeLha::Archive({{"QvHyoka.mdb", RandomBytes(25000, 3)}, {"../../evil", "x"}}), 10000);
         },
         {}},
        {"a cancel at the second disk", nullptr, {{}, [](int disk) { return disk < 2; }}},
        {"a cancel at the question", nullptr, {[](const QString &) { return false; }, {}}},
        {"no list file", [](BackupRestore &t) { QFile::remove(t.path(QStringLiteral("set")) + BackupListFile::FileName(kBase)); }, {}},
    };
    // The set is rebuilt for every case, but the target is not: each case relies on the one before
    // having left it alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QDir(path(QStringLiteral("set"))).removeRecursively();
        QDir().mkpath(path(QStringLiteral("set")));
        MakeSet(Restorable(), 10000);
        if (c.prepare) c.prepare(*this);
        const Contents before = ContentsOf(path(QStringLiteral("target")));

        // Failures and cancels both occur in the list, so the check only rules out success. Each
        // of them must still give a message.
        EXPECT_NE(Restore(c.questions), Outcome::Done);
        EXPECT_FALSE(message_.isEmpty());
        EXPECT_EQ(ContentsOf(path(QStringLiteral("target"))), before);
        EXPECT_TRUE(ContentsOf(path(QStringLiteral("desktop"))).empty());
        EXPECT_TRUE(ContentsOf(path(QStringLiteral("app")) + QStringLiteral("RestBack/Staging")).empty());
        // The exact listing of the root catches temporary or renamed folders left next to the
        // target.
        const QStringList beside = QDir(root_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(beside, (QStringList{QStringLiteral("app"), QStringLiteral("desktop"), QStringLiteral("made"), QStringLiteral("set"),
                                       QStringLiteral("target")}));
    }
}

TEST_F(BackupRestore, NoFolderIsBackedUpIntoItselfNorRestoredOntoTheSetsFolder) {
    MakeSet(Restorable(), 0);
    RestoreRequest request = Request();
    // Restoring onto the set's own folder would send the pieces being read to the trash, so it
    // must fail with that folder unchanged.
    request.targetFolder = request.sourceFolder;
    const Contents before = ContentsOf(request.sourceFolder);
    EXPECT_EQ(RestoreJob::Run(request, {}, &message_), Outcome::Failed);
    EXPECT_EQ(ContentsOf(request.sourceFolder), before);

    const Contents target = ContentsOf(path(QStringLiteral("target")));
    // The destination is the source folder spelled differently, so comparing the two texts would
    // not notice that they are the same place.
    BackupRequest backup{path(QStringLiteral("target")), root_.filePath(QStringLiteral("target/../target")), kBase, 0, true};
    bool askedToClear = false;
    BackupQuestions questions;
    questions.clearDestination = [&](const QString &) {
        askedToClear = true;
        return BackupQuestions::Clear::Delete;
    };
    EXPECT_EQ(BackupJob::Run(backup, questions, &message_), Outcome::Failed);
    // The refusal has to come before the question about clearing, because the answer prepared
    // above would delete the very files to be backed up.
    EXPECT_FALSE(askedToClear);
    EXPECT_EQ(ContentsOf(path(QStringLiteral("target"))), target);
}

TEST_F(BackupRestore, ADataFolderComesBackByteIdenticalFromPiecesOfOneMegabyte) {
    const QString data = path(QStringLiteral("data"));
    WriteFile(data + QStringLiteral("empty.dat"), {});
    WriteFile(data + QStringLiteral("評価書メモ.txt"), QStringLiteral("競売物件の評価").toUtf8());
    // Random bytes hardly compress, so the archive stays near 2.5 million bytes and needs at least
    // three pieces of 1,000,000.
    WriteFile(data + QStringLiteral("random.bin"), RandomBytes(2500000, 5));
    const Contents original = ContentsOf(data);

    BackupQuestions questions;
    std::vector<int> disks;
    questions.nextDisk = [&](int disk) {
        disks.push_back(disk);
        return true;
    };
    // The second disk is full at first: the question comes until there is room.
    int shortAnswers = 0;
    // Once disk 2 has been requested, the free space is one byte below the 1,000,000 needed. Two
    // answers of true each lead to a new measurement, and the third finds room, so the backup
    // continues on the same disk.
    questions.freeSpace = [&](const QString &) -> qint64 { return disks.size() == 1 && shortAnswers < 2 ? 999999 : 1 << 30; };
    questions.freeSpaceShort = [&](const QString &, qint64 needed, qint64) {
        EXPECT_EQ(needed, 1000000);
        ++shortAnswers;
        return true;
    };
    const QString destination = path(QStringLiteral("floppies"));
    QDir().mkpath(destination);
    ASSERT_EQ(BackupJob::Run({data, destination, kBase, 1000000, false}, questions, &message_), Outcome::Done) << message_.toStdString();
    int count = 0;
    ASSERT_TRUE(BackupListFile::ReadPieceCount(destination + BackupListFile::FileName(kBase), &count));
    EXPECT_GE(count, 3);
    // The first disk is not asked for, and the two retries must not add requests for a disk
    // change.
    EXPECT_EQ(int(disks.size()), count - 1);
    EXPECT_EQ(QFileInfo(destination + BackupPieces::PieceName(kBase, 0)).size(), 1000000);
    EXPECT_EQ(shortAnswers, 2);

    RestoreRequest request = Request();
    request.sourceFolder = destination;
    request.targetFolder = path(QStringLiteral("restored"));
    // The restore gets no callbacks although the set has several pieces, so a missing nextDisk
    // must not stop it. The target does not exist yet, so the result can be compared directly with
    // the original folder.
    ASSERT_EQ(RestoreJob::Run(request, {}, &message_), Outcome::Done) << message_.toStdString();
    EXPECT_EQ(ContentsOf(request.targetFolder), original);
}

}  // namespace

/*
 * Checks copying, moving, renaming and deleting of files and folders by running each operation on
 * a real tree and comparing what is left on disk. Trees are described as maps from relative path
 * to bytes: writeFiles lays one out, filesBelow reads one back, and listing turns it into text for
 * comparison. The operations answer 0 for success, 1 when the source matches nothing and 2 when
 * the work failed. Much of the effort goes into failures, after which the old target must still be
 * whole.
 */
#include "foundation/PathRoutines.h"
#include "foundation/ShellFileOperations.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Files below a folder by relative path, with their bytes; an empty folder as "name/".
using Files = QMap<QString, QByteArray>;

// Keys must name files: a "name/" key as filesBelow returns it for an empty folder cannot be
// opened for writing. A failed ASSERT leaves this helper alone, and the calling test goes on.
void writeFiles(const QString &root, const Files &files) {
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString path = root + u'/' + it.key();
        // QFile does not create folders, so the parent has to exist before the file is opened.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(it.value());
    }
}

// Everything below root, hidden entries too, so that a leftover of a move shows; what is neither
// file nor folder reads as "<other>".
Files filesBelow(const QString &root) {
    Files files;
    // On Unix the System filter is what makes named pipes and other special files appear; without
    // it "<other>" would not be reported.
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString relative = QDir(root).relativeFilePath(path);
        if (info.isDir()) {
            // A folder with contents is not listed, since the paths of its entries show it
            // already.
            if (QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                files.insert(relative + u'/', {});
        } else if (info.isFile()) {
            QFile file(path);
            // An unreadable file gets a marker, so that it is not mistaken for an empty one.
            files.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        } else {
            files.insert(relative, "<other>");
        }
    }
    return files;
}

// "path=bytes" of each file, for comparisons that show what differs.
std::string listing(const Files &files) {
    // QMap iterates in key order, so two equal trees give the same text in whatever order the disk
    // returned their entries. An empty tree gives an empty string.
    std::string text;
    for (auto it = files.cbegin(); it != files.cend(); ++it) text += it.key().toStdString() + '=' + it.value().toStdString() + ' ';
    return text;
}

// A folder for sources on a file system other than the temporary folder's, or nothing when the
// machine has none to offer.
std::unique_ptr<QTemporaryDir> folderOnAnotherFileSystem(const QString &besides) {
    // The folder is removed with its contents when the QTemporaryDir is destroyed, so the caller
    // has to hold the pointer for as long as it uses the files.
    auto other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/quorvel-test-XXXXXX"));
    struct stat here{}, there{};
    // Two paths lie on the same file system when their st_dev is equal. In that case a rename
    // would work and the folder is of no use for these tests.
    if (!other->isValid() || ::stat(QFile::encodeName(besides).constData(), &here) != 0 ||
        ::stat(QFile::encodeName(other->path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        return nullptr;
    return other;
}

TEST(ShellFileOperations, CopyMoveRenameAndDelete) {
    TestAppFolder folder;
    folder.writeFile(QStringLiteral("src/0001/QvHyoka.mdb"), "case");
    folder.writeFile(QStringLiteral("src/0001/Options.mdb"), "opt");

    // A source that does not exist gives 1, not the 2 of a failed operation.
    EXPECT_EQ(ShellCopy(folder.file(QStringLiteral("src/none")), folder.file(QStringLiteral("dst/0002")), 0), 1);
    // The folder dst does not exist yet; the copy has to create it. As 0002 is missing too, the
    // contents of 0001 land directly in it.
    ASSERT_EQ(ShellCopy(folder.file(QStringLiteral("src/0001")), folder.file(QStringLiteral("dst/0002")), ShellFlags::kNoConfirmation), 0);
    EXPECT_EQ(folder.readFile(QStringLiteral("dst/0002/QvHyoka.mdb")), QByteArray("case"));

    // With a wildcard the target is the folder that receives the matches, and it is created when
    // missing.
    ASSERT_EQ(ShellCopy(folder.file(QStringLiteral("src/0001/*.mdb")), folder.file(QStringLiteral("many")), ShellFlags::kNoConfirmation), 0);
    EXPECT_EQ(folder.readFile(QStringLiteral("many/Options.mdb")), QByteArray("opt"));

    // The target is an existing folder, so the file goes into it under its own name.
    ASSERT_EQ(ShellMove(folder.file(QStringLiteral("many/Options.mdb")), folder.file(QStringLiteral("dst")), 0), 0);
    EXPECT_EQ(folder.readFile(QStringLiteral("dst/Options.mdb")), QByteArray("opt"));
    EXPECT_FALSE(FileExists(folder.file(QStringLiteral("many/Options.mdb"))));

    ASSERT_EQ(ShellRename(folder.file(QStringLiteral("dst/0002")), folder.file(QStringLiteral("dst/0003")), 0), 0);
    EXPECT_TRUE(FolderExists(folder.file(QStringLiteral("dst/0003"))));

    ASSERT_EQ(ShellDelete(folder.file(QStringLiteral("dst/0003")), ShellFlags::kNoConfirmation), 0);
    EXPECT_FALSE(FileExists(folder.file(QStringLiteral("dst/0003"))));
    // A pattern without a match counts as a missing source and gives 1.
    EXPECT_EQ(ShellDelete(folder.file(QStringLiteral("dst/none*")), ShellFlags::kNoConfirmation), 1);
}

// Each move runs with its source beside the target and, where the machine has one, on another
// file system, where the rename cannot happen and a copy is renamed over the target instead.
TEST(ShellFileOperations, AMoveReplacesWholeOrLeavesSourceAndTargetAsTheyWere) {
    // The last two rows are refused because a file stands where a folder would have to go. In the
    // final one the clash lies one level down, inside the merge, and still neither tree may
    // change.
    const struct {
        const char *name;
        Files source, target;
        const char *from, *to;  // below the source's and the target's folder
        int result;
        Files sourceAfter, targetAfter;  // a failed move leaves both as they were
    } cases[] = {
        {"a file over a file",
         {{"QvHyoka.mdb", "new"}},
         {{"0001/QvHyoka.mdb", "old"}, {"0001/Options.mdb", "opt"}},
         "QvHyoka.mdb", "0001/QvHyoka.mdb", 0,
         {},
         {{"0001/QvHyoka.mdb", "new"}, {"0001/Options.mdb", "opt"}}},
        {"a file into a folder",
         {{"Options.mdb", "opt"}},
         {{"0001/QvHyoka.mdb", "old"}},
         "Options.mdb", "0001", 0,
         {},
         {{"0001/QvHyoka.mdb", "old"}, {"0001/Options.mdb", "opt"}}},
        {"a folder into a folder that holds some of its files",
         {{"0001/QvHyoka.mdb", "new"}, {"0001/Sub/a.txt", "a"}},
         {{"0001/QvHyoka.mdb", "old"}, {"0001/Options.mdb", "opt"}, {"0001/Sub/b.txt", "b"}},
         "0001", "", 0,
         {},
         {{"0001/QvHyoka.mdb", "new"}, {"0001/Options.mdb", "opt"}, {"0001/Sub/a.txt", "a"}, {"0001/Sub/b.txt", "b"}}},
        {"a folder onto a file",
         {{"0001/QvHyoka.mdb", "new"}},
         {{"0001.mdb", "old"}},
         "0001", "0001.mdb", 2,
         {{"0001/QvHyoka.mdb", "new"}},
         {{"0001.mdb", "old"}}},
        {"a folder merging where a file holds its subfolder's name",
         {{"0001/Sub/a.txt", "a"}},
         {{"0001/Sub", "old"}, {"0001/QvHyoka.mdb", "old"}},
         "0001", "", 2,
         {{"0001/Sub/a.txt", "a"}},
         {{"0001/Sub", "old"}, {"0001/QvHyoka.mdb", "old"}}},
    };
    TestAppFolder folder;
    const std::unique_ptr<QTemporaryDir> other = folderOnAnotherFileSystem(folder.path());
    std::vector<std::pair<std::string, QString>> places{{"beside the target", folder.path()}};
    // QTemporaryDir::path() has no separator at its end, and sourcePlace is put directly before
    // the folder name below, so one is added.
    if (other) places.emplace_back("on another file system", other->path() + u'/');
    int run = 0;
    for (const auto &[place, sourcePlace] : places) {
        for (const auto &c : cases) {
            const std::string name = std::string(c.name) + ", " + place;
            ++run;  // each move gets folders of its own
            const QString sourceRoot = sourcePlace + QStringLiteral("from%1").arg(run);
            const QString targetRoot = folder.file(QStringLiteral("to%1").arg(run));
            QDir().mkpath(sourceRoot);
            QDir().mkpath(targetRoot);
            writeFiles(sourceRoot, c.source);
            writeFiles(targetRoot, c.target);

            // An empty "to" leaves the target path ending in a separator, which names the target
            // folder itself; the source folder then goes into it.
            EXPECT_EQ(ShellMove(sourceRoot + u'/' + QString::fromUtf8(c.from), targetRoot + u'/' + QString::fromUtf8(c.to),
                                ShellFlags::kNoConfirmation),
                      c.result)
                << name;
            // After a successful move the listing must be empty. A source folder that was emptied
            // but not removed would show as "0001/=".
            EXPECT_EQ(listing(filesBelow(sourceRoot)), listing(c.sourceAfter)) << name;
            // Temporary files left by the move would show here too, as hidden entries are listed.
            EXPECT_EQ(listing(filesBelow(targetRoot)), listing(c.targetAfter)) << name;
        }
    }
}

TEST(ShellFileOperations, AFolderMovedIntoItselfLeavesTheFileThere) {
    TestAppFolder folder;
    // The target file lies inside the folder that is to be moved. Clearing the target first would
    // destroy old.mdb although the move can never succeed.
    const Files files{{"0001/QvHyoka.mdb", "new"}, {"0001/Sub/old.mdb", "old"}};
    writeFiles(folder.file(QStringLiteral("data")), files);
    EXPECT_EQ(ShellMove(folder.file(QStringLiteral("data/0001")), folder.file(QStringLiteral("data/0001/Sub/old.mdb")), 0), 2);
    EXPECT_EQ(listing(filesBelow(folder.file(QStringLiteral("data")))), listing(files));
}

TEST(ShellFileOperations, WhatCannotBeCopiedAcrossFileSystemsLeavesTheTarget) {
    TestAppFolder folder;
    // The pipe has to lie on the other file system, because a plain rename would carry it over
    // without reading it.
    const std::unique_ptr<QTemporaryDir> other = folderOnAnotherFileSystem(folder.path());
    if (!other) GTEST_SKIP() << "no second file system for temporary files";
    // A named pipe renames within its file system but has no bytes to copy to another.
    const QString pipe = other->filePath(QStringLiteral("QvHyoka.mdb"));
    // Opening a pipe to read normally waits for a writer. A move that tried to copy it that way
    // would hang this test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const Files target{{"0001/QvHyoka.mdb", "old"}};
    writeFiles(folder.file(QStringLiteral("to")), target);

    EXPECT_EQ(ShellMove(pipe, folder.file(QStringLiteral("to/0001/QvHyoka.mdb")), 0), 2);
    EXPECT_EQ(listing(filesBelow(folder.file(QStringLiteral("to")))), listing(target));
    // The pipe itself must still be there, with nothing beside it. The blank at the end comes from
    // listing(), which puts one after each entry.
    EXPECT_EQ(listing(filesBelow(other->path())), "QvHyoka.mdb=<other> ");
}

}  // namespace

// A copy that runs out of room part way (here the file size limit of the process, which binds
// root too) leaves the file it was to replace whole, and nothing beside it.
TEST(ShellFileOperations, ACopyThatFailsPartWayLeavesTheOldFileWhole) {
    QTemporaryDir root;
    // The sizes are chosen around the limit of 100000 bytes set below: the new QvHyoka.mdb with
    // 400000 cannot be written in full, while the old one with 3000 and Options.mdb with 10 fit.
    const Files before{{"dst/QvHyoka.mdb", QByteArray(3000, 'o')}, {"src/0001/QvHyoka.mdb", QByteArray(400000, 'n')},
                       {"src/0001/Options.mdb", QByteArray(10, 's')}};
    writeFiles(root.path(), before);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. When it is ignored, the
    // write fails with an error that the copy can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers the soft limit alone. The hard limit stays as it was, so the process may raise the
    // soft one again afterwards.
    small.rlim_cur = 100000;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are stored and checked later, because the limit binds the whole process and
    // would also apply to a report file written by the test program.
    const int fileResult = ShellCopy(root.filePath(QStringLiteral("src/0001/QvHyoka.mdb")), root.filePath(QStringLiteral("dst/QvHyoka.mdb")), 0);
    const int folderResult = ShellCopy(root.filePath(QStringLiteral("src/0001")), root.filePath(QStringLiteral("dst")), 0);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(fileResult, 2);
    EXPECT_EQ(folderResult, 2);
    // What the folder copy brought across before it failed is not checked, just the old file and
    // the absence of leftovers.
    const Files after = filesBelow(root.filePath(QStringLiteral("dst")));
    // value() gives empty bytes for a missing key, so a file that vanished fails this comparison
    // as well as one that was cut short.
    EXPECT_EQ(after.value(QStringLiteral("QvHyoka.mdb")), before.value(QStringLiteral("dst/QvHyoka.mdb")));
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        EXPECT_FALSE(it.key().contains(QLatin1String(".moving-"))) << it.key().toStdString();
}

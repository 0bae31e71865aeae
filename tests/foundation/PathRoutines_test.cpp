/*
 * Checks the helpers that take paths apart, build folders, and count and delete files. The
 * splitting tests work on strings alone and need nothing on disk, while the others build a small
 * tree in a TestAppFolder and look at what the calls made or removed.
 */
#include "foundation/PathRoutines.h"
#include "support/TestAppFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// The rows fix where similar helpers part ways. For "name.tar.gz", LastPathComponent gives the
// whole name but FileNameOf gives nothing, as there is no separator, and StripExtension drops just
// ".gz". For "/x  ", AddPathSeparator trims the blanks while the others keep them.
TEST(PathRoutines, SplitsAndJoinsPaths) {
    const struct {
        const char *path;
        const char *withSeparator, *parent, *last, *fileName, *folder, *stripped;
    } cases[] = {
        {"/data/x", "/data/x/", "/data", "x", "x", "/data/", "/data/x"},
        {"/data/x/", "/data/x/", "/data/x", "", "", "/data/x/", "/data/x/"},
        {"/a/b.mdb", "/a/b.mdb/", "/a", "b.mdb", "b.mdb", "/a/", "/a/b"},
        {"name.tar.gz", "name.tar.gz/", "", "name.tar.gz", "", "", "name.tar"},
        {"", "", "", "", "", "", ""},
        {"/x  ", "/x/", "", "x  ", "x  ", "/", "/x  "},
    };
    for (const auto &c : cases) {
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(AddPathSeparator(path), QString::fromUtf8(c.withSeparator)) << c.path;
        EXPECT_EQ(ParentFolder(path), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(LastPathComponent(path), QString::fromUtf8(c.last)) << c.path;
        EXPECT_EQ(FileNameOf(path), QString::fromUtf8(c.fileName)) << c.path;
        EXPECT_EQ(FolderOf(path), QString::fromUtf8(c.folder)) << c.path;
        EXPECT_EQ(StripExtension(path), QString::fromUtf8(c.stripped)) << c.path;
    }
}

TEST(PathRoutines, CreateFolderPathMakesEveryMissingLevel) {
    TestAppFolder folder;
    // The separator at the end must not count as one more, nameless level.
    EXPECT_TRUE(CreateFolderPath(folder.file(QStringLiteral("Dat/"))));
    EXPECT_TRUE(FolderExists(folder.file(QStringLiteral("Dat"))));
    EXPECT_TRUE(CreateFolderPath(folder.file(QStringLiteral("a/b/データ/d"))));
    EXPECT_TRUE(FolderExists(folder.file(QStringLiteral("a/b/データ/d/"))));
    EXPECT_TRUE(CreateFolderPath(folder.file(QStringLiteral("a/b"))));  // already there

    // A plain file stands where a folder would be needed, so the path below it cannot be made.
    folder.writeFile(QStringLiteral("plain"), "x");
    EXPECT_FALSE(CreateFolderPath(folder.file(QStringLiteral("plain/sub"))));
    EXPECT_FALSE(CreateFolderPath(QStringLiteral("relative/path")));
    // The kernel lets nobody create folders in /proc, not even root, so this fails under any
    // account.
    EXPECT_FALSE(CreateFolderPath(QStringLiteral("/proc/no/such/folder")));
    EXPECT_TRUE(FileExists(folder.file(QStringLiteral("plain"))));
    EXPECT_FALSE(FolderExists(folder.file(QStringLiteral("plain"))));
    EXPECT_FALSE(FolderExists(QString()));
}

TEST(PathRoutines, CountsAndDeletesFiles) {
    TestAppFolder folder;
    folder.writeFile(QStringLiteral("w/a.tmp"), "1");
    folder.writeFile(QStringLiteral("w/b.tmp"), "1");
    folder.writeFile(QStringLiteral("w/keep.mdb"), "1");
    folder.writeFile(QStringLiteral("w/sub/c.tmp"), "1");
    // Three files lie directly in w; c.tmp in the subfolder is not counted.
    EXPECT_EQ(CountFiles(folder.file(QStringLiteral("w"))), 3);
    EXPECT_EQ(CountSubfolders(folder.file(QStringLiteral("w/"))), 1);
    DeleteFiles(folder.file(QStringLiteral("w/*.tmp")));
    EXPECT_EQ(CountFiles(folder.file(QStringLiteral("w"))), 1);
    EXPECT_EQ(CountFiles(QString()), 0);
    EXPECT_EQ(CountFiles(folder.file(QStringLiteral("missing"))), 0);
}

}  // namespace

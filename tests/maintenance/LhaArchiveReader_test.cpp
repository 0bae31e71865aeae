/*
 * Checks listing and unpacking of LHA archives from two sources: an external packer, used when it
 * is installed, and archives assembled byte by byte. Good archives must give back the exact names,
 * bytes and times. Damaged or hostile ones must be refused with nothing left on disk, which is
 * checked by listing every file below a temporary root. List reads only names and sizes, while
 * ExtractAll and ExtractMember write, so some tests expect them to judge the same archive
 * differently.
 */
#include "maintenance/LhaArchiveReader.h"
#include "maintenance/MaintenanceTestFiles.h"

#include "HandMadeLha.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Every file below root, as paths relative to it.
QStringList FilesBelow(const QString &root) {
    QStringList files;
    // Hidden and system entries are included, so a leftover under an unusual name is seen too.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so sorting makes the list comparable.
    files.sort();
    return files;
}

// Runs the independent packer; empty when it is not installed.
QString PackWithJlha(const QString &folder, const QString &options, const QStringList &names) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("jlha"));
    if (program.isEmpty()) return {};
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(program, QStringList{options, QStringLiteral("packed.lzh")} + names);
    // A run that takes longer than 60 seconds or ends with an error also returns an empty path,
    // and the calling test is then skipped.
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QDir(folder).filePath(QStringLiteral("packed.lzh"));
}

QByteArray Text(int lines) {
    QByteArray text;
    for (int i = 0; i < lines; ++i) text += "評価 " + QByteArray::number(i * 37 % 1000) + " land price line\r\n";
    return text;
}

// The parameter is the option string handed to the packer, so each value becomes a test of its
// own.
class ArchivesOfTheIndependentPacker : public ::testing::TestWithParam<const char *> {};

TEST_P(ArchivesOfTheIndependentPacker, AreListedAndExtractedByteIdentical) {
    QTemporaryDir work, out;
    // The two contents are opposites: text that compresses and random bytes that hardly do. Both
    // are longer than 65535 bytes, so a size or position kept in 16 bits would fail here. The
    // third file is empty, a member without data.
    const QByteArray text = Text(4000), random = RandomBytes(70000);
    WriteFile(work.filePath(QStringLiteral("text.txt")), text);
    WriteFile(work.filePath(QStringLiteral("random.bin")), random);
    WriteFile(work.filePath(QStringLiteral("empty.dat")), {});
    const QString archive = PackWithJlha(work.path(), QString::fromLatin1(GetParam()),
                                         {QStringLiteral("text.txt"), QStringLiteral("random.bin"), QStringLiteral("empty.dat")});
    if (archive.isEmpty()) GTEST_SKIP() << "jlha is not installed here";

    std::vector<LhaMember> members;
    ErrorInfo error;
    ASSERT_TRUE(LhaArchiveReader::List(archive, &members, &error)) << error.description.toStdString();
    // The members come in the order the names were passed to the packer, which is why the first
    // can be checked as text.txt.
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, QStringLiteral("text.txt"));
    EXPECT_EQ(members[0].size, text.size());

    QStringList written;
    ASSERT_TRUE(LhaArchiveReader::ExtractAll(archive, out.path(), &written, &error)) << error.description.toStdString();
    EXPECT_EQ(written.size(), 3);
    EXPECT_EQ(ReadFile(out.filePath(QStringLiteral("text.txt"))), text);
    EXPECT_EQ(ReadFile(out.filePath(QStringLiteral("random.bin"))), random);
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("empty.dat"))));
    // Exactly the three files may be there, so no temporary file is left over. This count has to
    // come before the single extraction below, which writes a fourth file into the same folder.
    EXPECT_EQ(FilesBelow(out.path()).size(), 3);

    const QString single = out.filePath(QStringLiteral("single.bin"));
    // The name is asked for in capitals though stored in small letters, so the lookup must ignore
    // case.
    ASSERT_TRUE(LhaArchiveReader::ExtractMember(archive, QStringLiteral("RANDOM.BIN"), single, &error));
    EXPECT_EQ(ReadFile(single), random);
}

// Header levels 0, 1 and 2, each with -lh6- for the text and whatever suits the random bytes.
INSTANTIATE_TEST_SUITE_P(LhaArchiveReader, ArchivesOfTheIndependentPacker, ::testing::Values("a0o5", "a1o5", "a2o5", "a2o6", "a2o7"));

TEST(LhaArchiveReader, AHandMadeArchiveIsReadAsTheIndependentReaderReadsIt) {
    // The hostile archives below differ from this one only where they are hostile.
    QTemporaryDir work;
    const QString archive = work.filePath(QStringLiteral("plain.lzh"));
    // The second name is given as CP932 bytes, 95 5D and 89 BF, which must come out as the two
    // characters of 評価. The first name has a folder part, which the builder moves into the folder
    // field.
    HandMadeLha::Save(archive, HandMadeLha::Archive({{"sub/plain.txt", "hello"}, {"\x95\x5d\x89\xbf.txt", "cp932"}}));
    QDir().mkpath(work.filePath(QStringLiteral("out")));
    QStringList written;
    ErrorInfo error;
    ASSERT_TRUE(LhaArchiveReader::ExtractAll(archive, work.filePath(QStringLiteral("out")), &written, &error)) << error.description.toStdString();
    EXPECT_EQ(ReadFile(work.filePath(QStringLiteral("out/sub/plain.txt"))), QByteArray("hello"));
    EXPECT_EQ(ReadFile(work.filePath(QStringLiteral("out/評価.txt"))), QByteArray("cp932"));
    // The builder writes this time into every header, so the unpacked file must carry the stored
    // time and not that of the extraction.
    EXPECT_EQ(QFileInfo(work.filePath(QStringLiteral("out/sub/plain.txt"))).lastModified().toSecsSinceEpoch(), 1700000000);

    // A second opinion on the builder itself: if the external reader accepts the archive too, a
    // refusal further down is not due to a badly made header. Without that program the test ends
    // here, with its own checks done.
    const QString lhasa = QStandardPaths::findExecutable(QStringLiteral("lhasa"));
    if (lhasa.isEmpty()) return;
    QProcess process;
    process.start(lhasa, {QStringLiteral("t"), archive});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString() << process.readAllStandardError().toStdString();
}

// One archive that ExtractAll must refuse. Unless listable is set, List has to refuse it as well.
struct Hostile {
    const char *what;
    QByteArray archive;
    bool listable = false;  // refused only when written: its name is sound
};

// The last byte, the zero that ends an archive, is taken off so that another archive can be
// appended. Good() + Archive(...) is then one archive with a sound first member followed by the
// bad one, which shows whether a late failure also removes what was already written.
QByteArray Good() { return HandMadeLha::Archive({{"first.txt", "first"}}).chopped(1); }

// Keeps the first bytes up to the given count, as if a copy had been broken off there.
QByteArray CutShort(const QByteArray &archive, int keep) { return archive.left(keep); }

std::vector<Hostile> HostileArchives() {
    // The source for the cut archives: a.txt is complete in both cuts and plays the part of the
    // good first member.
    const QByteArray whole = HandMadeLha::Archive({{"a.txt", RandomBytes(3000)}, {"b.txt", RandomBytes(3000)}});
    // Names containing a NUL are given with their length (7 and 6), or they would end at it. The
    // cut of 1500 takes the end mark and 1499 bytes of b.txt, leaving 1501 of its 3000. The other
    // cut goes three bytes before the name, ahead of the name field's two size bytes and its type
    // byte, so the second header stops after its fixed part.
    return {
        {"a parent folder", Good() + HandMadeLha::Archive({{"../evil", "x"}})},
        {"an absolute path", Good() + HandMadeLha::Archive({{"/abs", "x"}})},
        {"a way out through a folder", Good() + HandMadeLha::Archive({{"dir/../../x", "x"}})},
        {"a drive letter", Good() + HandMadeLha::Archive({{"C:evil", "x"}})},
        {"a NUL inside the name", Good() + HandMadeLha::Archive({{QByteArray("ok\0evil", 7), "x"}})},
        {"no name at all", Good() + HandMadeLha::Archive({{"", "x"}})},
        {"a dot", Good() + HandMadeLha::Archive({{"sub/.", "x"}})},
        {"a symbolic link", Good() + HandMadeLha::Archive({{"link|/etc/passwd", "", "-lhd-"}})},
        {"a folder entry", Good() + HandMadeLha::Archive({{"folder/", "", "-lhd-"}})},
        {"a wrong CRC", Good() + HandMadeLha::Archive({{"bad.txt", "checked bytes", "-lh0-", 1}})},
        {"a wrong CRC in a subfolder made for it", Good() + HandMadeLha::Archive({{"new/deeper/bad.txt", "checked bytes", "-lh0-", 1}})},
        // The folder field alone trying to climb out.
        {"a folder field of ..", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, "..\xff"}})},
        {"a folder field climbing out of a subfolder", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, "sub\xff..\xff..\xff"}})},
        {"an absolute folder field", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, "\xff" "etc\xff"}})},
        {"a folder field of backslashes and ..", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, "sub\\..\\..\\"}})},
        {"an absolute folder field with backslashes", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, "\\tmp\\"}})},
        {"a drive in the folder field", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, "C:\xff"}})},
        {"a NUL in the folder field", Good() + HandMadeLha::Archive({{"x", "x", "-lh0-", 0, QByteArray("ok\0..\xff", 6)}})},
        {"a folder that is a file already", Good() + HandMadeLha::Archive({{"first.txt/x", "x"}}), true},
        {"cut inside the data", CutShort(whole, whole.size() - 1500)},
        {"cut inside the second header", CutShort(whole, whole.indexOf("b.txt") - 3)},
        {"no archive at all", "This is a plain text file, no LHA archive.\n"},
    };
}

// The folder field (0x02) as packers write it: its parts end in 0xFF (or a "\\" or "/"), and
// empty or "." parts add nothing. A CP932 character whose second byte is 0x5C is no separator.
TEST(LhaArchiveReader, AMembersFolderFieldPutsItIntoThatSubfolder) {
    // Some literals are split, as in "a\xff" "b", because a hex escape takes in every hex digit
    // that follows and would swallow the b. In the Japanese case 95 5C is the single character 表,
    // and splitting at each 5C byte would tear it apart.
    const struct {
        const char *what;
        QByteArray folder;
        QString expected;
    } cases[] = {
        {"one folder", "sub\xff", QStringLiteral("sub/x.txt")},
        {"nested, no closing separator", "a\xff" "b", QStringLiteral("a/b/x.txt")},
        {"empty and dot parts", "a\xff\xff.\xff" "b\xff", QStringLiteral("a/b/x.txt")},
        {"backslashes", "a\\b\\", QStringLiteral("a/b/x.txt")},
        {"Japanese, second byte 0x5C", "\x95\x5c\xff\x95\x5d\x89\xbf\xff", QStringLiteral("表/評価/x.txt")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("sub.lzh"));
        // The path has no folder part, and the folder field is set separately, byte for byte, so
        // the reader sees exactly the separators of the case.
        HandMadeLha::Save(archive, HandMadeLha::Archive({{"x.txt", "bytes", "-lh0-", 0, c.folder}}));
        std::vector<LhaMember> members;
        ASSERT_TRUE(LhaArchiveReader::List(archive, &members));
        ASSERT_EQ(members.size(), 1u);
        // The listed name is already in its final form, with single slashes between the parts and
        // empty or dot parts gone.
        EXPECT_EQ(members[0].name, c.expected);
        const QString out = root.filePath(QStringLiteral("out"));
        QDir().mkpath(out);
        QStringList written;
        ErrorInfo error;
        ASSERT_TRUE(LhaArchiveReader::ExtractAll(archive, out, &written, &error)) << error.description.toStdString();
        // The written list holds full paths below the target, not the names as the archive stores
        // them.
        EXPECT_EQ(written, QStringList{QDir(out).filePath(c.expected)});
        EXPECT_EQ(ReadFile(QDir(out).filePath(c.expected)), QByteArray("bytes"));
        // The land-price import takes a member by its file name wherever it lies.
        const QString single = root.filePath(QStringLiteral("single.txt"));
        // Asked for without its folder and in capitals, the member is still found, and it is
        // written to the given path without its subfolder.
        EXPECT_TRUE(LhaArchiveReader::ExtractMember(archive, QStringLiteral("X.TXT"), single));
        EXPECT_EQ(ReadFile(single), QByteArray("bytes"));
    }
}

TEST(LhaArchiveReader, HostileArchivesAreRefusedWithNothingLeftBehind) {
    for (const Hostile &hostile : HostileArchives()) {
        SCOPED_TRACE(hostile.what);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("hostile.lzh"));
        HandMadeLha::Save(archive, hostile.archive);
        // The target lies three levels below the root, so a name that climbs out still lands where
        // it can be seen: "../evil" would become a/b/evil, which the file list below would show.
        const QString folder = root.filePath(QStringLiteral("a/b/staging"));
        ASSERT_TRUE(QDir().mkpath(folder));

        QStringList written;
        ErrorInfo error;
        EXPECT_FALSE(LhaArchiveReader::ExtractAll(archive, folder, &written, &error));
        // A refusal has to come with a reason that can be shown to the user.
        EXPECT_FALSE(error.description.isEmpty());
        // The list must not name files that were removed again, or a caller would go on working
        // with them.
        EXPECT_TRUE(written.isEmpty());
        // Not even the good first member stays, nor anything beside or above the folder.
        EXPECT_EQ(FilesBelow(root.path()), QStringList{QStringLiteral("hostile.lzh")});
        // The file list above does not show empty folders, so this looks for them separately, such
        // as new/deeper made for the member with the wrong CRC.
        EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) << "a folder made stays";

        std::vector<LhaMember> members;
        // Listing the same archive must refuse it as well, except for the member whose folder is
        // already a file: its name is sound, and the clash shows only when first.txt has been
        // written and a folder of that name is needed.
        const bool listed = LhaArchiveReader::List(archive, &members);
        EXPECT_EQ(listed, hostile.listable);
        if (!listed) {
            // A failed listing hands out no members, not even the good first one.
            EXPECT_TRUE(members.empty());
        }
    }
}

// A link inside the target leading elsewhere is never written through.
TEST(LhaArchiveReader, AFolderLinkInTheTargetIsNotFollowed) {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("staging")), outside = root.filePath(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(outside));
    // The link sits in the target before the extraction and points to a folder beside it, so the
    // member link/x has a harmless name and would still end up as outside/x.
    ASSERT_TRUE(QFile::link(outside, QDir(folder).filePath(QStringLiteral("link"))));
    const QString archive = root.filePath(QStringLiteral("link.lzh"));
    HandMadeLha::Save(archive, HandMadeLha::Archive({{"link/x", "x"}}));
    ErrorInfo error;
    // A null pointer is passed for the written list, which the caller may leave out.
    EXPECT_FALSE(LhaArchiveReader::ExtractAll(archive, folder, nullptr, &error));
    EXPECT_FALSE(error.description.isEmpty());
    // The refusal alone would not be enough: nothing may have passed through the link before the
    // error was noticed.
    EXPECT_TRUE(QDir(outside).isEmpty());
}

}  // namespace

/*
 * Checks how an archive is cut into numbered pieces and joined again, and how the small list file
 * beside them stores the piece count. A parameterised test sends one archive through split and
 * join for several lengths and piece sizes; the plain tests then pin naming, rounding, gaps in the
 * numbering and the reading of the list file. Tests that touch the disk work in a temporary folder
 * of their own, so they share no state and can run in any order.
 */
#include "maintenance/BackupListFile.h"
#include "maintenance/MaintenanceTestFiles.h"
#include "maintenance/BackupPieces.h"

#include "data/ProgramVersion.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// One split to try: pieceLengths holds the expected file sizes in piece order, and its length is
// also the expected piece count. A pieceSize of 0 means that the archive is not split.
struct SplitCase {
    const char *what;
    qint64 archiveLength;
    qint64 pieceSize;
    std::vector<qint64> pieceLengths;
};

class PieceSizes : public ::testing::TestWithParam<SplitCase> {};

// The expected lengths show the rounding to blocks of 10,000 bytes. A size of 15,000 becomes
// 20,000, so 40,001 bytes give 20,000, 20,000 and a last piece of 1 byte.
TEST_P(PieceSizes, SplitCutsWholeBlocksAndJoinGivesTheArchiveBack) {
    const SplitCase &c = GetParam();
    QTemporaryDir dir;
    const QString archive = dir.filePath(QStringLiteral("QvSorvatDMHyoka.lzh"));
    const QByteArray bytes = RandomBytes(c.archiveLength, 7);
    WriteFile(archive, bytes);

    int count = 0;
    ErrorInfo error;
    ASSERT_TRUE(BackupPieces::Split(archive, dir.path(), c.pieceSize, &count, &error)) << error.description.toStdString();
    // This has to stop the test on a mismatch, because the loop below uses the count to index
    // pieceLengths.
    ASSERT_EQ(count, int(c.pieceLengths.size()));
    EXPECT_EQ(count, BackupPieces::PieceCount(c.archiveLength, c.pieceSize));
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(QFileInfo(dir.filePath(BackupPieces::PieceName(QStringLiteral("QvSorvatDMHyoka"), i))).size(), c.pieceLengths[i]) << i;
    // The number after the last piece must be free. An archive of exactly 1,000,000 bytes cut at
    // 1,000,000 would show here if an empty second piece were written.
    EXPECT_FALSE(QFile::exists(dir.filePath(BackupPieces::PieceName(QStringLiteral("QvSorvatDMHyoka"), count))));

    const QString joined = dir.filePath(QStringLiteral("joined.lzh"));
    int pieces = 0;
    ASSERT_TRUE(BackupPieces::Join(dir.path(), QStringLiteral("QvSorvatDMHyoka"), joined, &pieces, &error));
    EXPECT_EQ(pieces, count);
    EXPECT_EQ(ReadFile(joined), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    BackupPieces, PieceSizes,
    ::testing::Values(SplitCase{"1.0 MB of 2,500,000 bytes", 2500000, 1000000, {1000000, 1000000, 500000}},
                      SplitCase{"0.005 MB: whole blocks of 10,000", 25000, 5000, {10000, 10000, 5000}},
                      SplitCase{"exactly one piece long", 1000000, 1000000, {1000000}},
                      SplitCase{"shorter than a piece: a copy", 12345, 1000000, {12345}},
                      SplitCase{"not split: a copy", 2500000, 0, {2500000}},
                      SplitCase{"a piece size between blocks rounds up", 40001, 15000, {20000, 20000, 1}}));

// Numbers start at 0 and are padded to three digits. A size already on a block boundary stays as
// it is, one byte more moves up a whole block (1,000,001 gives 1,010,000), and 0 stays 0 so that
// it can still mean "not split".
TEST(BackupPieces, NamesHaveThreeDigitsAndPieceSizesRoundUpToBlocks) {
    EXPECT_EQ(BackupPieces::PieceName(QStringLiteral("QvSorvatDMMST"), 0), QStringLiteral("QvSorvatDMMST.000"));
    EXPECT_EQ(BackupPieces::PieceName(QStringLiteral("QvSorvatDMMST"), 12), QStringLiteral("QvSorvatDMMST.012"));
    EXPECT_EQ(BackupPieces::EffectivePieceSize(5000), 10000);
    EXPECT_EQ(BackupPieces::EffectivePieceSize(1000000), 1000000);
    EXPECT_EQ(BackupPieces::EffectivePieceSize(1000001), 1010000);
    EXPECT_EQ(BackupPieces::EffectivePieceSize(0), 0);
}

// Number 002 is absent, so the join ends after "ab" and "cd" and must ignore set.003. The join
// itself reports success with 2 pieces; only comparing with an expected count reveals the gap,
// which is why FirstMissingPiece gives -1 for 2 pieces but 2 for 4.
TEST(BackupPieces, JoinStopsAtTheFirstMissingNumberAndFindsPiecesInAnyCase) {
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("set.000")), "ab");
    WriteFile(dir.filePath(QStringLiteral("SET.001")), "cd");
    WriteFile(dir.filePath(QStringLiteral("set.003")), "zz");
    int pieces = 0;
    ASSERT_TRUE(BackupPieces::Join(dir.path(), QStringLiteral("set"), dir.filePath(QStringLiteral("set.lzh")), &pieces));
    EXPECT_EQ(pieces, 2);
    EXPECT_EQ(ReadFile(dir.filePath(QStringLiteral("set.lzh"))), QByteArray("abcd"));
    EXPECT_EQ(BackupPieces::FirstMissingPiece(dir.path(), QStringLiteral("set"), 2), -1);
    EXPECT_EQ(BackupPieces::FirstMissingPiece(dir.path(), QStringLiteral("set"), 4), 2);

    // With no piece 000 at all the join fails, and it must not leave an empty output file behind.
    ErrorInfo error;
    EXPECT_FALSE(BackupPieces::Join(dir.path(), QStringLiteral("other"), dir.filePath(QStringLiteral("other.lzh")), nullptr, &error));
    EXPECT_EQ(error.description, QStringLiteral("ﾌｧｲﾙの結合に失敗しました。"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("other.lzh"))));
}

TEST(BackupListFile, FourCp932LinesWithThePieceCountReadBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(BackupListFile::FileName(QStringLiteral("QvSorvatDMHyoka")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("QvSorvatDMHyoka.LST")));
    ASSERT_TRUE(BackupListFile::Write(path, 3));
    const ProgramVersion version = ProgramVersion::Running();
    // The title and version come from the running program, so a new version does not break the
    // comparison. The line ends and the blank after "FileType =" are part of the format.
    const QByteArray expected = QStringLiteral("AppTitle = %1\r\nAppVersion = %2.%3.%4\r\nFileType = \r\nBackUpDiskCount = 3\r\n")
                                    .arg(ApplicationTitle())
                                    .arg(version.major)
                                    .arg(version.minor)
                                    .arg(version.revision)
                                    .toLatin1();
    EXPECT_EQ(ReadFile(path), expected);
    int count = 0;
    ASSERT_TRUE(BackupListFile::ReadPieceCount(path, &count));
    EXPECT_EQ(count, 3);
}

// The key on line four is not checked: "X=7=9" gives 7. Blanks before the number and text after it
// are skipped, so "=   12 disks" gives 12, while a missing line, equals sign or number makes the
// read fail.
TEST(BackupListFile, OnlyTheNumberAfterTheFirstEqualsSignOfLineFourCounts) {
    struct Case {
        QByteArray content;
        int count;  // 0: refused
    } cases[] = {
        {"a\r\nb\r\nc\r\nBackUpDiskCount =   12 disks\r\n", 12},
        {"a\r\nb\r\nc\r\nX=7=9\r\n", 7},
        {"a\r\nb\r\nc\r\nBackUpDiskCount 3\r\n", 0},
        {"a\r\nb\r\nc\r\n", 0},
        {"a\r\nb\r\nc\r\nBackUpDiskCount = \r\n", 0},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.LST"));
    for (const Case &c : cases) {
        WriteFile(path, c.content);
        int count = 0;
        EXPECT_EQ(BackupListFile::ReadPieceCount(path, &count), c.count != 0) << c.content.constData();
        // A refused read promises nothing about count here, so the value is compared only when one
        // is expected.
        if (c.count) {
            EXPECT_EQ(count, c.count) << c.content.constData();
        }
    }
}

}  // namespace

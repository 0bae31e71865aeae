/*
 * Packs a fixed set of payloads into an LHA archive and checks it from two sides: by walking the
 * archive's bytes, and by letting external programs unpack it. The fixture writes the payload
 * files to one temporary folder, has the archive built in a second and the readers unpack into a
 * third, so that what comes out can be compared with the bytes still held in memory. Two plain
 * tests cover the CRC and the code lengths without an archive. The last tests give the writer bad
 * names, subfolder paths and a file that does not exist.
 */
#include "maintenance/LhaEncoder.h"
#include "maintenance/MaintenanceTestFiles.h"
#include "maintenance/LhaArchiveWriter.h"
#include "maintenance/LhaCrc16.h"

#include "data/SqliteDatabase.h"
#include "foundation/Cp932.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

// One file to pack, with the bytes expected back from the readers and the method id expected in
// its header.
struct Payload {
    QString name;
    QByteArray bytes;
    const char *method;  // what the writer should choose
};

// Each line is a number, a comma and six words from a list of fifteen, so the text repeats itself
// enough to compress well. The size is tested before a line is added, so the result may run past
// 300000 bytes, but by less than one line.
QByteArray TextLike() {
    // The C++ standard fixes this generator's output for a given seed. Taking remainders of it
    // keeps the text the same with any standard library, which the library's distributions would
    // not promise.
    std::mt19937 random(7);
    const char *const words[] = {"land", "building", "price", "court", "sale", "auction", "parcel", "area",
                                 "rate", "value", "district", "appraisal", "group", "bid", "result"};
    QByteArray text;
    while (text.size() < 300000) {
        text += QByteArray::number(static_cast<int>(random() % 100000)) + ',';
        for (int i = 0; i < 6; ++i) text += QByteArray(words[random() % std::size(words)]) + ' ';
        text += "\r\n";
    }
    return text;
}

// Mostly two-byte CP932 text whose numbers follow from the line index, so no random generator is
// needed. For i = 100 the line has year 3, case number 1000 + 3700 % 900 = 1100, block 2, area 100
// + 1300 % 400 = 200 and value 1791900.
QByteArray JapaneseText() {
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("令和%1年（ケ）第%2号　東京都新宿区西新宿%3丁目　宅地　%4㎡　評価額%5円\r\n")
                    .arg(i % 7 + 1)
                    .arg(1000 + i * 37 % 900)
                    .arg(i % 9 + 1)
                    .arg(100 + i * 13 % 400)
                    .arg(1000000 + i * 7919);
    return Cp932::encode(text).bytes;
}

// Creates a real SQLite file at the path and returns its bytes, so that the set has a binary
// payload with the repetitive structure of a database. It returns an empty array when the database
// cannot be opened.
QByteArray CaseDatabase(const QString &path) {
    auto db = SqliteDatabase::open(path, SqliteDatabase::Mode::Create);
    EXPECT_TRUE(db);
    // The ASSERT macros need a function returning void, so the failed EXPECT is followed by an
    // explicit return that keeps the null database from being used.
    if (!db) return {};
    db->exec(QStringLiteral("CREATE TABLE T_JIKEN (F_CODE INTEGER PRIMARY KEY, F_SAIBAN TEXT, F_JIKEN_NO INTEGER, "
                            "F_SHOZAI TEXT, F_KAKAKU REAL)"));
    {
        // One transaction spans the 5000 inserts; without it SQLite would commit each row on its
        // own, which is far slower. The block ends the transaction object's life before the
        // database is closed below.
        SqliteTransaction transaction(*db);
        std::mt19937 random(11);
        const QString courts[] = {QStringLiteral("東京地方裁判所"), QStringLiteral("横浜地方裁判所"),
                                  QStringLiteral("さいたま地方裁判所")};
        for (int code = 1; code <= 5000; ++code) {
            SqliteStatement insert = db->cached(QStringLiteral("INSERT INTO T_JIKEN VALUES (?, ?, ?, ?, ?)"));
            insert.bind(code)
                .bind(courts[random() % 3])
                .bind(static_cast<int>(random() % 2000))
                .bind(QStringLiteral("千代田区丸の内%1丁目%2番").arg(random() % 9 + 1).arg(random() % 40 + 1))
                .bind(static_cast<double>(random() % 100000000));
            insert.exec();
        }
        transaction.commit();
    }
    // The database is closed before its file is read, so the bytes are taken when this function no
    // longer has it open.
    db.reset();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// Reads a little-endian number of up to four bytes by starting at the highest one: 34 12 gives
// 0x12 first, then 0x1234. The cast to unsigned char matters, because a signed char of 0x80 or
// more would spread its sign bit over the higher bytes.
quint32 Little(const QByteArray &bytes, qsizetype at, int size) {
    quint32 value = 0;
    for (int i = size - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// What one header says of its file: the name as raw CP932 bytes and the five-character method id.
struct Member {
    QByteArray name;
    QByteArray method;
};

// The members as the archive's level-2 headers give them; an empty list for anything malformed.
std::vector<Member> Members(const QByteArray &archive) {
    std::vector<Member> members;
    qsizetype at = 0;
    // A zero byte where a header would start marks the end of the archive. A header whose size is
    // a multiple of 256 would also start with a zero byte, 256 being stored as 00 01, so the walk
    // would stop there and the check after the loop would return an empty list.
    while (at < archive.size() && archive[at] != 0) {
        const quint32 headerSize = Little(archive, at, 2);
        // Byte 20 holds the header level, and the offsets used here fit level 2 only.
        if (archive[at + 20] != 2 || at + headerSize > archive.size()) return {};
        Member member{{}, archive.mid(at + 2, 5)};
        qsizetype ext = at + 26;
        // Each extended header's size is stored in the two bytes before it and counts its type
        // byte, its data and the two bytes giving the next size. For the name "one.txt" the size
        // is 1 + 7 + 2 = 10: the type is at 26, the name at 27 to 33 and the next size at 34,
        // which is ext - 2 once ext has moved to 36. A size of 0 ends the chain.
        for (quint32 size = Little(archive, at + 24, 2); size != 0; ext += size, size = Little(archive, ext - 2, 2)) {
            // A size below 3 has no room for the type byte and the next size, and would make the
            // data length below wrap around, as the numbers are unsigned.
            if (size < 3 || ext + size > at + headerSize) return {};
            // Type 0x01 is the file name; other types, such as folder or header CRC, are stepped
            // over.
            if (archive[ext] == 0x01) member.name = archive.mid(ext + 1, size - 3);
        }
        members.push_back(member);
        // The level-2 header size covers the extended headers too, so adding the packed size at
        // offset 7 leads straight to the next member.
        at += headerSize + Little(archive, at + 7, 4);
    }
    // The end mark must be the very last byte. This also catches a packed size that leads past the
    // end, and bytes left over after the mark.
    if (at != archive.size() - 1) return {};
    return members;
}

// Holds the payloads and the three folders, and offers the steps the tests combine: pack() builds
// the archive, run() starts a reader on it, and expectUnpacked() compares what the reader left.
class LhaArchive : public ::testing::Test {
protected:
    // Fills payloads_ first and then writes each one to the source folder, since the writer takes
    // its input from files. The database is created in the scratch folder and reaches the source
    // folder as bytes, like the others.
    void SetUp() override {
        ASSERT_TRUE(source_.isValid() && target_.isValid());
        payloads_ = {
            {QStringLiteral("empty.dat"), QByteArray(), "-lh0-"},
            {QStringLiteral("one.txt"), QByteArray("x"), "-lh0-"},
            {QStringLiteral("aaaa.txt"), QByteArray(100000, 'a'), "-lh6-"},
            {QStringLiteral("text.csv"), TextLike(), "-lh6-"},
            {QStringLiteral("評価調書.txt"), JapaneseText(), "-lh6-"},
            {QStringLiteral("random.bin"), RandomBytes(2500000), "-lh0-"},
            // 34 bytes of header around a 222-byte name: the header is 256 bytes long.
            {QString(218, u'n') + QStringLiteral(".txt"), QByteArray("padded header"), "-lh0-"},
        };
        const QString database = QDir(scratch_.path()).filePath(QStringLiteral("QvSorvat.db"));
        payloads_.push_back({QStringLiteral("QvSorvat.db"), CaseDatabase(database), "-lh6-"});
        for (const Payload &payload : payloads_) {
            QFile file(sourcePath(payload.name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(payload.bytes), payload.bytes.size());
        }
    }

    // Qt cannot remove what it cannot name: the CP932 names go through the standard library.
    void TearDown() override { std::filesystem::remove_all(targetFolder()); }

    // The path is kept as the system's own bytes, so that names can be appended to it without
    // passing through QString.
    std::filesystem::path targetFolder() const { return QFile::encodeName(target_.path()).toStdString(); }
    QString sourcePath(const QString &name) const { return QDir(source_.path()).filePath(name); }
    QString archivePath() const { return QDir(scratch_.path()).filePath(QStringLiteral("QvSorvatDMHyoka.lzh")); }

    // Members are added in the order of payloads_, which lets a test match headers to payloads by
    // index.
    void pack() {
        std::vector<LhaEntry> entries;
        for (const Payload &payload : payloads_) entries.push_back({payload.name, sourcePath(payload.name)});
        ErrorInfo error;
        ASSERT_TRUE(LhaArchiveWriter::Write(archivePath(), entries, &error)) << error.description.toStdString();
    }

    // Runs a reader on the archive in the target folder; its output when it fails.
    static QString run(const QString &program, const QStringList &arguments, const QString &folder) {
        QProcess process;
        process.setWorkingDirectory(folder);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With a UTF-8 locale, a reader that converts names produces UTF-8 ones whatever the
        // machine's own settings are. It must be set before the process starts.
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // The wait also fails when the program could not be started, so the message covers that
        // case as well as the two-minute limit.
        if (!process.waitForFinished(120000)) return program + QStringLiteral(" did not finish");
        const QString output = QString::fromLocal8Bit(process.readAll());
        // Output is returned only for a crash or a nonzero exit code. What a successful run
        // printed is dropped, because callers expect an empty string then.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return output;
        return QString();
    }

    // What the reader unpacked into the target folder, by the name's bytes as the system gave them.
    void expectUnpacked(bool namesInCp932) const {
        // The count catches extra files, which the loop below would not notice, as it only looks
        // for names it knows. Only the top level is counted, and these payloads have no folders.
        const auto found = std::distance(std::filesystem::directory_iterator(targetFolder()), {});
        EXPECT_EQ(found, static_cast<std::ptrdiff_t>(payloads_.size()));
        for (const Payload &payload : payloads_) {
            // Opened by the name's bytes: CP932 ones are no file name Qt can give back.
            const QByteArray name = namesInCp932 ? Cp932::encode(payload.name).bytes : payload.name.toUtf8();
            std::ifstream file(targetFolder() / name.toStdString(), std::ios::binary);
            ASSERT_TRUE(file.is_open()) << payload.name.toStdString();
            const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            EXPECT_TRUE(QByteArray::fromStdString(bytes) == payload.bytes) << payload.name.toStdString();
        }
    }

    static void requireProgram(const QString &program) {
        if (QStandardPaths::findExecutable(program).isEmpty()) GTEST_SKIP() << program.toStdString() << " is not installed";
    }

    // source_ holds the files to pack, target_ is the readers' working folder, and scratch_ holds
    // the archive and the database.
    QTemporaryDir source_;
    QTemporaryDir target_;
    QTemporaryDir scratch_;
    std::vector<Payload> payloads_;
};

TEST(LhaCrc16, MatchesTheKnownCheckValueWholeOrInPieces) {
    const QByteArray check("123456789");
    EXPECT_EQ(LhaCrc16::update(0, check.constData(), check.size()), 0xBB3D);
    // The CRC of the first four bytes is passed in as the start value for the other five, so a
    // file can be summed block by block with the same result.
    const quint16 firstPart = LhaCrc16::update(0, check.constData(), 4);
    EXPECT_EQ(LhaCrc16::update(firstPart, check.constData() + 4, 5), 0xBB3D);
    EXPECT_EQ(LhaCrc16::update(0, "", 0), 0);
}

// Frequencies that grow like the Fibonacci numbers give the deepest Huffman tree: 24 levels for 25
// symbols, past the 16 bits that the decoders read.
TEST(LhaEncoder, CodeLengthsStayWithinSixteenBitsAndFillTheCode) {
    std::vector<std::uint32_t> fibonacci(25);
    fibonacci[0] = fibonacci[1] = 1;
    for (std::size_t i = 2; i < fibonacci.size(); ++i) fibonacci[i] = fibonacci[i - 1] + fibonacci[i - 2];
    const std::vector<std::uint32_t> cases[] = {fibonacci, {5, 0, 1, 1, 7, 0, 30}};
    for (const auto &frequencies : cases) {
        const std::vector<int> lengths = LhaEncoder::codeLengths(frequencies);
        quint64 kraft = 0;
        for (std::size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], 16);
            // A symbol has a code exactly when it occurs.
            EXPECT_EQ(lengths[s] > 0, frequencies[s] > 0);
            // A code of length n takes up 2^(16 - n) of the 65536 possible 16-bit patterns, and a
            // complete code uses them all. A Huffman tree for {5, 0, 1, 1, 7, 0, 30} has lengths
            // 3, 0, 4, 4, 2, 0, 1, which gives 8192 + 4096 + 4096 + 16384 + 32768 = 65536.
            if (lengths[s] > 0) kraft += quint64{1} << (16 - lengths[s]);
        }
        EXPECT_EQ(kraft, quint64{1} << 16);
    }
    // A lone symbol is the exception to the rule above: it gets length 0 although it occurs, so
    // the lengths alone do not tell which symbol it was.
    EXPECT_EQ(LhaEncoder::codeLengths({0, 9, 0}), (std::vector<int>{0, 0, 0}));
}

TEST_F(LhaArchive, CompressesWhatShrinksAndStoresTheRest) {
    pack();
    QFile file(archivePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<Member> members = Members(file.readAll());
    // Members() gives an empty list for a malformed archive, so this stops the test before the
    // loop relies on equal sizes.
    ASSERT_EQ(members.size(), payloads_.size());
    for (std::size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].name, Cp932::encode(payloads_[i].name).bytes);
        EXPECT_EQ(members[i].method, QByteArray(payloads_[i].method)) << payloads_[i].name.toStdString();
    }
}

TEST_F(LhaArchive, LhasaUnpacksEveryFileWithItsCrcRight) {
    requireProgram(QStringLiteral("lhasa"));
    pack();
    // The first run only tests the members against their CRCs; the second one writes them out. The
    // archive path is absolute, so the working folder decides only where files land.
    const QString tested = run(QStringLiteral("lhasa"), {QStringLiteral("t"), archivePath()}, target_.path());
    EXPECT_TRUE(tested.isEmpty()) << tested.toStdString();
    const QString extracted = run(QStringLiteral("lhasa"), {QStringLiteral("x"), archivePath()}, target_.path());
    EXPECT_TRUE(extracted.isEmpty()) << extracted.toStdString();
    expectUnpacked(true);  // lhasa writes the stored name bytes as they are
}

TEST_F(LhaArchive, BsdtarUnpacksEveryFileWithItsHeaderCrcRight) {
    requireProgram(QStringLiteral("bsdtar"));
    pack();
    // bsdtar takes the names as CP932 only when told so.
    const QString extracted =
        run(QStringLiteral("bsdtar"),
            {QStringLiteral("--options"), QStringLiteral("hdrcharset=CP932"), QStringLiteral("-xf"), archivePath()}, target_.path());
    EXPECT_TRUE(extracted.isEmpty()) << extracted.toStdString();
    // Told the charset, bsdtar converts the names to the UTF-8 of the locale set in run().
    expectUnpacked(false);
}

// In each case a good entry comes before the bad one, and the bad one points at a readable file.
// So only the name can cause the refusal, and the good entry must not leave an archive behind. An
// empty message in the table means that the text is not compared. The last two cases put the
// refused character in a folder and in the file name, and expect the first such character to be
// named.
TEST_F(LhaArchive, RefusesBadNamesAndWritesNothing) {
    const struct {
        QString name;
        QString message;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("."), QString()},
        {QStringLiteral(".."), QString()},
        {QStringLiteral("sub\\one.txt"), QString()},
        {QStringLiteral("sub//one.txt"), QString()},
        {QStringLiteral("sub/../one.txt"), QString()},
        {QStringLiteral("./one.txt"), QString()},
        {QStringLiteral("/abs.txt"), QString()},
        {QStringLiteral("sub/"), QString()},
        {QStringLiteral("한국/one.txt"), Cp932::refusalMessage(QStringLiteral("한"))},
        {QStringLiteral("한국.txt"), Cp932::refusalMessage(QStringLiteral("한"))},
    };
    for (const auto &bad : cases) {
        const std::vector<LhaEntry> entries{{QStringLiteral("one.txt"), sourcePath(QStringLiteral("one.txt"))},
                                            {bad.name, sourcePath(QStringLiteral("aaaa.txt"))}};
        ErrorInfo error;
        EXPECT_FALSE(LhaArchiveWriter::Write(archivePath(), entries, &error)) << bad.name.toStdString();
        EXPECT_TRUE(error.isError());
        if (!bad.message.isEmpty()) {
            EXPECT_EQ(error.description, bad.message);
        }
        EXPECT_FALSE(QFile::exists(archivePath())) << bad.name.toStdString();
    }
}

// Files of subfolders carry their folders in the header: the other readers put each one back
// under its path (lhasa writes the names' CP932 bytes; jlha and bsdtar convert them when told).
TEST_F(LhaArchive, OtherReadersPutFilesOfSubfoldersUnderTheirPaths) {
    const std::vector<std::pair<QString, QByteArray>> files = {
        {QStringLiteral("top.txt"), "top"},
        {QStringLiteral("sub/inner.txt"), "inner"},
        {QStringLiteral("移行/評価調書/深い.txt"), JapaneseText()},
        {QStringLiteral("a/b/c/random.bin"), RandomBytes(40000, 9)},
    };
    std::vector<LhaEntry> entries;
    for (const auto &[name, bytes] : files) {
        // The source files lie flat, with "/" turned into "_", so the folders in the archive can
        // come only from the entry's name. The name is copied first because replace() changes the
        // string in place.
        const QString path = sourcePath(QString(name).replace(u'/', u'_'));
        WriteFile(path, bytes);
        entries.push_back({name, path});
    }
    ErrorInfo error;
    ASSERT_TRUE(LhaArchiveWriter::Write(archivePath(), entries, &error)) << error.description.toStdString();

    const struct {
        const char *program;
        QStringList arguments;
        bool namesInCp932;
    } readers[] = {
        {"lhasa", {QStringLiteral("x"), archivePath()}, true},
        {"jlha", {QStringLiteral("xqy"), archivePath()}, false},
        {"bsdtar", {QStringLiteral("--options"), QStringLiteral("hdrcharset=CP932"), QStringLiteral("-xf"), archivePath()}, false},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.program);
        const QString program = QString::fromLatin1(reader.program);
        if (QStandardPaths::findExecutable(program).isEmpty()) continue;
        // The folder is emptied before each reader, or files left by the previous one would hide
        // those that this one failed to write.
        std::filesystem::remove_all(targetFolder());
        std::filesystem::create_directories(targetFolder());
        const QString output = run(program, reader.arguments, target_.path());
        EXPECT_TRUE(output.isEmpty()) << output.toStdString();
        QStringList found;
        for (const auto &entry : std::filesystem::recursive_directory_iterator(targetFolder()))
            if (entry.is_regular_file()) found << QString::fromStdString(entry.path().lexically_relative(targetFolder()).string());
        // The list serves the count and the messages only. The files are looked up below by their
        // bytes, since CP932 names do not survive the conversion to QString.
        EXPECT_EQ(found.size(), qsizetype(files.size())) << found.join(u' ').toStdString();
        for (const auto &[name, bytes] : files) {
            const QByteArray stored = reader.namesInCp932 ? Cp932::encode(name).bytes : name.toUtf8();
            std::ifstream file(targetFolder() / stored.toStdString(), std::ios::binary);
            ASSERT_TRUE(file.is_open()) << name.toStdString() << " among " << found.join(u' ').toStdString();
            const std::string read{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            EXPECT_TRUE(QByteArray::fromStdString(read) == bytes) << name.toStdString();
        }
    }
}

TEST_F(LhaArchive, AFileThatCannotBeReadKeepsTheEarlierArchive) {
    {
        QFile earlier(archivePath());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier archive");
    }
    // The first file can be read and the second was never written, so the failure comes from an
    // entry that follows a good one.
    const std::vector<LhaEntry> entries{{QStringLiteral("aaaa.txt"), sourcePath(QStringLiteral("aaaa.txt"))},
                                        {QStringLiteral("gone.txt"), sourcePath(QStringLiteral("gone.txt"))}};
    // Hidden files are listed too, so a temporary file left beside the archive would show up in
    // the comparison at the end.
    const QStringList before = QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden);
    ErrorInfo error;
    EXPECT_FALSE(LhaArchiveWriter::Write(archivePath(), entries, &error));
    EXPECT_TRUE(error.description.contains(QStringLiteral("gone.txt"))) << error.description.toStdString();
    QFile earlier(archivePath());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier archive"));
    EXPECT_EQ(QDir(scratch_.path()).entryList(QDir::Files | QDir::Hidden), before);  // no temporary file left
}

}  // namespace

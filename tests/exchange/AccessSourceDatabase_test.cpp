/*
 * Opens Jet 3 and Jet 4 files through SourceDatabase and checks the names, rows and errors that
 * come back. Readable files go through copy(), which records the original's hash for the
 * comparison in TearDown; damaged ones are built in memory from bytesOf() and stored by write(),
 * which records nothing. ReadAll collects the rows and fails the test on a read error, unless the
 * caller passes an ErrorInfo and checks it itself. The damage tests use plain and matched reads,
 * since both have to cope with broken pages.
 */
#include "exchange/SourceDatabase.h"

#include "AccessFixtures.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <bit>

namespace {

// A file that cannot be opened gives an empty array, which differs from any 32-byte digest, so a
// copy that has vanished fails the comparison in TearDown.
QByteArray HashOf(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Each test reads copies of the shared Access files; every copy must be byte for byte the
// original when the test ends, whatever was read from it.
class AccessSourceDatabaseTest : public ::testing::Test {
protected:
    // Skipping here keeps the test body from running, so copy() and bytesOf() can rely on a
    // folder. TearDown still runs and finds no hashes to compare.
    void SetUp() override {
        if (AccessFixtureFolder().isEmpty()) GTEST_SKIP() << "the Access fixtures are not beside the project";
    }
    // A name can be copied once per test: QFile::copy does not overwrite an existing file, and the
    // expectation would fail.
    QString copy(const char *name) {
        const QString original = QDir(AccessFixtureFolder()).filePath(QString::fromLatin1(name));
        const QString copied = QDir(dir_.path()).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::copy(original, copied)) << original.toStdString();
        // QFile::copy carries the permissions over, so a read-only fixture would give a read-only
        // copy. With the owner allowed to write, a stray write by the reader goes through and
        // shows in the hash.
        QFile::setPermissions(copied, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        hashes_.insert(copied, HashOf(original));
        return copied;
    }
    // A file of the given bytes, not checked afterwards.
    QString write(const QString &name, const QByteArray &bytes) {
        // A second call with the same name replaces the earlier file, because WriteOnly truncates.
        // The local QFile closes on return, so the bytes are written out before the caller opens
        // the path.
        const QString path = QDir(dir_.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }
    QByteArray bytesOf(const char *name) {
        QFile file(QDir(AccessFixtureFolder()).filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
    void TearDown() override {
        // The database a test opened is a local of its body and is gone by now, so the hash also
        // covers anything written while closing the file.
        for (auto it = hashes_.cbegin(); it != hashes_.cend(); ++it)
            EXPECT_EQ(HashOf(it.key()), it.value()) << "changed: " << it.key().toStdString();
    }

    QTemporaryDir dir_;
    // Path of each copy to the digest of its original; taking it from the original means a bad
    // copy is noticed too.
    QHash<QString, QByteArray> hashes_;
};

QList<QVariantList> ReadAll(const SourceDatabase &db, const QString &table, const QStringList &columns,
                            const std::optional<SourceDatabase::Match> &match = std::nullopt, ErrorInfo *error = nullptr) {
    // Rows visited before a failure are returned as well, so a caller that expects an error must
    // look at the ErrorInfo and not at the row count.
    QList<QVariantList> rows;
    ErrorInfo ignored;
    const bool read = db.ReadRows(table, columns, match, [&](const QVariantList &row) { rows.append(row); return true; },
                                  error ? error : &ignored);
    EXPECT_TRUE(read || error) << (error ? error : &ignored)->description.toStdString();
    return rows;
}

// Whole numbers as qlonglong, Double, Single, Currency and dates as double with every bit.
::testing::AssertionResult SameValue(const QVariant &actual, const QVariant &expected) {
    // The types are compared first because QVariant equality converts between number types: 0LL
    // equals 0.0 there, so a whole number delivered as a double would pass.
    if (actual.typeId() != expected.typeId())
        return ::testing::AssertionFailure() << "type " << actual.typeName() << " for " << expected.typeName();
    // Comparing bits tells 0.0 from -0.0, which == does not, and fails a value that is off in its
    // last place. The 17 digits in the message are enough to tell any two finite doubles apart.
    if (expected.typeId() == QMetaType::Double) {
        if (std::bit_cast<quint64>(actual.toDouble()) == std::bit_cast<quint64>(expected.toDouble())) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << qPrintable(QString::number(actual.toDouble(), 'g', 17)) << " for "
                                             << qPrintable(QString::number(expected.toDouble(), 'g', 17));
    }
    if (actual == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << qPrintable(actual.toString()) << " for " << qPrintable(expected.toString());
}

// Counts from 1: the prefix "column" with a count of 3 gives column1, column2, column3.
QStringList Numbered(const QString &prefix, int count) {
    QStringList names;
    for (int n = 1; n <= count; ++n) names.append(prefix + QString::number(n));
    return names;
}

TEST_F(AccessSourceDatabaseTest, ReadsEveryTableAndTypeOfJet3AndJet4Exactly) {
    const QStringList table1{"A", "B", "C", "D", "E", "F", "G", "H", "I"};
    // Dates are serial days: 1981-12-12 is day 29932, 1974-09-21 day 27293. Currency 3.5 is stored
    // as 35000 ten-thousandths; yes is -1.
    const QVariantList first{QStringLiteral("a"), QStringLiteral("b"), 0LL, 0LL, 0LL, 0.0, 29932.0, 0.0, 0LL};
    // The literal types matter, since SameValue compares them: 2LL is a qlonglong, while a plain 2
    // would be an int and fail.
    const QVariantList second{QStringLiteral("abcdefg"), QStringLiteral("hijklmnop"), 2LL, 222LL, 333333333LL, 444.555, 27293.0, 3.5, -1LL};
    // Both files hold the same two rows in opposite order, so a reader that sorted them would fail
    // on one of the files.
    const struct {
        const char *file;
        QList<QVariantList> rows;  // in stored order
    } cases[] = {
        {"testV1997.mdb", {first, second}},
        {"testV2000.mdb", {second, first}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        ErrorInfo error;
        std::unique_ptr<SourceDatabase> db = SourceDatabase::Open(copy(c.file), &error);
        ASSERT_TRUE(db) << error.description.toStdString();
        EXPECT_EQ(db->TableNames(), (QStringList{"Table1", "Table2", "Table3", "Table4"}));
        EXPECT_EQ(db->ColumnNames(QStringLiteral("Table1")), table1);
        EXPECT_EQ(db->ColumnNames(QStringLiteral("Table2")), Numbered(QStringLiteral("column"), 89));
        // Asked for in lower case although TableNames gives Table3: case plays no part in finding
        // a table.
        EXPECT_EQ(db->ColumnNames(QStringLiteral("table3")), (QStringList{"a", "b"}));
        EXPECT_EQ(db->ColumnNames(QStringLiteral("Table4")), (QStringList{"name", "data"}));

        const QList<QVariantList> rows = ReadAll(*db, QStringLiteral("Table1"), table1);
        // Stops here on a wrong count, as the loop below would otherwise index past the end of one
        // of the lists.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (qsizetype r = 0; r < rows.size(); ++r)
            for (qsizetype v = 0; v < table1.size(); ++v)
                EXPECT_TRUE(SameValue(rows.at(r).at(v), c.rows.at(r).at(v))) << "row " << r << " column " << table1.at(v).toStdString();
        for (const char *empty : {"Table2", "Table3", "Table4"})
            EXPECT_TRUE(ReadAll(*db, QString::fromLatin1(empty), db->ColumnNames(QString::fromLatin1(empty))).isEmpty()) << empty;
    }
}

TEST_F(AccessSourceDatabaseTest, ReadsCompressedUnicodeTextInEveryScript) {
    std::unique_ptr<SourceDatabase> db = SourceDatabase::Open(copy("testUnicodeCompV2003.mdb"));
    ASSERT_TRUE(db);
    const struct {
        qlonglong id;
        QString text;
    } cases[] = {
        {1, QStringLiteral("only ascii chars")},
        {2, QStringLiteral("ääkkösiä")},
        {3, QStringLiteral("Мир")},
        {5, QStringLiteral("漢字仮名交じり文")},
        {7, QStringLiteral("ümlaut")},
    };
    // Each id must give exactly one row with one value, so a match that finds nothing or too much
    // fails like a wrong character does.
    for (const auto &c : cases)
        EXPECT_EQ(ReadAll(*db, QStringLiteral("Table"), {"Unicode"}, SourceDatabase::Match{"ID", c.id}),
                  (QList<QVariantList>{{c.text}}))
            << c.id;
}

// The import looks rows up by one column again and again; the answers come from the table read
// once, and must be those a scan gives.
TEST_F(AccessSourceDatabaseTest, MatchedReadsGiveTheRowsWhoseColumnEqualsTheValue) {
    std::unique_ptr<SourceDatabase> db = SourceDatabase::Open(copy("testV2000.mdb"));
    ASSERT_TRUE(db);
    // Numbers match across types, so the int 333333333 and the double 333333333.0 find the same
    // row. Column names ignore case but text values do not: "A" finds no row where "a" does. A
    // null value or a column the table lacks matches nothing and is no error, since ReadAll would
    // report one.
    const struct {
        const char *column;
        QVariant value;
        QStringList names;  // column A of the rows expected
    } cases[] = {
        {"E", 333333333, {"abcdefg"}},
        {"e", QVariant(333333333.0), {"abcdefg"}},
        {"D", QVariant(0LL), {"a"}},
        {"A", QStringLiteral("a"), {"a"}},
        {"A", QStringLiteral("A"), {}},
        {"F", 444.555, {"abcdefg"}},
        {"C", 7, {}},
        {"C", QVariant(), {}},
        {"NoSuchColumn", 1, {}},
    };
    for (const auto &c : cases) {
        QStringList names;
        for (const QVariantList &row : ReadAll(*db, QStringLiteral("table1"), {"A"}, SourceDatabase::Match{c.column, c.value}))
            names.append(row.at(0).toString());
        EXPECT_EQ(names, c.names) << c.column << " = " << c.value.toString().toStdString();
    }
}

TEST_F(AccessSourceDatabaseTest, AColumnTheTableLacksReadsAsNullAndAMissingTableIsAnError) {
    std::unique_ptr<SourceDatabase> db = SourceDatabase::Open(copy("testV1997.mdb"));
    ASSERT_TRUE(db);
    // The values come in the order asked for, here with names in another case, and F_NONE keeps
    // its place as a null between the two real columns.
    const QList<QVariantList> rows = ReadAll(*db, QStringLiteral("Table1"), {"a", "F_NONE", "e"});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1), (QVariantList{QStringLiteral("abcdefg"), QVariant(), 333333333LL}));
    EXPECT_TRUE(rows.at(1).at(1).isNull());

    ErrorInfo error;
    bool visited = false;
    // The visitor sets the flag if it is called at all, which shows that the read fails before
    // handing out a row.
    EXPECT_FALSE(db->ReadRows(QStringLiteral("T_TREE"), {"F_CODE"}, std::nullopt, [&](const QVariantList &) { return visited = true; }, &error));
    EXPECT_FALSE(visited);
    EXPECT_NE(error.number, 0);
    EXPECT_TRUE(error.description.contains(QStringLiteral("T_TREE"))) << error.description.toStdString();
    EXPECT_TRUE(db->ColumnNames(QStringLiteral("T_TREE")).isEmpty());
}

// A file that is no Access database, or one cut short, is refused when opened, with its name.
TEST_F(AccessSourceDatabaseTest, FilesThatAreNoWholeDatabaseAreRefused) {
    const QByteArray jet3 = bytesOf("testV1997.mdb");
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    QByteArray random(8192, '\0');
    QRandomGenerator generator(20261214);
    for (char &byte : random) byte = char(generator.bounded(256));
    QByteArray headerOnly = jet3.left(2048);
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty.mdb", QByteArray()},
        {"random.mdb", random},
        {"cut.mdb", jet3.left(jet3.size() * 3 / 5 + 100)},
        {"header.mdb", headerOnly},
    };
    for (const auto &c : cases) {
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        ErrorInfo error;
        EXPECT_FALSE(SourceDatabase::Open(path, &error)) << c.name;
        EXPECT_NE(error.number, 0) << c.name;
        EXPECT_TRUE(error.description.contains(path)) << error.description.toStdString();
    }
}

// Damage the library walks into must end in an error naming the file, never in a crash or in
// rows silently missing.
TEST_F(AccessSourceDatabaseTest, DamagedPagesGiveAnErrorAndNeverACrash) {
    const QByteArray jet4 = bytesOf("testV2000.mdb");
    // The data page of Table1's rows, found by the bytes of the double 444.555.
    const qsizetype dataPage = jet4.indexOf(QByteArray("\x7b\x14\xae\x47\xe1\xc8\x7b\x40", 8)) / 4096;
    // Also catches a search that found nothing: -1 / 4096 is 0. Page 2 is the catalog overwritten
    // below, so the rows must lie behind it for the cut file to keep its catalog.
    ASSERT_GT(dataPage, 2);
    const struct {
        const char *name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        // Whole pages, those from the data page on missing: the catalog is there, the rows are not.
        {"cut.mdb", jet4.left(dataPage * 4096), true},
        // The data page overwritten after its header.
        {"garbled.mdb", [&] {
             QByteArray bytes = jet4;
             // With the data page at index 5 this fills bytes 20492 to 24575, leaving the 12 bytes
             // from 20480 as they were.
             for (qsizetype at = dataPage * 4096 + 12; at < (dataPage + 1) * 4096; ++at) bytes[at] = char(0xA5);
             return bytes;
         }(),
         true},
        // The catalog's page overwritten.
        {"catalog.mdb", [&] {
             QByteArray bytes = jet4;
             // Replaces 4096 bytes by as many, so the pages behind the catalog keep their offsets.
             bytes.replace(2 * 4096, 4096, QByteArray(4096, '\x5a'));
             return bytes;
         }(),
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name), c.bytes);
        ErrorInfo error;
        std::unique_ptr<SourceDatabase> db = SourceDatabase::Open(path, &error);
        if (!c.opens) {
            EXPECT_FALSE(db);
            EXPECT_TRUE(error.description.contains(path)) << error.description.toStdString();
            continue;
        }
        ASSERT_TRUE(db) << error.description.toStdString();
        ErrorInfo readError;
        // The table definitions are still readable, so the columns are known and the failure has
        // to come from reading the rows.
        ReadAll(*db, QStringLiteral("Table1"), db->ColumnNames(QStringLiteral("Table1")), std::nullopt, &readError);
        EXPECT_NE(readError.number, 0);
        EXPECT_TRUE(readError.description.contains(path)) << readError.description.toStdString();
        // Without this reset the number left by the first read would satisfy the last check on its
        // own.
        readError = {};
        // A matched read must report the damage too; an empty answer would look as if no row had
        // the value "a".
        ReadAll(*db, QStringLiteral("Table1"), {"A"}, SourceDatabase::Match{"A", QStringLiteral("a")}, &readError);
        EXPECT_NE(readError.number, 0);
    }
}

// Every page of a file damaged in turn (its type byte kept, so that the library takes it for what
// it was): whatever the library meets, the reader answers, with rows or with an error. The Jet 4
// file's catalog, table definitions and Table1's rows lie in its first pages; the rest hold
// pages of the same kinds again.
TEST_F(AccessSourceDatabaseTest, ADamagedPageAnywhereIsSurvived) {
    const struct {
        const char *file;
        qsizetype pageSize;
        qsizetype pages;
    } cases[] = {{"testV1997.mdb", 2048, 58}, {"testV2000.mdb", 4096, 64}};
    // One generator runs through both files, so the bytes a page receives depend on the pages
    // damaged before it; adding or reordering cases changes the later ones.
    QRandomGenerator generator(7);
    for (const auto &c : cases) {
        const QByteArray original = bytesOf(c.file);
        // Keeps the writes below inside the array, as they reach up to pages * pageSize.
        ASSERT_GE(original.size() / c.pageSize, c.pages) << c.file;
        for (qsizetype page = 0; page < c.pages; ++page) {
            QByteArray bytes = original;
            // Page 0 keeps its first 32 bytes, the others their first byte. In the Jet 3 file page
            // 3 is overwritten from 6145 to 8191, and 6144 stays.
            for (qsizetype at = page * c.pageSize + (page == 0 ? 0x20 : 1); at < (page + 1) * c.pageSize; ++at)
                bytes[at] = char(generator.bounded(256));
            // The same name serves every round; the database of the round before was destroyed at
            // the end of the loop body, so the file is no longer open when it is replaced.
            const QString path = write(QStringLiteral("damaged.mdb"), bytes);
            ErrorInfo error;
            std::unique_ptr<SourceDatabase> db = SourceDatabase::Open(path, &error);
            if (!db) {
                EXPECT_TRUE(error.description.contains(path)) << c.file << " page " << page;
                continue;
            }
            for (const QString &table : db->TableNames()) {
                const QStringList columns = db->ColumnNames(table);
                ErrorInfo readError;
                // Success with any rows is accepted, because damage may hit a page this table does
                // not use; a failure must name the file.
                if (!db->ReadRows(table, columns, std::nullopt, [](const QVariantList &) { return true; }, &readError)) {
                    EXPECT_TRUE(readError.description.contains(path)) << c.file << " page " << page;
                }
                // Only survival counts here, so the result is ignored. If the damage left no
                // columns, mid() gives an empty list and value(0) an empty name, with no index out
                // of range.
                db->ReadRows(table, columns.mid(0, 1), SourceDatabase::Match{columns.value(0), 0},
                             [](const QVariantList &) { return true; }, &readError);
            }
        }
    }
}

}  // namespace

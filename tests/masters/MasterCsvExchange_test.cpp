/*
 * Takes the masters through CSV files and back, and checks what happens when a file or a master
 * fails. A test opens the fixture's database, reads or changes rows, closes it, runs the export or
 * import on a separate connection, and reopens the database to compare. ListMasters and ListFolder
 * decide what takes part; Run then handles the masters one after another and reports the number
 * done and a text for each failure.
 */
#include "MasterFolder.h"

#include "exchange/WizardProgress.h"
#include "foundation/Cp932.h"
#include "masters/MasterCsvExport.h"
#include "masters/MasterCsvImport.h"
#include "masters/clsMstInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A run without a window: counts the steps, never breaks off.
struct QuietProgress : WizardProgress {
    QStringList steps;
    void Begin(int) override {}
    void Step(const QString &text) override { steps.append(text); }
    bool Breaking() override { return false; }
};

// ASSERT_TRUE leaves only this helper when the file cannot be opened; the calling test runs on
// with a recorded failure.
void writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The marker keeps a missing file apart from an empty one.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

class MasterCsvExchange : public MasterFolder {
protected:
    // Every row of a master as the files carry it, in the files' order.
    QList<QStringList> masterRows(int n) {
        // F_CODE comes last so that rows alike in division, number and first column still have a
        // fixed order.
        return rows(QStringLiteral("SELECT F_CODE,F_KBN,F_ROW,F_COL1,F_COL2,F_COL3,F_COL4,F_COL5,F_COL6,F_COL7,F_COL8,F_COL9,F_COL10 "
                                   "FROM \"%1\" ORDER BY F_KBN, F_ROW, F_COL1, F_CODE")
                        .arg(MstInfo().TableName(n)));
    }
    MasterCsvRun exportAll(const QString &dir) {
        DatabasePtr source;
        QString message;
        // ASSERT_TRUE works only in functions without a return value, so the check is an EXPECT
        // and the next line returns an empty run instead of using a null database.
        EXPECT_TRUE(MasterCsvExport::OpenSource(Folders().mstFolder, source, &message)) << message.toStdString();
        if (!source) return {};
        return MasterCsvExport::Run(*source, MasterCsvExport::ListMasters(), dir, progress);
    }
    MasterCsvRun importFiles(const QList<MasterCsvImport::MasterFile> &files) {
        DatabasePtr destination;
        EXPECT_TRUE(MasterCsvImport::OpenDestination(Folders().mstFolder, destination));
        if (!destination) return {};
        return MasterCsvImport::Run(*destination, files, progress);
    }

    QTemporaryDir out;
    QuietProgress progress;
};

TEST_F(MasterCsvExchange, EveryMasterComesBackRowForRowAndEveryDivisionIsReplaced) {
    ASSERT_TRUE(open());
    const int count = MstInfo().Count();
    QList<QList<QStringList>> exported;
    // Read before the files are made; the list counts from 0 and the masters from 1, hence n - 1
    // in the comparison at the end.
    for (int n = 1; n <= count; ++n) exported.append(masterRows(n));
    CloseDatabase(db, false);

    const MasterCsvRun written = exportAll(out.path());
    EXPECT_EQ(written.done, count);
    EXPECT_TRUE(written.failures.isEmpty()) << written.failures.join(u'\n').toStdString();
    // Index 42 is the 43rd step; value() gives an empty string instead of stopping the test if
    // there are fewer.
    EXPECT_EQ(progress.steps.value(42), QStringLiteral("要因項目 を出力しています..."));
    const QByteArray factors = readFile(out.filePath(QStringLiteral("要因項目.csv")));
    // Each record ends in CRLF, so this counts the records. A line carries code, division, row
    // number and ten text columns, of which the first line below fills one and leaves nine empty.
    EXPECT_EQ(factors.count("\r\n"), 77);
    // Division by division, texts quoted, unused columns empty.
    EXPECT_TRUE(factors.startsWith(QByteArray("1,1,1,\"") + Cp932::encode(QStringLiteral("道路の系統・連続性")).bytes + "\",,,,,,,,,\r\n"))
        << factors.left(80).toStdString();
    EXPECT_TRUE(readFile(out.filePath(QStringLiteral("県ｺｰﾄﾞ.csv"))).contains(",0,13,\"13\",\"" + Cp932::encode(QStringLiteral("東京都")).bytes + "\","));

    reopen();
    // Damage of several kinds for the import to undo: rows missing, a text changed, a master
    // emptied, and rows that are not in the files.
    exec(QStringLiteral("DELETE FROM T_KEN WHERE F_ROW > 40"));
    exec(QStringLiteral("UPDATE T_TIMOKU SET F_COL1='田んぼ' WHERE F_ROW=2"));
    exec(QStringLiteral("DELETE FROM T_WAREKI"));
    // A division the files do not have, and rows in a master that was empty.
    exec(QStringLiteral("INSERT INTO T_YOIN_KOMOKU (F_CODE,F_KBN,F_ROW,F_COL1) VALUES (900,99,1,'追加区分')"));
    exec(QStringLiteral("INSERT INTO T_TANTO (F_CODE,F_KBN,F_ROW,F_COL1) VALUES (1,0,1,'新任')"));
    // An old stamp is set throughout, so the last check of the test finds a row of T_PROPATY that
    // the import did not stamp anew.
    exec(QStringLiteral("UPDATE T_PROPATY SET F_UPDATE='2000/01/01 00:00:00'"));
    CloseDatabase(db, false);

    const QList<MasterCsvImport::MasterFile> files = MasterCsvImport::ListFolder(out.path());
    // Masters without rows get a file too, otherwise the list would be shorter than the catalogue.
    ASSERT_EQ(files.size(), count);
    const MasterCsvRun read = importFiles(files);
    EXPECT_EQ(read.done, count);
    EXPECT_TRUE(read.failures.isEmpty()) << read.failures.join(u'\n').toStdString();

    reopen();
    for (int n = 1; n <= count; ++n) EXPECT_EQ(masterRows(n), exported.at(n - 1)) << MstInfo().Key(n).toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_PROPATY WHERE F_UPDATE='2000/01/01 00:00:00'")), QStringLiteral("0"));
}

TEST_F(MasterCsvExchange, AFileIsListedByKeyOrTableNameAndImportedFromItsOwnPath) {
    ASSERT_TRUE(open());
    CloseDatabase(db, false);
    const QByteArray prefectures = QByteArray("5,0,1,\"1\",\"") + Cp932::encode(QStringLiteral("北海道")).bytes + "\"\r\n6,0,2,\"2\",\"" +
                                   Cp932::encode(QStringLiteral("青森県")).bytes + "\"\r\n";
    writeFile(out.filePath(QStringLiteral("T_KEN.csv")), prefectures);
    writeFile(out.filePath(QStringLiteral("和暦.CSV")), "1,0,1,\"" + Cp932::encode(QStringLiteral("令和")).bytes + "\",\"20190501\"\r\n");
    // In turn: an unknown master, another extension, a table name in the wrong case, and no name
    // at all.
    for (const char *ignored : {"不明なマスタ.csv", "地目.txt", "t_timoku.csv", ".csv"}) writeFile(out.filePath(QString::fromUtf8(ignored)), "1,0,1,\"x\"\r\n");
    // A directory with a fitting name must not be taken for a file.
    QDir(out.path()).mkdir(QStringLiteral("資格.csv"));

    const QList<MasterCsvImport::MasterFile> files = MasterCsvImport::ListFolder(out.path());
    QList<QPair<QString, QString>> listed;
    for (const auto &file : files) listed.append({MstInfo().Key(file.master), QFileInfo(file.path).fileName()});
    // The list follows the catalogue, not the file names, by which T_KEN.csv would come first.
    EXPECT_EQ(listed, (QList<QPair<QString, QString>>{{QStringLiteral("和暦"), QStringLiteral("和暦.CSV")},
                                                       {QStringLiteral("県ｺｰﾄﾞ"), QStringLiteral("T_KEN.csv")}}));

    const MasterCsvRun read = importFiles(files);
    EXPECT_TRUE(read.failures.isEmpty()) << read.failures.join(u'\n').toStdString();
    reopen();
    // The two records replace the prefectures that were there, and their codes 5 and 6 are stored
    // as given.
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_COL2 FROM T_KEN ORDER BY F_ROW")),
              (QList<QStringList>{{QStringLiteral("5"), QStringLiteral("北海道")}, {QStringLiteral("6"), QStringLiteral("青森県")}}));
    EXPECT_EQ(column(QStringLiteral("SELECT F_COL1 FROM T_WAREKI")), QStringList{QStringLiteral("令和")});
}

TEST_F(MasterCsvExchange, AFileThatFailsLeavesItsMasterAsItWasAndTheNextMasterGoesOn) {
    ASSERT_TRUE(open());
    const QList<QStringList> lands = masterRows(MstInfo().GetIndex(QStringLiteral("地目")));
    const QList<QStringList> licences = masterRows(MstInfo().GetIndex(QStringLiteral("資格")));
    CloseDatabase(db, false);
    // Two records with one code: the second cannot be stored after the first went in.
    writeFile(out.filePath(QStringLiteral("地目.csv")), "1,0,1,\"A\"\r\n1,0,2,\"B\"\r\n");
    writeFile(out.filePath(QStringLiteral("資格.csv")), "1,0,1,\"A\"\r\n");
    // The empty first line is skipped, not counted as a bad record.
    writeFile(out.filePath(QStringLiteral("和暦.csv")), "\r\n7,0,1,\"X\",\"20990101\"\r\n");
    const QList<MasterCsvImport::MasterFile> files = MasterCsvImport::ListFolder(out.path());
    ASSERT_EQ(files.size(), 3);
    // Gone between listing and importing: cannot be opened.
    ASSERT_TRUE(QFile::remove(out.filePath(QStringLiteral("資格.csv"))));

    const MasterCsvRun read = importFiles(files);
    EXPECT_EQ(read.done, 1);
    // Failures stand in catalogue order, 資格 before 地目. The third master is still imported, so one
    // failure does not end the run.
    ASSERT_EQ(read.failures.size(), 2);
    EXPECT_TRUE(read.failures.at(0).startsWith(QStringLiteral("資格: '") + out.filePath(QStringLiteral("資格.csv")) + QStringLiteral("'がオープンできません。")))
        << read.failures.at(0).toStdString();
    // The text names the line that failed, here the second record.
    EXPECT_TRUE(read.failures.at(1).startsWith(QStringLiteral("地目: 2 行目"))) << read.failures.at(1).toStdString();
    reopen();
    EXPECT_EQ(masterRows(MstInfo().GetIndex(QStringLiteral("地目"))), lands);
    EXPECT_EQ(masterRows(MstInfo().GetIndex(QStringLiteral("資格"))), licences);
    EXPECT_EQ(rows(QStringLiteral("SELECT F_CODE, F_COL1, F_COL2 FROM T_WAREKI")),
              (QList<QStringList>{{QStringLiteral("7"), QStringLiteral("X"), QStringLiteral("20990101")}}));
}

TEST_F(MasterCsvExchange, AMasterThatCannotBeWrittenLeavesNoFileAndTheOthersAreWritten) {
    ASSERT_TRUE(open());
    // CP932 has no 𠮷, so this master cannot be written.
    exec(QStringLiteral("INSERT INTO T_TIMOKU (F_CODE,F_KBN,F_ROW,F_COL1) VALUES (99,0,9,?)"), {QStringLiteral("𠮷野")});
    CloseDatabase(db, false);
    // An older export, which a failed one must neither empty nor replace.
    writeFile(out.filePath(QStringLiteral("地目.csv")), "older");
    DatabasePtr source;
    QString message;
    ASSERT_TRUE(MasterCsvExport::OpenSource(Folders().mstFolder, source, &message));
    const MasterCsvRun written = MasterCsvExport::Run(
        *source, {MstInfo().GetIndex(QStringLiteral("地目")), MstInfo().GetIndex(QStringLiteral("和暦"))}, out.path(), progress);
    EXPECT_EQ(written.done, 1);
    ASSERT_EQ(written.failures.size(), 1);
    EXPECT_TRUE(written.failures.at(0).startsWith(QStringLiteral("地目: ")) && written.failures.at(0).contains(QStringLiteral("𠮷")))
        << written.failures.at(0).toStdString();
    EXPECT_EQ(readFile(out.filePath(QStringLiteral("地目.csv"))), QByteArray("older"));
    EXPECT_EQ(readFile(out.filePath(QStringLiteral("和暦.csv"))).count("\r\n"), 3);
    // Exactly the two files: no half-written one stays behind.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), (QStringList{QStringLiteral("和暦.csv"), QStringLiteral("地目.csv")}));
}

TEST_F(MasterCsvExchange, TheSourceFolderIsTheTypedOneAndIsNeverCreated) {
    ASSERT_TRUE(open());
    CloseDatabase(db, false);
    QTemporaryDir other;
    DatabasePtr source;
    QString message;
    EXPECT_FALSE(MasterCsvExport::OpenSource(other.path(), source, &message));
    EXPECT_EQ(message, QStringLiteral("取込元データが存在しません。"));
    EXPECT_FALSE(QFile::exists(other.filePath(QStringLiteral("QvMST.mdb"))));

    // The import makes the typed folder's database and leaves the configured one alone.
    writeFile(out.filePath(QStringLiteral("和暦.csv")), "7,0,1,\"X\",\"20990101\"\r\n");
    DatabasePtr destination;
    ASSERT_TRUE(MasterCsvImport::OpenDestination(other.path(), destination));
    EXPECT_TRUE(MasterCsvImport::Run(*destination, MasterCsvImport::ListFolder(out.path()), progress).failures.isEmpty());
    // Closed before the same file is opened again as a source.
    CloseDatabase(destination, false);
    ASSERT_TRUE(MasterCsvExport::OpenSource(other.path(), source, &message));
    {
        // The block ends the statement's life before source.reset() closes the database it belongs
        // to.
        SqliteStatement eras = source->prepare(QStringLiteral("SELECT F_COL1 FROM T_WAREKI"));
        ASSERT_TRUE(eras.step());
        EXPECT_EQ(eras.text(0), QStringLiteral("X"));
        EXPECT_FALSE(eras.step());
    }
    source.reset();
    reopen();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM T_WAREKI")), QStringLiteral("3"));
}

struct SearchCase {
    const char *search;
    QStringList keys;
};

class MasterExportList : public ::testing::TestWithParam<SearchCase> {};

TEST_P(MasterExportList, KeysHoldingAnyWordOfTheSearch) {
    QStringList keys;
    for (int n : MasterCsvExport::ListMasters(QString::fromUtf8(GetParam().search))) keys.append(MstInfo().Key(n));
    EXPECT_EQ(keys, GetParam().keys);
}

// The words are joined by or, extra spaces are ignored, and the keys come in catalogue order, so
// 和暦 stands before 県ｺｰﾄﾞ though it was typed second. With a full-width space the whole search is
// one word, which is in no key.
INSTANTIATE_TEST_SUITE_P(
    Searches, MasterExportList,
    ::testing::Values(SearchCase{"番号", {QStringLiteral("家屋番号"), QStringLiteral("標準地番号"), QStringLiteral("基準地番号"), QStringLiteral("物件番号")}},
                      SearchCase{" 県  和暦 ", {QStringLiteral("和暦"), QStringLiteral("県ｺｰﾄﾞ")}},
                      // Only half-width spaces separate words.
                      SearchCase{"和暦　県", {}}));

TEST(MasterExportListAll, AnEmptySearchListsTheCatalogueInOrder) {
    const QList<int> all = MasterCsvExport::ListMasters(QString());
    ASSERT_EQ(all.size(), MstInfo().Count());
    // Masters are numbered from 1 without gaps, so the entry at index i is i + 1.
    for (int i = 0; i < all.size(); ++i) EXPECT_EQ(all.at(i), i + 1);
}

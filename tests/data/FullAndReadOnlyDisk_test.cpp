// An application folder on a disk that is full or read-only: saving a case, an import, a
// compaction, a master save, the digit settings and the INI files each fail with a clear message,
// keep every committed row and leave every file whole; with room again the same change succeeds.
#include "app/StartUpFolders.h"
#include "cases/JikenDialogModel.h"
#include "data/DatabaseCompaction.h"
#include "data/DigitSettings.h"
#include "data/MduDBCom.h"
#include "exchange/ExchangeCommands.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "foundation/MessageSink.h"
#include "maintenance/DataFolders.h"
#include "masters/MasterEditor.h"
#include "masters/clsMstInfo.h"
#include "support/CliRun.h"
#include "support/DatabaseContent.h"
#include "support/FailingWriteVfs.h"
#include "support/ScratchMount.h"
#include "support/TestAppFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Every file under the folder but the mount's filler, with its bytes.
QMap<QString, QByteArray> filesUnder(const QString &folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/.filler"))) continue;
        QFile file(path);
        files.insert(path.mid(folder.size()), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return files;
}

class DiskFaults : public ::testing::Test {
protected:
    // The application folder at `where`, with two data folders of cases, digit settings, an INI
    // value and a CSV set to import (outside it).
    void prepare(const QString &where) {
        saved_ = Folders();
        Folders() = FolderSettings();
        appFolder = where;
        StartUpFolders::Prepare(appFolder, QStringLiteral("quorvel"), &Folders());
        ASSERT_TRUE(DataFolders::Create(1));
        ASSERT_TRUE(DataFolders::Create(2));
        // Cases with room to compact: every third one deleted again.
        DatabasePtr db;
        ASSERT_TRUE(OpenDatabaseByKind(db, DataFolders::FolderPath(1), DatabaseKind::kCase, false));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<600) "
            "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO) "
            "SELECT i, '東京地方裁判所', hex(randomblob(200)), '令和', 5, '（ケ）', i FROM n;"
            "DELETE FROM T_JIKEN WHERE F_CODE % 3 = 0;")));
        CloseDatabase(db, false);
        ASSERT_TRUE(OpenDatabaseByKind(db, DataFolders::FolderPath(2), DatabaseKind::kCase, false));
        ASSERT_TRUE(db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<200) "
            "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO) "
            "SELECT i, '大阪地方裁判所', hex(randomblob(200)), '令和', 6, '（ヌ）', i FROM n;")));
        CloseDatabase(db, false);
        DigitSettings settings;
        ASSERT_TRUE(settings.Open(DataFolders::FolderPath(1)));
        ASSERT_TRUE(settings.Save(settings.Load()));
        settings.Close();
        ASSERT_TRUE(WriteIniValue(QStringLiteral("FileHistory"), QStringLiteral("Last"), appFolder + QStringLiteral("DefStyle.ini"),
                                  QStringLiteral("前回の取込み")));
        const CliRun exported = cli({QStringLiteral("export"), QStringLiteral("2"), outside.file(QStringLiteral("csv"))});
        ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
        SetMessageSink([this](const UserMessage &m) { messages.append(m.kind == MessageKind::Error ? m.error.description : m.text); });
    }
    void TearDown() override {
        SetMessageSink(nullptr);
        if (!appFolder.isEmpty()) Folders() = saved_;
    }

    // One change as the user makes it: done or not, and what the user was told beside the
    // messages.
    struct Change {
        const char *what;
        std::function<bool(DiskFaults &, QString *told)> run;
        bool speaks = true;  // tells the user itself (the INI routines only return 0)
    };

    static const std::vector<Change> &changes() {
        static const std::vector<Change> list = {
            {"saving a new case",
             [](DiskFaults &, QString *) {
                 JikenDialogModel dialog;
                 if (!dialog.Open(DialogMode::New, DataFolders::FolderPath(1), 0)) return false;
                 static int number = 9000;  // a new key each time
                 dialog.key = {QStringLiteral("東京地方裁判所"), QStringLiteral("本庁"), QStringLiteral("令和"), 5,
                               QStringLiteral("（ケ）"), QString::number(++number)};
                 return dialog.Commit([](const QString &) { return false; }) != 0;
             }},
            {"importing a CSV set",
             [](DiskFaults &test, QString *told) {
                 const CliRun run = test.cli({QStringLiteral("import"), test.outside.file(QStringLiteral("csv")), QStringLiteral("1")});
                 *told = run.err;
                 return run.code == 0;
             }},
            {"compacting",
             [](DiskFaults &, QString *told) {
                 const CompactionResult result =
                     CompactDatabaseFile(DataFolders::FolderPath(1) + QStringLiteral("QvHyoka.mdb"), DamagedFiles::Leave);
                 *told = result.note;
                 return result.outcome == CompactionResult::Outcome::Compacted;
             }},
            {"saving a master",
             [](DiskFaults &, QString *told) {
                 DatabasePtr db;
                 if (!OpenDatabaseByKind(db, QStringLiteral("M"), DatabaseKind::kMaster, false)) return false;
                 MasterEditor editor(db.get());
                 editor.Choose(MstInfo().GetIndex(QStringLiteral("地目")));
                 QList<QStringList> rows = editor.LoadRows();
                 for (int i = 0; i < 400; ++i) rows.append({QStringLiteral("追加した地目%1").arg(i)});
                 if (editor.SaveRows(rows)) return true;
                 *told = db->lastError().description;  // what the master screen shows
                 return false;
             }},
            {"saving the digit settings",
             [](DiskFaults &, QString *told) {
                 DigitSettings settings;
                 if (!settings.Open(DataFolders::FolderPath(1))) return false;
                 QList<DigitSettings::Row> rows = settings.Load();
                 rows[0].keta += 1;
                 return settings.Save(rows, told);
             }},
            {"writing an INI file",
             [](DiskFaults &test, QString *) {
                 return WriteIniValue(QStringLiteral("FileHistory"), QStringLiteral("Last"), test.appFolder + QStringLiteral("DefStyle.ini"),
                                      QStringLiteral("取込み").repeated(60)) != 0;
             },
             false},
        };
        return list;
    }

    // quorvel-cli on the application folder of the disk.
    CliRun cli(const QStringList &words) const {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int code = RunQuorvelCli(QStringList{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), appFolder} + words, outStream,
                                       errStream, {{QStringLiteral("export"), ExportCasesCommand()}, {QStringLiteral("import"), ImportCasesCommand()}});
        return {code, out, err};
    }

    void expectEveryDatabaseSound() {
        for (const QString &path : {DataFolders::FolderPath(1) + QStringLiteral("QvHyoka.mdb"),
                                    DataFolders::FolderPath(1) + QStringLiteral("Options.mdb"), Folders().mstFolder + QStringLiteral("QvMST.mdb")})
            EXPECT_EQ(DatabaseIntegrity(path), QStringLiteral("ok")) << path.toStdString();
    }

    // The changes on a disk that fill(room) leaves nearly full and unfill() gives room again:
    // each fails clearly and keeps every committed row and the INI file whole, or (with room
    // enough for it) goes through; with room again each goes through.
    void expectFullDiskRefusals(const std::function<void(qint64 room)> &fill, const std::function<void()> &unfill, bool withIni);

    TestAppFolder outside;
    QString appFolder;
    QStringList messages;

private:
    FolderSettings saved_;
};

void DiskFaults::expectFullDiskRefusals(const std::function<void(qint64)> &fill, const std::function<void()> &unfill, bool withIni) {
    const QString cases = DataFolders::FolderPath(1) + QStringLiteral("QvHyoka.mdb");
    const QString options = DataFolders::FolderPath(1) + QStringLiteral("Options.mdb");
    const QString masters = Folders().mstFolder + QStringLiteral("QvMST.mdb");
    const QString ini = appFolder + QStringLiteral("DefStyle.ini");
    for (const qint64 room : {qint64(0), qint64(16384), qint64(65536)}) {
        for (const Change &change : changes()) {
            if (!withIni && !change.speaks) continue;
            SCOPED_TRACE(std::string(change.what) + " with " + std::to_string(room) + " bytes free");
            const QString casesBefore = DatabaseContent(cases), optionsBefore = DatabaseContent(options),
                          mastersBefore = DatabaseContent(masters);
            QFile iniFile(ini);
            ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
            const QByteArray iniBytes = iniFile.readAll();
            iniFile.close();

            fill(room);
            messages.clear();
            QString told;
            const bool done = change.run(*this, &told);
            told += messages.join(QLatin1Char('\n'));
            unfill();
            expectEveryDatabaseSound();
            if (done) {
                EXPECT_GT(room, 0) << "a full disk took the change";
                continue;
            }
            if (change.speaks) {
                EXPECT_TRUE(told.contains(QStringLiteral("容量が不足")) || told.contains(QStringLiteral("書き込めません"))) << told.toStdString();
            }
            EXPECT_EQ(DatabaseContent(cases), casesBefore);
            EXPECT_EQ(DatabaseContent(options), optionsBefore);
            EXPECT_EQ(DatabaseContent(masters), mastersBefore);
            ASSERT_TRUE(iniFile.open(QIODevice::ReadOnly));
            EXPECT_EQ(iniFile.readAll(), iniBytes) << "the INI file is whole";
            iniFile.close();

            // With room again the same change goes through.
            told.clear();
            EXPECT_TRUE(change.run(*this, &told)) << told.toStdString();
            expectEveryDatabaseSound();
        }
    }
}

class OnAScratchDisk : public DiskFaults {
protected:
    void SetUp() override {
        if (!disk.isMounted()) GTEST_SKIP() << disk.why().toStdString() << " (the file layer's test covers the databases)";
        prepare(disk.file(QStringLiteral("app/")));
    }
    ScratchMount disk{6 * 1024 * 1024};
};

TEST_F(OnAScratchDisk, OnAReadOnlyDiskEveryChangeIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(disk.setReadOnly(true)) << disk.why().toStdString();
    const QMap<QString, QByteArray> before = filesUnder(appFolder);
    for (const Change &change : changes()) {
        SCOPED_TRACE(change.what);
        messages.clear();
        QString told;
        EXPECT_FALSE(change.run(*this, &told));
        told += messages.join(QLatin1Char('\n'));
        if (change.speaks) {
            EXPECT_TRUE(told.contains(QStringLiteral("読み取り専用"))) << told.toStdString();
        }
    }
    EXPECT_EQ(filesUnder(appFolder), before);
    ASSERT_TRUE(disk.setReadOnly(false)) << disk.why().toStdString();
    for (const Change &change : changes()) {
        QString told;
        EXPECT_TRUE(change.run(*this, &told)) << change.what << ": " << told.toStdString();
    }
}

// Quite full, the journal has no room; nearly full, it has and the file cannot grow, so the
// failure comes at the commit (a change small enough to fit may go through).
TEST_F(OnAScratchDisk, OnAFullDiskEveryChangeFailsClearlyAndKeepsWhatWasCommitted) {
    expectFullDiskRefusals([this](qint64 room) { disk.fill(room); }, [this] { disk.unfill(); }, true);
}

// The same refusals from the engine's file layer, where no disk can be mounted: the databases'
// part, without the INI files.
class WithTheFileLayerRefusingWrites : public DiskFaults {
protected:
    void SetUp() override { prepare(here.file(QStringLiteral("app/"))); }
    TestAppFolder here;
    FailingWriteVfs vfs;
};

TEST_F(WithTheFileLayerRefusingWrites, EveryDatabaseChangeFailsClearlyAndKeepsWhatWasCommitted) {
    expectFullDiskRefusals([](qint64 room) { FailingWriteVfs::SetBudget(room); }, [] { FailingWriteVfs::SetBudget(-1); }, false);
}

}  // namespace

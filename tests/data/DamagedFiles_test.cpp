// Each database file of the system replaced by a damaged or foreign file, and reached through the
// paths users take: the system's open, the data-folder list, start-up and the command line. Every
// way ends in a message that names the file and the damage; the original's bytes stay as they
// were unless the user asked for a repair, and a repair keeps the damaged original beside it.
#include "analysis/AnalysisListCommand.h"
#include "app/StartUpFolders.h"
#include "cases/JikenDialogModel.h"
#include "data/DatabaseCompaction.h"
#include "data/MduDBCom.h"
#include "exchange/AccessFixtures.h"
#include "exchange/ExchangeCommands.h"
#include "foundation/FolderSettings.h"
#include "foundation/MessageSink.h"
#include "foundation/PathRoutines.h"
#include "maintenance/BackupCommands.h"
#include "maintenance/DataFolders.h"
#include "maintenance/FolderList.h"
#include "maintenance/LhaArchiveWriter.h"
#include "masters/MstDatabase.h"
#include "support/CliRun.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The damage: how a sound file of the kind is spoilt, and what the message must say of it.
struct Damage {
    const char *what;
    std::function<QByteArray(const QByteArray &sound)> spoil;
    QString says;
    bool emptied = false;  // nothing was in it, so it may be made anew
};

QByteArray randomBytes(int size) {
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(20270103);
    for (char &byte : bytes) byte = char(generator.bounded(256));
    return bytes;
}

// A 1×1 PNG.
const QByteArray kPng = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489"
    "0000000d49444154789c6360000002000001e221bc330000000049454e44ae426082");

QByteArray lhaArchive() {
    QTemporaryDir scratch;
    QFile text(scratch.filePath(QStringLiteral("memo.txt")));
    if (!text.open(QIODevice::WriteOnly)) return {};
    text.write(QByteArray("売却基準価額の控え\r\n").repeated(40));
    text.close();
    const QString archive = scratch.filePath(QStringLiteral("memo.lzh"));
    if (!LhaArchiveWriter::Write(archive, {{QStringLiteral("memo.txt"), text.fileName()}})) return {};
    QFile packed(archive);
    return packed.open(QIODevice::ReadOnly) ? packed.readAll() : QByteArray();
}

QByteArray accessFile() {
    QFile file(AccessFixtureFolder() + QStringLiteral("/testV1997.mdb"));
    return !AccessFixtureFolder().isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QString kBroken = QStringLiteral("壊れています");
const QString kUnknownFormat = QStringLiteral("データベースとして認識できない形式");

const std::vector<Damage> &damages() {
    static const std::vector<Damage> list = {
        // Its last quarter lost, at a page's end or inside a page.
        {"truncated", [](const QByteArray &sound) { return sound.left(sound.size() * 3 / 4 / 4096 * 4096); }, kBroken},
        {"cut inside a page", [](const QByteArray &sound) { return sound.left(sound.size() * 3 / 4 / 4096 * 4096 + 1000); }, kBroken},
        {"zero bytes", [](const QByteArray &) { return QByteArray(); }, QStringLiteral("空のファイルでした"), true},
        {"random bytes", [](const QByteArray &) { return randomBytes(16384); }, kUnknownFormat},
        {"a PNG picture", [](const QByteArray &) { return kPng; }, kUnknownFormat},
        {"plain text", [](const QByteArray &) { return QByteArray("事件番号,裁判所\r\n令和5年(ケ)100,東京\r\n"); }, kUnknownFormat},
        {"an LHA archive", [](const QByteArray &) { return lhaArchive(); }, kUnknownFormat},
        {"an Access file", [](const QByteArray &) { return accessFile(); }, QStringLiteral("別の形式のデータベース")},
    };
    return list;
}

// Where each database stands, as the system has them, and the command-line name of its folder.
struct DatabaseFile {
    const char *relative;  // in the application folder
    QString kind;
    const char *cliFolder;  // a data folder number, or relative to the application folder
};

const DatabaseFile kFiles[] = {
    {"Dat/0001/QvHyoka.mdb", DatabaseKind::kCase, "1"},
    {"Dat/0001/Options.mdb", DatabaseKind::kOptions, "1"},
    {"Dat/0001/frmFile.mdb", DatabaseKind::kTitle, "1"},
    {"Dat/frmFile.mdb", DatabaseKind::kTitle, "Dat"},
    {"Mst/QvMST.mdb", DatabaseKind::kMaster, "Mst"},
};

class DamagedDatabaseFiles : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Folders();
        SetMessageSink([this](const UserMessage &m) { messages.append(m.kind == MessageKind::Error ? m.error.description : m.text); });
    }
    void TearDown() override {
        SetMessageSink(nullptr);
        SetQuestionAnswerer(nullptr);
        Folders() = saved_;
    }

    // An application folder with its master database and data folder 1 holding cases; the file
    // then replaced by the damage. Its bytes, as the damage left them.
    QByteArray prepare(const TestAppFolder &app, const DatabaseFile &file, const Damage &damage) {
        Folders() = FolderSettings();
        StartUpFolders::Prepare(app.path(), QStringLiteral("quorvel"), &Folders());
        EXPECT_TRUE(DataFolders::Create(1));
        DatabasePtr db;
        EXPECT_TRUE(OpenDatabaseByKind(db, DataFolders::FolderPath(1), DatabaseKind::kCase, false));
        EXPECT_TRUE(db->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<300) "
            "INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NO, F_SIBU) SELECT i, '東京地方裁判所', i, hex(randomblob(100)) FROM n")));
        CloseDatabase(db, false);
        const QByteArray spoilt = damage.spoil(app.readFile(QString::fromLatin1(file.relative)));
        app.writeFile(QString::fromLatin1(file.relative), spoilt);
        messages.clear();
        return spoilt;
    }

    QString fileName(const DatabaseFile &file) const { return QFileInfo(QString::fromLatin1(file.relative)).fileName(); }
    QString folderOf(const TestAppFolder &app, const DatabaseFile &file) const {
        return QFileInfo(app.file(QString::fromLatin1(file.relative))).path() + QLatin1Char('/');
    }
    QStringList entriesOf(const QString &folder) const { return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // The messages name the file and say what is wrong with it.
    void expectToldOf(const DatabaseFile &file, const Damage &damage, const char *path) {
        const QString told = messages.join(QLatin1Char('\n'));
        EXPECT_TRUE(told.contains(fileName(file))) << path << ": " << told.toStdString();
        EXPECT_TRUE(told.contains(damage.says)) << path << ": " << told.toStdString();
    }

    QStringList messages;

private:
    FolderSettings saved_;
};

// The system's own opening, which the case list, the entry screens, the dialogs and the master
// screen all go through, and the data-folder list's steps.
TEST_F(DamagedDatabaseFiles, OpeningTellsWhichFileIsWrongAndChangesNothing) {
    for (const Damage &damage : damages()) {
        for (const DatabaseFile &file : kFiles) {
            SCOPED_TRACE(std::string(damage.what) + " " + file.relative);
            TestAppFolder app;
            const QByteArray spoilt = prepare(app, file, damage);
            if (spoilt.isEmpty() && !damage.emptied) continue;  // the shared Access files are not to hand
            const QString path = app.file(QString::fromLatin1(file.relative));
            const QStringList before = entriesOf(folderOf(app, file));

            DatabasePtr db;
            const bool opened = OpenDatabaseByKind(db, folderOf(app, file), file.kind, true);
            EXPECT_EQ(opened, damage.emptied);
            expectToldOf(file, damage, "open");
            if (damage.emptied) {
                // Nothing was in it: it is made anew, with every table of its kind.
                ASSERT_TRUE(db);
                EXPECT_FALSE(db->tableNames().isEmpty());
                CloseDatabase(db, false);
                continue;
            }
            EXPECT_EQ(app.readFile(QString::fromLatin1(file.relative)), spoilt);
            EXPECT_EQ(entriesOf(folderOf(app, file)), before) << "nothing is written beside it";

            // The paths users take to each file.
            messages.clear();
            if (file.kind == DatabaseKind::kCase) {
                JikenDialogModel dialog;
                EXPECT_FALSE(dialog.Open(DialogMode::New, folderOf(app, file), 0));
            } else if (file.kind == DatabaseKind::kTitle && QString::fromLatin1(file.relative).startsWith(QLatin1String("Dat/f"))) {
                EXPECT_TRUE(FolderList::ReadCatalogue().isEmpty());
            } else if (file.kind == DatabaseKind::kMaster) {
                StartUpFolders::Prepare(app.path(), QStringLiteral("quorvel"), &Folders());
                OpenDatabaseByKind(db, QStringLiteral("M"), DatabaseKind::kMaster, false);
                EXPECT_FALSE(db);
            } else {
                FolderList::OpenFolder(1);
            }
            expectToldOf(file, damage, "the user's path");
            EXPECT_EQ(app.readFile(QString::fromLatin1(file.relative)), spoilt);
            EXPECT_EQ(entriesOf(folderOf(app, file)), before);

            // The repair the user asked for: a damaged database is rescued with the original kept
            // beside it; a foreign file is no database to repair and stays as it is.
            const CompactionResult repaired = CompactDatabaseFile(path, DamagedFiles::Replace);
            if (damage.says == kBroken && repaired.outcome == CompactionResult::Outcome::Failed) {
                // The table list itself lies in the lost part (the master database's many tables):
                // nothing to rescue, and nothing changed.
                EXPECT_NE(file.kind, DatabaseKind::kCase) << "the cases are rescued";
                EXPECT_TRUE(repaired.note.contains(QStringLiteral("修復できません"))) << repaired.note.toStdString();
                EXPECT_EQ(app.readFile(QString::fromLatin1(file.relative)), spoilt);
                EXPECT_EQ(entriesOf(folderOf(app, file)), before);
            } else if (damage.says == kBroken) {
                ASSERT_EQ(repaired.outcome, CompactionResult::Outcome::Rescued) << repaired.note.toStdString();
                EXPECT_EQ(app.readFile(QString::fromLatin1(file.relative).replace(fileName(file), FileNameOf(repaired.keptOriginal))), spoilt);
                ASSERT_TRUE(OpenDatabaseFile(db, path, false));
                SqliteStatement integrity = db->prepare(QStringLiteral("PRAGMA integrity_check"));
                ASSERT_TRUE(integrity.step());
                EXPECT_EQ(integrity.text(0), QStringLiteral("ok"));
                CloseDatabase(db, false);
            } else {
                EXPECT_EQ(repaired.outcome, CompactionResult::Outcome::Failed);
                EXPECT_TRUE(repaired.note.contains(fileName(file))) << repaired.note.toStdString();
                EXPECT_EQ(app.readFile(QString::fromLatin1(file.relative)), spoilt);
                EXPECT_EQ(entriesOf(folderOf(app, file)), before);
            }
        }
    }
}

// quorvel-cli on a folder that holds the damaged file: check and compact name it; list, export and
// backup stop with a message or carry the file's bytes as they are.
TEST_F(DamagedDatabaseFiles, TheCommandLineNamesTheFileAndKeepsItsBytes) {
    const CliCommands commands = {{QStringLiteral("list"), AnalysisListCommand()},
                                  {QStringLiteral("export"), ExportCasesCommand()},
                                  {QStringLiteral("backup"), BackupCommand()},
                                  {QStringLiteral("restore"), RestoreCommand()}};
    for (const Damage &damage : damages()) {
        for (const DatabaseFile &file : kFiles) {
            SCOPED_TRACE(std::string(damage.what) + " " + file.relative);
            TestAppFolder app;
            const QByteArray spoilt = prepare(app, file, damage);
            if (spoilt.isEmpty() && !damage.emptied) continue;  // the shared Access files are not to hand
            const QString relative = QString::fromLatin1(file.relative);
            // What the user reads: the command's output and the messages of the routines beneath.
            auto cli = [&](const QStringList &words) {
                messages.clear();
                CliRun run = RunCli(app, words, commands);
                run.err += messages.join(QLatin1Char('\n'));
                return run;
            };
            const QString folder = QString::fromLatin1(file.cliFolder).front().isDigit() ? QString::fromLatin1(file.cliFolder)
                                                                                        : app.file(QString::fromLatin1(file.cliFolder));

            const CliRun checked = cli({QStringLiteral("check"), folder});
            EXPECT_EQ(checked.code, 1);
            EXPECT_TRUE((checked.out + checked.err).contains(fileName(file))) << checked.out.toStdString() << checked.err.toStdString();
            EXPECT_EQ(app.readFile(relative), spoilt) << "check changes nothing";

            if (file.kind == DatabaseKind::kCase) {
                for (const QStringList &words : {QStringList{QStringLiteral("list"), QStringLiteral("frmB10"), QStringLiteral("--folder"), folder},
                                                 QStringList{QStringLiteral("export"), folder, app.file(QStringLiteral("csv"))}}) {
                    const CliRun run = cli(words);
                    if (damage.emptied) continue;
                    EXPECT_EQ(run.code, 1) << words.first().toStdString();
                    EXPECT_TRUE(run.err.contains(fileName(file))) << words.first().toStdString() << ": " << run.err.toStdString();
                    EXPECT_EQ(app.readFile(relative), spoilt) << words.first().toStdString();
                }
            }

            if (!damage.emptied) {
                // A backup stops naming the file, or carries its bytes as they are: restored, the
                // damage must still show.
                const QString set = app.file(QStringLiteral("backup"));
                const CliRun backup = cli({QStringLiteral("backup"), folder, set, QStringLiteral("--base"), QStringLiteral("DAMAGED")});
                if (backup.code != 0) {
                    EXPECT_TRUE(backup.err.contains(fileName(file))) << "backup: " << backup.err.toStdString();
                } else {
                    const CliRun restored = cli({QStringLiteral("restore"), set, app.file(QStringLiteral("restored")), QStringLiteral("--base"),
                                                 QStringLiteral("DAMAGED")});
                    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
                    EXPECT_EQ(app.readFile(QStringLiteral("restored/") + fileName(file)), spoilt) << "the backup's copy";
                }
                EXPECT_EQ(app.readFile(relative), spoilt) << "backup";
            }

            const CliRun compacted = cli({QStringLiteral("compact"), folder});
            EXPECT_TRUE((compacted.out + compacted.err).contains(fileName(file))) << compacted.out.toStdString();
            if (damage.emptied) continue;
            EXPECT_EQ(compacted.code, 1) << compacted.out.toStdString();
            if (damage.says == kBroken && compacted.out.contains(QStringLiteral("nothing can be rescued"))) {
                EXPECT_EQ(app.readFile(relative), spoilt) << "compact";
            } else if (damage.says == kBroken) {
                EXPECT_TRUE(compacted.out.contains(QStringLiteral("rescued, the original is kept as ") + fileName(file) +
                                                   QStringLiteral(".damaged000")))
                    << compacted.out.toStdString();
                EXPECT_EQ(app.readFile(relative + QStringLiteral(".damaged000")), spoilt);
            } else {
                EXPECT_EQ(app.readFile(relative), spoilt) << "compact";
            }
        }
    }
}

}  // namespace

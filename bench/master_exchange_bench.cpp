// Importing every master file, as the master import wizard and `quorvel-cli import-masters` do:
// `MasterCsvImport::Run` replacing each master's rows in a transaction of its own. Against the
// bare work: the same files read and decoded, each line cut at its commas, and the rows deleted
// and inserted raw under their own codes, one transaction per master.
#include "BenchHarness.h"

#include "data/MduDBCom.h"
#include "exchange/WizardProgress.h"
#include "foundation/Cp932.h"
#include "foundation/FolderSettings.h"
#include "masters/MasterCsvExport.h"
#include "masters/MasterCsvImport.h"
#include "masters/MstDatabase.h"
#include "masters/clsMstInfo.h"

#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

using namespace QuorvelBench;

// Satisfies the progress interface at no cost. Breaking always answers false, so an export or
// import is never asked to stop.
struct SilentProgress : WizardProgress {
    void Begin(int) override {}
    void Step(const QString &) override {}
    bool Breaking() override { return false; }
};

// The master files of the shared master database, written once.
const QString &MasterFiles() {
    // Both statics are set up on the first call, the directory before the path whose initializer
    // writes into it. The directory lasts until the program ends and is then deleted with its
    // files.
    static QTemporaryDir dir;
    static const QString path = [] {
        DatabasePtr db;
        QString message;
        SilentProgress progress;
        // The export runs only if the source opened. Either failure ends the program through
        // qFatal, as there would be nothing to import.
        if (!MasterCsvExport::OpenSource(Folders().mstFolder, db, &message) ||
            MasterCsvExport::Run(*db, MasterCsvExport::ListMasters(), dir.path(), progress).Failed())
            qFatal("the master files cannot be written");
        return dir.path();
    }();
    return path;
}

// A master database of its own to import into.
const QString &TargetFolder() {
    static QTemporaryDir dir;
    static const QString path = [] {
        if (!CreateMstDatabase(dir.path())) qFatal("the target master database cannot be made");
        // The trailing slash is needed because bareInserts appends the database's file name
        // directly.
        return dir.path() + u'/';
    }();
    return path;
}

void throughImport(benchmark::State &state) {
    // The list of files is made before timing starts; reading their contents is left to the import
    // and is measured.
    const QList<MasterCsvImport::MasterFile> files = MasterCsvImport::ListFolder(MasterFiles());
    DatabasePtr db;
    if (!MasterCsvImport::OpenDestination(TargetFolder(), db)) {
        state.SkipWithError("the target cannot be opened");
        return;
    }
    SilentProgress progress;
    for (auto _ : state) {
        if (MasterCsvImport::Run(*db, files, progress).Failed()) {
            state.SkipWithError("a master was not imported");
            break;
        }
    }
    // Items here are master files, not rows: 4 iterations over 10 files give 40. The bare side
    // counts the same way.
    state.SetItemsProcessed(state.iterations() * files.size());
}

void bareInserts(benchmark::State &state) {
    const QList<MasterCsvImport::MasterFile> files = MasterCsvImport::ListFolder(MasterFiles());
    sqlite3 *db = nullptr;
    if (sqlite3_open(qPrintable(TargetFolder() + QStringLiteral("QvMST.mdb")), &db) != SQLITE_OK) {
        state.SkipWithError("the target cannot be opened");
        // SQLite normally hands out a connection even when opening fails, so it has to be closed
        // here too.
        sqlite3_close(db);
        return;
    }
    for (auto _ : state) {
        for (const MasterCsvImport::MasterFile &file : files) {
            QFile in(file.path);
            if (!in.open(QIODevice::ReadOnly)) continue;
            // Skipping empty parts drops the piece after the last line break, which would
            // otherwise be inserted as a row of its own.
            const QStringList lines = Cp932::decode(in.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
            const QByteArray table = MstInfo().TableName(file.master).toUtf8();
            // The delete and the inserts share one transaction, so they reach the disk with a
            // single commit per master.
            sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
            sqlite3_exec(db, ("DELETE FROM \"" + table + "\"").constData(), nullptr, nullptr, nullptr);
            // The table name is part of the SQL text and cannot be a parameter, so each file needs
            // a statement of its own.
            sqlite3_stmt *insert = nullptr;
            sqlite3_prepare_v2(db,
                               ("INSERT INTO \"" + table +
                                "\" (F_CODE,F_KBN,F_ROW,F_COL1,F_COL2,F_COL3,F_COL4,F_COL5,F_COL6,F_COL7,F_COL8,F_COL9,F_COL10) "
                                "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                                   .constData(),
                               -1, &insert, nullptr);
            for (const QString &line : lines) {
                const QStringList fields = line.split(u',');
                for (int i = 0; i < 13; ++i) {
                    // value(i) gives an empty string past the end of a short line, which becomes 0
                    // in a number column and empty text in the others.
                    QString field = fields.value(i);
                    // The first three fields are F_CODE, F_KBN and F_ROW, bound as integers.
                    // Parameters count from 1, so field 3 goes to parameter 4, F_COL1.
                    if (i < 3) {
                        sqlite3_bind_int(insert, i + 1, field.toInt());
                    } else {
                        // Drops the first and last character: a quoted abc is 5 characters long,
                        // and mid(1, 3) leaves abc.
                        if (field.startsWith(u'"')) field = field.mid(1, field.size() - 2);
                        const QByteArray text = field.toUtf8();
                        // SQLITE_TRANSIENT makes SQLite copy the bytes, since text is destroyed at
                        // the end of this pass, before the row is stepped.
                        sqlite3_bind_text(insert, i + 1, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                    }
                }
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * files.size());
}

}  // namespace

QUORVEL_BENCH_RATIO(master_import, (RatioOptions{5, benchmark::kMillisecond}), throughImport, bareInserts);

/*
 * Shrinks one database file with VACUUM and, when the engine reports damage, puts the rows that
 * can still be read in its place. CompactDatabaseFile sorts the engine's error into busy, damaged
 * or failed, and only damage leads on to rescue(). That function builds a rescue file beside the
 * original, applies the caller's policy, copies the original aside and lets writeOver() bring the
 * rescued pages in. The CompactionResult carries the outcome, a note and the rescue figures back
 * to the caller.
 */
#include "data/DatabaseCompaction.h"

#include "data/DatabaseCompanions.h"
#include "data/DatabaseRescue.h"
#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "foundation/CrashPoint.h"
#include "foundation/DurableFiles.h"
#include "foundation/MessageSink.h"
#include "foundation/PathRoutines.h"

#include <QFile>

#include <sqlite3.h>

namespace {

// Compaction on closing must not hold up the screen for long when another program writes.
constexpr int kCompactionWaitMs = 250;

CompactionResult resultOf(CompactionResult::Outcome outcome, const QString &note = QString()) {
    CompactionResult result;
    result.outcome = outcome;
    result.note = note;
    return result;
}

// Writes the rescued file's pages over the damaged file through the engine: journaled, so a
// crash leaves the damaged original, and every other connection sees the new content.
bool writeOver(SqliteDatabase &live, const QString &rescuePath, QString *problem) {
    ErrorInfo error;
    std::unique_ptr<SqliteDatabase> rescued = SqliteDatabase::open(rescuePath, SqliteDatabase::Mode::ReadOnly, &error);
    if (!rescued) {
        *problem = error.description;
        return false;
    }
    sqlite3_backup *backup = sqlite3_backup_init(live.handle(), "main", rescued->handle(), "main");
    if (!backup) {
        *problem = QString::fromUtf8(sqlite3_errmsg(live.handle()));
        return false;
    }
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // A busy or locked database shows only in the step's code: sqlite3_backup_finish can still
    // return SQLITE_OK after it, so both codes have to be good.
    if (stepped == SQLITE_DONE && finished == SQLITE_OK) return true;
    *problem = QString::fromUtf8(sqlite3_errstr(stepped == SQLITE_DONE ? finished : stepped));
    return false;
}

CompactionResult rescue(const QString &path, DamagedFiles damaged) {
    ErrorInfo error;
    std::unique_ptr<SqliteDatabase> live = SqliteDatabase::open(path, SqliteDatabase::Mode::Repair, &error);
    if (!live) return resultOf(CompactionResult::Outcome::Failed, error.description);
    live->setBusyTimeout(kCompactionWaitMs);
    // No other program may commit to the file between the rescue and the replacement: the
    // replacement would undo it. Readers may go on.
    if (!live->exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        CompactionResult busy = resultOf(CompactionResult::Outcome::Busy, live->lastError().description);
        // rescue() is entered only after the engine reported damage, and resultOf() leaves this
        // flag unset. With it set, rowsAtRisk() is true for a busy damaged file too.
        busy.damaged = true;
        return busy;
    }

    const QString rescuePath = DatabaseCompanions::Rescue(path);
    CompactionResult result;
    result.damaged = true;
    result.rescue = RescueDatabase(path, rescuePath);
    // Ends a rescue that replaces nothing: gives up the write lock, deletes the rescue file and
    // returns the result with the figures gathered so far. After a failed writeOver() the
    // transaction has already ended, and the result of this ROLLBACK is ignored.
    auto giveUp = [&](CompactionResult::Outcome outcome, const QString &note) {
        live->exec(QStringLiteral("ROLLBACK"));
        DurableFiles::RemoveWithJournal(rescuePath);
        result.outcome = outcome;
        result.note = note;
        return result;
    };
    if (!result.rescue.usable)
        return giveUp(CompactionResult::Outcome::Failed, QStringLiteral("修復できません。%1").arg(result.rescue.problem));
    // Tested only after RescueDatabase has run, so that even under Leave the caller learns how
    // many rows could be read.
    if (damaged == DamagedFiles::Leave) return giveUp(CompactionResult::Outcome::RescueDeclined, QString());

    // Chosen once, so the name shown in the question is the name the copy gets. With .damaged000
    // and .damaged001 present it is .damaged002.
    const QString kept = DatabaseCompanions::NextKeptOriginal(path);
    if (damaged == DamagedFiles::AskBeforeReplacing && !AskUser(RescueQuestion(path, result.rescue, kept)))
        return giveUp(CompactionResult::Outcome::RescueDeclined, QString());
    if (!DurableFiles::CopyCompletely(path, kept))
        return giveUp(CompactionResult::Outcome::Failed, QStringLiteral("%1 を残せないため、修復しませんでした。").arg(kept));
    result.keptOriginal = kept;
    live->exec(QStringLiteral("ROLLBACK"));
    CrashPoint("rescue:original-kept");

    QString problem;
    if (!writeOver(*live, rescuePath, &problem)) {
        // The replacement did not go through, so the copy is dropped again and the result must not
        // name it.
        result.keptOriginal.clear();
        QFile::remove(kept);
        return giveUp(CompactionResult::Outcome::Failed, QStringLiteral("修復した内容を書き込めません。%1").arg(problem));
    }
    live.reset();
    DurableFiles::RemoveWithJournal(rescuePath);
    result.outcome = CompactionResult::Outcome::Rescued;
    return result;
}

}  // namespace

// A damaged file left alone gives true, a rescued one only when rowsLost() does. A compacted file
// never has damaged set and gives false.
bool CompactionResult::rowsAtRisk() const { return damaged && (outcome != Outcome::Rescued || rescue.rowsLost()); }

QString RescueQuestion(const QString &path, const RescueReport &report, const QString &keptOriginal) {
    // The three texts go into one arg() call, so a "%2" inside a path is not taken for a
    // placeholder.
    return QStringLiteral("%1 は壊れています。\r\n読み出せる行で作り直すと次のとおりです。\r\n\r\n%2\r\n\r\n"
                          "作り直したデータに置き換えますか？\r\n(元のファイルは %3 として残します。)")
        .arg(path, report.TableLines(), FileNameOf(keptOriginal));
}

CompactionResult CompactDatabaseFile(const QString &path, DamagedFiles damaged) {
    if (!QFile::exists(path)) return resultOf(CompactionResult::Outcome::Failed, QStringLiteral("%1 が見つかりません。").arg(path));
    // A screen of this program holds it: compacted at a later closing.
    if (SqliteDatabase::isOpenElsewhere(path))
        return resultOf(CompactionResult::Outcome::Busy, QStringLiteral("この画面以外で使用中です。"));
    ErrorInfo error;
    std::unique_ptr<SqliteDatabase> db = SqliteDatabase::open(path, SqliteDatabase::Mode::ReadWrite, &error);
    if (db) {
        db->setBusyTimeout(kCompactionWaitMs);
        if (db->exec(QStringLiteral("VACUUM"))) return resultOf(CompactionResult::Outcome::Compacted);
        // Saved before the connection goes, because the choice below depends on it. rescue() then
        // opens the file anew in its own mode.
        error = db->lastError();
        db.reset();
    }
    if (error.number == DbError::kLocked)
        return resultOf(CompactionResult::Outcome::Busy, QStringLiteral("他のプログラムが使用中です。"));
    if (error.number != DbError::kDamaged) return resultOf(CompactionResult::Outcome::Failed, error.description);
    return rescue(path, damaged);
}

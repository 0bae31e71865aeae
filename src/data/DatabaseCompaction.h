#pragma once

#include "data/RescueReport.h"

#include <QString>

// Compaction of one database file, and the rescue of a damaged one.
//
// A sound file is compacted in place by the engine under its own locks, atomically under the
// rollback journal, so no other program's committed change can be lost; a file in use is left
// for later. A damaged file is rescued: every readable row goes into a new file, the damaged
// original is copied beside it ("QvHyoka.mdb.damaged000"), and the rescued rows are written
// over the file through the engine, so the file is never missing and any program that has it
// open sees the rescued rows.
enum class DamagedFiles {
    Leave,               // report the damage, change nothing
    AskBeforeReplacing,  // the user sees the figures and decides (AskUser)
    Replace,             // the user asked for the repair
};

struct CompactionResult {
    enum class Outcome {
        Compacted,
        Busy,             // in use: not compacted this time
        Rescued,          // damaged; the rescued rows replaced the file, the original is kept
        RescueDeclined,   // damaged; nothing changed (the user said no, or the policy was Leave)
        Failed,           // nothing changed; note says why
    };
    Outcome outcome = Outcome::Failed;
    QString note;
    bool damaged = false;     // the file was found damaged
    RescueReport rescue;      // when the file was found damaged
    QString keptOriginal;     // the copy of the damaged original, when Rescued

    bool done() const { return outcome == Outcome::Compacted || outcome == Outcome::Rescued; }
    // The file was damaged and is still, or rows were lost rescuing it.
    bool rowsAtRisk() const;
};

CompactionResult CompactDatabaseFile(const QString &path, DamagedFiles damaged);

// The question put before a rescued file replaces a damaged one.
QString RescueQuestion(const QString &path, const RescueReport &report, const QString &keptOriginal);

#pragma once

#include <QString>
#include <QStringList>

// The files that stand beside a database file while it is created, rescued or compacted: a new
// file being filled ("QvHyoka.mdb.new"), a rescue being written ("QvHyoka.mdb.rescue"), the kept
// damaged originals ("QvHyoka.mdb.damaged000", ...) and the copies an older compaction made
// ("QvHyoka.000", ...). None of them ends in ".mdb", so the repair command never takes one for
// a database of its own.
namespace DatabaseCompanions {

QString Creating(const QString &path);
QString Rescue(const QString &path);
// The first free name for keeping a damaged original.
QString NextKeptOriginal(const QString &path);
// Kept damaged originals, rescues and older compaction copies that exist: what may hold the rows
// of a database file that is missing.
QStringList RecoveryCopies(const QString &path);
// Removes what a process that stopped while creating, rescuing or compacting the file left
// behind: every one of them is incomplete or repeats what the file itself holds. Call only while
// the file itself is present. Returns the names removed.
QStringList RemoveLeftovers(const QString &path);

}  // namespace DatabaseCompanions

#pragma once

#include <QString>

class QSaveFile;

// File steps that leave either the old state or the complete new one on disk, whatever moment
// the process or the machine stops.
namespace DurableFiles {

// Flushes the folder's entries (a rename or a new file) to disk.
void SyncFolderOf(const QString &path);
// Moves a finished file to a name that must not exist yet, in one step; false (and nothing moved)
// when the target exists or the move fails.
bool MoveIntoPlaceIfAbsent(const QString &from, const QString &to);
// Copies a file to a new name: written under a temporary name, flushed, then renamed, so the
// copy is complete or absent. An existing target is not replaced.
bool CopyCompletely(const QString &from, const QString &to);
// Commits a file written through QSaveFile only when every byte reached it; otherwise the old
// file stays and false is returned.
bool Commit(QSaveFile &file);
// Removes a database file left unfinished and its journal.
void RemoveWithJournal(const QString &path);

}  // namespace DurableFiles

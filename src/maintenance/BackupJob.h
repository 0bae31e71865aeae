#pragma once

#include "foundation/ErrorInfo.h"
#include "maintenance/BackupSet.h"

#include <QString>

#include <functional>

// What a backup needs from its caller.
struct BackupRequest {
    QString sourceFolder;       // the folder whose files are packed
    QString destinationFolder;  // where the pieces and the list file go, one piece per disk
    QString base;               // the set's base name
    qint64 pieceSize = 0;       // bytes; 0 packs one piece
    bool clearDestination = false;  // ask before deleting the files in the destination
    bool subFolders = false;        // the files of the source's subfolders go in too, under their paths
};

// The questions a backup asks while it runs; the dialog shows them, the command line and the
// tests answer them. A missing answer goes on (or, for the free-space question, gives up).
struct BackupQuestions {
    enum class Clear { Delete, Keep, Cancel };
    std::function<Clear(const QString &destination)> clearDestination;
    // Disk number (2, 3, …) to insert; false cancels.
    std::function<bool(int disk)> nextDisk;
    // The destination has fewer free bytes than the piece needs; true checks again.
    std::function<bool(const QString &destination, qint64 needed, qint64 available)> freeSpaceShort;
    // Free bytes where the destination lies (the drive's by default).
    std::function<qint64(const QString &destination)> freeSpace;
};

// Packs every file directly in the source folder (and, when asked, every file of its subfolders)
// into <base>.lzh there (databases from a consistent snapshot), cuts it into pieces and copies
// each piece, the first with the list file, to the destination.
class BackupJob {
public:
    // Done, Cancelled or Failed; *message says what the user is told (empty when nothing).
    static BackupSet::Outcome Run(const BackupRequest &request, const BackupQuestions &questions, QString *message);
};

#pragma once

#include "crash/DatabaseUnits.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

// What the folders a change touches hold at one moment: every file by its hash, every database
// by its integrity and its units, and, where a folder is replaced as a whole, the folder as one
// unit. Taken before a change, after it and after a kill, and compared.
struct CrashFolderState {
    // A watched folder (relative to the application folder, ending with "/") and how its
    // databases are read; a folder that is replaced whole is one unit of its files.
    struct Watched {
        QString folder;
        bool replacedWhole = false;
        std::map<QString, DatabaseUnits::Mode> modes;  // by file name; Whole where not named
    };

    QMap<QString, QByteArray> files;       // relative path -> hash, databases and journals left out
    QMap<QString, QByteArray> counters;    // relative path -> content of a compaction counter file
    QMap<QString, QString> integrity;      // relative path of a database -> "ok" or the problem
    QMap<QString, QByteArray> units;
    QStringList journals;                  // journals left beside their databases
    QStringList unreadable;

    static bool IsDatabase(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.read(16) == QByteArray("SQLite format 3", 16);
    }
    static bool IsJournal(const QString &name) { return name.endsWith(QLatin1String("-journal")); }
    // Each counted closing of a database rewrites its key in the folder's counter file, so a change
    // that closes several leaves it at any of the steps between: such a file is judged by its keys.
    static bool IsCounterFile(const QString &name) { return name == QLatin1String("QvSystem.ini"); }

    // Files are hashed before any database is opened: a plain connection plays a hot journal back.
    static CrashFolderState Take(const QString &appFolder, const QList<Watched> &watched, const std::function<QString(int)> &masterTable) {
        CrashFolderState state;
        struct Database {
            QString relative, path;
            DatabaseUnits::Mode mode;
        };
        QList<Database> databases;
        for (const Watched &place : watched) {
            const QString folder = appFolder + place.folder;
            QStringList whole;
            if (!QFileInfo(folder).isDir()) whole.append(QStringLiteral("(no folder)"));
            for (const QFileInfo &entry : filesOf(folder, place.replacedWhole)) {
                const QString inFolder = QDir(folder).relativeFilePath(entry.filePath());
                const QString relative = place.folder + inFolder;
                const QByteArray hash = hashOf(entry.filePath());
                whole.append(inFolder + u' ' + QString::fromLatin1(hash));
                if (IsJournal(entry.fileName())) state.journals.append(relative);
                else if (IsDatabase(entry.filePath())) {
                    const auto mode = place.modes.find(entry.fileName());
                    databases.append({relative, entry.filePath(), mode == place.modes.end() ? DatabaseUnits::Mode::Whole : mode->second});
                } else {
                    state.files.insert(relative, hash);
                    if (IsCounterFile(entry.fileName())) state.counters.insert(relative, contentOf(entry.filePath()));
                }
            }
            if (place.replacedWhole) state.units.insert(place.folder + QStringLiteral(" as a whole"), whole.join(u'\n').toUtf8());
        }
        for (const Database &database : std::as_const(databases)) {
            state.integrity.insert(database.relative, DatabaseUnits::Integrity(database.path));
            QString problem;
            if (!DatabaseUnits::Read(database.path, database.relative, database.mode, masterTable, &state.units, &problem))
                state.unreadable.append(database.relative + QStringLiteral(": ") + problem);
        }
        return state;
    }

    // The files of a folder, sorted; with its subfolders' files too where the folder is replaced
    // whole, since they go and come back with it.
    static QFileInfoList filesOf(const QString &folder, bool withSubfolders) {
        QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
        if (withSubfolders)
            for (const QFileInfo &sub : QDir(folder).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
                files += filesOf(sub.filePath(), true);
        return files;
    }

    static QByteArray contentOf(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray hashOf(const QString &path) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha1);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) return QByteArrayLiteral("unreadable");
        return QByteArray::number(file.size()) + ':' + hash.result().toHex().left(16);
    }
};

// Copies a folder with everything in it (journals included) to a new place.
inline bool CopyFolderTree(const QString &from, const QString &to) {
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo &entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir() ? !CopyFolderTree(entry.filePath(), target) : !QFile::copy(entry.filePath(), target)) return false;
    }
    return true;
}

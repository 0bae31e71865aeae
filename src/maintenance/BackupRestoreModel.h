#pragma once

#include "maintenance/BackupJob.h"
#include "maintenance/RestoreJob.h"

#include <QString>

// The rules of the backup and restore dialog, below its widgets: the texts it shows, the fields it
// starts with and remembers in QvSystem.ini (section "Path"), what the start button checks and
// asks, and the run itself.
class BackupRestoreModel {
public:
    enum Kind { kBackup = 1, kRestore = 2 };

    // What the user typed and ticked. first: the folder backed up, or the folder holding the set;
    // second: the destination of the pieces, or the folder restored into.
    struct Fields {
        QString first;
        QString second;
        bool divide = true;
        QString size = QStringLiteral("1.0");
        bool subFolders = false;
        bool clearDestination = false;
    };

    // folder: the folder backed up or restored into; base: the set's base name.
    BackupRestoreModel(const QString &appFolder, const QString &folder, Kind kind, const QString &base);

    static QString SettingsFile(const QString &appFolder);

    bool IsBackup() const { return kind_ == kBackup; }
    QString Caption() const;
    QString FirstLabel() const;
    QString SecondLabel() const;

    // The fields the dialog opens with: the folder passed, the rest as last remembered.
    Fields InitialFields() const;
    // Stores the fields of a run that went to its end.
    void Remember(const Fields &fields) const;

    // The warning for the first field found empty or naming no folder; "" when both are fine. A
    // restore's target that does not exist yet is created here.
    QString CheckFields(const Fields &fields) const;
    // The question asked before the run.
    QString Confirmation(const Fields &fields) const;
    // The piece size in bytes: MB × 1,000,000 when splitting, else 0 (one piece).
    static qint64 PieceSize(const Fields &fields);
    // "バックアップが完了しました。" or "復元が完了しました。".
    QString DoneMessage() const;

    // The questions the run asks, in the dialog's words.
    static QString ClearDestinationQuestion(const QString &destination);
    static QString NextDiskQuestion(const QString &folder, int disk);
    static QString FreeSpaceQuestion(const QString &destination);
    static QString ReplaceQuestion(const QString &target);

    BackupSet::Outcome Run(const Fields &fields, const BackupQuestions &backupQuestions, const RestoreQuestions &restoreQuestions,
                           QString *message) const;

private:
    QString appFolder_;
    QString folder_;
    Kind kind_;
    QString base_;
};

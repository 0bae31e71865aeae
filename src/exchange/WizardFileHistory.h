#pragma once

#include <QString>
#include <QStringList>

// Which of a wizard's two folders: where the data come from, and where they go.
enum class WizardFolderRole { Source, Destination };

// The folders recently used by the wizards, shared by all of them: WizFileHistory.ini in the
// application folder, sources in section "Folder0", destinations in "Folder1", keys "File1",
// "File2", ..., the most recent first.
class WizardFileHistory {
public:
    static constexpr int kCapacity = 10;
    static const QString kFileName;

    explicit WizardFileHistory(const QString &appFolder);

    QString Path() const { return path_; }
    static QString SectionOf(WizardFolderRole role);

    // Most recent first, without empty entries or repeats.
    QStringList Entries(WizardFolderRole role) const;
    // Puts the folder first and drops an older copy of it; the list keeps kCapacity entries. An
    // empty folder is not remembered. False, changing nothing, when the file cannot be written or
    // the folder cannot be stored in it.
    bool Add(WizardFolderRole role, const QString &folder);

private:
    QString path_;
};

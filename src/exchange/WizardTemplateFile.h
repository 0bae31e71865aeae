#pragma once

#include <QString>

// Whether a wizard brings data into this system or takes them out; it names the template's
// section and the word of its wrong-file message.
enum class WizardDirection { Import, Export };

struct WizardFolders {
    QString source;
    QString destination;
};

// The folders a wizard used last, kept in a file named after the wizard's form in the
// application folder (frmWizImportMDB.ini): section "Header" with "Application", "Version" and
// "FileType" (the form name), and section "Import" or "Export" with "CSVFileName" (the source)
// and "FolderName" (the destination).
class WizardTemplateFile {
public:
    struct Reading {
        WizardFolders folders;
        QString refusal;  // the message to show when the file belongs to another wizard
    };

    WizardTemplateFile(const QString &appFolder, const QString &formName, WizardDirection direction);

    QString Path() const { return path_; }

    // A missing file gives empty folders. A file whose "FileType" names another form gives empty
    // folders and the refusal.
    Reading Read() const;
    // One save for all keys; other lines of the file stay. False, changing nothing, when the file
    // cannot be written or a folder cannot be stored in it.
    bool Write(const WizardFolders &folders) const;

private:
    QString path_;
    QString formName_;
    WizardDirection direction_;
};

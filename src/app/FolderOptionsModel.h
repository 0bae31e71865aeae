#pragma once

#include "foundation/FolderSettings.h"

#include <QString>

// The rules of the folder settings screen ("オプション"): which master folder it offers, and
// what accepting a typed folder does.
class FolderOptionsModel {
public:
    static const QString kInvalidFolderMessage;
    static const QString kNotSavedMessage;

    explicit FolderOptionsModel(FolderSettings &settings) : settings_(settings) {}

    QString currentMasterFolder() const { return settings_.mstFolder; }
    QString defaultMasterFolder() const { return settings_.defaultMstFolder(); }
    // Where the folder-browse dialog starts.
    QString browseStartFolder(const QString &fieldText) const;

    // Accepts the text when it names a folder that exists or can be made: writes it as typed to
    // DefStyle.ini and takes it as the master folder. Otherwise nothing changes and the result
    // is the message to show.
    QString accept(const QString &fieldText);

private:
    FolderSettings &settings_;
};

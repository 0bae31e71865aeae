#pragma once

#include "data/MduDBCom.h"

#include <QString>
#include <QStringList>

// The title of one data folder as its title screen edits it: row 1 of the folder's own
// frmFile.mdb and the folder's row in the catalogue (frmFile.mdb of "Dat/").
class TitleEntryModel {
public:
    TitleEntryModel() = default;
    ~TitleEntryModel();
    TitleEntryModel(const TitleEntryModel &) = delete;
    TitleEntryModel &operator=(const TitleEntryModel &) = delete;

    // The number of a data folder ".../Dat/0003/" (3); 0 for any other folder.
    static int FolderNumberOf(const QString &folder);

    // Opens the folder's title database (created when missing) and the master database. False
    // without a folder, or after reporting why the title database could not be opened.
    bool Open(const QString &folder);
    void Close();

    QString Folder() const { return folder_; }
    int FolderNumber() const { return number_; }
    SqliteDatabase *MasterDatabase() const { return masterDb_.get(); }

    void Clear();
    // Clears and, when number is not 0, reads row 1 of the folder's title database. False after
    // reporting an error.
    bool Load(int number);
    // Writes row 1 of the folder and the folder's catalogue row, then refreshes the current
    // title. Nothing without a folder number. False after reporting an error, and refused while
    // the last load failed: the empty fields would be written over the stored title.
    bool Save();
    // How many titles have been saved since the program started: a screen that holds a copy of a
    // title reads it again when this has changed.
    static quint64 SavedCount();

    // The names of codes in the masters; "" when there is none.
    QString PrefectureName(qint32 code) const;
    QString MunicipalityName(double code, qint32 prefecture) const;
    // Drop-down entries: "13-東京都"; the municipalities of one prefecture (none without one).
    QStringList PrefectureItems() const;
    QStringList MunicipalityItems(qint32 prefecture) const;

    QString title;         // F_TITLE
    qint32 kenCode = 0;    // F_KEN_CODE
    QString kenName;       // F_KEN_NAME
    double sikuCode = 0;   // F_SIKU_CODE
    QString siku;          // F_SIKU

private:
    bool writeRow(SqliteDatabase &db, qint32 rowNumber);

    QString folder_;
    int number_ = 0;
    ErrorInfo loadFailure_;
    DatabasePtr titleDb_;
    DatabasePtr masterDb_;
};

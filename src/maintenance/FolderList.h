#pragma once

#include <QList>
#include <QString>

#include <vector>

// The rules of the data-folder screen: the catalogue of data folders, which folders exist, the
// remembered folder number, opening a folder as the current one, and copying and deleting
// folders. Failures come back as a message for the screen to show.
namespace FolderList {

// One row of the catalogue (T_TITLE of the title database in Dat/).
struct CatalogueRow {
    int row = 0;
    QString title;
    qint32 kenCode = 0;
    QString kenName;
};

// The catalogue rows in F_ROW order; only the rows of folder `row` when it is not 0. The
// catalogue is created when missing.
QList<CatalogueRow> ReadCatalogue(int row = 0);

// Index n (1 .. 9999) is true when Dat/ holds folder n; read from one listing of Dat/.
std::vector<bool> ExistingFolders();
bool FolderExists(int number);
// The folder holds at least one file (subfolders do not count).
bool FolderHasFiles(int number);

// "pu_lnFileNo" of section "FrmFile" in Frm.Ini; 0 when it is missing or no number.
int StoredFolderNumber();
void StoreFolderNumber(int number);

// Makes folder n the current data folder: creates it when missing, reads its title row into
// CurrentTitle() and its digit settings into CurrentOptions(), and remembers n in Frm.Ini.
bool OpenFolder(int number, QString *error = nullptr);

// Reads the current data folder's title row and digit settings again, after a restore has put
// other files there.
void ReloadCurrentFolder();

// Why a database file of the folder cannot be copied or deleted now ("" when none is open).
QString BusyReason(int number);

// Copies every file directly in folder `source` into folder `target` (created when missing),
// after removing every file already there, and gives the target's catalogue row the source's
// values. Refused while a database of either folder is open.
bool CopyFolder(int source, int target, QString *error = nullptr);

// Gives catalogue row n the title values of row 1 of the folder's own title database (after a
// restore or a migration has put other files there); nothing when the folder is missing.
bool UpdateCatalogueRow(int number, QString *error = nullptr);

// Sends folder n to the trash and removes its catalogue rows. Refused while one of its
// databases is open.
bool DeleteFolder(int number, QString *error = nullptr);

}  // namespace FolderList

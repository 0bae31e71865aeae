#pragma once

#include "foundation/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class SqliteDatabase;

// The rules of the master maintenance screen, without widgets: which master and division are
// shown, their rows, saving them back, and the imports' row sources.
class MasterEditor {
public:
    static const QString kChooseDivision;  // first item of the division list
    // Said when rows are typed into a divided master before a division is chosen.
    static const QString kDivisionNotChosen;

    explicit MasterEditor(SqliteDatabase *db) : db_(db) {}

    // The catalogue number shown (0: none).
    int Current() const { return current_; }
    void Choose(int catalogueNumber);
    bool IsDivided() const;
    bool IsTextMaster() const;
    int Cols() const;
    // Column titles for the data columns (missing ones blank) and their maximum input lengths.
    QStringList ColumnTitles() const;
    QList<int> ColumnLengths() const;

    // "区分を選択してください。" then the parent master's rows as "F_COL1-F_COL2", by F_ROW.
    QStringList DivisionItems() const;
    void ChooseDivision(qint32 division);
    qint32 Division() const { return division_; }
    bool DivisionChosen() const { return !IsDivided() || divisionChosen_; }
    // A divided master shown without a division: its rows would belong to no division, so the
    // screen takes none (kDivisionNotChosen) until one is chosen.
    bool WaitsForDivision() const { return IsDivided() && !divisionChosen_; }

    // The rows of the master and division, by F_ROW then F_COL1: F_COL1 .. F_COL<Cols>. A read
    // that failed (the file locked by another program, damaged) gives no rows and sets *error.
    QList<QStringList> LoadRows(ErrorInfo *error = nullptr) const;
    // The last LoadRows of the shown master and division failed: what is shown is not the
    // master, and SaveRows refuses to put it in the master's place.
    bool RowsUnread() const { return rowsUnread_; }

    // A cell whose text CP932 cannot hold (row and column from 0 in the rows given), with the
    // message that names the column and the character.
    struct RefusedText {
        int row = 0;
        int column = 0;
        QString message;
    };
    // The first such cell, row by row; nothing when every text can be stored.
    std::optional<RefusedText> FirstRefusedText(const QList<QStringList> &rows) const;
    // Replaces the master's rows of the division with these rows (up to the last one holding
    // data; blank rows between stay as empty entries), renumbered 1, 2, ...; one transaction.
    // Nothing is saved when no master is shown, a divided master has no division chosen, its rows
    // could not be read (RowsUnread), or a text CP932 cannot hold is among the rows
    // (FirstRefusedText says which).
    bool SaveRows(const QList<QStringList> &rows);

    bool OffersFdCdImport() const;
    // The FD/CD import dialog's number for the master, 0 when it has none.
    int FdCdDialogNumber() const;
    bool HasAppraisalCounterpart() const;
    // The rows of the same master in another installation's master folder (QvMST.mdb); false
    // with a message when the folder or the file is missing.
    bool ReadFromOtherInstallation(const QString &folder, QList<QStringList> *rows, QString *message) const;

    // The text returned in selection mode: the ticked rows' texts joined by CR LF, else the
    // active row's (-1: none); false when there is nothing to return.
    static bool SelectionText(const QList<QString> &rowTexts, const QList<bool> &ticked, int activeRow, QString *text);

private:
    SqliteDatabase *db_;
    int current_ = 0;
    qint32 division_ = 0;
    bool divisionChosen_ = false;
    mutable bool rowsUnread_ = false;
};

// The drop-down list's items of a master's division, by F_ROW: F_COL1, with "-" and F_COL2
// when F_COL2 is not empty (not for the era master).
QStringList ListBoxItems(SqliteDatabase *db, const QString &tableName, qint32 division);
// Reverse registration of a typed value "a,b,c,d" into a master's division.
bool AddListBoxItem(SqliteDatabase *db, const QString &tableName, qint32 division, const QString &value);

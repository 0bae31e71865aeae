#pragma once

#include "data/MduDBCom.h"
#include "data/TableClass.h"
#include "foundation/ErrorInfo.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The two ways the new-record dialogs are opened.
enum class DialogMode {
    New,     // create a row with the entered key
    Rename,  // change the key columns of an existing row, keeping its code
};

QString DialogCaption(DialogMode mode);
QString OkButtonCaption(DialogMode mode);

// Asked before a row that already has the entered key is replaced; true goes on.
using ReplaceQuestion = std::function<bool(const QString &question)>;

// What the case, sale-group and property dialogs share: the databases they hold while open, and
// how an entered key is written. Only the key columns are edited; messages go to the message
// sink, the question to the caller's ReplaceQuestion.
class NewRecordDialogModel {
public:
    NewRecordDialogModel() = default;
    virtual ~NewRecordDialogModel();
    NewRecordDialogModel(const NewRecordDialogModel &) = delete;
    NewRecordDialogModel &operator=(const NewRecordDialogModel &) = delete;

    DialogMode Mode() const { return mode_; }
    QString Folder() const { return folder_; }
    SqliteDatabase *CaseDatabase() const { return caseDb_.get(); }
    SqliteDatabase *MasterDatabase() const { return masterDb_.get(); }
    // Closes both databases (a counted closing).
    void Close();

    // The drop-down help of a field: the entries of its master, none for a sentence master.
    QStringList MasterItems(const QString &masterKey) const;

    // Checks the entered key; false after showing its warnings.
    virtual bool Validate() const = 0;
    // The key column the first warning of the last Commit was about, so that the user is put
    // back into that field; "" when none was.
    QString FaultColumn() const { return faultColumn_; }
    // The warning for the first key text CP932 cannot hold, naming its column and the
    // character; "" when every text can be stored.
    QString RefusedKeyText() const;
    // Validates and writes: the code of the row created or changed, or 0 when nothing was
    // written (invalid key, a key text CP932 cannot hold, question declined, key taken, or an
    // error, which is reported).
    qint32 Commit(const ReplaceQuestion &ask);

protected:
    // Opens the folder's case database (created when missing) and the master database; false
    // after reporting why.
    bool openDatabases(DialogMode mode, const QString &folder);
    // Reads the row of code for rename mode; false after reporting that it is missing.
    bool readForRename(TableClass &row, qint32 code);

    virtual std::unique_ptr<TableClass> newRow() const = 0;
    // The entered key and the columns the dialog fixes beside it (link code, derived year).
    virtual void fillKey(TableClass &row) const = 0;
    // Removes the row found under the entered key, inside the writing transaction.
    virtual bool removeFound(TableClass &found, ErrorInfo &error);
    // Last touches of a new row before it is written.
    virtual void completeNewRow(TableClass &) {}
    // Further rows that follow the written one (previousGroup: its sale group before a rename, else
    // its own), in the same transaction.
    virtual bool afterWrite(SqliteDatabase &, const TableClass &, qint32 /*previousGroup*/, ErrorInfo &) { return true; }

    // Names the column a warning is about; the first one named since the check began stays.
    void blame(const QString &column) const {
        if (faultColumn_.isEmpty()) faultColumn_ = column;
    }

    qint32 renamedCode_ = 0;

private:
    qint32 commitNew(const ReplaceQuestion &ask);
    qint32 commitRename();

    DialogMode mode_ = DialogMode::New;
    QString folder_;
    DatabasePtr caseDb_;
    DatabasePtr masterDb_;
    mutable QString faultColumn_;
};

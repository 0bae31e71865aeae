/*
 * Holds the databases of an open dialog and writes the entered key as a new row or as a rename. A
 * derived class opens them through openDatabases; Commit then validates, refuses text that CP932
 * cannot hold, and branches by mode. Both branches build the row with the derived class's newRow
 * and fillKey and write it together with afterWrite's rows in one transaction. A result of 0 means
 * that nothing was created or renamed.
 */
#include "cases/NewRecordDialogModel.h"

#include "cases/CaseRoutines.h"
#include "data/DbError.h"
#include "foundation/Cp932.h"
#include "foundation/MessageSink.h"
#include "masters/clsMstInfo.h"

QString DialogCaption(DialogMode mode) {
    return mode == DialogMode::Rename ? QStringLiteral("名前の変更") : QStringLiteral("新規作成");
}

QString OkButtonCaption(DialogMode mode) {
    return mode == DialogMode::Rename ? QStringLiteral("名前の変更(&R)") : QStringLiteral("新規作成(&N)");
}

NewRecordDialogModel::~NewRecordDialogModel() { Close(); }

void NewRecordDialogModel::Close() {
    CloseDatabase(caseDb_, true);
    CloseDatabase(masterDb_, true);
}

bool NewRecordDialogModel::openDatabases(DialogMode mode, const QString &folder) {
    // Lets one model be opened again: the earlier databases are closed and no code from an earlier
    // rename is carried over.
    Close();
    mode_ = mode;
    folder_ = folder;
    renamedCode_ = 0;
    if (!OpenDatabaseByKind(caseDb_, folder, DatabaseKind::kCase, true)) {
        ReportError({DbError::kGeneral, QStringLiteral("%1 の事件データベースを開けません。").arg(folder)});
        return false;
    }
    // The dialog works without the masters; only its drop-down help and the era years need them.
    OpenDatabaseByKind(masterDb_, folder, DatabaseKind::kMaster, false);
    return true;
}

// Called when a rename dialog opens and again by commitRename, which needs the whole stored row
// and not just its key.
bool NewRecordDialogModel::readForRename(TableClass &row, qint32 code) {
    renamedCode_ = code;
    row.Clear();
    row.SetCode(code);
    ErrorInfo failure;
    if (caseDb_ && row.ReadPrimary(*caseDb_, &failure)) return true;
    // A read that fails without setting an error is reported as a missing record.
    ReportError(failure.isError() ? failure : ErrorInfo{DbError::kNoCurrentRecord, QStringLiteral("カレント レコードがありません。")});
    return false;
}

QStringList NewRecordDialogModel::MasterItems(const QString &masterKey) const {
    const clsMstInfo &info = MstInfo();
    if (!masterDb_ || info.GetIndex(masterKey) == 0 || info.KbnMstCode(masterKey) == MstKind::kText) return {};
    return info.MstListItems(masterDb_.get(), masterKey, 0, 1);
}

QString NewRecordDialogModel::RefusedKeyText() const {
    std::unique_ptr<TableClass> row = newRow();
    // The row is fresh and holds only what fillKey sets, so the check covers the entered key and
    // not columns lent by an existing row. Columns are numbered from 1.
    fillKey(*row);
    for (int column = 1; column <= row->ItemCount(); ++column) {
        if (TableClass::SqlTypeOf(row->ColType(column)) != QLatin1String("TEXT")) continue;
        const Cp932::Encoded encoded = Cp932::encode(row->COLDATA(column).toString());
        if (!encoded.ok) {
            blame(row->ColName(column));
            return row->ColTitle(column) + QStringLiteral("：") + Cp932::refusalMessage(encoded.refusedCharacter);
        }
    }
    return QString();
}

qint32 NewRecordDialogModel::Commit(const ReplaceQuestion &ask) {
    // blame keeps the first column it is given, so a name left from the previous attempt would
    // hide the new one.
    faultColumn_.clear();
    if (!Validate()) return 0;
    if (!caseDb_) return 0;
    // Every file a case is later exported to is CP932: such a key is stopped before anything,
    // a replaced case included, is written.
    if (const QString refused = RefusedKeyText(); !refused.isEmpty()) {
        ReportText(MessageKind::Warning, refused);
        return 0;
    }
    return mode_ == DialogMode::Rename ? commitRename() : commitNew(ask);
}

bool NewRecordDialogModel::removeFound(TableClass &found, ErrorInfo &error) {
    if (found.DeleteSecond(*caseDb_)) return true;
    error = LastConnectionError(*caseDb_);
    return false;
}

qint32 NewRecordDialogModel::commitNew(const ReplaceQuestion &ask) {
    SqliteDatabase &db = *caseDb_;
    std::unique_ptr<TableClass> row = newRow();
    fillKey(*row);
    // A row found under the key lends the new one its other columns.
    const bool found = row->ReadSecond(db);
    // Without a question callback an existing row is never replaced; that counts as a refusal. The
    // question comes before the transaction starts, so none is held open while the user decides.
    if (found && (!ask || !ask(CaseMessages::kExistsCreateNew))) return 0;

    // Removing the old row and adding the new one happen together or not at all.
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) {
        ReportError(db.lastError());
        return 0;
    }
    ErrorInfo error;
    if (found && !removeFound(*row, error)) {
        transaction.rollback();
        ReportError(error);
        return 0;
    }
    // The row has been through ReadSecond and perhaps removeFound since it was first filled, so
    // the entered key is set again before completeNewRow and the write.
    fillKey(*row);
    completeNewRow(*row);
    if (!row->UpdateSecond(db)) {
        error = LastConnectionError(db);
        transaction.rollback();
        ReportError(error);
        return 0;
    }
    // A new row has no earlier sale group, so its own is passed as the previous one.
    if (!afterWrite(db, *row, row->Long(QStringLiteral("F_GROUP_CODE")), error)) {
        transaction.rollback();
        ReportError(error);
        return 0;
    }
    if (!transaction.commit()) {
        ReportError(db.lastError());
        return 0;
    }
    return row->Code();
}

qint32 NewRecordDialogModel::commitRename() {
    SqliteDatabase &db = *caseDb_;
    std::unique_ptr<TableClass> probe = newRow();
    fillKey(*probe);
    probe->SetCode(renamedCode_);
    if (probe->CheckSonzai(db)) {
        ReportText(MessageKind::Warning, CaseMessages::kExistsCannotChange);
        return 0;
    }
    std::unique_ptr<TableClass> row = newRow();
    // Reads the stored row again so that the columns outside the key keep their values when the
    // row is written back.
    if (!readForRename(*row, renamedCode_)) return 0;
    // Has to be taken before fillKey, which may put the newly chosen sale group into the same
    // column; afterWrite needs the old one as well.
    const qint32 previousGroup = row->Long(QStringLiteral("F_GROUP_CODE"));
    fillKey(*row);
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) {
        ReportError(db.lastError());
        return 0;
    }
    ErrorInfo error;
    // Every failing step ends at the rollback below with its reason in error. The branch for
    // afterWrite is empty because that call fills error itself; a successful commit is the one way
    // to return the code.
    if (!row->UpdatePrimary(db)) error = LastConnectionError(db);
    else if (!afterWrite(db, *row, previousGroup, error)) {
    } else if (!transaction.commit()) error = db.lastError();
    else return renamedCode_;
    transaction.rollback();
    ReportError(error);
    return 0;
}

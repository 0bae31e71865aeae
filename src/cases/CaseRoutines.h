#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>
#include <QStringList>

class SqliteDatabase;

// Messages of the new-record dialogs.
namespace CaseMessages {
inline const QString kNameOmitted = QStringLiteral("名前は省略できません。");
inline const QString kComma = QStringLiteral("「，（半角カンマ）」は使用できない文字です。");
inline const QString kDollar = QStringLiteral("「$（半角ドルマーク）」は使用できない文字です。");
inline const QString kMissingInput = QStringLiteral("入力されていない箇所があります。");
inline const QString kExistsCreateNew = QStringLiteral("指定したデータはすでに存在します。新規作成してもよろしいですか？");
inline const QString kExistsCannotChange = QStringLiteral("指定したデータはすでに存在しますので変更できません。");
}  // namespace CaseMessages

// The warning a key text gets, or "" when it may be used: empty, then "," then "$".
QString NameRuleMessage(const QString &text);
// True when text may be used as a key text; otherwise reports its one warning.
bool CheckName(const QString &text);

// The tables below a case, in the order their rows are deleted after the case row.
const QStringList &CaseChildTables();

// Deletes the case row and every row of CaseChildTables() whose F_LINK_CODE is code, in the
// caller's transaction; stops at the first failure and says why in *error.
bool DeleteJikenRows(SqliteDatabase &db, qint32 code, ErrorInfo *error = nullptr);
// The same in a transaction of its own: the whole case goes, or nothing does. A failure is
// reported in the error box.
bool DeleteJiken(SqliteDatabase &db, qint32 code);
// Opens the folder's case database (never creating it), deletes the case as above and closes
// it. A folder without a case database has nothing to delete: true.
bool DeleteJiken(const QString &folder, qint32 code);

// Stores the number of T_SHUEKI rows of the case and sale group in the group's F_SHUEKI_COUNT, in
// the caller's transaction. A missing sale group is left alone (true).
bool StoreIncomeRowCount(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, ErrorInfo *error = nullptr);

// The error the connection reported last, for table-class members that fail without one.
ErrorInfo LastConnectionError(SqliteDatabase &db);
// The error the connection recorded last, else what the engine reports for it.
ErrorInfo LastDatabaseError(SqliteDatabase &db);

/*
 * Fills a clsOption from the rows of T_OPTION that match a link and a property code, lowest F_ROW
 * first. The options start at their defaults and go back to them when the read breaks off, so a
 * caller does not end up with half of the stored settings.
 */
#include "data/OptionsStore.h"

#include "data/DbError.h"
#include "data/MduDBCom.h"

#include <QFile>

bool LoadOptions(clsOption &options, const QString &folder, qint32 linkCode, qint32 propertyCode, ErrorInfo *error) {
    options.SetDefault();
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kOptions, false)) {
        const QString path = DatabasePathByKind(folder, DatabaseKind::kOptions);
        // A failed opening does not tell a missing file from an unreadable one, so the path is
        // looked at again.
        if (path.isEmpty() || !QFile::exists(path)) return true;
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 の設定を読み込めません。").arg(path)};
        return false;
    }
    bool read = true;
    {
        // The inner block ends the statement's life before CloseDatabase gives up its connection.
        SqliteStatement rows = db->prepare(QStringLiteral(
            "SELECT F_ROW, F_NAIYO, F_SETTEI1, F_KETA_KBN, F_KETA, F_ROUND, F_WASEKI FROM T_OPTION "
            "WHERE F_LINK_CODE=? AND F_BUKKEN_CODE=? ORDER BY F_ROW"));
        rows.bind(linkCode).bind(propertyCode);
        while (rows.step())
            options.SetItem(static_cast<int>(rows.integer(0)), rows.value(1), rows.value(2), rows.value(3), rows.value(4),
                            rows.value(5), rows.value(6));
        if (!rows.isValid() || rows.failed()) {
            const ErrorInfo failure = db->takeError(rows);
            if (error) *error = failure;
            options.SetDefault();
            read = false;
        }
    }
    CloseDatabase(db, true);
    return read;
}

/*
 * Holds one title row for the whole program, created at the first call, and reads a numbered row
 * of a folder into the caller's row.
 */
#include "cases/TitleRow.h"

#include "data/MduDBCom.h"

ClsTTitle &CurrentTitle() {
    static ClsTTitle title;
    return title;
}

bool ReadTitleRow(ClsTTitle &title, const QString &folder, qint32 rowNumber) {
    title.Clear();
    DatabasePtr db;
    if (!OpenDatabaseByKind(db, folder, DatabaseKind::kTitle, true)) return false;
    title.SetCOLDATA(QStringLiteral("F_ROW"), rowNumber);
    const bool found = title.ReadSecond(*db);
    if (!found) title.Clear();
    CloseDatabase(db, true);
    return found;
}

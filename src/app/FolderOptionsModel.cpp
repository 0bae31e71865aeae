/*
 * Decides where browsing for the master folder starts and carries out the acceptance of a typed
 * folder, from the check to the database in it.
 */
#include "app/FolderOptionsModel.h"

#include "foundation/PathRoutines.h"
#include "foundation/clsIniFile.h"
#include "masters/MstDatabase.h"

#include <QFile>

const QString FolderOptionsModel::kInvalidFolderMessage =
    QStringLiteral("フォルダが指定されていないか、無効なフォルダが指定されています。");

const QString FolderOptionsModel::kNotSavedMessage =
    QStringLiteral("設定ファイル DefStyle.ini に書き込めませんでした。アプリケーションフォルダの書き込み権限を確認してください。");

QString FolderOptionsModel::browseStartFolder(const QString &fieldText) const {
    return fieldText.isEmpty() ? settings_.mstFolder : fieldText;
}

QString FolderOptionsModel::accept(const QString &fieldText) {
    if (fieldText.isEmpty()) return kInvalidFolderMessage;
    if (!FolderExists(fieldText) && !CreateFolderPath(fieldText)) return kInvalidFolderMessage;
    clsIniFile ini;
    ini.Initialize(settings_.defStyleIni());
    // Saved before settings_ changes, so after a failed write the old master folder stays in
    // force.
    if (!ini.SetIniString(QStringLiteral("frmMain"), QStringLiteral("MstFolder"), fieldText)) return kNotSavedMessage;
    settings_.mstFolder = AddPathSeparator(fieldText);
    // The separator added above lets the file name be appended directly. An existing master
    // database is left as it is.
    if (!QFile::exists(settings_.mstFolder + QStringLiteral("QvMST.mdb"))) CreateMstDatabase(settings_.mstFolder);
    return QString();
}

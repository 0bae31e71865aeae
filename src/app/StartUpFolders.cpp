#include "app/StartUpFolders.h"

#include "data/MduDBCom.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/IniRoutines.h"
#include "foundation/PathRoutines.h"
#include "masters/MstDatabase.h"

#include <QFile>

namespace {

const QString kSection = QStringLiteral("frmMain");

// Creates the folder when it is missing; false when that fails.
bool ensureFolder(const QString &folder, StartUpFolderReport *report) {
    if (FolderExists(folder) || CreateFolderPath(folder)) return true;
    report->folderProblem = true;
    report->foldersNotCreated.append(folder);
    return false;
}

}  // namespace

StartUpFolderReport StartUpFolders::Prepare(const QString &appFolder, const QString &executableName,
                                            FolderSettings *settings) {
    StartUpFolderReport report;
    FolderSettings &s = *settings;
    s.appFolder = AddPathSeparator(appFolder);

    // The application folder itself: a fresh installation starts with none.
    ensureFolder(s.appFolder, &report);

    // Other programs of the suite find the installation through this entry.
    QString withoutSeparator = s.appFolder;
    if (withoutSeparator.size() > 1 && withoutSeparator.endsWith(u'/')) withoutSeparator.chop(1);
    SaveSettingFor(QStringLiteral("Quorvel"), executableName, QStringLiteral("AppPath"), withoutSeparator);

    // The default master rows are rewritten at every start, before anything reads them.
    WriteDefaultMstIni(s.appFolder);

    const QString defStyle = s.defStyleIni();
    s.rootFolder = AddPathSeparator(ReadIniValue(kSection, QStringLiteral("RootFolder"), defStyle, s.appFolder + QStringLiteral("Dat")));
    ensureFolder(s.rootFolder, &report);

    s.datFolder = AddPathSeparator(ReadIniValue(kSection, QStringLiteral("DatFolder"), defStyle, QString()));
    if (!s.datFolder.isEmpty()) ensureFolder(s.datFolder, &report);

    s.mstFolder = AddPathSeparator(ReadIniValue(kSection, QStringLiteral("MstFolder"), defStyle, s.defaultMstFolder()));
    report.masterFolderUsable = s.mstFolder.isEmpty() || ensureFolder(s.mstFolder, &report);
    // An empty master folder (the key present, its value empty) means the master database's bare
    // file name, as every later opening of it takes it.
    const QString mstFile = s.mstFolder + DatabaseKind::FileName(DatabaseKind::kMaster);
    if (report.masterFolderUsable && !QFile::exists(mstFile)) CreateCompleteDatabaseFile(mstFile, FillMstDatabase);

    s.tmpFolder = AddPathSeparator(s.appFolder + QStringLiteral("Tmp"));
    s.trashFolder = AddPathSeparator(s.appFolder + QStringLiteral("Trash"));
    ensureFolder(s.tmpFolder, &report);
    ensureFolder(s.trashFolder, &report);
    return report;
}

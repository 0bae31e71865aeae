/*
 * Checks how start-up settles on its folders, from locating the application folder through reading
 * DefStyle.ini to creating what is missing, and how the options model changes the master folder
 * later. The start-up tests write an ini file where they need one, run the preparation, then
 * compare its report and the filled settings with what is expected on disk.
 */
#include "app/AppFolderLocator.h"
#include "app/FolderOptionsModel.h"
#include "app/StartUpFolders.h"
#include "foundation/AppSettingsStore.h"
#include "foundation/Cp932.h"
#include "foundation/PathRoutines.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class StartUp : public ::testing::Test {
protected:
    StartUpFolderReport prepare() { return StartUpFolders::Prepare(folder.path(), QStringLiteral("quorvel"), &settings); }
    // The ini file is read as CP932, so Japanese folder names have to be encoded before they are
    // written.
    void defStyle(const QString &text) { folder.writeFile(QStringLiteral("DefStyle.ini"), Cp932::encode(text).bytes); }

    TestAppFolder folder;
    FolderSettings settings;
};

TEST_F(StartUp, FirstStartCreatesTheFoldersAndNeedsNoSettingsScreen) {
    StartUpFolderReport report = prepare();
    EXPECT_FALSE(report.folderProblem);
    EXPECT_TRUE(report.masterFolderUsable);
    EXPECT_EQ(settings.appFolder, folder.path());
    EXPECT_EQ(settings.rootFolder, folder.file(QStringLiteral("Dat/")));
    EXPECT_EQ(settings.mstFolder, folder.file(QStringLiteral("Mst/")));
    // With no ini file there is no current data folder; the other folders get defaults under the
    // application folder.
    EXPECT_EQ(settings.datFolder, QString());
    EXPECT_EQ(settings.tmpFolder, folder.file(QStringLiteral("Tmp/")));
    EXPECT_EQ(settings.trashFolder, folder.file(QStringLiteral("Trash/")));
    for (const char *name : {"Dat", "Mst", "Tmp", "Trash"})
        EXPECT_TRUE(FolderExists(folder.file(QString::fromLatin1(name)))) << name;
    // The stored AppPath has no closing slash, while folder.path() ends with one, so that is cut
    // off before comparing.
    QString appPath = folder.path();
    appPath.chop(1);
    EXPECT_EQ(GetSettingFor(QStringLiteral("Quorvel"), QStringLiteral("quorvel"), QStringLiteral("AppPath"), QString()), appPath);
}

TEST_F(StartUp, ReadsTheFoldersOfDefStyleIni) {
    // RootFolder is given without a closing slash and comes back with one; DatFolder already has
    // one and gets no second.
    defStyle(QStringLiteral("[frmMain]\r\nRootFolder=%1データ\r\nDatFolder=%1データ/0001/\r\nMstFolder=%1マスタ/\r\n")
                 .arg(folder.path()));
    EXPECT_FALSE(prepare().folderProblem);
    EXPECT_EQ(settings.rootFolder, folder.file(QStringLiteral("データ/")));
    EXPECT_EQ(settings.datFolder, folder.file(QStringLiteral("データ/0001/")));
    EXPECT_EQ(settings.mstFolder, folder.file(QStringLiteral("マスタ/")));
    EXPECT_TRUE(FolderExists(settings.datFolder));
    EXPECT_TRUE(FolderExists(settings.mstFolder));
    EXPECT_FALSE(FolderExists(folder.file(QStringLiteral("Dat"))));
}

TEST_F(StartUp, AnEmptyMasterFolderKeyIsTakenAsItIs) {
    // A key that is present but empty differs from a missing key, which would give the default
    // Mst/ folder.
    defStyle(QStringLiteral("[frmMain]\r\nMstFolder=\r\n"));
    // The master database then lies under its bare file name, in the working folder.
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    StartUpFolderReport report = prepare();
    // Restored before the temporary folder is removed at the end of the test, as later tests share
    // this process.
    QDir::setCurrent(before);
    EXPECT_FALSE(report.folderProblem);
    EXPECT_TRUE(report.masterFolderUsable);
    EXPECT_EQ(settings.mstFolder, QString());
    EXPECT_FALSE(FolderExists(folder.file(QStringLiteral("Mst"))));
    EXPECT_TRUE(QFile::exists(working.filePath(QStringLiteral("QvMST.mdb"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("QvMST.mdb"))));
}

TEST_F(StartUp, FoldersThatCannotBeMadeCallForTheSettingsScreen) {
    // A plain file stands where a folder would be needed, so nothing can be created below it.
    folder.writeFile(QStringLiteral("afile"), "x");
    const struct {
        const char *key;
        // Any of the three keys raises folderProblem, but only a failing MstFolder makes the
        // master folder unusable.
        bool masterUsable;
    } cases[] = {{"RootFolder", true}, {"DatFolder", true}, {"MstFolder", false}};
    for (const auto &c : cases) {
        defStyle(QStringLiteral("[frmMain]\r\n%1=%2afile/sub\r\n").arg(QString::fromLatin1(c.key), folder.path()));
        StartUpFolderReport report = prepare();
        EXPECT_TRUE(report.folderProblem) << c.key;
        EXPECT_EQ(report.masterFolderUsable, c.masterUsable) << c.key;
        EXPECT_EQ(report.foldersNotCreated, QStringList{folder.file(QStringLiteral("afile/sub/"))}) << c.key;
    }
}

TEST_F(StartUp, AnApplicationFolderThatCannotBeMadeIsReportedNotFatal) {
    folder.writeFile(QStringLiteral("afile"), "x");
    StartUpFolderReport report =
        StartUpFolders::Prepare(folder.file(QStringLiteral("afile/app/")), QStringLiteral("quorvel"), &settings);
    EXPECT_TRUE(report.folderProblem);
    // The settings are still filled in from the folder that could not be made.
    EXPECT_EQ(settings.rootFolder, folder.file(QStringLiteral("afile/app/Dat/")));
}

TEST(AppFolderLocator, CommandLineThenEnvironmentThenUserDataFolder) {
    // Stays set through the first three calls, so the command line is shown to win over it; it
    // must go before the fallback can be reached.
    qputenv("QUORVEL_HOME", "/tmp/from-env");
    EXPECT_EQ(LocateAppFolder({"quorvel", "--app-folder", "/tmp/from-args"}), QStringLiteral("/tmp/from-args/"));
    EXPECT_EQ(LocateAppFolder({"quorvel", "--app-folder=/tmp/x/../y/"}), QStringLiteral("/tmp/y/"));
    EXPECT_EQ(LocateAppFolder({"quorvel"}), QStringLiteral("/tmp/from-env/"));
    qunsetenv("QUORVEL_HOME");
    QString fallback = LocateAppFolder({"quorvel"});
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/Quorvel/"))) << fallback.toStdString();
}

TEST(FolderOptionsModel, AcceptsOnlyFoldersThatExistOrCanBeMade) {
    TestAppFolder folder;
    folder.writeFile(QStringLiteral("afile"), "x");
    FolderSettings settings;
    settings.appFolder = folder.path();
    settings.mstFolder = folder.file(QStringLiteral("Mst/"));
    // The model works on the caller's settings, which is why the checks below look at settings
    // directly.
    FolderOptionsModel model(settings);

    EXPECT_EQ(model.accept(QString()), FolderOptionsModel::kInvalidFolderMessage);
    EXPECT_EQ(model.accept(folder.file(QStringLiteral("afile/x"))), FolderOptionsModel::kInvalidFolderMessage);
    // A refusal leaves both the settings and DefStyle.ini as they were.
    EXPECT_EQ(settings.mstFolder, folder.file(QStringLiteral("Mst/")));
    EXPECT_TRUE(folder.readFile(QStringLiteral("DefStyle.ini")).isEmpty());

    const QString typed = folder.file(QStringLiteral("新マスタ"));
    EXPECT_EQ(model.accept(typed), QString());
    // In memory the folder gains a closing slash, but the ini file gets the text as typed, encoded
    // in CP932.
    EXPECT_EQ(settings.mstFolder, typed + u'/');
    EXPECT_TRUE(FolderExists(typed));
    EXPECT_EQ(folder.readFile(QStringLiteral("DefStyle.ini")),
              "[frmMain]\r\nMstFolder=" + Cp932::encode(typed).bytes + "\r\n");
    // The default is built from the application folder, whatever was accepted, and an empty entry
    // starts browsing at the current master folder.
    EXPECT_EQ(model.defaultMasterFolder(), folder.file(QStringLiteral("Mst")));
    EXPECT_EQ(model.browseStartFolder(QString()), settings.mstFolder);
}

}  // namespace

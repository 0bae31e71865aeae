/*
 * Exercises the settings, checks and runs behind the backup and restore dialog against real files
 * in a temporary folder. Fields travel from the settings file through InitialFields, are judged by
 * CheckFields, described by Confirmation, measured by PieceSize and used by Run, while Remember
 * writes them back for the next start. The tests build a new model for nearly every call, so what
 * one model remembers can reach the next only through the settings file. The last tests run whole
 * backups and restores, and look at the archive and the target folder afterwards.
 */
#include "data/SqliteDatabase.h"
#include "foundation/IniRoutines.h"
#include "maintenance/BackupRestoreModel.h"
#include "maintenance/BackupSet.h"
#include "maintenance/LhaArchiveReader.h"
#include "maintenance/MaintenanceTestFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

using Fields = BackupRestoreModel::Fields;

// Gives each test its own root with a data folder to back up and a pieces folder to receive the
// set. The root goes away with the fixture, so no stored setting or archive reaches the next test.
class BackupRestoreDialogRules : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        qputenv("XDG_DATA_HOME", path("desktop").toUtf8());  // the trash a restore sends old files to
        QDir().mkpath(path("data"));
        QDir().mkpath(path("pieces"));
    }
    // The result ends in a slash, so a file name can be appended directly: path("data") +
    // "top.txt" lies inside the data folder. Tests that need a path without the slash call
    // root_.filePath themselves.
    QString path(const char *relative) const { return root_.filePath(QString::fromLatin1(relative)) + u'/'; }
    QString ini() const { return BackupRestoreModel::SettingsFile(root_.path()); }
    // Each call makes a fresh model over the same root, which stands for opening the dialog again.
    BackupRestoreModel Model(BackupRestoreModel::Kind kind) const {
        return BackupRestoreModel(root_.path(), path("data"), kind, BackupSet::DataFolderBaseName());
    }

    QTemporaryDir root_;
};

// In the table a null pointer means that the key is not written, while an empty string writes the
// key with an empty value. Both have to lead to the same defaults: splitting on, 1.0 as the size,
// both options off.
TEST_F(BackupRestoreDialogRules, TheFieldsStartFromTheRememberedSettingsAndKeepTheirDefaults) {
    const struct {
        const char *divide, *size, *subDir, *clearDir;
        bool divided;
        const char *shownSize;
        bool sub, clear;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, true, "1.0", false, false},  // nothing stored yet
        {"", "", "", "", true, "1.0", false, false},                       // empty keys: the defaults
        {"0", "2", "1", "1", false, "2.0", true, true},
        {"1", "0.005", "0", "0", true, "0.0", false, false},  // shown with one decimal
        {"1", "2.55", "0", "0", true, "2.6", false, false},
        {"1", "abc", "0", "0", true, "0.0", false, false},
    };
    for (const auto &c : cases) {
        // Every case starts without a settings file, so a key left out by one row cannot be
        // answered by a value from another.
        QFile::remove(ini());
        auto store = [&](const char *key, const char *value) {
            if (value) WriteIniValue(QStringLiteral("Path"), QString::fromLatin1(key), ini(), QString::fromLatin1(value));
        };
        store("Divide", c.divide);
        store("DivideSize", c.size);
        store("SubDir", c.subDir);
        store("ClearDir", c.clearDir);
        const Fields fields = Model(BackupRestoreModel::kBackup).InitialFields();
        // The stored size labels the failures. The null of the first row needs a substitute,
        // because a std::string cannot be built from a null pointer.
        const std::string name = std::string(c.size ? c.size : "(none)");
        // No source was stored in any case, so the first field falls back to the data folder given
        // to the model.
        EXPECT_EQ(fields.first, path("data")) << name;
        EXPECT_EQ(fields.divide, c.divided) << name;
        // The size is shown with one decimal: 0.005 becomes 0.0 and text that is no number also
        // shows 0.0. The double nearest to 2.55 lies slightly below it and would print as 2.5 if
        // rounded exactly, so the expected 2.6 pins rounding by the decimal digits.
        EXPECT_EQ(fields.size, QString::fromLatin1(c.shownSize)) << name;
        EXPECT_EQ(fields.subFolders, c.sub) << name;
        EXPECT_EQ(fields.clearDestination, c.clear) << name;
    }
}

TEST_F(BackupRestoreDialogRules, ARunRemembersOnlyItsOwnKindsFields) {
    // The initializer follows the order of the fields: source, destination, divide, size,
    // subfolders, clear destination. Here false, "3.5", true, false must therefore arrive as 0,
    // 3.5, 1 and 0 under the keys read below.
    Model(BackupRestoreModel::kBackup).Remember({path("data"), path("pieces"), false, QStringLiteral("3.5"), true, false});
    // The fallback "-" marks a key that is absent, which an empty fallback could not tell from a
    // key stored empty.
    const auto read = [&](const char *key) { return ReadIniValue(QStringLiteral("Path"), QString::fromLatin1(key), ini(), QStringLiteral("-")); };
    EXPECT_EQ(read("BackupMoto"), path("data"));
    EXPECT_EQ(read("BackupSaki"), path("pieces"));
    EXPECT_EQ(read("Divide"), QStringLiteral("0"));
    EXPECT_EQ(read("DivideSize"), QStringLiteral("3.5"));
    EXPECT_EQ(read("SubDir"), QStringLiteral("1"));
    EXPECT_EQ(read("ClearDir"), QStringLiteral("0"));
    // The backup must leave the restore's own source key unwritten, or the restore screen would
    // start from the backup's folders.
    EXPECT_EQ(read("RestoreMoto"), QStringLiteral("-"));

    // A second model sees the values only if they went through the settings file.
    const Fields next = Model(BackupRestoreModel::kBackup).InitialFields();
    EXPECT_EQ(next.second, path("pieces"));
    EXPECT_EQ(next.size, QStringLiteral("3.5"));

    // A restore swaps the roles: the folder with the pieces is now the first field and the data
    // folder the second.
    Model(BackupRestoreModel::kRestore).Remember({path("pieces"), path("data")});
    EXPECT_EQ(read("RestoreMoto"), path("pieces"));
    EXPECT_EQ(read("RestoreSaki"), path("data"));
    const Fields restore = Model(BackupRestoreModel::kRestore).InitialFields();
    EXPECT_EQ(restore.first, path("pieces"));
    EXPECT_EQ(restore.second, path("data"));
}

// CheckFields returns the whole message to show, or an empty string when the run may go on. Each
// failing row has just one wrong field, so the label at the start of the message shows which field
// was judged.
TEST_F(BackupRestoreDialogRules, TheStartButtonNamesTheFirstFieldThatIsWrong) {
    // Built without the closing slash, because the message has to repeat the typed text exactly as
    // it was entered.
    const QString missing = root_.filePath(QStringLiteral("nowhere"));
    const QString hint = QStringLiteral("『参照』ボタンを使うと設定が簡単です。");
    const struct {
        BackupRestoreModel::Kind kind;
        QString first, second, expected;
    } cases[] = {
        {BackupRestoreModel::kBackup, QString(), path("pieces"), QStringLiteral("バックアップ元\n\nが未入力です。設定してください。\n") + hint},
        {BackupRestoreModel::kBackup, missing, path("pieces"), QStringLiteral("バックアップ元\n") + missing + QStringLiteral("\nに誤りがあります。設定してください。\n") + hint},
        {BackupRestoreModel::kBackup, path("data"), QStringLiteral("  "), QStringLiteral("バックアップ先\n  \nが未入力です。設定してください。\n") + hint},
        {BackupRestoreModel::kBackup, path("data"), missing, QStringLiteral("バックアップ先\n") + missing + QStringLiteral("\nに誤りがあります。設定してください。\n") + hint},
        {BackupRestoreModel::kRestore, QString(), path("data"), QStringLiteral("復元元\n\nが未入力です。設定してください。\n") + hint},
        {BackupRestoreModel::kRestore, path("pieces"), QString(), QStringLiteral("復元先\n\nが未入力です。設定してください。\n") + hint},
        {BackupRestoreModel::kBackup, path("data"), path("pieces"), QString()},
    };
    // A field of two spaces counts as not filled in, yet the message shows it untrimmed, so its
    // middle line holds those two spaces. A path that does not exist gets the other wording, the
    // one for a wrong entry.
    for (const auto &c : cases) {
        Fields fields;
        fields.first = c.first;
        fields.second = c.second;
        EXPECT_EQ(Model(c.kind).CheckFields(fields), c.expected) << c.expected.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(missing)) << "a backup makes no destination";

    // A restore makes its missing target, parents and all, before it asks anything.
    const QString target = root_.filePath(QStringLiteral("new/deeper/0002"));
    // The target's parents do not exist either, so this passes only if the check creates the whole
    // chain of folders.
    EXPECT_EQ(Model(BackupRestoreModel::kRestore).CheckFields({path("pieces"), target}), QString());
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(BackupRestoreDialogRules, TheConfirmationAnnouncesTheTickedOptions) {
    const struct {
        bool sub, clear;
        const char *expected;
    } cases[] = {
        {false, false, "バックアップを実行します。\nよろしいですか？"},
        {true, false, "バックアップを実行します。\n\n※サブフォルダもバックアップ対象となります。\n\nよろしいですか？"},
        {false, true, "バックアップを実行します。\n\n※バックアップ保存先を全て削除してバックアップします。\n\nよろしいですか？"},
        {true, true,
         "バックアップを実行します。\n\n※サブフォルダもバックアップ対象となります。\n※バックアップ保存先を全て削除してバックアップします。\n\nよろしいですか？"},
    };
    // All four combinations are compared as complete texts, because the blank lines depend on the
    // options too: one ticked option or both sit between blank lines, and with none ticked the
    // question follows directly.
    for (const auto &c : cases) {
        Fields fields;
        fields.subFolders = c.sub;
        fields.clearDestination = c.clear;
        EXPECT_EQ(Model(BackupRestoreModel::kBackup).Confirmation(fields), QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(Model(BackupRestoreModel::kRestore).Confirmation({}), QStringLiteral("復元を実行します。\nよろしいですか？"));
}

// The option the confirmation announces is the one the run packs by.
TEST_F(BackupRestoreDialogRules, TheSubfolderOptionDecidesWhatIsPacked) {
    WriteFile(path("data") + QStringLiteral("top.txt"), "top");
    WriteFile(path("data") + QStringLiteral("移行/inner.txt"), "inner");
    // The second round runs with the first round's archive still lying in the data folder. The
    // expected names hold only the two text files, so the set's own archive must be left out of
    // the packing.
    for (const bool sub : {false, true}) {
        Fields fields{path("data"), path("pieces"), false};
        fields.subFolders = sub;
        QString message;
        ASSERT_EQ(Model(BackupRestoreModel::kBackup).Run(fields, {}, {}, &message), BackupSet::Outcome::Done) << message.toStdString();
        std::vector<LhaMember> members;
        // The archive is read from the data folder, where the backup leaves its working copy, and
        // not from the pieces in the destination.
        ASSERT_TRUE(LhaArchiveReader::List(path("data") + BackupSet::ArchiveName(BackupSet::DataFolderBaseName()), &members));
        QStringList names;
        for (const LhaMember &member : members) names << member.name;
        // The names are compared unsorted, so the order of the members is fixed as well: the
        // top-level file first, then the one in the subfolder.
        const QStringList expected = sub ? QStringList{QStringLiteral("top.txt"), QStringLiteral("移行/inner.txt")} : QStringList{QStringLiteral("top.txt")};
        EXPECT_EQ(names, expected);
    }
}

// A megabyte is 1,000,000 bytes here, so 2.5 gives 2500000. The result is rounded, not cut off:
// 1.4449999 stands for 1,444,999.9 bytes and yields 1445000. Without splitting, or with a size
// that is zero, negative, empty or no number, the result is 0.
TEST_F(BackupRestoreDialogRules, ThePieceSizeIsTheTypedMegabytesWhenSplitting) {
    const struct {
        bool divide;
        const char *size;
        qint64 bytes;
    } cases[] = {
        {true, "1.0", 1000000}, {true, "0.005", 5000}, {true, "2.5", 2500000}, {true, "1.4449999", 1445000},
        {false, "1.0", 0},      {true, "0", 0},        {true, "", 0},          {true, "-3", 0},
        {true, "x", 0},
    };
    for (const auto &c : cases) {
        Fields fields;
        fields.divide = c.divide;
        fields.size = QString::fromLatin1(c.size);
        EXPECT_EQ(BackupRestoreModel::PieceSize(fields), c.bytes) << c.size << (c.divide ? "" : " (not split)");
    }
}

// A screen's open database in the target would go on writing into the file sent to the trash.
TEST_F(BackupRestoreDialogRules, ARestoreWaitsUntilNoScreenHoldsADatabaseOfTheTarget) {
    const QString database = path("data") + QStringLiteral("QvHyoka.mdb");
    {
        // The inner block closes this handle before the backup runs, so the only open handle in
        // the test is the one taken later on purpose.
        auto created = SqliteDatabase::open(database, SqliteDatabase::Mode::Create);
        ASSERT_TRUE(created);
        ASSERT_TRUE(created->exec(QStringLiteral("CREATE TABLE T(x); INSERT INTO T VALUES(1)")));
    }
    const BackupRestoreModel backup = Model(BackupRestoreModel::kBackup);
    QString message;
    ASSERT_EQ(backup.Run({path("data"), path("pieces"), false}, {}, {}, &message), BackupSet::Outcome::Done) << message.toStdString();

    auto open = SqliteDatabase::open(database, SqliteDatabase::Mode::ReadWrite);
    ASSERT_TRUE(open);
    // Taken while the database is open, to show afterwards that the refused restore left the
    // file's bytes as they were.
    const QByteArray before = ReadFile(database);
    const BackupRestoreModel restore = Model(BackupRestoreModel::kRestore);
    EXPECT_EQ(restore.Run({path("pieces"), path("data")}, {}, {}, &message), BackupSet::Outcome::Failed);
    EXPECT_TRUE(message.contains(QStringLiteral("QvHyoka.mdb は他の画面で使用中です。"))) << message.toStdString();
    EXPECT_EQ(ReadFile(database), before);
    // Closing the handle is the only change between the two runs. The same model with the same
    // fields must now succeed, so the check has to be made anew at each run.
    open.reset();
    EXPECT_EQ(restore.Run({path("pieces"), path("data")}, {}, {}, &message), BackupSet::Outcome::Done) << message.toStdString();
}

}  // namespace

/*
 * Exercises the step walk, summary text, folder checks, folder history, template file and break
 * handling behind a wizard, with no window opened. The fixture owns a TestAppFolder, and the
 * objects under test are built on its path. Tests that touch files check both the values read back
 * and the exact bytes on disk, so section order, key numbers, CRLF ends and the CP932 encoding are
 * all pinned. The history and the template are separate files in that folder, and a model reaches
 * them through History() and Template().
 */
#include "exchange/WizardModel.h"
#include "foundation/Cp932.h"
#include "QuorvelVersion.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Keeps only the bytes of the encoding result, so pass text that CP932 can hold; a failed
// conversion would not be reported here.
QByteArray sjis(const QString &text) { return Cp932::encode(text).bytes; }

const QString kTitle = QStringLiteral("評価書のインポートウィザード");
// The form name decides two things at once: the template's file name, frmWizImportMDB.ini, and the
// FileType value that marks a template as this wizard's own.
const QString kForm = QStringLiteral("frmWizImportMDB");

class WizardModelTest : public ::testing::Test {
protected:
    // Each call builds a new model on the same folder: the step starts again at 1, while files
    // written there by an earlier model are still found.
    WizardModel model(WizardDirection direction = WizardDirection::Import) const {
        return WizardModel(kTitle, kForm, direction, folder.path());
    }
    QString historyFile() const { return QStringLiteral("WizFileHistory.ini"); }
    QString templateFile() const { return kForm + QStringLiteral(".ini"); }

    TestAppFolder folder;
};

TEST_F(WizardModelTest, StepsAllowTheirButtonsAndNameTheStepInTheCaption) {
    enum Action { Stay, Next, Back };
    // The rows run in order on one wizard, so each expected step is the outcome of all the rows
    // before it. Row 0 looks at the starting state, row 1 tries Back on step 1 and row 5 tries
    // Next on step 4; those two must return false and leave the step alone. Start is enabled on
    // step 4 only, exactly where Next is not.
    const struct {
        Action action;
        bool moves;
        int step;
        bool back, next, start;
    } walk[] = {
        {Stay, false, 1, false, true, false}, {Back, false, 1, false, true, false}, {Next, true, 2, true, true, false},
        {Next, true, 3, true, true, false},   {Next, true, 4, true, false, true},   {Next, false, 4, true, false, true},
        {Back, true, 3, true, true, false},   {Back, true, 2, true, true, false},   {Back, true, 1, false, true, false},
    };
    WizardModel wizard = model();
    int row = 0;
    for (const auto &w : walk) {
        // A Stay row calls neither method, so moved keeps false and matches the row.
        bool moved = false;
        if (w.action == Next) moved = wizard.Next();
        if (w.action == Back) moved = wizard.Back();
        EXPECT_EQ(moved, w.moves) << "row " << row;
        EXPECT_EQ(wizard.Step(), w.step) << "row " << row;
        EXPECT_EQ(wizard.BackEnabled(), w.back) << "row " << row;
        EXPECT_EQ(wizard.NextEnabled(), w.next) << "row " << row;
        EXPECT_EQ(wizard.StartEnabled(), w.start) << "row " << row;
        EXPECT_EQ(wizard.Caption(), kTitle + QStringLiteral("\u3000 Step %1/4").arg(w.step)) << "row " << row;
        ++row;
    }
    // The walk has ended on step 1, so here the caption is compared with fixed text, with an
    // ideographic space and a normal one before "Step", and not with one put together from kTitle.
    EXPECT_EQ(wizard.Caption(), QStringLiteral("評価書のインポートウィザード　 Step 1/4"));
    // A step out of range is clamped and not ignored: from step 1, 9 leads to 4, and then 0 leads
    // back to 1.
    wizard.GoToStep(9);
    EXPECT_EQ(wizard.Step(), 4);
    wizard.GoToStep(0);
    EXPECT_EQ(wizard.Step(), 1);
}

TEST_F(WizardModelTest, SummaryNamesTheKindSourceAndDestinationOnTwoLines) {
    const WizardFolders folders{QStringLiteral("/評価/Dat/"), QStringLiteral("/data/Dat/0001/")};
    // The kind is inserted as given and has to bring its own line break. An empty kind therefore
    // leaves 取込元 on the first line, two lines in all, while "CSV\n" pushes it down and makes
    // three.
    EXPECT_EQ(WizardModel::Summary(QString(), folders),
              QStringLiteral("データの種類 : 取込元 : /評価/Dat/\n取込先 : /data/Dat/0001/"));
    EXPECT_EQ(WizardModel::Summary(QStringLiteral("CSV\n"), folders),
              QStringLiteral("データの種類 : CSV\n取込元 : /評価/Dat/\n取込先 : /data/Dat/0001/"));
}

TEST_F(WizardModelTest, HistoryKeepsTheLatestFirstWithoutRepeatsUpToTen) {
    WizardFileHistory history(folder.path());
    EXPECT_EQ(history.Path(), folder.file(historyFile()));
    EXPECT_TRUE(history.Entries(WizardFolderRole::Source).isEmpty());

    // Twelve adds with room for ten push out the oldest two, so the list now runs from /src/12
    // down to /src/3.
    for (int i = 1; i <= 12; ++i) ASSERT_TRUE(history.Add(WizardFolderRole::Source, QStringLiteral("/src/%1").arg(i)));
    // Adding an entry that is already listed moves it to the front. The list stays at ten entries,
    // so /src/3 is not pushed out and 5 is missing from its old place between 6 and 4.
    ASSERT_TRUE(history.Add(WizardFolderRole::Source, QStringLiteral("/src/5")));
    ASSERT_TRUE(history.Add(WizardFolderRole::Source, QString()));  // nothing to remember
    // Each role has its own list, so this add must leave the source entries untouched.
    ASSERT_TRUE(history.Add(WizardFolderRole::Destination, QStringLiteral("/保存先")));
    EXPECT_EQ(history.Entries(WizardFolderRole::Source),
              (QStringList{"/src/5", "/src/12", "/src/11", "/src/10", "/src/9", "/src/8", "/src/7", "/src/6", "/src/4", "/src/3"}));
    EXPECT_EQ(history.Entries(WizardFolderRole::Destination), QStringList{QStringLiteral("/保存先")});

    // Source entries go under [Folder0] and destination entries under [Folder1]. Keys count from
    // File1, the latest entry, so the numbers carry the order when the file is read again.
    QByteArray expected = "[Folder0]\r\n";
    int key = 0;
    for (const char *value : {"/src/5", "/src/12", "/src/11", "/src/10", "/src/9", "/src/8", "/src/7", "/src/6", "/src/4", "/src/3"})
        expected += "File" + QByteArray::number(++key) + "=" + value + "\r\n";
    expected += "[Folder1]\r\nFile1=" + sjis(QStringLiteral("/保存先")) + "\r\n";
    EXPECT_EQ(folder.readFile(historyFile()), expected);
}

TEST_F(WizardModelTest, HistoryReadsAHandWrittenFileByKeyNumberAndRefusesWhatItCannotStore) {
    // The order comes from the key numbers, not from the lines, and FILE2 counts as File2. That
    // gives /a, /b, /c; the empty File4 is skipped, and File5 is dropped because /a is already
    // listed.
    folder.writeFile(historyFile(), "[Folder1]\r\nFile3=/c\r\nFile1=/a\r\nFILE2=/b\r\nFile4=\r\nFile5=/a\r\n[Other]\r\nx=1\r\n");
    WizardFileHistory history(folder.path());
    EXPECT_EQ(history.Entries(WizardFolderRole::Destination), (QStringList{"/a", "/b", "/c"}));

    const QByteArray before = folder.readFile(historyFile());
    // CP932 has no code for U+1F600, so the entry could not be read back as it was. Add returns
    // false and writes nothing.
    EXPECT_FALSE(history.Add(WizardFolderRole::Destination, QStringLiteral("/\U0001F600")));
    // A value with a line break would end its own line and start another key in the section, so it
    // is refused in the same way, and the file must stay equal to the last byte.
    EXPECT_FALSE(history.Add(WizardFolderRole::Destination, QStringLiteral("/a\r\nFile1=/evil")));
    EXPECT_EQ(folder.readFile(historyFile()), before);

    ASSERT_TRUE(history.Add(WizardFolderRole::Destination, QStringLiteral("/b")));
    // Saving rewrites the whole [Folder1] section: /b moves to the front, the keys are renumbered,
    // and the empty and repeated ones are gone. The section now stands behind [Other], whose
    // content must be kept.
    EXPECT_EQ(folder.readFile(historyFile()), QByteArray("[Other]\r\nx=1\r\n[Folder1]\r\nFile1=/b\r\nFile2=/a\r\nFile3=/c\r\n"));
}

TEST_F(WizardModelTest, TemplateHoldsTheFoldersUnderTheFormNameAndReadsThemBack) {
    // In CP932 the second byte of ソ is 0x5C, the backslash. Code that treated the stored bytes as
    // ASCII could take it for a separator or an escape, so this path has to survive both writing
    // and reading.
    const WizardFolders folders{QStringLiteral("/ソルバト/Dat/"), QStringLiteral("/data/Dat/0001/")};
    const QByteArray version = QByteArray(QUORVEL_VERSION_TEXT);
    const struct {
        WizardDirection direction;
        const char *section;
    } cases[] = {{WizardDirection::Import, "Import"}, {WizardDirection::Export, "Export"}};
    for (const auto &c : cases) {
        // Without this the second round would find the file of the first, and an [Import] section
        // left there could show up in the comparison.
        QFile::remove(folder.file(templateFile()));
        const WizardModel wizard = model(c.direction);
        EXPECT_EQ(wizard.Template().Path(), folder.file(templateFile()));
        ASSERT_TRUE(wizard.Template().Write(folders)) << c.section;
        // The direction changes only the section name. The source is stored as CSVFileName and the
        // destination as FolderName, whatever the wizard handles, and FileType is the form name in
        // both cases.
        EXPECT_EQ(folder.readFile(templateFile()),
                  "[Header]\r\nApplication=Quorvel\r\nVersion=" + version + "\r\nFileType=frmWizImportMDB\r\n[" + c.section +
                      "]\r\nCSVFileName=" + sjis(folders.source) + "\r\nFolderName=/data/Dat/0001/\r\n")
            << c.section;
        const WizardTemplateFile::Reading reading = wizard.Template().Read();
        EXPECT_EQ(reading.folders.source, folders.source) << c.section;
        EXPECT_EQ(reading.folders.destination, folders.destination) << c.section;
        EXPECT_TRUE(reading.refusal.isEmpty()) << c.section;
    }
    // The version is the program's, as major.minor.revision.
    EXPECT_EQ(version.count('.'), 2);
}

TEST_F(WizardModelTest, TemplateOfAnotherWizardIsRefusedWithItsMessageAndIgnored) {
    // A foreign FileType is refused with a text that depends on the direction, and its folders are
    // not taken over. In the last case the file type fits but there is only an [Export] section,
    // so an import reads no folders and still reports no refusal.
    const struct {
        WizardDirection direction;
        QByteArray content;
        QString source;
        // Only the part after the file path; the comparison below puts the template's full path in
        // front of it.
        QString refusal;
    } cases[] = {
        {WizardDirection::Import, "[Header]\r\nFileType=frmWizImportCSV\r\n[Import]\r\nCSVFileName=/x\r\nFolderName=/y\r\n", QString(),
         QStringLiteral(" このファイルはインポートのテンプレートファイルではありません。")},
        {WizardDirection::Export, "[Header]\r\nFileType=frmWizJoint\r\n[Export]\r\nCSVFileName=/x\r\n", QString(),
         QStringLiteral(" このファイルはエクスポートのテンプレートファイルではありません。")},
        // Without a file type the file is taken as this wizard's.
        {WizardDirection::Import, "[Import]\r\nCSVFileName=/x\r\n", QStringLiteral("/x"), QString()},
        {WizardDirection::Import, "[Header]\r\nFileType=frmWizImportMDB\r\n[Export]\r\nCSVFileName=/x\r\n", QString(), QString()},
    };
    for (const auto &c : cases) {
        folder.writeFile(templateFile(), c.content);
        const WizardTemplateFile::Reading reading = model(c.direction).Template().Read();
        EXPECT_EQ(reading.folders.source, c.source) << c.content.constData();
        EXPECT_TRUE(reading.folders.destination.isEmpty()) << c.content.constData();
        EXPECT_EQ(reading.refusal, c.refusal.isEmpty() ? QString() : folder.file(templateFile()) + c.refusal) << c.content.constData();
    }
    // A template that does not exist is a normal start, not a refusal.
    QFile::remove(folder.file(templateFile()));
    EXPECT_TRUE(model().Template().Read().refusal.isEmpty());
}

TEST_F(WizardModelTest, StartRemembersBothFoldersEvenWhenTheChecksThenStopIt) {
    WizardModel wizard = model();
    // The empty destination is not remembered, so after both calls the source list holds two
    // entries and the destination list one.
    wizard.RememberFolders({QStringLiteral("/src"), QString()});
    wizard.RememberFolders({QStringLiteral("/src2"), QStringLiteral("/dst")});
    EXPECT_EQ(wizard.History().Entries(WizardFolderRole::Source), (QStringList{"/src2", "/src"}));
    EXPECT_EQ(wizard.History().Entries(WizardFolderRole::Destination), QStringList{"/dst"});
    // Nothing else in this test writes the template, so RememberFolders has to save it along with
    // the history. It holds the folders of the latest call.
    EXPECT_EQ(wizard.Template().Read().folders.destination, QStringLiteral("/dst"));
}

TEST_F(WizardModelTest, ChecksBeforeARunSayWhatStopsIt) {
    folder.writeFile(QStringLiteral("file"), "x");
    const QString existing = folder.path();
    const QString missing = folder.file(QStringLiteral("新規/保存先/"));
    using Kind = WizardCheck::Kind;
    // The checks run while this table is being built. CreateDestination must therefore stay below
    // it, or the missing destination would already exist and the expected question would not come.
    const struct {
        const char *name;
        WizardCheck check;
        Kind kind;
        QString text;
    } cases[] = {
        {"empty list", WizardModel::CheckItems(0, 0), Kind::Warn, QStringLiteral("取り込むデータが存在しません。")},
        {"nothing ticked", WizardModel::CheckItems(3, 0), Kind::Warn,
         QStringLiteral("データが選択されていません。対象データにチェックをつけてください。")},
        {"ticked", WizardModel::CheckItems(3, 1), Kind::Pass, QString()},
        {"no destination", WizardModel::CheckDestination(QString()), Kind::Warn, QStringLiteral("保存先フォルダが指定されていません。")},
        {"blank destination", WizardModel::CheckDestination(QStringLiteral("  ")), Kind::Warn,
         QStringLiteral("保存先フォルダが指定されていません。")},
        {"existing destination", WizardModel::CheckDestination(existing), Kind::Pass, QString()},
        {"missing destination", WizardModel::CheckDestination(missing), Kind::AskToCreate,
         missing + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？")},
        {"a file as destination", WizardModel::CheckDestination(folder.file(QStringLiteral("file"))), Kind::AskToCreate,
         folder.file(QStringLiteral("file")) + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？")},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.check.kind, c.kind) << c.name;
        EXPECT_EQ(c.check.text, c.text) << c.name;
        // A question does not count as passed: AskToCreate gives false until the folder exists and
        // the check is made again.
        EXPECT_EQ(c.check.passes(), c.kind == Kind::Pass) << c.name;
    }

    // An empty string means success, any other text is the message to show. Two levels are missing
    // here, 新規 and 保存先, so the parent has to be made as well.
    EXPECT_EQ(WizardModel::CreateDestination(missing), QString());
    EXPECT_TRUE(QFileInfo(missing).isDir());
    EXPECT_TRUE(WizardModel::CheckDestination(missing).passes());
    // "file" is a plain file, so no folder can be made beneath it.
    EXPECT_EQ(WizardModel::CreateDestination(folder.file(QStringLiteral("file/sub"))),
              QStringLiteral("フォルダが作成できません。別の場所を指定してください。"));
}

TEST_F(WizardModelTest, ABreakAsksBeforeTheNextItemAndNoGoesOn) {
    WizardModel wizard = model();
    QStringList asked;
    QList<bool> answers;
    // Takes one prepared answer per question. The list must not be empty at that point, so a
    // question that no step below expects does not pass unnoticed.
    auto ask = [&](const QString &question) {
        asked.append(question);
        return answers.takeFirst();
    };

    wizard.BeginRun();
    EXPECT_FALSE(wizard.ShouldStop(ask));  // no break: no question
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(wizard.EndMessage(), QStringLiteral("完了しました。"));

    wizard.RequestBreak();
    // One answer for two ShouldStop calls: the first uses it up, and the second must not ask.
    answers = {false};
    EXPECT_FALSE(wizard.ShouldStop(ask));
    EXPECT_FALSE(wizard.BreakRequested());  // No cleared it: the next item is not asked about
    EXPECT_FALSE(wizard.ShouldStop(ask));
    EXPECT_EQ(asked, QStringList{QStringLiteral("処理を中止します。よろしいですか？")});
    EXPECT_EQ(wizard.EndMessage(), QStringLiteral("完了しました。"));

    wizard.RequestBreak();
    answers = {true};
    EXPECT_TRUE(wizard.ShouldStop(ask));
    EXPECT_TRUE(wizard.ShouldStop(ask));  // stays stopped without asking again
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(wizard.EndMessage(), QStringLiteral("処理を中止しました。"));

    // A break pressed before the run started belongs to no run.
    wizard.RequestBreak();
    wizard.BeginRun();
    EXPECT_FALSE(wizard.BreakRequested());
    EXPECT_FALSE(wizard.ShouldStop(ask));
    // BeginRun has also cleared the stop confirmed in the run before, or this would still be the
    // message for a stopped run.
    EXPECT_EQ(wizard.EndMessage(), QStringLiteral("完了しました。"));
}

}  // namespace

/*
 * Drives MasterEditor against a master database that the MasterFolder fixture provides, and checks
 * the outcome both through the editor and by querying the tables directly. A test usually opens
 * the database, chooses a master by its index, picks a division if the master is divided, and then
 * loads, saves or imports rows. Several tests show when a save must be refused and that the stored
 * rows then stay as they were. The list box helpers and the selection text are tested here too.
 */
#include "masters/MasterEditor.h"
#include "masters/clsMstInfo.h"
#include "MasterFolder.h"
#include "support/HeldDatabaseFile.h"

namespace {

class MasterEditorTest : public MasterFolder {};

// Saved rows are numbered from 1 by their position in the list. A blank row between others keeps
// its number, here 2, while the blank ones at the end are dropped, so five rows given become three
// stored.
TEST_F(MasterEditorTest, SavingRenumbersAndKeepsBlankRowsBetween) {
    ASSERT_TRUE(open());
    MasterEditor editor(db.get());
    editor.Choose(MstInfo().GetIndex(QStringLiteral("地目")));
    ASSERT_FALSE(editor.LoadRows().isEmpty());
    ASSERT_TRUE(editor.SaveRows({{"宅地"}, {""}, {"山林"}, {""}, {""}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW")),
              (QList<QStringList>{{"1", "宅地"}, {"2", ""}, {"3", "山林"}}));
    EXPECT_EQ(editor.LoadRows(), (QList<QStringList>{{"宅地"}, {""}, {"山林"}}));
}

// Rows another program's lock kept from being read are not the master: saving what was shown
// for them would empty it.
TEST_F(MasterEditorTest, AMasterWhoseRowsCouldNotBeReadIsNotSavedOver) {
    ASSERT_TRUE(open());
    const QList<QStringList> before = rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW"));
    ASSERT_FALSE(before.isEmpty());
    MasterEditor editor(db.get());
    editor.Choose(MstInfo().GetIndex(QStringLiteral("地目")));
    {
        // The lock lasts until the end of this block.
        HeldDatabaseFile other(masterFile());
        ASSERT_TRUE(other.isHeld());
        ErrorInfo error;
        EXPECT_TRUE(editor.LoadRows(&error).isEmpty());
        EXPECT_TRUE(error.isError());
        EXPECT_TRUE(editor.RowsUnread());
    }
    // The lock is gone by now, so the refusal comes from the editor remembering the failed read.
    // The empty list is what the screen would have shown, and saving it would have cleared the
    // master.
    EXPECT_FALSE(editor.SaveRows({}));
    EXPECT_EQ(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW")), before);
    // A load that succeeds clears the mark.
    EXPECT_FALSE(editor.LoadRows().isEmpty());
    EXPECT_FALSE(editor.RowsUnread());
}

// Until a division is chosen, a divided master loads no rows and refuses to save any, as the count
// of 0 confirms. Afterwards each division has rows of its own: those saved under 13 are not seen
// under 14 and are back when 13 is chosen again.
TEST_F(MasterEditorTest, ADividedMasterShowsNothingUntilADivisionIsChosen) {
    ASSERT_TRUE(open());
    MasterEditor editor(db.get());
    editor.Choose(MstInfo().GetIndex(QStringLiteral("市区町村")));
    ASSERT_TRUE(editor.IsDivided());
    EXPECT_TRUE(editor.LoadRows().isEmpty());
    EXPECT_FALSE(editor.SaveRows({{"101", "千代田区"}}));
    const QStringList divisions = editor.DivisionItems();
    // The first item is the prompt to choose, not a division. The others start with the number
    // that ChooseDivision() takes, as in "13-東京都".
    EXPECT_EQ(divisions.first(), MasterEditor::kChooseDivision);
    EXPECT_TRUE(divisions.contains(QStringLiteral("13-東京都")));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM T_SHIKU")), (QList<QStringList>{{"0"}}));

    editor.ChooseDivision(13);
    ASSERT_TRUE(editor.SaveRows({{"101", "千代田区"}, {"102", "中央区"}}));
    editor.ChooseDivision(14);
    EXPECT_TRUE(editor.LoadRows().isEmpty());
    editor.ChooseDivision(13);
    EXPECT_EQ(editor.LoadRows().size(), 2);
    EXPECT_TRUE(editor.OffersFdCdImport());
}

TEST_F(MasterEditorTest, SelectionModeReturnsTickedRowsOrTheActiveOne) {
    const QList<QString> texts{"宅地", "田", "畑"};
    QString text;
    // Ticked rows win over the active one: row 0 is active here, yet the three ticked texts come
    // back joined by line breaks.
    ASSERT_TRUE(MasterEditor::SelectionText(texts, {true, true, true}, 0, &text));
    EXPECT_EQ(text, QStringLiteral("宅地\r\n田\r\n畑"));
    ASSERT_TRUE(MasterEditor::SelectionText(texts, {false, false, false}, 1, &text));
    EXPECT_EQ(text, QStringLiteral("田"));
    // With nothing ticked and no active row (-1) there is nothing to return, and the call reports
    // false.
    EXPECT_FALSE(MasterEditor::SelectionText(texts, {}, -1, &text));
}

TEST_F(MasterEditorTest, DropDownItemsAndReverseRegistration) {
    ASSERT_TRUE(open());
    EXPECT_TRUE(ListBoxItems(db.get(), QStringLiteral("T_KEN"), 0).contains(QStringLiteral("13-東京都")));
    EXPECT_EQ(ListBoxItems(db.get(), QStringLiteral("T_WAREKI"), 0), (QStringList{"令和", "平成", "昭和"}));
    // Without a database the list is empty.
    EXPECT_TRUE(ListBoxItems(nullptr, QStringLiteral("T_KEN"), 0).isEmpty());

    // The text is split at the comma into the first and second columns. The query on F_COL2
    // singles out the new row, because no other row has a second column filled in.
    ASSERT_TRUE(AddListBoxItem(db.get(), QStringLiteral("T_TIMOKU"), 0, QStringLiteral("宅地,田")));
    EXPECT_EQ(rows(QStringLiteral("SELECT F_COL1, F_COL2 FROM T_TIMOKU WHERE F_COL2<>''")),
              (QList<QStringList>{{"宅地", "田"}}));
}

TEST_F(MasterEditorTest, ImportsFromAnotherInstallationsMasters) {
    ASSERT_TRUE(open());
    MasterEditor editor(db.get());
    editor.Choose(MstInfo().GetIndex(QStringLiteral("地目")));
    EXPECT_TRUE(editor.HasAppraisalCounterpart());
    QList<QStringList> imported;
    QString message;
    // The first folder does not exist, and the second exists but holds no master file; each case
    // has its own message.
    EXPECT_FALSE(editor.ReadFromOtherInstallation(folder.file(QStringLiteral("none")), &imported, &message));
    EXPECT_EQ(message, QStringLiteral("取得元フォルダが指定されていないか、存在しません！"));
    EXPECT_FALSE(editor.ReadFromOtherInstallation(folder.path(), &imported, &message));
    EXPECT_EQ(message, QStringLiteral("取得元フォルダに[QvMST.mdb]が存在しません！"));
    // This folder holds the test's own masters, so the rows the editor loads are the expected
    // answer.
    ASSERT_TRUE(editor.ReadFromOtherInstallation(Folders().mstFolder, &imported, &message));
    EXPECT_EQ(imported, editor.LoadRows());
}

// Another installation's rows come in the order its own screen shows them (by row number as a
// number, then by the first column), from the division asked for only; for the road kinds its
// second column is what this installation shows.
TEST_F(MasterEditorTest, AnotherInstallationsRowsComeInItsScreensOrder) {
    ASSERT_TRUE(open());
    // The stock rows are removed, so that only the ones below decide the order.
    exec(QStringLiteral("DELETE FROM T_DORO_SHURUI"));
    const struct {
        int division;
        QVariant row;
        QVariant first;
        const char *second;
    } stored[] = {
        {0, 3, "b", "三"}, {0, 1, "z", "一"},      {1, 0, "x", "他の区分"}, {0, 3, "a", "二"},
        {0, QVariant(), "n", "空"}, {0, 10, "c", "十"}, {0, 2, QVariant(), "二の前"},
    };
    int code = 0;
    for (const auto &s : stored)
        exec(QStringLiteral("INSERT INTO T_DORO_SHURUI (F_CODE, F_KBN, F_ROW, F_COL1, F_COL2) VALUES (?,?,?,?,?)"),
             {++code, s.division, s.row, s.first, QString::fromUtf8(s.second)});
    MasterEditor editor(db.get());
    editor.Choose(MstInfo().GetIndex(QStringLiteral("道路の種類")));
    QList<QStringList> imported;
    QString message;
    ASSERT_TRUE(editor.ReadFromOtherInstallation(Folders().mstFolder, &imported, &message)) << message.toStdString();
    EXPECT_EQ(imported, (QList<QStringList>{{"空"}, {"一"}, {"二の前"}, {"二"}, {"三"}, {"十"}}));
    // The same order follows from SQLite's own sorting, which puts NULL first.
    EXPECT_EQ(imported, rows(QStringLiteral("SELECT F_COL2 FROM T_DORO_SHURUI WHERE F_KBN=0 ORDER BY F_ROW, F_COL1")));
}

// Masters are exchanged as CP932 files: a row holding text CP932 cannot hold stops the whole save
// before the division's rows are replaced, and the first such cell is named.
TEST_F(MasterEditorTest, TextCp932CannotHoldIsRefusedAndTheMasterKept) {
    ASSERT_TRUE(open());
    const QString emoji = QStringLiteral("\U0001F600");
    const struct {
        const char *master;
        qint32 division;
        QList<QStringList> rows;
        int row, column;
        QString messageStart;
    } cases[] = {
        {"地目", 0, {{"宅地"}, {"山" + emoji + "林"}, {"原野" + emoji}}, 1, 0, "内容：「" + emoji + "」"},
        {"市区町村", 13, {{"101", "千代田区"}, {"102", "中央" + QString(QChar(0))}}, 1, 1, "市区町村名：「U+0000」"},
        {"市区町村", 13, {{"101", QString(QChar(0xDC00))}}, 0, 1, "市区町村名：「U+DC00」"},
    };
    for (const auto &c : cases) {
        MasterEditor editor(db.get());
        editor.Choose(MstInfo().GetIndex(QString::fromUtf8(c.master)));
        // Division 0 stands for a master without divisions, for which none is chosen.
        if (c.division != 0) editor.ChooseDivision(c.division);
        const QList<QStringList> before = editor.LoadRows();
        const std::optional<MasterEditor::RefusedText> refused = editor.FirstRefusedText(c.rows);
        ASSERT_TRUE(refused) << c.master;
        EXPECT_EQ(refused->row, c.row) << c.master;
        EXPECT_EQ(refused->column, c.column) << c.master;
        EXPECT_TRUE(refused->message.startsWith(c.messageStart)) << refused->message.toStdString();
        // SaveRows() makes the check itself, so a caller that did not ask FirstRefusedText()
        // beforehand still cannot replace the rows.
        EXPECT_FALSE(editor.SaveRows(c.rows)) << c.master;
        EXPECT_EQ(editor.LoadRows(), before) << c.master;
        // Rows that came from the master pass the check, so saving them back unchanged is not
        // blocked by it.
        EXPECT_FALSE(editor.FirstRefusedText(before)) << c.master;
    }
}

}  // namespace

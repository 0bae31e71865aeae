#include "cases/ui/CaseUiFolder.h"

#include "grid/ui/SpreadView.h"
#include "entry/ui/frmDlgKobetu.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolTip>

namespace {

// Tests index the result by position: 0 line, 1 condition code, 2 condition name, 3 mode, 4
// content, 5 difference. Codes 7 and 70 must match those passed to PrepareForm. The one bound
// value is PrepareForm's second argument, 0 for individual differences and 3 for the market
// correction.
const QString kBreakdown = QStringLiteral(
    "SELECT F_ROW, F_YOIN_JOKEN_CODE, F_YOIN_JOKEN, F_WASEKI_KBN, F_JIREI_DATA, F_KAKUSA FROM T_KOBETU "
    "WHERE F_LINK_CODE=7 AND F_BUKKEN_CODE=70 AND F_KAKUSA_KBN=? ORDER BY F_COL, F_ROW");

// The text must match in full, including the "(&M)" style mnemonic; null comes back when no action
// has it.
QAction *menuAction(QMenu *menu, const QString &text) {
    for (QAction *action : menu->actions())
        if (action->text() == text) return action;
    return nullptr;
}

}  // namespace

// The dialog as the user works it: keys into the grid's cells, the line commands, the master
// help of the right-click menu; then what T_KOBETU holds.
class frmDlgKobetuTest : public QObject {
    Q_OBJECT

private slots:
    // Hands over pointers to messages and answer, which works because both are members and live as
    // long as the test object.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    // Runs before each test function and each data row, so no stored breakdown carries over. The
    // answer is set back to Ok because lineCommandsAskFirst changes it to Cancel.
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        messages.clear();
        answer = QMessageBox::Ok;
    }
    // The dialogs are locals of the test functions, so they are already destroyed when the folder
    // they were given goes away.
    void cleanup() { data.reset(); }

    // Both rows enter -10 and 5. Summed: 1 - 0.10 + 0.05 = 0.950. Multiplied: 0.90 * 1.05 = 0.945.
    void typedConditionsAndDifferencesGiveTheTotal_data() {
        QTest::addColumn<int>("totalWaseki");
        QTest::addColumn<QString>("total");
        QTest::newRow("sum") << 0 << "0.950";
        QTest::newRow("product") << 1 << "0.945";
    }
    void typedConditionsAndDifferencesGiveTheTotal() {
        QFETCH(int, totalWaseki);
        QFETCH(QString, total);
        frmDlgKobetu dialog;
        // The sixth argument is the mode of the total line (0 和, 1 積), and the seventh sets the
        // digits: 3 gives totals such as 0.950, 2 gives 0.50.
        QVERIFY(dialog.PrepareForm(data->folder, 0, 7, 70, 1.0, totalWaseki, 3, 1));
        show(dialog);
        ClaSpread &grid = dialog.Spread();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("個別格差内訳"));
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lblHint"))->isVisible());
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("1.000"));
        // The total line shows the mode passed in, and the lock checked next keeps the user from
        // changing it there. The cast is needed because QCOMPARE wants both sides of one type.
        QCOMPARE(grid.CellCboSelIndex(frmDlgKobetu::kWasekiCol, 13), long(totalWaseki));
        QVERIFY(grid.CellLock(frmDlgKobetu::kWasekiCol, 13));
        QVERIFY(grid.CellLock(frmDlgKobetu::kWasekiCol, 1));  // no condition yet

        // The condition is picked by its code's first key; its mode comes preset to 和.
        typeIntoCell(dialog, frmDlgKobetu::kConditionCol, 1, QStringLiteral("1"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kConditionCol, 1), QStringLiteral("1-街路条件"));
        QVERIFY(!grid.CellLock(frmDlgKobetu::kWasekiCol, 1));
        QCOMPARE(grid.CellText(frmDlgKobetu::kWasekiCol, 1), QStringLiteral("和"));
        enterCell(dialog, frmDlgKobetu::kContentCol, 1);
        // The list is one tab-separated string. Splitting it first makes the check match a whole
        // item, not part of a longer one.
        QVERIFY(grid.CellCboData(frmDlgKobetu::kContentCol, 1).split(u'\t').contains(QStringLiteral("道路の幅員")));
        typeIntoCell(dialog, frmDlgKobetu::kContentCol, 1, QStringLiteral("幅員"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 1, QStringLiteral("-10"));
        // The total follows as soon as the cell is left, without OK: 1 - 10/100 = 0.900.
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("0.900"));
        typeIntoCell(dialog, frmDlgKobetu::kConditionCol, 2, QStringLiteral("4"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 2, QStringLiteral("5"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), total);

        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), total);
        const QList<QStringList> rows = data->rows(kBreakdown, {0});
        // All 13 lines are stored, the blank ones and the total line included.
        QCOMPARE(rows.size(), 13);
        // The cell text "1-街路条件" is stored as a code and a name in two columns, the mode as its
        // list index, and the difference with one decimal, since three digits are in use.
        QCOMPARE(rows.at(0), (QStringList{"1", "1", "街路条件", "0", "幅員", "-10.0"}));
        QCOMPARE(rows.at(1), (QStringList{"2", "4", "画地条件", "0", "", "5.0"}));
        // The total line has condition code 0 and no name; its mode and the total itself sit in
        // the same columns as those of an ordinary line.
        QCOMPARE(rows.at(12), (QStringList{"13", "0", "", QString::number(totalWaseki), "", total}));

        // Shown again, and returned by the modal run.
        frmDlgKobetu again;
        // ShowForm does not return until the dialog closes, so the check and the click are queued
        // beforehand and run inside its event loop. The click on OK is what ends the modal run.
        QTimer::singleShot(0, &again, [&again] {
            QCOMPARE(again.Spread().CellText(frmDlgKobetu::kConditionCol, 2), QStringLiteral("4-画地条件"));
            button(again, "cmdOK")->click();
        });
        QCOMPARE(again.ShowForm(data->folder, 0, 7, 70, 1.0, totalWaseki, 3, 1), total);
        QVERIFY(messages.isEmpty());
    }

    // Both ways out must behave alike, so the same checks run for the cancel button and for
    // closing the window.
    void leavingWithoutOkReturnsNothingButKeepsTheBreakdown_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("ｷｬﾝｾﾙ") << false;
        QTest::newRow("close box") << true;
    }
    void leavingWithoutOkReturnsNothingButKeepsTheBreakdown() {
        QFETCH(bool, closeBox);
        frmDlgKobetu dialog;
        // Kind 3 opens the market correction. Two digits are asked for, so differences are whole
        // percents and the total has two decimals.
        QVERIFY(dialog.PrepareForm(data->folder, 3, 7, 70, 1.0, 1, 2, 1));
        show(dialog);
        ClaSpread &grid = dialog.Spread();
        // Market correction: no conditions, the content column takes their room.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("市場性修正率内訳"));
        QVERIFY(grid.CellHidden(frmDlgKobetu::kConditionCol, ClaSpread::kNone));
        QVERIFY(grid.CellHidden(frmDlgKobetu::kWasekiCol, ClaSpread::kNone));
        QVERIFY(!grid.CellHidden(frmDlgKobetu::kContentCol, ClaSpread::kNone));
        QVERIFY(dialog.findChild<QLabel *>(QStringLiteral("lblHint"))->isHidden());
        QCOMPARE(dialog.Grid()->ActiveCol(), long(frmDlgKobetu::kContentCol));
        enterCell(dialog, frmDlgKobetu::kContentCol, 1);
        // Compares the whole string, so the items, their order and the tab separators are all
        // fixed here.
        QCOMPARE(grid.CellCboData(frmDlgKobetu::kContentCol, 1), QStringLiteral("建物のみの市場性\t共有持分\t境界不明"));

        typeIntoCell(dialog, frmDlgKobetu::kContentCol, 1, QStringLiteral("共有持分"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 1, QStringLiteral("-20"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 2, QStringLiteral("-30"));
        // 1 - 0.20 - 0.30 = 0.50. Multiplying would give 0.80 * 0.70 = 0.56, so these two lines
        // are expected to add up although 1 was passed as the total's mode.
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("0.50"));
        if (closeBox) dialog.close();
        else QTest::mouseClick(button(dialog, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), QString());
        // Leaving this way empties only the result; the typed lines are stored all the same. With
        // no condition the code is 0 and the name empty, and "-20" has no decimal at two digits.
        QCOMPARE(data->rows(kBreakdown, {3}).value(0), (QStringList{"1", "0", "", "0", "共有持分", "-20"}));

        // A second dialog has nothing from the first but the stored lines, so this shows that they
        // load again and give the same total.
        frmDlgKobetu again;
        QVERIFY(again.PrepareForm(data->folder, 3, 7, 70, 1.0, 1, 2, 1));
        QCOMPARE(again.Spread().CellText(frmDlgKobetu::kContentCol, 1), QStringLiteral("共有持分"));
        QCOMPARE(again.Spread().CellText(frmDlgKobetu::kDifferenceCol, 2), QStringLiteral("-30"));
        QCOMPARE(again.Spread().CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("0.50"));
        QVERIFY(messages.isEmpty());
    }

    // With three digits a difference takes one decimal: "3.5" is kept exactly as typed.
    void aDecimalTypedIsKeptExactly() {
        frmDlgKobetu dialog;
        QVERIFY(dialog.PrepareForm(data->folder, 0, 7, 70, 1.0, 0, 3, 1));
        show(dialog);
        ClaSpread &grid = dialog.Spread();
        typeIntoCell(dialog, frmDlgKobetu::kConditionCol, 1, QStringLiteral("1"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 1, QStringLiteral("3.5"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 1), QStringLiteral("3.5"));
        // Checks the number behind the text as well; a lost decimal point would make it 35.
        QCOMPARE(grid.CellValue(frmDlgKobetu::kDifferenceCol, 1), 3.5);
        // 1 + 3.5/100 = 1.035, which just fits the three decimals of the total.
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("1.035"));
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.Result(), QStringLiteral("1.035"));
        QCOMPARE(data->rows(kBreakdown, {0}).value(0).value(5), QStringLiteral("3.5"));
        QVERIFY(messages.isEmpty());
    }

    // With two digits a difference is a whole percent. "3.5" is neither taken as 35 nor dropped
    // unsaid: the cell says which numbers it takes and keeps the text in its editor to be mended;
    // so does a value past the maximum. Leaving with such a text still typed says so again, and
    // the breakdown keeps what the cell held.
    void aNumberTheCellDoesNotTakeIsRefusedWithAMessage() {
        // The part shared by the refusal messages below; the refused text is put in front of it,
        // and the line break belongs to the message.
        const QString limits = QStringLiteral("\n入力できるのは -999 から 999 までの整数です。");
        frmDlgKobetu dialog;
        QVERIFY(dialog.PrepareForm(data->folder, 0, 7, 70, 1.0, 0, 2, 1));
        show(dialog);
        ClaSpread &grid = dialog.Spread();
        SpreadView *view = dialog.Grid();
        typeIntoCell(dialog, frmDlgKobetu::kConditionCol, 1, QStringLiteral("1"));

        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 1, QStringLiteral("3.5"));
        // Comparing the whole list also proves that the refusal was told once, not twice.
        QCOMPARE(messages, QStringList{QStringLiteral("「3.5」はこの欄に入力できません。") + limits});
        messages.clear();
        QVERIFY(view->IsEditingCell());
        QCOMPARE(view->CellLineEditor()->text(), QStringLiteral("3.5"));
        // While the refused text waits in the editor, the cell itself stays empty and the total
        // stays at 1.00.
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 1), QString());
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("1.00"));
        // mended
        view->CellLineEditor()->selectAll();
        // The editor's text is selected, so the 4 replaces "3.5" instead of being added to it.
        QTest::keyClicks(view->CellLineEditor(), QStringLiteral("4"));
        QTest::keyClick(view->CellLineEditor(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 1), QStringLiteral("4"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("1.04"));

        // One past the limit of 999. Escape then drops the text, and the cell is empty as before.
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 2, QStringLiteral("1000"));
        QCOMPARE(messages, QStringList{QStringLiteral("「1000」はこの欄に入力できません。") + limits});
        messages.clear();
        QCOMPARE(view->CellLineEditor()->text(), QStringLiteral("1000"));
        QTest::keyClick(view->CellLineEditor(), Qt::Key_Escape);
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 2), QString());

        // typeIntoCell would press Enter and bring the refusal at once. Here the editor must still
        // be open when OK is clicked, so the cell is entered and typed into separately.
        enterCell(dialog, frmDlgKobetu::kDifferenceCol, 3);
        TypeText(view, QStringLiteral("2.5"));
        QVERIFY(view->IsEditingCell());
        QVERIFY(messages.isEmpty());
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCoreApplication::processEvents();  // the message follows the click
        QCOMPARE(messages, QStringList{QStringLiteral("「2.5」はこの欄に入力できません。") + limits});
        QCOMPARE(dialog.Result(), QStringLiteral("1.04"));
        const QList<QStringList> rows = data->rows(kBreakdown, {0});
        QCOMPARE(rows.value(0), (QStringList{"1", "1", "街路条件", "0", "", "4"}));
        QCOMPARE(rows.value(1).value(5), QString());
        QCOMPARE(rows.value(2).value(5), QString());
        QCOMPARE(rows.value(12).value(5), QStringLiteral("1.04"));
    }

    void lineCommandsAskFirst() {
        frmDlgKobetu dialog;
        QVERIFY(dialog.PrepareForm(data->folder, 0, 7, 70, 1.0, 0, 3, 1));
        show(dialog);
        ClaSpread &grid = dialog.Spread();
        typeIntoCell(dialog, frmDlgKobetu::kConditionCol, 1, QStringLiteral("1"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 1, QStringLiteral("-10"));
        typeIntoCell(dialog, frmDlgKobetu::kConditionCol, 2, QStringLiteral("4"));
        typeIntoCell(dialog, frmDlgKobetu::kDifferenceCol, 2, QStringLiteral("5"));
        QAction *insert = dialog.findChild<QAction *>(QStringLiteral("ID_行挿入"));
        QAction *remove = dialog.findChild<QAction *>(QStringLiteral("ID_行削除"));

        grid.MoveActiveCell(frmDlgKobetu::kContentCol, 2);
        // With Cancel the question is still asked, but the lines must not move.
        answer = QMessageBox::Cancel;
        insert->trigger();
        QCOMPARE(messages.takeFirst(), QStringLiteral("2行目に行を挿入しても良いですか？"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kConditionCol, 2), QStringLiteral("4-画地条件"));

        answer = QMessageBox::Ok;
        insert->trigger();
        QCOMPARE(messages.takeFirst(), QStringLiteral("2行目に行を挿入しても良いですか？"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kConditionCol, 2), QString());
        QVERIFY(grid.CellLock(frmDlgKobetu::kWasekiCol, 2));
        QCOMPARE(grid.CellText(frmDlgKobetu::kConditionCol, 3), QStringLiteral("4-画地条件"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kWasekiCol, 3), QStringLiteral("和"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 3), QStringLiteral("5.0"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("0.950"));

        grid.MoveActiveCell(frmDlgKobetu::kDifferenceCol, 1);
        remove->trigger();
        QCOMPARE(messages.takeFirst(), QStringLiteral("1行目を削除しても良いですか？"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 1), QString());
        QCOMPARE(grid.CellText(frmDlgKobetu::kConditionCol, 2), QStringLiteral("4-画地条件"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kDifferenceCol, 13), QStringLiteral("1.050"));

        // The total line takes no line command.
        grid.MoveActiveCell(frmDlgKobetu::kContentCol, 13);
        // The answer is still Ok here, so an empty message list means that no question was asked
        // at all, not that it was declined.
        insert->trigger();
        remove->trigger();
        QVERIFY(messages.isEmpty());

        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.Result(), QStringLiteral("1.050"));
        QCOMPARE(data->rows(kBreakdown, {0}).value(1), (QStringList{"2", "4", "画地条件", "0", "", "5.0"}));
    }

    void theMasterScreenFillsDropDownCells() {
        frmDlgKobetu dialog;
        QVERIFY(dialog.PrepareForm(data->folder, 0, 7, 70, 1.0, 0, 3, 1));
        QStringList asked;
        // The master screen hands back a condition's code, and an item's text.
        dialog.SetMasterPicker([&asked](const QString &master, qint32 division) {
            asked.append(master + u'/' + QString::number(division));
            return master == u"要因条件" ? QStringLiteral("4") : QStringLiteral("角地");
        });
        show(dialog);
        ClaSpread &grid = dialog.Spread();

        // The test owns each menu it gets; reset deletes the previous one. The master command is
        // disabled both in the difference column and on the total line.
        std::unique_ptr<QMenu> menu(dialog.EditMenu(frmDlgKobetu::kDifferenceCol, 1));
        QVERIFY(!menuAction(menu.get(), QStringLiteral("マスタ表示(&M)"))->isEnabled());
        menu.reset(dialog.EditMenu(frmDlgKobetu::kConditionCol, 13));
        QVERIFY(!menuAction(menu.get(), QStringLiteral("マスタ表示(&M)"))->isEnabled());

        menu.reset(dialog.EditMenu(frmDlgKobetu::kConditionCol, 1));
        menuAction(menu.get(), QStringLiteral("マスタ表示(&M)"))->trigger();
        QCOMPARE(grid.CellText(frmDlgKobetu::kConditionCol, 1), QStringLiteral("4-画地条件"));
        QCOMPARE(grid.CellText(frmDlgKobetu::kWasekiCol, 1), QStringLiteral("和"));
        // The user opens the mode's list and takes the next item.
        enterCell(dialog, frmDlgKobetu::kWasekiCol, 1);
        // F2 opens the cell's editor, which then has the focus, so the Down key goes to the focus
        // widget and not to the grid.
        QTest::keyClick(dialog.Grid(), Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(grid.CellText(frmDlgKobetu::kWasekiCol, 1), QStringLiteral("積"));

        // Line 2 lies under 画地条件: the screen opens on that division.
        menu.reset(dialog.EditMenu(frmDlgKobetu::kContentCol, 2));
        menuAction(menu.get(), QStringLiteral("マスタ表示(&M)"))->trigger();
        QCOMPARE(asked, (QStringList{"要因条件/0", "要因項目/4"}));
        QCOMPARE(grid.CellText(frmDlgKobetu::kContentCol, 2), QStringLiteral("角地"));

        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(data->rows(kBreakdown, {0}).value(1), (QStringList{"2", "4", "画地条件", "1", "角地", ""}));
        QVERIFY(messages.isEmpty());
    }

    // What is typed or pasted into a drop-down cell keeps out the characters CP932 cannot hold:
    // the grid says why, and the breakdown stores the rest.
    void textCp932CannotHoldStaysOutOfDropDownCells() {
        const QString emoji = QStringLiteral("\U0001F600");
        const QString told = QStringLiteral("「\U0001F600」はこのシステムの文字コード(Shift_JIS)で保存できない文字です。");
        frmDlgKobetu dialog;
        QVERIFY(dialog.PrepareForm(data->folder, 0, 7, 70, 1.0, 0, 3, 1));
        show(dialog);
        ClaSpread &grid = dialog.Spread();

        enterCell(dialog, frmDlgKobetu::kContentCol, 1);
        TypeText(dialog.Grid(), QStringLiteral("幅員") + emoji + QStringLiteral("狭小"));
        QVERIFY(dialog.Grid()->IsEditingCell());
        // The notice appears as a tooltip, not a message box, so messages is still empty at the
        // end of this test.
        QCOMPARE(QToolTip::text(), told);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(grid.CellText(frmDlgKobetu::kContentCol, 1), QStringLiteral("幅員狭小"));
        // The paste below is expected to raise the very same text, so the first tip is dismissed
        // before it.
        QToolTip::hideText();

        QApplication::clipboard()->setText(QStringLiteral("角") + emoji + QStringLiteral("地"));
        enterCell(dialog, frmDlgKobetu::kContentCol, 2);
        std::unique_ptr<QMenu> menu(dialog.EditMenu(frmDlgKobetu::kContentCol, 2));
        // Pasting goes through the menu into a cell with no open editor, a different way in from
        // typing, and must filter the text in the same way.
        menuAction(menu.get(), QStringLiteral("貼り付け(&V)"))->trigger();
        QCOMPARE(QToolTip::text(), told);
        QCOMPARE(grid.CellText(frmDlgKobetu::kContentCol, 2), QStringLiteral("角地"));

        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        const QList<QStringList> rows = data->rows(kBreakdown, {0});
        QCOMPARE(rows.value(0).value(4), QStringLiteral("幅員狭小"));
        QCOMPARE(rows.value(1).value(4), QStringLiteral("角地"));
        QVERIFY(messages.isEmpty());
    }

private:
    // Keys are sent to the focus widget, so the window has to be active before any typing. A
    // failed check here returns from this helper only.
    static void show(QDialog &dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // Looks the button up by object name; the result is null if the dialog has no button of that
    // name.
    static QPushButton *button(QWidget &dialog, const char *name) {
        return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Moves to a cell, as the arrow keys do (a click would open a drop-down's list).
    static void enterCell(frmDlgKobetu &dialog, long col, long row) {
        SpreadView *view = dialog.Grid();
        dialog.Spread().MoveActiveCell(col, row);
        // Confirms that the move took place, since later typing goes to whichever cell is active.
        QCOMPARE(view->ActiveCol(), col);
        QCOMPARE(view->ActiveRow(), row);
    }
    // Enters the cell and types; an editor still open is closed with Enter.
    static void typeIntoCell(frmDlgKobetu &dialog, long col, long row, const QString &text) {
        enterCell(dialog, col, row);
        TypeText(dialog.Grid(), text);
        // Enter is sent only while an editor is open; otherwise the key would reach the grid
        // itself. Pending events are then handled, so that the caller reads settled cells and
        // messages.
        if (dialog.Grid()->IsEditingCell()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    QTemporaryDir settingsFolder;
    // Made anew in init and dropped in cleanup, so it is null between tests.
    std::unique_ptr<CaseUiFolder> data;
    QStringList messages;
    // The button with which questions are answered; set it before triggering the command that
    // asks.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// Supplies main with the QApplication that widgets need. The .moc include after it is required
// because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(frmDlgKobetuTest)
#include "frmDlgKobetu_test.moc"

/*
 * Drives a real grid in a shown window with simulated keys, clicks, input method text and
 * clipboard contents, then checks the cell contents, the active cell, the signals sent and the
 * messages raised. A separate cell object sets up cell kinds, texts and locks with one-based
 * column and row numbers, while the view receives the input and exposes a zero-based Qt model.
 * Before each test a fresh window is built, filled and given the focus, and only then are the
 * signal recorders attached, so the counts cover what the test itself did. Table-driven tests pair
 * a data function with a body that fetches its columns by name, so the names and types on both
 * sides must agree. Edits are settled by letting pending events run, and tests that commit or drop
 * a text rely on that before they look at the cell.
 */
#include "grid/SpreadCellFormat.h"
#include "grid/ui/ClaSpread.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"
#include "app/ui/MessageBoxes.h"
#include "support/UiTyping.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

// Both types travel through test data columns as QVariant values, which needs them registered.
// Registering the element type is enough for a QList of sort keys as well.
Q_DECLARE_METATYPE(SpreadBlock)
Q_DECLARE_METATYPE(SpreadSortKey)

// The grid as a user works it: keys, the input method, the mouse and the clipboard. The grid
// has 4 columns and 3 rows whose cells read r<row>c<col>, in a window with a field after it.
class SpreadViewTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test row. The order matters: the cell object is bound to the view before
    // it sets sizes and texts, and the window must be active before the focus is asked for, since
    // keyboard focus reaches a widget only in an active window.
    void init() {
        window = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(window.get());
        view = new SpreadView(window.get());
        after = new QLineEdit(window.get());
        layout->addWidget(view);
        layout->addWidget(after);
        spread.StartObject(view);
        spread.SetMaxCols(4);
        spread.SetMaxRows(3);
        for (long row = 1; row <= 3; ++row)
            for (long col = 1; col <= 4; ++col) spread.SetCellText(col, row, QStringLiteral("r%1c%2").arg(row).arg(col));
        // Every test starts at column 1, row 1 unless it moves the active cell itself.
        spread.MoveActiveCell(1, 1);
        window->resize(600, 400);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        view->setFocus();
        // The recorders are created after the fill, so filling the twelve cells and placing the
        // active cell cannot add to the counts that tests compare with 0 or 1.
        changes = std::make_unique<QSignalSpy>(view, &SpreadView::Change);
        clicks = std::make_unique<QSignalSpy>(view, &SpreadView::ButtonClicked);
        messages.clear();
        // Answers each message with Ok instead of opening a box, which would block the test in a
        // modal loop. The texts collect in messages, so a test can check both the wording and how
        // often the user was told.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
    }
    // Takes things down in the reverse of their dependence. The interceptor holds this object and
    // goes first, the recorders go while the view still lives, and the cell object lets go of the
    // view before the window deletes it as its child.
    void cleanup() {
        SetMessageInterceptor(nullptr);
        QToolTip::hideText();
        changes.reset();
        clicks.reset();
        spread.EndObject();
        window.reset();
    }

    // With column 2 and row 2 hidden only columns 1, 3 and 4 of rows 1 and 3 are left to visit.
    // From (4, 1) Enter therefore goes to (1, 3). The last step of the two long walks repeats its
    // cell: Enter at the end, and Shift+Enter at the start, stay where they are.
    void enterAndTabWalkTheVisibleCells_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QPoint>("start");
        QTest::addColumn<QList<QPoint>>("walk");  // (col, row) after each key
        // column 2 and row 2 are hidden
        QTest::newRow("enter") << int(Qt::Key_Return) << false << QPoint(1, 1)
                               << QList<QPoint>{{3, 1}, {4, 1}, {1, 3}, {3, 3}, {4, 3}, {4, 3}};
        QTest::newRow("shift+enter") << int(Qt::Key_Return) << true << QPoint(4, 3)
                                     << QList<QPoint>{{3, 3}, {1, 3}, {4, 1}, {3, 1}, {1, 1}, {1, 1}};
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << false << QPoint(4, 1) << QList<QPoint>{{1, 3}};
        QTest::newRow("tab") << int(Qt::Key_Tab) << false << QPoint(3, 1) << QList<QPoint>{{4, 1}, {1, 3}, {3, 3}};
    }
    // Checks the position after every single key, so a walk that goes astray and comes back still
    // fails. The focus is checked too, because Tab could leave the grid for the next field.
    // Walking alone must not report a change.
    void enterAndTabWalkTheVisibleCells() {
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(QPoint, start);
        QFETCH(QList<QPoint>, walk);
        spread.SetCellHidden(2, 2, true);
        spread.MoveActiveCell(start.x(), start.y());
        for (const QPoint &cell : walk) {
            QTest::keyClick(view, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
            QCOMPARE(QPoint(int(view->ActiveCol()), int(view->ActiveRow())), cell);
            QVERIFY(view->hasFocus());
        }
        QCOMPARE(changes->count(), 0);
    }

    // At the last cell Tab has no further cell and passes the focus to the next field, unlike
    // Enter, which stays. The active cell does not move, so it is still (4, 3) when the user comes
    // back.
    void tabAtTheLastCellLeavesTheGrid() {
        spread.MoveActiveCell(4, 3);
        QTest::keyClick(view, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QCOMPARE(view->ActiveCol(), 4L);
        QCOMPARE(view->ActiveRow(), 3L);
    }

    // Each row gives the cell kind, the keys and what the cell then holds as text and as a number.
    // 1.230 is accepted with two decimals because the third is a zero, and it shows as 1.23. The
    // date is typed as eight digits and stored with slashes; its expected number is 2024, the
    // leading number of its text, not a day count. Month 13 gives an empty cell.
    void typingEditsTheActiveCell_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("value");
        QTest::newRow("text") << "edit" << "abc" << "abc" << 0.0;
        QTest::newRow("text, upper case") << "upper" << "abc1" << "ABC1" << 0.0;
        QTest::newRow("text, 3 bytes") << "ascii3" << "abcd" << "abc" << 0.0;
        QTest::newRow("number") << "float2" << "1234.5" << "1,234.50" << 1234.5;
        QTest::newRow("number, trailing zeros") << "float2" << "1.230" << "1.23" << 1.23;
        QTest::newRow("number, whole") << "percent" << "100" << "100" << 100.0;
        QTest::newRow("date") << "date" << "20240105" << "2024/01/05" << 2024.0;
        QTest::newRow("no such date") << "date" << "20241305" << "" << 0.0;
        QTest::newRow("editable drop-down") << "freecombo" << "x9" << "x9" << 0.0;
    }
    // Types into column 2, row 2, and commits with Enter. The column has just been emptied, so a
    // refused date leaves an empty text equal to the old one, and no change is expected. In the
    // other rows exactly one change signal comes, carrying column then row.
    void typingEditsTheActiveCell() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, value);
        setUpKind(2, kind);
        spread.MoveActiveCell(2, 2);
        typeIntoCell(typed);
        QVERIFY(view->IsEditingCell());
        pressInEditor(Qt::Key_Return);
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(spread.CellText(2, 2), shown);
        QCOMPARE(spread.CellValue(2, 2), value);
        QCOMPARE(view->ActiveCol(), 3L);  // Enter committed and walked on
        QCOMPARE(changes->count(), shown.isEmpty() ? 0 : 1);
        if (!shown.isEmpty()) QCOMPARE(numbers(changes->first()), (QList<long>{2, 2}));
        QVERIFY(messages.isEmpty());
    }

    // A number the cell does not take is neither cut to another number nor dropped unsaid: every
    // key stays in the editor, Enter leaves it open with the text and a message naming the
    // numbers the cell takes, and the cell keeps its value until the text is mended.
    void aNumberTheCellDoesNotTakeStaysInTheEditorWithAMessage_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("mended");
        QTest::addColumn<QString>("shown");
        // These sentences follow from the limits and decimals in setUpKind: 0 to 100 without
        // decimals, and plus or minus 99,999,999 with two. Changing those limits there means
        // changing the wording here.
        const QString percent = QStringLiteral("入力できるのは 0 から 100 までの整数です。");
        const QString float2 = QStringLiteral("入力できるのは -99,999,999 から 99,999,999 までの、小数点以下2桁までの数値です。");
        QTest::newRow("a decimal point in a whole number") << "percent" << "3.5" << "「3.5」はこの欄に入力できません。\n" + percent
                                                           << "35" << "35";
        QTest::newRow("past the maximum") << "percent" << "150" << "「150」はこの欄に入力できません。\n" + percent << "15"
                                          << "15";
        QTest::newRow("below the minimum") << "percent" << "-5" << "「-5」はこの欄に入力できません。\n" + percent << "5"
                                           << "5";
        QTest::newRow("a third decimal") << "float2" << "1.239" << "「1.239」はこの欄に入力できません。\n" + float2 << "1.24"
                                         << "1.24";
        QTest::newRow("a sign alone") << "float2" << "-" << "「-」は数値ではありません。\n" + float2 << "-8" << "-8.00";
    }
    // Both Enter and Tab are tried against the same refused text, each expected to give one
    // message and to leave the editor, its text, the focus and the column alone. Mending the text
    // in the same editor then commits normally.
    void aNumberTheCellDoesNotTakeStaysInTheEditorWithAMessage() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, mended);
        QFETCH(QString, shown);
        setUpKind(2, kind);
        // 7 lies within the range of both number kinds, so any later value other than 7 shows that
        // the refused text got through.
        spread.SetCellText(2, 2, QStringLiteral("7"));
        spread.MoveActiveCell(2, 2);
        typeIntoCell(typed);
        QCOMPARE(view->CellLineEditor()->text(), typed);  // every key as typed

        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab}) {
            pressInEditor(key);
            QCOMPARE(messages, QStringList{message});
            // Emptied after each key so that the next comparison sees only the message that key
            // caused.
            messages.clear();
            QVERIFY(view->IsEditingCell());
            QCOMPARE(view->CellLineEditor()->text(), typed);
            QVERIFY(view->CellLineEditor()->hasFocus());
            QCOMPARE(view->ActiveCol(), 2L);
        }
        QCOMPARE(spread.CellValue(2, 2), 7.0);
        QCOMPARE(changes->count(), 0);

        // The refused text is still in the editor; selecting all of it makes the mended number
        // replace it rather than be added to it. Otherwise 3.5 followed by 35 would read 3.535.
        view->CellLineEditor()->selectAll();
        QTest::keyClicks(view->CellLineEditor(), mended);
        pressInEditor(Qt::Key_Return);
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(spread.CellText(2, 2), shown);
        // One change in total: the two refused attempts add nothing and the mended one is counted
        // once.
        QCOMPARE(changes->count(), 1);
        QVERIFY(messages.isEmpty());
    }

    // Escape gives the text up rather than committing it, so the same 3.5 that Enter would refuse
    // with a message ends here without one. The cell was emptied by setUpKind and remains empty.
    void escapeLeavesARefusedNumberUnsaid() {
        setUpKind(2, QStringLiteral("percent"));
        spread.MoveActiveCell(2, 1);
        typeIntoCell(QStringLiteral("3.5"));
        pressInEditor(Qt::Key_Escape);
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(spread.CellText(2, 1), QString());
        QVERIFY(messages.isEmpty());
    }

    // Going to another field with a number the cell does not take ends the edit without it: the
    // user is told, and the cell keeps its value.
    void leavingTheEditorWithARefusedNumberSaysSo() {
        setUpKind(2, QStringLiteral("percent"));
        spread.SetCellText(2, 1, QStringLiteral("40"));
        spread.MoveActiveCell(2, 1);
        typeIntoCell(QStringLiteral("40.5"));
        // Moving the focus away is what ends the edit here; no key is pressed. Pending events must
        // run afterwards so that the editor has closed before its state is checked.
        after->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(messages, QStringList{QStringLiteral("「40.5」はこの欄に入力できません。\n入力できるのは 0 から 100 までの整数です。")});
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(spread.CellValue(2, 1), 40.0);
        QCOMPARE(changes->count(), 0);
    }

    // With the real message box: it takes the focus from the editor, which stays open behind it
    // with the text and has the focus again once the box is closed; the message comes once.
    void theEditorWaitsBehindTheMessageBox() {
        // Removes the interceptor that init installed, so a real modal box opens. The message must
        // then be answered from inside the box's own event loop.
        SetMessageInterceptor(nullptr);
        setUpKind(2, QStringLiteral("percent"));
        spread.MoveActiveCell(2, 1);
        typeIntoCell(QStringLiteral("3.5"));
        QStringList shown;
        bool editingBehind = false;
        // The key press below does not return while the modal box is open, so code after it cannot
        // close the box. The timer keeps firing in the box's event loop, reads its text, notes the
        // state of the editor behind it and accepts it.
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // The timer may fire before the box is up; that tick does nothing and the next one
            // looks again.
            if (!box) return;
            shown.append(box->text());
            // The editing check comes first, so the line editor is used only while there is one.
            editingBehind = view->IsEditingCell() && view->CellLineEditor()->text() == QStringLiteral("3.5");
            box->accept();
        });
        poll.start();
        QTest::keyClick(view->CellLineEditor(), Qt::Key_Return);
        poll.stop();
        // The timer is already stopped, so the box must have been opened and closed within the key
        // press. A second message from the editor losing its focus to the box would make this 2.
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().startsWith(QStringLiteral("「3.5」はこの欄に入力できません。")));
        QVERIFY(editingBehind);
        QVERIFY(view->IsEditingCell());
        // The offscreen platform gives the window back no activation of its own: as a desktop does.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The focus can come back through later events, so the check is repeated until it holds or
        // times out. The pointer is tested first because the editor might be gone.
        QTRY_VERIFY(view->CellLineEditor() && view->CellLineEditor()->hasFocus());
        QCOMPARE(view->CellLineEditor()->text(), QStringLiteral("3.5"));
        pressInEditor(Qt::Key_Escape);
        QCOMPARE(spread.CellText(2, 1), QString());
    }

    // A key no number has stays out, and the editor says which keys it takes.
    void aKeyNoNumberHasStaysOutVisibly() {
        // The 1 opens the editor, then 2 and a go to it. Only the a is kept out: the text stays 12
        // and a tool tip explains, so Enter commits 12.00 as if the a had not been pressed.
        setUpKind(2, QStringLiteral("float2"));
        spread.MoveActiveCell(2, 1);
        typeIntoCell(QStringLiteral("12a"));
        QCOMPARE(view->CellLineEditor()->text(), QStringLiteral("12"));
        QVERIFY(QToolTip::text().startsWith(QStringLiteral("数値の欄には数字、小数点、符号のほかは入力できません。")));
        pressInEditor(Qt::Key_Return);
        QCOMPARE(spread.CellText(2, 1), QStringLiteral("12.00"));
    }

    // Opening and leaving the editor must not round the stored value. 0.125 is exact in binary and
    // shows as 0.13 with two decimals; committing that text would store 0.13. Enter on an
    // unchanged text keeps 0.125 and reports no change.
    void anUntouchedEditorKeepsTheExactValue() {
        setUpKind(3, QStringLiteral("float2"));
        spread.SetCellValue(3, 1, 0.125);
        spread.MoveActiveCell(3, 1);
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(view->CellLineEditor()->text(), QStringLiteral("0.13"));  // as far as the cell's decimals go
        pressInEditor(Qt::Key_Return);
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(spread.CellValue(3, 1), 0.125);
        QCOMPARE(spread.CellText(3, 1), QStringLiteral("0.13"));
        QCOMPARE(changes->count(), 0);
    }

    // A value the screen set that the user could not type (past the maximum) is not refused when
    // the editor was only opened and left as it was.
    void anUntouchedEditorKeepsAValueTheUserCouldNotType() {
        setUpKind(2, QStringLiteral("percent"));
        // The percent kind takes at most 100 from the user, yet a value set by the program may be
        // 150. Were the unchanged text checked like a typed one, Enter would raise a message and
        // keep the user in the cell; instead it walks on to column 3.
        spread.SetCellValue(2, 1, 150);
        spread.MoveActiveCell(2, 1);
        QTest::keyClick(view, Qt::Key_F2);
        QCOMPARE(view->CellLineEditor()->text(), QStringLiteral("150"));
        pressInEditor(Qt::Key_Return);
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(view->ActiveCol(), 3L);
        QCOMPARE(spread.CellValue(2, 1), 150.0);
        QVERIFY(messages.isEmpty());
        QCOMPARE(changes->count(), 0);
    }

    // Typing opens the editor with the new text in place of r1c1, so this checks that the old text
    // is still in the cell when the edit is dropped. No cell kind is set up: a new cell takes text
    // by default.
    void escapeLeavesTheCellAsItWas() {
        typeIntoCell(QStringLiteral("xyz"));
        pressInEditor(Qt::Key_Escape);
        QCOMPARE(spread.CellText(1, 1), QStringLiteral("r1c1"));
        QCOMPARE(changes->count(), 0);
    }

    // The limit counts CP932 bytes, and each kanji here takes two. 東京 is 4 bytes and fits; 東京都 is
    // 6 and is refused as a whole, so the cell keeps r1c2 rather than a cut text. An emoji has no
    // CP932 form and is dropped before the count, which is why 東京 with an emoji still fits in 4.
    void japaneseComesThroughTheInputMethod_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("text") << "edit" << "東京都港区" << "東京都港区";
        QTest::newRow("mixed") << "edit" << "第12号棟" << "第12号棟";
        QTest::newRow("within 4 bytes") << "bytes4" << "東京" << "東京";
        QTest::newRow("past 4 bytes") << "bytes4" << "東京都" << "r1c2";
        QTest::newRow("editable drop-down") << "freecombo" << "その他" << "その他";
        // characters CP932 cannot hold stay out; the rest is taken
        QTest::newRow("text without the emoji") << "edit" << "東京\U0001F600都" << "東京都";
        QTest::newRow("4 bytes without the emoji") << "bytes4" << "東京\U0001F600" << "東京";
        QTest::newRow("drop-down without the emoji") << "freecombo" << "その\U0001F600他" << "その他";
    }
    void japaneseComesThroughTheInputMethod() {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        setUpKind(2, kind);
        // setUpKind has emptied the column, so the text is put back. It tells a refused input,
        // which leaves r1c2, from an input that was stored empty.
        spread.SetCellText(2, 1, QStringLiteral("r1c2"));
        spread.MoveActiveCell(2, 1);
        QVERIFY(view->testAttribute(Qt::WA_InputMethodEnabled));
        // The text is sent to the view while no editor is open. The view must open one for it and
        // pass the text on, without an ordinary key first.
        TypeText(view, typed);
        QVERIFY(view->IsEditingCell());
        pressInEditor(Qt::Key_Return);
        QCOMPARE(spread.CellText(2, 1), stored);
    }

    // The input method is on only where free text can be typed: unlocked text cells and drop-downs
    // that take typing. Numbers, dates, plain lists, check boxes and buttons leave it off, and so
    // does a lock on a text cell.
    void theInputMethodFollowsTheActiveCell_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<bool>("open");
        QTest::newRow("text") << "edit" << false << true;
        QTest::newRow("locked text") << "edit" << true << false;
        QTest::newRow("number") << "float2" << false << false;
        QTest::newRow("date") << "date" << false << false;
        QTest::newRow("list-only drop-down") << "combo" << false << false;
        QTest::newRow("editable drop-down") << "freecombo" << false << true;
        QTest::newRow("check box") << "check" << false << false;
        QTest::newRow("button") << "button" << false << false;
    }
    // Row -1 applies the lock to the whole column. The final move to column 1, an unlocked text
    // column, shows that the input method comes back on when the active cell changes, and is not
    // left off by the cell before.
    void theInputMethodFollowsTheActiveCell() {
        QFETCH(QString, kind);
        QFETCH(bool, locked);
        QFETCH(bool, open);
        setUpKind(3, kind);
        spread.SetCellLock(3, -1, locked);
        spread.MoveActiveCell(3, 2);
        QCOMPARE(view->testAttribute(Qt::WA_InputMethodEnabled), open);
        QCOMPARE(view->ActiveCellTakesText(), open);
        spread.MoveActiveCell(1, 2);
        QVERIFY(view->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void lockedCellsRefuseTheUser_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text") << "edit";
        QTest::newRow("number") << "float2";
        QTest::newRow("date") << "date";
        QTest::newRow("drop-down") << "combo";
        QTest::newRow("check box") << "check";
    }
    // Tries each way a user could change a cell: typing, the input method, Space, F2, Delete, the
    // clear command, pasting and the mouse. At the end neither the text, the signals nor the
    // active cell may show a trace of them.
    void lockedCellsRefuseTheUser() {
        QFETCH(QString, kind);
        setUpKind(2, kind);
        // A drop-down gets one of its own list entries; the other kinds get a plain 1, which is
        // then read back before the lock. The read-back matters because the kind decides how the
        // text looks: with two decimals it is 1.00.
        spread.SetCellText(2, 1, kind == u"combo" ? QStringLiteral("12-所在") : QStringLiteral("1"));
        const QString before = spread.CellText(2, 1);
        spread.SetCellLock(2, 1, true);
        spread.MoveActiveCell(2, 1);

        QTest::keyClicks(view, QStringLiteral("9"));
        QVERIFY(!view->IsEditingCell());
        TypeText(view, QStringLiteral("港"));
        QTest::keyClick(view, Qt::Key_Space);
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(!view->IsEditingCell());
        QTest::keyClick(view, Qt::Key_Delete);
        view->ClearActiveCell();
        QApplication::clipboard()->setText(QStringLiteral("0"));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
        QVERIFY(!view->IsEditingCell());

        QCOMPARE(spread.CellText(2, 1), before);
        QCOMPARE(changes->count(), 0);
        QCOMPARE(clicks->count(), 0);
        QCOMPARE(view->ActiveCol(), 2L);  // nothing jumps to a cell starting with what was typed
        QCOMPARE(view->ActiveRow(), 1L);
    }

    // A press sends a click signal with column, row and state, 1 for ticked and 0 for unticked,
    // and a check box also sends a change. Cell (2, 2) still held the text r2c2, which counts as
    // unticked, so the first click gives 1. A button sends state 0 and no change.
    void checkBoxesTickAndButtonsPress() {
        spread.SetupCellTypeCheck(2, -1, true);
        spread.SetupCellTypeButton(3, -1);
        spread.SetCellText(3, 2, QStringLiteral("入力"));

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(2, 2));
        QCOMPARE(spread.CellValue(2, 2), 1.0);
        QCOMPARE(numbers(clicks->takeFirst()), (QList<long>{2, 2, 1}));
        QCOMPARE(numbers(changes->takeFirst()), (QList<long>{2, 2}));
        // The click made (2, 2) the active cell, so Space acts on the same box and unticks it.
        // Taking each signal out of the recorder as it is checked means the next one is read from
        // an empty recorder.
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(spread.CellValue(2, 2), 0.0);
        QCOMPARE(numbers(clicks->takeFirst()), (QList<long>{2, 2, 0}));
        QCOMPARE(numbers(changes->takeFirst()), (QList<long>{2, 2}));

        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(3, 2));
        QCOMPARE(numbers(clicks->takeFirst()), (QList<long>{3, 2, 0}));
        spread.SetCellLock(3, 2, true);  // a locked button still answers: pressing it changes nothing
        QTest::keyClick(view, Qt::Key_Space);
        QCOMPARE(numbers(clicks->takeFirst()), (QList<long>{3, 2, 0}));
        QCOMPARE(spread.CellText(3, 2), QStringLiteral("入力"));
        QCOMPARE(changes->count(), 0);
    }

    // A block is first column, first row, last column, last row, so {3, 2, 3, 2} is the cell r2c3.
    // A bound of -1 is open and takes in the whole row or column. Cells are joined by tabs and
    // rows by CR LF, with nothing after the last row, and hidden columns and rows leave no empty
    // place in the text.
    void copyingBlocks_data() {
        QTest::addColumn<SpreadBlock>("block");
        QTest::addColumn<QPoint>("hidden");  // a hidden column and row; 0 for none
        QTest::addColumn<QString>("text");
        QTest::newRow("a block") << SpreadBlock{1, 1, 2, 2} << QPoint() << "r1c1\tr1c2\r\nr2c1\tr2c2";
        QTest::newRow("one cell") << SpreadBlock{3, 2, 3, 2} << QPoint() << "r2c3";
        QTest::newRow("whole rows") << SpreadBlock{-1, 2, -1, 3} << QPoint()
                                    << "r2c1\tr2c2\tr2c3\tr2c4\r\nr3c1\tr3c2\tr3c3\tr3c4";
        QTest::newRow("whole columns") << SpreadBlock{4, -1, 4, -1} << QPoint() << "r1c4\r\nr2c4\r\nr3c4";
        QTest::newRow("hidden cells stay out") << SpreadBlock{1, 1, 3, 3} << QPoint(2, 2)
                                               << "r1c1\tr1c3\r\nr3c1\tr3c3";
    }
    void copyingBlocks() {
        QFETCH(SpreadBlock, block);
        QFETCH(QPoint, hidden);
        QFETCH(QString, text);
        // A default QPoint is (0, 0) and counts as null, which is how a row without hidden cells
        // is told apart.
        if (!hidden.isNull()) spread.SetCellHidden(hidden.x(), hidden.y(), true);
        view->SelectBlock(block);
        // Both sides are resolved to actual cells first, so it makes no difference whether the
        // selection comes back with open bounds or with the numbers they stand for.
        QCOMPARE(view->ResolvedBlock(view->SelectedBlock()), view->ResolvedBlock(block));
        QApplication::clipboard()->clear();
        QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), text);
        // Emptied again so that the copy command is judged by its own output and not by what the
        // key left behind.
        QApplication::clipboard()->clear();
        view->CopySelectedBlock();
        QCOMPARE(QApplication::clipboard()->text(), text);
    }

    // Header sections count from 0, so section 2 is column 3 and section 1 is row 2. A header
    // click must give -1 for the other direction rather than the current last row or column, so
    // the block still means all of it if the grid grows. Shift extends from row 2 to row 3.
    void selectingWithTheHeadersGivesOpenBounds() {
        QHeaderView *top = view->horizontalHeader();
        QHeaderView *side = view->verticalHeader();
        QTest::mouseClick(top->viewport(), Qt::LeftButton, {}, QPoint(top->sectionViewportPosition(2) + 5, 5));
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{3, -1, 3, -1}));
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {}, QPoint(5, side->sectionViewportPosition(1) + 5));
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{-1, 2, -1, 2}));
        QTest::mouseClick(side->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          QPoint(5, side->sectionViewportPosition(2) + 5));
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{-1, 2, -1, 3}));
        view->selectAll();
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{-1, -1, -1, -1}));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(2, 1));
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{2, 1, 2, 1}));
        view->clearSelection();
        spread.MoveActiveCell(3, 2);
        // Cleared after the move as well, so the block asserted next does not depend on whether
        // the move itself selected the cell.
        view->clearSelection();
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{3, 2, 3, 2}));  // nothing selected: the active cell
    }

    // In the first case d would land in the locked cell (3, 3) and is skipped, leaving 3 changes.
    // In the number case abc is refused and so is -0.04, which has two decimals where the column
    // takes one; only abc is named in the message.
    void pastingBlocks_data() {
        QTest::addColumn<SpreadBlock>("block");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("cells");  // rows 1 .. 3, columns 1 .. 4 afterwards
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("message");
        // column 4 is a number cell showing 1 decimal; cell (3, 3) is locked
        QTest::newRow("from one cell on") << SpreadBlock{2, 2, 2, 2} << "a\tb\r\nc\td\r\n"
                                          << QStringList{"r1c1", "r1c2", "r1c3", "",
                                                         "r2c1", "a", "b", "",
                                                         "r3c1", "c", "r3c3", ""}
                                          << 3 << QString();
        // A paste at the corner (3, 3) has room for two columns and one row. x meets the locked
        // cell, 7 goes into the number column as 7.0, 9 lies past column 4 and y past row 3, so
        // one cell changes.
        QTest::newRow("as far as the grid goes") << SpreadBlock{3, 3, 3, 3} << "x\t7\t9\r\ny"
                                                 << QStringList{"r1c1", "r1c2", "r1c3", "",
                                                                "r2c1", "r2c2", "r2c3", "",
                                                                "r3c1", "r3c2", "r3c3", "7.0"}
                                                 << 1 << QString();
        // A selected block of more than one cell limits the paste, while a single cell only marks
        // where it begins. Here only column 1, rows 1 and 2 are selected, so a and c go in and the
        // other four values are left out.
        QTest::newRow("clipped to the block") << SpreadBlock{1, 1, 1, 2} << "a\tb\r\nc\td\r\ne\tf"
                                              << QStringList{"a", "r1c2", "r1c3", "",
                                                             "c", "r2c2", "r2c3", "",
                                                             "r3c1", "r3c2", "r3c3", ""}
                                              << 2 << QString();
        // A single value is repeated over the selection instead of going into its first cell only,
        // hence four changes.
        QTest::newRow("one value fills the block") << SpreadBlock{1, 1, 2, 2} << "同"
                                                   << QStringList{"同", "同", "r1c3", "",
                                                                  "同", "同", "r2c3", "",
                                                                  "r3c1", "r3c2", "r3c3", ""}
                                                   << 4 << QString();
        // a number the cell does not take is passed over, and the first is told
        QTest::newRow("numbers as shown elsewhere") << SpreadBlock{4, 1, 4, 1} << "1,234.5\r\nabc\r\n-0.04"
                                                    << QStringList{"r1c1", "r1c2", "r1c3", "1,234.5",
                                                                   "r2c1", "r2c2", "r2c3", "",
                                                                   "r3c1", "r3c2", "r3c3", ""}
                                                    << 1
                                                    << "「abc」は数値ではありません。\n入力できるのは -99,999 から 99,999 "
                                                       "までの、小数点以下1桁までの数値です。";
        // Quotes around a cell protect a tab inside it, and two quotes within them stand for one.
        // The text therefore holds two cells, not three: a, tab, b and then say "hi".
        QTest::newRow("quoted cells") << SpreadBlock{1, 1, 1, 1} << "\"a\tb\"\t\"say \"\"hi\"\"\""
                                      << QStringList{"a\tb", "say \"hi\"", "r1c3", "",
                                                     "r2c1", "r2c2", "r2c3", "",
                                                     "r3c1", "r3c2", "r3c3", ""}
                                      << 2 << QString();
        QTest::newRow("without characters CP932 cannot hold") << SpreadBlock{1, 2, 1, 2} << "a\U0001F600\tb\U0001F600c"
                                                               << QStringList{"r1c1", "r1c2", "r1c3", "",
                                                                              "a", "bc", "r2c3", "",
                                                                              "r3c1", "r3c2", "r3c3", ""}
                                                               << 2 << QString();
    }
    void pastingBlocks() {
        QFETCH(SpreadBlock, block);
        QFETCH(QString, text);
        QFETCH(QStringList, cells);
        QFETCH(int, changed);
        QFETCH(QString, message);
        // Column 4 held the texts r1c4 to r3c4 from init. As a number column it shows them as
        // empty, so the expected lists have an empty string there wherever nothing was pasted.
        spread.SetupCellTypeFloat(4, -1, SpreadAlignRight, QStringLiteral("99999"), QStringLiteral("-99999"), 1, false,
                                  true);
        spread.SetCellLock(3, 3, true);
        view->SelectBlock(block);
        spread.MoveActiveCell(block.col1, block.row1);
        // Selected again because moving the active cell can replace the selection, and the paste
        // depends on the block.
        view->SelectBlock(block);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(gridTexts(), cells);
        QCOMPARE(changes->count(), changed);
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        // the value is what was pasted
        if (cells.at(3) == QStringLiteral("1,234.5")) QCOMPARE(spread.CellValue(4, 1), 1234.5);
    }

    // With column 2 and row 2 hidden, the two by two text goes to the four cells the user sees
    // around them: a to (1, 1), b to (3, 1), c to (1, 3) and d to (3, 3). The hidden cells keep
    // their texts, and no value is lost into them.
    void pastingPassesOverHiddenCells() {
        spread.SetCellHidden(2, 2, true);
        spread.MoveActiveCell(1, 1);
        // With nothing selected the active cell (1, 1) counts as the block, so the paste begins
        // there.
        view->clearSelection();
        QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc\td"));
        view->PasteIntoSelectedBlock();
        QCOMPARE(gridTexts(), (QStringList{"a", "r1c2", "b", "r1c4", "r2c1", "r2c2", "r2c3", "r2c4", "c", "r3c2", "d",
                                           "r3c4"}));
    }

    // Four cells are selected and one is locked, so three are cleared and three changes are
    // reported. A lock in the selection skips its own cell and does not stop the rest.
    void deleteClearsTheSelectedCellsTheUserMayChange() {
        spread.SetCellLock(2, 2, true);
        view->SelectBlock({1, 1, 2, 2});
        QTest::keyClick(view, Qt::Key_Delete);
        QCOMPARE(gridTexts().mid(0, 8), (QStringList{"", "", "r1c3", "r1c4", "", "r2c2", "r2c3", "r2c4"}));
        QCOMPARE(changes->count(), 3);
        spread.MoveActiveCell(4, 3);
        view->ClearActiveCell();
        QCOMPARE(spread.CellText(4, 3), QString());
    }

    // Empty cells come last in both directions. Numbers are compared by value, so 5,000 is above
    // 300 although its text would sort below 6. 港区 comes before 千代田区, which is the order of their
    // CP932 codes (8D60 and 90E7) and not of Unicode, where 千 is U+5343 and 港 is U+6E2F.
    void sortingByKeys_data() {
        QTest::addColumn<QList<SpreadSortKey>>("keys");
        QTest::addColumn<QStringList>("wards");  // column 1 afterwards
        QTest::addColumn<QStringList>("amounts");
        // rows: (港区, 300), (千代田区, 100), (港区, 5,000), (empty, 200), (千代田区, empty)
        QTest::newRow("ward, then amount down")
            << QList<SpreadSortKey>{{1, false}, {2, true}} << QStringList{"港区", "港区", "千代田区", "千代田区", ""}
            << QStringList{"5,000", "300", "100", "", "200"};
        QTest::newRow("amount") << QList<SpreadSortKey>{{2, false}}
                                << QStringList{"千代田区", "", "港区", "港区", "千代田区"}
                                << QStringList{"100", "200", "300", "5,000", ""};
        QTest::newRow("amount down") << QList<SpreadSortKey>{{2, true}}
                                     << QStringList{"港区", "港区", "", "千代田区", "千代田区"}
                                     << QStringList{"5,000", "300", "200", "100", ""};
        // Within 千代田区 the date 2018/05/05 belongs to the row with no amount and 2019/01/01 to the
        // 100 row, so the empty amount comes first here. It is not a key in this case, and empties
        // go last only in the columns sorted by.
        QTest::newRow("ward down, then date") << QList<SpreadSortKey>{{1, true}, {3, false}}
                                              << QStringList{"千代田区", "千代田区", "港区", "港区", ""}
                                              << QStringList{"", "100", "300", "5,000", "200"};
    }
    void sortingByKeys() {
        QFETCH(QList<SpreadSortKey>, keys);
        QFETCH(QStringList, wards);
        QFETCH(QStringList, amounts);
        spread.SetMaxRows(5);
        spread.SetupCellTypeFloat(2, -1, SpreadAlignRight, QStringLiteral("99999999"), QStringLiteral("0"), 0, false,
                                  true);
        spread.SetupCellTypeDate(3, -1, SpreadAlignLeft, true, SpreadDateYMD, QStringLiteral("/"));
        const QStringList fillWards{"港区", "千代田区", "港区", "", "千代田区"};
        // NaN marks the row whose amount is left empty. It cannot be found with ==, since NaN
        // equals nothing, so the loop asks qIsNaN.
        const QList<double> fillAmounts{300, 100, 5000, 200, qQNaN()};
        const QStringList fillDates{"2020/03/01", "2019/01/01", "2021/01/01", "", "2018/05/05"};
        for (long row = 1; row <= 5; ++row) {
            spread.SetCellText(1, row, fillWards.at(row - 1));
            if (!qIsNaN(fillAmounts.at(row - 1))) spread.SetCellValue(2, row, fillAmounts.at(row - 1));
            else spread.SetCellText(2, row, QString());
            spread.SetCellText(3, row, fillDates.at(row - 1));
            // The tag repeats the amount without separators, or nan for the empty one, so each row
            // carries a second copy of its identity to check against after the sort.
            spread.SetCellTag(4, row, QString::number(fillAmounts.at(row - 1)));
        }
        spread.SetCellBackColor(1, 3, 0x0000FF);  // the 5,000 row is red
        // Column -4 addresses the row as a whole, so this hides row 2 and not a single cell.
        spread.SetCellHidden(-4, 2, true);        // the 100 row is hidden
        view->SortRows(1, spread.MaxRows(), keys);

        QStringList sortedWards, sortedAmounts;
        // The amount serves as the name of the row. 5,000 loses its comma to match the tag 5000,
        // and from it follow the colour and hidden state the row must have brought along; any that
        // stayed at the old row number would fail here.
        for (long row = 1; row <= 5; ++row) {
            sortedWards.append(spread.CellText(1, row));
            sortedAmounts.append(spread.CellText(2, row));
            // the whole row travels: its tag, colour and hidden state
            const QString amount = spread.CellText(2, row).remove(u',');
            QCOMPARE(spread.CellTag(4, row), amount.isEmpty() ? QStringLiteral("nan") : amount);
            QCOMPARE(spread.CellBackColor(1, row), amount == u"5000" ? 0x0000FFL : 0xFFFFFFL);
            QCOMPARE(view->isRowHidden(int(row - 1)), amount == u"100");
        }
        QCOMPARE(sortedWards, wards);
        QCOMPARE(sortedAmounts, amounts);
    }

    // Only rows 2 and 3 are sorted, so z stays first although it sorts after both. The text r3c4
    // now in row 2 shows that the columns that are not keys moved with the row.
    void sortingKeepsRowsOutsideTheRange() {
        spread.SetCellText(1, 1, QStringLiteral("z"));
        spread.SetCellText(1, 2, QStringLiteral("b"));
        spread.SetCellText(1, 3, QStringLiteral("a"));
        view->SortRows(2, 3, {{1, false}});
        QCOMPARE(spread.CellText(1, 1), QStringLiteral("z"));
        QCOMPARE(spread.CellText(1, 2), QStringLiteral("a"));
        QCOMPARE(spread.CellText(4, 2), QStringLiteral("r3c4"));
    }

    // The active cell is a position, not a piece of content: rows and columns inserted before it
    // push the contents on while it stays at column 2, row 3. Model indexes take row first and
    // count from 0, so that position is index(2, 1).
    void theActiveCellKeepsItsPlace() {
        spread.MoveActiveCell(2, 3);
        spread.InsertRow(1, 1);
        spread.InsertCol(1, 1);
        QCOMPARE(view->ActiveCol(), 2L);
        QCOMPARE(view->ActiveRow(), 3L);
        QCOMPARE(view->currentIndex(), view->model()->index(2, 1));
        spread.SetMaxRows(2);  // the grid shrinks below it: the last row
        QCOMPARE(view->currentIndex(), view->model()->index(1, 1));
        QCOMPARE(view->ActiveRow(), 2L);
        // Sorting moves the contents below the active cell and must not carry it along with its
        // row.
        view->SortRows(1, 2, {{1, true}});
        QCOMPARE(view->currentIndex(), view->model()->index(1, 1));
    }

    // Between BeginUpdate and EndUpdate the view hears nothing of the single changes and gets one
    // model reset at the end. Without that, 20,000 rows would each send an insertion and several
    // data changes. The recorders are attached before the update begins so that none can slip by.
    void aBulkFillReachesTheViewOnce() {
        QSignalSpy resets(view->model(), &QAbstractItemModel::modelReset);
        QSignalSpy inserted(view->model(), &QAbstractItemModel::rowsInserted);
        QSignalSpy changed(view->model(), &QAbstractItemModel::dataChanged);
        view->BeginUpdate();
        spread.SetMaxRows(0);
        spread.SetupCellTypeFloat(2, -1, SpreadAlignRight, QStringLiteral("999999999"), QStringLiteral("0"), 0, false,
                                  true);
        for (long row = 1; row <= 20000; ++row) {
            // Row -3 appends when inserting and means the last row when writing, so each pass
            // fills the row it has just added. The last value is 20000 times 1000, which the check
            // below reads as 20,000,000.
            spread.InsertRow(-3, 1);
            spread.SetCellText(1, -3, QStringLiteral("物件%1").arg(row));
            spread.SetCellValue(2, -3, row * 1000.0);
        }
        // Hidden rows, sizes and the active cell are also set while the view is held back. They
        // have to be applied after the reset, because a reset makes a table view drop its current
        // index.
        spread.SetCellHidden(-4, 7, true);
        spread.SetRowHeight(9, 30);
        spread.SetColWidth(3, 20);
        spread.MoveActiveCell(2, 500);
        view->EndUpdate();
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(view->model()->rowCount(), 20000);
        QCOMPARE(view->model()->index(19999, 1).data().toString(), QStringLiteral("20,000,000"));
        QVERIFY(view->isRowHidden(6));
        QCOMPARE(view->rowHeight(8), view->RowHeightPixels(9));
        QCOMPARE(view->columnWidth(2), view->ColWidthPixels(3));
        QCOMPARE(view->currentIndex(), view->model()->index(499, 1));
        QCOMPARE(view->LastDataRow(), 20000L);
    }

    // The selection commands work on the open editor: with none open the selected text is empty.
    // In 東京都港区 the selection from position 3, two characters long, is 港区, and replacing it leaves
    // the first three characters in place before Enter commits.
    void theEditMenuReachesTheCellEditor() {
        spread.SetCellText(2, 1, QStringLiteral("東京都港区"));
        spread.MoveActiveCell(2, 1);
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(view->EditorSelectedText(), QString());
        QTest::keyClick(view, Qt::Key_F2);
        QVERIFY(view->IsEditingCell());
        QLineEdit *editor = view->CellLineEditor();
        QVERIFY(editor);
        editor->setSelection(3, 2);
        QCOMPARE(view->EditorSelectedText(), QStringLiteral("港区"));
        view->ReplaceEditorSelection(QStringLiteral("千代田区"));
        pressInEditor(Qt::Key_Return);
        QCOMPARE(spread.CellText(2, 1), QStringLiteral("東京都千代田区"));

        // Row 3 is emptied so that the used part ends at row 2. The block then spans rows 1 to 2
        // with open columns, that is, whole rows.
        spread.SetCellText(1, 3, QString());
        spread.SetCellText(2, 3, QString());
        spread.SetCellText(3, 3, QString());
        spread.SetCellText(4, 3, QString());
        view->SelectUsedBlock();
        QCOMPARE(view->SelectedBlock(), (SpreadBlock{-1, 1, -1, 2}));
    }

    // The step goes from (3, 2) to (4, 2) and then finds nothing, as the only row below is hidden.
    // It returns false and leaves the active cell alone, which lets a caller move on to another
    // field.
    void nextVisibleCellForTheFocusOrder() {
        spread.SetCellHidden(-4, 3, true);
        spread.MoveActiveCell(3, 2);
        QVERIFY(view->MoveToNextVisibleCell());
        QCOMPARE(view->ActiveCol(), 4L);
        QVERIFY(!view->MoveToNextVisibleCell());  // row 3 is hidden: nothing is left
        QCOMPARE(view->ActiveCol(), 4L);
        QCOMPARE(view->ActiveRow(), 2L);
    }

    // Column titles are reported as row 0 and row headers as column 0, so a listener can tell them
    // from cells, which count from 1.
    void doubleClicks_data() {
        QTest::addColumn<QString>("where");
        QTest::addColumn<long>("col");
        QTest::addColumn<long>("row");
        QTest::newRow("a cell") << "cell" << 3L << 2L;
        QTest::newRow("a title") << "title" << 3L << 0L;
        QTest::newRow("a row header") << "header" << 0L << 2L;
    }
    void doubleClicks() {
        QFETCH(QString, where);
        QFETCH(long, col);
        QFETCH(long, row);
        // Column and row -1 lock the whole grid. Double clicks are still reported there, since
        // they change no cell.
        spread.SetCellLock(-1, -1, true);
        QSignalSpy doubles(view, &SpreadView::DblClick);
        if (where == u"cell") {
            // A user's double click begins with an ordinary click, so one is sent first; only the
            // double click may be reported, once.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(col, row));
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellCentre(col, row));
        } else if (where == u"title") {
            QHeaderView *header = view->horizontalHeader();
            QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(int(col - 1)) + 5, header->height() / 2));
        } else {
            QHeaderView *header = view->verticalHeader();
            QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->width() / 2, header->sectionViewportPosition(int(row - 1)) + 5));
        }
        QCOMPARE(doubles.count(), 1);
        QCOMPARE(numbers(doubles.first()), (QList<long>{col, row}));
    }

    // Resizing the header section stands in for a drag and must reach the stored width. Converting
    // between pixels and width units rounds, so a result up to 2 units short of double is
    // accepted. Hiding and showing the column, with -4 for all its rows, must then bring back the
    // dragged width and not the default.
    void aDraggedWidthIsKept() {
        view->horizontalHeader()->resizeSection(1, view->ColWidthPixels(2) * 2);
        QVERIFY(spread.ColWidth(2) > long(SpreadView::kDefaultColWidth) * 2 - 2);
        spread.SetCellHidden(2, -4, true);
        spread.SetCellHidden(2, -4, false);
        QCOMPARE(view->columnWidth(1), view->ColWidthPixels(2));
    }

private:
    // A signal's arguments, which are all numbers.
    static QList<long> numbers(const QList<QVariant> &arguments) {
        QList<long> result;
        for (const QVariant &argument : arguments) result.append(long(argument.toLongLong()));
        return result;
    }

    // The editor commits (or drops) its text once the key has been through it.
    static void pressInEditor(Qt::Key key) {
        // The key goes to whatever has the focus, which is the editor while a cell is edited.
        // Callers check what follows only after the pending events have run, because the editor
        // may still be open when the key press returns.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
    }

    // The view must have the focus and no editor may be open. The focus widget is looked up again
    // after the first key, since by then it is the editor; keys sent on to the view would not
    // reach the text.
    void typeIntoCell(const QString &text) {
        // The first key opens the editor, the others go to it.
        QTest::keyClicks(view, text.left(1));
        if (text.size() > 1) QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }

    // Turns one-based column and row into a zero-based model index, row first. The point is in
    // viewport coordinates, so clicks at it must go to the viewport and not to the view.
    QPoint cellCentre(long col, long row) const {
        return view->visualRect(view->model()->index(int(row - 1), int(col - 1))).center();
    }

    // Goes row by row, so with 4 columns the cell (col, row) is at (row - 1) * 4 + col - 1; the
    // cell (4, 3) is the last, at 11.
    QStringList gridTexts() const {
        QStringList texts;
        for (long row = 1; row <= spread.MaxRows(); ++row)
            for (long col = 1; col <= spread.MaxCols(); ++col) texts.append(spread.CellText(col, row));
        return texts;
    }

    // Gives a whole column one of the named kinds, with -1 for all rows, and then empties its
    // cells. Tests that need a starting text must set it after this call. A name not listed here,
    // edit among them, gives a text cell without a length limit.
    void setUpKind(long col, const QString &kind) {
        if (kind == u"float2") {
            spread.SetupCellTypeFloat(col, -1, SpreadAlignRight, QStringLiteral("99999999"), QStringLiteral("-99999999"),
                                      2, false, true);
        } else if (kind == u"percent") {
            spread.SetupCellTypeFloat(col, -1, SpreadAlignRight, QStringLiteral("100"), QStringLiteral("0"), 0, false,
                                      false);
        } else if (kind == u"date") {
            spread.SetupCellTypeDate(col, -1, SpreadAlignLeft, true, SpreadDateYMD, QStringLiteral("/"));
        } else if (kind == u"combo") {
            // The two drop-down kinds share one tab-separated list and differ only in the last
            // argument, which lets the user type a text that is not on the list.
            spread.SetupCellTypeCombo(col, -1, QStringLiteral("0-昇順\t12-所在"), false);
        } else if (kind == u"freecombo") {
            spread.SetupCellTypeCombo(col, -1, QStringLiteral("0-昇順\t12-所在"), true);
        } else if (kind == u"check") {
            spread.SetupCellTypeCheck(col, -1, true);
        } else if (kind == u"button") {
            spread.SetupCellTypeButton(col, -1);
        } else if (kind == u"upper") {
            spread.SetupCellTypeEdit(col, -1, SpreadAlignLeft, 0, SpreadCharSetAlphaNumeric, SpreadCaseUpper);
        } else if (kind == u"ascii3") {
            spread.SetupCellTypeEdit(col, -1, SpreadAlignLeft, 3, SpreadCharSetAscii, SpreadCaseAsTyped);
        } else if (kind == u"bytes4") {
            spread.SetupCellTypeEdit(col, -1, SpreadAlignLeft, 4, SpreadCharSetAny, SpreadCaseAsTyped);
        } else {
            spread.SetupCellTypeEdit(col, -1, SpreadAlignLeft, 0, SpreadCharSetAny, SpreadCaseAsTyped);
        }
        for (long row = 1; row <= spread.MaxRows(); ++row) spread.SetCellText(col, row, QString());
    }

    // Owns the view and the field after it as child widgets, so the two plain pointers below are
    // valid from init until cleanup resets the window.
    std::unique_ptr<QWidget> window;
    SpreadView *view = nullptr;
    QLineEdit *after = nullptr;
    // One object serves all the tests; StartObject and EndObject bind it to each test's view in
    // turn.
    ClaSpread spread;
    std::unique_ptr<QSignalSpy> changes;
    std::unique_ptr<QSignalSpy> clicks;
    // Message texts in the order they came, emptied in init and by tests that check several steps.
    QStringList messages;
};

// Supplies a main function with a QApplication, which widgets, focus and the clipboard need. The
// moc output is included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_MAIN(SpreadViewTest)
#include "SpreadView_test.moc"

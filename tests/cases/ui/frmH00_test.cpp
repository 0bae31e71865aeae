/*
 * Drives the case list screen with mouse, keys and menu commands, and checks each result in the
 * widgets, in the list model or in the database rows. Each test starts on a fresh data folder with
 * six cases and a new main window, and reaches the screen by clicking its panel on the main menu.
 * Message boxes are intercepted, recorded and answered from a field, so a test sets the answer
 * before it triggers a command. Modal dialogs are answered by a polling timer, which has to be
 * armed before the command that opens the dialog.
 */
#include "CaseUiFolder.h"

#include "app/FormSettings.h"
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "cases/CaseRoutines.h"
#include "cases/ui/frmDlgJiken.h"
#include "cases/ui/frmH00.h"
#include "entry/ui/EditMenuClicks.h"
#include "entry/ui/EntryFieldHelp.h"
#include "masters/ui/frmListBox.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {


// The case table and the seven tables below it. rowCount() skips T_JIKEN, so a full set of
// children counts as seven rows for one case.
const QString kCaseTables[] = {QStringLiteral("T_JIKEN"),  QStringLiteral("T_BAIKYAKU"), QStringLiteral("T_HYOJUN"),
                               QStringLiteral("T_BUKKEN"), QStringLiteral("T_KOBETU"),   QStringLiteral("T_KENTIKU"),
                               QStringLiteral("T_SHUEKI"), QStringLiteral("T_SIKITI")};

}  // namespace

// Qt Test runs initTestCase() once, then init() and cleanup() around every test and every data
// row. The tests therefore share no database state, while the message hook and the redirected
// settings last for the whole run.
class frmH00Test : public QObject {
    Q_OBJECT

private slots:
    // The settings are redirected first, so that window sizes and the like go to the temporary
    // folder and not to the user's own settings. The hook reads the answer field each time a box
    // is shown, so changing that field between two commands changes the reply to the next box.
    void initTestCase() {
        RedirectUserSettings(settingsFolder.path());
        EnterKeyRouter::Install();
        InstallMessageBoxSink();
        RegisterAllScreens();
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append({request.icon, request.text});
            return answer;
        });
    }
    // A QVERIFY that fails here makes Qt Test skip the test function, so a test can rely on all
    // six cases being present. The case number is always 10 plus the code: case 3 has number 13.
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        // Three cases waiting for input and one marked complete.
        QVERIFY(data->addCaseWithChildren(1, QStringLiteral("東京地方裁判所"), QStringLiteral("11")));
        // The court names come in pairs that differ only where SQL wildcards would blur them:
        // "100%" beside "1000", and "A_B" beside "AxB". A search that treated % or _ as a wildcard
        // would find both of a pair.
        QVERIFY(data->addCaseWithChildren(2, QStringLiteral("O'Hara地方裁判所"), QStringLiteral("12")));
        QVERIFY(data->addCaseWithChildren(3, QStringLiteral("100%地裁"), QStringLiteral("13")));
        QVERIFY(data->addCaseWithChildren(4, QStringLiteral("A_B地裁"), QStringLiteral("14")));
        QVERIFY(data->addCaseWithChildren(5, QStringLiteral("1000地裁"), QStringLiteral("15")));
        QVERIFY(data->addCaseWithChildren(6, QStringLiteral("AxB地裁"), QStringLiteral("16")));
        // Only case 6 is marked, so the list opens with five cases, and showing all gives six.
        QVERIFY(data->exec(QStringLiteral("UPDATE T_JIKEN SET F_INPUT_CHK = CASE WHEN F_CODE=6 THEN 1 ELSE 0 END")));
        // Reset here because both fields outlive a single test: a leftover message would break the
        // next comparison of texts(), and a leftover Cancel would refuse the next question.
        messages.clear();
        answer = QMessageBox::Ok;
        window = std::make_unique<frmMain>();
        window->show();
        // Key clicks and focus checks need an active window, so the test waits for it before it
        // starts.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window goes before the data folder, so that no window is left working on a folder that
    // has been removed.
    void cleanup() {
        window.reset();
        data.reset();
    }

    // Opening lists the five unmarked cases, selects the first row and fills the right pane for
    // it, without any message.
    void opensWithTheCasesNotYetMarkedAndTheFirstSelected() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        QCOMPARE(listedCodes(screen).size(), 5);
        QVERIFY(!listedCodes(screen).contains(6));
        QCOMPARE(label(screen, "lblCount")->text(), QStringLiteral("5件"));
        QCOMPARE(screen->SelectedCode(), listedCodes(screen).first());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("picMenu"))->isVisible());
        // The expected number follows from the selected code. With case 3 first in the list, the
        // heading reads 第13号.
        QCOMPARE(label(screen, "lblCaseKey")->text(), QStringLiteral("本庁 令和5（ケ）第%1号").arg(10 + screen->SelectedCode()));

        click(screen, "cmdAll");
        QCOMPARE(listedCodes(screen).size(), 6);
        QCOMPARE(label(screen, "lblCount")->text(), QStringLiteral("6件"));
        QVERIFY(messages.isEmpty());
    }

    // The left pane's width is kept from a maximised window only: a width squeezed in a small
    // window would open the next case list cramped.
    void theLeftPaneWidthIsKeptFromAMaximisedWindowOnly() {
        // The stored width counts 15 units to a pixel, so 6405 stands for 427 pixels. The value
        // differs from what the splitter gets below, which shows whether closing has overwritten
        // it.
        WriteFormSetting(QStringLiteral("frmH00"), QStringLiteral("LeftPane"), QStringLiteral("6405"));
        // The normal window has to come first: it must leave 6405 untouched, and the maximised
        // pass then replaces it.
        for (bool maximised : {false, true}) {
            frmH00 *screen = openFromTheMainMenu(13);
            QVERIFY(screen);
            auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget());
            QVERIFY(frame);
            if (maximised) frame->showMaximized();
            else frame->showNormal();
            auto *panes = screen->findChild<QSplitter *>(QStringLiteral("splMain"));
            panes->setSizes({150, 400});
            // Read back from the splitter rather than assumed to be 150, since QSplitter scales
            // the requested sizes to the room it has.
            const QString width = QString::number(panes->sizes().first() * 15);
            screen->close();
            QCOMPARE(ReadFormSetting(QStringLiteral("frmH00"), QStringLiteral("LeftPane"), QString()),
                     maximised ? width : QStringLiteral("6405"));
        }
    }

    // The tools answer their Alt letters, as the entry screens' do.
    void theToolsAnswerTheirAltLetters() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        auto *panels = screen->findChild<QStackedWidget *>(QStringLiteral("picLeft"));
        // The key clicks go to whatever widget has the focus, so the test waits until the focus
        // lies inside this screen.
        QTRY_VERIFY(screen->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_J, Qt::AltModifier);
        QCOMPARE(panels->currentIndex(), 1);
        // The focus widget is looked up again because switching the panel may have moved the
        // focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::AltModifier);
        QCOMPARE(panels->currentIndex(), 0);
    }

    void allMarkedCompleteShowsAnEmptyListTheHintsAndNoRightPane() {
        // Done before the screen opens, so that its first query already finds nothing to list.
        QVERIFY(data->exec(QStringLiteral("UPDATE T_JIKEN SET F_INPUT_CHK=1")));
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        QCOMPARE(listedCodes(screen), QList<qint32>());
        QCOMPARE(label(screen, "lblCount")->text(), QStringLiteral("0件"));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("picHints"))->isVisible());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("picMenu"))->isVisible());
        // Code 0 means that no case is selected.
        QCOMPARE(screen->SelectedCode(), 0);
    }

    void aCaseCreatedWithTheDialogIsListedAndSelected() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        // This only arms the timer. It must come before the command, because the dialog is modal
        // and has to be answered while the command is still running.
        typeCaseInDialog({"大阪地方裁判所", "堺支部", "令和", "6", "（ヌ）", "77"});
        command(screen, "ID_新規作成");
        QVERIFY(dialogSeen);
        QVERIFY2(dialogLeftOpen.isNull(), qPrintable(dialogLeftOpen));
        const QList<QStringList> created =
            data->rows(QStringLiteral("SELECT F_CODE FROM T_JIKEN WHERE F_SAIBAN='大阪地方裁判所' AND F_JIKEN_NO='77'"));
        // Exactly one row: the dialog has neither failed to save nor saved twice.
        QCOMPARE(created.size(), 1);
        const qint32 code = created.first().first().toInt();
        QVERIFY(listedCodes(screen).contains(code));
        QTableView *list = screen->List();
        QCOMPARE(screen->Model().CodeAt(list->currentIndex().row()), code);
        // Column 4 holds the court. Reading it at the current row shows that the selected item
        // carries the new data and not only the new code.
        QCOMPARE(list->model()->data(list->model()->index(list->currentIndex().row(), 4)).toString(), QStringLiteral("大阪地方裁判所"));
        QCOMPARE(label(screen, "lblCount")->text(), QStringLiteral("6件"));
    }

    // Entering the key of an existing case brings up one question. Answered with Ok, it removes
    // the old case and creates another under a new code, so the number of items stays the same
    // while the item's code has to change.
    void aCaseThatReplacedOneOfTheSameKeyGivesTheItemItsNewCode() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        const int before = int(listedCodes(screen).size());
        typeCaseInDialog({"東京地方裁判所", "本庁", "令和", "5", "（ケ）", "11"});  // the key of case 1
        command(screen, "ID_新規作成");
        QVERIFY(dialogSeen);
        QVERIFY2(dialogLeftOpen.isNull(), qPrintable(dialogLeftOpen));
        QCOMPARE(texts(), QStringList{CaseMessages::kExistsCreateNew});
        const QList<QStringList> now = data->rows(QStringLiteral("SELECT F_CODE FROM T_JIKEN WHERE F_JIKEN_NO='11'"));
        QCOMPARE(now.size(), 1);
        const qint32 code = now.first().first().toInt();
        // Were the item to keep code 1, ticking it below would write to a case that no longer
        // exists.
        QVERIFY(code != 1);
        QCOMPARE(int(listedCodes(screen).size()), before);
        QVERIFY(!listedCodes(screen).contains(1));
        QCOMPARE(screen->Model().CodeAt(screen->List()->currentIndex().row()), code);
        // The item now leads to the case that exists.
        QTest::keyClick(screen->List(), Qt::Key_Space);
        QCOMPARE(data->rows(QStringLiteral("SELECT F_INPUT_CHK FROM T_JIKEN WHERE F_CODE=?"), {code}), (QList<QStringList>{{"1"}}));
    }

    // A new case is selected with the heading and the input-complete box of its own, though a
    // sale group of another case has the new case's code.
    void aCreatedCaseIsWhatTheHeadingAndTheCompleteButtonDescribe() {
        // These sale groups all belong to case 1 but take the codes that follow the six cases.
        // Whichever of 7 to 9 the new case receives, a sale group with the same code already
        // exists.
        for (int code = 7; code <= 9; ++code)
            QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_KEN, F_SIKU) "
                                              "VALUES (?, 1, ?, '東京都', '新宿区')"),
                               {code, QString::number(code)}));
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        const qint32 before = screen->SelectedCode();
        QCOMPARE(label(screen, "lblCaseKey")->text(), QStringLiteral("本庁 令和5（ケ）第%1号").arg(10 + before));
        typeCaseInDialog({"大阪地方裁判所", "堺支部", "令和", "6", "（ヌ）", "77"});
        command(screen, "ID_新規作成");
        QVERIFY2(dialogLeftOpen.isNull(), qPrintable(dialogLeftOpen));
        // With no matching row, value(0) yields empty defaults and the code becomes 0, so the next
        // check fails cleanly instead of reading past the end.
        const qint32 code = data->rows(QStringLiteral("SELECT F_CODE FROM T_JIKEN WHERE F_JIKEN_NO='77'")).value(0).value(0).toInt();
        QVERIFY(code != 0);
        // Confirms that the codes really collide; without that the checks below would prove
        // nothing.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_LINK_CODE FROM T_BAIKYAKU WHERE F_CODE=?"), {code}), (QList<QStringList>{{"1"}}));

        QCOMPARE(screen->Model().CodeAt(screen->List()->currentIndex().row()), code);
        QCOMPARE(label(screen, "lblCaseKey")->text(), QStringLiteral("堺支部 令和6（ヌ）第77号"));
        // The new case has no address of its own. Text here would have come from case 1's sale
        // group or from the case selected before.
        QCOMPARE(label(screen, "lblAddress")->text(), QString());
        QCOMPARE(label(screen, "lblHyokaDate")->text(), QString());
        QTest::mouseClick(button(screen, "cmdComplete"), Qt::LeftButton);
        QCOMPARE(inputChk(code), QStringLiteral("1"));
        // The button must mark the new case, not the one that was selected when the dialog opened.
        QCOMPARE(inputChk(before), QStringLiteral("0"));
    }

    void theHeadingShowsTheAddressOfTheClickedCasesOwnSaleGroup_data() {
        QTest::addColumn<qint32>("code");
        QTest::addColumn<QString>("caseKey");
        QTest::addColumn<QString>("address");
        QTest::newRow("with a sale group") << 2 << QStringLiteral("本庁 令和5（ケ）第12号") << QStringLiteral("東京都新宿区西新宿");
        QTest::newRow("without") << 20 << QStringLiteral("本庁 令和5（ケ）第99号") << QString();
    }
    // Sale groups belong to a case through F_LINK_CODE, not F_CODE. A lookup by F_CODE would show
    // case 2's address for case 20, because the sale group with code 20 is linked to case 2.
    void theHeadingShowsTheAddressOfTheClickedCasesOwnSaleGroup() {
        QFETCH(qint32, code);
        QFETCH(QString, caseKey);
        QFETCH(QString, address);
        // Case 20 has no sale group; the sale group 20 is case 2's.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                                          "F_JIKEN_NO, F_INPUT_CHK, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, "
                                          "F_HYOKA_YYYYMMDD) VALUES (20, '札幌地方裁判所', '本庁', '令和', 5, '（ケ）', '99', 0, "
                                          "'令和', 2, 1, 9, '2020/01/09')")));
        QVERIFY(data->exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_KEN='東京都', F_SIKU='新宿区', F_OAZA='西新宿' WHERE F_CODE=20")));
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        // The wanted case must not be selected already, or the click would change nothing and the
        // test would pass without it.
        QVERIFY(screen->SelectedCode() != code);
        QTableView *list = screen->List();
        const int row = screen->Model().RowOfCode(code);
        QVERIFY(row >= 0);
        // The click lands in column 2, because column 0 holds the check box.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 2)).center());
        QCOMPARE(screen->SelectedCode(), code);
        QCOMPARE(label(screen, "lblCaseKey")->text(), caseKey);
        QCOMPARE(label(screen, "lblAddress")->text(), address);
    }

    // The check box in the list and the button on the right change the same flag. Each step checks
    // the database, and the button's text or the list's check state must follow.
    void tickingInputCompleteWritesItAtOnce() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        const qint32 code = screen->SelectedCode();
        QVERIFY(code != 0);
        screen->List()->setFocus();
        QTest::keyClick(screen->List(), Qt::Key_Space);  // the check box of the current item
        QCOMPARE(inputChk(code), QStringLiteral("1"));
        QCOMPARE(label(screen, "lblComplete")->text(), QStringLiteral("入力済みを取り消す場合は下記ボタンをクリックして下さい。"));
        QPushButton *toggle = button(screen, "cmdComplete");
        QCOMPARE(toggle->text(), QStringLiteral("入力済みを取り消す"));

        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(inputChk(code), QStringLiteral("0"));
        QCOMPARE(toggle->text(), QStringLiteral("入力済みにする"));
        // The button was used this time, so the check box in column 0 has to show the change too.
        QCOMPARE(screen->Model().data(screen->Model().index(screen->Model().RowOfCode(code), 0), Qt::CheckStateRole).toInt(),
                 int(Qt::Unchecked));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(inputChk(code), QStringLiteral("1"));
        // Only that case changed.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN WHERE F_INPUT_CHK=1")), (QList<QStringList>{{"2"}}));
    }

    void deletingTwoSelectedCasesRemovesEveryRowUnderThem() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        QTableView *list = screen->List();
        // The rows are looked up by code because the list is ordered by court, not by code.
        const int first = screen->Model().RowOfCode(2), second = screen->Model().RowOfCode(4);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(first, 2)).center());
        // Ctrl adds the second row to the selection; a plain click would replace the first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualRect(list->model()->index(second, 2)).center());
        QCOMPARE(list->selectionModel()->selectedRows().size(), 2);

        // Refusing first shows that the question comes before anything is deleted: two cases with
        // seven child rows each still make 14.
        answer = QMessageBox::Cancel;
        command(screen, "ID_ﾃﾞｰﾀ削除");
        QCOMPARE(texts(), QStringList{QStringLiteral("選択している事件データを削除します。よろしいですか？")});
        QCOMPARE(messages.first().icon, QMessageBox::Question);
        QCOMPARE(rowCount(QStringLiteral("F_LINK_CODE IN (2,4)")), 7 * 2);

        messages.clear();
        answer = QMessageBox::Ok;
        command(screen, "ID_ﾃﾞｰﾀ削除");
        QCOMPARE(texts().size(), 1);
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN WHERE F_CODE IN (2,4)")), (QList<QStringList>{{"0"}}));
        QCOMPARE(rowCount(QStringLiteral("F_LINK_CODE IN (2,4)")), 0);
        // The four other cases keep their 28 rows, so the deletion did not reach beyond the
        // selection.
        QCOMPARE(rowCount(QStringLiteral("F_LINK_CODE IN (1,3,5,6)")), 7 * 4);
        QVERIFY(!listedCodes(screen).contains(2));
        QVERIFY(!listedCodes(screen).contains(4));
        QCOMPARE(label(screen, "lblCount")->text(), QStringLiteral("3件"));
        // After a deletion nothing is selected and the right pane is hidden, although three cases
        // remain in the list.
        QCOMPARE(screen->SelectedCode(), 0);
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("picMenu"))->isVisible());
    }

    // Each row pairs a typed text with the codes it must find. With % as a wildcard "0%" would
    // also find case 5, and with _ as a wildcard "A_B" would also find case 6.
    void aCourtSearchFindsExactlyWhatWasTyped_data() {
        QTest::addColumn<QString>("court");
        QTest::addColumn<QList<qint32>>("found");
        QTest::newRow("apostrophe") << QStringLiteral("O'Hara") << QList<qint32>{2};
        QTest::newRow("only an apostrophe") << QStringLiteral("'") << QList<qint32>{2};
        QTest::newRow("percent") << QStringLiteral("0%") << QList<qint32>{3};
        QTest::newRow("underscore") << QStringLiteral("A_B") << QList<qint32>{4};
        QTest::newRow("plain") << QStringLiteral("東京") << QList<qint32>{1};
        // The whole text counts as part of a court name, which no case has, so the list stays
        // empty.
        QTest::newRow("injection") << QStringLiteral("' OR 1=1 --") << QList<qint32>{};
    }
    void aCourtSearchFindsExactlyWhatWasTyped() {
        QFETCH(QString, court);
        QFETCH(QList<qint32>, found);
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        command(screen, "ID_条件");
        QLineEdit *field = screen->findChild<QLineEdit *>(QStringLiteral("txtSaiban"));
        QVERIFY(field->isVisible());
        field->setFocus();
        TypeText(field, court);
        click(screen, "cmdSearch");
        QList<qint32> listed = listedCodes(screen);
        // The list comes in its own sort order, while the expected codes are written in ascending
        // order.
        std::sort(listed.begin(), listed.end());
        QCOMPARE(listed, found);
        QVERIFY(screen->List()->isVisible() || found.isEmpty());
        // Searching switches from the condition panel back to the list.
        QVERIFY(screen->findChild<QAction *>(QStringLiteral("ID_リスト"))->isChecked());
        // The search only reads: all six cases are still stored.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), (QList<QStringList>{{"6"}}));

        // Cleared, the condition lists every case.
        command(screen, "ID_条件");
        click(screen, "cmdClear");
        QCOMPARE(field->text(), QString());
        // Six and not five: a search also covers the case marked complete, which the opening list
        // leaves out.
        click(screen, "cmdSearch");
        QCOMPARE(listedCodes(screen).size(), 6);
    }

    // The condition fields have the master help of the entry screens' fields.
    void theConditionFieldsOfferTheirMasters() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        command(screen, "ID_条件");
        QCoreApplication::processEvents();  // the window activations the opening asked for
        EntryFieldHelp *help = screen->FieldHelp();
        QList<QPair<QString, qint32>> picks;
        // Replaces the master window with a function that notes what was asked for and returns a
        // fixed symbol, so no further window has to be operated.
        help->SetMasterPicker([&picks](const QString &master, qint32 division) {
            picks.append({master, division});
            return QStringLiteral("（ヌ）");
        });
        auto field = [screen](const char *name) { return screen->findChild<QWidget *>(QString::fromLatin1(name)); };
        QListWidget *list = help->ListBox()->List();

        // The list on entering; Down and Enter take an entry and walk on.
        QTest::mouseClick(field("txtNengoFrom"), Qt::LeftButton);
        QTRY_VERIFY(help->ListBox()->isVisible());
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
        QCOMPARE(items, (QStringList{"令和", "平成", "昭和"}));
        // The first Down only moves the focus from the field into the list, at 令和. The second
        // moves to 平成, which Enter then takes.
        QTest::keyClick(field("txtNengoFrom"), Qt::Key_Down);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(qobject_cast<QLineEdit *>(field("txtNengoFrom"))->text(), QStringLiteral("平成"));
        // Taking an entry closes the list and moves on to the next field, just as typing and
        // pressing Enter would.
        QTRY_COMPARE(QApplication::focusWidget(), field("numNenFrom"));
        QVERIFY(!help->ListBox()->isVisible());

        // "マスタ表示(&M)" puts the pick into the field and walks on.
        auto *kigo = qobject_cast<QLineEdit *>(field("txtKigo"));
        QTest::mouseClick(kigo, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), kigo);
        ChooseFromEditMenu(kigo, "ID_EDIT_MST");
        QCOMPARE(picks, (QList<QPair<QString, qint32>>{{QStringLiteral("事件記号"), 0}}));
        QCOMPARE(kigo->text(), QStringLiteral("（ヌ）"));
        QTRY_COMPARE(QApplication::focusWidget(), field("txtNo"));

        // "マスタへ逆登録" adds the typed symbol and shows it in the list.
        QTest::mouseClick(kigo, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), kigo);
        // The field still holds the symbol picked above; selecting it lets the typed one replace
        // it.
        kigo->selectAll();
        TypeText(kigo, QStringLiteral("（試）"));
        // The symbols are stored in the master database, not in the case folder, so the query
        // names that file.
        auto stored = [this] {
            return data->rows(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN_KIGO WHERE F_COL1='（試）'"), {},
                              Folders().mstFolder + QStringLiteral("QvMST.mdb"));
        };
        // Checked before and after, so that the count of 1 is known to come from this command.
        QCOMPARE(stored(), QList<QStringList>{{"0"}});
        ChooseFromEditMenu(kigo, "ID_EDIT_ADDMST");
        QCOMPARE(stored(), QList<QStringList>{{"1"}});
        QTRY_VERIFY(help->ListBox()->isVisible());
        QCOMPARE(list->currentItem()->text(), QStringLiteral("（試）"));
        // Adding to the master keeps the focus in the field, whereas a pick moves on.
        QTRY_COMPARE(QApplication::focusWidget(), kigo);

        // A field without master offers none.
        QMenu *menu = RightClick(field("txtNo"));
        QVERIFY(menu);
        QVERIFY(!MenuAction(menu, "ID_EDIT_MST")->isEnabled());
        menu->close();
    }

    // Clicks every entry panel with a case loaded and expects no warning, then unloads the case
    // and expects one from a panel and another from the rename command.
    void menuPanelsWarnWithoutACaseAndOpenTheirScreens() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        QVERIFY(screen->SelectedCode() != 0);
        // Every entry panel has its screen.
        for (QLabel *panel : screen->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Panel_\\d+$")))) {
            QTest::mouseClick(panel, Qt::LeftButton);
            QVERIFY2(texts().isEmpty(), qPrintable(panel->objectName()));
        }
        // The panels have opened other screens, so this one is brought back to the front before it
        // is used again.
        screen->activateWindow();
        // Loading code 0 leaves the screen without a case, which is the state both warnings are
        // about.
        screen->Load_Data(0);
        screen->OpenPanel(18);
        QCOMPARE(texts(), QStringList{QStringLiteral("該当データが選択されていないか、データがありません。")});
        // texts() returns everything collected so far, so the first warning is dropped before the
        // second is provoked.
        messages.clear();
        command(screen, "ID_名前の変更");
        QCOMPARE(texts(), QStringList{QStringLiteral("データが選択されていないか、データが存在しません。")});
        QVERIFY(screen->findChild<QAction *>(QStringLiteral("ID_検索"))->isEnabled());  // the property search
    }

    // By court the codes come as 3, 5, 4, 2, 1. With equal valuation dates the second mode falls
    // back on the case numbers 11 to 15, which gives 1 to 5. The selection follows the case, not
    // the row: case 3 moves from the first row to the third and stays current.
    void sortingByValuationDateOrdersByCaseNumberWithinADate() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        QCOMPARE(listedCodes(screen), (QList<qint32>{3, 5, 4, 2, 1}));  // one date: by court as the query orders
        const qint32 selected = screen->SelectedCode();
        auto *mode = screen->findChild<QComboBox *>(QStringLiteral("cboSort"));
        QCOMPARE(mode->count(), 2);
        mode->setCurrentIndex(mode->findText(QStringLiteral("評価日＋事件番号")));
        click(screen, "cmdSort");
        QCOMPARE(listedCodes(screen), (QList<qint32>{1, 2, 3, 4, 5}));  // numbers 11 to 15
        QCOMPARE(screen->Model().CodeAt(screen->List()->currentIndex().row()), selected);
    }

    // Renaming changes the case number under the same code, so the item is found again by code and
    // its column 3 must show the new number without a reload by the test.
    void renameRefreshesTheItem() {
        frmH00 *screen = openFromTheMainMenu(13);
        QVERIFY(screen);
        const qint32 code = screen->SelectedCode();
        renameInDialog(QStringLiteral("999"));
        command(screen, "ID_名前の変更");
        QVERIFY(dialogSeen);
        QVERIFY2(dialogLeftOpen.isNull(), qPrintable(dialogLeftOpen));
        const int row = screen->Model().RowOfCode(code);
        QCOMPARE(screen->Model().data(screen->Model().index(row, 3)).toString(), QStringLiteral("999"));
        QCOMPARE(data->rows(QStringLiteral("SELECT F_JIKEN_NO FROM T_JIKEN WHERE F_CODE=?"), {code}), (QList<QStringList>{{"999"}}));
    }

private:
    // Returns null when the menu or the screen did not open, so callers check the result before
    // using it. The menu is given this test's data folder and is closed once the panel has been
    // clicked.
    frmH00 *openFromTheMainMenu(int panel) {
        auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
        if (!menu) return nullptr;
        menu->ShowForm({data->folder});
        QTest::mouseClick(menu->Panel(panel), Qt::LeftButton);
        menu->close();
        auto *screen = qobject_cast<frmH00 *>(FindOpenForm(QStringLiteral("frmH00")));
        // The menu was in front until now; the keyboard tests need this screen to be the active
        // one.
        if (screen) screen->activateWindow();
        return screen;
    }
    // Answers the next case dialog as a user: each field typed, then Enter, then OK.
    void typeCaseInDialog(const QStringList &fields) {
        // Expects six texts in the order of the names below. The flags are cleared first, so what
        // they say afterwards is about this dialog only.
        dialogSeen = false;
        dialogLeftOpen.clear();
        // The fields are captured by value, because the function has long returned when the dialog
        // appears.
        whenDialogOpens([this, fields](QWidget *dialog) {
            const char *names[] = {"F_SAIBAN", "F_SIBU", "F_JIKEN_NENGO", "F_JIKEN_NEN", "F_JIKEN_KIGO", "F_JIKEN_NO"};
            for (int i = 0; i < 6; ++i) {
                QLineEdit *field = dialog->findChild<QLineEdit *>(QString::fromLatin1(names[i]));
                field->setFocus();
                // On failure the macro only leaves this function. The dialog is then still open,
                // and whenDialogOpens() closes it.
                QTRY_COMPARE(QApplication::focusWidget(), field);
                // Selecting first makes the typed text replace whatever the dialog has filled in.
                field->selectAll();
                TypeText(field, fields.at(i));
                QTest::keyClick(field, Qt::Key_Return);
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    }
    // Changes the case number alone and leaves the other parts of the key as the dialog shows
    // them.
    void renameInDialog(const QString &number) {
        dialogSeen = false;
        dialogLeftOpen.clear();
        whenDialogOpens([number](QWidget *dialog) {
            QLineEdit *field = dialog->findChild<QLineEdit *>(QStringLiteral("F_JIKEN_NO"));
            field->setFocus();
            field->selectAll();
            TypeText(field, number);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
    }
    // Acts on the case dialog once it is the modal window.
    void whenDialogOpens(std::function<void(QWidget *)> act) {
        // A timer is used because the modal dialog keeps the test function waiting; timeouts are
        // still delivered while the dialog runs.
        auto *poll = new QTimer(this);
        poll->setInterval(20);
        connect(poll, &QTimer::timeout, this, [this, poll, act] {
            auto *dialog = qobject_cast<frmDlgJiken *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible()) return;
            // Stopped before acting: the waits inside the action process events, and a further
            // timeout would answer the same dialog a second time.
            poll->stop();
            // The timer is deleted later because this code runs inside its own timeout signal.
            poll->deleteLater();
            dialogSeen = true;
            dialog->activateWindow();
            QApplication::setActiveWindow(dialog);
            // Only a warning, so that the action still runs and the dialog is still closed below.
            if (!QTest::qWaitForWindowActive(dialog)) qWarning("the dialog is not active");
            act(dialog);
            // A dialog the answers did not close fails the test instead of hanging it.
            if (dialog->isVisible()) {
                dialogLeftOpen = texts().join(u'|');
                dialog->reject();
            }
        });
        poll->start();
    }
    // Action names contain Japanese characters and are decoded as UTF-8; the widget names used by
    // the other helpers are plain ASCII.
    void command(frmH00 *screen, const char *id) { screen->findChild<QAction *>(QString::fromUtf8(id))->trigger(); }
    static void click(frmH00 *screen, const char *name) { QTest::mouseClick(button(screen, name), Qt::LeftButton); }
    static QPushButton *button(frmH00 *screen, const char *name) {
        return screen->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    static QLabel *label(frmH00 *screen, const char *name) { return screen->findChild<QLabel *>(QString::fromLatin1(name)); }
    // Keeps the order of the model, which the sorting test compares directly.
    static QList<qint32> listedCodes(frmH00 *screen) {
        QList<qint32> codes;
        for (const CaseListRow &row : screen->Model().Rows()) codes.append(row.code);
        return codes;
    }
    // Gives an empty string when the case does not exist, which matches neither "0" nor "1".
    QString inputChk(qint32 code) {
        return data->rows(QStringLiteral("SELECT F_INPUT_CHK FROM T_JIKEN WHERE F_CODE=?"), {code}).value(0).value(0);
    }
    // Rows of the tables below the cases that meet the condition.
    int rowCount(const QString &where) {
        // The condition is inserted into the SQL as it stands, so it may only name columns found
        // in all seven child tables, such as F_LINK_CODE.
        int total = 0;
        for (const QString &table : kCaseTables)
            if (table != QStringLiteral("T_JIKEN"))
                total += data->rows(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).value(0).value(0).toInt();
        return total;
    }
    // The texts come in the order the boxes were shown, since init() or the last clear().
    QStringList texts() const {
        QStringList shown;
        for (const ShownMessage &m : messages) shown.append(m.text);
        return shown;
    }

    QTemporaryDir settingsFolder;
    // Declared before the window, so that the window is destroyed first here too, as in cleanup().
    std::unique_ptr<CaseUiFolder> data;
    std::unique_ptr<frmMain> window;
    QList<ShownMessage> messages;
    // The reply given to each intercepted box until a test changes it.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Tells a dialog that never appeared from one that was answered and closed.
    bool dialogSeen = false;
    QString dialogLeftOpen;  // the messages shown when a dialog stayed open
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source and not in a header.
QTEST_MAIN(frmH00Test)
#include "frmH00_test.moc"

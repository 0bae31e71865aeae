/*
 * Drives the dialogs that create and rename cases, sale groups and properties by keystrokes and
 * clicks, then reads the tables on a separate connection to see what was stored. A test prepares a
 * dialog with a mode and a folder, shows it, types into whichever widget has the focus and clicks
 * a button; Result then gives the code of the record, or 0 if the dialog was cancelled. Messages
 * are intercepted: their text and icon are kept in messages and answer is returned at once, so a
 * test sets answer before the click that raises a question. Records, messages and answer start
 * afresh for every test.
 */
#include "CaseUiFolder.h"

#include "app/ui/EnterKeyRouter.h"
#include "cases/CaseRoutines.h"
#include "cases/ui/DropDownHelp.h"
#include "cases/ui/frmDlgBaikyaku.h"
#include "cases/ui/frmDlgBukken.h"
#include "cases/ui/frmDlgJiken.h"
#include "masters/clsMstInfo.h"
#include "support/UiTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace {

// Null while no window of the application is active, which is why show waits for activation before
// a test types.
QWidget *focused() { return QApplication::focusWidget(); }
// An empty name stands for no focus, so a comparison fails with a readable message instead of
// dereferencing null.
QString focusedName() { return focused() ? focused()->objectName() : QString(); }

}  // namespace

class NewRecordDialogsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before the first test. The interceptor captures this, not a copy of answer, so a
    // value set later in a test is the one the next message gets.
    void initTestCase() {
        RedirectUserSettings(settingsFolder.path());
        EnterKeyRouter::Install();
        InstallMessageBoxSink();
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append({request.icon, request.text});
            return answer;
        });
    }
    // Runs before each test and again before each row of a data-driven one, so that no row sees
    // records left by another. If a check fails here, Qt skips the test itself.
    void init() {
        data = std::make_unique<CaseUiFolder>();
        // A constructor cannot return a failure; ok is true only if the ini file, the master
        // database and data folder 1 were all made.
        QVERIFY(data->ok);
        messages.clear();
        answer = QMessageBox::Ok;
    }
    // The dialogs are locals of the tests and already destroyed here, so none outlives the folder
    // it works on.
    void cleanup() { data.reset(); }

    // Typing a case as a user does: each field, then Enter.
    void aCaseTypedWithEnterIsWritten() {
        frmDlgJiken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder));
        show(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("新規作成"));
        QCOMPARE(button(dialog, "cmdOK")->text(), QStringLiteral("新規作成(&N)"));
        // The typing below goes to the focused widget, not to a named field, so the court must
        // have the focus from the start.
        QCOMPARE(focusedName(), QStringLiteral("F_SAIBAN"));
        // Each pair holds the text to type and the field that must have the focus after Enter.
        const QList<QPair<QString, QString>> typing = {
            {"東京地方裁判所", "F_SIBU"}, {"立川支部", "F_JIKEN_NENGO"}, {"令和", "F_JIKEN_NEN"},
            {"5", "F_JIKEN_KIGO"},      {"（ケ）", "F_JIKEN_NO"},      {"123", "F_SAIBAN"},  // wraps to the first
        };
        for (const auto &[text, next] : typing) {
            TypeText(focused(), text);
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(focusedName(), next);
        }
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 1);
        // The table was empty, so the first code is 1. The last column was not typed: it is the
        // western year of the era year, and Reiwa 5 is 2018 + 5 = 2023.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                                           "F_JIKEN_NO, F_JIKEN_YYYY FROM T_JIKEN")),
                 (QList<QStringList>{{"1", "東京地方裁判所", "立川支部", "令和", "5", "（ケ）", "123", "2023"}}));
        QVERIFY(messages.isEmpty());
    }

    void keyChecksWarnInFieldOrder_data() {
        QTest::addColumn<QStringList>("typed");  // court, branch, era, year, symbol, number
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("atFault");  // the field the user is put back into
        const QString omitted = CaseMessages::kNameOmitted;
        // Six empty fields give only five warnings. The empty year is not among them; it is
        // reported with another message, and only once the other fields have passed, as the row
        // "no year" shows.
        QTest::newRow("all empty") << QStringList(6) << QStringList(5, omitted) << QStringLiteral("F_SAIBAN");
        QTest::newRow("comma") << QStringList{"東京", "本庁", "令和", "5", "（ケ）", "12,3"} << QStringList{CaseMessages::kComma}
                               << QStringLiteral("F_JIKEN_NO");
        QTest::newRow("dollar") << QStringList{"東京", "本庁", "令和", "5", "（ケ）", "1$"} << QStringList{CaseMessages::kDollar}
                                << QStringLiteral("F_JIKEN_NO");
        // A field with both characters gets a single warning, the one for the comma.
        QTest::newRow("comma before dollar")
            << QStringList{"東京", "本庁", "令和", "5", "（ケ）", "1$,2"} << QStringList{CaseMessages::kComma} << QStringLiteral("F_JIKEN_NO");
        // Three fields are at fault in different ways and each gives its own warning, in field
        // order. The empty year adds none, and the focus goes to the first field at fault, not the
        // last.
        QTest::newRow("every field its own")
            << QStringList{"", "本,庁", "令和", "", "$", "1"} << QStringList{omitted, CaseMessages::kComma, CaseMessages::kDollar}
            << QStringLiteral("F_SAIBAN");
        QTest::newRow("symbol") << QStringList{"東京", "本庁", "令和", "5", "（ケ,）", "1"} << QStringList{CaseMessages::kComma}
                                << QStringLiteral("F_JIKEN_KIGO");
        QTest::newRow("no year") << QStringList{"東京", "本庁", "令和", "", "（ケ）", "1"} << QStringList{CaseMessages::kMissingInput}
                                 << QStringLiteral("F_JIKEN_NEN");
        // A year of 0 counts as no year at all.
        QTest::newRow("year 0") << QStringList{"東京", "本庁", "令和", "0", "（ケ）", "1"} << QStringList{CaseMessages::kMissingInput}
                                << QStringLiteral("F_JIKEN_NEN");
    }
    void keyChecksWarnInFieldOrder() {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, warnings);
        QFETCH(QString, atFault);
        frmDlgJiken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder));
        show(dialog);
        // The sixth Enter wraps the focus to the court, so in the rows with a fault further on,
        // the focus checked below can only have been moved there by the dialog.
        typeCase(typed);
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        // Comparing whole lists checks the number and the order of the warnings as well as their
        // texts.
        QCOMPARE(texts(), warnings);
        for (const ShownMessage &message : messages) QCOMPARE(message.icon, QMessageBox::Warning);
        QVERIFY(dialog.isVisible());
        QCOMPARE(focusedName(), atFault);
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), QList<QStringList>{{"0"}});
    }

    void anExistingKeyIsAskedAbout_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("open");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<QStringList>>("cases");     // F_CODE, F_JIKEN_NO, F_HYOKA_YYYYMMDD
        QTest::addColumn<QList<QStringList>>("children");  // F_LINK_CODE of T_BUKKEN
        // Cancel leaves the dialog open with result 0, and both cases keep their rows in the
        // tables below.
        QTest::newRow("cancel keeps everything")
            << int(QMessageBox::Cancel) << true << 0 << QList<QStringList>{{"3", "300", "2021/04/05"}, {"5", "100", "2021/04/05"}}
            << QList<QStringList>{{"3"}, {"5"}};
        // Case 5 goes first, with its child rows, and the new case then takes the code after the
        // highest one left: 3 + 1 = 4. It has no children, yet it carries the valuation date
        // 2021/04/05, which is not typed in this test.
        QTest::newRow("OK replaces the whole case")
            << int(QMessageBox::Ok) << false << 4 << QList<QStringList>{{"3", "300", "2021/04/05"}, {"4", "100", "2021/04/05"}}
            << QList<QStringList>{{"3"}};
    }
    void anExistingKeyIsAskedAbout() {
        QFETCH(int, answer);
        QFETCH(bool, open);
        QFETCH(int, result);
        QFETCH(QList<QStringList>, cases);
        QFETCH(QList<QStringList>, children);
        // The helper gives both cases the same branch, era, year and symbol, so the number alone
        // tells them apart. The key typed below, with number 100, is that of case 5.
        QVERIFY(data->addCaseWithChildren(3, QStringLiteral("東京地方裁判所"), QStringLiteral("300")));
        QVERIFY(data->addCaseWithChildren(5, QStringLiteral("東京地方裁判所"), QStringLiteral("100")));
        // QFETCH declares a local named answer that hides the member; without this-> the
        // interceptor would never see the value.
        this->answer = QMessageBox::StandardButton(answer);

        frmDlgJiken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder));
        show(dialog);
        typeCase({"東京地方裁判所", "本庁", "令和", "5", "（ケ）", "100"});
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.first().icon, QMessageBox::Question);
        QCOMPARE(messages.first().text, CaseMessages::kExistsCreateNew);
        QCOMPARE(dialog.isVisible(), open);
        QCOMPARE(dialog.Result(), result);
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_JIKEN_NO, F_HYOKA_YYYYMMDD FROM T_JIKEN ORDER BY F_CODE")), cases);
        // The helper put one row per case into each of these tables, linked by the case code, so
        // one expected list serves them all. A table added to the helper has to be added here too.
        for (const char *table : {"T_BAIKYAKU", "T_HYOJUN", "T_BUKKEN", "T_KOBETU", "T_KENTIKU", "T_SHUEKI", "T_SIKITI"})
            QCOMPARE(data->rows(QStringLiteral("SELECT F_LINK_CODE FROM %1 ORDER BY 1").arg(QString::fromLatin1(table))), children);
    }

    // The search for an existing key has to leave out the record being renamed. Otherwise
    // confirming a dialog without a change would be refused as a duplicate of itself.
    void renameIsRefusedOntoAnotherCaseAndAcceptedOntoItsOwn() {
        QVERIFY(data->addCaseWithChildren(1, QStringLiteral("東京地方裁判所"), QStringLiteral("100")));
        QVERIFY(data->addCaseWithChildren(2, QStringLiteral("東京地方裁判所"), QStringLiteral("200")));
        // All columns are taken, so a change to any of them, not just to the key, shows up in the
        // comparisons below.
        const QList<QStringList> before = data->rows(QStringLiteral("SELECT * FROM T_JIKEN ORDER BY F_CODE"));
        frmDlgJiken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::Rename, data->folder, 2));
        show(dialog);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("名前の変更"));
        QCOMPARE(button(dialog, "cmdOK")->text(), QStringLiteral("名前の変更(&R)"));
        // In rename mode PrepareForm fills the fields from the record whose code it is given, here
        // case 2.
        QCOMPARE(field(dialog, "F_JIKEN_NO")->text(), QStringLiteral("200"));
        QCOMPARE(field(dialog, "F_JIKEN_NEN")->text(), QStringLiteral("5"));

        field(dialog, "F_JIKEN_NO")->setFocus();
        // Without the selection the new digits could be added to the old ones, giving 200100
        // instead of 100.
        field(dialog, "F_JIKEN_NO")->selectAll();
        TypeText(focused(), QStringLiteral("100"));
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        // Unlike a new case, a rename offers no replacement: the user gets a refusal and the
        // dialog stays open for another try.
        QCOMPARE(texts(), QStringList{CaseMessages::kExistsCannotChange});
        QVERIFY(dialog.isVisible());
        QCOMPARE(data->rows(QStringLiteral("SELECT * FROM T_JIKEN ORDER BY F_CODE")), before);

        // Second try in the same dialog: back to its own number, which must now be accepted.
        field(dialog, "F_JIKEN_NO")->setFocus();
        field(dialog, "F_JIKEN_NO")->selectAll();
        TypeText(focused(), QStringLiteral("200"));
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 2);
        QCOMPARE(data->rows(QStringLiteral("SELECT * FROM T_JIKEN ORDER BY F_CODE")), before);
        // Still the one message of the first try, as messages is not cleared in between; the
        // second try was silent.
        QCOMPARE(messages.size(), 1);
    }

    // An apostrophe ends a text literal in SQL, so a court name pasted into a statement would
    // break it. The first round tests this for the insert, the second for the search that must
    // find the same case again.
    void aCourtWithAnApostropheIsWrittenAndFoundAgain() {
        const QString court = QStringLiteral("O'Neil 地方裁判所");
        for (int attempt = 0; attempt < 2; ++attempt) {
            // The first round raises no question, so this answer matters only in the second, where
            // Cancel keeps the stored case and gives result 0.
            answer = QMessageBox::Cancel;
            frmDlgJiken dialog;
            QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder));
            show(dialog);
            typeCase({court, "本庁", "令和", "5", "（ケ）", "1"});
            QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
            QCOMPARE(dialog.Result(), attempt == 0 ? 1 : 0);
        }
        QCOMPARE(texts(), QStringList{CaseMessages::kExistsCreateNew});  // the second time only
        QCOMPARE(data->rows(QStringLiteral("SELECT F_SAIBAN FROM T_JIKEN")), QList<QStringList>{{court}});
    }

    void theEraListOffersTheMasterAndADoubleClickFillsTheField() {
        frmDlgJiken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder));
        show(dialog);
        QListWidget *list = dialog.DropDown()->List();
        QVERIFY(!list->isVisible());  // the court master is empty
        // Enter on the empty court and then on the empty branch; neither needs a text to be left.
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("F_JIKEN_NENGO"));
        // The list may appear only after the event loop has run, so the check is repeated until it
        // holds or times out.
        QTRY_VERIFY(list->isVisible());
        QStringList items;
        for (int i = 0; i < list->count(); ++i) items.append(list->item(i)->text());
        QCOMPARE(items, (QStringList{"令和", "平成", "昭和"}));
        QVERIFY(besideTheField(list, field(dialog, "F_JIKEN_NENGO")));

        // The rectangle is in the coordinates of the list's viewport, so the clicks must go to the
        // viewport and not to the list.
        const QRect second = list->visualItemRect(list->item(1));
        // A user's double-click: press and release, then the second press as a double-click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QCOMPARE(field(dialog, "F_JIKEN_NENGO")->text(), QStringLiteral("平成"));
        // The focus may move on only after the double-click has been handled, hence the repeated
        // check.
        QTRY_COMPARE(focusedName(), QStringLiteral("F_JIKEN_NEN"));
        QVERIFY(!list->isVisible());

        field(dialog, "F_JIKEN_NENGO")->setFocus();  // back to the field: shown with its entry chosen
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->currentItem()->text(), QStringLiteral("平成"));
        // From the second entry, 平成, Down leads to the third, 昭和. The focus stays in the field, so
        // the Enter below goes to the field and takes the entry from there.
        QTest::keyClick(focused(), Qt::Key_Down);  // the keyboard walks the list from the field
        QCOMPARE(focusedName(), QStringLiteral("F_JIKEN_NENGO"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(field(dialog, "F_JIKEN_NENGO")->text(), QStringLiteral("昭和"));
        QCOMPARE(focusedName(), QStringLiteral("F_JIKEN_NEN"));
        QVERIFY(!list->isVisible());
    }

    // Each of these fields sits in the last line of a small dialog, just above its buttons.
    void theListLeavesTheDialogsButtonsFree_data() {
        QTest::addColumn<QString>("dialogName");
        QTest::addColumn<QString>("fieldName");
        QTest::addColumn<QString>("master");
        QTest::newRow("sale group") << "frmDlgBaikyaku" << "F_GROUP" << "売却グループ";
        QTest::newRow("property number") << "frmDlgBukken" << "F_BUKKEN_NO" << "物件番号";
    }
    // A list laid over the buttons would keep the user from clicking them. Both dialogs are run
    // through the same steps, from the shared base class on.
    void theListLeavesTheDialogsButtonsFree() {
        QFETCH(QString, dialogName);
        QFETCH(QString, fieldName);
        QFETCH(QString, master);
        DatabasePtr db;
        QVERIFY(OpenDatabaseByKind(db, data->folder, DatabaseKind::kMaster, false));
        // An empty master shows no list, so entries are needed before there is a position to
        // check.
        for (const char *entry : {"1", "2", "3"}) QVERIFY(MstInfo().AddMst(db.get(), master, 0, QString::fromLatin1(entry)));
        // Closed before the dialog is made, so that it finds the database free.
        CloseDatabase(db, false);
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN) VALUES (7, '東京')")));
        // Sale group 4 of case 7 gives the property dialog a group to offer.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (4, 7, '1')")));
        // The owner has the base type because the steps below are common. PrepareForm takes
        // different arguments in each class, so it is called through a pointer of the exact type.
        std::unique_ptr<NewRecordDialog> dialog;
        if (dialogName == QLatin1String("frmDlgBaikyaku")) {
            auto *baikyaku = new frmDlgBaikyaku;
            // Ownership passes before the check that follows: QVERIFY returns from the test on
            // failure, and the dialog would otherwise leak.
            dialog.reset(baikyaku);
            QVERIFY(baikyaku->PrepareForm(DialogMode::New, data->folder, 7));
        } else {
            auto *bukken = new frmDlgBukken;
            dialog.reset(bukken);
            // The arguments after the folder are the case, the property, 0 as there is none yet,
            // and the kind of the calling screen.
            QVERIFY(bukken->PrepareForm(DialogMode::New, data->folder, 7, 0, 2));
        }
        show(*dialog);
        QLineEdit *entered = field(*dialog, qPrintable(fieldName));
        entered->setFocus();
        QListWidget *list = dialog->DropDown()->List();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(besideTheField(list, entered));
        for (const char *name : {"cmdOK", "cmdCancel"}) {
            const QPushButton *shown = button(*dialog, name);
            // The button's position is relative to its parent, so it is mapped to the screen,
            // where the list's geometry is measured. On failure the message names the button that
            // was covered.
            QVERIFY2(!list->geometry().intersects(QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size())), name);
        }
    }

    void aListClosedWithoutAPickLeavesTheFieldAndTheDialog_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << "Escape";
        QTest::newRow("click on a caption") << "caption";
        QTest::newRow("click beside the fields") << "dialog";
    }
    // Walking to an entry is not choosing it. However the list is closed, the field must stay
    // empty and keep the focus, and the dialog must stay open.
    void aListClosedWithoutAPickLeavesTheFieldAndTheDialog() {
        QFETCH(QString, how);
        frmDlgJiken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder));
        show(dialog);
        QLineEdit *era = field(dialog, "F_JIKEN_NENGO");
        era->setFocus();
        QListWidget *list = dialog.DropDown()->List();
        QTRY_VERIFY(list->isVisible());
        QTest::keyClick(era, Qt::Key_Down);  // an entry walked to, not taken
        QCOMPARE(list->currentItem()->text(), QStringLiteral("令和"));
        if (how == QLatin1String("Escape")) {
            QTest::keyClick(era, Qt::Key_Escape);
        } else if (how == QLatin1String("caption")) {
            // Captions are found by their text; the pointer stays null if none matches, which the
            // check after the loop reports.
            QLabel *caption = nullptr;
            for (QLabel *shown : dialog.findChildren<QLabel *>())
                if (shown->text() == QStringLiteral("事件番号：")) caption = shown;
            QVERIFY(caption);
            QTest::mouseClick(caption, Qt::LeftButton);
        } else {
            // A point close to the dialog's top left corner, away from the fields and captions.
            QTest::mouseClick(&dialog, Qt::LeftButton, {}, QPoint(3, 3));
        }
        QVERIFY(!list->isVisible());
        QVERIFY(dialog.isVisible());
        QCOMPARE(focused(), era);
        // With the list closed, Enter must not take 令和, the entry walked to before.
        QTest::keyClick(era, Qt::Key_Return);  // Enter moves on with nothing taken
        QCOMPARE(era->text(), QString());
        QCOMPARE(focusedName(), QStringLiteral("F_JIKEN_NEN"));
        // The second Escape in the "Escape" row: the first closed only the list, this one closes
        // the dialog with result 0.
        QTest::keyClick(focused(), Qt::Key_Escape);  // without a list, Escape is the dialog's
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.Result(), 0);
    }

    void showFormRunsModallyAndGivesTheCode() {
        frmDlgJiken dialog;
        // ShowForm does not return until the dialog is closed, so the typing is queued beforehand
        // and runs inside the dialog's own event loop. A failed check in here leaves only the
        // lambda, not the test.
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            typeCase({"大阪地方裁判所", "本庁", "平成", "30", "（ヌ）", "7"});
            QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        });
        // The return value is the code of the new case, the same number Result gives after
        // PrepareForm.
        QCOMPARE(dialog.ShowForm(DialogMode::New, data->folder), 1);
        QTimer::singleShot(0, &dialog, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(focused(), Qt::Key_Escape);
        });
        // The same dialog object is used again, now to rename case 1; Escape gives 0 and leaves
        // the row alone.
        QCOMPARE(dialog.ShowForm(DialogMode::Rename, data->folder, 1), 0);
        // Heisei 30 is 1988 + 30 = 2018.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_JIKEN_YYYY FROM T_JIKEN")), (QList<QStringList>{{"1", "2018"}}));
    }

    void aNewSaleGroupTakesTheValuationDateOfItsCase() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, "
                                          "F_HYOKA_HI, F_HYOKA_YYYYMMDD) VALUES (7, '東京', '平成', 30, 12, 1, '2018/12/01')")));
        frmDlgBaikyaku dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder, 7));
        show(dialog);
        QCOMPARE(focusedName(), QStringLiteral("F_GROUP"));
        TypeText(focused(), QStringLiteral("1"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.Result(), 1);
        // Only the group name was typed. The five date columns must equal those of case 7, both as
        // era parts and as the combined text.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_LINK_CODE, F_GROUP, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, "
                                           "F_HYOKA_YYYYMMDD FROM T_BAIKYAKU")),
                 (QList<QStringList>{{"7", "1", "平成", "30", "12", "1", "2018/12/01"}}));
    }

    void aSaleGroupIsNotRenamedOntoAnotherGroupsName() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (1, 7, '1'), (2, 7, '2')")));
        frmDlgBaikyaku dialog;
        // Case 7, sale group 2: the case sets where names must differ, the last argument which
        // group is renamed.
        QVERIFY(dialog.PrepareForm(DialogMode::Rename, data->folder, 7, 2));
        show(dialog);
        QCOMPARE(field(dialog, "F_GROUP")->text(), QStringLiteral("2"));
        TypeText(focused(), QStringLiteral("1"));  // the text is selected: typing replaces it
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(texts(), QStringList{CaseMessages::kExistsCannotChange});
        QVERIFY(dialog.isVisible());
        // Space presses the button from the keyboard, so Cancel is tried without the mouse.
        QTest::keyClick(button(dialog, "cmdCancel"), Qt::Key_Space);
        QCOMPARE(dialog.Result(), 0);
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_GROUP FROM T_BAIKYAKU ORDER BY F_CODE")),
                 (QList<QStringList>{{"1", "1"}, {"2", "2"}}));
    }

    void aPropertyNeedsASaleGroup() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN) VALUES (7, '東京')")));
        frmDlgBukken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder, 7, 0, 2));
        show(dialog);
        // Case 7 has no sale group, so there is nothing to choose; the property number alone must
        // not be enough to save.
        QCOMPARE(combo(dialog, "F_GROUP_CODE")->count(), 0);
        field(dialog, "F_BUKKEN_NO")->setFocus();
        TypeText(focused(), QStringLiteral("1"));
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(texts(), QStringList{CaseMessages::kMissingInput});
        QVERIFY(dialog.isVisible());
        QCOMPARE(focusedName(), QStringLiteral("F_GROUP_CODE"));
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN")), QList<QStringList>{{"0"}});
    }

    void aPropertyIsTypedIntoItsTable_data() {
        QTest::addColumn<int>("callerKind");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QString>("preselected");
        QTest::addColumn<int>("downs");  // presses of Down in the kind list
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("kind");
        // One Down moves from the preselected 2-土地 to 10-件外敷地, and the number before the hyphen is
        // what is stored: 10.
        QTest::newRow("land screen") << 2 << QStringList{"2-土地", "10-件外敷地", "12-マンション敷地"} << "2-土地" << 1
                                     << "T_BUKKEN" << "10";
        // The calling screen's own kind is preselected even where it is last in the list: 5 picks
        // the third entry.
        QTest::newRow("condominium screen") << 5 << QStringList{"3-建物", "4-附属建物", "5-マンション"} << "5-マンション" << 0
                                            << "T_BUKKEN" << "5";
        QTest::newRow("common-use screen") << 14 << QStringList{"14-工場供用物件"} << "14-工場供用物件" << 0 << "T_BUKKEN"
                                           << "14";
        // The income kind is the one that goes to a table of its own.
        QTest::newRow("income screen") << 6 << QStringList{"6-収益"} << "6-収益" << 0 << "T_SHUEKI" << "6";
    }
    void aPropertyIsTypedIntoItsTable() {
        QFETCH(int, callerKind);
        QFETCH(QStringList, kinds);
        QFETCH(QString, preselected);
        QFETCH(int, downs);
        QFETCH(QString, table);
        QFETCH(QString, kind);
        // Names and codes run in opposite order, so the list "1", "2" proves sorting by name. The
        // third group belongs to case 8 and must not be offered.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (4, 7, '2'), (9, 7, '1'), "
                                          "(5, 8, '0')")));
        frmDlgBukken dialog;
        QVERIFY(dialog.PrepareForm(DialogMode::New, data->folder, 7, 0, callerKind));
        show(dialog);
        QComboBox *groups = combo(dialog, "F_GROUP_CODE");
        QCOMPARE(items(groups), (QStringList{"1", "2"}));
        QCOMPARE(items(combo(dialog, "F_BUKKEN_TYPE")), kinds);
        QCOMPARE(combo(dialog, "F_BUKKEN_TYPE")->currentText(), preselected);

        QCOMPARE(focusedName(), QStringLiteral("F_GROUP_CODE"));
        QTest::keyClick(focused(), Qt::Key_Down);  // the second sale group, "2"
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("F_BUKKEN_NO"));
        TypeText(focused(), QStringLiteral("3"));
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("F_BUKKEN_TYPE"));  // the hidden branch number is passed over
        for (int i = 0; i < downs; ++i) QTest::keyClick(focused(), Qt::Key_Down);
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.Result(), 1);
        // The second entry, named "2", is stored by its code 4, not by its name or position. The
        // branch number was never shown and becomes 0.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE FROM %1")
                                .arg(table)),
                 (QList<QStringList>{{"1", "7", "4", "3", "0", kind}}));
        QVERIFY(messages.isEmpty());
    }

    void renamingAPropertyShowsItsKeyAndKeepsItsCode() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (4, 7, '1'), (9, 7, '2')")));
        // The branch number 3 is hidden in the dialog and F_TATE_YOTO is not part of the key; both
        // are there to show that a rename leaves them as they were.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, "
                                          "F_BUKKEN_TYPE, F_TATE_YOTO) VALUES (12, 7, 9, '5', 3, 4, '車庫')")));
        frmDlgBukken dialog;
        // The caller's kind is 3 but the property's is 4, and in rename mode the stored one must
        // be selected.
        QVERIFY(dialog.PrepareForm(DialogMode::Rename, data->folder, 7, 12, 3));
        show(dialog);
        QCOMPARE(combo(dialog, "F_GROUP_CODE")->currentText(), QStringLiteral("2"));
        QCOMPARE(field(dialog, "F_BUKKEN_NO")->text(), QStringLiteral("5"));
        QCOMPARE(combo(dialog, "F_BUKKEN_TYPE")->currentText(), QStringLiteral("4-附属建物"));
        QVERIFY(!field(dialog, "F_EDA_NO")->isVisible());
        QTest::keyClick(focused(), Qt::Key_Up);  // sale group "1"
        QTest::keyClick(focused(), Qt::Key_Return);
        TypeText(focused(), QStringLiteral("5-2"));
        QTest::mouseClick(button(dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(dialog.Result(), 12);
        // The group changes from 9 to 4 and the number from 5 to 5-2; the code and the other
        // columns stay.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE, F_TATE_YOTO "
                                           "FROM T_BUKKEN")),
                 (QList<QStringList>{{"12", "4", "5-2", "3", "4", "車庫"}}));
    }

private:
    // Shows the dialog without blocking, so the test goes on typing. Being exposed is not enough:
    // without an active window no widget has the focus and key clicks would have no target.
    void show(QDialog &dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // The list touches the field, above or below it.
    static bool besideTheField(const QWidget *list, const QWidget *field) {
        // QRect::bottom is the last row inside the rectangle, so a touching neighbour starts one
        // further down. A field with top 100 and height 20 has bottom 119, and a list right below
        // it has top 120.
        const QRect place(field->mapToGlobal(QPoint(0, 0)), field->size());
        const QRect shown = list->geometry();
        return !shown.intersects(place) && (shown.top() == place.bottom() + 1 || shown.bottom() + 1 == place.top());
    }
    // The six case fields in focus order, each followed by Enter; empty texts are passed over.
    void typeCase(const QStringList &typed) {
        // Expects the focus in the first field. Enter is pressed on empty texts too, otherwise the
        // texts after them would land one field too early.
        for (const QString &text : typed) {
            if (!text.isEmpty()) TypeText(focused(), text);
            QTest::keyClick(focused(), Qt::Key_Return);
        }
    }
    // Matches the class as well as the object name, and gives null if there is no such child.
    static QPushButton *button(QWidget &dialog, const char *name) {
        return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
    }
    static QLineEdit *field(QWidget &dialog, const char *name) { return dialog.findChild<QLineEdit *>(QString::fromLatin1(name)); }
    static QComboBox *combo(QWidget &dialog, const char *name) { return dialog.findChild<QComboBox *>(QString::fromLatin1(name)); }
    static QStringList items(QComboBox *list) {
        QStringList result;
        for (int i = 0; i < list->count(); ++i) result.append(list->itemText(i));
        return result;
    }
    // The texts alone, in the order shown, to compare with a plain list; icons are checked
    // separately where they matter.
    QStringList texts() const {
        QStringList result;
        for (const ShownMessage &message : messages) result.append(message.text);
        return result;
    }

    // A member because the directory is deleted with the object, and the redirected settings are
    // needed until the last test is over.
    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    QList<ShownMessage> messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(NewRecordDialogsTest)
#include "NewRecordDialogs_test.moc"

/*
 * Drives the entry screens of a case with clicks and keys in a shown main window, and checks both
 * what the fields show and what the case database then holds. Each test gets a new case folder
 * with two cases and a new main window, and adds by SQL the sale groups and properties it needs
 * before it opens a screen. Message boxes are answered from one shared member and their texts
 * collected in another. The handler of a modal dialog must be armed before the click or command
 * that opens the dialog.
 */
#include "cases/ui/CaseUiFolder.h"

#include "analysis/ui/frmDlgListBkn.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "cases/ui/frmDlgBaikyaku.h"
#include "cases/ui/frmDlgBukken.h"
#include "cases/ui/frmH00.h"
#include "entry/ui/EntryFieldHelp.h"
#include "entry/ui/EntryGridView.h"
#include "entry/ui/frmDlgDcf.h"
#include "entry/ui/EntryNavigationBar.h"
#include "entry/ui/EntryPageView.h"
#include "entry/ui/EntryScreen.h"
#include "entry/ui/OpenEntryScreen.h"
#include "entry/ui/frmDlgKobetu.h"
#include "foundation/clsOption.h"
#include "grid/ui/SpreadView.h"
#include "masters/ui/frmListBox.h"
#include "masters/ui/frmMst.h"
#include "support/MainMenuClicks.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

#include <functional>
#include <map>

class EntryScreensTest : public QObject {
    Q_OBJECT

private slots:
    // Passes the addresses of messages and answer, so a test changes the reply to later message
    // boxes just by setting answer.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        // Case 1 has a full valuation date, 令和6年4月5日, with its Western form 2024/04/05 beside it
        // (令和1 is 2019, so year 6 is 2019 + 5). Tests that type another date compare against this
        // one.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                                          "F_JIKEN_NO, F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD) "
                                          "VALUES (?,?,'本庁','令和',5,'（ケ）',?,'令和',6,4,5,'2024/04/05')"),
                           {1, QStringLiteral("東京地方裁判所"), QStringLiteral("101")}));
        // Case 2 has no valuation date; it is there for the tests that open screens of two cases
        // at once.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_JIKEN_NO) VALUES (2, '横浜地方裁判所', '202')")));
        // Messages and answer outlive a single test, so both are set back here; several tests
        // leave answer at Ok or Cancel.
        messages.clear();
        answer = QMessageBox::Yes;
        window = std::make_unique<frmMain>();
        window->show();
        // Key presses and focus checks work only in an active window, so no test starts before
        // this one is.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window goes first, because the screens inside it still work on the files of the case
        // folder.
        window.reset();
        data.reset();
    }

    // The whole way of a new case: from the case list to its sale group, to the land and back,
    // closed, reopened, every value where it belongs.
    void aCaseIsEnteredFromTheCaseListAndEveryValueIsStored() {
        // Gives the master database one entry with code 1. Typing that code into F_YOTO_TIIKI_CODE
        // further down must bring its name into F_YOTO_TIIKI. The third argument sends the
        // statement to QvMST.mdb instead of the case database.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_YOTO_TIIKI (F_KBN, F_ROW, F_COL1, F_COL2) VALUES (0, 1, '1', ?)"),
                           {QStringLiteral("第一種住居地域")}, Folders().mstFolder + QStringLiteral("QvMST.mdb")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        // The list selects the first case by itself, so the panels act on case 1 without a click
        // on a row.
        QCOMPARE(list->SelectedCode(), 1);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_0")), Qt::LeftButton);
        EntryScreen *groups = screen("frmH10");
        QVERIFY(groups);
        QCOMPARE(label(groups, "lblCount"), QStringLiteral("0件"));
        // A case without sale groups opens the screen with its record page hidden.
        QCOMPARE(recordShown(groups), false);

        // Armed before the command, because triggering it comes back only once the modal dialog
        // has been closed.
        whenDialogOpens<frmDlgBaikyaku>([](QWidget *dialog) {
            auto *group = dialog->findChild<QLineEdit *>(QStringLiteral("F_GROUP"));
            group->setFocus();
            TypeText(group, QStringLiteral("1"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        command(groups, "ID_新規作成");
        QCOMPARE(label(groups, "lblCount"), QStringLiteral("1件"));
        QVERIFY(recordShown(groups));
        // The code the new group was given, kept to check that the land is put under it and that
        // coming back shows the same record.
        const qint32 group = groups->Model().ShownCode();
        QVERIFY(group != 0);

        // Walking the fields with Enter: each value typed lands in the next field in order.
        typeAndEnter(groups, "F_OAZA", QStringLiteral("西新宿二丁目"));
        // Enter alone moved the focus on, so the next value lands in the right field only if the
        // order is kept.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("F_TIBAN"));
        typeAndEnter(groups, "F_TIBAN", QStringLiteral("8番1"));
        typeAndEnter(groups, "F_BKN_SHURUI", QStringLiteral("土地建物"));
        typeAndEnter(groups, "F_IKKATU_KAKAKU", QStringLiteral("25800000"));
        // The case says day 5, so day 6 makes the two dates differ. That raises the question
        // counted below, which the default answer Yes accepts.
        typeAndEnter(groups, "F_HYOKA_HI", QStringLiteral("6"));
        QCOMPARE(label(groups, "lblHyokaDate"), QStringLiteral("令和 6年 4月 6日"));
        typeAndEnter(groups, "F_TANTO_NAME", QStringLiteral("山田"));

        frmH00 *again = openCaseList();
        QTest::mouseClick(again->findChild<QLabel *>(QStringLiteral("Panel_13")), Qt::LeftButton);
        EntryScreen *land = screen("frmH30");
        QVERIFY(land);
        whenDialogOpens<frmDlgBukken>([](QWidget *dialog) {
            auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("F_BUKKEN_NO"));
            number->setFocus();
            TypeText(number, QStringLiteral("1"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        command(land, "ID_新規作成");
        const qint32 property = land->Model().ShownCode();
        QVERIFY(property != 0);
        // The land went under the sale group entered before, although nothing in its dialog named
        // a group.
        QCOMPARE(land->Model().GroupCode(), group);
        typeAndEnter(land, "F_HYOJUN_KAKAKU", QStringLiteral("185000"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("F_KOBETU_RITU"));
        typeAndEnter(land, "F_KOBETU_RITU", QStringLiteral("0.95"));
        typeAndEnter(land, "F_TISEKI_CALC", QStringLiteral("123.45"));
        typeAndEnter(land, "F_YOTO_TIIKI_CODE", QStringLiteral("1"));

        // Over to the sale group and back through the navigation bar.
        QTest::mouseClick(land->NavigationBar()->Panel(0), Qt::LeftButton);
        // The same object as before: the navigation bar returns to the open screen and doesn't
        // make a second one for the case.
        QCOMPARE(screen("frmH10"), groups);
        QCOMPARE(groups->Model().ShownCode(), group);
        // Panel 1 leads to the land screen and is enabled now that the group has a land; panel 2
        // leads to the building screen and stays disabled, as there is no building.
        QVERIFY(groups->NavigationBar()->IsPanelEnabled(1));
        QVERIFY(!groups->NavigationBar()->IsPanelEnabled(2));
        QTest::mouseClick(groups->NavigationBar()->Panel(1), Qt::LeftButton);
        QCOMPARE(land->Model().ShownCode(), property);
        // Asked exactly once, although the sale-group screen was left twice after the date had
        // been typed: with the answer Yes the two dates agree again.
        QCOMPARE(messages.count(QStringLiteral("事件の評価日と違います。事件の評価日を入力した評価日に更新しますか？")), 1);

        // With every form closed, the queries below see only what was really stored, and the
        // reopened screen has to read it back.
        window->CloseFormAll();
        QVERIFY(!FindOpenForm(QStringLiteral("frmH30")));
        // F_HYOKA_YYYYMMDD was never typed: the save worked out 2024/04/06 from the era, year,
        // month and day. The price reads back as 25800000.0 because its column holds fractional
        // numbers.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_LINK_CODE, F_GROUP, F_OAZA, F_TIBAN, F_BKN_SHURUI, F_IKKATU_KAKAKU, F_HYOKA_HI, "
                                           "F_HYOKA_YYYYMMDD, F_TANTO_NAME FROM T_BAIKYAKU")),
                 (QList<QStringList>{{"1", "1", "西新宿二丁目", "8番1", "土地建物", "25800000.0", "6", "2024/04/06", "山田"}}));
        // The answer Yes carried the new day and its Western date over to the case itself.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_HYOKA_HI, F_HYOKA_YYYYMMDD FROM T_JIKEN WHERE F_CODE=1")),
                 (QList<QStringList>{{"6", "2024/04/06"}}));
        // The last column was filled from the master entry of code 1, and the group code is the
        // one the new group was given.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_HYOJUN_KAKAKU, F_KOBETU_RITU, "
                                           "F_TISEKI_CALC, F_YOTO_TIIKI_CODE, F_YOTO_TIIKI FROM T_BUKKEN")),
                 (QList<QStringList>{{"1", QString::number(group), "1", "185000.0", "0.95", "123.45", "1", "第一種住居地域"}}));

        // The last argument 0 names no record, so the screen chooses one itself; the case has a
        // single land, so it must be that one.
        EntryScreen *reopened = OpenEntryScreen(QStringLiteral("frmH30"), data->folder, 1, 0);
        QVERIFY(reopened);
        QCOMPARE(reopened->Model().ShownCode(), property);
        QCOMPARE(number(reopened, "F_TISEKI_CALC")->value(), 123.45);
        // The heading joins F_OAZA and F_TIBAN, which were typed on the sale-group screen, so the
        // land screen reads them from its group.
        QCOMPARE(label(reopened, "lblShozai"), QStringLiteral("西新宿二丁目8番1"));
    }

    void panelsOfWhatTheGroupLacksAreDisabledAndClickingThemDoesNothing() {
        // Group 5 gets a single property of type 3, a building, and no land.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, '1', 3)")));
        EntryScreen *groups = OpenEntryScreen(0, data->folder, 1, 5);
        QVERIFY(groups);
        // By index: 0 is the sale group, 2 the building, 5 the rents of a building and 7 the sale
        // result, the ones a group with only a building can open. Land (1), ground rent (4) and
        // the coefficients (6) are among those left disabled.
        const QList<bool> expected{true, false, true, false, false, true, false, true, false};
        for (int index = 0; index < expected.size(); ++index)
            QCOMPARE(groups->NavigationBar()->IsPanelEnabled(index), expected.at(index));
        QTest::mouseClick(groups->NavigationBar()->Panel(1), Qt::LeftButton);
        // A click on a disabled panel must not open the form hidden behind it, not even an empty
        // one.
        QVERIFY(!FindOpenForm(QStringLiteral("frmH30")));
        QTest::mouseClick(groups->NavigationBar()->Panel(7), Qt::LeftButton);
        EntryScreen *results = screen("frmH20");
        QVERIFY(results);
        // The result screen shows the sale group's own row, so its code is the group's 5 and not
        // the property's 7.
        QCOMPARE(results->Model().ShownCode(), 5);
    }

    // From the case list's ground-rent panel: the figures fill in as the numbers are typed, and what
    // shows is what is stored; the land screen and back through the navigation bar.
    void groundRentFiguresFillInAsTheyAreTypedAndAreStored() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        // The stored 50000 is there before the screen opens, so the monthly figure must be worked
        // out on loading and not only on typing.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE, "
                                          "F_TOSHO_TIDAI_TANKA) VALUES (7, 1, 5, '1', 2, 50000)")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_16")), Qt::LeftButton);
        EntryScreen *rent = screen("frmH31");
        QVERIFY(rent);
        QCOMPARE(rent->Model().ShownCode(), 7);
        // 50000 / 12 = 4166.67, rounded to 4167.
        QCOMPARE(number(rent, "txtToshoTidaiTuki")->value(), 4167.0);
        // The row has no value for this choice yet, and the first button stands for it.
        QVERIFY(rent->findChild<QRadioButton *>(QStringLiteral("F_TINRYO_CHK_0"))->isChecked());

        typeAndEnter(rent, "F_HYOJUN_KAKAKU_TIDAI", QStringLiteral("100000"));
        // The ratio and the area haven't been typed yet and don't bring the product down to 0: the
        // result is the unit price itself.
        QCOMPARE(number(rent, "F_SHAKUTI_KAKAKU")->value(), 100000.0);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("F_KOBETU_RITU_TIDAI"));
        typeAndEnter(rent, "F_KOBETU_RITU_TIDAI", QStringLiteral("0.9"));
        typeAndEnter(rent, "F_SHAKUTI_MEN", QStringLiteral("200"));
        // 100000 × 0.9 × 200 = 18,000,000, updated as each of the three is entered.
        QCOMPARE(number(rent, "F_SHAKUTI_KAKAKU")->value(), 18000000.0);
        QVERIFY2(QApplication::focusWidget() != number(rent, "F_SHAKUTI_KAKAKU"), "Enter passes the computed field by");
        typeAndEnter(rent, "F_TIDAI_NEN", QStringLiteral("540000"));
        // 540000 for the year / 12 = 45000 for the month.
        QCOMPARE(number(rent, "F_TUKI_NEN")->value(), 45000.0);
        // These two boxes repeat figures typed or worked out in other fields, and must follow them
        // without a save.
        QCOMPARE(number(rent, "txtTidaiNen4")->value(), 540000.0);
        QCOMPARE(number(rent, "txtShakutiKakaku4")->value(), 18000000.0);
        // 540000 / 18,000,000 = 0.03, shown as a percentage with one decimal.
        QCOMPARE(number(rent, "F_TIDAI_R")->text(), QStringLiteral("3.0"));
        typeAndEnter(rent, "F_KAITEI_KIN1", QStringLiteral("100000"));
        // 100000 / 12 = 8333.33, rounded to 8333.
        QCOMPARE(number(rent, "F_KAITEI_TANKA1")->value(), 8333.0);
        QTest::mouseClick(rent->findChild<QRadioButton *>(QStringLiteral("F_TINRYO_CHK_1")), Qt::LeftButton);
        command(rent, "ID_保存");
        // The worked-out figures are stored as they were shown. F_TOSHO_TIDAI_TANKA was not
        // touched and keeps its 50000, and F_KEIZOKU_KBN, never chosen, is stored as 0.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_TINRYO_CHK, F_KEIZOKU_KBN, F_SHAKUTI_KAKAKU, F_TUKI_NEN, F_TIDAI_R, "
                                           "F_KAITEI_TANKA1, F_TOSHO_TIDAI_TANKA FROM T_BUKKEN WHERE F_CODE=7")),
                 (QList<QStringList>{{"1", "0", "18000000.0", "45000.0", "3.0", "8333.0", "50000.0"}}));

        QTest::mouseClick(rent->NavigationBar()->Panel(1), Qt::LeftButton);
        EntryScreen *land = screen("frmH30");
        QVERIFY(land);
        // Land and ground rent are two views of the same T_BUKKEN row, so code 7 is shown on both.
        QCOMPARE(land->Model().ShownCode(), 7);
        QTest::mouseClick(land->NavigationBar()->Panel(4), Qt::LeftButton);
        // Back on the same screen object, with the price and the button as they were saved.
        QCOMPARE(screen("frmH31"), rent);
        QCOMPARE(number(rent, "F_SHAKUTI_KAKAKU")->value(), 18000000.0);
        QVERIFY(rent->findChild<QRadioButton *>(QStringLiteral("F_TINRYO_CHK_1"))->isChecked());
    }

    // Building rents typed with Enter from the case list's panel: the total and the yields follow,
    // "有り" is stored as 1, and the 賃料 panel of a building screen comes back to them.
    void buildingRentsFillInTheirYieldsAsTheyAreTyped() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        // Type 3 is a building, the kind the rent screen lists.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, '1', 3)")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_17")), Qt::LeftButton);
        EntryScreen *rents = screen("frmH71");
        QVERIFY(rents);
        QCOMPARE(rents->Model().ShownCode(), 7);
        typeAndEnter(rents, "F_NYUKYO_SHUEKI", QStringLiteral("6000000"));
        typeAndEnter(rents, "F_AKI_SHUEKI", QStringLiteral("1000000"));
        // 6,000,000 + 1,000,000.
        QCOMPARE(number(rents, "F_SO_SHUEKI")->value(), 7000000.0);
        // Without a price there is nothing to divide by, and the yield stays 0.
        QCOMPARE(number(rents, "F_ARA_R")->value(), 0.0);  // no price yet
        typeAndEnter(rents, "F_TOTI_KAKAKU", QStringLiteral("50000000"));
        typeAndEnter(rents, "F_TATE_KAKAKU", QStringLiteral("50000000"));
        // This yield takes only F_NYUKYO_SHUEKI: 6,000,000 / (50,000,000 + 50,000,000) = 6.0
        // percent.
        QCOMPARE(number(rents, "F_GENARA_R")->text(), QStringLiteral("6.0"));
        // This one takes the total: 7,000,000 / 100,000,000 = 7.0 percent.
        QCOMPARE(number(rents, "F_ARA_R")->text(), QStringLiteral("7.0"));
        QTest::mouseClick(rents->findChild<QRadioButton *>(QStringLiteral("F_TINRYO_CHK_1")), Qt::LeftButton);
        command(rents, "ID_保存");
        QCOMPARE(data->rows(QStringLiteral("SELECT F_TINRYO_CHK, F_SO_SHUEKI, F_GENARA_R, F_ARA_R FROM T_BUKKEN WHERE F_CODE=7")),
                 (QList<QStringList>{{"1", "7000000.0", "6.0", "7.0"}}));

        QTest::mouseClick(rents->NavigationBar()->Panel(2), Qt::LeftButton);
        EntryScreen *building = screen("frmH40");
        QVERIFY(building);
        // Panel 5 of the building screen leads to the rents of the same group and must find the
        // open screen again.
        QTest::mouseClick(building->NavigationBar()->Panel(5), Qt::LeftButton);
        QCOMPARE(screen("frmH71"), rents);
        QCOMPARE(number(rents, "F_ARA_R")->text(), QStringLiteral("7.0"));
    }

    // An income row made from the case list, valued by method ① and then by DCF with the yearly
    // net incomes typed in their dialog, closed, reopened with the same figures; the group counts
    // its income rows after the new one and after deleting it.
    void anIncomeRowIsValuedByCapitalisingThenByDiscounting() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_2")), Qt::LeftButton);
        EntryScreen *income = screen("frmH70");
        QVERIFY(income);
        whenDialogOpens<frmDlgBukken>([](QWidget *dialog) {
            auto *number = dialog->findChild<QLineEdit *>(QStringLiteral("F_BUKKEN_NO"));
            number->setFocus();
            TypeText(number, QStringLiteral("収1"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        command(income, "ID_新規作成");
        const qint32 code = income->Model().ShownCode();
        QVERIFY(code != 0);
        // The group's count is written when the row is made; no save command has been given yet.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_SHUEKI_COUNT FROM T_BAIKYAKU WHERE F_CODE=5")), (QList<QStringList>{{"1"}}));

        // ①: the net income is worked out, shown in red and passed by.
        QVERIFY(income->findChild<QRadioButton *>(QStringLiteral("F_HYOKA_KBN_0"))->isChecked());
        typeAndEnter(income, "F_SO_SHUEKI", QStringLiteral("10000000"));
        typeAndEnter(income, "F_HIYO_RITU", QStringLiteral("0.2"));
        // Once a cost ratio is given, the cost amount can't be entered, so Enter goes past it to
        // F_YATIN_RITU.
        QVERIFY(!number(income, "F_SO_HIYO")->isEnabled());
        QCOMPARE(QApplication::focusWidget(), number(income, "F_YATIN_RITU"));
        QVERIFY(number(income, "F_JUN_SHUEKI")->isReadOnly());
        // 10,000,000 × (1 - 0.2) = 8,000,000. The field is read-only here because the method works
        // it out.
        QCOMPARE(number(income, "F_JUN_SHUEKI")->text(), QStringLiteral("8,000,000"));
        typeAndEnter(income, "F_YATIN_RITU", QStringLiteral("1"));
        typeAndEnter(income, "F_RATE", QStringLiteral("5"));
        typeAndEnter(income, "F_SONOTA_RITU", QStringLiteral("1"));
        // 8,000,000 × 1 / 0.05 × 1 = 160,000,000; the rate is typed as a percentage, the other two
        // as factors.
        QCOMPARE(number(income, "F_SISAN_KAKAKU")->value(), 160000000.0);

        // ④ in the same place, the yearly net incomes summed in their dialog.
        QTest::mouseClick(income->findChild<QRadioButton *>(QStringLiteral("F_HYOKA_KBN_3")), Qt::LeftButton);
        // The method chosen decides which fields are seen: those of the first are hidden, not
        // emptied, as the stored row shows at the end.
        QVERIFY(!number(income, "F_SO_SHUEKI")->isVisible());
        QVERIFY(number(income, "F_TENBAI_NEN")->isVisible());
        typeAndEnter(income, "F_TENBAI_NEN", QStringLiteral("5"));
        typeAndEnter(income, "F_FUKURI_GENKA", QStringLiteral("6"));
        whenDialogOpens<frmDlgDcf>([](QWidget *shown) {
            auto *dialog = static_cast<frmDlgDcf *>(shown);
            // With 5 typed in F_TENBAI_NEN the dialog asks for the 4 years before it, one row
            // each.
            QCOMPARE(dialog->Grid()->rowCount(), 4);
            dialog->Grid()->setFocus();
            for (const char *income : {"1600000", "1650000", "1700000", "1750000"}) {
                // The first key opens the cell's editor; the rest go where the focus now is.
                for (const char *key = income; *key; ++key) QTest::keyClick(QApplication::focusWidget(), *key);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                // Lets the editor finish closing and the next row become active before the first
                // key of the next figure is sent.
                QCoreApplication::processEvents();
            }
            // The discount factor is rounded to five places first: 1 / 1.06^4 gives 0.79209, and
            // 1,750,000 × 0.79209 = 1,386,157.5, shown as 1,386,158. An unrounded factor would
            // give 1,386,164.
            QCOMPARE(dialog->Grid()->item(3, frmDlgDcf::kPresentValueCol)->text(), QStringLiteral("1,386,158"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QTest::mouseClick(income->findChild<QPushButton *>(QStringLiteral("cmdDCF")), Qt::LeftButton);
        // The sum of the four rounded present values: 1,509,440 + 1,468,500 + 1,427,354 +
        // 1,386,158 = 5,791,452. OK in the dialog writes it into the field.
        QCOMPARE(number(income, "F_JUNSHUEKI_GENKA_TTL")->value(), 5791452.0);
        typeAndEnter(income, "F_N_SHOMI_JUNSHUEKI", QStringLiteral("1650000"));
        typeAndEnter(income, "F_TR", QStringLiteral("5.5"));
        // 1,650,000 / 0.055 = 30,000,000.
        QCOMPARE(number(income, "F_FUKKI_KAKAKU")->value(), 30000000.0);
        // The resale value is discounted by the same four-year factor: 30,000,000 × 0.79209 =
        // 23,762,700, and 23,762,700 + 5,791,452 = 29,554,152.
        QCOMPARE(number(income, "txtDcfSisanKakaku")->value(), 29554152.0);
        command(income, "ID_保存");
        income->close();
        // F_HYOKA_KBN counts the methods from 0, so the fourth is 3. The gross and net income
        // typed under the first method are kept beside the new figures, and F_SHUEKI_KAKAKU is the
        // estimate to the thousand.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_HYOKA_KBN, F_SO_SHUEKI, F_JUN_SHUEKI, F_JUNSHUEKI_GENKA_TTL, F_SISAN_KAKAKU, "
                                           "F_SHUEKI_KAKAKU FROM T_SHUEKI")),
                 (QList<QStringList>{{"3.0", "10000000.0", "8000000.0", "5791452.0", "29554152.0", "29554000.0"}}));

        QTest::mouseClick(openCaseList()->findChild<QLabel *>(QStringLiteral("Panel_2")), Qt::LeftButton);
        EntryScreen *again = screen("frmH70");
        QVERIFY(again);
        QCOMPARE(again->Model().ShownCode(), code);
        QVERIFY(again->findChild<QRadioButton *>(QStringLiteral("F_HYOKA_KBN_3"))->isChecked());
        // Loading the row must also bring up the fields of its method, not those of the first one.
        QVERIFY(number(again, "F_TR")->isVisible());
        QCOMPARE(number(again, "txtDcfShuekiKakaku")->text(), QStringLiteral("29,554,000"));
        // The rounded factor used in the sums above is the one the screen shows.
        QCOMPARE(number(again, "F_FUKURI_SHUKA")->text(), QStringLiteral("0.79209"));
        // The question before a deletion is accepted with Ok; the Yes set for each test belongs to
        // the other kind of question.
        answer = QMessageBox::Ok;
        command(again, "ID_ﾃﾞｰﾀ削除");
        // Deleting lowers the group's count in the same step, before the screen is closed.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_SHUEKI_COUNT FROM T_BAIKYAKU WHERE F_CODE=5")), (QList<QStringList>{{"0"}}));
    }

    // A screen of another case is never reused: saving it would move its record.
    void aScreenIsReusedOnlyForTheSameFolderAndCase() {
        // Group 5 belongs to case 1 and group 6 to case 2, both in the same folder, so only the
        // case tells the two screens apart.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A'), (6, 2, 'B')")));
        EntryScreen *first = OpenEntryScreen(0, data->folder, 1, 5);
        EntryScreen *second = OpenEntryScreen(0, data->folder, 2, 6);
        QVERIFY(first && second && first != second);
        // With folder, case and record the same, the call returns the open screen.
        QCOMPARE(OpenEntryScreen(0, data->folder, 1, 5), first);
        window->CloseFormAll();
        // Closing saves what is shown. A screen taken over for the other case would show up here
        // as a changed F_LINK_CODE.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_LINK_CODE FROM T_BAIKYAKU ORDER BY F_CODE")),
                 (QList<QStringList>{{"5", "1"}, {"6", "2"}}));
    }

    // Alt with a tool's letter runs it on the screen that has the focus, and only there; the
    // main window's menus with the same letter do not take it.
    void altLettersOfTheToolsActOnTheActiveScreenOnly() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A'), (6, 2, 'B')")));
        EntryScreen *first = OpenEntryScreen(0, data->folder, 1, 5);
        EntryScreen *second = OpenEntryScreen(0, data->folder, 2, 6);
        QVERIFY(first && second && first != second);
        // Typed without Enter and without saving, so both screens hold a change that isn't stored
        // when the key comes.
        typeInto(first, "F_OAZA", QStringLiteral("一丁目"));
        typeInto(second, "F_OAZA", QStringLiteral("二丁目"));
        QWidget *field = second->Pages()->FieldWidget(QStringLiteral("F_OAZA"));
        QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
        // Only the second screen was saved: group 6 has its text, and group 5, typed but not
        // saved, still reads as empty.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, IFNULL(F_OAZA, '') FROM T_BAIKYAKU ORDER BY F_CODE")),
                 (QList<QStringList>{{"5", ""}, {"6", "二丁目"}}));
        // The letter ran the command and was not typed into the field as well.
        QCOMPARE(qobject_cast<QLineEdit *>(field)->text(), QStringLiteral("二丁目"));

        // Cancel keeps the record, so only the question itself is checked here.
        answer = QMessageBox::Cancel;
        QTest::keyClick(field, Qt::Key_D, Qt::AltModifier);
        // The whole list is compared, so a second question from the other screen would fail the
        // test.
        QCOMPARE(messages,
                 QStringList{QStringLiteral("選択している売却グループデータを削除します。同時に売却グループ内の物件も削除されます。よろしいですか？")});
        // A main-window menu with the same letter would have stood open now.
        QVERIFY(QApplication::activePopupWidget() == nullptr);
    }

    // The tools underline their Alt letters as the buttons of the dialogs do.
    void theToolsShowTheirAltLetters() {
        EntryScreen *groups = OpenEntryScreen(0, data->folder, 1, 0);
        QVERIFY(groups);
        auto *save = groups->findChild<QAction *>(QStringLiteral("ID_保存"));
        QToolButton *tool = nullptr;
        // The tool bar makes its buttons itself and gives them no name to look for, so the button
        // is found by the action it runs.
        for (QToolButton *button : groups->findChildren<QToolButton *>())
            if (button->defaultAction() == save) tool = button;
        QVERIFY(tool);
        const QImage marked = tool->grab().toImage();
        // The same caption without a marked letter, so the two pictures can differ only in the
        // underline.
        save->setText(QStringLiteral("保存(S)"));
        const QImage unmarked = tool->grab().toImage();
        // Equal sizes rule out a difference in the caption's width or layout, which would make the
        // next check pass for the wrong reason.
        QCOMPARE(marked.size(), unmarked.size());
        QVERIFY(marked != unmarked);
    }

    // Each ratio of the land screen's page 4 reads, left to right, as its caption, "指定", the
    // specified box, "％", "基準" and the standard box.
    void theLandRatiosReadSpecifiedThenStandard() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (7, 1, 5, 2)")));
        EntryScreen *land = OpenEntryScreen(1, data->folder, 1, 7);
        QVERIFY(land);
        QFrame *page = land->Pages()->Page(4);
        const struct {
            const char *specified;
            const char *standard;
            QStringList reading;
        } lines[] = {
            {"F_KENPEI_RITU1", "F_KENPEI_RITU2", {"建ぺい率：", "指定", "F_KENPEI_RITU1", "％", "基準", "F_KENPEI_RITU2", "指定が０の場合は基準"}},
            {"F_YOSEKI_RITU1", "F_YOSEKI_RITU2", {"容積率：", "指定", "F_YOSEKI_RITU1", "％", "基準", "F_YOSEKI_RITU2"}},
        };
        for (const auto &line : lines) {
            QWidget *specified = land->Pages()->FieldWidget(QString::fromLatin1(line.specified));
            QVERIFY(specified && land->Pages()->FieldWidget(QString::fromLatin1(line.standard)));
            // The box in coordinates of the page; its top and bottom limit what counts as being on
            // the same line.
            const QRect band(specified->mapTo(page, QPoint(0, 0)), specified->size());
            // Everything on the page whose middle is level with the specified box, by its left edge.
            std::map<int, QString> reading;
            for (QWidget *widget : page->findChildren<QWidget *>()) {
                // Hidden widgets keep a position too, and would be read as part of the line.
                if (!widget->isVisible()) continue;
                const QRect at(widget->mapTo(page, QPoint(0, 0)), widget->size());
                // The middle of a widget is compared and not its edges, so captions lower or
                // higher than the box still count.
                if (at.center().y() < band.top() || at.center().y() > band.bottom()) continue;
                // The map sorts by left edge, which puts the texts in reading order. Labels give
                // their caption and the two boxes their column name; whatever else lies on the
                // line is passed over.
                if (auto *label = qobject_cast<QLabel *>(widget)) reading[at.left()] = label->text();
                else if (widget->objectName() == QLatin1String(line.specified) || widget->objectName() == QLatin1String(line.standard))
                    reading[at.left()] = widget->objectName();
            }
            QStringList texts;
            for (const auto &[left, text] : reading) texts.append(text);
            QCOMPARE(texts, line.reading);
        }
    }

    // A fraction typed into a whole-number field becomes the whole number the database keeps
    // (halves to the even one) at once, so the box never shows a figure other than the stored one;
    // a field of a fractional column keeps the fraction as typed.
    void aFractionInAWholeNumberFieldIsShownAsItIsStored_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        // Together with the next row this tells rounding to even from rounding up: 2.5 becomes 2
        // and 3.5 becomes 4, while plain rounding up would give 3 and 4.
        QTest::newRow("half down to even") << "F_BAIKYAKU_KAISU" << "2.5" << "2" << "2";
        QTest::newRow("half up to even") << "F_BAIKYAKU_KAISU" << "3.5" << "4" << "4";
        QTest::newRow("below the half") << "F_BAIKYAKU_KAISU" << "1.4" << "1" << "1";
        // Here only the display is rounded, 3.456 shown as 3.46, and the database gets all three
        // decimals.
        QTest::newRow("fractional column") << "F_KAIRI_RITU" << "3.456" << "3.46" << "3.456";
    }
    void aFractionInAWholeNumberFieldIsShownAsItIsStored() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        EntryScreen *result = OpenEntryScreen(7, data->folder, 1, 5);
        QVERIFY(result);
        typeAndEnter(result, column.toLatin1().constData(), typed);
        auto *field = qobject_cast<NumberField *>(result->Pages()->FieldWidget(column));
        // Enter has taken the focus away, so the text compared next is the formatted one and not
        // what is being edited.
        QVERIFY(field && !field->hasFocus());
        QCOMPARE(field->text(), shown);
        command(result, "ID_保存");
        // Compared as numbers, because a column may give back 2 or 2.0 for the same value.
        QCOMPARE(data->rows(QStringLiteral("SELECT %1 FROM T_BAIKYAKU WHERE F_CODE=5").arg(column)).value(0).value(0).toDouble(),
                 stored.toDouble());
        // Checked a second time, because the save must not change the figure on the screen.
        QCOMPARE(field->text(), shown);
    }

    // The master screen a field opens to pick an entry shows the entry screen's folder.
    void theMasterScreenOfAFieldShowsTheScreensFolder() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        EntryScreen *groups = OpenEntryScreen(0, data->folder, 1, 5);
        QVERIFY(groups);
        QWidget *field = groups->Pages()->FieldWidget(QStringLiteral("F_BKN_SHURUI"));
        QString shown;
        // Queued before the menu command, because the command doesn't return while the master
        // screen is open. The timer fires in that screen's event loop, reads the folder label and
        // closes it; if the screen never opened, shown stays empty and the comparison fails.
        QTimer::singleShot(0, this, [&] {
            auto *master = qobject_cast<frmMst *>(FindOpenForm(QStringLiteral("frmMst")));
            if (!master) return;
            shown = master->findChild<QLabel *>(QStringLiteral("lblFolder"))->text();
            master->close();
        });
        QMenu *menu = groups->FieldHelp()->EditMenu(field);
        menu->findChild<QAction *>(QStringLiteral("ID_EDIT_MST"))->trigger();
        // EditMenu hands over a menu that was never popped up here, so the test has to get rid of
        // it itself.
        menu->deleteLater();
        QCOMPARE(shown, data->folder);
    }

    // Deletes group 5 while group 6 and its property also exist: only property 7 may go with it,
    // and 8 must stay.
    void deletingTheShownSaleGroupTakesItsPropertiesAndHidesThePage() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A'), (6, 1, 'B')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, 2), (8, 1, 6, 2)")));
        EntryScreen *groups = OpenEntryScreen(0, data->folder, 1, 5);
        QVERIFY(groups);
        answer = QMessageBox::Ok;
        command(groups, "ID_ﾃﾞｰﾀ削除");
        QCOMPARE(messages.last(),
                 QStringLiteral("選択している売却グループデータを削除します。同時に売却グループ内の物件も削除されます。よろしいですか？"));
        // The screen doesn't move on to group 6 by itself: one group is still counted, but no
        // record is shown until one is chosen.
        QVERIFY(!recordShown(groups));
        QCOMPARE(label(groups, "lblCount"), QStringLiteral("1件"));
        // Closing normally saves the record shown. After a deletion there is none, so the removed
        // rows must not come back.
        groups->close();
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE FROM T_BUKKEN")), (QList<QStringList>{{"8"}}));
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE FROM T_BAIKYAKU")), (QList<QStringList>{{"6"}}));
    }

    // A rate takes its format and bounds from the digit settings and keeps what was typed.
    void ratesFollowTheDigitSettingsAndTheBreakdownDialogFillsThem() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (7, 1, 5, 2)")));
        EntryScreen *land = OpenEntryScreen(1, data->folder, 1, 7);
        QVERIFY(land);
        // The expected format and limit are read from the screen's own settings and not written
        // out here, so the test holds whatever the default digits are.
        const clsOption &options = land->Model().Options();
        NumberField *rate = number(land, "F_KOBETU_RITU");
        QCOMPARE(rate->displayFormat(), options.FormatString("個別格差"));
        QCOMPARE(rate->maximum(), options.MaxValue("個別格差"));
        typeAndEnter(land, "F_KOBETU_RITU", QStringLiteral("0.94567"));
        // The format may show fewer decimals; the value keeps all five.
        QCOMPARE(rate->value(), 0.94567);

        // An empty breakdown confirmed gives 1; cancelled, the field keeps its value.
        whenDialogOpens<frmDlgKobetu>([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        QTest::mouseClick(land->Pages()->BreakdownButton(QStringLiteral("F_KOBETU_RITU")), Qt::LeftButton);
        QCOMPARE(rate->value(), 0.94567);
        whenDialogOpens<frmDlgKobetu>([](QWidget *dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QTest::mouseClick(land->Pages()->BreakdownButton(QStringLiteral("F_KOBETU_RITU")), Qt::LeftButton);
        // With no factor filled in, nothing is multiplied and the product is 1, which replaces the
        // 0.94567.
        QCOMPARE(rate->value(), 1.0);
        // The focus comes back to the field some time after the dialog has closed, so this waits
        // for it.
        QTRY_COMPARE(QApplication::focusWidget(), rate);
        land->close();
        QCOMPARE(data->rows(QStringLiteral("SELECT F_KOBETU_RITU FROM T_BUKKEN")), (QList<QStringList>{{"1.0"}}));
        // Confirming an empty breakdown still stores its 13 rows for this property, under kind 0
        // for this ratio.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_KOBETU WHERE F_BUKKEN_CODE=7 AND F_KAKUSA_KBN=0")),
                 (QList<QStringList>{{"13"}}));
    }

    // A number field keeps the number typed exactly, whatever decimals its format shows: "3.5"
    // typed into a whole-yen price is 3.5, shown rounded as 4, and never 35.
    void aNumberFieldKeepsADecimalItsFormatDoesNotShow() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (7, 1, 5, 2)")));
        EntryScreen *land = OpenEntryScreen(1, data->folder, 1, 7);
        QVERIFY(land);
        NumberField *price = number(land, "F_HYOJUN_KAKAKU");
        // The format has no decimal places, which is what makes this field the right one for the
        // test.
        QCOMPARE(price->displayFormat(), QStringLiteral("###,###,##0"));
        typeAndEnter(land, "F_HYOJUN_KAKAKU", QStringLiteral("3.5"));
        QVERIFY(!price->hasFocus());
        QCOMPARE(price->value(), 3.5);
        QCOMPARE(price->text(), QStringLiteral("4"));
        land->close();
        // Closing stores the exact value and not the 4 on the screen.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_HYOJUN_KAKAKU FROM T_BUKKEN")), (QList<QStringList>{{"3.5"}}));
        QVERIFY(messages.isEmpty());
    }

    // Clicks a jump panel to scroll down to its page, then focuses a field that has moved out of
    // sight above, which must scroll the area back up.
    void jumpPanelsBringTheirPageToTheTop() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_TYPE) VALUES (7, 1, 5, 2)")));
        EntryScreen *land = OpenEntryScreen(1, data->folder, 1, 7);
        QVERIFY(land);
        // Made small enough that the pages don't fit; otherwise there would be nothing to scroll.
        land->parentWidget()->resize(900, 500);
        QApplication::processEvents();
        auto *area = land->findChild<QScrollArea *>(QStringLiteral("picScroll"));
        QTest::mouseClick(land->findChild<QLabel *>(QStringLiteral("JumpPanel_3")), Qt::LeftButton);
        // JumpPanel_3 belongs to Page(4). A page near the end can't reach the top of the view, so
        // the scroll bar's maximum is accepted if it is smaller than the page's position.
        QCOMPARE(area->verticalScrollBar()->value(),
                 qMin(land->Pages()->Page(4)->y(), area->verticalScrollBar()->maximum()));
        // Makes sure something moved: with a maximum of 0 the comparison before it would pass
        // without any scrolling.
        QVERIFY(area->verticalScrollBar()->value() > 0);
        // The focused field is brought into view.
        QWidget *above = land->Pages()->FieldWidget(QStringLiteral("F_DOJO"));
        // A negative position means the field starts above the visible part, so focusing it really
        // has to scroll.
        QVERIFY(above->mapTo(area->viewport(), QPoint(0, 0)).y() < 0);
        land->activateWindow();
        above->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), above);
        // Measured again in viewport coordinates after the scrolling; the whole box must lie
        // inside, not just its edge.
        const QRect shown(above->mapTo(area->viewport(), QPoint(0, 0)), above->size());
        QVERIFY(area->viewport()->rect().contains(shown));
    }

    // Text CP932 cannot hold is not taken by any text field, typed or pasted: the field says why,
    // the rest of what was typed is kept, and the character never reaches the case database.
    // Opening the sale-group screen enters its first field, whose list shows; the heading's
    // valuation date then follows each change of the date fields before anything is saved.
    void theFirstFieldsListShowsOnOpeningAndTheHeadingFollowsTheTypedDate() {
        // The group carries a date of its own, so the heading has something to show before any key
        // is pressed.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_HYOKA_NENGO, F_HYOKA_NEN, "
                                          "F_HYOKA_TUKI, F_HYOKA_HI) VALUES (5, 1, 'A', '令和', 6, 4, 5)")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_0")), Qt::LeftButton);
        EntryScreen *groups = screen("frmH10");
        QVERIFY(groups);
        QCOMPARE(groups->Model().ShownCode(), 5);
        QWidget *first = groups->focusWidget();
        QVERIFY(first);
        QVERIFY(groups->Pages()->isAncestorOf(first));
        // The field has a master, and it is the entries of that master that the list offers.
        QVERIFY(!groups->Model().Definition().Field(first->objectName())->master.isEmpty());
        // The list appears only after the screen has opened, so this waits instead of checking at
        // once.
        QTRY_VERIFY(groups->FieldHelp()->ListBox()->isVisible());
        QCOMPARE(label(groups, "lblHyokaDate"), QStringLiteral("令和 6年 4月 5日"));

        // Each step builds on the one before: the month, then the day, then the year, then the
        // era. One-digit numbers are padded with a space, so 5日 has one before it and 12日 has
        // none.
        const struct {
            const char *column;
            const char *typed;
            const char *heading;
        } steps[] = {
            {"F_HYOKA_TUKI", "7", "令和 6年 7月 5日"},
            {"F_HYOKA_HI", "12", "令和 6年 7月12日"},
            {"F_HYOKA_NEN", "5", "令和 5年 7月12日"},
            {"F_HYOKA_NENGO", "平成", "平成 5年 7月12日"},
        };
        for (const auto &step : steps) {
            QWidget *field = groups->Pages()->FieldWidget(QString::fromLatin1(step.column));
            QVERIFY(field);
            groups->activateWindow();
            field->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), field);
            // Selected first, so that typing replaces the old part: 7 in place of 4, not 47.
            qobject_cast<QLineEdit *>(field)->selectAll();
            TypeText(field, QString::fromUtf8(step.typed));
            // Checked with the focus still in the field and no Enter pressed, so the heading has
            // to follow the typing itself.
            QVERIFY2(label(groups, "lblHyokaDate") == QString::fromUtf8(step.heading), step.column);
        }
    }

    void textCp932CannotHoldIsNotTakenAndNeverSaved() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_0")), Qt::LeftButton);
        EntryScreen *groups = screen("frmH10");
        QVERIFY(groups);
        QCOMPARE(groups->Model().ShownCode(), 5);

        // The character lies outside the basic plane and takes two UTF-16 units in a QString, so
        // the filter must drop both halves together.
        const QString emoji = QStringLiteral("\U0001F600");
        const QString told = QStringLiteral("「\U0001F600」はこのシステムの文字コード(Shift_JIS)で保存できない文字です。");
        typeInto(groups, "F_OAZA", QStringLiteral("西新宿") + emoji + QStringLiteral("二丁目"));
        // The reason names the refused character and is shown as a tool tip, while the text around
        // it stays in the field.
        QCOMPARE(QToolTip::text(), told);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        typeAndEnter(groups, "F_TIBAN", QStringLiteral("8") + emoji + QStringLiteral("-1"));
        // A paste brings the whole text in one piece, so the filter has to work inside it and not
        // only key by key.
        QApplication::clipboard()->setText(QStringLiteral("山") + emoji + QStringLiteral("田"));
        pasteInto(groups, "F_TANTO_NAME");
        // Takes the earlier tip away, so that the next check can't be met by its text, which is
        // the same.
        QToolTip::hideText();
        typeInto(groups, "F_TOKKI", QStringLiteral("眺望") + emoji + QStringLiteral("良好"));
        QCOMPARE(QToolTip::text(), told);
        // Pasted after 眺望良好, of which only the full stop may arrive.
        QApplication::clipboard()->setText(QStringLiteral("。") + emoji);
        pasteInto(groups, "F_TOKKI");
        command(groups, "ID_保存");

        QCOMPARE(data->rows(QStringLiteral("SELECT F_OAZA, F_TIBAN, F_TANTO_NAME, F_TOKKI FROM T_BAIKYAKU WHERE F_CODE=5")),
                 (QList<QStringList>{{QStringLiteral("西新宿二丁目"), QStringLiteral("8-1"), QStringLiteral("山田"),
                                      QStringLiteral("眺望良好。")}}));
        window->CloseFormAll();
        // Searches the four columns joined together. The check before has shown that none of them
        // is NULL, which would have made the joined text NULL and hidden a match.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_BAIKYAKU WHERE instr(F_OAZA || F_TIBAN || F_TANTO_NAME || "
                                           "F_TOKKI, ?) > 0"),
                            {emoji}),
                 (QList<QStringList>{{"0"}}));
    }

    // The construction grid as the user fills it: line 1, an emptied line 2, line 3; saved,
    // closed and opened again with the gap where it was.
    void constructionLinesAreTypedSavedAndShownAgainWithTheirGap() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        // Type 3 is listed by the building screen and type 14 by the common-use screen, so each
        // must count one record and pass over the other's.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, '1', 3), (8, 1, 5, '2', 14)")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_14")), Qt::LeftButton);
        EntryScreen *building = screen("frmH40");
        QVERIFY(building);
        QCOMPARE(building->Model().ShownCode(), 7);
        QCOMPARE(label(building, "lblCount"), QStringLiteral("1件"));
        EntryGridView *grid = building->Pages()->GridView(0);
        QVERIFY(grid);
        // An empty grid has one blank line to type into.
        QCOMPARE(grid->Spread().MaxRows(), 1L);

        typeIntoCell(grid, 2, 1, QStringLiteral("新築"));
        typeIntoCell(grid, 3, 1, QStringLiteral("平成"));
        typeIntoCell(grid, 4, 1, QStringLiteral("22"));
        typeIntoCell(grid, 7, 1, QStringLiteral("22.5"));
        // Filling the last line adds a new blank one below it.
        QCOMPARE(grid->Spread().MaxRows(), 2L);
        typeIntoCell(grid, 2, 2, QStringLiteral("仮"));
        // Typing has moved the active cell on, so it is put back before Delete empties it.
        grid->Spread().MoveActiveCell(2, 2);
        QTest::keyClick(grid->Grid(), Qt::Key_Delete);
        QCOMPARE(grid->Spread().MaxRows(), 3L);
        typeIntoCell(grid, 2, 3, QStringLiteral("増築"));
        typeIntoCell(grid, 4, 3, QStringLiteral("3"));
        command(building, "ID_保存");
        // The emptied line is stored as row 2 with empty texts and zeros; without it the addition
        // would move up to row 2 when the grid is read again.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_ROW, F_DATE_TYPE, F_KEN_NENGO, F_KEN_NEN, F_HON_ZEN_NEN FROM T_KENTIKU "
                                           "WHERE F_LINK_CODE=1 AND F_BUKKEN_CODE=7 ORDER BY F_ROW")),
                 (QList<QStringList>{{"1", "新築", "平成", "22", "22.5"}, {"2", "", "", "0", "0.0"}, {"3", "増築", "", "3", "0.0"}}));

        window->CloseFormAll();
        building = OpenEntryScreen(QStringLiteral("frmH40"), data->folder, 1, 7);
        QVERIFY(building);
        grid = building->Pages()->GridView(0);
        // Three stored lines and the blank one below them.
        QCOMPARE(grid->Spread().MaxRows(), 4L);
        QCOMPARE(grid->Spread().CellText(2, 1), QStringLiteral("新築"));
        QCOMPARE(grid->Spread().CellText(3, 1), QStringLiteral("平成"));
        QCOMPARE(grid->Spread().CellText(2, 2), QString());
        // The gap's stored year is 0, but an empty line must show nothing and not a 0.
        QCOMPARE(grid->Spread().CellText(4, 2), QString());
        QCOMPARE(grid->Spread().CellText(2, 3), QStringLiteral("増築"));
        QCOMPARE(grid->Spread().CellValue(4, 3), 3.0);
        // The gap taken out with "行削除", and one put back above the addition with "行挿入".
        grid->Spread().MoveActiveCell(2, 2);
        QTest::mouseClick(grid->DeleteButton(), Qt::LeftButton);
        // The line below has moved up into the deleted one's place.
        QCOMPARE(grid->Spread().CellText(2, 2), QStringLiteral("増築"));
        QTest::mouseClick(grid->InsertButton(), Qt::LeftButton);
        QCOMPARE(grid->Spread().CellText(2, 3), QStringLiteral("増築"));
        grid->Spread().MoveActiveCell(2, 1);
        QTest::mouseClick(grid->DeleteButton(), Qt::LeftButton);
        command(building, "ID_保存");
        QCOMPARE(data->rows(QStringLiteral("SELECT F_ROW, F_DATE_TYPE FROM T_KENTIKU WHERE F_BUKKEN_CODE=7 ORDER BY F_ROW")),
                 (QList<QStringList>{{"1", ""}, {"2", "増築"}}));

        // The common-use screen from its menu panel: only its own kind, with its own tenth panel.
        QTest::mouseClick(openCaseList()->findChild<QLabel *>(QStringLiteral("Panel_3")), Qt::LeftButton);
        EntryScreen *common = screen("frmH42");
        QVERIFY(common);
        QCOMPARE(common->Model().ShownCode(), 8);
        QCOMPARE(label(common, "lblCount"), QStringLiteral("1件"));
        // One panel more than the nine checked on the sale-group screen.
        QCOMPARE(common->NavigationBar()->PanelCount(), 10);
        QTest::mouseClick(common->NavigationBar()->Panel(2), Qt::LeftButton);
        // The building screen was left open, and its panel on the common-use screen leads back to
        // it.
        QCOMPARE(qobject_cast<EntryScreen *>(FindOpenForm(QStringLiteral("frmH40"))), building);
    }

    // A unit from the case list's panel: its building figures, two site lines (one referring to
    // the land picked from the list) priced and totalled as they are typed, a construction line;
    // closed, opened again, every value where it belongs.
    void aCondominiumUnitWithTwoSiteLinesIsTypedSavedAndShownAgain() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        // Property 7 is the land the site line refers to, and 8 is the unit itself.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, '1', 12), (8, 1, 5, '2', 5)")));
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_15")), Qt::LeftButton);
        EntryScreen *unit = screen("frmH60");
        QVERIFY(unit);
        QCOMPARE(unit->Model().ShownCode(), 8);
        typeAndEnter(unit, "F_TATE_SAICHITATU_GENKA", QStringLiteral("250000"));
        typeAndEnter(unit, "F_YUKA_MEN_CALC", QStringLiteral("72.45"));
        typeAndEnter(unit, "F_GENKA_RITU", QStringLiteral("0.62"));
        typeAndEnter(unit, "F_SIJO_RITU1", QStringLiteral("0.9"));
        // 250000 × 72.45 × 0.62 × 0.9 = 10,106,775, rounded to the nearest thousand: 10,107,000.
        QCOMPARE(number(unit, "F_KISO_KAKAKU")->value(), 10107000.0);

        EntryGridView *site = unit->Pages()->GridView(0);
        clickCell(site, 1, 1);  // 土地参照
        QMenu *lands = unit->findChild<QMenu *>(QStringLiteral("mnuPickLand"));
        QVERIFY(lands);
        // The menu opens after the click has been handled, so this waits for it.
        QTRY_VERIFY(lands->isVisible());
        // Only the land is offered; the unit being edited must not be able to refer to itself.
        QCOMPARE(lands->actions().size(), 1);
        lands->actions().first()->trigger();
        // Column 3 keeps the code the reference is stored by, and column 4 shows the property's
        // number to the user.
        QCOMPARE(site->Spread().CellValue(3, 1), 7.0);
        QCOMPARE(site->Spread().CellText(4, 1), QStringLiteral("1"));
        for (const auto &[col, text] : std::vector<std::pair<long, QString>>{
                 {5, "100000"}, {8, "1"}, {9, "2"}, {10, "1"}, {11, "1"}, {12, "1"}, {14, "50"}})
            typeIntoCell(site, col, 1, text);
        // 100000 × 50 × 1/2 = 2,500,000; columns 8 and 9 are the two parts of the share, and the
        // factors typed as 1 change nothing.
        QCOMPARE(site->Spread().CellValue(15, 1), 2500000.0);
        // No share is typed in this line, which must count as the whole and not as 0.
        for (const auto &[col, text] : std::vector<std::pair<long, QString>>{
                 {5, "200000"}, {10, "1"}, {11, "1"}, {12, "0.6"}, {14, "10"}})
            typeIntoCell(site, col, 2, text);
        clickCell(site, 13, 2);  // 手入力
        // 200000 × 0.6 × 10 = 1,200,000.
        QCOMPARE(site->Spread().CellValue(15, 2), 1200000.0);
        // The field outside the grid follows its lines: 2,500,000 + 1,200,000.
        QCOMPARE(number(unit, "F_SIKITI_KAKAKU")->value(), 3700000.0);
        // Grid 1 of this screen holds the construction lines, which are saved by the same command.
        typeIntoCell(unit->Pages()->GridView(1), 2, 1, QStringLiteral("新築"));
        command(unit, "ID_保存");

        window->CloseFormAll();
        unit = OpenEntryScreen(QStringLiteral("frmH60"), data->folder, 1, 8);
        QVERIFY(unit);
        site = unit->Pages()->GridView(0);
        // Two site lines and the blank one.
        QCOMPARE(site->Spread().MaxRows(), 3L);
        QCOMPARE(site->Spread().CellText(4, 1), QStringLiteral("1"));
        QCOMPARE(site->Spread().CellValue(15, 2), 1200000.0);
        QCOMPARE(number(unit, "F_SIKITI_KAKAKU")->value(), 3700000.0);
        QCOMPARE(data->rows(QStringLiteral("SELECT F_TATE_SAICHITATU_GENKA, F_YUKA_MEN_CALC, F_KISO_KAKAKU, F_TATE_KISO_KAKAKU, "
                                           "F_SIKITI_KAKAKU FROM T_BUKKEN WHERE F_CODE=8")),
                 (QList<QStringList>{{"250000.0", "72.45", "10107000.0", "10107000.0", "3700000.0"}}));
        // The empty share is stored as 0 and 0, and the line without a land has reference code 0.
        // F_TISEKI_CHK is 1 only in the line where the box was clicked.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_ROW, F_SANSHO_BUKKEN_CODE, F_HYOJUN_KAKAKU, F_KYOYU_BUNSI, F_KYOYU_BUNBO, "
                                           "F_SHAKUTI_RITU, F_TISEKI_CHK, F_TISEKI, F_SIKITI_KAKAKU FROM T_SIKITI "
                                           "WHERE F_LINK_CODE=1 AND F_BUKKEN_CODE=8 ORDER BY F_ROW")),
                 (QList<QStringList>{{"1", "7", "100000.0", "1.0", "2.0", "1.0", "0", "50.0", "2500000.0"},
                                     {"2", "0", "200000.0", "0.0", "0.0", "0.6", "1", "10.0", "1200000.0"}}));
        QCOMPARE(data->rows(QStringLiteral("SELECT F_ROW, F_DATE_TYPE FROM T_KENTIKU WHERE F_BUKKEN_CODE=8")),
                 (QList<QStringList>{{"1", "新築"}}));

        // "参照解除" and "行削除": the reference goes, the total follows the lines left.
        clickCell(site, 2, 1);
        QCOMPARE(site->Spread().CellText(3, 1), QString());
        QCOMPARE(site->Spread().CellText(4, 1), QString());
        site->Spread().MoveActiveCell(5, 2);
        QTest::mouseClick(site->DeleteButton(), Qt::LeftButton);
        // Removing the reference left the first line's figures alone, so after the second line
        // goes its 2,500,000 is the whole total.
        QCOMPARE(number(unit, "F_SIKITI_KAKAKU")->value(), 2500000.0);
        command(unit, "ID_保存");
        // The deleted line is gone from the table as well, and the first has its reference set
        // back to 0.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_ROW, F_SANSHO_BUKKEN_CODE FROM T_SIKITI WHERE F_BUKKEN_CODE=8")),
                 (QList<QStringList>{{"1", "0"}}));
        QCOMPARE(data->rows(QStringLiteral("SELECT F_SIKITI_KAKAKU FROM T_BUKKEN WHERE F_CODE=8")),
                 (QList<QStringList>{{"2500000.0"}}));
    }

    // A master cell's edit menu: "マスタ表示(&M)" puts the entry picked into the cell and its line.
    void aGridCellOffersItsMasterFromItsEditMenu() {
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP) VALUES (5, 1, 'A')")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, '1', 3)")));
        EntryScreen *building = OpenEntryScreen(QStringLiteral("frmH40"), data->folder, 1, 7);
        QVERIFY(building);
        QStringList asked;
        // Stands in for the master screen, so nothing modal opens. It notes which master was asked
        // for and answers with a fixed entry.
        building->FieldHelp()->SetMasterPicker([&](const QString &master, qint32) {
            asked.append(master);
            return QStringLiteral("平成");
        });
        EntryGridView *grid = building->Pages()->GridView(0);
        SpreadView *view = grid->Grid();
        // Takes column and row counted from 1, as the grid's own calls do, and the model's index
        // counts from 0. The event goes to the viewport, which is the widget that receives the
        // mouse in an item view. Returns null when the cell offers no menu.
        auto rightClick = [&](long col, long row) {
            const QPoint at = view->visualRect(view->model()->index(int(row - 1), int(col - 1))).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
            QApplication::sendEvent(view->viewport(), &event);
            return grid->findChild<QMenu *>(QStringLiteral("mnuGridEdit"));
        };
        QVERIFY2(!rightClick(2, 1), "a text cell has no master");
        QMenu *menu = rightClick(3, 1);
        QVERIFY(menu);
        QVERIFY2(!menu->findChild<QAction *>(QStringLiteral("ID_EDIT_ADDMST"))->isEnabled(), "nothing to add from an empty cell");
        menu->findChild<QAction *>(QStringLiteral("ID_EDIT_MST"))->trigger();
        menu->close();
        // The era column asks for the era master, and asks just once.
        QCOMPARE(asked, QStringList{QStringLiteral("和暦")});
        QCOMPARE(grid->Spread().CellText(3, 1), QStringLiteral("平成"));
        // An entry picked from the menu counts as input like typing does, so a blank line follows.
        QCOMPARE(grid->Spread().MaxRows(), 2L);
        command(building, "ID_保存");
        QCOMPARE(data->rows(QStringLiteral("SELECT F_ROW, F_KEN_NENGO FROM T_KENTIKU WHERE F_BUKKEN_CODE=7")),
                 (QList<QStringList>{{"1", "平成"}}));
    }

    // A standard lot typed from the case list's panel, its lands ticked in the picker, saved; then
    // reached again through the navigation bar and deleted with "行削除".
    void aStandardLotIsTypedLinkedToItsLandsSavedAndDeleted() {
        // The two prices are what the coefficient is worked out from, so they have to be there
        // before the screen opens.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_IKKATU_KAKAKU, F_BAIKYAKU_KAKAKU) "
                                          "VALUES (5, 1, 'A', 40000000, 50000000)")));
        // Types 2 and 10 are both lands the picker must offer; type 3 is the building it must
        // leave out.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, F_BUKKEN_TYPE) "
                                          "VALUES (7, 1, 5, '1', 0, 2), (8, 1, 5, '2', 0, 10), (9, 1, 5, '3', 0, 3)")));
        QTest::mouseClick(openCaseList()->findChild<QLabel *>(QStringLiteral("Panel_18")), Qt::LeftButton);
        EntryScreen *coefficients = screen("frmH80");
        QVERIFY(coefficients);
        QCOMPARE(coefficients->Model().ShownCode(), 5);
        EntryGridView *lots = coefficients->Pages()->GridView(0);
        typeIntoCell(lots, 5, 1, QStringLiteral("標準A"));
        typeIntoCell(lots, 9, 1, QStringLiteral("200000"));
        // The line takes the name of its sale group without being asked.
        QCOMPARE(lots->Spread().CellText(3, 1), QStringLiteral("A"));
        // 200000 / 40,000,000 = 0.005, the lot's price over F_IKKATU_KAKAKU.
        QCOMPARE(lots->Spread().CellValue(11, 1), 0.005);
        // 0.005 × 50,000,000 = 250000, the coefficient applied to F_BAIKYAKU_KAKAKU.
        QCOMPARE(lots->Spread().CellValue(13, 1), 250000.0);

        whenDialogOpens<frmDlgListBkn>([](QWidget *dialog) {
            auto *list = dialog->findChild<QTreeWidget *>();
            QCOMPARE(list->topLevelItemCount(), 2);  // the group's lands, not its building
            list->setFocus();
            for (int item : {0, 1}) {
                list->setCurrentItem(list->topLevelItem(item));
                // Space ticks the current item, so each must be made current first.
                QTest::keyClick(list, Qt::Key_Space);
            }
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        clickCell(lots, 8, 1);
        // The codes are kept as one text separated by commas; the next cell shows the same lands
        // by number and branch number, 1-0 and 2-0.
        QCOMPARE(lots->Spread().CellText(6, 1), QStringLiteral("7,8"));
        QCOMPARE(lots->Spread().CellText(7, 1), QStringLiteral("1-0,2-0"));
        command(coefficients, "ID_保存");
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_TOTI_BUKKEN_CODES, F_HYOJUN_KAKAKU, "
                                           "F_HYOJUN_KEISU, F_HYOJUN_SATEI_KAKAKU FROM T_HYOJUN")),
                 (QList<QStringList>{{"1", "5", "標準A", "7,8", "200000.0", "0.005", "250000.0"}}));
        // Saving also writes the lot's code and price into each land ticked, so the two tables
        // agree.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_CODE, F_HYOJUN_CODE, F_HYOJUN_KAKAKU FROM T_BUKKEN WHERE F_CODE IN (7, 8) "
                                           "ORDER BY F_CODE")),
                 (QList<QStringList>{{"7", "1", "200000.0"}, {"8", "1", "200000.0"}}));

        window->CloseFormAll();
        EntryScreen *group = OpenEntryScreen(QStringLiteral("frmH10"), data->folder, 1, 5);
        QVERIFY(group);
        QTest::mouseClick(group->NavigationBar()->Panel(6), Qt::LeftButton);
        coefficients = screen("frmH80");
        QVERIFY(coefficients);
        lots = coefficients->Pages()->GridView(0);
        QCOMPARE(lots->Spread().CellText(6, 1), QStringLiteral("7,8"));
        answer = QMessageBox::Ok;
        lots->Spread().MoveActiveCell(5, 1);
        // The deletion takes effect in the database as soon as the question is accepted: no save
        // command follows.
        QTest::mouseClick(lots->DeleteButton(), Qt::LeftButton);
        QVERIFY(messages.contains(QStringLiteral("選択行の標準画地を削除してもよろしいですか？")));
        QCOMPARE(lots->Spread().CellText(5, 1), QString());
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_HYOJUN")), (QList<QStringList>{{"0"}}));
        // Both lands lose their link and the price that came with it, so neither points to a lot
        // that no longer exists.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_HYOJUN_CODE, F_HYOJUN_KAKAKU FROM T_BUKKEN WHERE F_CODE IN (7, 8)")),
                 (QList<QStringList>{{"0", "0.0"}, {"0", "0.0"}}));
    }

private:
    frmH00 *openCaseList() {
        // Tests come back to the list in the middle of their work, so one already open is used
        // again and not opened a second time.
        if (auto *open = qobject_cast<frmH00 *>(FindOpenForm(QStringLiteral("frmH00")))) return open;
        return OpenFromMainMenu<frmH00>(data->folder, 13, QStringLiteral("frmH00"));
    }
    // Null when the form isn't open or is of another kind, so callers check the result before they
    // use it.
    static EntryScreen *screen(const char *name) { return qobject_cast<EntryScreen *>(FindOpenForm(QString::fromLatin1(name))); }
    static QString label(QWidget *screen, const char *name) {
        // The name must exist on the screen, as the label is read without a check.
        return screen->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    static NumberField *number(QWidget *screen, const char *name) {
        return screen->findChild<NumberField *>(QString::fromLatin1(name));
    }
    static bool recordShown(EntryScreen *screen) {
        // The screen stacks its record page with what it shows when there is no record; picScroll
        // is the page with the fields.
        return screen->findChild<QStackedWidget *>()->currentWidget()->objectName() == QStringLiteral("picScroll");
    }
    // The names of the actions hold Japanese text, so they are read as UTF-8. The call returns
    // only when the command is done, including the dialogs it opens.
    static void command(EntryScreen *screen, const char *id) { screen->findChild<QAction *>(QString::fromUtf8(id))->trigger(); }
    // Focuses the field as a click would, types the value over its text and presses Enter.
    static void typeAndEnter(EntryScreen *screen, const char *column, const QString &text) {
        QWidget *field = screen->Pages()->FieldWidget(QString::fromLatin1(column));
        QVERIFY(field);
        screen->activateWindow();
        field->setFocus();
        // Making the window active takes the event loop a moment, and keys sent before the focus
        // has arrived would be lost.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Only a one-line field has its text selected; in a field of another kind the new text
        // joins what is there.
        if (auto *line = qobject_cast<QLineEdit *>(field)) line->selectAll();
        TypeText(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Unlike typeAndEnter, selects nothing itself and leaves the focus in the field, so the tool
    // tip or an Alt key can be tested while the text is still being edited.
    static void typeInto(EntryScreen *screen, const char *column, const QString &text) {
        QWidget *field = screen->Pages()->FieldWidget(QString::fromLatin1(column));
        QVERIFY(field);
        screen->activateWindow();
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        TypeText(field, text);
    }
    // Pastes the clipboard at the end of the field's text, as Ctrl+V does.
    static void pasteInto(EntryScreen *screen, const char *column) {
        QWidget *field = screen->Pages()->FieldWidget(QString::fromLatin1(column));
        QVERIFY(field);
        screen->activateWindow();
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Ctrl+End goes to the end of the whole text, in a field of several lines too, where End
        // alone stops at the end of the line.
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    }
    // Moves to a cell as the arrow keys do, types and closes an editor still open with Enter.
    static void typeIntoCell(EntryGridView *grid, long col, long row, const QString &text) {
        grid->window()->activateWindow();
        grid->Grid()->setFocus();
        grid->Spread().MoveActiveCell(col, row);
        // A move the grid refuses would send the text into another cell, so the position is
        // checked before typing.
        QCOMPARE(grid->Grid()->ActiveCol(), col);
        QCOMPARE(grid->Grid()->ActiveRow(), row);
        TypeText(grid->Grid(), text);
        // Some input leaves no editor open, and an Enter sent then would move the active cell.
        // While one is open it has the focus, so the key goes there and not to the grid.
        if (grid->Grid()->IsEditingCell()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Clicks a cell as the mouse does: a button or a check box acts on the release.
    static void clickCell(EntryGridView *grid, long col, long row) {
        grid->window()->activateWindow();
        SpreadView *view = grid->Grid();
        // Changes the column and row, counted from 1, into the model's index from 0. The rectangle
        // is in viewport coordinates, so the click must be sent to the viewport.
        const QRect cell = view->visualRect(view->model()->index(int(row - 1), int(col - 1)));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }
    template <typename Dialog>
    void whenDialogOpens(std::function<void(QWidget *)> act) {
        // The handler runs later, after this call has returned, so act is captured by copy. It is
        // given a plain QWidget, which spares the tests a cast for the usual findChild calls.
        WhenModalOpens<Dialog>(this, [act](Dialog *dialog) { act(dialog); });
    }

    // Members are destroyed in reverse order, so the settings folder, declared first, outlasts the
    // window and the case data.
    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

QTEST_MAIN(EntryScreensTest)
#include "EntryScreens_test.moc"

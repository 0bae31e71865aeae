/*
 * Drives the analysis screens through real clicks and keys, from the main menu to the list, table,
 * chart, preview or entry screen that follows. For each test init() builds a fresh case folder
 * with the same small data set and a new main window, and cleanup() takes both down. Message boxes
 * are answered from a shared variable and their texts gathered in a shared list, so tests set the
 * answer before the click that asks. Handlers for modal dialogs are likewise set up first, since
 * the click that opens one returns only after it closes.
 */
#include "cases/ui/CaseUiFolder.h"

#include "analysis/ui/AnalysisChartPage.h"
#include "analysis/ui/AnalysisConditionPage.h"
#include "analysis/ui/AnalysisCrossTablePage.h"
#include "analysis/ui/CrossTableItemsPanel.h"
#include "analysis/ui/AnalysisScreen.h"
#include "analysis/ui/frmDlgSelRep.h"
#include "analysis/ui/frmDlgSort.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "entry/ui/EntryScreen.h"
#include "grid/ui/SpreadModel.h"
#include "grid/ui/SpreadView.h"
#include "grid/ui/frmPreviewSpr.h"
#include "masters/ui/frmDlgMstSelect.h"
#include "support/MainMenuClicks.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QRadioButton>

// The standard-lot list as an appraiser uses it: from the main menu, conditions typed on the
// condition page, the list filled, sorted in the sort dialog, a row opening its entry screen.
class AnalysisScreenTest : public QObject {
    Q_OBJECT

private slots:
    // The helpers receive the addresses of the message list and the answer once for the whole run.
    // Tests therefore change the contents of these two members, and both must live as long as the
    // test object.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, "
                                          "F_JIKEN_NO, F_JIKEN_YYYY) VALUES (1, '東京地方裁判所', '本庁', '令和', 3, '（ケ）', '101', 2021)")));
        // Group A (11) is appraised in 2021 and group B (12) in 2022, so a single year typed as
        // the condition separates them.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_SIKU, F_HYOKA_NENGO, F_HYOKA_NEN, "
                                          "F_HYOKA_TUKI, F_HYOKA_HI, F_HYOKA_YYYYMMDD) VALUES "
                                          "(11, 1, 'A', '新宿区', '令和', 3, 4, 5, '2021/04/05'), "
                                          "(12, 1, 'B', '港区', '令和', 4, 6, 1, '2022/06/01')")));
        // Three lots with prices, 21 and 22 in group A and 23 in group B, and one building, 24.
        // The row counts 2 and 3 expected by the tests come from these rows.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE, "
                                          "F_HYOJUN_KAKAKU) VALUES (21, 1, 11, '1', 2, 500000), (22, 1, 11, '2', 2, 700000), "
                                          "(23, 1, 12, '1', 10, 600000), (24, 1, 12, '2', 3, 0)")));
        // Leftovers of the previous test go before the window opens, so each test starts with no
        // messages and with Yes as the answer.
        messages.clear();
        answer = QMessageBox::Yes;
        window = std::make_unique<frmMain>();
        window->show();
        // Keyboard focus reaches a field only in an active window, and the typing helper relies on
        // that.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window goes first, because its screens work on the case folder that data owns.
        window.reset();
        data.reset();
    }

    void conditionsAreTypedTheListFilledSortedAndARowOpensItsEntryScreen() {
        AnalysisScreen *screen = openFromTheMainMenu();
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("評価書項目の分析 > 標準画地の価格"));
        // Appraised from 令和3 to 令和3 (the whole year): group A only.
        typeAndEnter(screen, "txtAppraisalFromEra", QStringLiteral("令和"));
        typeAndEnter(screen, "txtAppraisalFromYear", QStringLiteral("3"));
        typeAndEnter(screen, "txtAppraisalToEra", QStringLiteral("令和"));
        typeAndEnter(screen, "txtAppraisalToYear", QStringLiteral("3"));
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        // Both lots of group A are listed. The to year without a month reaches the end of 2021, so
        // the appraisal of 2021/04/05 lies inside.
        QCOMPARE(screen->List().MaxRows(), 2L);
        QCOMPARE(screen->List().CellText(20, 1), QStringLiteral("500,000"));

        // Clearing empties the typed dates but does not refill the list; the start button has to
        // be pressed again.
        QTest::mouseClick(screen->ConditionPage()->ClearButton(), Qt::LeftButton);
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(screen->List().MaxRows(), 3L);  // the building never appears
        QCOMPARE(screen->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("3件"));

        // Group descending, then price ascending.
        WhenModalOpens<frmDlgSort>(this, [](frmDlgSort *dialog) {
            // Spread cells are addressed column first and count from 1: column 1 holds the key and
            // column 2 the direction. The number before the dash in a key is the list column, so
            // 20 is the price column read above.
            ClaSpread &keys = dialog->Spread();
            keys.SetMaxRows(2);
            keys.SetCellText(1, 1, QStringLiteral("9-売却グループ"));
            keys.SetCellText(2, 1, QStringLiteral("1-降順"));
            keys.SetCellText(1, 2, QStringLiteral("20-標準画地価格(円／㎡)"));
            keys.SetCellText(2, 2, QStringLiteral("0-昇順"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdSort")), Qt::LeftButton);
        // Group B comes first with lot 23, then group A with 500,000 before 700,000. Sorting by
        // price alone would put 23 between the other two.
        QCOMPARE(listedCodes(screen), (QList<qint32>{23, 21, 22}));

        // The jump button of the second row opens the land screen on that land.
        SpreadView *grid = screen->ListGrid();
        // Model indexes count from 0 and take the row first, so (1, 4) is row 2, column 5. After
        // the sort that row is lot 21.
        const QRect cell = grid->visualRect(grid->model()->index(1, 4));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        auto *land = qobject_cast<EntryScreen *>(FindOpenForm(QStringLiteral("frmH30")));
        QVERIFY(land);
        QCOMPARE(land->Model().ShownCode(), 21);
        // The list screen stays open behind the entry screen.
        QVERIFY(FindOpenForm(QStringLiteral("frmB10")));
    }

    void aQueryErrorLeavesTheListAndTheScreenUsable() {
        AnalysisScreen *screen = openFromTheMainMenu();
        QVERIFY(screen);
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(screen->List().MaxRows(), 3L);
        // Renaming a table the list's query needs makes the next run fail inside the database,
        // without touching the condition or the screen.
        QVERIFY(data->exec(QStringLiteral("ALTER TABLE T_HYOJUN RENAME TO T_HYOJUN_GONE")));
        messages.clear();
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        // Exactly one message, and the three rows of the last good run are still shown: a failed
        // query must not empty the list.
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages.first().startsWith(QStringLiteral("エラー番号：")));
        QCOMPARE(screen->List().MaxRows(), 3L);
        QVERIFY(data->exec(QStringLiteral("ALTER TABLE T_HYOJUN_GONE RENAME TO T_HYOJUN")));
        // With the table back, the same button works again, so the failure has left nothing behind
        // that blocks a later run.
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(screen->List().MaxRows(), 3L);
    }

    void thePreviewShowsTheListWithItsTitle() {
        AnalysisScreen *screen = openFromTheMainMenu();
        QVERIFY(screen);
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        // On this screen the preview opens at once, without the question about list or table that
        // the aggregation screens ask.
        screen->findChild<QAction *>(QStringLiteral("ID_ﾌﾟﾚﾋﾞｭｰ"))->trigger();
        // The preview belongs to the main window, so it outlives the screen.
        auto *preview = window->findChild<frmPreviewSpr *>();
        QVERIFY(preview);
        QVERIFY(preview->isVisible());
        QCOMPARE(preview->windowTitle(), QStringLiteral("プレビュー"));
        QVERIFY(preview->isVisible());
        screen->findChild<QAction *>(QStringLiteral("ID_戻る"))->trigger();
        // The macro keeps the event loop turning until the form has gone, so the check also holds
        // if the screen closes a little later than the action.
        QTRY_VERIFY(!FindOpenForm(QStringLiteral("frmB10")));
        QVERIFY(preview->isVisible());
        preview->close();
    }

    // Which report an aggregation screen prints: the list unless the table is chosen; nothing on cancel.
    void theReportChoiceGivesTheListTheTableOrNothing() {
        struct Case {
            const char *choose;  // option clicked first, or nullptr
            const char *button;
            int expected;
        };
        // The first case clicks OK without touching an option and so pins the default. The last
        // one chooses the table and then cancels, which must still give 0 and not 2.
        for (const Case &c : {Case{nullptr, "cmdOK", 1}, Case{"optTable", "cmdOK", 2}, Case{"optTable", "cmdCancel", 0}}) {
            WhenModalOpens<frmDlgSelRep>(this, [c](frmDlgSelRep *dialog) {
                if (c.choose) QTest::mouseClick(dialog->findChild<QRadioButton *>(QString::fromLatin1(c.choose)), Qt::LeftButton);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(c.button)), Qt::LeftButton);
            });
            frmDlgSelRep dialog(window.get());
            QCOMPARE(dialog.ShowForm(), c.expected);
        }
    }

    // The sort dialog as a user fills it: a column picked sorts ascending and opens a line
    // below; "行削除" asks first; OK gives the pairs of the filled lines.
    void theSortDialogTakesColumnsInPriorityOrder() {
        QString result;
        WhenModalOpens<frmDlgSort>(this, [&result, this](frmDlgSort *dialog) {
            SpreadView *grid = dialog->Grid();
            // Picks an item as the combo box of the cell would. Row and column count from 1 like
            // the spread's, the item from 0, so item 1 is the second entry.
            auto choose = [grid](int row, int col, int item) {
                grid->model()->setData(grid->model()->index(row - 1, col - 1), item, SpreadModel::ComboIndexRole);
            };
            choose(1, 1, 1);  // "2-二番目"
            QCOMPARE(dialog->Spread().CellText(2, 1), QStringLiteral("0-昇順"));
            QCOMPARE(dialog->Spread().MaxRows(), 2L);
            choose(2, 1, 0);
            choose(2, 2, 1);  // "1-降順"
            choose(3, 1, 2);
            answer = QMessageBox::Cancel;
            dialog->Spread().MoveActiveCell(1, 3);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdDelete")), Qt::LeftButton);
            // Cancel keeps all lines; the same click answered with OK takes one away.
            QCOMPARE(dialog->Spread().MaxRows(), 4L);
            answer = QMessageBox::Ok;
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdDelete")), Qt::LeftButton);
            QCOMPARE(dialog->Spread().MaxRows(), 3L);
            // Read before OK closes the dialog, to compare with what ShowForm returns.
            result = dialog->Result();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        frmDlgSort dialog(window.get());
        // Column number and direction alternate in line order: column 2 ascending (2,0), then
        // column 1 descending (1,1). The empty last line adds nothing.
        QCOMPARE(dialog.ShowForm(QStringLiteral("1-一番目\t2-二番目\t3-三番目")), QStringLiteral("2,0,1,1"));
        QCOMPARE(result, QStringLiteral("2,0,1,1"));
        QVERIFY(messages.contains(QStringLiteral("現在の行を削除します。よろしいですか？")));
    }

    // "選択..." of a selection row: the ticked entries of its master become the row's values and
    // tick the row; the list follows; taking the tick away takes the values with it.
    void aSelectionRowTakesItsValuesFromTheMaster() {
        // The third argument sends the statement to the master database instead of the case
        // database. The branches are added before the screen opens and the dialog is asked for
        // them.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_SIBU (F_KBN, F_ROW, F_COL1) VALUES (0, 1, '本庁'), (0, 2, '立川支部')"), {},
                           Folders().mstFolder + QStringLiteral("QvMST.mdb")));
        AnalysisScreen *screen = openFromTheMainMenu();
        QVERIFY(screen);
        auto choose = [this, screen](const QStringList &entries) {
            WhenModalOpens<frmDlgMstSelect>(this, [entries](frmDlgMstSelect *dialog) {
                QListWidget *list = dialog->List();
                // Sets the tick of each entry both ways, so the result doesn't depend on what the
                // dialog showed as ticked when it opened.
                for (int i = 0; i < list->count(); ++i)
                    list->item(i)->setCheckState(entries.contains(list->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            });
            SpreadView *grid = screen->ConditionPage()->SelectionGrid();
            // kChoose and its sisters count columns from 1 as the spread does, the model from 0,
            // hence the minus one.
            const QRect cell = grid->visualRect(grid->model()->index(0, int(AnalysisConditionPage::kChoose - 1)));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        ClaSpread &rows = screen->ConditionPage()->Selection();
        choose({QStringLiteral("立川支部")});
        QCOMPARE(rows.CellText(AnalysisConditionPage::kValues, 1), QStringLiteral("立川支部"));
        QCOMPARE(rows.CellValue(AnalysisConditionPage::kChecked, 1), 1.0);
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        // The only case belongs to 本庁, so the other branch alone lists nothing. With both branches
        // chosen below, the values act as alternatives and all three lots return.
        QCOMPARE(screen->List().MaxRows(), 0L);
        choose({QStringLiteral("本庁"), QStringLiteral("立川支部")});
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(screen->List().MaxRows(), 3L);

        SpreadView *grid = screen->ConditionPage()->SelectionGrid();
        const QRect box = grid->visualRect(grid->model()->index(0, int(AnalysisConditionPage::kChecked - 1)));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, box.center());
        // Tick and values go together: a row without its tick must not keep values that no longer
        // filter.
        QCOMPARE(rows.CellValue(AnalysisConditionPage::kChecked, 1), 0.0);
        QCOMPARE(rows.CellText(AnalysisConditionPage::kValues, 1), QString());
    }

    // The building-rent list from its menu panel: a unit with rent data opens the rent screen, not
    // the condominium screen.
    void theBuildingRentListOpensTheRentScreenForAUnit() {
        // Unit 25 has the rent mark and a yield of 6.5. Property 26 has neither and must stay out
        // of the list.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_BUKKEN_TYPE, "
                                          "F_TINRYO_CHK, F_ARA_R) VALUES (25, 1, 11, '5', 5, 1, 6.5), (26, 1, 11, '6', 3, 0, 0)")));
        auto *screen = OpenFromMainMenu<AnalysisScreen>(data->folder, 9, QStringLiteral("frmB60"), false);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("評価書項目の分析 > 建物賃料"));
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(listedCodes(screen), QList<qint32>{25});
        QCOMPARE(screen->List().CellText(24, 1), QStringLiteral("6.5"));
        // The chart holds the listed rows: the assumed yield only, the current one not given.
        AnalysisChartPage *chart = screen->ChartPage();
        QVERIFY(chart);
        // One count for each series, the current yield first and the assumed one second. The
        // single listed unit gives a point to the second only.
        QCOMPARE(chart->PointCounts(0), (QList<int>{0, 1}));
        QVERIFY(chart->Views().first()->chart()->title().contains(QStringLiteral("条件なし")));
        QTemporaryDir saved;
        for (const char *name : {"chart.png", "chart.pdf"}) {
            const QString path = saved.filePath(QString::fromLatin1(name));
            QVERIFY(chart->SaveAs(path));
            // The size check catches a file that was created but left empty or nearly so.
            QVERIFY(QFileInfo(path).size() > 1000);
        }
        // On the chart page the preview tool shows the chart.
        screen->SelectJumpPanel(2);
        // The handler runs only if the dialog really opens. Without this flag the test would also
        // pass when the action does nothing.
        bool previewed = false;
        WhenModalOpens<QPrintPreviewDialog>(this, [&previewed](QPrintPreviewDialog *dialog) {
            previewed = true;
            // Closing the dialog here lets the trigger() call below return.
            dialog->reject();
        });
        screen->findChild<QAction *>(QStringLiteral("ID_ﾌﾟﾚﾋﾞｭｰ"))->trigger();
        QVERIFY(previewed);
        // Another condition draws the chart again.
        typeAndEnter(screen, "txtAppraisalFromEra", QStringLiteral("令和"));
        typeAndEnter(screen, "txtAppraisalFromYear", QStringLiteral("4"));
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        // Unit 25 belongs to group A, appraised in 2021, so a start in 令和4 (2022) leaves no row.
        // The chart must follow the list down to zero points and show the condition in its title,
        // open at the end.
        QCOMPARE(screen->List().MaxRows(), 0L);
        QCOMPARE(chart->PointCounts(0), (QList<int>{0, 0}));
        QVERIFY(chart->Views().first()->chart()->title().contains(QStringLiteral("評価日：令和4年～")));
        // The row is needed again for the jump below, so the condition is cleared and the list
        // refilled.
        QTest::mouseClick(screen->ConditionPage()->ClearButton(), Qt::LeftButton);
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        SpreadView *grid = screen->ListGrid();
        const QRect cell = grid->visualRect(grid->model()->index(0, 4));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        auto *rent = qobject_cast<EntryScreen *>(FindOpenForm(QStringLiteral("frmH71")));
        QVERIFY(rent);
        QCOMPARE(rent->Model().ShownCode(), 25);
    }

    // The sale groups of the person typed, and a row opening its sale group; clearing keeps the name.
    void thePersonInChargeListShowsThatPersonsSaleGroups() {
        // One sale group for each of two persons, so a name picks exactly one row.
        QVERIFY(data->exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_TANTO_NAME = CASE F_CODE WHEN 11 THEN '山田' ELSE '佐藤' END")));
        auto *screen = OpenFromMainMenu<AnalysisScreen>(data->folder, 1, QStringLiteral("frmS10"), false);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("集計 > 担当者別管理"));
        QVERIFY(!screen->ConditionPage()->SelectionGrid()->isVisible());
        typeAndEnter(screen, "txtPerson", QStringLiteral("佐藤"));
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(screen->List().MaxRows(), 1L);
        QCOMPARE(screen->List().CellText(8, 1), QStringLiteral("B"));
        QTest::mouseClick(screen->ConditionPage()->ClearButton(), Qt::LeftButton);
        // The name is the exception to clearing.
        QCOMPARE(qobject_cast<QLineEdit *>(screen->ConditionPage()->Field(QStringLiteral("txtPerson")))->text(), QStringLiteral("佐藤"));
        SpreadView *grid = screen->ListGrid();
        // In this list the jump button sits in column 4, not in column 5 as in the lists of lots
        // and rents.
        const QRect cell = grid->visualRect(grid->model()->index(0, 3));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        auto *groups = qobject_cast<EntryScreen *>(FindOpenForm(QStringLiteral("frmH10")));
        QVERIFY(groups);
        QCOMPARE(groups->Model().ShownCode(), 12);
    }

    // Sale status by amount band from the main menu: the bands typed, the table counted with its
    // sale rate and red totals, a cell's list, a derived column refused, the table printed.
    void theSaleStatusTableCountsByBandAndACellListsItsGroups() {
        // One group sold at 25,000,000 and one unsold at 5,000,000. The third group, added next,
        // is sold but has no price, to show where an empty amount is counted.
        QVERIFY(data->exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_BAIKYAKU_KBN = CASE F_CODE WHEN 11 THEN '売却' ELSE '不売' END, "
                                          "F_IKKATU_KAKAKU = CASE F_CODE WHEN 11 THEN 25000000 ELSE 5000000 END")));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_BAIKYAKU_KBN) VALUES "
                                          "(13, 1, 'C', '売却')")));
        auto *screen = OpenFromMainMenu<AnalysisScreen>(data->folder, 3, QStringLiteral("frmS30"), false);
        QVERIFY(screen);
        QCOMPARE(screen->windowTitle(), QStringLiteral("集計 > 売却状況の分析"));
        CrossTableItemsPanel *items = screen->ItemsPanel();
        QCOMPARE(items->RowItem()->currentText(), QStringLiteral("物件の種類"));
        items->RowItem()->setCurrentIndex(items->RowItem()->findText(QStringLiteral("評価額階層別")));
        // The first amount is the upper limit of the lowest band, the others are lower limits. The
        // table therefore has "under 10,000,000", five bands from 10,000,000 up to 100,000,000 and
        // over, and a total: 7 rows.
        const QStringList amounts = {"10000000", "10000000", "20000000", "30000000", "50000000", "100000000"};
        // Typed down the column, Enter after each amount.
        screen->activateWindow();
        items->BandGrid()->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), items->BandGrid());
        items->Bands().MoveActiveCell(1, 1);
        for (const QString &amount : amounts) {
            TypeText(items->BandGrid(), amount);
            // The key goes to whichever widget has the focus, since typing may have moved it from
            // the grid to the cell's editor.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCoreApplication::processEvents();  // the editor commits on the next turn of the loop
        }
        // The third amount landed in row 3, so Enter moved down one row each time, and it was
        // given its thousands separators.
        QCOMPARE(items->Bands().CellText(1, 3), QStringLiteral("20,000,000"));
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);

        ClaSpread &table = screen->TablePage()->Table();
        QCOMPARE(table.MaxRows(), 7L);
        QCOMPARE(table.CellText(0, 3), QStringLiteral("20,000,000円以上"));
        QCOMPARE(table.CellText(1, 3), QStringLiteral("1"));  // 25,000,000 sold
        // An empty price counts as nothing and falls into the lowest band, next to the unsold
        // 5,000,000. That band then has one sold of two, a rate of 50.0.
        QCOMPARE(table.CellText(1, 1), QStringLiteral("1"));  // the empty price, sold
        QCOMPARE(table.CellText(2, 1), QStringLiteral("1"));  // 5,000,000 unsold
        QCOMPARE(table.CellText(4, 1), QStringLiteral("50.0"));
        QCOMPARE(table.CellText(2, 3), QString());
        QCOMPARE(table.CellText(4, 2), QString());  // neither sold nor unsold: no rate
        // The rate of the total row is worked out from the totals: 2 sold of 3 gives 66.7.
        // Averaging the rates of the bands would give 75.0.
        QCOMPARE(table.CellText(4, 7), QStringLiteral("66.7"));
        // 255 is pure red, as the red part is in the lowest byte of the colour.
        QCOMPARE(table.CellForeColor(4, 7), 255L);
        QCOMPARE(screen->RowChoice()->itemText(0), QStringLiteral("全て"));

        // Row first and counted from 1, the reverse of the CellText order used above.
        // Double-clicking a cell sets the row and column choices to its titles and fills the list.
        auto doubleClick = [screen](int row, int col) {
            SpreadView *grid = screen->TablePage()->TableGrid();
            const QRect cell = grid->visualRect(grid->model()->index(row - 1, col - 1));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        };
        doubleClick(1, 2);  // 10,000,000円未満 × 不売
        QCOMPARE(screen->RowChoice()->currentText(), QStringLiteral("10,000,000円未満"));
        QCOMPARE(screen->ColumnChoice()->currentText(), QStringLiteral("不売"));
        QCOMPARE(listedCodes(screen), (QList<qint32>{12}));
        doubleClick(1, 1);  // the group whose price is empty is listed where it was counted
        QCOMPARE(listedCodes(screen), (QList<qint32>{13}));
        messages.clear();
        doubleClick(3, 4);  // 売却率: no category
        QCOMPARE(messages, QStringList{QStringLiteral("列項目／行項目が指定されていません。")});
        // A refused cell also empties the list, so the rows of the previous cell cannot pass for
        // its answer.
        QCOMPARE(screen->List().MaxRows(), 0L);
        doubleClick(7, 8);  // the grand total
        // All three groups are listed, the one without a price included, just as the total counted
        // them.
        QCOMPARE(screen->List().MaxRows(), 3L);

        WhenModalOpens<frmDlgSelRep>(this, [](frmDlgSelRep *dialog) {
            QTest::mouseClick(dialog->findChild<QRadioButton *>(QStringLiteral("optTable")), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        screen->findChild<QAction *>(QStringLiteral("ID_ﾌﾟﾚﾋﾞｭｰ"))->trigger();
        auto *preview = window->findChild<frmPreviewSpr *>();
        QVERIFY(preview);
        // The small table fits on one page.
        QCOMPARE(preview->PageCount(), 1);
        preview->close();
    }

    // The occurrence table of two items: the same item twice refused, titles from the masters (one
    // with an apostrophe), a total's list holding the groups it counted.
    void theOccurrenceTableRefusesOneItemTwiceAndATotalListsWhatItCounted() {
        const QString masters = Folders().mstFolder + QStringLiteral("QvMST.mdb");
        // Existing entries are removed first, so that the titles of the table are exactly the rows
        // inserted here and the cell positions below are fixed.
        QVERIFY(data->exec(QStringLiteral("DELETE FROM T_TANTO"), {}, masters));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_TANTO (F_KBN, F_ROW, F_COL1) VALUES (0, 1, 'O''Brien'), (0, 2, '山田')"), {},
                           masters));
        QVERIFY(data->exec(QStringLiteral("DELETE FROM T_SIBU"), {}, masters));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_SIBU (F_KBN, F_ROW, F_COL1) VALUES (0, 1, '本庁')"), {}, masters));
        // Group 11 gets the master name with the apostrophe, doubled here as SQL requires. Group
        // 12 gets a name that is not in the master.
        QVERIFY(data->exec(QStringLiteral("UPDATE T_BAIKYAKU SET F_TANTO_NAME = CASE F_CODE WHEN 11 THEN 'O''Brien' ELSE '佐藤' END")));
        auto *screen = OpenFromMainMenu<AnalysisScreen>(data->folder, 2, QStringLiteral("frmS20"), false);
        QVERIFY(screen);
        CrossTableItemsPanel *items = screen->ItemsPanel();
        QCOMPARE(items->ColumnItem()->currentText(), QStringLiteral("物件の類型等"));
        for (QComboBox *box : {items->RowItem(), items->ColumnItem()})
            box->setCurrentIndex(box->findText(QStringLiteral("担当者")));
        messages.clear();
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        QCOMPARE(messages, QStringList{QStringLiteral("列項目と行項目に同じものは指定できません。")});
        // The refusal comes before any counting, so the table stays empty.
        QCOMPARE(screen->TablePage()->Table().MaxRows(), 0L);

        items->ColumnItem()->setCurrentIndex(items->ColumnItem()->findText(QStringLiteral("本庁・支部")));
        QTest::mouseClick(screen->ConditionPage()->StartButton(), Qt::LeftButton);
        ClaSpread &table = screen->TablePage()->Table();
        QCOMPARE(table.CellText(0, 1), QStringLiteral("O'Brien"));
        // Row 1 is the first person and column 1 the branch. Row 3 and column 2 are the totals, so
        // (2, 3) further down is the grand total.
        QCOMPARE(table.CellText(1, 1), QStringLiteral("1"));
        QCOMPARE(table.CellText(1, 2), QString());            // 山田 has no group
        QCOMPARE(table.CellText(2, 3), QStringLiteral("1"));  // 佐藤 is no title: not counted
        QCOMPARE(table.CellForeColor(2, 1), 255L);
        // The total of the branch: the group of O'Brien only, not 佐藤's.
        SpreadView *grid = screen->TablePage()->TableGrid();
        // Row 3, column 1: the total row under the branch.
        const QRect total = grid->visualRect(grid->model()->index(2, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, total.center());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, total.center());
        QCOMPARE(screen->RowChoice()->currentText(), QStringLiteral("全て"));
        QCOMPARE(screen->ColumnChoice()->currentText(), QStringLiteral("本庁"));
        // Both groups belong to this branch, but the table counted only group 11. The list behind
        // a total has to apply the same restriction to the master's titles, or it would show more
        // rows than the number in the cell.
        QCOMPARE(listedCodes(screen), QList<qint32>{11});
        // The name with the apostrophe is now used as a search value and must not break the query.
        screen->RowChoice()->setCurrentIndex(screen->RowChoice()->findText(QStringLiteral("O'Brien")));
        // Alt+G belongs to the start button of the page shown: the list's here, the table's on the others.
        auto *listStart = screen->findChild<QPushButton *>(QStringLiteral("cmdListStart"));
        QCOMPARE(listStart->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
        // Only one of the two buttons may hold the key at a time: Qt treats a shortcut shared by
        // two active buttons as ambiguous and clicks neither.
        QVERIFY(screen->ConditionPage()->StartButton()->shortcut().isEmpty());
        QTest::mouseClick(listStart, Qt::LeftButton);
        QCOMPARE(listedCodes(screen), QList<qint32>{11});
        screen->SelectJumpPanel(1);
        QVERIFY(listStart->shortcut().isEmpty());
        QCOMPARE(screen->ConditionPage()->StartButton()->shortcut(), QKeySequence(Qt::ALT | Qt::Key_G));
    }

private:
    AnalysisScreen *openFromTheMainMenu() {
        return OpenFromMainMenu<AnalysisScreen>(data->folder, 4, QStringLiteral("frmB10"), false);
    }
    // Replaces the content of a condition field as a user would and commits it with Enter. A
    // failed check leaves only this helper and not the calling test, which then runs on and fails
    // at its own comparisons.
    static void typeAndEnter(AnalysisScreen *screen, const char *name, const QString &text) {
        QWidget *field = screen->ConditionPage()->Field(QString::fromLatin1(name));
        QVERIFY(field);
        screen->activateWindow();
        field->setFocus();
        // Focus may arrive only after some events have run, so the typing waits for it; otherwise
        // keys could be lost.
        QTRY_COMPARE(QApplication::focusWidget(), field);
        // Selecting the old text lets the typed text replace it instead of being added to it.
        if (auto *line = qobject_cast<QLineEdit *>(field)) line->selectAll();
        TypeText(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The codes in the order shown, which makes sorting testable. Column 3 holds the code of the
    // listed record in each list used here: a property in some, a sale group in others.
    static QList<qint32> listedCodes(AnalysisScreen *screen) {
        QList<qint32> codes;
        for (long row = 1; row <= screen->List().MaxRows(); ++row) codes.append(qint32(screen->List().CellValue(3, row)));
        return codes;
    }

    QTemporaryDir settingsFolder;
    // Declared before the window, so that even without cleanup() the window would be destroyed
    // first.
    std::unique_ptr<CaseUiFolder> data;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    // The button given to the next message box. Tests that need a refusal set it before the click
    // and init() puts it back to Yes.
    QMessageBox::StandardButton answer = QMessageBox::Yes;
};

QTEST_MAIN(AnalysisScreenTest)
#include "AnalysisScreen_test.moc"

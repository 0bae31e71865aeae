/*
 * Drives the property search through the real main window, from the case list, the main menu and
 * an entry screen, and checks which rows remain listed afterwards. Each test starts with three
 * cases, four sale groups and a small master of prefectures and municipalities. The search helper
 * registers a handler for the modal dialog, triggers the search command and lets the handler fill
 * the fields and press a button. The listed helper then reads the codes back from the case list's
 * model.
 */
#include "cases/ui/CaseUiFolder.h"

#include "analysis/ui/frmDlgSQLBkn.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "cases/ui/frmH00.h"
#include "entry/ui/EntryScreen.h"
#include "support/MainMenuClicks.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <functional>

// The property search as the case list and the entry screens use it.
class PropertySearchDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        // code, court, case number, and one sale group each (code x10) with its location.
        const struct {
            // The numbers 15, 150 and 1500 tell a numeric range from a textual one: as texts all
            // three sort between "100" and "999", as numbers only 150 lies there.
            qint32 code;
            const char *court, *number, *oaza;
        } cases[] = {{1, "東京地方裁判所", "15", "丸の内一丁目"}, {2, "東京地方裁判所", "150", "丸の内二丁目"},
                     {3, "横浜地方裁判所", "1500", "元町"}};
        for (const auto &c : cases) {
            QVERIFY(data->exec(QStringLiteral("INSERT INTO T_JIKEN (F_CODE, F_SAIBAN, F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, "
                                              "F_JIKEN_KIGO, F_JIKEN_NO, F_JIKEN_YYYY, F_HYOKA_YYYYMMDD) "
                                              "VALUES (?,?,'本庁','令和',5,'（ケ）',?,2023,?)"),
                               {c.code, QString::fromUtf8(c.court), QString::fromUtf8(c.number),
                                QStringLiteral("2024/04/0%1").arg(4 - c.code)}));  // case 1 newest, listed first
            // Each group lies in 東京都, even that of the Yokohama case, so a search for this
            // prefecture has to find all three cases.
            QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_OAZA, F_KEN) "
                                              "VALUES (?,?,?,?,'東京都')"),
                               {c.code * 10, c.code, QStringLiteral("A"), QString::fromUtf8(c.oaza)}));
        }
        // A second sale group of case 1, elsewhere.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BAIKYAKU (F_CODE, F_LINK_CODE, F_GROUP, F_OAZA, F_KEN) "
                                          "VALUES (11, 1, 'B', '大手町', '東京都')")));
        // The third argument of exec names the database to change, here the master instead of the
        // case database. Its rows are deleted first, so the codes typed in the tests can only
        // resolve to the rows inserted below.
        const QString master = Folders().mstFolder + QStringLiteral("QvMST.mdb");
        QVERIFY(data->exec(QStringLiteral("DELETE FROM T_KEN"), {}, master));
        QVERIFY(data->exec(QStringLiteral("DELETE FROM T_SHIKU"), {}, master));
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_KEN (F_KBN, F_ROW, F_COL1, F_COL2) VALUES (0,1,'13','東京都'), "
                                          "(0,2,'14','神奈川県')"), {}, master));
        // F_KBN holds the prefecture's code. Both municipalities have the code 101, so the name
        // found for it depends on the prefecture: 千代田区 under 13, 横浜市鶴見区 under 14.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_SHIKU (F_KBN, F_ROW, F_COL1, F_COL2) VALUES (14,1,'101','横浜市鶴見区'), "
                                          "(13,2,'101','千代田区')"), {}, master));
        messages.clear();
        answer = QMessageBox::Ok;
        window = std::make_unique<frmMain>();
        window->show();
        // The tests send keys to QApplication::focusWidget(), which is null unless a window of the
        // application is active.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window and the screens opened from it go before the folder whose data they show.
        window.reset();
        data.reset();
    }

    void theCaseListFindsCasesByLocationAndByCaseNumberRange() {
        frmH00 *list = openCaseList();
        QVERIFY(list);
        QCOMPARE(listed(list), (QList<qint32>{1, 2, 3}));

        // Part of the location is enough: 丸の内 finds both 丸の内一丁目 and 丸の内二丁目.
        search(list, [](QWidget *dialog) { TypeIntoField(dialog, "txtOaza", QStringLiteral("丸の内")); });
        QCOMPARE(listed(list), (QList<qint32>{1, 2}));

        search(list, [](QWidget *dialog) {
            TypeIntoField(dialog, "txtJikenNoFrom", QStringLiteral("100"));
            TypeIntoField(dialog, "txtJikenNoTo", QStringLiteral("999"));
        });
        QCOMPARE(listed(list), (QList<qint32>{2}));

        // Both at once: the sale group of case 1 elsewhere does not list it twice.
        search(list, [](QWidget *dialog) { TypeIntoField(dialog, "txtKen", QStringLiteral("東京都")); });
        // The list held only case 2 before this search, so a search looks through all cases and
        // not just those still listed.
        QCOMPARE(listed(list), (QList<qint32>{1, 2, 3}));
        // The row count the model reports to its views has to agree with the rows that listed()
        // read.
        QCOMPARE(list->Model().rowCount(), 3);
    }

    void cancelLeavesTheCaseListAsItWas() {
        frmH00 *list = openCaseList();
        search(list, [](QWidget *dialog) { TypeIntoField(dialog, "txtOaza", QStringLiteral("元町")); });
        QCOMPARE(listed(list), (QList<qint32>{3}));
        search(list, [](QWidget *dialog) { TypeIntoField(dialog, "txtOaza", QStringLiteral("丸の内")); }, "cmdCancel");
        QCOMPARE(listed(list), (QList<qint32>{3}));
        // The next use starts from cleared fields.
        search(list, [](QWidget *dialog) {
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtOaza"))->text(), QString());
            QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("picJiken"))->isVisible());
        });
        // Pressing OK with empty fields sets no condition, which brings back the full list.
        QCOMPARE(listed(list), (QList<qint32>{1, 2, 3}));
    }

    // "データを表示します" of the main menu opens the case list with the search at once.
    void theMainMenuCanOpenTheCaseListWithTheSearch() {
        bool asked = false;
        // The handler has to be in place before the menu is clicked, because the dialog opens on
        // the way to the case list.
        WhenModalOpens<frmDlgSQLBkn>(this, [&asked](frmDlgSQLBkn *dialog) {
            asked = true;
            TypeIntoField(dialog, "txtOaza", QStringLiteral("元町"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        auto *list = OpenFromMainMenu<frmH00>(data->folder, 16, QStringLiteral("frmH00"), false);
        // The dialog may open only after OpenFromMainMenu has returned, so the flag and then the
        // list are polled instead of checked once.
        QTRY_VERIFY(asked);
        QVERIFY(list);
        QTRY_COMPARE(listed(list), (QList<qint32>{3}));
    }

    void enterInTheCodeFieldsFillsThePrefectureAndTheMunicipalityWithinIt() {
        frmH00 *list = openCaseList();
        search(list, [](QWidget *dialog) {
            TypeIntoField(dialog, "txtKenCode", QStringLiteral("13"));
            // Return goes to whatever holds the focus, which is the code field just typed into. It
            // looks up the name and moves the focus on to the name field, as the next two checks
            // show.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtKen"))->text(), QStringLiteral("東京都"));
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtKen"));
            // With 13 entered above, 101 has to give 千代田区 and not the municipality of the same
            // code under 14.
            TypeIntoField(dialog, "txtSikuCode", QStringLiteral("101"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtSiku"))->text(), QStringLiteral("千代田区"));
            // A double-click on an entry of the code's list sets the code and its name.
            auto *code = dialog->findChild<NumberField *>(QStringLiteral("txtKenCode"));
            // The list of codes opens when the field gets the focus, so both are waited for before
            // an entry is looked up.
            code->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), code);
            auto *dropDown = dialog->findChild<QListWidget *>(QStringLiteral("lstDropDown"));
            QTRY_VERIFY(dropDown->isVisible());
            const QList<QListWidgetItem *> items = dropDown->findItems(QStringLiteral("14-神奈川県"), Qt::MatchExactly);
            // The entries read code, hyphen, name. Exactly one may match, since the click position
            // is taken from the first match.
            QCOMPARE(items.size(), 1);
            const QRect rect = dropDown->visualItemRect(items.first());
            // A user's double-click: press and release, then the second press as a double-click.
            QTest::mouseClick(dropDown->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(dropDown->viewport(), Qt::LeftButton, {}, rect.center());
            QCOMPARE(code->value(), 14.0);
            QCOMPARE(dialog->findChild<QLineEdit *>(QStringLiteral("txtKen"))->text(), QStringLiteral("神奈川県"));
        });
        // The prefecture alone would empty the list already, as the sale groups carry only 東京都.
        QCOMPARE(listed(list), QList<qint32>());  // 神奈川県 and 千代田区 name no sale group
    }

    void anEntryScreenNarrowsItsListAndShowsNoCasePanel() {
        frmH00 *list = openCaseList();
        QVERIFY(list);
        // The first panel belongs to the case listed first, case 1, which is the one with two sale
        // groups, A and B.
        QTest::mouseClick(list->findChild<QLabel *>(QStringLiteral("Panel_0")), Qt::LeftButton);
        auto *groups = qobject_cast<EntryScreen *>(FindOpenForm(QStringLiteral("frmH10")));
        QVERIFY(groups);
        auto *items = groups->findChild<QTreeWidget *>();
        QCOMPARE(items->topLevelItemCount(), 2);
        QAction *searchCommand = groups->findChild<QAction *>(QStringLiteral("ID_検索"));
        QVERIFY(searchCommand->isEnabled());
        WhenModalOpens<frmDlgSQLBkn>(this, [](frmDlgSQLBkn *dialog) {
            QVERIFY(!dialog->findChild<QWidget *>(QStringLiteral("picJiken"))->isVisible());
            QVERIFY(dialog->findChild<QWidget *>(QStringLiteral("picBukken"))->isVisible());
            // 大手 matches only 大手町, the location of group B, so one of the two entries remains.
            TypeIntoField(dialog, "txtOaza", QStringLiteral("大手"));
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        searchCommand->trigger();
        QCOMPARE(items->topLevelItemCount(), 1);
        QCOMPARE(items->topLevelItem(0)->text(0), QStringLiteral("B"));
    }

private:
    frmH00 *openCaseList() {
        // A case list that is already open is used again, and only otherwise is the menu clicked
        // through.
        if (auto *open = qobject_cast<frmH00 *>(FindOpenForm(QStringLiteral("frmH00")))) return open;
        return OpenFromMainMenu<frmH00>(data->folder, 13, QStringLiteral("frmH00"));
    }
    static QList<qint32> listed(frmH00 *list) {
        QList<qint32> codes;
        for (const CaseListRow &row : list->Model().Rows()) codes.append(row.code);
        // Sorting makes the comparison independent of the display order. Duplicates stay in, so a
        // case listed twice would show up.
        std::sort(codes.begin(), codes.end());
        return codes;
    }
    // The case list's search command, the fields filled by fill, then the button pressed.
    void search(frmH00 *list, std::function<void(QWidget *)> fill, const char *button = "cmdOK") {
        // Registered before the trigger below, which does not return until the handler has closed
        // the dialog. The handler holds its own copy of fill.
        WhenModalOpens<frmDlgSQLBkn>(this, [fill, button](frmDlgSQLBkn *dialog) {
            fill(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        });
        list->findChild<QAction *>(QStringLiteral("ID_検索"))->trigger();
    }

    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    std::unique_ptr<frmMain> window;
    // PrepareScreenTests receives the addresses of messages and answer once for the whole run, so
    // both are members and init only resets their contents.
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(PropertySearchDialogTest)
#include "frmDlgSQLBkn_test.moc"

/*
 * Drives the case exchange wizards with simulated keys and clicks, then reads the CSV files and
 * SQLite case databases they leave behind. Each test starts from a new fixture folder of three
 * cases and a new main window. The steps inside a wizard are handed to WhenModalOpens before the
 * click or action that opens it, and a local flag set at their end proves that they ran through.
 * The texts of message boxes gather in one shared list, which is compared whole, so a missing,
 * extra or reordered message fails the test.
 */
#include "cases/ui/CaseUiFolder.h"

#include "analysis/ui/frmDlgSQLBkn.h"
#include "app/ui/frmMain.h"
#include "exchange/CaseCopyJob.h"
#include "exchange/CsvCaseExport.h"
#include "exchange/ui/ExchangeCaseListStep.h"
#include "exchange/ui/frmWizExportCSV.h"
#include "exchange/ui/frmWizImportCSV.h"
#include "exchange/ui/frmWizJoint.h"
#include "grid/ui/SpreadView.h"
#include "maintenance/ui/FrmFile.h"
#include "support/MainMenuClicks.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

// The CSV export, the CSV import and the merge as an appraiser walks them: opened where the
// application offers them, the cases listed, searched and ticked, the folders typed, the run to
// its end, and the files and case databases afterwards.
class CaseExchangeWizardsTest : public QObject {
    Q_OBJECT

private slots:
    // Takes the addresses of messages and answer, so both must stay members that live as long as
    // the test object; init resets their values but not their place.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        // A new folder for each test, because the tests write into it and count its rows and
        // messages exactly.
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        Folders().tmpFolder = data->app.file(QStringLiteral("Tmp/"));
        // Listed in this order: same valuation date, then court, then number.
        QVERIFY(data->addCaseWithChildren(1, QStringLiteral("東京地方裁判所"), QStringLiteral("701")));
        QVERIFY(data->addCaseWithChildren(2, QStringLiteral("東京地方裁判所"), QStringLiteral("702")));
        QVERIFY(data->addCaseWithChildren(3, QStringLiteral("横浜地方裁判所"), QStringLiteral("703")));
        // Clearing comes after the fixture is built, so a test's expected list starts with the
        // first message of its own steps.
        messages.clear();
        answer = QMessageBox::Ok;
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window goes before the data, so no form is still open on the case folder when the
        // fixture is torn down.
        window.reset();
        data.reset();
    }

    void theExportWritesTheTickedCasesThatTheSearchLeft() {
        QTemporaryDir out;
        const QString destination = out.filePath(QStringLiteral("csv"));  // not there yet
        // A failed QCOMPARE inside the lambda returns from the lambda alone, leaving walked false;
        // QVERIFY(walked) then stops the test before it looks at files that may not exist. It also
        // catches a wizard that did not open.
        bool walked = false;
        WhenModalOpens<frmWizExportCSV>(this, [&](frmWizExportCSV *wizard) {
            QCOMPARE(wizard->Folder(WizardFolderRole::Source), data->folder);
            altNext(wizard);
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2, 3}));
            QCOMPARE(wizard->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("3件"));
            search(wizard, [](QWidget *dialog) {
                TypeIntoField(dialog, "txtJikenNoFrom", QStringLiteral("702"));
                TypeIntoField(dialog, "txtJikenNoTo", QStringLiteral("799"));
            });
            // The range 702 to 799 drops case 1, whose number is 701, and keeps 702 and 703.
            QCOMPARE(listed(wizard), (QList<qint32>{2, 3}));
            search(wizard, [](QWidget *dialog) { TypeIntoField(dialog, "txtSaiban", QStringLiteral("東京")); });
            // Case 1 is back although the previous search had excluded it: a search starts from
            // all cases, not from what the last one left, and the old number range no longer
            // counts.
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2}));
            QCOMPARE(wizard->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("2件"));
            search(wizard, [](QWidget *dialog) { TypeIntoField(dialog, "txtSaiban", QStringLiteral("横浜")); }, "cmdCancel");
            // A cancelled search leaves the list alone; had 横浜 been applied, case 3 would stand
            // here by itself.
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2}));
            // The first case unticked with the space bar.
            QTreeWidget *list = wizard->CaseList()->List();
            list->setFocus();
            // The space key acts on the current item, so the first row has to be made current
            // before the key is sent.
            list->setCurrentItem(list->topLevelItem(0));
            QTest::keyClick(list, Qt::Key_Space);
            QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
            altNext(wizard);
            // Back on the list, the ticks are as they were left.
            altPress(wizard, Qt::Key_B, "cmdBack");
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2}));
            QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
            altNext(wizard);
            typeFolder(wizard->FolderCombo(WizardFolderRole::Destination), destination);
            altNext(wizard);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            // The question about the new folder comes first and is answered with Ok, the value
            // init sets; the completion message follows. QTRY_COMPARE keeps processing events
            // until both have arrived or its timeout ends.
            QTRY_COMPARE(messages, (QStringList{destination + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？"),
                                                QStringLiteral("完了しました。")}));
            // The wizard stays open after the run and has to be closed here, so that the click
            // that opened it can return to the test.
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        clickMenuPanel(data->folder, 12);
        QVERIFY(walked);

        QStringList files = QDir(destination).entryList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name);
        QCOMPARE(files, (QStringList{"T_BAIKYAKU.csv", "T_BUKKEN.csv", "T_HYOJUN.csv", "T_JIKEN.csv", "T_KENTIKU.csv", "T_KOBETU.csv",
                                     "T_SHUEKI.csv", "T_SIKITI.csv"}));
        const QList<QByteArray> cases = lines(destination + QStringLiteral("/T_JIKEN.csv"));
        // The last search left 701 and 702, and 701 was unticked, so one line remains. The count
        // of one also shows that the file carries no heading line.
        QCOMPARE(cases.size(), 1);
        QVERIFY2(cases.first().contains("\"702\""), cases.first().constData());
        QCOMPARE(lines(destination + QStringLiteral("/T_BUKKEN.csv")).size(), 1);
    }

    void anImportBringsTheCasesOfACsvSetIntoTheMenusDataFolder() {
        QTemporaryDir csv;
        // The set is written by the export code directly, without its wizard, so this test needs
        // no steps of the export screen.
        QVERIFY(exportEveryCase(csv.path()));
        QVERIFY(DataFolders::Create(2));
        const QString target = DataFolders::FolderPath(2);
        bool walked = false;
        WhenModalOpens<frmWizImportCSV>(this, [&](frmWizImportCSV *wizard) {
            typeFolder(wizard->FolderCombo(WizardFolderRole::Source), csv.path());
            altNext(wizard);
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2, 3}));
            altNext(wizard);
            // Nothing is typed for the destination: the wizard offers the folder of the menu it
            // was started from.
            QCOMPARE(wizard->Folder(WizardFolderRole::Destination), target);
            altNext(wizard);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            QTRY_COMPARE(messages, QStringList{QStringLiteral("完了しました。")});
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        clickMenuPanel(target, 11);
        QVERIFY(walked);
        const QString imported = target + QStringLiteral("QvHyoka.mdb");
        QCOMPARE(data->rows(QStringLiteral("SELECT F_SAIBAN, F_JIKEN_NO FROM T_JIKEN ORDER BY F_JIKEN_NO"), {}, imported),
                 (QList<QStringList>{{"東京地方裁判所", "701"}, {"東京地方裁判所", "702"}, {"横浜地方裁判所", "703"}}));
        // Each property hangs on its own case there.
        QCOMPARE(data->rows(QStringLiteral("SELECT j.F_JIKEN_NO FROM T_BUKKEN b JOIN T_JIKEN j ON j.F_CODE = b.F_LINK_CODE "
                                           "ORDER BY j.F_JIKEN_NO"),
                            {}, imported),
                 (QList<QStringList>{{"701"}, {"702"}, {"703"}}));
    }

    // A set whose lines could not all be read says so when it is listed (once, not again on
    // coming back to the list), and the cases go on with what could be read.
    void anImportTellsTheLinesOfTheSetItCouldNotRead() {
        QTemporaryDir csv;
        QVERIFY(exportEveryCase(csv.path()));
        // A property line twice, as a hand-edited file may have it: the second cannot be stored.
        QFile properties(csv.filePath(QStringLiteral("T_BUKKEN.csv")));
        // readLine keeps the line's newline, so the copy is a complete line of its own. The seek
        // to the end is needed because the position is then just after the first line, where a
        // write would overwrite the second.
        QVERIFY(properties.open(QIODevice::ReadWrite));
        const QByteArray first = properties.readLine();
        QVERIFY(properties.seek(properties.size()));
        QVERIFY(properties.write(first) == first.size());
        properties.close();
        QVERIFY(DataFolders::Create(2));
        const QString target = DataFolders::FolderPath(2);
        const QString told = csv.path() + QStringLiteral(" の CSV ファイルに読み込めない行が 1 行ありました。\nこれらの行は取り込まれません。");
        bool walked = false;
        WhenModalOpens<frmWizImportCSV>(this, [&](frmWizImportCSV *wizard) {
            typeFolder(wizard->FolderCombo(WizardFolderRole::Source), csv.path());
            altNext(wizard);
            QTRY_COMPARE(messages, QStringList{told});
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2, 3}));
            altNext(wizard);
            altPress(wizard, Qt::Key_B, "cmdBack");
            // 地方 occurs in all three court names, so the list is built again with the same cases.
            // A repeated warning would show up as an extra entry in the comparison after the run.
            search(wizard, [](QWidget *dialog) { TypeIntoField(dialog, "txtSaiban", QStringLiteral("地方")); });
            QCOMPARE(listed(wizard), (QList<qint32>{1, 2, 3}));
            altNext(wizard);
            altNext(wizard);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            QTRY_COMPARE(messages, (QStringList{told, QStringLiteral("完了しました。")}));
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        clickMenuPanel(target, 11);
        QVERIFY(walked);
        // The file held four lines, three properties and one duplicate; the duplicate was refused
        // without taking the original with it.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN"), {}, target + QStringLiteral("QvHyoka.mdb")),
                 (QList<QStringList>{{"3"}}));
    }

    void theMergeCopiesIntoAnotherFolderAndRefusesTheSameOne() {
        window->ShowForm();
        auto *files = qobject_cast<FrmFile *>(FindOpenForm(QStringLiteral("FrmFile")));
        QVERIFY(files);
        // The active row decides which folder the wizard offers as source; row 1 is the fixture's
        // folder and row 2 the one the merge will create.
        files->Spread().MoveActiveCell(FrmFile::kTitleCol, 1);
        const QString other = DataFolders::FolderPath(2);  // not there yet: made without asking
        // Runs one merge to the given destination and returns whether the steps reached their end.
        // Messages are cleared just before the action is triggered, so told lists what this run
        // alone says, be it completion or refusal.
        auto merge = [&](const QString &destination, const QStringList &told) {
            bool walked = false;
            WhenModalOpens<frmWizJoint>(this, [&](frmWizJoint *wizard) {
                QCOMPARE(wizard->Folder(WizardFolderRole::Source), data->folder);
                altNext(wizard);
                QCOMPARE(listed(wizard), (QList<qint32>{1, 2, 3}));
                altNext(wizard);
                typeFolder(wizard->FolderCombo(WizardFolderRole::Destination), destination);
                altNext(wizard);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
                QTRY_COMPARE(messages, told);
                QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
                walked = true;
            });
            messages.clear();
            files->findChild<QAction *>(QStringLiteral("ID_ﾃﾞｰﾀ結合"))->trigger();
            return walked;
        };
        const QString properties = QStringLiteral("SELECT F_CODE, F_LINK_CODE FROM T_BUKKEN ORDER BY F_CODE");
        // Taken before either merge, so the later comparison shows that neither the successful run
        // nor the refused one changed the source's property keys and links.
        const QList<QStringList> before = data->rows(properties);

        QCOMPARE(files->Spread().CellText(FrmFile::kExistsCol, 2), QString());
        QVERIFY(merge(other, {QStringLiteral("完了しました。")}));
        // The list shows the folder the merge made, and stays on the source's row.
        QCOMPARE(files->Spread().CellText(FrmFile::kExistsCol, 2), QStringLiteral("●"));
        QCOMPARE(files->Grid()->ActiveRow(), 1);
        const QString merged = other + QStringLiteral("QvHyoka.mdb");
        QCOMPARE(data->rows(QStringLiteral("SELECT F_JIKEN_NO FROM T_JIKEN ORDER BY F_JIKEN_NO"), {}, merged),
                 (QList<QStringList>{{"701"}, {"702"}, {"703"}}));
        // The join counts a property only if its link code matches a case in the merged database,
        // so three means that no copied property lost its case.
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN b JOIN T_JIKEN j ON j.F_CODE = b.F_LINK_CODE"), {}, merged),
                 QList<QStringList>{{"3"}});

        // The same folder for both would clear each case's rows before reading them.
        QVERIFY(merge(data->folder, {CaseCopyJob::kSameFolderMessage}));
        QCOMPARE(data->rows(properties), before);
        QCOMPARE(data->rows(QStringLiteral("SELECT COUNT(*) FROM T_JIKEN")), QList<QStringList>{{"3"}});
    }

private:
    // Alt and a button's letter press the button for a moment before it clicks.
    static void altPress(QWidget *wizard, Qt::Key key, const char *name) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTRY_VERIFY(!button(wizard, name)->isDown());
    }
    static void altNext(QWidget *wizard) { altPress(wizard, Qt::Key_N, "cmdNext"); }
    static QPushButton *button(QWidget *wizard, const char *name) { return wizard->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // The folder field's text selected and typed over.
    static void typeFolder(QComboBox *combo, const QString &text) {
        combo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), combo);
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        TypeText(combo->lineEdit(), text);
        QCOMPARE(combo->currentText(), text);
    }
    // "検索(&S)...", the fields filled by fill, then the button pressed.
    void search(QWidget *wizard, std::function<void(QWidget *)> fill, const char *pressed = "cmdOK") {
        WhenModalOpens<frmDlgSQLBkn>(this, [fill, pressed](frmDlgSQLBkn *dialog) {
            fill(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(pressed)), Qt::LeftButton);
        });
        QTest::mouseClick(button(wizard, "cmdSearch"), Qt::LeftButton);
        // The offscreen platform gives no window back its activation when a dialog over it closes.
        wizard->activateWindow();
        QApplication::setActiveWindow(wizard);
        QVERIFY(QTest::qWaitForWindowActive(wizard));
    }
    // The case codes of the list, in its order.
    static QList<qint32> listed(CaseExchangeWizard *wizard) {
        QList<qint32> codes;
        QTreeWidget *list = wizard->CaseList()->List();
        for (int index = 0; index < list->topLevelItemCount(); ++index) codes.append(list->topLevelItem(index)->data(0, Qt::UserRole).toInt());
        return codes;
    }
    // The main menu of folder, and its item panel clicked, as a user starts a wizard.
    void clickMenuPanel(const QString &folder, int panel) {
        auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
        QVERIFY(menu);
        menu->ShowForm({folder});
        QTest::mouseClick(menu->Panel(panel), Qt::LeftButton);
    }
    // Every case of the fixture's folder written out as a CSV set into folder.
    bool exportEveryCase(const QString &folder) {
        DatabasePtr db = SqliteDatabase::open(data->caseFile(), SqliteDatabase::Mode::ReadWrite);
        std::vector<CaseListRow> rows;
        CsvCaseExport::Outcome outcome;
        return db && ExchangeCaseList::List(*db, {}, &rows) && CsvCaseExport::Export(*db, rows, folder, nullptr, &outcome);
    }
    // Empty pieces are dropped, so the newline at the end of the file does not count as a line. An
    // unreadable file gives an empty list, which fails the callers' size checks.
    static QList<QByteArray> lines(const QString &path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return {};
        QList<QByteArray> found = file.readAll().split('\n');
        found.removeAll(QByteArray());
        return found;
    }

    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    // Declared after data, so it is also destroyed first if the test object goes away without
    // cleanup.
    std::unique_ptr<frmMain> window;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(CaseExchangeWizardsTest)
#include "CaseExchangeWizards_test.moc"

/*
 * Imports one report through the real main menu and then reads the case database to see what
 * arrived. init builds a source database with a single report and opens the main window; the test
 * registers its walk first and then clicks the menu, because the wizard is modal and the walk runs
 * inside that click. The walk goes through search, ticking, a refused start and a completed one,
 * and closes the wizard itself so that the click can return. Only then are the rows in the data
 * folder compared.
 */
#include "cases/ui/CaseUiFolder.h"

#include "app/ui/frmMain.h"
#include "cases/ui/DropDownHelp.h"
#include "exchange/ui/frmWizImportMDB.h"
#include "exchange/AppraisalSourceBuilder.h"
#include "support/MainMenuClicks.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

// The import wizard from the main menu as an appraiser walks it: the source typed, the list of
// reports, a start with nothing ticked refused, the destination taken from the data folder, the
// summary, the run to "完了しました。", and the case in the data folder afterwards.
class frmWizImportMDBTest : public QObject {
    Q_OBJECT

private slots:
    // Hands over the addresses of messages and answer, so both members must live as long as the
    // tests do.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        AppraisalSourceBuilder source(sourceFolder.filePath(QStringLiteral("QvHyoka.mdb")));
        // Report 7 carries the values checked later: a court name that holds court, branch and
        // form of address in one text, and a name with an apostrophe.
        source.report(7, {{"F_SAIBAN_NAME", QStringLiteral("東京地方裁判所立川支部御中")}, {"F_JIKEN_NENGO", QStringLiteral("令和")},
                          {"F_JIKEN_NEN", 5}, {"F_JIKEN_KIGO", QStringLiteral("（ケ）")}, {"F_JIKEN_NO", QStringLiteral("123")},
                          {"F_TANTO_NAME", QStringLiteral("O'Brien")}});
        source.node(7, 10, 1, QStringLiteral("A"));
        // Node 20 hangs below node 10 through its group and parent numbers, so node 10 is written
        // first. The T_TOTI row that follows belongs to node 20.
        source.node(7, 20, 2, QStringLiteral("1"), {{"F_GROUP_NO", 10}, {"F_PARENT_NO", 10}});
        source.of(QStringLiteral("T_TOTI"), 7, 20, {{"F_TISEKI_CALC", 100}});
        // The source is closed before any screen opens, so the wizard reads a finished database.
        source.close();
        messages.clear();
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() {
        // The window goes first, while the data folder it works on still exists.
        window.reset();
        data.reset();
    }

    void aReportIsImportedFromTheMainMenuToTheEnd() {
        bool walked = false;
        // Must be registered before the menu is clicked, since control does not come back from
        // that click until the wizard closes. A failed check returns from the lambda only, which
        // is what the walked flag makes visible outside.
        WhenModalOpens<frmWizImportMDB>(this, [this, &walked](frmWizImportMDB *wizard) {
            QCOMPARE(wizard->windowTitle(), QStringLiteral("評価書のインポートウィザード　 Step 1/4"));
            QComboBox *source = wizard->FolderCombo(WizardFolderRole::Source);
            source->setFocus();
            // The folder is typed, not the path of the database in it.
            TypeText(source->lineEdit(), sourceFolder.path());
            altNext(wizard);
            QCOMPARE(wizard->windowTitle(), QStringLiteral("評価書のインポートウィザード　 Step 2/4"));
            QTreeWidget *list = wizard->List();
            QCOMPARE(list->topLevelItemCount(), 1);
            // The case number is put together from era, year, mark and number, with blanks as
            // padding: year 5 gets one in front and 123 gets three.
            QCOMPARE(list->topLevelItem(0)->text(frmWizImportMDB::kCaseNumber), QStringLiteral("令和 5年（ケ）第   123号"));
            QCOMPARE(wizard->findChild<QLabel *>(QStringLiteral("lblCount"))->text(), QStringLiteral("1件"));
            // The search: its era field offers the era master; a branch that is not there lists nothing.
            QTest::mouseClick(button(wizard, "cmdSearch"), Qt::LeftButton);
            QLineEdit *era = wizard->SearchField(QStringLiteral("txtCaseFromEra"));
            era->setFocus();
            // The drop-down opens through the event loop after the field gets the focus, so the
            // check waits for it.
            QTRY_VERIFY(wizard->DropDown()->List()->isVisible());
            QVERIFY(!wizard->DropDown()->List()->findItems(QStringLiteral("令和"), Qt::MatchExactly).isEmpty());
            QLineEdit *branch = wizard->SearchField(QStringLiteral("txtBranch"));
            branch->setFocus();
            TypeText(branch, QStringLiteral("横浜"));
            QTest::mouseClick(button(wizard, "cmdFind"), Qt::LeftButton);
            QCOMPARE(list->topLevelItemCount(), 0);
            QTest::mouseClick(button(wizard, "cmdSearch"), Qt::LeftButton);
            branch->clear();
            // Part of the name is enough: "立川" is found inside "東京地方裁判所立川支部御中", while "横浜" before
            // it emptied the list.
            TypeText(branch, QStringLiteral("立川"));
            QTest::mouseClick(button(wizard, "cmdFind"), Qt::LeftButton);
            QCOMPARE(list->topLevelItemCount(), 1);
            // With nothing ticked, Next still walks on to the last step. The refusal comes at the
            // start.
            QTest::mouseClick(button(wizard, "cmdSelectNone"), Qt::LeftButton);
            altNext(wizard);
            // No destination was typed. The wizard offers the open data folder by itself, and as
            // that folder exists, no question about creating one follows.
            QCOMPARE(wizard->Folder(WizardFolderRole::Destination), data->folder);
            altNext(wizard);
            const QString summary = wizard->findChild<QPlainTextEdit *>()->toPlainText();
            QVERIFY2(summary.contains(sourceFolder.path()) && summary.contains(data->folder), qPrintable(summary));
            QTest::mouseClick(button(wizard, "cmdStart"), Qt::LeftButton);
            QCOMPARE(messages, QStringList{QStringLiteral("データが選択されていません。対象データにチェックをつけてください。")});
            // Cleared so that the next comparison sees the messages of the second start alone.
            messages.clear();

            // Jumps straight to the list and back to the last step. The folders entered before
            // stay in place.
            wizard->ShowStep(2);
            QTest::mouseClick(button(wizard, "cmdSelectAll"), Qt::LeftButton);
            wizard->ShowStep(4);
            QTest::mouseClick(button(wizard, "cmdStart"), Qt::LeftButton);
            QCOMPARE(messages, QStringList{QStringLiteral("完了しました。")});
            // The wizard stays open after a completed run. Without this click the modal call would
            // not end and the test would hang.
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
        QVERIFY(menu);
        menu->ShowForm({data->folder});
        // The whole walk above happens during this click.
        QTest::mouseClick(menu->Panel(10), Qt::LeftButton);
        QVERIFY(walked);
        // The single court text of the source arrives split in two, court and branch, and the
        // closing "御中" is dropped.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_SAIBAN, F_SIBU, F_JIKEN_NO FROM T_JIKEN")),
                 (QList<QStringList>{{QStringLiteral("東京地方裁判所"), QStringLiteral("立川支部"), QStringLiteral("123")}}));
        // The apostrophe would end a string literal in SQL if the value were pasted in unescaped,
        // so its arrival shows that the insert copes with it.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_TANTO_NAME FROM T_BAIKYAKU")), (QList<QStringList>{{QStringLiteral("O'Brien")}}));
    }

private:
    // Alt+N presses "次へ" for a moment before it clicks.
    static void altNext(QWidget *wizard) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
        // Waits until the button is released, because the step changes only with the click that
        // follows the press. Each caller then looks at the new step.
        QTRY_VERIFY(!button(wizard, "cmdNext")->isDown());
    }
    static QPushButton *button(QWidget *wizard, const char *name) { return wizard->findChild<QPushButton *>(QString::fromLatin1(name)); }

    QTemporaryDir settingsFolder;
    QTemporaryDir sourceFolder;
    std::unique_ptr<CaseUiFolder> data;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    // Stays at Ok throughout, as no message in this walk needs another reply.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(frmWizImportMDBTest)
#include "frmWizImportMDB_test.moc"

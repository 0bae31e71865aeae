/*
 * Walks the master export and import wizards with simulated keys and clicks, then checks what they
 * left on disk. A test hands its callback to WhenModalOpens before it dispatches the menu command,
 * because walked is checked as soon as Dispatch returns. The callback steps through the pages,
 * cancels the wizard and sets walked as its last act, so a check that fails inside it also fails
 * the test outside. Folders, database and window are rebuilt for each test, while the message hook
 * is installed once and keeps writing to the same list.
 */
#include "app/ui/MessageBoxes.h"
#include "app/ui/frmMain.h"
#include "data/MduDBCom.h"
#include "foundation/Cp932.h"
#include "foundation/FolderSettings.h"
#include "masters/MstDatabase.h"
#include "masters/ui/frmWizExportMst.h"
#include "masters/ui/frmWizImportMst.h"
#include "support/TestAppFolder.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

// The master export and import as a user walks them from the tool menu: the masters listed,
// searched and ticked, the folders typed, the run started, then the files and the master database.
class MasterWizardsTest : public QObject {
    Q_OBJECT

private slots:
    // The pointers handed over here stay in use for the whole run, so later code resets the values
    // of messages and answer and never replaces the members.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        folder = std::make_unique<TestAppFolder>();
        // Folders() is shared state that outlives a test; resetting it first keeps paths of the
        // previous test's deleted folder from leaking in.
        Folders() = FolderSettings();
        Folders().appFolder = folder->path();
        // The trailing slash matters: a file name is appended directly to this path when the
        // import test opens the database.
        Folders().mstFolder = folder->file(QStringLiteral("Mst/"));
        QVERIFY(QDir().mkpath(Folders().mstFolder));
        QVERIFY(WriteDefaultMstIni(folder->path()));
        QVERIFY(CreateMstDatabase(Folders().mstFolder));
        messages.clear();
        answer = QMessageBox::Ok;
        window = std::make_unique<frmMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // The window goes while its folder still exists; the next init replaces the folder.
    void cleanup() { window.reset(); }

    void theExportWritesTheTickedMastersThatTheSearchLeft() {
        const QString destination = folder->file(QStringLiteral("out"));  // not there yet
        bool walked = false;
        // QCOMPARE returns from the enclosing function, here the lambda. A failed check therefore
        // leaves walked false, and the QVERIFY after Dispatch stops the test.
        WhenModalOpens<frmWizExportMst>(this, [&](frmWizExportMst *wizard) {
            QCOMPARE(wizard->windowTitle(), QStringLiteral("マスタエクスポートウィザード　 Step 1/4"));
            QCOMPARE(wizard->Folder(WizardFolderRole::Source), Folders().mstFolder);
            altNext(wizard);
            QCOMPARE(listed(wizard).size(), 61);
            QCOMPARE(count(wizard), QStringLiteral("61件"));
            QTest::mouseClick(button(wizard, "cmdSearch"), Qt::LeftButton);
            auto *words = wizard->findChild<QLineEdit *>(QStringLiteral("txtMstName"));
            // Focus may arrive after the click, so the wait keeps the typed words from going to
            // another widget.
            QTRY_COMPARE(QApplication::focusWidget(), words);
            // Words separated by a space widen the search: a master stays when its name holds
            // either one. 和暦 matches the second word and the four names with 番号 match the first,
            // which gives 5件.
            TypeText(words, QStringLiteral("番号 和暦"));
            altPress(wizard, Qt::Key_F, "cmdFind");
            QCOMPARE(listed(wizard), (QStringList{"和暦", "家屋番号", "標準地番号", "基準地番号", "物件番号"}));
            QCOMPARE(count(wizard), QStringLiteral("5件"));
            // 家屋番号 unticked with the space bar.
            QTreeWidget *list = wizard->MasterList()->List();
            list->setFocus();
            // Index 1 is 家屋番号, the second of the five names found above.
            list->setCurrentItem(list->topLevelItem(1));
            QTest::keyClick(list, Qt::Key_Space);
            QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
            altNext(wizard);
            typeFolder(wizard->FolderCombo(WizardFolderRole::Destination), destination);
            altNext(wizard);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            // The question quotes the folder as it was typed, without a trailing slash. The preset
            // answer Ok accepts it, and the folder is created before the completion message.
            QTRY_COMPARE(messages, (QStringList{destination + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？"),
                                                QStringLiteral("完了しました。")}));
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        window->Dispatch(QStringLiteral("ID_マスタエクスポート"));
        QVERIFY(walked);
        // Five masters found less the unticked one leave four files. They are sorted by name here,
        // so the order differs from that of the list.
        QCOMPARE(QDir(destination).entryList(QDir::Files, QDir::Name),
                 (QStringList{"和暦.csv", "基準地番号.csv", "標準地番号.csv", "物件番号.csv"}));
        QFile eras(destination + QStringLiteral("/和暦.csv"));
        QVERIFY(eras.open(QIODevice::ReadOnly));
        // Pins the file format: CP932 text, CRLF between lines, numbers bare, texts in quotes and
        // empty columns kept as bare commas.
        QCOMPARE(Cp932::decode(eras.readAll()).split(QStringLiteral("\r\n")).value(0), QStringLiteral("1,0,1,\"令和\",\"20190501\",,,,,,,,"));
    }

    void theExportReadsTheTypedMasterFolderOrNone() {
        QTemporaryDir empty;
        const QString destination = folder->file(QStringLiteral("out/"));
        QVERIFY(QDir().mkpath(destination));
        bool walked = false;
        WhenModalOpens<frmWizExportMst>(this, [&](frmWizExportMst *wizard) {
            typeFolder(wizard->FolderCombo(WizardFolderRole::Source), empty.path());
            // The first step accepts the typed source and the second leaves the master list as it
            // stands.
            altNext(wizard);
            altNext(wizard);
            typeFolder(wizard->FolderCombo(WizardFolderRole::Destination), destination);
            altNext(wizard);
            QTest::mouseClick(button(wizard, "cmdStart"), Qt::LeftButton);
            // The list must equal this one message, so a completion message after it would fail
            // the test.
            QTRY_COMPARE(messages, QStringList{QStringLiteral("取込元データが存在しません。")});
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        window->Dispatch(QStringLiteral("ID_マスタエクスポート"));
        QVERIFY(walked);
        QCOMPARE(QDir(destination).entryList(QDir::Files), QStringList());
        // Looking for masters in a folder without a database must not create one there.
        QVERIFY(!QFile::exists(empty.filePath(QStringLiteral("QvMST.mdb"))));
    }

    void theImportReplacesTheListedFilesMastersAndKeepsAFailedOne() {
        QTemporaryDir csv;
        // Three ways to name a file: by table (T_WAREKI), by master name (地目) and by a name that
        // matches no master (不明). The list below takes the first two and leaves out the third.
        writeFile(csv.filePath(QStringLiteral("T_WAREKI.csv")), "4,0,1,\"" + Cp932::encode(QStringLiteral("新元号")).bytes + "\",\"20990101\"\r\n");
        writeFile(csv.filePath(QStringLiteral("地目.csv")), "1,0,1,\"A\"\r\n1,0,2,\"B\"\r\n");
        writeFile(csv.filePath(QStringLiteral("不明.csv")), "1,0,1,\"A\"\r\n");
        bool walked = false;
        WhenModalOpens<frmWizImportMst>(this, [&](frmWizImportMst *wizard) {
            QCOMPARE(wizard->windowTitle(), QStringLiteral("マスタインポートウィザード　 Step 1/4"));
            typeFolder(wizard->FolderCombo(WizardFolderRole::Source), csv.path());
            altNext(wizard);
            QCOMPARE(listed(wizard), (QStringList{"和暦", "地目"}));
            QCOMPARE(count(wizard), QStringLiteral("2件"));
            // Clearing and then inverting goes from 0 ticks to 2, so both masters take part in the
            // run.
            QTest::mouseClick(button(wizard, "cmdSelectNone"), Qt::LeftButton);
            QCOMPARE(wizard->MasterList()->TickedCount(), 0);
            QTest::mouseClick(button(wizard, "cmdToggle"), Qt::LeftButton);
            QCOMPARE(wizard->MasterList()->TickedCount(), 2);
            altNext(wizard);
            QCOMPARE(wizard->Folder(WizardFolderRole::Destination), Folders().mstFolder);
            altNext(wizard);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            QTRY_COMPARE(messages.size(), 2);
            // Checked with contains because the message goes on after the line number with a
            // reason that this test leaves open.
            QVERIFY2(messages.at(0).contains(QStringLiteral("次のマスタは取り込めなかったため、元のままです。\n地目: 2 行目")),
                     qPrintable(messages.at(0)));
            QCOMPARE(messages.at(1), QStringLiteral("完了しました。"));
            QTest::mouseClick(button(wizard, "cmdCancel"), Qt::LeftButton);
            walked = true;
        });
        window->Dispatch(QStringLiteral("ID_マスタインポート"));
        QVERIFY(walked);
        DatabasePtr db;
        QVERIFY(OpenDatabaseFile(db, Folders().mstFolder + QStringLiteral("QvMST.mdb"), false));
        // A single row shows that the import replaces a master's rows: had it added to them, the
        // default eras would be listed too.
        QCOMPARE(texts(*db, QStringLiteral("SELECT F_COL1 FROM T_WAREKI")), QStringList{"新元号"});
        // The six default entries are still there and "A" from the valid first line is not, so a
        // failed master is rolled back as a whole.
        QCOMPARE(texts(*db, QStringLiteral("SELECT F_COL1 FROM T_TIMOKU ORDER BY F_ROW")), (QStringList{"宅地", "田", "畑", "原野", "山林", "雑種他"}));
    }

private:
    // Sends the shortcut to the focused widget, as a keyboard would. A button triggered by its
    // mnemonic is pressed, held down for a moment and clicked on release, so the wait for isDown()
    // to turn false lets the click take effect before the caller looks at the next page.
    static void altPress(QWidget *wizard, Qt::Key key, const char *name) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        QTRY_VERIFY(!button(wizard, name)->isDown());
    }
    static void altNext(QWidget *wizard) { altPress(wizard, Qt::Key_N, "cmdNext"); }
    // Finds the button by object name and gives null when there is none, so the name must match
    // one in the wizard.
    static QPushButton *button(QWidget *wizard, const char *name) { return wizard->findChild<QPushButton *>(QString::fromLatin1(name)); }
    // Replaces the whole text: Ctrl+A selects what is there and the first typed character
    // overwrites it. Without that the new path would be mixed into the preset one.
    static void typeFolder(QComboBox *combo, const QString &text) {
        combo->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), combo);
        QTest::keyClick(combo->lineEdit(), Qt::Key_A, Qt::ControlModifier);
        TypeText(combo->lineEdit(), text);
        QCOMPARE(combo->currentText(), text);
    }
    // Reads the first column from top to bottom, so comparisons with it also check the order of
    // the masters.
    static QStringList listed(MasterExchangeWizard *wizard) {
        QStringList keys;
        QTreeWidget *list = wizard->MasterList()->List();
        for (int index = 0; index < list->topLevelItemCount(); ++index) keys.append(list->topLevelItem(index)->text(0));
        return keys;
    }
    static QString count(QWidget *wizard) { return wizard->findChild<QLabel *>(QStringLiteral("lblCount"))->text(); }
    // Opened without the Text flag, so the CRLF line ends and CP932 bytes of the test data reach
    // the disk unchanged.
    static void writeFile(const QString &path, const QByteArray &bytes) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Collects the first column of the result, one string a row, in the order the query gives.
    static QStringList texts(SqliteDatabase &db, const QString &sql) {
        QStringList values;
        SqliteStatement query = db.prepare(sql);
        while (query.step()) values.append(query.text(0));
        return values;
    }

    QTemporaryDir settingsFolder;
    // Declared before window, so that at destruction the window goes first and the folder after
    // it.
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(MasterWizardsTest)
#include "MasterWizards_test.moc"

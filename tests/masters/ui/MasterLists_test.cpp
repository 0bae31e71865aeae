/*
 * Drives the drop-down list and the multi-select dialog as a user would, with keys, clicks and
 * ticks. The test cases share one master database, opened in initTestCase from defaults written
 * just before. The station test adds a case database of its own, whose rows fill the dialog in
 * place of a master.
 */
#include "app/ui/MessageBoxes.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "masters/MstDatabase.h"
#include "masters/ui/frmDlgMstSelect.h"
#include "masters/ui/frmListBox.h"
#include "support/TestAppFolder.h"

#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class MasterListsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY(folder.isValid());
        Folders().appFolder = folder.path();
        Folders().mstFolder = folder.file(QStringLiteral("Mst/"));
        // The ini has to exist before the database is opened, since a new master file takes its
        // entries from it.
        QVERIFY(WriteDefaultMstIni(folder.path()));
        QVERIFY(QDir().mkpath(Folders().mstFolder));
        QVERIFY(OpenDatabaseByKind(masters, folder.path(), DatabaseKind::kMaster, true));
    }
    void cleanupTestCase() { CloseDatabase(masters, false); }

    void theDropDownListShowsTheMastersEntries_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expectedItem");
        QTest::addColumn<bool>("addButton");
        QTest::newRow("prefectures") << "T_KEN" << "13-東京都" << true;
        QTest::newRow("eras") << "T_WAREKI" << "令和" << false;
        // An empty expected item skips the search below, so this row checks only the button.
        QTest::newRow("a fixed list") << "T_BAIKYAKU_KBN" << QString() << false;
    }
    void theDropDownListShowsTheMastersEntries() {
        QFETCH(QString, table);
        QFETCH(QString, expectedItem);
        QFETCH(bool, addButton);
        frmListBox list;
        list.ShowForm(masters.get(), folder.path(), table, 0, QString());
        if (!expectedItem.isEmpty()) QVERIFY(!list.List()->findItems(expectedItem, Qt::MatchExactly).isEmpty());
        // isVisible() needs the window itself to be shown, so a true here also depends on
        // ShowForm() having shown it.
        QCOMPARE(list.findChild<QPushButton *>(QStringLiteral("cmdAdd"))->isVisible(), addButton);
    }

    void enterHandsTheChosenEntryToTheField() {
        frmListBox list;
        list.ShowForm(masters.get(), folder.path(), QStringLiteral("T_KEN"), 0, QStringLiteral("13"));
        // The field's bare code "13" was enough to select the whole entry.
        QCOMPARE(list.List()->currentItem()->text(), QStringLiteral("13-東京都"));
        QSignalSpy entered(&list, &frmListBox::ListEnter);
        QTest::keyClick(list.List(), Qt::Key_Return);
        QCOMPARE(entered.takeFirst().first().toString(), QStringLiteral("13-東京都"));

        // The new entry comes in with a comma, is shown with a dash like the others and becomes
        // the current one.
        list.AddItem(QStringLiteral("99,港北県"));
        QCOMPARE(list.List()->currentItem()->text(), QStringLiteral("99-港北県"));
    }

    void theMultiSelectDialogReturnsTickedItems() {
        frmDlgMstSelect dialog;
        // The preset text is split at its comma, so two items start ticked. The entries have to
        // appear although no database is passed.
        dialog.Prepare(nullptr, QStringLiteral("地目"), 0, QStringLiteral("宅地,田"));
        QListWidget *items = dialog.List();
        QVERIFY(items->count() > 3);
        int ticked = 0;
        for (int i = 0; i < items->count(); ++i) ticked += items->item(i)->checkState() == Qt::Checked;
        QCOMPARE(ticked, 2);
        dialog.findChild<QPushButton *>(QStringLiteral("cmdClear"))->click();
        QCOMPARE(dialog.CheckedItems(), QString());
        items->item(0)->setCheckState(Qt::Checked);
        items->item(2)->setCheckState(Qt::Checked);
        QCOMPARE(dialog.CheckedItems(), items->item(0)->text() + u',' + items->item(2)->text());
    }

    void stationNamesComeFromTheCases() {
        // The opening below may not create a missing file, so the database is made first.
        QVERIFY(CreateCaseDatabase(folder.path()));
        DatabasePtr cases;
        QVERIFY(OpenDatabaseByKind(cases, folder.path(), DatabaseKind::kCase, false));
        // Only two names may remain: 品川 occurs twice but is listed once, the empty name is
        // dropped, and 渋谷 has no T_BUKKEN row.
        QVERIFY(cases->exec(QStringLiteral(
            "INSERT INTO T_BAIKYAKU (F_CODE, F_EKI_NAME) VALUES (1, '品川'), (2, '品川'), (3, ''), (4, 'O''Hare'), (5, '渋谷');"
            "INSERT INTO T_BUKKEN (F_CODE, F_GROUP_CODE) VALUES (1, 1), (2, 2), (3, 3), (4, 4);")));
        frmDlgMstSelect dialog;
        dialog.Prepare(cases.get(), QStringLiteral("最寄り駅名"), 0, QStringLiteral("品川"));
        QCOMPARE(dialog.List()->count(), 2);
        QCOMPARE(dialog.CheckedItems(), QStringLiteral("品川"));
        // The column name serves as well as the key. The condition comes with its values kept
        // apart, and g.F_CODE > 3 leaves O'Hare.
        dialog.Prepare(cases.get(), QStringLiteral("F_EKI_NAME"), 0, QString(), {QStringLiteral("g.F_CODE > ?"), {3}});
        QCOMPARE(dialog.List()->item(0)->text(), QStringLiteral("O'Hare"));
        CloseDatabase(cases, false);
    }

private:
    // Declared before masters and therefore destroyed after it, so the handle goes before the
    // folder that holds its file.
    TestAppFolder folder;
    DatabasePtr masters;
};

QTEST_MAIN(MasterListsTest)
#include "MasterLists_test.moc"

/*
 * Runs the property picker against a case database built anew for each test and checks the text of
 * codes that ShowForm hands back. ShowForm returns only once the dialog is closed, so a test that
 * expects the dialog first registers a handler with WhenModalOpens, which then ticks, selects and
 * presses buttons from inside. What the handler did shows afterwards in the returned codes, and
 * warnings arrive in the shared messages list.
 */
#include "cases/ui/CaseUiFolder.h"

#include "analysis/ui/frmDlgListBkn.h"
#include "support/UiTestSupport.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

// The property picker as the coefficient entry opens it: land of one case, ticked or chosen.
class PropertyPickerDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        // The rows go in out of F_ROW order. The list shows 1, 2 and 4-1, which are codes 5, 7 and
        // 8: code 6 of type 3 falls out, while code 8 of type 10 counts as land beside type 2.
        QVERIFY(data->exec(QStringLiteral("INSERT INTO T_BUKKEN (F_CODE, F_LINK_CODE, F_GROUP_CODE, F_BUKKEN_NO, F_EDA_NO, "
                                          "F_BUKKEN_TYPE, F_ROW) VALUES (7,1,10,'2','0',2,2), (5,1,10,'1','0',2,1), "
                                          "(6,1,10,'3','0',3,3), (8,1,10,'4','1',10,4)")));
        // One test compares the whole list, so no text of an earlier test may remain in it.
        messages.clear();
        QVERIFY(OpenDatabaseByKind(db, data->folder, DatabaseKind::kCase, false));
        owner = std::make_unique<QWidget>();
        owner->resize(600, 400);
        owner->show();
    }
    void cleanup() {
        // The connection is closed before the folder object that its file belongs to goes away.
        owner.reset();
        CloseDatabase(db, false);
        data.reset();
    }

    void checkBoxModeHandsBackTheTickedCodesAndCancelTheDefaults() {
        frmDlgListBkn picker(owner.get());
        WhenModalOpens<frmDlgListBkn>(this, [](frmDlgListBkn *dialog) {
            QVERIFY(dialog->findChild<QLabel *>(QStringLiteral("lblCheck"))->isVisible());
            auto *list = dialog->findChild<QTreeWidget *>();
            QCOMPARE(list->topLevelItemCount(), 3);  // the building is no land
            QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("4-1"));
            QCOMPARE(list->topLevelItem(0)->checkState(0), Qt::Checked);
            QCOMPARE(list->topLevelItem(1)->checkState(0), Qt::Checked);
            QCOMPARE(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
            // Space ticks the current entry, as a click on its box does.
            list->setFocus();
            // Ticks code 8; the same key on the first entry then unticks code 5, which leaves 7
            // and 8.
            list->setCurrentItem(list->topLevelItem(2));
            QTest::keyClick(list, Qt::Key_Space);
            list->setCurrentItem(list->topLevelItem(0));
            QTest::keyClick(list, Qt::Key_Space);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        // The default 99 matches no entry, so OK drops it.
        QCOMPARE(picker.ShowForm(db.get(), 1, 2, 0, true, QStringLiteral("7,5,99")), QStringLiteral("7,8"));

        frmDlgListBkn again(owner.get());
        WhenModalOpens<frmDlgListBkn>(this, [](frmDlgListBkn *dialog) {
            auto *list = dialog->findChild<QTreeWidget *>();
            list->setFocus();
            list->setCurrentItem(list->topLevelItem(0));
            QTest::keyClick(list, Qt::Key_Space);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
        });
        // Cancel discards the changed tick and returns the text as it was given, even the unlisted
        // 99.
        QCOMPARE(again.ShowForm(db.get(), 1, 2, 0, true, QStringLiteral("5,7,99")), QStringLiteral("5,7,99"));
    }

    void singleModeWarnsWithNothingSelectedAndHandsBackTheChosenCode() {
        frmDlgListBkn picker(owner.get());
        WhenModalOpens<frmDlgListBkn>(this, [this](frmDlgListBkn *dialog) {
            QVERIFY(!dialog->findChild<QLabel *>(QStringLiteral("lblCheck"))->isVisible());
            auto *list = dialog->findChild<QTreeWidget *>();
            list->clearSelection();
            // The code 5 handed in may have chosen its entry already, so the selection and the
            // current entry are both cleared.
            list->setCurrentItem(nullptr);
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            // The warning leaves the picker open, so the same dialog takes the second try.
            QVERIFY(dialog->isVisible());
            QCOMPARE(messages, QStringList{QStringLiteral("データが選択されていません。")});
            const QRect second = list->visualItemRect(list->topLevelItem(1));
            // visualItemRect gives viewport coordinates, and the viewport is what receives the
            // mouse events of an item view.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        QCOMPARE(picker.ShowForm(db.get(), 1, 2, 10, false, QStringLiteral("5")), QStringLiteral("7"));
    }

    // A list that cannot be read takes nothing away from the caller's codes.
    void propertiesThatCannotBeReadLeaveTheCodesAsTheyWere() {
        QVERIFY(data->exec(QStringLiteral("ALTER TABLE T_BUKKEN RENAME TO T_BUKKEN_GONE")));
        frmDlgListBkn picker(owner.get());
        // No handler is registered, so nothing would press a button here: ShowForm has to come
        // back on its own.
        QCOMPARE(picker.ShowForm(db.get(), 1, 2, 0, true, QStringLiteral("5,7")), QStringLiteral("5,7"));
        QVERIFY(data->exec(QStringLiteral("ALTER TABLE T_BUKKEN_GONE RENAME TO T_BUKKEN")));
    }

private:
    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    DatabasePtr db;
    std::unique_ptr<QWidget> owner;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(PropertyPickerDialogTest)
#include "frmDlgListBkn_test.moc"

/*
 * Drives the entry form's field help through simulated mouse and keyboard input: the pop-up list
 * of master entries, the edit menu, reverse registration, the master picker and the notes button.
 * Each test starts from a new folder, an open master database and a small form of six fields and a
 * button, and ends by closing them again. Clicks and keys go to the form, and the tests then look
 * at the focus, the field texts and the database rows. The picker and look-up callbacks write what
 * they were asked into shared lists, which have to be emptied before each test.
 */
#include "cases/ui/CaseUiFolder.h"

#include "app/ui/MultiLineTextField.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenForm.h"
#include "app/ui/TextField.h"
#include "entry/ui/EditMenuClicks.h"
#include "entry/ui/EntryFieldHelp.h"
#include "masters/clsMstInfo.h"
#include "masters/ui/frmListBox.h"
#include "support/UiTestSupport.h"
#include "support/UiTyping.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Null while no widget has the keyboard; focusedName then gives an empty string, so a waiting
// comparison can keep polling during a focus change.
QWidget *focused() { return QApplication::focusWidget(); }
QString focusedName() { return focused() ? focused()->objectName() : QString(); }

// The field must be a plain text edit or a line edit, since the second cast is used without a
// check.
QString textOf(QWidget *field) {
    if (auto *plain = qobject_cast<QPlainTextEdit *>(field)) return plain->toPlainText();
    return qobject_cast<QLineEdit *>(field)->text();
}

// One call of the master picker: the master asked for and the division passed with it, 0 for an
// undivided master.
struct Pick {
    QString master;
    qint32 division;
};

}  // namespace

// Qt Test runs init and cleanup around each data row, not just around each function, so rows
// cannot influence one another through the form or the database.
class EntryFieldHelpTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once for the whole class. The addresses of messages and answer are handed over here, so
    // both are members and not locals.
    void initTestCase() { PrepareScreenTests(settingsFolder.path(), &messages, &answer); }
    // The order matters: the database is opened in the new folder, and the form is built last
    // because its help is given both.
    void init() {
        data = std::make_unique<CaseUiFolder>();
        QVERIFY(data->ok);
        QVERIFY(OpenDatabaseByKind(db, data->folder, DatabaseKind::kMaster, false));
        // Prefecture 13 gets two municipalities, 27 gets one and 1 gets none; the municipality
        // list test relies on exactly these rows.
        for (const auto &[ken, code, name] : {std::tuple{13, "131016", "千代田区"}, {13, "131032", "港区"}, {27, "271004", "大阪市"}})
            QVERIFY(MstInfo().AddMst(db.get(), QStringLiteral("市区町村"), ken, QString::fromLatin1(code), QString::fromUtf8(name)));
        // The test object is shared by all tests, so old records have to go. Clearing before
        // buildScreen means that messages raised while the form is built still count.
        messages.clear();
        picks.clear();
        lookUps.clear();
        buildScreen();
    }
    void cleanup() {
        // Taken down in reverse order: the form first, as its callbacks read the database, then
        // the database, and the folder holding it last.
        delete screen;
        CloseDatabase(db, false);
        data.reset();
        // A message no test expected fails the test here, with its text as the reason.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
    }

    void theListFollowsTheFocusAndNeverTakesIt() {
        frmListBox *list = help->ListBox();
        QTest::mouseClick(field("F_KEN_CODE"), Qt::LeftButton);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->TableName(), QStringLiteral("T_KEN"));
        QCOMPARE(list->List()->count(), 47);
        // Rows count from 0, so row 12 is the thirteenth prefecture, code 13.
        QCOMPARE(list->List()->item(12)->text(), QStringLiteral("13-東京都"));
        QCoreApplication::processEvents();  // the list's window may be activated late
        QTRY_COMPARE(focusedName(), QStringLiteral("F_KEN_CODE"));
        QCOMPARE(QApplication::activeWindow(), screen);

        QTest::keyClick(focused(), Qt::Key_Return);  // a field without master
        // Compared without waiting: Return has to move the focus before the key press returns.
        QCOMPARE(focusedName(), QStringLiteral("F_KEN_NAME"));
        QVERIFY(!list->isVisible());

        QTest::mouseClick(field("F_SHURUI"), Qt::LeftButton);
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(list->TableName(), QStringLiteral("T_BUKKEN_SHURUI"));
        QTRY_COMPARE(focusedName(), QStringLiteral("F_SHURUI"));

        QTest::mouseClick(field("F_TOKKI"), Qt::LeftButton);  // a sentence master has no list
        QTRY_COMPARE(focusedName(), QStringLiteral("F_TOKKI"));
        QVERIFY(!list->isVisible());
    }

    void downAndEnterInTheListPutTheCodeLookUpAndMoveOn() {
        kenCode()->setValue(13);  // as a loaded record holds it
        // Moves the focus away first, so that the next click really enters the code field after
        // its value was set.
        QTest::mouseClick(field("F_BIKO"), Qt::LeftButton);
        QTest::mouseClick(kenCode(), Qt::LeftButton);
        QListWidget *list = help->ListBox()->List();
        QTRY_VERIFY(list->isVisible());
        QVERIFY(list->currentItem());
        QCOMPARE(list->currentItem()->text(), QStringLiteral("13-東京都"));  // the field's code is the starting point

        // The first Down only carries the keyboard into the list and leaves 13 chosen; the second
        // moves to 14, and Return takes it.
        QTest::keyClick(kenCode(), Qt::Key_Down);
        QTRY_COMPARE(focused(), list);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!help->ListBox()->isVisible());
        QCOMPARE(kenCode()->value(), 14.0);
        // Exactly one entry: neither setValue(13) nor moving through the list may trigger a
        // look-up, only the pick.
        QCOMPARE(lookUps, QStringList{QStringLiteral("F_KEN_CODE=14")});
        // The name field started empty; the look-up callback set in buildScreen filled it from
        // code 14.
        QCOMPARE(textOf(field("F_KEN_NAME")), QStringLiteral("神奈川県"));
        QTRY_COMPARE(focusedName(), QStringLiteral("F_KEN_NAME"));
    }

    void aListClosedWithoutAPickLeavesTheField_data() {
        QTest::addColumn<bool>("intoList");  // Down took the keyboard into the list first
        QTest::addColumn<bool>("escape");    // else a click beside the fields
        QTest::newRow("Escape in the field") << false << true;
        QTest::newRow("Escape in the list") << true << true;
        QTest::newRow("click beside the fields") << true << false;
    }
    void aListClosedWithoutAPickLeavesTheField() {
        QFETCH(bool, intoList);
        QFETCH(bool, escape);
        kenCode()->setValue(13);
        QTest::mouseClick(kenCode(), Qt::LeftButton);
        frmListBox *list = help->ListBox();
        QTRY_VERIFY(list->isVisible());
        QTRY_COMPARE(focusedName(), QStringLiteral("F_KEN_CODE"));
        if (intoList) {
            QTest::keyClick(kenCode(), Qt::Key_Down);
            QTRY_COMPARE(focused(), list->List());
            // Moves the choice on to 14, so the later check for 13 shows that moving alone does
            // not write to the field.
            QTest::keyClick(list->List(), Qt::Key_Down);
        }
        if (escape) QTest::keyClick(focused(), Qt::Key_Escape);
        else QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(2, 2));
        QVERIFY(!list->isVisible());
        QTRY_COMPARE(focusedName(), QStringLiteral("F_KEN_CODE"));
        // Escape must close the list only, not the form behind it.
        QVERIFY(screen->isVisible());
        QCOMPARE(kenCode()->value(), 13.0);
        QVERIFY(lookUps.isEmpty());
        QTest::qWait(20);  // the keyboard back in the field does not open the list again
        QVERIFY(!list->isVisible());
    }

    void theMunicipalityListHoldsThePrefecturesOwn_data() {
        QTest::addColumn<int>("ken");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("Tokyo") << 13 << QStringList{"131016-千代田区", "131032-港区"};
        QTest::newRow("Osaka") << 27 << QStringList{"271004-大阪市"};
        // No municipality was added for prefecture 1: the list still opens, but empty.
        QTest::newRow("none") << 1 << QStringList{};
    }
    void theMunicipalityListHoldsThePrefecturesOwn() {
        QFETCH(int, ken);
        QFETCH(QStringList, items);
        QTest::mouseClick(kenCode(), Qt::LeftButton);
        QTRY_COMPARE(focusedName(), QStringLiteral("F_KEN_CODE"));
        // Typed, not set, so the prefecture takes the user's way through the field before the
        // municipality list asks for its value.
        TypeText(kenCode(), QString::number(ken));
        QTest::keyClick(kenCode(), Qt::Key_Return);
        // The second Return leaves the name field, which lies between the two code fields.
        QTest::keyClick(focused(), Qt::Key_Return);
        QCOMPARE(focusedName(), QStringLiteral("F_SIKU_CODE"));
        QTRY_VERIFY(help->ListBox()->isVisible());
        QStringList shown;
        for (int i = 0; i < help->ListBox()->List()->count(); ++i) shown.append(help->ListBox()->List()->item(i)->text());
        QCOMPARE(shown, items);
    }

    // The column master stands for the command that shows the master, reverse for the one that
    // adds the field's text to it. Code fields have a master but no reverse registration.
    void theEditMenuOffersWhatTheFieldHas_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("reverse");
        QTest::newRow("code") << "F_KEN_CODE" << true << false;
        QTest::newRow("plain") << "F_KEN_NAME" << false << false;
        QTest::newRow("text") << "F_SHURUI" << true << true;
        QTest::newRow("notes") << "F_TOKKI" << true << true;
    }
    void theEditMenuOffersWhatTheFieldHas() {
        QFETCH(QString, name);
        QFETCH(bool, master);
        QFETCH(bool, reverse);
        QApplication::clipboard()->setText(QStringLiteral("貼る"));
        QMenu *menu = RightClick(field(name));
        QVERIFY(menu);
        QCOMPARE(menu->title(), QStringLiteral("編集(&E)"));
        QVERIFY(MenuAction(menu, "ID_EDIT_PASTE")->isEnabled());
        QCOMPARE(MenuAction(menu, "ID_EDIT_MST")->isEnabled(), master);
        QCOMPARE(MenuAction(menu, "ID_EDIT_ADDMST")->isEnabled(), reverse);
        // RightClick returns the active pop-up, so this menu must be gone before the next one is
        // opened.
        menu->close();

        QApplication::clipboard()->clear();
        menu = RightClick(field(name));
        QVERIFY(!MenuAction(menu, "ID_EDIT_PASTE")->isEnabled());
        menu->close();
    }

    void theMenuActsOnTheFieldItWasOpenedOn() {
        TextField *shurui = textField("F_SHURUI");
        shurui->setText(QStringLiteral("店舗付住宅"));
        ChooseFromEditMenu(shurui, "ID_EDIT_SELECT");
        QCOMPARE(shurui->selectedText(), QStringLiteral("店舗付住宅"));
        // Copy works on the selection, which therefore has to survive the second right-click.
        ChooseFromEditMenu(shurui, "ID_EDIT_COPY");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("店舗付住宅"));
    }

    void reverseRegistrationAddsTheTextOnce() {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM T_BUKKEN_SHURUI");
        const QString before = scalar(count);
        QTest::mouseClick(field("F_SHURUI"), Qt::LeftButton);
        QTRY_COMPARE(focusedName(), QStringLiteral("F_SHURUI"));
        TypeText(focused(), QStringLiteral("倉庫付住宅"));
        ChooseFromEditMenu(focused(), "ID_EDIT_ADDMST");

        QCOMPARE(scalar(count), QString::number(before.toInt() + 1));
        // The new entry goes to the end: with 10 rows before, its F_ROW is 11. F_KBN is 0 because
        // this master is not divided.
        QCOMPARE(data->rows(QStringLiteral("SELECT F_KBN, F_COL1, F_ROW FROM T_BUKKEN_SHURUI WHERE F_COL1=?"), {QStringLiteral("倉庫付住宅")},
                            masterFile()),
                 (QList<QStringList>{{"0", "倉庫付住宅", QString::number(before.toInt() + 1)}}));
        // The list is shown again, with the new entry chosen.
        QTRY_VERIFY(help->ListBox()->isVisible());
        QVERIFY(help->ListBox()->List()->currentItem());
        QCOMPARE(help->ListBox()->List()->currentItem()->text(), QStringLiteral("倉庫付住宅"));
        QTRY_COMPARE(focusedName(), QStringLiteral("F_SHURUI"));

        // A text already in the master adds no row, and cleanup also fails if a message appears.
        ChooseFromEditMenu(focused(), "ID_EDIT_ADDMST");
        QCOMPARE(scalar(count), QString::number(before.toInt() + 1));
    }

    // The column picked is what the picker returns, expected the field's text afterwards. An empty
    // pick means nothing was chosen: text and focus stay as they were.
    void showingTheMasterPutsThePickIntoTheField_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<QString>("pickedFrom");
        QTest::addColumn<int>("division");
        QTest::newRow("text: whole text") << "F_SHURUI" << "店舗" << "店舗" << "F_BIKO" << "物件の種類" << 0;
        QTest::newRow("sentence: at the caret") << "F_TOKKI" << "挿入" << "前挿入後" << "F_SHURUI" << "特記事項文章" << 0;
        // Only the part before the hyphen reaches a code field: 27-大阪府 becomes 27.
        QTest::newRow("code: number and look-up") << "F_KEN_CODE" << "27-大阪府" << "27" << "F_KEN_NAME" << "県ｺｰﾄﾞ" << 0;
        // The division 13 comes from the prefecture field, which the test sets beforehand.
        QTest::newRow("divided master") << "F_SIKU_CODE" << "131032-港区" << "131032" << "F_TOKKI" << "市区町村" << 13;
        QTest::newRow("nothing picked") << "F_SHURUI" << "" << "古い" << "F_SHURUI" << "物件の種類" << 0;
    }
    void showingTheMasterPutsThePickIntoTheField() {
        QFETCH(QString, name);
        QFETCH(QString, picked);
        QFETCH(QString, expected);
        QFETCH(QString, focusAfter);
        QFETCH(QString, pickedFrom);
        QFETCH(int, division);
        kenCode()->setValue(13);
        textField("F_SHURUI")->setText(QStringLiteral("古い"));
        auto *notes = static_cast<MultiLineTextField *>(field("F_TOKKI"));
        notes->setText(QStringLiteral("前後"));
        QTextCursor cursor = notes->textCursor();
        // Position 1 lies between the two characters, so inserted text must come out in the
        // middle.
        cursor.setPosition(1);
        notes->setTextCursor(cursor);
        // Answers in place of a user and records the question. It refers to locals of this test,
        // which is enough because the next test builds a new help.
        help->SetMasterPicker([&](const QString &master, qint32 kbn) {
            picks.append({master, kbn});
            return picked;
        });

        QTest::mouseClick(field(name), Qt::LeftButton);
        QTRY_COMPARE(focusedName(), name);
        if (name == QLatin1String("F_TOKKI")) notes->setTextCursor(cursor);  // the click moved the caret
        // RightClick sends only the context menu event, without a mouse press, so the caret set
        // above stays put.
        ChooseFromEditMenu(field(name), "ID_EDIT_MST");

        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks.first().master, pickedFrom);
        QCOMPARE(picks.first().division, division);
        QCOMPARE(textOf(field(name)), expected);
        QTRY_COMPARE(focusedName(), focusAfter);
        // A number field is looked up once with the new code; text fields never are.
        if (qobject_cast<NumberField *>(field(name))) QCOMPARE(lookUps, QStringList{name + u'=' + expected});
        else QVERIFY(lookUps.isEmpty());
    }

    void theNotesButtonInsertsAtTheCaret() {
        auto *notes = static_cast<MultiLineTextField *>(field("F_TOKKI"));
        notes->setText(QStringLiteral("前後"));
        QTextCursor cursor = notes->textCursor();
        cursor.setPosition(1);
        notes->setTextCursor(cursor);
        help->SetMasterPicker([&](const QString &master, qint32 kbn) {
            picks.append({master, kbn});
            return QStringLiteral("挿入");
        });
        // The notes field has not been clicked, so the text has to go to the caret set in code.
        QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdTokki")), Qt::LeftButton);
        QCOMPARE(picks.size(), 1);
        QCOMPARE(picks.first().master, QStringLiteral("特記事項文章"));
        QCOMPARE(notes->toPlainText(), QStringLiteral("前挿入後"));
        // Unlike the menu command, which moves on to the next field, the button leaves the
        // keyboard in the notes.
        QTRY_COMPARE(focusedName(), QStringLiteral("F_TOKKI"));
    }

private:
    // The order of the add calls is the order in which Return walks the fields, and the tests name
    // the next field accordingly.
    void buildScreen() {
        screen = new ScreenForm(QStringLiteral("frmTest"), QStringLiteral("テスト"));
        // The form must outlive being closed, since cleanup deletes it through the pointer.
        screen->setAttribute(Qt::WA_DeleteOnClose, false);
        auto *layout = new QVBoxLayout(screen);
        // Adding to the layout makes the form the widget's parent, so field() can find it by name
        // and deleting the form deletes it too.
        auto add = [&](QWidget *widget, const char *name) {
            widget->setObjectName(QString::fromLatin1(name));
            layout->addWidget(widget);
            return widget;
        };
        auto *ken = static_cast<NumberField *>(add(new NumberField, "F_KEN_CODE"));
        // The tests compare text() with bare digits such as 14 or 131032, which this format
        // yields.
        ken->setDisplayFormat(QStringLiteral("#"));
        add(new TextField, "F_KEN_NAME");
        static_cast<NumberField *>(add(new NumberField, "F_SIKU_CODE"))->setDisplayFormat(QStringLiteral("#"));
        add(new MultiLineTextField, "F_TOKKI");
        auto *button = static_cast<QPushButton *>(add(new QPushButton(QStringLiteral("文章")), "cmdTokki"));
        // Clicking the button takes no focus, and Return passes over it from F_TOKKI to F_SHURUI.
        button->setFocusPolicy(Qt::NoFocus);
        add(new TextField, "F_SHURUI");
        add(new TextField, "F_BIKO");

        help = new EntryFieldHelp(screen, db.get(), data->folder);
        help->Attach(ken, QStringLiteral("県ｺｰﾄﾞ"));
        help->AttachPlain(field("F_KEN_NAME"));
        // A callback and not a fixed number, because the prefecture changes after this call. The
        // captured pointer is valid as long as the form lives.
        help->Attach(field("F_SIKU_CODE"), QStringLiteral("市区町村"), [ken] { return static_cast<qint32>(ken->value()); });
        // The notes field gets its master through this call alone; there is no separate Attach for
        // it.
        help->AttachNotesButton(button, field("F_TOKKI"), QStringLiteral("特記事項文章"));
        help->Attach(field("F_SHURUI"), QStringLiteral("物件の種類"));
        help->AttachPlain(field("F_BIKO"));
        // The cast holds because look-ups are expected for code fields only. Each one is recorded,
        // but just the prefecture code fills in a name.
        help->SetLookUp([this](QWidget *f) {
            const auto *number = static_cast<NumberField *>(f);
            lookUps.append(f->objectName() + u'=' + number->text());
            if (f == kenCode())
                textField("F_KEN_NAME")->setText(MstInfo().GetMstList(db.get(), QStringLiteral("県ｺｰﾄﾞ"), static_cast<qint32>(number->value()), 0, 2));
        });
        screen->ShowForm();
        screen->activateWindow();
        // Focus checks are meaningless until the window is active.
        QVERIFY(QTest::qWaitForWindowActive(screen));
    }

    QWidget *field(const QString &name) const { return screen->findChild<QWidget *>(name); }
    QWidget *field(const char *name) const { return field(QString::fromLatin1(name)); }
    // The cast is unchecked, so the name must belong to a TextField.
    TextField *textField(const char *name) const { return static_cast<TextField *>(field(name)); }
    NumberField *kenCode() const { return static_cast<NumberField *>(field("F_KEN_CODE")); }
    QString masterFile() const { return Folders().mstFolder + QStringLiteral("QvMST.mdb"); }
    // First column of the first row, or an empty string if the query returns nothing.
    QString scalar(const QString &sql) { return data->rows(sql, {}, masterFile()).value(0).value(0); }

    QTemporaryDir settingsFolder;
    std::unique_ptr<CaseUiFolder> data;
    DatabasePtr db;
    ScreenForm *screen = nullptr;
    EntryFieldHelp *help = nullptr;
    QList<Pick> picks;
    // Entries have the form name=text, for example F_KEN_CODE=14, in the order of the look-ups.
    QStringList lookUps;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

// Supplies main with a QApplication. The .moc include below is needed because the Q_OBJECT class
// is defined in a source file.
QTEST_MAIN(EntryFieldHelpTest)
#include "EntryFieldHelp_test.moc"

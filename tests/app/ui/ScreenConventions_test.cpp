/*
 * Drives a sample screen with simulated keys and direct calls to check the rules the entry screens
 * share: Enter moves the focus, fields limit what they accept, and routines clear, select, copy
 * and paste by kind of control. The Enter handling and message capture are installed once for the
 * run, while each test gets a new screen, whose focus order is set after it is shown. Captured
 * messages go to a list that is emptied before each test.
 */
#include "app/ui/ClsIME.h"
#include "app/ui/CodeComboBox.h"
#include "app/ui/ControlRoutines.h"
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/MultiLineTextField.h"
#include "app/ui/NumberField.h"
#include "app/ui/ScreenForm.h"
#include "app/ui/TextField.h"
#include "support/UiTyping.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QTest>
#include <QVBoxLayout>

// A screen with one field of each kind, in this tab order.
class SampleScreen : public ScreenForm {
public:
    // The limits set here are the ones the tests count on: 6 bytes for the name, two decimals and
    // a range of one million either way for the price.
    SampleScreen() : ScreenForm(QStringLiteral("frmSample"), QStringLiteral("見本")) {
        auto *layout = new QVBoxLayout(this);
        name = add<TextField>(layout, "F_NAME");
        name->setMaxBytes(6);
        price = add<NumberField>(layout, "F_PRICE");
        price->setDisplayFormat(QStringLiteral("###,###,##0.00"));
        price->setRange(-1000000, 1000000);
        openList = add<CodeComboBox>(layout, "F_OPEN");
        openList->setEditable(true);
        openList->addItems({"1-宅地", "2-田"});
        // Built by hand because add passes only the parent, while this list needs the second
        // argument.
        listOnly = new CodeComboBox(this, true);
        listOnly->setObjectName(QStringLiteral("F_LIST"));
        listOnly->addItems({"0-四捨五入", "1-切り捨て", "2-切り上げ"});
        layout->addWidget(listOnly);
        emptyList = add<CodeComboBox>(layout, "F_EMPTY");
        check = add<QCheckBox>(layout, "F_CHECK");
        // Sits between the check box and the memo so that Enter has a field to pass over.
        disabled = add<TextField>(layout, "F_DISABLED");
        disabled->setEnabled(false);
        memo = add<MultiLineTextField>(layout, "F_MEMO");
        last = add<TextField>(layout, "F_LAST");
    }
    // The screen becomes the parent and deletes the field with itself. The object name is what the
    // focus test compares and reports.
    template <typename W>
    W *add(QVBoxLayout *layout, const char *name) {
        auto *widget = new W(this);
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget);
        return widget;
    }

    TextField *name, *disabled, *last;
    NumberField *price;
    CodeComboBox *openList, *listOnly, *emptyList;
    QCheckBox *check;
    MultiLineTextField *memo;
};

class ScreenConventionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        EnterKeyRouter::Install();
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return QMessageBox::Ok;
        });
    }
    void init() {
        screen = new SampleScreen;
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen));
        // The focus is on F_NAME after this, which the first test relies on.
        screen->FocusOrder().SetControls(screen);
        messages.clear();
    }
    void cleanup() { delete screen; }

    void enterWalksTheFocusOrderSkippingDisabledFieldsAndWraps() {
        QCOMPARE(QApplication::focusWidget(), screen->name);
        // F_LAST is not in this list, since the walk ends in the memo, which keeps Enter for
        // itself.
        const QList<QWidget *> expected = {screen->price, screen->openList, screen->listOnly, screen->emptyList,
                                           screen->check, screen->memo};
        for (QWidget *next : expected) {
            // Keys go to whichever field has the focus, so each step depends on the one before.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }
        // Enter in a multi-line box is a line break, not a move.
        TypeText(screen->memo, QStringLiteral("一行目"));
        QTest::keyClick(screen->memo, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->memo);
        QVERIFY(screen->memo->text().contains(u'\n'));

        screen->last->setFocus();
        QTest::keyClick(screen->last, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->name);  // wraps to the first field
    }

    void fieldsKeepTheirRules() {
        TypeText(screen->name, QStringLiteral("東京都港区"));  // 10 bytes: only 3 characters fit in 6
        QCOMPARE(screen->name->text(), QStringLiteral("東京都"));
        screen->name->clear();
        TypeText(screen->name, QStringLiteral("ab한"));  // a character CP932 cannot hold is refused
        QCOMPARE(screen->name->text(), QStringLiteral("ab"));

        screen->price->setFocus();
        QTest::keyClicks(screen->price, "1234.567");
        QTest::keyClick(screen->price, Qt::Key_Return);
        QCOMPARE(screen->price->value(), 1234.567);  // exact, not the rounded display
        QCOMPARE(screen->price->text(), QStringLiteral("1,234.57"));
        screen->price->setFocus();
        QTest::keyClicks(screen->price, "9999999");
        // Leaving by Tab does not cut the number to the maximum of 1000000; the value stays at
        // 1234.567.
        QTest::keyClick(screen->price, Qt::Key_Tab);
        QCOMPARE(screen->price->value(), 1234.567);  // beyond the maximum: refused
    }

    // A number beyond the bounds is neither taken nor silently dropped: Enter stays in the box
    // with the text for correcting, leaving it keeps the old value, and both say which numbers fit.
    void aNumberBeyondItsBoundsIsRefusedWithAMessage() {
        // Spelled out from the range set in SampleScreen, without the thousands separators of the
        // display format; both have to change together.
        const QString bounds = QStringLiteral("入力できるのは -1000000 から 1000000 までの数値です。");
        screen->price->setValue(12.5);
        screen->price->setFocus();
        // Typing replaces the 12.50 on show, since the box then holds just 9999999.
        QTest::keyClicks(screen->price, "9999999");
        QTest::keyClick(screen->price, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), screen->price);
        QCOMPARE(screen->price->text(), QStringLiteral("9999999"));
        QCOMPARE(screen->price->value(), 12.5);
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages.last().contains(bounds), qPrintable(messages.last()));

        screen->last->setFocus();  // as a click on another field
        QCOMPARE(screen->price->value(), 12.5);
        // Leaving drops the typed text and shows the old value again in its two-decimal format.
        QCOMPARE(screen->price->text(), QStringLiteral("12.50"));
        // The message and the return of the focus may come later, from the event loop, so both are
        // waited for.
        QTRY_COMPARE(messages.size(), 2);
        QVERIFY(messages.last().contains(bounds));
        QTRY_COMPARE(QApplication::focusWidget(), screen->price);

        // -250.5 is within the range, so the focus moves on and no third message is added.
        QTest::keyClicks(screen->price, "-250.5");
        QTest::keyClick(screen->price, Qt::Key_Return);
        QCOMPARE(screen->price->value(), -250.5);
        QCOMPARE(QApplication::focusWidget(), screen->openList);
        QCOMPARE(messages.size(), 2);
    }

    void clearControlsByKind() {
        screen->name->setText(QStringLiteral("x"));
        screen->price->setValue(12);
        screen->openList->setEditText(QStringLiteral("宅地"));
        screen->listOnly->setCurrentIndex(2);
        screen->check->setChecked(true);
        screen->memo->setText(QStringLiteral("メモ"));
        // An editable list ends with empty text, a fixed one with its first entry, and one with no
        // entries stays at -1, as there is nothing to select.
        ClearControls(screen, false);
        QCOMPARE(screen->name->text(), QString());
        QCOMPARE(screen->price->value(), 0.0);
        QCOMPARE(screen->openList->currentText(), QString());
        QCOMPARE(screen->listOnly->currentIndex(), 0);
        QCOMPARE(screen->emptyList->currentIndex(), -1);
        QVERIFY(!screen->check->isChecked());
        QCOMPARE(screen->memo->text(), QString());
    }

    void codeLabelledLists() {
        // Codes match their index in this list, so code 2 is the third entry. An unknown code
        // changes nothing, whereas an unknown text takes the selection away.
        SelectItemByCode(screen->listOnly, 2);
        QCOMPARE(screen->listOnly->currentText(), QStringLiteral("2-切り上げ"));
        SelectItemByCode(screen->listOnly, 9);  // unknown: the selection stays
        QCOMPARE(screen->listOnly->currentIndex(), 2);
        QCOMPARE(CodeOfSelection(screen->listOnly), 2L);
        SelectItemByText(screen->listOnly, QStringLiteral("なし"));
        QCOMPARE(screen->listOnly->currentIndex(), -1);
        QCOMPARE(SelectedItemText(screen->listOnly), QString());
        // 0 is also the code of 0-四捨五入, so it alone does not tell whether an entry is selected.
        QCOMPARE(CodeOfSelection(screen->listOnly), 0L);
    }

    void editMenuRoutines() {
        screen->name->setText(QStringLiteral("港区"));
        SelectAllText(screen->name);
        // Copied while the text is selected; deselecting afterwards leaves the clipboard as it is
        // for the paste into F_LAST.
        CopyToClipboard(screen->name);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("港区"));
        DeselectText(screen->name);
        QVERIFY(!screen->name->hasSelectedText());
        screen->last->setFocus();
        PasteFromClipboard(screen->last);
        QCOMPARE(screen->last->text(), QStringLiteral("港区"));
        SelectAllText(screen->last);
        DeleteSelection(screen->last);
        QCOMPARE(screen->last->text(), QString());
        screen->price->setValue(5);
        // Called without selecting first; the number still goes to 0.
        DeleteSelection(screen->price);
        QCOMPARE(screen->price->value(), 0.0);

        QApplication::clipboard()->clear();
        PasteFromClipboard(screen->last);
        // Comparing the whole list also shows that the earlier copy, paste and delete steps raised
        // no message.
        QCOMPARE(messages, QStringList{QStringLiteral("データの型が一致しません！")});
    }

    void inputMethodFollowsTheFocusedField() {
        ClsIME ime;
        QVERIFY(!ime.SetIMEMode(true));  // no window yet
        // The mode can be set only between SetContext and ReleaseContext, and it acts on the field
        // that has the focus, here F_NAME.
        QVERIFY(ime.SetContext(screen));
        screen->name->setFocus();
        QVERIFY(ime.SetIMEMode(false));
        QVERIFY(!screen->name->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(ime.SetIMEMode(true));
        QVERIFY(screen->name->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(ime.ReleaseContext());
        // Releasing twice is allowed and reports success both times.
        QVERIFY(ime.ReleaseContext());
        QVERIFY(!ime.SetIMEMode(true));
    }

private:
    SampleScreen *screen = nullptr;
    QStringList messages;
};

QTEST_MAIN(ScreenConventionsTest)
#include "ScreenConventions_test.moc"

/*
 * Drives a small wizard built on WizardFrame with clicks and key presses and checks what the frame
 * does around it: walking the four steps, checking before a start, running, breaking off and
 * remembering folders. SampleWizard supplies the list and the work, and its two hooks let a test
 * refuse a step or act in the middle of a run. Message boxes are answered by an interceptor that
 * logs each text and icon and takes its reply from a queue, so a test fills the queue before the
 * click that needs it. Each test starts from a new application folder and reset folder settings,
 * then calls open() before it touches the wizard.
 */
#include "app/ui/BrowseForFolder.h"
#include "app/ui/EnterKeyRouter.h"
#include "app/ui/MessageBoxes.h"
#include "exchange/ui/WizardFrame.h"
#include "foundation/FolderSettings.h"
#include "support/TestAppFolder.h"
#include "support/UiTyping.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A wizard with the shape of the real ones: a source folder and a note on step 1, a list of
// ticked items on step 2, the destination on step 3.
class SampleWizard : public WizardFrame {
public:
    // Fills the pages the frame already owns. LoadFolders comes last, after both MakeFolderField
    // calls, so that the source and destination fields exist when the remembered folders are put
    // into them.
    SampleWizard()
        : WizardFrame(QStringLiteral("frmWizSample"), QStringLiteral("見本ウィザード"), QStringLiteral("見本のデータを取り込みます"),
                      WizardDirection::Import) {
        auto *first = new QVBoxLayout(StepPage(1));
        first->addWidget(new QLabel(QStringLiteral("データの場所："), StepPage(1)));
        first->addWidget(MakeFolderField(WizardFolderRole::Source));
        note = new QLineEdit(StepPage(1));
        note->setObjectName(QStringLiteral("txtNote"));
        first->addWidget(note);
        first->addStretch();

        items = new QListWidget(StepPage(2));
        items->setObjectName(QStringLiteral("lstItems"));
        for (const char *name : {"一", "二", "三"}) {
            auto *item = new QListWidgetItem(QString::fromUtf8(name), items);
            // Items start ticked, so a test that only walks to the last step can start a run
            // without touching the list.
            item->setCheckState(Qt::Checked);
        }
        (new QVBoxLayout(StepPage(2)))->addWidget(items);

        auto *third = new QVBoxLayout(StepPage(3));
        third->addWidget(new QLabel(QStringLiteral("フォルダ名："), StepPage(3)));
        third->addWidget(MakeFolderField(WizardFolderRole::Destination));
        third->addStretch();
        LoadFolders();
    }

    // Hooks a test replaces after open(). By default each step may be left and an item does
    // nothing, so a plain walk or run needs no setup.
    std::function<bool(int step)> leave = [](int) { return true; };
    std::function<void(int item)> onItem = [](int) {};
    // Indexes of the items a run has finished. They add up over runs of the same wizard, so a test
    // that starts twice clears the list in between.
    QList<int> processed;
    int runs = 0;
    QLineEdit *note;
    QListWidget *items;

protected:
    bool LeaveStep(int step) override { return leave(step); }
    int ListedCount() const override { return items->count(); }
    int TickedCount() const override {
        int ticked = 0;
        // The comparison adds 1 for a ticked item and 0 for any other.
        for (int i = 0; i < items->count(); ++i) ticked += items->item(i)->checkState() == Qt::Checked;
        return ticked;
    }
    void RunWizard(WizardProgress &progress) override {
        ++runs;
        // The count given here becomes the maximum of the progress bar: three items give a bar
        // that ends at 3.
        progress.Begin(items->count());
        for (int i = 0; i < items->count(); ++i) {
            // A break is looked for before an item, not after it. If the user agrees to stop while
            // item 1 is being handled, item 1 is still recorded and item 2 is not begun.
            if (progress.Breaking()) break;
            progress.Step(items->item(i)->text() + QStringLiteral(" を取り込んでいます..."));
            // The hook runs after Step has set the message and before the item is recorded, so it
            // sees the text of the item in hand.
            onItem(i);
            processed.append(i);
        }
    }
};

}  // namespace

// Fixture for the frame's tests. The interceptors are process-wide while the wizard and its folder
// are made anew, which is why setup is split between initTestCase and init.
class WizardFrameTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // User settings are redirected before any wizard exists, so the tests neither read nor
        // change those of the person running them.
        RedirectUserSettings(settings.path());
        EnterKeyRouter::Install();
        InstallMessageBoxSink();
        // Answers are taken from the front of the queue, and an empty queue answers Ok. A test
        // therefore queues only the replies that matter, such as No or Cancel, and plain notices
        // need none.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            icons.append(request.icon);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
    }
    void init() {
        app = std::make_unique<TestAppFolder>();
        // Folders() is shared by the whole process. Without this reset, the folders remembered by
        // one test would be offered by the wizard of the next; appFolder has to be set again
        // because the reset clears it too.
        Folders() = FolderSettings();
        Folders().appFolder = app->path();
        messages.clear();
        icons.clear();
        answers.clear();
    }
    void cleanup() {
        wizard.reset();
        // A browse interceptor may hold references to local variables of the test that set it, so
        // it must not outlive that test.
        SetFolderBrowseInterceptor(nullptr);
    }

    void nextAndBackWalkTheStepsByClickAndByAltKey() {
        open();
        // Each row is an action and the step expected after it. Alt+B on step 1 and Alt+N on step
        // 4 must stay where they are, and Alt+G on step 1 must not start a run. The empty first
        // row checks the state just after opening.
        const struct {
            const char *how;
            int step;
        } walk[] = {{"", 1},   {"Alt+B", 1}, {"Alt+G", 1}, {"cmdNext", 2}, {"Alt+N", 3}, {"Alt+N", 4},
                    {"Alt+N", 4}, {"Alt+B", 3}, {"cmdBack", 2}, {"Alt+B", 1}, {"cmdBack", 1}};
        for (const auto &w : walk) {
            const QByteArray how(w.how);
            // The last character of the name serves directly as the key code, since Qt's codes for
            // the letters A to Z equal their capital ASCII codes: "Alt+N" gives 'N', which is
            // Qt::Key_N.
            if (how.startsWith("Alt+"))
                altKey(Qt::Key(how.back()));
            else if (!how.isEmpty())
                QTest::mouseClick(button(w.how), Qt::LeftButton);
            QCOMPARE(wizard->Model().Step(), w.step);
            QCOMPARE(wizard->windowTitle(), QStringLiteral("見本ウィザード\u3000 Step %1/4").arg(w.step));
            QVERIFY2(wizard->StepPage(w.step)->isVisible(), w.how);
            // Looks at all four pages, so a page left visible under the current one is caught as
            // well.
            for (int other = 1; other <= 4; ++other)
                if (other != w.step) QVERIFY(!wizard->StepPage(other)->isVisible());
            QCOMPARE(button("cmdBack")->isEnabled(), w.step > 1);
            QCOMPARE(button("cmdNext")->isEnabled(), w.step < 4);
            QCOMPARE(button("cmdStart")->isEnabled(), w.step == 4);
        }
        // Neither Alt+G on step 1 nor any of the walking may have started the work.
        QCOMPARE(wizard->runs, 0);
    }

    void theLastStepSumsUpTheChosenFolders() {
        open();
        typeFolder(WizardFolderRole::Source, QStringLiteral("/評価/Dat"));
        walkTo(3);
        typeFolder(WizardFolderRole::Destination, app->file(QStringLiteral("保存先")));
        walkTo(4);
        auto *summary = wizard->findChild<QPlainTextEdit *>(QStringLiteral("txtSummary"));
        // The source line and the destination line both come from the folders typed on steps 1 and
        // 3, so the summary must be built on arrival at step 4 and not when the wizard opens.
        QCOMPARE(summary->toPlainText(), QStringLiteral("データの種類 : 取込元 : /評価/Dat\n取込先 : ") + app->file(QStringLiteral("保存先")));
        QVERIFY(summary->isReadOnly());
        QCOMPARE(label("lblCompleted")->text(), QStringLiteral("情報収集を完了しました！"));
        QCOMPARE(label("lblStartPrompt")->text(), QStringLiteral("［開始］をクリックすると処理が開始されます。"));
        // With the focus on the start button, the user can begin from the keyboard as soon as the
        // last step appears.
        QCOMPARE(QApplication::focusWidget(), button("cmdStart"));
    }

    void aStepThatRefusesToBeLeftKeepsNextOnIt() {
        open();
        // Only step 2 refuses. walkTo(2) leaves just step 1 and so still succeeds, but walkTo(3)
        // would click Next forever here, which is why the test clicks once by hand.
        wizard->leave = [](int step) { return step != 2; };
        walkTo(2);
        QTest::mouseClick(button("cmdNext"), Qt::LeftButton);
        QCOMPARE(wizard->Model().Step(), 2);
        wizard->leave = [](int) { return true; };
        // The same step lets go once the hook allows it, so a refusal leaves no lasting state
        // behind.
        altKey(Qt::Key_N);
        QCOMPARE(wizard->Model().Step(), 3);
    }

    void enterWalksOnlyTheFieldsOfTheShownStep() {
        open();
        QComboBox *source = combo(WizardFolderRole::Source);
        // QCOMPARE needs both sides to have the same type, hence the cast of the combo box to
        // QWidget.
        QCOMPARE(focusedField(), static_cast<QWidget *>(source));
        pressEnter();
        QCOMPARE(focusedField(), static_cast<QWidget *>(wizard->note));
        pressEnter();  // past the last field of step 1 back to its first, not into step 3
        QCOMPARE(focusedField(), static_cast<QWidget *>(source));

        walkTo(2);
        // The list is focused and given a current row explicitly, so that Enter really reaches it
        // and the check does not depend on where the step puts the focus.
        wizard->items->setFocus();
        wizard->items->setCurrentRow(1);
        pressEnter();  // a list box keeps Enter
        QCOMPARE(focusedField(), static_cast<QWidget *>(wizard->items));

        walkTo(3);
        QCOMPARE(focusedField(), static_cast<QWidget *>(combo(WizardFolderRole::Destination)));
        // The destination is the only field on step 3, so walking on from it comes back to itself.
        pressEnter();
        QCOMPARE(focusedField(), static_cast<QWidget *>(combo(WizardFolderRole::Destination)));
    }

    void cancelAndEscapeCloseTheWizard() {
        open();
        walkTo(3);
        QTest::mouseClick(button("cmdCancel"), Qt::LeftButton);
        QVERIFY(!wizard->isVisible());
        QCOMPARE(wizard->result(), int(QDialog::Rejected));

        // open() replaces the closed wizard with a new one, so the run count checked at the end
        // belongs to the second wizard.
        open();
        // The key goes to the focused field and not to the dialog, which shows that the field does
        // not swallow Escape.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!wizard->isVisible());
        QCOMPARE(wizard->runs, 0);
    }

    void startChecksTheListAndTheDestinationBeforeItRuns() {
        open();
        typeFolder(WizardFolderRole::Source, QStringLiteral("/src"));
        walkTo(4);
        const QString missing = app->file(QStringLiteral("新しい保存先"));
        // Each case passes the checks before the one it aims at: the second has ticks but no
        // destination, and the third has both but names a folder that does not exist. The order of
        // the rows is the order in which the frame asks.
        const struct {
            const char *name;
            int ticked;
            QString destination;
            QMessageBox::StandardButton answer;
            QString message;
        } cases[] = {
            {"nothing ticked", 0, app->path(), QMessageBox::Ok,
             QStringLiteral("データが選択されていません。対象データにチェックをつけてください。")},
            {"no destination", 3, QString(), QMessageBox::Ok, QStringLiteral("保存先フォルダが指定されていません。")},
            {"creation declined", 3, missing, QMessageBox::Cancel,
             missing + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？")},
        };
        for (const auto &c : cases) {
            // Ticks the first c.ticked items: 0 unticks all three, 3 ticks all three.
            for (int i = 0; i < wizard->items->count(); ++i)
                wizard->items->item(i)->setCheckState(i < c.ticked ? Qt::Checked : Qt::Unchecked);
            wizard->SetFolder(WizardFolderRole::Destination, c.destination);
            messages.clear();
            answers = {c.answer};
            QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
            // Comparing the whole list proves that the first failed check ends the start, with no
            // second message after it.
            QCOMPARE(messages, QStringList{c.message});
            QVERIFY2(wizard->runs == 0, c.name);
        }
        // Declining must leave the disk as it was.
        QVERIFY(!QDir(missing).exists());
        // An empty list has its own message, different from the one for unticked items. The
        // destination still names the folder that does not exist, so a single message here also
        // shows that the list is checked first.
        wizard->items->clear();
        messages.clear();
        QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
        QCOMPARE(messages, QStringList{QStringLiteral("取り込むデータが存在しません。")});
        QCOMPARE(wizard->runs, 0);
    }

    void startCreatesAMissingDestinationRunsAndRemembersTheFolders() {
        open();
        typeFolder(WizardFolderRole::Source, QStringLiteral("/src"));
        walkTo(3);
        // Two levels are new here, so creating the destination has to create its parent as well.
        const QString destination = app->file(QStringLiteral("新しい/保存先"));
        typeFolder(WizardFolderRole::Destination, destination);
        walkTo(4);
        // One reply is enough: it answers the question about the new folder, and the closing
        // notice falls back to Ok.
        answers = {QMessageBox::Ok};
        altKey(Qt::Key_G);
        // The question comes before the run and the notice after it. The typed source "/src"
        // raises no message of its own.
        QCOMPARE(messages, (QStringList{destination + QStringLiteral("が存在しません。フォルダを新規作成してもよろしいですか？"),
                                        QStringLiteral("完了しました。")}));
        QCOMPARE(icons.last(), QMessageBox::Information);
        QVERIFY(QDir(destination).exists());
        QCOMPARE(wizard->processed, (QList<int>{0, 1, 2}));
        // After a full run the bar stays full while the message line is emptied and the break
        // button is hidden again. The wizard remains open on step 4, ready for another start.
        QCOMPARE(progress()->value(), progress()->maximum());
        QCOMPARE(progress()->maximum(), 3);
        QVERIFY(label("lblMessage")->text().isEmpty());
        QVERIFY(!button("cmdBreak")->isVisible());
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->Model().Step(), 4);
        QVERIFY(button("cmdStart")->isEnabled() && button("cmdCancel")->isEnabled());

        // The next wizard opens with the folders of this run and offers them in its lists.
        open();
        QCOMPARE(wizard->Folder(WizardFolderRole::Source), QStringLiteral("/src"));
        QCOMPARE(wizard->Folder(WizardFolderRole::Destination), destination);
        // Exactly one entry, because init cleared the settings and just one run has been
        // remembered since.
        QCOMPARE(combo(WizardFolderRole::Destination)->count(), 1);
        QCOMPARE(combo(WizardFolderRole::Destination)->itemText(0), destination);
        QCOMPARE(combo(WizardFolderRole::Source)->itemText(0), QStringLiteral("/src"));
    }

    // Four items are offered. During item 0 the break is clicked and answered No, so the run goes
    // on. During item 1 it is answered Yes; item 1 still finishes and the loop stops before item
    // 2, which gives {0, 1} and two progress texts.
    void aBreakAnsweredNoGoesOnAndYesEndsTheRun() {
        open();
        typeFolder(WizardFolderRole::Source, QStringLiteral("/src"));
        wizard->SetFolder(WizardFolderRole::Destination, app->path());
        walkTo(4);
        wizard->items->addItem(QStringLiteral("四"));
        // An item added by its text alone has no tick, so it is ticked here to match the others.
        wizard->items->item(3)->setCheckState(Qt::Checked);
        bool buttonsLiveDuringRun = false;
        bool closedDuringRun = false;
        QStringList shown;
        // Called from inside RunWizard. A failed QVERIFY here leaves only the lambda, so the other
        // findings are gathered in flags and checked after the run.
        wizard->onItem = [&](int item) {
            shown.append(label("lblMessage")->text());
            QVERIFY(button("cmdBreak")->isVisible());
            for (const char *name : {"cmdBack", "cmdStart", "cmdCancel"}) buttonsLiveDuringRun |= button(name)->isEnabled();
            // close() returns true if the window did close. The frame has to refuse it during a
            // run, since RunWizard is still working on the list that the wizard owns.
            closedDuringRun |= wizard->close();
            if (item < 2) QTest::mouseClick(button("cmdBreak"), Qt::LeftButton);
        };
        answers = {QMessageBox::No, QMessageBox::Yes};
        QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
        QCOMPARE(wizard->processed, (QList<int>{0, 1}));
        QCOMPARE(shown, (QStringList{QStringLiteral("一 を取り込んでいます..."), QStringLiteral("二 を取り込んでいます...")}));
        QCOMPARE(messages, (QStringList{QStringLiteral("処理を中止します。よろしいですか？"), QStringLiteral("処理を中止します。よろしいですか？"),
                                        QStringLiteral("処理を中止しました。")}));
        QVERIFY(!buttonsLiveDuringRun);
        QVERIFY2(!closedDuringRun, "the window closed under a run");
        QVERIFY(wizard->isVisible());
        QVERIFY(!button("cmdBreak")->isVisible());

        // The next run starts without the old break.
        messages.clear();
        // The earlier run's entries would otherwise stand in front of the new ones.
        wizard->processed.clear();
        // The old hook would click the break button again on items 0 and 1.
        wizard->onItem = [](int) {};
        QTest::mouseClick(button("cmdStart"), Qt::LeftButton);
        QCOMPARE(wizard->processed, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(messages, QStringList{QStringLiteral("完了しました。")});
    }

    void aTemplateOfAnotherWizardIsRefusedOnOpening() {
        // The name matches the form name given to the frame, but the header names another wizard.
        // The file has to be written before open(), because the folders are loaded while the
        // wizard is being opened.
        app->writeFile(QStringLiteral("frmWizSample.ini"),
                       "[Header]\r\nFileType=frmWizExportCSV\r\n[Import]\r\nCSVFileName=/x\r\nFolderName=/y\r\n");
        open();
        QCOMPARE(messages, QStringList{app->file(QStringLiteral("frmWizSample.ini")) +
                                       QStringLiteral(" このファイルはインポートのテンプレートファイルではありません。")});
        QCOMPARE(icons, QList<QMessageBox::Icon>{QMessageBox::Critical});
        // Nothing is taken from a refused template: neither /x nor /y may appear.
        QVERIFY(wizard->Folder(WizardFolderRole::Source).isEmpty());
        QVERIFY(wizard->Folder(WizardFolderRole::Destination).isEmpty());
    }

    void theBrowseButtonPutsTheChosenFolderIntoItsList() {
        open();
        QString startedAt;
        SetFolderBrowseInterceptor([&](const QString &start, const QString &) {
            // Records the folder the dialog would start in, which must be the text typed just
            // before and not an older remembered folder.
            startedAt = start;
            return QStringLiteral("/chosen");
        });
        int browsed = 0;
        // Counts the signal for the source role only, so one sent for the destination would not
        // raise the number.
        connect(wizard.get(), &WizardFrame::folderBrowsed, this, [&](WizardFolderRole role) {
            browsed += role == WizardFolderRole::Source;
        });
        typeFolder(WizardFolderRole::Source, QStringLiteral("/typed"));
        QTest::mouseClick(wizard->findChild<QToolButton *>(QStringLiteral("cmdBrowse_0")), Qt::LeftButton);
        QCOMPARE(startedAt, QStringLiteral("/typed"));
        QCOMPARE(wizard->Folder(WizardFolderRole::Source), QStringLiteral("/chosen"));
        QCOMPARE(browsed, 1);

        // An empty result keeps the folder chosen before and sends no signal, so the count stays
        // at 1.
        SetFolderBrowseInterceptor([](const QString &, const QString &) { return QString(); });
        QTest::mouseClick(wizard->findChild<QToolButton *>(QStringLiteral("cmdBrowse_0")), Qt::LeftButton);
        QCOMPARE(wizard->Folder(WizardFolderRole::Source), QStringLiteral("/chosen"));
        QCOMPARE(browsed, 1);
    }

private:
    // Builds, shows and activates a new wizard, dropping the previous one. The wait matters
    // because keys are sent to QApplication::focusWidget(), which is null until a window of the
    // application is active.
    void open() {
        wizard = std::make_unique<SampleWizard>();
        wizard->show();
        QApplication::setActiveWindow(wizard.get());
        QVERIFY(QTest::qWaitForWindowActive(wizard.get()));
    }
    // Clicks until the step is reached, forwards or backwards. It does not end if a step refuses
    // to be left, so the leave hook must allow each step on the way.
    void walkTo(int step) {
        while (wizard->Model().Step() < step) QTest::mouseClick(button("cmdNext"), Qt::LeftButton);
        while (wizard->Model().Step() > step) QTest::mouseClick(button("cmdBack"), Qt::LeftButton);
    }
    // Enters the text through the field's line edit, as a user would, after clearing what was
    // remembered there.
    void typeFolder(WizardFolderRole role, const QString &text) {
        QComboBox *field = combo(role);
        field->lineEdit()->clear();
        TypeText(field->lineEdit(), text);
    }
    // A mnemonic presses its button for a moment before it clicks.
    void altKey(Qt::Key key) {
        // The letter is sent to the focused widget with Alt held, so the test also covers that the
        // field passes the mnemonic on.
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        const QList<QPushButton *> buttons = wizard->findChildren<QPushButton *>();
        // Keeps events running until no button is down. Checking sooner would see the step from
        // before the click.
        QTRY_VERIFY(std::none_of(buttons.begin(), buttons.end(), [](QPushButton *b) { return b->isDown(); }));
    }
    void pressEnter() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); }
    // The field that has the focus; the text box of a drop-down list stands for the list.
    QWidget *focusedField() const {
        QWidget *focused = QApplication::focusWidget();
        // The cast gives null for any other parent, and for none, so widgets outside a drop-down
        // list are returned as they are.
        if (focused && qobject_cast<QComboBox *>(focused->parentWidget())) return focused->parentWidget();
        return focused;
    }
    QComboBox *combo(WizardFolderRole role) const { return wizard->FolderCombo(role); }
    // Finds the button by its object name. An unknown name gives null, and callers use the result
    // without a check.
    QPushButton *button(const char *name) const { return wizard->findChild<QPushButton *>(QString::fromLatin1(name)); }
    QLabel *label(const char *name) const { return wizard->findChild<QLabel *>(QString::fromLatin1(name)); }
    QProgressBar *progress() const { return wizard->findChild<QProgressBar *>(QStringLiteral("prgBar")); }

    QTemporaryDir settings;
    std::unique_ptr<TestAppFolder> app;
    std::unique_ptr<SampleWizard> wizard;
    QStringList messages;
    QList<QMessageBox::Icon> icons;
    // Replies for the coming message boxes, used up from the front.
    QList<QMessageBox::StandardButton> answers;
};

// The class with Q_OBJECT is defined in this .cpp, so its generated .moc has to be included below
// for the slots to be found and run.
QTEST_MAIN(WizardFrameTest)
#include "WizardFrame_test.moc"

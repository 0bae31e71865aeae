/*
 * Drives the main window from outside: commands sent through Dispatch, child screens in the MDI
 * area, closing, and the placement kept between runs. Each test gets a new temporary folder and a
 * new window, with the shared Folders() pointed at that folder first. Message boxes go to an
 * interceptor that records their text and returns the current value of answer, so a test sets
 * answer, acts, and then reads messages. CountingScreen is registered as frmF10, so opening that
 * name gives a screen whose saves can be counted and whose closing can be refused.
 */
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenForm.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "app/ui/frmMenu.h"
#include "foundation/FolderSettings.h"
#include "foundation/IniRoutines.h"
#include "support/TestAppFolder.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>

// A screen that counts its saves, standing in for a data-entry screen.
class CountingScreen : public ScreenForm {
    Q_OBJECT
public:
    CountingScreen() : ScreenForm(QStringLiteral("frmF10"), QStringLiteral("表題の入力")) {}
    // Q_INVOKABLE lets this be called by name through the meta-object system, so the caller needs
    // to know nothing about this class.
    Q_INVOKABLE void Save_Data() { ++saves; }
    int saves = 0;
    bool refuseClose = false;  // as a screen holding edits it cannot save yet

protected:
    void closeEvent(QCloseEvent *event) override {
        // An ignored close event leaves the screen open and makes its close() return false.
        if (refuseClose) event->ignore();
        else ScreenForm::closeEvent(event);
    }
};

class frmMainTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        RedirectUserSettings(settingsFolder.path());
        RegisterAllScreens();
        // Registered after RegisterAllScreens, because the tests cast whatever frmF10 opens to
        // CountingScreen and would get a null pointer from any other screen.
        RegisterScreen(QStringLiteral("frmF10"), [] { return new CountingScreen; });
        // The lambda reads answer at the time of each message, so a test can change the reply
        // between two actions without setting a new interceptor.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return answer;
        });
    }
    void init() {
        folder = std::make_unique<TestAppFolder>();
        // Folders() is shared state that outlives a test. It is reset as a whole, so no path from
        // the previous test's folder remains, and it is filled before the window is constructed.
        Folders() = FolderSettings();
        Folders().appFolder = folder->path();
        Folders().rootFolder = folder->file(QStringLiteral("Dat/"));
        Folders().mstFolder = folder->file(QStringLiteral("Mst/"));
        Folders().datFolder = folder->file(QStringLiteral("Dat/0001/"));
        messages.clear();
        answer = QMessageBox::Ok;
        window = std::make_unique<frmMain>();
    }
    // Runs after a failed test too. A failed QVERIFY returns at once and can leave Cancel in
    // answer, so the reply goes back to Ok before the window is destroyed. The window goes here,
    // while its folder still exists; init replaces the folder only for the next test.
    void cleanup() {
        answer = QMessageBox::Ok;
        window.reset();
    }

    void everyCommandIsAnActionNamedByItsId() {
        for (const char *id : {"ID_FILE_EXIT", "ID_EDIT_COPY", "ID_VIEW_TOOLBAR", "ID_TOOL_MST", "ID_TOOL_OPTION",
                               "ID_WINDOW_C", "ID_HELP_VERSION", "ID_FILE_COMPACT", "ID_マスタインポート"})
            QVERIFY2(window->findChild<QAction *>(QString::fromUtf8(id)), id);
        QVERIFY(window->findChild<QLineEdit *>(QStringLiteral("ID_ADDRESS_BOX")));
    }

    // A child of the main window could not be reached under a modal dialog (the master screen
    // opened from a dialog): such a screen stands on its own, modal over the dialog.
    void aScreenOpenedOverAModalDialogCanBeReached() {
        QDialog dialog(window.get());
        QPointer<CountingScreen> opened;
        bool checked = false;
        // A zero timer queued before exec() fires once the dialog's event loop runs, so the screen
        // is opened with the dialog already modal. The result travels out in checked, because a
        // failing QVERIFY inside the lambda would only leave the lambda.
        QTimer::singleShot(0, &dialog, [&] {
            opened = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
            opened->ShowForm();
            // A screen embedded in the MDI area would fail here twice: isWindow() would be false
            // and the subwindow list would not be empty.
            checked = opened->isWindow() && opened->isVisible() && opened->windowModality() == Qt::ApplicationModal &&
                      window->MdiArea()->subWindowList().isEmpty();
            opened->close();
            dialog.accept();
        });
        dialog.exec();
        QVERIFY(checked);
        // The pointer turns null when the screen is deleted, which can happen after close() has
        // returned, hence the wait.
        QTRY_VERIFY(opened.isNull());
    }

    void dispatchForwardsToTheActiveScreenAndRefusesUnknownIds() {
        window->ShowForm();
        auto *screen = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
        screen->ShowForm();
        // A widget placed in an MDI area has its QMdiSubWindow as parent, and it is that frame,
        // not the screen, which the area can activate.
        window->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
        window->Dispatch(QStringLiteral("ID_FILE_SAVE"));
        window->Dispatch(QStringLiteral("ID_FILE_PREVIEW"));
        // Previewing counts as a save as well: one Save_Data call from each of the two commands
        // makes 2.
        QCOMPARE(screen->saves, 2);
        QCOMPARE(window->StatusBarText(QStringLiteral("Status")), QString());

        window->Dispatch(QStringLiteral("ID_VIEW_MENUWINDOW"));
        // takeLast also removes the message, so the isEmpty check in the loop below sees only what
        // the loop's own commands produce.
        QCOMPARE(messages.takeLast(), QStringLiteral("ここでは操作できません。"));
        window->Dispatch(QStringLiteral("ID_TOOL_CODE"));
        QCOMPARE(messages.takeLast(), QStringLiteral("[ ID_TOOL_CODE ] が存在しません！"));
        for (const char *id : {"ID_DATA_SORTACE", "ID_EDIT_ROW", "ID_EDIT_SORT"}) {  // do nothing
            window->Dispatch(QString::fromLatin1(id));
            QVERIFY2(messages.isEmpty(), id);
        }

        window->Dispatch(QStringLiteral("ID_VIEW_STATUSBAR"));
        QVERIFY(!window->statusBar()->isVisible());
        window->Dispatch(QStringLiteral("ID_FILE_CLOSE"));
        QTRY_VERIFY(!FindOpenForm(QStringLiteral("frmF10")));
    }

    void theMainMenuOpensANewWindowOnEveryClick() {
        window->ShowForm();
        auto *menu = qobject_cast<frmMenu *>(OpenFormByName(QStringLiteral("frmMenu")));
        QVERIFY(menu);
        menu->ShowForm({Folders().datFolder});
        // Both clicks hit the same panel, so a count of 2 shows that the second click made another
        // screen instead of raising the first.
        QTest::mouseClick(menu->Panel(0), Qt::LeftButton);
        QTest::mouseClick(menu->Panel(0), Qt::LeftButton);
        int opened = 0;
        for (QMdiSubWindow *frame : window->MdiArea()->subWindowList())
            if (frame->widget()->objectName() == QLatin1String("frmF10")) ++opened;
        QCOMPARE(opened, 2);
        // A wizard opens modal over the window and goes when it is closed.
        QPointer<QDialog> wizard;
        // Queued before Dispatch, which does not return until the wizard is closed; this callback
        // runs in the wizard's event loop and rejects it.
        QTimer::singleShot(0, this, [&wizard] {
            wizard = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (wizard) wizard->reject();
        });
        window->Dispatch(QStringLiteral("ID_マスタエクスポート"));
        QCOMPARE(messages, QStringList());
        QVERIFY(wizard.isNull());
    }

    void progressAndStatus() {
        // Negative bounds are raised to 0, and an empty range gets a maximum of 1. With 0 for both
        // bounds, QProgressBar would show its busy animation instead of progress.
        window->Initialize_ProgressBar(-5, -5, 0);
        QCOMPARE(window->ProgressBar()->minimum(), 0);
        QCOMPARE(window->ProgressBar()->maximum(), 1);
        // From a value of 2 the first update reaches 3, and the second has to stay at the maximum
        // of 3.
        window->Initialize_ProgressBar(0, 3, 2);
        window->Update_ProgressBar();
        window->Update_ProgressBar();
        QCOMPARE(window->ProgressBar()->value(), 3);
        window->Put_StatusBar(QStringLiteral("Status"), QStringLiteral("読み込んでいます..."));
        QCOMPARE(window->StatusBarText(QStringLiteral("Status")), QStringLiteral("読み込んでいます..."));
        window->SetAddressBar(QStringLiteral("/d/0001:港区"));
        QCOMPARE(window->AddressBarText(), QStringLiteral("/d/0001:港区"));
    }

    void closingAsksThenKeepsFoldersAndPlacement() {
        window->ShowForm();
        QVERIFY(window->isMaximized());  // no placement kept yet
        // Cancel has to stop the close: close() returns false and the window stays visible. The
        // same window is then closed with Ok, and only after that are the ini files read.
        answer = QMessageBox::Cancel;
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(FindOpenForm(QStringLiteral("FrmFile")));  // the data-folder screen comes first
        QCOMPARE(messages.takeLast(), QStringLiteral("Quorvelを終了します。よろしいですか？"));

        answer = QMessageBox::Ok;
        QVERIFY(window->close());
        const QString defStyle = folder->file(QStringLiteral("DefStyle.ini"));
        QCOMPARE(ReadIniValue("frmMain", "DatFolder", defStyle, {}), folder->file(QStringLiteral("Dat/0001/")));
        QCOMPARE(ReadIniValue("frmMain", "MstFolder", defStyle, {}), folder->file(QStringLiteral("Mst/")));
        // The window was still maximised when it closed, which is kept as 2. The placement test
        // below writes 0 for a normal window and 1 for a minimised one.
        QCOMPARE(ReadIniValue("frmMain", "FormState", folder->file(QStringLiteral("WindowPos.ini")), {}), QStringLiteral("2"));
    }

    // Unsaved edits a screen cannot save yet keep the program open.
    void aScreenThatRefusesToCloseKeepsTheProgramOpen() {
        window->ShowForm();
        auto *screen = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
        screen->ShowForm();
        screen->refuseClose = true;
        QVERIFY(!window->close());
        QVERIFY(window->isVisible());
        QVERIFY(FindOpenForm(QStringLiteral("frmF10")));
        // A refused close must not have kept the folders. Either DefStyle.ini does not exist at
        // all, or it exists without a value for DatFolder.
        QVERIFY(!QFile::exists(folder->file(QStringLiteral("DefStyle.ini"))) ||
                ReadIniValue("frmMain", "DatFolder", folder->file(QStringLiteral("DefStyle.ini")), {}).isEmpty());
        screen->refuseClose = false;
        QVERIFY(window->close());
    }

    void theWindowMenuListsAndRaisesTheOpenWindows() {
        window->ShowForm();
        QList<QMdiSubWindow *> frames;
        // Each OpenFormByName call for frmF10 makes a new screen, so the loop gives two frames
        // with the same kind of content.
        for (int i = 0; i < 2; ++i) {
            auto *screen = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
            screen->ShowForm();
            frames.append(qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
        }
        auto *menu = window->findChild<QMenu *>(QStringLiteral("ID_WINDOW"));
        QVERIFY(menu);
        // Emitting the signal by name fills the window list without popping the menu up, which
        // would need a mouse or keyboard to leave.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QMetaObject::invokeMethod(menu, "aboutToShow");  // listed once however often it opens
        QList<QAction *> entries;
        for (QAction *action : menu->actions())
            if (action->isCheckable()) entries.append(action);
        // The window entries are picked out by being checkable. Their number covers every
        // subwindow, so the data-folder screen that ShowForm opened counts along with the two
        // frames made here.
        QCOMPARE(entries.size(), window->MdiArea()->subWindowList().size());
        QVERIFY(entries.last()->text().endsWith(frames.last()->windowTitle()));
        QVERIFY(entries.last()->isChecked());
        // Menu entries follow the order of subWindowList(), so a frame's index there also finds
        // its entry. The index is looked up rather than taken as 0, because the data-folder screen
        // is in the list too.
        const int firstFrame = int(window->MdiArea()->subWindowList().indexOf(frames.first()));
        entries.at(firstFrame)->trigger();
        QCOMPARE(window->MdiArea()->activeSubWindow(), frames.first());

        // Arranging icons lines the minimised windows up along the bottom.
        for (QMdiSubWindow *frame : frames) frame->showMinimized();
        window->Dispatch(QStringLiteral("ID_WINDOW_I"));
        const int bottom = window->MdiArea()->viewport()->rect().bottom();
        QCOMPARE(frames.at(0)->geometry().bottom(), bottom);
        QCOMPARE(frames.at(1)->geometry().bottom(), bottom);
        // Either frame may be the left one; the check fails only when the two overlap
        // horizontally.
        QVERIFY(frames.at(0)->geometry().right() < frames.at(1)->geometry().left() ||
                frames.at(1)->geometry().right() < frames.at(0)->geometry().left());
        QVERIFY(messages.isEmpty());
    }

    // Closing a screen brings back the one it was opened from, maximised as it was, not whichever
    // window happens to be next.
    void closingAScreenBringsBackTheOneItWasOpenedFrom() {
        window->ShowForm();
        auto *caseList = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
        caseList->ShowForm();
        auto *caseListFrame = qobject_cast<QMdiSubWindow *>(caseList->parentWidget());
        caseListFrame->showMaximized();
        auto *entry = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
        entry->ShowForm();
        auto *entryFrame = qobject_cast<QMdiSubWindow *>(entry->parentWidget());
        entryFrame->showMaximized();
        // The user looked at the data-folder screen in between.
        auto *folders = qobject_cast<QMdiSubWindow *>(FindOpenForm(QStringLiteral("FrmFile"))->parentWidget());
        // These two activations make the data-folder screen the one used last before entry. Going
        // back by recent use would therefore pick the data-folder screen, and only remembering the
        // opener leads to caseListFrame.
        window->MdiArea()->setActiveSubWindow(folders);
        window->MdiArea()->setActiveSubWindow(entryFrame);
        window->Dispatch(QStringLiteral("ID_FILE_CLOSE"));
        QTRY_COMPARE(window->MdiArea()->activeSubWindow(), caseListFrame);
        QVERIFY(caseListFrame->isMaximized());

        // A screen closed behind the one in front leaves the front one where it is; closing the
        // front one, whose opener is gone, keeps the next window maximised.
        auto *second = qobject_cast<CountingScreen *>(OpenFormByName(QStringLiteral("frmF10")));
        // Opened while the case list is in front, so the case list is its opener. Nothing here
        // calls showMaximized on the new frame; it has to take over the maximised state by itself.
        second->ShowForm();
        auto *secondFrame = qobject_cast<QMdiSubWindow *>(second->parentWidget());
        QTRY_VERIFY(secondFrame->isMaximized());
        caseList->close();
        // Gives queued activation a chance to run, so that a wrong switch of windows would show up
        // in the comparison that follows.
        QTest::qWait(20);
        QCOMPARE(window->MdiArea()->activeSubWindow(), secondFrame);
        second->close();
        QTRY_COMPARE(window->MdiArea()->activeSubWindow(), folders);
        QTRY_VERIFY(folders->isMaximized());
    }

    void theAboutBoxShowsWhereTheProgramIsInstalled() {
        QString shown;
        // Dispatch blocks in the about box, so the label is read and the box closed from this
        // queued callback. If no box appears or the label is not found, shown stays empty and the
        // comparison fails.
        QTimer::singleShot(0, window.get(), [&] {
            QWidget *about = QApplication::activeModalWidget();
            if (!about) return;
            if (auto *label = about->findChild<QLabel *>(QStringLiteral("lblFolder"))) shown = label->text();
            about->close();
        });
        window->Dispatch(QStringLiteral("ID_HELP_VERSION"));
        QCOMPARE(shown, QStringLiteral("インストールフォルダ：") + QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    }

    void keptPlacementsArePulledBackOntoTheScreen_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("width");
        QTest::newRow("wider than the screen") << "0" << "999999";
        QTest::newRow("minimised") << "1" << "6000";
    }
    void keptPlacementsArePulledBackOntoTheScreen() {
        QFETCH(QString, state);
        QFETCH(QString, width);
        const QString ini = folder->file(QStringLiteral("WindowPos.ini"));
        // Written before ShowForm, which is where the kept placement is read and applied.
        WriteIniValue("frmMain", "FormTop", ini, "1500");
        WriteIniValue("frmMain", "FormLeft", ini, "3000");
        WriteIniValue("frmMain", "FormWidth", ini, width);
        WriteIniValue("frmMain", "FormHeight", ini, "6000");
        WriteIniValue("frmMain", "FormState", ini, state);
        window->ShowForm();
        QVERIFY(!window->isMaximized());
        QVERIFY(!window->isMinimized());
        const QRect screen = window->screen()->availableGeometry();
        // FormLeft 3000 would put the window 200 pixels in, yet both rows expect the left edge of
        // the available area: the first because the window is as wide as the screen, the second
        // because a minimised placement falls back to the corner.
        QCOMPARE(window->x(), screen.left());
        if (state == QLatin1String("0")) {
            QCOMPARE(window->width(), screen.width());
            // FormTop 1500 becomes 100 pixels, so 15 stored units make one pixel. The width of
            // 999999 would be 66666 pixels and is cut to that of the screen, while the top needs
            // no correction and is kept.
            QCOMPARE(window->y(), screen.top() + 100);
        } else {
            // For a placement kept as minimised, the stored top of 1500 is not used either; the
            // window opens unminimised at the top of the available area.
            QCOMPARE(window->y(), screen.top());
        }
    }

private:
    QTemporaryDir settingsFolder;
    // Declared before window, so that the window is destroyed first should both still exist when
    // the test object goes.
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<frmMain> window;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
};

QTEST_MAIN(frmMainTest)
#include "frmMain_test.moc"

/*
 * Drives the master screen with keystrokes, clicks and tool commands, then reads the master
 * database back through its own connection to see what was really stored. Before each test a new
 * application folder, default masters and a main window are set up. Message boxes never open: an
 * interceptor logs their text in messages and takes the reply from answers, so a test clears the
 * first before the messages it counts and fills the second before the step that asks. In the grid,
 * column 2 holds what the tables call F_COL1, and rows count from 1 as F_ROW does.
 */
#include "grid/ui/SpreadView.h"
#include "app/ui/MessageBoxes.h"
#include "app/ui/ScreenRegistry.h"
#include "app/ui/frmMain.h"
#include "data/MduDBCom.h"
#include "foundation/FolderSettings.h"
#include "masters/MstDatabase.h"
#include "masters/clsMstInfo.h"
#include "maintenance/ui/FrmBackupRestore.h"
#include "masters/ui/frmFdRead.h"
#include "masters/ui/frmMst.h"
#include "foundation/Cp932.h"
#include "support/UiTestSupport.h"
#include "support/TestAppFolder.h"
#include "support/UiTyping.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>

class frmMstTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this before each test function. The folders, the ini file and the database come
    // first, so that the window and the screens opened from it find them.
    void init() {
        folder = std::make_unique<TestAppFolder>();
        // Folders() is shared by the whole program, so whatever the previous test left in it is
        // replaced before the paths are set.
        Folders() = FolderSettings();
        Folders().appFolder = folder->path();
        qputenv("XDG_DATA_HOME", folder->file(QStringLiteral("desktop")).toUtf8());  // the trash a restore uses
        // The slash at the end is needed, because a file name is later appended directly to this
        // folder.
        Folders().mstFolder = folder->file(QStringLiteral("Mst/"));
        QVERIFY(QDir().mkpath(Folders().mstFolder));
        QVERIFY(WriteDefaultMstIni(folder->path()));
        QVERIFY(CreateMstDatabase(Folders().mstFolder));
        messages.clear();
        answers.clear();
        // Replies are used up in order and Ok is given once none are left: with answers {Ok, No}
        // the first box gets Ok, the second No and a third Ok again.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return answers.isEmpty() ? QMessageBox::Ok : answers.takeFirst();
        });
        // Built only after the interceptor is set, so that a message raised while the window opens
        // is logged and does not wait for a user.
        main = std::make_unique<frmMain>();
        main->show();
    }
    // The window goes while the interceptor still answers, so a message raised as it is torn down
    // cannot block the run. Only then is the interceptor, which holds a pointer to this object,
    // taken away.
    void cleanup() {
        main.reset();
        SetMessageInterceptor(nullptr);
    }

    // No save command is given here, so the new rows can reach the table only through the save
    // that moving to another master sets off.
    void editsAreSavedWhenTheUserMovesToAnotherMaster() {
        main->Dispatch(QStringLiteral("ID_TOOL_MST"));
        auto *screen = qobject_cast<frmMst *>(FindOpenForm(QStringLiteral("frmMst")));
        QVERIFY(screen);
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("地目")));
        ClaSpread &grid = screen->Grid();
        // The grid ends in one blank row for new entries, so the row count is also the number of
        // that row.
        const long emptyRow = grid.MaxRows();
        QCOMPARE(grid.CellText(2, emptyRow), QString());

        // Type a new entry into the empty last row, with a blank row left above it.
        grid.MoveActiveCell(2, emptyRow);
        // Adds a row after the blank one. If emptyRow is 7, row 7 stays blank and the text goes
        // into row 8.
        grid.InsertRow(ClaSpread::kLast, 1);
        screen->GridView()->setFocus();
        grid.MoveActiveCell(2, emptyRow + 1);
        QTest::keyClick(screen->GridView(), Qt::Key_F2);
        QLineEdit *editor = screen->GridView()->CellLineEditor();
        QVERIFY(editor);
        TypeText(editor, QStringLiteral("倉庫敷地"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(grid.CellText(2, emptyRow + 1), QStringLiteral("倉庫敷地"));
        QCOMPARE(grid.CellText(2, grid.MaxRows()), QString());  // one empty row stays at the end

        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("構造")));
        // A blank row between entries is stored with an empty text, while the one at the end is
        // not: with emptyRow 7 the result is "7:" and "8:倉庫敷地". The cast is there because QVariant
        // has no constructor for long.
        QCOMPARE(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU WHERE F_ROW >= ? ORDER BY F_ROW"), qlonglong(emptyRow)),
                 (QStringList{QStringLiteral("%1:").arg(emptyRow), QStringLiteral("%1:倉庫敷地").arg(emptyRow + 1)}));
        QVERIFY(messages.isEmpty());
    }

    // Text CP932 cannot hold never gets into a cell, typed or pasted as a block: the grid says
    // why, the rest of the text is kept, and the master stores it without the character.
    void textCp932CannotHoldStaysOutOfTypedAndPastedCells() {
        frmMst *screen = openMaster(QStringLiteral("地目"));
        QVERIFY(screen);
        ClaSpread &grid = screen->Grid();
        SpreadView *view = screen->GridView();
        const long emptyRow = grid.MaxRows();

        view->setFocus();
        grid.MoveActiveCell(2, emptyRow);
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit *editor = view->CellLineEditor();
        QVERIFY(editor);
        TypeText(editor, QStringLiteral("倉庫") + emoji + QStringLiteral("敷地"));
        // Checked before Return, so it is the editor that drops the character during typing, not
        // the cell or the save afterwards.
        QCOMPARE(editor->text(), QStringLiteral("倉庫敷地"));
        QCOMPARE(QToolTip::text(), told);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // The paste below is checked against the same tip text, so the tip raised by typing is
        // dismissed first.
        QToolTip::hideText();

        // Two lines with one emoji in each. Pasted at row 1 of column 2 they fill rows 1 and 2,
        // the line break moving on to the next row.
        const QString block = QStringLiteral("果樹") + emoji + QStringLiteral("園\r\n牧") + emoji + QStringLiteral("場");
        QApplication::clipboard()->setText(block);
        grid.MoveActiveCell(2, 1);
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(QToolTip::text(), told);
        QCOMPARE(grid.CellText(2, 1), QStringLiteral("果樹園"));
        QCOMPARE(grid.CellText(2, 2), QStringLiteral("牧場"));

        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        // Rows 1 and 2 come from the paste and the last one from typing; rows 3 to 6 show that the
        // other entries were left alone.
        QCOMPARE(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW")),
                 (QStringList{"1:果樹園", "2:牧場", "3:畑", "4:原野", "5:山林", "6:雑種他",
                              QStringLiteral("%1:倉庫敷地").arg(emptyRow)}));
        QVERIFY(messages.isEmpty());
    }

    // A cell holding such text without having been typed (rows read from elsewhere) stops the
    // save: the user is told which, the cell becomes the active one, and the screen stays on the
    // master until the text is mended.
    void aCellCp932CannotHoldStopsTheSaveAndTheScreenStays() {
        frmMst *screen = openMaster(QStringLiteral("地目"));
        QVERIFY(screen);
        ClaSpread &grid = screen->Grid();
        SpreadView *view = screen->GridView();
        const QStringList stored = rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW"));
        // SetCellText goes past the filter that typing and pasting meet, which is how the text
        // gets into a cell here.
        grid.SetCellText(2, 3, QStringLiteral("畑") + emoji);
        // The active cell is put elsewhere on purpose, so that finding it on row 3 afterwards
        // proves that the stopped save moved it.
        grid.MoveActiveCell(2, 1);

        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        QCOMPARE(messages, QStringList{QStringLiteral("内容：") + told});
        QCOMPARE(view->ActiveCol(), 2L);
        QCOMPARE(view->ActiveRow(), 3L);
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("構造")));
        QCOMPARE(screen->CurrentMaster(), MstInfo().GetIndex(QStringLiteral("地目")));
        screen->Command(QStringLiteral("ID_FILE_CLOSE"));
        QCOMPARE(FindOpenForm(QStringLiteral("frmMst")), screen);
        // One message from the save command, then one more for each of the two attempts to leave,
        // by choosing another master and by closing.
        QCOMPARE(messages.size(), 3);
        QCOMPARE(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW")), stored);

        // F2 opens the cell the stopped save made active, so no move is needed. Selecting
        // everything first makes the typed text replace the bad one instead of adding to it.
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit *editor = view->CellLineEditor();
        QVERIFY(editor);
        editor->selectAll();
        TypeText(editor, QStringLiteral("畑地"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("構造")));
        QCOMPARE(screen->CurrentMaster(), MstInfo().GetIndex(QStringLiteral("構造")));
        QCOMPARE(rows(QStringLiteral("SELECT F_COL1 FROM T_TIMOKU WHERE F_ROW=3")), QStringList{QStringLiteral("畑地")});
        // Still three: once the text is mended, the move saves and says nothing.
        QCOMPARE(messages.size(), 3);
    }

    // Opens the screen by name and hands it the folder and the master directly, without the main
    // window's tool command. Until a division is chosen the grid is a single blank row and a save
    // writes nothing.
    void aDividedMasterWaitsForItsDivision() {
        auto *screen = qobject_cast<frmMst *>(OpenFormByName(QStringLiteral("frmMst")));
        screen->ShowForm({Folders().mstFolder, QStringLiteral("市区町村")});
        QVERIFY(screen->DivisionList()->isVisible());
        QCOMPARE(screen->Grid().MaxRows(), 1L);
        screen->Save_Data();
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM T_SHIKU")), QStringList{QStringLiteral("0")});
        const int tokyo = screen->DivisionList()->findText(QStringLiteral("13-東京都"));
        // Item 0 stands for no division chosen and findText gives -1 when nothing matches, so a
        // real division is above 0.
        QVERIFY(tokyo > 0);
        screen->ChooseDivisionItem(tokyo);
        screen->Grid().SetCellText(2, 1, QStringLiteral("101"));
        screen->Grid().SetCellText(3, 1, QStringLiteral("千代田区"));
        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        // F_KBN is the number in front of the chosen item, 13 from "13-東京都"; grid columns 2 and 3
        // go to F_COL1 and F_COL2.
        QCOMPARE(rows(QStringLiteral("SELECT F_KBN, F_COL1, F_COL2 FROM T_SHIKU")), QStringList{QStringLiteral("13:101:千代田区")});
        // A command that leads nowhere is reported by its name and not silently dropped.
        screen->Command(QStringLiteral("ID_TOOL_CODE"));
        QCOMPARE(messages.takeLast(), QStringLiteral("[ ID_TOOL_CODE ] が存在しません！"));
    }

    // A divided master shown without a division takes no rows: each way of writing into its grid
    // (a key, F2, Japanese from the input method, a paste, a double click) says why instead of
    // taking rows that no division would keep; nothing is stored. Once a division is chosen the
    // same typing goes in and is saved.
    void rowsTypedWithoutADivisionAreRefusedWithAMessage() {
        frmMst *screen = openMaster(QStringLiteral("市区町村"));
        QVERIFY(screen);
        ClaSpread &grid = screen->Grid();
        SpreadView *view = screen->GridView();
        QVERIFY(screen->DivisionList()->isVisible());
        QCOMPARE(screen->DivisionList()->currentIndex(), 0);
        const QString refused = QStringLiteral("区分が選択されていません。\n区分のあるマスタは、「区分：」で区分を選択してから入力してください。");

        view->setFocus();
        grid.MoveActiveCell(2, 1);
        QTest::keyClick(view, Qt::Key_1);
        QCOMPARE(messages, QStringList{refused});
        QTest::keyClick(view, Qt::Key_F2);
        TypeText(view, QStringLiteral("千代田区"));
        QApplication::clipboard()->setText(QStringLiteral("101\t千代田区"));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
        // Item views get their mouse events on the viewport, and visualRect gives its rectangle in
        // the viewport's coordinates, so the two fit together.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                           view->visualRect(view->model()->index(0, 2)).center());
        // One refusal each for the key 1, F2, the Japanese text, the paste and the double click.
        // The four characters of 千代田区 count once, as one input.
        QCOMPARE(messages, QStringList(5, refused));
        messages.clear();
        QVERIFY(!view->IsEditingCell());
        QCOMPARE(grid.MaxRows(), 1L);
        QCOMPARE(grid.CellText(2, 1), QString());
        QCOMPARE(grid.CellText(3, 1), QString());
        // Keys that only move about say nothing.
        QTest::keyClick(view, Qt::Key_Right);
        QTest::keyClick(view, Qt::Key_Return);
        QVERIFY(messages.isEmpty());

        // With no division and nothing typed, a save has nothing to write and does not complain
        // either.
        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM T_SHIKU")), QStringList{QStringLiteral("0")});
        QVERIFY(messages.isEmpty());

        screen->ChooseDivisionItem(screen->DivisionList()->findText(QStringLiteral("13-東京都")));
        view->setFocus();
        grid.MoveActiveCell(2, 1);
        TypeText(view, QStringLiteral("101"));
        // Typing into the view opened an editor which now has the focus, so Return goes to the
        // focused widget and not to the view.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        grid.MoveActiveCell(3, 1);
        TypeText(view, QStringLiteral("千代田区"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(grid.CellText(2, 1), QStringLiteral("101"));
        QCOMPARE(grid.CellText(3, 1), QStringLiteral("千代田区"));
        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        QCOMPARE(rows(QStringLiteral("SELECT F_KBN, F_ROW, F_COL1, F_COL2 FROM T_SHIKU")),
                 QStringList{QStringLiteral("13:1:101:千代田区")});
        QVERIFY(messages.isEmpty());
    }

    // The land agency's disk for Tokyo read into the municipality grid through "FD/CD読込", then
    // saved; a disk of another prefecture is refused and the grid stays as it was.
    void landPriceDataOfTheChosenPrefectureFillTheGrid() {
        const QString medium = folder->file(QStringLiteral("Data13/"));
        QVERIFY(QDir().mkpath(medium));
        QFile text(medium + QStringLiteral("SIKUCHOU.TXT"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // The file is written in CP932, with the prefecture number first in each line and the
        // municipality's code second.
        text.write(Cp932::encode(QStringLiteral("13,13101,x,y,千代田区,,千代田,千代田\r\n13,13102,x,y,中央区,,中央,中央\r\n")).bytes);
        text.close();
        if (!packWithIndependentWriter(medium, QStringLiteral("SIKUCHOU.LZH"), QStringLiteral("SIKUCHOU.TXT"))) QSKIP("no LHA packer");
        // Only the archive stays in the folder, so the rows can reach the grid only by being
        // unpacked from it.
        QFile::remove(medium + QStringLiteral("SIKUCHOU.TXT"));

        frmMst *screen = openMaster(QStringLiteral("市区町村"));
        QVERIFY(screen);
        // Chooses a division, then reads the disk through the dialog. The callback is registered
        // before the button is clicked, because the click does not return until the modal dialog
        // has closed. The status text is copied out before cmdCancel closes the dialog.
        auto readDisk = [&](int prefectureItem, QString *status) {
            screen->ChooseDivisionItem(prefectureItem);
            WhenModalOpens<frmFdRead>(this, [&](frmFdRead *dialog) {
                QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lblFile"))->text(), QStringLiteral("読込ファイル名：[SIKUCHOU]"));
                // Emptied first, so that the typed path does not join a folder already in the
                // field.
                dialog->FolderField()->clear();
                TypeIntoField(dialog, "txtFolder", medium);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
                *status = dialog->Status()->text();
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
            });
            QTest::mouseClick(screen->findChild<QPushButton *>(QStringLiteral("cmdFdRead")), Qt::LeftButton);
        };
        QString status;
        readDisk(screen->DivisionList()->findText(QStringLiteral("13-東京都")), &status);
        QCOMPARE(status, QStringLiteral("終了しました！"));
        // No reply was prepared, so this question gets Ok and the reading goes on.
        QCOMPARE(messages, QStringList{QStringLiteral("読込を開始します。よろしいですか？")});
        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        // From the first line, 13101 becomes F_COL1 and the name 千代田区 fills both F_COL2 and
        // F_COL3; the short names follow. The third row is in no line of the file: the reading
        // adds the prefecture itself, with code 900, after its municipalities.
        QCOMPARE(rows(QStringLiteral("SELECT F_KBN, F_ROW, F_COL1, F_COL2, F_COL3, F_COL4, F_COL5 FROM T_SHIKU ORDER BY F_ROW")),
                 (QStringList{QStringLiteral("13:1:13101:千代田区:千代田区:千代田:千代田"), QStringLiteral("13:2:13102:中央区:中央区:中央:中央"),
                              QStringLiteral("13:3:900:東京都::東京:東京")}));

        messages.clear();
        // The lines on the disk begin with 13 while the chosen division is 14. The question still
        // comes first and the refusal after it.
        readDisk(screen->DivisionList()->findText(QStringLiteral("14-神奈川県")), &status);
        QCOMPARE(messages, (QStringList{QStringLiteral("読込を開始します。よろしいですか？"),
                                        QStringLiteral("このFD・CDには読込データが存在しないか、区分が違います！")}));
        // status held the closing text of the first reading, so an empty one shows that the second
        // dialog never reported an end.
        QCOMPARE(status, QString());
        QCOMPARE(screen->Grid().CellText(2, 1), QString());
    }

    void selectionModeReturnsTheTickedEntries() {
        auto *screen = qobject_cast<frmMst *>(OpenFormByName(QStringLiteral("frmMst")));
        QString chosen;
        // ShowModalSelection blocks until the screen is closed, so the ticking is queued
        // beforehand and runs inside its event loop.
        QTimer::singleShot(0, this, [&] {
            auto *open = qobject_cast<frmMst *>(FindOpenForm(QStringLiteral("frmMst")));
            // Column 1 holds the tick boxes. Rows 1 and 3 are ticked and row 2 is not, so the
            // result must be exactly those two texts, in row order and joined by a line break.
            open->Grid().SetCellValue(1, 1, 1);
            open->Grid().SetCellValue(1, 3, 1);
            open->findChild<QPushButton *>(QStringLiteral("cmdReturn"))->click();
        });
        chosen = screen->ShowModalSelection(QStringLiteral("地目"));
        QCOMPARE(chosen, QStringLiteral("宅地\r\n畑"));
    }

    // A sentence master shows each sentence in a wide column, several lines a row; a list of
    // words, chosen next, is one line a row again.
    void aSentenceMasterShowsItsLines() {
        frmMst *screen = openMaster(QStringLiteral("特記事項文章"));
        QVERIFY(screen);
        SpreadView *view = screen->GridView();
        // The limits are measured in the view's own font, so they hold whatever font the platform
        // supplies.
        const QFontMetrics metrics = view->fontMetrics();
        QVERIFY(view->ColWidthPixels(2) >= 20 * metrics.horizontalAdvance(QStringLiteral("あ")));
        QVERIFY(view->wordWrap());
        QVERIFY(view->RowHeightPixels(1) >= 3 * metrics.lineSpacing());
        screen->Grid().SetCellText(2, 1, QStringLiteral("一行目\r\n二行目"));
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("地目")));
        // The same view serves both masters, so wrapping and tall rows set for the sentences have
        // to be undone here. Less than two line spacings means that a row has room for one line
        // only.
        QVERIFY(!view->wordWrap());
        QVERIFY(view->RowHeightPixels(1) < 2 * metrics.lineSpacing());
    }

    // The screen lets go of the master database for the restore and then shows the restored
    // rows; the grid from before the restore is not saved over them.
    void aRestoreBringsBackTheMastersAndTheScreenShowsThem() {
        frmMst *screen = openMaster(QStringLiteral("地目"));
        QVERIFY(screen);
        const QString before = screen->Grid().CellText(2, 1);
        QVERIFY(!before.isEmpty());
        const QString disks = folder->file(QStringLiteral("disks/"));
        QVERIFY(QDir().mkpath(disks));
        // Runs a backup or a restore through its dialog and returns the dialog's title. Both use
        // the same folder, typed into the field that is named by the caller.
        auto run = [&](const char *command, const char *field) {
            QString caption;
            WhenModalOpens<FrmBackupRestore>(this, [&](FrmBackupRestore *dialog) {
                caption = dialog->windowTitle();
                dialog->findChild<QLineEdit *>(QString::fromLatin1(field))->clear();
                TypeIntoField(dialog, field, disks);
                QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
            });
            // Set before the command that opens the dialog. Yes goes to the first question, and
            // messages after it get Ok.
            answers = {QMessageBox::Yes};
            messages.clear();
            screen->Command(QString::fromLatin1(command));
            return caption;
        };
        QCOMPARE(run("ID_TOOL_BACKUP", "txtFolder2"), QStringLiteral("バックアップ　[QvSorvatDMMST]"));
        // value() gives an empty text for an index outside the list, so a run without messages
        // fails the comparison instead of stopping the program.
        QCOMPARE(messages.value(messages.size() - 1), QStringLiteral("バックアップが完了しました。"));

        // Saved after the backup, so the database now differs from the copy and the restore has
        // something to bring back.
        screen->Grid().SetCellText(2, 1, QStringLiteral("変更後"));
        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        QCOMPARE(rows(QStringLiteral("SELECT F_COL1 FROM T_TIMOKU WHERE F_ROW=1")), QStringList{QStringLiteral("変更後")});

        QCOMPARE(run("ID_TOOL_RESTOR", "txtFolder1"), QStringLiteral("復元　[QvSorvatDMMST]"));
        QCOMPARE(messages.value(messages.size() - 1), QStringLiteral("復元が完了しました。"));
        QCOMPARE(screen->CurrentMaster(), MstInfo().GetIndex(QStringLiteral("地目")));
        QCOMPARE(screen->Grid().CellText(2, 1), before);
        // Saving once more shows that the grid really holds the restored rows; had it kept the old
        // ones, 変更後 would be written back.
        screen->Command(QStringLiteral("ID_FILE_SAVE"));
        QCOMPARE(rows(QStringLiteral("SELECT F_COL1 FROM T_TIMOKU WHERE F_ROW=1")), QStringList{before});
    }

    // A save the database refuses (here a trigger stands in for a full or locked disk) keeps the
    // typed rows on screen: moving to another master stays on this one, and closing asks first.
    void aRefusedSaveKeepsTheEditsUntilTheUserDropsThem() {
        frmMst *screen = openMaster(QStringLiteral("地目"));
        QVERIFY(screen);
        const int timoku = screen->CurrentMaster();
        screen->Grid().SetCellText(2, 1, QStringLiteral("変更後"));
        // RAISE(ABORT) makes the insert fail with the given text, which is then looked for in the
        // message the user gets.
        execOnMasters(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_TIMOKU BEGIN SELECT RAISE(ABORT, 'disk full'); END"));

        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("構造")));
        QCOMPARE(screen->CurrentMaster(), timoku);
        QCOMPARE(screen->Grid().CellText(2, 1), QStringLiteral("変更後"));
        QVERIFY(!messages.isEmpty() && messages.constLast().contains(QStringLiteral("disk full")));

        messages.clear();
        // Ok dismisses the report of the failed save, and No answers the question whether to close
        // without the changes.
        answers = {QMessageBox::Ok, QMessageBox::No};
        QVERIFY(!screen->close());
        QCOMPARE(messages.value(1), QStringLiteral("マスタを保存できませんでした。変更を破棄して閉じますか？"));
        QCOMPARE(screen->Grid().CellText(2, 1), QStringLiteral("変更後"));

        execOnMasters(QStringLiteral("DROP TRIGGER refuse"));
        // Nothing was typed again: the edits kept in the grid are saved by this close, now that
        // the trigger is gone.
        QVERIFY(screen->close());
        QCOMPARE(rows(QStringLiteral("SELECT F_COL1 FROM T_TIMOKU WHERE F_ROW=1")), QStringList{QStringLiteral("変更後")});
    }

    // The counterpart of the test above: here the question is answered with Yes, so the screen
    // closes and the edits are lost.
    void theUserMayCloseWithoutTheEditsTheDatabaseRefused() {
        frmMst *screen = openMaster(QStringLiteral("地目"));
        QVERIFY(screen);
        const QStringList before = rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW"));
        screen->Grid().SetCellText(2, 1, QStringLiteral("変更後"));
        execOnMasters(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_TIMOKU BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
        answers = {QMessageBox::Ok, QMessageBox::Yes};
        QVERIFY(screen->close());
        execOnMasters(QStringLiteral("DROP TRIGGER refuse"));
        // Comparing all rows, not just the edited one, shows that the refused save left nothing
        // half done in the table.
        QCOMPARE(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_TIMOKU ORDER BY F_ROW")), before);
    }

    // Another program holding the master database locked makes the read fail: the master is
    // not shown as an empty one, and moving on afterwards does not save emptiness over its rows.
    void aMasterThatCouldNotBeReadIsNeitherShownEmptyNorSavedOver() {
        // openMaster is not used here because it would choose a master at once, and 構造 has to be
        // chosen while the lock is held.
        main->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(main.get()));
        main->Dispatch(QStringLiteral("ID_TOOL_MST"));
        auto *screen = qobject_cast<frmMst *>(FindOpenForm(QStringLiteral("frmMst")));
        QVERIFY(screen);
        const QStringList before = rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_KOZO ORDER BY F_ROW"));
        // There must be rows that could be lost. This also catches a failed query, for which
        // rows() returns an empty list.
        QVERIFY(before.size() > 1);

        QProcess other;
        other.start(QStringLiteral("sqlite3"), {Folders().mstFolder + QStringLiteral("QvMST.mdb")});
        QVERIFY(other.waitForStarted());
        // The tool runs its statements in order, so once the SELECT has printed, the lock
        // statement before it has been run.
        other.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QVERIFY(other.waitForReadyRead(5000));
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("構造")));
        QVERIFY(!messages.isEmpty());
        QVERIFY(!screen->GridView()->isEnabled());
        // The end of its input ends the tool. Its open transaction is rolled back and the lock
        // goes with it, so waiting for the exit makes the next steps run unlocked.
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(5000));

        messages.clear();
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("地目")));
        QCOMPARE(rows(QStringLiteral("SELECT F_ROW, F_COL1 FROM T_KOZO ORDER BY F_ROW")), before);
        screen->ChooseMaster(MstInfo().GetIndex(QStringLiteral("構造")));
        QVERIFY(screen->GridView()->isEnabled());
        // section() from field 1 on takes everything after the first colon, so "1:a:b" would give
        // "a:b" and a colon within the text does no harm.
        QCOMPARE(screen->Grid().CellText(2, 1), before.first().section(u':', 1));
        QVERIFY(messages.isEmpty());
    }

private:
    // Runs one statement on the master database over its own connection, beside the one the screen
    // uses. A failing check in here marks the test as failed but returns only from this helper.
    void execOnMasters(const QString &sql) {
        DatabasePtr db;
        QVERIFY(OpenDatabaseByKind(db, Folders().mstFolder, DatabaseKind::kMaster, false));
        {
            // The inner block ends the statement before the database is closed, since SQLite does
            // not fully close a connection that still has statements.
            SqliteStatement statement = db->prepare(sql);
            QVERIFY(statement.exec());
        }
        CloseDatabase(db, false);
    }
    // Returns null when the window does not become active or the screen does not open, so callers
    // check the result first. The window has to be active for the keyboard focus the typing tests
    // depend on.
    frmMst *openMaster(const QString &key) {
        main->activateWindow();
        if (!QTest::qWaitForWindowActive(main.get())) return nullptr;
        main->Dispatch(QStringLiteral("ID_TOOL_MST"));
        auto *screen = qobject_cast<frmMst *>(FindOpenForm(QStringLiteral("frmMst")));
        if (screen) screen->ChooseMaster(MstInfo().GetIndex(key));
        return screen;
    }
    // Packs one file of folder into an archive there with the independent LHA writer.
    static bool packWithIndependentWriter(const QString &folder, const QString &archive, const QString &file) {
        // Without the packer on the machine the answer is false, and the caller skips its test
        // instead of failing it.
        if (QStandardPaths::findExecutable(QStringLiteral("jlha")).isEmpty()) return false;
        QProcess pack;
        pack.setWorkingDirectory(folder);
        pack.start(QStringLiteral("jlha"), {QStringLiteral("a"), archive, file});
        return pack.waitForFinished(60000) && pack.exitCode() == 0 && QFile::exists(folder + archive);
    }
    // Gives each row as its fields joined by colons: F_ROW 3 with F_COL1 畑 becomes "3:畑", and an
    // empty field leaves nothing after its colon. The value is bound only when one is passed, as a
    // default QVariant is not valid. A database that does not open yields an empty list.
    QStringList rows(const QString &sql, const QVariant &value = QVariant()) {
        DatabasePtr db;
        if (!OpenDatabaseByKind(db, Folders().mstFolder, DatabaseKind::kMaster, false)) return {};
        QStringList result;
        {
            SqliteStatement query = db->prepare(sql);
            if (value.isValid()) query.bind(value);
            while (query.step()) {
                QStringList fields;
                for (int i = 0; i < query.columnCount(); ++i) fields.append(query.text(i));
                result.append(fields.join(u':'));
            }
        }
        CloseDatabase(db, false);
        return result;
    }

    // Declared before main and so destroyed after it: the window never outlives its folder.
    std::unique_ptr<TestAppFolder> folder;
    std::unique_ptr<frmMain> main;
    QStringList messages;
    QList<QMessageBox::StandardButton> answers;
    // Outside the 16-bit range, so it takes two QChars in a QString, and CP932 has no code for it.
    const QString emoji = QStringLiteral("\U0001F600");
    // The tip shows exactly this text, while the message of a stopped save puts the prefix 内容： in
    // front.
    const QString told = QStringLiteral("「\U0001F600」はこのシステムの文字コード(Shift_JIS)で保存できない文字です。");
};

QTEST_MAIN(frmMstTest)
#include "frmMst_test.moc"

/*
 * Runs the grid's printing from end to end: rows go into a GridPrintSnapshot, filled by hand or
 * taken from a live SpreadView, and from there to a PDF file, the preview window or the print
 * dialog. The PDFs are read back with the external programs pdftotext and pdfinfo, so the checks
 * see what a reader of the file would see. Each test gets a new application folder, owner window
 * and view, while one ClaSpread serves them all and has to be attached in init and detached in
 * cleanup. PrintGrid called with 1 opens the preview and returns at once; with 0 it goes through
 * the print dialog.
 */
#include "foundation/FolderSettings.h"
#include "grid/SpreadCellFormat.h"
#include "grid/ui/ClaSpread.h"
#include "grid/ui/GridPrintSnapshot.h"
#include "grid/ui/PrintGrid.h"
#include "grid/ui/SpreadView.h"
#include "grid/ui/frmPreviewSpr.h"
#include "support/UiTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace {

// Serves both as the heading looked for on the pages and as the base of the file name the print
// dialog offers. It holds no space, so pdftotext can report it as one word.
const QString kTitle = QStringLiteral("標準画地一覧表");

// The text of one page of a PDF file, as a reader copies it out. A glyph shared by two code
// points may come out as the other one (一 as the radical ⼀): compatibility forms are folded.
QString pdfPageText(const QString &pdf, int page) {
    QProcess process;
    // -f and -l name the same page, counted from 1, so just that page is extracted; the closing -
    // sends the text to standard output instead of a file.
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished();
    // Only the output is normalized, not the strings the tests look for, so those must already be
    // in NFKC form: half-width katakana in an expected text would never match.
    return QString::fromUtf8(process.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// A word of a PDF page and where it stands across the page, in points.
struct PdfWord {
    QString text;
    // The zeros double as "not found": a word missing from the page then fails the margin checks,
    // which expect about 57 and 814 points.
    double left = 0, right = 0;
};

QList<PdfWord> pdfPageWords(const QString &pdf, int page) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    process.waitForFinished();
    // Captures 1 and 2 are the left and right edges and capture 3 is the word. The vertical edges
    // are matched but not kept. Words are split at spaces, so "1 ページ" arrives as two entries.
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    QList<PdfWord> words;
    for (auto it = word.globalMatch(QString::fromUtf8(process.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        words.append({match.captured(3).normalized(QString::NormalizationForm_KC), match.captured(1).toDouble(),
                      match.captured(2).toDouble()});
    }
    return words;
}

int pdfPageCount(const QString &pdf) {
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {pdf});
    process.waitForFinished();
    static const QRegularExpression pages(QStringLiteral("Pages:\\s*(\\d+)"));
    // Without a match the capture is empty and toInt gives 0, so a missing or unreadable PDF
    // counts as 0 pages.
    return pages.match(QString::fromUtf8(process.readAllStandardOutput())).captured(1).toInt();
}

bool showsPageNumber(const QString &text, int page) {
    // The number must stand at the start of the text or after a non-digit. Otherwise page 1 would
    // also be found in "11 ページ", whose last 1 follows another digit.
    return QRegularExpression(QStringLiteral("(^|\\D)%1 ページ").arg(page)).match(text).hasMatch();
}

// The open preview windows.
QList<frmPreviewSpr *> previews() {
    QList<frmPreviewSpr *> found;
    // A closed window stays among the top-level widgets until its deferred deletion runs, hence
    // the visibility test.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *preview = qobject_cast<frmPreviewSpr *>(widget); preview && preview->isVisible()) found.append(preview);
    return found;
}

}  // namespace

// Lists go to paper, to a PDF file and to the preview as a copy of the grid taken when asked.
class PrintGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Runs once, before the first test. The addresses of messages and answer are handed over,
        // and the tests later read messages to see whether a box was raised.
        PrepareScreenTests(settingsFolder.path(), &messages, &answer);
        QVERIFY2(!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(),
                 "pdftotext is missing: scripts/ensure-packages.sh installs it");
    }
    void init() {
        app = std::make_unique<TestAppFolder>();
        // Back to the defaults first, so no folder set by an earlier test survives; only then is
        // the new application folder entered.
        Folders() = FolderSettings();
        Folders().appFolder = app->path();
        messages.clear();
        owner = std::make_unique<QWidget>();
        owner->resize(800, 600);
        owner->show();
        view = std::make_unique<SpreadView>(owner.get());
        spread.StartObject(view.get());
    }
    void cleanup() {
        // previews() returns a list of its own, so closing windows inside the loop does not
        // disturb it.
        for (frmPreviewSpr *preview : previews()) preview->close();
        // No event loop runs between tests, so pending deleteLater calls are carried out here by
        // hand, while the owner and the view may still exist.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The grid object lets go of the view before the view is destroyed.
        // thePreviewOutlivesItsGrid has already done both steps by now, so each must bear a second
        // call.
        spread.EndObject();
        // The view was built on the owner, and a Qt parent deletes its children: with the owner
        // gone first, this pointer would delete the view a second time.
        view.reset();
        owner.reset();
    }

    // 25 columns of 1500 twips: ten fit across the 267 mm of a landscape A4 page, so three bands;
    // 150 rows of 300 twips: 32 or so a page below the header, so five row pages.
    void everyPdfPageCarriesTheTitleItsNumberAndTheColumnTitles() {
        GridPrintSnapshot snapshot;
        for (int col = 1; col <= 25; ++col) snapshot.AddColumn(QStringLiteral("列%1").arg(col), 1500);
        for (int row = 1; row <= 150; ++row) {
            QStringList texts;
            for (int col = 1; col <= 25; ++col) texts.append(QStringLiteral("r%1c%2").arg(row).arg(col));
            snapshot.AddRow(texts);
        }
        const QString pdf = app->file(QStringLiteral("一覧.pdf"));
        ErrorInfo error;
        QVERIFY(PrintGridToPdf(snapshot, kTitle, pdf, &error));
        QCOMPARE(error.number, 0L);
        // Three bands times five row pages. At an even capacity of 30 to 37 rows a page, 150 rows
        // need five pages; 29 would need six and 38 only four, changing the count to 18 or 12.
        QCOMPARE(pdfPageCount(pdf), 15);
        for (int page = 1; page <= 15; ++page) {
            const QString text = pdfPageText(pdf, page);
            QVERIFY2(text.contains(kTitle), qPrintable(text.left(300)));
            QVERIFY2(showsPageNumber(text, page), qPrintable(text.left(200)));
            // Bands left to right within each row page: column 1, 11, 21 head them.
            const int firstColumn = ((page - 1) % 3) * 10 + 1;
            // Page 5 is the middle band of the second row page: 4 % 3 = 1, so column 11 heads it.
            // Page 15 gives 14 % 3 = 2 and column 21.
            QVERIFY2(text.contains(QStringLiteral("列%1").arg(firstColumn)), qPrintable(QString::number(page)));
        }
        // The title starts at the left margin (20 mm) and "1 ページ" ends at the right one (10 mm
        // from the edge of the 297 mm page).
        const QList<PdfWord> words = pdfPageWords(pdf, 1);
        // Compares whole words and returns the first match, so "1" is not satisfied by a longer
        // number or by a cell such as r1c1.
        const auto found = [&words](const QString &text) {
            for (const PdfWord &w : words)
                if (w.text == text) return w;
            return PdfWord{};
        };
        constexpr double kPointsPerMm = 72.0 / 25.4;
        // 20 mm is 56.7 points and 287 mm is 813.5. The tolerance of 3 points, about 1 mm, leaves
        // room for the blank edge inside a glyph.
        QVERIFY2(qAbs(found(kTitle).left - 20 * kPointsPerMm) < 3, qPrintable(QString::number(found(kTitle).left)));
        QVERIFY2(qAbs(found(QStringLiteral("ページ")).right - 287 * kPointsPerMm) < 3,
                 qPrintable(QString::number(found(QStringLiteral("ページ")).right)));
        QVERIFY(found(QStringLiteral("1")).right < found(QStringLiteral("ページ")).left);
        // The rows go on where the previous row page stopped, none twice and none left out.
        QVERIFY(pdfPageText(pdf, 1).contains(QStringLiteral("r1c1")));
        // Page 13 is the first band of the fifth row page: 12 / 3 = 4 row pages lie before it and
        // 12 % 3 = 0.
        QVERIFY(pdfPageText(pdf, 13).contains(QStringLiteral("r150c1")));
    }

    void aPdfThatCannotBeWrittenLeavesNothingAndSaysWhy() {
        GridPrintSnapshot snapshot;
        snapshot.AddColumn(QStringLiteral("所在"), 1500);
        snapshot.AddRow({QStringLiteral("大阪市")});
        // The test relies on the folder 無い not existing and on PrintGridToPdf not creating it. The
        // snapshot itself is printable, so the path is what makes the call fail.
        const QString pdf = app->file(QStringLiteral("無い/一覧.pdf"));
        ErrorInfo error;
        QVERIFY(!PrintGridToPdf(snapshot, kTitle, pdf, &error));
        QCOMPARE(error.number, kGridPrintFileError);
        QVERIFY(!QFile::exists(pdf));
    }

    // Hidden columns, buttons, pictures and check boxes stay off the paper; numbers print as the
    // grid shows them, with their alignment.
    void theSnapshotHoldsWhatTheGridShows() {
        fillGrid(3, 6);
        spread.SetupCellTypeFloat(2, -1, SpreadAlignRight, QStringLiteral("99999999999"), QStringLiteral("0"), 0, false, true);
        spread.SetCellValue(2, 1, 1234567);
        spread.SetCellHidden(3, ClaSpread::kNone, true);
        spread.SetupCellTypeButton(4, -1, QStringLiteral("参照"));
        spread.SetupCellTypeCheck(5, -1, true);
        spread.SetColWidth(6, 20);

        const GridPrintSnapshot snapshot = GridPrintSnapshot::Take(*view);
        QStringList titles;
        for (const GridPrintSnapshot::Column &column : snapshot.Columns()) titles.append(column.title);
        // Column 3 is hidden, 4 holds buttons and 5 check boxes, which leaves 1, 2 and 6. Snapshot
        // columns and rows count from 0 and grid ones from 1, so index 2 below is grid column 6
        // and Row(0) is grid row 1.
        QCOMPARE(titles, (QStringList{QStringLiteral("項目1"), QStringLiteral("項目2"), QStringLiteral("項目6")}));
        // The expected width comes from the column's pixels, not from the 20 given to SetColWidth,
        // because the snapshot keeps widths in twips.
        QCOMPARE(snapshot.Columns().at(2).width, long(view->ColWidthPixels(6)) * SpreadView::kTwipsPerPixel);
        QCOMPARE(snapshot.RowCount(), 3);
        QCOMPARE(snapshot.Row(0).at(1).text, QStringLiteral("1,234,567"));
        QCOMPARE(snapshot.Row(0).at(1).align, int(SpreadAlignRight));
        QCOMPARE(snapshot.Row(2).at(2).text, QStringLiteral("3行6列"));
    }

    void thePreviewPagesThroughTheList() {
        fillGrid(150, 25);
        PrintGrid(view.get(), 1, kTitle, owner.get());
        QCOMPARE(previews().size(), 1);
        frmPreviewSpr *preview = previews().first();
        QCOMPARE(preview->windowTitle(), QStringLiteral("プレビュー"));
        QVERIFY(!preview->isModal());
        const int count = preview->PageCount();
        // At least three pages are needed: the step back from the last page must land on one that
        // is not the first, so that cmdFirst still has somewhere to go.
        QVERIFY2(count > 2, qPrintable(QString::number(count)));
        QCOMPARE(label(preview, "lblPage"), QStringLiteral("1"));
        QCOMPARE(label(preview, "lblPageCount"), QString::number(count));
        QVERIFY(!button(preview, "cmdPrevious")->isEnabled());
        QVERIFY(button(preview, "cmdNext")->isEnabled());

        QTest::mouseClick(button(preview, "cmdNext"), Qt::LeftButton);
        QCOMPARE(label(preview, "lblPage"), QStringLiteral("2"));
        QVERIFY(button(preview, "cmdPrevious")->isEnabled());
        QTest::mouseClick(button(preview, "cmdLast"), Qt::LeftButton);
        QCOMPARE(label(preview, "lblPage"), QString::number(count));
        QVERIFY(!button(preview, "cmdNext")->isEnabled());
        // Beyond the last page nothing moves.
        QTest::mouseClick(button(preview, "cmdNext"), Qt::LeftButton);
        QCOMPARE(label(preview, "lblPage"), QString::number(count));
        QTest::mouseClick(button(preview, "cmdPrevious"), Qt::LeftButton);
        QCOMPARE(label(preview, "lblPage"), QString::number(count - 1));
        QVERIFY(button(preview, "cmdNext")->isEnabled());
        QTest::mouseClick(button(preview, "cmdFirst"), Qt::LeftButton);
        QCOMPARE(label(preview, "lblPage"), QStringLiteral("1"));
        QVERIFY(!button(preview, "cmdPrevious")->isEnabled());
        // The label is the window's own text, so the page the preview widget really shows is
        // checked as well; it too counts from 1.
        QCOMPARE(preview->findChild<QPrintPreviewWidget *>()->currentPage(), 1);

        // The screen it came from stays usable meanwhile.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(view->isEnabled());
    }

    void aZoomPercentageSwitchesToThePercentageMode() {
        fillGrid(5, 5);
        PrintGrid(view.get(), 1, kTitle, owner.get());
        frmPreviewSpr *preview = previews().first();
        auto *mode = preview->findChild<QComboBox *>(QStringLiteral("cboZoomMode"));
        auto *percent = preview->findChild<QComboBox *>(QStringLiteral("cboZoomPercent"));
        auto *image = preview->findChild<QPrintPreviewWidget *>();
        QCOMPARE(mode->currentText(), QStringLiteral("ページ全体(デフォルト)"));
        QCOMPARE(percent->currentText(), QStringLiteral("100"));
        QCOMPARE(image->zoomMode(), QPrintPreviewWidget::FitInView);

        // Down three times: the page width.
        mode->setFocus();
        // The page width must stay three entries below the default in the list. The keys change
        // the selection as a user would, so the window's own handlers run.
        for (int i = 0; i < 3; ++i) QTest::keyClick(mode, Qt::Key_Down);
        QCOMPARE(mode->currentText(), QStringLiteral("ページ幅"));
        QCOMPARE(image->zoomMode(), QPrintPreviewWidget::FitToWidth);

        // Empty text changes nothing.
        percent->lineEdit()->clear();
        QTest::keyClick(percent->lineEdit(), Qt::Key_Return);
        QCOMPARE(mode->currentText(), QStringLiteral("ページ幅"));
        QCOMPARE(image->zoomMode(), QPrintPreviewWidget::FitToWidth);

        // The field was emptied in the step above, so it now reads exactly 150, and 150 / 100
        // gives the factor 1.5 expected below.
        QTest::keyClicks(percent->lineEdit(), QStringLiteral("150"));
        QTest::keyClick(percent->lineEdit(), Qt::Key_Return);
        QCOMPARE(mode->currentText(), QStringLiteral("パーセンテージ"));
        QCOMPARE(image->zoomMode(), QPrintPreviewWidget::CustomZoom);
        QCOMPARE(image->zoomFactor(), 1.5);
    }

    // The preview keeps its own copy: the list refilled and its grid gone, it still pages and
    // redraws the rows it opened with.
    void thePreviewOutlivesItsGrid() {
        fillGrid(150, 25);
        PrintGrid(view.get(), 1, kTitle, owner.get());
        frmPreviewSpr *preview = previews().first();
        const int count = preview->PageCount();
        // The list is emptied before it is detached and destroyed, so a preview still reading the
        // grid would be caught either by missing rows or by a dead view.
        QVERIFY(!spread.SetMaxRows(0).isError());
        spread.EndObject();
        view.reset();

        auto *image = preview->findChild<QPrintPreviewWidget *>();
        // Makes the widget ask for its pages to be painted again; without this the pages drawn at
        // opening could hide a dependence on the grid.
        image->updatePreview();
        QCOMPARE(preview->PageCount(), count);
        QTest::mouseClick(button(preview, "cmdLast"), Qt::LeftButton);
        QCOMPARE(label(preview, "lblPage"), QString::number(count));

        // Its print command prints the rows it opened with.
        const QString pdf = app->file(QStringLiteral("プレビューから.pdf"));
        // Set up before the click, because the modal dialog keeps control inside the click until
        // something closes it.
        WhenModalOpens<QPrintDialog>(this, [&](QPrintDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
            dialog->accept();
        });
        QTest::mouseClick(preview->findChild<QPushButton *>(QStringLiteral("cmdPrint")), Qt::LeftButton);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        QCOMPARE(pdfPageCount(pdf), count);
        // Row 150 is the last row of the list, so its text on the last page shows that the
        // printout reached the end although the grid is gone.
        QVERIFY(pdfPageText(pdf, count).contains(QStringLiteral("150行")));
    }

    // The window opens where it was when it was last closed.
    void thePreviewKeepsItsPlacement() {
        fillGrid(5, 5);
        PrintGrid(view.get(), 1, kTitle, owner.get());
        frmPreviewSpr *preview = previews().first();
        preview->resize(700, 500);
        preview->close();
        // The first window has to be gone before the second opens, so that previews() finds just
        // the new one and its size comes from the stored placement.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The application folder is new for each test, so the file can only have been written by
        // the window just closed.
        QVERIFY(QFile::exists(app->file(QStringLiteral("WindowPos.ini"))));

        PrintGrid(view.get(), 1, kTitle, owner.get());
        QCOMPARE(previews().size(), 1);
        QCOMPARE(previews().first()->size(), QSize(700, 500));
    }

    // Without a printer the print dialog offers the PDF file, named after the report.
    void printingWithoutAPrinterWritesThePdfChosenInTheDialog() {
        fillGrid(40, 8);
        const QString pdf = app->file(QStringLiteral("印刷.pdf"));
        // Copied out inside the callback, since the dialog's field cannot be relied on once
        // PrintGrid has returned.
        QString offered;
        WhenModalOpens<QPrintDialog>(this, [&](QPrintDialog *dialog) {
            auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
            QVERIFY(file);
            offered = file->text();
            file->setText(pdf);
            dialog->accept();
        });
        PrintGrid(view.get(), 0, kTitle, owner.get());
        QVERIFY2(offered.endsWith(kTitle + QStringLiteral(".pdf")), qPrintable(offered));
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(u'\n')));
        // Two pages are enough, as only page 2 is examined; the exact count depends on the layout
        // chosen in the dialog.
        QVERIFY(pdfPageCount(pdf) >= 2);
        const QString second = pdfPageText(pdf, 2);
        QVERIFY(second.contains(kTitle));
        QVERIFY(showsPageNumber(second, 2));
        // With eight columns 項目1 can only be the first one, so page 2 carries on with further rows
        // under repeated titles and is not a second band of columns.
        QVERIFY(second.contains(QStringLiteral("項目1")));
    }

    // A print that fails says so in a plain box (OK, no icon) and changes nothing else.
    void aFailedPrintShowsTheErrorNumberAndText() {
        fillGrid(5, 5);
        const QString pdf = app->file(QStringLiteral("消えた.pdf"));
        QList<MessageRequest> shown;
        // Replaces the usual interceptor, which keeps just the text, because the icon and the
        // buttons are checked here too.
        SetMessageInterceptor([&shown](const MessageRequest &request) {
            shown.append(request);
            return QMessageBox::Ok;
        });
        WhenModalOpens<QPrintDialog>(this, [&](QPrintDialog *dialog) {
            dialog->findChild<QLineEdit *>(QStringLiteral("filename"))->setText(pdf);
            dialog->accept();
            // Between the choice and the print, a folder took the file's place.
            QFile::remove(pdf);
            // mkdir fails while a file of that name exists, so the removal comes first. A folder
            // cannot be opened for writing as a file, which makes the print fail whatever rights
            // the user has.
            QDir().mkdir(pdf);
        });
        PrintGrid(view.get(), 0, kTitle, owner.get());
        // Put back before the checks: a failed QCOMPARE returns at once and would leave an
        // interceptor that refers to the destroyed local list.
        SetMessageInterceptor([this](const MessageRequest &request) {
            messages.append(request.text);
            return answer;
        });
        QCOMPARE(shown.size(), 1);
        // The space after the number is part of the comparison, so an error number that merely
        // begins with the same digits does not pass.
        QVERIFY2(shown.first().text.startsWith(QStringLiteral("エラー番号：%1 ").arg(kGridPrinterError)),
                 qPrintable(shown.first().text));
        QCOMPARE(shown.first().icon, QMessageBox::NoIcon);
        QVERIFY(shown.first().buttons == QMessageBox::Ok);
        QCOMPARE(spread.MaxRows(), 5L);
        QVERIFY(previews().isEmpty());
    }

private:
    // Row 0 takes the column titles and the data starts at row 1. Each cell names its own place,
    // such as 3行6列, so a test can tell from the printed text which cell it came from.
    void fillGrid(long rows, long cols) {
        QVERIFY(!spread.SetMaxCols(cols).isError());
        QVERIFY(!spread.SetMaxRows(rows).isError());
        view->BeginUpdate();
        for (long col = 1; col <= cols; ++col) {
            spread.SetCellText(col, 0, QStringLiteral("項目%1").arg(col));
            for (long row = 1; row <= rows; ++row) spread.SetCellText(col, row, QStringLiteral("%1行%2列").arg(row).arg(col));
        }
        view->EndUpdate();
    }
    // The name must be that of a QLabel in the window, since the result is used without a null
    // check.
    static QString label(QWidget *preview, const char *name) {
        return preview->findChild<QLabel *>(QLatin1String(name))->text();
    }
    // Finds QToolButton objects only. cmdPrint is a QPushButton and would come back as null, so
    // its test looks it up directly.
    static QToolButton *button(QWidget *preview, const char *name) {
        return preview->findChild<QToolButton *>(QLatin1String(name));
    }

    // Lives for the whole run and removes its folder at the end, unlike app, which is replaced
    // before each test.
    QTemporaryDir settingsFolder;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    std::unique_ptr<TestAppFolder> app;
    std::unique_ptr<QWidget> owner;
    // Declared after owner so that it is destroyed before it, the same order as in cleanup.
    std::unique_ptr<SpreadView> view;
    ClaSpread spread;
};

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PrintGridTest)
#include "PrintGrid_test.moc"

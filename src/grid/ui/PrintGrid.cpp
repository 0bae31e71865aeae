/*
 * Turns a grid snapshot into printed pages, either on the printer picked in a dialog or in a PDF
 * file, and otherwise hands it to a preview window. The paths that draw here set up the device's
 * page first and then let GridPrintRenderer paint on it, so printer and file share one layout.
 * Failures travel back through an ErrorInfo pointer, and only PrintGrid turns them into a message
 * box.
 */
#include "grid/ui/PrintGrid.h"

#include "app/ui/MessageBoxes.h"
#include "foundation/DurableFiles.h"
#include "grid/ui/GridPrintRenderer.h"
#include "grid/ui/GridPrintSnapshot.h"
#include "grid/ui/SpreadView.h"
#include "grid/ui/frmPreviewSpr.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// Callers may pass a null error when they need only the true or false result.
void setError(ErrorInfo *error, long number, const QString &text) {
    if (error) *error = ErrorInfo{number, text};
}

// A file name for the list that cannot break a path.
QString pdfFileName(const QString &title) {
    // An empty title gives 一覧表.pdf; a title "A/B:1" gives "A_B_1.pdf", each forbidden character
    // becoming one underscore.
    QString name = title.isEmpty() ? QStringLiteral("一覧表") : title;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : name)
        if (forbidden.contains(c)) c = u'_';
    return name + QStringLiteral(".pdf");
}

}  // namespace

void SetUpGridPrinter(QPrinter &printer, const QString &title) {
    GridPrintRenderer::SetUpPage(printer);
    printer.setColorMode(QPrinter::GrayScale);
    printer.setPrintRange(QPrinter::AllPages);
    printer.setDocName(title);
    printer.setCreator(ApplicationTitle());
}

bool PrintGridThroughDialog(const GridPrintSnapshot &snapshot, const QString &title, QWidget *owner, ErrorInfo *error) {
    QPrinter printer(QPrinter::HighResolution);
    // Must come before the dialog, which opens on these settings; the renderer reads the page
    // layout from the printer afterwards, so changes made in the dialog count.
    SetUpGridPrinter(printer, title);
    // Without a printer the dialog opens on the PDF file, so the list can still be handed out.
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        printer.setOutputFileName(QDir(documents.isEmpty() ? QDir::homePath() : documents).filePath(pdfFileName(title)));
    }
    QPrintDialog dialog(&printer, owner);
    dialog.setWindowTitle(QStringLiteral("印刷"));
    if (dialog.exec() != QDialog::Accepted) return false;

    const GridPrintRenderer renderer(snapshot, title);
    // Print takes 0 as "from the first" or "to the last" page, so the dialog's page numbers are
    // passed on only when a range was chosen: 2 to 3 gives (2, 3), all pages (0, 0).
    const bool range = printer.printRange() == QPrinter::PageRange;
    if (!renderer.Print(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0)) {
        const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        setError(error, kGridPrinterError, QStringLiteral("印刷できませんでした。(%1)").arg(QDir::toNativeSeparators(where)));
        return false;
    }
    return true;
}

bool PrintGridToPdf(const GridPrintSnapshot &snapshot, const QString &title, const QString &path, ErrorInfo *error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, kGridPrintFileError,
                 QStringLiteral("%1 に書き込めません。%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    {
        // The writer has its own block so that it is finished and destroyed before the file it
        // writes to is committed.
        QPdfWriter writer(&file);
        GridPrintRenderer::SetUpPage(writer);
        writer.setTitle(title);
        writer.setCreator(ApplicationTitle());
        if (!GridPrintRenderer(snapshot, title).Print(writer)) {
            file.cancelWriting();
            setError(error, kGridPrinterError, QStringLiteral("印刷できませんでした。(%1)").arg(QDir::toNativeSeparators(path)));
            return false;
        }
    }
    // Until this succeeds, a file already at the path keeps its old content.
    if (!DurableFiles::Commit(file)) {
        setError(error, kGridPrintFileError,
                 QStringLiteral("%1 に書き込めません。%2").arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    return true;
}

void PrintGrid(SpreadView *grid, long mode, const QString &title, QWidget *owner) {
    ErrorInfo error;
    if (!grid) {
        error = ErrorInfo{kGridPrinterError, QStringLiteral("印刷する一覧がありません。")};
    } else {
        const GridPrintSnapshot snapshot = GridPrintSnapshot::Take(*grid);
        if (mode == 1) {
            // The preview belongs to the top window, not to the screen: it stays when the screen closes.
            auto *preview = new frmPreviewSpr(owner ? owner->window() : nullptr);
            preview->Show_Form(snapshot, title);
        } else {
            // The result is dropped because false also means cancelled; cancelling leaves error
            // untouched, so no message follows.
            PrintGridThroughDialog(snapshot, title, owner, &error);
        }
    }
    if (error.isError())
        ShowMessage(owner, {QMessageBox::NoIcon, QString(),
                            QStringLiteral("エラー番号：%1 %2").arg(error.number).arg(error.description),
                            QMessageBox::Ok, QMessageBox::Ok});
}

#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

class GridPrintSnapshot;
class QPrinter;
class QWidget;
class SpreadView;

// Error numbers of printing.
constexpr long kGridPrintFileError = 75;  // the PDF file could not be written
constexpr long kGridPrinterError = 482;   // the printer could not be started or refused a page

// Prints a list as it stands now: mode 1 opens the preview (frmPreviewSpr), any other mode the
// print dialog, where a PDF file is one of the choices (the only one when no printer is set up).
// The grid is copied first, so the preview outlives a refill of the list or its screen. Failures
// show "エラー番号：" number and text (OK, no icon); nothing else changes.
void PrintGrid(SpreadView *grid, long mode, const QString &title, QWidget *owner);

// The print dialog on a snapshot (also the preview's print command); false when the user
// cancelled or printing failed (then `error` says why).
bool PrintGridThroughDialog(const GridPrintSnapshot &snapshot, const QString &title, QWidget *owner, ErrorInfo *error);

// All pages into a PDF file, written whole or not at all.
bool PrintGridToPdf(const GridPrintSnapshot &snapshot, const QString &title, const QString &path, ErrorInfo *error);

// The page setup of printed lists on a printer: A4 landscape, the margins, no colour.
void SetUpGridPrinter(QPrinter &printer, const QString &title);

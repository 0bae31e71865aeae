#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A block of cells as clipboard text: cells separated by tabs, rows by CR LF, as spreadsheet
// programs exchange them. A cell holding a tab, a line end or a leading double quote is put in
// double quotes, its quotes doubled.

// No line end after the last row, so a single cell pastes into a text field as it is.
QString JoinSpreadBlock(const QList<QStringList> &rows);
// Reads CR LF, LF or CR line ends; a line end at the very end adds no row. A quoted cell must
// close before a tab or line end; otherwise its quote is taken as text.
QList<QStringList> SplitSpreadBlock(const QString &text);

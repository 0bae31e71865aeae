#pragma once

#include "grid/SpreadCellFormat.h"

#include <QDate>
#include <QString>

// How grid cells turn their content into shown text and typed or pasted text into content.

// Number cells: the display format for FormatNumber ("#,##0.00", "¥#,##0", "0").
QString SpreadNumberFormat(const SpreadCellFormat &format);
QString SpreadNumberText(double value, const SpreadCellFormat &format);
// Reads a number as it is typed or shown: blanks, the yen sign and thousands separators are
// passed over and full-width digits read as digits. False when anything else is in the text.
bool ParseSpreadNumber(const QString &text, double *value);
// The exact value in plain digits, shortest form: 1234.5, -0.125, 3.
QString PlainNumberText(double value);

// A number cell takes a typed or pasted number exactly as it is written, or not at all: the
// number must lie within the cell's range and have no more decimals than the cell shows
// (trailing zeros aside), so that what the cell holds and shows is never another number than the
// one the user wrote. Why the cell does not take the text, naming the numbers it takes (two
// lines); "" when it takes it. An empty text is taken: it clears the cell.
QString SpreadNumberRefusal(const QString &text, const SpreadCellFormat &format);
// The numbers a cell takes: "入力できるのは -999 から 999 までの整数です。"
QString SpreadNumberLimits(const SpreadCellFormat &format);

enum class SpreadInputState { Invalid, Intermediate, Acceptable };
// What a number cell's editor makes of the text typed so far. Invalid only for a text that no
// number starts with (a letter, a second point): that key stays out. Every other key is kept, so
// the editor shows exactly what was typed; a text the cell does not take (SpreadNumberRefusal:
// too many decimals, outside the range, a lone "-") is Intermediate and cannot be committed, and
// "" (no value) or a number the cell takes is Acceptable.
SpreadInputState SpreadNumberInputState(const QString &text, const SpreadCellFormat &format);

// Text cells: takes out the characters CP932 cannot hold and puts the rest into the cell's letter
// case; false when a character is outside the cell's character set or the text is longer than
// the cell's maximum (CP932 bytes). *refused: the first character taken out of a text that fits,
// "" when none was.
bool FitSpreadText(QString *text, const SpreadCellFormat &format, QString *refused = nullptr);

// Date cells take dates from 1912/07/29 to 2087/12/31.
QDate SpreadDateMinimum();
QDate SpreadDateMaximum();
// Reads year, month and day in the cell's order, with any separator or none ("20240105");
// two-digit years are 1950 to 2049. A null date when the text is no date in range.
QDate ParseSpreadDate(const QString &text, const SpreadCellFormat &format);
QString SpreadDateText(const QDate &date, const SpreadCellFormat &format);
// The editor's input mask: digits in the cell's order with its separator.
QString SpreadDateInputMask(const SpreadCellFormat &format);

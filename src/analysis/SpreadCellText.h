#pragma once

#include "analysis/SpreadCellFormat.h"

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

enum class SpreadInputState { Invalid, Intermediate, Acceptable };
// What a number cell's editor makes of the text typed so far: too many decimals, a sign the
// range does not allow, or a value that more digits cannot bring back into range is Invalid;
// "-", "." and values below a positive minimum are Intermediate; "" (no value) is Acceptable.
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

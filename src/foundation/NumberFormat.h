#pragma once

#include <QString>

// Formats a number with a display format such as "###,###,##0.00", "#,###", "0000" or "#0.0":
//   "0"   a digit that is always shown (leading or trailing zeros included),
//   "#"   a digit shown only when it is significant, so 0 with "#" gives "",
//   ","   after a digit of the integer part: group the integer digits by three,
//   "."   the decimal point, left out when no decimal digit is shown,
//   "%"   shown as it stands, and the value is taken times 100;
// any other character, a character after "\" and a text in double quotes are shown as they stand.
// Integer digits beyond the placeholders are all shown. The value is rounded half away from zero
// at the last decimal placeholder, reading it to 15 significant digits first so that 2.675 shows
// as 2.68; a negative value gets a leading "-" unless it rounds to zero.
// An empty format gives the plain number.
QString FormatNumber(double value, const QString &format);

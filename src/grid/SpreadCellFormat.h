#pragma once

#include "grid/SpreadCellType.h"

#include <QChar>
#include <QHashFunctions>
#include <QString>
#include <QStringList>

// Horizontal alignment codes of grid cells.
enum SpreadAlign : int { SpreadAlignLeft = 0, SpreadAlignRight = 1, SpreadAlignCenter = 2 };

// Which characters a text cell takes.
enum SpreadCharSet : int {
    SpreadCharSetAny = 0,           // everything, Japanese included
    SpreadCharSetAscii = 1,         // printable half-width characters
    SpreadCharSetAlpha = 2,         // A-Z, a-z
    SpreadCharSetAlphaNumeric = 3,  // A-Z, a-z, 0-9
    SpreadCharSetNumeric = 4,       // 0-9
};

enum SpreadLetterCase : int { SpreadCaseAsTyped = 0, SpreadCaseLower = 1, SpreadCaseUpper = 2 };

// Order of year, month and day in date cells.
enum SpreadDateFormat : int { SpreadDateYMD = 0, SpreadDateMDY = 1, SpreadDateDMY = 2 };

// Cell border: which sides (bits, or-ed) and how they are drawn.
enum SpreadBorderSide : int {
    SpreadBorderLeft = 1,
    SpreadBorderRight = 2,
    SpreadBorderTop = 4,
    SpreadBorderBottom = 8,
    SpreadBorderOutline = 15,
};
enum SpreadBorderStyle : int {
    SpreadBorderNone = 0,
    SpreadBorderSolid = 1,
    SpreadBorderDash = 2,
    SpreadBorderDot = 3,
    SpreadBorderDashDot = 4,
    SpreadBorderDashDotDot = 5,
};

// Everything about a cell but its content: the kind of cell with its settings, lock, colours,
// alignment and border. Grids hold few distinct formats, so cells share them by number.
struct SpreadCellFormat {
    SpreadCellType type = SpreadCellType::Edit;
    int align = SpreadAlignLeft;
    bool lock = false;
    long foreColor = -1;  // colours as &H00BBGGRR; -1: the grid's own
    long backColor = -1;
    long borderColor = 0;
    int borderStyle = SpreadBorderNone;
    int borderType = 0;

    // text cells
    int maxLength = 0;  // in CP932 bytes; 0: no limit
    int charSet = SpreadCharSetAny;
    int letterCase = SpreadCaseAsTyped;

    // number cells
    double minimum = -99999999999.0;
    double maximum = 99999999999.0;
    int decimals = 0;
    bool money = false;      // yen sign in front
    bool separator = false;  // thousands separator

    // date cells
    bool century = true;
    int dateFormat = SpreadDateYMD;
    QChar dateSeparator = u'/';

    // check boxes
    bool centred = true;

    // drop-down cells
    QStringList items;
    bool editable = false;  // the text may be typed instead of chosen

    // buttons: the caption of those without a text of their own; buttons and pictures: a
    // resource or file name
    QString caption;
    QString picture;

    bool operator==(const SpreadCellFormat &) const = default;
};

size_t qHash(const SpreadCellFormat &format, size_t seed = 0);

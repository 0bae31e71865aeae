/*
 * Hashes every field that the defaulted operator== compares; a field added to the format belongs
 * here too, or formats differing only there collide.
 */
#include "grid/SpreadCellFormat.h"

size_t qHash(const SpreadCellFormat &f, size_t seed) {
    return qHashMulti(seed, int(f.type), f.align, f.lock, qint64(f.foreColor), qint64(f.backColor), qint64(f.borderColor),
                      f.borderStyle, f.borderType, f.maxLength, f.charSet, f.letterCase, f.minimum, f.maximum, f.decimals,
                      f.money, f.separator, f.century, f.dateFormat, f.dateSeparator, f.centred, f.items, f.editable,
                      f.caption, f.picture);
}

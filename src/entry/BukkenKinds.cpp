/*
 * Translates property kinds to captions and icons and back, all from one table.
 */
#include "entry/BukkenKinds.h"

namespace {

struct KindRow {
    int kind;
    const char *caption;
    const char *icon;
};

constexpr KindRow kKinds[] = {
    {0, "評価書", "ID_HYOKA"},     {1, "グループ", "ID_FOLDER"},  {2, "土地", "ID_TOTI"},
    {3, "建物", "ID_TATE"},        {4, "附属", "ID_FUZOKU"},      {5, "ﾏﾝｼｮﾝ", "ID_MAN"},
    {6, "収益", "ID_SHUEKI"},      {9, "標準画地", "ID_HYOJUN"},  {10, "件外敷地", "ID_SIKITI"},
    {11, "比準", "ID_HIJUN"},      {12, "ﾏﾝｼｮﾝ敷地符号", "ID_MAN_SIKITI"}, {14, "供用", "ID_KYOYO"},
};

// Returns null for a number without a row, such as 7, 8 or 13; both callers test for that.
const KindRow *rowOf(int kind) {
    for (const KindRow &row : kKinds)
        if (row.kind == kind) return &row;
    return nullptr;
}

}  // namespace

QString BukkenKindCaption(int kind) {
    const KindRow *row = rowOf(kind);
    return row ? QString::fromUtf8(row->caption) : QString();
}

QString BukkenKindIcon(int kind) {
    const KindRow *row = rowOf(kind);
    return QString::fromLatin1(row ? row->icon : "ID_HYOKA");
}

int BukkenKindFromCaption(const QString &caption) {
    // Tested apart because no row has this caption; the row of kind 1 says "グループ".
    if (caption == QStringLiteral("一棟")) return 1;
    for (const KindRow &row : kKinds)
        if (caption == QString::fromUtf8(row.caption)) return row.kind;
    // 0 is also the kind of "評価書", so the result alone does not tell an unknown caption from that
    // one.
    return 0;
}

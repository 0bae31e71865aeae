/*
 * Offers the items sale groups can be counted by, reads their titles from the master database, and
 * counts the groups of a case database into a CrossTable. Callers check the two items first, build
 * the table from Titles, then call Count, which leaves the stepping to ForEachSelectedGroup. The
 * case number range is tested in code after each row is read, not in the SQL.
 */
#include "analysis/OccurrenceAnalysis.h"

#include "cases/CaseCondition.h"
#include "data/SqliteDatabase.h"
#include "foundation/ErrorInfo.h"
#include "masters/clsMstInfo.h"

namespace OccurrenceAnalysis {

const std::vector<CrossTableItem> &Items() {
    static const std::vector<CrossTableItem> items = {
        {QStringLiteral("物件の種類"), QStringLiteral("T_BAIKYAKU.F_BKN_SHURUI"), QStringLiteral("物件の種類")},
        {QStringLiteral("物件の類型等"), QStringLiteral("T_BAIKYAKU.F_BKN_RUIKEI"), QStringLiteral("物件の類型等")},
        {QStringLiteral("土地の種別等"), QStringLiteral("T_BAIKYAKU.F_TOTI_SHUBETU"), QStringLiteral("土地の種別等")},
        {QStringLiteral("本庁・支部"), QStringLiteral("T_JIKEN.F_SIBU"), QStringLiteral("支部")},
        {QStringLiteral("市区町村"), QStringLiteral("T_BAIKYAKU.F_SIKU"), QStringLiteral("市区町村"), true},
        {QStringLiteral("鉄道路線名"), QStringLiteral("T_BAIKYAKU.F_KANSEN"), QStringLiteral("鉄道路線名")},
        {QStringLiteral("最寄り駅名"), QStringLiteral("T_BAIKYAKU.F_EKI_NAME"), QStringLiteral("最寄り駅名")},
        {QStringLiteral("担当者"), QStringLiteral("T_BAIKYAKU.F_TANTO_NAME"), QStringLiteral("担当者")},
    };
    return items;
}

// The pointer refers to the static list, so it stays valid while the program runs.
const CrossTableItem *Item(const QString &caption) {
    for (const CrossTableItem &item : Items())
        if (item.caption == caption) return &item;
    return nullptr;
}

QString CheckItems(const CrossTableItem *rowItem, const CrossTableItem *columnItem) {
    if (!rowItem || !columnItem) return kItemsMissing;
    // Compares the columns, so two items with different captions on one column would be refused
    // too.
    if (rowItem->column == columnItem->column) return kItemsSame;
    return QString();
}

QStringList Titles(SqliteDatabase *masterDb, const CrossTableItem &item, qint32 prefectureCode) {
    // Municipalities are titled by their names (the second column), the others by their entry.
    const QStringList entries = item.byPrefecture ? MstInfo().MstListItems(masterDb, item.master, prefectureCode, 2)
                                                  : MstInfo().MstListItems(masterDb, item.master, 0, 1);
    QStringList titles;
    // Repeated entries are kept; CrossTable counts them under the first.
    for (const QString &entry : entries)
        if (!entry.isEmpty()) titles.append(entry);
    return titles;
}

bool ForEachSelectedGroup(SqliteDatabase &caseDb, const QStringList &columns, const SqlCondition &condition,
                          const CaseNumberRange &numbers, const std::function<void(const SqliteStatement &)> &visit,
                          ErrorInfo *error) {
    // The case number is selected after the caller's columns, so its index equals their number:
    // with two columns it is 2. The left join keeps sale groups that have no case row.
    QString sql = QStringLiteral("SELECT %1, T_JIKEN.F_JIKEN_NO FROM T_BAIKYAKU LEFT JOIN T_JIKEN ON T_BAIKYAKU.F_LINK_CODE=T_JIKEN.F_CODE")
                      .arg(columns.join(QStringLiteral(", ")));
    if (!condition.isEmpty()) sql += QStringLiteral(" WHERE ") + condition.text;
    SqliteStatement statement = caseDb.prepare(sql);
    // Values are bound in list order, which must be the order of the ? marks in the text.
    for (const QVariant &value : condition.values) statement.bind(value);
    const int caseNumberAt = int(columns.size());
    while (statement.step())
        if (numbers.Everything() || numbers.Contains(statement.text(caseNumberAt))) visit(statement);
    // The loop also ends on an error, so the outcome is asked for separately. Groups visited
    // before the error have already reached the caller; CrossTableAnalysisModel::Build drops its
    // half-filled table in that case.
    if (statement.isValid() && !statement.failed()) return true;
    if (error) *error = caseDb.takeError(statement);
    return false;
}

bool Count(SqliteDatabase &caseDb, const SqlCondition &condition, const CaseNumberRange &numbers, const CrossTableItem &rowItem,
           const CrossTableItem &columnItem, CrossTable &table, ErrorInfo *error) {
    // NULL reads as "", which no title equals.
    return ForEachSelectedGroup(
        caseDb, {rowItem.column, columnItem.column}, condition, numbers,
        [&table](const SqliteStatement &group) { table.Count(group.utf8(0), group.utf8(1)); }, error);
}

SqlCondition CellCondition(const CrossTableItem &rowItem, const QString &rowTitle, const CrossTableItem &columnItem,
                           const QString &columnTitle) {
    SqlCondition condition;
    // The column item comes first. An empty row title with column title A gives one comparison
    // with A as its only value; two empty titles give an empty condition.
    for (const auto &[item, title] : {std::pair{&columnItem, columnTitle}, std::pair{&rowItem, rowTitle}}) {
        if (title.isEmpty()) continue;
        condition.andWith({item->column + QStringLiteral(" = ?"), {title}});
    }
    return condition;
}

}  // namespace OccurrenceAnalysis

#pragma once

#include "analysis/CrossTable.h"
#include "data/SqlCondition.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CaseNumberRange;
class SqliteDatabase;
class SqliteStatement;
struct ErrorInfo;

// An item a cross table counts sale groups by: its column of the sale group or its case, and the
// master whose entries are its titles.
struct CrossTableItem {
    QString caption;
    QString column;
    QString master;
    // Titles restricted to the municipalities of the data folder's prefecture.
    bool byPrefecture = false;
};

namespace OccurrenceAnalysis {

inline const QString kItemsMissing = QStringLiteral("列項目／行項目が指定されていません。");
inline const QString kItemsSame = QStringLiteral("列項目と行項目に同じものは指定できません。");

// The items of the occurrence analysis, in the order its drop-down lists offer them.
const std::vector<CrossTableItem> &Items();
// The item of that caption; null for none.
const CrossTableItem *Item(const QString &caption);
// The message that stops a table of these two items; "" when they can be counted.
QString CheckItems(const CrossTableItem *rowItem, const CrossTableItem *columnItem);
// The titles of an item: its master's entries in their stored order, empty ones left out (the
// municipality names of the prefecture when the item is restricted to one; all when it is 0).
QStringList Titles(SqliteDatabase *masterDb, const CrossTableItem &item, qint32 prefectureCode);
// Steps through the sale groups the condition selects whose case numbers lie in the range: the
// statement's columns are those asked for, then the case number. False, with the reason, when the
// statement fails.
bool ForEachSelectedGroup(SqliteDatabase &caseDb, const QStringList &columns, const SqlCondition &condition,
                          const CaseNumberRange &numbers, const std::function<void(const SqliteStatement &)> &visit,
                          ErrorInfo *error = nullptr);
// Counts the sale groups the condition selects (their case numbers within the range) into the
// table by the two items; false, with the reason, when the statement fails.
bool Count(SqliteDatabase &caseDb, const SqlCondition &condition, const CaseNumberRange &numbers, const CrossTableItem &rowItem,
           const CrossTableItem &columnItem, CrossTable &table, ErrorInfo *error = nullptr);
// The sale groups of one cell: each item's column equal to its title, bound; an empty title
// ("全て", a total) adds nothing.
SqlCondition CellCondition(const CrossTableItem &rowItem, const QString &rowTitle, const CrossTableItem &columnItem,
                           const QString &columnTitle);

}  // namespace OccurrenceAnalysis

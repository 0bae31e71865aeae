/*
 * Reads everything a report has in the tree and detail tables into memory, so that later lookups
 * by node need no further queries. Load has to run before the lookups; these scan the stored rows
 * or use the node index. The pointers and references they hand out lead into that storage and must
 * not be kept across another Load.
 */
#include "exchange/AppraisalReportRows.h"

#include "exchange/SourceDatabase.h"

namespace {

// The node tables read whole for a report: headers and groups, the parcels, buildings and units,
// roads, restrictions, floor areas, and the detail tables copied as they are.
const char *const kTables[] = {"T_HYODAI", "T_GROUP",   "T_TOTI",    "T_TATE",    "T_MAN",     "T_SETUMEN", "T_KANI",
                               "T_YUKAMEN", "T_HYOJUN", "T_KOBETU", "T_KENTIKU", "T_SIKITI", "T_SHUEKI"};

// F_LINK_CODE ties a row to its report, F_BUKKEN_CODE to a node within that report.
const QString kLinkCode = QStringLiteral("F_LINK_CODE");
const QString kNodeCode = QStringLiteral("F_BUKKEN_CODE");

}  // namespace

// Names are stored in upper case, however the source spells them. A value list shorter than the
// columns gives invalid variants for the rest.
SourceRow::SourceRow(const QStringList &columns, const QVariantList &values) {
    for (qsizetype index = 0; index < columns.size(); ++index) values_.insert(columns.at(index).toUpper(), values.value(index));
}

// Everything from an earlier report is dropped first, so one object can load several in turn.
// After false the contents are incomplete and not to be used.
bool AppraisalReportRows::Load(const SourceDatabase &source, qint32 report, ErrorInfo *error) {
    report_ = report;
    nodes_.clear();
    nodeAt_.clear();
    header_ = SourceRow();
    tables_.clear();

    const QStringList treeColumns = {QStringLiteral("F_CODE"),      QStringLiteral("F_TITLE"),     QStringLiteral("F_BUKKEN_TYPE"),
                                     QStringLiteral("F_ROW"),       QStringLiteral("F_PARENT_NO"), QStringLiteral("F_GROUP_NO"),
                                     QStringLiteral("F_TOTI_TYPE"), QStringLiteral("F_SORT_NO"),   QStringLiteral("F_KAKUTI_NO")};
    const bool treeRead = source.ReadRows(
        QStringLiteral("T_TREE"), treeColumns, SourceDatabase::Match{kLinkCode, report},
        [this](const QVariantList &row) {
            // The values follow the order of treeColumns and of the node's fields; all three have
            // to agree.
            AppraisalNode node{row.at(0).toInt(), row.at(1).toString(), row.at(2).toInt(), row.at(3).toInt(), row.at(4).toInt(),
                               row.at(5).toInt(), row.at(6).toInt(), row.at(7).toInt(), row.at(8).toString()};
            // The size before the append is the new node's index: the third node gets 2. When a
            // code occurs twice, lookups find the first node, though both stay in nodes_. An index
            // stays right while the list grows, where a pointer might not.
            if (!nodeAt_.contains(node.code)) nodeAt_.insert(node.code, nodes_.size());
            nodes_.append(node);
            return true;
        },
        error);
    if (!treeRead) return false;

    for (const char *name : kTables) {
        const QString table = QString::fromLatin1(name);
        const QStringList columns = source.ColumnNames(table);
        // A table for which the source gives no columns is skipped, not an error; Rows then
        // returns an empty list for it.
        if (columns.isEmpty()) continue;
        QList<SourceRow> &rows = tables_[table];
        const bool read = source.ReadRows(
            table, columns, SourceDatabase::Match{kLinkCode, report},
            [&rows, &columns](const QVariantList &row) {
                rows.append(SourceRow(columns, row));
                return true;
            },
            error);
        if (!read) return false;
    }
    // Runs after the tables are read, because FirstOf searches them. Just the first node of type 0
    // is tried; without a header row for it, header_ stays empty.
    for (const AppraisalNode &node : std::as_const(nodes_))
        if (node.type == 0) {
            if (const SourceRow *header = FirstOf(QStringLiteral("T_HYODAI"), node.code)) header_ = *header;
            break;
        }
    return true;
}

const AppraisalNode *AppraisalReportRows::Node(qint32 code) const {
    const auto found = nodeAt_.find(code);
    return found == nodeAt_.end() ? nullptr : &nodes_.at(found.value());
}

QString AppraisalReportRows::TitleOf(qint32 code) const {
    const AppraisalNode *node = Node(code);
    return node ? node->title : QString();
}

const QList<SourceRow> &AppraisalReportRows::Rows(const QString &table) const {
    // Static, so that a reference to it can be returned for a table that was not loaded.
    static const QList<SourceRow> none;
    const auto found = tables_.find(table);
    return found == tables_.end() ? none : found.value();
}

// Returns copies in the order they were read, going through the whole table on each call.
QList<SourceRow> AppraisalReportRows::RowsOf(const QString &table, qint32 node) const {
    QList<SourceRow> rows;
    for (const SourceRow &row : Rows(table))
        if (row.Long(kNodeCode) == node) rows.append(row);
    return rows;
}

// Null when the node has no row in the table, so callers have to test the result.
const SourceRow *AppraisalReportRows::FirstOf(const QString &table, qint32 node) const {
    for (const SourceRow &row : Rows(table))
        if (row.Long(kNodeCode) == node) return &row;
    return nullptr;
}

#pragma once

#include "foundation/ErrorInfo.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

class SourceDatabase;

// One row of a table of the appraisal-report system's database, by column name (upper case).
class SourceRow {
public:
    SourceRow() = default;
    SourceRow(const QStringList &columns, const QVariantList &values);

    bool Has(const QString &column) const { return values_.contains(column.toUpper()); }
    QVariant Value(const QString &column) const { return values_.value(column.toUpper()); }
    qint32 Long(const QString &column) const { return Value(column).toInt(); }
    double Number(const QString &column) const { return Value(column).toDouble(); }
    QString Text(const QString &column) const { return Value(column).toString(); }
    const QHash<QString, QVariant> &Values() const { return values_; }

private:
    QHash<QString, QVariant> values_;
};

// A node of a report's tree: the header, a sale group, a land parcel, a building, a unit.
struct AppraisalNode {
    qint32 code = 0;
    QString title;
    int type = 0;
    qint32 row = 0;
    qint32 parent = 0;
    qint32 group = 0;
    int landType = 0;
    qint32 sortNo = 0;
    QString lot;
};

// Every row of one report that the import reads, loaded table by table from the source: the
// tree, and per table its rows with their node.
class AppraisalReportRows {
public:
    // Reads report r; false, with the reason, when a table the import needs cannot be read.
    bool Load(const SourceDatabase &source, qint32 report, ErrorInfo *error = nullptr);

    qint32 Report() const { return report_; }
    const QList<AppraisalNode> &Nodes() const { return nodes_; }
    // The node of a code; null for none.
    const AppraisalNode *Node(qint32 code) const;
    QString TitleOf(qint32 code) const;
    // The header node's row of T_HYODAI (empty when there is none).
    const SourceRow &Header() const { return header_; }
    // The rows of a node table of this report, in the source's order (empty for a table the
    // source lacks).
    const QList<SourceRow> &Rows(const QString &table) const;
    // The rows of a table that belong to one node.
    QList<SourceRow> RowsOf(const QString &table, qint32 node) const;
    // The first row of a table for a node; null for none.
    const SourceRow *FirstOf(const QString &table, qint32 node) const;

private:
    qint32 report_ = 0;
    QList<AppraisalNode> nodes_;
    QHash<qint32, qsizetype> nodeAt_;
    SourceRow header_;
    QHash<QString, QList<SourceRow>> tables_;
};

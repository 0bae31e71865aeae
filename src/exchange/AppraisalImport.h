#pragma once

#include "data/TableClasses.h"
#include "exchange/AppraisalReportRows.h"
#include "foundation/EraDate.h"
#include "foundation/ErrorInfo.h"

#include <QHash>
#include <QList>

class SourceDatabase;
class SqliteDatabase;

// Turns reports of the appraisal-report system into cases of a data folder: the case, its sale
// groups, its properties (parcels of one lot merged into one property) and their details. Each
// report is one transaction: a report that fails leaves the case it would have replaced as it
// was. A report imported again replaces the case imported before.
class AppraisalImport {
public:
    // The destination is the data folder's open case database; the title row gives the prefecture
    // and municipality a new sale group starts with; the eras turn era dates into Western ones.
    AppraisalImport(const SourceDatabase &source, SqliteDatabase &destination, const ClsTTitle &folderTitle,
                    const QList<EraRow> &eras);

    // Imports report r; the new case's code in *caseCode. False, with the reason, when it fails.
    bool ImportReport(qint32 report, qint32 *caseCode = nullptr, ErrorInfo *error = nullptr);

private:
    bool importRows(const AppraisalReportRows &rows, qint32 *caseCode);
    bool writeCase(const AppraisalReportRows &rows);
    // The sale group of a row's group node, written the first time it is asked for.
    bool saleGroup(const AppraisalReportRows &rows, qint32 groupNode, qint32 *code);
    bool importStandardLots(const AppraisalReportRows &rows);
    bool importLands(const AppraisalReportRows &rows);
    bool importBuildings(const AppraisalReportRows &rows);
    bool importUnits(const AppraisalReportRows &rows);
    bool importIncomeRows(const AppraisalReportRows &rows);
    // Starts the property of a node: the keys set and an existing row of those keys read.
    bool startProperty(const AppraisalReportRows &rows, const AppraisalNode &node, const QString &number, ClsTBukken &property);
    // Copies the detail rows of a node to the property; the construction lines give its life.
    bool copyDetails(const AppraisalReportRows &rows, const QString &table, qint32 node, ClsTBukken &property);
    QString westernDate(const SourceRow &row, const QString &prefix) const;
    // The standard lot imported in this run from a source lot node; 0 for none (and for 0).
    qint32 lotOf(qint32 sourceLot);
    bool failed();

    const SourceDatabase &source_;
    SqliteDatabase &db_;
    ClsTTitle title_;
    QList<EraRow> eras_;
    qint32 caseCode_ = 0;
    QHash<qint32, qint32> groupCodes_;
    // Source nodes and the properties made of them in this run.
    QHash<qint32, qint32> propertyOf_;
    ErrorInfo error_;
};

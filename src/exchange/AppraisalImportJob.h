#pragma once

#include "exchange/AppraisalReport.h"
#include "foundation/ErrorInfo.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

class SourceDatabase;

// What the import wizard and `quorvel-cli import-appraisal` share: the reports of a source
// database listed, and the chosen ones imported into a data folder, each as one case in a
// transaction of its own. The source is only read.
class AppraisalImportJob {
public:
    AppraisalImportJob();
    ~AppraisalImportJob();

    // The source database of a folder (its "QvHyoka.mdb"), or the file itself.
    static QString SourceFile(const QString &folderOrFile);
    bool OpenSource(const QString &folderOrFile, ErrorInfo *error = nullptr);
    void CloseSource();
    bool SourceOpen() const { return source_ != nullptr; }
    // Every report with its header; `place` is the folder given (or, for the trash folder, the
    // folder the report was deleted from).
    bool ListReports(QList<AppraisalReport> *reports, ErrorInfo *error = nullptr) const;

    struct Outcome {
        int imported = 0;
        bool broken = false;  // the progress call asked to stop
    };
    // Imports the reports into the data folder, whose case database is created when missing.
    // progress is told each report before it is imported (index from 0, its case-number text)
    // and returns false to stop there. An error stops the run; the cases imported before it stay.
    bool Import(const QString &folder, const QList<AppraisalReport> &reports,
                const std::function<bool(int index, const QString &text)> &progress, Outcome *outcome, ErrorInfo *error = nullptr);

private:
    std::unique_ptr<SourceDatabase> source_;
    QString sourceFolder_;
};

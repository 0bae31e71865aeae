#pragma once

#include "exchange/ExchangeCaseList.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the CSV import and the merge share: chosen cases of one data folder's case database
// copied into another's (created when missing), each with CaseCopier in a transaction of its
// own. A case that fails is told in the outcome and the run goes on with the next.
class CaseCopyJob {
public:
    static const QString kSameFolderMessage;

    struct Outcome {
        int copied = 0;
        bool broken = false;     // the progress call stopped the run
        QStringList failures;    // one line per case that could not be copied
    };

    // False, copying nothing, when the two folders are one (compared as canonical paths) or a
    // database cannot be opened.
    static bool Run(const QString &sourceFolder, const QString &destinationFolder, const std::vector<CaseListRow> &cases,
                    const ExchangeProgress &progress, Outcome *outcome, ErrorInfo *error = nullptr);
    // The two paths name one folder.
    static bool SameFolder(const QString &a, const QString &b);
};

#pragma once

#include "exchange/ExchangeCaseList.h"

#include <QString>

#include <vector>

class SqliteDatabase;

// Writes chosen cases with all their rows to a CSV set: one file per table of
// CaseExchangeTables, named after it, no header line, one line per row with every column in the
// table's order (texts quoted, quotes doubled, trailing spaces and line breaks removed; numbers
// bare with "."; yes/no as -1/0), CP932, CR LF. All eight files are written, empty ones too.
class CsvCaseExport {
public:
    struct Outcome {
        int written = 0;      // cases
        bool broken = false;  // the progress call stopped the run
    };

    // dir must exist. The files replace those of the same names only at the end of a run that
    // finished or was broken off by the user; an error (a text that CP932 cannot hold names the
    // case and the character) leaves every file of the folder as it was.
    static bool Export(SqliteDatabase &db, const std::vector<CaseListRow> &cases, const QString &dir, const ExchangeProgress &progress,
                       Outcome *outcome, ErrorInfo *error = nullptr);
};

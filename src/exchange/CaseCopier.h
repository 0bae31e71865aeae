#pragma once

#include "foundation/ErrorInfo.h"

#include <QString>

class SqliteDatabase;

// Copies a case with every row hanging on it from one case database into another, giving each
// copied row a new code there and pointing every reference the rows hold (case, sale group,
// standard lot, property, a lot's land codes, a site's referenced property) at the copies; a
// reference that matches no copied row becomes 0. A case the destination has already (same
// court, branch, era, year, symbol and number) keeps its case row and gets the source's rows in
// place of its own. Each case is one transaction: a case that fails leaves the destination as it
// was. F_OLD_CODE of a copied row holds the code it had in the source.
class CaseCopier {
public:
    enum class Result { Copied, Missing, Failed };

    CaseCopier(SqliteDatabase &source, SqliteDatabase &destination);

    // *destinationCode: the case's code in the destination.
    Result Copy(qint32 sourceCode, qint32 *destinationCode = nullptr, ErrorInfo *error = nullptr);

private:
    SqliteDatabase &source_;
    SqliteDatabase &destination_;
    bool oldCodesCleared_ = false;
};

// The case of that code in the case database of sourceFolder copied into that of
// destinationFolder (created when missing). True when the case was found and copied.
bool CopyCaseRenumbered(const QString &sourceFolder, const QString &destinationFolder, qint32 caseCode, ErrorInfo *error = nullptr);

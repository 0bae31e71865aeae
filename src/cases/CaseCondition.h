#pragma once

#include "data/SqlCondition.h"
#include "foundation/EraDate.h"

#include <QList>
#include <QString>

// What the condition panel of the case list holds.
struct CaseSearchFields {
    QString saiban{};     // court, contained
    QString sibu{};       // branch, contained
    QString nengoFrom{};  // era and year of the earliest case year
    int nenFrom = 0;
    QString nengoTo{};  // era and year of the latest case year
    int nenTo = 0;
    QString kigo{};  // case symbol, contained
    QString no{};    // case number, contained
};

// The value of a contains-test "column LIKE ? ESCAPE '\'": the text with \ % _ escaped and
// wrapped in %, so that the text matches only as it stands.
QString LikeContainsValue(const QString &text);
// The contains-test of a column for a typed text. LIKE reads a text only up to a NUL, so a text
// holding one is looked for byte for byte with instr() instead.
SqlCondition ContainsCondition(const QString &column, const QString &text);

// The condition of the filled fields joined with AND: court, branch, from year, to year, symbol,
// number. A year bound counts only with both its era and a year other than 0; its Western year
// comes from `eras` (the era master). Columns are named with their table, so the condition
// also serves a query joined to the sale groups and properties. Every typed value is bound.
SqlCondition BuildCaseCondition(const CaseSearchFields &fields, const QList<EraRow> *eras);

// Whether a case number lies in the range from..to, each text read as a number after trimming
// and conversion to half-width characters (nothing readable gives 0). Both bounds 0 accept
// everything; an upper bound of 0 stands for no upper bound.
bool IsInNumberRange(const QString &from, const QString &to, const QString &value);

// The same test with the bounds read once, for testing many case numbers.
class CaseNumberRange {
public:
    CaseNumberRange(const QString &from, const QString &to);
    bool Contains(const QString &value) const;
    // Both bounds empty: every case number passes.
    bool Everything() const { return everything_; }

private:
    qint32 low_ = 0;
    qint32 high_ = 0;
    bool everything_ = true;
};

#pragma once

#include <QString>

// Texts the import from the appraisal-report system makes of a report's header.
namespace AppraisalTexts {

struct CourtAndBranch {
    QString court;
    QString branch;
};
// "東京地方裁判所立川支部御中" → 東京地方裁判所 and 立川支部: every "御中" removed, the court up to
// and including the first "裁判所" (the first two characters when there is none), the rest the
// branch, "本庁" when nothing is left.
CourtAndBranch SplitCourt(const QString &addressed);

// "平成15年（ケ）第   123号" as the report list shows it: era, year ("元" for 1, else two
// characters right-aligned), "年", symbol, "第", the number right-aligned in six characters, "号";
// "" when none of the four is given.
QString CaseNumberText(const QString &era, int year, const QString &symbol, const QString &number);

// The report kind's name; "通常評価" for any value without one.
QString ReportKindText(int kind);

// A case number against a range typed by the user: each read as a whole number after trimming
// and turning full-width characters into half-width ones (unreadable as 0). Both bounds 0 let
// everything pass; an upper bound of 0 is no upper bound.
bool CaseNumberInRange(const QString &from, const QString &to, const QString &value);

}  // namespace AppraisalTexts

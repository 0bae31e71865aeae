/*
 * Builds display texts from a report header's fields and tests a case number against a typed
 * range; no function keeps state between calls.
 */
#include "exchange/AppraisalTexts.h"

#include <algorithm>

namespace AppraisalTexts {

CourtAndBranch SplitCourt(const QString &addressed) {
    const QString text = QString(addressed).remove(QStringLiteral("御中")).trimmed();
    const QString court = QStringLiteral("裁判所");
    const qsizetype at = text.indexOf(court);
    // Without 裁判所 the cut falls after two characters, so "東京" gives court 東京 and branch 本庁.
    const qsizetype end = at >= 0 ? at + court.size() : std::min<qsizetype>(2, text.size());
    CourtAndBranch split{text.left(end), text.mid(end).trimmed()};
    if (split.branch.isEmpty()) split.branch = QStringLiteral("本庁");
    return split;
}

QString CaseNumberText(const QString &era, int year, const QString &symbol, const QString &number) {
    if (era.isEmpty() && year == 0 && symbol.isEmpty() && number.isEmpty()) return QString();
    // Only a call lacking all four parts returns early; a year of 0 beside a symbol still prints
    // as " 0".
    const QString yearText = year == 1 ? QStringLiteral("元") : QString::number(year).rightJustified(2, u' ');
    const QString numberText = number.size() < 6 ? number.rightJustified(6, u' ') : number;
    return era + yearText + QStringLiteral("年") + symbol + QStringLiteral("第") + numberText + QStringLiteral("号");
}

QString ReportKindText(int kind) {
    static const char *const names[] = {"評価書（再）", "評価書（再々）", "補充書", "補充評価書", "再評価書", "再々評価書", "補正書", "その他"};
    // Kinds count from 1, so kind 1 reads names[0]; the bound 8 must follow the array's length.
    if (kind >= 1 && kind <= 8) return QString::fromUtf8(names[kind - 1]);
    return QStringLiteral("通常評価");
}

namespace {

qint64 NumberOf(const QString &text) {
    bool ok = false;
    const qint64 number = text.trimmed().normalized(QString::NormalizationForm_KC).trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

}  // namespace

bool CaseNumberInRange(const QString &from, const QString &to, const QString &value) {
    const qint64 low = NumberOf(from), high = NumberOf(to);
    if (low == 0 && high == 0) return true;
    const qint64 number = NumberOf(value);
    // From "10" with an empty upper bound, 12 passes and 9 does not. An unreadable value counts as
    // 0 and passes when low is 0.
    return low <= number && number <= (high == 0 ? 999999999 : high);
}

}  // namespace AppraisalTexts

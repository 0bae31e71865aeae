/*
 * Keeps a grid of factor lines in memory, totals the differences of each example and stores the
 * grid in T_KOBETU. KobetuModel holds the lines; KobetuTotal, a free function without state, folds
 * them into groups by condition and the groups into one result, which the model caches per
 * example. A line without a condition belongs to the one above, a rule that the total, the
 * drop-downs, Save and Load share. The usual path is to construct the model, Load the stored
 * lines, edit through the setters, then Close.
 */
#include "entry/KobetuBreakdown.h"

#include "data/SqliteDatabase.h"
#include "data/TableClass.h"
#include "foundation/RoundValue.h"
#include "foundation/ValueHelpers.h"
#include "foundation/clsOption.h"
#include "masters/clsMstInfo.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kTable = QStringLiteral("T_KOBETU");

// Rounding of every step of a total: half up to the dialog's decimals, whatever the option's kind.
double roundTo(double value, long keta) {
    return RoundValue(value, 0, -static_cast<int>(std::max(keta, 0L)));
}

}  // namespace

// An unknown class gets empty texts and both flags false, so it has neither conditions nor a
// content master and its result lies around 1.
KobetuClassInfo KobetuClass(int kakusaKbn) {
    switch (kakusaKbn) {
    case 0:
        return {QStringLiteral("個別格差内訳"), true, QStringLiteral("要因項目"), false};
    case 1:
        return {QStringLiteral("地域格差内訳"), true, QStringLiteral("要因項目"), true};
    case 2:
        return {QStringLiteral("標準化補正内訳"), true, QStringLiteral("要因項目"), true};
    case 3:
    case 5:
        return {QStringLiteral("市場性修正率内訳"), false, QStringLiteral("市場性修正内訳"), false};
    case 4:
        return {QStringLiteral("建物品等比較内訳"), false, QStringLiteral("建物品等内訳"), false};
    default:
        return {};
    }
}

QString KobetuOptionItem(int kakusaKbn) {
    if (kakusaKbn == 0) return QStringLiteral("個別格差");
    if (kakusaKbn == 3 || kakusaKbn == 5) return QStringLiteral("市場性修正率");
    return {};
}

// Gathers one group per condition, closes it when another condition starts or at the total line,
// and merges it into total. With keta 3, a product group of 5 and 10 becomes 15.5 and a sum group
// of -1 and -2 becomes -3. A sum total is then 12.5, hence 1.125, or 112.5 for a percentage class;
// a product total is 1.155 × 0.97 = 1.12035, hence 1.12 or 112.035.
double KobetuTotal(const std::vector<KobetuLine> &lines, int example, int kakusaKbn, int totalWaseki, long keta) {
    const KobetuClassInfo info = KobetuClass(kakusaKbn);
    const bool product = totalWaseki == Kobetu::kProduct;
    double total = 0;
    double group = 0;
    int mode = Kobetu::kSum;
    bool hasCondition = false;
    qint32 condition = 0;

    for (int line = 1; line <= Kobetu::kTotalLine; ++line) {
        const KobetuLine *current =
            line < Kobetu::kTotalLine && line <= static_cast<int>(lines.size()) ? &lines[line - 1] : nullptr;
        // Choosing the same code again opens no new group, so the mode set with its first line
        // stays in force. Lines above the first condition form a sum group of their own, and a
        // class that hides conditions has just that one group.
        const bool starts = info.showsConditions && current && current->hasCondition &&
                            (!hasCondition || current->conditionCode != condition);
        if (starts || line == Kobetu::kTotalLine) {
            // 0 marks a product group without entries; converting it would yield -100 instead of
            // no change.
            if (mode == Kobetu::kProduct && group != 0) group = roundTo((group - 1) * 100, keta);
            if (!product) {
                total += group;
            } else if (group != 0) {
                const double factor = roundTo((100 + group) / 100, keta);
                total = total == 0 ? factor : total * factor;
            }
            // Must follow the closing of the last group and precede the lines below, since current
            // is null on the total line.
            if (line == Kobetu::kTotalLine) break;
            hasCondition = true;
            condition = current->conditionCode;
            mode = current->waseki;
            group = 0;
        }
        if (!current) continue;
        const double v = ToNumber(current->differences.value(example - 1));
        if (mode != Kobetu::kProduct) {
            group += v;
        } else if (v != 0) {
            group = group == 0 ? (v + 100) / 100 : group * (v + 100) / 100;
        }
    }

    double result;
    // A product total is already a factor, a sum total is still in percentage points. With nothing
    // entered, total is 0 and the result is the neutral 100 or 1.
    if (info.percentage)
        result = product && total != 0 ? total * 100 : 100 + total;
    else
        result = product && total != 0 ? total : (100 + total) / 100;
    result = roundTo(result, keta);
    // Absurd input must not put an infinity into the field or the database.
    return std::isfinite(result) ? result : 0;
}

QString KobetuFormat(double value, long keta) {
    return QString::number(value, 'f', static_cast<int>(std::max(keta, 0L)));
}

// Values out of range are adjusted rather than refused: a mode other than kProduct becomes kSum,
// negative digits become 0, and an example count below 1 becomes 1. The lists must have their
// sizes before RecomputeAll() writes the first totals by index.
KobetuModel::KobetuModel(int kakusaKbn, qint32 caseCode, qint32 bukkenCode, int totalWaseki, long keta,
                         int exampleCount)
    : kakusaKbn_(kakusaKbn), caseCode_(caseCode), bukkenCode_(bukkenCode),
      totalWaseki_(totalWaseki == Kobetu::kProduct ? Kobetu::kProduct : Kobetu::kSum), keta_(std::max(keta, 0L)),
      exampleCount_(std::max(exampleCount, 1)) {
    lines_.assign(Kobetu::kFactorLines, emptyLine());
    totals_.assign(exampleCount_, 0);
    for (int e = 0; e < exampleCount_; ++e) totalContents_.append(QString());
    RecomputeAll();
}

KobetuModel KobetuModel::FromOptions(const clsOption &options, int kakusaKbn, qint32 caseCode, qint32 bukkenCode,
                                     int exampleCount) {
    const QString item = KobetuOptionItem(kakusaKbn);
    return KobetuModel(kakusaKbn, caseCode, bukkenCode, options.Waseki(item), options.Keta(item), exampleCount);
}

// Both lists get an entry per example up front because the setters and Load write to them by index
// without growing them.
KobetuLine KobetuModel::emptyLine() const {
    KobetuLine line;
    for (int e = 0; e < exampleCount_; ++e) {
        line.contents.append(QString());
        line.differences.append(QString());
    }
    return line;
}

QString KobetuModel::ContentHeader(int example) const {
    if (exampleCount_ < 2) return QStringLiteral("内容");
    return QString::number(example) + QStringLiteral("事例");
}

// A class around 1 divides the differences by 100, which uses up two of the result's decimals:
// keta 3 allows one decimal, 12.5 becoming 1.125.
long KobetuModel::DifferenceDecimals() const {
    if (KobetuClass(kakusaKbn_).percentage) return keta_;
    return std::max(keta_ - 2, 0L);
}

KobetuLine KobetuModel::Line(int line) const {
    return validLine(line) ? lines_[line - 1] : emptyLine();
}

KobetuLine KobetuModel::ConditionInEffect(int line) const {
    KobetuLine effect;
    for (int n = 1; n <= std::min(line, Kobetu::kFactorLines); ++n) {
        const KobetuLine &current = lines_[n - 1];
        if (!current.hasCondition) continue;
        effect.hasCondition = true;
        effect.conditionCode = current.conditionCode;
        effect.conditionText = current.conditionText;
        effect.waseki = current.waseki;
    }
    return effect;
}

QStringList KobetuModel::ConditionItems(SqliteDatabase *mstDb) {
    return MstInfo().MstListItems(mstDb, QStringLiteral("要因条件"), 0, 1);
}

// Splits at the first dash, so "12-a-b" gives 12 and "a-b"; an item without a dash is all code.
// Code 0 is refused like a missing one, and on failure the outputs stay untouched.
bool KobetuModel::ParseConditionItem(const QString &item, qint32 *code, QString *text) {
    const qsizetype dash = item.indexOf(u'-');
    bool ok = false;
    const qint32 number = item.left(dash < 0 ? item.size() : dash).trimmed().toInt(&ok);
    if (!ok || number == 0) return false;
    if (code) *code = number;
    if (text) *text = dash < 0 ? QString() : item.mid(dash + 1);
    return true;
}

QStringList KobetuModel::ContentItems(SqliteDatabase *mstDb, int line) const {
    const KobetuClassInfo info = KobetuClass(kakusaKbn_);
    if (info.contentMaster.isEmpty()) return {};
    if (!info.showsConditions) return MstInfo().MstListItems(mstDb, info.contentMaster, 0, 1);
    const KobetuLine effect = ConditionInEffect(line);
    // Division 0 would list every division's entries.
    if (!effect.hasCondition || effect.conditionCode == 0) return {};
    return MstInfo().MstListItems(mstDb, info.contentMaster, effect.conditionCode, 1);
}

KobetuCellMaster KobetuModel::CellMaster(int column, int line) const {
    const KobetuClassInfo info = KobetuClass(kakusaKbn_);
    if (!validLine(line)) return {};
    if (column == 1) return info.showsConditions ? KobetuCellMaster{QStringLiteral("要因条件"), 0} : KobetuCellMaster{};
    // Content columns are the odd ones from 3 on, and (column - 1) / 2 is their example: column 5
    // belongs to example 2.
    if (column < 3 || column % 2 == 0 || !validExample((column - 1) / 2) || info.contentMaster.isEmpty()) return {};
    const bool divided = MstInfo().KbnMstCode(info.contentMaster) > 0;
    return {info.contentMaster, divided && info.showsConditions ? ConditionInEffect(line).conditionCode : 0};
}

// Grouping can change here, in ClearCondition and in SetWaseki, but the totals follow only with
// RecomputeAll, or for one example with RecomputeTotal or SetDifference.
void KobetuModel::SetCondition(int line, qint32 code, const QString &text) {
    if (!validLine(line)) return;
    KobetuLine &current = lines_[line - 1];
    current.hasCondition = true;
    current.conditionCode = code;
    current.conditionText = text;
    current.waseki = Kobetu::kSum;
}

void KobetuModel::ClearCondition(int line) {
    if (!validLine(line)) return;
    KobetuLine &current = lines_[line - 1];
    current.hasCondition = false;
    current.conditionCode = 0;
    current.conditionText.clear();
    current.waseki = Kobetu::kSum;
}

void KobetuModel::SetWaseki(int line, int waseki) {
    // A line without a condition has a locked, empty mode cell.
    if (!validLine(line) || !lines_[line - 1].hasCondition) return;
    lines_[line - 1].waseki = waseki == Kobetu::kProduct ? Kobetu::kProduct : Kobetu::kSum;
}

void KobetuModel::SetContent(int line, int example, const QString &text) {
    if (validLine(line) && validExample(example)) lines_[line - 1].contents[example - 1] = text;
}

void KobetuModel::SetDifference(int line, int example, const QString &text) {
    if (!validLine(line) || !validExample(example)) return;
    lines_[line - 1].differences[example - 1] = text;
    RecomputeTotal(example);
}

// The new line has no condition, so it continues the one above. Inserting makes thirteen lines for
// a moment; the resize cuts off the last.
bool KobetuModel::InsertLine(int line) {
    if (!validLine(line)) return false;
    lines_.insert(lines_.begin() + (line - 1), emptyLine());
    lines_.resize(Kobetu::kFactorLines);
    RecomputeAll();
    return true;
}

// If the deleted line carried a condition, the lines that continued it fall to the condition
// above.
bool KobetuModel::DeleteLine(int line) {
    if (!validLine(line)) return false;
    lines_.erase(lines_.begin() + (line - 1));
    lines_.push_back(emptyLine());
    RecomputeAll();
    return true;
}

void KobetuModel::RecomputeTotal(int example) {
    if (validExample(example))
        totals_[example - 1] = KobetuTotal(lines_, example, kakusaKbn_, totalWaseki_, keta_);
}

void KobetuModel::RecomputeAll() {
    for (int e = 1; e <= exampleCount_; ++e) RecomputeTotal(e);
}

double KobetuModel::Total(int example) const {
    return validExample(example) ? totals_[example - 1] : 0;
}

QString KobetuModel::TotalText(int example) const {
    return KobetuFormat(Total(example), keta_);
}

// QString::number writes no grouping marks and uses a point for decimals whatever the locale, so a
// comma in the result can only be a separator.
QString KobetuModel::Result() const {
    QStringList parts;
    for (int e = 1; e <= exampleCount_; ++e) parts.append(TotalText(e));
    return parts.join(QLatin1Char(','));
}

bool KobetuModel::Load(SqliteDatabase &db) {
    lines_.assign(Kobetu::kFactorLines, emptyLine());
    for (QString &content : totalContents_) content.clear();

    SqliteStatement query = db.prepare(QStringLiteral(
        "SELECT F_COL, F_ROW, F_YOIN_JOKEN_CODE, F_YOIN_JOKEN, F_WASEKI_KBN, F_JIREI_DATA, F_KAKUSA "
        "FROM T_KOBETU WHERE F_LINK_CODE=? AND F_BUKKEN_CODE=? AND F_KAKUSA_KBN=? ORDER BY F_COL, F_ROW"));
    query.bind(caseCode_).bind(bukkenCode_).bind(kakusaKbn_);
    qint64 previousCode = 0;
    while (query.step()) {
        const qint64 column = query.integer(0);
        const qint64 row = query.integer(1);
        const qint64 code = query.integer(2);
        // Only content columns of the examples shown, and lines of the grid.
        const bool contentColumn = column >= 3 && column % 2 == 1 && validExample(static_cast<int>((column - 1) / 2));
        const bool codeChanged = code != previousCode;
        // Updated before unusable rows are skipped, as they too count as the row before. Save
        // gives the total row code 0, which makes the next example's column start afresh.
        previousCode = code;
        if (!contentColumn || row < 1 || row > Kobetu::kTotalLine) continue;
        const int example = static_cast<int>((column - 1) / 2);
        if (row == Kobetu::kTotalLine) {
            // The caller's setting, not the stored one, decides the total's mode.
            totalContents_[example - 1] = query.text(5);
            continue;
        }
        KobetuLine &line = lines_[row - 1];
        if (codeChanged && code != 0) {
            line.hasCondition = true;
            line.conditionCode = static_cast<qint32>(code);
            line.conditionText = query.text(3);
            line.waseki = query.integer(4) == Kobetu::kProduct ? Kobetu::kProduct : Kobetu::kSum;
        }
        line.contents[example - 1] = query.text(5);
        line.differences[example - 1] = query.text(6);
    }
    const bool ok = query.isValid() && !query.failed();
    if (!ok) {
        db.takeError(query);
        lines_.assign(Kobetu::kFactorLines, emptyLine());
    }
    RecomputeAll();
    return ok;
}

// Writes thirteen rows per example, blank lines included, so two examples give 26. commit() is
// reached only when the delete and each insert have succeeded.
bool KobetuModel::Save(SqliteDatabase &db) const {
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) return false;

    SqliteStatement remove = db.prepare(
        QStringLiteral("DELETE FROM T_KOBETU WHERE F_LINK_CODE=? AND F_BUKKEN_CODE=? AND F_KAKUSA_KBN=?"));
    remove.bind(caseCode_).bind(bukkenCode_).bind(kakusaKbn_);
    if (!remove.exec()) {
        db.takeError(remove);
        return false;
    }

    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO T_KOBETU (F_CODE, F_LINK_CODE, F_BUKKEN_CODE, F_KAKUSA_KBN, F_COL, F_ROW, F_YOIN_JOKEN_CODE, "
        "F_YOIN_JOKEN, F_WASEKI_KBN, F_JIREI_DATA, F_KAKUSA) VALUES (?,?,?,?,?,?,?,?,?,?,?)"));
    qint32 code = 0;
    for (int example = 1; example <= exampleCount_; ++example) {
        for (int row = 1; row <= Kobetu::kTotalLine; ++row) {
            const bool total = row == Kobetu::kTotalLine;
            const KobetuLine effect = total ? KobetuLine() : ConditionInEffect(row);
            code = NewCode(db, kTable, code);
            if (code == 0) return false;
            // SQLite accepts new bindings only after an executed statement has been reset.
            insert.reset();
            insert.bind(1, code)
                .bind(2, caseCode_)
                .bind(3, bukkenCode_)
                .bind(4, kakusaKbn_)
                .bind(5, ContentColumn(example))
                .bind(6, row)
                .bind(7, effect.conditionCode)
                .bind(8, effect.conditionText)
                .bind(9, total ? totalWaseki_ : effect.waseki)
                .bind(10, total ? totalContents_[example - 1] : lines_[row - 1].contents[example - 1])
                .bind(11, total ? TotalText(example) : lines_[row - 1].differences[example - 1]);
            if (!insert.exec()) {
                db.takeError(insert);
                return false;
            }
        }
    }
    return transaction.commit();
}

// Saving comes first and its failure does not alter the returned text, so a caller that must know
// of it passes saved.
QString KobetuModel::Close(SqliteDatabase &db, bool accepted, bool *saved) const {
    const bool written = Save(db);
    if (saved) *saved = written;
    return accepted ? Result() : QString();
}

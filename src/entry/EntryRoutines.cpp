/*
 * Finds, sums, labels, links and deletes the rows of a case: its sale groups, properties, standard
 * lots and income rows. Lookups go through Prepare, which binds the values, and those that report
 * errors use Finished to tell the end of the rows from a failed step. Changes go through Run,
 * which puts the table name into the SQL and passes over a table the database lacks. The four
 * delete functions hand a body to InOneTransaction, which calls it for each code, so the helpers
 * beneath them open no transaction. LinkStandardLot opens none either and relies on its caller's.
 */
#include "entry/EntryRoutines.h"

#include "cases/CaseRoutines.h"
#include "data/SqliteDatabase.h"
#include "foundation/EraDate.h"

#include <QSet>
#include <QVariantList>

#include <utility>

namespace {

// The leading blank matters, since the text is appended straight to a WHERE clause. F_CODE comes
// last to settle the order of rows that agree in all the numbers, so LIMIT 1 does not pick among
// them at random.
const QString kOrderByNumber = QStringLiteral(" ORDER BY F_ROW, F_SORT_NO, F_BUKKEN_NO, F_EDA_NO, F_CODE");

// For failures that leave no running statement to ask: a failed prepare, begin or commit. A failed
// step or exec goes through takeError instead.
void Fail(SqliteDatabase &db, ErrorInfo *error) {
    if (!error) return;
    *error = LastDatabaseError(db);
}

// The statement comes back even when preparing failed, so callers must test isValid before
// stepping or running it.
SqliteStatement Prepare(SqliteDatabase &db, const QString &sql, const QVariantList &values, ErrorInfo *error) {
    SqliteStatement statement = db.prepare(sql);
    if (!statement.isValid()) {
        Fail(db, error);
        return statement;
    }
    // bind takes no position, so the values must stand in the order of the ? marks in the SQL.
    for (const QVariant &value : values) statement.bind(value);
    return statement;
}

// Runs one change; a table a file from before it existed lacks has no rows to change.
bool Run(SqliteDatabase &db, const QString &table, const QString &sql, const QVariantList &values, ErrorInfo *error) {
    // A missing table counts as success, so a chain of deletes joined by && still goes on to the
    // next table.
    if (!db.tableExists(table)) return true;
    SqliteStatement statement = Prepare(db, sql.arg(table), values, error);
    if (!statement.isValid()) return false;
    if (statement.exec()) return true;
    const ErrorInfo failure = db.takeError(statement);
    if (error) *error = failure;
    return false;
}

// True when the query ended without error; a failed step is taken into *error.
bool Finished(SqliteDatabase &db, SqliteStatement &statement, ErrorInfo *error) {
    // step returns false both after the last row and on an error; only failed tells the two apart.
    // Without this check a broken read would pass for a short or empty result.
    if (!statement.failed()) return true;
    const ErrorInfo failure = db.takeError(statement);
    if (error) *error = failure;
    return false;
}

// kAny falls to T_BUKKEN as well, so a search or count over any kind leaves out the income rows in
// T_SHUEKI.
QString KindTable(int kind) { return kind == BukkenKind::kShueki ? QStringLiteral("T_SHUEKI") : QStringLiteral("T_BUKKEN"); }

// Kinds that stand in for one another in a search: 10 gives {2, 10, 12}, 4 gives {3, 4}, and 5
// gives {5}. CountBukken and BukkenNoList do not use it and match the kind exactly.
QList<int> KindFamily(int kind) {
    using namespace BukkenKind;
    if (kind == kToti || kind == kSikiti || kind == kManSikiti) return {kToti, kSikiti, kManSikiti};
    if (kind == kTate || kind == kFuzoku) return {kTate, kFuzoku};
    return {kind};
}

// As the old IsNumeric: the whole text, blanks and thousands separators aside, is one number.
// Its value, or nothing for a text that is no number.
std::optional<double> NumericValue(const QString &text) {
    // Commas go wherever they stand, so " 1,024 " gives 1024 and "1,2" gives 12, while "収1" gives
    // nothing.
    QString plain = text.trimmed();
    plain.remove(u',');
    bool ok = false;
    const double value = plain.toDouble(&ok);
    if (plain.isEmpty() || !ok) return std::nullopt;
    return value;
}

// Standard lots of the case that list one of the properties chosen by propertyWhere keep only
// the others, with their labels.
bool UnlistProperties(SqliteDatabase &db, qint32 caseCode, const QString &propertyWhere, const QVariantList &values,
                      ErrorInfo *error) {
    // Has to run while the properties are still in T_BUKKEN, because propertyWhere picks them from
    // there.
    if (!db.tableExists(QStringLiteral("T_HYOJUN"))) return true;
    SqliteStatement chosen = Prepare(db, QStringLiteral("SELECT F_CODE FROM T_BUKKEN WHERE ") + propertyWhere, values, error);
    if (!chosen.isValid()) return false;
    QSet<qint32> gone;
    while (chosen.step()) gone.insert(qint32(chosen.integer(0)));
    if (!Finished(db, chosen, error)) return false;
    if (gone.isEmpty()) return true;
    // Null and empty lists are left out by the query. It covers all lots of the case, because a
    // lot of another sale group may list the property too.
    SqliteStatement lots = Prepare(db,
                                   QStringLiteral("SELECT F_CODE, F_TOTI_BUKKEN_CODES FROM T_HYOJUN WHERE F_LINK_CODE=? AND "
                                                  "IFNULL(F_TOTI_BUKKEN_CODES, '')<>''"),
                                   {caseCode}, error);
    if (!lots.isValid()) return false;
    // The new lists are gathered first and written after the loop, so T_HYOJUN is not changed
    // while it is still being read.
    QList<std::pair<qint32, QList<qint32>>> changed;
    while (lots.step()) {
        const QList<qint32> listed = PropertyCodes(lots.text(1));
        QList<qint32> kept;
        for (qint32 code : listed)
            if (!gone.contains(code)) kept.append(code);
        // The sizes differ only when a code was dropped. With 5 gone, "3,5,8" keeps 3 and 8, so 2
        // against 3 marks the lot as changed; "3,8" stays unwritten.
        if (kept.size() != listed.size()) changed.append({qint32(lots.integer(0)), kept});
    }
    if (!Finished(db, lots, error)) return false;
    for (const auto &[lot, kept] : changed) {
        QStringList codes;
        for (qint32 code : kept) codes.append(QString::number(code));
        // Codes and labels are rewritten together so that both columns name the same properties.
        // When no code is left, both become empty texts.
        if (!Run(db, QStringLiteral("T_HYOJUN"), QStringLiteral("UPDATE \"%1\" SET F_TOTI_BUKKEN_CODES=?, F_TOTI_BUKKEN_NOS=? WHERE F_CODE=?"),
                 {codes.join(u','), BukkenLabels(db, kept), lot}, error))
            return false;
    }
    return true;
}

// Deletes the rows that hang on the properties chosen by propertyWhere (over T_BUKKEN), then
// the properties themselves.
bool DeletePropertyRows(SqliteDatabase &db, qint32 caseCode, const QString &propertyWhere, const QVariantList &values,
                        ErrorInfo *error) {
    // Goes first, as it still needs the rows of T_BUKKEN to learn which codes are about to vanish.
    if (!UnlistProperties(db, caseCode, propertyWhere, values, error)) return false;
    const QString detail = QStringLiteral(
                               "DELETE FROM \"%1\" WHERE F_LINK_CODE=? AND F_BUKKEN_CODE IN (SELECT F_CODE FROM T_BUKKEN WHERE ") +
                           propertyWhere + u')';
    // The case code fills the outer F_LINK_CODE mark and the values fill the marks inside the
    // subselect. The release statement below has its marks in the same order and shares the list.
    QVariantList detailValues{caseCode};
    detailValues += values;
    for (const QString &table : {QStringLiteral("T_KOBETU"), QStringLiteral("T_KENTIKU"), QStringLiteral("T_SIKITI")})
        if (!Run(db, table, detail, detailValues, error)) return false;
    // A condominium's site line that named a deleted land as its reference keeps no dangling code.
    const QString release = QStringLiteral(
                                "UPDATE \"%1\" SET F_SANSHO_BUKKEN_CODE=0 WHERE F_LINK_CODE=? AND F_SANSHO_BUKKEN_CODE IN "
                                "(SELECT F_CODE FROM T_BUKKEN WHERE ") +
                            propertyWhere + u')';
    // The site lines of the deleted properties themselves are gone by now, so this reaches only
    // lines of properties that stay.
    if (!Run(db, QStringLiteral("T_SIKITI"), release, detailValues, error)) return false;
    // T_BUKKEN must come last: the subselects above look the properties up in it and would match
    // nothing once they were deleted, leaving their detail rows behind. There is no outer case
    // mark here, so values is bound alone.
    return Run(db, QStringLiteral("T_BUKKEN"), QStringLiteral("DELETE FROM \"%1\" WHERE ") + propertyWhere, values, error);
}

// Runs body for each code, last first, in one transaction that is committed only when every
// call succeeded.
template <typename Body>
bool InOneTransaction(SqliteDatabase &db, const QList<qint32> &codes, ErrorInfo *error, Body body) {
    // An empty list of codes runs no body, commits and returns true.
    SqliteTransaction transaction(db);
    if (!transaction.isActive()) {
        Fail(db, error);
        return false;
    }
    // Codes {3, 7, 9} are handled as 9, 7, 3. The first failure ends the loop.
    for (auto code = codes.crbegin(); code != codes.crend(); ++code)
        if (!body(*code)) {
            // Undoes the codes already handled as well. *error is not touched here, because the
            // body has filled it.
            transaction.rollback();
            return false;
        }
    if (transaction.commit()) return true;
    Fail(db, error);
    return false;
}

}  // namespace

qint32 FindFirstBukken(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, ErrorInfo *error) {
    // The table name is put in as text, since SQLite binds values only, not names.
    QString sql = QStringLiteral("SELECT F_CODE FROM %1 WHERE F_LINK_CODE=? AND F_GROUP_CODE=?").arg(KindTable(kind));
    QVariantList values{caseCode, groupCode};
    // Kind 12 adds "IN (?,?,?)" with 2, 10 and 12 bound after the case and group. Any negative
    // kind adds no condition.
    if (kind >= 0) {
        const QList<int> family = KindFamily(kind);
        QStringList marks;
        for (int member : family) {
            marks.append(QStringLiteral("?"));
            values.append(member);
        }
        sql += QStringLiteral(" AND F_BUKKEN_TYPE IN (") + marks.join(u',') + u')';
    }
    SqliteStatement query = Prepare(db, sql + kOrderByNumber + QStringLiteral(" LIMIT 1"), values, error);
    if (!query.isValid()) return 0;
    if (query.step()) return qint32(query.integer(0));
    // Called only to fill *error. The result is 0 for no row and for a failure alike, so a caller
    // that must tell them apart has to pass error.
    Finished(db, query, error);
    return 0;
}

qint32 CountBukken(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, ErrorInfo *error) {
    QString sql = QStringLiteral("SELECT COUNT(*) AS AF_COUNT FROM %1 WHERE F_LINK_CODE=?").arg(KindTable(kind));
    QVariantList values{caseCode};
    // Group 0 means the whole case here, whereas FindFirstBukken and BukkenNoList would look for
    // rows whose group code is 0.
    if (groupCode != 0) {
        sql += QStringLiteral(" AND F_GROUP_CODE=?");
        values.append(groupCode);
    }
    if (kind != BukkenKind::kAny) {
        sql += QStringLiteral(" AND F_BUKKEN_TYPE=?");
        values.append(kind);
    }
    SqliteStatement query = Prepare(db, sql, values, error);
    if (!query.isValid()) return 0;
    // COUNT(*) gives one row even when nothing matches, so getting past this line means the step
    // failed.
    if (query.step()) return qint32(query.integer(0));
    Finished(db, query, error);
    return 0;
}

QString BukkenNoList(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, qint32 hyojunCode, ErrorInfo *error) {
    QString sql = QStringLiteral("SELECT F_BUKKEN_NO FROM T_BUKKEN WHERE F_LINK_CODE=? AND F_GROUP_CODE=?");
    QVariantList values{caseCode, groupCode};
    if (kind != BukkenKind::kAny) {
        sql += QStringLiteral(" AND F_BUKKEN_TYPE=?");
        values.append(kind);
    }
    if (hyojunCode != 0) {
        sql += QStringLiteral(" AND F_HYOJUN_CODE=?");
        values.append(hyojunCode);
    }
    SqliteStatement query = Prepare(db, sql + kOrderByNumber, values, error);
    if (!query.isValid()) return QString();
    QStringList numbers;
    while (query.step()) {
        const QString number = query.text(0);
        // The branch number is not added and repeats are kept: properties 1-1 and 1-2 give "1,1".
        if (!number.isEmpty()) numbers.append(number);
    }
    // Numbers read before a failed step are thrown away, so a partial list is never returned as if
    // it were whole.
    if (!Finished(db, query, error)) return QString();
    return numbers.join(u',');
}

// The column is put into the SQL as text, so it must be the name of a number column of T_BUKKEN.
double SumBukken(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, int kind, const QString &column, ErrorInfo *error) {
    SqliteStatement query = Prepare(db,
                                    QStringLiteral("SELECT SUM(%1) AS AF_TOTAL FROM T_BUKKEN WHERE F_LINK_CODE=? AND F_GROUP_CODE=? "
                                                   "AND F_BUKKEN_TYPE=?")
                                        .arg(column),
                                    {caseCode, groupCode, kind}, error);
    if (!query.isValid()) return 0;
    // SUM over no rows, or over Null values only, still gives one row holding Null, which is read
    // as 0.
    if (query.step()) return query.isNull(0) ? 0 : query.real(0);
    Finished(db, query, error);
    return 0;
}

QString GroupName(SqliteDatabase &db, qint32 code) {
    SqliteStatement query = Prepare(db, QStringLiteral("SELECT F_GROUP FROM T_BAIKYAKU WHERE F_CODE=?"), {code}, nullptr);
    if (!query.isValid() || !query.step()) return QString();
    return query.text(0);
}

QString BukkenLabel(SqliteDatabase &db, qint32 code) {
    SqliteStatement query = Prepare(db, QStringLiteral("SELECT F_BUKKEN_NO, F_EDA_NO FROM T_BUKKEN WHERE F_CODE=?"), {code}, nullptr);
    if (!query.isValid() || !query.step()) return QString();
    const QString number = query.text(0);
    // Number "2" with branch 1 becomes "2-1", while "収1" and "0" are returned as they are.
    const std::optional<double> value = NumericValue(number);
    if (value && *value != 0)
        return number + u'-' + query.text(1);
    return number;
}

// "3, x,,0,8" gives {3, 8}: the empty part is skipped, "x" does not convert and 0 is not above 0.
// Repeated codes stay.
QList<qint32> PropertyCodes(const QString &list) {
    QList<qint32> codes;
    for (const QString &entry : list.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 code = entry.trimmed().toInt(&ok);
        if (ok && code > 0) codes.append(code);
    }
    return codes;
}

QString BukkenLabels(SqliteDatabase &db, const QList<qint32> &codes) {
    QStringList labels;
    for (qint32 code : codes) {
        const QString label = BukkenLabel(db, code);
        // A code without a property gives an empty label and is left out, so labels and codes need
        // not match by position.
        if (!label.isEmpty()) labels.append(label);
    }
    return labels.join(u',');
}

QList<qint32> LinkedLands(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, qint32 lotCode, ErrorInfo *error) {
    using namespace BukkenKind;
    SqliteStatement query = Prepare(db,
                                    QStringLiteral("SELECT F_CODE FROM T_BUKKEN WHERE F_LINK_CODE=? AND F_GROUP_CODE=? AND "
                                                   "F_HYOJUN_CODE=? AND F_BUKKEN_TYPE IN (?,?,?)") +
                                        kOrderByNumber,
                                    {caseCode, groupCode, lotCode, kToti, kSikiti, kManSikiti}, error);
    QList<qint32> codes;
    if (!query.isValid()) return codes;
    while (query.step()) codes.append(qint32(query.integer(0)));
    // Drops the codes read before a failure, so a caller cannot take a partial list for the full
    // set of lands.
    if (!Finished(db, query, error)) codes.clear();
    return codes;
}

bool LinkStandardLot(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, qint32 lotCode, const QString &landCodes,
                     double price, ErrorInfo *error) {
    const QString inGroup = QStringLiteral(" WHERE F_LINK_CODE=? AND F_GROUP_CODE=? AND ");
    // Releasing comes before linking. With 3 and 5 linked and landCodes "5,8", all are let go
    // first, then 5 and 8 are set, which leaves 3 at 0. The other way round the new links would be
    // wiped.
    if (!Run(db, QStringLiteral("T_BUKKEN"),
             QStringLiteral("UPDATE \"%1\" SET F_HYOJUN_CODE=0, F_HYOJUN_KAKAKU=0") + inGroup + QStringLiteral("F_HYOJUN_CODE=?"),
             {caseCode, groupCode, lotCode}, error))
        return false;
    // A listed code outside this case and group matches no row, and that is not treated as a
    // failure.
    for (qint32 land : PropertyCodes(landCodes))
        if (!Run(db, QStringLiteral("T_BUKKEN"),
                 QStringLiteral("UPDATE \"%1\" SET F_HYOJUN_CODE=?, F_HYOJUN_KAKAKU=?") + inGroup + QStringLiteral("F_CODE=?"),
                 {lotCode, price, caseCode, groupCode, land}, error))
            return false;
    return true;
}

bool RecountShueki(SqliteDatabase &db, qint32 caseCode, qint32 groupCode, ErrorInfo *error) {
    return StoreIncomeRowCount(db, caseCode, groupCode, error);
}

std::optional<EntryHeading> SetCaseHeading(SqliteDatabase &db, qint32 caseCode, qint32 groupCode) {
    SqliteStatement jiken = Prepare(db,
                                    QStringLiteral("SELECT F_SIBU, F_JIKEN_NENGO, F_JIKEN_NEN, F_JIKEN_KIGO, F_JIKEN_NO, "
                                                   "F_HYOKA_NENGO, F_HYOKA_NEN, F_HYOKA_TUKI, F_HYOKA_HI FROM T_JIKEN WHERE F_CODE=?"),
                                    {caseCode}, nullptr);
    // A missing case and a failed query both give nothing; no error is reported.
    if (!jiken.isValid() || !jiken.step()) return std::nullopt;
    // Branch 本庁, era 令和, year 5, symbol （ケ） and number 1024 give "本庁 令和5（ケ）第1024号".
    EntryHeading heading;
    // Concatenation as before: a Null part adds nothing.
    heading.caseKey = jiken.text(0) + u' ' + jiken.text(1) + jiken.text(2) + jiken.text(3) + QStringLiteral("第") + jiken.text(4) +
                      QStringLiteral("号");
    heading.hyokaDate = FormatEraDate(jiken.text(5), int(jiken.integer(6)), int(jiken.integer(7)), int(jiken.integer(8)));
    SqliteStatement group =
        Prepare(db, QStringLiteral("SELECT F_KEN, F_SIKU, F_OAZA, F_TIBAN FROM T_BAIKYAKU WHERE F_CODE=?"), {groupCode}, nullptr);
    if (group.isValid() && group.step()) {
        QString address = group.text(0) + group.text(1) + group.text(2) + group.text(3);
        // The four parts are joined without blanks. Both line break characters are removed, so
        // either style of line ending in a stored part disappears.
        heading.address = address.remove(u'\r').remove(u'\n');
    }
    return heading;
}

bool DeleteSaleGroups(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &groupCodes, ErrorInfo *error) {
    return InOneTransaction(db, groupCodes, error, [&](qint32 group) {
        // Serves every statement of the body: case first, then the group code, which T_BAIKYAKU
        // holds as F_CODE.
        const QVariantList inGroup{caseCode, group};
        const QString whereGroup = QStringLiteral("F_LINK_CODE=? AND F_GROUP_CODE=?");
        // Properties go first because their detail rows are found through them, and the group row
        // goes last. The && chain stops at the first failure, which makes InOneTransaction roll
        // back.
        return DeletePropertyRows(db, caseCode, whereGroup, inGroup, error) &&
               Run(db, QStringLiteral("T_HYOJUN"), QStringLiteral("DELETE FROM \"%1\" WHERE ") + whereGroup, inGroup, error) &&
               Run(db, QStringLiteral("T_SHUEKI"), QStringLiteral("DELETE FROM \"%1\" WHERE ") + whereGroup, inGroup, error) &&
               Run(db, QStringLiteral("T_BAIKYAKU"), QStringLiteral("DELETE FROM \"%1\" WHERE F_LINK_CODE=? AND F_CODE=?"), inGroup,
                   error);
    });
}

bool DeleteProperties(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &codes, ErrorInfo *error) {
    return InOneTransaction(db, codes, error, [&](qint32 code) {
        // Same path as for a whole sale group, only with a condition that picks one property. A
        // code that belongs to another case deletes nothing and still succeeds.
        return DeletePropertyRows(db, caseCode, QStringLiteral("F_LINK_CODE=? AND F_CODE=?"), {caseCode, code}, error);
    });
}

bool DeleteStandardLots(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &codes, ErrorInfo *error) {
    return InOneTransaction(db, codes, error, [&](qint32 code) {
        // Properties let go of the lot across the whole case, not just one sale group, so none
        // keeps the code or price of a deleted lot.
        return Run(db, QStringLiteral("T_BUKKEN"),
                   QStringLiteral("UPDATE \"%1\" SET F_HYOJUN_CODE=0, F_HYOJUN_KAKAKU=0 WHERE F_LINK_CODE=? AND F_HYOJUN_CODE=?"),
                   {caseCode, code}, error) &&
               Run(db, QStringLiteral("T_HYOJUN"), QStringLiteral("DELETE FROM \"%1\" WHERE F_LINK_CODE=? AND F_CODE=?"),
                   {caseCode, code}, error);
    });
}

bool DeleteShuekiRows(SqliteDatabase &db, qint32 caseCode, const QList<qint32> &codes, ErrorInfo *error) {
    return InOneTransaction(db, codes, error, [&](qint32 code) {
        // The group code stands only in the row itself, so it has to be read before the row is
        // deleted.
        SqliteStatement row =
            Prepare(db, QStringLiteral("SELECT F_GROUP_CODE FROM T_SHUEKI WHERE F_LINK_CODE=? AND F_CODE=?"), {caseCode, code}, error);
        if (!row.isValid()) return false;
        if (!row.step()) return Finished(db, row, error);  // already gone
        const qint32 group = qint32(row.integer(0));
        // Gives up the read statement, so it is no longer open on T_SHUEKI when the delete runs.
        row = SqliteStatement();
        // The recount follows the delete so that it sees the rows that remain: a group of 3 income
        // rows ends up with 2.
        return Run(db, QStringLiteral("T_SHUEKI"), QStringLiteral("DELETE FROM \"%1\" WHERE F_LINK_CODE=? AND F_CODE=?"),
                   {caseCode, code}, error) &&
               RecountShueki(db, caseCode, group, error);
    });
}

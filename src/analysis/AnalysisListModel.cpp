/*
 * Fills an analysis list from the case database and serves its cells as values, texts or CSV. Open
 * comes first; Fill then builds one statement from the screen definition, reads the lookup maps
 * and turns each record into one cell per column. A text cell holds an index into a shared pool of
 * texts, a number cell the number itself, and isText tells which applies. Fill works on a table of
 * its own and puts it in place only on success. Sort moves the cells and leaves the pool alone, so
 * the indexes stay valid.
 */
#include "analysis/AnalysisListModel.h"

#include "analysis/AnalysisConditionClause.h"
#include "analysis/AnalysisCsv.h"
#include "cases/CaseCondition.h"
#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "masters/EraTable.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>

namespace {

const QString kCaseNumber = QStringLiteral("T_JIKEN.F_JIKEN_NO");

// The order is fixed: Fill reads these by position, era first, then year, symbol and number.
QStringList CaseNumberColumns() {
    return {QStringLiteral("T_JIKEN.F_JIKEN_NENGO"), QStringLiteral("T_JIKEN.F_JIKEN_NEN"), QStringLiteral("T_JIKEN.F_JIKEN_KIGO"),
            kCaseNumber};
}

// A number cell: NULL or an empty text gives 0; a text is read without its separators.
double NumberOf(const QVariant &value) {
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return value.toString().remove(u',').trimmed().toDouble();
    return value.toDouble();
}

// "有り" or "有" with spaces (ASCII or full-width) around it, read from UTF-8 without decoding.
bool SaysPresent(QByteArrayView text) {
    static const QByteArray fullWidthSpace = QStringLiteral("\u3000").toUtf8();
    static const QByteArray present = QStringLiteral("有").toUtf8(), presentLong = QStringLiteral("有り").toUtf8();
    // Each pass strips one space from one end, so ASCII and full-width spaces may be mixed in any
    // order. What remains must match exactly: "有り" with further text after it does not count.
    for (;;) {
        if (!text.isEmpty() && (text.front() == ' ' || text.front() == '\t')) text = text.sliced(1);
        else if (!text.isEmpty() && (text.back() == ' ' || text.back() == '\t')) text.chop(1);
        else if (text.startsWith(fullWidthSpace)) text = text.sliced(fullWidthSpace.size());
        else if (text.endsWith(fullWidthSpace)) text.chop(fullWidthSpace.size());
        else break;
    }
    return text == QByteArrayView(present) || text == QByteArrayView(presentLong);
}

}  // namespace

// The statement of a fill: the columns it selects, each once, and where each stands.
struct AnalysisListModel::Query {
    // A column's place in this list is its place in the SELECT and so its index in the statement's
    // results; positions holds the same place by name.
    QStringList columns;
    QHash<QString, int> positions;

    // A repeated request is ignored, so several grid columns can share one selected column.
    void need(const QString &column) {
        if (positions.contains(column)) return;
        positions.insert(column, int(columns.size()));
        columns.append(column);
    }
    void need(const QStringList &list) {
        for (const QString &column : list) need(column);
    }
    // -1 stands for a column that is not selected. Fill's position tables hold it for cells whose
    // source does not use that column.
    int at(const QString &column) const { return positions.value(column, -1); }
};

AnalysisListModel::AnalysisListModel(const AnalysisScreenDefinition &definition) : definition_(definition) {}

AnalysisListModel::~AnalysisListModel() { Close(); }

// The case database is required, the master database is not: without it the era list stays empty
// and the list still opens.
bool AnalysisListModel::Open(const QString &folder, ErrorInfo *error) {
    Close();
    folder_ = folder;
    OpenDatabaseByKind(masterDb_, folder, DatabaseKind::kMaster, false);
    eras_ = masterDb_ ? LoadEraRows(*masterDb_) : QList<EraRow>();
    if (!OpenDatabaseByKind(caseDb_, folder, DatabaseKind::kCase, false)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(folder)};
        return false;
    }
    return true;
}

// The rows already listed stay in table_; Clear is what empties them.
void AnalysisListModel::Close() {
    CloseDatabase(caseDb_, true);
    CloseDatabase(masterDb_, true);
}

// Without a master database the clause gets nullptr instead of the empty era list, which leaves
// out the date and case-year tests.
SqlCondition AnalysisListModel::Condition(const AnalysisConditions &conditions) const {
    return BuildConditionClause(conditions, definition_.selectionRows, masterDb_ ? &eras_ : nullptr, definition_.personField);
}

// Depends on the definition alone, so the call in Fill and the one in QueryText give the same
// columns in the same order. The positions Fill reads by are right only while that holds.
AnalysisListModel::Query AnalysisListModel::selectedColumns() const {
    Query query;
    // Fill needs the case code and the case number even when no column shows them: one to reuse
    // case-number texts, the other for the number range.
    query.need({caseCodeColumn(), definition_.baseTable + QStringLiteral(".F_CODE"), kCaseNumber});
    if (propertyList()) query.need(QStringLiteral("T_BUKKEN.F_BUKKEN_TYPE"));
    for (const AnalysisListColumn &column : definition_.columns) {
        switch (column.source) {
        case AnalysisCellSource::Column:
        case AnalysisCellSource::Presence:
        case AnalysisCellSource::Flag:
        case AnalysisCellSource::Lookup: query.need(column.column); break;
        case AnalysisCellSource::CaseNumber: query.need(CaseNumberColumns()); break;
        case AnalysisCellSource::EraDate: query.need(column.eraColumns); break;
        // These cells take nothing from the database.
        case AnalysisCellSource::Jump:
        case AnalysisCellSource::Mark: break;
        }
    }
    return query;
}

bool AnalysisListModel::propertyList() const { return definition_.baseTable == QLatin1String("T_BUKKEN"); }

QString AnalysisListModel::caseCodeColumn() const { return definition_.baseTable + QStringLiteral(".F_LINK_CODE"); }

// Gives the text only. The caller binds the condition's values itself, in the order of their
// placeholders.
QString AnalysisListModel::QueryText(const SqlCondition &condition) const {
    if (!propertyList()) {
        // Every sale group comes once, with its case when it exists.
        QString sql = QStringLiteral("SELECT %1 FROM T_BAIKYAKU LEFT JOIN T_JIKEN ON T_BAIKYAKU.F_LINK_CODE=T_JIKEN.F_CODE")
                          .arg(selectedColumns().columns.join(QStringLiteral(", ")));
        QStringList tests;
        // The parentheses keep an OR inside the filter or the condition from reaching past the AND
        // between them.
        if (!definition_.filter.isEmpty()) tests.append(u'(' + definition_.filter + u')');
        if (!condition.isEmpty()) tests.append(u'(' + condition.text + u')');
        if (!tests.isEmpty()) sql += QStringLiteral(" WHERE ") + tests.join(QStringLiteral(" AND "));
        // Rows of one case come together, which lets Fill reuse texts from the row before. Another
        // order would cost more texts but give the same cells.
        return sql + QStringLiteral(" ORDER BY T_JIKEN.F_SAIBAN, T_JIKEN.F_SIBU, T_JIKEN.F_JIKEN_YYYY, T_JIKEN.F_JIKEN_KIGO, "
                                    "T_JIKEN.F_JIKEN_NO, T_BAIKYAKU.F_GROUP");
    }
    QStringList kinds;
    // The kinds are numbers of the screen definition, so they go into the text directly instead of
    // being bound.
    for (int kind : definition_.kinds) kinds.append(QString::number(kind));
    // Every property comes once, with its case and its sale group when they exist.
    QString sql = QStringLiteral("SELECT %1 FROM T_BUKKEN LEFT JOIN T_JIKEN ON T_BUKKEN.F_LINK_CODE=T_JIKEN.F_CODE "
                                 "LEFT JOIN T_BAIKYAKU ON T_BUKKEN.F_GROUP_CODE=T_BAIKYAKU.F_CODE %2"
                                 "WHERE T_BUKKEN.F_BUKKEN_TYPE IN (%3)")
                      .arg(selectedColumns().columns.join(QStringLiteral(", ")),
                           definition_.joins.isEmpty() ? QString() : definition_.joins + u' ', kinds.join(u','));
    if (!definition_.filter.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(definition_.filter);
    if (!condition.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condition.text);
    // The order for sale groups, continued down to the single property within its group.
    sql += QStringLiteral(" ORDER BY T_JIKEN.F_SAIBAN, T_JIKEN.F_SIBU, T_JIKEN.F_JIKEN_YYYY, T_JIKEN.F_JIKEN_KIGO, "
                          "T_JIKEN.F_JIKEN_NO, T_BAIKYAKU.F_GROUP, T_BUKKEN.F_SORT_NO, T_BUKKEN.F_BUKKEN_NO, "
                          "T_BUKKEN.F_EDA_NO, T_BUKKEN.F_ROW");
    return sql;
}

bool AnalysisListModel::Fill(const AnalysisConditions &conditions, ErrorInfo *error) { return Fill(conditions, SqlCondition(), error); }

// Narrowing is a further condition ANDed to the page's own, such as the one for a cell of a cross
// table; an empty one changes nothing.
bool AnalysisListModel::Fill(const AnalysisConditions &conditions, const SqlCondition &narrowing, ErrorInfo *error) {
    if (!caseDb_) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("データベースが開かれていません。")};
        return false;
    }
    SqliteDatabase &db = *caseDb_;
    // Read again for each fill, so era rows changed since Open count. This has to come before
    // Condition, which converts its dates with eras_.
    eras_ = masterDb_ ? LoadEraRows(*masterDb_) : QList<EraRow>();
    SqlCondition condition = Condition(conditions);
    condition.andWith(narrowing);

    const Query query = selectedColumns();
    const QString sql = QueryText(condition);
    SqliteStatement statement = db.prepare(sql);
    // The placeholders carry no names, so the values must be bound in the order in which they
    // stand in the text.
    for (const QVariant &value : condition.values) statement.bind(value);

    const CaseNumberRange numbers(conditions.caseFrom.number, conditions.caseTo.number);
    // Where each cell's columns stand in the statement, found once.
    auto positions = [&query](const QStringList &columns) {
        // A list with fewer than four columns is filled up with -1.
        std::array<int, 4> at{};
        for (int index = 0; index < 4; ++index) at[size_t(index)] = query.at(columns.value(index));
        return at;
    };
    const std::array<int, 4> caseNumberAt = positions(CaseNumberColumns());
    std::vector<int> columnAt;
    std::vector<std::array<int, 4>> dateAt;
    // Both vectors get one entry per grid column, whatever its source, so the column index serves
    // for them as well.
    for (const AnalysisListColumn &column : definition_.columns) {
        columnAt.push_back(query.at(column.column));
        dateAt.push_back(positions(column.eraColumns));
    }
    const int caseCodeAt = query.at(caseCodeColumn());
    const int jikenNoAt = query.at(kCaseNumber);

    // Rows come by case and sale group: the texts of the row before usually serve again.
    Table table;
    // Adds without searching, so equal texts can stand in the pool more than once. Sort allows for
    // that by comparing the texts, not their indexes.
    auto addText = [&table](const QString &text) {
        table.texts.push_back(text);
        return qint64(table.texts.size() - 1);
    };
    // The first text added, hence index 0, which is also what LastDate starts with.
    const qint64 noText = addText(QString());
    const qint64 presentMark = addText(QStringLiteral("○"));

    // Maps read once per fill: no query per row. A date map holds where its date stands among the
    // dates read; a date is turned into its text only when a listed row shows it.
    struct StoredDate {
        QString era;
        int year = 0, month = 0, day = 0;
        // -1: not yet turned into text.
        qint64 text = -1;
    };
    std::vector<StoredDate> storedDates;
    std::vector<QHash<qint64, double>> lookups(definition_.lookups.size());
    for (size_t index = 0; index < definition_.lookups.size(); ++index) {
        const AnalysisLookup &lookup = definition_.lookups[index];
        SqliteStatement read = db.prepare(lookup.sql);
        while (read.step()) {
            double value = 0;
            // Both kinds of lookup share a map of doubles. For a date the double is its index in
            // storedDates, which a double holds exactly at such sizes, so the cast back finds the
            // same entry.
            if (lookup.eraDate) {
                value = double(storedDates.size());
                storedDates.push_back({read.text(1), int(read.integer(2)), int(read.integer(3)), int(read.integer(4))});
            } else {
                value = NumberOf(read.value(1));
            }
            // When a key comes twice, the later row replaces the earlier one.
            lookups[index].insert(read.integer(0), value);
        }
        // The loop above ends on a failure as well as at the last row, so only this check tells a
        // complete map from a broken one.
        if (!read.isValid() || read.failed()) {
            if (error) *error = db.takeError(read);
            return false;
        }
    }
    std::vector<qint64> flagTexts;
    // Two entries per column: index * 2 for set, index * 2 + 1 for not set. Columns of other
    // sources get empty texts just to keep that numbering.
    for (const AnalysisListColumn &column : definition_.columns) {
        flagTexts.push_back(column.source == AnalysisCellSource::Flag ? addText(column.whenSet) : noText);
        flagTexts.push_back(column.source == AnalysisCellSource::Flag ? addText(column.whenNotSet) : noText);
    }
    struct LastDate {
        QByteArray era;
        qint64 year = -1, month = -1, day = -1;
        qint64 text = 0;
    };
    // Converts a date only when it differs from the one last seen in the same column. A run of
    // rows with one date shares one pool text.
    auto dateOf = [&](const std::array<int, 4> &at, LastDate &last) {
        const QByteArrayView era = statement.utf8(at[0]);
        const qint64 year = statement.integer(at[1]), month = statement.integer(at[2]), day = statement.integer(at[3]);
        if (year != last.year || month != last.month || day != last.day || era != QByteArrayView(last.era))
            last = {era.toByteArray(), year, month, day,
                    addText(EraToWesternDate(&eras_, QString::fromUtf8(era), int(year), int(month), int(day)))};
        return last.text;
    };
    // One memory per column, so two date columns side by side do not push out each other's last
    // date.
    std::vector<LastDate> lastDates(definition_.columns.size());
    qint64 lastCase = -1;
    qint64 lastCaseNumber = noText;
    struct LastText {
        QByteArray bytes;
        qint64 text = 0;
    };
    // Starts as empty bytes with the empty text, so leading rows with an empty cell already match
    // and add nothing to the pool.
    std::vector<LastText> lastTexts(definition_.columns.size(), LastText{QByteArray(), noText});
    const size_t width = definition_.columns.size();
    while (statement.step()) {
        // Tested before any cell is made: a dropped record must leave no cells behind, or the rows
        // after it would be shifted.
        if (!numbers.Everything() && !numbers.Contains(statement.text(jikenNoAt))) continue;
        for (size_t index = 0; index < width; ++index) {
            const AnalysisListColumn &column = definition_.columns[index];
            // Jump and Mark keep this 0 and are stored too. Every row needs exactly width cells,
            // because Sort finds a row at row * width.
            Cell cell{0.0};
            switch (column.source) {
            case AnalysisCellSource::Column: {
                if (column.kind == AnalysisCellKind::Number) {
                    cell.number = NumberOf(statement.value(columnAt[index]));
                    break;
                }
                LastText &last = lastTexts[index];
                const QByteArrayView bytes = statement.utf8(columnAt[index]);
                // Compared as UTF-8 bytes, so a repeated value needs neither decoding nor a new
                // text. A view owns nothing, so the bytes are copied for the comparison with the
                // next row.
                if (bytes != QByteArrayView(last.bytes)) {
                    last.bytes = bytes.toByteArray();
                    last.text = bytes.isEmpty() ? noText : addText(QString::fromUtf8(bytes));
                }
                cell.text = last.text;
                break;
            }
            case AnalysisCellSource::Lookup: {
                const QHash<qint64, double> &map = lookups[size_t(column.lookup)];
                const qint64 key = statement.integer(columnAt[index]);
                if (column.kind == AnalysisCellKind::Number) {
                    // A key missing from the map gives 0.
                    cell.number = map.value(key);
                    break;
                }
                const auto found = map.constFind(key);
                // A missing date must be told apart from index 0, which is a real entry of
                // storedDates, so the key is searched for instead of read with a default.
                if (found == map.cend()) {
                    cell.text = noText;
                    break;
                }
                StoredDate &date = storedDates[size_t(found.value())];
                // Taken by reference above, so the text index stays with the stored date and later
                // rows with the same key reuse it.
                if (date.text < 0) date.text = addText(EraToWesternDate(&eras_, date.era, date.year, date.month, date.day));
                cell.text = date.text;
                break;
            }
            case AnalysisCellSource::Presence: {
                LastText &last = lastTexts[index];
                const QByteArrayView bytes = statement.utf8(columnAt[index]);
                // SaysPresent runs only when the bytes change; the mark itself is one shared text.
                if (bytes != QByteArrayView(last.bytes)) {
                    last.bytes = bytes.toByteArray();
                    last.text = SaysPresent(bytes) ? presentMark : noText;
                }
                cell.text = last.text;
                break;
            }
            case AnalysisCellSource::Flag:
                // For the column at index 3, a value other than 0 picks entry 6 and 0 picks entry
                // 7. NULL counts as 0.
                cell.text = flagTexts[index * 2 + (NumberOf(statement.value(columnAt[index])) != 0 ? 0 : 1)];
                break;
            case AnalysisCellSource::EraDate: cell.text = dateOf(dateAt[index], lastDates[index]); break;
            case AnalysisCellSource::CaseNumber: {
                // -2 marks a record without a case code. Such records do not share a text, since
                // equal codes prove nothing there; each builds its own.
                const qint64 caseCode = statement.isNull(caseCodeAt) ? -2 : statement.integer(caseCodeAt);
                if (caseCode != lastCase || caseCode == -2) {
                    const qint64 year = statement.integer(caseNumberAt[1]);
                    // Year 1 is written 元: 令和, 1, ケ and 12 give 令和元年ケ12, while year 3 gives
                    // 令和3年ケ12.
                    lastCaseNumber = addText(statement.text(caseNumberAt[0]) +
                                             (year == 1 ? QStringLiteral("元") : QString::number(year)) + QStringLiteral("年") +
                                             statement.text(caseNumberAt[2]) + statement.text(caseNumberAt[3]));
                    lastCase = caseCode;
                }
                cell.text = lastCaseNumber;
                break;
            }
            case AnalysisCellSource::Jump:
            case AnalysisCellSource::Mark: break;
            }
            table.cells.push_back(cell);
        }
        ++table.rows;
    }
    if (!statement.isValid() || statement.failed()) {
        // The list stays as it was: nothing half-filled.
        if (error) *error = db.takeError(statement);
        return false;
    }
    // Cells, texts and row count are replaced together, as the indexes in the cells fit only their
    // own pool.
    table_ = std::move(table);
    return true;
}

// Drops the rows only; the databases stay open for another Fill.
void AnalysisListModel::Clear() { table_ = Table(); }

// Has to agree with what Fill stored, or a text index would be read as a number. Jump and Mark
// count as numbers, and all their cells are 0. The column must lie between 1 and ColumnCount,
// which is not checked here.
bool AnalysisListModel::isText(int col) const {
    const AnalysisListColumn &column = definition_.columns[size_t(col - 1)];
    switch (column.source) {
    case AnalysisCellSource::Column:
    case AnalysisCellSource::Lookup: return column.kind == AnalysisCellKind::Text;
    case AnalysisCellSource::CaseNumber:
    case AnalysisCellSource::EraDate:
    case AnalysisCellSource::Presence:
    case AnalysisCellSource::Flag: return true;
    default: return false;
    }
}

QVariant AnalysisListModel::Value(int row, int col) const {
    // Rows count from 0 and columns from 1. A place outside the grid gives an invalid value, which
    // Text turns into an empty text.
    if (row < 0 || row >= RowCount() || col < 1 || col > ColumnCount()) return QVariant();
    const AnalysisCellSource source = definition_.columns[size_t(col - 1)].source;
    if (source == AnalysisCellSource::Jump || source == AnalysisCellSource::Mark) return QVariant();
    if (isText(col)) return table_.texts[size_t(cell(row, col).text)];
    return cell(row, col).number;
}

// With one decimal, 1234567.5 becomes "1,234,567.5" with the separator and "1234567.5" without.
// Both locales are fixed, so the system's settings do not change the output.
QString AnalysisListModel::FormatNumber(double value, int decimals, bool separator) {
    static const QLocale grouped(QLocale::English, QLocale::UnitedStates);
    static const QLocale plain = [] {
        QLocale locale = QLocale::c();
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale;
    }();
    return (separator ? grouped : plain).toString(value, 'f', decimals);
}

QString AnalysisListModel::Text(int row, int col) const {
    const QVariant value = Value(row, col);
    if (!value.isValid()) return QString();
    const AnalysisListColumn &column = definition_.columns[size_t(col - 1)];
    if (column.kind == AnalysisCellKind::Number) return FormatNumber(value.toDouble(), column.decimals, column.separator);
    return value.toString();
}

void AnalysisListModel::Sort(const std::vector<SortKey> &keys) {
    const size_t rows = size_t(RowCount());
    // Each key as one number per row, texts by their rank among the texts of the column, so that
    // the sort itself compares numbers only.
    struct Key {
        bool descending = false;
        std::vector<double> values;
    };
    std::vector<Key> sortKeys;
    for (const SortKey &key : keys) {
        // A column outside the grid is skipped and the remaining keys still apply.
        if (key.column < 1 || key.column > ColumnCount()) continue;
        Key made{key.descending, std::vector<double>(rows)};
        if (isText(key.column)) {
            std::vector<qint64> used;
            // Collects each pool text the column uses once, so that only those are sorted and not
            // one per row.
            std::vector<char> seen(table_.texts.size(), 0);
            for (size_t row = 0; row < rows; ++row) {
                const qint64 text = cell(int(row), key.column).text;
                if (!seen[size_t(text)]) {
                    seen[size_t(text)] = 1;
                    used.push_back(text);
                }
            }
            std::sort(used.begin(), used.end(),
                      [this](qint64 a, qint64 b) { return QString::compare(table_.texts[size_t(a)], table_.texts[size_t(b)]) < 0; });
            std::vector<double> rank(table_.texts.size(), 0);
            double current = 0;
            for (size_t index = 0; index < used.size(); ++index) {
                // Equal texts at different indexes must share a rank, or they would look different
                // and the next key would not decide. Sorted texts A, A, B get the ranks 0, 0 and
                // 1.
                if (index > 0 && table_.texts[size_t(used[index])] != table_.texts[size_t(used[index - 1])]) ++current;
                rank[size_t(used[index])] = current;
            }
            for (size_t row = 0; row < rows; ++row) made.values[row] = rank[size_t(cell(int(row), key.column).text)];
        } else {
            for (size_t row = 0; row < rows; ++row) made.values[row] = cell(int(row), key.column).number;
        }
        sortKeys.push_back(std::move(made));
    }
    if (sortKeys.empty()) return;
    std::vector<int> order(rows);
    for (size_t row = 0; row < rows; ++row) order[row] = int(row);
    // The first key that differs decides. Rows equal in all keys keep their present order, for
    // descending keys too.
    std::stable_sort(order.begin(), order.end(), [&sortKeys](int a, int b) {
        for (const Key &key : sortKeys) {
            const double left = key.values[size_t(a)], right = key.values[size_t(b)];
            if (left != right) return key.descending ? left > right : left < right;
        }
        return false;
    });
    std::vector<Cell> sorted;
    sorted.reserve(table_.cells.size());
    const size_t width = size_t(ColumnCount());
    // Whole rows are copied in the new order: with 5 columns, row 2 starts at cell 10.
    for (int row : order) {
        const auto first = table_.cells.begin() + std::ptrdiff_t(size_t(row) * width);
        sorted.insert(sorted.end(), first, first + std::ptrdiff_t(width));
    }
    table_.cells = std::move(sorted);
}

// Takes the rows in their current order, so a sorted list is written sorted. Without rows the
// header line is still written.
bool AnalysisListModel::Csv(QByteArray *bytes, QString *refused) const {
    QStringList lines;
    QStringList header;
    for (const AnalysisListColumn &column : definition_.columns)
        if (column.shownInPrint()) header.append(AnalysisCsv::Quoted(column.header));
    lines.append(header.join(u','));
    for (int row = 0; row < RowCount(); ++row) {
        QStringList cells;
        for (int col = 1; col <= ColumnCount(); ++col) {
            const AnalysisListColumn &column = definition_.columns[size_t(col - 1)];
            if (!column.shownInPrint()) continue;
            // Numbers go out unquoted, so the separator is switched off whatever the column says:
            // the comma in "1,234" would start a new field.
            cells.append(column.kind == AnalysisCellKind::Number ? FormatNumber(Value(row, col).toDouble(), column.decimals, false)
                                                                 : AnalysisCsv::Quoted(Text(row, col)));
        }
        lines.append(cells.join(u','));
    }
    return AnalysisCsv::Encode(lines, bytes, refused);
}

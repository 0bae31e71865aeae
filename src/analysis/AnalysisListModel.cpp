#include "analysis/AnalysisListModel.h"

#include "analysis/AnalysisConditionClause.h"
#include "cases/CaseCondition.h"
#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "foundation/Cp932.h"
#include "masters/EraTable.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace {

const QString kCaseCode = QStringLiteral("T_BUKKEN.F_LINK_CODE");
const QString kCaseNumber = QStringLiteral("T_JIKEN.F_JIKEN_NO");

QStringList CaseNumberColumns() {
    return {QStringLiteral("T_JIKEN.F_JIKEN_NENGO"), QStringLiteral("T_JIKEN.F_JIKEN_NEN"), QStringLiteral("T_JIKEN.F_JIKEN_KIGO"),
            kCaseNumber};
}
QStringList AppraisalDateColumns() {
    return {QStringLiteral("T_BAIKYAKU.F_HYOKA_NENGO"), QStringLiteral("T_BAIKYAKU.F_HYOKA_NEN"),
            QStringLiteral("T_BAIKYAKU.F_HYOKA_TUKI"), QStringLiteral("T_BAIKYAKU.F_HYOKA_HI")};
}
QStringList SaleDateColumns() {
    return {QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_NENGO"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_NEN"),
            QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_TUKI"), QStringLiteral("T_BAIKYAKU.F_BAIKYAKU_HI")};
}

// A number cell: NULL or an empty text gives 0; a text is read without its separators.
double NumberOf(const QVariant &value) {
    if (value.isNull()) return 0;
    if (value.typeId() == QMetaType::QString) return value.toString().remove(u',').trimmed().toDouble();
    return value.toDouble();
}

}  // namespace

// The statement of a fill: the columns it selects, each once, and where each stands.
struct AnalysisListModel::Query {
    QStringList columns;
    QHash<QString, int> positions;

    void need(const QString &column) {
        if (positions.contains(column)) return;
        positions.insert(column, int(columns.size()));
        columns.append(column);
    }
    void need(const QStringList &list) {
        for (const QString &column : list) need(column);
    }
    int at(const QString &column) const { return positions.value(column, -1); }
};

AnalysisListModel::AnalysisListModel(const AnalysisScreenDefinition &definition) : definition_(definition) {}

AnalysisListModel::~AnalysisListModel() { Close(); }

bool AnalysisListModel::Open(const QString &folder, ErrorInfo *error) {
    Close();
    folder_ = folder;
    OpenDatabaseByKind(masterDb_, folder, DatabaseKind::kMaster, false);
    if (!OpenDatabaseByKind(caseDb_, folder, DatabaseKind::kCase, false)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(folder)};
        return false;
    }
    return true;
}

void AnalysisListModel::Close() {
    CloseDatabase(caseDb_, true);
    CloseDatabase(masterDb_, true);
}

SqlCondition AnalysisListModel::Condition(const AnalysisConditions &conditions) const {
    return BuildConditionClause(conditions, definition_.selectionRows, masterDb_ ? &eras_ : nullptr);
}

bool AnalysisListModel::Fill(const AnalysisConditions &conditions, ErrorInfo *error) {
    if (!caseDb_) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("データベースが開かれていません。")};
        return false;
    }
    SqliteDatabase &db = *caseDb_;
    eras_ = masterDb_ ? LoadEraRows(*masterDb_) : QList<EraRow>();
    const SqlCondition condition = Condition(conditions);

    // Maps read once per fill: no query per row.
    std::vector<QHash<qint64, QVariant>> lookups(definition_.lookups.size());
    for (size_t index = 0; index < definition_.lookups.size(); ++index) {
        SqliteStatement read = db.prepare(definition_.lookups[index].sql);
        while (read.step()) lookups[index].insert(read.integer(0), read.value(1));
        if (!read.isValid() || read.failed()) {
            if (error) *error = db.takeError(read);
            return false;
        }
    }

    Query query;
    query.need({kCaseCode, QStringLiteral("T_BUKKEN.F_CODE"), QStringLiteral("T_BUKKEN.F_BUKKEN_TYPE"), kCaseNumber});
    for (const AnalysisListColumn &column : definition_.columns) {
        switch (column.source) {
        case AnalysisCellSource::Column:
        case AnalysisCellSource::Lookup: query.need(column.column); break;
        case AnalysisCellSource::CaseNumber: query.need(CaseNumberColumns()); break;
        case AnalysisCellSource::AppraisalDate: query.need(AppraisalDateColumns()); break;
        case AnalysisCellSource::SaleDate: query.need(SaleDateColumns()); break;
        case AnalysisCellSource::Jump:
        case AnalysisCellSource::Mark: break;
        }
    }
    QStringList kinds;
    for (int kind : definition_.kinds) kinds.append(QString::number(kind));
    QString sql = QStringLiteral("SELECT %1 FROM T_BUKKEN LEFT JOIN T_JIKEN ON T_BUKKEN.F_LINK_CODE=T_JIKEN.F_CODE "
                                 "LEFT JOIN T_BAIKYAKU ON T_BUKKEN.F_GROUP_CODE=T_BAIKYAKU.F_CODE "
                                 "WHERE T_BUKKEN.F_BUKKEN_TYPE IN (%2)")
                      .arg(query.columns.join(QStringLiteral(", ")), kinds.join(u','));
    if (!condition.isEmpty()) sql += QStringLiteral(" AND (%1)").arg(condition.text);
    sql += QStringLiteral(" ORDER BY T_JIKEN.F_SAIBAN, T_JIKEN.F_SIBU, T_JIKEN.F_JIKEN_YYYY, T_JIKEN.F_JIKEN_KIGO, "
                          "T_JIKEN.F_JIKEN_NO, T_BAIKYAKU.F_GROUP, T_BUKKEN.F_SORT_NO, T_BUKKEN.F_BUKKEN_NO, "
                          "T_BUKKEN.F_EDA_NO, T_BUKKEN.F_ROW");
    SqliteStatement statement = db.prepare(sql);
    for (const QVariant &value : condition.values) statement.bind(value);

    const QString &numberFrom = conditions.caseFrom.number;
    const QString &numberTo = conditions.caseTo.number;
    auto dateOf = [&](const QStringList &columns) {
        return EraToWesternDate(&eras_, statement.text(query.at(columns[0])), int(statement.integer(query.at(columns[1]))),
                                int(statement.integer(query.at(columns[2]))), int(statement.integer(query.at(columns[3]))));
    };
    std::vector<AnalysisListRow> rows;
    while (statement.step()) {
        if (!IsInNumberRange(numberFrom, numberTo, statement.text(query.at(kCaseNumber)))) continue;
        AnalysisListRow row;
        row.cells.reserve(definition_.columns.size());
        for (const AnalysisListColumn &column : definition_.columns) {
            switch (column.source) {
            case AnalysisCellSource::Column: {
                const QVariant value = statement.value(query.at(column.column));
                row.cells.emplace_back(column.kind == AnalysisCellKind::Number ? QVariant(NumberOf(value)) : QVariant(value.toString()));
                break;
            }
            case AnalysisCellSource::Lookup: {
                const qint64 key = qint64(NumberOf(statement.value(query.at(column.column))));
                row.cells.emplace_back(NumberOf(lookups[size_t(column.lookup)].value(key)));
                break;
            }
            case AnalysisCellSource::CaseNumber: {
                const QStringList parts = CaseNumberColumns();
                const qint64 year = statement.integer(query.at(parts[1]));
                row.cells.emplace_back(statement.text(query.at(parts[0])) +
                                       (year == 1 ? QStringLiteral("元") : QString::number(year)) + QStringLiteral("年") +
                                       statement.text(query.at(parts[2])) + statement.text(query.at(parts[3])));
                break;
            }
            case AnalysisCellSource::AppraisalDate: row.cells.emplace_back(dateOf(AppraisalDateColumns())); break;
            case AnalysisCellSource::SaleDate: row.cells.emplace_back(dateOf(SaleDateColumns())); break;
            case AnalysisCellSource::Jump:
            case AnalysisCellSource::Mark: row.cells.emplace_back(); break;
            }
        }
        rows.push_back(std::move(row));
    }
    if (!statement.isValid() || statement.failed()) {
        // The list stays as it was: nothing half-filled.
        if (error) *error = db.takeError(statement);
        return false;
    }
    rows_ = std::move(rows);
    return true;
}

QVariant AnalysisListModel::Value(int row, int col) const {
    if (row < 0 || row >= RowCount() || col < 1 || col > ColumnCount()) return QVariant();
    return rows_[size_t(row)].cells[size_t(col - 1)];
}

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
    std::vector<SortKey> valid;
    for (const SortKey &key : keys)
        if (key.column >= 1 && key.column <= ColumnCount()) valid.push_back(key);
    if (valid.empty()) return;
    std::stable_sort(rows_.begin(), rows_.end(), [&valid](const AnalysisListRow &a, const AnalysisListRow &b) {
        for (const SortKey &key : valid) {
            const QVariant &left = a.cells[size_t(key.column - 1)];
            const QVariant &right = b.cells[size_t(key.column - 1)];
            int order = 0;
            if (left.typeId() == QMetaType::Double && right.typeId() == QMetaType::Double) {
                const double l = left.toDouble(), r = right.toDouble();
                order = l < r ? -1 : (r < l ? 1 : 0);
            } else {
                order = QString::compare(left.toString(), right.toString());
            }
            if (order != 0) return key.descending ? order > 0 : order < 0;
        }
        return false;
    });
}

bool AnalysisListModel::Csv(QByteArray *bytes, QString *refused) const {
    QStringList lines;
    auto quoted = [](QString text) {
        // A line break inside a cell must not split the record.
        text.remove(u'\r').remove(u'\n');
        return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
    };
    QStringList header;
    for (const AnalysisListColumn &column : definition_.columns)
        if (column.shownInPrint()) header.append(quoted(column.header));
    lines.append(header.join(u','));
    for (int row = 0; row < RowCount(); ++row) {
        QStringList cells;
        for (int col = 1; col <= ColumnCount(); ++col) {
            const AnalysisListColumn &column = definition_.columns[size_t(col - 1)];
            if (!column.shownInPrint()) continue;
            cells.append(column.kind == AnalysisCellKind::Number ? FormatNumber(Value(row, col).toDouble(), column.decimals, false)
                                                                 : quoted(Text(row, col)));
        }
        lines.append(cells.join(u','));
    }
    const Cp932::Encoded encoded = Cp932::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    if (!encoded.ok) {
        if (refused) *refused = encoded.refusedCharacter;
        return false;
    }
    *bytes = encoded.bytes;
    return true;
}

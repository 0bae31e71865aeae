/*
 * Turns the rows of an analysis list into chart points, thins those points for drawing and puts
 * the list's conditions into one line of text. PlotPoints first resolves column headers to column
 * numbers, then reads each row through ValueOf, where an empty optional means that the row gives
 * no value. ThinForDrawing works on any set of points and needs only the drawn area and a grid
 * size. DescribeConditions is independent of both and builds its text from the conditions and the
 * captions of the selection rows. The functions keep no state between calls.
 */
#include "analysis/AnalysisChartData.h"

#include "analysis/AnalysisListModel.h"

#include <QDate>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace AnalysisChartData {

namespace {

// Columns are numbered from 1, so 0 is free to mean that no column has this header. The first
// match wins when a header occurs twice.
int ColumnOf(const AnalysisScreenDefinition &definition, const QString &header) {
    for (size_t index = 0; index < definition.columns.size(); ++index)
        if (definition.columns[index].header == header) return int(index + 1);
    return 0;
}

// A chart value with its columns found in the list.
struct ResolvedValue {
    // The numbers are those of ColumnOf, with 0 for a header that was not found. Only YearsBetween
    // uses until.
    AnalysisChartValue::Kind kind;
    int column = 0;
    int until = 0;
};

std::optional<double> ValueOf(const AnalysisListModel &list, int row, const ResolvedValue &value) {
    const int col = value.column;
    if (col == 0) return std::nullopt;
    switch (value.kind) {
    case AnalysisChartValue::Kind::Number: {
        // A cell that does not convert to a number also reads as 0, and is left out of the chart
        // with the real zeros.
        const double number = list.Value(row, col).toDouble();
        if (number == 0) return std::nullopt;
        return number;
    }
    case AnalysisChartValue::Kind::YearOfDate: return YearOfDate(list.Value(row, col).toString());
    case AnalysisChartValue::Kind::YearsBetween: {
        const int until = value.until;
        const std::optional<double> from = YearOfDate(list.Value(row, col).toString());
        const std::optional<double> to = until != 0 ? YearOfDate(list.Value(row, until).toString()) : std::nullopt;
        // Both dates are needed and must not run backwards. Equal dates give 0, which is kept as a
        // value here, unlike a 0 in a Number column. From 2001/01/01 to 2011/01/01 gives 10.
        if (!from || !to || *to < *from) return std::nullopt;
        return *to - *from;
    }
    }
    return std::nullopt;
}

// Without an era or a year there is no date and the text is empty. The month and the day are
// optional and are left out when 0, so year 3 with month 5 and no day ends in "3年5月".
QString EraDateText(const AnalysisEraDate &date) {
    if (date.era.isEmpty() || date.year == 0) return QString();
    QString text = date.era + QString::number(date.year) + QStringLiteral("年");
    if (date.month != 0) text += QString::number(date.month) + QStringLiteral("月");
    if (date.day != 0) text += QString::number(date.day) + QStringLiteral("日");
    return text;
}

// An open end stays blank beside the "～", so a range with only a start reads "2～". With both ends
// empty the result is empty, which lets the caller drop the condition.
QString Range(const QString &from, const QString &to) {
    if (from.isEmpty() && to.isEmpty()) return QString();
    return from + QStringLiteral("～") + to;
}

}  // namespace

std::optional<double> YearOfDate(const QString &date) {
    const QDate parsed = QDate::fromString(date, QStringLiteral("yyyy/MM/dd"));
    if (!parsed.isValid()) return std::nullopt;
    // January 1 counts as day 0, so it falls exactly on the year. 2020/07/02 is day 184 of 366,
    // which gives 2020 + 183/366 = 2020.5. Dividing by the year's own length keeps the fraction
    // below 1 in leap years too.
    return parsed.year() + double(parsed.dayOfYear() - 1) / parsed.daysInYear();
}

std::vector<AnalysisChartPoints> PlotPoints(const AnalysisListModel &list, const AnalysisChartPlot &plot) {
    std::vector<AnalysisChartPoints> all;
    const AnalysisScreenDefinition &definition = list.Definition();
    // Columns found once, not per row.
    auto resolved = [&definition](const AnalysisChartValue &value) {
        return ResolvedValue{value.kind, ColumnOf(definition, value.column), ColumnOf(definition, value.until)};
    };
    const ResolvedValue x = resolved(plot.x);
    std::vector<ResolvedValue> ys;
    for (const AnalysisChartSeries &series : plot.series) {
        // The result and ys grow together, so one index serves both. A series without points still
        // gets its entry.
        all.push_back({series.name, {}});
        ys.push_back(resolved(series.y));
    }
    for (int row = 0; row < list.RowCount(); ++row) {
        const std::optional<double> xValue = ValueOf(list, row, x);
        // A row without an x value is left out of every series, while a missing y leaves it out of
        // that series only.
        if (!xValue) continue;
        for (size_t index = 0; index < ys.size(); ++index)
            if (const std::optional<double> y = ValueOf(list, row, ys[index])) all[index].points.emplace_back(*xValue, *y);
    }
    return all;
}

std::vector<QPointF> ThinForDrawing(const std::vector<QPointF> &points, double left, double right, double bottom, double top,
                                    int columns, int rows) {
    // With no cells or an area without extent there is nothing to divide by, so the points come
    // back unthinned. The negated comparisons also catch NaN limits.
    if (columns <= 0 || rows <= 0 || !(right > left) || !(top > bottom)) return points;
    QSet<qint64> taken;
    std::vector<QPointF> kept;
    for (const QPointF &point : points) {
        // With left 0, right 100 and 10 columns, x = 35 falls in column 3. x = 100 would give 10
        // and is clamped to 9, and points outside the area are counted in the cells at its edge.
        const qint64 column = std::clamp<qint64>(qint64((point.x() - left) / (right - left) * columns), 0, columns - 1);
        const qint64 row = std::clamp<qint64>(qint64((point.y() - bottom) / (top - bottom) * rows), 0, rows - 1);
        // Row and column make one number that is unique to the cell, because column stays below
        // columns: row 2, column 3 of 10 columns gives 23.
        if (!taken.contains(row * columns + column)) {
            taken.insert(row * columns + column);
            kept.push_back(point);
        }
    }
    return kept;
}

QString DescribeConditions(const AnalysisConditions &conditions, const std::vector<AnalysisSelectionRow> &rows) {
    QStringList parts;
    // A condition with empty text is dropped here, so the callers below can pass every condition
    // without checking it. Captions are taken as UTF-8, which is why the row captions are
    // converted before the call.
    auto add = [&parts](const char *caption, const QString &text) {
        if (!text.isEmpty()) parts.append(QString::fromUtf8(caption) + QStringLiteral("：") + text);
    };
    add("本庁／支部", conditions.branch);
    add("評価日", Range(EraDateText(conditions.appraisalFrom), EraDateText(conditions.appraisalTo)));
    add("売却日", Range(EraDateText(conditions.saleFrom), EraDateText(conditions.saleTo)));
    // A count of 0 means that this end is open, so it is passed as an empty string rather than as
    // "0".
    if (conditions.saleCountFrom != 0 || conditions.saleCountTo != 0)
        add("売却回数", Range(conditions.saleCountFrom != 0 ? QString::number(conditions.saleCountFrom) : QString(),
                             conditions.saleCountTo != 0 ? QString::number(conditions.saleCountTo) : QString()));
    add("売却区分", conditions.saleCategory);
    add("開札期日", EraDateText(conditions.opening));
    // Selections belong to rows by position, and the loop stops at the shorter of the two. A
    // checked selection with empty values still adds nothing.
    for (size_t index = 0; index < rows.size() && index < conditions.selections.size(); ++index)
        if (conditions.selections[index].checked) add(rows[index].caption.toUtf8().constData(), conditions.selections[index].values);
    return parts.isEmpty() ? QStringLiteral("条件なし") : parts.join(QStringLiteral("、"));
}

}  // namespace AnalysisChartData

/*
 * Runs one analysis list from the command line: the words after the screen name are read into
 * conditions, sort keys and cross-table choices through a map from option names to small parsers.
 * Only then is the database folder opened, so a mistyped command ends with code 2 before any data
 * is touched. On a cross-table screen the table is built first, and either is written itself or
 * gives the condition of one cell that narrows the list. The list is then filled, sorted and
 * written as CSV or tab-separated lines; a failure in these later stages gives code 1.
 */
#include "analysis/AnalysisListCommand.h"

#include "analysis/AnalysisListModel.h"
#include "analysis/CrossTableAnalysisModel.h"
#include "foundation/DurableFiles.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"

#include <QDir>
#include <QRegularExpression>
#include <QSaveFile>

#include <functional>
#include <map>

namespace {

// "令和3/4/1": the era name, then year, month and day (missing numbers 0).
bool ParseEraDate(const QString &text, AnalysisEraDate *date) {
    // The era name is the shortest run of non-digits, so spaces before the year stay out of it.
    // "令和3" matches with the last two groups empty, and toInt turns those into 0, the value for a
    // part not entered. Month and day are not checked against the calendar here.
    static const QRegularExpression pattern(QStringLiteral("^(\\D+?)\\s*(\\d+)(?:[/.](\\d+))?(?:[/.](\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return false;
    *date = {match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt()};
    return true;
}

// "10000000,10000000,20000000,...": the six amounts of the bands, each within what the band grid
// takes (an empty one 0).
bool ParseBands(const QString &text, std::array<double, AmountBands::kCount> *amounts) {
    const QStringList given = text.split(u',');
    // Empty parts are kept by the split, so an amount left out still needs its comma:
    // "10000000,,,,," has six parts and passes, "10000000" has one and does not.
    if (given.size() != AmountBands::kCount) return false;
    for (int band = 0; band < AmountBands::kCount; ++band) {
        if (given.at(band).trimmed().isEmpty()) {
            (*amounts)[size_t(band)] = 0;
            continue;
        }
        bool ok = false;
        const qlonglong amount = given.at(band).trimmed().toLongLong(&ok);
        // The largest amount is twelve digits, which a double holds exactly. Amounts before a
        // refused one are already stored by then; the caller gives up on false, so they are not
        // used.
        if (!ok || amount < 0 || amount > 999999999999LL) return false;
        (*amounts)[size_t(band)] = double(amount);
    }
    return true;
}

// Replaces the file only once every byte is written.
bool WriteCsv(const QString &path, const QByteArray &bytes, QTextStream &err) {
    QSaveFile file(path);
    // The tests run in this order because the commit must come last: a failed open or a short
    // write returns before it, and QSaveFile then drops its temporary file and leaves an existing
    // file at the path as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !DurableFiles::Commit(file)) {
        err << "cannot write " << path << ": " << file.errorString() << Qt::endl;
        return false;
    }
    return true;
}

// The cross table as its grid shows it: CSV into the file, else tab-separated lines.
int WriteTable(const CrossTableAnalysisModel &table, const QString &csvPath, QTextStream &out, QTextStream &err) {
    if (csvPath.isEmpty()) {
        for (int row = 0; row < table.GridRowCount(); ++row) {
            QStringList cells;
            // Grid columns count from 0 here, title cells included, while the list's columns count
            // from 1.
            for (int col = 0; col < table.GridColumnCount(); ++col) cells.append(table.GridText(row, col));
            out << cells.join(u'\t') << '\n';
        }
        out.flush();
        return 0;
    }
    QByteArray bytes;
    QString refused;
    if (!table.Csv(&bytes, &refused)) {
        err << "「" << refused << "」は CSV ファイルに書き込めません。" << Qt::endl;
        return 1;
    }
    if (!WriteCsv(csvPath, bytes, err)) return 1;
    out << table.GridRowCount() << " table rows written to " << csvPath << Qt::endl;
    return 0;
}

int Run(const QStringList &words, QTextStream &out, QTextStream &err) {
    const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(words.value(0));
    if (!definition) {
        err << "unknown list: " << words.value(0) << " (lists: " << AnalysisScreenNames().join(u' ') << ')' << Qt::endl;
        return 2;
    }
    AnalysisConditions conditions;
    // One entry per selection row, in the screen's order: --select writes to the entry by the
    // row's index, so the sizes must agree before the options are read.
    conditions.selections.resize(definition->selectionRows.size());
    QString folder = DataFolders::FolderPath(1);
    QString csvPath;
    std::vector<AnalysisListModel::SortKey> sortKeys;
    const bool crossTable = definition->crossTable != AnalysisCrossTable::None;
    // The model needs a kind even on a screen without a cross table; Occurrence only fills the
    // place there, as the table is built and written only when crossTable is set.
    CrossTableAnalysisModel table(crossTable ? definition->crossTable : AnalysisCrossTable::Occurrence);
    // The items the condition page starts with.
    CrossTableAnalysisModel::Choice choice{table.ItemCaptions().value(0), table.ItemCaptions().value(1)};
    QString rowChoice = CrossTableAnalysisModel::kAll, columnChoice = CrossTableAnalysisModel::kAll;
    bool wholeTable = false;

    // These helpers make a parser that keeps a pointer to a local of Run, so the map must not
    // outlive this call. A parser returns false to refuse its value.
    auto text = [](QString *target) { return [target](const QString &value) { *target = value; return true; }; };
    auto number = [](int *target) {
        return [target](const QString &value) {
            bool ok = false;
            *target = value.toInt(&ok);
            return ok;
        };
    };
    auto date = [](AnalysisEraDate *target) { return [target](const QString &value) { return ParseEraDate(value, target); }; };
    // Only era and year are kept: "令和3/4/1" is accepted and gives 令和 and 3.
    auto caseYear = [](AnalysisCaseNumber *target) {
        return [target](const QString &value) {
            AnalysisEraDate parsed;
            if (!ParseEraDate(value, &parsed)) return false;
            target->era = parsed.era;
            target->year = parsed.year;
            return true;
        };
    };
    std::map<QString, std::function<bool(const QString &)>> options = {
        {QStringLiteral("--folder"), [&](const QString &value) { folder = DataFolders::FromArgument(value); return true; }},
        {QStringLiteral("--csv"), text(&csvPath)},
        {QStringLiteral("--branch"), text(&conditions.branch)},
        {QStringLiteral("--person"), text(&conditions.person)},
        {QStringLiteral("--case-year-from"), caseYear(&conditions.caseFrom)},
        {QStringLiteral("--case-year-to"), caseYear(&conditions.caseTo)},
        {QStringLiteral("--symbol-from"), text(&conditions.caseFrom.symbol)},
        {QStringLiteral("--symbol-to"), text(&conditions.caseTo.symbol)},
        {QStringLiteral("--number-from"), text(&conditions.caseFrom.number)},
        {QStringLiteral("--number-to"), text(&conditions.caseTo.number)},
        {QStringLiteral("--appraisal-from"), date(&conditions.appraisalFrom)},
        {QStringLiteral("--appraisal-to"), date(&conditions.appraisalTo)},
        {QStringLiteral("--sale-count-from"), number(&conditions.saleCountFrom)},
        {QStringLiteral("--sale-count-to"), number(&conditions.saleCountTo)},
        {QStringLiteral("--sale-from"), date(&conditions.saleFrom)},
        {QStringLiteral("--sale-to"), date(&conditions.saleTo)},
        {QStringLiteral("--sale-category"), text(&conditions.saleCategory)},
        {QStringLiteral("--opening"), date(&conditions.opening)},
        {QStringLiteral("--select"),
         [&](const QString &value) {
             // Split at the first "=" only: "市区町村=新宿区,港区" checks the row 市区町村 with the values
             // "新宿区,港区", and a further "=" stays in the values. A second --select for the same row
             // replaces the first.
             const QString caption = value.section(u'=', 0, 0);
             for (size_t row = 0; row < definition->selectionRows.size(); ++row) {
                 if (definition->selectionRows[row].caption != caption) continue;
                 conditions.selections[row] = {true, value.section(u'=', 1)};
                 return value.contains(u'=');
             }
             return false;
         }},
        {QStringLiteral("--sort"),
         [&](const QString &value) {
             // Keys are taken in priority order: "3:desc,5" sorts by column 3 downwards, then by
             // column 5 upwards. A repeated --sort adds its keys after the earlier ones.
             for (const QString &key : value.split(u',')) {
                 bool ok = false;
                 const int column = key.section(u':', 0, 0).toInt(&ok);
                 const QString order = key.section(u':', 1);
                 // Only the columns the sort dialog offers; a column or order mistyped would
                 // otherwise give a list in another order than asked, without a word.
                 if (!ok || column < 1 || column > int(definition->columns.size()) ||
                     !definition->columns[size_t(column - 1)].shownInPrint() || (!order.isEmpty() && order != QLatin1String("desc")))
                     return false;
                 sortKeys.push_back({column, order == QLatin1String("desc")});
             }
             return true;
         }},
    };
    // Added only for cross-table screens, so that on the others these options are refused as
    // unknown instead of being ignored.
    if (crossTable) {
        options[QStringLiteral("--row-item")] = text(&choice.rowItem);
        if (definition->crossTable == AnalysisCrossTable::Occurrence) options[QStringLiteral("--column-item")] = text(&choice.columnItem);
        else options[QStringLiteral("--bands")] = [&](const QString &value) { return ParseBands(value, &choice.bandAmounts); };
        options[QStringLiteral("--row")] = text(&rowChoice);
        options[QStringLiteral("--column")] = text(&columnChoice);
    }
    // Words go in pairs of option and value, starting after the screen name.
    for (int index = 1; index < words.size(); index += 2) {
        if (crossTable && words.at(index) == QLatin1String("--table")) {
            wholeTable = true;
            // The loop's step of 2 then moves on by one word in all.
            --index;  // a switch without a value
            continue;
        }
        const auto option = options.find(words.at(index));
        // The length test must stand before the parser call, which reads the next word.
        if (option == options.end() || index + 1 >= words.size() || !option->second(words.at(index + 1))) {
            err << "cannot use: " << words.at(index) << ' ' << words.value(index + 1) << Qt::endl;
            return 2;
        }
    }

    AnalysisListModel model(*definition);
    ErrorInfo error;
    if (!model.Open(folder, &error)) {
        err << error.description << Qt::endl;
        return 1;
    }
    // Stays empty on a screen without a cross table, so the fill is then narrowed by the
    // conditions alone.
    SqlCondition narrowing;
    if (crossTable) {
        QString warning;
        // As the list page: a title its drop-down does not offer leaves it without a choice.
        if (!table.Build(model, conditions, choice, &warning, &error) ||
            (!wholeTable && !table.ListCondition(table.RowChoices().contains(rowChoice) ? rowChoice : QString(),
                                                 table.ColumnChoices().contains(columnChoice) ? columnChoice : QString(),
                                                 &narrowing, &warning))) {
            // A warning, the text meant for the user, goes before the error's description, which
            // is printed when no warning was set.
            err << (warning.isEmpty() ? error.description : warning) << Qt::endl;
            return 1;
        }
        if (wholeTable) return WriteTable(table, csvPath, out, err);
    }
    // The cell's condition is added to the page's conditions, so the list keeps to the same
    // selection the table was counted from.
    if (!model.Fill(conditions, narrowing, &error)) {
        err << error.description << Qt::endl;
        return 1;
    }
    model.Sort(sortKeys);
    if (csvPath.isEmpty()) {
        for (int row = 0; row < model.RowCount(); ++row) {
            QStringList cells;
            for (int col = 1; col <= model.ColumnCount(); ++col)
                if (definition->columns[size_t(col - 1)].shownInPrint()) cells.append(model.Text(row, col));
            out << cells.join(u'\t') << '\n';
        }
        out.flush();
        return 0;
    }
    QByteArray bytes;
    QString refused;
    if (!model.Csv(&bytes, &refused)) {
        err << "「" << refused << "」は CSV ファイルに書き込めません。" << Qt::endl;
        return 1;
    }
    if (!WriteCsv(csvPath, bytes, err)) return 1;
    out << model.RowCount() << " rows written to " << csvPath << Qt::endl;
    return 0;
}

}  // namespace

CliCommand AnalysisListCommand() {
    return {QStringLiteral("list SCREEN [--folder N|PATH] [conditions...] [--sort COL[:desc],...] [--csv FILE]\n"
                           "    frmS20, frmS30: [--row-item CAPTION] [--column-item CAPTION] [--bands A,B,C,D,E,F] [--table]\n"
                           "    [--row TITLE] [--column TITLE]"),
            Run};
}

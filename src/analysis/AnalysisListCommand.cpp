#include "analysis/AnalysisListCommand.h"

#include "analysis/AnalysisListModel.h"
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
    static const QRegularExpression pattern(QStringLiteral("^(\\D+?)\\s*(\\d+)(?:[/.](\\d+))?(?:[/.](\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return false;
    *date = {match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt()};
    return true;
}

QString ResolveFolder(const QString &given) {
    bool isNumber = false;
    const int number = given.toInt(&isNumber);
    if (isNumber) return DataFolders::FolderPath(number);
    return AddPathSeparator(QDir(given).absolutePath());
}

int Run(const QStringList &words, QTextStream &out, QTextStream &err) {
    const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(words.value(0));
    if (!definition) {
        err << "unknown list: " << words.value(0) << " (lists: " << AnalysisScreenNames().join(u' ') << ')' << Qt::endl;
        return 2;
    }
    AnalysisConditions conditions;
    conditions.selections.resize(definition->selectionRows.size());
    QString folder = DataFolders::FolderPath(1);
    QString csvPath;
    std::vector<AnalysisListModel::SortKey> sortKeys;

    auto text = [](QString *target) { return [target](const QString &value) { *target = value; return true; }; };
    auto number = [](int *target) {
        return [target](const QString &value) {
            bool ok = false;
            *target = value.toInt(&ok);
            return ok;
        };
    };
    auto date = [](AnalysisEraDate *target) { return [target](const QString &value) { return ParseEraDate(value, target); }; };
    auto caseYear = [](AnalysisCaseNumber *target) {
        return [target](const QString &value) {
            AnalysisEraDate parsed;
            if (!ParseEraDate(value, &parsed)) return false;
            target->era = parsed.era;
            target->year = parsed.year;
            return true;
        };
    };
    const std::map<QString, std::function<bool(const QString &)>> options = {
        {QStringLiteral("--folder"), [&](const QString &value) { folder = ResolveFolder(value); return true; }},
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
             for (const QString &key : value.split(u',')) {
                 bool ok = false;
                 const int column = key.section(u':', 0, 0).toInt(&ok);
                 if (!ok) return false;
                 sortKeys.push_back({column, key.section(u':', 1) == QLatin1String("desc")});
             }
             return true;
         }},
    };
    for (int index = 1; index < words.size(); index += 2) {
        const auto option = options.find(words.at(index));
        if (option == options.end() || index + 1 >= words.size() || !option->second(words.at(index + 1))) {
            err << "cannot use: " << words.at(index) << ' ' << words.value(index + 1) << Qt::endl;
            return 2;
        }
    }

    AnalysisListModel model(*definition);
    ErrorInfo error;
    if (!model.Open(folder, &error) || !model.Fill(conditions, &error)) {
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
    QSaveFile file(csvPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        err << "cannot write " << csvPath << ": " << file.errorString() << Qt::endl;
        return 1;
    }
    out << model.RowCount() << " rows written to " << csvPath << Qt::endl;
    return 0;
}

}  // namespace

CliCommand AnalysisListCommand() {
    return {QStringLiteral("list SCREEN [--folder N|PATH] [conditions...] [--sort COL[:desc],...] [--csv FILE]"), Run};
}

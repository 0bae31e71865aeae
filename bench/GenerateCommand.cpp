/*
 * Parses the words of the generate command, prepares the target folder, runs GenerateCases on it,
 * then writes the title and prints the row counts. A numeric folder word goes through DataFolders,
 * any other word is taken as a path. The title is written only after the rows are in, and
 * GenerateCommand hands the whole to the command line as a CliCommand.
 */
#include "GenerateCommand.h"

#include "DataGenerator.h"

#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"

#include <QDir>
#include <QElapsedTimer>

namespace {

// A kind without a caption falls back to its number, so kind 7 would print as "7-7" in the
// summary.
QString kindCaption(int kind) {
    switch (kind) {
    case 2: return QStringLiteral("土地");
    case 3: return QStringLiteral("建物");
    case 4: return QStringLiteral("附属");
    case 5: return QStringLiteral("ﾏﾝｼｮﾝ");
    case 6: return QStringLiteral("収益");
    case 9: return QStringLiteral("標準画地");
    case 10: return QStringLiteral("件外敷地");
    case 12: return QStringLiteral("ﾏﾝｼｮﾝ敷地符号");
    case 14: return QStringLiteral("供用");
    default: return QString::number(kind);
    }
}

// Returns 2 for unusable arguments, before any folder is touched, 1 when a later step fails and 0
// on success.
int generate(const QStringList &words, QTextStream &out, QTextStream &err) {
    QString folderWord, title;
    GeneratorSettings settings;
    for (qsizetype i = 0; i < words.size(); ++i) {
        QString word = words.at(i), value;
        const qsizetype equals = word.indexOf(u'=');
        // Splits at the first equals sign only, so "--title=a=b" gives the title "a=b".
        if (word.startsWith(QLatin1String("--")) && equals > 0) {
            value = word.mid(equals + 1);
            word = word.left(equals);
        } else if (word.startsWith(QLatin1String("--")) && i + 1 < words.size()) {
            // Takes the next word as the value and steps past it, so it is not read as the folder;
            // a last option without a value keeps an empty one.
            value = words.at(++i);
        }
        bool ok = true;
        if (word == QLatin1String("--cases")) settings.cases = value.toInt(&ok);
        else if (word == QLatin1String("--seed")) settings.seed = value.toULongLong(&ok);
        else if (word == QLatin1String("--title")) title = value;
        else if (!word.startsWith(QLatin1String("--")) && folderWord.isEmpty()) folderWord = word;
        else ok = false;
        if (!ok || (word == QLatin1String("--cases") && (settings.cases < 1 || settings.cases > 1000000))) {
            err << "generate: cannot use " << words.at(i) << Qt::endl;
            return 2;
        }
    }
    if (folderWord.isEmpty()) {
        err << "usage: quorvel-cli generate FOLDER [--cases N] [--seed S] [--title TEXT]" << Qt::endl;
        return 2;
    }

    bool isNumber = false;
    // "12" selects data folder 12, while "./12" fails the conversion and stays a path.
    const int number = folderWord.toInt(&isNumber);
    QString folder;
    if (isNumber) {
        QString error;
        if (!DataFolders::Create(number, &error)) {
            err << error << Qt::endl;
            return 1;
        }
        folder = DataFolders::FolderPath(number);
    } else {
        folder = AddPathSeparator(QDir(folderWord).absolutePath());
        if (!CreateFolderPath(folder)) {
            err << "cannot create " << folder << Qt::endl;
            return 1;
        }
    }

    QElapsedTimer timer;
    timer.start();
    GeneratedCounts counts;
    QString error;
    if (!GenerateCases(folder, settings, &counts, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    // Read before the title is written, so the time covers GenerateCases alone.
    const double seconds = timer.elapsed() / 1000.0;
    if (title.isEmpty()) title = QStringLiteral("生成データ %1件").arg(settings.cases);
    // Folder number 0 stands for a folder given by path.
    if (!WriteGeneratedTitle(folder, isNumber ? number : 0, title, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    out << "generated " << settings.cases << " cases (seed " << settings.seed << ") into " << folder << " in "
        << QString::number(seconds, 'f', 1) << " s" << Qt::endl;
    for (const auto &[table, rows] : counts.rowsByTable) out << "  " << table << ' ' << rows << Qt::endl;
    out << "  properties by kind:";
    for (const auto &[kind, rows] : counts.propertiesByKind) out << ' ' << kind << '-' << kindCaption(kind) << ' ' << rows;
    out << Qt::endl << "  sale results:";
    for (const auto &[result, groups] : counts.groupsBySaleResult) out << ' ' << result << ' ' << groups;
    out << Qt::endl;
    return 0;
}

}  // namespace

CliCommand GenerateCommand() {
    return {QStringLiteral("generate FOLDER [--cases N] [--seed S] [--title TEXT]  fill an empty data folder with generated cases"),
            generate};
}

/*
 * Turns the option words of a command line into the case filter of the property search. Parse
 * finds each option in a table of setters that write straight into fields_, and also notes era
 * years and dates in eraOptions_. Filter then checks the noted eras against the era master and
 * builds the condition from fields_. It therefore has to follow a Parse that returned true: after
 * a refusal, the fields set by the earlier pairs keep their values.
 */
#include "exchange/ExchangeCommandOptions.h"

#include "data/MduDBCom.h"
#include "foundation/PathRoutines.h"
#include "maintenance/DataFolders.h"
#include "masters/EraTable.h"

#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

// Holds Japanese text as plain bytes, so whoever shows it has to read it as UTF-8, as
// UsageWithConditions does.
const char *const ExchangeCommandOptions::kUsage =
    "[--court TEXT] [--branch TEXT] [--case-year-from ERA_YEAR] [--case-year-to ERA_YEAR] [--symbol-from TEXT] [--symbol-to TEXT]\n"
    "    [--number-from NO] [--number-to NO] [--sale-category TEXT[,TEXT,TEXT]] [--sale-count-from N] [--sale-count-to N]\n"
    "    [--sale-from DATE] [--sale-to DATE] [--price-from YEN] [--price-to YEN] [--prefecture NAME] [--municipality NAME]\n"
    "    [--location TEXT] [--person TEXT] [--kind TEXT] [--type TEXT] [--land-category TEXT] [--income 有|無]\n"
    "    [--appraisal-from DATE] [--appraisal-to DATE]   (ERA_YEAR 令和3, DATE 令和3/4/1, month and day optional)";

namespace {

// "令和3/4/1": the era name, then year, month and day (missing numbers 0); the year is required.
bool ParseEraDate(const QString &text, EraDateBound *date) {
    // The name is the shortest run of non-digits before the year, so spaces between the two are
    // left out of it. 令和3/4 is captured as 令和, 3, 4 and an empty day, which toInt turns into 0.
    static const QRegularExpression pattern(QStringLiteral("^(\\D+?)\\s*(\\d+)(?:[/.](\\d+))?(?:[/.](\\d+))?$"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return false;
    *date = {match.captured(1), match.captured(2).toInt(), match.captured(3).toInt(), match.captured(4).toInt()};
    // Month and day may be 0, meaning not given, but the year must be at least 1. Each part is
    // tested by itself against its upper bound. *date has been written by now even if the answer
    // is false.
    return date->nen > 0 && date->tuki <= 12 && date->hi <= 31;
}

}  // namespace

bool ExchangeCommandOptions::Parse(const QStringList &words, QString *refused) {
    // This and the next helpers each return a setter bound to the address of one field. The table
    // below can then treat options of different types alike: a function that takes the value and
    // says whether it is usable.
    auto text = [](QString *target) {
        return [target](const QString &value) {
            *target = value;
            return true;
        };
    };
    auto count = [](qint64 *target) {
        return [target](const QString &value) {
            bool ok = false;
            *target = value.toLongLong(&ok);
            // ok is false for an empty value or one like 3.5, so only whole numbers from 0 up are
            // accepted.
            return ok && *target >= 0;
        };
    };
    // Amounts in yen, thousands separators allowed as the dialog's fields allow them.
    auto amount = [](double *target) {
        return [target](const QString &value) {
            bool ok = false;
            *target = QString(value).remove(u',').toDouble(&ok);
            return ok && std::isfinite(*target) && *target >= 0;
        };
    };
    auto date = [this](const QString &option, EraDateBound *target) {
        return [this, option, target](const QString &value) {
            if (!ParseEraDate(value, target)) return false;
            // Kept together with the option's name so that Filter can say which option is at fault
            // when the era turns out to be unknown. Parsing itself does not read the master.
            eraOptions_.emplace_back(option, value);
            return true;
        };
    };
    auto caseYear = [this](const QString &option, QString *era, int *year) {
        return [this, option, era, year](const QString &value) {
            EraDateBound parsed;
            // A case year has no month: 令和3 is taken, 令和3/4 is refused. Parsing into a local value
            // leaves the two fields untouched until the text is accepted.
            if (!ParseEraDate(value, &parsed) || parsed.tuki != 0) return false;
            *era = parsed.nengo;
            *year = parsed.nen;
            eraOptions_.emplace_back(option, value);
            return true;
        };
    };
    // Built anew on each call, because the setters hold addresses inside this very object; a
    // static table would keep pointing at the first one.
    const std::map<QString, std::function<bool(const QString &)>> options = {
        {QStringLiteral("--court"), text(&fields_.saiban)},
        {QStringLiteral("--branch"), text(&fields_.sibu)},
        {QStringLiteral("--case-year-from"), caseYear(QStringLiteral("--case-year-from"), &fields_.jikenNengoFrom, &fields_.jikenNenFrom)},
        {QStringLiteral("--case-year-to"), caseYear(QStringLiteral("--case-year-to"), &fields_.jikenNengoTo, &fields_.jikenNenTo)},
        {QStringLiteral("--symbol-from"), text(&fields_.jikenKigoFrom)},
        {QStringLiteral("--symbol-to"), text(&fields_.jikenKigoTo)},
        {QStringLiteral("--number-from"), text(&fields_.jikenNoFrom)},
        {QStringLiteral("--number-to"), text(&fields_.jikenNoTo)},
        {QStringLiteral("--sale-category"),
         [this](const QString &value) {
             const QStringList categories = value.split(u',');
             // More categories than the array has places refuse the whole value instead of
             // dropping the surplus. With fewer, the remaining places keep what they held, and an
             // empty part between two commas sets its place to an empty text.
             if (categories.size() > int(fields_.baikyakuKbn.size())) return false;
             for (qsizetype index = 0; index < categories.size(); ++index) fields_.baikyakuKbn[size_t(index)] = categories.at(index);
             return true;
         }},
        {QStringLiteral("--sale-count-from"), count(&fields_.kaisuFrom)},
        {QStringLiteral("--sale-count-to"), count(&fields_.kaisuTo)},
        {QStringLiteral("--sale-from"), date(QStringLiteral("--sale-from"), &fields_.baikyakuFrom)},
        {QStringLiteral("--sale-to"), date(QStringLiteral("--sale-to"), &fields_.baikyakuTo)},
        {QStringLiteral("--price-from"), amount(&fields_.kakakuFrom)},
        {QStringLiteral("--price-to"), amount(&fields_.kakakuTo)},
        {QStringLiteral("--prefecture"), text(&fields_.ken)},
        {QStringLiteral("--municipality"), text(&fields_.siku)},
        {QStringLiteral("--location"), text(&fields_.oaza)},
        {QStringLiteral("--person"), text(&fields_.tantoName)},
        {QStringLiteral("--kind"), text(&fields_.bknShurui)},
        {QStringLiteral("--type"), text(&fields_.bknRuikei)},
        {QStringLiteral("--land-category"), text(&fields_.totiShubetu)},
        // Any other text would add no condition at all: refused rather than ignored.
        {QStringLiteral("--income"),
         [this](const QString &value) {
             static const QStringList spellings = {QStringLiteral("有"), QStringLiteral("有り"), QStringLiteral("あり"),
                                                   QStringLiteral("無"), QStringLiteral("無し"), QStringLiteral("なし")};
             fields_.shuekiUmu = value;
             return spellings.contains(value);
         }},
        {QStringLiteral("--appraisal-from"), date(QStringLiteral("--appraisal-from"), &fields_.hyokaFrom)},
        {QStringLiteral("--appraisal-to"), date(QStringLiteral("--appraisal-to"), &fields_.hyokaTo)},
    };
    // Words are taken two at a time, so the word after an option is its value even if it begins
    // with dashes.
    for (qsizetype index = 0; index < words.size(); index += 2) {
        const auto option = options.find(words.at(index));
        // The order of the tests matters: the setter is only called once the option is known and a
        // value follows it. In the message, value() gives an empty text past the end, and trimming
        // then leaves just the option.
        if (option == options.end() || index + 1 >= words.size() || !option->second(words.at(index + 1))) {
            *refused = (words.at(index) + u' ' + words.value(index + 1)).trimmed();
            return false;
        }
    }
    return true;
}

bool ExchangeCommandOptions::Filter(ExchangeCaseFilter *filter, QString *refused) const {
    QList<EraRow> eras;
    // Without era options the master database is not opened at all. If it cannot be opened, eras
    // stays empty and the first era option is refused by the other Filter.
    if (!eraOptions_.empty()) {
        DatabasePtr masters;
        // The master database lives in the master folder whatever folder is named.
        if (OpenDatabaseByKind(masters, DatabaseKind::kMaster, DatabaseKind::kMaster, false)) eras = LoadEraRows(*masters);
        CloseDatabase(masters, false);
    }
    return Filter(eras, filter, refused);
}

bool ExchangeCommandOptions::Filter(const QList<EraRow> &eras, ExchangeCaseFilter *filter, QString *refused) const {
    for (const auto &[option, value] : eraOptions_) {
        EraDateBound parsed;
        // Parse has already accepted this text, so the result needs no test; it is split again
        // only to get the era name.
        ParseEraDate(value, &parsed);
        // The name must equal a master row's name exactly: 令和3/4/1 is looked up as 令和.
        if (std::none_of(eras.cbegin(), eras.cend(), [&parsed](const EraRow &era) { return era.name == parsed.nengo; })) {
            *refused = option + u' ' + value;
            return false;
        }
    }
    filter->condition = BuildPropertySearchCondition(fields_, &eras);
    // The number range is handed on as typed, for ExchangeCaseList::List to apply to the rows
    // after the query.
    filter->numberFrom = fields_.jikenNoFrom;
    filter->numberTo = fields_.jikenNoTo;
    return true;
}


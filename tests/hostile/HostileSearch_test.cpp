#include "HostileFolder.h"

#include "analysis/AnalysisConditionClause.h"
#include "analysis/AnalysisListCommand.h"
#include "analysis/AnalysisListModel.h"
#include "analysis/AnalysisScreenDefinition.h"
#include "analysis/PropertyPickerModel.h"
#include "analysis/PropertySearchCondition.h"
#include "cases/CaseCondition.h"
#include "cases/CaseListModel.h"
#include "exchange/ExchangeCaseList.h"
#include "exchange/ExchangeCommandOptions.h"

#include <QTextStream>

#include <functional>

namespace {

class HostileSearch : public HostileFolder {
protected:
    void SetUp() override {
        HostileFolder::SetUp();
        seedUniverse();
        before = everything();
    }
    void TearDown() override {
        EXPECT_EQ(everything(), before) << "a search changed the case database";
        EXPECT_EQ(count(QStringLiteral("sqlite_master"), QStringLiteral("name='T_JIKEN'")), 1);
        HostileFolder::TearDown();
    }

    // The codes of column 3 of a list filled by conditions.
    static QSet<qint32> FilledCodes(AnalysisListModel &list, const AnalysisConditions &conditions) {
        ErrorInfo error;
        EXPECT_TRUE(list.Fill(conditions, &error)) << error.description.toStdString();
        QSet<qint32> found;
        for (int row = 0; row < list.RowCount(); ++row) found.insert(list.Value(row, 3).toInt());
        return found;
    }
    // "quorvel-cli list SCREEN ARGS" on folder 1 of the application folder: its lines, the
    // application folder's one first, one per listed row.
    void ExpectListLines(const QString &screen, const QStringList &arguments, qsizetype rows) {
        QString out, err;
        QTextStream outStream(&out), errStream(&err);
        const int code = RunQuorvelCli(QStringList{QStringLiteral("quorvel-cli"), QStringLiteral("--app-folder"), app.path(),
                                                   QStringLiteral("list"), screen} + arguments,
                                       outStream, errStream, {{QStringLiteral("list"), AnalysisListCommand()}});
        outStream.flush();
        ASSERT_EQ(code, 0) << err.toStdString();
        EXPECT_EQ(out.count(u'\n'), rows + 1) << out.left(2000).toStdString();
    }

    QList<QStringList> before;
};

// Every contains-field of the case list's condition panel finds the cases holding the text as
// typed and no other: wildcards, escapes and quotes are text.
TEST_F(HostileSearch, CaseListFindsExactlyTheCasesHoldingTheText) {
    const struct {
        const char *field;
        QString CaseSearchFields::*member;
    } fields[] = {{"court", &CaseSearchFields::saiban},
                  {"branch", &CaseSearchFields::sibu},
                  {"symbol", &CaseSearchFields::kigo},
                  {"number", &CaseSearchFields::no}};
    CaseListModel model;
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        const QSet<qint32> expected = codesWhere([&](const QString &text) { return ContainsAsSearched(text, input.text); });
        for (const auto &field : fields) {
            SCOPED_TRACE(field.field);
            CaseSearchFields search;
            search.*field.member = input.text;
            CaseListQuery query;
            query.condition = BuildCaseCondition(search, nullptr);
            ErrorInfo error;
            ASSERT_TRUE(model.Fill(*db, query, &error)) << error.description.toStdString();
            QSet<qint32> found;
            for (const CaseListRow &row : model.Rows()) found.insert(row.code);
            EXPECT_EQ(Shown(found), Shown(expected));
        }
    }
}

// The property search's panels, as the search dialog and the exchange commands use them:
// contains-fields and whole-text fields over the case joined to its sale groups and lands.
TEST_F(HostileSearch, PropertySearchFindsExactlyTheCasesHoldingTheText) {
    using Match = std::function<bool(const QString &stored, const QString &typed)>;
    const Match contains = [](const QString &stored, const QString &typed) { return ContainsAsSearched(stored, typed); };
    const Match whole = [](const QString &stored, const QString &typed) { return stored == typed; };
    // Each field as the search dialog fills it and, where the exchange commands offer it, as
    // their option gives it.
    const struct {
        const char *field;
        std::function<void(PropertySearchFields &, const QString &)> set;
        Match match;
        const char *option;
    } fields[] = {
        {"court", [](PropertySearchFields &f, const QString &t) { f.saiban = t; }, contains, "--court"},
        {"branch", [](PropertySearchFields &f, const QString &t) { f.sibu = t; }, contains, "--branch"},
        {"location", [](PropertySearchFields &f, const QString &t) { f.oaza = t; }, contains, "--location"},
        {"prefecture", [](PropertySearchFields &f, const QString &t) { f.ken = t; }, whole, "--prefecture"},
        {"municipality", [](PropertySearchFields &f, const QString &t) { f.siku = t; }, whole, "--municipality"},
        {"person in charge", [](PropertySearchFields &f, const QString &t) { f.tantoName = t; }, whole, "--person"},
        {"kind", [](PropertySearchFields &f, const QString &t) { f.bknShurui = t; }, whole, "--kind"},
        {"sale category", [](PropertySearchFields &f, const QString &t) { f.baikyakuKbn[1] = t; }, whole, nullptr},
    };
    auto listed = [&](const SqlCondition &condition) {
        ExchangeCaseFilter filter;
        filter.condition = condition;
        std::vector<CaseListRow> cases;
        ErrorInfo error;
        EXPECT_TRUE(ExchangeCaseList::List(*db, filter, &cases, &error)) << error.description.toStdString();
        QSet<qint32> found;
        for (const CaseListRow &row : cases) found.insert(row.code);
        return found;
    };
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        for (const auto &field : fields) {
            SCOPED_TRACE(field.field);
            PropertySearchFields search;
            field.set(search, input.text);
            const QSet<qint32> expected = codesWhere([&](const QString &text) { return field.match(text, input.text); });
            EXPECT_EQ(Shown(listed(BuildPropertySearchCondition(search, nullptr))), Shown(expected));
            if (!field.option) continue;
            ExchangeCommandOptions options;
            QString refused;
            ASSERT_TRUE(options.Parse({QString::fromLatin1(field.option), input.text}, &refused)) << refused.toStdString();
            ExchangeCaseFilter filter;
            ASSERT_TRUE(options.Filter({}, &filter, &refused)) << refused.toStdString();
            EXPECT_EQ(Shown(listed(filter.condition)), Shown(expected)) << "through " << field.option;
        }
    }
}

// The analysis conditions compare whole texts: branch, sale category and the person in charge
// of the management list, and the selection grid of the standard-lot list, through the list
// models and through "quorvel-cli list".
TEST_F(HostileSearch, AnalysisConditionsMatchTheWholeTextOnly) {
    const AnalysisScreenDefinition *definition = FindAnalysisScreenDefinition(QStringLiteral("frmS10"));
    ASSERT_TRUE(definition);
    AnalysisListModel model(*definition);
    ASSERT_TRUE(model.Open(folder));
    const struct {
        const char *field;
        QString AnalysisConditions::*member;
        const char *option;
    } fields[] = {{"person in charge", &AnalysisConditions::person, "--person"},
                  {"branch", &AnalysisConditions::branch, "--branch"},
                  {"sale category", &AnalysisConditions::saleCategory, "--sale-category"}};
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        QSet<qint32> expected;
        for (qint32 code : codesWhere([&](const QString &text) { return text == input.text; })) expected.insert(1000 + code);
        for (const auto &field : fields) {
            SCOPED_TRACE(field.field);
            AnalysisConditions conditions;
            conditions.*field.member = input.text;
            EXPECT_EQ(Shown(FilledCodes(model, conditions)), Shown(expected));

            // A command line cannot carry a NUL, and a line break would split a tab-separated line.
            if (input.text.contains(QChar(0)) || input.breaksLines) continue;
            // One line per sale group.
            ExpectListLines(QStringLiteral("frmS10"),
                            {QStringLiteral("--folder"), QStringLiteral("1"), QString::fromLatin1(field.option), input.text},
                            expected.size());
        }
    }

    // The selection grid's rows hold picked master values joined by ","; a municipality's value
    // "13-東京都" stands for the part after its first "-". Each value matches whole.
    const AnalysisScreenDefinition *lots = FindAnalysisScreenDefinition(QStringLiteral("frmB10"));
    ASSERT_TRUE(lots);
    AnalysisListModel lotList(*lots);
    ASSERT_TRUE(lotList.Open(folder));
    const struct {
        const char *row;
        int index;
        bool municipality;
    } rows[] = {{"branch", 0, false}, {"municipality", 1, true}, {"person in charge", 2, false}};
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        for (const auto &row : rows) {
            SCOPED_TRACE(row.row);
            ASSERT_EQ(lots->selectionRows.at(size_t(row.index)).caption,
                      QStringList({QStringLiteral("本庁・支部"), QStringLiteral("市区町村"), QStringLiteral("担当者")}).at(row.index));
            AnalysisConditions conditions;
            conditions.selections.resize(lots->selectionRows.size());
            conditions.selections[size_t(row.index)] = {true, input.text};
            QStringList values = input.text.split(u',', Qt::SkipEmptyParts);
            if (row.municipality) TrimCodePrefixes(values);
            QSet<qint32> expected;
            for (qint32 code : codesWhere([&](const QString &text) { return values.contains(text); })) expected.insert(2000 + code);
            EXPECT_EQ(Shown(FilledCodes(lotList, conditions)), Shown(expected));

            // "--select CAPTION=VALUES": the values are everything after the first "=".
            if (input.text.contains(QChar(0)) || input.breaksLines) continue;
            const QString caption = lots->selectionRows.at(size_t(row.index)).caption;
            ExpectListLines(QStringLiteral("frmB10"), {QStringLiteral("--select"), caption + u'=' + input.text}, expected.size());
        }
    }
}

// The property picker's ticked codes arrive as text: nothing but a listed code ticks an entry.
TEST_F(HostileSearch, PropertyPickerTicksOnlyListedCodes) {
    PropertyPickerModel picker;
    for (const HostileText &input : HostileTexts()) {
        SCOPED_TRACE(input.name);
        for (const QString &codes : {input.text, QStringLiteral("2001,") + input.text, input.text + QStringLiteral(",2001")}) {
            ErrorInfo error;
            ASSERT_TRUE(picker.Load(db.get(), 1, 2, 0, codes, &error)) << error.description.toStdString();
            ASSERT_EQ(picker.Entries().size(), 1u);
            EXPECT_EQ(picker.Entries().front().ticked, codes.split(u',').contains(QStringLiteral("2001")));
            EXPECT_EQ(picker.DefaultCodes(), codes);
        }
    }
}

}  // namespace

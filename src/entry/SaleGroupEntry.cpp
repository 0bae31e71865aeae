/*
 * Builds the definition of an entry screen on T_BAIKYAKU: its pages, its fields with their columns
 * and masters, its navigation and two hooks. The definition is plain data; the hooks work later on
 * a screen's model. PresetFromTitle, set as afterClear, copies place columns from the model's
 * title record. ApplyToCase, set as afterSave, carries the valuation date to the case record and
 * the person in charge to the rows with the same link code. The date field and the save hook share
 * kHyokaDate, so both work on the same columns.
 */
#include "cases/CaseRoutines.h"
#include "data/SqliteDatabase.h"
#include "data/TableClasses.h"
#include "entry/EntryScreenModel.h"
#include "entry/EntryScreenDefinition.h"

namespace {

// The first four columns are the parts that ApplyToCase compares and copies one by one. The last,
// the western date, is written from the model's WesternDate instead.
const EraDateColumns kHyokaDate{QStringLiteral("F_HYOKA_NENGO"), QStringLiteral("F_HYOKA_NEN"), QStringLiteral("F_HYOKA_TUKI"),
                                QStringLiteral("F_HYOKA_HI"), QStringLiteral("F_HYOKA_YYYYMMDD")};

// A new sale group starts with the office's prefecture and municipality.
void PresetFromTitle(EntryScreenModel &model) {
    // Code and name are separate columns, so each is copied. The prefecture's name is F_KEN_NAME
    // in the title but F_KEN here, while F_SIKU has the same name in both.
    const ClsTTitle &title = model.Title();
    model.SetValue(QStringLiteral("F_KEN_CODE"), title.Number(QStringLiteral("F_KEN_CODE")));
    model.SetValue(QStringLiteral("F_KEN"), title.Text(QStringLiteral("F_KEN_NAME")));
    model.SetValue(QStringLiteral("F_SIKU_CODE"), title.Number(QStringLiteral("F_SIKU_CODE")));
    model.SetValue(QStringLiteral("F_SIKU"), title.Text(QStringLiteral("F_SIKU")));
}

// Copies the connection's last error, if the caller wants it, and returns false so that a caller
// can leave with one return statement. A failed exec doesn't come through here: its error is taken
// from the statement.
bool Failed(SqliteDatabase &db, ErrorInfo *error) {
    if (error) *error = LastDatabaseError(db);
    return false;
}

// The valuation date of the case follows the sale group's when the user agrees, and the person in
// charge applies to every sale group of the case.
bool ApplyToCase(EntryScreenModel &model, ErrorInfo *error) {
    SqliteDatabase &db = *model.CaseDatabase();
    ClsTJiken jiken;
    jiken.SetCode(model.CaseCode());
    // A false result means either that the case has no row or that reading failed; lastError in
    // the else branch tells them apart. Without a row the date step is skipped and the person in
    // charge is still written.
    if (jiken.ReadPrimary(db)) {
        // One differing part is enough: the same era, year and month with day 1 against day 2
        // already leads to the question. The western date isn't compared, because the model works
        // it out from the date columns.
        const bool differs = model.Text(kHyokaDate.era) != jiken.Text(kHyokaDate.era) ||
                             model.Number(kHyokaDate.year) != jiken.Number(kHyokaDate.year) ||
                             model.Number(kHyokaDate.month) != jiken.Number(kHyokaDate.month) ||
                             model.Number(kHyokaDate.day) != jiken.Number(kHyokaDate.day);
        // The question comes up only when the dates differ. A "no" leaves the case's row unwritten
        // and is not an error: the function goes on to the person in charge.
        if (differs &&
            model.Ask(QStringLiteral("事件の評価日と違います。事件の評価日を入力した評価日に更新しますか？"))) {
            for (const QString &column : {kHyokaDate.era, kHyokaDate.year, kHyokaDate.month, kHyokaDate.day})
                jiken.SetCOLDATA(column, model.Value(column));
            // Set after the four parts and before the update, so that era date and western date
            // reach the row together.
            jiken.SetCOLDATA(kHyokaDate.western, model.WesternDate(kHyokaDate));
            if (!jiken.UpdatePrimary(db)) return Failed(db, error);
        }
    } else if (db.lastError().isError()) {
        return Failed(db, error);
    }
    // The condition is the link code, not the key of one row, so a single statement reaches all
    // sale groups of the case. Binding follows the question marks: the name first, then the case
    // code. An empty name is written as well.
    SqliteStatement update = db.prepare(QStringLiteral("UPDATE T_BAIKYAKU SET F_TANTO_NAME=? WHERE F_LINK_CODE=?"));
    if (!update.isValid()) return Failed(db, error);
    update.bind(model.Text(QStringLiteral("F_TANTO_NAME"))).bind(model.CaseCode());
    if (update.exec()) return true;
    if (error) *error = db.takeError(update);
    return false;
}

}  // namespace

EntryScreenDefinition SaleGroupEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH10");
    definition.caption = QStringLiteral("物件データの入力 > 売却グループのデータ入力");
    definition.heading = QStringLiteral("売却ｸﾞﾙｰﾌﾟ");
    definition.navIndex = 0;
    definition.family = EntryFamily::SaleGroup;
    definition.table = QStringLiteral("T_BAIKYAKU");
    definition.hintSubject = QStringLiteral("売却グループ");
    definition.leftPaneTwips = 3800;
    definition.pages = {{QStringLiteral("1 概要")}, {QStringLiteral("2 交通条件")}, {QStringLiteral("3 特記事項")}};
    definition.AddEraDate(1, 0, QStringLiteral("評価日："), kHyokaDate);
    definition.headingDate = 0;
    // Appended at the end, so what was added before stays in front. The first two numbers are the
    // page, counted from 1, and the row on it; a code and its name share a row, as (1, 2) does.
    // KeepPreset stands on exactly the four columns that PresetFromTitle fills, so a further
    // preset column has to be added in both places.
    definition.fields.insert(definition.fields.end(), {
        Hint(1, 1, QStringLiteral("所在：")),
        Number(1, 2, QStringLiteral("都道府県："), QStringLiteral("F_KEN_CODE")).Master(QStringLiteral("県ｺｰﾄﾞ"))
            .Names(QStringLiteral("F_KEN")).Format(QStringLiteral("#")).Width(4).KeepPreset(),
        Text(1, 2, QString(), QStringLiteral("F_KEN")).Width(10).KeepPreset(),
        Number(1, 3, QStringLiteral("市区町村："), QStringLiteral("F_SIKU_CODE")).Master(QStringLiteral("市区町村"))
            .Names(QStringLiteral("F_SIKU")).DividedBy(QStringLiteral("F_KEN_CODE")).Format(QStringLiteral("#")).Width(7).KeepPreset(),
        Text(1, 3, QString(), QStringLiteral("F_SIKU")).Width(14).KeepPreset(),
        Hint(1, 3, QStringLiteral("都道府県・市区町村を必ず入力してください。")),
        Text(1, 4, QStringLiteral("字："), QStringLiteral("F_OAZA")).Width(12),
        Hint(1, 4, QStringLiteral("市区町村名を抹消し、大字及び字名だけにしてください。")),
        Hint(1, 5, QStringLiteral("（「大字」の文字は入力しない。「字」の文字は入力する）")),
        Text(1, 6, QStringLiteral("地番："), QStringLiteral("F_TIBAN")).Width(12),
        Hint(1, 6, QStringLiteral("建物のみの場合にも地番を入力してください")),
        Hint(1, 7, QStringLiteral("複数物件の場合は代表地番を入力")),
        Text(1, 8, QStringLiteral("物件の種類："), QStringLiteral("F_BKN_SHURUI")).Master(QStringLiteral("物件の種類")),
        Text(1, 9, QStringLiteral("物件の類型等："), QStringLiteral("F_BKN_RUIKEI")).Master(QStringLiteral("物件の類型等")),
        Text(1, 10, QStringLiteral("土地の種別等："), QStringLiteral("F_TOTI_SHUBETU")).Master(QStringLiteral("土地の種別等")),
        Number(1, 11, QStringLiteral("評価額："), QStringLiteral("F_IKKATU_KAKAKU")).Unit(QStringLiteral("円")).Width(14),
        Hint(1, 11, QStringLiteral("（評価書での一括価格）")),
        YesNo(1, 12, QStringLiteral("収益還元法適用の有無："), QStringLiteral("F_SHUEKI_COUNT")),

        Text(2, 0, QStringLiteral("鉄道路線名："), QStringLiteral("F_KANSEN")).Master(QStringLiteral("鉄道路線名")),
        Text(2, 1, QStringLiteral("最寄り駅名："), QStringLiteral("F_EKI_NAME")).Master(QStringLiteral("最寄り駅名"))
            .Unit(QStringLiteral("駅")),
        Number(2, 2, QStringLiteral("直線距離："), QStringLiteral("F_EKI_KYORI")).Unit(QStringLiteral("ｍ")).Width(8),
        Text(2, 3, QStringLiteral("駅からの方位："), QStringLiteral("F_EKI_HOUI")).Master(QStringLiteral("方位")).Width(5),
        Text(2, 4, QStringLiteral("地域："), QStringLiteral("F_TIIKI")).Master(QStringLiteral("地域")),
        Hint(2, 4, QStringLiteral("（分譲地や別荘地などに名称がある場合に入力）")),

        Text(3, 0, QStringLiteral("担当者："), QStringLiteral("F_TANTO_NAME")).Master(QStringLiteral("担当者")).Width(12),
        Hint(3, 0, QStringLiteral("（同事件のすべての売却グループに適用）")),
        Notes(3, 1, QStringLiteral("特記事項："), QStringLiteral("F_TOKKI")).Master(QStringLiteral("特記事項文章")),
    });
    // "own" stands at the position given by navIndex, counted from 0, here the first. Moving one
    // means moving the other.
    definition.SetNavigation({"own", "L", "B", "M", "L", "BM", "G", "G", "I"});
    definition.afterClear = PresetFromTitle;
    definition.afterSave = ApplyToCase;
    return definition;
}

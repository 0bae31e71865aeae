/*
 * Builds the definition of an entry screen on T_BAIKYAKU for the outcome of a sale: its kind,
 * date, price, bid figures and three opening dates on page 1, and notes on page 2. It sets no hook
 * for clearing or saving. Fields are added in row order, which is why single fields, dates and a
 * block of fields alternate.
 */
#include "entry/EntryScreenDefinition.h"

EntryScreenDefinition SaleResultEntryDefinition() {
    using namespace EntryFields;
    EntryScreenDefinition definition;
    definition.name = QStringLiteral("frmH20");
    definition.caption = QStringLiteral("物件データの入力 > 売却データの入力");
    definition.heading = QStringLiteral("売却ﾃﾞｰﾀ");
    definition.navIndex = 7;
    definition.family = EntryFamily::SaleGroup;
    definition.table = QStringLiteral("T_BAIKYAKU");
    definition.hintSubject = QStringLiteral("売却グループ");
    definition.leftPaneTwips = 3800;
    definition.pages = {{QStringLiteral("1 売却関係")}, {QStringLiteral("2 特記事項")}};
    definition.fields.push_back(Text(1, 0, QStringLiteral("売却区分："), QStringLiteral("F_BAIKYAKU_KBN")).Master(QStringLiteral("売却区分")));
    definition.AddEraDate(1, 1, QStringLiteral("売却日："),
                    {QStringLiteral("F_BAIKYAKU_NENGO"), QStringLiteral("F_BAIKYAKU_NEN"), QStringLiteral("F_BAIKYAKU_TUKI"),
                     QStringLiteral("F_BAIKYAKU_HI"), QStringLiteral("F_BAIKYAKU_YYYYMMDD")});
    definition.fields.insert(definition.fields.end(), {
        Number(1, 2, QStringLiteral("売却価格："), QStringLiteral("F_BAIKYAKU_KAKAKU")).Unit(QStringLiteral("円")).Width(14),
        Hint(1, 2, QStringLiteral("（一括売却価格・売却許可額）")),
        Number(1, 3, QStringLiteral("売却回数："), QStringLiteral("F_BAIKYAKU_KAISU")).Unit(QStringLiteral("回目で売却")).Width(4),
        Number(1, 4, QStringLiteral("入札本数："), QStringLiteral("F_NYUSATU_SU")).Unit(QStringLiteral("本")).Width(5),
        Number(1, 5, QStringLiteral("乖離率："), QStringLiteral("F_KAIRI_RITU")).Unit(QStringLiteral("％"))
            .Format(QStringLiteral("#,##0.0#")).Width(8),
        Hint(1, 6, QStringLiteral("売却経過：（落札による開札期日）")),
    });
    const char *const captions[] = {"1回目開札期日", "２回目開札期日", "３回目開札期日"};
    // The round counts from 1 because it ends the column names, while the captions count from 0.
    // Round 2 takes captions[1], row 8 and columns such as F_KAISATU_NENGO2. Row 6 holds the hint
    // above the dates, so the rounds fill rows 7 to 9. A further round needs a caption and its
    // five columns.
    for (int round = 1; round <= 3; ++round) {
        const QString n = QString::number(round);
        definition.AddEraDate(1, 6 + round, QString::fromUtf8(captions[round - 1]),
                        {QStringLiteral("F_KAISATU_NENGO") + n, QStringLiteral("F_KAISATU_NEN") + n,
                         QStringLiteral("F_KAISATU_TUKI") + n, QStringLiteral("F_KAISATU_HI") + n,
                         QStringLiteral("F_KAISATU_YYYYMMDD") + n});
    }
    // These notes have their own column, F_TOKKI_2, although their master is the general one for
    // notes sentences.
    definition.fields.push_back(Notes(2, 0, QStringLiteral("特記事項："), QStringLiteral("F_TOKKI_2")).Master(QStringLiteral("特記事項文章")));
    // "own" is at index 7, counted from 0, and so agrees with navIndex.
    definition.SetNavigation({"G", "L", "B", "M", "L", "BM", "G", "own", "I"});
    return definition;
}

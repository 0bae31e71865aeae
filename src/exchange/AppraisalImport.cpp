/*
 * Copies one appraisal report from a source database into the SQLite destination: the case, its
 * sale groups, standard lots, properties with their detail lines, and income rows. ImportReport
 * loads the report first, then runs importRows inside one transaction and commits only when the
 * steps succeeded. The steps must keep their order, because later rows refer to codes given
 * earlier: caseCode_ ties rows to the case, groupCodes_ and propertyOf_ turn source node codes
 * into destination codes, and lotOf finds standard lots by F_OLD_CODE. Sale groups have no step of
 * their own; saleGroup makes one when the first row that needs it arrives.
 */
#include "exchange/AppraisalImport.h"

#include "cases/CaseRoutines.h"
#include "data/DbError.h"
#include "data/SqliteDatabase.h"
#include "exchange/AppraisalTexts.h"
#include "exchange/SourceDatabase.h"
#include "foundation/CrashPoint.h"

#include <algorithm>

namespace {

// Ties a row of a source table to its node. The import steps skip a row whose code finds no node.
const QString kNodeCode = QStringLiteral("F_BUKKEN_CODE");

// The numbers are the source's own and are written unchanged into F_BUKKEN_TYPE, so they must not
// be renumbered.
enum NodeType { kHeader = 0, kGroup = 1, kLand = 2, kBuilding = 3, kAnnex = 4, kUnit = 5, kLandOther = 10, kLandPart = 12 };

bool IsLand(int type) { return type == kLand || type == kLandOther || type == kLandPart; }
// Header and group nodes are not properties, so they can never give a sale group its place.
bool IsProperty(int type) { return IsLand(type) || type == kBuilding || type == kAnnex || type == kUnit; }

// Removes only the pair CR LF; a lone LF stays. No space is put in its place, so "A\r\nB" becomes
// "AB".
QString WithoutLineBreaks(QString text) { return text.remove(QStringLiteral("\r\n")); }

// The columns both sides have, copied as they are (an empty text in a number column is no
// number); the source's old codes mean nothing here.
void CopyColumns(const SourceRow &from, TableClass &to) {
    // Columns of a TableClass count from 1, so the last one is ItemCount() itself.
    for (int column = 1; column <= to.ItemCount(); ++column) {
        const QString name = to.ColName(column);
        // A column the source lacks is passed over, not set to null, so it keeps what the caller's
        // Clear left in it.
        if (!from.Has(name) || name == QLatin1String("F_OLD_CODE")) continue;
        QVariant value = from.Value(name);
        const QString type = to.ColType(column);
        // In a number column "" and "  " both become null, while "0" stays as it is. String and
        // Memo columns keep even blank text.
        if (type != QLatin1String("String") && type != QLatin1String("Memo") && value.typeId() == QMetaType::QString &&
            value.toString().trimmed().isEmpty())
            value = QVariant();
        to.SetCOLDATA(column, value);
    }
}

// What buildings and units have alike: the cost, the rate the appraiser chose, structure, the top
// floor (1 when no floor area says), the rates and prices.
void CopyBuildingFigures(const AppraisalReportRows &rows, const SourceRow &row, qint32 node, ClsTBukken &property) {
    const auto copy = [&](const char *to, const char *from) {
        property.SetCOLDATA(QString::fromLatin1(to), row.Value(QString::fromLatin1(from)));
    };
    copy("F_TATE_SAICHITATU_GENKA", "F_SAICHITATU_GENKA");
    copy("F_YUKA_MEN_CALC", "F_YUKA_MEN_CALC");
    // 1 takes F_TEI_GENKA_RITU and 2 takes F_SONOTA_GENKA_RITU; any other value, 0 included, falls
    // back to F_GENKA_RITU.
    const qint32 rate = row.Long(QStringLiteral("F_SAIYO_GENKA_CHK"));
    copy("F_GENKA_RITU", rate == 1 ? "F_TEI_GENKA_RITU" : rate == 2 ? "F_SONOTA_GENKA_RITU" : "F_GENKA_RITU");
    property.SetCOLDATA(QStringLiteral("F_KOZO"), WithoutLineBreaks(row.Text(QStringLiteral("F_KOZO"))));
    // Only floor rows with F_MEN_KBN 0 count. F_SITA values of 1, 2 and 3 give 3; if all are
    // negative, top stays 0 and 1 is stored.
    double top = 0;
    for (const SourceRow &floor : rows.RowsOf(QStringLiteral("T_YUKAMEN"), node))
        if (floor.Long(QStringLiteral("F_MEN_KBN")) == 0) top = std::max(top, floor.Number(QStringLiteral("F_SITA")));
    property.SetCOLDATA(QStringLiteral("F_KAISO_UE"), top == 0 ? 1.0 : top);
    for (const char *name : {"F_ZANKA_RITU", "F_KAN_GENKA", "F_HYOKAGAKU"}) copy(name, name);
    // The names shift between the two sides: the source's F_SIJO_RITU becomes the second rate
    // here, and F_TATE_SIJO_RITU the first.
    copy("F_SIJO_RITU1", "F_TATE_SIJO_RITU");
    copy("F_SIJO_RITU2", "F_SIJO_RITU");
    copy("F_KISO_KAKAKU", "F_KISO_KAKAKU");
    copy("F_TATE_KISO_KAKAKU", "F_KISO_KAKAKU");
}

}  // namespace

AppraisalImport::AppraisalImport(const SourceDatabase &source, SqliteDatabase &destination, const ClsTTitle &folderTitle,
                                 const QList<EraRow> &eras)
    : source_(source), db_(destination), title_(folderTitle), eras_(eras) {}

// Always returns false, so a step can end with "return failed()". Call it straight after the
// database call that failed, since it takes the database's last error; if that has no number, a
// general write error stands in for it.
bool AppraisalImport::failed() {
    error_ = db_.lastError();
    if (error_.number == 0) error_ = {DbError::kGeneral, QStringLiteral("書き込めませんでした。")};
    return false;
}

// The prefix is completed to four column names: "F_HYOKA_" reads F_HYOKA_NENGO, F_HYOKA_NEN,
// F_HYOKA_TUKI and F_HYOKA_HI.
QString AppraisalImport::westernDate(const SourceRow &row, const QString &prefix) const {
    return EraToWesternDate(&eras_, row.Text(prefix + QStringLiteral("NENGO")), row.Long(prefix + QStringLiteral("NEN")),
                            row.Long(prefix + QStringLiteral("TUKI")), row.Long(prefix + QStringLiteral("HI")));
}

bool AppraisalImport::ImportReport(qint32 report, qint32 *caseCode, ErrorInfo *error) {
    AppraisalReportRows rows;
    // The report is read before the transaction begins, so an unreadable source changes nothing in
    // the destination.
    if (!rows.Load(source_, report, error)) return false;
    // Cleared so that an error left from an earlier report is not reported for this one.
    error_ = ErrorInfo();
    SqliteTransaction transaction(db_);
    qint32 code = 0;
    if (!importRows(rows, &code) || !transaction.commit()) {
        // A commit that fails has not passed through failed(), so error_ may still be empty here
        // and is taken from the database.
        if (error_.number == 0) error_ = db_.lastError();
        if (error) *error = error_;
        return false;
    }
    // Handed out only after the commit, so the caller never gets the code of a case that was not
    // stored.
    if (caseCode) *caseCode = code;
    return true;
}

// The case comes first because every other row carries its code. Standard lots precede lands,
// whose F_HYOJUN_CODE is looked up by lotOf; lands precede buildings and units, whose T_SIKITI
// lines point at lands through propertyOf_.
bool AppraisalImport::importRows(const AppraisalReportRows &rows, qint32 *caseCode) {
    // Both maps are keyed by node codes of one report and would give wrong rows if they were
    // carried over to the next.
    groupCodes_.clear();
    propertyOf_.clear();
    if (!writeCase(rows)) return false;
    CrashPoint("appraisal-import:case-written");
    if (!importStandardLots(rows) || !importLands(rows)) return false;
    CrashPoint("appraisal-import:lands-written");
    if (!importBuildings(rows) || !importUnits(rows) || !importIncomeRows(rows)) return false;
    *caseCode = caseCode_;
    return true;
}

bool AppraisalImport::writeCase(const AppraisalReportRows &rows) {
    const SourceRow &header = rows.Header();
    const AppraisalTexts::CourtAndBranch court = AppraisalTexts::SplitCourt(header.Text(QStringLiteral("F_SAIBAN_NAME")));
    ClsTJiken jiken;
    jiken.Clear();
    jiken.SetCOLDATA(QStringLiteral("F_SAIBAN"), court.court);
    jiken.SetCOLDATA(QStringLiteral("F_SIBU"), court.branch);
    for (const char *name : {"F_JIKEN_NENGO", "F_JIKEN_NEN", "F_JIKEN_KIGO", "F_JIKEN_NO", "F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI",
                             "F_HYOKA_HI"}) {
        const QString column = QString::fromLatin1(name);
        jiken.SetCOLDATA(column, header.Value(column));
    }
    // The case has only an era and a year, so just the western year is stored; the appraisal date
    // below has all its parts and becomes a full date.
    jiken.SetCOLDATA(QStringLiteral("F_JIKEN_YYYY"), qint32(EraToWesternYear(&eras_, header.Text(QStringLiteral("F_JIKEN_NENGO")),
                                                                              header.Long(QStringLiteral("F_JIKEN_NEN")))));
    jiken.SetCOLDATA(QStringLiteral("F_HYOKA_YYYYMMDD"), westernDate(header, QStringLiteral("F_HYOKA_")));
    // The report replaces the case imported from it before, with everything below that case.
    ClsTJiken before = jiken;
    // The search runs on a copy, so that jiken keeps the new report's values whatever the lookup
    // reads into its object.
    if (before.ReadSecond(db_) && !DeleteJikenRows(db_, before.Code(), &error_)) return false;
    if (!jiken.UpdateSecond(db_)) return failed();
    // Read only after the write, when the case has its final code; from here on the other steps
    // use it as their F_LINK_CODE.
    caseCode_ = jiken.Code();
    return true;
}

// Gives the destination code of a source group, writing the group on the first request and
// answering later ones from groupCodes_. Standard lots, properties and income rows all come
// through here, so a group none of them belongs to is not written.
bool AppraisalImport::saleGroup(const AppraisalReportRows &rows, qint32 groupNode, qint32 *code) {
    if (const auto found = groupCodes_.find(groupNode); found != groupCodes_.end()) {
        *code = found.value();
        return true;
    }
    const QString title = rows.TitleOf(groupNode);
    ClsTBaikyaku group;
    group.Clear();
    group.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
    group.SetCOLDATA(QStringLiteral("F_GROUP"), title);
    // After a failed lookup the object is cleared and the two keys are set again, so the new group
    // starts from nothing but its keys.
    if (!group.ReadSecond(db_)) {
        group.Clear();
        group.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
        group.SetCOLDATA(QStringLiteral("F_GROUP"), title);
    }
    // A new group lies where the data folder does, until its own place is typed.
    if (group.Long(QStringLiteral("F_KEN_CODE")) == 0) {
        group.SetCOLDATA(QStringLiteral("F_KEN_CODE"), title_.COLDATA(QStringLiteral("F_KEN_CODE")));
        group.SetCOLDATA(QStringLiteral("F_KEN"), title_.COLDATA(QStringLiteral("F_KEN_NAME")));
        group.SetCOLDATA(QStringLiteral("F_SIKU_CODE"), title_.COLDATA(QStringLiteral("F_SIKU_CODE")));
        group.SetCOLDATA(QStringLiteral("F_SIKU"), title_.COLDATA(QStringLiteral("F_SIKU")));
    }
    const SourceRow &header = rows.Header();
    // The appraiser and the appraisal date stand once in the report's header but are repeated on
    // each sale group.
    group.SetCOLDATA(QStringLiteral("F_TANTO_NAME"), header.Value(QStringLiteral("F_TANTO_NAME")));
    for (const char *name : {"F_HYOKA_NENGO", "F_HYOKA_NEN", "F_HYOKA_TUKI", "F_HYOKA_HI"}) {
        const QString column = QString::fromLatin1(name);
        group.SetCOLDATA(column, header.Value(column));
    }
    group.SetCOLDATA(QStringLiteral("F_HYOKA_YYYYMMDD"), westernDate(header, QStringLiteral("F_HYOKA_")));
    const SourceRow *groupRow = rows.FirstOf(QStringLiteral("T_GROUP"), groupNode);
    if (groupRow) group.SetCOLDATA(QStringLiteral("F_IKKATU_KAKAKU"), groupRow->Value(QStringLiteral("F_IKKATU_KAKAKU")));

    // Its place: that of its first parcel, building or unit.
    const AppraisalNode *first = nullptr;
    // Picks the lowest row number; the strict comparison keeps the earlier node on a tie, so rows
    // 3, 1, 1 give the second node. Group node 0 takes candidates from the whole report. Nodes
    // with landType 2 or -1 never count.
    for (const AppraisalNode &node : rows.Nodes()) {
        if (!IsProperty(node.type) || node.landType == 2 || node.landType == -1) continue;
        if (groupNode != 0 && node.group != groupNode) continue;
        if (!first || node.row < first->row) first = &node;
    }
    if (first) {
        // The node's type decides which table knows the place. Only a land row also gives a lot
        // number, F_TIBAN; for a building F_TIBAN is left alone.
        if (first->type == kLand || first->type == kLandOther) {
            if (const SourceRow *land = rows.FirstOf(QStringLiteral("T_TOTI"), first->code)) {
                group.SetCOLDATA(QStringLiteral("F_OAZA"), land->Value(QStringLiteral("F_SHOZAI")));
                group.SetCOLDATA(QStringLiteral("F_TIBAN"), land->Value(QStringLiteral("F_TIBAN")));
            }
        } else if (first->type == kBuilding || first->type == kAnnex) {
            if (const SourceRow *building = rows.FirstOf(QStringLiteral("T_TATE"), first->code))
                group.SetCOLDATA(QStringLiteral("F_OAZA"), building->Value(QStringLiteral("F_SHOZAI")));
        } else if (groupRow) {
            // For the remaining types, units among them, the place stands on the T_GROUP row
            // itself.
            group.SetCOLDATA(QStringLiteral("F_OAZA"), groupRow->Value(QStringLiteral("F_SHOZAI_IT")));
        }
    }
    if (!group.UpdateSecond(db_)) return failed();
    // Remembered only once the write has succeeded, so the map never holds a code that is not in
    // the table.
    groupCodes_.insert(groupNode, group.Code());
    *code = group.Code();
    return true;
}

bool AppraisalImport::importStandardLots(const AppraisalReportRows &rows) {
    // Only the lots of this run are looked up by their old code.
    if (!db_.exec(QStringLiteral("UPDATE T_HYOJUN SET F_OLD_CODE = NULL WHERE F_OLD_CODE IS NOT NULL"))) return failed();
    for (const SourceRow &row : rows.Rows(QStringLiteral("T_HYOJUN"))) {
        const AppraisalNode *node = rows.Node(row.Long(kNodeCode));
        if (!node) continue;
        qint32 group = 0;
        if (!saleGroup(rows, node->group, &group)) return false;
        ClsTHyojun lot;
        lot.Clear();
        // The copy must come before the assignments below: it also brings over whatever the source
        // has in columns of the same name, and the codes of this database have to win.
        CopyColumns(row, lot);
        lot.SetCOLDATA(QStringLiteral("F_OLD_CODE"), node->code);
        // Asked again for each lot because the lot before is already stored: with 41 as the
        // highest code this one gets 42.
        lot.SetCode(MaxCode(db_, QStringLiteral("T_HYOJUN")) + 1);
        lot.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
        lot.SetCOLDATA(QStringLiteral("F_GROUP_CODE"), group);
        lot.SetCOLDATA(QStringLiteral("F_BUKKEN_NO"), node->title);
        lot.SetCOLDATA(QStringLiteral("F_EDA_NO"), 0);
        lot.SetCOLDATA(QStringLiteral("F_BUKKEN_TYPE"), node->type);
        lot.SetCOLDATA(QStringLiteral("F_ROW"), node->row);
        lot.SetCOLDATA(QStringLiteral("F_SORT_NO"), node->sortNo);
        if (!lot.UpdatePrimary(db_)) return failed();
    }
    return true;
}

// Readies a property for its figures: makes sure of its sale group, finds or starts the row, and
// sets its position. The property itself is not written here; the caller fills in the figures and
// then calls UpdateSecond.
bool AppraisalImport::startProperty(const AppraisalReportRows &rows, const AppraisalNode &node, const QString &number,
                                    ClsTBukken &property) {
    qint32 group = 0;
    if (!saleGroup(rows, node.group, &group)) return false;
    // Used twice, because the object is cleared again when the lookup finds nothing.
    auto setKeys = [&] {
        property.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
        property.SetCOLDATA(QStringLiteral("F_GROUP_CODE"), group);
        property.SetCOLDATA(QStringLiteral("F_BUKKEN_NO"), number);
        property.SetCOLDATA(QStringLiteral("F_EDA_NO"), 0);
        property.SetCOLDATA(QStringLiteral("F_BUKKEN_TYPE"), node.type);
    };
    property.Clear();
    setKeys();
    // A property of the same keys imported before in this run is updated.
    if (!property.ReadSecond(db_)) {
        property.Clear();
        setKeys();
    }
    // Kept out of setKeys since the position is no part of the lookup; set here, it also replaces
    // the position of a property that was already there.
    property.SetCOLDATA(QStringLiteral("F_ROW"), node.row);
    property.SetCOLDATA(QStringLiteral("F_SORT_NO"), node.sortNo);
    return true;
}

bool AppraisalImport::importLands(const AppraisalReportRows &rows) {
    // Holds pointers into the loaded report, so rows must stay alive and unchanged while the list
    // is used.
    struct Parcel {
        const SourceRow *row;
        const AppraisalNode *node;
        QString group;
    };
    QList<Parcel> parcels;
    for (const SourceRow &row : rows.Rows(QStringLiteral("T_TOTI"))) {
        const AppraisalNode *node = rows.Node(row.Long(kNodeCode));
        // Nodes with landType 1 do not become land properties, and a T_TOTI row without a node is
        // dropped.
        if (!node || node->landType == 1) continue;
        parcels.append({&row, node, rows.TitleOf(node->group)});
    }
    // The loop below compares a parcel only with the one before it, so parcels of one lot must lie
    // side by side. Groups are ordered by title, not by node code. Within a lot the lowest row
    // number comes first, and that parcel starts the property.
    std::stable_sort(parcels.begin(), parcels.end(), [](const Parcel &a, const Parcel &b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.node->lot != b.node->lot) return a.node->lot < b.node->lot;
        return a.node->row < b.node->row;
    });
    // Declared outside the loop because it carries the running sums from one parcel of a lot to
    // the next.
    ClsTBukken property;
    const Parcel *previous = nullptr;
    for (const Parcel &parcel : std::as_const(parcels)) {
        const SourceRow &row = *parcel.row;
        // Parcels of one lot in one group are one property: areas and prices added up.
        if (previous && previous->group == parcel.group && previous->node->lot == parcel.node->lot) {
            // Parcels of 100, 50 and 30 in one lot store 100, then 150, then 180, since property
            // still holds the last sum. The other figures and the T_KOBETU lines remain those of
            // the first parcel.
            const double area = property.Number(QStringLiteral("F_TISEKI_CALC")) + row.Number(QStringLiteral("F_TISEKI_CALC"));
            const double price = property.Number(QStringLiteral("F_KISO_KAKAKU")) + row.Number(QStringLiteral("F_KISO_KAKAKU"));
            property.SetCOLDATA(QStringLiteral("F_TISEKI_CALC"), area);
            property.SetCOLDATA(QStringLiteral("F_SHAKUTI_MEN"), area);
            property.SetCOLDATA(QStringLiteral("F_KISO_KAKAKU"), price);
            property.SetCOLDATA(QStringLiteral("F_TOTI_KISO_KAKAKU"), price);
            // The row exists since the lot's first parcel, so it is updated under the code it
            // already has.
            if (!property.UpdatePrimary(db_)) return failed();
            // Each parcel of the lot leads to the joint property, so a site line may point at any
            // of them.
            propertyOf_.insert(parcel.node->code, property.Code());
            previous = &parcel;
            continue;
        }
        previous = &parcel;
        const AppraisalNode &node = *parcel.node;
        if (!startProperty(rows, node, node.title, property)) return false;
        const auto copy = [&](const char *to, const char *from) {
            property.SetCOLDATA(QString::fromLatin1(to), row.Value(QString::fromLatin1(from)));
        };
        copy("F_HYOJUN_KAKAKU", "F_HYOJUN_KAKAKU");
        copy("F_HYOJUN_KAKAKU_TIDAI", "F_HYOJUN_KAKAKU");
        copy("F_KOBETU_RITU", "F_KOBETU_RITU");
        copy("F_KOBETU_RITU_TIDAI", "F_KOBETU_RITU");
        // The area fills two columns, as does the base price further down. The summing branch
        // above updates the same pairs; a column added to one place needs the other too.
        copy("F_TISEKI_CALC", "F_TISEKI_CALC");
        copy("F_SHAKUTI_MEN", "F_TISEKI_CALC");
        copy("F_TATE_RITU", "F_TATE_RITU");
        copy("F_SIJO_RITU1", "F_TOTI_SIJO_RITU");
        copy("F_SIJO_RITU2", "F_SIJO_RITU");
        copy("F_KISO_KAKAKU", "F_KISO_KAKAKU");
        copy("F_TOTI_KISO_KAKAKU", "F_KISO_KAKAKU");
        copy("F_HYOKAGAKU", "F_HYOKAGAKU");
        if (const SourceRow *groupRow = rows.FirstOf(QStringLiteral("T_GROUP"), node.group))
            property.SetCOLDATA(QStringLiteral("F_IKKATU_KAKAKU"), groupRow->Value(QStringLiteral("F_IKKATU_KAKAKU")));
        // The group's first road with a width.
        const SourceRow *road = nullptr;
        // Roads belong to the group node, not to the parcel. With F_ROW 1 of width 0, F_ROW 2 of
        // width 4 and F_ROW 3 of width 6, the road of F_ROW 2 is taken; without any width the road
        // columns are not set.
        for (const SourceRow &candidate : rows.Rows(QStringLiteral("T_SETUMEN")))
            if (candidate.Long(kNodeCode) == node.group && candidate.Number(QStringLiteral("F_FUKUIN")) != 0 &&
                (!road || candidate.Long(QStringLiteral("F_ROW")) < road->Long(QStringLiteral("F_ROW"))))
                road = &candidate;
        if (road) {
            property.SetCOLDATA(QStringLiteral("F_DORO_SHURUI"), road->Value(QStringLiteral("F_DORO")));
            property.SetCOLDATA(QStringLiteral("F_DORO_FUKUIN"), road->Value(QStringLiteral("F_FUKUIN")));
            property.SetCOLDATA(QStringLiteral("F_KENTIKU_DORO"), road->Value(QStringLiteral("F_KENTIKU_KIJUN")));
        }
        // Zoning and building limits are also kept per group; without a T_KANI row these columns
        // are not touched.
        if (const SourceRow *rules = rows.FirstOf(QStringLiteral("T_KANI"), node.group))
            for (const char *name : {"F_KUIKI_KBN_CODE", "F_KUIKI_KBN", "F_YOTO_TIIKI_CODE", "F_YOTO_TIIKI", "F_KENPEI_RITU1",
                                     "F_KENPEI_RITU2", "F_YOSEKI_RITU1", "F_YOSEKI_RITU2", "F_BOKA_TIIKI_CODE", "F_BOKA_TIIKI",
                                     "F_SONOTA_KISEI"})
                property.SetCOLDATA(QString::fromLatin1(name), rules->Value(QString::fromLatin1(name)));
        property.SetCOLDATA(QStringLiteral("F_HYOJUN_CODE"), lotOf(row.Long(QStringLiteral("F_HYOJUN_CODE"))));
        if (!property.UpdateSecond(db_)) return failed();
        // The code is final only after UpdateSecond. The map and copyDetails both need it, so
        // neither can move above the write.
        propertyOf_.insert(node.code, property.Code());
        if (!copyDetails(rows, QStringLiteral("T_KOBETU"), node.code, property)) return false;
    }
    return true;
}

// Translates a standard lot's source code into its code here, or 0 when the source names none or
// the lot was not imported. It relies on the F_OLD_CODE values that importStandardLots has just
// written.
qint32 AppraisalImport::lotOf(qint32 sourceLot) {
    if (sourceLot == 0) return 0;
    SqliteStatement find =
        db_.cached(QStringLiteral("SELECT F_CODE FROM T_HYOJUN WHERE F_LINK_CODE=? AND F_OLD_CODE=? ORDER BY F_CODE LIMIT 1"));
    find.bind(caseCode_);
    find.bind(sourceLot);
    // The value is read before the reset, which ends the row; the reset leaves the cached
    // statement ready for the next lookup.
    const qint32 lot = find.step() ? qint32(find.integer(0)) : 0;
    find.reset();
    return lot;
}

bool AppraisalImport::importBuildings(const AppraisalReportRows &rows) {
    for (const SourceRow &row : rows.Rows(QStringLiteral("T_TATE"))) {
        const AppraisalNode *node = rows.Node(row.Long(kNodeCode));
        if (!node) continue;
        // An annex is numbered after its parent building: annex "2" of building "1" becomes "1-2",
        // which keeps it apart from a building titled "2".
        const QString number = node->type == kAnnex ? rows.TitleOf(node->parent) + u'-' + node->title : node->title;
        ClsTBukken property;
        if (!startProperty(rows, *node, number, property)) return false;
        const auto copy = [&](const char *to, const char *from) {
            property.SetCOLDATA(QString::fromLatin1(to), row.Value(QString::fromLatin1(from)));
        };
        CopyBuildingFigures(rows, row, node->code, property);
        property.SetCOLDATA(QStringLiteral("F_SHURUI"), WithoutLineBreaks(row.Text(QStringLiteral("F_SHURUI"))));
        copy("F_SIKITI_KAKAKU", "F_SIKITI_KAKAKU");
        if (const SourceRow *groupRow = rows.FirstOf(QStringLiteral("T_GROUP"), node->group))
            property.SetCOLDATA(QStringLiteral("F_IKKATU_KAKAKU"), groupRow->Value(QStringLiteral("F_IKKATU_KAKAKU")));
        // Stored before the detail lines, because these take the property's code and T_KENTIKU may
        // update the property again.
        if (!property.UpdateSecond(db_)) return failed();
        propertyOf_.insert(node->code, property.Code());
        for (const char *table : {"T_KOBETU", "T_KENTIKU", "T_SIKITI"})
            if (!copyDetails(rows, QString::fromLatin1(table), node->code, property)) return false;
    }
    return true;
}

bool AppraisalImport::importUnits(const AppraisalReportRows &rows) {
    for (const SourceRow &row : rows.Rows(QStringLiteral("T_MAN"))) {
        const AppraisalNode *node = rows.Node(row.Long(kNodeCode));
        if (!node) continue;
        ClsTBukken property;
        if (!startProperty(rows, *node, node->title, property)) return false;
        const auto copy = [&](const char *to, const char *from) {
            property.SetCOLDATA(QString::fromLatin1(to), row.Value(QString::fromLatin1(from)));
        };
        // The building as a whole is described on its sale group.
        if (const SourceRow *groupRow = rows.FirstOf(QStringLiteral("T_GROUP"), node->group)) {
            const auto fromGroup = [&](const char *to, const char *from) {
                property.SetCOLDATA(QString::fromLatin1(to), groupRow->Value(QString::fromLatin1(from)));
            };
            fromGroup("F_MAN_NAME", "F_MANSION_NAME");
            fromGroup("F_TATE_YOTO", "F_TATE_YOTO");
            fromGroup("F_KOSU", "F_KOSU");
            fromGroup("F_SIYO_IT", "F_SIYO_IT");
            fromGroup("F_SETUBI_IT", "F_SETUBI_IT");
            fromGroup("F_KANRI_KETAI_BUN", "F_KANRI_KETAI_BUN");
            fromGroup("F_IKKATU_KAKAKU", "F_IKKATU_KAKAKU");
            property.SetCOLDATA(QStringLiteral("F_KOZO_IT"), WithoutLineBreaks(groupRow->Text(QStringLiteral("F_KOZO_IT"))));
        }
        // Construction figures come from the unit's own T_MAN row and floor areas, unlike the
        // group's columns above.
        CopyBuildingFigures(rows, row, node->code, property);
        copy("F_KOBETU_RITU", "F_KOBETU_RITU");
        copy("F_SENYU_ITI", "F_ITI");
        copy("F_SENYU_MADORI", "F_MADORI");
        if (const SourceRow *rules = rows.FirstOf(QStringLiteral("T_KANI"), node->group)) {
            property.SetCOLDATA(QStringLiteral("F_KANRI_UMU"), rules->Value(QStringLiteral("F_KANRI_UMU")));
            property.SetCOLDATA(QStringLiteral("F_KANRI_NAME"), rules->Value(QStringLiteral("F_KANRI_NAME")));
        }
        if (!property.UpdateSecond(db_)) return failed();
        // The unit's own breakdown and site lines; the construction lines of its building.
        if (!copyDetails(rows, QStringLiteral("T_KOBETU"), node->code, property) ||
            !copyDetails(rows, QStringLiteral("T_SIKITI"), node->code, property) ||
            !copyDetails(rows, QStringLiteral("T_KENTIKU"), node->group, property))
            return false;
    }
    return true;
}

// Copies a node's lines from one of three detail tables to a property that is already stored.
// Lines always get a new code and are never matched with lines already there. The node may differ
// from the property's own: units pass their group for T_KENTIKU.
bool AppraisalImport::copyDetails(const AppraisalReportRows &rows, const QString &table, qint32 node, ClsTBukken &property) {
    const bool construction = table == QLatin1String("T_KENTIKU");
    for (const SourceRow &row : rows.RowsOf(table, node)) {
        // Whatever is neither T_KOBETU nor T_KENTIKU is handled as a T_SIKITI line, so a fourth
        // table would need its own branch here.
        std::unique_ptr<TableClass> line;
        if (table == QLatin1String("T_KOBETU")) line = std::make_unique<ClsTKobetu>();
        else if (construction) line = std::make_unique<ClsTKentiku>();
        else line = std::make_unique<ClsTSikiti>();
        line->Clear();
        // Copied first, as with the lots, so that the new code and links replace those of the
        // source.
        CopyColumns(row, *line);
        line->SetCode(MaxCode(db_, table) + 1);
        line->SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
        line->SetCOLDATA(QStringLiteral("F_BUKKEN_CODE"), property.Code());
        if (table == QLatin1String("T_SIKITI")) {
            // A site line points at a land and a standard lot of the source: the ones made of them here.
            line->SetCOLDATA(QStringLiteral("F_SANSHO_BUKKEN_CODE"), propertyOf_.value(row.Long(QStringLiteral("F_SANSHO_BUKKEN_CODE"))));
            line->SetCOLDATA(QStringLiteral("F_HYOJUN_CODE"), lotOf(row.Long(QStringLiteral("F_HYOJUN_CODE"))));
        }
        if (construction) {
            // The line with F_ROW 1 is the original construction, stored as "新築"; every other row
            // number counts as an extension, "増築".
            const bool built = row.Long(QStringLiteral("F_ROW")) == 1;
            line->SetCOLDATA(QStringLiteral("F_DATE_TYPE"), built ? QStringLiteral("新築") : QStringLiteral("増築"));
            if (built) {
                // The source keeps this figure on the construction line, the destination on the
                // property, so the property is written a second time.
                property.SetCOLDATA(QStringLiteral("F_ZEN_NEN"), row.Value(QStringLiteral("F_HON_ZEN_NEN")));
                if (!property.UpdatePrimary(db_)) return failed();
            }
        }
        if (!line->UpdatePrimary(db_)) return failed();
    }
    return true;
}

// Stores the income rows under their sale groups, then the number of rows per group. Unlike the
// standard lots, they keep no old code, since nothing here looks them up by it.
bool AppraisalImport::importIncomeRows(const AppraisalReportRows &rows) {
    QList<qint32> groups;
    for (const SourceRow &row : rows.Rows(QStringLiteral("T_SHUEKI"))) {
        const AppraisalNode *node = rows.Node(row.Long(kNodeCode));
        if (!node) continue;
        qint32 group = 0;
        if (!saleGroup(rows, node->group, &group)) return false;
        ClsTShueki income;
        income.Clear();
        CopyColumns(row, income);
        income.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
        income.SetCOLDATA(QStringLiteral("F_GROUP_CODE"), group);
        income.SetCOLDATA(QStringLiteral("F_BUKKEN_NO"), node->title);
        income.SetCOLDATA(QStringLiteral("F_EDA_NO"), 0);
        income.SetCOLDATA(QStringLiteral("F_BUKKEN_TYPE"), node->type);
        income.SetCOLDATA(QStringLiteral("F_ROW"), node->row);
        income.SetCOLDATA(QStringLiteral("F_SORT_NO"), node->sortNo);
        // A row of the same keys is updated, keeping its code.
        if (!income.UpdateSecond(db_)) return failed();
        // Several rows may share a group; listing it once has its count stored once.
        if (!groups.contains(group)) groups.append(group);
    }
    // Runs after the loop above, when all rows of each group are in the table to be counted.
    for (qint32 group : groups)
        if (!StoreIncomeRowCount(db_, caseCode_, group, &error_)) return false;
    return true;
}

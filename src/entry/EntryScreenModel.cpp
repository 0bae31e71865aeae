/*
 * Holds the working state of one entry screen and moves it between the fields and the case
 * database, guided by a definition that supplies the columns, grids and rule hooks. Open comes
 * first, since listing, loading and saving need its case database. Load fills values_ and grids_
 * and ends with Compute, edits arrive through SetValue and the grid methods, and Save writes the
 * record and its lines in one transaction. loading_ and computing_ keep SetValue from starting a
 * computation while a record is being read or another computation runs. shownCode_ names the row
 * Save writes; 0 means no record is shown.
 */
#include "entry/EntryScreenModel.h"

#include "cases/CaseRoutines.h"
#include "cases/TitleEntryModel.h"
#include "cases/TitleRow.h"
#include "data/DbError.h"
#include "data/OptionsStore.h"
#include "data/SqliteDatabase.h"
#include "entry/BukkenKinds.h"
#include "foundation/Cp932.h"
#include "foundation/CrashPoint.h"
#include "foundation/EraDate.h"
#include "masters/EraTable.h"
#include "masters/clsMstInfo.h"

#include <QScopeGuard>

#include <cmath>
#include <limits>

namespace {

// Decides how a field lives in values_: these three kinds are held as double, the rest as QString.
// Clear, SetValue, Load and FirstRefusedText all rely on the same split.
bool IsNumberKind(EntryFieldKind kind) {
    return kind == EntryFieldKind::Number || kind == EntryFieldKind::YesNoView || kind == EntryFieldKind::Options;
}

// Option buttons show the first choice for any value that numbers none, and are written back as
// they show.
double ChoiceValue(const EntryField &field, double stored) {
    // Choices count from 0 and must be whole. With three choices, 2 stays 2, while 3, -1 and 1.5
    // all become 0.
    const bool numbersAChoice = stored >= 0 && stored < double(field.choices.size()) && stored == std::floor(stored);
    return numbersAChoice ? stored : 0;
}

// Bounds a column of this type can hold.
double ColumnMaximum(const QString &type) {
    // The type names are those TableClass reports for a column. Double, Currency and a name not
    // listed here all end at the last line's limit.
    if (type == QLatin1String("Byte")) return 255;
    if (type == QLatin1String("Integer")) return std::numeric_limits<qint16>::max();
    if (type == QLatin1String("Long")) return std::numeric_limits<qint32>::max();
    return 999999999999.0;
}

// The whole-number types reach one further below zero than above: Integer gives -32767 - 1 =
// -32768. Double and Currency are symmetric, so nothing is subtracted for them.
double ColumnMinimum(const QString &type) {
    if (type == QLatin1String("Byte")) return 0;
    return -ColumnMaximum(type) - (type == QLatin1String("Double") || type == QLatin1String("Currency") ? 0 : 1);
}

}  // namespace

// The grids are built from the member copy of the definition and in its order, so a grid index
// means the same in definition_.grids and grids_. Clear already runs the afterClear hook here,
// before any database is open, so that hook must cope with a null CaseDatabase().
EntryScreenModel::EntryScreenModel(const EntryScreenDefinition &definition) : definition_(definition) {
    for (const EntryGridDefinition &grid : definition_.grids) grids_.emplace_back(grid);
    Clear();
}

EntryScreenModel::~EntryScreenModel() { Close(); }

// Reopens the model for another folder or case. The shown record and group are reset before
// anything can fail, so a failed call does not leave the previous case's record code behind for
// Save.
bool EntryScreenModel::Open(const QString &folder, qint32 caseCode, ErrorInfo *error) {
    Close();
    folder_ = folder;
    caseCode_ = caseCode;
    shownCode_ = 0;
    groupCode_ = 0;
    if (ErrorInfo failure; !LoadOptions(options_, folder, 0, 0, &failure)) {
        // Figures computed with the default digits would be saved over the stored ones.
        if (error) *error = failure;
        return false;
    }
    ReadTitleRow(title_, folder, 1);
    // Remembers which state of the title was just read, so that the Clear below finds the count
    // unchanged and does not read the title a second time.
    titleSavedCount_ = TitleEntryModel::SavedCount();
    // The result is not tested: a screen can work without the master database, and the date code
    // checks masterDb_ before using it. Only a missing case database makes opening fail.
    OpenDatabaseByKind(masterDb_, folder, DatabaseKind::kMaster, false);
    if (!OpenDatabaseByKind(caseDb_, folder, DatabaseKind::kCase, true)) {
        if (error) *error = {DbError::kGeneral, QStringLiteral("%1 のデータベースを開けません。").arg(folder)};
        return false;
    }
    // Comes after the options and the title are read, because the presets set by afterClear may
    // draw on them through Options() and Title().
    Clear();
    return true;
}

// Only the connections go; field values and grid lines stay as they are. Loading, saving, listing
// and deleting test caseDb_ first.
void EntryScreenModel::Close() {
    CloseDatabase(caseDb_, true);
    CloseDatabase(masterDb_, true);
}

QStringList EntryScreenModel::ListHeaders() const {
    if (IsSaleGroupScreen()) return {QStringLiteral("売却ｸﾞﾙｰﾌﾟ"), QStringLiteral("物件番号")};
    return {QStringLiteral("売却ｸﾞﾙｰﾌﾟ"), QStringLiteral("物件番号"), QStringLiteral("枝番"), QStringLiteral("区分")};
}

std::vector<EntryListRow> EntryScreenModel::ListRows(const SqlCondition &extra, ErrorInfo *error) const {
    return listRows(definition_.kinds, extra, error);
}

// Uses fixed land kinds instead of the screen's own, so a building screen can list the lands of
// its case too. Sale group screens and screens over a table other than T_BUKKEN get an empty list.
std::vector<EntryListRow> EntryScreenModel::CaseLands(ErrorInfo *error) const {
    if (IsSaleGroupScreen() || definition_.table != QLatin1String("T_BUKKEN")) return {};
    return listRows({BukkenKind::kToti, BukkenKind::kSikiti, BukkenKind::kManSikiti}, {}, error);
}

// Builds one SQL text and, in step with it, the list of values for its question marks: the case
// code, then the kinds, then the values of the extra condition. A part added to the text must add
// its values at the same place, or they bind to the wrong marks.
std::vector<EntryListRow> EntryScreenModel::listRows(const QList<int> &kinds, const SqlCondition &extra,
                                                     ErrorInfo *error) const {
    std::vector<EntryListRow> rows;
    if (!caseDb_) return rows;
    SqliteDatabase &db = *caseDb_;
    QVariantList values{caseCode_};
    QString sql;
    if (IsSaleGroupScreen()) {
        sql = QStringLiteral("SELECT T_BAIKYAKU.F_CODE, T_BAIKYAKU.F_GROUP FROM T_BAIKYAKU WHERE T_BAIKYAKU.F_LINK_CODE=?");
    } else {
        const QString table = definition_.table;
        // The left join keeps a row whose group code matches no sale group; its group column is
        // then null. The column order matters, as the loop below reads the columns by position.
        sql = QStringLiteral("SELECT %1.F_CODE, T_BAIKYAKU.F_GROUP, %1.F_BUKKEN_NO, %1.F_EDA_NO, %1.F_BUKKEN_TYPE "
                             "FROM %1 LEFT JOIN T_BAIKYAKU ON %1.F_GROUP_CODE=T_BAIKYAKU.F_CODE WHERE %1.F_LINK_CODE=?")
                  .arg(table);
        // No kinds means no restriction. The three kinds 2, 10 and 12 give "IN (?,?,?)" and append
        // three values.
        if (!kinds.isEmpty()) {
            QStringList marks;
            for (int kind : kinds) {
                marks.append(QStringLiteral("?"));
                values.append(kind);
            }
            sql += QStringLiteral(" AND %1.F_BUKKEN_TYPE IN (%2)").arg(table, marks.join(u','));
        }
    }
    // The parentheses keep an OR inside the extra condition from reaching past the case and kind
    // filters.
    if (!extra.isEmpty()) {
        sql += QStringLiteral(" AND (") + extra.text + u')';
        values += extra.values;
    }
    sql += IsSaleGroupScreen() ? QStringLiteral(" ORDER BY T_BAIKYAKU.F_GROUP, T_BAIKYAKU.F_CODE")
                               : QStringLiteral(" ORDER BY T_BAIKYAKU.F_GROUP, %1.F_SORT_NO, %1.F_BUKKEN_NO, %1.F_EDA_NO, "
                                                "%1.F_ROW, %1.F_CODE")
                                     .arg(definition_.table);
    // The list is read again and again with the same SQL: keep it prepared.
    SqliteStatement query = db.cached(sql);
    if (!query.isValid()) {
        if (error) *error = LastDatabaseError(db);
        return rows;
    }
    // Values are bound in the order they were gathered, which is the order of the marks in the
    // text.
    for (const QVariant &value : values) query.bind(value);
    while (query.step()) {
        EntryListRow row;
        row.code = qint32(query.integer(0));
        if (IsSaleGroupScreen()) {
            row.kind = BukkenKind::kGroup;
            row.icon = QStringLiteral("ID_FOLDER");
            // The second text is only a placeholder here; the property numbers are filled in after
            // the loop.
            row.texts = {query.text(1), QString()};
        } else {
            row.kind = int(query.integer(4));
            row.icon = BukkenKindIcon(row.kind);
            // A null branch number shows as an empty text, so it can be told apart from a stored
            // 0.
            row.texts = {query.text(1), query.text(2), query.isNull(3) ? QString() : QString::number(query.integer(3)),
                         BukkenKindCaption(row.kind)};
        }
        rows.push_back(row);
    }
    // A failing step ends the loop just as the last row does. The rows read so far are dropped, so
    // a partial list is not taken for the whole one.
    if (query.failed()) {
        if (error) *error = db.takeError(query);
        rows.clear();
        return rows;
    }
    // One further lookup for each group, made once the list itself has been read completely. It
    // replaces the empty second text with the group's property numbers.
    if (IsSaleGroupScreen())
        for (EntryListRow &row : rows) row.texts[1] = BukkenNoList(db, caseCode_, row.code, BukkenKind::kAny, 0);
    return rows;
}

// Goes through ListRows, so the case and kind filters still apply: a code that exists but is of a
// kind this screen does not list gives nothing. A failed query gives nothing as well.
std::optional<EntryListRow> EntryScreenModel::ListRow(qint32 code) const {
    SqlCondition byCode{QStringLiteral("%1.F_CODE=?").arg(definition_.table), {code}};
    const std::vector<EntryListRow> rows = ListRows(byCode);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

// Resets values, lines, sections and field states first and runs afterClear last, so that what the
// hook sets is not wiped again. groupCode_ is left alone; Load and Delete set it to 0 themselves.
void EntryScreenModel::Clear() {
    values_.clear();
    for (const EntryField &field : definition_.fields) {
        // A field without a column has no place in values_, which is keyed by column.
        if (field.column.isEmpty()) continue;
        values_.insert(field.column, IsNumberKind(field.kind) ? QVariant(0.0) : QVariant(QString()));
    }
    for (EntryGridRows &grid : grids_) grid.Clear();
    hiddenSections_.clear();
    fieldStates_.clear();
    // Set before the hook runs, so that afterClear sees a screen with no record shown.
    shownCode_ = 0;
    // The title may have been saved while the screen was open: its presets are the new ones.
    if (!folder_.isEmpty() && titleSavedCount_ != TitleEntryModel::SavedCount()) {
        ReadTitleRow(title_, folder_, 1);
        titleSavedCount_ = TitleEntryModel::SavedCount();
    }
    if (definition_.afterClear) definition_.afterClear(*this);
}

// The single entry for edits and for hooks that set fields. Text is stored without starting a
// computation; only a number can do that.
void EntryScreenModel::SetValue(const QString &column, const QVariant &value) {
    const EntryField *field = definition_.Field(column);
    if (!field) return;
    if (!IsNumberKind(field->kind)) {
        values_.insert(column, value.toString());
        return;
    }
    // Nothing that is not a finite number reaches a field or the database.
    double number = std::isfinite(value.toDouble()) ? value.toDouble() : 0.0;
    if (field->kind == EntryFieldKind::Options) number = ChoiceValue(*field, number);
    // Compared after the corrections above, so input that is corrected to the value already held
    // counts as no change. An infinite number set over 0, for example, starts nothing.
    const bool changed = values_.value(column).toDouble() != number;
    values_.insert(column, number);
    // A computation starts only for a real change to a field marked recomputes that is not itself
    // computed, and not while a record is read or another computation runs. Without the last test,
    // a hook that sets such a field would call Compute again from within itself.
    if (changed && !loading_ && !computing_ && !field->computed && field->recomputes) Compute();
}

void EntryScreenModel::Compute() {
    // Fields the computation fills do not start it again.
    computing_ = true;
    // The guard drops the flag on each way out; if it stayed set, later edits would no longer
    // recompute anything.
    const auto done = qScopeGuard([this] { computing_ = false; });
    // The copies are made after the hook so that they carry its new results, and they are made
    // even when the screen has no hook. They follow the order of the fields, so a copy of a copy
    // is up to date only if its source comes earlier in the table.
    if (definition_.compute) definition_.compute(*this);
    for (const EntryField &field : definition_.fields)
        if (!field.copyOf.isEmpty()) values_.insert(field.column, values_.value(field.copyOf));
}

void EntryScreenModel::SetSectionShown(const QString &section, bool shown) {
    if (shown) hiddenSections_.remove(section);
    else hiddenSections_.insert(section);
}

EntryFieldState EntryScreenModel::FieldState(const QString &column) const {
    return fieldStates_.value(column, EntryFieldState::Typed);
}

void EntryScreenModel::GridEdited(int index, int line) {
    // The index is checked before the cast to size_t, which would turn a negative one into a huge
    // position.
    if (loading_ || index < 0 || index >= GridCount()) return;
    EntryGridRows &grid = grids_[size_t(index)];
    if (line > 0 && grid.Definition().lineEdited) grid.Definition().lineEdited(*this, grid, line);
    Compute();
}

void EntryScreenModel::SetGridValue(int index, int line, int gridCol, const QVariant &value) {
    if (index < 0 || index >= GridCount()) return;
    grids_[size_t(index)].SetValue(line, gridCol, value);
    GridEdited(index, line);
}

// Lines count from 1 here, as 0 is reserved for "no single line" in GridEdited.
bool EntryScreenModel::DeleteGridLine(int index, int line, ErrorInfo *error) {
    if (index < 0 || index >= GridCount()) return false;
    EntryGridRows &grid = grids_[size_t(index)];
    if (line < 1 || line > grid.LineCount()) return false;
    const auto &rule = grid.Definition().lineDeleting;
    // The rule runs while the line still exists, since it may need the line's values to find what
    // goes with it. If it refuses, nothing has been removed from the grid.
    if (rule && caseDb_ && !rule(*this, *caseDb_, grid, line, error)) return false;
    grid.DeleteLine(line);
    // Passes 0, because after the removal the old number belongs to the following line, or to
    // none.
    GridEdited(index, 0);
    return true;
}

// Tells two failures apart: a database error is handed on as it is, while a read that failed
// without one means there is no such row and is reported as kNoCurrentRecord.
bool EntryScreenModel::readRecord(qint32 code, TableClass &row, ErrorInfo *error) const {
    row.Clear();
    row.SetCode(code);
    ErrorInfo failure;
    if (row.ReadPrimary(*caseDb_, &failure)) return true;
    if (error) {
        *error = failure.isError() ? failure : ErrorInfo{DbError::kNoCurrentRecord, QStringLiteral("カレント レコードがありません。")};
    }
    return false;
}

// Reads in a fixed order: record, grids with their hooks, the screen's afterLoad, then one
// computation over everything. A failure on the way leaves the screen empty with no record shown,
// so Save then answers NothingShown.
bool EntryScreenModel::Load(qint32 code, ErrorInfo *error) {
    // The computation runs once the whole record stands, not on each value read.
    loading_ = true;
    const auto loaded = qScopeGuard([this] { loading_ = false; });
    Clear();
    groupCode_ = 0;
    // Code 0 is a successful request for an empty screen, with or without a database. Any other
    // code fails when no case database is open.
    if (code == 0 || !caseDb_) return code == 0;
    TableClass row(definition_.RecordTable());
    if (!readRecord(code, row, error)) return false;
    shownCode_ = code;
    groupCode_ = IsSaleGroupScreen() ? code : row.Long(QStringLiteral("F_GROUP_CODE"));
    shownKind_ = IsSaleGroupScreen() ? 0 : row.Long(QStringLiteral("F_BUKKEN_TYPE"));
    for (const EntryField &field : definition_.fields) {
        // Fields skipped here keep what Clear gave them, either the empty value or a preset.
        if (field.column.isEmpty() || !field.stored || !row.CheckIndex(field.column)) continue;
        const QVariant stored = row.COLDATA(field.column);
        if (IsNumberKind(field.kind)) {
            double number = stored.toDouble();
            if (field.kind == EntryFieldKind::Options) number = ChoiceValue(field, number);
            // An empty stored value does not replace the preset from Clear. With a preset of 5, a
            // stored 0 leaves 5 and a stored 3 gives 3; without the flag the stored 0 would win.
            if (field.keepPresetWhenEmpty && number == 0) continue;
            values_.insert(field.column, number);
        } else {
            const QString text = stored.toString();
            if (field.keepPresetWhenEmpty && text.isEmpty()) continue;
            values_.insert(field.column, text);
        }
    }
    for (EntryGridRows &grid : grids_) {
        // Each grid's hook runs as soon as its own lines are in, so it can use the fields and the
        // earlier grids but not the later ones.
        if (grid.Load(*caseDb_, caseCode_, code, error)) {
            if (grid.Definition().afterLoad) grid.Definition().afterLoad(*this, grid);
            continue;
        }
        // Shown without its lines, saving would store none.
        Clear();
        // Clear does not reset the group, so it is done here; otherwise the heading would still
        // name the group of the record that failed to load.
        groupCode_ = 0;
        return false;
    }
    if (definition_.afterLoad) definition_.afterLoad(*this);
    // The guard would drop the flag only on return, after the computation. It is dropped here so
    // that the hook runs in the same state as after an edit.
    loading_ = false;
    Compute();
    return true;
}

// Checks every text field that has a column, including those not stored in the record. Number
// fields are skipped, as they hold no typed text.
std::optional<EntryScreenModel::RefusedText> EntryScreenModel::FirstRefusedText() const {
    for (const EntryField &field : definition_.fields) {
        if (field.column.isEmpty() || IsNumberKind(field.kind)) continue;
        const Cp932::Encoded encoded = Cp932::encode(Text(field.column));
        if (!encoded.ok) return RefusedText{field.column, field.label + Cp932::refusalMessage(encoded.refusedCharacter)};
    }
    return std::nullopt;
}

// Checks first, then writes the record and its grids inside one transaction, and runs the screen's
// own follow-up after the commit. The result tells the caller which step stopped it; error is
// filled only for some of the Failed cases and not for RecordGone or Refused.
EntryScreenModel::SaveResult EntryScreenModel::Save(ErrorInfo *error) {
    if (!caseDb_ || caseCode_ == 0 || shownCode_ == 0) return SaveResult::NothingShown;
    // Every file the case is later exported to is CP932: such text is stopped before it is stored.
    if (FirstRefusedText()) return SaveResult::Refused;
    SqliteDatabase &db = *caseDb_;
    // The Western dates are worked out from the era master: with its rows unread they would be
    // stored wrong.
    QList<EraRow> eras;
    // Read once, before the transaction begins, and only for screens that have era dates. The same
    // rows then serve every date of the record.
    if (!definition_.eraDates.empty() && masterDb_) {
        ErrorInfo failure;
        eras = LoadEraRows(*masterDb_, &failure);
        if (failure.isError()) {
            if (error) *error = failure;
            return SaveResult::Failed;
        }
    }
    TableClass row(definition_.RecordTable());
    {
        SqliteTransaction transaction(db);
        if (!transaction.isActive()) {
            if (error) *error = LastDatabaseError(db);
            return SaveResult::Failed;
        }
        // Deleted elsewhere (another screen, a case delete, a replacement): writing would bring
        // the row back under a code that may be reused.
        row.SetCode(shownCode_);
        // Reading the row first also fills it with the stored columns, so those without a field on
        // this screen go into the update with their present values instead of empty ones.
        if (!row.ReadPrimary(db)) {
            // The error is picked up before the rollback, which runs on the same connection and
            // could replace it. No error here means the row is simply gone.
            const ErrorInfo failure = db.lastError();
            transaction.rollback();
            if (failure.isError()) {
                if (error) *error = failure;
                return SaveResult::Failed;
            }
            return SaveResult::RecordGone;
        }
        row.SetCOLDATA(QStringLiteral("F_LINK_CODE"), caseCode_);
        for (const EntryField &field : definition_.fields) {
            // YesNoView fields are shown but not written back, although Load reads them.
            if (field.column.isEmpty() || !field.stored || field.kind == EntryFieldKind::YesNoView || !row.CheckIndex(field.column))
                continue;
            row.SetCOLDATA(field.column, values_.value(field.column));
            // Keeps a second column equal to the field's own; Load reads only the first.
            if (!field.alsoStoredIn.isEmpty()) row.SetCOLDATA(field.alsoStoredIn, values_.value(field.column));
        }
        // Derived again on each save from the current era, year, month and day, so the Western
        // column cannot lag behind them. Without a master database it is stored empty.
        for (const EraDateColumns &date : definition_.eraDates)
            row.SetCOLDATA(date.western, masterDb_ ? westernDate(date, eras) : QString());
        if (!row.UpdatePrimary(db)) {
            if (error) *error = LastDatabaseError(db);
            return SaveResult::Failed;
        }
        CrashPoint("entry-save:record-written");
        // With the record or not at all: a failure leaves the old lines, not half of the new, and
        // the lines keep no code of a row that was never written.
        const std::vector<EntryGridRows> unsaved = grids_;
        auto restoreLines = qScopeGuard([&] { grids_ = unsaved; });
        for (EntryGridRows &grid : grids_) {
            if (!grid.Save(db, caseCode_, shownCode_, error)) return SaveResult::Failed;
            CrashPoint("entry-save:lines-written");
            // Runs inside the transaction, so a failing grid hook undoes the record and all lines
            // together.
            if (grid.Definition().afterSave && !grid.Definition().afterSave(*this, db, grid, error)) return SaveResult::Failed;
        }
        if (!transaction.commit()) {
            if (error) *error = LastDatabaseError(db);
            return SaveResult::Failed;
        }
        // Only after the commit are the grids as changed by saving the true ones; until then each
        // early return puts the earlier copies back.
        restoreLines.dismiss();
    }
    // The record is already committed at this point, so Failed from this hook does not mean that
    // the data was left unwritten.
    if (definition_.afterSave && !definition_.afterSave(*this, error)) return SaveResult::Failed;
    return SaveResult::Saved;
}

// Reads the era rows anew for each call. Save uses the private overload instead, with rows it has
// loaded and checked for errors.
QString EntryScreenModel::WesternDate(const EraDateColumns &date) const {
    if (!masterDb_) return QString();
    return westernDate(date, LoadEraRows(*masterDb_));
}

QString EntryScreenModel::westernDate(const EraDateColumns &date, const QList<EraRow> &eras) const {
    return EraToWesternDate(&eras, Text(date.era), int(Number(date.year)), int(Number(date.month)), int(Number(date.day)));
}

std::optional<EntryHeading> EntryScreenModel::Heading() const {
    if (!caseDb_) return std::nullopt;
    return SetCaseHeading(*caseDb_, caseCode_, groupCode_);
}

QString EntryScreenModel::TypedHeadingDate(const QString &era, const QString &year, const QString &month, const QString &day) {
    // A number field shows its digits with separators once left; an unfinished number reads as 0.
    auto number = [](QString text) {
        // "1,234" becomes 1234 and " 5 " becomes 5, while an empty or unreadable text gives 0.
        // Without removing the commas, a number with separators would read as 0 too.
        text.remove(u',');
        return int(text.trimmed().toDouble());
    };
    return FormatEraDate(era, number(year), number(month), number(day));
}

qint32 EntryScreenModel::DivisionOf(const EntryField &field) const {
    if (field.divisionColumn.isEmpty()) return 0;
    return qint32(Number(field.divisionColumn));
}

// Needs a field that names a master; any other column gives an empty name. The division narrows
// the lookup, so the same code may carry different names under different divisions.
QString EntryScreenModel::LookUpName(const QString &codeColumn) const {
    const EntryField *field = definition_.Field(codeColumn);
    if (!field || field->master.isEmpty()) return QString();
    return MstInfo().GetMstList(masterDb_.get(), field->master, qint32(Number(codeColumn)), DivisionOf(*field), 2);
}

EntryNumberFormat EntryScreenModel::NumberFormatOf(const EntryField &field) const {
    // The folder's digit settings come first, and their format and bounds are taken together. If
    // the options have no usable format for the item, the field's own format and the limits of the
    // column type apply.
    if (!field.optionItem.isEmpty()) {
        bool ok = true;
        EntryNumberFormat format{options_.FormatString(field.optionItem, &ok), options_.MinValue(field.optionItem),
                                 options_.MaxValue(field.optionItem)};
        if (ok) return format;
    }
    const TableClass row(definition_.RecordTable());
    const QString type = row.ColType(row.ColIndex(field.column));
    // A Byte column without a format of its own gets "###,###,##0" with bounds 0 and 255.
    return {field.format.isEmpty() ? QStringLiteral("###,###,##0") : field.format, ColumnMinimum(type), ColumnMaximum(type)};
}

// Works by the group of the shown record, not by the whole case. Panels 0, 7 and 9 depend on no
// count and stay enabled. In a group with a single kTate property and nothing else, 2 and 5 stay
// on while 1, 3, 4, 6 and 8 go off.
std::array<bool, kNavigationPanels> EntryScreenModel::NavigationEnabled() const {
    std::array<bool, kNavigationPanels> enabled;
    enabled.fill(true);
    if (!caseDb_ || shownCode_ == 0) return enabled;
    SqliteDatabase &db = *caseDb_;
    auto count = [&](std::initializer_list<int> kinds) {
        qint32 total = 0;
        for (int kind : kinds) total += CountBukken(db, caseCode_, groupCode_, kind);
        return total;
    };
    using namespace BukkenKind;
    const bool land = count({kToti, kSikiti, kManSikiti}) > 0;
    enabled[1] = enabled[4] = enabled[6] = land;
    enabled[2] = count({kTate, kFuzoku}) > 0;
    enabled[3] = count({kMan}) > 0;
    enabled[5] = count({kTate, kFuzoku, kMan}) > 0;
    enabled[8] = count({kShueki}) > 0;
    return enabled;
}

// Returns the code of the record to open, or 0 when there is none: no such panel, the screen's own
// panel, no record shown, or no matching property in the group.
qint32 EntryScreenModel::NavigationCode(int index) const {
    if (index < 0 || index >= kNavigationPanels || !caseDb_ || shownCode_ == 0) return 0;
    SqliteDatabase &db = *caseDb_;
    auto first = [&](int kind) { return FindFirstBukken(db, caseCode_, groupCode_, kind); };
    switch (definition_.navigation[size_t(index)]) {
    case NavTarget::None:
    case NavTarget::Own: return 0;
    case NavTarget::Group: return groupCode_;
    case NavTarget::Current: {
        // The shown record only where the other screen edits its kind: a unit shown on the
        // building screen would be saved with the building's columns over its own.
        const EntryScreenDefinition *target = FindEntryScreenDefinition(EntryScreenOfIndex(index));
        // A target that is unknown or lists no kinds puts no restriction on the record, so the
        // shown one is passed on.
        if (!target || target->kinds.isEmpty() || target->kinds.contains(shownKind_)) return shownCode_;
        // The kinds are tried in the target's own order and the first property found in the group
        // wins.
        for (int kind : target->kinds)
            if (const qint32 code = first(kind); code != 0) return code;
        return 0;
    }
    case NavTarget::Land: return first(BukkenKind::kToti);
    case NavTarget::Building: return first(BukkenKind::kTate);
    case NavTarget::Condo: return first(BukkenKind::kMan);
    case NavTarget::BuildingOrCondo: {
        // A building takes precedence; a condominium is opened only when the group has no
        // building.
        const qint32 building = first(BukkenKind::kTate);
        return building != 0 ? building : first(BukkenKind::kMan);
    }
    case NavTarget::Income: return first(BukkenKind::kShueki);
    }
    return 0;
}

QString EntryScreenModel::DeleteQuestion() const {
    if (IsSaleGroupScreen())
        return QStringLiteral("選択している売却グループデータを削除します。同時に売却グループ内の物件も削除されます。よろしいですか？");
    if (definition_.table == QLatin1String("T_SHUEKI")) return QStringLiteral("選択しているデータを削除します。よろしいですか？");
    return QStringLiteral("選択している物件データを削除します。よろしいですか？");
}

// An empty choice counts as done. The table decides which routine deletes, matching the three
// texts of DeleteQuestion.
bool EntryScreenModel::Delete(const QList<qint32> &codes, ErrorInfo *error) {
    if (!caseDb_ || codes.isEmpty()) return codes.isEmpty();
    SqliteDatabase &db = *caseDb_;
    bool deleted = false;
    if (IsSaleGroupScreen()) deleted = DeleteSaleGroups(db, caseCode_, codes, error);
    else if (definition_.table == QLatin1String("T_SHUEKI")) deleted = DeleteShuekiRows(db, caseCode_, codes, error);
    else deleted = DeleteProperties(db, caseCode_, codes, error);
    // The screen is emptied only after a successful delete that included the shown record;
    // otherwise the typed values stay. The group is reset as well, since Clear leaves it.
    if (deleted && codes.contains(shownCode_)) {
        Clear();
        groupCode_ = 0;
    }
    return deleted;
}

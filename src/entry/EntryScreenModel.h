#pragma once

#include "data/MduDBCom.h"
#include "data/TableClasses.h"
#include "data/SqlCondition.h"
#include "entry/EntryGridRows.h"
#include "entry/EntryRoutines.h"
#include "entry/EntryScreenDefinition.h"
#include "foundation/EraDate.h"
#include "foundation/ErrorInfo.h"
#include "foundation/clsOption.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>
#include <vector>

// One entry of an entry screen's list: the row's code, its kind, icon and column texts.
struct EntryListRow {
    qint32 code = 0;
    int kind = 0;
    QString icon;
    QStringList texts;
};

// Format and bounds of a number field.
struct EntryNumberFormat {
    QString format;
    double minimum = 0;
    double maximum = 0;
};

// The state and rules of one open entry screen, free of widgets: the case and record shown, the
// values of its fields, loading, saving, the list, the heading, navigation and deleting. The
// view binds widgets to the values; tests drive it directly.
class EntryScreenModel {
public:
    // Questions the rules ask (Yes: true); without an answerer every question is answered No.
    using Question = std::function<bool(const QString &text)>;

    explicit EntryScreenModel(const EntryScreenDefinition &definition);
    ~EntryScreenModel();
    EntryScreenModel(const EntryScreenModel &) = delete;
    EntryScreenModel &operator=(const EntryScreenModel &) = delete;

    const EntryScreenDefinition &Definition() const { return definition_; }
    bool IsSaleGroupScreen() const { return definition_.family == EntryFamily::SaleGroup; }

    // Opens the case database of the folder (created when missing) and the master database, and
    // reads the folder's digit settings and title.
    bool Open(const QString &folder, qint32 caseCode, ErrorInfo *error = nullptr);
    void Close();
    bool IsOpen() const { return caseDb_ != nullptr; }
    const QString &Folder() const { return folder_; }
    qint32 CaseCode() const { return caseCode_; }
    // The record shown, 0 for none, and its sale group.
    qint32 ShownCode() const { return shownCode_; }
    qint32 GroupCode() const { return groupCode_; }
    SqliteDatabase *CaseDatabase() const { return caseDb_.get(); }
    SqliteDatabase *MasterDatabase() const { return masterDb_.get(); }
    const clsOption &Options() const { return options_; }
    // The data folder's title (default prefecture and municipality).
    const ClsTTitle &Title() const { return title_; }

    void SetQuestion(Question question) { question_ = std::move(question); }
    bool Ask(const QString &text) const { return question_ && question_(text); }

    // The list: its column captions, its rows (with an extra condition over the listed table and
    // T_BAIKYAKU), and one row by code (nothing when it is not listed).
    QStringList ListHeaders() const;
    std::vector<EntryListRow> ListRows(const SqlCondition &extra = {}, ErrorInfo *error = nullptr) const;
    std::optional<EntryListRow> ListRow(qint32 code) const;
    // The case's land properties (kinds 2, 10 and 12), listed as on the land screen.
    std::vector<EntryListRow> CaseLands(ErrorInfo *error = nullptr) const;

    // Empties every field (0 and "") and sets the screen's presets; shows no record.
    void Clear();
    // Shows the record: cleared, then read; code 0 shows none. False when the record cannot be read.
    bool Load(qint32 code, ErrorInfo *error = nullptr);

    QVariant Value(const QString &column) const { return values_.value(column); }
    double Number(const QString &column) const { return values_.value(column).toDouble(); }
    QString Text(const QString &column) const { return values_.value(column).toString(); }
    // Numbers are kept as double, everything else as text; unknown columns are ignored. A number
    // that changes outside loading runs the screen's computation.
    void SetValue(const QString &column, const QVariant &value);
    // Fills the computed fields: the screen's computation, then the copies.
    void Compute();

    // Sections of fields the computation shows or hides; all are shown after clearing.
    void SetSectionShown(const QString &section, bool shown);
    bool SectionShown(const QString &section) const { return section.isEmpty() || !hiddenSections_.contains(section); }
    // How a field can be used; every field is typed after clearing.
    void SetFieldState(const QString &column, EntryFieldState state) { fieldStates_.insert(column, state); }
    EntryFieldState FieldState(const QString &column) const;

    // A field whose text CP932 cannot hold, with the message that names the field and character.
    struct RefusedText {
        QString column;
        QString message;
    };
    // The first such field in the order of the table; nothing when every text can be stored.
    std::optional<RefusedText> FirstRefusedText() const;

    enum class SaveResult { NothingShown, Saved, RecordGone, Refused, Failed };
    // Writes the shown record back. A record that no longer exists is not brought back. A text
    // CP932 cannot hold is Refused (FirstRefusedText says which) and nothing is written.
    SaveResult Save(ErrorInfo *error = nullptr);

    // The heading of the case and shown sale group, with the valuation date the screen follows
    // while it is typed.
    std::optional<EntryHeading> Heading() const;
    // The era date the heading follows, in its display form, from the texts of its era, year,
    // month and day fields as they stand while typed.
    static QString TypedHeadingDate(const QString &era, const QString &year, const QString &month, const QString &day);
    // The Western date of an era date of the screen's fields.
    QString WesternDate(const EraDateColumns &date) const;

    // Numeric code fields: the name of the code's master entry; "" when there is none.
    QString LookUpName(const QString &codeColumn) const;
    // The division a field's master list is restricted to.
    qint32 DivisionOf(const EntryField &field) const;
    EntryNumberFormat NumberFormatOf(const EntryField &field) const;

    // Navigation: which panels a click can use for the shown record, and what each opens.
    std::array<bool, kNavigationPanels> NavigationEnabled() const;
    qint32 NavigationCode(int index) const;

    // Deleting the chosen entries with what hangs on them, in one transaction; the shown record
    // is then no longer shown when it was among them.
    QString DeleteQuestion() const;
    bool Delete(const QList<qint32> &codes, ErrorInfo *error = nullptr);

    // The lines of the screen's grids, in the order of its table; loaded and saved with the record.
    int GridCount() const { return int(grids_.size()); }
    EntryGridRows &Grid(int index) { return grids_.at(size_t(index)); }
    const EntryGridRows &Grid(int index) const { return grids_.at(size_t(index)); }
    // A cell of a grid was changed (line 0: lines were inserted or deleted): the screen's rules
    // for the line run, then the computation of the fields. Nothing runs while loading.
    void GridEdited(int index, int line);
    // Sets a cell as the user would.
    void SetGridValue(int index, int line, int gridCol, const QVariant &value);
    // "行削除": what the line takes with it at once (its grid's rule), then the line goes and the
    // computation runs. False, with the line kept, when the rule failed.
    bool DeleteGridLine(int index, int line, ErrorInfo *error = nullptr);

private:
    bool readRecord(qint32 code, TableClass &row, ErrorInfo *error) const;
    QString westernDate(const EraDateColumns &date, const QList<EraRow> &eras) const;
    std::vector<EntryListRow> listRows(const QList<int> &kinds, const SqlCondition &extra, ErrorInfo *error) const;

    EntryScreenDefinition definition_;
    QString folder_;
    qint32 caseCode_ = 0;
    qint32 shownCode_ = 0;
    qint32 groupCode_ = 0;
    int shownKind_ = 0;
    DatabasePtr caseDb_;
    DatabasePtr masterDb_;
    clsOption options_;
    ClsTTitle title_;
    quint64 titleSavedCount_ = 0;
    QHash<QString, QVariant> values_;
    Question question_;
    bool loading_ = false;
    bool computing_ = false;
    QSet<QString> hiddenSections_;
    QHash<QString, EntryFieldState> fieldStates_;
    std::vector<EntryGridRows> grids_;
};

#pragma once

#include "entry/EntryField.h"
#include "entry/EntryGridDefinition.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class EntryScreenModel;
struct ErrorInfo;
struct TableDefinition;

// The two families of entry screens: those that edit a sale group (T_BAIKYAKU) and those that
// edit a property (T_BUKKEN, or an income row of T_SHUEKI).
enum class EntryFamily { SaleGroup, Property };

// What a navigation panel opens, seen from one screen.
enum class NavTarget {
    None,     // the panel does not exist on this screen
    Own,      // the screen's own panel
    Group,    // the shown record's sale group
    Current,  // the shown record
    Land,     // first land property of the sale group
    Building,
    Condo,
    BuildingOrCondo,
    Income,
};

inline constexpr int kNavigationPanels = 10;

// An era date kept as era, year, month and day, with the Western date derived from it on saving.
struct EraDateColumns {
    QString era, year, month, day;
    QString western;  // "yyyy/mm/dd", "" when incomplete
};

struct EntryPage {
    QString jumpCaption;  // the jump panel's caption
    bool headingsAbove = false;  // fields in columns with their captions above
};

struct EntryScreenDefinition {
    QString name;     // screen name, e.g. "frmH10"
    QString caption;  // window caption
    QString heading;  // heading word
    int navIndex = 0;
    EntryFamily family = EntryFamily::SaleGroup;
    QString table;              // table of the shown record
    QList<int> kinds;           // property kinds listed (property screens)
    int newKind = 0;            // kind the property dialog creates
    QString hintSubject;        // "売却グループ", "土地", ...
    int leftPaneTwips = 3530;   // default width of the left pane
    std::vector<EntryPage> pages;
    std::vector<EntryField> fields;
    std::vector<EraDateColumns> eraDates;
    std::array<NavTarget, kNavigationPanels> navigation{};
    // The era date the heading's "評価日：" label follows while it is typed; -1 for none.
    int headingDate = -1;

    // Hooks of a screen's own rules; each may be empty.
    std::function<void(EntryScreenModel &)> afterClear;
    // After the record has been written; false when a follow-up step failed.
    std::function<bool(EntryScreenModel &, ErrorInfo *)> afterSave;
    // Fills the computed fields from the others: after loading and whenever a number is set
    // outside loading.
    std::function<void(EntryScreenModel &)> compute;
    // After the record and its lines were read, before the computation: values the screen
    // gathers from other records.
    std::function<void(EntryScreenModel &)> afterLoad;

    // Grids of lines kept in tables of their own, loaded and saved with the record.
    std::vector<EntryGridDefinition> grids;

    const EntryField *Field(const QString &column) const;
    // The column table of the shown record's table.
    const TableDefinition &RecordTable() const;
    // Adds the era, year, month and day fields of an era date on one line, and the Western date
    // column derived from them.
    void AddEraDate(int page, int line, const QString &label, const EraDateColumns &date, bool eraMaster = true);
    // The navigation row from its targets written as "own", "G", "C", "L", "B", "M", "BM", "I".
    void SetNavigation(const QStringList &targets);
};

// Every entry screen built so far, by name (compared without regard to case); null when unknown.
const EntryScreenDefinition *FindEntryScreenDefinition(const QString &name);
QStringList EntryScreenNames();
// The screen a navigation index opens: 0 frmH10, 1 frmH30, 2 frmH40, 3 frmH60, 4 frmH31,
// 5 frmH71, 6 frmH80, 7 frmH20, 8 frmH70; "" for any other index.
QString EntryScreenOfIndex(int navIndex);
// Captions of the navigation panels, index 0 to 9.
QStringList NavigationCaptions();

// The screens' tables.
EntryScreenDefinition SaleGroupEntryDefinition();   // frmH10
EntryScreenDefinition SaleResultEntryDefinition();  // frmH20
EntryScreenDefinition LandEntryDefinition();        // frmH30
EntryScreenDefinition GroundRentEntryDefinition();  // frmH31
EntryScreenDefinition BuildingEntryDefinition();    // frmH40
EntryScreenDefinition CommonUseEntryDefinition();   // frmH42
EntryScreenDefinition CondominiumEntryDefinition(); // frmH60
EntryScreenDefinition BuildingRentEntryDefinition(); // frmH71
EntryScreenDefinition IncomeEntryDefinition();      // frmH70
EntryScreenDefinition CoefficientEntryDefinition();  // frmH80

// The grid of construction (or manufacture) dates over T_KENTIKU, on a page, with its note.
EntryGridDefinition ConstructionDateGrid(int page, const QString &note);

#pragma once

#include "entry/EntryScreenDefinition.h"

#include <QHash>
#include <QWidget>

class EntryGridView;
class EntryScreenModel;
class QAbstractButton;
class QFrame;

// The pages of an entry screen, built from its field table and stacked without gaps: each field
// a widget named after its column, captions and units beside it (or above it on a page of
// columns), a button beside fields with a breakdown and beside notes. Moves values between the
// widgets and the screen model.
class EntryPageView : public QWidget {
    Q_OBJECT
public:
    EntryPageView(const EntryScreenDefinition &definition, QWidget *parent = nullptr);

    int PageCount() const { return int(pages_.size()); }
    // Page number (from 1); null when there is none.
    QFrame *Page(int number) const;
    QWidget *FieldWidget(const QString &column) const { return widgets_.value(column); }
    // The field widgets in the order of the table (hints left out).
    const QList<QWidget *> &FieldWidgets() const { return order_; }
    QAbstractButton *BreakdownButton(const QString &column) const { return breakdownButtons_.value(column); }
    QAbstractButton *NotesButton(const QString &column) const { return notesButtons_.value(column); }

    // Formats and bounds of the number fields; each value is shown again in its new format.
    void ApplyNumberFormats(const EntryScreenModel &model);
    void ShowValues(const EntryScreenModel &model);
    // The fields the user fills, into the model.
    void StoreValues(EntryScreenModel &model) const;
    void ShowComputedValues(const EntryScreenModel &model);
    // Shows or hides the sections and sets each number field typed, disabled or worked out, as the
    // model has them.
    void ShowStates(const EntryScreenModel &model);
    void ShowValue(const QString &column, const QVariant &value);
    QVariant WidgetValue(const QString &column) const;

    // The grids, in the order of the table, each on its page below the fields.
    EntryGridView *GridView(int index) const { return gridViews_.value(index); }
    // Binds each grid to its lines in the model, which outlives the view.
    void BindGrids(EntryScreenModel &model);
    // The grids' drop-down lists from the model's master database.
    void FillGridLists(const EntryScreenModel &model);

signals:
    // A number field took a new value, or a text field was edited.
    void ValueChanged(const QString &column);
    void BreakdownClicked(const QString &column);
    // A button field (by its name) was clicked.
    void FieldButtonClicked(const QString &name);
    // The grid of that index: a cell of the line was changed (line 0: lines were inserted or
    // deleted), or a button cell was clicked.
    void GridEdited(int grid, int line);
    void GridButtonClicked(int grid, int gridCol, int line);
    void GridMasterRequested(int grid, int gridCol, int line);
    void GridRegisterRequested(int grid, int gridCol, int line, const QString &text);

private:
    QWidget *makeField(const EntryField &field, QWidget *page);
    // Registers the widget with the field's section, if it has one; returns it.
    QWidget *inSection(const EntryField &field, QWidget *widget);
    QFrame *makePage(const EntryPage &page, int number, const std::vector<const EntryField *> &fields);
    void layOutLines(QFrame *page, class QGridLayout *grid, int firstRow, const std::vector<const EntryField *> &fields);
    void layOutColumns(QFrame *page, class QGridLayout *grid, const std::vector<const EntryField *> &fields);

    const EntryScreenDefinition &definition_;
    QList<QFrame *> pages_;
    QHash<QString, QWidget *> widgets_;
    QList<QWidget *> order_;
    QHash<QString, QAbstractButton *> breakdownButtons_;
    QHash<QString, QAbstractButton *> notesButtons_;
    QList<EntryGridView *> gridViews_;
    QMultiHash<QString, QWidget *> sectionWidgets_;
};

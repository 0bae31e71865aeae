#pragma once

#include <QString>

class QWidget;

// What the shared screen routines (clearing, the Edit menu, the Enter key, the input method)
// need of a grid. The grid widget implements it.
class GridControl {
public:
    virtual ~GridControl() = default;

    virtual void ClearAllCells() = 0;
    virtual bool IsEditingCell() const = 0;
    virtual QString EditorSelectedText() const = 0;
    virtual void ReplaceEditorSelection(const QString &text) = 0;
    // The selected block (open bounds: whole rows or columns) as tab-separated text.
    virtual void CopySelectedBlock() = 0;
    virtual void PasteIntoSelectedBlock() = 0;
    // Clears the active cell unless it is locked.
    virtual void ClearActiveCell() = 0;
    virtual void SelectUsedBlock() = 0;
    // Moves to the next cell that is not hidden (rest of the row, then following rows from the
    // first column); false when none is left.
    virtual bool MoveToNextVisibleCell() = 0;
    // Whether typing in the active cell wants the input method: an unlocked text cell or an
    // editable drop-down cell.
    virtual bool ActiveCellTakesText() const = 0;
};

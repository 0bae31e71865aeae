#pragma once

class QWidget;

// Clears the window's input fields (only those directly in container, when one is given):
// check boxes unchecked, text and numeric boxes emptied, list-only drop-down lists on their
// first item, other drop-down lists emptied, grids cleared unless keepGrids.
void ClearControls(QWidget *window, bool keepGrids, QWidget *container = nullptr);

// The Edit menu on the focused control of a window.
void CopyToClipboard(QWidget *control);
void PasteFromClipboard(QWidget *control);
void DeleteSelection(QWidget *control);
void SelectAllText(QWidget *control);
void DeselectText(QWidget *control);

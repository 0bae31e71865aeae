#pragma once

#include "data/TableClasses.h"

#include <QString>

// The title of the current data folder: row 1 of its frmFile.mdb, read when a folder is chosen
// and after the title is saved. Other screens take the default prefecture and municipality
// from it.
ClsTTitle &CurrentTitle();

// Clears the row, opens the folder's title database (created when missing), reads the row whose
// F_ROW is rowNumber (the row stays cleared when there is none) and closes the database.
bool ReadTitleRow(ClsTTitle &title, const QString &folder, qint32 rowNumber);

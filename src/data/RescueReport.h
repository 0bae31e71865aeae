#pragma once

#include <QList>
#include <QString>

// What a rescue of a damaged database file could read, table by table.
struct TableRescue {
    QString table;
    qint64 saved = 0;
    // Rows known by their code (from the table or one of its indexes) that could not be read.
    qint64 unreadable = 0;
    // Ranges of codes that could not be read at all and whose rows no index accounts for: how
    // many rows they held is unknown.
    int unreadRanges = 0;

    bool rowsLost() const { return unreadable > 0 || unreadRanges > 0; }
};

struct RescueReport {
    // False when nothing could be rescued (the list of tables is unreadable, the new file could
    // not be written); problem says why.
    bool usable = false;
    QString problem;
    QList<TableRescue> tables;

    bool rowsLost() const;
    qint64 rowsSaved() const;
    // One line per table: "T_BUKKEN: 15,700 行を読み出し、55 行は読めませんでした".
    QString TableLines() const;
};

#pragma once

#include <QString>
#include <QStringList>

// What a run over several master files came to: the masters done, the failures ("<Key>: why"),
// each of which left its master or its file as it was, and whether the user broke off.
struct MasterCsvRun {
    int done = 0;
    QStringList failures;
    bool broken = false;

    bool Failed() const { return !failures.isEmpty(); }
};

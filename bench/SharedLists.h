#pragma once

#include "analysis/AnalysisListModel.h"

#include <QString>

namespace QuorvelBench {

// The analysis list of a screen opened on the shared folder once for the whole run. Closing a
// case database counts towards its compaction; a model opened and closed by every trial of a
// measurement would compact the folder now and then in the middle of the runs.
AnalysisListModel &SharedList(const QString &screen);

}  // namespace QuorvelBench

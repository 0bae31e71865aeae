#include "SharedLists.h"

#include "BenchHarness.h"

#include <map>
#include <memory>

namespace QuorvelBench {

AnalysisListModel &SharedList(const QString &screen) {
    // Kept open until the process ends: never closed, never counted.
    static auto *lists = new std::map<QString, std::unique_ptr<AnalysisListModel>>;
    std::unique_ptr<AnalysisListModel> &list = (*lists)[screen];
    if (!list) {
        list = std::make_unique<AnalysisListModel>(*FindAnalysisScreenDefinition(screen));
        if (!list->Open(Shared().dataFolder)) qFatal("the case database of the shared folder does not open");
    }
    return *list;
}

}  // namespace QuorvelBench

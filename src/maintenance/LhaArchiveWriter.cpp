#include "maintenance/LhaArchiveWriter.h"

bool LhaArchiveWriter::Write(const QString &, const std::vector<LhaEntry> &, ErrorInfo *error) {
    if (error) *error = {-1, QStringLiteral("LHA書庫を作成できません。")};
    return false;
}

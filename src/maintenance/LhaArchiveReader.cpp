#include "maintenance/LhaArchiveReader.h"

namespace {
ErrorInfo NotYet() { return {-1, QStringLiteral("LHA書庫を読めません。")}; }
}  // namespace

bool LhaArchiveReader::List(const QString &, std::vector<LhaMember> *members, ErrorInfo *error) {
    members->clear();
    if (error) *error = NotYet();
    return false;
}

bool LhaArchiveReader::ExtractAll(const QString &, const QString &, QStringList *written, ErrorInfo *error) {
    if (written) written->clear();
    if (error) *error = NotYet();
    return false;
}

bool LhaArchiveReader::ExtractMember(const QString &, const QString &, const QString &, ErrorInfo *error) {
    if (error) *error = NotYet();
    return false;
}

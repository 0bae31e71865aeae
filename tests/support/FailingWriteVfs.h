#pragma once

#include <QtGlobal>

// The database engine's file layer with a disk that fills: every file passes to the machine's own
// layer, but writes beyond a budget of bytes fail as on a full disk (SQLITE_FULL). For tests that
// cannot mount a small disk of their own. Made the default layer while the object lives.
class FailingWriteVfs {
public:
    FailingWriteVfs();
    ~FailingWriteVfs();
    FailingWriteVfs(const FailingWriteVfs &) = delete;
    FailingWriteVfs &operator=(const FailingWriteVfs &) = delete;

    // Bytes that may still be written; negative for no limit (the start).
    static void SetBudget(qint64 bytes);
};

#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: one scratch folder per process (made on the first input, so
// an execution costs a file write, not a folder), and a check that stops the run like a crash,
// so that a wrong result is reported with the input that gave it.
namespace FuzzSupport {

// Ends with "/"; the folder and everything in it go when the process ends.
QString ScratchFolder();
// The bytes written to ScratchFolder() + name, replacing what was there; the file's path.
QString WriteScratchFile(const QString &name, const QByteArray &bytes);
// An empty folder ScratchFolder() + name + "/", emptied when it exists.
QString EmptyScratchFolder(const QString &name);
QByteArray Bytes(const uint8_t *data, size_t size);

[[noreturn]] void Fail(const char *file, int line, const char *condition, const QString &detail);

}  // namespace FuzzSupport

// A property of the reader that must hold for every input.
#define FUZZ_CHECK(condition, detail)                                                             \
    do {                                                                                          \
        if (!(condition)) FuzzSupport::Fail(__FILE__, __LINE__, #condition, (detail));             \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

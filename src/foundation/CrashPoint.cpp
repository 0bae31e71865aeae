/*
 * Raises SIGKILL when the given name equals the environment variable's value, which is read once
 * per process.
 */
#include "foundation/CrashPoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

void CrashPoint(const char *name) {
    static const char *const chosen = std::getenv("QUORVEL_CRASH_POINT");
    if (chosen && std::strcmp(chosen, name) == 0) std::raise(SIGKILL);
}

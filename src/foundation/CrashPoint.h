#pragma once

// Fault injection for the crash trials: a process started with QUORVEL_CRASH_POINT=<name> kills
// itself (SIGKILL, no clean-up) when it reaches the point of that name, so a test can prove that a
// crash at exactly that moment loses nothing. Costs one comparison when the variable is unset.
void CrashPoint(const char *name);

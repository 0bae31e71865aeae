#pragma once

#include "foundation/ErrorInfo.h"

// The engine's error numbers that the system reacts to.
namespace DbError {
constexpr long kFull = 3015;               // disk full
constexpr long kTableExists = 3010;
constexpr long kDamaged = 3049;            // the file is damaged
constexpr long kFieldExists = 3191;
constexpr long kIndexExists = 3284;
constexpr long kUnrecognisedFormat = 3343;  // not a database of ours
constexpr long kLocked = 3356;             // held by someone else
constexpr long kGeneral = 3000;
constexpr long kNoCurrentRecord = 3021;    // the row asked for does not exist

// An error of the engine's result code, with the engine's description.
ErrorInfo FromSqlite(int resultCode, const QString &description);
}  // namespace DbError

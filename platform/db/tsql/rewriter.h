#pragma once
// The rewriting half of the bridge: T-SQL tokens in, PostgreSQL text out (see bridge.h and
// docs/tsql-bridge.md for what is translated and what is refused).

#include "platform/db/tsql/bridge.h"

namespace zt::db::tsql {

// Deepest nesting of parentheses the bridge accepts; deeper text is refused.
inline constexpr int kMaxNesting = 64;
// Deepest nesting of SQL text passed as a string argument of "exec".
inline constexpr int kMaxTextArguments = 4;

Translation translateText(const QString& tsql, int textDepth);

} // namespace zt::db::tsql

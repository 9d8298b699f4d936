#pragma once
// What the engines share in reading procedure names: the split into parts, a [bracketed] or
// "quoted" part, and the error for a text that is no procedure name.

#include "platform/db/error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zt::db {

// The part that opens at t[open] ('[' or '"'): appends its text to `out`, a doubled closing
// character standing for itself, and returns the index just past the closing character;
// nullopt when it is never closed.
inline std::optional<qsizetype> readQuotedPart(const QString& t, qsizetype open, QString& out)
{
    const QChar close = t[open] == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
    qsizetype j = open + 1;
    for (;;) {
        if (j >= t.size())
            return std::nullopt;
        if (t[j] == close) {
            if (j + 1 < t.size() && t[j + 1] == close) {
                out += close;
                j += 2;
                continue;
            }
            return j + 1;
        }
        out += t[j++];
    }
}

// The parts of a procedure name written as T-SQL writes it, split on the dots outside brackets
// and quotes: each part bare (letters, digits, _ $ # @), [bracketed] or "quoted", a trailing
// ";1" (the procedure number; only 1 exists) allowed. An empty part stands for the default
// (as in "db..name"); nullopt when the text is no such name, its last part is empty, or it has
// more than `maxParts` parts.
std::optional<QStringList> splitProcedureName(const QString& text, qsizetype maxParts);

// The usage error for `name`, which is not a procedure name.
inline DbError notAProcedureName(Engine engine, const QString& name)
{
    return DbError(DbError::Kind::Usage, engine, QStringLiteral("\"%1\" is not a procedure name.").arg(name), name);
}

} // namespace zt::db

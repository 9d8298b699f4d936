#pragma once
// The T-SQL bridge: turns the T-SQL text that the system emits into PostgreSQL text for the
// PostgreSQL engine. It is pure (no connection, no state) and runs before every query, in
// time linear in the length of the text.
//
// Contract with the PostgreSQL engine and the sample database (see docs/tsql-bridge.md):
//  - translate() returns the PostgreSQL text (several statements separated by ";") and every
//    unquoted or bracketed identifier as the T-SQL spelled it, in order of first appearance;
//    the engine uses them to give lower-case result column names their spelling back.
//  - "?" placeholders are kept as "?"; the engine numbers them $1..$n after translation.
//  - Unquoted identifiers go out as they are (the server folds them); bracketed and
//    double-quoted ones go out quoted, ASCII letters folded to lower case (Persian unchanged),
//    except the column aliases of a statement's own result, which keep their spelling exactly.
//    Bare column references of a result select list get AS "Spelling".
//  - "exec name args" becomes SELECT * FROM dbo.name(args); procedures are functions in dbo.
//  - The server half (sampledb/sql/compat.sql) supplies the T-SQL functions and operators the
//    translated text relies on (isnull, len, replicate, string "+", text/number comparison...).
//  - What the bridge cannot translate faithfully it refuses with
//    DbError(Kind::Untranslatable, Engine::PostgreSQL, message naming the construct, tsql).

#include "platform/db/error.h"

#include <QString>
#include <QStringList>

namespace zt::db::tsql {

struct Translation {
    QString sql;             // PostgreSQL text; several statements separated by ";"
    QStringList identifiers; // every unquoted/bracketed identifier as the T-SQL spelled it
    QStringList resultNames; // the result column names the statements spelled themselves
                             // (aliases and bare column references of result select lists)
};

Translation translate(const QString& tsql);

} // namespace zt::db::tsql

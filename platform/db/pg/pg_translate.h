#pragma once
// The seam between the PostgreSQL engine and the T-SQL bridge (platform/db/tsql). The
// engine hands every T-SQL text of execute(), executeParams() and openRecordset() to
// translate() here; when the bridge is part of the build this is tsql::translate(), and
// without it the text goes to the server unchanged.

#include <QString>
#include <QStringList>

namespace zt::db::pg {

struct Translated {
    QString sql;             // PostgreSQL text; several statements separated by ";"
    QStringList identifiers; // identifiers as the T-SQL spelled them (for column names)
};

// Throws DbError(Kind::Untranslatable) for a construct the bridge does not translate.
Translated translate(const QString& tsql);

// True when the T-SQL bridge is built in.
bool bridgeAvailable();

} // namespace zt::db::pg

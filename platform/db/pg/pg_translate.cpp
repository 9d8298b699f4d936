/*
 * Connects the PostgreSQL engine to the T-SQL bridge by moving its translation into the engine's
 * own type.
 */
#include "platform/db/pg/pg_translate.h"

#include "platform/db/tsql/bridge.h"

namespace zt::db::pg {

Translated translate(const QString& tsql)
{
    tsql::Translation t = tsql::translate(tsql);
    return Translated{std::move(t.sql), std::move(t.identifiers)};
}

bool bridgeAvailable()
{
    return true;
}

} // namespace zt::db::pg

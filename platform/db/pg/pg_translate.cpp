#include "platform/db/pg/pg_translate.h"

#if __has_include("platform/db/tsql/bridge.h")
#include "platform/db/tsql/bridge.h"
#define ZT_DB_HAVE_TSQL_BRIDGE 1
#endif

namespace zt::db::pg {

Translated translate(const QString& tsql)
{
#ifdef ZT_DB_HAVE_TSQL_BRIDGE
    tsql::Translation t = tsql::translate(tsql);
    return Translated{std::move(t.sql), std::move(t.identifiers)};
#else
    return Translated{tsql, {}};
#endif
}

bool bridgeAvailable()
{
#ifdef ZT_DB_HAVE_TSQL_BRIDGE
    return true;
#else
    return false;
#endif
}

} // namespace zt::db::pg

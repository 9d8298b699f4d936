/*
 * Fills the benchmarks' connection parameters from the environment at each call; an unset or
 * non-numeric ZT_PGPORT gives port 0, an unset host an empty string.
 */
#include "bench/support/bench_connection.h"

#include <QtGlobal>

namespace zt::bench {

db::ConnectionParams connectionParams()
{
    db::ConnectionParams p;
    p.engine = db::Engine::PostgreSQL;
    p.server = qEnvironmentVariable("ZT_PGHOST");
    p.port = qEnvironmentVariableIntValue("ZT_PGPORT");
    p.database = qEnvironmentVariable("ZT_PGDATABASE");
    p.user = QStringLiteral("zentrove");
    p.commandTimeout = 0;
    return p;
}

} // namespace zt::bench

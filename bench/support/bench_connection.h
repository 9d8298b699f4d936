#pragma once
// The sample database the benchmarks connect to.

#include "platform/db/connection.h"

namespace zt::bench {

// PostgreSQL as ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE name it, user "zentrove", no command
// timeout.
db::ConnectionParams connectionParams();

} // namespace zt::bench

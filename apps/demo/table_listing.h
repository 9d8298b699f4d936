#pragma once
// The demo host's non-interactive mode: opens the warehouse database and prints every table
// with its row count.

#include "platform/db/connection.h"

#include <QTextStream>

namespace zt::demo {

// 0 when listed, 1 when the database could not be read (the reason on `err`).
int listTables(const db::ConnectionParams& params, QTextStream& out, QTextStream& err);

} // namespace zt::demo

#pragma once
// The test database: the private PostgreSQL cluster that CTest starts for DATABASE tests
// (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE in the environment; user "zentrove").

#include "platform/db/connection.h"

#include <memory>

namespace zt::test {

// Parameters of the test database from the environment. A test run without them fails
// loudly (it is never skipped).
db::ConnectionParams testDatabaseParams();

// An open connection to the test database (PostgreSQL engine).
std::unique_ptr<db::Connection> openTestDatabase();

// The sample company's name (the preference "CompanyName" of the test database, 60
// characters): the name the test hosts sign in with.
QString sampleCompanyName();

// A file of the source tree (ZT_SOURCE_DIR) as UTF-8 text; throws when it cannot be read.
QString sourceFile(const QString& relative);

} // namespace zt::test

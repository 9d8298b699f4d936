#include "platform/db/error.h"

namespace zt::db {

QString engineName(Engine e)
{
    switch (e) {
    case Engine::SqlServer:
        return QStringLiteral("SQL Server");
    case Engine::PostgreSQL:
        return QStringLiteral("PostgreSQL");
    }
    return QStringLiteral("database");
}

static long codeOf(DbError::Kind kind)
{
    switch (kind) {
    case DbError::Kind::Usage:
        return com::Error::InvalidArgument;
    case DbError::Kind::ConnectFailed:
    case DbError::Kind::ConnectionLost:
        return com::Error::Failed;
    default:
        return com::Error::Database;
    }
}

// The text that reaches the host is the server's (or the bridge's) message; the statement
// stays on the error for logs and tests.
DbError::DbError(Kind kind, Engine engine, QString message, QString statement, QString sqlState)
    : com::Error(codeOf(kind), QStringLiteral("Zentrove.Database (%1)").arg(engineName(engine)), message),
      kind_(kind), engine_(engine), message_(std::move(message)), statement_(std::move(statement)),
      sqlState_(std::move(sqlState))
{
}

} // namespace zt::db

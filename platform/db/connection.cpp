/*
 * Holds what the engines share: the check on cursor and lock, the reopening of a lost connection,
 * the cut of the workstation name and the choice of engine class.
 */
#include "platform/db/connection.h"

#include "platform/db/pg/pg_connection.h"

#include <QSysInfo>

#if __has_include("platform/db/odbc/odbc_connection.h")
#include "platform/db/odbc/odbc_connection.h"
#define ZT_DB_HAVE_ODBC 1
#endif

namespace zt::db {

Recordset Connection::openRecordset(const QString& sql, CursorType cursor, LockType lock)
{
    if (cursor != adOpenStatic || lock != adLockReadOnly)
        throw DbError(DbError::Kind::Usage, engine(),
                      QStringLiteral("Only a static cursor with a read-only lock is supported (cursor %1, lock %2 asked).")
                          .arg(int(cursor))
                          .arg(int(lock)),
                      sql);
    return execute(sql);
}

void Connection::reopenIfLost()
{
    // reopening_ keeps a command issued from inside open() from starting a second reopen.
    if (!reopenAfterLoss_ || !hasLastOpen_ || reopening_ || isOpen())
        return;
    ConnectionParams params = lastOpen_;
    // open() takes its time-outs from the parameters, so those set since the last open are copied
    // in first; otherwise a reopen would bring the old ones back.
    params.connectionTimeout = connectionTimeout_;
    params.commandTimeout = commandTimeout_;
    reopening_ = true;
    try {
        close();
        open(params);
    } catch (...) {
        reopening_ = false;
        lastOpen_ = params; // close() forgot them; the next command tries again
        hasLastOpen_ = true;
        throw;
    }
    reopening_ = false;
}

QString workstationName(const ConnectionParams& params)
{
    QString name = params.workstation.isEmpty() ? QSysInfo::machineHostName() : params.workstation;
    if (name.size() > MaxWorkstationLength) {
        qsizetype cut = MaxWorkstationLength;
        // If unit 127 is the first half of a surrogate pair, the cut moves from 128 to 127 so that
        // both halves go.
        if (name[cut - 1].isHighSurrogate())
            --cut;
        name.truncate(cut);
    }
    return name;
}

std::unique_ptr<Connection> createConnection(Engine engine)
{
    switch (engine) {
    case Engine::PostgreSQL:
        return std::make_unique<pg::PgConnection>();
    case Engine::SqlServer:
#ifdef ZT_DB_HAVE_ODBC
        return std::make_unique<odbc::OdbcConnection>();
#else
        // Without the ODBC engine this leads to the error below, so the factory does not return
        // null.
        break;
#endif
    }
    throw DbError(DbError::Kind::Usage, engine, QStringLiteral("No database engine of that kind is built in."));
}

} // namespace zt::db

#pragma once
// Every failure of the database layer is a DbError: the server's (or the bridge's)
// message, the statement that failed (never a password), and the engine.

#include "platform/com/error.h"

namespace zt::db {

enum class Engine { SqlServer, PostgreSQL };
QString engineName(Engine e);

// The text of the refusal of a NUL character (a PostgreSQL server cuts its texts there):
// in the statement's own text (parameter 0) or in parameter n (1-based).
QString nulRefusal(int parameter);

class DbError : public com::Error {
public:
    enum class Kind {
        Statement,      // the server refused or failed the statement (syntax, missing object, ...)
        Timeout,        // the command or connection time-out ran out
        ConnectionLost, // the connection dropped; never reported as an empty result
        ConnectFailed,  // could not connect / log in
        Untranslatable, // the T-SQL bridge met a construct it does not translate
        Usage,          // the caller misused the API (closed connection, bad cursor kind, ...)
    };

    DbError(Kind kind, Engine engine, QString message, QString statement = {}, QString sqlState = {});

    Kind kind() const noexcept { return kind_; }
    Engine engine() const noexcept { return engine_; }
    const QString& serverMessage() const noexcept { return message_; }
    const QString& statement() const noexcept { return statement_; }
    const QString& sqlState() const noexcept { return sqlState_; }

private:
    Kind kind_;
    Engine engine_;
    QString message_;
    QString statement_;
    QString sqlState_;
};

} // namespace zt::db

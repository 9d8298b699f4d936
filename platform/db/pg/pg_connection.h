#pragma once
// The PostgreSQL engine over libpq. T-SQL text goes through the bridge (platform/db/tsql);
// results arrive row by row (single-row mode) straight into the recordset's storage.
//
// Session: client_encoding UTF8; application_name from the parameters; the custom
// settings zentrove.host_name (the workstation) and zentrove.host_id (this process id)
// that the database's host_name() and host_id() return; statement_timeout from the
// command time-out.
//
// Column names: the bridge keeps the spelling the query wrote; a name that still comes back
// all lower case is respelled from the schema's spelling, the table dbo.sys_column_names
// (name_lower, name) when the database has it, else from the identifiers of the statement
// itself. Nothing of the statements run before plays a part.

#include "platform/db/connection.h"

#include <QHash>

#include <optional>
#include <vector>

typedef struct pg_conn PGconn;

namespace zt::db {
class RecordsetBuilder;
}

namespace zt::db::pg {

class PgConnection final : public Connection {
public:
    PgConnection();
    ~PgConnection() override;

    Engine engine() const override { return Engine::PostgreSQL; }
    void open(const ConnectionParams& params) override;
    void close() override;
    bool isOpen() const override;

    Recordset execute(const QString& sql, long* rowsAffected = nullptr) override;
    Recordset executeParams(const QString& sql, const QList<Param>& params,
                            long* rowsAffected = nullptr) override;
    Recordset callProcedure(const QString& name, const QVariantList& args) override;
    QList<ProcParam> procedureParameters(const QString& name) override;

    void setCommandTimeout(int seconds) override;

    // PostgreSQL text as it is, past the bridge: for the engine's own queries and for tests
    // that need the server's own syntax.
    Recordset executeNative(const QString& sql, long* rowsAffected = nullptr);
    // The server process serving this connection.
    int backendPid() const;

private:
    struct Query {
        QByteArray sql;
        QString statement; // as the caller wrote it, for errors
        std::vector<std::optional<QByteArray>> values;
        std::vector<unsigned> types;
        std::vector<int> positions; // the caller's numbering of the values (empty: 1..n)
        bool withParams = false;
        QStringList identifiers;
        QStringList resultNames; // spelled by the statement itself: kept as they come
    };
    Recordset run(const Query& q, long* rowsAffected);
    void requireOpen(const QString& statement);
    void noticeLossWhileIdle();
    [[noreturn]] void raiseConnectionError(const QString& statement, const char* fallback);
    void respell(RecordsetBuilder& b, const QStringList& identifiers, const QStringList& resultNames);
    void loadDictionary();
    void applyCommandTimeout(const QString& statement);

    PGconn* conn_ = nullptr;
    QHash<QString, QString> dictionary_; // from dbo.sys_column_names
    bool dictionaryLoaded_ = false;
    int appliedTimeout_ = -1; // the session's statement_timeout, in seconds
};

} // namespace zt::db::pg

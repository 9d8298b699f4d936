#pragma once
// The SQL Server engine over ODBC (unixODBC; FreeTDS or the vendor's driver). T-SQL goes to
// the server unchanged; text travels as UTF-16 (SQLWCHAR) both ways so that Persian
// survives whatever the driver's own character set; procedures are called with the ODBC
// call escape, a Missing argument bound as SQL_DEFAULT_PARAM so that its default applies.

#include "platform/db/connection.h"

#include <QtGlobal>

#include <vector>

namespace zt::db {
class RecordsetBuilder;
}

namespace zt::db::odbc {

class OdbcConnection final : public Connection {
public:
    OdbcConnection();
    ~OdbcConnection() override;

    Engine engine() const override { return Engine::SqlServer; }
    void open(const ConnectionParams& params) override;
    void close() override;
    bool isOpen() const override;

    Recordset execute(const QString& sql, long* rowsAffected = nullptr) override;
    Recordset executeParams(const QString& sql, const QList<Param>& params,
                            long* rowsAffected = nullptr) override;
    Recordset callProcedure(const QString& name, const QVariantList& args) override;
    QList<ProcParam> procedureParameters(const QString& name) override;

    // Internal: a complete connection string to use instead of the one built from the
    // parameters (to aim the engine at another ODBC driver, as the tests do). The
    // parameters' password is still the one scrubbed from messages.
    void setConnectionStringOverride(const QString& connectionString) { override_ = connectionString; }

private:
    struct Bound;
    Recordset run(const QString& sql, std::vector<Bound>& params, long* rowsAffected);
    Recordset callByName(const QString& name, const QVariantList& given);
    void requireOpen(const QString& statement);
    [[noreturn]] void raise(short handleType, void* handle, const QString& statement, const QString& fallback);
    Recordset fetch(void* stmt, const QString& statement);
    bool fetchBlocks(void* stmt, const QString& statement, RecordsetBuilder& b, const std::vector<short>& sqlTypes,
                     const std::vector<qulonglong>& sizes);

    void* env_ = nullptr;
    void* dbc_ = nullptr;
    bool connected_ = false;
    bool postgres_ = false; // the driver reaches a PostgreSQL server (the tests' psqlODBC)
    QString password_; // kept only to scrub it from driver messages
    QString override_;
};

} // namespace zt::db::odbc

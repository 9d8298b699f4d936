#pragma once
// The connection to the warehouse database. Two engines implement it: SQL Server over
// ODBC (T-SQL goes out unchanged) and PostgreSQL over libpq (T-SQL goes through the bridge
// in platform/db/tsql first). Every call runs synchronously on the caller's thread.

#include "platform/db/error.h"
#include "platform/db/recordset.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace zt::db {

struct ConnectionParams {
    Engine engine = Engine::SqlServer;
    QString server;    // SQL Server: host[\instance][,port]; PostgreSQL: host name or socket directory
    QString database;
    QString user;
    QString password;  // never logged, never part of an error text
    int port = 0;      // 0: the engine's default
    QString workstation;        // host_name() on the server; empty: this machine's name
    QString applicationName = QStringLiteral("Zentrove");
    QString odbcDriver;         // SQL Server engine: the ODBC driver name (empty: a default)
    int connectionTimeout = 15; // seconds, 0 = wait forever
    int commandTimeout = 30;    // seconds, 0 = wait forever
};

// The cursor and lock kinds a recordset may be opened with. Only a static cursor with a
// read-only lock exists here (the system opens nothing else).
enum CursorType { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockType { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };

// A typed parameter of a parameterised text command ("?" placeholders, in order).
struct Param {
    FieldType type = FieldType::Text;
    QVariant value; // com::null() for NULL
};

enum class ParamDirection { ReturnValue, Input, InputOutput, Output };

// One entry of a procedure's parameter list as the server reports it.
struct ProcParam {
    QString name;           // "@RETURN_VALUE", "@AnbarSN", ...
    ParamDirection direction = ParamDirection::Input;
    FieldType type = FieldType::Empty;
    int precision = 0;
    int scale = 0;
    bool hasDefault = false;
};

class Connection {
public:
    virtual ~Connection() = default;

    virtual Engine engine() const = 0;
    virtual void open(const ConnectionParams& params) = 0; // DbError on failure
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Runs T-SQL text. A statement that yields rows returns them open; one that yields none
    // returns a closed recordset. With several statements, the first result that has
    // columns is returned. rowsAffected, when given, receives the last count reported.
    virtual Recordset execute(const QString& sql, long* rowsAffected = nullptr) = 0;
    // Recordset.Open(sql, connection, cursor, lock): only adOpenStatic with adLockReadOnly
    // is accepted; anything else is a Usage error.
    Recordset openRecordset(const QString& sql, CursorType cursor, LockType lock);

    // Parameterised T-SQL text with "?" placeholders.
    virtual Recordset executeParams(const QString& sql, const QList<Param>& params,
                                    long* rowsAffected = nullptr) = 0;

    // Runs a stored procedure. args are positional, matching parameters 1..n of
    // procedureParameters(); each is a value, com::null() (NULL) or com::missing() (the
    // parameter's own default). Fewer args than parameters: the rest take their defaults.
    virtual Recordset callProcedure(const QString& name, const QVariantList& args) = 0;
    // The parameter list as the server reports it; entry 0 is the return value.
    virtual QList<ProcParam> procedureParameters(const QString& name) = 0;

    int connectionTimeout() const { return connectionTimeout_; }
    virtual void setConnectionTimeout(int seconds) { connectionTimeout_ = seconds; }
    int commandTimeout() const { return commandTimeout_; }
    virtual void setCommandTimeout(int seconds) { commandTimeout_ = seconds; }

    // A connection opened from stored settings (the in-house connection object) comes back by
    // itself after it was lost: a command on a connection found lost (an idle session the
    // server ended, seen before anything is sent, or an earlier ConnectionLost) opens it again
    // with the parameters of the last open (and the time-outs set since), once, and then runs.
    // A command that met the loss itself is never sent again, and a reopen that fails raises
    // its own error (the next command tries once more). close() ends this until the next open.
    void setReopenAfterLoss(bool on) { reopenAfterLoss_ = on; }
    bool reopenAfterLoss() const { return reopenAfterLoss_; }

protected:
    // The engines call these: rememberOpen after a successful open, forgetOpen from close,
    // reopenIfLost at the start of every command.
    void rememberOpen(const ConnectionParams& params) { lastOpen_ = params; hasLastOpen_ = true; }
    void forgetOpen() { hasLastOpen_ = false; }
    void reopenIfLost();

    int connectionTimeout_ = 15;
    int commandTimeout_ = 30;

private:
    bool reopenAfterLoss_ = false;
    bool hasLastOpen_ = false;
    bool reopening_ = false;
    ConnectionParams lastOpen_; // password included: it never leaves this object
};

// The workstation a connection reports (host_name() on the server): the given name, or this
// machine's name, cut to the 128 characters that the server's name (and the print log's
// station column) holds, never inside a surrogate pair.
QString workstationName(const ConnectionParams& params);
constexpr int MaxWorkstationLength = 128;

std::unique_ptr<Connection> createConnection(Engine engine);

} // namespace zt::db

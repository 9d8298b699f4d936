/*
 * Runs SQL against PostgreSQL through libpq and hands results back as recordsets. The execute
 * functions, callProcedure and procedureParameters first pass requireOpen, which looks for a lost
 * session, then build a Query and give it to run. There the time-out is brought up to date, the
 * command is sent, results are read row by row into a RecordsetBuilder, and lower-case column
 * names are respelled. run leaves no result pending, because libpq accepts a new command only
 * after the previous one is read to its end. The schema's spellings are read on first need, by
 * queries that themselves go through run.
 */
#include "platform/db/pg/pg_connection.h"

#include "platform/db/pg/pg_text.h"
#include "platform/db/procedure_name.h"
#include "platform/db/tsql/bridge.h"
#include "platform/db/recordset_data.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <libpq-fe.h>

#include <cerrno>
#include <cstring>
#include <poll.h>

namespace zt::db::pg {

namespace {

// How long past the command time-out the client waits before it cancels the statement
// itself (the server's statement_timeout normally answers first), and how long it then
// waits for the server to acknowledge the cancel before it gives the connection up.
constexpr int ClientGraceMs = 2000;
constexpr int CancelWaitMs = 10000;

// Replaces libpq's default notice processor, which prints server notices to stderr.
void discardNotice(void*, const char*) {}

// A null pointer gives an empty string, so callers can test isEmpty() without checking what libpq
// returned. Trimming also removes the newline that ends libpq's messages.
QString trimmed(const char* s)
{
    return QString::fromUtf8(s ? s : "").trimmed();
}

// True when the name has at least one letter a-z and no A-Z; other characters do not count.
// "order_id" qualifies, "OrderId" does not, and neither does "_1", which has no letter to respell.
bool isAsciiLowerName(const QString& s)
{
    bool letter = false;
    for (QChar c : s) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            return false;
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            letter = true;
    }
    return letter;
}

// Lowers A-Z only, by adding 32 to the code, and leaves characters outside ASCII as they are:
// "OrderID" becomes "orderid". respell uses the result as its lookup key.
QString foldAscii(QString s)
{
    for (QChar& c : s) {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    }
    return s;
}

// Owns one PGresult at a time: reset() frees the held one before taking the next, and the
// destructor frees the last. A copy would clear the same result twice, so keep it in one place.
struct ResultGuard {
    PGresult* r = nullptr;
    ~ResultGuard() { if (r) PQclear(r); }
    void reset(PGresult* n) { if (r) PQclear(r); r = n; }
};

} // namespace

PgConnection::PgConnection() = default;

PgConnection::~PgConnection()
{
    close();
}

void PgConnection::open(const ConnectionParams& params)
{
    if (conn_ && PQstatus(conn_) == CONNECTION_OK)
        throw DbError(DbError::Kind::Usage, Engine::PostgreSQL,
                      QStringLiteral("The connection is already open."));
    close(); // a connection that was lost may be opened again
    connectionTimeout_ = params.connectionTimeout;
    commandTimeout_ = params.commandTimeout;

    // The values go to libpq as bare pointers into these byte arrays, so the arrays must stay
    // alive and unchanged until PQconnectdbParams returns.
    const QString workstation = workstationName(params);
    const QByteArray host = params.server.toUtf8();
    const QByteArray port = params.port > 0 ? QByteArray::number(params.port) : QByteArray();
    const QByteArray dbname = params.database.toUtf8();
    const QByteArray user = params.user.toUtf8();
    const QByteArray password = params.password.toUtf8();
    const QByteArray timeout = QByteArray::number(qMax(0, connectionTimeout_));
    const QByteArray appName = params.applicationName.toUtf8();
    // The workstation, process id and time-out travel with the connection request, so they hold
    // from the first statement without an extra round trip. The time-out is passed in
    // milliseconds: 30 seconds becomes 30000.
    const QByteArray options = sessionOptions(workstation, QCoreApplication::applicationPid(),
                                              qMax(0, commandTimeout_) * 1000);

    std::vector<const char*> keys, values;
    // An empty value is left out rather than sent, which lets libpq use its own default for that
    // keyword. A port of 0 or less takes this way, since its byte array is empty.
    auto add = [&](const char* k, const QByteArray& v) {
        if (!v.isEmpty()) {
            keys.push_back(k);
            values.push_back(v.constData());
        }
    };
    add("host", host);
    add("port", port);
    add("dbname", dbname);
    add("user", user);
    add("password", password);
    add("connect_timeout", timeout);
    add("application_name", appName);
    // The literal's bytes are in static storage, so the stored pointer stays valid after the
    // temporary QByteArray is gone.
    add("client_encoding", QByteArrayLiteral("UTF8"));
    add("options", options);
    // libpq finds the end of the parameters by the null keyword, not by a count.
    keys.push_back(nullptr);
    values.push_back(nullptr);

    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!c)
        throw DbError(DbError::Kind::ConnectFailed, Engine::PostgreSQL, QStringLiteral("Out of memory."));
    // A failed attempt still returns an object that must be released with PQfinish. The message is
    // copied first, because its text belongs to that object. A time-out is told apart by the
    // wording of the message.
    if (PQstatus(c) != CONNECTION_OK) {
        const QString message = trimmed(PQerrorMessage(c));
        PQfinish(c);
        const bool timedOut = message.contains(QLatin1String("timeout expired"));
        throw DbError(timedOut ? DbError::Kind::Timeout : DbError::Kind::ConnectFailed, Engine::PostgreSQL,
                      message.isEmpty() ? QStringLiteral("Could not connect to the database.") : message);
    }
    PQsetNoticeProcessor(c, discardNotice, nullptr);
    // conn_ is set only after a successful connect, so a failed open() leaves it null.
    conn_ = c;
    appliedTimeout_ = commandTimeout_; // set at connect through the options
    // The new session may be on another database, so spellings read from the former one are
    // dropped and loaded again on demand.
    dictionary_.clear();
    dictionaryLoaded_ = false;
    rememberOpen(params);
}

// May be called repeatedly: PQfinish frees the object and conn_ becomes null, so a second call has
// nothing left to free. open() relies on this to discard a lost connection before it makes a new
// one.
void PgConnection::close()
{
    forgetOpen();
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
}

// Reports the state libpq last saw, without asking the server. A session that ended unnoticed
// still counts as open until something reads from the socket.
bool PgConnection::isOpen() const
{
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

int PgConnection::backendPid() const
{
    return conn_ ? PQbackendPID(conn_) : 0;
}

// A session the server ended while the connection sat idle (a restart, an administrator's
// termination) has left its farewell and the end of the stream on the socket. Reading that
// before a command is sent marks the connection lost, so that it is opened again and the
// command sent on the new session instead of meeting the loss. Nothing waiting: the
// connection is alive as far as can be told without a round trip.
void PgConnection::noticeLossWhileIdle()
{
    // Skipped while a transaction is open or a command is running. A loss there is left for the
    // command itself to meet.
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return;
    // The farewell and the end of the stream may come apart: read while anything waits.
    for (int round = 0; round < 8 && PQstatus(conn_) == CONNECTION_OK; ++round) {
        // A time-out of 0 makes poll return at once, so the check does not wait when the socket is
        // quiet.
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (p.fd < 0 || ::poll(&p, 1, 0) <= 0)
            break;
        if (!PQconsumeInput(conn_)) // the end of the stream: libpq marks the connection bad
            break;
        // PQconsumeInput only buffers the bytes; PQnotifies also parses them, which lets libpq act
        // on a farewell message. Notifications found on the way are freed, as nothing here uses
        // them.
        while (PGnotify* n = PQnotifies(conn_))
            PQfreemem(n);
    }
}

// The order matters: a loss has to be noticed before reopenIfLost() can act on it, and only then
// is the outcome judged. A null conn_ (not opened, closed, or given up in run after an unanswered
// cancel) is a usage error; a connection that is still bad is reported as lost.
void PgConnection::requireOpen(const QString& statement)
{
    noticeLossWhileIdle();
    reopenIfLost();
    if (!conn_)
        throw DbError(DbError::Kind::Usage, Engine::PostgreSQL,
                      QStringLiteral("The operation is not allowed when the connection is closed."), statement);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DbError(DbError::Kind::ConnectionLost, Engine::PostgreSQL,
                      QStringLiteral("The connection to the database server was lost."), statement);
}

// Throws with libpq's current message, or the fallback when there is none. The connection's
// status, not the text, decides between a lost connection and a failed statement.
void PgConnection::raiseConnectionError(const QString& statement, const char* fallback)
{
    QString message = trimmed(PQerrorMessage(conn_));
    if (message.isEmpty())
        message = QString::fromUtf8(fallback);
    const bool lost = PQstatus(conn_) != CONNECTION_OK;
    throw DbError(lost ? DbError::Kind::ConnectionLost : DbError::Kind::Statement, Engine::PostgreSQL, message,
                  statement);
}

// Changing the time-out never talks to the server (callers restore it from destructors):
// the next command brings the session's statement_timeout up to date first.
void PgConnection::setCommandTimeout(int seconds)
{
    // Negative values become 0, which means no limit: the server treats statement_timeout 0 as
    // off, and run then sets no deadline of its own.
    commandTimeout_ = qMax(0, seconds);
}

// Sends a SET only when the wanted time-out differs from the one the session has, so repeated
// commands cost no extra round trip. It uses PQexec, so it has to finish before the caller's
// statement is sent.
void PgConnection::applyCommandTimeout(const QString& statement)
{
    if (appliedTimeout_ == commandTimeout_)
        return;
    const QByteArray sql = "SET statement_timeout = " + QByteArray::number(qint64(commandTimeout_) * 1000);
    PGresult* r = PQexec(conn_, sql.constData());
    const bool done = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    // The text belongs to the result, so it is copied before PQclear.
    const QString message = trimmed(r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr);
    if (r)
        PQclear(r);
    if (!done) {
        if (PQstatus(conn_) != CONNECTION_OK || message.isEmpty())
            raiseConnectionError(statement, "The command time-out could not be set.");
        throw DbError(DbError::Kind::Statement, Engine::PostgreSQL, message, statement);
    }
    // Recorded only after the server accepted the SET; after a failure the values still differ and
    // the next command tries again.
    appliedTimeout_ = commandTimeout_;
}

// The translated text goes to the server, while statement keeps the caller's own text for error
// messages. The identifiers and result names from the translation let run restore the spelling of
// the columns.
Recordset PgConnection::execute(const QString& sql, long* rowsAffected)
{
    requireOpen(sql);
    tsql::Translation t = tsql::translate(sql);
    Query q;
    q.sql = t.sql.toUtf8();
    q.statement = sql;
    q.identifiers = std::move(t.identifiers);
    q.resultNames = std::move(t.resultNames);
    return run(q, rowsAffected);
}

// Without a translation there are no identifiers to take spellings from, so a lower-case column
// name can only be respelled from the schema's dictionary.
Recordset PgConnection::executeNative(const QString& sql, long* rowsAffected)
{
    requireOpen(sql);
    Query q;
    q.sql = sql.toUtf8();
    q.statement = sql;
    return run(q, rowsAffected);
}

// Markers are numbered and counted in the translated text, and that count must equal the number of
// values, or the command is refused before it is sent.
Recordset PgConnection::executeParams(const QString& sql, const QList<Param>& params, long* rowsAffected)
{
    requireOpen(sql);
    tsql::Translation t = tsql::translate(sql);
    int count = 0;
    const QString numbered = numberPlaceholders(t.sql, &count);
    if (count != params.size())
        throw DbError(DbError::Kind::Usage, Engine::PostgreSQL,
                      QStringLiteral("The command has %1 parameter markers but %2 values were given.")
                          .arg(count)
                          .arg(params.size()),
                      sql);
    Query q;
    q.sql = numbered.toUtf8();
    q.statement = sql;
    q.withParams = true;
    q.identifiers = std::move(t.identifiers);
    q.resultNames = std::move(t.resultNames);
    // Values and types are filled in step, since run passes them to libpq by the same index. A
    // missing value is refused here, unlike in callProcedure, where trailing ones are dropped.
    for (const Param& p : params) {
        if (com::isMissing(p.value))
            throw DbError(DbError::Kind::Usage, Engine::PostgreSQL,
                          QStringLiteral("A parameter of a text command needs a value or Null."), sql);
        q.values.push_back(parameterText(p.value, p.type));
        q.types.push_back(parameterOid(p.type));
    }
    return run(q, rowsAffected);
}

// Builds the call from the arguments given and sends them as parameters. When names are needed,
// procedureParameters is asked first, which costs one more query on the same connection.
Recordset PgConnection::callProcedure(const QString& name, const QVariantList& args)
{
    requireOpen(name);
    const std::optional<ProcedureName> pn = parseProcedureName(name);
    if (!pn)
        throw notAProcedureName(Engine::PostgreSQL, name);
    // Trailing "no value" arguments are simply left out.
    QVariantList given = args;
    while (!given.isEmpty() && com::isMissing(given.last()))
        given.removeLast();
    QList<ProcParam> inputs;
    const bool needNames = callNeedsParameterNames(given);
    if (needNames) {
        const QList<ProcParam> all = procedureParameters(name);
        // The list from procedureParameters starts with the return value and may hold output
        // parameters; neither takes an argument, so both are left out before arguments are matched
        // to names.
        for (const ProcParam& p : all) {
            if (p.direction == ParamDirection::Input || p.direction == ParamDirection::InputOutput)
                inputs << p;
        }
    }
    const ProcedureCall call = buildProcedureCall(*pn, given, needNames ? &inputs : nullptr);
    Query q;
    q.sql = call.sql.toUtf8();
    q.statement = call.sql;
    q.withParams = true;
    // argIndex tells which argument each marker stands for. With indexes 0 and 2 the positions are
    // 1 and 3, so an error about the second value sent names the caller's third argument.
    for (int i : call.argIndex) {
        q.positions.push_back(i + 1);
        q.values.push_back(parameterText(given[i], FieldType::Empty));
        q.types.push_back(0); // the function's own parameter types apply
    }
    return run(q, nullptr);
}

QList<ProcParam> PgConnection::procedureParameters(const QString& name)
{
    requireOpen(name);
    const std::optional<ProcedureName> pn = parseProcedureName(name);
    if (!pn)
        throw notAProcedureName(Engine::PostgreSQL, name);
    // The left join keeps one row, with a null ordinal, for a function without arguments; no row
    // at all means that no such function exists. Among overloads the one with the lowest oid is
    // described. A null mode array means that the arguments are all inputs, hence the 'i'.
    static const QString sql = QStringLiteral(
        "WITH f AS ("
        " SELECT p.pronargdefaults AS ndefaults,"
        "  coalesce(p.proallargtypes, p.proargtypes::oid[]) AS types,"
        "  p.proargmodes AS modes, p.proargnames AS names"
        " FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
        " WHERE n.nspname = $1 AND p.proname = $2"
        " ORDER BY p.oid LIMIT 1)"
        " SELECT a.ord::int4, coalesce(f.names[a.ord], ''), a.typ::int8, coalesce(f.modes[a.ord]::text, 'i'),"
        "  f.ndefaults::int4"
        " FROM f LEFT JOIN LATERAL unnest(f.types) WITH ORDINALITY AS a(typ, ord) ON true"
        " ORDER BY a.ord");
    Query q;
    q.sql = sql.toUtf8();
    q.statement = sql;
    q.withParams = true;
    q.values = {pn->schema.toUtf8(), pn->name.toUtf8()};
    q.types = {25, 19};
    Recordset rs = run(q, nullptr);
    if (rs.RecordCount() <= 0)
        throw DbError(DbError::Kind::Statement, Engine::PostgreSQL,
                      QStringLiteral("Could not find stored procedure '%1'.").arg(name), name);

    QList<ProcParam> out;
    // The return value comes first in the list, even for a function without arguments, so the
    // function's own parameters start at index 1.
    ProcParam ret;
    ret.name = QStringLiteral("@RETURN_VALUE");
    ret.direction = ParamDirection::ReturnValue;
    ret.type = FieldType::Integer;
    ret.precision = 10;
    out << ret;
    int defaults = 0;
    // Indexes in out of the parameters that take input, because defaults belong to the last of
    // these and outputs must be skipped. With out holding the return value, input a, output o and
    // input b, the list is 1, 3; one default then marks index 3, which is b.
    QList<int> inputIndexes;
    for (; !rs.isEOF(); rs.MoveNext()) {
        if (com::isNull(rs.value(0)))
            break; // no arguments at all
        defaults = rs.value(4).toInt();
        const QString mode = rs.value(3).toString();
        ProcParam p;
        if (mode == QLatin1String("t"))
            continue; // a column of RETURNS TABLE
        p.direction = mode == QLatin1String("o")   ? ParamDirection::Output
                      : mode == QLatin1String("b") ? ParamDirection::InputOutput
                                                   : ParamDirection::Input;
        // An unnamed argument is called by its position: the second becomes "@$2".
        QString pname = rs.value(1).toString();
        if (pname.isEmpty())
            pname = QStringLiteral("$%1").arg(rs.value(0).toInt());
        p.name = QLatin1Char('@') + pname;
        p.type = fieldTypeOf(unsigned(rs.value(2).toLongLong()), -1, &p.precision, &p.scale);
        // Taken before the append, so out.size() is the index p is about to get.
        if (p.direction != ParamDirection::Output)
            inputIndexes << int(out.size());
        out << p;
    }
    // The last pronargdefaults input parameters have defaults.
    for (int k = 0; k < defaults && k < inputIndexes.size(); ++k)
        out[inputIndexes[inputIndexes.size() - 1 - k]].hasDefault = true;
    return out;
}

void PgConnection::loadDictionary()
{
    // Set before the queries run, because run calls respell, which would otherwise enter this
    // function again without end. It also means that a failed load is not repeated until the
    // connection is opened anew.
    dictionaryLoaded_ = true;
    Query check;
    // to_regclass gives null for a missing table instead of an error. An error would abort a
    // transaction the caller has open.
    check.sql = "SELECT to_regclass('dbo.sys_column_names') IS NOT NULL";
    check.statement = QString::fromLatin1(check.sql);
    Recordset rs = run(check, nullptr);
    if (rs.isEOF() || !rs.value(0).toBool())
        return;
    Query q;
    q.sql = "SELECT name_lower, name FROM dbo.sys_column_names";
    q.statement = QString::fromLatin1(q.sql);
    Recordset names = run(q, nullptr);
    for (int r = 0; r < names.RecordCount(); ++r)
        dictionary_.insert(names.valueAt(r, 0).toString(), names.valueAt(r, 1).toString());
}

// A result's names depend on its statement and the schema only: a folded name takes the
// schema's spelling (dbo.sys_column_names) when the schema has the name, else the spelling
// this statement itself wrote; nothing carries over from the statements run before.
void PgConnection::respell(RecordsetBuilder& b, const QStringList& identifiers, const QStringList& resultNames)
{
    QHash<QString, QString> spelled; // this statement's own identifiers, lower case -> spelling
    // Only identifiers with a capital A-Z are of use here, and the first spelling wins: after
    // "OrderID", a later "ORDERID" is ignored and the column orderid is shown as OrderID.
    for (const QString& id : identifiers) {
        if (!isAsciiLowerName(id) && id != foldAscii(id) && !spelled.contains(foldAscii(id)))
            spelled.insert(foldAscii(id), id);
    }
    for (int c = 0; c < b.columnCount(); ++c) {
        const QString& n = b.name(c);
        // A name that has a capital, or that the statement itself spelled as a result name, is
        // kept as it came.
        if (!isAsciiLowerName(n) || resultNames.contains(n))
            continue;
        // The dictionary is read when the first lower-case name turns up, so a session without
        // such names does not pay for the queries.
        if (!dictionaryLoaded_) {
            // Best effort: a dictionary that cannot be read leaves the names as they came.
            try {
                loadDictionary();
            } catch (const DbError&) {
                dictionary_.clear();
            }
        }
        auto d = dictionary_.constFind(n);
        // An entry counts only if fieldNamesEqual accepts it as the same name; otherwise the
        // statement's own spelling is tried.
        if (d != dictionary_.constEnd() && fieldNamesEqual(*d, n)) {
            b.setName(c, *d);
            continue;
        }
        auto it = spelled.constFind(n);
        if (it != spelled.constEnd())
            b.setName(c, *it);
    }
}

// Sends one query and reads it to the end. The first result with columns becomes the recordset;
// later ones are read and dropped, though an error in them still fails the call. rowsAffected
// stays -1 when no command reports a count.
Recordset PgConnection::run(const Query& q, long* rowsAffected)
{
    if (rowsAffected)
        *rowsAffected = -1;
    // libpq takes texts up to their first NUL: a value cut there would send a shorter filter
    // without a word, so a NUL is refused before anything goes out.
    if (q.sql.contains('\0'))
        throw DbError(DbError::Kind::Usage, Engine::PostgreSQL, nulRefusal(0), q.statement);
    for (std::size_t i = 0; i < q.values.size(); ++i) {
        if (q.values[i] && q.values[i]->contains('\0'))
            throw DbError(DbError::Kind::Usage, Engine::PostgreSQL,
                          nulRefusal(i < q.positions.size() ? q.positions[i] : int(i) + 1), q.statement);
    }
    applyCommandTimeout(q.statement);
    int sent;
    if (q.withParams) {
        // These arrays point into q.values, which must outlive the send. A null pointer is how
        // libpq takes SQL NULL; an empty text has a pointer and stays an empty text.
        std::vector<const char*> values(q.values.size());
        std::vector<int> lengths(q.values.size());
        for (std::size_t i = 0; i < q.values.size(); ++i) {
            values[i] = q.values[i] ? q.values[i]->constData() : nullptr;
            lengths[i] = q.values[i] ? int(q.values[i]->size()) : 0;
        }
        sent = PQsendQueryParams(conn_, q.sql.constData(), int(values.size()),
                                 reinterpret_cast<const Oid*>(q.types.data()), values.data(), lengths.data(),
                                 nullptr, 0);
    } else {
        sent = PQsendQuery(conn_, q.sql.constData());
    }
    if (!sent)
        raiseConnectionError(q.statement, "The command could not be sent to the server.");
    // Has to come right after the send, before the first result is fetched. If libpq declines, the
    // rows arrive in one block, which the PGRES_TUPLES_OK case handles as well.
    PQsetSingleRowMode(conn_);

    // Waiting: the server's statement_timeout normally ends a long statement; should the
    // server fall silent for longer than the time-out, the client cancels it itself.
    QElapsedTimer clock;
    clock.start();
    // With a time-out of 30 seconds the deadline is 32000 ms on the clock, 2 seconds after the
    // server's own limit; -1 means waiting without end.
    qint64 deadline = commandTimeout_ > 0 ? qint64(commandTimeout_) * 1000 + ClientGraceMs : -1;
    bool cancelled = false;
    bool clientTimedOut = false;

    // Waits with poll until a result is complete, because PQgetResult would block with no limit on
    // a silent server.
    auto nextResult = [&]() -> PGresult* {
        while (PQisBusy(conn_)) {
            int waitMs = -1;
            if (deadline >= 0) {
                // Held at 0 or more, since a negative time-out would make poll wait for ever.
                waitMs = int(qMax<qint64>(0, deadline - clock.elapsed()));
            }
            pollfd pfd{PQsocket(conn_), POLLIN, 0};
            const int r = poll(&pfd, 1, waitMs);
            if (r < 0) {
                if (errno == EINTR)
                    continue;
                break;
            }
            if (r == 0) {
                // At the first expiry the statement is cancelled and the loop goes on for up to 10
                // more seconds, because the server still answers a cancelled statement with an
                // error result that must be read.
                if (!cancelled) {
                    cancelled = true;
                    clientTimedOut = true;
                    if (PGcancel* c = PQgetCancel(conn_)) {
                        char buf[256];
                        PQcancel(c, buf, sizeof buf);
                        PQfreeCancel(c);
                    }
                    deadline = clock.elapsed() + CancelWaitMs;
                    continue;
                }
                // The server acknowledges nothing: give the connection up.
                PQfinish(conn_);
                // drain refers to conn_ itself, so the null tells its destructor that there is
                // nothing left to read.
                conn_ = nullptr;
                throw DbError(DbError::Kind::Timeout, Engine::PostgreSQL,
                              QStringLiteral("The command time-out expired and the server did not answer; the connection was closed."),
                              q.statement);
            }
            if (!PQconsumeInput(conn_))
                break; // PQgetResult reports the failure
            // The client's own limit counts silence, not the time a long result takes to
            // arrive (the server's statement_timeout bounds the statement itself).
            if (!cancelled && deadline >= 0)
                deadline = clock.elapsed() + qint64(commandTimeout_) * 1000 + ClientGraceMs;
        }
        return PQgetResult(conn_);
    };

    std::optional<RecordsetBuilder> builder;
    bool captured = false;  // the first result with columns is taken
    bool capturing = false; // rows of that result are arriving
    QString errorMessage, errorState;
    bool failed = false;
    bool badValue = false;
    QString badValueText;

    // Prepares the builder from the column descriptions of a result. A single void column returns
    // false and leaves nothing captured, so a later result with columns can still be taken.
    auto setUp = [&](const PGresult* r) {
        const int n = PQnfields(r);
        if (n == 1 && PQftype(r, 0) == VoidOid)
            return false; // a procedure that returns nothing
        std::vector<FieldInfo> fields(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) {
            FieldInfo& f = fields[std::size_t(c)];
            f.name = QString::fromUtf8(PQfname(r, c));
            f.type = fieldTypeOf(PQftype(r, c), PQfmod(r, c), &f.precision, &f.scale);
        }
        builder.emplace(std::move(fields), Engine::PostgreSQL);
        return true;
    };
    auto appendRows = [&](const PGresult* r) {
        const int rows = PQntuples(r);
        const int cols = builder->columnCount();
        for (int row = 0; row < rows; ++row) {
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(r, row, c)) {
                    builder->appendNull(c);
                } else if (!builder->appendServerText(c, PQgetvalue(r, row, c), std::size_t(PQgetlength(r, row, c)))) {
                    // Only the first unreadable value is kept for the error, which is thrown after
                    // the results are read. The cell becomes null so that each row still has one
                    // entry per column.
                    if (!badValue) {
                        badValue = true;
                        badValueText = QStringLiteral("The value \"%1\" of column \"%2\" cannot be read.")
                                           .arg(QString::fromUtf8(PQgetvalue(r, row, c)), builder->name(c));
                    }
                    builder->appendNull(c);
                }
            }
            builder->endRow();
        }
    };

    // Should anything fail while results arrive, the rest of them is cancelled and drained so
    // that the connection is ready for the next command.
    struct Drain {
        PGconn*& conn;
        bool armed = true;
        ~Drain()
        {
            if (!armed || !conn || PQstatus(conn) != CONNECTION_OK)
                return;
            // Cancels only when more is still to come from the server. Reading until PQgetResult
            // returns null is needed in either case before libpq takes another command.
            if (PQisBusy(conn)) {
                if (PGcancel* c = PQgetCancel(conn)) {
                    char buf[256];
                    PQcancel(c, buf, sizeof buf);
                    PQfreeCancel(c);
                }
            }
            while (PGresult* r = PQgetResult(conn))
                PQclear(r);
        }
    } drain{conn_};

    ResultGuard res;
    for (;;) {
        res.reset(nextResult());
        PGresult* r = res.r;
        if (!r)
            break;
        switch (PQresultStatus(r)) {
        case PGRES_SINGLE_TUPLE:
            if (!captured && !capturing && !failed)
                capturing = setUp(r);
            if (capturing && !failed)
                appendRows(r);
            break;
        case PGRES_TUPLES_OK:
            // End of a result (in single-row mode it carries no rows; otherwise all of them).
            if (!captured && !failed) {
                if (!capturing)
                    capturing = setUp(r);
                if (capturing) {
                    appendRows(r);
                    captured = true;
                    capturing = false;
                }
            }
            break;
        // The last command that reports a count wins: an UPDATE of three rows gives "3", while a
        // SET gives an empty text and leaves the former count. Statements that return rows do not
        // come here.
        case PGRES_COMMAND_OK:
            if (rowsAffected && PQcmdTuples(r)[0])
                *rowsAffected = std::atol(PQcmdTuples(r));
            break;
        case PGRES_EMPTY_QUERY:
            break;
        case PGRES_COPY_IN:
        case PGRES_COPY_OUT:
        case PGRES_COPY_BOTH:
            if (!failed) {
                failed = true;
                errorMessage = QStringLiteral("COPY is not supported on this connection.");
            }
            // The server is waiting for data at this point; ending the copy with an error text
            // makes it fail the statement and go on.
            if (PQresultStatus(r) == PGRES_COPY_IN)
                PQputCopyEnd(conn_, "not supported");
            break;
        default:
            // Later errors do not replace the first, and reading continues until libpq has no more
            // results.
            if (!failed) {
                failed = true;
                errorMessage = trimmed(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
                if (errorMessage.isEmpty())
                    errorMessage = trimmed(PQresultErrorMessage(r));
                if (errorMessage.isEmpty())
                    errorMessage = trimmed(PQerrorMessage(conn_));
                errorState = trimmed(PQresultErrorField(r, PG_DIAG_SQLSTATE));
            }
            break;
        }
        if (PQstatus(conn_) != CONNECTION_OK)
            break;
    }
    res.reset(nullptr);
    drain.armed = false;

    // Checked before the statement's own failure, so an error sent just before the session ended
    // is reported as a lost connection, with the server's message and state where it gave them.
    if (PQstatus(conn_) != CONNECTION_OK) {
        QString message = errorMessage;
        if (message.isEmpty())
            message = trimmed(PQerrorMessage(conn_));
        if (message.isEmpty())
            message = QStringLiteral("The connection to the database server was lost.");
        throw DbError(DbError::Kind::ConnectionLost, Engine::PostgreSQL, message, q.statement, errorState);
    }
    if (failed) {
        // SQLSTATE 57014 is a cancelled query, which is also how statement_timeout ends a
        // statement. Class 08 covers connection errors, and the 57P codes include an
        // administrator's shutdown such as 57P01.
        DbError::Kind kind = DbError::Kind::Statement;
        if (errorState == QLatin1String("57014"))
            kind = DbError::Kind::Timeout;
        else if (errorState.startsWith(QLatin1String("08")) || errorState.startsWith(QLatin1String("57P")))
            kind = DbError::Kind::ConnectionLost;
        if (clientTimedOut)
            kind = DbError::Kind::Timeout;
        throw DbError(kind, Engine::PostgreSQL, errorMessage, q.statement, errorState);
    }
    if (badValue)
        throw DbError(DbError::Kind::Statement, Engine::PostgreSQL, badValueText, q.statement);
    // No result had columns, or a procedure returned void: the caller gets an empty Recordset.
    if (!builder || (!captured && !capturing))
        return Recordset();
    // Done only once the results are read to the end, because respell may load the dictionary with
    // queries of its own on this connection.
    respell(*builder, q.identifiers, q.resultNames);
    return Recordset(builder->finish());
}

} // namespace zt::db::pg

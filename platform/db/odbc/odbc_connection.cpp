/*
 * Runs T-SQL and stored procedures through an ODBC driver and turns the results into in-memory
 * recordsets. A command first passes requireOpen, which may reopen a lost connection, then binds
 * its arguments as Bound values and goes to run, which executes it and hands the first result with
 * columns to fetch. fetch describes the columns and tries fetchBlocks; if that declines, it reads
 * value by value. Driver errors on an open connection go through raise, which picks the error kind
 * from the SQLSTATE. open also notes whether a PostgreSQL server sits behind the driver, because
 * that changes the NUL check and the way skipped procedure arguments are sent.
 */
#include "platform/db/odbc/odbc_connection.h"

#include "platform/db/odbc/odbc_text.h"
#include "platform/db/pg/pg_text.h"
#include "platform/db/procedure_name.h"
#include "platform/db/recordset_data.h"

#include <QDate>
#include <QDateTime>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace zt::db::odbc {

// wide() and wideMutable() reinterpret QString storage without converting it, which works only
// while both sides use 16-bit units. A driver manager built with a 4-byte SQLWCHAR stops the build
// here.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC wide characters are UTF-16");

namespace {

// The pointer lives only as long as the string stays alive and unchanged, so pass a named string,
// not a temporary.
const SQLWCHAR* wide(const QString& s)
{
    return reinterpret_cast<const SQLWCHAR*>(s.utf16());
}

// data() detaches a shared string first, so the driver gets storage that no other QString uses.
// Changing the string afterwards may move that storage.
SQLWCHAR* wideMutable(QString& s)
{
    return reinterpret_cast<SQLWCHAR*>(s.data());
}

// SQL_SUCCESS_WITH_INFO counts as success because warnings and partly read values arrive that way.
// SQL_NO_DATA does not count, so callers that accept it test for it themselves.
bool ok(SQLRETURN r)
{
    return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO;
}

struct Diagnostics {
    QString message;
    QString state;
};

// Collects up to 19 diagnostic records of a handle; a null handle gives an empty result. Call it
// right after the failure: the next ODBC call on the same handle discards the records, and so does
// freeing it.
Diagnostics diagnostics(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostics d;
    if (!handle)
        return d;
    for (SQLSMALLINT rec = 1; rec < 20; ++rec) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        SQLWCHAR text[2048];
        SQLSMALLINT len = 0;
        const SQLRETURN r = SQLGetDiagRecW(type, handle, rec, state, &native, text, SQLSMALLINT(std::size(text)), &len);
        if (!ok(r))
            break;
        const QString st = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
        // The driver may report the full length of a text it had to cut, so the length is capped
        // at the 2047 units that fit before the terminating zero.
        const QString msg = QString::fromUtf16(reinterpret_cast<const char16_t*>(text),
                                               qMin<qsizetype>(len, qsizetype(std::size(text)) - 1));
        // The first state is kept, except that a warning (class 01) gives way to a later state of
        // another class: 01000 followed by 08S01 ends as 08S01, and 08S01 followed by 01000 stays
        // 08S01. The error kind is chosen from this state, so a leading warning must not hide the
        // real cause.
        if (d.state.isEmpty() || (d.state.startsWith(QLatin1String("01")) && !st.startsWith(QLatin1String("01"))))
            d.state = st;
        const QString line = msg.trimmed();
        if (line.isEmpty() || d.message.split(QLatin1Char('\n')).contains(line))
            continue; // drivers repeat records
        if (!d.message.isEmpty())
            d.message += QLatin1Char('\n');
        d.message += line;
    }
    return d;
}

// Owns a statement handle, so that the cursor is closed and the handle freed on every way out, a
// throw from raise() included. Do not copy it: both copies would free the same handle.
struct StatementHandle {
    SQLHSTMT h = SQL_NULL_HSTMT;
    ~StatementHandle()
    {
        if (h) {
            SQLFreeStmt(h, SQL_CLOSE);
            SQLFreeHandle(SQL_HANDLE_STMT, h);
        }
    }
};

// Chooses a type for a value that comes without one, as procedure arguments do. Currency is tested
// first because the switch has no case for it and would make it Text. Unsigned 32-bit values go to
// BigInt, since 4000000000 does not fit a signed 32-bit integer. Types not listed, an invalid
// QVariant among them, become Text.
FieldType inferType(const QVariant& v)
{
    if (com::isCurrency(v))
        return FieldType::Currency;
    switch (v.metaType().id()) {
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar: return FieldType::SmallInt;
    case QMetaType::Int: return FieldType::Integer;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Double;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Binary;
    default: return FieldType::Text;
    }
}

} // namespace

// One bound parameter with its buffers; addresses stay put while the statement runs.
struct OdbcConnection::Bound {
    SQLSMALLINT cType = SQL_C_WCHAR;
    SQLSMALLINT sqlType = SQL_WVARCHAR;
    // Left at 1 for bit, integer and double parameters, where ODBC ignores the column size.
    SQLULEN columnSize = 1;
    SQLSMALLINT digits = 0;
    // Holds the value's length in bytes, 0 for fixed-size types, SQL_NULL_DATA or
    // SQL_DEFAULT_PARAM. The driver keeps this field's address when binding and reads it at
    // execution, so a Bound must not move in between.
    SQLLEN indicator = 0;
    SQLBIGINT i = 0;
    double d = 0;
    unsigned char bit = 0;
    SQL_DATE_STRUCT date{};
    SQL_TIMESTAMP_STRUCT ts{};
    QString text;
    QByteArray bytes;

    // Returns the address of the member that cType selects. run() hands it to the driver, which
    // reads the value only at execution, so text and bytes must not be changed after this call.
    void* buffer()
    {
        switch (cType) {
        case SQL_C_SBIGINT: return &i;
        case SQL_C_DOUBLE: return &d;
        case SQL_C_BIT: return &bit;
        case SQL_C_TYPE_DATE: return &date;
        case SQL_C_TYPE_TIMESTAMP: return &ts;
        case SQL_C_CHAR:
        case SQL_C_BINARY: return bytes.data();
        default: return wideMutable(text);
        }
    }
    // Counted in bytes, not characters: a text of five UTF-16 units gives 10. Fixed-size types
    // give 0, as the driver knows their size from the C type.
    SQLLEN bufferLength() const
    {
        switch (cType) {
        case SQL_C_CHAR:
        case SQL_C_BINARY: return SQLLEN(bytes.size());
        case SQL_C_WCHAR: return SQLLEN(text.size() * 2);
        default: return 0;
        }
    }

    // Asks the server to use the parameter's own default. ODBC allows SQL_DEFAULT_PARAM only in a
    // procedure call, which is why executeParams() refuses a missing value before it gets as far
    // as binding.
    static Bound missing()
    {
        Bound b;
        b.cType = SQL_C_WCHAR;
        b.sqlType = SQL_WVARCHAR;
        b.indicator = SQL_DEFAULT_PARAM;
        return b;
    }

    // Converts a value into the buffer, SQL type and indicator for one parameter. With type Empty
    // the type is inferred from the value. A null, or an invalid QVariant, still goes through the
    // branch of its type, so the driver is told the parameter's type as well; the indicator set at
    // the end is what makes it NULL.
    static Bound of(const QVariant& v, FieldType type)
    {
        Bound b;
        if (type == FieldType::Empty)
            type = inferType(v);
        const bool null = !v.isValid() || com::isNull(v);
        switch (type) {
        case FieldType::Boolean:
            b.cType = SQL_C_BIT;
            b.sqlType = SQL_BIT;
            b.bit = null ? 0 : (v.toBool() ? 1 : 0);
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt:
            // All three integer widths share one 64-bit buffer; only the SQL type tells the driver
            // which width the parameter has.
            b.cType = SQL_C_SBIGINT;
            b.sqlType = type == FieldType::SmallInt ? SQL_SMALLINT : type == FieldType::Integer ? SQL_INTEGER : SQL_BIGINT;
            b.i = null ? 0 : (com::isCurrency(v) ? v.value<com::Currency>().wholePart() : v.toLongLong());
            break;
        case FieldType::Currency:
        case FieldType::Decimal: {
            // Sent as characters, so the decimal digits reach the server without passing through a
            // binary floating-point buffer.
            b.cType = SQL_C_CHAR;
            b.sqlType = SQL_DECIMAL;
            QString t;
            if (!null)
                t = com::isCurrency(v) ? v.value<com::Currency>().toString() : v.toString();
            b.bytes = t.toLatin1();
            const qsizetype point = b.bytes.indexOf('.');
            // Currency has a fixed scale of 4. Otherwise the scale is the number of digits after
            // the point: "12.345" has its point at index 2 and size 6, so 6 - 2 - 1 = 3, while
            // "12" has no point and gets 0.
            b.digits = SQLSMALLINT(type == FieldType::Currency ? 4 : point < 0 ? 0 : b.bytes.size() - point - 1);
            b.columnSize = type == FieldType::Currency ? 19 : 38;
            break;
        }
        case FieldType::Double:
            b.cType = SQL_C_DOUBLE;
            b.sqlType = SQL_DOUBLE;
            b.d = null ? 0 : v.toDouble();
            break;
        case FieldType::Date: {
            b.cType = SQL_C_TYPE_DATE;
            b.sqlType = SQL_TYPE_DATE;
            // The length of a date written as yyyy-mm-dd.
            b.columnSize = 10;
            const QDate d = v.toDate();
            b.date = {SQLSMALLINT(d.year()), SQLUSMALLINT(d.month()), SQLUSMALLINT(d.day())};
            break;
        }
        case FieldType::DateTime: {
            b.cType = SQL_C_TYPE_TIMESTAMP;
            b.sqlType = SQL_TYPE_TIMESTAMP;
            // The length of yyyy-mm-dd hh:mm:ss.fff, whose three fraction digits are the value of
            // digits below.
            b.columnSize = 23;
            b.digits = 3;
            const QDateTime dt = v.toDateTime();
            // ODBC counts the fraction in nanoseconds, so 250 ms becomes 250000000.
            b.ts = {SQLSMALLINT(dt.date().year()), SQLUSMALLINT(dt.date().month()), SQLUSMALLINT(dt.date().day()),
                    SQLUSMALLINT(dt.time().hour()), SQLUSMALLINT(dt.time().minute()),
                    SQLUSMALLINT(dt.time().second()), SQLUINTEGER(dt.time().msec()) * 1000000u};
            break;
        }
        case FieldType::Binary:
            b.cType = SQL_C_BINARY;
            b.sqlType = SQL_VARBINARY;
            b.bytes = null ? QByteArray() : v.toByteArray();
            b.columnSize = SQLULEN(qMax<qsizetype>(1, b.bytes.size()));
            break;
        case FieldType::Empty:
        case FieldType::Text:
            b.cType = SQL_C_WCHAR;
            b.text = null ? QString() : v.toString();
            // An empty text still declares a size of 1, because drivers may refuse a size of 0.
            // The indicator then says 0 bytes, which keeps an empty text apart from NULL.
            b.columnSize = SQLULEN(qMax<qsizetype>(1, b.text.size()));
            // A bounded nvarchar holds at most 4000 characters, so from 4001 units on the value is
            // declared as long text.
            b.sqlType = b.text.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
            break;
        }
        if (null) {
            b.indicator = SQL_NULL_DATA;
        } else {
            // Real byte lengths are given instead of SQL_NTS, so a zero inside the value does not
            // end it early. The text "ab" gives 4.
            switch (b.cType) {
            case SQL_C_CHAR:
            case SQL_C_BINARY: b.indicator = SQLLEN(b.bytes.size()); break;
            case SQL_C_WCHAR: b.indicator = SQLLEN(b.text.size() * 2); break;
            default: b.indicator = 0; break;
            }
        }
        return b;
    }
};

OdbcConnection::OdbcConnection() = default;

OdbcConnection::~OdbcConnection()
{
    close();
}

// Releases things in the order ODBC demands: disconnect, connection handle, environment handle.
// Each step tests its own state, so open() can call this after a half-finished attempt, and a
// second call does nothing more.
void OdbcConnection::close()
{
    forgetOpen();
    if (dbc_) {
        if (connected_)
            SQLDisconnect(dbc_);
        SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
        dbc_ = nullptr;
    }
    if (env_) {
        SQLFreeHandle(SQL_HANDLE_ENV, env_);
        env_ = nullptr;
    }
    connected_ = false;
}

bool OdbcConnection::isOpen() const
{
    // Tested first because dbc_ is null until a connection is opened.
    if (!connected_)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    // A driver that cannot answer this question leaves the connection counted as open; the next
    // command then meets the loss itself.
    if (ok(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE)
        return false;
    return true;
}

void OdbcConnection::open(const ConnectionParams& params)
{
    if (isOpen())
        throw DbError(DbError::Kind::Usage, Engine::SqlServer, QStringLiteral("The connection is already open."));
    close(); // a connection that was lost may be opened again
    connectionTimeout_ = params.connectionTimeout;
    commandTimeout_ = params.commandTimeout;
    // Kept beyond this call so that raise() can scrub it from later driver messages.
    password_ = params.password;
    if (!ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_)))
        throw DbError(DbError::Kind::ConnectFailed, Engine::SqlServer, QStringLiteral("The ODBC environment could not be created."));
    // The version must be set before a connection handle is allocated from this environment;
    // without it that allocation fails.
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!ok(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
        close();
        throw DbError(DbError::Kind::ConnectFailed, Engine::SqlServer, QStringLiteral("The ODBC connection could not be created."));
    }
    // The login time-out takes effect only if set before connecting. A negative value becomes 0,
    // which means no limit.
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, connectionTimeout_))), 0);

    const QString workstation = workstationName(params);
    // A non-empty override_ replaces the built string entirely; neither the server nor the
    // workstation from params then reaches the driver.
    const QString cs = override_.isEmpty() ? connectionString(params, workstation) : override_;
    SQLWCHAR outBuf[1024];
    SQLSMALLINT outLen = 0;
    // With SQL_DRIVER_NOPROMPT an incomplete connection string fails here instead of opening a
    // dialog.
    const SQLRETURN r = SQLDriverConnectW(dbc_, nullptr, const_cast<SQLWCHAR*>(wide(cs)), SQL_NTS, outBuf,
                                          SQLSMALLINT(std::size(outBuf)), &outLen, SQL_DRIVER_NOPROMPT);
    if (!ok(r)) {
        // Read before close(), which frees the handle that holds these records.
        const Diagnostics d = diagnostics(SQL_HANDLE_DBC, dbc_);
        close();
        DbError::Kind kind = DbError::Kind::ConnectFailed;
        if (d.state == QLatin1String("HYT00") || d.state == QLatin1String("HYT01"))
            kind = DbError::Kind::Timeout;
        QString message = scrub(d.message, params.password);
        if (message.isEmpty())
            message = QStringLiteral("Could not connect to the database.");
        // The statement is passed empty on purpose: for a Timeout, DbError then words its sentence
        // about connecting and not about running a command.
        throw DbError(kind, Engine::SqlServer, message, QString(), d.state);
    }
    connected_ = true;
    // Reached only after a successful connect, so a failed first open leaves no parameters for
    // reopenIfLost() to use.
    rememberOpen(params);
    SQLWCHAR dbms[64] = {};
    SQLSMALLINT dbmsLen = 0;
    // SQLGetInfoW takes the buffer size in bytes, hence sizeof. If the name cannot be read, the
    // server is treated as not being PostgreSQL.
    postgres_ = ok(SQLGetInfoW(dbc_, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLen))
                && QString::fromUtf16(reinterpret_cast<const char16_t*>(dbms)).startsWith(QLatin1String("PostgreSQL"));
}

// Runs at the start of every command and gives a lost connection its chance to come back. It then
// tests connected_ and not isOpen(): a dead connection that is not to be reopened goes on to the
// driver, where the failure can be raised as ConnectionLost, while Usage is kept for one that was
// never opened or was closed.
void OdbcConnection::requireOpen(const QString& statement)
{
    reopenIfLost();
    if (!connected_)
        throw DbError(DbError::Kind::Usage, Engine::SqlServer,
                      QStringLiteral("The operation is not allowed when the connection is closed."), statement);
}

// Turns the handle's diagnostics into a DbError and always throws, so no code after a call to it
// runs. The fallback text is used only when the driver gives no message.
void OdbcConnection::raise(short handleType, void* handle, const QString& statement, const QString& fallback)
{
    // Taken first, because isOpen() below makes another driver call.
    const Diagnostics d = diagnostics(handleType, handle);
    QString message = scrub(d.message, password_);
    if (message.isEmpty())
        message = fallback;
    // Time-outs are tested before losses, so a time-out that also ended the connection is still
    // reported as a Timeout. Classes 08 and 57P, or a connection the driver calls dead, mean
    // ConnectionLost; the rest stays Statement.
    DbError::Kind kind = DbError::Kind::Statement;
    // HYT00: the driver's query time-out; 57014: a server that ends the statement itself
    // (a PostgreSQL driver implements the time-out with statement_timeout).
    if (d.state == QLatin1String("HYT00") || d.state == QLatin1String("HYT01") || d.state == QLatin1String("57014"))
        kind = DbError::Kind::Timeout;
    else if (d.state.startsWith(QLatin1String("08")) || d.state.startsWith(QLatin1String("57P")) || !isOpen())
        kind = DbError::Kind::ConnectionLost;
    throw DbError(kind, Engine::SqlServer, message, statement, d.state);
}

// Results whose every column has a bounded size are fetched in blocks of rows into bound
// column arrays: one driver call per block instead of one per value. Anything with long
// data (text(max), images) goes the value-by-value way of fetch().
bool OdbcConnection::fetchBlocks(void* stmtHandle, const QString& statement, RecordsetBuilder& b,
                                 const std::vector<short>& sqlTypes, const std::vector<qulonglong>& sizes)
{
    // A return of false comes before any row is fetched, so the caller can still read the result
    // from its first row. Once fetching has begun, failures throw instead, since b may already
    // hold rows.
    SQLHSTMT stmt = stmtHandle;
    // Buffers of one column for a whole block. The value of row r starts at data + elem * r, and
    // ind[r] is its length in bytes or SQL_NULL_DATA.
    struct Column {
        SQLSMALLINT cType = SQL_C_WCHAR;
        SQLLEN elem = 0;
        std::vector<char> data;
        std::vector<SQLLEN> ind;
    };
    const int n = b.columnCount();
    std::vector<Column> cols(static_cast<std::size_t>(n));
    SQLLEN rowBytes = 0;
    for (int c = 0; c < n; ++c) {
        Column& k = cols[std::size_t(c)];
        const SQLSMALLINT t = sqlTypes[std::size_t(c)];
        const qulonglong size = sizes[std::size_t(c)];
        switch (b.type(c)) {
        case FieldType::Boolean: k.cType = SQL_C_BIT; k.elem = 1; break;
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::BigInt: k.cType = SQL_C_SBIGINT; k.elem = sizeof(SQLBIGINT); break;
        case FieldType::Double: k.cType = SQL_C_DOUBLE; k.elem = sizeof(double); break;
        case FieldType::Date: k.cType = SQL_C_TYPE_DATE; k.elem = sizeof(SQL_DATE_STRUCT); break;
        case FieldType::DateTime: k.cType = SQL_C_TYPE_TIMESTAMP; k.elem = sizeof(SQL_TIMESTAMP_STRUCT); break;
        // The 96 bytes take the digits, sign, point and terminating zero of a SQL Server decimal,
        // which has at most 38 digits.
        case FieldType::Currency:
        case FieldType::Decimal: k.cType = SQL_C_CHAR; k.elem = 96; break;
        case FieldType::Binary:
            // Drivers report size 0 for a column without a fixed limit, such as varbinary(max). No
            // slot can be sized for it, so the whole result goes the other way.
            if (t == SQL_LONGVARBINARY || size == 0 || size > 8000)
                return false;
            k.cType = SQL_C_BINARY;
            k.elem = SQLLEN(size);
            break;
        case FieldType::Empty:
        case FieldType::Text:
            if (t == SQL_LONGVARCHAR || t == SQL_WLONGVARCHAR || size == 0 || size > 4000)
                return false;
            // Room for every character as two UTF-16 units, and the terminating zero.
            k.cType = SQL_C_WCHAR;
            // For nvarchar(50) this is (50 * 2 + 1) * 2 = 202 bytes.
            k.elem = SQLLEN((size * 2 + 1) * sizeof(SQLWCHAR));
            break;
        }
        rowBytes += k.elem + SQLLEN(sizeof(SQLLEN));
    }
    // Aims at about 4 MiB per block, within 1 to 1024 rows. With 8-byte indicators, a single
    // nvarchar(50) column takes 202 + 8 = 210 bytes a row, which would allow 19972 rows and is cut
    // to 1024; a single nvarchar(4000) column takes 16002 + 8 = 16010 bytes and gives 261 rows.
    const SQLULEN rows = SQLULEN(std::clamp<SQLLEN>((SQLLEN(4) << 20) / std::max<SQLLEN>(1, rowBytes), 1, 1024));
    if (!ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_BIND_TYPE, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_BIND_BY_COLUMN)), 0))
        || !ok(SQLSetStmtAttr(stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(rows), 0)))
        return false;
    SQLULEN fetched = 0;
    std::vector<SQLUSMALLINT> status(rows);
    // Takes the local buffers away from the statement before they are destroyed. run() goes on
    // using the same statement for SQLMoreResults, and the driver must not hold addresses of dead
    // variables then. It is declared after cols, fetched and status, so it is destroyed before
    // them, also when raise() throws.
    struct Reset {
        SQLHSTMT s;
        ~Reset()
        {
            SQLFreeStmt(s, SQL_UNBIND);
            SQLSetStmtAttr(s, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(SQLULEN(1)), 0);
            SQLSetStmtAttr(s, SQL_ATTR_ROWS_FETCHED_PTR, nullptr, 0);
            SQLSetStmtAttr(s, SQL_ATTR_ROW_STATUS_PTR, nullptr, 0);
        }
    } reset{stmt};
    SQLSetStmtAttr(stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0);
    SQLSetStmtAttr(stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0);
    for (int c = 0; c < n; ++c) {
        Column& k = cols[std::size_t(c)];
        // Sized before binding and not resized afterwards, because the driver keeps these
        // addresses for every fetch.
        k.data.resize(std::size_t(k.elem) * rows);
        k.ind.resize(rows);
        if (!ok(SQLBindCol(stmt, SQLUSMALLINT(c + 1), k.cType, k.data.data(), k.elem, k.ind.data())))
            raise(SQL_HANDLE_STMT, stmt, statement, QStringLiteral("A column of the result could not be bound."));
    }

    for (;;) {
        const SQLRETURN fr = SQLFetch(stmt);
        if (fr == SQL_NO_DATA)
            break;
        if (!ok(fr))
            raise(SQL_HANDLE_STMT, stmt, statement, QStringLiteral("Rows could not be read."));
        // The last block is usually short: 2500 rows in blocks of 1024 arrive as 1024, 1024 and
        // 452.
        for (SQLULEN r = 0; r < fetched; ++r) {
            // A fetch can succeed as a whole while one of its rows failed, so the row's status is
            // checked before its values are used.
            if (status[r] == SQL_ROW_ERROR)
                raise(SQL_HANDLE_STMT, stmt, statement, QStringLiteral("A row could not be read."));
            if (status[r] == SQL_ROW_NOROW)
                break;
            for (int c = 0; c < n; ++c) {
                Column& k = cols[std::size_t(c)];
                const SQLLEN ind = k.ind[r];
                // Tested before the buffer is read: for a NULL the driver writes no value, and the
                // slot may still hold one from the previous block.
                if (ind == SQL_NULL_DATA) {
                    b.appendNull(c);
                    continue;
                }
                const char* v = k.data.data() + std::size_t(k.elem) * r;
                switch (k.cType) {
                case SQL_C_BIT: b.appendInt(c, *reinterpret_cast<const unsigned char*>(v) ? 1 : 0); break;
                case SQL_C_SBIGINT: {
                    SQLBIGINT x;
                    // Copied out because the buffer is raw char storage; reading it through a cast
                    // pointer would assume a type and an alignment it does not promise.
                    std::memcpy(&x, v, sizeof x);
                    b.appendInt(c, x);
                    break;
                }
                case SQL_C_DOUBLE: {
                    double x;
                    std::memcpy(&x, v, sizeof x);
                    b.appendDouble(c, x);
                    break;
                }
                case SQL_C_TYPE_DATE: {
                    SQL_DATE_STRUCT d;
                    std::memcpy(&d, v, sizeof d);
                    // A date is stored as its Julian day number, so 2000-01-01 becomes 2451545.
                    b.appendInt(c, QDate(d.year, d.month, d.day).toJulianDay());
                    break;
                }
                case SQL_C_TYPE_TIMESTAMP: {
                    SQL_TIMESTAMP_STRUCT t;
                    std::memcpy(&t, v, sizeof t);
                    const std::int64_t jd = QDate(t.year, t.month, t.day).toJulianDay();
                    // Stored as milliseconds: the Julian day times MsecsPerDay plus the time of
                    // day. 01:02:03.004 adds ((1 * 60 + 2) * 60 + 3) * 1000 = 3723000, and its
                    // fraction of 4000000 ns adds 4. Anything finer than a millisecond is dropped.
                    // fetch() must use the same formula, or one value would differ with the way it
                    // was read.
                    b.appendInt(c, jd * textform::MsecsPerDay + ((std::int64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 1000
                                       + t.fraction / 1000000);
                    break;
                }
                case SQL_C_CHAR: {
                    // The length is taken from the text itself and bounded by the slot. A number
                    // the builder cannot read raises an error naming the column, so it does not
                    // slip through as NULL or zero.
                    const std::size_t len = strnlen(v, std::size_t(k.elem));
                    if (!b.appendServerText(c, v, len))
                        throw DbError(DbError::Kind::Statement, Engine::SqlServer,
                                      QStringLiteral("The value \"%1\" of column \"%2\" cannot be read.")
                                          .arg(QString::fromLatin1(v, qsizetype(len)), b.name(c)),
                                      statement);
                    break;
                }
                case SQL_C_BINARY:
                    b.appendBytes(c, v, std::size_t(qMin(ind, k.elem)));
                    break;
                default: { // SQL_C_WCHAR
                    // The terminating zero takes 2 of the slot's bytes, so for nvarchar(50) at
                    // most 202 - 2 = 200 bytes are usable. A longer or unknown length means the
                    // driver cut the value, and a cut text is refused instead of being stored
                    // short.
                    if (ind == SQL_NO_TOTAL || ind > k.elem - SQLLEN(sizeof(SQLWCHAR)))
                        throw DbError(DbError::Kind::Statement, Engine::SqlServer,
                                      QStringLiteral("A value of column \"%1\" is longer than the column's declared size.")
                                          .arg(b.name(c)),
                                      statement);
                    // The indicator counts bytes, so half of it is the number of UTF-16 units. The
                    // builder receives text as UTF-8, here and in fetch().
                    const QByteArray u = QStringView(reinterpret_cast<const char16_t*>(v), qsizetype(ind / 2)).toUtf8();
                    b.appendBytes(c, u.constData(), std::size_t(u.size()));
                    break;
                }
                }
            }
            // By now each column has received one value or one null for this row; a new case in
            // the switch must keep to that, or the columns drift apart.
            b.endRow();
        }
    }
    return true;
}

// Reads the statement's current result completely into memory, so the returned recordset no longer
// needs the statement, which run() moves on or frees afterwards. procedureParameters() uses it for
// the driver's catalog result too.
Recordset OdbcConnection::fetch(void* stmtHandle, const QString& statement)
{
    SQLHSTMT stmt = stmtHandle;
    SQLSMALLINT cols = 0;
    SQLNumResultCols(stmt, &cols);
    std::vector<FieldInfo> fields(static_cast<std::size_t>(cols));
    std::vector<SQLSMALLINT> sqlTypes(static_cast<std::size_t>(cols));
    std::vector<qulonglong> sizes(static_cast<std::size_t>(cols));
    // ODBC numbers columns from 1, the vectors from 0.
    for (SQLUSMALLINT c = 1; c <= SQLUSMALLINT(cols); ++c) {
        SQLWCHAR name[512];
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = 0;
        SQLULEN size = 0;
        if (!ok(SQLDescribeColW(stmt, c, name, SQLSMALLINT(std::size(name)), &nameLen, &type, &size, &digits, &nullable)))
            raise(SQL_HANDLE_STMT, stmt, statement, QStringLiteral("The result could not be described."));
        FieldInfo& f = fields[c - 1];
        // As with diagnostics, the reported length may exceed the buffer, so at most 511 units of
        // the name are taken.
        f.name = QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                                    qMin<qsizetype>(nameLen, qsizetype(std::size(name)) - 1));
        f.type = fieldTypeOf(type, size, digits, &f.precision, &f.scale);
        // The raw SQL type is kept next to the field type because fetchBlocks() has to tell long
        // columns from bounded ones that share a field type.
        sqlTypes[c - 1] = type;
        sizes[c - 1] = size;
    }
    RecordsetBuilder b(std::move(fields), Engine::SqlServer);
    if (fetchBlocks(stmt, statement, b, sqlTypes, sizes))
        return Recordset(b.finish());

    std::vector<char16_t> wbuf(4096);
    std::string bytes;
    for (;;) {
        const SQLRETURN fr = SQLFetch(stmt);
        if (fr == SQL_NO_DATA)
            break;
        if (!ok(fr))
            raise(SQL_HANDLE_STMT, stmt, statement, QStringLiteral("A row could not be read."));
        // Columns are read in ascending order, as many drivers allow SQLGetData only that way.
        for (int c = 0; c < b.columnCount(); ++c) {
            const SQLUSMALLINT col = SQLUSMALLINT(c + 1);
            SQLLEN ind = 0;
            SQLRETURN gr = SQL_SUCCESS;
            switch (b.type(c)) {
            case FieldType::Boolean: {
                unsigned char v = 0;
                gr = SQLGetData(stmt, col, SQL_C_BIT, &v, 0, &ind);
                if (ok(gr) && ind != SQL_NULL_DATA)
                    b.appendInt(c, v ? 1 : 0);
                break;
            }
            case FieldType::SmallInt:
            case FieldType::Integer:
            case FieldType::BigInt: {
                SQLBIGINT v = 0;
                gr = SQLGetData(stmt, col, SQL_C_SBIGINT, &v, 0, &ind);
                if (ok(gr) && ind != SQL_NULL_DATA)
                    b.appendInt(c, v);
                break;
            }
            case FieldType::Double: {
                double v = 0;
                gr = SQLGetData(stmt, col, SQL_C_DOUBLE, &v, 0, &ind);
                if (ok(gr) && ind != SQL_NULL_DATA)
                    b.appendDouble(c, v);
                break;
            }
            case FieldType::Date: {
                SQL_DATE_STRUCT v{};
                gr = SQLGetData(stmt, col, SQL_C_TYPE_DATE, &v, 0, &ind);
                if (ok(gr) && ind != SQL_NULL_DATA)
                    b.appendInt(c, QDate(v.year, v.month, v.day).toJulianDay());
                break;
            }
            case FieldType::DateTime: {
                SQL_TIMESTAMP_STRUCT v{};
                gr = SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &v, 0, &ind);
                if (ok(gr) && ind != SQL_NULL_DATA) {
                    const std::int64_t jd = QDate(v.year, v.month, v.day).toJulianDay();
                    b.appendInt(c, jd * textform::MsecsPerDay
                                       + ((std::int64_t(v.hour) * 60 + v.minute) * 60 + v.second) * 1000
                                       + v.fraction / 1000000);
                }
                break;
            }
            case FieldType::Currency:
            case FieldType::Decimal: {
                char v[96];
                gr = SQLGetData(stmt, col, SQL_C_CHAR, v, sizeof v, &ind);
                if (ok(gr) && ind != SQL_NULL_DATA) {
                    const std::size_t n = std::strlen(v);
                    if (!b.appendServerText(c, v, n))
                        throw DbError(DbError::Kind::Statement, Engine::SqlServer,
                                      QStringLiteral("The value \"%1\" of column \"%2\" cannot be read.")
                                          .arg(QString::fromLatin1(v, qsizetype(n)), b.name(c)),
                                      statement);
                }
                break;
            }
            case FieldType::Binary: {
                bytes.clear();
                char chunk[8192];
                // Long values come in pieces. SQLGetData reports success with info while more
                // remains and plain SQL_SUCCESS with the last piece, so 20000 bytes arrive as
                // 8192, 8192 and 3616.
                for (;;) {
                    gr = SQLGetData(stmt, col, SQL_C_BINARY, chunk, sizeof chunk, &ind);
                    if (gr == SQL_NO_DATA || !ok(gr) || ind == SQL_NULL_DATA)
                        break;
                    // The indicator gives what was left before this call, not what was copied:
                    // 20000, then 11808, then 3616. A figure above the chunk size, or
                    // SQL_NO_TOTAL, therefore means that the chunk is full.
                    const std::size_t got = ind == SQL_NO_TOTAL || std::size_t(ind) > sizeof chunk ? sizeof chunk : std::size_t(ind);
                    bytes.append(chunk, got);
                    if (gr == SQL_SUCCESS)
                        break;
                }
                // SQL_NO_DATA after earlier pieces is the normal end of the value; left as it is,
                // the check after the switch would raise it as an error.
                if (gr == SQL_NO_DATA)
                    gr = SQL_SUCCESS;
                if (ok(gr) && ind != SQL_NULL_DATA)
                    b.appendBytes(c, bytes.data(), bytes.size());
                break;
            }
            case FieldType::Empty:
            case FieldType::Text: {
                QString text;
                const SQLLEN bufBytes = SQLLEN(wbuf.size() * sizeof(char16_t));
                for (;;) {
                    // Each piece ends with a terminating zero, so the 4096-unit buffer yields 4095
                    // units at a time: a text of 5000 units comes as 4095 and then 905.
                    gr = SQLGetData(stmt, col, SQL_C_WCHAR, wbuf.data(), bufBytes, &ind);
                    if (gr == SQL_NO_DATA || !ok(gr) || ind == SQL_NULL_DATA)
                        break;
                    // On truncation the buffer is full but for its terminating zero.
                    const qsizetype chars = ind == SQL_NO_TOTAL || ind >= bufBytes
                                                ? qsizetype(wbuf.size()) - 1
                                                : qsizetype(ind / SQLLEN(sizeof(char16_t)));
                    text.append(QStringView(wbuf.data(), chars));
                    if (gr == SQL_SUCCESS)
                        break;
                }
                if (gr == SQL_NO_DATA)
                    gr = SQL_SUCCESS;
                if (ok(gr) && ind != SQL_NULL_DATA) {
                    // Converted only after the pieces are joined. A surrogate pair may be split
                    // between two pieces, and its halves could not be converted separately.
                    const QByteArray u = text.toUtf8();
                    b.appendBytes(c, u.constData(), std::size_t(u.size()));
                }
                break;
            }
            }
            // A failed call may leave the indicator without meaning, so the return code is tested
            // before the NULL check.
            if (!ok(gr))
                raise(SQL_HANDLE_STMT, stmt, statement, QStringLiteral("A value could not be read."));
            if (ind == SQL_NULL_DATA)
                b.appendNull(c);
        }
        b.endRow();
    }
    return Recordset(b.finish());
}

// Executes one command, with its parameters if there are some, and walks through all its results.
// The caller must have passed requireOpen() and must have finished filling params, because the
// driver holds addresses inside its elements until the command has run.
Recordset OdbcConnection::run(const QString& sql, std::vector<Bound>& params, long* rowsAffected)
{
    // Stays -1 when the server reports no count at all.
    if (rowsAffected)
        *rowsAffected = -1;
    // SQL Server keeps a NUL as a character; a PostgreSQL server behind the driver would cut
    // the text there, so it is refused as the PostgreSQL engine refuses it.
    if (postgres_) {
        if (sql.contains(QChar(0)))
            throw DbError(DbError::Kind::Usage, Engine::SqlServer, nulRefusal(0), sql);
        for (std::size_t i = 0; i < params.size(); ++i) {
            // Binary parameters may hold zeros, so only text is checked. Parameters are numbered
            // from 1 in the message, because 0 stands for the command text.
            if (params[i].cType == SQL_C_WCHAR && params[i].text.contains(QChar(0)))
                throw DbError(DbError::Kind::Usage, Engine::SqlServer, nulRefusal(int(i) + 1), sql);
        }
    }
    StatementHandle st;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st.h)))
        raise(SQL_HANDLE_DBC, dbc_, sql, QStringLiteral("The command could not be prepared."));
    SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, commandTimeout_))), 0);
    for (std::size_t i = 0; i < params.size(); ++i) {
        Bound& p = params[i];
        const SQLRETURN r = SQLBindParameter(st.h, SQLUSMALLINT(i + 1), SQL_PARAM_INPUT, p.cType, p.sqlType,
                                             p.columnSize, p.digits, p.buffer(), p.bufferLength(), &p.indicator);
        if (!ok(r))
            raise(SQL_HANDLE_STMT, st.h, sql, QStringLiteral("A parameter could not be bound."));
    }
    // The driver's interface takes a non-const pointer, so it gets a copy and sql stays as it was
    // for the error texts.
    QString text = sql;
    SQLRETURN r = SQLExecDirectW(st.h, wideMutable(text), SQL_NTS);
    // ODBC answers SQL_NO_DATA when an UPDATE or DELETE touched no row, which is not a failure.
    if (!ok(r) && r != SQL_NO_DATA)
        raise(SQL_HANDLE_STMT, st.h, sql, QStringLiteral("The command failed."));

    std::optional<Recordset> first;
    for (;;) {
        SQLSMALLINT cols = 0;
        SQLNumResultCols(st.h, &cols);
        if (cols > 0) {
            // Later results with columns are not read; SQLMoreResults discards their rows.
            if (!first)
                first = fetch(st.h, sql);
        } else if (rowsAffected) {
            SQLLEN n = -1;
            // A negative count means that none is known, and the earlier one is kept. A batch that
            // reports 3 and then 5 ends with 5.
            if (ok(SQLRowCount(st.h, &n)) && n >= 0)
                *rowsAffected = long(n);
        }
        r = SQLMoreResults(st.h);
        if (r == SQL_NO_DATA)
            break;
        // An error in a later statement of the batch shows up only here. It is raised even if a
        // first result was already read, so the caller does not mistake a half-failed batch for a
        // complete one.
        if (!ok(r))
            raise(SQL_HANDLE_STMT, st.h, sql, QStringLiteral("The command failed."));
    }
    return first ? *first : Recordset();
}

Recordset OdbcConnection::execute(const QString& sql, long* rowsAffected)
{
    requireOpen(sql);
    std::vector<Bound> none;
    return run(sql, none, rowsAffected);
}

Recordset OdbcConnection::executeParams(const QString& sql, const QList<Param>& params, long* rowsAffected)
{
    requireOpen(sql);
    // All values are converted before run() binds the first one, so the vector no longer grows
    // once the driver holds addresses into it.
    std::vector<Bound> bound;
    bound.reserve(std::size_t(params.size()));
    for (const Param& p : params) {
        if (com::isMissing(p.value))
            throw DbError(DbError::Kind::Usage, Engine::SqlServer,
                          QStringLiteral("A parameter of a text command needs a value or Null."), sql);
        bound.push_back(Bound::of(p.value, p.type));
    }
    return run(sql, bound, rowsAffected);
}

// Quotes the name with the driver's own quote character, drops trailing missing arguments and
// calls by position, or through callByName() when a PostgreSQL server needs names. A name that
// cannot be taken apart is refused before the call is sent.
Recordset OdbcConnection::callProcedure(const QString& name, const QVariantList& args)
{
    requireOpen(name);
    // The driver's identifier quotes: SQL Server answers '"' as the others do, and brackets
    // are its own alternative.
    SQLWCHAR quote[4] = {};
    SQLSMALLINT quoteLen = 0;
    QChar open = QLatin1Char('"'), closeQuote = QLatin1Char('"');
    // A driver that does not support quoted identifiers answers with a blank; the double quote is
    // kept then.
    if (ok(SQLGetInfoW(dbc_, SQL_IDENTIFIER_QUOTE_CHAR, quote, sizeof quote, &quoteLen)) && quote[0] != 0
        && quote[0] != u' ')
        open = closeQuote = QChar(char16_t(quote[0]));
    const std::optional<QString> quoted = quotedProcedureName(name, open, closeQuote);
    if (!quoted)
        throw notAProcedureName(Engine::SqlServer, name);
    QVariantList given = args;
    // Missing arguments at the end can simply be left off: (5, missing, 7, missing) becomes (5,
    // missing, 7). The one in the middle has to keep its place.
    while (!given.isEmpty() && com::isMissing(given.last()))
        given.removeLast();
    if (postgres_ && pg::callNeedsParameterNames(given))
        return callByName(name, given);
    std::vector<Bound> bound;
    bound.reserve(std::size_t(given.size()));
    for (const QVariant& a : given)
        bound.push_back(com::isMissing(a) ? Bound::missing() : Bound::of(a, FieldType::Empty));
    return run(callEscape(*quoted, int(given.size())), bound, nullptr);
}

// A PostgreSQL server behind the driver takes SQL_DEFAULT_PARAM for NULL, so a Missing
// argument followed by given ones would arrive as NULL. Such a call goes as the server's own
// named notation instead: the given arguments by name, the missing ones left out so that the
// function's defaults apply (whether one is missing without a default, the server decides).
Recordset OdbcConnection::callByName(const QString& name, const QVariantList& given)
{
    const std::optional<pg::ProcedureName> pn = pg::parseProcedureName(name);
    if (!pn)
        throw notAProcedureName(Engine::SqlServer, name);
    QList<ProcParam> inputs;
    for (ProcParam p : procedureParameters(name)) {
        // The return value and pure outputs are not given by the caller, so they must not take a
        // place in the list that is matched with the arguments.
        if (p.direction == ParamDirection::Input || p.direction == ParamDirection::InputOutput) {
            p.hasDefault = true;
            inputs << p;
        }
    }
    const pg::ProcedureCall call = pg::buildProcedureCall(*pn, given, &inputs, true);
    // One Bound for each entry of call.argIndex, in that order; an entry is the position in given
    // of the argument to send.
    std::vector<Bound> bound;
    bound.reserve(call.argIndex.size());
    // As the PostgreSQL engine does, every value goes as text of no declared type, so that
    // the server converts it to the parameter's own type (a number to a text parameter too).
    for (int i : call.argIndex) {
        const std::optional<QByteArray> text = pg::parameterText(given[i], FieldType::Empty);
        // No text means NULL, while an empty text stays a value of its own.
        bound.push_back(Bound::of(text ? QVariant(QString::fromUtf8(*text)) : com::null(), FieldType::Text));
    }
    return run(call.sql, bound, nullptr);
}

// Asks the driver's catalog for the parameters and puts the return value first. Nothing is cached,
// so each call costs a round trip.
QList<ProcParam> OdbcConnection::procedureParameters(const QString& name)
{
    requireOpen(name);
    const std::optional<QStringList> parts = procedureNameParts(name);
    if (!parts)
        throw notAProcedureName(Engine::SqlServer, name);
    // The parts are taken from the right: "Shop.dbo.GetItem" gives procedure GetItem, schema dbo
    // and catalog Shop, while plain "GetItem" leaves the other two empty.
    QString proc = parts->last();
    QString schema = parts->size() >= 2 ? (*parts)[parts->size() - 2] : QString();
    QString catalog = parts->size() >= 3 ? (*parts)[parts->size() - 3] : QString();

    StatementHandle st;
    if (!ok(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &st.h)))
        raise(SQL_HANDLE_DBC, dbc_, name, QStringLiteral("The command could not be prepared."));
    // Names are identifiers, not search patterns ("_" is no wildcard).
    SQLSetStmtAttr(st.h, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQLULEN(SQL_TRUE)), 0);
    SQLSetStmtAttr(st.h, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(qMax(0, commandTimeout_))), 0);
    const SQLRETURN r = SQLProcedureColumnsW(
        st.h, catalog.isEmpty() ? nullptr : wideMutable(catalog), catalog.isEmpty() ? 0 : SQL_NTS,
        schema.isEmpty() ? nullptr : wideMutable(schema), schema.isEmpty() ? 0 : SQL_NTS, wideMutable(proc), SQL_NTS,
        nullptr, 0);
    if (!ok(r))
        raise(SQL_HANDLE_STMT, st.h, name, QStringLiteral("The procedure's parameters could not be read."));
    Recordset rs = fetch(st.h, name);

    QList<ProcParam> out;
    for (int row = 0; row < rs.RecordCount(); ++row) {
        // Positions count from 0 here, one less than in the ODBC description of this result: 3 is
        // the name, 4 the kind, 5 the data type, 7 the size, 9 the decimal digits and 13 the
        // default.
        const int kind = rs.valueAt(row, 4).toInt();
        // Such a row describes a column of a result the procedure returns, not a parameter.
        if (kind == SQL_RESULT_COL)
            continue;
        ProcParam p;
        p.name = rs.valueAt(row, 3).toString();
        // Names that come without the "@" get one, so that callers see a single spelling whatever
        // the driver.
        if (!p.name.startsWith(QLatin1Char('@')))
            p.name.prepend(QLatin1Char('@'));
        p.direction = kind == SQL_RETURN_VALUE    ? ParamDirection::ReturnValue
                      : kind == SQL_PARAM_OUTPUT  ? ParamDirection::Output
                      : kind == SQL_PARAM_INPUT_OUTPUT ? ParamDirection::InputOutput
                                                  : ParamDirection::Input;
        int precision = 0, scale = 0;
        p.type = fieldTypeOf(rs.valueAt(row, 5).toInt(), rs.valueAt(row, 7).toULongLong(), rs.valueAt(row, 9).toInt(),
                             &precision, &scale);
        p.precision = precision;
        p.scale = scale;
        // The column count is tested first, because a driver may return a shorter result without
        // the default column.
        p.hasDefault = rs.fieldCount() > 13 && !com::isNull(rs.valueAt(row, 13));
        if (p.direction == ParamDirection::ReturnValue)
            out.prepend(p);
        else
            out << p;
    }
    // The catalog answers an unknown name with no rows and not with an error, so an empty list is
    // the sign. This has to come before the step below, which would make the list non-empty.
    if (out.isEmpty())
        throw DbError(DbError::Kind::Statement, Engine::SqlServer,
                      QStringLiteral("Could not find stored procedure '%1'.").arg(name), name);
    // Callers rely on entry 0 being the return value, so one is made up if the driver reports
    // none. Its precision of 10 is the number of digits in the largest 32-bit integer, 2147483647.
    if (out.first().direction != ParamDirection::ReturnValue) {
        ProcParam ret;
        ret.name = QStringLiteral("@RETURN_VALUE");
        ret.direction = ParamDirection::ReturnValue;
        ret.type = FieldType::Integer;
        ret.precision = 10;
        out.prepend(ret);
    }
    return out;
}

} // namespace zt::db::odbc

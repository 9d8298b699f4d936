/*
 * Builds and transforms the strings an ODBC session needs, and maps ODBC column types to the
 * engine's own field types. A connection string is assembled from the parameters, with its values
 * braced where their characters call for it; a separate step masks the password in such a string,
 * and another removes it from free text. For a procedure call, the name is split and quoted part
 * by part, and the result is then wrapped in the ODBC call escape with one marker per argument.
 * The functions keep no state between calls beyond constant tables, so they can be used in any
 * order.
 */
#include "platform/db/odbc/odbc_text.h"

#include "platform/db/procedure_name.h"

#include <sql.h>
#include <sqlext.h>

#include <QRegularExpression>

namespace zt::db::odbc {

QString defaultDriver()
{
    return QStringLiteral("FreeTDS");
}

// Braces a value only when a special character or outer whitespace would confuse the parser.
// Inside braces a closing brace must be doubled or it would end the value early: a;b}c becomes
// {a;b}}c}. An empty value stays empty.
QString connectionStringValue(const QString& value)
{
    static const QString special = QStringLiteral(";{}= \t");
    bool needsBraces = value.isEmpty() ? false : value.front().isSpace() || value.back().isSpace();
    for (QChar c : value) {
        if (special.contains(c)) {
            needsBraces = true;
            break;
        }
    }
    if (!needsBraces)
        return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString connectionString(const ConnectionParams& p, const QString& workstation)
{
    const QString driver = p.odbcDriver.isEmpty() ? defaultDriver() : p.odbcDriver;
    // The driver may be given by its registered name or by the path of its library, so both forms
    // are recognised.
    const bool freetds = driver.compare(QLatin1String("FreeTDS"), Qt::CaseInsensitive) == 0
                         || driver.contains(QLatin1String("libtdsodbc"));
    QStringList parts;
    parts << QStringLiteral("DRIVER={%1}").arg(QString(driver).replace(QLatin1Char('}'), QLatin1String("}}")));
    QString server = p.server;
    int port = p.port;
    if (freetds) {
        // FreeTDS takes the port apart: "host,1433" is SERVER=host;PORT=1433.
        const qsizetype comma = server.lastIndexOf(QLatin1Char(','));
        if (comma > 0) {
            bool ok = false;
            const int pp = server.mid(comma + 1).trimmed().toInt(&ok);
            if (ok) {
                // An explicit port wins over the suffix, but a numeric suffix is cut from the host
                // either way: "db1,1433" with port 1500 gives SERVER=db1;PORT=1500.
                if (port <= 0)
                    port = pp;
                server = server.left(comma).trimmed();
            }
        }
        parts << QStringLiteral("SERVER=") + connectionStringValue(server);
        if (port > 0)
            parts << QStringLiteral("PORT=%1").arg(port);
    } else {
        // Other drivers take the port inside SERVER: db1 with port 1433 becomes "db1,1433". A
        // comma already present is kept, and the separate port is then ignored.
        if (port > 0 && !server.contains(QLatin1Char(',')))
            server += QStringLiteral(",%1").arg(port);
        parts << QStringLiteral("SERVER=") + connectionStringValue(server);
    }
    if (!p.database.isEmpty())
        parts << QStringLiteral("DATABASE=") + connectionStringValue(p.database);
    if (!p.user.isEmpty()) {
        parts << QStringLiteral("UID=") + connectionStringValue(p.user);
        parts << QStringLiteral("PWD=") + connectionStringValue(p.password);
    } else if (!freetds) {
        // Without a user the login falls to the process's own account; this keyword is not sent to
        // FreeTDS.
        parts << QStringLiteral("Trusted_Connection=yes");
    }
    if (!p.applicationName.isEmpty())
        parts << QStringLiteral("APP=") + connectionStringValue(p.applicationName);
    if (!workstation.isEmpty())
        parts << QStringLiteral("WSID=") + connectionStringValue(workstation);
    if (freetds)
        parts << QStringLiteral("ClientCharset=UTF-8");
    return parts.join(QLatin1Char(';'));
}

QString redactedConnectionString(const QString& cs)
{
    // PWD=value or PWD={va;}}lue}, any case.
    static const QRegularExpression pwd(QStringLiteral("(?i)(^|;)\\s*(PWD|PASSWORD)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"));
    QString out = cs;
    out.replace(pwd, QStringLiteral("\\1\\2=****"));
    return out;
}

std::optional<QStringList> procedureNameParts(const QString& name)
{
    return splitProcedureName(name, 4);
}

// Letters and digits are tested by Unicode class, so a Persian name counts as plain.
static bool isPlainIdentifier(const QString& s)
{
    if (s.isEmpty() || s.front().isDigit())
        return false;
    for (QChar c : s) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#')
              || c == QLatin1Char('$')))
            return false;
    }
    return true;
}

std::optional<QString> quotedProcedureName(const QString& name, QChar open, QChar close)
{
    const std::optional<QStringList> parts = procedureNameParts(name);
    if (!parts)
        return std::nullopt;
    QStringList quoted;
    for (const QString& p : *parts) {
        if (p.isEmpty()) {
            quoted << QString(); // "db..proc": the default schema
            continue;
        }
        if (isPlainIdentifier(p))
            quoted << p;
        else
            quoted << open + QString(p).replace(close, QString(close) + close) + close;
    }
    return quoted.join(QLatin1Char('.'));
}

QString callEscape(const QString& quotedName, int argumentCount)
{
    QString markers;
    for (int i = 0; i < argumentCount; ++i)
        markers += i ? QStringLiteral(",?") : QStringLiteral("?");
    // No arguments means no parentheses; three give {call name(?,?,?)}.
    if (argumentCount == 0)
        return QStringLiteral("{call %1}").arg(quotedName);
    return QStringLiteral("{call %1(%2)}").arg(quotedName, markers);
}

FieldType fieldTypeOf(int sqlType, qulonglong columnSize, int decimalDigits, int* precision, int* scale)
{
    // Clamped before narrowing, so a huge reported size cannot turn negative as an int.
    int prec = int(qMin<qulonglong>(columnSize, 0x7fffffff));
    int sc = 0;
    FieldType t = FieldType::Text;
    switch (sqlType) {
    case SQL_BIT: t = FieldType::Boolean; prec = 1; break;
    case SQL_TINYINT:
    case SQL_SMALLINT: t = FieldType::SmallInt; break;
    case SQL_INTEGER: t = FieldType::Integer; break;
    case SQL_BIGINT: t = FieldType::BigInt; break;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        sc = decimalDigits;
        // The scale decides: numeric(10,2) becomes Currency, while numeric(10,5) becomes Decimal
        // because Currency is used for at most four decimal places.
        t = sc <= 4 ? FieldType::Currency : FieldType::Decimal;
        break;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE: t = FieldType::Double; break;
    case SQL_TYPE_DATE:
    case SQL_DATE: t = FieldType::Date; break;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TIMESTAMP: t = FieldType::DateTime; break;
    case SQL_BINARY:
    case SQL_VARBINARY:
    case SQL_LONGVARBINARY: t = FieldType::Binary; break;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR:
        t = FieldType::Text;
        break;
    default:
        t = FieldType::Text; // times, GUIDs, XML, ...: their text
        prec = 0;
        break;
    }
    if (precision) *precision = prec;
    if (scale) *scale = sc;
    return t;
}

QString scrub(QString message, const QString& password)
{
    // Replacing an empty string would insert the mask between all the characters of the message.
    if (!password.isEmpty())
        message.replace(password, QStringLiteral("****"));
    return message;
}

} // namespace zt::db::odbc

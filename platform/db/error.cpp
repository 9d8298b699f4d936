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

QString nulRefusal(int parameter)
{
    if (parameter == 0)
        return QStringLiteral("متن فرمان نويسه NUL (كد صفر) دارد؛ فرمان به پايگاه داده فرستاده نشد.");
    return QStringLiteral("مقدار پارامتر %1 نويسه NUL (كد صفر) دارد؛ فرمان به پايگاه داده فرستاده نشد.")
        .arg(parameter);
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

namespace {

bool mentions(const QString& message, std::initializer_list<const char*> parts)
{
    for (const char* p : parts) {
        if (message.contains(QLatin1String(p), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// The user's sentence for a failure of the connection itself, or empty for a failing command.
QString connectionSentence(DbError::Kind kind, const QString& message, const QString& statement, const QString& state)
{
    switch (kind) {
    case DbError::Kind::ConnectionLost:
        return QStringLiteral("ارتباط با سرور پايگاه داده قطع شد.");
    case DbError::Kind::Timeout:
        return statement.isEmpty() ? QStringLiteral("مهلت برقراري ارتباط با سرور پايگاه داده به سر رسيد.")
                                   : QStringLiteral("مهلت اجراي فرمان در پايگاه داده به سر رسيد.");
    case DbError::Kind::ConnectFailed:
        // SQLSTATE 28xxx: login refused; 3D000 or SQL Server's "Cannot open database": no such
        // database; PostgreSQL reports both in its message only.
        if (state.startsWith(QLatin1String("28"))
            || mentions(message, {"password authentication failed", "authentication failed", "Login failed",
                                  "no pg_hba.conf entry", "role \"", "password", "permission denied"}))
            return mentions(message, {"database \"", "Cannot open database"})
                       ? QStringLiteral("پايگاه داده خواسته شده روي سرور وجود ندارد يا اين كاربر به آن دسترسي ندارد.")
                       : QStringLiteral("ورود به پايگاه داده پذيرفته نشد؛ نام كاربر و كلمه عبور را بررسي كنيد.");
        if (state == QLatin1String("3D000") || mentions(message, {"Cannot open database"})
            || (mentions(message, {"database \""}) && mentions(message, {"does not exist"})))
            return QStringLiteral("پايگاه داده خواسته شده روي سرور وجود ندارد.");
        if (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("HYT"))
            || mentions(message, {"Connection refused", "No such file or directory", "could not connect",
                                  "could not translate host name", "Unable to connect", "server closed the connection",
                                  "timeout expired", "Network", "Name or service not known"}))
            return QStringLiteral("سرور پايگاه داده در دسترس نيست؛ روشن بودن سرور و نشاني آن را بررسي كنيد.");
        return QStringLiteral("ارتباط با پايگاه داده برقرار نشد.");
    default:
        return {};
    }
}

// A text that already opens with a Persian word (our own refusals, a procedure's own Persian
// error) needs no sentence before it.
bool opensInPersian(const QString& message)
{
    for (QChar ch : message) {
        if (ch.isLetter())
            return ch.script() == QChar::Script_Arabic;
    }
    return false;
}

// The user's sentence for a failing command: the server refused or failed it, the bridge could
// not translate it, or it was not sent at all.
QString commandSentence(DbError::Kind kind, const QString& message)
{
    if (opensInPersian(message))
        return {};
    switch (kind) {
    case DbError::Kind::Statement:
        return QStringLiteral("پايگاه داده فرمان را اجرا نكرد.");
    case DbError::Kind::Untranslatable:
        return QStringLiteral("فرمان براي پايگاه داده ترجمه نشد.");
    case DbError::Kind::Usage:
        return QStringLiteral("فرمان به پايگاه داده فرستاده نشد.");
    default:
        return {};
    }
}

// What the user reads: a Persian sentence first, then the server's (or the bridge's) own text.
QString userText(DbError::Kind kind, const QString& message, const QString& statement, const QString& state)
{
    QString sentence = connectionSentence(kind, message, statement, state);
    if (sentence.isEmpty())
        sentence = commandSentence(kind, message);
    if (sentence.isEmpty())
        return message;
    return message.isEmpty() ? sentence : sentence + QLatin1Char('\n') + message;
}

} // namespace

// The statement stays on the error for logs and tests; serverMessage() keeps the server's text
// alone.
DbError::DbError(Kind kind, Engine engine, QString message, QString statement, QString sqlState)
    : com::Error(codeOf(kind), QStringLiteral("Zentrove.Database (%1)").arg(engineName(engine)),
                 userText(kind, message, statement, sqlState)),
      kind_(kind), engine_(engine), message_(std::move(message)), statement_(std::move(statement)),
      sqlState_(std::move(sqlState))
{
}

} // namespace zt::db

/*
 * Builds connection parameters from the environment, opens connections with them, and reads the
 * company name and source files that tests need. A missing variable, a refused connection or an
 * unreadable file ends in a std::runtime_error.
 */
#include "tests/support/testdb.h"

#include <QFile>
#include <QtGlobal>

#include <stdexcept>
#include <string>

namespace zt::test {

static QString requiredEnv(const char* name)
{
    // An unset variable and one set to nothing both read as empty here, so both throw.
    const QString v = qEnvironmentVariable(name);
    if (v.isEmpty())
        throw std::runtime_error(std::string(name)
                                 + " is not set: database tests run under CTest, which starts the test "
                                   "cluster (or set ZT_PGHOST, ZT_PGPORT and ZT_PGDATABASE by hand)");
    return v;
}

db::ConnectionParams testDatabaseParams()
{
    db::ConnectionParams p;
    p.engine = db::Engine::PostgreSQL;
    p.server = requiredEnv("ZT_PGHOST");
    p.port = requiredEnv("ZT_PGPORT").toInt();
    p.database = requiredEnv("ZT_PGDATABASE");
    p.user = QStringLiteral("zentrove");
    p.workstation = QStringLiteral("zt-test");
    p.applicationName = QStringLiteral("Zentrove tests");
    return p;
}

std::unique_ptr<db::Connection> openTestDatabase()
{
    const db::ConnectionParams p = testDatabaseParams();
    auto c = db::createConnection(p.engine);
    try {
        c->open(p);
    } catch (const db::DbError& e) {
        // Rethrown as a standard exception, so GoogleTest prints the server's own message with the
        // failure.
        throw std::runtime_error("cannot open the test database: " + e.serverMessage().toStdString());
    }
    return c;
}

QString sampleCompanyName()
{
    // The query runs once per process and later calls return the stored name. If the lambda
    // throws, the static stays uninitialised and the next call tries again. The record set is
    // declared after the connection, so it is destroyed first.
    static const QString name = [] {
        auto c = openTestDatabase();
        db::Recordset rs = c->execute(QStringLiteral("SELECT PrefVarCharValue FROM preferences WHERE PreferenceKey = 'CompanyName'"));
        if (rs.isEOF())
            throw std::runtime_error("the test database has no preference CompanyName");
        return rs.value(0).toString();
    }();
    return name;
}

QString sourceFile(const QString& relative)
{
    QFile f(qEnvironmentVariable("ZT_SOURCE_DIR") + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + relative.toStdString());
    return QString::fromUtf8(f.readAll());
}

} // namespace zt::test

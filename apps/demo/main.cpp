// zentrove-demo: the demo host. It plays the warehouse application's part: it opens the
// warehouse database and reports what it finds there (every table with its row count).
//
//   zentrove-demo [--engine postgresql|sqlserver] [--host H] [--port P] [--database D] [--user U]
//
// Defaults come from the environment (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE, ZT_PGUSER) and
// otherwise name the demo's own sample cluster (/tmp/zentrove-demo-pg, port 54330, database
// zentrove_demo, user zentrove). A password, where the server wants one, is read from
// ZT_DB_PASSWORD only, never from the command line.

#include "platform/db/connection.h"
#include "platform/db/error.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

using namespace zt;

namespace {

QString envOr(const char* name, const QString& fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

struct Table {
    QString schema, name;
    qint64 rows = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zentrove-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(ZT_VERSION_MAJOR)
                                                .arg(ZT_VERSION_MINOR).arg(ZT_VERSION_PATCH));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Zentrove demo host: opens the warehouse database and lists its tables."));
    cli.addHelpOption();
    cli.addVersionOption();
    const QCommandLineOption engineOpt(QStringLiteral("engine"), QStringLiteral("postgresql (default) or sqlserver."),
                                       QStringLiteral("engine"), QStringLiteral("postgresql"));
    const QCommandLineOption hostOpt(QStringLiteral("host"), QStringLiteral("Server, or socket directory of PostgreSQL."),
                                     QStringLiteral("host"), envOr("ZT_PGHOST", QStringLiteral("/tmp/zentrove-demo-pg/socket")));
    const QCommandLineOption portOpt(QStringLiteral("port"), QStringLiteral("Port number."), QStringLiteral("port"),
                                     envOr("ZT_PGPORT", QStringLiteral("54330")));
    const QCommandLineOption dbOpt(QStringLiteral("database"), QStringLiteral("Database name."), QStringLiteral("name"),
                                   envOr("ZT_PGDATABASE", QStringLiteral("zentrove_demo")));
    const QCommandLineOption userOpt(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("user"),
                                     envOr("ZT_PGUSER", QStringLiteral("zentrove")));
    cli.addOptions({engineOpt, hostOpt, portOpt, dbOpt, userOpt});
    cli.process(app);

    QTextStream out(stdout);
    QTextStream err(stderr);

    db::ConnectionParams p;
    const QString engine = cli.value(engineOpt).toLower();
    if (engine == QLatin1String("postgresql") || engine == QLatin1String("pg")) {
        p.engine = db::Engine::PostgreSQL;
    } else if (engine == QLatin1String("sqlserver") || engine == QLatin1String("mssql")) {
        p.engine = db::Engine::SqlServer;
    } else {
        err << "zentrove-demo: unknown engine '" << engine << "' (postgresql or sqlserver)\n";
        return 2;
    }
    bool portOk = false;
    p.server = cli.value(hostOpt);
    p.port = cli.value(portOpt).toInt(&portOk);
    if (!portOk || p.port < 0 || p.port > 65535) {
        err << "zentrove-demo: --port must be a number\n";
        return 2;
    }
    p.database = cli.value(dbOpt);
    p.user = cli.value(userOpt);
    p.password = qEnvironmentVariable("ZT_DB_PASSWORD");
    p.applicationName = QStringLiteral("zentrove-demo");

    try {
        auto conn = db::createConnection(p.engine);
        conn->open(p);
        out << "zentrove-demo: connected to " << db::engineName(p.engine) << " database " << p.database
            << " on " << p.server << " port " << p.port << "\n";

        QList<Table> tables;
        db::Recordset rs = conn->execute(QStringLiteral(
            "SELECT table_schema, table_name FROM information_schema.tables "
            "WHERE table_type = 'BASE TABLE' AND table_schema NOT IN ('pg_catalog', 'information_schema', 'sys') "
            "ORDER BY table_schema, table_name"));
        for (; !rs.isEOF(); rs.MoveNext())
            tables.append({rs.value(0).toString(), rs.value(1).toString(), 0});

        qint64 total = 0;
        int width = 0;
        for (const Table& t : tables)
            width = qMax(width, int(t.schema.size() + 1 + t.name.size()));
        for (Table& t : tables) {
            // The names come from the server's own catalog; a name that is not a plain identifier
            // goes in brackets, any closing bracket doubled.
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            auto quoted = [](QString s) {
                if (plain.match(s).hasMatch())
                    return s;
                return QLatin1Char('[') + s.replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
            };
            db::Recordset n = conn->execute(QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(quoted(t.schema), quoted(t.name)));
            t.rows = n.isEOF() ? 0 : n.value(0).toLongLong();
            total += t.rows;
            out << "  " << (t.schema + QLatin1Char('.') + t.name).leftJustified(width) << "  "
                << QString::number(t.rows).rightJustified(10) << "\n";
        }
        out << tables.size() << " tables, " << total << " rows\n";
        conn->close();
    } catch (const db::DbError& e) {
        err << "zentrove-demo: " << e.serverMessage() << "\n";
        return 1;
    } catch (const com::Error& e) {
        err << "zentrove-demo: " << e.description() << "\n";
        return 1;
    }
    return 0;
}

/*
 * Connects to a database, reads the names of its base tables from information_schema, then counts
 * the rows of each with a query of its own. All names are collected before the first count,
 * because the column width depends on the longest. Lines are written as the counts arrive, so a
 * failure midway leaves a partial list on `out` and returns 1.
 */
#include "apps/demo/table_listing.h"

#include "platform/com/error.h"
#include "platform/db/error.h"
#include "platform/db/recordset.h"

#include <QRegularExpression>

namespace zt::demo {

namespace {

struct Table {
    QString schema, name;
    qint64 rows = 0;
};

} // namespace

int listTables(const db::ConnectionParams& p, QTextStream& out, QTextStream& err)
{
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
        // The 1 is for the dot: dbo.preferences needs 3 + 1 + 11 = 15 characters.
        for (const Table& t : tables)
            width = qMax(width, int(t.schema.size() + 1 + t.name.size()));
        for (Table& t : tables) {
            // The names come from the server's own catalog; a name that is not a plain identifier
            // goes in brackets, any closing bracket doubled.
            static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
            // A name with a space or a non-ASCII letter is bracketed too; a]b becomes [a]]b].
            auto quoted = [](QString s) {
                if (plain.match(s).hasMatch())
                    return s;
                return QLatin1Char('[') + s.replace(QLatin1Char(']'), QLatin1String("]]")) + QLatin1Char(']');
            };
            // The two-argument arg() fills both places in one pass, so a %1 or %2 inside a schema
            // name is not expanded again.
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

} // namespace zt::demo

/*
 * Turns database query results into exact texts that tests can compare, and builds the checks on
 * the sample data from them. Query helpers pass each value through `text`, so Null arrives
 * everywhere as \N and `money` can read it back from either a raw value or such a text. The checks
 * report through EXPECT macros, so a failure is recorded and the code runs on. Databases of their
 * own are made by an external script, configured by ZT_ environment variables, and must exist
 * before `openDatabase` connects to them.
 */
#include "tests/sampledb/sample_support.h"

#include "platform/com/variant.h"
#include "platform/db/pg/pg_connection.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// Global rather than in the namespace below, because GoogleTest finds it by argument-dependent
// lookup, in the namespace of QString.
void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zt::test::sample {

QString text(const QVariant& v)
{
    // The \N marker keeps Null distinct from an empty string.
    if (com::isNull(v))
        return QStringLiteral("\\N");
    if (v.canConvert<com::Currency>() && v.metaType() == QMetaType::fromType<com::Currency>())
        return v.value<com::Currency>().toString();
    return v.toString();
}

std::optional<com::Currency> money(const QVariant& v)
{
    if (com::isNull(v) || v.toString() == QLatin1String("\\N"))
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<com::Currency>())
        return v.value<com::Currency>();
    // Text that does not parse fails the test and then comes back empty, just as Null does.
    auto c = com::Currency::parse(v.toString());
    EXPECT_TRUE(c.has_value()) << "not a number: " << v.toString().toStdString();
    return c;
}

QString one(db::Connection& c, const QString& sql)
{
    db::Recordset rs = c.execute(sql);
    EXPECT_TRUE(rs.isOpen() && !rs.isEOF()) << sql.toStdString();
    // EXPECT does not stop the function, so this return keeps value(0) from being read without a
    // row.
    if (!rs.isOpen() || rs.isEOF())
        return {};
    return text(rs.value(0));
}

// Text that is no integer counts as 0, including the \N of a Null result, which by itself records
// no failure.
int count(db::Connection& c, const QString& sql) { return one(c, sql).toInt(); }

namespace {

// Reads from the recordset's current row to its end, leaving it at EOF.
QList<QStringList> texts(db::Recordset rs)
{
    QList<QStringList> out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList r;
        for (int i = 0; i < rs.fieldCount(); ++i)
            r << text(rs.value(i));
        out << r;
    }
    return out;
}

} // namespace

QList<QStringList> rows(db::Connection& c, const QString& sql) { return texts(c.execute(sql)); }

QList<QStringList> nativeRows(db::Connection& c, const QString& sql)
{
    // The reference cast throws std::bad_cast if the connection is not a PgConnection.
    return texts(dynamic_cast<db::pg::PgConnection&>(c).executeNative(sql));
}

QString openingReceipt()
{
    // Callers negate this condition. Without COALESCE, a type 80 document with a null tozih would
    // make it NULL, NOT NULL stays NULL, and the document would drop out of the count.
    return QStringLiteral("(s.TarakoneshID = 80 AND COALESCE(s.tozih, '') LIKE 'موجودي اول دوره سال %')");
}

int scaleDocuments(db::Connection& c)
{
    return nativeRows(c, QStringLiteral("SELECT COUNT(*) FROM aSanad s WHERE NOT %1").arg(openingReceipt())).value(0).value(0).toInt();
}

int scaleRows(db::Connection& c)
{
    return nativeRows(c, QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE NOT %1")
                             .arg(openingReceipt()))
        .value(0).value(0).toInt();
}

Digest digest(db::Connection& c)
{
    Digest out;
    const auto tables = rows(c, QStringLiteral(
        "SELECT table_schema, table_name FROM information_schema.tables "
        "WHERE table_schema IN ('dbo', 'pos') AND table_type = 'BASE TABLE' ORDER BY 1, 2"));
    for (const QStringList& t : tables) {
        const QString name = t[0] + QLatin1Char('.') + t[1];
        QCryptographicHash h(QCryptographicHash::Sha256);
        // Row order enters the hash, so rows are sorted by their first two columns.
        const auto all = rows(c, QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(name));
        for (const QStringList& r : all)
            h.addData(r.join(QChar(0x1f)).toUtf8() + '\n');
        out.insert(name, {int(all.size()), h.result().toHex()});
    }
    return out;
}

void expectReferencesResolve(db::Connection& c)
{
    const auto refs = rows(c, QStringLiteral(
        "SELECT tc.table_schema, tc.table_name, kcu.column_name, ccu.table_schema, ccu.table_name, ccu.column_name "
        "FROM information_schema.table_constraints tc "
        "JOIN information_schema.key_column_usage kcu ON kcu.constraint_name = tc.constraint_name "
        " AND kcu.constraint_schema = tc.constraint_schema "
        "JOIN information_schema.constraint_column_usage ccu ON ccu.constraint_name = tc.constraint_name "
        " AND ccu.constraint_schema = tc.constraint_schema "
        "WHERE tc.constraint_type = 'FOREIGN KEY' AND tc.table_schema IN ('dbo', 'pos')"));
    // With no foreign keys found the loop would pass without checking anything, hence the minimum.
    EXPECT_GE(refs.size(), 20);
    for (const QStringList& r : refs) {
        // Counts orphans: a null reference is allowed, any other value needs a matching row.
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1.%2 x WHERE x.%3 IS NOT NULL AND NOT EXISTS "
                                           "(SELECT 1 FROM %4.%5 y WHERE y.%6 = x.%3)")
                                .arg(r[0], r[1], r[2], r[3], r[4], r[5]);
        EXPECT_EQ(count(c, sql), 0) << sql.toStdString();
    }
}

bool validSixCharacterDate(const QString& d)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{6}$"));
    if (!digits.match(d).hasMatch())
        return false;
    const int y = 1300 + d.left(2).toInt(), m = d.mid(2, 2).toInt(), day = d.right(2).toInt();
    // Leap years follow a 33-year cycle: 1309 % 33 = 22 is leap, so 091230 is valid, while 1302 %
    // 33 = 15 is not, so 021230 is rejected.
    const bool leap = QList<int>{1, 5, 9, 13, 17, 22, 26, 30}.contains(y % 33);
    // Months outside 1 to 12 also get a length here; the return below rejects them.
    const int len = m <= 6 ? 31 : m <= 11 ? 30 : leap ? 30 : 29;
    return m >= 1 && m <= 12 && day >= 1 && day <= len;
}

void expectValidDates(db::Connection& c)
{
    for (const char* sql : {"SELECT MoaserDate FROM aSanad", "SELECT InvDate FROM pos.InvoiceH",
                            "SELECT RejDate FROM pos.RejectH", "SELECT Date FROM aAnbarGardani",
                            "SELECT ShExpireDate FROM aKarteShenasaee1", "SELECT SefareshDate FROM aSefareshParam",
                            "SELECT BarnamehDate FROM aBarnameh", "SELECT DemandDate FROM pos.AutomaticDemands"}) {
        const auto all = rows(c, QString::fromLatin1(sql));
        EXPECT_FALSE(all.isEmpty()) << sql;
        for (const QStringList& r : all)
            EXPECT_TRUE(validSixCharacterDate(r[0])) << sql << ": " << r[0].toStdString();
    }
}

QString testAnchor()
{
    const QString a = qEnvironmentVariable("ZT_PGANCHOR");
    EXPECT_EQ(a.size(), 8) << "ZT_PGANCHOR is not set: the tests run under CTest";
    return a;
}

int createDatabase(const QString& name, const QStringList& args, QString* output)
{
    const QString source = qEnvironmentVariable("ZT_SOURCE_DIR");
    const QString socket = qEnvironmentVariable("ZT_PGHOST");
    EXPECT_FALSE(source.isEmpty());
    const QString dir = QFileInfo(socket).dir().absolutePath(); // the socket lives in DIR/socket
    QProcess p;
    // Merged so that the script's error messages reach `output` too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), QStringList{source + QStringLiteral("/sampledb/cluster"), QStringLiteral("create"),
                                                QStringLiteral("--dir"), dir, QStringLiteral("--port"),
                                                qEnvironmentVariable("ZT_PGPORT"), QStringLiteral("--db"), name}
                                        + args);
    // Waits up to five minutes; false also covers a script that could not be started.
    const bool finished = p.waitForFinished(300000);
    EXPECT_TRUE(finished) << "sampledb/cluster create " << name.toStdString();
    if (output)
        *output = QString::fromUtf8(p.readAll());
    // -1 stands for a timeout, a failed start or a crash, keeping them apart from the script's own
    // exit codes.
    return finished && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

std::unique_ptr<db::Connection> openDatabase(const QString& name)
{
    // Everything but the database name is taken from the test database's parameters.
    db::ConnectionParams params = testDatabaseParams();
    params.database = name;
    auto conn = db::createConnection(params.engine);
    conn->open(params);
    return conn;
}

} // namespace zt::test::sample

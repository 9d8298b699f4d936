// The SQL Server engine: its connection string, call escape and type mapping as pure
// functions, and its fetch, binding and Unicode paths against the test database through
// the PostgreSQL Unicode ODBC driver (no bridge runs on this path: the SQL is PostgreSQL's).

#include "platform/db/odbc/odbc_connection.h"
#include "platform/db/odbc/odbc_text.h"
#include "platform/db/pg/pg_connection.h"
#include "tests/platform/db/procedure_gap.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

using namespace zt;
using namespace zt::db;

// One ConnectionParams serves both halves: it is checked with the default driver, then changed in
// place for a named one. The database, user and application name in the second expected string
// therefore still come from the first half.
TEST(OdbcText, ConnectionStringForFreeTds)
{
    ConnectionParams p;
    // The port may be written into the server name. For the default driver the text is split at
    // the comma, so "warehouse-db,1433" becomes SERVER=warehouse-db and PORT=1433.
    p.server = QStringLiteral("warehouse-db,1433");
    p.database = QStringLiteral("Anbar");
    p.user = QStringLiteral("report");
    // A bare semicolon would end the PWD attribute, so the value is put in braces and its closing
    // brace is doubled: p;w}d=1 becomes {p;w}}d=1}. The workstation "WS 12" gets braces for its
    // blank, while "ws" further down stays bare.
    p.password = QStringLiteral("p;w}d=1");
    p.applicationName = QStringLiteral("Zentrove");
    const QString cs = odbc::connectionString(p, QStringLiteral("WS 12"));
    EXPECT_EQ(cs.toStdString(), std::string("DRIVER={FreeTDS};SERVER=warehouse-db;PORT=1433;DATABASE=Anbar;UID=report;"
                                 "PWD={p;w}}d=1};APP=Zentrove;WSID={WS 12};ClientCharset=UTF-8"));
    // Redaction works on the finished string and has to read the braced value as a whole. Stopping
    // at the first semicolon would leave w}}d=1} in view; the value must be replaced up to the
    // semicolon before APP.
    const QString redacted = odbc::redactedConnectionString(cs);
    EXPECT_FALSE(redacted.contains(QStringLiteral("p;w")));
    EXPECT_TRUE(redacted.contains(QStringLiteral("PWD=****;APP=Zentrove")));

    // With a named driver the port follows a comma inside SERVER, and neither PORT nor
    // ClientCharset is written. The server text has no comma this time, so the 1500 comes from
    // p.port.
    p.odbcDriver = QStringLiteral("ODBC Driver 18 for SQL Server");
    p.server = QStringLiteral("db\\ANBAR");
    p.port = 1500;
    p.password = QStringLiteral("plain");
    EXPECT_EQ(odbc::connectionString(p, QStringLiteral("ws")).toStdString(),
              std::string("DRIVER={ODBC Driver 18 for SQL Server};SERVER=db\\ANBAR,1500;DATABASE=Anbar;UID=report;"
                             "PWD=plain;APP=Zentrove;WSID=ws"));
    // The key is matched whatever its case, and a value at the very end, with no semicolon after
    // it, is covered too.
    EXPECT_EQ(odbc::redactedConnectionString(QStringLiteral("a=1;pwd=secret")), QStringLiteral("a=1;pwd=****"));
    // scrub looks for the secret itself in free text, where there is no PWD= key to find it by.
    EXPECT_EQ(odbc::scrub(QStringLiteral("login failed: secret"), QStringLiteral("secret")),
              QStringLiteral("login failed: ****"));
}

TEST(OdbcText, ProcedureNamesAndCallEscape)
{
    // An empty optional in quoted means that the name must be refused.
    struct Case { QString name; std::optional<QString> quoted; };
    // Brackets are dropped around a plain identifier and kept where the name needs them: for a
    // blank, an inner ] (written doubled) or a leading digit. The empty middle part of Pos..sp_Rpt
    // stays, and a trailing ;1 is cut off. Other text after the name, an unclosed bracket and an
    // empty name give no result.
    const std::vector<Case> cases = {
        {QStringLiteral("spr_ListKala_2"), QStringLiteral("spr_ListKala_2")},
        {QStringLiteral("dbo.spr_Ersal"), QStringLiteral("dbo.spr_Ersal")},
        {QStringLiteral("[dbo].[spr x]"), QStringLiteral("dbo.[spr x]")},
        {QStringLiteral("Pos..sp_Rpt"), QStringLiteral("Pos..sp_Rpt")},
        {QStringLiteral("[a]]b]"), QStringLiteral("[a]]b]")},
        {QStringLiteral("[1st]"), QStringLiteral("[1st]")},
        {QStringLiteral("spr_X;1"), QStringLiteral("spr_X")},
        {QStringLiteral("spr_X; DROP TABLE aKala"), std::nullopt},
        {QStringLiteral("spr_X(1)"), std::nullopt},
        {QStringLiteral("[unclosed"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<QString> q = odbc::quotedProcedureName(c.name);
        EXPECT_EQ(q.has_value(), c.quoted.has_value()) << c.name.toStdString();
        // Both sides are tested before they are read, so a wrong refusal is reported by the check
        // above and the loop goes on to the next name.
        if (q && c.quoted) {
            EXPECT_EQ(q->toStdString(), c.quoted->toStdString());
        }
    }
    // The quote characters for the output can be chosen. The name is still read in brackets, then
    // written in double quotes with the inner one doubled, so [a"b] becomes "a""b".
    EXPECT_EQ(odbc::quotedProcedureName(QStringLiteral("[a\"b]"), QLatin1Char('"'), QLatin1Char('"'))->toStdString(),
              "\"a\"\"b\"");
    // The name goes into the escape as it is given, so quoting has to happen before this call.
    // There is one marker for each argument, and with no arguments the parentheses are left out as
    // well.
    EXPECT_EQ(odbc::callEscape(QStringLiteral("[dbo].[spr_X]"), 3), QStringLiteral("{call [dbo].[spr_X](?,?,?)}"));
    EXPECT_EQ(odbc::callEscape(QStringLiteral("[spr_X]"), 0), QStringLiteral("{call [spr_X]}"));
}

TEST(OdbcText, TypesMapAsTheSystemReadsThem)
{
    // fieldTypeOf writes precision and scale through the pointers. The same two variables are
    // reused by the calls below, so a check on them belongs right after the call it is about.
    int prec = 0, scale = 0;
    // A Currency holds four decimal places (1.101 has the raw value 11010 in the tests below), so
    // scales 3 and 4 fit. The scale of 6 further down does not and has to stay Decimal.
    EXPECT_EQ(odbc::fieldTypeOf(SQL_DECIMAL, 18, 3, &prec, &scale), FieldType::Currency);
    EXPECT_EQ(scale, 3);
    EXPECT_EQ(odbc::fieldTypeOf(SQL_NUMERIC, 19, 4, &prec, &scale), FieldType::Currency);
    EXPECT_EQ(odbc::fieldTypeOf(SQL_DECIMAL, 38, 6, &prec, &scale), FieldType::Decimal);
    // For a text column the precision carries the declared length.
    EXPECT_EQ(odbc::fieldTypeOf(SQL_WVARCHAR, 50, 0, &prec, &scale), FieldType::Text);
    EXPECT_EQ(prec, 50);
    EXPECT_EQ(odbc::fieldTypeOf(SQL_INTEGER, 10, 0, &prec, &scale), FieldType::Integer);
    EXPECT_EQ(odbc::fieldTypeOf(SQL_BIT, 1, 0, &prec, &scale), FieldType::Boolean);
    EXPECT_EQ(odbc::fieldTypeOf(SQL_TYPE_TIMESTAMP, 23, 3, &prec, &scale), FieldType::DateTime);
}

namespace {

// The ODBC engine aimed at the test database through psqlODBC.
std::unique_ptr<odbc::OdbcConnection> openThroughPsqlOdbc()
{
    const ConnectionParams p = test::testDatabaseParams();
    auto c = std::make_unique<odbc::OdbcConnection>();
    // The override takes the place of the string the engine would build from its parameters, so it
    // must be set before open. The last arg call fills %3 and %4 in one pass, so a percent sign
    // with a digit in the database name is not taken for a place marker.
    c->setConnectionStringOverride(
        QStringLiteral("DRIVER={PostgreSQL Unicode};Servername=%1;Port=%2;Database=%3;UID=%4")
            .arg(p.server)
            .arg(p.port)
            .arg(p.database, p.user));
    ConnectionParams q = p;
    // The parameters name SqlServer although a PostgreSQL server answers. The error tests below
    // expect SqlServer in DbError::engine() for this reason.
    q.engine = Engine::SqlServer;
    c->open(q);
    return c;
}

} // namespace

TEST(OdbcEngine, FetchesTypedValuesAndPersianText)
{
    auto c = openThroughPsqlOdbc();
    ASSERT_TRUE(c->isOpen());
    // The letters are the Arabic ي and ك. The comparison fails if the path swaps them for the
    // Persian forms, so this checks the exact characters as well as the encoding.
    const QString persian = QStringLiteral("كالاي آزمايشي «ي» و ك");
    // In UTF-8 this is 10000 bytes, two for each letter, so a fetch that mixes up bytes and
    // characters or stops at the end of one buffer shows up here.
    const QString longText = QString(QStringLiteral("ي")).repeated(5000);
    // The repeat() and ''::text columns have no declared length, unlike the columns of the block
    // test below. generate_series gives three equal rows, and the values are read from the first,
    // where the recordset stands after execute.
    Recordset rs = c->execute(QStringLiteral(
        "SELECT 1.101::numeric(18,3) AS \"KalaSN\", 42 AS n, NULL::int AS nothing, 'كالاي آزمايشي «ي» و ك'::varchar(80) AS \"نام\","
        " DATE '2026-03-21' AS d, TIMESTAMP '2026-03-21 10:20:30.5' AS ts, 0.5::float8 AS f, repeat('ي', 5000) AS long_text,"
        " ''::text AS blank FROM generate_series(1, 3)"));
    ASSERT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(rs.field(0).type, FieldType::Currency);
    // The lookup by name ignores case: KalaSN is found as kalasn, and n as N below. The raw value
    // counts ten-thousandths, so 1.101 is 11010.
    EXPECT_EQ(rs.value(QStringLiteral("kalasn")).value<com::Currency>().raw(), 11010);
    EXPECT_EQ(rs.value(QStringLiteral("N")).toInt(), 42);
    EXPECT_TRUE(com::isNull(rs.value(QStringLiteral("nothing"))));
    EXPECT_EQ(rs.value(QStringLiteral("نام")).toString(), persian);
    EXPECT_EQ(rs.value(QStringLiteral("d")).toDate(), QDate(2026, 3, 21));
    EXPECT_EQ(rs.value(QStringLiteral("ts")).toDateTime(), QDateTime(QDate(2026, 3, 21), QTime(10, 20, 30, 500)));
    EXPECT_EQ(rs.value(QStringLiteral("f")).toDouble(), 0.5);
    EXPECT_EQ(rs.value(QStringLiteral("long_text")).toString(), longText);
    // A null QString equals an empty one, so the toString comparison alone would also accept a
    // NULL. The isNull check is what tells an empty text from a missing one.
    const QVariant blank = rs.value(QStringLiteral("blank"));
    EXPECT_FALSE(com::isNull(blank));
    EXPECT_EQ(blank.toString(), QString());
}

TEST(OdbcEngine, FetchesBoundedColumnsInBlocksOfRows)
{
    // Every column of a bounded size: the block fetch, over several blocks and a partial one.
    auto c = openThroughPsqlOdbc();
    // Values are computed from n so that a row can be checked without a stored copy. Row 0 has n =
    // 1, a KalaSN of 1.101 and the date 2 January. The names of rows with n divisible by 3 are
    // NULL.
    Recordset rs = c->execute(QStringLiteral(
        "SELECT n::int AS n, (n + 0.101)::numeric(18,3) AS \"KalaSN\","
        " CASE WHEN n % 3 = 0 THEN NULL ELSE ('كالاي ' || n)::varchar(40) END AS \"نام\","
        " (DATE '2026-01-01' + n::int) AS d, n % 2 = 0 AS even, n / 4.0::float8 AS q"
        " FROM generate_series(1, 2500) AS n ORDER BY n"));
    ASSERT_EQ(rs.RecordCount(), 2500);
    EXPECT_EQ(rs.field(2).name, QStringLiteral("نام"));
    // The samples lie at the start, on both sides of rows 1024 and 2048, and at the last row. A
    // slip at a block's edge would show as the value of a neighbouring row; 2500 leaves 452 rows
    // after two times 1024.
    for (int r : {0, 1, 2, 1023, 1024, 1025, 2047, 2048, 2499}) {
        const int n = r + 1;
        EXPECT_EQ(rs.valueAt(r, 0).toInt(), n);
        // Adding 0.101 adds 1010 ten-thousandths: n = 2500 gives 25001010, which is 2500.101.
        EXPECT_EQ(rs.valueAt(r, 1).value<com::Currency>().raw(), qint64(n) * 10000 + 1010);
        // Rows 2, 1025 and 2048 of the sample are NULL and the others hold text, so a NULL mark
        // carried over from another row is caught.
        if (n % 3 == 0)
            EXPECT_TRUE(com::isNull(rs.valueAt(r, 2))) << n;
        else
            EXPECT_EQ(rs.valueAt(r, 2).toString(), QStringLiteral("كالاي %1").arg(n)) << n;
        EXPECT_EQ(rs.valueAt(r, 3).toDate(), QDate(2026, 1, 1).addDays(n));
        EXPECT_EQ(rs.valueAt(r, 4).toBool(), n % 2 == 0);
        EXPECT_EQ(rs.valueAt(r, 5).toDouble(), n / 4.0);
    }
    // The statement is usable for a value-by-value result afterwards.
    EXPECT_EQ(c->execute(QStringLiteral("SELECT repeat('ي', 3)")).value(0).toString(), QStringLiteral("ييي"));
}

TEST(OdbcEngine, BindsParametersBothWays)
{
    auto c = openThroughPsqlOdbc();
    const QString persian = QStringLiteral("انبار «مركزي» ي ك");
    // The casts give the markers their types on the server. The last column asks the server
    // whether a NULL integer arrived, which a value read back could not prove as directly. For k,
    // 1.101 + 1 gives 2.101.
    Recordset rs = c->executeParams(
        QStringLiteral("SELECT ?::text AS t, ?::numeric + 1 AS k, ?::int AS n, ?::date AS d, ?::int IS NULL AS isnull"),
        {{FieldType::Text, persian},
         {FieldType::Currency, com::currency(com::Currency::fromRaw(11010))},
         {FieldType::Integer, 7},
         {FieldType::Date, QDate(2026, 1, 2)},
         {FieldType::Integer, com::null()}});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value(0).toString(), persian);
    EXPECT_EQ(rs.value(1).value<com::Currency>().toString(), QStringLiteral("2.101"));
    EXPECT_EQ(rs.value(2).toInt(), 7);
    EXPECT_EQ(rs.value(3).toDate(), QDate(2026, 1, 2));
    EXPECT_TRUE(rs.value(4).toBool());

    // Persian written through a parameter and read back.
    long affected = 0;
    c->execute(QStringLiteral("CREATE TEMP TABLE zt_odbc (dsc varchar(40))"));
    // One statement inserts two rows, a text and a NULL, so the affected count must be 2 and not
    // the number of statements.
    c->executeParams(QStringLiteral("INSERT INTO zt_odbc VALUES (?), (?)"),
                     {{FieldType::Text, persian}, {FieldType::Text, com::null()}}, &affected);
    EXPECT_EQ(affected, 2);
    // NULLS LAST fixes the order, so the first row is the text and MoveNext reaches the NULL.
    Recordset back = c->execute(QStringLiteral("SELECT dsc FROM zt_odbc ORDER BY dsc NULLS LAST"));
    ASSERT_EQ(back.RecordCount(), 2);
    EXPECT_EQ(back.value(0).toString(), persian);
    back.MoveNext();
    EXPECT_TRUE(com::isNull(back.value(0)));
}

TEST(OdbcEngine, ErrorsCarryTheMessageAndTheStatement)
{
    auto c = openThroughPsqlOdbc();
    try {
        c->execute(QStringLiteral("SELECT * FROM zt_no_such_table"));
        // FAIL leaves the test at once. Without it a statement that wrongly succeeds would pass,
        // since the checks stand in the catch block.
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Statement);
        EXPECT_EQ(e.engine(), Engine::SqlServer);
        EXPECT_TRUE(e.serverMessage().contains(QStringLiteral("zt_no_such_table"))) << e.serverMessage().toStdString();
        EXPECT_EQ(e.statement(), QStringLiteral("SELECT * FROM zt_no_such_table"));
    }
    // A failed statement must not spoil the session: the same connection answers the next one.
    EXPECT_EQ(c->execute(QStringLiteral("SELECT 3")).value(0).toInt(), 3);

    // A failed login names no password.
    auto bad = std::make_unique<odbc::OdbcConnection>();
    const ConnectionParams p = test::testDatabaseParams();
    // The password stands both in this string and in q.password, while the database does not
    // exist. The open must therefore fail with a message that could repeat the password from
    // either place.
    bad->setConnectionStringOverride(QStringLiteral("DRIVER={PostgreSQL Unicode};Servername=%1;Port=%2;"
                                                    "Database=zt_no_such_db;UID=zentrove;PWD=Zt5ecretPw")
                                         .arg(p.server)
                                         .arg(p.port));
    ConnectionParams q = p;
    q.password = QStringLiteral("Zt5ecretPw");
    try {
        bad->open(q);
        FAIL() << "opened a database that does not exist";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectFailed);
        EXPECT_FALSE(e.serverMessage().contains(q.password)) << e.serverMessage().toStdString();
        // Only the start is compared, because the driver's own text may follow the Persian
        // sentence.
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("پايگاه داده خواسته شده روي سرور وجود ندارد.")))
            << e.description().toStdString();
        EXPECT_FALSE(e.description().contains(q.password));
    }
}

TEST(OdbcEngine, ProcedureCallAndParameterList)
{
    auto c = openThroughPsqlOdbc();
    // The schema is dropped first because a run that stopped halfway may have left it behind. The
    // function returns a table, so calling it as a procedure gives a recordset: 1.101 * 2 is
    // 2.202.
    c->execute(QStringLiteral(
        "DROP SCHEMA IF EXISTS zt_odbctest CASCADE; CREATE SCHEMA zt_odbctest;"
        "CREATE FUNCTION zt_odbctest.spr_twice(anbarsn numeric, dsc text DEFAULT 'x')"
        " RETURNS TABLE(\"AnbarSN\" numeric, \"Dsc\" text) LANGUAGE sql AS $$ SELECT anbarsn * 2, dsc $$"));
    Recordset rs = c->callProcedure(QStringLiteral("zt_odbctest.spr_twice"),
                                    {com::currency(com::Currency::fromRaw(11010)), QStringLiteral("انبار")});
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value(QStringLiteral("anbarsn")).value<com::Currency>().toString(), QStringLiteral("2.202"));
    EXPECT_EQ(rs.value(QStringLiteral("dsc")).toString(), QStringLiteral("انبار"));

    // Entry 0 is the return value, so the first real parameter is at index 1. Names carry the @ of
    // T-SQL although the function declares them without it.
    const QList<ProcParam> params = c->procedureParameters(QStringLiteral("zt_odbctest.spr_twice"));
    ASSERT_GE(params.size(), 3);
    EXPECT_EQ(params[0].direction, ParamDirection::ReturnValue);
    EXPECT_EQ(params[1].name, QStringLiteral("@anbarsn"));
    EXPECT_EQ(params[2].name, QStringLiteral("@dsc"));
    EXPECT_EQ(params[2].type, FieldType::Text);
    c->execute(QStringLiteral("DROP SCHEMA zt_odbctest CASCADE"));
}

TEST(OdbcEngine, QueryTimeOutAndDroppedConnection)
{
    auto c = openThroughPsqlOdbc();
    // The limit is in seconds: the five-second sleep has to be cut off after about one. It stays
    // in force for the statements that follow, which are short.
    c->setCommandTimeout(1);
    try {
        c->execute(QStringLiteral("SELECT pg_sleep(5)"));
        FAIL() << "no time-out";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Timeout) << e.serverMessage().toStdString() << " " << e.sqlState().toStdString();
    }
    EXPECT_EQ(c->execute(QStringLiteral("SELECT 4")).value(0).toInt(), 4);

    // The pid must be asked on the connection that is to be ended. The second connection then ends
    // that session from outside.
    const int pid = c->execute(QStringLiteral("SELECT pg_backend_pid()")).value(0).toInt();
    auto killer = test::openTestDatabase();
    // executeNative belongs to PgConnection, so the plain connection is cast to reach it and send
    // PostgreSQL syntax past the bridge.
    auto* k = dynamic_cast<pg::PgConnection*>(killer.get());
    k->executeNative(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    // pg_terminate_backend only signals the session, so a statement may still succeed for a
    // moment. Up to 50 tries with a pause of 0.1 seconds allow about five seconds for the loss to
    // appear.
    for (int i = 0; i < 50; ++i) {
        try {
            c->execute(QStringLiteral("SELECT 1"));
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.serverMessage().toStdString() << " " << e.sqlState().toStdString();
            EXPECT_FALSE(c->isOpen());
            ConnectionParams q = test::testDatabaseParams();
            q.engine = Engine::SqlServer;
            // The same object is opened again. The connection string override is not set a second
            // time, so it has to outlive the loss.
            c->open(q);
            EXPECT_EQ(c->execute(QStringLiteral("SELECT 6")).value(0).toInt(), 6);
            return;
        }
        k->executeNative(QStringLiteral("SELECT pg_sleep(0.1)"));
    }
    FAIL() << "the terminated connection still answered";
}

TEST(OdbcEngine, FreeTdsRefusesAnUnreachableServerWithoutThePassword)
{
    // The FreeTDS driver takes the connection string the engine builds; nothing listens on
    // the port, so the login fails quickly and names no password.
    ConnectionParams p;
    p.server = QStringLiteral("127.0.0.1,1");
    p.database = QStringLiteral("Anbar");
    p.user = QStringLiteral("report");
    p.password = QStringLiteral("Fr33TdsSecret");
    p.connectionTimeout = 2;
    // No override is set here, so open uses the string the engine builds itself.
    auto c = createConnection(Engine::SqlServer);
    try {
        c->open(p);
        FAIL() << "connected to nothing";
    } catch (const DbError& e) {
        // A refused port and an expired login limit are both right outcomes for a server that does
        // not answer.
        EXPECT_TRUE(e.kind() == DbError::Kind::ConnectFailed || e.kind() == DbError::Kind::Timeout);
        EXPECT_EQ(e.engine(), Engine::SqlServer);
        EXPECT_FALSE(e.serverMessage().isEmpty());
        EXPECT_FALSE(e.serverMessage().contains(p.password)) << e.serverMessage().toStdString();
        // A driver that is not registered also fails to connect and would satisfy the checks
        // above. This one makes sure that the failure came from trying the server.
        EXPECT_FALSE(e.serverMessage().contains(QStringLiteral("Data source name not found")))
            << "the FreeTDS driver is not registered: " << e.serverMessage().toStdString();
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("سرور پايگاه داده در دسترس نيست")))
            << e.description().toStdString();
    }
    EXPECT_FALSE(c->isOpen());
}

// Through the ODBC engine the names are the driver's: the same statement gives the same
// names whatever ran before it on the connection.
TEST(OdbcEngine, ResultNamesDoNotDependOnTheStatementsBefore)
{
    const QString statement = QStringLiteral("Select * from aTarafesanad");
    // Runs the fixed statement and joins the column names in order, so one comparison covers their
    // number, order and spelling.
    auto names = [&](odbc::OdbcConnection& c) {
        Recordset rs = c.execute(statement);
        QStringList out;
        for (int i = 0; i < rs.fieldCount(); ++i)
            out << rs.field(i).name;
        return out.join(QLatin1Char('|')).toStdString();
    };
    auto fresh = openThroughPsqlOdbc();
    const std::string expected = names(*fresh);
    // PostgreSQL folds unquoted names to lower case and this path does not respell them. The
    // PostgreSQL engine's test of the same name expects the schema's spelling instead.
    EXPECT_EQ(expected, "tarafesanadsn|tarafesanadcode|dsc|isprojeh");
    auto c = openThroughPsqlOdbc();
    // The statements spell the key column differently, as a bare name or a quoted alias. They run
    // one after another on one connection, so a remembered spelling would reach the next check;
    // WHERE 1 = 0 still yields column names without rows.
    for (const QString& before : {QStringLiteral("SELECT TarafeSanadsn FROM aTarafeSanad WHERE 1 = 0"),
                                  QStringLiteral("SELECT TarafeSanadSN AS \"TarafeSanadSN\" FROM aTarafeSanad WHERE 1 = 0"),
                                  QStringLiteral("SELECT 1 AS \"TarafeSanadsn\"")}) {
        c->execute(before);
        EXPECT_EQ(names(*c), expected) << before.toStdString();
    }
}

// Defaults standing before given arguments: a Missing argument takes the procedure's own
// default, the later ones arrive where they belong.
TEST(OdbcEngine, MissingArgumentsBeforeGivenOnesTakeTheirDefaults)
{
    auto c = openThroughPsqlOdbc();
    // gapProcedure builds the SQL text for the given schema, and checkGapCalls runs the calls.
    // Both are shared with the PostgreSQL engine's test, so the two engines must agree.
    c->execute(test::gapProcedure(QStringLiteral("zt_odbcdefaults")));
    test::checkGapCalls(*c, QStringLiteral("zt_odbcdefaults"));
    c->execute(QStringLiteral("DROP SCHEMA zt_odbcdefaults CASCADE"));
}

// Through ODBC as well, a connection marked as opened from stored settings opens again on the
// command after the loss; the command that met it is not sent again.
TEST(OdbcEngine, ReopensOnTheCommandAfterALoss)
{
    auto c = openThroughPsqlOdbc();
    c->setReopenAfterLoss(true);
    // The mark counts from the next open, as the connection object sets it before opening.
    c->close();
    ConnectionParams q = test::testDatabaseParams();
    q.engine = Engine::SqlServer;
    c->open(q);
    // A temp table lives as long as its session, so its absence later proves that a new session
    // was opened.
    c->execute(QStringLiteral("CREATE TEMP TABLE zt_odbc_reopen (n int)"));
    const int pid = c->execute(QStringLiteral("SELECT pg_backend_pid()")).value(0).toInt();
    auto killer = test::openTestDatabase();
    auto* k = dynamic_cast<pg::PgConnection*>(killer.get());
    k->executeNative(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    bool lost = false;
    // The loop ends at the first loss. One more command inside it would already reopen the
    // connection and spoil the checks that follow.
    for (int i = 0; i < 50 && !lost; ++i) {
        try {
            c->execute(QStringLiteral("INSERT INTO zt_odbc_reopen VALUES (1)"));
            k->executeNative(QStringLiteral("SELECT pg_sleep(0.1)"));
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.serverMessage().toStdString();
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("ارتباط با سرور پايگاه داده قطع شد.")));
            lost = true;
        }
    }
    ASSERT_TRUE(lost) << "the terminated connection still answered";
    // No open is called here: the command itself has to bring the connection back. Another pid
    // shows that it runs in a new session.
    EXPECT_NE(c->execute(QStringLiteral("SELECT pg_backend_pid()")).value(0).toInt(), pid);
    // A new session: the old one's temp table went with it.
    EXPECT_THROW(c->execute(QStringLiteral("SELECT * FROM zt_odbc_reopen")), DbError);
}

// A PostgreSQL server behind the driver would cut a text at a NUL: refused before it is sent.
TEST(OdbcEngine, ANulInsideATextIsRefusedBeforeItIsSentToPostgreSQL)
{
    auto c = openThroughPsqlOdbc();
    c->execute(QStringLiteral("CREATE TEMP TABLE zt_odbc_nul (v text)"));
    // A text cut at the NUL would leave just the first word, a value that could be stored without
    // an error.
    const QString withNul = QStringLiteral("انبار") + QChar(0) + QStringLiteral("' OR '1'='1");
    // The first round sends the NUL as a parameter, the second inside the statement's own text.
    // Both must be refused with Usage.
    for (int i = 0; i < 2; ++i) {
        try {
            if (i == 0)
                c->executeParams(QStringLiteral("INSERT INTO zt_odbc_nul VALUES (?)"), {{FieldType::Text, withNul}});
            else
                c->execute(QStringLiteral("INSERT INTO zt_odbc_nul VALUES ('") + withNul + QStringLiteral("')"));
            ADD_FAILURE() << "no error " << i;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Usage) << i;
            EXPECT_TRUE(e.description().contains(QStringLiteral("NUL"))) << i;
        }
    }
    // Zero rows shows that not even a shortened text was stored.
    EXPECT_EQ(c->execute(QStringLiteral("SELECT count(*) FROM zt_odbc_nul")).value(0).toInt(), 0);
}

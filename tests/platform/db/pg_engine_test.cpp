// The PostgreSQL engine against the test database: types, several statements, parameters,
// procedures with Null and Missing arguments, time-outs, errors and a dropped connection.
// Statements in the server's own syntax go through executeNative (past the T-SQL bridge).

#include "platform/db/pg/pg_connection.h"
#include "tests/platform/db/procedure_gap.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <functional>
#include <QDate>
#include <QDateTime>

using namespace zt;
using namespace zt::db;

namespace {

// Gives each test its own open connection in two views of one object. Calls through conn->execute
// pass the T-SQL bridge, while pg->executeNative sends PostgreSQL's own syntax; both run in the
// same session, so temp tables and settings made through one are seen by the other.
class PgEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        conn = test::openTestDatabase();
        pg = dynamic_cast<pg::PgConnection*>(conn.get());
        // A fatal failure in SetUp keeps the test body from running, so the tests use pg without
        // checking it again.
        ASSERT_NE(pg, nullptr);
    }
    std::unique_ptr<Connection> conn;
    // Points into the object that conn owns and must not be deleted or used after conn is reset.
    pg::PgConnection* pg = nullptr;
};

// Runs f and returns the kind of the DbError it throws; an exception of another type passes
// through. If nothing is thrown the failure is recorded first, so the Usage returned after it
// cannot make a test that expects Usage pass.
DbError::Kind kindOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const DbError& e) {
        return e.kind();
    }
    // FAIL returns without a value and cannot stand in a function with a result, so the failure is
    // added and a value returned.
    ADD_FAILURE() << "no DbError";
    return DbError::Kind::Usage;
}

} // namespace

TEST_F(PgEngine, ColumnsComeBackTypedAndKeysExact)
{
    // One row holds a column for each mapping to check. Precision and scale decide between the two
    // decimal types: numeric(18,3) and numeric(19,4) fit the four places of a Currency,
    // numeric(12,6) does not.
    Recordset rs = pg->executeNative(QStringLiteral(
        "SELECT 1.101::numeric(18,3) AS \"NoeAnbarSN\", 987654321012.3456::numeric(19,4) AS \"Rial\","
        " 42::int AS i, 9000000000::bigint AS b, 7::smallint AS s, true AS flag, 0.25::float8 AS d,"
        " 'انبار مركزي'::varchar(50) AS \"انبار\", DATE '2026-03-21' AS dt,"
        " TIMESTAMP '2026-03-21 10:20:30.25' AS ts, NULL::int AS n, ''::text AS e,"
        " 1.123456::numeric(12,6) AS fine, '\\x0102'::bytea AS raw"));
    ASSERT_EQ(rs.RecordCount(), 1);
    struct Expect { const char* name; FieldType type; };
    // The names here are Latin-1 literals, so the column with the Persian name is not in the table
    // and is checked by itself below.
    const std::vector<Expect> types = {
        {"NoeAnbarSN", FieldType::Currency}, {"Rial", FieldType::Currency}, {"i", FieldType::Integer},
        {"b", FieldType::BigInt}, {"s", FieldType::SmallInt}, {"flag", FieldType::Boolean},
        {"d", FieldType::Double}, {"dt", FieldType::Date}, {"ts", FieldType::DateTime},
        {"n", FieldType::Integer}, {"e", FieldType::Text}, {"fine", FieldType::Decimal},
        {"raw", FieldType::Binary},
    };
    // Columns are looked up by name, so the order of the table need not follow the SELECT list.
    for (const Expect& e : types)
        EXPECT_EQ(rs.field(rs.fieldIndex(QString::fromLatin1(e.name))).type, e.type) << e.name;
    EXPECT_EQ(rs.field(0).name, QStringLiteral("NoeAnbarSN"));
    EXPECT_EQ(rs.field(0).precision, 18);
    EXPECT_EQ(rs.field(0).scale, 3);
    EXPECT_EQ(rs.value(QStringLiteral("noeanbarsn")).value<com::Currency>().raw(), 11010);
    // 987654321012.3456 in ten-thousandths is 9876543210123456. That is above 2^53, where a double
    // no longer holds every integer, so the value has to be read without passing through floating
    // point.
    EXPECT_EQ(rs.value(QStringLiteral("Rial")).value<com::Currency>().raw(), 9876543210123456LL);
    EXPECT_EQ(rs.value(QStringLiteral("I")).toInt(), 42);
    // Nine thousand million does not fit 32 bits, so a narrowing on the way would change it.
    EXPECT_EQ(rs.value(QStringLiteral("b")).toLongLong(), 9000000000LL);
    EXPECT_EQ(rs.value(QStringLiteral("flag")).toBool(), true);
    EXPECT_EQ(rs.value(QStringLiteral("d")).toDouble(), 0.25);
    EXPECT_EQ(rs.value(QStringLiteral("انبار")).toString(), QStringLiteral("انبار مركزي"));
    // For a varchar the precision is its declared length.
    EXPECT_EQ(rs.field(rs.fieldIndex(u"انبار")).precision, 50);
    EXPECT_EQ(rs.value(QStringLiteral("dt")).toDate(), QDate(2026, 3, 21));
    EXPECT_EQ(rs.value(QStringLiteral("ts")).toDateTime(), QDateTime(QDate(2026, 3, 21), QTime(10, 20, 30, 250)));
    // A NULL keeps the type of its column: n is Integer in the table above although it has no
    // value.
    EXPECT_TRUE(com::isNull(rs.value(QStringLiteral("n"))));
    // An empty text must stay apart from NULL. The isNull check decides this, because a null
    // QString would also equal the empty one below.
    const QVariant empty = rs.value(QStringLiteral("e"));
    EXPECT_FALSE(com::isNull(empty));
    EXPECT_EQ(empty.toString(), QString());
    // The six places survive; a Currency would keep four of them.
    EXPECT_EQ(rs.value(QStringLiteral("fine")).toString(), QStringLiteral("1.123456"));
    EXPECT_EQ(rs.value(QStringLiteral("raw")).toByteArray(), QByteArray("\x01\x02", 2));
}

TEST_F(PgEngine, TimesWithAZoneComeBackInLocalTime)
{
    // The session speaks another zone than this machine: the moment stays the same.
    pg->executeNative(QStringLiteral("SET TimeZone = 'Asia/Tehran'"));
    // The +00 fixes the moment as 10:20:30.5 UTC, while the server writes it out in the session's
    // zone. The offset must be used in the conversion and not dropped.
    Recordset rs = pg->executeNative(QStringLiteral("SELECT TIMESTAMPTZ '2026-03-21 10:20:30.5+00' AS t"));
    // The expected value is worked out by Qt in this machine's zone, so the test holds wherever it
    // runs.
    const QDateTime expected = QDateTime(QDate(2026, 3, 21), QTime(10, 20, 30, 500), Qt::UTC).toLocalTime();
    const QDateTime got = rs.value(0).toDateTime();
    // Comparing two QDateTime values compares moments and would accept one left in another zone.
    // Date and time are compared apart to check the local clock reading itself.
    EXPECT_EQ(got.date(), expected.date());
    EXPECT_EQ(got.time(), expected.time());
}

TEST_F(PgEngine, SumsOfKeysStayCurrencyUnlessTheyNeedMorePlaces)
{
    // PostgreSQL gives a sum of numerics no declared scale, so the type cannot be taken from the
    // column's declaration. The total is 1.101 + 2.101 + 5.101 = 8.303 and fits a Currency. A
    // third of it, 2.767666..., needs more than four places and must come back as Decimal.
    Recordset rs = pg->executeNative(QStringLiteral(
        "SELECT sum(v) AS total, sum(v) / 3 AS third FROM (VALUES (1.101::numeric(18,3)), (2.101), (5.101)) t(v)"));
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.field(0).type, FieldType::Currency);
    EXPECT_EQ(rs.value(0).value<com::Currency>().toString(), QStringLiteral("8.303"));
    EXPECT_EQ(rs.field(1).type, FieldType::Decimal);
    EXPECT_TRUE(rs.value(1).toString().startsWith(QStringLiteral("2.767666")));
}

TEST_F(PgEngine, SeveralStatementsReturnTheFirstResultWithColumns)
{
    long affected = 0;
    // Four statements go out in one call. CREATE and INSERT have no columns and are passed over,
    // the first SELECT supplies the recordset, and the result of the last one is left out.
    Recordset rs = pg->executeNative(QStringLiteral(
        "CREATE TEMP TABLE zt_multi (k numeric(18,3), dsc text);"
        "INSERT INTO zt_multi VALUES (1.101, 'يك'), (2.101, 'دو'), (3.101, NULL);"
        "SELECT k, dsc FROM zt_multi ORDER BY k;"
        "SELECT 'second'"), &affected);
    ASSERT_TRUE(rs.isOpen());
    EXPECT_EQ(rs.RecordCount(), 3);
    // Two columns prove that this is the first SELECT; the last one has a single column.
    EXPECT_EQ(rs.fieldCount(), 2);
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("يك"));
    // The rows are ordered by k, so the last one is 3.101 with its NULL text.
    rs.MoveLast();
    EXPECT_TRUE(com::isNull(rs.value(1)));

    // A statement without columns gives a closed recordset and reports its work through the count.
    // Here 2.101 and 3.101 go, and 1.101 is the one row left for the count below.
    Recordset none = pg->executeNative(QStringLiteral("DELETE FROM zt_multi WHERE k > 2"), &affected);
    EXPECT_FALSE(none.isOpen());
    EXPECT_EQ(affected, 2);
    Recordset rest = conn->execute(QStringLiteral("SELECT count(*) AS n FROM zt_multi"));
    EXPECT_EQ(rest.value(0).toLongLong(), 1) << "the temp table lives on in the session";

    // The same through the bridge, with a T-SQL temp table.
    Recordset t = conn->execute(QStringLiteral(
        "SELECT 1.101 AS KalaSN, N'كالا' AS [نام كالا] INTO #zt_multi_t; SELECT * FROM #zt_multi_t"));
    ASSERT_TRUE(t.isOpen());
    EXPECT_EQ(t.RecordCount(), 1);
    // The T-SQL literal 1.101 has no cast, yet it must come back as a Currency after passing
    // through the temp table.
    EXPECT_EQ(t.value(QStringLiteral("kalasn")).value<com::Currency>().raw(), 11010);
    EXPECT_EQ(t.value(QStringLiteral("نام كالا")).toString(), QStringLiteral("كالا"));

    // No rows is not the same as no result: the recordset is open, knows its column and stands at
    // both ends at once. The DELETE above gave a closed one instead.
    Recordset empty = conn->execute(QStringLiteral("SELECT k FROM zt_multi WHERE k > 100"));
    EXPECT_TRUE(empty.isOpen());
    EXPECT_TRUE(empty.isEOF() && empty.isBOF());
    EXPECT_EQ(empty.fieldCount(), 1);
}

TEST_F(PgEngine, ParametersAreTypedAndNullable)
{
    // Six values serve a statement with seven columns, because the quoted '?' takes none. If it
    // were counted as a marker, the call would be one value short.
    const QList<Param> params = {
        {FieldType::Currency, com::currency(com::Currency::fromRaw(11010))},
        {FieldType::Text, QStringLiteral("كالاي 'آزمايشي'")},
        {FieldType::Integer, com::null()},
        {FieldType::Date, QDate(2026, 1, 2)},
        {FieldType::Boolean, true},
        {FieldType::Text, QStringLiteral("?")},
    };
    // The markers carry no casts, so their types have to come from the FieldType of each Param.
    // The first column then gives 1.101 + 1 = 2.101, and the quote marks inside the text need no
    // doubling by the caller.
    Recordset rs = conn->executeParams(
        QStringLiteral("SELECT ? + 1 AS k, ? AS t, ? AS n, ? AS d, ? AS f, '?' AS q, ? AS literal"), params);
    ASSERT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.value(0).value<com::Currency>().toString(), QStringLiteral("2.101"));
    EXPECT_EQ(rs.value(1).toString(), QStringLiteral("كالاي 'آزمايشي'"));
    EXPECT_TRUE(com::isNull(rs.value(2)));
    EXPECT_EQ(rs.value(3).toDate(), QDate(2026, 1, 2));
    EXPECT_EQ(rs.value(4).toBool(), true);
    EXPECT_EQ(rs.value(5).toString(), QStringLiteral("?")) << "a ? inside a literal is no marker";
    EXPECT_EQ(rs.value(6).toString(), QStringLiteral("?"));

    // A marker without a value is a mistake of the caller and is reported as Usage, not as a
    // failure of the statement.
    EXPECT_EQ(kindOf([&] { conn->executeParams(QStringLiteral("SELECT ?"), {}); }), DbError::Kind::Usage);
    // Missing stands for a procedure's default. A plain statement has none, so the value is
    // refused here and not turned into NULL.
    EXPECT_EQ(kindOf([&] { conn->executeParams(QStringLiteral("SELECT ?"), {{FieldType::Text, com::missing()}}); }),
              DbError::Kind::Usage);
}

TEST_F(PgEngine, ProcedureArgumentsAreValuesNullsOrMissing)
{
    // The last column lets the server itself say whether vaziyat arrived as NULL. The defaults, 4
    // and a Persian text, differ from the values passed below, so the result shows which of the
    // two was used.
    pg->executeNative(QStringLiteral(
        "DROP SCHEMA IF EXISTS zt_dbtest CASCADE; CREATE SCHEMA zt_dbtest;"
        "CREATE FUNCTION zt_dbtest.spr_args(anbarsn numeric, vaziyat int DEFAULT 4, tozih text DEFAULT 'پيش فرض')"
        " RETURNS TABLE(\"AnbarSN\" numeric, \"Vaziyat\" int, \"Tozih\" text, \"VaziyatIsNull\" boolean)"
        " LANGUAGE sql AS $$ SELECT anbarsn, vaziyat, tozih, vaziyat IS NULL $$;"
        "CREATE FUNCTION zt_dbtest.spr_nothing(x int) RETURNS void LANGUAGE sql AS $$ SELECT $$;"));
    struct Case {
        const char* what;
        QVariantList args;
        // Holds the value expected back, not the argument sent.
        QVariant vaziyat; // null() for NULL
        QString tozih;
    };
    const com::Currency key = com::Currency::fromRaw(11010);
    // An argument left off the end and a Missing one both take the default, while null() is sent
    // as a real NULL. In the last case the gap must be kept: simply dropping the Missing one would
    // move "y" into the integer vaziyat.
    const std::vector<Case> cases = {
        {"all given", {com::currency(key), 1, QStringLiteral("x")}, 1, QStringLiteral("x")},
        {"trailing defaults", {com::currency(key)}, 4, QStringLiteral("پيش فرض")},
        {"trailing missing", {com::currency(key), com::missing(), com::missing()}, 4, QStringLiteral("پيش فرض")},
        {"null is not the default", {com::currency(key), com::null()}, com::null(), QStringLiteral("پيش فرض")},
        {"missing in the middle", {com::currency(key), com::missing(), QStringLiteral("y")}, 4, QStringLiteral("y")},
    };
    for (const Case& c : cases) {
        // The call writes spr_Args while the function was created as spr_args, so the procedure's
        // name must be found whatever its case.
        Recordset rs = conn->callProcedure(QStringLiteral("zt_dbtest.spr_Args"), c.args);
        ASSERT_EQ(rs.RecordCount(), 1) << c.what;
        EXPECT_EQ(rs.field(0).name, QStringLiteral("AnbarSN"));
        EXPECT_EQ(rs.value(QStringLiteral("anbarsn")).value<com::Currency>(), key) << c.what;
        // For a NULL both sides are checked: the value read here and the server's own IS NULL
        // column.
        if (com::isNull(c.vaziyat)) {
            EXPECT_TRUE(com::isNull(rs.value(1))) << c.what;
            EXPECT_TRUE(rs.value(3).toBool()) << c.what;
        } else {
            EXPECT_EQ(rs.value(1).toInt(), c.vaziyat.toInt()) << c.what;
        }
        EXPECT_EQ(rs.value(2).toString(), c.tozih) << c.what;
    }

    // The brackets of T-SQL are accepted round both parts of the name. The list has the return
    // value first and then the three inputs; the columns of RETURNS TABLE are not counted, hence
    // exactly 4.
    const QList<ProcParam> params = conn->procedureParameters(QStringLiteral("[zt_dbtest].[spr_args]"));
    ASSERT_EQ(params.size(), 4);
    EXPECT_EQ(params[0].name, QStringLiteral("@RETURN_VALUE"));
    EXPECT_EQ(params[0].direction, ParamDirection::ReturnValue);
    EXPECT_EQ(params[1].name, QStringLiteral("@anbarsn"));
    // hasDefault tells a caller which parameters may be left out: anbarsn must be given, the other
    // two need not be.
    EXPECT_FALSE(params[1].hasDefault);
    EXPECT_EQ(params[2].name, QStringLiteral("@vaziyat"));
    EXPECT_EQ(params[2].type, FieldType::Integer);
    EXPECT_TRUE(params[2].hasDefault);
    EXPECT_EQ(params[3].type, FieldType::Text);
    EXPECT_TRUE(params[3].hasDefault);

    Recordset nothing = conn->callProcedure(QStringLiteral("zt_dbtest.spr_nothing"), {1});
    EXPECT_FALSE(nothing.isOpen()) << "a procedure without rows gives a closed recordset";

    // Missing where the procedure has no default.
    EXPECT_EQ(kindOf([&] { conn->callProcedure(QStringLiteral("zt_dbtest.spr_args"), {com::missing(), 1}); }),
              DbError::Kind::Statement);
    // A procedure that does not exist is an error and not an empty list, so a misspelled name
    // cannot pass for a procedure without parameters.
    EXPECT_EQ(kindOf([&] { conn->procedureParameters(QStringLiteral("zt_dbtest.spr_none")); }),
              DbError::Kind::Statement);
    // Text after the name makes the call a Usage error, the same rule that quotedProcedureName
    // keeps in the ODBC tests. The procedure before the semicolon exists, so the refusal is about
    // the form of the name.
    EXPECT_EQ(kindOf([&] { conn->callProcedure(QStringLiteral("zt_dbtest.spr_args; DROP TABLE x"), {}); }),
              DbError::Kind::Usage);
    pg->executeNative(QStringLiteral("DROP SCHEMA zt_dbtest CASCADE"));
}

TEST_F(PgEngine, CommandTimeOutRaisesTimeoutAndTheConnectionLivesOn)
{
    // A new connection starts with a limit of 30 seconds.
    EXPECT_EQ(conn->commandTimeout(), 30);
    conn->setCommandTimeout(1);
    EXPECT_EQ(conn->commandTimeout(), 1);
    try {
        pg->executeNative(QStringLiteral("SELECT pg_sleep(5)"));
        FAIL() << "no time-out";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Timeout);
        // The error keeps the statement that ran out of time, with nothing added to it.
        EXPECT_EQ(e.statement(), QStringLiteral("SELECT pg_sleep(5)"));
    }
    // The statement is given up, not the session: the connection stays open and answers the next
    // command.
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(conn->execute(QStringLiteral("SELECT 1")).value(0).toInt(), 1);

    // A server that does not end the statement itself: the client cancels it.
    pg->executeNative(QStringLiteral("SET statement_timeout = 0"));
    // The limit of one second still holds on the client's side although the server's own setting
    // is now off. The sleep is long enough that finishing normally cannot be taken for a time-out.
    EXPECT_EQ(kindOf([&] { pg->executeNative(QStringLiteral("SELECT pg_sleep(8)")); }), DbError::Kind::Timeout);
    EXPECT_TRUE(conn->isOpen());
    EXPECT_EQ(conn->execute(QStringLiteral("SELECT 1")).value(0).toInt(), 1);

    conn->setCommandTimeout(0);
    // A command time-out of 0 means no limit. The server's setting is read back to show that the
    // change reached the session and not just the object.
    EXPECT_EQ(pg->executeNative(QStringLiteral("SHOW statement_timeout")).value(0).toString(), QStringLiteral("0"));
    conn->setConnectionTimeout(7);
    EXPECT_EQ(conn->connectionTimeout(), 7);
}

TEST_F(PgEngine, FailingStatementsRaiseTheServersMessage)
{
    // inMessage is a part of the server's text, enough to show that the message belongs to this
    // statement.
    struct Case { QString sql; QString inMessage; };
    // Three stages of failure: a name that is not found, a text that cannot be parsed, and an
    // error while the statement runs. They must all look alike to the caller.
    const std::vector<Case> cases = {
        {QStringLiteral("SELECT * FROM zt_no_such_table"), QStringLiteral("zt_no_such_table")},
        {QStringLiteral("SELECT KalaSN FROM aKala WHERE"), QStringLiteral("syntax error")},
        {QStringLiteral("SELECT 1/0"), QStringLiteral("division by zero")},
    };
    for (const Case& c : cases) {
        try {
            conn->execute(c.sql);
            // ADD_FAILURE lets the remaining statements run, where FAIL would end the test at the
            // first one that wrongly succeeds.
            ADD_FAILURE() << "no error for " << c.sql.toStdString();
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Statement) << c.sql.toStdString();
            EXPECT_EQ(e.engine(), Engine::PostgreSQL);
            EXPECT_TRUE(e.serverMessage().contains(c.inMessage)) << e.serverMessage().toStdString();
            // description() is a fixed Persian sentence, a line break and the server's message.
            // serverMessage() gives the last part alone.
            EXPECT_EQ(e.description(), QStringLiteral("پايگاه داده فرمان را اجرا نكرد.\n") + e.serverMessage());
            // The statement is the one the caller wrote, not a text changed by the bridge.
            EXPECT_EQ(e.statement(), c.sql);
            EXPECT_FALSE(e.sqlState().isEmpty());
        }
    }
    EXPECT_EQ(conn->execute(QStringLiteral("SELECT 2")).value(0).toInt(), 2);
}

TEST_F(PgEngine, LoginFailureNeverShowsThePassword)
{
    // The wrong database makes the open fail, and the password is set to a text that can be
    // searched for in the error.
    ConnectionParams p = test::testDatabaseParams();
    p.database = QStringLiteral("zt_no_such_database");
    p.password = QStringLiteral("S3cretPassw0rd");
    auto c = createConnection(Engine::PostgreSQL);
    try {
        c->open(p);
        FAIL() << "opened a database that does not exist";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::ConnectFailed);
        // The database's name proves that a real message came back. An empty one would pass the
        // password checks below without showing anything.
        EXPECT_TRUE(e.serverMessage().contains(QStringLiteral("zt_no_such_database")));
        EXPECT_FALSE(e.serverMessage().contains(p.password));
        EXPECT_FALSE(e.statement().contains(p.password));
        // what() is checked as well, since a general handler for exceptions would print that text.
        EXPECT_FALSE(QString::fromUtf8(e.what()).contains(p.password));
    }
    EXPECT_FALSE(c->isOpen());
    // A connection that was never open refuses a command with Usage. One that was open and dropped
    // says ConnectionLost instead, as the next test shows.
    EXPECT_EQ(kindOf([&] { c->execute(QStringLiteral("SELECT 1")); }), DbError::Kind::Usage);
}

TEST_F(PgEngine, DroppedConnectionIsReportedAsLost)
{
    auto killer = test::openTestDatabase();
    auto* k = dynamic_cast<pg::PgConnection*>(killer.get());
    // The pid comes from the fixture's own connection, and a second session ends it. A session
    // that ended itself would not show how an idle connection notices the loss.
    k->executeNative(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pg->backendPid()));
    // The server ends the session asynchronously; the next statement must not read as an
    // empty result.
    for (int i = 0; i < 50; ++i) {
        try {
            conn->execute(QStringLiteral("SELECT 1"));
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::ConnectionLost) << e.serverMessage().toStdString();
            EXPECT_FALSE(conn->isOpen());
            // The loss is remembered: a later command gives ConnectionLost again until open is
            // called, so the caller can still tell it from a connection that was never opened.
            EXPECT_EQ(kindOf([&] { conn->execute(QStringLiteral("SELECT 1")); }), DbError::Kind::ConnectionLost);
            // Time-outs are restored from destructors: changing one never throws.
            EXPECT_NO_THROW(conn->setCommandTimeout(7));
            // The value is kept by the object although there is no session to send it to.
            EXPECT_EQ(conn->commandTimeout(), 7);
            // The lost connection opens again.
            conn->open(test::testDatabaseParams());
            EXPECT_EQ(conn->execute(QStringLiteral("SELECT 5")).value(0).toInt(), 5);
            // Leaves at the first loss; the FAIL below is reached if all 50 tries were answered.
            return;
        }
        // The pause runs on the other connection's server session, so the one under test is not
        // touched between tries.
        k->executeNative(QStringLiteral("SELECT pg_sleep(0.1)"));
    }
    FAIL() << "the terminated connection still answered";
}

TEST_F(PgEngine, SessionCarriesTheWorkstationAndProcess)
{
    // The session's identity is kept in settings that SQL can read with current_setting, so code
    // on the server can learn which workstation and process it serves.
    Recordset rs = pg->executeNative(QStringLiteral(
        "SELECT current_setting('zentrove.host_name'), current_setting('zentrove.host_id'),"
        " current_setting('application_name'), current_setting('client_encoding')"));
    EXPECT_EQ(rs.value(0).toString(), QStringLiteral("zt-test"));
    // The host id is the number of this process, which makes two programs on one workstation
    // distinguishable.
    EXPECT_EQ(rs.value(1).toLongLong(), QCoreApplication::applicationPid());
    EXPECT_EQ(rs.value(2).toString(), QStringLiteral("Zentrove tests"));
    EXPECT_EQ(rs.value(3).toString(), QStringLiteral("UTF8"));

    // A workstation name with blanks and a backslash reaches the server intact.
    ConnectionParams p = test::testDatabaseParams();
    // The doubled backslash is one character in the value. Together with the blank and the Persian
    // letters it tests the escaping on the way to the server.
    p.workstation = QStringLiteral("انبار 2\\x");
    auto c = createConnection(Engine::PostgreSQL);
    c->open(p);
    auto* other = dynamic_cast<pg::PgConnection*>(c.get());
    // The name is read back from the server and not from the object, so a part lost on the way
    // would be seen.
    EXPECT_EQ(other->executeNative(QStringLiteral("SELECT current_setting('zentrove.host_name')")).value(0).toString(),
              p.workstation);
}

TEST_F(PgEngine, OpenRecordsetAcceptsOnlyStaticReadOnly)
{
    Recordset rs = conn->openRecordset(QStringLiteral("SELECT 1 AS x"), adOpenStatic, adLockReadOnly);
    EXPECT_EQ(rs.value(QStringLiteral("X")).toInt(), 1);
    // Each of the two refused calls changes one argument of the accepted pair, so cursor type and
    // lock type are both shown to be checked by themselves.
    EXPECT_EQ(kindOf([&] { conn->openRecordset(QStringLiteral("SELECT 1"), adOpenForwardOnly, adLockReadOnly); }),
              DbError::Kind::Usage);
    EXPECT_EQ(kindOf([&] { conn->openRecordset(QStringLiteral("SELECT 1"), adOpenStatic, adLockOptimistic); }),
              DbError::Kind::Usage);
}

TEST_F(PgEngine, LowerCaseNamesAreRespelledFromTheDictionary)
{
    // Remembers whether the table was there before. The clean-up at the end depends on it: an
    // existing table loses just the test's row, a table made here is dropped.
    const bool had = pg->executeNative(QStringLiteral("SELECT to_regclass('dbo.sys_column_names') IS NOT NULL"))
                         .value(0)
                         .toBool();
    if (!had)
        pg->executeNative(QStringLiteral("CREATE SCHEMA IF NOT EXISTS dbo;"
                                         "CREATE TABLE dbo.sys_column_names (name_lower text PRIMARY KEY, name text)"));
    // The row is written before the next connection is opened, so that connection finds it in the
    // dictionary whenever it reads the table.
    pg->executeNative(QStringLiteral("INSERT INTO dbo.sys_column_names VALUES ('ztrespelltest', 'ZtRespellTest')"));
    auto fresh = test::openTestDatabase();
    auto* p = dynamic_cast<pg::PgConnection*>(fresh.get());
    // PostgreSQL returns unquoted names in lower case. The first is in the dictionary and gets its
    // spelling back, the second is not and stays as the server sent it, and the quoted Persian
    // name must pass unchanged.
    Recordset rs = p->executeNative(QStringLiteral("SELECT 1 AS ztrespelltest, 2 AS zt_unknown, 3 AS \"نام\""));
    EXPECT_EQ(rs.field(0).name, QStringLiteral("ZtRespellTest"));
    EXPECT_EQ(rs.field(1).name, QStringLiteral("zt_unknown"));
    EXPECT_EQ(rs.field(2).name, QStringLiteral("نام"));
    // Through the bridge an alias keeps the spelling the statement wrote; a later statement's
    // folded name takes nothing from it, and a T-SQL statement that spells its alias in lower
    // case keeps it so.
    EXPECT_EQ(fresh->execute(QStringLiteral("SELECT 1 AS ZtAliasSpelling")).field(0).name,
              QStringLiteral("ZtAliasSpelling"));
    // p and fresh are one connection, so a spelling remembered from the statement before would
    // show up here.
    EXPECT_EQ(p->executeNative(QStringLiteral("SELECT 2 AS ztaliasspelling")).field(0).name,
              QStringLiteral("ztaliasspelling"));
    // One statement uses the same name in two spellings. Each column must keep its own, so the
    // spellings cannot be held in a table keyed by the lower-case name alone.
    Recordset own = fresh->execute(QStringLiteral("SELECT 3 AS ztaliasspelling, ZtAliasSpelling FROM (SELECT 4 AS ZtAliasSpelling) x"));
    EXPECT_EQ(own.field(0).name, QStringLiteral("ztaliasspelling"));
    EXPECT_EQ(own.field(1).name, QStringLiteral("ZtAliasSpelling"));
    // The checks above are EXPECTs, which go on after a failure, so a wrong name does not keep
    // this clean-up from running.
    if (had)
        pg->executeNative(QStringLiteral("DELETE FROM dbo.sys_column_names WHERE name_lower = 'ztrespelltest'"));
    else
        pg->executeNative(QStringLiteral("DROP TABLE dbo.sys_column_names"));
}

TEST_F(PgEngine, SampleTablesKeepTheSpellingOfTheirColumns)
{
    // The star writes no column names, so their mixed case cannot come from the statement and has
    // to be restored from what the database knows.
    Recordset rs = conn->execute(QStringLiteral("SELECT * FROM aNoeAnbar"));
    ASSERT_TRUE(rs.isOpen());
    ASSERT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.field(0).name, QStringLiteral("NoeAnbarSN"));
    EXPECT_EQ(rs.field(0).type, FieldType::Currency);
    EXPECT_EQ(rs.field(0).scale, 3);
    EXPECT_EQ(rs.field(1).name, QStringLiteral("NoeAnbarCode"));
    EXPECT_EQ(rs.field(2).name, QStringLiteral("Dsc"));
    // fieldIndex ignores case, so code that writes the name in lower case finds the respelled
    // column.
    EXPECT_EQ(rs.fieldIndex(u"noeanbarsn"), 0);
}

// A result's names come from its statement and the schema: the same statement gives the same
// names whatever ran before it on the connection.
TEST_F(PgEngine, ResultNamesDoNotDependOnTheStatementsBefore)
{
    const QString statement = QStringLiteral("Select * from aTarafesanad");
    // The empty first entry stands for no statement before, so the first round gives the names of
    // an untouched connection. The others spell the same columns in other ways, as bare names,
    // behind a table alias or as aliases of their own.
    const QStringList predecessors = {
        QString(),
        QStringLiteral("SELECT TarafeSanadsn FROM aTarafeSanad WHERE 1 = 0"),
        QStringLiteral("SELECT t.TarafeSanadsn, t.tarafesanadCODE FROM aTarafeSanad t WHERE 1 = 0"),
        QStringLiteral("SELECT TarafeSanadSN AS Tarafesanadsn, Dsc AS DSC FROM aTarafeSanad WHERE 1 = 0"),
        QStringLiteral("SELECT 1 AS ISPROJEH"),
    };
    QString first;
    for (const QString& before : predecessors) {
        // A new connection for each round keeps the effect of one predecessor apart from that of
        // the others.
        auto c = test::openTestDatabase();
        if (!before.isEmpty())
            c->execute(before);
        Recordset rs = c->execute(statement);
        QStringList names;
        for (int i = 0; i < rs.fieldCount(); ++i)
            names << rs.field(i).name;
        // Set in the first round only; the later rounds are compared with it.
        if (first.isEmpty())
            first = names.join(QLatin1Char('|'));
        EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), first.toStdString()) << before.toStdString();
        // And again on the same connection, after itself.
        Recordset again = c->execute(statement);
        EXPECT_EQ(again.field(0).name, rs.field(0).name) << before.toStdString();
    }
    // The last name stays in lower case, although one of the predecessors wrote it as ISPROJEH.
    // That spelling must not stick to it.
    EXPECT_EQ(first.toStdString(), "TarafeSanadSN|TarafeSanadCode|Dsc|isprojeh");

    // One connection, the predecessors in turn: the names stay the schema's.
    for (const QString& before : predecessors) {
        if (!before.isEmpty())
            conn->execute(before);
        // On one connection the effects could add up, which the separate connections above cannot
        // show.
        EXPECT_EQ(conn->execute(statement).field(0).name, QStringLiteral("TarafeSanadSN")) << before.toStdString();
    }
    // A name the schema does not know takes the statement's own spelling, never an earlier one.
    conn->execute(QStringLiteral("SELECT x.ZtOnlyHere FROM (SELECT 1 AS ZtOnlyHere) x"));
    // pg and conn are the same connection, so the spelling ZtOnlyHere was used in this very
    // session just before.
    EXPECT_EQ(pg->executeNative(QStringLiteral("SELECT 1 AS ztonlyhere")).field(0).name, QStringLiteral("ztonlyhere"));
}

// libpq reads a text up to its first NUL: a value with one is refused before anything is
// sent, never cut into a wider filter.
TEST_F(PgEngine, ANulInsideATextIsRefusedBeforeItIsSent)
{
    // The part before the NUL is a complete word, so a cut value would look valid to the server.
    // The quote after it would end the literal in the last case below.
    const QString withNul = QStringLiteral("انبار") + QChar(0) + QStringLiteral("' OR '1'='1");
    // The function writes a row as well as returning it, so a procedure call that got through with
    // a shortened text would be found by the count at the end.
    pg->executeNative(QStringLiteral("DROP SCHEMA IF EXISTS zt_nultest CASCADE; CREATE SCHEMA zt_nultest;"
                                     "CREATE TABLE zt_nultest.seen (v text);"
                                     "CREATE FUNCTION zt_nultest.spr_seen(a text, b text DEFAULT '') RETURNS TABLE(\"V\" text)"
                                     " LANGUAGE sql AS $$ INSERT INTO zt_nultest.seen VALUES (a || b) RETURNING v $$"));
    struct Case {
        const char* what;
        std::function<void()> call;
        QString position; // the parameter named in the message; empty: the statement text
    };
    // The ways a text can reach the server: as a typed parameter, as one of type Empty, as a
    // procedure argument and inside the statement itself. Positions count from 1, and the second
    // and third cases put a good value first to prove that the right one is named.
    const std::vector<Case> cases = {
        {"text parameter",
         [&] { conn->executeParams(QStringLiteral("INSERT INTO zt_nultest.seen VALUES (?)"), {{FieldType::Text, withNul}}); },
         QStringLiteral("1")},
        {"second parameter",
         [&] {
             conn->executeParams(QStringLiteral("INSERT INTO zt_nultest.seen VALUES (? || ?)"),
                                 {{FieldType::Text, QStringLiteral("x")}, {FieldType::Empty, withNul}});
         },
         QStringLiteral("2")},
        {"procedure argument after a default",
         [&] { conn->callProcedure(QStringLiteral("zt_nultest.spr_seen"), {QStringLiteral("x"), withNul}); },
         QStringLiteral("2")},
        {"literal in the text",
         [&] { conn->execute(QStringLiteral("INSERT INTO zt_nultest.seen VALUES ('") + withNul + QStringLiteral("')")); },
         QString()},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << "no error: " << c.what;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Usage) << c.what;
            EXPECT_TRUE(e.description().contains(QStringLiteral("NUL"))) << c.what;
            // A NUL in the statement's own text belongs to no parameter, so no number is expected
            // there.
            if (!c.position.isEmpty()) {
                EXPECT_TRUE(e.description().contains(QStringLiteral("پارامتر ") + c.position)) << e.description().toStdString();
            }
        }
    }
    // Nothing reached the server, and the connection goes on.
    EXPECT_EQ(pg->executeNative(QStringLiteral("SELECT count(*) FROM zt_nultest.seen")).value(0).toInt(), 0);
    // The same INSERT with a clean text gives one row. This shows that the zero above came from
    // the refusals and not from a table that cannot be written.
    conn->executeParams(QStringLiteral("INSERT INTO zt_nultest.seen VALUES (?)"), {{FieldType::Text, QStringLiteral("ok")}});
    EXPECT_EQ(pg->executeNative(QStringLiteral("SELECT count(*) FROM zt_nultest.seen")).value(0).toInt(), 1);
    pg->executeNative(QStringLiteral("DROP SCHEMA zt_nultest CASCADE"));
}

// Defaults standing before given arguments (as the review procedures are called: positions 3
// to 7 left out, later ones given), and a text parameter that gets "" in one call and a number
// in another.
TEST_F(PgEngine, MissingArgumentsBeforeGivenOnesTakeTheirDefaults)
{
    pg->executeNative(test::gapProcedure(QStringLiteral("zt_pgdefaults")));
    test::checkGapCalls(*conn, QStringLiteral("zt_pgdefaults"));
    // Entry 0 is the return value, so index 2 is the second parameter. It must be given, while
    // indices 3 to 6 have defaults that a Missing argument can fall back on.
    const QList<ProcParam> params = conn->procedureParameters(QStringLiteral("zt_pgdefaults.spr_gap"));
    ASSERT_EQ(params.size(), 7);
    EXPECT_FALSE(params[2].hasDefault);
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(params[i].hasDefault) << i;
    pg->executeNative(QStringLiteral("DROP SCHEMA zt_pgdefaults CASCADE"));
}

// A failure of the connection itself reads as a Persian sentence first, then the server's own
// text; a failing command keeps the server's text alone.
TEST_F(PgEngine, ConnectionFailuresSayWhatFailedBeforeTheServersText)
{
    struct Case {
        const char* what;
        // Changes one setting of parameters that otherwise work, so the failure has a single
        // cause.
        std::function<void(ConnectionParams&)> change;
        DbError::Kind kind;
        QString sentence;
    };
    // All three cases have the kind ConnectFailed, so the sentence is what tells the user whether
    // to look at the login, the database or the server. The last one uses a path because libpq
    // takes a host that starts with a slash as the directory of a Unix socket.
    const std::vector<Case> cases = {
        {"login refused", [](ConnectionParams& p) { p.user = QStringLiteral("zt_no_such_role"); },
         DbError::Kind::ConnectFailed, QStringLiteral("ورود به پايگاه داده پذيرفته نشد؛ نام كاربر و كلمه عبور را بررسي كنيد.")},
        {"database missing", [](ConnectionParams& p) { p.database = QStringLiteral("zt_no_such_database"); },
         DbError::Kind::ConnectFailed, QStringLiteral("پايگاه داده خواسته شده روي سرور وجود ندارد.")},
        {"server down", [](ConnectionParams& p) { p.server = QStringLiteral("/tmp/zt-no-server-here"); },
         DbError::Kind::ConnectFailed, QStringLiteral("سرور پايگاه داده در دسترس نيست؛ روشن بودن سرور و نشاني آن را بررسي كنيد.")},
    };
    for (const Case& c : cases) {
        // The parameters are fetched anew for each case, so a change does not carry over to the
        // next one.
        ConnectionParams p = test::testDatabaseParams();
        c.change(p);
        auto other = createConnection(Engine::PostgreSQL);
        try {
            other->open(p);
            ADD_FAILURE() << "opened: " << c.what;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), c.kind) << c.what;
            // The whole text is compared, which fixes the order: the sentence, a line break, then
            // the server's message. The next check makes sure that this message is not empty.
            EXPECT_EQ(e.description().toStdString(), (c.sentence + QLatin1Char('\n') + e.serverMessage()).toStdString()) << c.what;
            EXPECT_FALSE(e.serverMessage().isEmpty()) << c.what;
        }
    }
    // A command time-out and a failing statement.
    conn->setCommandTimeout(1);
    try {
        pg->executeNative(QStringLiteral("SELECT pg_sleep(3)"));
        ADD_FAILURE() << "no time-out";
    } catch (const DbError& e) {
        // A time-out has its own sentence, different from the one for a failing statement below.
        // Its start is compared up to the line break, leaving the text that follows open.
        EXPECT_TRUE(e.description().startsWith(QStringLiteral("مهلت اجراي فرمان در پايگاه داده به سر رسيد.\n")))
            << e.description().toStdString();
    }
    try {
        conn->execute(QStringLiteral("SELECT * FROM zt_no_such_table"));
        ADD_FAILURE() << "no error";
    } catch (const DbError& e) {
        // description() puts a sentence before the server's text for a failing command too; the
        // text alone is in serverMessage().
        EXPECT_EQ(e.description(), QStringLiteral("پايگاه داده فرمان را اجرا نكرد.\n") + e.serverMessage());
    }
}

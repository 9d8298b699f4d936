// The T-SQL bridge on the server: every construct the system writes, translated and run on
// the PostgreSQL test database (with the compatibility objects of sampledb/sql/compat.sql),
// must give the rows that SQL Server gives for the T-SQL.

#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/db/tsql/bridge.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

namespace db = zt::db;
namespace com = zt::com;

// The test database through the PostgreSQL engine (which hands every text to the bridge):
// T-SQL in, first result with columns out (rows as "a|b;c|d", NULL as "NULL").
struct Result {
    // Field names in result order. They are read before the rows, so a query that gives no row
    // still has them; the test with WHERE 1 = 0 depends on this.
    QStringList columns;
    // Nothing is escaped here. A text that holds "|" looks like two cells, and the exec_values
    // case gets its "ك|1.101|موجودي" from a single column in just that way. A cell with the text
    // NULL and a real NULL read the same, and one row with a single empty text looks like no row
    // at all.
    QString rows;
};

// Writes one value the way the expected strings of the cases spell it. The tests for null and for
// currency have to come before the plain toString, which would turn an invalid variant into an
// empty text.
QString cell(const QVariant& v)
{
    if (com::isNull(v) || !v.isValid())
        return QStringLiteral("NULL");
    // QVariant::toString gives an empty text for a user type that has no registered string
    // conversion, so a currency value is written by Currency itself.
    if (com::isCurrency(v))
        return v.value<com::Currency>().toString();
    return v.toString();
}

// Holds the one connection of a test suite and offers two ways into it. run() goes through
// Connection::execute, the path under test, where the text is T-SQL; raw() and plan() go through
// PgConnection::executeNative, where the text is already PostgreSQL. Temp tables belong to the
// database session, so run() sees the tables that raw() made because both use the same connection.
class Session {
public:
    Session() : conn_(zt::test::openTestDatabase())
    {
        // pg_ is the object of conn_ seen as its concrete type. The cast gives null for a
        // connection of another engine, and the constructor then throws, so raw() and plan() can
        // use pg_ without a check.
        pg_ = dynamic_cast<db::pg::PgConnection*>(conn_.get());
        if (!pg_)
            throw std::runtime_error("the test database is not on the PostgreSQL engine");
    }

    // PostgreSQL text as it is (the fixture's own objects).
    void raw(const char* sql) { pg_->executeNative(QString::fromUtf8(sql)); }

    // The server's plan of the T-SQL's translation, with every expression written out.
    QString plan(const QString& tsql)
    {
        // EXPLAIN is put before the text after the translation, so the bridge sees the plain T-SQL
        // alone. Without ANALYZE the server plans the statement and does not run it. VERBOSE adds
        // the output list of each plan node; without it a function call in the select list would
        // not show.
        db::Recordset rs = pg_->executeNative(QStringLiteral("EXPLAIN (VERBOSE) ") + db::tsql::translate(tsql).sql);
        QStringList lines;
        // The server gives the plan as one text column with a row for each line. The lines are
        // joined so that one search covers the whole plan.
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            lines << rs.value(0).toString();
        return lines.join(QLatin1Char('\n'));
    }

    // Runs one T-SQL text, which may hold several statements, and turns the result into the two
    // parts that the tests compare. For example, the codes '12', ' 7' and '100' with their group
    // codes become "12|10; 7|9;100|10"; the blank before 7 stays, as nothing is trimmed on the
    // way.
    Result run(const QString& tsql)
    {
        db::Recordset rs = conn_->execute(tsql);
        Result out;
        for (int c = 0; c < rs.fieldCount(); ++c)
            out.columns.append(rs.field(c).name);
        QStringList rows;
        // isOpen() is asked before RecordCount() in each round, so a recordset that is not open
        // gives an empty text and is not asked for its count.
        for (int i = 0; rs.isOpen() && i < rs.RecordCount(); ++i) {
            QStringList cells;
            // The recordset's own null mark is asked first. cell() gets just the values that pass
            // it, and still writes the same word for a null variant.
            for (int c = 0; c < rs.fieldCount(); ++c)
                cells.append(rs.isNullAt(i, c) ? QStringLiteral("NULL") : cell(rs.valueAt(i, c)));
            rows.append(cells.join(QLatin1Char('|')));
        }
        out.rows = rows.join(QLatin1Char(';'));
        return out;
    }

private:
    // Owns the connection. pg_ points to the same object, so this must not be reset or replaced
    // while pg_ is in use.
    std::unique_ptr<db::Connection> conn_;
    // Borrowed from conn_ and not deleted here; it is not null once the constructor has returned.
    db::pg::PgConnection* pg_ = nullptr;
};

// Items, item groups and document rows of our own, in temp tables of the session (codes are
// texts of digits, one with a leading blank; keys exact decimals), and procedures of our own.
class TsqlServer : public ::testing::Test {
protected:
    // gtest calls this once before the first test of a suite, and TsqlServerCases and
    // TsqlSampleQueries inherit it, so it runs again for each suite that has tests to run. What it
    // creates outside the temp tables must be gone when the next suite starts, or the CREATE
    // statements would fail on names that already exist.
    static void SetUpTestSuite()
    {
        session = std::make_unique<Session>();
        // The rows make text order and number order differ: the bk codes go 7, 12, 100 as numbers,
        // while as text '100' comes before '12'. In bx, '12A-B', '  7x' and 'x1' are no numbers.
        // In br the NULLs make ISNULL matter: 5 + 1.5 less 2 + 0.5 gives the 4 of the
        // sum_of_isnull case. zt_bridge_run empties "#sarjam" before it runs its text, so the
        // count it returns covers that call alone.
        session->raw("CREATE TEMP TABLE bg (GorooheKalaSN numeric(18,3), GorooheKalaCode varchar(10), Dsc varchar(50));"
                     "INSERT INTO bg VALUES (1.101, '10', 'گروه يك'), (2.101, '9', 'گروه دو');"
                     "CREATE TEMP TABLE bk (KalaSN numeric(18,3), KalaCode varchar(20), Dsc varchar(50),"
                     "  GorooheKalaID numeric(18,3));"
                     "INSERT INTO bk VALUES (1.101, '12', 'كالا الف', 1.101), (2.101, ' 7', 'كالا ب', 2.101),"
                     "  (3.101, '100', 'كالا ج', 1.101);"
                     "CREATE TEMP TABLE bx (n integer, KalaCode varchar(20), GorooheKalaCode varchar(10), Dsc varchar(50));"
                     "INSERT INTO bx VALUES (1, '12', '10', '12'), (2, '12A-B', '9', 'x'), (3, '  7x', 'x1', 'y'),"
                     "  (4, ' 7', '9', '7'), (5, '100', '10', '100');"
                     "CREATE TEMP TABLE br (SanadID numeric(18,3), KalaID numeric(18,3), MeghdareVaredeh numeric(18,3),"
                     "  MeghdareSadereh numeric(18,3));"
                     "INSERT INTO br VALUES (1, 1.101, 5, NULL), (1, 3.101, NULL, 2), (2, 2.101, 1.5, 0.5);"
                     "CREATE TABLE pos.zt_bridge_store (Storeid integer, AnbarId numeric(18,3));"
                     "INSERT INTO pos.zt_bridge_store VALUES (1, 1.101), (2, 2.101);"
                     "CREATE FUNCTION dbo.zt_bridge_echo(a text, b numeric DEFAULT 0, c text DEFAULT 'c')"
                     "  RETURNS TABLE(\"Got\" text) LANGUAGE sql AS $$ SELECT a || '|' || b || '|' || c $$;"
                     "CREATE FUNCTION dbo.zt_bridge_run(q text, kind text) RETURNS TABLE(n bigint, k text)"
                     "  LANGUAGE plpgsql AS $$ BEGIN"
                     "    CREATE TEMP TABLE IF NOT EXISTS \"#sarjam\" (code text, dsc text); DELETE FROM \"#sarjam\";"
                     "    EXECUTE q; RETURN QUERY SELECT count(*), kind FROM \"#sarjam\"; END $$;");
    }
    static void TearDownTestSuite()
    {
        // The temp tables end with the database session, but the store table and the two functions
        // are permanent and would stay in the test database. The functions are given with their
        // argument types, by which PostgreSQL tells overloads apart. This has to come before the
        // reset, since raw() needs the session.
        session->raw("DROP TABLE pos.zt_bridge_store; DROP FUNCTION dbo.zt_bridge_echo(text, numeric, text);"
                     "DROP FUNCTION dbo.zt_bridge_run(text, text)");
        session.reset();
    }
    // One session serves all tests of a suite. The cases read bg, bk, bx and br but do not change
    // them, which keeps their results independent of the order they run in. A case that makes a
    // temp table drops it again, as select_into_temp does with #k; "#sarjam" may stay, because
    // zt_bridge_run accepts an existing table and empties it.
    static std::unique_ptr<Session> session;
};
// Null until SetUpTestSuite has run and again after TearDownTestSuite. The tests use it without a
// check.
std::unique_ptr<Session> TsqlServer::session;

struct ServerCase {
    // Becomes part of the gtest test name, so it may hold only ASCII letters, digits and
    // underscores, and must be unique within the table.
    const char* name;
    // UTF-8 text that goes to the bridge as it stands. It may hold several statements without
    // semicolons between them, as create_insert_temp does.
    const char* tsql;
    // The expected Result::rows, with the order of the rows, so the cases that expect more than
    // one row have an ORDER BY. Leading blanks count: " 7" is the code as it is stored and differs
    // from "7".
    const char* rows;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of ServerCase. A
// failing case is then shown by its name and not as the raw bytes of its pointers.
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

// Some expected rows, worked out. Padding trims ' 7' to '7' and puts 16 - 1 = 15 zeros before it.
// KalaCode > 9 compares numbers and drops 7, yet ORDER BY KalaCode sorts text, hence 100 before
// 12. KalaCode >= '12' compares text, so just '12' passes. Bad codes read as NULL, which sorts
// first: 2 and 3, then 4 (7), 1 (12), 5 (100). The sum over the derived UNION is 10 + 9 + 5 = 24.
// In the right-join case 3.101 sums to 0 and is dropped by uni.v > 0.
const ServerCase kServerCases[] = {
    // String "+" and the text functions.
    {"text_plus_text_keeps_the_zeros", "SELECT '000' + '12'", "00012"},
    {"null_plus_text_is_null", "SELECT NULL + N'x'", "NULL"},
    {"code_and_name", "SELECT Convert(varchar(10), KalaCode) + ' - ' + Dsc AS Dsc FROM bk WHERE KalaSN = 1.101",
     "12 - كالا الف"},
    {"padded_codes",
     "SELECT Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) AS KalaCode FROM bk ORDER BY KalaCode",
     "0000000000000007;0000000000000012;0000000000000100"},
    {"functions",
     "SELECT LEN('ab  '), REPLICATE('0', -1), LTRIM(RTRIM('  a  ')), SubString('abcdef', 2, 3), Left('abc', 2),"
     " Right('abc', 2), ISNULL(NULL, 'a'), CHARINDEX('b', 'abcb'), 7 / 2, 7 % 3",
     "2|NULL|a|bcd|ab|bc|a|2|3|1"},
    {"conversions",
     "SELECT CONVERT(int, 2.7), CONVERT(INT, -2.7), Convert(varchar, 1.101), CONVERT(decimal, '12.6'),"
     " CONVERT(varchar(3), 'abcdef'), CAST(' 12 ' AS int), CONVERT(int, ''), CONVERT(numeric(18,2), 1.005)",
     "2|-2|1.101|13|abc|12|0|1.01"},
    // Text codes compared with numbers: the text is converted, as T-SQL does.
    {"text_code_equals_number", "SELECT KalaSN FROM bk WHERE KalaCode = 7", "2.101"},
    {"text_code_above_number", "SELECT KalaCode FROM bk WHERE KalaCode > 9 ORDER BY KalaCode", "100;12"},
    {"text_code_in_number_list", "SELECT count(*) FROM bk WHERE KalaCode IN (12, 100)", "2"},
    {"number_on_the_left", "SELECT count(*) FROM bk WHERE 12 <= KalaCode", "2"},
    {"text_codes_ordered_as_numbers", "SELECT KalaCode FROM bk ORDER BY Convert(bigint,  KalaCode)", " 7;12;100"},
    {"quoted_code_compared_as_text", "SELECT count(*) FROM bk WHERE KalaCode >= '12'", "1"},
    // Bad codes in master data: shown as they are, no number, left out of numeric comparisons.
    {"bad_codes_sort_first", "SELECT n FROM bx ORDER BY Convert(bigint,  bx.KalaCode), n", "2;3;4;1;5"},
    {"bad_codes_left_out_of_a_range",
     "SELECT n FROM bx WHERE Convert(bigint, KalaCode) >= 7 AND CONVERT(decimal,KalaCode) <= 12 ORDER BY n", "1;4"},
    {"bad_codes_shown_where_no_code_range_applies",
     "SELECT KalaCode FROM bx WHERE CONVERT(INT,GorooheKalaCode) = 9 ORDER BY n", "12A-B; 7"},
    {"bad_code_is_no_number", "SELECT Convert(bigint, KalaCode), CAST(GorooheKalaCode AS int) FROM bx WHERE n = 3", "NULL|NULL"},
    // Sums.
    {"isnull_sum_over_no_rows", "SELECT ISNULL(SUM(MeghdareVaredeh), 0) FROM br WHERE KalaID = 99", "0"},
    {"sum_of_isnull",
     "SELECT SUM(ISNULL(MeghdareVaredeh, 0))-SUM(ISNULL(MeghdareSadereh, 0))as Mojodi FROM br with (nolock)", "4"},
    // Joins.
    {"nested_joins_with_deferred_on",
     "SELECT bk.KalaCode, bg.GorooheKalaCode FROM bg With(NoLock) INNER JOIN br INNER JOIN bk With(NoLock)"
     " ON br.KalaID = bk.KalaSN ON bg.GorooheKalaSN = bk.GorooheKalaID ORDER BY br.KalaID",
     "12|10; 7|9;100|10"},
    {"right_joins_around_a_derived_table",
     "SELECT uni.KalaID, bg.Dsc FROM bg RIGHT OUTER JOIN bk RIGHT OUTER JOIN (SELECT KalaID, SUM(ISNULL(MeghdareVaredeh, 0))"
     " AS v FROM br GROUP BY KalaID) as uni ON bk.KalaSN = uni.KalaID ON bg.GorooheKalaSN = bk.GorooheKalaID"
     " WHERE uni.v > 0 ORDER BY uni.KalaID",
     "1.101|گروه يك;2.101|گروه دو"},
    // UNION: a text code against numbers becomes a number.
    {"union_text_code_and_int", "SELECT GorooheKalaCode FROM bg UNION SELECT CONVERT(INT, 7) ORDER BY 1", "7;9;10"},
    {"union_text_code_and_literal", "SELECT GorooheKalaCode FROM bg UNION ALL SELECT 0 ORDER BY GorooheKalaCode", "0;9;10"},
    {"union_empty_text_and_number", "SELECT '' AS c UNION ALL SELECT 5 ORDER BY c", "0;5"},
    {"union_in_a_derived_table",
     "SELECT sum(uni.c) FROM ((SELECT bg.GorooheKalaCode AS c FROM bg) UNION ALL Select CONVERT(INT, 5)) as uni", "24"},
    // TOP, ORDER BY (NULL sorts first), GROUP BY.
    {"top_after_order_by", "SELECT TOP 2 KalaCode FROM bk ORDER BY KalaSN DESC", "100; 7"},
    {"top_in_a_subquery",
     "SELECT Dsc FROM bk WHERE KalaSN IN (SELECT TOP 1 KalaID FROM br ORDER BY MeghdareVaredeh)", "كالا ج"},
    {"null_sorts_first", "SELECT KalaID FROM br ORDER BY MeghdareVaredeh", "3.101;2.101;1.101"},
    {"null_sorts_last_descending", "SELECT KalaID FROM br ORDER BY MeghdareVaredeh DESC", "1.101;2.101;3.101"},
    {"group_by_order_by_alias_and_number",
     "SELECT GorooheKalaID, COUNT(*) AS n FROM bk GROUP BY GorooheKalaID ORDER BY n DESC, 1", "1.101|2;2.101|1"},
    {"case_with_persian_texts",
     "SELECT (Case v When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS Vaziyat FROM"
     " (SELECT 1 v UNION ALL SELECT 4 UNION ALL SELECT 2) s ORDER BY v",
     "موقت;نا معتبر;نهائي"},
    // Temp tables and several statements.
    {"select_into_temp", "SELECT KalaCode INTO #k FROM bk WHERE KalaSN > 2 SELECT count(*) FROM #k; DROP TABLE #k", "2"},
    {"create_insert_temp",
     "create table #s (code varchar(20), n int) insert into #s select KalaCode, 1 from bk"
     " insert into #s (code, n) values (N'x', 2) select count(*), sum(n) from #s drop table #s",
     "4|5"},
    // Procedures.
    {"exec_values", "exec zt_bridge_echo N'ك', 1.101, موجودي", "ك|1.101|موجودي"},
    {"exec_named", "exec dbo.zt_bridge_echo @c = 'z', @a = 'y'", "y|0|z"},
    {"exec_with_sql_text",
     "exec zt_bridge_run'insert into #Sarjam select Replicate(''0'',16-Len(Ltrim(rtrim(KalaCode)))) +"
     " Ltrim(rtrim(KalaCode)), Dsc from bk with (nolock) where KalaCode >= ''12''',موجودي",
     "1|موجودي"},
    // The store schema and the session identity.
    {"store_prefix", "SELECT count(*) FROM pos..zt_bridge_store WHERE AnbarId IN (1.101 )", "1"},
    {"host_identity", "Select host_Name()", "zt-test"},
};

// The ::testing::Test base comes in through TsqlServer, so only WithParamInterface is added;
// TestWithParam would bring a second Test base. SetUpTestSuite is inherited as well, so the
// session and the tables are made anew for this suite.
class TsqlServerCases : public TsqlServer, public ::testing::WithParamInterface<ServerCase> {};

// Compares the rows only; column names have tests of their own further down. As each statement
// runs on the server, a failure can lie in the translation or in a database function that the
// translation calls.
TEST_P(TsqlServerCases, GivesTheRowsOfTsql)
{
    const ServerCase& c = GetParam();
    // toStdString gives UTF-8, so the comparison is exact to the code point: the Arabic letters ك
    // and ي of the data must come back as they are, not as their Persian look-alikes.
    EXPECT_EQ(session->run(QString::fromUtf8(c.tsql)).rows.toStdString(), std::string(c.rows));
}

// Without the lambda gtest would number the cases by position. With it a case can be picked by
// name with --gtest_filter and keeps that name when others are added before it.
INSTANTIATE_TEST_SUITE_P(Cases, TsqlServerCases, ::testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Only code columns read a bad code as no number: any other text that is no number fails the
// statement, as it does in T-SQL.
TEST_F(TsqlServer, OtherTextsThatAreNoNumberStillFail)
{
    // Each statement meets a text that is no number: bx.Dsc holds 'x' and 'y', the literal is one
    // itself, and Ltrim leaves '12A-B' as it is. The last one does name a code column, but inside
    // a call, and the result of a call is not treated as a code column. The plain Convert(bigint,
    // KalaCode) in the cases above gives NULL instead.
    for (const char* tsql : {"SELECT Convert(bigint, Dsc) FROM bx", "SELECT CAST('12A-B' AS int)",
                             "SELECT Convert(decimal, Ltrim(KalaCode)) FROM bx"}) {
        // One check serves all the texts, so this trace is what tells which statement a failure
        // belongs to.
        SCOPED_TRACE(tsql);
        // The bridge translates such conversions without objection, so the error comes from
        // running them. The next round uses the same session, which therefore has to stay usable
        // after a failed statement.
        EXPECT_THROW(session->run(QString::fromUtf8(tsql)), db::DbError);
    }
}

// The conversions and comparisons a query applies to every row are folded into the plan as
// plain expressions: no call of a bridge function per row is left in it.
TEST_F(TsqlServer, RowConversionsAreInlinedIntoThePlan)
{
    // The texts cover a text against a number on either side, conversions to three integer types,
    // text plus number, a code column and the padding expression. They are planned and not run, so
    // it does not matter that bx.Dsc holds 'x', on which Convert(bigint, Dsc) would fail.
    for (const char* tsql : {"SELECT n FROM bx WHERE Dsc >= 12 AND Dsc <= 100", "SELECT n FROM bx WHERE 7 < Dsc OR 7 = Dsc",
                             "SELECT Convert(int, Dsc), Convert(bigint, Dsc), Convert(smallint, Dsc) FROM bx",
                             "SELECT Dsc + 1 FROM bx", "SELECT n FROM bx WHERE Convert(INT, GorooheKalaCode) >= 9",
                             "SELECT Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) FROM bx"}) {
        SCOPED_TRACE(tsql);
        const QString plan = session->plan(QString::fromUtf8(tsql));
        // The translation calls functions such as dbo.tsql_int and dbo.tsql_code, so their names
        // do stand in the text given to EXPLAIN. PostgreSQL can put the body of a simple SQL
        // function in place of the call, and a name still found in the plan means that this did
        // not happen. Whoever changes such a function has to keep it in a form that the server can
        // inline.
        EXPECT_FALSE(plan.contains(QStringLiteral("tsql_"))) << plan.toStdString();
        // This function is called replicate, without the tsql_ prefix, so the check above would
        // miss it.
        EXPECT_FALSE(plan.contains(QStringLiteral("replicate"))) << plan.toStdString();
    }
}

// host_id() stands for the client's process, unlike @@SPID, which the bridge turns into
// pg_backend_pid(), a process of the server. The expected value is the id of the process that runs
// this test, written in digits.
TEST_F(TsqlServer, HostIdIsThisProcess)
{
    EXPECT_EQ(session->run(QStringLiteral("Select host_id()")).rows, QString::number(QCoreApplication::applicationPid()));
}

TEST_F(TsqlServer, ResultColumnsKeepTheSpellingOfTheQuery)
{
    // PostgreSQL folds unquoted names to lower case, so these spellings survive only because the
    // bridge writes a quoted alias for each result column. The list has a bare name, a qualified
    // one that loses its qualifier, a bracketed alias, an alias without AS, the 'name' = value
    // form, a quoted alias and a bracketed column. WHERE 1 = 0 leaves no rows, as only the names
    // are checked.
    const Result r = session->run(QStringLiteral(
        "SELECT KalaSN, bk.kalaCode, Dsc AS [نام كالا], Dsc نام, 'Kol' = 1, 2 AS 'Do', [Dsc] FROM bk WHERE 1 = 0"));
    // The comparison minds case: kalaCode must come back with the small k of the query, although
    // the table was created with KalaCode.
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("KalaSN"), QStringLiteral("kalaCode"), QStringLiteral("نام كالا"),
                                      QStringLiteral("نام"), QStringLiteral("Kol"), QStringLiteral("Do"),
                                      QStringLiteral("Dsc")}));
}

TEST_F(TsqlServer, UnionColumnsAreNamedByTheFirstSelect)
{
    // The values 0 and 'x' of the second SELECT have no names, so the names can come only from the
    // first. The ORDER BY refers to a column by that name too.
    const Result r = session->run(QStringLiteral(
        "SELECT GorooheKalaCode, Dsc AS [گروه كالا] FROM bg UNION SELECT 0, 'x' ORDER BY GorooheKalaCode"));
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("GorooheKalaCode"), QStringLiteral("گروه كالا")}));
    // The order 0, 9, 10 is that of numbers: the text code becomes a number because the other
    // branch gives 0. Sorted as text, 10 would come before 9.
    EXPECT_EQ(r.rows, QStringLiteral("0|x;9|گروه دو;10|گروه يك"));
}

// Whole statements in the form the reports build them, on the sample database's own tables
// and data: they run, give rows, and name their columns as the T-SQL does.
struct SampleCase {
    const char* name;
    // One name for each result column, in order, compared without regard to case. A column added
    // to the query has to be added here as well.
    const char* columns; // "a|b|..."
    // The cases write this as a raw string with the delimiter sql, so the quotes and parentheses
    // of a query need no escapes.
    const char* tsql;
};

void PrintTo(const SampleCase& c, std::ostream* os) { *os << c.name; }

// The UNION of the first case has GorooheKalaCode as text in two branches and CONVERT(INT, ...) at
// the same position in the other two; branches match by position, so the alias GorooheKalaDsc
// there changes nothing. The second case nests right joins whose ON conditions follow in reverse
// order. The third sorts by column number 2. The last groups also by Tartib, which only its ORDER
// BY uses, and compares a text code with the number 2.
const SampleCase kSampleCases[] = {
    {"stock_summary_with_store_rows", "KalaID|GorooheKalaID|KalaCode|GorooheKalaCode|KalaDsc|GorooheKalaDsc|Vahed|sumbefore|sumvarede|sumsadere|SumSale|SumReject|SumAnbar|sumfinal",
     R"sql(SELECT uni.KalaID, uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(uni.KalaCode)))) + Ltrim(rtrim(uni.KalaCode))as KalaCode, uni.GorooheKalaCode, uni.KalaDsc as KalaDsc, uni.GorooheKalaDsc as GorooheKalaDsc,dbo.aVahedeSanjesh.Dsc AS Vahed , SUM(ISNULL(uni.sumbefore , 0)) AS sumbefore, SUM(ISNULL(uni.sumvarede , 0)) AS sumvarede, SUM(ISNULL(uni.sumsadere , 0 )) AS sumsadere , Sum (SumSale) As SumSale , Sum (SumReject) As SumReject , SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) As SumAnbar , SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) - SUM(ISNULL(uni.sumsale , 0 )) + Sum (ISNULL(SumReject,0)) AS sumfinal  FROM  ((SELECT     dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) as KalaCode, dbo.aGorooheKala.GorooheKalaCode , dbo.aKala.Dsc AS KalaDsc, dbo.aGorooheKala.Dsc AS GorooheKalaDsc, SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0) - ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0)) AS sumbefore, 0 AS sumvarede, 0 AS sumsadere , 0 AS Sumsale , 0 AS SumReject FROM         dbo.aKala  with (nolock) LEFT OUTER JOIN dbo.aGorooheKala  with (nolock) ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN RIGHT OUTER JOIN dbo.aRadifeSanad  with (nolock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID LEFT OUTER JOIN dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN  WHERE ( (dbo.aSanad.moaserDate >= '020101' AND aSanad.moaserDate < '030101') AND asanad.tarakoneshID <> 255) GROUP BY dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc, dbo.aGorooheKala.Dsc  ) UNION (SELECT     dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))as Kalacode, dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc AS KalaDsc, dbo.aGorooheKala.Dsc AS GorooheKalaDsc, 0 AS sumbefore, SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0)) AS sumvarede, SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0)) AS sumsadere , 0 AS SumSale , 0 AS SumReject FROM         dbo.aKala with (nolock)  LEFT OUTER JOIN dbo.aGorooheKala with (nolock)  ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN RIGHT OUTER JOIN dbo.aRadifeSanad with (nolock)  ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID LEFT OUTER JOIN dbo.aSanad with (nolock)  ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN  WHERE ( (dbo.aSanad.moaserDate >= '030101' AND aSanad.moaserDate <= '031229') AND asanad.tarakoneshID <> 255) GROUP BY dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc, dbo.aGorooheKala.Dsc )Union All  Select InvD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId)GorooheKalaDsc , Pname , gName , 0 As SUMBefore , 0 As SumVarede , 0 As Sumsadere  , SUM((Quantity - Isnull(Eshantion ,0) ) / PuAnbar.Ratio * 1.00)   As SumSale , 0 as SumReject From Pos..InvoiceD InvD Inner join Pos..Product P On InvD.ProductId = p.ProductId Inner join Pos..Category As Category On Category.CategoryId = P.categoryId  Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId Inner join Pos..ProductUnit Pu On InvD.punitid  = Pu.pUnitId  And PuAnbar.ProductId = p.ProductId  Where InvoiceId in  (Select InvoiceId from Pos..InvoiceH Where Status >= 3 And InvDate >= '020101' AND InvDate <= '031229'      And StoreId In (Select Storeid from pos..store Where AnbarId IN (1.101 , 2.101 )) ) Group By InvD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId) , Pname , gName  Union All   Select RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName , 0  , 0 , 0 , 0 ,  SUM(Quantity / PuAnbar.Ratio * 1.00 )  From Pos..RejectD RejectD Inner join Pos..Product P On RejectD.ProductId = p.ProductId Inner join Pos..ProductUnit PuAnbar On PuAnbar.UnitId = P.StockUnitId And PuAnbar.ProductId = p.ProductId   Inner join Pos..Category As Category On Category.CategoryId = P.categoryId Inner join Pos..ProductUnit Pu On RejectD.punitid  = Pu.pUnitId Where RejectId in  (Select RejectId from Pos..RejectH Where Status >= 3 And RejectId in (Select RejectId from Pos..RejectD Where  Usable = 1 )  And RejDate >= '020101' AND RejDate <= '031229'  And StoreId In (Select Storeid from pos..store Where AnbarId IN (1.101 ) )) Group By RejectD.ProductId , p.CategoryId , p.StockUnitId , PuAnbar.Barcode , CONVERT(INT,P.CategoryId), pName , gName ) as uni LEFT OUTER JOIN dbo.aVahedeSanjesh ON uni.VahedesanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN GROUP BY uni.KalaID,uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)),uni.GorooheKalaCode,  uni.KalaDsc, uni.GorooheKalaDsc , dbo.aVahedeSanjesh.Dsc  ORDER BY Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), convert(int,uni.GorooheKalaCode))sql"},
    {"stock_by_warehouse_nested_right_joins", "AnbarID|NoeAnbarID|KalaID|GorooheKalaID|Kalacode|GorooheKalaCode|AnbarDsc|NoeAnbarDsc|KalaDsc|GorooheKalaDsc|Vahed|sumbefore|sumvarede|sumsadere|sumfinal",
     R"sql(SELECT uni.AnbarID,uni.NoeAnbarID,uni.KalaID,uni.GorooheKalaID,Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) as Kalacode, uni.GorooheKalaCode, dbo.aAnbar.Dsc as AnbarDsc, dbo.aNoeAnbar.Dsc as NoeAnbarDsc, uni.KalaDsc as KalaDsc,uni.GorooheKalaDsc as GorooheKalaDsc,dbo.aVahedeSanjesh.Dsc AS Vahed , SUM(ISNULL(uni.sumbefore , 0)) AS sumbefore,SUM(ISNULL(uni.sumvarede , 0)) AS sumvarede, SUM(ISNULL(uni.sumsadere , 0 )) AS sumsadere , SUM(ISNULL(uni.sumbefore , 0)) + SUM(ISNULL(uni.sumvarede , 0)) - SUM(ISNULL(uni.sumsadere , 0 )) as sumfinal  FROM dbo.aAnbar with (nolock)  RIGHT OUTER JOIN dbo.aNoeAnbar  with (nolock) RIGHT OUTER JOIN ((SELECT dbo.aSanad.AnbarID, dbo.aSanad.NoeAnbarID, dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID ,Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) as KalaCode, dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc AS KalaDsc ,dbo.aGorooheKala.Dsc AS GorooheKalaDsc, SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh , 0) - ISNULL(dbo.aRadifeSanad.MeghdareSadereh , 0)) AS sumbefore, 0 AS sumvarede, 0 AS sumsadere FROM dbo.aKala with (nolock)  LEFT OUTER JOIN dbo.aGorooheKala ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN RIGHT OUTER JOIN dbo.aRadifeSanad  with (nolock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID LEFT OUTER JOIN dbo.aSanad  with (nolock) ON  dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN  WHERE ( (dbo.aSanad.moaserDate >= '020101' AND aSanad.moaserDate < '030101') AND asanad.tarakoneshID <> 255) GROUP BY dbo.aSanad.AnbarID, dbo.aSanad.NoeAnbarID, dbo.aRadifeSanad.KalaID, dbo.aKala.GorooheKalaID, dbo.aKala.VahedeSanjeshID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aGorooheKala.GorooheKalaCode, dbo.aKala.Dsc, dbo.aGorooheKala.Dsc )) as uni LEFT OUTER JOIN dbo.aVahedeSanjesh ON uni.VahedesanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN ON dbo.aNoeAnbar.NoeAnbarSN = uni.NoeAnbarID ON dbo.aAnbar.AnbarSN = uni.AnbarID GROUP BY uni.AnbarID,uni.NoeAnbarID,uni.KalaID,uni.GorooheKalaID, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)),uni.GorooheKalaCode, dbo.aAnbar.Dsc , dbo.aNoeAnbar.Dsc, uni.KalaDsc, uni.GorooheKalaDsc , dbo.aVahedeSanjesh.Dsc ORDER BY uni.GorooheKalaCode,Replicate('0',16-Len(Ltrim(rtrim(uni.KalaCode)))) + Ltrim(rtrim(uni.KalaCode)) ,AnbarID,NoeAnbarID)sql"},
    {"item_ledger_detail_nested_inner_joins", "AnbarID|NoeAnbarID|MoaserDate|Shomareh|Anbar|NoeAnbar|TarafeSanad|Tarakonesh|Tartib|varede|taraf|Vaziyat|tozih|Shomareh1",
     R"sql(SELECT     aSanad.AnbarID, aSanad.NoeAnbarID, aSanad.MoaserDate, aSanad.Shomareh, aAnbar.Dsc AS Anbar, aNoeAnbar.Dsc AS NoeAnbar, aTarafeSanad.Dsc AS TarafeSanad, aTarakonesh.Dsc AS Tarakonesh, aTarakonesh.Tartib, ISNULL(aRadifeSanad.MeghdareVaredeh, 0) AS varede, CASE WHEN atarafesanad.Dsc IS NOT NULL THEN atarafesanad.Dsc WHEN aanbarED.Dsc IS NOT NULL THEN aAnbarED.Dsc + ' - ' + aNoeAnbarED.Dsc ELSE '' END AS taraf , (Case aSanad.Vaziyat When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS Vaziyat , tozih , Shomareh1 FROM        aTarakonesh  With(NoLock) INNER JOIN aRadifeSanad INNER JOIN aSanad  With(NoLock) ON aRadifeSanad.SanadID = aSanad.SanadSN INNER JOIN aAnbar  With(NoLock) ON aSanad.AnbarID = aAnbar.AnbarSN ON aTarakonesh.TarakoneshID = aSanad.TarakoneshID INNER JOIN aNoeAnbar  With(NoLock) ON aSanad.NoeAnbarID = aNoeAnbar.NoeAnbarSN INNER JOIN aKala  With(NoLock) ON aRadifeSanad.KalaID = aKala.KalaSN LEFT OUTER JOIN aNoeAnbar   aNoeAnbarED With(NoLock)  ON aSanad.EDNoeAnbarID = aNoeAnbarED.NoeAnbarSN LEFT OUTER JOIN aAnbar aAnbarED  With(NoLock) ON aSanad.EDAnbarID = aAnbarED.AnbarSN LEFT OUTER JOIN aTarafeSanad ON aSanad.TarafeSanadID = aTarafeSanad.TarafeSanadSN  WHERE ( (dbo.aSanad.moaserDate between '020101' AND '031229') AND dbo.asanad.tarakoneshID <> 255 )  ORDER BY aSanad.MoaserDate, 2)sql"},
    {"line_summary_persian_aliases", "نام انبار|نوع انبار|GorooheKalaCode|گروه كالا|KalaCode|نام كالا|نوع تراكنش|مقدار وارده|مقدار صادره|Dsc|طرف سند",
     R"sql(SELECT   dbo.aAnbar.Dsc AS [نام انبار], dbo.aNoeAnbar.Dsc AS [نوع انبار], dbo.aGorooheKala.GorooheKalaCode,         dbo.aGorooheKala.Dsc AS [گروه كالا], Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode))as KalaCode, dbo.aKala.Dsc AS [نام كالا], dbo.aTarakonesh.Dsc AS [نوع تراكنش],   SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0)) AS [مقدار وارده] , SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0)) AS [مقدار صادره],          dbo.aVahedeSanjesh.Dsc, ISNULL(dbo.aTarafeSanad.Dsc , EDAnbar.Dsc) AS [طرف سند]   FROM         dbo.aKala  with (nolock) INNER JOIN           dbo.aRadifeSanad with (nolock)  ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN          dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN INNER JOIN          dbo.aNoeAnbar  with (nolock) ON dbo.aSanad.NoeAnbarID = dbo.aNoeAnbar.NoeAnbarSN INNER JOIN          dbo.aAnbar  with (nolock) ON dbo.aSanad.AnbarID = dbo.aAnbar.AnbarSN INNER JOIN          dbo.aTarakonesh  with (nolock) ON dbo.aSanad.TarakoneshID = dbo.aTarakonesh.TarakoneshID INNER JOIN          dbo.aVahedeSanjesh  with (nolock) ON dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN          dbo.aTarafeSanad  with (nolock) ON dbo.aSanad.TarafeSanadID = dbo.aTarafeSanad.TarafeSanadSN LEFT OUTER JOIN          dbo.aGorooheKala  with (nolock) ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN   LEFT OUTER JOIN           dbo.aAnbar EDAnbar with (nolock) ON dbo.aSanad.EDAnbarID = EDAnbar.AnbarSN  WHERE GorooheKalacode >= 2 GROUP BY dbo.aAnbar.Dsc, dbo.aNoeAnbar.Dsc, dbo.aGorooheKala.Dsc, dbo.aKala.Dsc, dbo.aTarakonesh.Dsc,                        dbo.aGorooheKala.GorooheKalaCode , Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)), dbo.aVahedeSanjesh.Dsc, dbo.aTarakonesh.Tartib, ISNULL(dbo.aTarafeSanad.Dsc , EDAnbar.Dsc)    ORDER BY dbo.aAnbar.Dsc, dbo.aNoeAnbar.Dsc, dbo.aGorooheKala.GorooheKalaCode, KalaCode, dbo.aTarakonesh.Tartib, ISNULL(dbo.aTarafeSanad.Dsc , EDAnbar.Dsc ))sql"},
};

// Takes its session from TsqlServer like the cases above. The temp tables made there are not used,
// as these queries read the sample database's own tables.
class TsqlSampleQueries : public TsqlServer, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(TsqlSampleQueries, RunWithTheirColumnNames)
{
    const SampleCase& c = GetParam();
    const Result r = session->run(QString::fromUtf8(c.tsql));
    // Names written all in lower case may come back in a spelling the connection has seen
    // (the engine's dictionary for select *); fields are found without regard to case.
    EXPECT_EQ(r.columns.join(QLatin1Char('|')).toLower().toStdString(), QString::fromUtf8(c.columns).toLower().toStdString());
    // Each query has more than one column, so even a row of empty texts would leave its
    // separators, and an empty text here means no row. Only the presence of rows is checked: the
    // sample data may change as long as each query still finds something.
    EXPECT_FALSE(r.rows.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, TsqlSampleQueries, ::testing::ValuesIn(kSampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The T-SQL bridge on the server: every construct the system writes, translated and run on
// the PostgreSQL test database (with the compatibility objects of sampledb/sql/compat.sql),
// must give the rows that SQL Server gives for the T-SQL.

#include "platform/db/tsql/bridge.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <QtGlobal>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A bare libpq session on the test database: translated text in, first result with columns
// out (rows as "a|b;c|d", NULL as "NULL").
struct Result {
    QStringList columns;
    QString rows;
};

class Session {
public:
    Session()
    {
        const auto env = [](const char* name) {
            const QByteArray v = qgetenv(name);
            if (v.isEmpty())
                throw std::runtime_error(std::string(name) + " is not set: run under CTest (DATABASE fixture)");
            return v;
        };
        const QByteArray conninfo = "host='" + env("ZT_PGHOST") + "' port='" + env("ZT_PGPORT") + "' dbname='"
                                  + env("ZT_PGDATABASE") + "' user='zentrove' options='-c zentrove.host_name=zt-bridge-test"
                                    " -c zentrove.host_id=4242'";
        conn_ = PQconnectdb(conninfo.constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(std::string("cannot open the test database: ") + PQerrorMessage(conn_));
    }
    ~Session() { PQfinish(conn_); }

    // Runs PostgreSQL text as it is.
    void raw(const char* sql)
    {
        PGresult* r = PQexec(conn_, sql);
        const auto status = PQresultStatus(r);
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(msg + " in: " + sql);
    }

    // Translates T-SQL and runs it.
    Result run(const QString& tsql)
    {
        const QByteArray sql = zt::db::tsql::translate(tsql).sql.toUtf8();
        if (!PQsendQuery(conn_, sql.constData()))
            throw std::runtime_error(PQerrorMessage(conn_));
        Result out;
        bool have = false;
        std::string error;
        while (PGresult* r = PQgetResult(conn_)) {
            const auto status = PQresultStatus(r);
            if (status == PGRES_FATAL_ERROR && error.empty())
                error = PQresultErrorMessage(r);
            if (status == PGRES_TUPLES_OK && !have) {
                have = true;
                for (int c = 0; c < PQnfields(r); ++c)
                    out.columns.append(QString::fromUtf8(PQfname(r, c)));
                QStringList rows;
                for (int i = 0; i < PQntuples(r); ++i) {
                    QStringList cells;
                    for (int c = 0; c < PQnfields(r); ++c)
                        cells.append(PQgetisnull(r, i, c) ? QStringLiteral("NULL") : QString::fromUtf8(PQgetvalue(r, i, c)));
                    rows.append(cells.join(QLatin1Char('|')));
                }
                out.rows = rows.join(QLatin1Char(';'));
            }
            PQclear(r);
        }
        if (!error.empty())
            throw std::runtime_error(error + " in: " + sql.toStdString());
        return out;
    }

private:
    PGconn* conn_ = nullptr;
};

// Items, item groups and document rows of our own, in temp tables of the session (codes are
// texts of digits, one with a leading blank; keys exact decimals), and procedures of our own.
class TsqlServer : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        session = std::make_unique<Session>();
        session->raw("CREATE TEMP TABLE bg (GorooheKalaSN numeric(18,3), GorooheKalaCode varchar(10), Dsc varchar(50));"
                     "INSERT INTO bg VALUES (1.101, '10', 'گروه يك'), (2.101, '9', 'گروه دو');"
                     "CREATE TEMP TABLE bk (KalaSN numeric(18,3), KalaCode varchar(20), Dsc varchar(50),"
                     "  GorooheKalaID numeric(18,3));"
                     "INSERT INTO bk VALUES (1.101, '12', 'كالا الف', 1.101), (2.101, ' 7', 'كالا ب', 2.101),"
                     "  (3.101, '100', 'كالا ج', 1.101);"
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
        session->raw("DROP TABLE pos.zt_bridge_store; DROP FUNCTION dbo.zt_bridge_echo(text, numeric, text);"
                     "DROP FUNCTION dbo.zt_bridge_run(text, text)");
        session.reset();
    }
    static std::unique_ptr<Session> session;
};
std::unique_ptr<Session> TsqlServer::session;

struct ServerCase {
    const char* name;
    const char* tsql;
    const char* rows;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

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
    // Sums.
    {"isnull_sum_over_no_rows", "SELECT ISNULL(SUM(MeghdareVaredeh), 0) FROM br WHERE KalaID = 99", "0"},
    {"sum_of_isnull",
     "SELECT SUM(ISNULL(MeghdareVaredeh, 0))-SUM(ISNULL(MeghdareSadereh, 0))as Mojodi FROM br with (nolock)", "4.000"},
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
    {"host_identity", "Select host_Name() , host_id()", "zt-bridge-test|4242"},
};

class TsqlServerCases : public TsqlServer, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(TsqlServerCases, GivesTheRowsOfTsql)
{
    const ServerCase& c = GetParam();
    EXPECT_EQ(session->run(QString::fromUtf8(c.tsql)).rows.toStdString(), std::string(c.rows));
}

INSTANTIATE_TEST_SUITE_P(Cases, TsqlServerCases, ::testing::ValuesIn(kServerCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TsqlServer, ResultColumnsKeepTheSpellingOfTheQuery)
{
    const Result r = session->run(QStringLiteral(
        "SELECT KalaSN, bk.kalaCode, Dsc AS [نام كالا], Dsc نام, 'Kol' = 1, 2 AS 'Do', [Dsc] FROM bk WHERE 1 = 0"));
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("KalaSN"), QStringLiteral("kalaCode"), QStringLiteral("نام كالا"),
                                      QStringLiteral("نام"), QStringLiteral("Kol"), QStringLiteral("Do"),
                                      QStringLiteral("Dsc")}));
}

TEST_F(TsqlServer, UnionColumnsAreNamedByTheFirstSelect)
{
    const Result r = session->run(QStringLiteral(
        "SELECT GorooheKalaCode, Dsc AS [گروه كالا] FROM bg UNION SELECT 0, 'x' ORDER BY GorooheKalaCode"));
    EXPECT_EQ(r.columns, (QStringList{QStringLiteral("GorooheKalaCode"), QStringLiteral("گروه كالا")}));
    EXPECT_EQ(r.rows, QStringLiteral("0|x;9|گروه دو;10|گروه يك"));
}

} // namespace

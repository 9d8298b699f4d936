// The T-SQL bridge as text: T-SQL in, PostgreSQL out, and the constructs it refuses.

#include "platform/db/tsql/bridge.h"
#include "platform/db/tsql/rewriter.h"
#include "platform/db/tsql/tokenizer.h"

#include <gtest/gtest.h>

using zt::db::DbError;
using zt::db::tsql::translate;

namespace {

// These cases open no connection. translate() takes text and gives text, so the tables and columns
// they name need not exist.
struct TextCase {
    const char* name;
    // The T-SQL input. An EXEC argument that holds SQL is itself translated and then quoted again,
    // so the ''0'' inside such a text comes out as ''0'' while the hint with (nolock) beside it
    // disappears.
    const char* tsql;
    // The whole output, letter for letter. Keywords and plain names keep their spelling, comments
    // and table hints go, runs of blanks shrink to one, and statements are parted by "; ". T-SQL
    // default sizes are written out, varchar as varchar(30) and decimal as numeric(18,0), because
    // PostgreSQL sets no such limit on the bare types.
    const char* pg;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class TsqlText : public ::testing::TestWithParam<TextCase> {};

// Compares text only. Whether PostgreSQL accepts the output and gives the right rows is the matter
// of the cases in tsql_server_test.cpp.
TEST_P(TsqlText, Translates)
{
    const TextCase& c = GetParam();
    EXPECT_EQ(translate(QString::fromUtf8(c.tsql)).sql.toStdString(), std::string(c.pg));
}

// SQL Server sorts NULL as the lowest value and PostgreSQL as the highest, hence NULLS FIRST, and
// NULLS LAST after DESC. TOP 10 becomes LIMIT 10, which has to stand after the ORDER BY. Result
// columns get a quoted alias that keeps their spelling, while inside a derived table [X] becomes
// "x", so that the unquoted u.x outside finds it. KalaCode, GorooheKalaCode and AnbarCode are
// converted through dbo.tsql_code; the plain Code, Dsc and Len(KalaCode) are not.
const TextCase kTextCases[] = {
    {"bare_columns_keep_spelling_persian_alias",
     "SELECT anbarsn,Dsc AS انبار From aAnbar WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = 5 And Enabled = 1 )",
     "SELECT anbarsn AS \"anbarsn\",Dsc AS \"انبار\" From aAnbar WHERE anbarsn IN(SELECT anbarid FROM auseranbar WHERE userid = 5 And Enabled = 1)"},
    {"trailing_semicolon", " SELECT tarakoneshid,Dsc  From atarakonesh WHERE  (Disabled = 0)  ORDER BY tartib;",
     "SELECT tarakoneshid AS \"tarakoneshid\",Dsc AS \"Dsc\" From atarakonesh WHERE (Disabled = 0) ORDER BY tartib NULLS FIRST"},
    {"convert_to_cast_and_truncating_integer",
     "SELECT KalaSN, Convert(varchar(10), KalaCode) + ' - ' + Dsc AS Dsc From aKala ORDER BY Convert(bigint,  aKala.KalaCode)",
     "SELECT KalaSN AS \"KalaSN\", CAST(KalaCode AS varchar(10)) + ' - ' + Dsc AS \"Dsc\" From aKala ORDER BY dbo.tsql_bigint(dbo.tsql_code(aKala.KalaCode)) NULLS FIRST"},
    // A code column converted to a number reads through dbo.tsql_code (a bad code is no number);
    // any other value converts as it did.
    {"code_columns_converted_to_numbers",
     "SELECT Convert(int, GorooheKalaCode), CONVERT(decimal,KalaCode), CAST([t].[AnbarCode] AS numeric(18,3)),"
     " Convert(bigint, Dsc), Convert(varchar, KalaCode), Convert(int, Code), Convert(bigint, Len(KalaCode)),"
     " Convert(bigint, '12A-B') FROM t",
     "SELECT dbo.tsql_int(dbo.tsql_code(GorooheKalaCode)), CAST(dbo.tsql_code(KalaCode) AS numeric(18,0)),"
     " CAST(dbo.tsql_code(\"t\".\"anbarcode\") AS numeric(18,3)), dbo.tsql_bigint(Dsc), CAST(KalaCode AS varchar(30)),"
     " dbo.tsql_int(Code), dbo.tsql_bigint(len(KalaCode)), dbo.tsql_bigint('12A-B') FROM t"},
    {"convert_default_lengths_and_decimal",
     "SELECT Convert(varchar, a) x, CONVERT(decimal, b) y, convert(numeric(18,3), c) z, CONVERT(money, d) m, CONVERT(float, e) f FROM t",
     "SELECT CAST(a AS varchar(30)) AS \"x\", CAST(b AS numeric(18,0)) AS \"y\", CAST(c AS numeric(18,3)) AS \"z\", CAST(d AS numeric(19,4)) AS \"m\", CAST(e AS double precision) AS \"f\" FROM t"},
    {"cast_types", "SELECT cast(a as varchar(25)) + cast(b as int) AS k FROM t",
     "SELECT CAST(a AS varchar(25)) + dbo.tsql_int(b) AS \"k\" FROM t"},
    {"order_by_alias_means_the_result_column",
     "SELECT KalaSN, Replicate('0',16-Len(Ltrim(rtrim(KalaCode)))) + Ltrim(rtrim(KalaCode)) As KalaCode From aKala ORDER BY KalaCode",
     "SELECT KalaSN AS \"KalaSN\", replicate('0',16-len(ltrim(rtrim(KalaCode)))) + ltrim(rtrim(KalaCode)) AS \"KalaCode\" From aKala ORDER BY \"KalaCode\" NULLS FIRST"},
    {"table_hints_dropped",
     "select * from dbo.aKala with (nolock) INNER JOIN dbo.aRadifeSanad With(NoLock) ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID, t (NOLOCK)",
     "select * from dbo.aKala INNER JOIN dbo.aRadifeSanad ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID, t"},
    {"nested_joins_kept",
     "SELECT * FROM aTarakonesh With(NoLock) INNER JOIN aRadifeSanad INNER JOIN aSanad With(NoLock) ON aRadifeSanad.SanadID = aSanad.SanadSN ON aTarakonesh.TarakoneshID = aSanad.TarakoneshID",
     "SELECT * FROM aTarakonesh INNER JOIN aRadifeSanad INNER JOIN aSanad ON aRadifeSanad.SanadID = aSanad.SanadSN ON aTarakonesh.TarakoneshID = aSanad.TarakoneshID"},
    {"alias_forms",
     "SELECT dbo.aAnbar.Dsc AS [نام انبار], 'x' = 1, [Y] = 2, 3 AS 'z', [KalaCode], N'ك' k FROM t ORDER BY [نام انبار], x",
     "SELECT dbo.aAnbar.Dsc AS \"نام انبار\", 1 AS \"x\", 2 AS \"Y\", 3 AS \"z\", \"kalacode\" AS \"KalaCode\", 'ك' AS \"k\" FROM t ORDER BY \"نام انبار\" NULLS FIRST, \"x\" NULLS FIRST"},
    {"bracketed_names_folded_outside_the_result", "SELECT [T].[Dsc] FROM [aAnbar] [T] WHERE [T].[AnbarSN] = 1",
     "SELECT \"t\".\"dsc\" AS \"Dsc\" FROM \"aanbar\" \"t\" WHERE \"t\".\"anbarsn\" = 1"},
    {"aliases_inside_a_derived_table_fold", "SELECT u.x FROM (SELECT a AS [X], b AS Y FROM t) u",
     "SELECT u.x AS \"x\" FROM (SELECT a AS \"x\", b AS Y FROM t) u"},
    {"top_to_limit_after_order_by", "SELECT TOP 10 KalaSN FROM aKala ORDER BY KalaCode",
     "SELECT KalaSN AS \"KalaSN\" FROM aKala ORDER BY KalaCode NULLS FIRST LIMIT 10"},
    {"top_in_a_subquery", "select * from t where x in (select top (1) y from u order by z)",
     "select * from t where x in (select y from u order by z NULLS FIRST LIMIT 1)"},
    {"top_in_a_parenthesised_union_branch", "(SELECT TOP 1 a FROM t ORDER BY a) UNION SELECT b FROM u",
     "(SELECT a AS \"a\" FROM t ORDER BY \"a\" NULLS FIRST LIMIT 1) UNION SELECT b AS \"b\" FROM u"},
    {"insert_into_temp_table",
     "insert into #Sarjam select Replicate('0',16-Len(Ltrim(rtrim(aKala.KalaCode)))) + Ltrim(rtrim(aKala.KalaCode)), aKala.Dsc as KalaDesc from dbo.aKala  with (nolock)",
     "insert into \"#sarjam\" select replicate('0',16-len(ltrim(rtrim(aKala.KalaCode)))) + ltrim(rtrim(aKala.KalaCode)), aKala.Dsc AS KalaDesc from dbo.aKala"},
    {"exec_with_sql_text_and_a_bare_word",
     "exec sp_RptSarjamMojodi'insert into #Sarjam select Replicate(''0'',2) from dbo.aKala  with (nolock) where d >= ''010101''',موجودي",
     "SELECT * FROM dbo.sp_RptSarjamMojodi('insert into \"#sarjam\" select replicate(''0'',2) from dbo.aKala where d >= ''010101''', 'موجودي')"},
    {"exec_two_texts_quoted_kind",
     "exec sp_RptSarjamMojodiReialMeghdar 'insert into #SarjamMeghdar select 1','insert into #SarjamReial select 2','ريالي'",
     "SELECT * FROM dbo.sp_RptSarjamMojodiReialMeghdar('insert into \"#sarjammeghdar\" select 1', 'insert into \"#sarjamreial\" select 2', 'ريالي')"},
    {"exec_values", "EXECUTE spr_ResidOrHavaleh_3 1.101, -2, '2', NULL, ?", "SELECT * FROM dbo.spr_ResidOrHavaleh_3(1.101, -2, '2', NULL, ?)"},
    {"exec_named", "exec dbo.x @a = 1, @Bc = N'ب'", "SELECT * FROM dbo.x(a => 1, bc => 'ب')"},
    {"exec_no_args", "exec spr_ListKala_2", "SELECT * FROM dbo.spr_ListKala_2()"},
    {"session_number", "select host_Name(), host_id(), @@SPID", "select host_name(), host_id(), pg_backend_pid()"},
    {"select_into_temp_and_store_prefix", "SELECT a INTO #t FROM Pos..InvoiceH WHERE x = N'ي'",
     "CREATE TEMP TABLE \"#t\" AS SELECT a FROM pos.InvoiceH WHERE x = 'ي'"},
    {"create_and_drop_temp_table",
     "create table #t (a int, b varchar(10) NOT NULL, c money, d decimal(18,3), e nvarchar(max), f bit)\ndrop table #t",
     "CREATE TEMP TABLE \"#t\" (a integer, b varchar(10) NOT NULL, c numeric(19,4), d numeric(18,3), e text, f smallint); DROP TABLE \"#t\""},
    {"scratch_temp_table_in_postgresql_form",
     "CREATE TEMP TABLE zt_x (\"كد\" varchar(10), Sn numeric(18,3) primary key, d timestamp(3) not null, b boolean)",
     "CREATE TEMP TABLE zt_x (\"كد\" varchar(10), Sn numeric(18,3) primary key, d timestamp(3) not null, b boolean)"},
    {"statements_without_semicolons",
     "insert into #t select 1 select * from #t delete #t where a = 1",
     "insert into \"#t\" select 1; select * from \"#t\"; delete FROM \"#t\" where a = 1"},
    {"implicit_alias_after_a_call",
     "Select InvD.ProductId , CONVERT(INT,P.CategoryId)GorooheKalaDsc From Pos..InvoiceD InvD Inner join pos..store s on 1=1",
     "Select InvD.ProductId AS \"ProductId\", dbo.tsql_int(P.CategoryId) AS \"GorooheKalaDsc\" From pos.InvoiceD InvD Inner join pos.store s on 1=1"},
    {"union_text_column_against_numbers",
     "SELECT a.GorooheKalaCode, b.x FROM a UNION SELECT CONVERT(INT,P.CategoryId), 0 FROM p ORDER BY GorooheKalaCode",
     "SELECT dbo.tsql_num(a.GorooheKalaCode) AS \"GorooheKalaCode\", dbo.tsql_num(b.x) AS \"x\" FROM a UNION SELECT dbo.tsql_int(P.CategoryId), 0 FROM p ORDER BY \"GorooheKalaCode\" NULLS FIRST"},
    {"union_in_a_derived_table", "SELECT x FROM ((SELECT g.Code FROM g) UNION ALL SELECT 5) u",
     "SELECT x AS \"x\" FROM ((SELECT dbo.tsql_num(g.Code) AS Code FROM g) UNION ALL SELECT 5) u"},
    {"functions", "select host_Name() , host_id(), LEFT(a, 2), Right(a, 1), SubString(a, 1, 2), ISNULL(SUM(x), 0) from t LEFT OUTER JOIN u ON 1=1",
     "select host_name(), host_id(), dbo.tsql_left(a, 2), dbo.tsql_right(a, 1), substring(a, 1, 2), isnull(sum(x), 0) from t LEFT OUTER JOIN u ON 1=1"},
    {"comments_and_escaped_names", "SELECT 'it''s' /* c /* nested */ still */ -- x\n, [a]]b] FROM t",
     "SELECT 'it''s', \"a]b\" AS \"a]b\" FROM t"},
    {"placeholders_kept_outside_strings", "SELECT * FROM t WHERE a = ? AND b = '?'", "SELECT * FROM t WHERE a = ? AND b = '?'"},
    {"decimal_keys_and_in_lists", "SELECT NoeAnbarSN FROM aNoeAnbar WHERE NoeAnbarSN IN (1.101 , 2.101) AND x<>.5",
     "SELECT NoeAnbarSN AS \"NoeAnbarSN\" FROM aNoeAnbar WHERE NoeAnbarSN IN (1.101 , 2.101) AND x<>.5"},
    {"case_and_group_by_column_number",
     "SELECT (Case v When 1 Then 'موقت' Else 'نا معتبر' End) AS Vaziyat, count(*) n FROM s GROUP BY v ORDER BY 2 DESC",
     "SELECT (Case v When 1 Then 'موقت' Else 'نا معتبر' End) AS \"Vaziyat\", count(*) AS \"n\" FROM s GROUP BY v ORDER BY 2 DESC NULLS LAST"},
    {"persian_bare_identifier_with_zwnj", "SELECT Dsc AS \xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xB4\xD9\x88\xD8\xAF FROM t",
     "SELECT Dsc AS \"\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xB4\xD9\x88\xD8\xAF\" FROM t"},
    {"postgresql_reserved_word_as_a_name", "SELECT t.Limit FROM t", "SELECT t.\"limit\" AS \"Limit\" FROM t"},
};

// The case name becomes the test name, so it has to be unique and made of ASCII letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TsqlText, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* tsql;
    // Looked for as a part of the message, so one word is enough; the GOTO case also holds the
    // words that come before the construct.
    const char* construct; // what the message must name
};

class TsqlRefused : public ::testing::TestWithParam<RefusedCase> {};

// The bridge has to stop with an error and not pass on text that the server would read in another
// way. For example, PostgreSQL takes the brackets of LIKE '[a-c]%' literally and would find other
// rows without any error.
TEST_P(TsqlRefused, NamesTheConstruct)
{
    const RefusedCase& c = GetParam();
    const QString tsql = QString::fromUtf8(c.tsql);
    // A try block and not EXPECT_THROW, because the fields of the error are checked too. An
    // exception of another type is not caught here and fails the test through gtest.
    try {
        const auto t = translate(tsql);
        // Reached only when nothing was thrown. It ends the test and shows what the text was
        // turned into.
        FAIL() << "translated to " << t.sql.toStdString();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Untranslatable);
        // No server is asked in this test, yet the error names PostgreSQL, the engine that the
        // translation is for.
        EXPECT_EQ(e.engine(), zt::db::Engine::PostgreSQL);
        // The error carries the T-SQL as the caller wrote it, not a partly translated text.
        EXPECT_EQ(e.statement(), tsql);
        EXPECT_TRUE(e.serverMessage().contains(QString::fromUtf8(c.construct))) << e.serverMessage().toStdString();
    }
}

// Several cases stand close to a form that is accepted above. INTO #t and CREATE TABLE #t pass,
// but a permanent table or ##g does not; TOP passes in a parenthesised UNION branch, not in a bare
// one; EXEC takes a single value such as -2, not 1 + 2. Comments nest, so the one end mark in the
// unterminated comment closes only the inner comment. SET is found after a complete SELECT with no
// semicolon between them.
const RefusedCase kRefused[] = {
    {"GOTO done", "T-SQL construct not supported on PostgreSQL: GOTO"},
    {"declare @x int", "DECLARE"},
    {"SELECT 1 SET NOCOUNT ON", "SET"},
    {"select @x = 1", "variable @x"},
    {"select * from t where a = @p", "variable @p"},
    {"select @@VERSION", "variable @@VERSION"},
    {"SELECT iif(a, 1, 2) FROM t", "function IIF"},
    {"SELECT avg(a) FROM t", "function AVG"},
    {"SELECT CONVERT(varchar, d, 103) FROM t", "CONVERT with a style"},
    {"SELECT CONVERT(varbinary, d) FROM t", "data type VARBINARY"},
    {"SELECT TOP 10 PERCENT a FROM t", "TOP ... PERCENT"},
    {"SELECT TOP 5 WITH TIES a FROM t ORDER BY a", "WITH TIES"},
    {"SELECT TOP 1 a FROM t UNION SELECT b FROM u", "TOP in a UNION branch"},
    {"SELECT a INTO dbo.keep FROM t", "INTO a permanent table"},
    {"SELECT * FROM t WITH (INDEX(ix))", "WITH (INDEX)"},
    {"SELECT a COLLATE Arabic_CI_AS FROM t", "COLLATE"},
    {"SELECT row_number() OVER (ORDER BY a) FROM t", "function ROW_NUMBER"},
    {"SELECT * FROM t CROSS APPLY f(t.a)", "APPLY"},
    {"exec @rc = spr_x 1", "EXEC with a return value"},
    {"exec ('select 1')", "EXEC of a text"},
    {"exec spr_x 1 + 2", "EXEC argument"},
    {"exec spr_x @a = 1, 2", "positional argument after a named one"},
    {"exec spr_x @a OUTPUT", "OUTPUT"},
    {"exec spr_x DEFAULT", "DEFAULT"},
    {"UPDATE t SET a = 1 FROM t INNER JOIN u ON 1 = 1", "UPDATE ... FROM"},
    {"create table keep (a int)", "permanent table"},
    {"create table #t (a int identity(1,1))", "IDENTITY"},
    {"drop table aKala", "permanent table"},
    {"select * from ##g", "global temporary table"},
    {"SELECT 0x1F", "binary literal"},
    {"SELECT a FROM t WHERE b LIKE '[a-c]%'", "LIKE pattern"},
    {"SELECT 'abc", "unterminated string"},
    {"SELECT [abc", "unterminated bracketed name"},
    {"SELECT 1 /* open /* nested */", "unterminated comment"},
    {"SELECT (1", "unmatched '('"},
    {"SELECT 1)", "unmatched ')'"},
    {"SELECT a FROM t WHERE b = {fn now()}", "unexpected character"},
    {"WITH c AS (SELECT 1 AS x) SELECT x FROM c", "WITH"},
    {"BEGIN TRAN", "BEGIN"},
};

// No name function is given, so gtest numbers these cases by position, and a case put in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Cases, TsqlRefused, ::testing::ValuesIn(kRefused));

TEST(TsqlBridge, IdentifiersKeepTheirSpellingOnceEach)
{
    // KalaSN comes twice in the text and once in the list, at its first place. Brackets and double
    // quotes are taken off, keywords and the number are left out, and names are taken from the
    // whole statement, not just from the select list.
    const auto t = translate(QStringLiteral("SELECT KalaSN, [Dsc], KalaSN FROM aKala WHERE \"GorooheKalaID\" = 1"));
    EXPECT_EQ(t.identifiers, (QStringList{QStringLiteral("KalaSN"), QStringLiteral("Dsc"), QStringLiteral("aKala"),
                                          QStringLiteral("GorooheKalaID")}));
}

TEST(TsqlBridge, IdentifiersOfSqlTextInAnArgumentAreReported)
{
    // The SELECT stands inside a string literal. Its names would be lost if the argument were
    // passed on as a plain value and not translated as SQL of its own.
    const auto t = translate(QStringLiteral("exec spr_x 'select TarakoneshDsc from t'"));
    EXPECT_TRUE(t.identifiers.contains(QStringLiteral("TarakoneshDsc")));
}

TEST(TsqlBridge, DeepNestingIsRefusedNotOverflowed)
{
    // Taken from the bridge's own constant, so the test follows when the limit is changed.
    const int deep = zt::db::tsql::kMaxNesting + 1;
    // Balanced parentheses one level under the limit, which must still translate. A depth of
    // exactly kMaxNesting is not covered here.
    const QString ok = QStringLiteral("SELECT ") + QString(zt::db::tsql::kMaxNesting - 1, QLatin1Char('('))
                     + QStringLiteral("1") + QString(zt::db::tsql::kMaxNesting - 1, QLatin1Char(')'));
    EXPECT_NO_THROW(translate(ok));
    // The first text is balanced and one level too deep. The second is 100000 opening parentheses
    // with none closed: it must be refused by its depth, before a recursion that deep could use up
    // the stack.
    for (const QString& text : {QStringLiteral("SELECT ") + QString(deep, QLatin1Char('(')) + QStringLiteral("1")
                                    + QString(deep, QLatin1Char(')')),
                                QString(100000, QLatin1Char('('))}) {
        try {
            translate(text);
            FAIL() << "deep nesting translated";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbError::Kind::Untranslatable);
            // The wording matters for the second text, which also has unmatched parentheses: the
            // depth has to be what is reported.
            EXPECT_TRUE(e.serverMessage().contains(QStringLiteral("nested deeper"))) << e.serverMessage().toStdString();
        }
    }
}

TEST(TsqlBridge, SqlTextArgumentsNestOnlySoDeep)
{
    // exec 'exec ''exec ...''' five levels down: refused, not recursed without end.
    QString text = QStringLiteral("select 1");
    // Makes kMaxTextArguments + 1 levels. Each round doubles the quotes inside: select 1 becomes
    // exec spr_x 'select 1', then exec spr_x 'exec spr_x ''select 1'''. After n rounds the text
    // holds 2^(n+1) - 2 quotes, that is 2, 6, 14 and so on. replace() changes its string in place,
    // so it works on a copy of text.
    for (int i = 0; i <= zt::db::tsql::kMaxTextArguments; ++i)
        text = QStringLiteral("exec spr_x '") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''"))
             + QLatin1Char('\'');
    EXPECT_THROW(translate(text), DbError);
}

TEST(TsqlTokenizer, NumbersStringsNamesAndPersianWords)
{
    using zt::db::tsql::TokenKind;
    // One token of each kind of interest, parted by blanks. The backslashes belong to C++: the
    // tokenizer sees "a""b" for the third token.
    const auto toks = zt::db::tsql::tokenize(QStringLiteral("1.101 N'ك''ي' \"a\"\"b\" [x]]] #t @v نام_كالا ?"));
    // ASSERT and not EXPECT, because the lines below index up to 7 and must not run on a shorter
    // list. The count of eight also shows that blanks and the end of the text give no token.
    ASSERT_EQ(toks.size(), 8);
    EXPECT_EQ(toks[0].kind, TokenKind::Number);
    EXPECT_EQ(toks[0].text, QStringLiteral("1.101"));
    EXPECT_EQ(toks[1].kind, TokenKind::String);
    // The N before the quote is kept as a flag and does not become part of the text.
    EXPECT_TRUE(toks[1].national);
    EXPECT_EQ(toks[1].text, QStringLiteral("ك'ي"));
    // A doubled closing mark stands for the mark itself, here "" and in the next token ]]; the
    // outer marks are taken off.
    EXPECT_EQ(toks[2].text, QStringLiteral("a\"b"));
    EXPECT_EQ(toks[3].text, QStringLiteral("x]"));
    EXPECT_EQ(toks[4].kind, TokenKind::TempName);
    EXPECT_EQ(toks[5].kind, TokenKind::Variable);
    // Persian letters joined by an underscore make one word, so a bare Persian name is not broken
    // up.
    EXPECT_EQ(toks[6].kind, TokenKind::Word);
    EXPECT_EQ(toks[6].text, QStringLiteral("نام_كالا"));
    EXPECT_EQ(toks[7].kind, TokenKind::Placeholder);
}

} // namespace

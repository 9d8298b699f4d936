// Pure helpers of the PostgreSQL engine: placeholders, session options, procedure names
// and calls.

#include "platform/db/pg/pg_text.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace zt;
using namespace zt::db;

// These tests feed fixed input to the pg helpers that prepare a statement and compare the
// resulting text, so no server takes part. Between them they cover the path of a call: session
// options are escaped, placeholders become $n, a procedure name is split and folded, its arguments
// are laid out, and each value is turned into text. Each test builds its own input and none
// depends on another having run.
TEST(PgText, PlaceholdersAreNumberedOutsideLiteralsAndComments)
{
    struct Case { const char* in; const char* out; int count; };
    // A question mark counts only outside quotes and comments. The E'' case needs the backslash to
    // escape the quote, the comment case needs nesting to be tracked, and an unterminated literal
    // swallows the rest, giving a count of 0.
    const std::vector<Case> cases = {
        {"SELECT ?", "SELECT $1", 1},
        {"a = ? AND b IN (?, ?)", "a = $1 AND b IN ($2, $3)", 3},
        {"x = '?' AND y = ?", "x = '?' AND y = $1", 1},
        {"x = 'it''s ?' AND y = ?", "x = 'it''s ?' AND y = $1", 1},
        {"x = E'\\' ?' AND y = ?", "x = E'\\' ?' AND y = $1", 1},
        {"\"col?\" = ?", "\"col?\" = $1", 1},
        {"-- why?\nSELECT ?", "-- why?\nSELECT $1", 1},
        {"/* a ? /* nested ? */ still ? */ ?", "/* a ? /* nested ? */ still ? */ $1", 1},
        {"$$ ? $$ || $tag$ ? $tag$ || ?", "$$ ? $$ || $tag$ ? $tag$ || $1", 1},
        {"'unterminated ?", "'unterminated ?", 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 shows that the count is written even when it is 0, as in the unterminated
        // case.
        int n = -1;
        EXPECT_EQ(pg::numberPlaceholders(QString::fromUtf8(c.in), &n).toStdString(), c.out) << c.in;
        EXPECT_EQ(n, c.count) << c.in;
    }
}

TEST(PgText, SessionOptionsEscapeTheWorkstation)
{
    EXPECT_EQ(pg::sessionOptions(QStringLiteral("ws1"), 4242, 30000).toStdString(),
              "-c zentrove.host_name=ws1 -c zentrove.host_id=4242 -c statement_timeout=30000");
    // Server options are split at spaces, so a space becomes backslash-space and a backslash is
    // doubled; without this the name would end at "my".
    EXPECT_EQ(pg::sessionOptions(QStringLiteral("my host\\x"), 1, 0).toStdString(),
              "-c zentrove.host_name=my\\ host\\\\x -c zentrove.host_id=1 -c statement_timeout=0");
    // A workstation name cannot smuggle in a setting of its own.
    EXPECT_EQ(pg::sessionOptions(QStringLiteral("a -c search_path=evil"), 1, 0).toStdString(),
              "-c zentrove.host_name=a\\ -c\\ search_path=evil -c zentrove.host_id=1 -c statement_timeout=0");
}

TEST(PgText, ProcedureNamesFoldAsUnquotedNames)
{
    struct Case { QString in; bool ok; QString schema; QString name; };
    // A bare name gets schema dbo. In "Pos..sp_Rpt" the first part becomes the schema, while three
    // full parts drop the first one. The suffix ";1" is dropped, but ";2" is refused.
    const std::vector<Case> cases = {
        {QStringLiteral("spr_ResidOrHavaleh_3"), true, QStringLiteral("dbo"), QStringLiteral("spr_residorhavaleh_3")},
        {QStringLiteral("dbo.Spr_Sarjam_Last_Nerkh"), true, QStringLiteral("dbo"), QStringLiteral("spr_sarjam_last_nerkh")},
        {QStringLiteral("[dbo].[_spr_Cardex]"), true, QStringLiteral("dbo"), QStringLiteral("_spr_cardex")},
        {QStringLiteral("Pos..sp_Rpt"), true, QStringLiteral("pos"), QStringLiteral("sp_rpt")},
        {QStringLiteral("Anbar.dbo.spr_X"), true, QStringLiteral("dbo"), QStringLiteral("spr_x")},
        {QStringLiteral("spr_X;1"), true, QStringLiteral("dbo"), QStringLiteral("spr_x")},
        {QStringLiteral("spr_X;2"), false, {}, {}},
        {QStringLiteral("spr_X'); DROP TABLE aKala; --"), false, {}, {}},
        {QStringLiteral("spr X"), false, {}, {}},
        {QStringLiteral("a.b.c.d"), false, {}, {}},
        {QString(), false, {}, {}},
    };
    for (const Case& c : cases) {
        const auto n = pg::parseProcedureName(c.in);
        EXPECT_EQ(n.has_value(), c.ok) << c.in.toStdString();
        if (n && c.ok) {
            EXPECT_EQ(n->schema.toStdString(), c.schema.toStdString());
            EXPECT_EQ(n->name.toStdString(), c.name.toStdString());
        }
    }
    // Brackets let a double quote into the name, so qualified() must double it to keep the quoted
    // identifier closed in the right place.
    EXPECT_EQ(pg::parseProcedureName(QStringLiteral("[we\"ird]"))->qualified().toStdString(), "\"dbo\".\"we\"\"ird\"");
}

TEST(PgText, CallsTurnNamedAfterTheFirstMissingArgument)
{
    const pg::ProcedureName name{QStringLiteral("dbo"), QStringLiteral("spr_x")};
    QList<ProcParam> params;
    for (const char* n : {"@a", "@b", "@c"}) {
        ProcParam p;
        p.name = QString::fromLatin1(n);
        // Only @a lacks a default, so it alone may not be left out below.
        p.hasDefault = p.name != QLatin1String("@a");
        params << p;
    }
    // Null is a given value and keeps its place as $2; only Missing leaves a parameter out.
    // Without a gap no parameter list is needed, hence nullptr.
    pg::ProcedureCall call = pg::buildProcedureCall(name, {1, com::null(), 3}, nullptr);
    EXPECT_EQ(call.sql.toStdString(), "SELECT * FROM \"dbo\".\"spr_x\"($1, $2, $3)");
    EXPECT_EQ(call.argIndex, (std::vector<int>{0, 1, 2}));

    // Names are needed only when a given argument follows a missing one; a missing tail can simply
    // be cut off.
    EXPECT_TRUE(pg::callNeedsParameterNames({1, com::missing(), 3}));
    EXPECT_FALSE(pg::callNeedsParameterNames({1, com::missing()}));
    call = pg::buildProcedureCall(name, {1, com::missing(), 3}, &params);
    EXPECT_EQ(call.sql.toStdString(), "SELECT * FROM \"dbo\".\"spr_x\"($1, \"c\" => $2)");
    // argIndex maps each placeholder back to the argument list: $2 takes argument 2, since
    // argument 1 was skipped.
    EXPECT_EQ(call.argIndex, (std::vector<int>{0, 2}));

    EXPECT_THROW(pg::buildProcedureCall(name, {com::missing(), 2}, &params), DbError);
    // Three parameters cannot take four arguments, so the call is refused before any SQL is
    // returned.
    EXPECT_THROW(pg::buildProcedureCall(name, {1, com::missing(), 3, 4}, &params), DbError);
}

TEST(PgText, ParameterTextIsThePlainForm)
{
    EXPECT_FALSE(pg::parameterText(com::null(), FieldType::Integer).has_value());
    EXPECT_FALSE(pg::parameterText(QVariant(), FieldType::Text).has_value());
    EXPECT_EQ(*pg::parameterText(com::currency(com::Currency::fromRaw(11010)), FieldType::Currency), "1.101");
    EXPECT_EQ(*pg::parameterText(true, FieldType::Boolean), "true");
    // The field type decides the form, so the integer 1 becomes "true" for a Boolean.
    EXPECT_EQ(*pg::parameterText(1, FieldType::Boolean), "true");
    EXPECT_EQ(*pg::parameterText(QDate(2026, 3, 1), FieldType::Date), "2026-03-01");
    EXPECT_EQ(*pg::parameterText(QByteArray("\x01\xff", 2), FieldType::Binary), "\\x01ff");
    EXPECT_EQ(*pg::parameterText(QStringLiteral("انبار"), FieldType::Text), QStringLiteral("انبار").toUtf8());
    // Seventeen significant digits are enough to read the same double back.
    EXPECT_EQ(*pg::parameterText(0.1, FieldType::Double), "0.10000000000000001");
}

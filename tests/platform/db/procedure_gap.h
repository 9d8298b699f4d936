#pragma once
// A small procedure whose defaulted parameters stand before given ones (as the review
// procedures leave positions 4 to 7 to their defaults and give later ones), and the calls that
// both engines must answer alike.

#include "platform/com/variant.h"
#include "platform/db/connection.h"

#include <gtest/gtest.h>

namespace zt::test {

// The PostgreSQL text that creates schema.spr_gap(a, b, c = NULL, d = 4, e = 'e', f = ''):
// it answers its arguments joined by "|", "null" for NULL.
inline QString gapProcedure(const QString& schema)
{
    return QStringLiteral(
               "DROP SCHEMA IF EXISTS %1 CASCADE; CREATE SCHEMA %1;"
               "CREATE FUNCTION %1.spr_gap(a text, b text, c double precision DEFAULT NULL, d int DEFAULT 4,"
               " e text DEFAULT 'e', f varchar DEFAULT '')"
               " RETURNS TABLE(\"Got\" text) LANGUAGE sql AS $$"
               " SELECT concat_ws('|', a, b, coalesce(c::text, 'null'), coalesce(d::text, 'null'), coalesce(e, 'null'),"
               " coalesce(f, 'null')) $$")
        .arg(schema);
}

// Calls schema.spr_gap with Missing arguments before given ones, a number into the text
// parameter f (the permit number: "" in one call, 125 in another) and Null apart from Missing.
inline void checkGapCalls(db::Connection& c, const QString& schema)
{
    const QString a = QStringLiteral("a"), b = QStringLiteral("b");
    const QVariant m = com::missing();
    struct Case { const char* what; QVariantList args; const char* got; };
    const std::vector<Case> cases = {
        {"all given", {a, b, 3.5, 5, QStringLiteral("x"), QStringLiteral("y")}, "a|b|3.5|5|x|y"},
        {"gap before the last", {a, b, m, m, m, QStringLiteral("125")}, "a|b|null|4|e|125"},
        {"number to a text", {a, b, m, m, m, 125.0}, "a|b|null|4|e|125"},
        {"empty text", {a, b, m, m, m, QString()}, "a|b|null|4|e|"},
        {"null is no default", {a, b, m, com::null(), m, QString()}, "a|b|null|null|e|"},
        {"one gap, then two given", {a, b, 1.5, m, QStringLiteral("x"), 7}, "a|b|1.5|4|x|7"},
    };
    for (const Case& k : cases) {
        db::Recordset rs = c.callProcedure(schema + QStringLiteral(".spr_gap"), k.args);
        ASSERT_EQ(rs.RecordCount(), 1) << k.what;
        EXPECT_EQ(rs.value(0).toString().toStdString(), k.got) << k.what;
    }
}

} // namespace zt::test

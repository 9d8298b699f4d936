// The opening-balance functions on the daily movement table: the same answers as a direct
// sum over the document rows, also after rows are inserted, changed and deleted; key lists
// that are not numbers are refused.

#include "platform/com/variant.h"
#include "platform/db/error.h"
#include "platform/db/pg/pg_connection.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

namespace {

// Mismatches between the functions and the direct sums, over every warehouse, type and item
// on three dates and both statuses (the sums taken in one pass over the rows, so that the check
// stays quick at the small scale).
const char* const kMismatches = R"(
WITH c AS (
  SELECT a.AnbarSN, n.NoeAnbarSN, k.KalaSN, d.d, v.v
  FROM dbo.aAnbar a, dbo.aNoeAnbar n, dbo.aKala k,
       (VALUES ('030601'), ('031229'), ('021001')) d(d), (VALUES (1), (4)) v(v)),
m AS (
  SELECT s.AnbarID, s.NoeAnbarID, r.KalaID, s.MoaserDate, s.Vaziyat,
         coalesce(r.MeghdareVaredeh, 0) - coalesce(r.MeghdareSadereh, 0) AS net,
         (SELECT sum(CASE WHEN s.TarakoneshID < 100 THEN coalesce(x.GheymateVaredeh, 0) ELSE -coalesce(x.GheymateSadereh, 0) END)
          FROM dbo.aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN) AS rial
  FROM dbo.aRadifeSanad r JOIN dbo.aSanad s ON s.SanadSN = r.SanadID
  WHERE s.TarakoneshID <> 255),
t AS (
  SELECT c.AnbarSN, c.NoeAnbarSN, c.KalaSN, c.d, c.v, sum(m.net) AS q, sum(m.rial) AS rl
  FROM c LEFT JOIN m
    ON m.AnbarID = c.AnbarSN AND m.NoeAnbarID = c.NoeAnbarSN AND m.KalaID = c.KalaSN
   AND m.MoaserDate >= left(c.d, 2) || '0101' AND m.MoaserDate < c.d
   AND (CASE WHEN c.v = 4 THEN m.Vaziyat = 4 ELSE m.Vaziyat IN (1, 4) END)
  GROUP BY c.AnbarSN, c.NoeAnbarSN, c.KalaSN, c.d, c.v)
SELECT count(*) FROM t
WHERE q IS DISTINCT FROM dbo.fnc_Kala_SumBefore(AnbarSN, NoeAnbarSN, KalaSN, d, v)
   OR rl IS DISTINCT FROM dbo.fnc_Kala_SumBeforeRiali(AnbarSN, NoeAnbarSN, KalaSN, d, v))";

// The cast is to a reference, so a connection of another kind throws std::bad_cast here instead of
// giving a null pointer.
db::pg::PgConnection& pg(std::unique_ptr<db::Connection>& c) { return dynamic_cast<db::pg::PgConnection&>(*c); }
// Reads the first column of the first row. toInt() turns text that is no integer into 0, so this
// suits queries such as count(*) that give a number.
int scalarInt(db::pg::PgConnection& c, const QString& sql) { return com::toText(c.executeNative(sql).value(0)).toInt(); }

} // namespace

TEST(Movement, OpeningBalancesFollowChangedRows)
{
    auto conn = openTestDatabase();
    db::pg::PgConnection* db = &pg(conn);
    // The changes below alter the shared sample data, so they all run in one transaction that is
    // rolled back at the end.
    db->executeNative(QStringLiteral("BEGIN"));
    // The check before any change tells a wrong starting state from a failure to follow changes.
    // For date 030601 the direct sum takes rows from 030101 up to, but not including, 030601.
    // Status 4 counts only rows of status 4, while status 1 counts 1 and 4. IS DISTINCT FROM
    // treats two nulls as equal, so an item without movement must give null, not 0.
    EXPECT_EQ(scalarInt(*db, QString::fromLatin1(kMismatches)), 0);
    // The changes build on each other, so their order matters. Moving ten documents to 030301 puts
    // them inside the windows of 030601 and 031229 and outside that of 021001. The row delete
    // takes only rows without amounts, so no aRialeSanad row is left without its parent. The
    // insert adds keys 990001.101 to 990003.101 with quantities 1, 2 and 3.
    const char* const changes[] = {
        "UPDATE dbo.aRadifeSanad SET MeghdareVaredeh = coalesce(MeghdareVaredeh, 0) + 7 "
        "WHERE RadifeSanadSN IN (SELECT RadifeSanadSN FROM dbo.aRadifeSanad ORDER BY 1 LIMIT 40)",
        "UPDATE dbo.aSanad SET MoaserDate = '030301', Vaziyat = 4 WHERE SanadSN IN (SELECT SanadSN FROM dbo.aSanad ORDER BY 1 DESC LIMIT 10)",
        "UPDATE dbo.aSanad SET AnbarID = 2.101 WHERE SanadSN IN (SELECT SanadSN FROM dbo.aSanad ORDER BY 1 LIMIT 5)",
        "DELETE FROM dbo.aRialeSanad WHERE RialeSanadSN IN (SELECT RialeSanadSN FROM dbo.aRialeSanad ORDER BY 1 LIMIT 30 OFFSET 50)",
        "UPDATE dbo.aRialeSanad SET GheymateVaredeh = 5 WHERE RialeSanadSN IN (SELECT RialeSanadSN FROM dbo.aRialeSanad ORDER BY 1 DESC LIMIT 30)",
        "DELETE FROM dbo.aHazineHaml",
        "DELETE FROM dbo.aRadifeSanad WHERE RadifeSanadSN IN (SELECT RadifeSanadSN FROM dbo.aRadifeSanad r "
        "WHERE NOT EXISTS (SELECT 1 FROM dbo.aRialeSanad x WHERE x.RadifeSanadID = r.RadifeSanadSN) ORDER BY 1 LIMIT 3)",
        "INSERT INTO dbo.aRadifeSanad (RadifeSanadSN, SanadID, KalaID, MeghdareVaredeh, MeghdareSadereh) "
        "SELECT 990000.101 + g, (SELECT min(SanadSN) FROM dbo.aSanad), (SELECT min(KalaSN) FROM dbo.aKala), g, NULL "
        "FROM generate_series(1, 3) g",
    };
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        db->executeNative(QString::fromLatin1(change));
        // Checking after each statement, with the statement in the trace, shows which kind of
        // change the functions missed.
        EXPECT_EQ(scalarInt(*db, QString::fromLatin1(kMismatches)), 0);
    }
    db->executeNative(QStringLiteral("ROLLBACK"));
}

TEST(Movement, KeyListsAreNumbersOrRefused)
{
    auto conn = openTestDatabase();
    db::pg::PgConnection* db = &pg(conn);
    // Blanks around the keys and a comma after the last one are accepted and add no element.
    EXPECT_EQ(com::toText(db->executeNative(QStringLiteral("SELECT array_length(dbo.zt_key_list(' 1.101 , 2.101 ,'), 1)")).value(0)),
              QStringLiteral("2"));
    // PostgreSQL's array_length gives null, not 0, for an array without elements, hence the
    // coalesce.
    EXPECT_EQ(com::toText(db->executeNative(QStringLiteral("SELECT coalesce(array_length(dbo.zt_key_list(''), 1), 0)")).value(0)),
              QStringLiteral("0"));
    // NaN and 1e5 are valid input for PostgreSQL's numeric type, so a bare cast would let them
    // through. The function has to judge the spelling as well.
    for (const char* junk : {"1.101 , x", "1) OR (1=1", "NaN", "1e5", "Infinity"}) {
        SCOPED_TRACE(junk);
        // Doubling quotes keeps each text inside one SQL literal, so that the error comes from the
        // function and not from broken syntax. The test opens no transaction: inside one, the
        // first error would make each later statement fail too, whatever its text.
        EXPECT_THROW(db->executeNative(QStringLiteral("SELECT dbo.zt_key_list('%1')").arg(QString::fromLatin1(junk).replace(u'\'', QStringLiteral("''")))),
                     db::DbError);
    }
}

// The sample data holds what a real warehouse's does: names from a few characters to their
// columns' widths, figures up to the largest a row holds, prices that move over the year (the
// test scale with names of real length), stock that stays positive from the opening receipts on
// (at every scale, short names too); and the worst-case database holds every name and figure at
// its maximum, in every warehouse, type and transaction type.

#include "platform/db/connection.h"
#include "tests/sampledb/sample_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace zt;
using namespace zt::test::sample;

namespace {

// The name columns the reports print, with their widths in the schema.
struct NameColumn {
    const char* table;
    const char* column;
    int width;
};
const NameColumn kNames[] = {
    {"aAnbar", "Dsc", 100},        {"aNoeAnbar", "Dsc", 100},    {"aGorooheKala", "Dsc", 100},
    {"aVahedeSanjesh", "Dsc", 50}, {"aNoeKala", "Dsc", 100},     {"aKala", "Dsc", 150},
    {"aTarakonesh", "Dsc", 100},   {"aTarafeSanad", "Dsc", 150}, {"aSanad", "tozih", 250},
    {"aAnbarGardani", "Dsc", 100}, {"pos.Product", "pName", 150}, {"pos.Category", "gName", 100},
    {"pos.store", "StoreName", 100},
};

// The checks are PostgreSQL's own (window functions, character counts): run natively.
QString pgOne(db::Connection& c, const QString& sql) { return nativeRows(c, sql).value(0).value(0); }
int pgCount(db::Connection& c, const QString& sql) { return pgOne(c, sql).toInt(); }

QString database(const char* variable)
{
    const QString name = qEnvironmentVariable(variable);
    EXPECT_FALSE(name.isEmpty()) << variable << " is not set: the tests run under CTest";
    return name;
}

// Running book stock per warehouse, type, item and year in document order, over all documents
// and over final ones (type 255 moves nothing): the rows where either falls below zero.
const char* kNegativeStock =
    "WITH m AS (SELECT s.AnbarID, s.NoeAnbarID, r.KalaID, LEFT(s.MoaserDate, 2) AS y, s.SanadSN, r.RadifeSanadSN,"
    "                  s.Vaziyat, COALESCE(r.MeghdareVaredeh, 0) - COALESCE(r.MeghdareSadereh, 0) AS net"
    "           FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID WHERE s.TarakoneshID <> 255),"
    " w AS (SELECT m.*, SUM(net) OVER k AS run_all, SUM(CASE WHEN Vaziyat = 4 THEN net ELSE 0 END) OVER k AS run_final"
    "       FROM m WINDOW k AS (PARTITION BY AnbarID, NoeAnbarID, KalaID, y"
    "                           ORDER BY SanadSN, RadifeSanadSN ROWS UNBOUNDED PRECEDING))"
    " SELECT KalaID FROM w WHERE run_all < 0 OR run_final < 0";

class RealWarehouse : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { db_ = openDatabase(database(GetParam())); }
    db::Connection& c() { return *db_; }
    std::unique_ptr<db::Connection> db_;
};

// The test scale with names and figures of real length (the default of sampledb/cluster).
class RealNames : public ::testing::Test {
protected:
    void SetUp() override { db_ = openDatabase(database("ZT_PGREALDB")); }
    db::Connection& c() { return *db_; }
    std::unique_ptr<db::Connection> db_;
};

} // namespace

// Names: every kind has one at its column's maximum and others far shorter; most items and
// parties have 10 to 45 characters and a few 60 to 100; some are written with the zero-width
// non-joiner; the company is called by a 60-character name.
TEST_F(RealNames, NamesRunFromAFewCharactersToTheirColumnsWidths)
{
    for (const NameColumn& n : kNames) {
        const QString where = QStringLiteral("%1.%2").arg(QLatin1String(n.table), QLatin1String(n.column));
        const QString sql = QStringLiteral("SELECT MIN(LENGTH(%2)), MAX(LENGTH(%2)) FROM %1")
                                .arg(QLatin1String(n.table), QLatin1String(n.column));
        const QStringList r = nativeRows(c(), sql).value(0);
        EXPECT_EQ(r.value(1).toInt(), n.width) << where.toStdString();
        EXPECT_LT(r.value(0).toInt(), n.width * 2 / 3) << where.toStdString();
    }
    for (const char* table : {"aKala", "aTarafeSanad"}) {
        const QString t = QLatin1String(table);
        const int all = pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(t));
        EXPECT_GT(pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(Dsc) BETWEEN 10 AND 45").arg(t)), all * 6 / 10) << table;
        const int longer = pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE LENGTH(Dsc) BETWEEN 60 AND 100").arg(t));
        EXPECT_GT(longer, 0) << table;
        EXPECT_LT(longer, all / 5) << table;
    }
    EXPECT_GT(pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM aKala WHERE POSITION(U&'\\200C' IN Dsc) > 0")), 0);
    EXPECT_GT(pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM aAnbar WHERE POSITION(U&'\\200C' IN Dsc) > 0")), 0);
    EXPECT_EQ(pgOne(c(), QStringLiteral("SELECT LENGTH(PrefVarCharValue) FROM preferences WHERE PreferenceKey = 'CompanyName'")),
              QStringLiteral("60"));
}

// Figures: most quantities are small, some have thousands with three decimals, the largest is
// 9,999,999.999; rial values reach 15 digits (within the currency range), and an item has more
// than one price in a year.
TEST_F(RealNames, FiguresReachTheLargestARowHolds)
{
    EXPECT_EQ(pgOne(c(), QStringLiteral("SELECT MAX(GREATEST(MeghdareVaredeh, MeghdareSadereh)) FROM aRadifeSanad")),
              QStringLiteral("9999999.999"));
    EXPECT_GT(pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE MeghdareVaredeh BETWEEN 1000 AND 999999 "
                                        "AND MeghdareVaredeh <> ROUND(MeghdareVaredeh)")), 0);
    const int all = pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad"));
    EXPECT_GT(pgCount(c(), QStringLiteral("SELECT COUNT(*) FROM aRadifeSanad WHERE GREATEST(MeghdareVaredeh, MeghdareSadereh) < 1000")),
              all * 8 / 10);
    EXPECT_EQ(pgOne(c(), QStringLiteral("SELECT LENGTH(MAX(GREATEST(GheymateVaredeh, GheymateSadereh))::text) FROM aRialeSanad")),
              QStringLiteral("15"));
    // …within the range of the application's currency values.
    EXPECT_EQ(pgOne(c(), QStringLiteral("SELECT MAX(GREATEST(GheymateVaredeh, GheymateSadereh)) <= 922337203685477 FROM aRialeSanad")),
              QStringLiteral("true"));
    // Unit prices per item and year: most items moved in a year were priced more than once.
    const QList<QStringList> prices = nativeRows(c(), QStringLiteral(
        "SELECT COUNT(*) FILTER (WHERE n > 1), COUNT(*) FROM ("
        " SELECT r.KalaID, LEFT(s.MoaserDate, 2), COUNT(DISTINCT ROUND(v.GheymateVaredeh / r.MeghdareVaredeh, -1)) AS n"
        " FROM aRadifeSanad r JOIN aSanad s ON s.SanadSN = r.SanadID JOIN aRialeSanad v ON v.RadifeSanadID = r.RadifeSanadSN"
        " WHERE s.TarakoneshID < 100 AND r.MeghdareVaredeh > 0 AND r.MeghdareVaredeh < 1000000"
        " GROUP BY 1, 2 HAVING COUNT(*) > 2) p"));
    ASSERT_EQ(prices.size(), 1);
    EXPECT_GT(prices[0][0].toInt(), prices[0][1].toInt() / 2);
}

// Book stock: each year opens with a final opening receipt per warehouse and type on its first
// day, before the year's other documents; from there the stock of an item never falls below
// zero, over final documents or over all, except for the deliberate item 3.101 (and every item
// whose number is 3 modulo 97).
TEST_P(RealWarehouse, StockStaysPositiveFromTheOpeningReceiptsOn)
{
    const QString opening = openingReceipt();
    const QList<QStringList> years = nativeRows(c(), QStringLiteral(
        "SELECT LEFT(s.MoaserDate, 2), MIN(s.MoaserDate), MAX(s.MoaserDate), MIN(s.Vaziyat), COUNT(*) FROM aSanad s WHERE %1 "
        "GROUP BY 1 ORDER BY 1").arg(opening));
    ASSERT_EQ(years.size(), 2);
    for (const QStringList& y : years) {
        EXPECT_EQ(y[1], y[0] + QStringLiteral("0101"));
        EXPECT_EQ(y[2], y[0] + QStringLiteral("0101"));
        EXPECT_EQ(y[3], QStringLiteral("4"));
        EXPECT_GE(y[4].toInt(), 8) << "an opening receipt in every warehouse at least";
    }
    // No other document of a year comes before its opening receipts.
    EXPECT_EQ(pgCount(c(), QStringLiteral(
        "SELECT COUNT(*) FROM aSanad s JOIN aSanad o ON LEFT(o.MoaserDate, 2) = LEFT(s.MoaserDate, 2) "
        "AND o.TarakoneshID = 80 AND COALESCE(o.tozih, '') LIKE 'موجودي اول دوره سال %' "
        "WHERE o.SanadSN > s.SanadSN AND NOT %1").arg(opening)), 0);
    // Only the deliberate items go negative, and they do.
    const QList<QStringList> negative = nativeRows(c(), QString::fromLatin1(kNegativeStock));
    EXPECT_FALSE(negative.isEmpty());
    for (const QStringList& r : negative)
        EXPECT_EQ(int(r[0].toDouble()) % 97, 3) << r[0].toStdString();
    // Every row but those of the opening receipts is one of the scale's rows.
    EXPECT_EQ(scaleRows(c()), qstrcmp(GetParam(), "ZT_PGSMALLDB") == 0 ? 20000 : 600);
}

INSTANTIATE_TEST_SUITE_P(Scales, RealWarehouse, ::testing::Values("ZT_PGDATABASE", "ZT_PGSMALLDB", "ZT_PGREALDB"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(qstrcmp(i.param, "ZT_PGSMALLDB") == 0 ? "SmallShortNames"
                                                : qstrcmp(i.param, "ZT_PGREALDB") == 0 ? "TestRealNames"
                                                                                        : "TestShortNames");
                         });

// The worst case: every name at its column's width, every quantity 9,999,999.999 and every rial
// value 999,999,999,999,999, documents in every warehouse with every warehouse type, every named
// transaction type used, the corrections 81 and 181 included.
TEST(WorstCase, EveryNameAndFigureAtItsMaximumInEveryWarehouseTypeAndTransaction)
{
    auto conn = openDatabase(database("ZT_PGWORSTDB"));
    db::Connection& c = *conn;
    for (const NameColumn& n : kNames) {
        const QString sql = QStringLiteral("SELECT MIN(LENGTH(%2)), MAX(LENGTH(%2)), COUNT(*) - COUNT(%2) FROM %1")
                                .arg(QLatin1String(n.table), QLatin1String(n.column));
        const QString width = QString::number(n.width);
        EXPECT_EQ(nativeRows(c, sql).value(0), (QStringList{width, width, QStringLiteral("0")})) << n.table << "." << n.column;
    }
    EXPECT_EQ(nativeRows(c, QStringLiteral("SELECT DISTINCT COALESCE(NULLIF(MeghdareVaredeh, 0), MeghdareSadereh) FROM aRadifeSanad")),
              (QList<QStringList>{{QStringLiteral("9999999.999")}}));
    EXPECT_EQ(nativeRows(c, QStringLiteral("SELECT DISTINCT COALESCE(GheymateVaredeh, GheymateSadereh) FROM aRialeSanad")),
              (QList<QStringList>{{QStringLiteral("999999999999999")}}));
    EXPECT_EQ(pgCount(c, QStringLiteral("SELECT COUNT(*) FROM aAnbar a CROSS JOIN aNoeAnbar t WHERE NOT EXISTS "
                                      "(SELECT 1 FROM aSanad s WHERE s.AnbarID = a.AnbarSN AND s.NoeAnbarID = t.NoeAnbarSN)")),
              0);
    EXPECT_EQ(pgCount(c, QStringLiteral("SELECT COUNT(*) FROM aTarakonesh t WHERE t.Dsc NOT LIKE 'رسيد نوع %' "
                                      "AND t.Dsc NOT LIKE 'حواله نوع %' "
                                      "AND NOT EXISTS (SELECT 1 FROM aSanad s WHERE s.TarakoneshID = t.TarakoneshID)")),
              0);
    EXPECT_GT(pgCount(c, QStringLiteral("SELECT COUNT(*) FROM aSanad WHERE TarakoneshID IN (81, 181) AND MarjaSanadID IS NOT NULL")), 1);
    expectReferencesResolve(c);
}

// The worst-case database holds every name and figure at its maximum, in every warehouse, type
// and transaction type.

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

} // namespace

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

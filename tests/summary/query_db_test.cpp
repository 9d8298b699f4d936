// The texts of the quantity stock summary run on the sample database: every type yields its
// layout's columns, and the figures equal sums the test takes from the rows themselves
// (native PostgreSQL over the same rows and conditions). Store fixtures are written inside a
// transaction of the report connection's own session and rolled back afterwards.

#include "platform/com/variant.h"
#include "summary/sarjam_query.h"
#include "tests/support/host/report_host.h"

#include <QHash>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

// Dates are fixed-width digits with the year first, so they order the same way as text and as
// dates: "030215" < "030501" < "030930". The store fixtures below are dated 030501 to fall inside
// this period.
const QString kFrom = QStringLiteral("030215");
const QString kTo = QStringLiteral("030930");
// rowsWhere has no warehouse condition, so the sums taken from the rows match the query only while
// this list covers every warehouse that has rows of the chosen types.
const QString kWarehouses = QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101 , 6.101 , 7.101 , 8.101");

// Fields not set here keep SarjamChoice's own defaults. A test that passes another type list must
// give rowsWhere the same keys, or the two sides sum different documents.
SarjamChoice choice(int type, const QString& types = QStringLiteral(" 1.101 , 2.101 , 3.101 , 5.101"))
{
    SarjamChoice c;
    c.reportType = type;
    c.fromDate = kFrom;
    c.toDate = kTo;
    // The store rows are bounded by this wider pair, not by fromDate and toDate, so a change of
    // the period alone does not move the store figures.
    c.fromDateInv = QStringLiteral("030101");
    c.toDateInv = QStringLiteral("031229");
    c.warehouseKeys = kWarehouses;
    c.warehouseTypeKeys = types;
    return c;
}

// A SQL sum over no rows is null. Reading it as 0 lets a group without movements compare equal to
// a plain zero.
double num(const QVariant& v) { return com::isNull(v) || !v.isValid() ? 0 : com::toDouble(v); }

// run takes the summary's own SQL Server style texts and native takes PostgreSQL. Both work on the
// report connection's session, so rows inserted through native inside an open transaction are
// visible to run.
class SarjamDb : public ::testing::Test {
protected:
    db::Recordset run(const QString& sql) { return Host::instance().reportConnection().execute(sql); }
    db::Recordset native(const QString& sql) { return Host::instance().reportSession().executeNative(sql); }

    // Column -> value per key column, summed.
    QHash<QString, double> sums(db::Recordset rs, const QString& key, const QString& value)
    {
        // Rows sharing a key add up, because operator[] starts a new key at 0. Callers read the
        // result with value(), which gives 0 for an absent key, so an item without rows counts as
        // zero and is not an error.
        QHash<QString, double> out;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
            out[com::toText(rs.value(key)).trimmed()] += num(rs.value(value));
        return out;
    }

    // The document rows of the default choice's warehouses and types in [from, to] (to
    // excluded when `before`), without type 255 and corrections, as native SQL.
    static QString rowsWhere(const QString& from, const QString& to, bool before, const QString& types)
    {
        // The opening range ends with "<" and the period with "<=", so a document dated 030215 is
        // counted once, in the period. The text starts and ends with a blank, so callers can put a
        // SELECT before it and a further AND or GROUP BY after it. The alias k is joined for the
        // item code used in their keys.
        return QStringLiteral(" FROM dbo.aradifesanad r JOIN dbo.asanad s ON s.sanadsn = r.sanadid JOIN dbo.akala k ON k.kalasn = r.kalaid"
                              " WHERE s.moaserdate >= '%1' AND s.moaserdate %2 '%3' AND s.tarakoneshid <> 255"
                              " AND r.esvaziyat IS NULL AND s.tarakoneshid NOT IN (81, 181)"
                              " AND s.noeanbarid IN (%4) ")
            .arg(from, before ? QStringLiteral("<") : QStringLiteral("<="), to, types);
    }
};

// Every type's text runs and gives the columns its layout binds.
TEST_F(SarjamDb, EveryTypeRunsWithItsLayoutsColumns)
{
    // The index is the report type. Names are compared by position and by exact case, so type 1's
    // "Kalacode" and type 0's "KalaCode" are different names here.
    const QStringList columns[] = {
        {"KalaID", "GorooheKalaID", "KalaCode", "GorooheKalaCode", "KalaDsc", "GorooheKalaDsc", "Vahed", "sumbefore", "sumvarede",
         "sumsadere", "SumSale", "SumReject", "SumAnbar", "sumfinal"},
        {"AnbarID", "NoeAnbarID", "KalaID", "GorooheKalaID", "Kalacode", "GorooheKalaCode", "AnbarDsc", "NoeAnbarDsc", "KalaDsc",
         "GorooheKalaDsc", "Vahed", "sumbefore", "sumvarede", "sumsadere", "sumfinal"},
        {"نام انبار", "نوع انبار", "GorooheKalaCode", "گروه كالا", "KalaCode", "نام كالا", "نوع تراكنش", "مقدار وارده", "مقدار صادره",
         "Dsc", "طرف سند"},
        {"كد كالا", "نام كالا", "نوع تراكنش", "موجودي"},
        {"t_Dsc", "a_Dsc", "n_Dsc", "KalaID", "GorooheKalaID", "KalaCode", "GorooheKalaCode", "KalaDsc", "GorooheKalaDsc", "Vahed",
         "sumbefore", "sumvarede", "sumsadere", "sumfinal"},
    };
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        // The Excel statement is used because type 3's bare text is only an insert into #Sarjam
        // and returns no rows. Its Excel form wraps that insert in the procedure call that does.
        db::Recordset rs = run(sarjamExcelStatement(choice(type)));
        EXPECT_GT(rs.RecordCount(), 0);
        // This has to stop the test on a mismatch, since the loop below indexes the fields by the
        // expected count.
        ASSERT_EQ(rs.fieldCount(), columns[type].size());
        for (int i = 0; i < columns[type].size(); ++i)
            EXPECT_EQ(rs.field(i).name, columns[type][i]);
    }
}

// Each item's opening, receipts and issues are summed separately from the rows, then joined as the
// query should join them. With 10 at the opening, 5 in and 3 out, SumAnbar must be 12, and
// sumfinal the same 12 because no store rows take part.
TEST_F(SarjamDb, StockTotalBalancesEqualTheRows)
{
    // These are the same keys as in the choice on the next statement, written for the native IN
    // list. The two must change together.
    const QString types = QStringLiteral("1.101, 5.101");
    db::Recordset rs = run(sarjamQuery(choice(0, QStringLiteral(" 1.101 , 5.101"))));
    ASSERT_GT(rs.RecordCount(), 5);
    // The query returns item codes filled with zeros to 16 characters, so the native key is built
    // alike: "10001" becomes "0000000000010001". Without the padding no key would match and every
    // expected value would read as 0.
    const QString pad = QStringLiteral("lpad(btrim(k.kalacode), 16, '0')");
    // Opening balance: receipts less issues from 030101 up to, but not including, 030215. GROUP BY
    // 1 groups by the padded code.
    auto before = sums(native(QStringLiteral("SELECT %1 AS c, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)) AS v ").arg(pad)
                              + rowsWhere(QStringLiteral("030101"), kFrom, true, types) + QStringLiteral(" GROUP BY 1")),
                       QStringLiteral("c"), QStringLiteral("v"));
    auto in = sums(native(QStringLiteral("SELECT %1 AS c, sum(coalesce(r.meghdarevaredeh,0)) AS v ").arg(pad)
                          + rowsWhere(kFrom, kTo, false, types) + QStringLiteral(" GROUP BY 1")),
                   QStringLiteral("c"), QStringLiteral("v"));
    auto out = sums(native(QStringLiteral("SELECT %1 AS c, sum(coalesce(r.meghdaresadereh,0)) AS v ").arg(pad)
                           + rowsWhere(kFrom, kTo, false, types) + QStringLiteral(" GROUP BY 1")),
                    QStringLiteral("c"), QStringLiteral("v"));
    // Counts the rows really walked, so the comparisons cannot pass unnoticed because the loop
    // body never ran.
    int checked = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const QString code = com::toText(rs.value(u"KalaCode"));
        EXPECT_NEAR(num(rs.value(u"sumbefore")), before.value(code), 1e-6) << code.toStdString();
        EXPECT_NEAR(num(rs.value(u"sumvarede")), in.value(code), 1e-6) << code.toStdString();
        EXPECT_NEAR(num(rs.value(u"sumsadere")), out.value(code), 1e-6) << code.toStdString();
        EXPECT_NEAR(num(rs.value(u"SumAnbar")), before.value(code) + in.value(code) - out.value(code), 1e-6);
        // No 2.101 or 3.101: no store rows at all.
        EXPECT_EQ(num(rs.value(u"SumSale")), 0);
        EXPECT_EQ(num(rs.value(u"SumReject")), 0);
        // Both figures come from the same result row, so the tolerance is tighter than for sums
        // computed by two separate queries.
        EXPECT_NEAR(num(rs.value(u"sumfinal")), num(rs.value(u"SumAnbar")), 1e-9);
        ++checked;
    }
    EXPECT_GT(checked, 5);
}

// The key 12.101 ends in the characters of the store type 2.101. Matching the list as text instead
// of key by key would pull the sales and returns into this stock-only choice.
TEST_F(SarjamDb, ATypeTwelveDoesNotBringStoreRows)
{
    db::Recordset rs = run(sarjamQuery(choice(0, QStringLiteral(" 1.101 , 12.101"))));
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        EXPECT_EQ(num(rs.value(u"SumSale")), 0);
        EXPECT_EQ(num(rs.value(u"SumReject")), 0);
    }
}

// Store fixtures in the report session's own transaction.
class StoreFixture : public SarjamDb {
protected:
    // Everything a test inserts depends on this open transaction. Fixed ids such as 990001 can be
    // used again in the next test because the previous rows were rolled back.
    void SetUp() override { native(QStringLiteral("BEGIN")); }
    // GoogleTest runs TearDown after a failed assertion or an exception in the test body as well,
    // so the session is not left inside the transaction.
    void TearDown() override { native(QStringLiteral("ROLLBACK")); }

    // Runs the whole query again on each call. Tests take the figure before and after their
    // inserts and compare the difference, which keeps the sample's own sales and returns of the
    // product out of the result.
    double column(const SarjamChoice& c, const QString& code, const QString& col)
    {
        return sums(run(sarjamQuery(c)), QStringLiteral("KalaCode"), col).value(code);
    }
    // A product with a stock unit of the given ratio, its padded code and the stock unit.
    struct Product {
        // Kept as text because the values are put straight into the SQL of the fixtures.
        QString id, code, unit;
    };
    Product product(int ratio)
    {
        // ORDER BY with LIMIT 1 picks the same product on each run. The code comes from the
        // barcode of the stock unit, padded to 16, because the store rows are matched by barcode
        // and not by aKala's code.
        db::Recordset rs = native(QStringLiteral(
            "SELECT p.productid::text AS id, lpad(btrim(u.barcode), 16, '0') AS code, u.punitid::text AS unit"
            " FROM pos.product p JOIN pos.productunit u ON u.productid = p.productid AND u.unitid = p.stockunitid"
            " WHERE u.ratio = %1 ORDER BY p.productid LIMIT 1").arg(ratio));
        // Stops here because an empty id or unit would only surface later as a broken INSERT.
        // GoogleTest reports the exception as a failure of the test.
        if (rs.isEOF())
            throw std::runtime_error("no product of that ratio");
        return {com::toText(rs.value(u"id")), com::toText(rs.value(u"code")), com::toText(rs.value(u"unit"))};
    }
};

// Expected increase: (10 - 2) / 4 = 2. If the invoice with status 2 were counted too, its 40 / 4
// would raise the difference to 12.
TEST_F(StoreFixture, SaleLessTheFreeQuantityOverTheStockRatio)
{
    const Product p = product(4);
    const SarjamChoice c = choice(0, QStringLiteral(" 2.101"));
    const double before = column(c, p.code, QStringLiteral("SumSale"));
    // Both inserts of lines use %1 and %2; arg replaces each occurrence, so the two invoices sell
    // the same product in the same unit. The last two values of a line are the sold and the free
    // quantity.
    native(QStringLiteral("INSERT INTO pos.invoiceh VALUES (990001, 3, '030501', 1);"
                          "INSERT INTO pos.invoiced VALUES (9900011, 990001, %1, %2, 10, 2);"
                          // Status 2 does not count yet.
                          "INSERT INTO pos.invoiceh VALUES (990002, 2, '030501', 1);"
                          "INSERT INTO pos.invoiced VALUES (9900021, 990002, %1, %2, 40, 0)")
               .arg(p.id, p.unit));
    EXPECT_NEAR(column(c, p.code, QStringLiteral("SumSale")) - before, 2.0, 1e-9) << "10 sold, 2 free, ratio 4";
}

// One return document holds a usable line of 3 and an unusable line of 5. The usable and the
// unusable block must each pick lines and not whole documents; if both took the full document, the
// difference would be 16 and not 8.
TEST_F(StoreFixture, AMixedReturnCountsOnce)
{
    const Product p = product(1);
    const SarjamChoice c = choice(0, QStringLiteral(" 2.101 , 3.101"));
    const double before = column(c, p.code, QStringLiteral("SumReject"));
    native(QStringLiteral("INSERT INTO pos.rejecth VALUES (990001, 3, '030501', 1);"
                          "INSERT INTO pos.rejectd VALUES (9900011, 990001, %1, %2, 3, 1);"
                          "INSERT INTO pos.rejectd VALUES (9900012, 990001, %1, %2, 5, 0)")
               .arg(p.id, p.unit));
    EXPECT_NEAR(column(c, p.code, QStringLiteral("SumReject")) - before, 8.0, 1e-9) << "3 usable and 5 unusable, each once";
    // Only the usable block: the usable line alone.
    const SarjamChoice usable = choice(0, QStringLiteral(" 2.101"));
    // Taken while both lines exist. Deleting the usable line must then lower the figure by exactly
    // 3, which shows that the unusable 5 was not part of it.
    const double u = column(usable, p.code, QStringLiteral("SumReject"));
    native(QStringLiteral("DELETE FROM pos.rejectd WHERE rejectid = 990001 AND usable = 1"));
    EXPECT_NEAR(u - column(usable, p.code, QStringLiteral("SumReject")), 3.0, 1e-9);
}

// The lower and upper bound are the same code, so one item may remain. The inserted unusable
// return makes sure that there is at least one row to look at.
TEST_F(StoreFixture, TheItemRangeKeepsStoreRowsOfItsItems)
{
    const Product p = product(1);
    SarjamChoice c = choice(0, QStringLiteral(" 2.101 , 3.101"));
    native(QStringLiteral("INSERT INTO pos.rejecth VALUES (990001, 3, '030501', 1);"
                          "INSERT INTO pos.rejectd VALUES (9900012, 990001, %1, %2, 5, 0)")
               .arg(p.id, p.unit));
    c.fromItem = p.code;
    c.toItem = p.code;
    db::Recordset rs = run(sarjamQuery(c));
    ASSERT_GT(rs.RecordCount(), 0);
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        EXPECT_EQ(com::toText(rs.value(u"KalaCode")), p.code) << "no item outside the range, unusable returns included";
    // At least 5 and not exactly 5, because the sample may hold returns of this product already.
    EXPECT_GE(column(c, p.code, QStringLiteral("SumReject")), 5.0);
}

// Type 1 has one row per warehouse, warehouse type and item, so the expected values are keyed by
// all three. Its sumfinal must equal the opening balance plus the period's net movement.
TEST_F(SarjamDb, ByWarehouseEqualsTheRowsOfEachWarehouse)
{
    const QString types = QStringLiteral("1.101, 2.101, 3.101, 5.101");
    db::Recordset rs = run(sarjamQuery(choice(1)));
    ASSERT_GT(rs.RecordCount(), 5);
    // The key reads like "1.101/2.101/0000000000010001". The loop below builds the same string
    // from the result columns, so order, separators and padding must stay identical on both sides.
    const QString key = QStringLiteral("s.anbarid::text || '/' || s.noeanbarid::text || '/' || lpad(btrim(k.kalacode), 16, '0')");
    auto before = sums(native(QStringLiteral("SELECT %1 AS c, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)) AS v ").arg(key)
                              + rowsWhere(QStringLiteral("030101"), kFrom, true, types) + QStringLiteral(" GROUP BY 1")),
                       QStringLiteral("c"), QStringLiteral("v"));
    // Receipts and issues are netted in one sum, since only the closing balance is compared: 7 in
    // and 2 out give 5.
    auto move = sums(native(QStringLiteral("SELECT %1 AS c, sum(coalesce(r.meghdarevaredeh,0) - coalesce(r.meghdaresadereh,0)) AS v ").arg(key)
                            + rowsWhere(kFrom, kTo, false, types) + QStringLiteral(" GROUP BY 1")),
                     QStringLiteral("c"), QStringLiteral("v"));
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        const QString k = com::toText(rs.value(u"AnbarID")) + QLatin1Char('/') + com::toText(rs.value(u"NoeAnbarID")) + QLatin1Char('/')
                          + com::toText(rs.value(u"Kalacode"));
        EXPECT_NEAR(num(rs.value(u"sumfinal")), before.value(k) + move.value(k), 1e-6) << k.toStdString();
    }
}

// Grand totals are compared and not rows per party, because rowsWhere joins no party table.
TEST_F(SarjamDb, PartySummaryLeavesTransfersOut)
{
    db::Recordset rs = run(sarjamQuery(choice(4)));
    ASSERT_GT(rs.RecordCount(), 0);
    double in = 0, out = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        in += num(rs.value(u"sumvarede"));
        out += num(rs.value(u"sumsadere"));
    }
    // The same transaction numbers that the text of type 4 excludes, added to the conditions
    // shared by the other tests.
    const QString where = rowsWhere(kFrom, kTo, false, QStringLiteral("1.101, 2.101, 3.101, 5.101"))
                          + QStringLiteral(" AND s.tarakoneshid NOT IN (80, 255, 5, 105, 14, 114)");
    db::Recordset n = native(QStringLiteral("SELECT sum(coalesce(r.meghdarevaredeh,0)) AS i, sum(coalesce(r.meghdaresadereh,0)) AS o") + where);
    EXPECT_NEAR(in, num(n.value(u"i")), 1e-6);
    EXPECT_NEAR(out, num(n.value(u"o")), 1e-6);
    // Without rows of transactions 5 and 105 in the period, the equalities above would hold even
    // for a query that kept the transfers.
    db::Recordset transfers = native(QStringLiteral("SELECT count(*) AS n") + rowsWhere(kFrom, kTo, false, QStringLiteral("1.101, 2.101, 3.101, 5.101"))
                                     + QStringLiteral(" AND s.tarakoneshid IN (5, 105)"));
    EXPECT_GT(num(transfers.value(u"n")), 0) << "the period has transfers to leave out";
}

// Type 3 has no opening balance, so its lines must add up to the period's receipts less issues
// alone.
TEST_F(SarjamDb, LineSummaryEqualsThePeriodsNetQuantity)
{
    db::Recordset rs = Host::instance().reportConnection().execute(sarjamExcelStatement(choice(3)));
    double net = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext())
        net += num(rs.value(u"موجودي"));
    db::Recordset n = native(QStringLiteral("SELECT sum(coalesce(r.meghdarevaredeh,0)) - sum(coalesce(r.meghdaresadereh,0)) AS v")
                             + rowsWhere(kFrom, kTo, false, QStringLiteral("1.101, 2.101, 3.101, 5.101")));
    EXPECT_NEAR(net, num(n.value(u"v")), 1e-6);
}

TEST_F(SarjamDb, TheLineSummaryProcedureRunsOnlyOneInsertIntoItsTable)
{
    // Four texts to be refused: no insert at all, an insert into another table, the right insert
    // followed by a second statement, and a bare delete.
    for (const char* text : {"select 1", "insert into #Other select 1", "insert into #Sarjam select 1,2,3,4,5; delete from aKala",
                             "delete from aKala"}) {
        SCOPED_TRACE(text);
        // The text travels inside a quoted SQL literal, so a quote in it must be doubled. None of
        // the four has one now; the replacement keeps the list open to texts that do.
        const QString statement = lineSummaryStatement(QString::fromUtf8(text).replace(QLatin1Char('\''), QStringLiteral("''")),
                                                       QStringLiteral("موجودي"));
        EXPECT_ANY_THROW(run(statement));
    }
    // The accepted form. The doubled quotes become single ones inside the procedure, and the fifth
    // value, 2.5, comes back under the column name given as the second argument.
    db::Recordset ok = run(lineSummaryStatement(QStringLiteral("insert into #Sarjam select ''1'',''a'',''b'',1,2.5"), QStringLiteral("موجودي")));
    ASSERT_EQ(ok.RecordCount(), 1);
    EXPECT_EQ(num(ok.value(u"موجودي")), 2.5);
    // The refused deletes must not have run in part: the item table still has its rows.
    EXPECT_GT(num(native(QStringLiteral("SELECT count(*) AS n FROM dbo.akala")).value(u"n")), 0);
}

} // namespace

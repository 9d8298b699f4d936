// The ledger queries as the dialogs build them: the fixed text, the filter pieces of each
// dialog state, numbers read from the combos, empty key lists.

#include "ledger/kardex_query.h"

#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::ledger;

namespace {

// Checks the SQL text that the ledger builders return, by its start, its end and the pieces it
// must or must not contain, without running it. base() supplies a filter with three warehouses,
// one type and a date range, and leaves the status at its default. The KardexNewSql and
// KardexRialiSql tests use it as it stands or change a few fields first, while NumberText and
// ItemComboSql are called with plain texts.
KardexFilter base()
{
    KardexFilter f;
    f.warehouseKeys = QStringLiteral(" 1.101 , 2.101 , 3.101");
    f.warehouseTypeKeys = QStringLiteral(" 1.101");
    f.fromDate = QStringLiteral("030101");
    f.toDate = QStringLiteral("031229");
    return f;
}

} // namespace

TEST(LedgerNumbers, BoundValuesReadAsTheirLeadingNumber)
{
    // Leading spaces and zeros are dropped and reading stops at the first character that cannot
    // continue the number, so "12'; x" gives 12. Text that does not begin with a number gives "0",
    // not an empty string, so the SQL around it stays complete.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"00123", "123"}, {"12'; x", "12"}, {"abc", "0"}, {"", "0"}, {" 45 ", "45"},
                 {"10023", "10023"}, {"1.5", "1.5"}, {"-7", "-7"}, {"12) OR (1=1", "12"}};
    for (const auto& c : cases)
        EXPECT_EQ(NumberText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(KardexNewSql, TheWholeTextOfTheDefaultState)
{
    const QString sql = KardexNewSql(base());
    EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT sel_jam.anbarsn, sel_jam.anbar, sel_jam.noeanbarsn, sel_jam.noeanbar, ")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral(
        "ORDER BY sel_jam.AnbarSN, sel_jam.NoeAnbarSN, sel_jam.KalaCode , sel_detail.MoaserDate, sel_detail.Tartib, sel_detail.shomareh ")));
    // The filter F after the summary's FROM, its leading " AND" dropped.
    EXPECT_TRUE(sql.contains(QStringLiteral(
        "dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN  WHERE  ( aAnbar.AnbarSN IN (  1.101 , 2.101 , 3.101)) "
        " AND ( aNoeAnbar.NoeAnbarSN IN ( 1.101))  GROUP BY dbo.aAnbar.AnbarSN")));
    // Temporary and final: status 1, no status condition.
    EXPECT_TRUE(sql.contains(QStringLiteral("dbo.aKala.KalaSN, '030101', 1 ), 0) AS MojoodiBefore ")));
    EXPECT_FALSE(sql.contains(QStringLiteral("Vaziyat = 4")));
    // Both dates are included by BETWEEN, and a line whose received and issued quantities are both
    // null or zero is left out.
    EXPECT_TRUE(sql.contains(QStringLiteral(
        " WHERE ( (dbo.aSanad.moaserDate between '030101' AND '031229') AND dbo.asanad.tarakoneshID <> 255 ) "
        " AND ( ISNULL(aRadifeSanad.MeghdareVaredeh,0) <> 0 OR ISNULL(aRadifeSanad.MeghdareSadereh,0) <> 0 )   AND  ( aAnbar.AnbarSN")));
}

TEST(KardexNewSql, StatusBoundsAndKeyListsAsTable)
{
    // The final-only case must change two places together: the opening function's last argument
    // goes from 1 to 4 and the movements gain the status condition, so both count the same
    // documents. Item bounds appear as numbers, 00123 as 123, and the raw text must be nowhere in
    // the query. An empty key list becomes (1 = 0), which matches no row, because an empty IN list
    // is not valid SQL.
    const struct {
        const char* what;
        std::function<void(KardexFilter&)> change;
        QStringList present, absent;
    } cases[] = {
        {"final only", [](KardexFilter& f) { f.finalOnly = true; },
         {"'030101', 4 ), 0) AS MojoodiBefore", "AND dbo.asanad.tarakoneshID <> 255 )  AND aSanad.Vaziyat = 4  AND ( ISNULL"}, {}},
        {"item 00123 from", [](KardexFilter& f) { f.fromItem = "00123"; }, {" AND (Convert(decimal,KalaCode) >= 123 )"}, {"00123"}},
        {"hostile to-item", [](KardexFilter& f) { f.toItem = "12'; drop table aKala; --"; },
         {" AND (Convert(decimal,KalaCode) <= 12)"}, {"drop table"}},
        {"equal groups", [](KardexFilter& f) { f.fromGroup = "10"; f.toGroup = "10"; },
         {" AND (CONVERT(INT,GorooheKalaCode) >= 10) AND (CONVERT(INT,GorooheKalaCode) <= 10)"}, {}},
        {"no type", [](KardexFilter& f) { f.warehouseTypeKeys.clear(); }, {" AND ( (1 = 0)) "}, {"NoeAnbarSN IN ()", "IN ( )"}},
        {"no warehouse", [](KardexFilter& f) { f.warehouseKeys.clear(); }, {"WHERE  ( (1 = 0)) "}, {"AnbarSN IN (  )"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new filter, so one change cannot leak into the next.
        KardexFilter f = base();
        c.change(f);
        const QString sql = KardexNewSql(f);
        for (const QString& p : c.present)
            EXPECT_TRUE(sql.contains(p)) << p.toStdString();
        for (const QString& p : c.absent)
            EXPECT_FALSE(sql.contains(p)) << p.toStdString();
    }
    // Without an end date the builder returns no SQL at all, not a query with an open range.
    KardexFilter empty = base();
    empty.toDate.clear();
    EXPECT_TRUE(KardexNewSql(empty).isEmpty());
}

TEST(KardexRialiSql, FinalOnlyBothOpeningsAndItemsComparedAsNumbers)
{
    // finalOnly is left unset, yet the checks below expect status 4, where KardexNewSql writes 1
    // for the same state.
    KardexFilter f = base();
    f.fromItem = QStringLiteral("10023");
    f.toItem = QStringLiteral("10050");
    const QString sql = KardexRialiSql(f);
    EXPECT_TRUE(sql.contains(QStringLiteral("'030101', 4 ), 0) AS MojoodiBefore ,ISNULL(dbo.fnc_Kala_SumBeforeRiali(")));
    EXPECT_TRUE(sql.contains(QStringLiteral(" AND aSanad.Vaziyat = 4 ")));
    EXPECT_TRUE(sql.contains(QStringLiteral(" AND (Convert(decimal,KalaCode) >= 10023 ) AND (Convert(decimal,KalaCode) <= 10050)")));
    // Quoted bounds would compare as text, where '100254' falls between '10023' and '10050'.
    EXPECT_FALSE(sql.contains(QStringLiteral("KalaCode >= '")));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("sel_detail.Tartib, sel_detail.shomareh ")));
}

TEST(ItemComboSql, OneGroupOnlyWhenBothBoundsNameIt)
{
    EXPECT_TRUE(ItemComboSql("12", "12", false).contains(QStringLiteral(" where GorooheKalacode =  12 ORDER BY Convert(decimal,KalaCode)")));
    // Two different groups leave the list whole; it is not narrowed to the range 12 to 14.
    EXPECT_FALSE(ItemComboSql("12", "14", false).contains(QStringLiteral("where")));
    EXPECT_FALSE(ItemComboSql("", "", false).contains(QStringLiteral("where")));
    // Equal bounds are not enough: "0" names no group, just like the empty text.
    EXPECT_FALSE(ItemComboSql("0", "0", false).contains(QStringLiteral("where")));
    EXPECT_EQ(ItemComboSql("", "", false),
              QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, Convert(varchar,KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala  ORDER BY Convert(decimal,KalaCode)"));
}

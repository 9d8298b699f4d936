// The stock-taking layouts (lists, results, count tags, identity cards) on the worst data
// their columns allow: warehouse, type, period, group and item names at their columns' widths,
// codes of 20 digits, quantities of 9,999,999.999 and rial values of 15 digits, a company name
// of 60 characters; every page checked as a reader sees it.

#include "core/form_services.h"
#include "stocktaking/card_layouts.h"
#include "stocktaking/count_list_layouts.h"
#include "stocktaking/count_result_layouts.h"
#include "stocktaking/count_tag_layouts.h"
#include "stocktaking/item_list_layouts.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::stocktaking;

namespace {

std::map<QString, QVariant> stocktakingColumns()
{
    return worstColumns({
        {QStringLiteral("AnbarGardaniCode"), maxCode(10)}, {QStringLiteral("ShomarehBarg"), maxCode(10)},
        {QStringLiteral("تگ"), maxCode(10)},           {QStringLiteral("VaziyatHa"), 1},
        {QStringLiteral("ريال كسري"), maxRial()},       {QStringLiteral("ريال سرك"), maxRial()},
        {QStringLiteral("leadtime"), 999},
    });
}

} // namespace

TEST(StocktakingWorstFit, EveryLayoutHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    const auto v = stocktakingColumns();
    problems << worstCaseFit<arShomAnbarGardani>(QStringLiteral("arShomAnbarGardani"), v).lines();
    problems << worstCaseFit<arShomareshHa>(QStringLiteral("arShomareshHa"), v).lines();
    problems << worstCaseFit<arShomareshHa_A4>(QStringLiteral("arShomareshHa_A4"), v).lines();
    problems << worstCaseFit<arShomareshKala>(QStringLiteral("arShomareshKala"), v).lines();
    problems << worstCaseFit<arShomareshKala_A4>(QStringLiteral("arShomareshKala_A4"), v).lines();
    problems << worstCaseFit<arShomareshKalaRiali>(QStringLiteral("arShomareshKalaRiali"), v).lines();
    problems << worstCaseFit<arListKala>(QStringLiteral("arListKala"), v).lines();
    problems << worstCaseFit<arListKala_new>(QStringLiteral("arListKala_new"), v).lines();
    problems << worstCaseFit<arListKala_2>(QStringLiteral("arListKala_2"), v).lines();
    problems << worstCaseFit<ARpt_ListKalaParam>(QStringLiteral("ARpt_ListKalaParam"), v).lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The count tags: each tag's boxes are fixed (the tags are cut from the sheet and handed to
// the counting teams), so a long name wraps inside its box in a smaller size; nothing is cut and
// nothing leaves its tag.
TEST(StocktakingWorstFit, CountTagsHoldTheLongestNamesInTheirBoxes)
{
    std::map<QString, QVariant> v = {
        {QStringLiteral("AnbarGardaniCode"), maxCode(10)},
        {QStringLiteral("نوع سند"), QString()},
    };
    for (int item = 1; item <= 4; ++item) {
        const QString n = QString::number(item);
        v[QStringLiteral("Sal") + n] = QStringLiteral("1403");
        v[QStringLiteral("KalaCode") + n] = maxCode();
        v[QStringLiteral("ShomarehBarg") + n] = maxCode(10);
        v[QStringLiteral("KalaDsc") + n] = worstName(150, item);
        v[QStringLiteral("VahedeSanjeshDsc") + n] = worstName(50, item);
    }
    auto texts = [](CountTagLayout& l) {
        // The tags' loading took the title from the company's name: the longest a title holds.
        core::shared().gReportTitle = worstName(60, 3);
        l.strNoeAnbar = worstName(100, 5);
        l.strDoreh = maxCode(10).toString();
        l.strDorehDsc = worstName(100, 7);
    };
    QStringList problems;
    {
        core::ScopedOSPlatform platform(1); // the fan-fold sheet of the platform that has it
        problems << worstCaseFit<arBargShomKala>(QStringLiteral("arBargShomKala"), v, {},
                                                 std::function<void(arBargShomKala&)>(texts), 3)
                        .lines();
    }
    problems << worstCaseFit<arBargShomKala_A4>(QStringLiteral("arBargShomKala_A4"), v, {},
                                                std::function<void(arBargShomKala_A4&)>(texts), 3)
                    .lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The identity cards, grouped by item and one card to a row.
TEST(StocktakingWorstFit, IdentityCardsHoldTheLongestNamesAndLargestFigures)
{
    const std::map<QString, QVariant> v = {
        {QStringLiteral("kalaCode"), maxCode()},
        {QStringLiteral("ShomarehKart"), maxCode()},
        {QStringLiteral("BatchNum"), maxCode()},
        {QStringLiteral("ShExpireDate"), QStringLiteral("1403/12/29")},
        {QStringLiteral("MExpireDate"), QStringLiteral("20250319")},
        {QStringLiteral("Dsc"), worstName(150)},
        {QStringLiteral("MeghdareVaredeh"), maxQuantity()},
        {QStringLiteral("MeghdareSadereh"), QVariant(-9999999.999)},
    };
    QStringList problems;
    problems << worstCaseFit<RptKartShenasaeeKala>(QStringLiteral("RptKartShenasaeeKala"), v, {},
                                                   std::function<void(RptKartShenasaeeKala&)>([](RptKartShenasaeeKala& l) {
                                                       l.remainingWanted = [] { return true; };
                                                   }),
                                                   60)
                    .lines();
    problems << worstCaseFit<Rpt_KartShenasaee>(QStringLiteral("Rpt_KartShenasaee"), v, {}, {}, 6).lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The stock-taking layouts on the worst data their columns allow: warehouse, type, period,
// group and item names at their columns' widths, codes of 20 digits, quantities of
// 9,999,999.999 and rial values of 15 digits, a company name of 60 characters; every page
// checked as a reader sees it.

#include "stocktaking/count_list_layouts.h"
#include "stocktaking/count_result_layouts.h"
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

// The stock summary layouts on the worst data their columns allow: names at their columns'
// widths, item codes of 20 digits, quantities of 9,999,999.999 and rial values of 15 digits,
// a company name of 60 characters; every page checked as a reader sees it.

#include "summary/riali_layouts.h"
#include "summary/sarjam_layouts.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

const std::map<QString, QVariant> kQuantityColumns =
    worstColumns({{QStringLiteral("GorooheKalaCode"), maxCode(10)}, {QStringLiteral("vahed"), QVariant(worstName(50))}});

std::map<QString, QVariant> rialColumns()
{
    std::map<QString, QVariant> v = kQuantityColumns;
    for (const char* c : {"sumfinalRiali", "GheymateVaredeh", "GheymateSadereh", "Bed", "Bes"})
        v[QString::fromLatin1(c)] = maxRial();
    v[QStringLiteral("ACC_DET_CODE")] = maxCode(10);
    return v;
}

TEST(SummaryWorstFit, EveryLayoutHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    auto check = [&](const FitReport& r) { problems << r.lines(); };
    check(worstCaseFit<arMojoodiNew_Store>(QStringLiteral("arMojoodiNew_Store"), kQuantityColumns));
    check(worstCaseFit<arMojoodiNew_TS>(QStringLiteral("arMojoodiNew_TS"), kQuantityColumns));
    check(worstCaseFit<arSarjam>(QStringLiteral("arSarjam"), kQuantityColumns));
    check(worstCaseFit<arSarjamTara>(QStringLiteral("arSarjamTara"), kQuantityColumns));
    check(worstCaseFit<arMojoodiNewRiali>(QStringLiteral("arMojoodiNewRiali"), rialColumns()));
    check(worstCaseFit<arSarjamHesRiali>(QStringLiteral("arSarjamHesRiali"), rialColumns()));
    check(worstCaseFit<arSarjamTaraRiali>(QStringLiteral("arSarjamTaraRiali"), rialColumns()));
    check(worstCaseFit<arSarjamTaraAnbarsRiali>(QStringLiteral("arSarjamTaraAnbarsRiali"), rialColumns()));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

} // namespace

// The document review layouts on the worst data their columns allow: warehouse, type,
// transaction, party, group and item names at their columns' widths, codes of 20 digits,
// document numbers of 10, quantities of 9,999,999.999 and rial values of 15 digits, every
// chosen warehouse named in the header, the report totals shown; every page checked as a
// reader sees it.

#include "review/review_layouts.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::review;

namespace {

template <class T>
void withTotals(T& l)
{
    l.sectionNamed(u"GroupsumF").visible = true;
    setPeriodCaptions(l, QStringLiteral("03/01/01"), QStringLiteral("03/12/29"));
}

} // namespace

TEST(ReviewWorstFit, EveryLayoutHoldsTheLongestNamesAndLargestFigures)
{
    // Permit numbers, dates and statuses as the review queries name them, rial values at 15
    // digits and a document's count of a kind in a day at five.
    const std::map<QString, QVariant> columns = worstColumns({
        {QStringLiteral("شماره مجوز"), maxCode(10)},  {QStringLiteral("تاريخ"), QStringLiteral("031229")},
        {QStringLiteral("Date"), QStringLiteral("1403/12/29")}, {QStringLiteral("وضعيت"), QStringLiteral("نهايي")},
        {QStringLiteral("Vaziyat"), QStringLiteral("نهايي")}, {QStringLiteral("واحد"), worstName(50)},
        {QStringLiteral("AnbarSN"), 1},               {QStringLiteral("AnbarID"), 1},
        {QStringLiteral("قيمت وارده"), maxRial()},    {QStringLiteral("قيمت صادره"), maxRial()},
        {QStringLiteral("rm"), 99999},                {QStringLiteral("rn"), 99999},
        {QStringLiteral("hm"), 99999},                {QStringLiteral("hn"), 99999},
    });
    QStringList problems;
    problems << worstCaseFit<actrep2>(QStringLiteral("actrep2"), columns, {}, withTotals<actrep2>).lines();
    problems << worstCaseFit<actrep2_Mojavez>(QStringLiteral("actrep2_Mojavez"), columns, {}, withTotals<actrep2_Mojavez>).lines();
    problems << worstCaseFit<arRialeSanad>(QStringLiteral("arRialeSanad"), columns, {}, withTotals<arRialeSanad>).lines();
    problems << worstCaseFit<arResidhaRozaneh>(QStringLiteral("arResidhaRozaneh"), columns, {}, [](arResidhaRozaneh& l) {
                    l.setHeader(QStringLiteral("031229"), QStringLiteral("031229"), worstNameList(), QStringLiteral(" اسناد موقت و نهايي"));
                }).lines();
    problems << worstCaseFit<arCountSanad>(QStringLiteral("arCountSanad"), columns, {}, [](arCountSanad& l) {
                    setPeriodCaptions(l, QStringLiteral("03/01/01"), QStringLiteral("03/12/29"));
                }).lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

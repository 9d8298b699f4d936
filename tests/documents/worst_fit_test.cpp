// The receipt and issue document on the worst data its columns allow, for each kind of
// transaction the captions depend on (receipts, issues, transfers, opening receipts and
// corrections): every header name at its column's width, a replacement document, codes of 20
// digits, quantities of 9,999,999.999 with their totals, a company name of 60 characters;
// every page checked as a reader sees it.

#include "documents/resid_layout.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;

TEST(DocumentWorstFit, EveryKindOfDocumentHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    for (int type : {1, 5, 7, 80, 81, 101, 106, 116, 180, 181}) {
        std::map<QString, QVariant> v = {
            {QStringLiteral("SanadSN"), 1},
            {QStringLiteral("sanadsn"), 1},
            {QStringLiteral("TarakoneshID"), type},
            {QStringLiteral("SanadJaygozin"), 1},
            {QStringLiteral("NoeAnbar"), QStringLiteral("محصول")},
            {QStringLiteral("KalaCode"), maxCode()},
            {QStringLiteral("Shomareh"), maxCode(10)},
            {QStringLiteral("Shomareh1"), maxCode(10)},
            {QStringLiteral("MarjaShomareh"), maxCode(10)},
            {QStringLiteral("JaygozinShomareh"), maxCode(10)},
            {QStringLiteral("MojavezNo"), maxCode(10)},
            {QStringLiteral("BarnamehCode"), maxCode(10)},
            {QStringLiteral("PrintNum"), 999},
            {QStringLiteral("MoaserDate"), QStringLiteral("031229")},
            {QStringLiteral("MarjaDate"), QStringLiteral("031229")},
            {QStringLiteral("JaygozinDate"), QStringLiteral("031229")},
            {QStringLiteral("iTime"), QStringLiteral("23:59")},
            {QStringLiteral("VahedeSanjesh"), worstName(50)},
            {QStringLiteral("Tozih"), worstName(250)},
            {QStringLiteral("VazneTaghribi"), maxQuantity()},
            {QStringLiteral("Darajeh"), 99},
        };
        // The permit number and the replacement document's number share one place by design: a
        // document carries one of them.
        const std::vector<FitException> shared = {
            {FitOverlap, QStringLiteral("lblJaygozinShomareh"), QStringLiteral("shares its place with the permit number")},
            {FitOverlap, QStringLiteral("fldJaygozinShomareh"), QStringLiteral("shares its place with the permit number")}};
        problems << worstCaseFit<documents::arResid>(QStringLiteral("arResid-%1").arg(type), v, shared, {}, 40).lines();
    }
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

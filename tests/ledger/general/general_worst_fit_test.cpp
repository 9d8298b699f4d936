// The six layouts of the general warehouse report on the worst data their columns allow: item,
// warehouse, type and party names at their columns' widths in the rows and in the headers, item
// codes of 20 digits, quantities of 9,999,999.999, a company name of 60 characters; every page
// checked as a reader sees it.

#include "ledger/ar_anbar_be_anbar.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::ledger;

namespace {

const std::map<QString, QVariant> kColumns = worstColumns({
    {QStringLiteral("SanadSN"), 1},
    {QStringLiteral("VahedeSanjesh"), worstName(50)},
    {QStringLiteral("واحد سنجش"), worstName(50)},
});

// What the dialog writes into the headers: every warehouse and type at the width of its column.
template <class T>
std::function<void(T&)> headers(std::initializer_list<const char16_t*> fields)
{
    std::vector<QString> names;
    for (const char16_t* f : fields)
        names.push_back(QString::fromUtf16(f));
    return [names](T& l) {
        for (const QString& n : names)
            l.ctl(n).setText(worstName(100, 5));
    };
}

} // namespace

TEST(GeneralWorstFit, EveryLayoutHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    problems << worstCaseFit<arMojoodi>(QStringLiteral("arMojoodi"), kColumns, {}, headers<arMojoodi>({u"txtAnbar", u"txtNoeAnbar"}))
                    .lines();
    problems << worstCaseFit<arMojoodiAVBSN>(QStringLiteral("arMojoodiAVBSN"), kColumns, {},
                                             headers<arMojoodiAVBSN>({u"txtAnbar", u"txtNoeAnbar"}))
                    .lines();
    problems << worstCaseFit<arKardex>(QStringLiteral("arKardex"), kColumns, {}, headers<arKardex>({u"txtAnbar", u"txtNoeAnbar"})).lines();
    problems << worstCaseFit<arMoghaEnteAnbTaf>(QStringLiteral("arMoghaEnteAnbTaf"), kColumns, {},
                                                headers<arMoghaEnteAnbTaf>({u"fldAnbarDsc", u"FldNoeAnbar"}))
                    .lines();
    problems << worstCaseFit<arMoghaEnteAnbKol>(QStringLiteral("arMoghaEnteAnbKol"), kColumns, {},
                                                headers<arMoghaEnteAnbKol>({u"fldAnbarDsc", u"FldNoeAnbar"}))
                    .lines();
    problems << worstCaseFit<arAnbarBeAnbar>(QStringLiteral("arAnbarBeAnbar"), kColumns, {},
                                             headers<arAnbarBeAnbar>({u"txtAnbar", u"txtNoeAnbar"}))
                    .lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

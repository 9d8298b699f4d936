// The item ledgers, the performance, valuation, rate-type, freight and turnover layouts on the
// worst data their columns allow: names at their columns' widths (in the rows and in the
// headers the dialogs fill), codes of 20 digits, quantities of 9,999,999.999 and rial values of
// 15 digits, a company name of 60 characters; every page checked as a reader sees it.

#include "ledger/amalkard_layout.h"
#include "ledger/freight_layout.h"
#include "ledger/gardesh_sarjam_layout.h"
#include "ledger/kardex_layout.h"
#include "ledger/kardex_riali_layout.h"
#include "ledger/rate_types_layout.h"
#include "ledger/sarjam_layout.h"
#include "tests/support/worst_rows.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::ledger;

namespace {

std::map<QString, QVariant> ledgerColumns()
{
    std::map<QString, QVariant> v;
    for (const char* c : {"GheymateVaredeh", "GheymateSadereh", "Gheymat", "RialMande", "MandeRiali"})
        v[QString::fromLatin1(c)] = maxRial();
    // A rate whose value at the largest quantity is a 15-digit rial amount.
    v[QStringLiteral("LastNerkh")] = QVariant(qlonglong(99999999));
    return worstColumns(v);
}

// What the dialogs write with every choice made: the header fields at their longest, the longer
// document status, the dates after their captions.
void everyChoice(engine::Report& l)
{
    fillHeaderFields(l);
    if (engine::Control* c = l.findControl(u"lblVaziyat"))
        c->setCaption(QStringLiteral(" اسناد موقت و نهايي"));
    for (const char16_t* date : {u"lblFDate", u"lblTDate"})
        if (engine::Control* c = l.findControl(date); c && c->caption.isEmpty())
            c->setCaption(QStringLiteral("03/12/29"));
}

} // namespace

TEST(LedgerWorstFit, EveryLayoutHoldsTheLongestNamesAndLargestFigures)
{
    QStringList problems;
    problems << worstCaseFit<arKardexNew>(QStringLiteral("arKardexNew"), ledgerColumns(), {}, everyChoice).lines();
    problems << worstCaseFit<arKardexRiali>(QStringLiteral("arKardexRiali"), ledgerColumns(), {}, everyChoice).lines();
    problems << worstCaseFit<AmalkardRiali>(QStringLiteral("AmalkardRiali"), ledgerColumns(), {}, everyChoice).lines();
    problems << worstCaseFit<AmalkardRiali_A4>(QStringLiteral("AmalkardRiali_A4"), ledgerColumns(), {}, everyChoice).lines();
    problems << worstCaseFit<arSarjam_Last_Nerkh>(QStringLiteral("arSarjam_Last_Nerkh"), ledgerColumns(), {}, everyChoice)
                    .lines();
    problems << worstCaseFit<arTypeOfNerkh>(QStringLiteral("arTypeOfNerkh"), ledgerColumns(), {}, everyChoice).lines();
    problems << worstCaseFit<ARpt_HazineHaml>(QStringLiteral("ARpt_HazineHaml"), ledgerColumns(), {}, everyChoice).lines();
    problems << worstCaseFit<arGardesh_SarJam>(QStringLiteral("arGardesh_SarJam"), ledgerColumns(), {}, everyChoice).lines();
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

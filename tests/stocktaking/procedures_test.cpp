// The stock-taking procedures and host queries on the sample database: every report type and
// mode returns rows, the counts differ by mode, the refusals of text that is not a key, and
// the page settings of the layouts on both platform branches.

#include "stocktaking/count_list_layouts.h"
#include "stocktaking/count_result_layouts.h"
#include "stocktaking/count_tag_layouts.h"
#include "stocktaking/item_list_layouts.h"
#include "stocktaking/stocktaking_common.h"
#include "core/form_services.h"
#include "tests/stocktaking/support.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::st;

namespace {

// The query is placed inside another select, so it must be a complete select without a closing
// semicolon.
int count(const QString& sql) { return scalar(QStringLiteral("select count(*) from (%1) x").arg(sql)).toInt(); }

} // namespace

// For each period the row count of mode ALL is the yardstick: the filtered modes may not exceed
// it, and the rial report and the host queries must return exactly as many rows. What need not
// hold in every period, such as a surplus, is added up and checked once after the loop.
TEST(StocktakingProcedures, EveryReportTypeAndModeReturnsRows)
{
    host();
    const QStringList periods = column(QStringLiteral("select AnbarGardaniSN from aAnbarGardani order by AnbarGardaniSN"));
    ASSERT_GE(periods.size(), 4);
    // Sums over all periods. A single period may add 0 to any of them, but the sample as a whole
    // must not.
    int moghayerBelowAll = 0, notZeroBelowAll = 0, firstOnly = 0, surplus = 0, shortage = 0, equal = 0;
    for (const QString& p : periods) {
        const int all = count(QStringLiteral("select * from spr_AnbarGardani('%1', 'ALL')").arg(p));
        const int moghayer = count(QStringLiteral("select * from spr_AnbarGardani('%1', 'Moghayer')").arg(p));
        const int notZero = count(QStringLiteral("select * from spr_AnbarGardani('%1', 'NotZero')").arg(p));
        EXPECT_GT(all, 0) << p.toStdString();
        EXPECT_LE(moghayer, all);
        // The period tags two items that never moved there, where its warehouse and type have
        // such items (at larger scales every item may have moved): those rows are all zero.
        const bool stillItems = scalar(QStringLiteral(
            "select count(*) from aKala k, aAnbarGardani g where g.AnbarGardaniSN = %1 and not exists ("
            "select 1 from aSanad s join aRadifeSanad r on r.SanadID = s.SanadSN where r.KalaID = k.KalaSN "
            "and s.AnbarID = g.AnbarID and s.NoeAnbarID = g.NoeAnbarID and s.MoaserDate <= g.Date "
            "and s.TarakoneshID <> 255 and s.Vaziyat in (1, 4))").arg(p)).toInt() > 0;
        // NotZero must drop rows only where the period can have items that never moved. Elsewhere
        // the two counts may be equal.
        if (stillItems) {
            EXPECT_LT(notZero, all) << "two items the period never moved: " << p.toStdString();
        }
        // The comparison adds 1 for a period where Moghayer leaves out at least one item, and 0
        // otherwise.
        moghayerBelowAll += moghayer < all;
        const QString rows = QStringLiteral("select * from spr_AnbarGardani('%1', 'ALL') r").arg(p);
        surplus += count(rows + QStringLiteral(" where r.[سرك] > 0"));
        shortage += count(rows + QStringLiteral(" where r.[كسري] > 0"));
        // The stock must differ from 0, or the items whose figures are all zero would pass as
        // counted equal.
        equal += count(rows + QStringLiteral(" where r.[سرك] = 0 and r.[كسري] = 0 and r.[موجودي] <> 0"));
        notZeroBelowAll += notZero < all;
        EXPECT_EQ(count(QStringLiteral("select * from spr_AnbarGardani_Riali('%1', 'ALL')").arg(p)), all);
        EXPECT_EQ(count(hostQuery(QStringLiteral("ShomAnbarGardani"), p)), all);
        // All three values of the count, 0 to 2, must give one row for each item of the period.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(count(hostQuery(QStringLiteral("ShomareshHa"), p, c)), all);
        // One row carries four tags, and the last row may be partly filled, so the division rounds
        // up: 9 items give (9 + 3) / 4 = 3 rows.
        EXPECT_EQ(count(QStringLiteral("select * from spr_BargShomKala('%1', 0)").arg(p)), (all + 3) / 4);
        // Here a row carries three tags: 10 items give (10 + 2) / 3 = 4 rows, and 9 items give 3.
        EXPECT_EQ(count(QStringLiteral("select * from spr_BargShomKala_A4('%1', NULL)").arg(p)), (all + 2) / 3);
        // A period counts when the rows without a second count are as many as its items, so one
        // second count entered is enough to leave it out.
        firstOnly += scalar(QStringLiteral("select count(*) from aBargShomaresh where AnbarGardaniID = %1 "
                                           "and Shomaresh2 is null").arg(p)).toInt() == all;
    }
    EXPECT_GT(moghayerBelowAll, 0);
    EXPECT_GT(notZeroBelowAll, 0);
    EXPECT_GT(firstOnly, 0) << "periods with a first count only";
    // Surplus, shortage and equal items in the sample.
    EXPECT_GT(surplus, 0);
    EXPECT_GT(shortage, 0);
    EXPECT_GT(equal, 0);

    EXPECT_GT(count(QStringLiteral("select * from spr_ListKala_2()")), 0);
    // With every filter NULL the list must hold the whole item table, neither more nor less.
    EXPECT_EQ(count(QStringLiteral("select * from spr_ListKala_New(NULL, NULL, NULL, NULL, NULL)")),
              scalar(QStringLiteral("select count(*) from aKala")).toInt());
    // The spaces around the keys are part of the test: a list written this way has to be accepted.
    EXPECT_GT(count(QStringLiteral("select * from spr_ListKala_New(NULL, NULL, NULL, NULL, ' 1.101 , 2.101')")), 0);
    // Each parameter has items below and above some percentage of it (below the largest the
    // dialog takes, 32767 %: with the opening receipts every item of the small scale has stock).
    for (const char* flags : {"1, 0, 0, 0", "0, 1, 0, 0", "0, 0, 1, 0", "0, 0, 0, 1"})
        for (const char* mode : {"Kamtar", "Bishtar"}) {
            const bool below = QString::fromLatin1(mode) == QLatin1String("Kamtar");
            // Bishtar with the third flag uses 5, Kamtar on the small sample uses 32767, and the
            // other combinations use 100. So Bishtar with "1, 0, 0, 0" asks for items above 100 %,
            // on the small sample too.
            const QString pct = !below && QString::fromLatin1(flags) == QLatin1String("0, 0, 1, 0") ? QStringLiteral("5")
                                : below && qEnvironmentVariable("ZT_PGSCALE") == QLatin1String("small") ? QStringLiteral("32767")
                                                                                                           : QStringLiteral("100");
            // Runs eight times, four flags by two modes, and each combination must find at least
            // one item. The flags text fills four arguments at once through %2.
            EXPECT_GT(count(QStringLiteral("select * from spr_ParameterSefaresh('031229', ' 1.101 , 3.101', ' 1.101 , 2.101 , 3.101 , 5.101', "
                                           "' 1 , 2 , 3 , 4 , 5', '%1', %2, %3, 0)").arg(QString::fromLatin1(mode), QString::fromLatin1(flags), pct)), 0)
                << flags << " " << mode;
        }
}

// Each statement has one argument that breaks the rules: extra text after a key, an unknown mode,
// a key that is no number, a stray bracket or semicolon in a list, or an unknown comparison word.
TEST(StocktakingProcedures, TextThatIsNotAKeyIsRefused)
{
    host();
    auto c = test::openTestDatabase();
    for (const char* sql : {"select * from spr_AnbarGardani('1.101 or 1=1', 'ALL')", "select * from spr_AnbarGardani('1.101', 'SOME')",
                            "select * from spr_BargShomKala('x', 0)", "select * from spr_ListKala_New(NULL, NULL, NULL, NULL, '1.101)')",
                            "select * from spr_ParameterSefaresh('031229', '1.101; drop', '1.101', '1', 'Kamtar', 1, 0, 0, 0, 100, 0)",
                            "select * from spr_ParameterSefaresh('031229', '1.101', '1.101', '1', 'Less', 1, 0, 0, 0, 100, 0)"})
    {
        // Stays empty when the statement runs without an error. The search below then finds
        // nothing, so an accepted argument fails the test just as an error with other wording
        // does.
        std::string what;
        try {
            c->execute(QString::fromLatin1(sql));
        } catch (const std::exception& e) {
            what = e.what();
        }
        EXPECT_NE(what.find("is not"), std::string::npos) << sql << ": " << what; // refused, not missing
    }
}

TEST(StocktakingLayouts, PageSettingsOnBothPlatformBranches)
{
    struct Case {
        const char* name;
        // Returns a new layout that the caller owns; the loop below hands it to a unique_ptr.
        std::function<engine::Report*()> make;
        int paper1, paper2;         // paper code with platform 1, with 2
        double width1, height1;     // user sheet with platform 1 (0: not set)
    };
    const Case cases[] = {
        {"arShomareshKala", [] { return new stocktaking::arShomareshKala; }, 256, 39, 20400, 15874},
        {"arShomareshKala_A4", [] { return new stocktaking::arShomareshKala_A4; }, 9, 9, 0, 15874},
        {"arShomareshKalaRiali", [] { return new stocktaking::arShomareshKalaRiali; }, 256, 39, 20400, 15874},
        {"arShomAnbarGardani", [] { return new stocktaking::arShomAnbarGardani; }, 256, 39, 20400, 15874},
        {"arShomareshHa", [] { return new stocktaking::arShomareshHa; }, 256, 39, 20400, 15874},
        {"arShomareshHa_A4", [] { return new stocktaking::arShomareshHa_A4; }, 9, 39, 0, 15874},
        {"arBargShomKala", [] { return new stocktaking::arBargShomKala; }, 256, 8, 20400, 15874},
        {"ARpt_ListKalaParam", [] { return new stocktaking::ARpt_ListKalaParam; }, 9, 39, 0, 15874},
    };
    for (const Case& c : cases) {
        for (qint16 platform : {qint16(1), qint16(2)}) {
            // Has to be in force before load(), which is where the layout chooses its page for the
            // platform. It ends with the pass, so the next one sets its own value.
            core::ScopedOSPlatform scoped(platform);
            // A new instance for each platform, so that no page setting of the first pass can show
            // up in the second.
            std::unique_ptr<engine::Report> r(c.make());
            r->load();
            const engine::PageSettings& page = r->page();
            // For example, arShomareshHa_A4 must have paper code 9 with platform 1 and 39 with
            // platform 2.
            EXPECT_EQ(page.paperSize, platform == 1 ? c.paper1 : c.paper2) << c.name << " " << platform;
            // The table has sheet sizes for platform 1 only. A width of 0 is compared as well:
            // those layouts must leave the width unset while still having a height.
            if (platform == 1) {
                EXPECT_EQ(page.paperWidth, c.width1) << c.name;
                EXPECT_EQ(page.paperHeight, c.height1) << c.name;
            }
        }
    }
}

// Every printed text of the stock-taking layouts fits its box: each layout printed on the
// sample database as its caller prints it, every text of its pages checked against its box.

#include "core/report_dialog.h"
#include "stocktaking/card_layouts.h"
#include "stocktaking/count_list_layouts.h"
#include "stocktaking/count_result_layouts.h"
#include "stocktaking/count_tag_layouts.h"
#include "stocktaking/item_list_layouts.h"
#include "stocktaking/stocktaking_common.h"
#include "core/form_services.h"
#include "tests/stocktaking/support.h"
#include "tests/support/fit_check.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::st;

namespace {

// Prints a layout from a recordset of the test database and returns what the page check finds
// of the kinds given.
template <class T>
QStringList fitOf(const QString& name, const QString& sql, const std::function<void(T&)>& fill = {}, unsigned kinds = test::kEveryFit)
{
    // The layout is the shared instance of its type. It is unloaded at the end so that a later
    // print of the same type starts from a new one; the reference must not be used after that.
    T& layout = engine::Report::shared<T>();
    // Held to the end of the function, so the connection stays open while run() goes through the
    // recordset.
    auto c = test::openTestDatabase();
    layout.dataControl().setRecordset(c->execute(sql));
    // An empty function means the caller has nothing to add. Otherwise the texts are set before
    // run(), since only what is in place by then is printed and measured.
    if (fill)
        fill(layout);
    layout.run();
    // The pages belong to the layout, so they are checked before unload(); only the list of
    // problems outlives it.
    QStringList problems = test::fitProblems(layout.pages(), layout, name, {}, kinds);
    layout.unload();
    return problems;
}

} // namespace

// Gathers the problems of all layouts and asserts once at the end, so one run names every text
// that doesn't fit, not just those of the first failing layout.
TEST(StocktakingFit, EveryLayoutPrintsWholeTexts)
{
    host();
    QStringList problems;
    const QString period = QStringLiteral("2.101");
    // Takes the base class, so one lambda serves the three count-result layouts; each must have
    // controls with these names. The period's description is read from the database for 2.101, the
    // same period the procedures are called with.
    auto header = [](engine::Report& r) {
        r.ctl(u"fldDoreh").setText(QStringLiteral("203"));
        r.ctl(u"fldAnbarGardaniDsc").setText(scalar(QStringLiteral("select Dsc from aAnbarGardani where AnbarGardaniSN = 2.101")).toString());
        r.ctl(u"fldAnbar").setText(QStringLiteral("انبار مركزي"));
        r.ctl(u"fldNoeAnbar").setText(QStringLiteral("مواد اوليه و قطعات"));
        r.ctl(u"fldDate").setText(QStringLiteral("03/12/26"));
        r.ctl(u"lblVaziyat").setCaption(QStringLiteral("پايان انبار گرداني"));
    };
    problems << fitOf<stocktaking::arShomareshKala>(QStringLiteral("arShomareshKala"),
        QStringLiteral("exec spr_AnbarGardani '2.101', 'ALL'"), header);
    problems << fitOf<stocktaking::arShomareshKala_A4>(QStringLiteral("arShomareshKala_A4"),
        QStringLiteral("exec spr_AnbarGardani '2.101', 'ALL'"), header);
    problems << fitOf<stocktaking::arShomareshKalaRiali>(QStringLiteral("arShomareshKalaRiali"),
        QStringLiteral("exec spr_AnbarGardani_Riali '2.101', 'ALL'"), header);
    problems << fitOf<stocktaking::arShomAnbarGardani>(QStringLiteral("arShomAnbarGardani"),
        hostQuery(QStringLiteral("ShomAnbarGardani"), period));
    // The two sheet layouts take the same query and the same texts, but each is a type of its own,
    // so the lambda is wrapped in a function of the matching type.
    for (int wide = 0; wide < 2; ++wide) {
        auto fill = [](engine::Report& r) {
            r.ctl(u"fldDoreh").setText(QStringLiteral("203"));
            r.ctl(u"fldDorehDsc").setText(QStringLiteral("انبار گرداني پايان سال 1403 - انبار مركزي"));
            r.ctl(u"fldAnbar").setText(QStringLiteral("انبار مركزي"));
            r.ctl(u"fldNoeAnbar").setText(QStringLiteral("مواد اوليه و قطعات"));
            // Added to the layout's own caption and not put in its place, so the longer combined
            // text is what has to fit.
            r.ctl(u"lblSubject").setCaption(r.ctl(u"lblSubject").caption + QStringLiteral("  نهايي"));
            r.ctl(u"lblNomber").setCaption(QStringLiteral("شمارش نهايي"));
        };
        if (wide)
            problems << fitOf<stocktaking::arShomareshHa>(QStringLiteral("arShomareshHa"),
                hostQuery(QStringLiteral("ShomareshHa"), period, 2), std::function<void(stocktaking::arShomareshHa&)>(fill));
        else
            problems << fitOf<stocktaking::arShomareshHa_A4>(QStringLiteral("arShomareshHa_A4"),
                hostQuery(QStringLiteral("ShomareshHa"), period, 2), std::function<void(stocktaking::arShomareshHa_A4&)>(fill));
    }
    {
    // The platform setting holds for this block only, so it covers the arBargShomKala print and is
    // undone before the A4 layout runs.
    core::ScopedOSPlatform platform(1);
    problems << fitOf<stocktaking::arBargShomKala>(QStringLiteral("arBargShomKala"),
        QStringLiteral("exec spr_BargShomKala '5.101', 0"), std::function<void(stocktaking::arBargShomKala&)>([](stocktaking::arBargShomKala& r) {
            // This layout takes its heading texts through its own fields, not through controls set
            // from outside, so they are filled here before the run.
            r.strDoreh = QStringLiteral("105");
            r.strDorehDsc = QStringLiteral("انبار گرداني پايان سال 1402 - انبار محصول");
            r.strNoeAnbar = QStringLiteral("مواد اوليه و قطعات");
        }));
    }
    problems << fitOf<stocktaking::arBargShomKala_A4>(QStringLiteral("arBargShomKala_A4"),
        QStringLiteral("exec spr_BargShomKala_A4 '5.101', 0"));
    problems << fitOf<stocktaking::arListKala_2>(QStringLiteral("arListKala_2"), QStringLiteral("exec spr_ListKala_2"));
    problems << fitOf<stocktaking::arListKala_new>(QStringLiteral("arListKala_new"),
        QStringLiteral("exec spr_ListKala_New NULL, NULL, NULL, NULL, NULL"));
    problems << fitOf<stocktaking::ARpt_ListKalaParam>(QStringLiteral("ARpt_ListKalaParam"),
        QStringLiteral("exec spr_ParameterSefaresh '031229', ' 1.101 , 3.101', ' 1.101 , 2.101', ' 1 , 2 , 3 , 4 , 5', 'Kamtar', 0, 0, 1, 0, 100, 0"));
    problems << fitOf<stocktaking::arListKala>(QStringLiteral("arListKala"), QStringLiteral(
        "SELECT p.Matlob, p.SefareshOpt, p.MojoodiMin, p.MojoodiMax, p.Etminan, p.SefareshPoint, p.LeadTime, k.KalaCode, "
        "k.Dsc AS KalaDsc, v.Dsc AS VahedDsc FROM aSefareshParam p JOIN aKala k ON k.KalaSN = p.KalaID "
        "JOIN aVahedeSanjesh v ON v.VahedeSanjeshSN = k.VahedeSanjeshID ORDER BY p.SefareshParamSN"));
    // One query feeds both card layouts, so they are measured on the same cards. Rows without a
    // received quantity are left out, and the remainder's two operands, received and issued, come
    // in the same row.
    const QString cards = QStringLiteral(
        "SELECT c.MeghdareVaredeh, dbo.GetsumSadereh(c.KarteShenasaeeSN1) AS MeghdareSadereh, c.ShomarehKart, "
        "dbo.FormatDate(c.ShExpireDate) AS ShExpireDate, c.MExpireDate, c.BatchNum, k.Dsc, k.KalaCode "
        "FROM aKarteShenasaee1 c JOIN aKala k ON k.KalaSN = c.KalaID WHERE c.MeghdareVaredeh IS NOT NULL ORDER BY c.ShExpireDate");
    // The callback decides whether the remainder is computed; answering true puts that field on
    // the page, so its text is measured too.
    problems << fitOf<stocktaking::RptKartShenasaeeKala>(QStringLiteral("RptKartShenasaeeKala"), cards,
        std::function<void(stocktaking::RptKartShenasaeeKala&)>([](stocktaking::RptKartShenasaeeKala& r) { r.remainingWanted = [] { return true; }; }));
    problems << fitOf<stocktaking::Rpt_KartShenasaee>(QStringLiteral("Rpt_KartShenasaee"), cards);
    // An empty list is the pass; otherwise the message shows one problem per line.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

// The review layouts on rows of our own: the number texts (quantities with the Persian decimal
// separator, balances, unit prices), groups and totals, the numbering of the daily receipts
// over two runs and past 32767, the counts' groups, and the period captions of reused
// instances.

#include "core/conventions.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "review/review_layouts.h"
#include "tests/review/review_support.h"

#include <QRegularExpression>

using namespace zt;
using namespace zt::test;
using namespace zt::test::review;
using zt::review::actrep2;
using zt::review::actrep2_Mojavez;
using zt::review::arCountSanad;
using zt::review::arResidhaRozaneh;
using zt::review::arRialeSanad;

namespace {

class ReviewLayouts : public ReviewTest {};

// Rows of the detailed review: warehouse key, warehouse, party, received, issued, counterpart.
db::Recordset reviewRows(const QString& values)
{
    // The caller supplies only the seven columns that vary, in the order of the alias list:
    // warehouse key, warehouse, party, received, issued, counterpart, permit number. The other
    // columns are constants. The counterpart's type is filled only where a counterpart is given,
    // so that rows without one carry Null in both columns.
    return nativeRows(QStringLiteral(
        "select \"AnbarSN\", \"انبار\", 'نوع' as \"نوع انبار\", 'رسيد' as \"نوع سند\", 'نهائي' as \"وضعيت\", 1 as \"شماره\", "
        "'030115' as \"تاريخ\", \"شماره مجوز\", \"طرف سند\", \"انبار گيرنده/فرستنده\", "
        "case when \"انبار گيرنده/فرستنده\" is null then null else 'نوع مقصد' end as \"نوع انبار گيرنده/فرستنده\", "
        "'گروه' as \"گروه كالا\", null::int as \"Shomareh1\", '1001' as \"كد كالا\", 'كالا' as \"شرح كالا\", 'عدد' as \"واحد\", "
        "\"وارده\", \"صادره\" from (values %1) t(\"AnbarSN\", \"انبار\", \"طرف سند\", \"وارده\", \"صادره\", "
        "\"انبار گيرنده/فرستنده\", \"شماره مجوز\")").arg(values));
}

// Gives the layout a new record set, runs it and returns the texts of its pages. Checks with
// contains on this list compare whole texts, so "3" is not found inside "34/75".
QStringList run(engine::Report& layout, const db::Recordset& rs)
{
    layout.dataControl().setRecordset(rs);
    layout.run();
    return pageTexts(layout);
}

} // namespace

TEST(ReviewNumbers, BalanceOfTheReportTotals)
{
    // A negative balance stands in parentheses without a minus sign: 10 - 12.25 = -2.25 gives
    // (2.25). Thousands are grouped, zero prints as 0, and there are at most two decimals. 2.005
    // gives 2.01, although the nearest double lies slightly below the half, so the rounding must
    // go by the decimal digits.
    const struct { double received, issued; const char* text; } cases[] = {
        {10, 4, "6"}, {4, 10, "(6)"}, {10.5, 10, "0.5"}, {10, 12.25, "(2.25)"}, {1500.5, 0, "1,500.5"},
        {7, 7, "0"}, {1234567, 0, "1,234,567"}, {0, 0.25, "(0.25)"}, {2.005, 0, "2.01"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zt::review::balanceText(c.received - c.issued), QString::fromLatin1(c.text)) << c.received << " - " << c.issued;
}

TEST(ReviewNumbers, UnitPriceFromTheRowsValues)
{
    using zt::review::unitPriceText;
    // The price is the Rial amount divided by the quantity of the side that has one: 12345 / 10 =
    // 1234.5 for a receipt, 10 / 4 = 2.5 for an issue, whether the other side is zero or Null. It
    // has at most three decimals and no grouping. With no quantity on either side there is no
    // price at all, so nothing is divided by zero. A quantity given as text counts as its number:
    // 2469 / 1234.5 = 2.
    const QVariant none = com::null();
    const struct { QVariant received, receivedRial, issued, issuedRial; const char* text; } cases[] = {
        {10, 12345, 0, none, "1234.5"},
        {3, 10, 0, none, "3.333"},
        {3, 2, 0, none, "0.667"},
        {0, 0, 4, 10, "2.5"},
        {none, none, 4, 10, "2.5"},
        {1, 12345, 0, none, "12345"},          // never the "12" of a grouped text
        {16, 1, 0, none, "0.062"},              // 0.0625: the half to the even digit
        {16, 3, 0, none, "0.188"},              // 0.1875
        {QStringLiteral("1234.5"), 2469, 0, none, "2"},
        {0, 0, 0, 0, nullptr},
        {none, none, none, none, nullptr},
    };
    for (const auto& c : cases) {
        const std::optional<QString> price = unitPriceText(c.received, c.receivedRial, c.issued, c.issuedRial);
        // A null text in the table marks a row that must give no price. For the others, value_or
        // turns a missing price into a readable mismatch, since an empty optional must not be
        // dereferenced.
        if (c.text)
            EXPECT_EQ(price.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.text)) << c.text;
        else
            EXPECT_FALSE(price.has_value());
    }
}

TEST_F(ReviewLayouts, QuantitiesPrintWithThePersianSeparatorAndGroupTotals)
{
    actrep2& layout = engine::Report::shared<actrep2>();
    // Turns on the section with the totals of the whole report; the group totals do not depend on
    // it.
    layout.sectionNamed(u"GroupsumF").visible = true;
    // The first warehouse receives 1234.5 + 0.25 = 1234.75, printed 1,234/75. The second issues
    // 1200, so the balance of the report is 1234.75 - 1200 = 34.75, printed 34/75.
    const QStringList texts = run(layout, reviewRows(QStringLiteral(
        "(1.101, 'انبار الف', 'طرف يك', 1234.5, 0, null, null), (1.101, 'انبار الف', null, 0.25, 0, 'انبار ب', null), "
        "(2.101, 'انبار ب', 'طرف دو', 0, 1200, null, null)")));
    for (const char* t : {"1,234/5", "0/25", "1,200", "1,234/75"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The captions of the report totals begin with the same word, so the count of 2 holds only
    // because whole texts are compared.
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 2) << "one total line per warehouse";
    for (const char* t : {"مجموع كل وارده", "مجموع كل صادره", "موجودي كل ", "34/75"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // The counterpart warehouse stands in the party's column of its row; other rows show the party.
    EXPECT_TRUE(texts.contains(QStringLiteral("انبار ب")) && texts.contains(QStringLiteral("نوع مقصد")));
    EXPECT_TRUE(texts.contains(QStringLiteral("طرف يك")));
    EXPECT_EQ(layout.caption, QStringLiteral("گزارش مرور اسناد انبار"));
    EXPECT_EQ(layout.page().paperSize, 39);
    saveScreenshot(layout.pages(), 0, QStringLiteral("actrep2-synthetic.png"));
}

TEST_F(ReviewLayouts, BalanceInParenthesesAndTotalsOnlyOnRequest)
{
    actrep2& layout = engine::Report::shared<actrep2>();
    layout.sectionNamed(u"GroupsumF").visible = true;
    QStringList texts = run(layout, reviewRows(QStringLiteral("(1.101, 'الف', null, 10, 12.25, null, null)")));
    // 10 - 12.25 = -2.25: the parentheses of a negative balance together with the slash in place
    // of the point.
    EXPECT_TRUE(texts.contains(QStringLiteral("(2/25)")));
    // The same instance runs again with only this flag changed. The totals of the report
    // disappear, while the total line of the warehouse stays.
    layout.sectionNamed(u"GroupsumF").visible = false;
    texts = run(layout, reviewRows(QStringLiteral("(1.101, 'الف', null, 10, 10, null, null)")));
    EXPECT_FALSE(texts.contains(QStringLiteral("مجموع كل وارده")));
    EXPECT_TRUE(texts.contains(QStringLiteral("مجموع")));
}

TEST_F(ReviewLayouts, GroupingFollowsTheFlagAtEveryRunOfOneInstance)
{
    // Rows ordered by party (as the Order procedures return them) across two warehouses.
    const QString rows = QStringLiteral("(1.101, 'الف', 'طرف يك', 1, 0, null, null), (2.101, 'ب', 'طرف يك', 2, 0, null, null), "
                                        "(1.101, 'الف', 'طرف دو', 4, 0, null, null)");
    actrep2& layout = engine::Report::shared<actrep2>();
    // By warehouse the keys come as 1.101, 2.101, 1.101. A group ends wherever the key changes
    // from one row to the next, so the returning key opens a third group; rows are not gathered or
    // sorted by the layout.
    core::shared().blnGroupByTarafeSanad = false;
    EXPECT_EQ(countOf(run(layout, reviewRows(rows)), QStringLiteral("مجموع")), 3) << "by warehouse: three runs of keys";
    // Changed between two runs of one instance: the flag has to be read at each run. If it were
    // read once when the layout is made, this run would still give three groups.
    core::shared().blnGroupByTarafeSanad = true;
    const QStringList texts = run(layout, reviewRows(rows));
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 2) << "the same instance now groups by party";
    // The first party's two rows add up across the warehouses, 1 + 2 = 3, and the second party has
    // its single 4.
    EXPECT_TRUE(texts.contains(QStringLiteral("3")) && texts.contains(QStringLiteral("4"))) << "party totals 3 and 4";
}

TEST_F(ReviewLayouts, PermitColumnOnlyInTheMojavezLayout)
{
    // Both layouts get this same row with a permit number, so any difference in the printed texts
    // comes from the layout and not from the data.
    const QString rows = QStringLiteral("(1.101, 'الف', null, 0, 5, null, '8012')");
    actrep2_Mojavez& withPermit = engine::Report::shared<actrep2_Mojavez>();
    QStringList texts = run(withPermit, reviewRows(rows));
    EXPECT_TRUE(texts.contains(QStringLiteral("8012")));
    EXPECT_TRUE(texts.contains(QStringLiteral("شماره مجوز ")));
    actrep2& plain = engine::Report::shared<actrep2>();
    texts = run(plain, reviewRows(rows));
    EXPECT_FALSE(texts.contains(QStringLiteral("8012")));
    EXPECT_FALSE(texts.contains(QStringLiteral("شماره مجوز ")));
    // The additional column makes the layout wider than the plain one.
    EXPECT_GT(withPermit.printWidth, plain.printWidth);
}

TEST_F(ReviewLayouts, PeriodCaptionsAreTheDesignsFollowedByThisRunsDates)
{
    actrep2& layout = engine::Report::shared<actrep2>();
    zt::review::setPeriodCaptions(layout, QStringLiteral("03/01/01"), QStringLiteral("03/06/31"));
    // The second call must start again from the caption of the design. If it added to the caption
    // left by the first, the dates of both periods would stand in the label.
    zt::review::setPeriodCaptions(layout, QStringLiteral("04/01/01"), QStringLiteral("04/02/02"));
    EXPECT_EQ(layout.ctl(u"lblFDate").caption, QStringLiteral("از تاريخ  :   04/01/01"));
    EXPECT_EQ(layout.ctl(u"lblTDate").caption, QStringLiteral("لغايت  :  04/02/02"));
}

TEST_F(ReviewLayouts, RialReviewUnitPricesAndPointKept)
{
    arRialeSanad& layout = engine::Report::shared<arRialeSanad>();
    layout.sectionNamed(u"GroupsumF").visible = true;
    // The prices are 12345 / 10 = 1234.5, 1500000 / 1234.5 = 1215.067 and, on the issued side, 10
    // / 4 = 2.5; the last row has no quantity and so no price. The totals are 10 + 1234.5 = 1244.5
    // received, 4 issued, a balance of 1240.5, and 12345 + 1500000 = 1,512,345 Rial. The casts in
    // the first row make the value columns numeric for the rows after it.
    const QStringList texts = run(layout, nativeRows(QStringLiteral(
        "select 'الف' as \"انبار\", 'نوع' as \"نوع انبار\", 'رسيد' as \"نوع سند\", 1 as \"شماره\", '030115' as \"تاريخ\", "
        "'نهائي' as \"وضعيت\", 'گروه' as \"گروه كالا\", '1001' as \"كد كالا\", 'كالا' as \"شرح كالا\", 'عدد' as \"واحد\", "
        "v as \"وارده\", s as \"صادره\", null as \"طرف سند\", ea as \"انبار گيرنده/فرستنده\", et as \"نوع انبار گيرنده/فرستنده\", "
        "vr as \"قيمت وارده\", sr as \"قيمت صادره\" from (values (10::numeric, 0::numeric, 12345::numeric, 0::numeric, null, null), "
        "(1234.5, 0, 1500000, 0, 'انبار ب', 'نوع ب'), (0, 4, 0, 10, null, null), (0, 0, 0, 0, null, null)) t(v, s, vr, sr, ea, et)")));
    // 1234.5 and 1,234.5 are two different texts: the first is a unit price, printed without
    // grouping, the second a quantity, printed with it.
    for (const char* t : {"1234.5", "1215.067", "2.5", "1,234.5", "1,500,000", "1,512,345", "نوع ب", "1,244.5", "1,240.5"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texts.contains(QStringLiteral("1,234/5"))) << "the point stays a point in this layout";
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 1) << "one group over all rows";
    EXPECT_EQ(layout.page().paperSize, 256);
    EXPECT_EQ(layout.page().paperWidth, 20400);
    EXPECT_EQ(layout.page().paperHeight, 15874);
}

TEST_F(ReviewLayouts, DailyReceiptsNumberFromOneAtEveryRunAcrossPages)
{
    arResidhaRozaneh& layout = engine::Report::shared<arResidhaRozaneh>();
    // The number of rows is left open as %1, so the same query serves for 90, 40000 and 3 rows.
    const QString rows = QStringLiteral(
        "select '030115' as \"Date\", n as \"Shomareh\", 'نهائي' as \"Vaziyat\", '1001' as \"KalaCode\", 'كالا' as \"aKalaDsc\", "
        "null as \"aTarafeSanadDsc\", 1234.5 as \"MeghdareVaredeh\", 10 as \"Mojoodi\" from generate_series(1, %1) n");
    // Two runs of one instance: a counter carried over from the first pass would end the second at
    // 180 and print 91 on its first row.
    for (int pass = 0; pass < 2; ++pass) {
        const QStringList texts = run(layout, nativeRows(rows.arg(90)));
        // Ninety rows need at least two pages, so the numbering is also seen to go on over a page
        // break.
        EXPECT_GE(layout.pages().pages.size(), 2u);
        EXPECT_EQ(layout.rowCounter(), 90) << "pass " << pass;
        EXPECT_TRUE(texts.contains(QStringLiteral("90")) && texts.contains(QStringLiteral("1")));
        EXPECT_FALSE(texts.contains(QStringLiteral("91"))) << "a second run starts again at 1";
        EXPECT_TRUE(texts.contains(QStringLiteral("03/01/15")));
        EXPECT_TRUE(texts.contains(QStringLiteral("1,234.5")));
    }
    // Past the 16-bit range the numbers go on: every row prints, none wrapped.
    const QStringList many = run(layout, nativeRows(rows.arg(40000)));
    EXPECT_EQ(layout.rowCounter(), 40000);
    EXPECT_TRUE(many.contains(QStringLiteral("32768")) && many.contains(QStringLiteral("40000")));
    // A 16-bit signed counter that wrapped would step from 32767 to -32768, so this text must not
    // appear.
    EXPECT_FALSE(many.contains(QStringLiteral("-32768")));
    // The next run starts again at 1.
    run(layout, nativeRows(rows.arg(3)));
    EXPECT_EQ(layout.rowCounter(), 3);
}

TEST_F(ReviewLayouts, CountsGroupPerWarehouseWithTotals)
{
    arCountSanad& layout = engine::Report::shared<arCountSanad>();
    // The first two rows share the key 1.101 but differ in date and transaction, and still form
    // one group: only the warehouse key decides. The third row, keyed 12345678.101, forms the
    // second. The names of warehouse and transaction are built from their keys, so a printed name
    // shows which row it came from.
    const QStringList texts = run(layout, nativeRows(QStringLiteral(
        "select a as \"AnbarID\", 1.101 as \"NoeAnbarID\", d as \"MoaserDate\", t as \"TarakoneshID\", 'نوع ' || t as tara, "
        "'انبار ' || a as anbarname, 'نوع' as anbartype, rm, rn, hm, hn from (values "
        "(1.101, '030115', 1, 2, 3, 0, 0), (1.101, '030116', 101, 0, 0, 5, 7), (12345678.101, '030115', 1, 1, 0, 0, 0)) "
        "v(a, d, t, rm, rn, hm, hn)")));
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 2) << "a warehouse keyed beyond seven digits keeps a group of its own";
    for (const char* t : {"03/01/15", "03/01/16", "2", "3", "5", "7", "انبار 12345678.101"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
    // Checked first because front() on an empty container is undefined.
    ASSERT_FALSE(layout.pages().contents.empty());
    EXPECT_EQ(layout.pages().contents.front().text, QStringLiteral("تاريخ :"));
    // The user's name comes from the shared state, not from the rows.
    EXPECT_TRUE(texts.contains(core::shared().gReportUserName));
}

TEST_F(ReviewLayouts, TheWindows9xPrinterSettingOnlyOnThatPlatform)
{
    for (int platform : {1, 2}) {
        // Closing comes before the platform is set and the layouts are fetched, so that neither
        // pass works on instances left over from the one before.
        closeEverything();
        // Holds for one pass of the loop: the object goes out of scope at its end, before the next
        // platform is set.
        core::ScopedOSPlatform os(platform);
        actrep2& review = engine::Report::shared<actrep2>();
        arCountSanad& counts = engine::Report::shared<arCountSanad>();
        // Comparing the two conditions covers both directions: the option has to be there on
        // platform 1 and absent on platform 2.
        EXPECT_EQ(review.page().options.contains(QStringLiteral("Win9xPrinterSetting")), platform == 1) << platform;
        EXPECT_EQ(counts.page().options.contains(QStringLiteral("Win9xPrinterSetting")), platform == 1) << platform;
        EXPECT_EQ(review.page().paperSize, 39) << "the paper whatever the platform";
        EXPECT_EQ(counts.sectionNamed(u"GroupAnbarH").groupColumn, QStringLiteral("AnbarID"));
    }
}

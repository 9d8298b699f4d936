// The five report names of the stock-taking family through CReportMan, bound late, on the
// sample database: the start list, the count lists, the count tags and the item list by type
// and group; the rendered pages read back; reuse of an open preview.

#include "stocktaking/count_list_layouts.h"
#include "stocktaking/count_tag_layouts.h"
#include "stocktaking/item_list_layouts.h"
#include "stocktaking/stocktaking_common.h"
#include "core/form_services.h"
#include "tests/stocktaking/support.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::st;
using stocktaking::arBargShomKala;
using stocktaking::arBargShomKala_A4;
using stocktaking::arListKala_2;
using stocktaking::arShomAnbarGardani;
using stocktaking::arShomareshHa;
using stocktaking::arShomareshHa_A4;

namespace {

const QString kFinal = QStringLiteral("2.101");      // status 4, every count taken
const QString kTemporary = QStringLiteral("6.101");  // status 1, first count only

// Used in failure messages, to show which texts the pages did hold.
QString joined(const QStringList& l) { return l.join(QStringLiteral(" | ")); }

// Each layout class keeps one instance that later showReport calls use again, with its captions
// and open preview. Unloading after each test makes the next one start from the design state.
// Recorded calls are not cleared here, so tests that count them call clearCalls() first.
class NamedLayouts : public ::testing::Test {
protected:
    void SetUp() override { host(); }
    void TearDown() override
    {
        unloadIfLoaded<arShomAnbarGardani>();
        unloadIfLoaded<arShomareshHa>();
        unloadIfLoaded<arShomareshHa_A4>();
        unloadIfLoaded<arBargShomKala>();
        unloadIfLoaded<arBargShomKala_A4>();
        unloadIfLoaded<arListKala_2>();
    }
};

// The count list parameters: count, (unread), code, name, warehouse, type, date, status,
// subject text, wide sheet.
QVariantList countParams(const QVariant& count, const QVariant& wide, const QString& subject = QStringLiteral("اول"),
                         const QString& status = QStringLiteral("وضعيت داده شده"))
{
    // The order here is the one the layouts read by position, so the sheet choice comes last
    // although it is the second argument. The default status is a text that no period produces by
    // itself, which lets a test tell whether the caller's text or the status from the rows was
    // printed.
    return {count, QVariant(), QStringLiteral("203"), QStringLiteral("دوره آزمايشي"), QStringLiteral("انبار مركزي"),
            QStringLiteral("مواد اوليه"), QStringLiteral("03/12/26"), status, subject, wide};
}

} // namespace

// ---- the start list ------------------------------------------------------------------------

TEST_F(NamedLayouts, StartListPrintsThePeriodHeaderOnEveryPageAndEveryTag)
{
    // The report is found by name and receives finished query text for the period; loaded<>() then
    // fetches the instance that the call created.
    showReport(QStringLiteral("ShomAnbarGardani"), hostQuery(QStringLiteral("ShomAnbarGardani"), kFinal));
    arShomAnbarGardani& layout = loaded<arShomAnbarGardani>();
    const engine::Document& doc = layout.pages();
    screenshot(doc, QStringLiteral("arShomAnbarGardani"));
    const QStringList all = allTexts(doc);
    const QStringList codes = column(QStringLiteral(
        "select k.KalaCode from aBargShomaresh b join aKala k on k.KalaSN = b.KalaID where b.AnbarGardaniID = 2.101 "
        "order by b.ShomarehBarg"));
    // Without any code the loop below would check nothing and still pass.
    ASSERT_FALSE(codes.isEmpty());
    for (const QString& c : codes)
        EXPECT_TRUE(all.contains(c)) << c.toStdString();
    const QString period = scalar(QStringLiteral("select Dsc from aAnbarGardani where AnbarGardaniSN = 2.101")).toString();
    EXPECT_TRUE(all.contains(period)) << joined(all).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("03/12/26"))) << joined(all).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("پايان انبار گرداني")));
    EXPECT_TRUE(all.contains(QStringLiteral("گزارش شروع انبارگرداني")));
    EXPECT_TRUE(all.contains(test::sampleCompanyName()));
    EXPECT_TRUE(all.contains(QStringLiteral("مدير انبار")));
    // The heading text occurs once per page, so its count over the document must equal the number
    // of pages.
    EXPECT_EQ(all.count(QStringLiteral("شماره تگ")), int(doc.pages.size())) << "headings on every page";
}

// Runs one layout instance through a series of status values. A status that sets no text must
// bring the design text back instead of leaving the caption of the run before.
TEST_F(NamedLayouts, StartListStatusFromTheFirstRowOfEachRun)
{
    struct Case { const char* value; QString text; };
    // The values are pasted into the query as SQL literals, so the layout meets whole numbers, a
    // null, a string and decimals. Whatever does not round to 1 to 5 gives the design text.
    // Rounding comes first: 4.4 becomes 4, 2.5 becomes 2 and 3.5 becomes 4.
    const Case cases[] = {
        {"1", QStringLiteral("موقت")},
        {"2", QStringLiteral("در حال اجرا")},
        {"3", QStringLiteral("ابطال")},
        {"4", QStringLiteral("پايان انبار گرداني")},
        {"5", QStringLiteral("ثبت سند اصلاحيه")},
        {"NULL", arShomAnbarGardani::kDesignStatus},
        {"0", arShomAnbarGardani::kDesignStatus},
        {"6", arShomAnbarGardani::kDesignStatus},
        {"'4'", QStringLiteral("پايان انبار گرداني")},
        {"4.4", QStringLiteral("پايان انبار گرداني")},
        {"2.5", QStringLiteral("در حال اجرا")}, // halves to the even one
        {"3.5", QStringLiteral("پايان انبار گرداني")},
    };
    // One instance, its preview left open between the runs: each run decides for itself.
    for (const Case& c : cases) {
        // A single literal row under the column names of the report, so the status can take values
        // that the sample periods do not have.
        const QString sql = QStringLiteral(
            "SELECT '7' AS AnbarGardaniCode, 'دوره' AS aAnbarGardaniDsc, 'انبار' AS aAnbarDsc, 'نوع' AS aNoeAnbarDsc, "
            "'031226' AS [Date], %1 AS VaziyatHa, 1 AS ShomarehBarg, '100' AS KalaCode, 'كالا' AS aKalaDsc, "
            "'عدد' AS aVahedeSanjeshDsc").arg(QString::fromLatin1(c.value));
        showReport(QStringLiteral("ShomAnbarGardani"), sql);
        // Checks the control and then the rendered pages, since a caption set too late would be
        // right on the control and missing from the print.
        EXPECT_EQ(loaded<arShomAnbarGardani>().ctl(u"lblVaziyat").caption, c.text) << c.value;
        EXPECT_TRUE(allTexts(loaded<arShomAnbarGardani>().pages()).contains(c.text)) << c.value;
    }
    // An empty result: the design text, no rows.
    showReport(QStringLiteral("ShomAnbarGardani"), hostQuery(QStringLiteral("ShomAnbarGardani"), QStringLiteral("999.101")));
    // The run before was 3.5 and left the text of status 4, so the design text can only be here if
    // an empty result resets it too.
    EXPECT_EQ(loaded<arShomAnbarGardani>().ctl(u"lblVaziyat").caption, arShomAnbarGardani::kDesignStatus);
    EXPECT_FALSE(allTexts(loaded<arShomAnbarGardani>().pages()).contains(QStringLiteral("شماره تگ")) &&
                 allTexts(loaded<arShomAnbarGardani>().pages()).contains(QStringLiteral("كالا")));
}

// Prints a period of status 4 and then one of status 1 without closing the preview. The same
// instance must show the second period alone, headings included.
TEST_F(NamedLayouts, StartListReprintedOnItsOpenPreviewShowsTheSecondPeriod)
{
    showReport(QStringLiteral("ShomAnbarGardani"), hostQuery(QStringLiteral("ShomAnbarGardani"), kFinal));
    arShomAnbarGardani* first = &loaded<arShomAnbarGardani>();
    // The case depends on the preview still being open, so the test stops here if there is none.
    ASSERT_NE(first->previewWindow(), nullptr);
    showReport(QStringLiteral("ShomAnbarGardani"), hostQuery(QStringLiteral("ShomAnbarGardani"), kTemporary));
    arShomAnbarGardani& second = loaded<arShomAnbarGardani>();
    EXPECT_EQ(&second, first);
    const QStringList all = allTexts(second.pages());
    EXPECT_TRUE(all.contains(QStringLiteral("موقت"))) << joined(all).toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("پايان انبار گرداني")));
    const QString period = scalar(QStringLiteral("select Dsc from aAnbarGardani where AnbarGardaniSN = 6.101")).toString();
    EXPECT_TRUE(pageTexts(second.pages(), 0).contains(period));
    // The headings stand on the first page of the second run too.
    EXPECT_TRUE(pageTexts(second.pages(), 0).contains(QStringLiteral("شماره تگ")));
}

// ---- the count lists -----------------------------------------------------------------------

TEST_F(NamedLayouts, CountListClassAndCaptionByCountAndSheet)
{
    struct Case { QVariant count; QVariant wide; bool wideLayout; QString caption; };
    // The last parameter picks the class, the first the caption: 0, 1 and 2 have their own text
    // and 3 falls back to that of the first count. The wide sheet needs a real Boolean true; the
    // integer 1 in the last case selects the A4 class.
    const Case cases[] = {
        {0, true, true, QStringLiteral("شمارش اول")},
        {1, true, true, QStringLiteral("شمارش دوم")},
        {2, true, true, QStringLiteral("شمارش نهايي")},
        {3, true, true, QStringLiteral("شمارش اول")},
        {0, false, false, QStringLiteral("شمارش اول")},
        {1, false, false, QStringLiteral("شمارش دوم")},
        {2, false, false, QStringLiteral("شمارش نهايي")},
        {3, false, false, QStringLiteral("شمارش اول")},
        {2, 1, false, QStringLiteral("شمارش نهايي")}, // 1 is not True (-1): the A4 sheet
    };
    // The order matters: a count of 3 after a 2 on the same instance must not keep "نهايي".
    for (const Case& c : cases) {
        // The query is built for counts 0 to 2, so 3 is folded to 0 there, while the parameters
        // carry the unchanged 3 that the caption has to deal with.
        showReport(QStringLiteral("ShomareshHa"), hostQuery(QStringLiteral("ShomareshHa"), kFinal, c.count.toInt() % 3),
                   countParams(c.count, c.wide));
        // The two layouts are different classes, so both arms are cast to the shared base to give
        // the expression one type.
        engine::Report& layout = c.wideLayout ? static_cast<engine::Report&>(loaded<arShomareshHa>())
                                              : static_cast<engine::Report&>(loaded<arShomareshHa_A4>());
        EXPECT_EQ(layout.ctl(u"lblNomber").caption, c.caption) << c.count.toString().toStdString();
        EXPECT_TRUE(allTexts(layout.pages()).contains(c.caption));
        // The subject comes from the caller's text, not from the count, so it stays the same in
        // all cases. It also must not grow: a text appended to the caption of the previous run
        // would show up from the second run on.
        EXPECT_EQ(layout.ctl(u"lblSubject").caption, QStringLiteral("ليست كالاهاي شمارش  اول"));
    }
    // Both instances are still loaded and hold their latest run: count 3 on the wide sheet and
    // count 2 on A4.
    screenshot(loaded<arShomareshHa>().pages(), QStringLiteral("arShomareshHa"));
    screenshot(loaded<arShomareshHa_A4>().pages(), QStringLiteral("arShomareshHa_A4"));
}

// Three runs on one wide layout: a finished period, a temporary one and an empty one. They show
// that a status found in the rows wins over the caller's text, that the caller's text stands when
// there are no rows, and that the subject is built anew each time.
TEST_F(NamedLayouts, CountListSubjectStatusAndCountsPerCall)
{
    // The final period: status 4 over the caller's text, the final counts printed.
    showReport(QStringLiteral("ShomareshHa"), hostQuery(QStringLiteral("ShomareshHa"), kFinal, 2),
               countParams(2, true, QStringLiteral("نهايي")));
    // The reference stays valid for the later runs because they reuse this instance.
    arShomareshHa& layout = loaded<arShomareshHa>();
    QStringList all = allTexts(layout.pages());
    EXPECT_TRUE(all.contains(QStringLiteral("وضعيت نهايي"))) << joined(all).toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("وضعيت داده شده")));
    EXPECT_TRUE(all.contains(QStringLiteral("ليست كالاهاي شمارش  نهايي")));
    EXPECT_TRUE(all.contains(QStringLiteral("203")));
    EXPECT_TRUE(all.contains(QStringLiteral("سرپرست انبارگرداني")));
    EXPECT_TRUE(all.contains(QStringLiteral("-5")));

    // The temporary period on the open preview: its own subject, "وضعيت موقت".
    showReport(QStringLiteral("ShomareshHa"), hostQuery(QStringLiteral("ShomareshHa"), kTemporary, 0),
               countParams(0, true, QStringLiteral("اول")));
    // The texts must be collected again; the list from the first run is a copy and would still
    // describe the finished period.
    all = allTexts(layout.pages());
    EXPECT_TRUE(all.contains(QStringLiteral("ليست كالاهاي شمارش  اول"))) << joined(all).toStdString();
    // This is the text that would result if the new subject were added to the old caption instead
    // of the design text.
    EXPECT_FALSE(all.contains(QStringLiteral("ليست كالاهاي شمارش  نهايي  اول")));
    EXPECT_TRUE(all.contains(QStringLiteral("وضعيت موقت")));
    EXPECT_EQ(layout.ctl(u"lblNomber").caption, QStringLiteral("شمارش اول"));

    // An empty result keeps the caller's status and prints no item line; an empty text
    // leaves the design subject and two blanks.
    showReport(QStringLiteral("ShomareshHa"), hostQuery(QStringLiteral("ShomareshHa"), QStringLiteral("999.101"), 0),
               countParams(0, true, QString(), QStringLiteral("وضعيت من")));
    // No row means no status to replace the caller's own.
    EXPECT_EQ(layout.ctl(u"lblVaziyat").caption, QStringLiteral("وضعيت من"));
    EXPECT_EQ(layout.ctl(u"lblSubject").caption, QStringLiteral("ليست كالاهاي شمارش  "));
}

// ---- the count tags ------------------------------------------------------------------------

TEST_F(NamedLayouts, CountTagsSheetsYearWarehouseAndAFreshSecondPrint)
{
    // Period 5.101: its items fill three sheets of four, the last one part-empty.
    const int items = scalar(QStringLiteral("select count(*) from aBargShomaresh where AnbarGardaniID = 5.101")).toInt();
    // The checks of empty slots need a last sheet that is not full. With 10 items the remainder is
    // 2, so two of its four places stay empty.
    ASSERT_GT(items % 4, 0) << "the sample period should end on a part-empty sheet";
    // The user-size sheet holds one tag sheet a page on every engine.
    core::ScopedOSPlatform platform(1);
    clearCalls();
    // This report takes the bare period key where the others take query text, and turns it into a
    // call of spr_BargShomKala. The parameters give the period's code and name and the type;
    // warehouse and year are not among them.
    showReport(QStringLiteral("BargShomKala"), QStringLiteral("5.101"),
               {QStringLiteral("K-5"), QStringLiteral("دوره پنج"), QStringLiteral("نوع من"), 0});
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, QStringLiteral("spr_BargShomKala"));
    arBargShomKala& layout = loaded<arBargShomKala>();
    const engine::Document& doc = layout.pages();
    screenshot(doc, QStringLiteral("arBargShomKala"));
    // Rounds up to whole sheets of four items: 10 items give 13 / 4 = 3.
    const int sheets = (items + 3) / 4;
    ASSERT_EQ(int(doc.pages.size()), sheets);
    // The caller does not pass the warehouse name, so the expected one is looked up through the
    // period.
    const QString anbar = scalar(QStringLiteral(
        "select a.Dsc from aAnbarGardani g join aAnbar a on a.AnbarSN = g.AnbarID where g.AnbarGardaniSN = 5.101")).toString();
    // The stored date starts with a two-digit year, so a date such as 031226 gives 1403.
    const QString year = QStringLiteral("14") + scalar(QStringLiteral("select left(Date, 2) from aAnbarGardani where AnbarGardaniSN = 5.101")).toString();
    for (int p = 0; p < sheets; ++p) {
        const QStringList t = pageTexts(doc, p);
        // Every one of the twelve tags, empty slots included, carries the furniture.
        EXPECT_EQ(t.count(test::sampleCompanyName()), 12) << p;
        EXPECT_EQ(t.count(anbar), 12) << p;
        EXPECT_EQ(t.count(year), 12) << p;
        EXPECT_EQ(t.count(QStringLiteral("نوع من")), 12) << p;
        EXPECT_EQ(t.count(QStringLiteral("K-5")), 12) << p;
        EXPECT_EQ(t.count(QStringLiteral("دوره پنج")), 12) << p;
        // Twelve tags for four items: each item has one tag for the final, one for the second and
        // one for the first count, hence four of each title.
        EXPECT_EQ(t.count(QStringLiteral("برگ شمارش نهايي ــ سال")), 4);
        EXPECT_EQ(t.count(QStringLiteral("برگ شمارش دوم ــ سال")), 4);
        EXPECT_EQ(t.count(QStringLiteral("برگ شمارش اول ــ سال")), 4);
    }
    // The last sheet: the empty slots print no item code.
    const QStringList codes = column(QStringLiteral(
        "select k.KalaCode from aBargShomaresh b join aKala k on k.KalaSN = b.KalaID where b.AnbarGardaniID = 5.101 order by b.ShomarehBarg"));
    // An item's code stands on its three tags, so dividing the occurrences by 3 counts the item
    // once; items of earlier sheets add 0. With 10 items on 3 sheets the sum must be 10 - 2 * 4 =
    // 2.
    const QStringList last = pageTexts(doc, sheets - 1);
    int shown = 0;
    for (const QString& c : codes)
        shown += last.count(c) / 3;
    EXPECT_EQ(shown, items - (sheets - 1) * 4);

    // A second print of another warehouse's period: its own year and warehouse.
    const QString other = QStringLiteral("4.101");
    const QString otherAnbar = scalar(QStringLiteral(
        "select a.Dsc from aAnbarGardani g join aAnbar a on a.AnbarSN = g.AnbarID where g.AnbarGardaniSN = 4.101")).toString();
    const QString otherYear = QStringLiteral("14") + scalar(QStringLiteral("select left(Date, 2) from aAnbarGardani where AnbarGardaniSN = 4.101")).toString();
    // Both must differ from the first period, otherwise values left over from the first print
    // could not be told from fresh ones.
    ASSERT_NE(otherAnbar, anbar);
    ASSERT_NE(otherYear, year);
    showReport(QStringLiteral("BargShomKala"), other, {QStringLiteral("K-4"), QStringLiteral("دوره چهار"), QString(), 0});
    // The first page is where leftovers of the earlier print would show, so it is checked for the
    // new warehouse and year and for the absence of the old texts.
    const QStringList first = pageTexts(loaded<arBargShomKala>().pages(), 0);
    EXPECT_EQ(first.count(otherAnbar), 12);
    EXPECT_EQ(first.count(otherYear), 12);
    EXPECT_EQ(first.count(anbar), 0);
    EXPECT_EQ(first.count(QStringLiteral("نوع من")), 0); // an empty type prints empty
}

// Unlike the wide tags, the A4 tags take the type from the procedure's rows and ignore the
// caller's text. The key is passed with blanks around it, which must not hinder the call.
TEST_F(NamedLayouts, A4TagsPrintEachRowsOwnColumns)
{
    clearCalls();
    showReport(QStringLiteral("BargShomKala_A4"), QStringLiteral(" 5.101 "),
               {QStringLiteral("K-5"), QStringLiteral("دوره پنج"), QStringLiteral("نوع من"), 4});
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, QStringLiteral("spr_BargShomKala_A4"));
    // The last report parameter, 4, arrives as the second argument of the procedure and sets the
    // tag number at which printing starts.
    EXPECT_EQ(calls()[0].args.value(1).toInt(), 4);
    const engine::Document& doc = loaded<arBargShomKala_A4>().pages();
    screenshot(doc, QStringLiteral("arBargShomKala_A4"));
    // Counts from tag 4 on, because the earlier tags are left out. Three items fit on a page and
    // the division rounds up: 7 items give 9 / 3 = 3 pages.
    const int items = scalar(QStringLiteral("select count(*) from aBargShomaresh where AnbarGardaniID = 5.101 and ShomarehBarg >= 4")).toInt();
    EXPECT_EQ(int(doc.pages.size()), (items + 2) / 3);
    const QStringList t = pageTexts(doc, 0);
    // Three items with three tags each make nine, and the company name stands on each of them.
    EXPECT_EQ(t.count(test::sampleCompanyName()), 9);
    EXPECT_EQ(t.count(QStringLiteral("نوع من")), 0); // the caller's texts are not printed
    const QString type = scalar(QStringLiteral(
        "select n.Dsc from aAnbarGardani g join aNoeAnbar n on n.NoeAnbarSN = g.NoeAnbarID where g.AnbarGardaniSN = 5.101")).toString();
    EXPECT_EQ(t.count(type), 9);
    // The first tag printed is tag 4.
    const QString code4 = scalar(QStringLiteral(
        "select k.KalaCode from aBargShomaresh b join aKala k on k.KalaSN = b.KalaID where b.AnbarGardaniID = 5.101 and b.ShomarehBarg = 4")).toString();
    // Three occurrences are the one item's tags for its three counts; finding them on the first
    // page shows that printing began there.
    EXPECT_EQ(t.count(code4), 3);
}

// The key must be a plain period number. Text after it makes showReport throw, and the count
// afterwards confirms that the item table still has its rows.
TEST_F(NamedLayouts, CountTagsRefuseAKeyThatIsNotOne)
{
    EXPECT_ANY_THROW(showReport(QStringLiteral("BargShomKala"), QStringLiteral("5.101; delete from aKala"),
                                {QString(), QString(), QString(), 0}));
    EXPECT_GT(scalar(QStringLiteral("select count(*) from aKala")).toInt(), 0);
}

// ---- the item list by type and group ------------------------------------------------------

TEST_F(NamedLayouts, ItemListByTypeAndGroupOneHeadingPerGroupNameAndAContentsEntryPerItem)
{
    clearCalls();
    // This report uses neither the text nor the parameters it is given: the procedure runs without
    // arguments and lists the whole item table.
    showReport(QStringLiteral("ListKala_2"), QStringLiteral("ignored"), {1, 2});
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].name, QStringLiteral("spr_ListKala_2"));
    EXPECT_TRUE(calls()[0].args.isEmpty());
    arListKala_2& layout = loaded<arListKala_2>();
    const engine::Document& doc = layout.pages();
    screenshot(doc, QStringLiteral("arListKala_2"));
    const QStringList all = allTexts(doc);
    const int items = scalar(QStringLiteral("select count(*) from aKala")).toInt();
    // Runs of one group name form one group: count the runs in the procedure's order.
    const QStringList groups = column(QStringLiteral(
        "select g.Dsc from aKala k join aNoeKala n on n.NoeKalaSN = k.NoeKalaID "
        "join aGorooheKala g on g.GorooheKalaSN = k.GorooheKalaID order by n.Dsc, g.Dsc, convert(bigint, k.KalaCode)"));
    // A new run starts at the first row and wherever the name differs from the row before, so A,
    // A, B, A counts 3. Counting distinct names would be too low when a group name returns under
    // another item type.
    int runs = 0;
    for (int i = 0; i < groups.size(); ++i)
        runs += i == 0 || groups[i] != groups[i - 1];
    // Both headings are expected once per run, which ties the group header to a change of name and
    // not to the page.
    EXPECT_EQ(all.count(QStringLiteral("گروه کالا")), runs);
    EXPECT_EQ(all.count(QStringLiteral("شرح كالا")), runs);
    EXPECT_EQ(int(doc.contents.size()), items + 1); // the heading, then one entry per item
    EXPECT_EQ(doc.contents.front().text, QStringLiteral("كد كالا :"));
    EXPECT_TRUE(layout.preview().contentsEnabled);
}

// Guards against a query being sent a second time, for instance once to look at the first row and
// again to print. The host's connection records each text it executes, and both reports are shown
// twice to cover the first load as well as the reuse of the open preview.
TEST_F(NamedLayouts, TheHostsTextRunsOncePerShowReport)
{
    test::RecordingConnection& connection = host().reportConnection();
    // Built once and kept, because the recorded texts are compared with these strings in full.
    const QString start = hostQuery(QStringLiteral("ShomAnbarGardani"), kFinal);
    const QString counts = hostQuery(QStringLiteral("ShomareshHa"), kFinal, 1);
    for (int call = 1; call <= 2; ++call) { // the second call on the open preview
        connection.executed.clear();
        showReport(QStringLiteral("ShomAnbarGardani"), start);
        EXPECT_EQ(connection.executed.count(start), 1) << call;
        // Starts the record afresh so the second report is counted by itself.
        connection.executed.clear();
        showReport(QStringLiteral("ShomareshHa"), counts, countParams(1, true));
        EXPECT_EQ(connection.executed.count(counts), 1) << call;
    }
    // Confirms that the second pass really met an open preview.
    EXPECT_NE(loaded<arShomAnbarGardani>().previewWindow(), nullptr);
}

// The same tag report under platform value 2, where the layout chooses a standard paper size; the
// sheets still come one to a page.
TEST_F(NamedLayouts, WideTagsOnA3OneSheetAPage)
{
    core::ScopedOSPlatform platform(2);
    showReport(QStringLiteral("BargShomKala"), QStringLiteral("5.101"), {QStringLiteral("K"), QStringLiteral("D"), QString(), 0});
    arBargShomKala& layout = loaded<arBargShomKala>();
    EXPECT_EQ(layout.page().paperSize, 8);
    const int items = scalar(QStringLiteral("select count(*) from aBargShomaresh where AnbarGardaniID = 5.101")).toInt();
    EXPECT_EQ(int(layout.pages().pages.size()), (items + 3) / 4);
    const QSizeF size = layout.pages().pages.front().size;
    // Page sizes are in twips, 1440 to the inch: 420 mm / 25.4 * 1440 is about 23811 and 297 mm
    // gives about 16838. The tolerance of 2 absorbs rounding in the conversion.
    EXPECT_NEAR(size.width(), 23811, 2);  // A3 across
    EXPECT_NEAR(size.height(), 16838, 2);
}

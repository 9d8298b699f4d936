// The run: event order, groups, summaries, page furniture, flow settings, bindings.

#include "engine_support.h"

#include "platform/com/error.h"
#include "platform/controls/fonts.h"
#include "platform/engine/preview.h"
#include "platform/engine/text_layout.h"

#include <QFontInfo>
#include <QRegularExpression>

#include <QApplication>
#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace zt::engine;
using namespace zt::engine::test;
using zt::com::null;

namespace {

// A layout that writes down every event it gets.
class EventLayout : public Report {
public:
    // Entries are appended in the order the events arrive and nothing here clears them, so a test
    // that looks at only one part of the lifetime must clear the log first.
    QStringList log;
    EventLayout()
    {
        caption = QStringLiteral("رويدادها");
        auto& rh = addReportHeader(300);
        auto& ph = addPageHeader(300);
        // The footer shares the group's break on G, so with G = 1, 1, 2 there are two headers and
        // two footers.
        auto [gh, gf] = addGroup(QStringLiteral("GroupHeader1"), QStringLiteral("G"), 300,
                                 QStringLiteral("GroupFooter1"), 300);
        auto& d = addDetail(300);
        d.field(QStringLiteral("txtV"), 0, 0, 2000, 300, QStringLiteral("V"));
        auto& pf = addPageFooter(300);
        auto& rf = addReportFooter(300);
        for (Section* s : {&rh, &ph, gh, &d, gf, &pf, &rf}) {
            // The name is copied into each handler. The loop variable is gone by the time an event
            // fires, while `this` stays captured, so the layout has to stay where it was built.
            const QString n = s->name;
            // Only Format carries the row tag. It shows which row was current while the section
            // was being filled, for example "GroupFooter1.Format[b]".
            s->onFormat = [this, n] { log << n + QStringLiteral(".Format") + rowTag(); };
            s->onBeforePrint = [this, n] { log << n + QStringLiteral(".BeforePrint"); };
            s->onAfterPrint = [this, n] { log << n + QStringLiteral(".AfterPrint"); };
        }
    }
    QString rowTag()
    {
        DataControl& dc = dataControl();
        // The end-of-data check has to come first, because value() throws when no row is current.
        // The report footer and the last page footer format in that state and log "[eof]".
        return dc.isEOF() ? QStringLiteral("[eof]") : QStringLiteral("[%1]").arg(dc.value(u"V").toString());
    }
    void initialize() override { log << QStringLiteral("Initialize"); }
    void reportStart() override { log << QStringLiteral("ReportStart"); }
    void activate() override { log << QStringLiteral("Activate") + rowTag(); }
    void reportEnd() override { log << QStringLiteral("ReportEnd"); }
    void terminate() override { log << QStringLiteral("Terminate"); }
    void printProgress(int page) override { log << QStringLiteral("PrintProgress %1").arg(page); }
    void toolbarClick(Tool& t) override { log << QStringLiteral("ToolbarClick ") + t.caption; }
};

} // namespace

// Pins the whole order for three rows in two groups. The report header and the page header both
// format before either prints, a group footer formats with the last row of its own group current,
// and the report footer and last page footer format after the rows are used up.
TEST(EngineRun, EventOrderOfARunAndItsLifetime)
{
    EventLayout r;
    r.load();
    // The break is found at row c, yet GroupFooter1 must still see row b. A footer tagged "[c]"
    // would mean that the data had moved on before the old group was closed.
    r.dataControl().setDataSource(table({"G", "V"}, {{1, "a"}, {1, "b"}, {2, "c"}}));
    r.run();
    r.unload();
    const QStringList expected{
        "Initialize", "ReportStart",
        "ReportHeader.Format[a]", "PageHeader.Format[a]",
        "ReportHeader.BeforePrint", "ReportHeader.AfterPrint",
        "PageHeader.BeforePrint", "PageHeader.AfterPrint",
        "GroupHeader1.Format[a]", "GroupHeader1.BeforePrint", "GroupHeader1.AfterPrint",
        "Detail.Format[a]", "Detail.BeforePrint", "Detail.AfterPrint",
        "Detail.Format[b]", "Detail.BeforePrint", "Detail.AfterPrint",
        "GroupFooter1.Format[b]", "GroupFooter1.BeforePrint", "GroupFooter1.AfterPrint",
        "GroupHeader1.Format[c]", "GroupHeader1.BeforePrint", "GroupHeader1.AfterPrint",
        "Detail.Format[c]", "Detail.BeforePrint", "Detail.AfterPrint",
        "GroupFooter1.Format[c]", "GroupFooter1.BeforePrint", "GroupFooter1.AfterPrint",
        "ReportFooter.Format[eof]", "ReportFooter.BeforePrint", "ReportFooter.AfterPrint",
        "PageFooter.Format[eof]", "PageFooter.BeforePrint", "PageFooter.AfterPrint",
        "ReportEnd", "Terminate"};
    // The full list is compared, so an extra event fails as well as a missing one. A plain run()
    // raises no Activate, which the show() tests below do expect.
    EXPECT_EQ(r.log, expected);
}

// Follows a layout from show() to unload(): the run happens inside show(), the window then exists,
// a tool click comes back to the layout, and unload() raises Terminate and takes the window away.
TEST(EngineRun, ShowRunsWithActivateOnTheFirstRowAndPrintingReportsPages)
{
    auto* r = new EventLayout;
    r->load();
    r->dataControl().setDataSource(table({"G", "V"}, {{1, "a"}, {2, "b"}}));
    r->show();
    ASSERT_NE(r->previewWindow(), nullptr);
    // Activate comes before any section formats, on the first row.
    const int act = int(r->log.indexOf(QStringLiteral("Activate[a]")));
    ASSERT_GE(act, 0);
    EXPECT_EQ(r->log.at(act - 1), QStringLiteral("ReportStart"));
    EXPECT_EQ(r->log.at(act + 1), QStringLiteral("ReportHeader.Format[a]"));
    // A tool click reaches the layout with the clicked tool.
    r->log.clear();
    // The returned number is the handle for this tool: toolAction() takes it below. The tool is
    // added while the window is already open, so the window is refreshed before its action is
    // asked for.
    int added = r->preview().addTool(QStringLiteral("ذخيره"));
    r->previewWindow()->refresh();
    r->previewWindow()->toolAction(added)->trigger();
    // Equality with a one-entry list also shows that a click starts no new run, which would have
    // logged ReportStart and the section events.
    EXPECT_EQ(r->log, QStringList{QStringLiteral("ToolbarClick ذخيره")});
    r->unload();
    EXPECT_EQ(r->log.last(), QStringLiteral("Terminate"));
    // The window does not outlive the unload, so a pointer taken from previewWindow() earlier must
    // not be used after this point.
    EXPECT_EQ(r->previewWindow(), nullptr);
    delete r;
}

TEST(EngineRun, APrintRaisesEachReportEventOnceAndShowingAgainRunsNothing)
{
    auto* r = new EventLayout;
    r->load();
    // Counts entries equal to the whole string, so a Format event has to be given with its row
    // tag: "Detail.Format[a]", not "Detail.Format".
    auto count = [r](const char* e) { return int(r->log.count(QString::fromLatin1(e))); };
    // The argument is a regular expression, anchored at the start of the entry. Alternatives need
    // their own parentheses, as in "(ReportStart|Activate)", or the anchor would hold for the
    // first one only.
    auto only = [r](const QString& prefix) { return r->log.filter(QRegularExpression("^" + prefix)); };

    // Shown with new data: one run, its events once each, Activate before anything formats.
    r->dataControl().setDataSource(table({"G", "V"}, {{1, "a"}, {2, "b"}}));
    // Drops what load() logged, so that the counts below cover the show alone.
    r->log.clear();
    r->show();
    EXPECT_EQ(only("(ReportStart|Activate|ReportEnd)"), (QStringList{"ReportStart", "Activate[a]", "ReportEnd"}));
    EXPECT_EQ(count("Detail.Format[a]"), 1);

    // Shown again on the same data: no run, no event.
    r->log.clear();
    // What calls for a run is data that has not been run yet. Nothing was assigned since the last
    // show, so the finished pages are kept.
    r->show();
    EXPECT_TRUE(r->log.isEmpty()) << r->log.join(u',').toStdString();

    // A second print into the open preview: Activate again, before anything formats.
    r->dataControl().setDataSource(table({"G", "V"}, {{1, "d"}}));
    r->log.clear();
    r->show();
    EXPECT_EQ(only("(ReportStart|Activate|ReportEnd|Detail.Format)"),
              (QStringList{"ReportStart", "Activate[d]", "Detail.Format[d]", "ReportEnd"}));

    // Run, then shown, on new data: still one run.
    r->dataControl().setDataSource(table({"G", "V"}, {{1, "c"}}));
    r->log.clear();
    // run() uses up the new data, so the show() after it only has to present the pages. A second
    // run would give 2 in the counts below.
    r->run();
    r->show();
    EXPECT_EQ(count("ReportStart"), 1);
    EXPECT_EQ(count("ReportEnd"), 1);
    EXPECT_EQ(count("Detail.Format[c]"), 1);
    r->unload();
    delete r;
}

namespace {

// Outer group on A, inner on B, a keyless group inside B.
class GroupLayout : public Report {
public:
    QStringList log;
    // Kept as members so that a test can change a group's settings between load() and run().
    Section *gh1, *gf1, *gh2, *gf2, *gh3, *gf3;
    GroupLayout()
    {
        // std::tie fills the existing members; a structured binding would declare new local names
        // instead.
        std::tie(gh1, gf1) = addGroup("GroupHeader1", "A", 200, "GroupFooter1", 200);
        std::tie(gh2, gf2) = addGroup("GroupHeader2", "B", 200, "GroupFooter2", 200);
        // With no key this group has no break of its own. It opens and closes only when a group
        // around it does, which makes it once per B group here.
        std::tie(gh3, gf3) = addGroup("GroupHeader3", "", 200, "GroupFooter3", 200);
        auto& d = addDetail(200);
        // Each handler holds its own copy of this lambda. It reads without checking for the end of
        // the data, so it belongs only on sections that format while a row is current: groups and
        // the detail, not a report footer.
        auto rowOf = [this] { return dataControl().value(u"V").toString(); };
        gh1->onFormat = [=, this] { log << "H1:" + rowOf(); };
        gh2->onFormat = [=, this] { log << "H2:" + rowOf(); };
        gh3->onFormat = [=, this] { log << "H3:" + rowOf(); };
        d.onFormat = [=, this] { log << "D:" + rowOf(); };
        gf3->onFormat = [=, this] { log << "F3:" + rowOf(); };
        gf2->onFormat = [=, this] { log << "F2:" + rowOf(); };
        gf1->onFormat = [=, this] { log << "F1:" + rowOf(); };
    }
};

} // namespace

TEST(EngineRun, NestedKeyedAndKeylessGroupsBreakWithOuterForcingInner)
{
    GroupLayout r;
    r.load();
    // B stays "x" across the change of A: the inner group breaks anyway.
    r.dataControl().setDataSource(table({"A", "B", "V"}, {{1, "x", "1"}, {1, "y", "2"}, {2, "y", "3"}, {2, "y", "4"}}));
    r.run();
    // Row 2 changes only B, so group 1 stays open. Row 3 changes A while B is "y" on both sides,
    // and all three groups still close and reopen. Footers close from the inside out on the old
    // row (F3:2, F2:2, F1:2), headers open from the outside in on the new one (H1:3, H2:3, H3:3).
    // Row 4 changes nothing and gives only D:4.
    const QStringList expected{"H1:1", "H2:1", "H3:1", "D:1", "F3:1", "F2:1",
                               "H2:2", "H3:2", "D:2", "F3:2", "F2:2", "F1:2",
                               "H1:3", "H2:3", "H3:3", "D:3", "D:4", "F3:4", "F2:4", "F1:4"};
    EXPECT_EQ(r.log, expected);
}

// The three rows hold 1, 1, 2 in the first column. A key that finds the column gives two groups; a
// key that finds none has nothing to break on and gives one group round all the rows.
TEST(EngineRun, GroupKeysMatchColumnsWithoutCaseOrPersianExactlyAndMissingGivesOneGroup)
{
    struct Case { const char* key; QStringList columns; int headers; };
    const std::vector<Case> cases{
        {"sanadsn", {"SanadSN", "V"}, 2},          // ASCII letters without regard to case
        {"كد#", {"كد#", "V"}, 2},                 // a Persian name with '#', exactly
        {"كد", {"کد", "V"}, 1},                   // Persian kaf differs from Arabic kaf: no column
        {"NoSuchColumn", {"SanadSN", "V"}, 1},     // missing: one group, not an error
    };
    for (const Case& c : cases) {
        GroupLayout r;
        r.load();
        // The key is assigned after load() and still counts, since it is matched to the columns of
        // the result when the report runs.
        r.gh1->groupColumn = QString::fromUtf8(c.key);
        // The inner group is made keyless so that the first group's key alone decides the breaks.
        r.gh2->groupColumn.clear();
        r.dataControl().setDataSource(table(c.columns, {{1, "1"}, {1, "2"}, {2, "3"}}));
        r.run();
        EXPECT_EQ(r.log.filter(QStringLiteral("H1:")).size(), c.headers) << c.key;
        // Footers are counted too: each group that opens must also close, including the single
        // group of a missing column.
        EXPECT_EQ(r.log.filter(QStringLiteral("F1:")).size(), c.headers) << c.key;
    }
}

// Initialize runs as part of load(), after the constructor has built the design, so what it sets
// replaces the designed key "A".
TEST(EngineRun, GroupColumnSetInInitializeApplies)
{
    struct L : GroupLayout {
        void initialize() override { gh1->groupColumn = "B"; gh2->groupColumn.clear(); }
    } r;
    r.load();
    // The columns are chosen to tell the two keys apart. Grouping on A would start the second
    // group at row 2, grouping on B starts it at row 3.
    r.dataControl().setDataSource(table({"A", "B", "V"}, {{1, "x", "1"}, {2, "x", "2"}, {2, "y", "3"}}));
    r.run();
    EXPECT_EQ(r.log.filter("H1:"), (QStringList{"H1:1", "H1:3"}));
}

// With no rows no group opens and no detail formats. This layout has handlers only on those
// sections, so its log stays empty, yet the run still produces one page.
TEST(EngineRun, EmptyResultPrintsHeadersAndFootersButNoGroups)
{
    GroupLayout r;
    r.load();
    r.dataControl().setDataSource(table({"A", "B", "V"}, {}));
    r.run();
    EXPECT_TRUE(r.log.isEmpty());
    EXPECT_EQ(r.pages().pages.size(), 1u);
}

namespace {

// Holds the same column summed over three reaches: the group, the report so far, and the whole
// report in the report footer. The group footer's handler records the two sums it sees before it
// changes any text.
class SumLayout : public Report {
public:
    // One entry per group footer, as "sum of the group/sum so far".
    QStringList footers;
    QVariant lastFooterValue;
    SumLayout()
    {
        auto [gh, gf] = addGroup("GroupHeader1", "G", 0, "GroupFooter1", 300);
        addDetail(300).field("txtQ", 0, 0, 1000, 300, "Q");
        // The second argument names the group header at which the sum starts again from zero.
        // Without it, as for txtAll, the sum carries on across groups, so in a group footer it
        // covers the rows up to there.
        gf->field("txtJam", 0, 0, 1500, 300).sum("Q", "GroupHeader1");
        gf->field("txtAll", 1500, 0, 1500, 300).sum("Q");
        // The summaries are already filled in when Format runs. That lets the handler read them,
        // and lets its own text be the one that prints.
        gf->onFormat = [this] {
            lastFooterValue = ctl(u"txtJam").dataValue;
            footers << ctl(u"txtJam").text + "/" + ctl(u"txtAll").text;
            // A footer handler may rewrite what the summary shows.
            if (ctl(u"txtJam").text == "0")
                ctl(u"txtJam").setText(QString());
        };
        // The column is given as "q" while the data calls it "Q": summary columns are found
        // without regard to ASCII case, like group keys.
        addReportFooter(300).field("txtGrand", 0, 0, 1500, 300).sum("q").format("#,###");
    }
};

} // namespace

TEST(EngineRun, SummariesPerGroupAndOverTheReportWithNulls)
{
    SumLayout r;
    r.load();
    r.dataControl().setDataSource(table({"G", "Q"}, {{1, 10}, {1, null()}, {1, 5}, {2, null()}, {3, 1000}, {3, 250.5}}));
    r.run();
    // Nulls add nothing: 10 + null + 5 = 15. Group 2 holds only a null and still shows 0, not an
    // empty text. Group 3 is 1000 + 250.5 = 1250.5, which brings the running sum to 1265.5.
    EXPECT_EQ(r.footers, (QStringList{"15/15", "0/15", "1250.5/1265.5"}));
    const QStringList texts = allTexts(r.pages());
    EXPECT_TRUE(texts.contains("1,266")) << texts.join('|').toStdString(); // the report's total, formatted
    // The footer handler blanked the zero total of group 2.
    EXPECT_FALSE(texts.contains("0"));
}

// As binary floating-point numbers 0.1 + 0.2 comes out slightly above 0.3. Values that arrive as
// currency must be added as currency for the sum to be exactly 0.3.
TEST(EngineRun, CurrencySumsStayExact)
{
    SumLayout r;
    r.load();
    using zt::com::Currency;
    r.dataControl().setDataSource(table({"G", "Q"}, {{1, zt::com::currency(*Currency::parse(QStringLiteral("0.1")))},
                                                     {1, zt::com::currency(*Currency::parse(QStringLiteral("0.2")))}}));
    r.run();
    EXPECT_EQ(r.footers, (QStringList{"0.3/0.3"}));
}

namespace {

// Sections here write into each other's controls: the page header sets the report header's title,
// and the page footer sets the number shown in the page header. Both work only because of when the
// engine prints each section.
class PageLayout : public Report {
public:
    // The page number, counted from 1, that each detail row's handler saw, in row order.
    QList<int> pageOfRow;
    PageLayout()
    {
        page().paperSize = 9;
        page().topMargin = page().bottomMargin = 720;
        auto& rh = addReportHeader(400);
        rh.label("lblTitle", 0, 0, 4000, 400, "design title");
        auto& ph = addPageHeader(400);
        ph.field("txtPageNo", 0, 0, 1000, 300);
        // The report header has formatted by now but has not printed, since on the first page both
        // headers format before either prints. A title set here therefore still reaches the paper.
        ph.onFormat = [this] { ctl(u"lblTitle").caption = QStringLiteral("عنوان گزارش"); };
        addDetail(1000).field("txtV", 0, 0, 3000, 1000, "V");
        // field() hands back the control and not the section, so the detail is looked up by name
        // to attach its handler.
        sectionNamed(u"Detail").onFormat = [this] { pageOfRow << pageNumber(); };
        auto& pf = addPageFooter(400);
        pf.label("lblPF", 0, 0, 1000, 400);
        // By the time the page footer formats, the page header is already on the page. The number
        // written into txtPageNo shows up there only because the engine prints that header again
        // for the same page.
        pf.onFormat = [this] {
            ctl(u"txtPageNo").setText(QString::number(pageNumber()));
            ctl(u"lblPF").caption = QStringLiteral("ص %1").arg(pageNumber());
        };
    }
};

// One-column rows "r1" to "rN". The prefix lets a test tell row texts from page numbers and
// labels; n = 0 gives an empty result.
std::vector<QVariantList> numbered(int n)
{
    std::vector<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back({QStringLiteral("r%1").arg(i)});
    return rows;
}

} // namespace

TEST(EngineRun, PageHeaderShowsItsOwnPageNumberSetInThePageFooter)
{
    PageLayout r;
    r.load();
    r.dataControl().setDataSource(table({"V"}, numbered(40)));
    r.run();
    const Document& d = r.pages();
    // The paper is 16,838 high. Less the margins (1,440), page header and page footer (400 each)
    // that leaves 14,598, or 14,198 on page 1 with its report header. Either way 14 rows of 1,000
    // fit, so 40 rows need three pages.
    ASSERT_GE(d.pages.size(), 3u);
    for (int p = 0; p < int(d.pages.size()); ++p) {
        const QStringList t = pageTexts(d, p);
        EXPECT_TRUE(t.contains(QString::number(p + 1))) << p;
        // Page indexes count from 0 and printed numbers from 1, so p is the number of the page
        // before. A header that still showed the value left by the previous page footer would be
        // caught here.
        EXPECT_FALSE(t.contains(QString::number(p))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("ص %1").arg(p + 1)));
    }
    // The report header prints once, on page 1, with what PageHeader_Format gave it.
    EXPECT_EQ(pageOf(d, QStringLiteral("عنوان گزارش")), 0);
    EXPECT_EQ(allTexts(d).count(QStringLiteral("عنوان گزارش")), 1);
    EXPECT_FALSE(allTexts(d).contains("design title"));
    // Every row's handler saw the page the row printed on.
    for (int i = 1; i <= 40; ++i)
        EXPECT_EQ(pageOf(d, QStringLiteral("r%1").arg(i)), r.pageOfRow.value(i - 1) - 1) << i;
    // Rows never overlap the page footer and none is lost.
    for (int i = 1; i <= 40; ++i)
        EXPECT_GE(pageOf(d, QStringLiteral("r%1").arg(i)), 0);
    for (int p = 0; p < int(d.pages.size()); ++p)
        for (const Item& it : d.pages[size_t(p)].items())
            if (auto* t = std::get_if<TextItem>(&it); t && t->text.startsWith('r')) {
                // Item positions are measured from the top edge of the paper, so the limit is the
                // paper height less the bottom margin and the page footer: 15,718.
                EXPECT_LE(t->rect.bottom(), 16838 - 720 - 400);
                EXPECT_DOUBLE_EQ(t->rect.height(), 1000) << t->text.toStdString(); // also after a break
            }
    // The page header printed again for its page number keeps its own geometry.
    for (int p = 0; p < int(d.pages.size()); ++p)
        EXPECT_DOUBLE_EQ(findText(d, p, QString::number(p + 1))->rect.height(), 300) << p;
}

// Runs the same 30 rows under three flow settings. Group 1 has 20 rows of 1,000 and does not fit
// on one page, so an ordinary page break inside a group occurs as well as the forced ones.
TEST(EngineRun, NewPageBeforeAndAfterAndRepeatedHeaders)
{
    struct L : Report {
        Section *gh, *gf;
        L()
        {
            page().topMargin = page().bottomMargin = 720;
            std::tie(gh, gf) = addGroup("GroupHeader1", "G", 500, "GroupFooter1", 300);
            gh->field("txtG", 0, 0, 2000, 500, "G");
            addDetail(1000).field("txtV", 0, 0, 2000, 1000, "V");
        }
    };
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 30; ++i)
        rows.push_back({QStringLiteral("g%1").arg(i <= 20 ? 1 : 2), QStringLiteral("v%1").arg(i)});

    {   // new page before every group but the first: the group starts a page
        L r;
        r.load();
        r.gh->newPageBefore = true;
        r.dataControl().setDataSource(table({"G", "V"}, rows));
        r.run();
        const Document& d = r.pages();
        EXPECT_EQ(pageOf(d, "g1"), 0);
        const int p2 = pageOf(d, "g2");
        EXPECT_EQ(pageOf(d, "v21"), p2);
        // The last row of group 1 must be on the page directly before, so the forced break leaves
        // no blank page between the groups.
        EXPECT_EQ(pageOf(d, "v20"), p2 - 1);
        // Texts come in the order they were placed, so the first one shows that the new header
        // heads its page with nothing above it.
        EXPECT_EQ(pageTexts(d, p2).first(), QStringLiteral("g2"));
    }
    {   // new page after the footer; no empty page at the end
        L r;
        r.load();
        r.gf->newPageAfter = true;
        r.dataControl().setDataSource(table({"G", "V"}, rows));
        r.run();
        const Document& d = r.pages();
        EXPECT_EQ(pageOf(d, "g2"), pageOf(d, "v20") + 1);
        // The last group's footer asks for a new page too, but nothing follows it. Carrying out
        // that request would leave an empty page at the end.
        EXPECT_FALSE(d.pages.back().isEmpty());
    }
    {   // repeated on each page, set in the design or by the page-flow setting from AfterPrint
        for (int viaPageFlow = 0; viaPageFlow < 2; ++viaPageFlow) {
            L r;
            r.load();
            // Setting pageFlow from AfterPrint means the header has already printed once before it
            // is told to repeat. The setting has to take effect for the pages that follow within
            // the same run.
            if (viaPageFlow)
                r.gh->onAfterPrint = [&r] { r.gh->pageFlow = 1; };
            else
                r.gh->repeatOnEachPage = true;
            r.dataControl().setDataSource(table({"G", "V"}, rows));
            r.run();
            const Document& d = r.pages();
            const int last1 = pageOf(d, "v20");
            // The group must reach a second page, otherwise the loop below would never meet a
            // repeated header.
            ASSERT_GE(last1, 1);
            for (int p = 0; p <= last1; ++p)
                EXPECT_EQ(pageTexts(d, p).first(), QStringLiteral("g1")) << p;
            // Not repeated once its group has ended.
            for (int p = last1 + 1; p < int(d.pages.size()); ++p)
                EXPECT_FALSE(pageTexts(d, p).contains("g1")) << p;
        }
    }
}

// A header repeated at the top of a later page prints in the colours it was formatted with:
// the rows' handlers colour its fields too (a status colour set by name), and a repeat shows
// the header, not the last row's colour.
TEST(EngineRun, ARepeatedHeaderKeepsTheColoursItWasFormattedWith)
{
    // Static, because the member functions of a local class cannot capture the variables of the
    // function around it, but can use its static constants.
    static constexpr std::uint32_t green = 0x008000;
    struct L : Report {
        Section* gh;
        L()
        {
            page().topMargin = page().bottomMargin = 720;
            Section* gf;
            std::tie(gh, gf) = addGroup("GroupHeader1", "G", 500, "GroupFooter1", 300);
            gh->field("txtG", 0, 0, 2000, 500, "G");
            gh->repeatOnEachPage = true;
            gh->onFormat = [this] { ctl(u"txtG").foreColor = 0; };
            Section& d = addDetail(1000);
            d.field("txtV", 0, 0, 2000, 1000, "V");
            // Each row leaves the header's field green after the header has printed. At the next
            // page break the control's current colour is therefore green, while the repeated
            // header must show the 0 it was formatted with.
            d.onFormat = [this] { ctl(u"txtG").foreColor = green; };
        }
    };
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 40; ++i)
        rows.push_back({QStringLiteral("g%1").arg(i <= 30 ? 1 : 2), QStringLiteral("v%1").arg(i)});
    L r;
    r.load();
    r.dataControl().setDataSource(table({"G", "V"}, rows));
    r.run();
    const Document& d = r.pages();
    const int last1 = pageOf(d, "v30");
    ASSERT_GE(last1, 1);
    for (int p = 0; p <= last1; ++p) {
        const auto header = findText(d, p, "g1");
        ASSERT_TRUE(header) << p;
        EXPECT_EQ(header->foreColor, 0u) << p;
    }
    // Group 2's header is formatted afresh, so its handler sets the colour back to 0 before it
    // prints, although the last row of group 1 had left it green.
    EXPECT_EQ(findText(d, pageOf(d, "g2"), "g2")->foreColor, 0u);
    // A repeat borrows the control for a moment only. Afterwards it must hold what the last row's
    // handler set, or handlers would find their own changes undone.
    EXPECT_EQ(r.ctl(u"txtG").foreColor, green); // the handlers' state is theirs again
}

// Compares one break with and without the setting. Without it a header may stand alone at the foot
// of a page; with it the header prints only where its first row fits below it.
TEST(EngineRun, KeepWithFirstDetailMovesTheHeaderToTheNextPage)
{
    struct L : Report {
        Section* gh;
        L()
        {
            page().topMargin = page().bottomMargin = 0;
            // Paper size 256 takes its measures from paperWidth and paperHeight, which gives the
            // test a page small enough to reckon by hand.
            page().paperSize = 256;
            page().paperWidth = 10000;
            page().paperHeight = 3000;
            Section* gf;
            std::tie(gh, gf) = addGroup("GroupHeader1", "G", 400, "GroupFooter1", 0);
            gh->field("txtG", 0, 0, 2000, 400, "G");
            addDetail(1000).field("txtV", 0, 0, 2000, 1000, "V");
        }
    };
    // Page holds 3000: g1 (400) + 2 rows (2000) leaves 600: room for the next header, not its row.
    for (bool keep : {false, true}) {
        L r;
        r.load();
        r.gh->keepWithFirstDetail = keep;
        r.dataControl().setDataSource(table({"G", "V"}, {{"g1", "v1"}, {"g1", "v2"}, {"g2", "v3"}}));
        r.run();
        // The header needs 400 of the 600 left, so by itself it stays on page index 0. Kept with
        // its row it needs 400 + 1,000 and moves to index 1. The row v3 lands on index 1 in both
        // cases.
        EXPECT_EQ(pageOf(r.pages(), "g2"), keep ? 1 : 0);
        EXPECT_EQ(pageOf(r.pages(), "v3"), 1);
    }
}

// An outer header that grew past its design height, with no room left under it for the inner
// header and its first row, goes to the next page with them: it does not end the page.
TEST(EngineRun, AGrownOuterHeaderMovesWithTheInnerHeaderKeptWithItsRow)
{
    struct L : Report {
        L()
        {
            page().topMargin = page().bottomMargin = 0;
            page().paperSize = 256;
            page().paperWidth = 10000;
            page().paperHeight = 3000;
            auto [gh1, gf1] = addGroup("GroupHeader1", "P", 300, "GroupFooter1", 0);
            // Only this field can grow, so the outer header's real height is known only once the
            // party name has been wrapped to a width of 1,000.
            gh1->field("txtP", 0, 0, 1000, 300, "P").grow();
            auto [gh2, gf2] = addGroup("GroupHeader2", QString(), 400, "GroupFooter2", 0);
            gh2->label("lblHeading", 0, 0, 2000, 400, QStringLiteral("شرح كالا"));
            addDetail(500).field("txtV", 0, 0, 2000, 500, "V");
        }
    };
    // Page 1: p1's headers and row take 1,200; p2's fit as designed (1,200 more), but its name
    // grows by more than the 600 left under them.
    const QString party = QStringLiteral("پيمانكاري كيان بازرگاني و خدمات فني مهندسي طرف قرارداد خط مونتاژ قطعات");
    L r;
    r.load();
    r.dataControl().setDataSource(table({"P", "V"}, {{"p1", "v1"}, {party, "v2"}}));
    r.run();
    // Exactly two pages: a third would mean that the outer header had ended a page on its own and
    // left the inner header and its row to start another.
    ASSERT_EQ(r.pages().pages.size(), 2u);
    EXPECT_EQ(pageOf(r.pages(), party), 1);
    EXPECT_EQ(pageOf(r.pages(), "v2"), 1);
    const auto name = findText(r.pages(), 1, party);
    ASSERT_TRUE(name);
    // Designed 300 high, the header has to grow by more than the 600 left under it for the case to
    // arise, hence more than 900 in all.
    EXPECT_GT(name->rect.height(), 900);
    EXPECT_EQ(name->rect.top(), 0);
}

// A growing field stretches its section, the rows below shift down by as much, and a rule drawn to
// the foot of the section stretches along. The short second row shows that the growth does not
// carry over.
TEST(EngineRun, CanGrowFieldsGrowTheirSectionAndWrap)
{
    struct L : Report {
        L()
        {
            auto& d = addDetail(300);
            d.field("txtLong", 0, 0, 1500, 300, "T").grow();
            // The rule ends at 300, the designed foot of the section; that is what ties its end to
            // the section's height.
            d.line("lnRule", 2000, 0, 2000, 300);
        }
    } r;
    r.load();
    const QString longText = QStringLiteral("اين يك متن بلند فارسي است كه در يك خط جا نمي شود و بايد به چند خط شكسته شود");
    r.dataControl().setDataSource(table({"T"}, {{longText}, {QStringLiteral("كوتاه")}}));
    r.run();
    const Document& d = r.pages();
    const auto a = findText(d, 0, longText);
    const auto b = findText(d, 0, QStringLiteral("كوتاه"));
    ASSERT_TRUE(a && b);
    EXPECT_GT(a->rect.height(), 600);                       // several lines
    EXPECT_DOUBLE_EQ(b->rect.top(), a->rect.bottom());      // the next row starts below it
    EXPECT_DOUBLE_EQ(b->rect.height(), 300);
    // The vertical rule reaching the foot of the section follows the grown height.
    const Item second = d.pages[0].item(1);
    const auto* rule = std::get_if<LineItem>(&second);
    ASSERT_TRUE(rule);
    // The grown field starts at the top of the section and fills it, so its bottom edge is also
    // the foot of the section.
    EXPECT_DOUBLE_EQ(rule->to.y(), a->rect.bottom());
}

// Shows what a handler can still change for the row in hand. Visibility works at once, because it
// is read when the section prints; a new dataField does not, because the row's values were fetched
// before Format ran.
TEST(EngineRun, VisibilityBindingAndCallerTextDuringARun)
{
    struct L : Report {
        L()
        {
            auto& d = addDetail(300);
            d.field("txtA", 0, 0, 1000, 300, "A");
            d.field("txtB", 1000, 0, 1000, 300, "B");         // B is missing from the result
            d.field("txtFixed", 2000, 0, 1000, 300);          // unbound: keeps the caller's text
            d.field("txtSwitch", 3000, 0, 1000, 300, "A");
            d.onFormat = [this] {
                const int n = dataControl().value(u"N").toInt();
                // Written so that both outcomes are assigned. A control keeps its visible flag
                // from row to row, so merely hiding it on row 2 would lose it on row 3 too.
                ctl(u"txtA").visible = n % 2 == 1;
                if (n == 2)
                    ctl(u"txtSwitch").dataField = "C";        // rebinding at run time
                if (n == 3)
                    ctl(u"txtSwitch").dataField.clear();      // and clearing it
            };
        }
    } r;
    r.load();
    r.ctl(u"txtFixed").setText(QStringLiteral("ثابت"));
    r.dataControl().setDataSource(table({"N", "A", "C"}, {{1, "a1", "c1"}, {2, "a2", "c2"}, {3, "a3", "c3"}}));
    r.run();
    // Rebinding takes effect from the next row (the current one was bound before the handler ran).
    const QStringList t = allTexts(r.pages());
    // Row 1 prints A twice around the fixed text. Row 2 hides txtA, and txtSwitch still shows a2
    // although its handler has just chosen C. Row 3 shows c3 from that choice, since clearing the
    // binding there comes too late for the row. txtB adds no text in any row.
    const QStringList expected{"a1", QStringLiteral("ثابت"), "a1",
                               QStringLiteral("ثابت"), "a2",
                               "a3", QStringLiteral("ثابت"), "c3"};
    EXPECT_EQ(t, expected);
    EXPECT_EQ(r.ctl(u"txtFixed").text, QStringLiteral("ثابت"));
}

// Hiding a section stops its printing only: its events still run and its rows still count in the
// sums.
TEST(EngineRun, SectionVisibilitySetBeforeTheRunAndInHandlers)
{
    SumLayout r;
    r.load();
    r.sectionNamed(u"GroupFooter1").visible = false;
    r.dataControl().setDataSource(table({"G", "Q"}, {{1, 1}, {2, 2}}));
    r.run();
    EXPECT_EQ(r.footers.size(), 2);                   // its handlers still run
    EXPECT_FALSE(allTexts(r.pages()).contains("1/1"));
    r.sectionNamed(u"GroupFooter1").visible = true;
    // Sets the flag on every row, to true as well as false, because a section stays hidden until
    // something shows it again.
    r.sectionNamed(u"Detail").onFormat = [&r] { r.sectionNamed(u"Detail").visible = r.dataControl().value(u"Q").toInt() != 2; };
    // The list grows across runs, so the entries of the first run are dropped before the second.
    r.footers.clear();
    // run() needs no new data source: unlike show(), it goes through the same rows again.
    r.run();
    const QStringList t = allTexts(r.pages());
    EXPECT_EQ(t.count("1"), 3); // row 1 and both totals of group 1
    // The hidden row still counts: group 2 totals 2. The sums over the report are 1 + 2 = 3 by
    // then and do not add to this count.
    EXPECT_EQ(t.count("2"), 1); // only the total of group 2: its row was hidden
}

// A section of height 0 is still a working section, so layouts can use one purely for its
// handlers.
TEST(EngineRun, ZeroHeightSectionsRaiseEventsAndTakeNoRoom)
{
    struct L : Report {
        int formats = 0;
        L()
        {
            auto& ph = addPageHeader(0);
            ph.onFormat = [this] { ++formats; };
            addDetail(300).field("f", 0, 0, 100, 300, "V");
        }
    } r;
    r.load();
    r.dataControl().setDataSource(table({"V"}, {{"x"}}));
    r.run();
    EXPECT_EQ(r.formats, 1);
    // The row starts right at the top margin, so the page header above it took no space.
    EXPECT_DOUBLE_EQ(findText(r.pages(), 0, "x")->rect.top(), r.page().topMargin);
}

TEST(EngineRun, StopEndsTheRunCleanly)
{
    struct L : Report {
        int details = 0;
        bool ended = false;
        L()
        {
            // Calls stop() from inside a Format handler while the run is under way. The test is
            // for exactly 5, so it fires once in the layout's life and not again in a later run.
            addDetail(300).onFormat = [this] { if (++details == 5) stop(); };
            addPageFooter(300).label("lblEnd", 0, 0, 500, 300, "end");
        }
        void reportEnd() override { ended = true; }
    } r;
    r.load();
    r.dataControl().setDataSource(table({"V"}, numbered(100)));
    r.run();
    EXPECT_EQ(r.details, 5);
    // Stopping is an ordinary end: ReportEnd is raised just as after the last row.
    EXPECT_TRUE(r.ended);
    EXPECT_FALSE(r.isRunning());
    EXPECT_EQ(allTexts(r.pages()).count("end"), 1); // the last page is closed with its footer
    r.run();                                         // and the layout runs again in full
    // The counter is never reset: 5 from the stopped run plus all 100 rows of the second. This
    // also shows that the stop request did not linger.
    EXPECT_EQ(r.details, 105);
}

// Bound fields and group keys put up with a missing column, but value() does not: it throws for an
// unknown name and when no row is current.
TEST(EngineRun, DataControlReadsTheCurrentRowAndRefusesBadReads)
{
    struct L : Report {
        QStringList seen;
        L()
        {
            // Asks for "name" where the column is "Name", so the lookup ignores ASCII case.
            addDetail(300).onFormat = [this] { seen << dataControl().value(u"name").toString(); };
        }
    } r;
    r.load();
    r.dataControl().setDataSource(table({"Name"}, {{"x"}, {"y"}}));
    r.run();
    EXPECT_EQ(r.seen, (QStringList{"x", "y"}));
    EXPECT_TRUE(r.dataControl().isEOF());
    // The column exists. The error comes from the position: after a run the data stands past its
    // last row.
    EXPECT_THROW(r.dataControl().value(u"Name"), zt::com::Error);
    r.dataControl().setDataSource(table({"Name"}, {{"x"}}));
    r.sectionNamed(u"Detail").onFormat = [&r] { r.dataControl().value(u"NoSuch"); };
    // The error raised in the handler passes through the engine and out of run(), and the layout
    // must not be left marked as running.
    EXPECT_THROW(r.run(), zt::com::Error);
    EXPECT_FALSE(r.isRunning());
    // SQL text without a connection is a clear error, not a crash.
    r.dataControl().setSource(QStringLiteral("select 1"));
    EXPECT_THROW(r.run(), zt::com::Error);
}

namespace {

// Unloads itself in the middle of its own run when the result is empty, so the engine has to cope
// with a layout that closes while one of its handlers is still on the stack.
class SelfUnloading : public Report {
public:
    // Static so that it can still be read after the instance has gone. Being shared by the whole
    // process, it is set to zero at the start of the test.
    static inline int terminated = 0;
    SelfUnloading()
    {
        auto& rh = addReportHeader(300);
        rh.onFormat = [this] {
            if (dataControl().recordCount() == 0)
                unload();
        };
        addDetail(300);
    }
    void terminate() override { ++terminated; }
};

// Counts constructions per class and initializations per instance, which together show whether
// shared() reused an instance or made one.
class SharedLayout : public Report {
public:
    static inline int made = 0;
    int initialized = 0;
    SharedLayout() { ++made; addDetail(300).field("f", 0, 0, 100, 300, "V"); }
    void initialize() override { ++initialized; }
};

} // namespace

TEST(EngineRun, ALayoutMayUnloadItselfFromItsReportHeader)
{
    SelfUnloading::terminated = 0;
    // shared() hands back an instance that is already loaded, so no load() call is needed here.
    auto& r = Report::shared<SelfUnloading>();
    r.dataControl().setDataSource(table({"V"}, {}));
    r.show();                                  // runs, unloads itself, shows nothing
    EXPECT_EQ(SelfUnloading::terminated, 1);
    EXPECT_FALSE(r.isLoaded());
    EXPECT_EQ(r.previewWindow(), nullptr);
    EXPECT_EQ(Report::sharedIfLoaded<SelfUnloading>(), nullptr);
    // After the unload the object still exists until pending events are handled, which is why this
    // call is allowed. Past processEvents() below, `r` refers to a destroyed object and must not
    // be touched.
    r.show();                                  // a caller's stale reference does nothing
    EXPECT_EQ(r.previewWindow(), nullptr);
    QCoreApplication::processEvents();         // the instance goes
    auto& again = Report::shared<SelfUnloading>();  // the next use makes a new one
    EXPECT_TRUE(again.isLoaded());
    again.unload();
    // Lets the second instance go as well, so no shared layout is left over for later tests.
    QCoreApplication::processEvents();
}

TEST(EngineRun, SharedInstancePerClassAndSeveralLiveInstances)
{
    // Other tests build this class too, so the count has to start from zero here.
    SharedLayout::made = 0;
    auto& a = Report::shared<SharedLayout>();
    auto& b = Report::shared<SharedLayout>();
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.initialized, 1);
    EXPECT_EQ(SharedLayout::made, 1);

    // Other instances of the same class run side by side with their own data and pages.
    SharedLayout x, y;
    x.load();
    y.load();
    x.dataControl().setDataSource(table({"V"}, {{"x1"}}));
    y.dataControl().setDataSource(table({"V"}, {{"y1"}, {"y2"}}));
    x.show();
    y.show();
    EXPECT_EQ(allTexts(x.pages()), QStringList{"x1"});
    EXPECT_EQ(allTexts(y.pages()), (QStringList{"y1", "y2"}));
    EXPECT_NE(x.previewWindow(), y.previewWindow());
    // Closing one layout must leave the other's pages alone, which the next line checks.
    x.unload();
    EXPECT_EQ(allTexts(y.pages()), (QStringList{"y1", "y2"}));
    y.unload();
    a.unload();
    QCoreApplication::processEvents();
    EXPECT_EQ(Report::sharedIfLoaded<SharedLayout>(), nullptr);
}

// The preview window stays the same across runs while its document is exchanged, whether the run
// was asked for or done by show() itself.
TEST(EngineRun, ARerunReplacesThePagesOfTheOpenPreview)
{
    SharedLayout r;
    r.load();
    r.dataControl().setDataSource(table({"V"}, {{"first"}}));
    r.run();
    r.show();
    PreviewWindow* w = r.previewWindow();
    r.dataControl().setDataSource(table({"V"}, {{"second"}}));
    r.run();
    r.show();
    EXPECT_EQ(r.previewWindow(), w);
    // The document is fetched from the window anew each time, since a run replaces the pages
    // behind it.
    EXPECT_EQ(allTexts(*w->document()), QStringList{"second"});
    // New data and only a show: the preview runs it.
    r.dataControl().setDataSource(table({"V"}, {{"third"}}));
    r.show();
    EXPECT_EQ(allTexts(*w->document()), QStringList{"third"});
    r.unload();
}

TEST(EngineRun, PaperCodesGiveTheirSizes)
{
    struct Case { int code; int orientation; double w, h; };
    // Sizes are in twips, 1,440 to the inch, so code 1 is 8.5 by 11 inches: 12,240 by 15,840.
    // Orientation 2 swaps the sides, as 9 shows: 11,906 by 16,838 becomes 16,838 by 11,906. Code
    // 39 is already wider than high at orientation 1.
    const std::vector<Case> cases{{1, 1, 12240, 15840}, {5, 1, 12240, 20160}, {8, 1, 16838, 23811},
                                  {8, 2, 23811, 16838}, {9, 1, 11906, 16838}, {7, 1, 11906, 16838},
                                  {39, 1, 21420, 15840}, {256, 1, 20400, 15874}, {9, 2, 16838, 11906}};
    for (const Case& c : cases) {
        PageSettings p;
        p.paperSize = c.code;
        p.orientation = c.orientation;
        // A custom size is given in every case, but only code 256 may use it; the other codes must
        // ignore it.
        p.paperWidth = 20400;
        p.paperHeight = 15874;
        EXPECT_EQ(p.paperSizeTwips(), QSizeF(c.w, c.h)) << c.code;
    }
    SharedLayout r;
    r.page().paperSize = 1;
    r.page().leftMargin = r.page().rightMargin = 1000;
    // With no width set, the paper less its side margins counts: 12,240 - 2,000 = 10,240. A
    // printWidth given by the layout, as below, takes its place.
    EXPECT_DOUBLE_EQ(r.effectivePrintWidth(), 10240);
    r.printWidth = 9000;
    EXPECT_DOUBLE_EQ(r.effectivePrintWidth(), 9000);
    // Further settings of the layout and the printer are accepted and kept.
    r.options["unnamed"] = true;
    r.page().options["printer"] = true;
    EXPECT_TRUE(r.options.value("unnamed").toBool());
}

TEST(EngineRun, WhatActivateChangesShowsInTheOutput)
{
    struct L : Report {
        L()
        {
            addPageHeader(300).label("lblKind", 0, 0, 3000, 300, "design");
            addDetail(300).field("txtV", 0, 0, 3000, 300, "V");
        }
        // Activate comes with the first row current and before any section formats. Data can
        // therefore be read here, and a caption set here is on the page from page 1 on.
        void activate() override { ctl(u"lblKind").caption = QStringLiteral("نوع ") + dataControl().value(u"V").toString(); }
    } r;
    r.load();
    r.dataControl().setDataSource(table({"V"}, {{"a"}, {"b"}}));
    // Uses show() because a plain run() raises no Activate and would leave the design caption in
    // place.
    r.show();
    EXPECT_EQ(pageTexts(r.pages(), 0).first(), QStringLiteral("نوع a"));
    r.unload();
}

TEST(EngineRun, FieldValuesFormatsColoursAndCheckBoxes)
{
    struct L : Report {
        L()
        {
            auto& d = addDetail(600);
            // The placeholders are filled from a string of digits, so "021015" becomes "02/10/15"
            // without being read as a date.
            d.field("txtDate", 0, 0, 1500, 300, "D").format("##/##/##");
            d.field("txtQty", 1500, 0, 1500, 300, "Q").format("#,###").color(255);
            d.field("txtNote", 3000, 0, 3000, 600, "N");
            d.field("txtNoteLines", 6000, 0, 3000, 600, "N").lines();
            d.checkBox("chkOk", 9000, 0, 1000, 300, QStringLiteral("بله")).bind("C");
        }
    } r;
    r.load();
    r.dataControl().setDataSource(table({"D", "Q", "N", "C"}, {{"021015", 1234567, "a\nb", 1}, {"021016", 0, "c", 0}}));
    r.run();
    const Document& d = r.pages();
    EXPECT_TRUE(findText(d, 0, "02/10/15"));
    const auto q = findText(d, 0, "1,234,567");
    ASSERT_TRUE(q);
    EXPECT_EQ(q->foreColor, 255u);                       // BGR red, as the layout gave it
    EXPECT_TRUE(findText(d, 0, "a b"));                  // a single-line field joins the lines
    EXPECT_TRUE(findText(d, 0, "a\nb"));                 // a multi-line one keeps them
    EXPECT_FALSE(findText(d, 0, "0"));                   // "#,###" shows nothing for 0
    // The checked box draws its tick (two strokes), the other does not.
    int ticks = 0;
    for (const Item& it : d.pages[0].items())
        ticks += std::holds_alternative<LineItem>(it);
    // The layout draws no other lines, so two line items mean exactly one tick, the one of the
    // first row.
    EXPECT_EQ(ticks, 2);

    // The default property: assigning a value shows it under the output format.
    Control& f = r.ctl(u"txtQty");
    // setValue() keeps the raw value in dataValue and puts the formatted text in the control.
    // setText(), used further down, bypasses the format, so "abc" stays as it is.
    f.setValue(9876);
    EXPECT_EQ(f.value(), "9,876");
    EXPECT_EQ(f.dataValue.toInt(), 9876);
    f.setText("abc");
    EXPECT_EQ(f.value(), "abc");
    EXPECT_THROW(r.ctl(u"noSuchControl"), zt::com::Error);
    // Control names are matched without regard to case and lead to the same object, not a copy.
    EXPECT_EQ(&r.ctl(u"TXTQTY"), &f);
}

TEST(EngineRun, GroupsMayListTheirKeysInTheContents)
{
    GroupLayout r;
    r.load();
    r.gh1->addToContents = true;
    r.gh2->addToContents = true;
    r.dataControl().setDataSource(table({"A", "B", "V"}, {{"x", "p", "1"}, {"x", "q", "2"}, {"y", "q", "3"}}));
    r.run();
    QStringList entries;
    for (const ContentsEntry& e : r.pages().contents)
        entries << QString(e.level, u'-') + e.text;
    // The number of dashes is the level: 0 for the outer group, 1 for the inner. "q" is listed
    // twice, because the change from x to y forces the inner group to start again with the same
    // key. The third group did not ask to be listed.
    EXPECT_EQ(entries, (QStringList{"x", "-p", "-q", "y", "-q"}));
}

// The click arrives while show() is still running the report. It goes from the tool to
// toolbarClick() to stop(), all inside row 500's Format handler.
TEST(EngineRun, TheStopToolEndsARunStartedByThePreview)
{
    struct L : Report {
        int details = 0;
        int stopTool = -1;
        L()
        {
            // Tools can be added in the constructor, before there is any window. The number is
            // kept because the handler needs it to find the action later.
            stopTool = preview().addTool(QStringLiteral("توقف"));
            addDetail(300).field("f", 0, 0, 1000, 300, "V");
            sectionNamed(u"Detail").onFormat = [this] {
                if (++details == 500)
                    previewWindow()->toolAction(stopTool)->trigger();
            };
        }
        void toolbarClick(Tool& t) override
        {
            if (t.caption == QStringLiteral("توقف"))
                stop();
        }
    } r;
    r.load();
    r.dataControl().setDataSource(table({"V"}, numbered(5000)));
    r.show();
    EXPECT_EQ(r.details, 500);
    // The row that was being formatted when the stop came is still printed, so the pages hold 500
    // rows and not 499.
    EXPECT_EQ(allTexts(r.pages()).size(), 500);
    EXPECT_EQ(r.previewWindow()->pageCount(), int(r.pages().pages.size()));
    r.unload();
}

TEST(EngineRun, LayoutFontNamesAreSubstituted)
{
    // Tahoma itself where its files are installed (the build machines install them), the
    // fallback otherwise.
    for (const char* name : {"Tahoma", "TAHOMA"}) {
        FontSpec f;
        f.family = QString::fromLatin1(name);
        // QFontInfo tells which font is really used, not the one asked for. Both spellings must
        // lead to the same face, so the name is matched without regard to case.
        EXPECT_EQ(QFontInfo(fontFor(f)).family(), zt::controls::tahomaFace()) << name;
    }
    FontSpec persian;
    persian.family = QStringLiteral("Titr");
    EXPECT_TRUE(QFontInfo(fontFor(persian)).family().startsWith(QStringLiteral("Noto")));
}

TEST(EngineRun, ADocumentLayoutNumbersRowsAndReadsItsInnerHeaderAsAGroupStarts)
{
    // Documents one after the other: the outer header reads a field of the keyless inner
    // header (bound before either formats), rows are numbered per document, and the footer
    // blanks a zero total.
    struct L : Report {
        // Numbers the rows of one document. It is raised in the detail's Format handler and goes
        // back to 0 when the document's outer footer has printed.
        qint16 intRowNo = 0;
        QStringList totalsShown;
        L()
        {
            auto [gh1, gf1] = addGroup("GroupHeader1", "SanadSN", 600, "GroupFooter1", 0);
            auto [gh2, gf2] = addGroup("GroupHeader2", "", 300, "GroupFooter2", 300);
            gh2->field("txtNoeAnbar", 0, 0, 2000, 300, "NoeAnbar");
            auto& d = addDetail(300);
            d.field("txtNo", 0, 0, 500, 300);
            d.field("txtKala", 500, 0, 2000, 300, "Kala");
            gf2->label("lblJam", 0, 0, 1000, 300, QStringLiteral("مجموع "));
            // The sum stands in the inner footer but is tied to the outer header, so it starts
            // again with each document.
            gf2->field("txtJam", 1000, 0, 1000, 300).sum("Meghdar", "GroupHeader1");
            // Runs before the inner header formats, yet already reads that header's field for the
            // new document. It also decides here whether the total, which prints only at the
            // document's end, will be visible.
            gh1->onFormat = [this] {
                const bool product = ctl(u"txtNoeAnbar").text == QStringLiteral("محصول");
                ctl(u"txtJam").visible = ctl(u"lblJam").visible = product;
            };
            d.onFormat = [this] { ctl(u"txtNo").setText(QString::number(++intRowNo)); };
            gf2->onFormat = [this] {
                if (ctl(u"txtJam").text == "0")
                    ctl(u"txtJam").setText(QString());
                // Logs "-" for a hidden total, so that it can be told from a visible one that was
                // blanked.
                totalsShown << (ctl(u"txtJam").visible ? ctl(u"txtJam").text : QStringLiteral("-"));
            };
            // The footer has height 0, but its events still come. Without this reset the second
            // document would start at 5.
            gf1->onAfterPrint = [this] { intRowNo = 0; };
        }
    } r;
    r.load();
    const QString product = QStringLiteral("محصول"), other = QStringLiteral("مواد");
    r.dataControl().setDataSource(table({"SanadSN", "NoeAnbar", "Kala", "Meghdar"},
                                        {{1.101, product, "k1", 10}, {1.101, product, "k2", 30},
                                         {1.101, product, "k3", zt::com::null()}, {1.101, product, "k4", 0},
                                         {2.101, other, "k5", 5}, {2.101, other, "k6", 6},
                                         {3.101, product, "k7", 0}}));
    r.run();
    // The first document adds up to 10 + 30 + null + 0 = 40. The second is not a product, so its
    // total is hidden. The third totals 0, which the footer blanks.
    EXPECT_EQ(r.totalsShown, (QStringList{"40", "-", ""}));
    QStringList numbers;
    for (const QString& t : allTexts(r.pages()))
        if (t.size() == 1 && t[0].isDigit())
            numbers << t;
    EXPECT_EQ(numbers, (QStringList{"1", "2", "3", "4", "1", "2", "1"}));
}

// A report-wide sum in a page footer must stop at the last row on that page, although the engine
// has to look at the next row to know that the page is full.
TEST(EngineRun, APageFooterRunningTotalHoldsTheRowsUpToItsPage)
{
    struct L : Report {
        L()
        {
            page().paperSize = 256;
            page().paperWidth = 10000;
            page().paperHeight = 3000;
            page().topMargin = page().bottomMargin = 0;
            auto& d = addDetail(1000);
            d.field("txtQ", 0, 0, 1000, 1000, "Q");
            d.field("txtRun", 2000, 0, 1000, 1000).sum("Q");
            // The footer takes 1,000 of the 3,000, leaving room for two rows of 1,000 on a page.
            addPageFooter(1000).field("txtCarried", 0, 0, 2000, 1000).sum("Q");
        }
    } r;
    r.load();
    // Two rows a page: 1+2, 3+4, 5.
    r.dataControl().setDataSource(table({"Q"}, {{1}, {2}, {3}, {4}, {5}}));
    r.run();
    const Document& d = r.pages();
    ASSERT_EQ(d.pages.size(), 3u);
    // Each row gives its value and the running sum: 1, 1, then 2, 3. The footer repeats 3; a 6
    // here would mean that row 3, which starts the next page, had been counted too early.
    EXPECT_EQ(pageTexts(d, 0), (QStringList{"1", "1", "2", "3", "3"}));
    EXPECT_EQ(pageTexts(d, 1), (QStringList{"3", "6", "4", "10", "10"}));
    EXPECT_EQ(pageTexts(d, 2), (QStringList{"5", "15", "15"}));
}

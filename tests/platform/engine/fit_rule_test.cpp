// The engine's one rule for what a page holds, case by case: each case printed as a design
// that ignores the rule, which the page check finds, and as one that follows it, which prints
// clean. A name wraps and its band grows; a header box grows into its header; a figure and a
// total shrink to their column rather than wrap or lose digits; a name in a fixed box wraps in
// a smaller size; a layout for Letter is laid
// for A4 when it prints on A4; a group header goes to the next page with its first row, and a
// total that keeps its rows takes the last of them with it.

#include "engine_support.h"
#include "platform/engine/painter.h"
#include "tests/support/fit_check.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace zt;
using namespace zt::engine;
using namespace zt::engine::test;
using zt::test::checkFit;

namespace {

// A name at the width its column holds (100 characters), a warehouse of 38, figures at the
// largest their columns hold.
const QString kLongName = QStringLiteral("پيچ و مهره فولادي گالوانيزه سرشش گوش با واشر فنري و تخت سايز دوازده در هشتاد ميليمتر بسته صد عددي");
const QString kWarehouse = QStringLiteral("انبار مركزي قطعات يدكي و لوازم مصرفي");
const QString kQuantity = QStringLiteral("9,999,999.999");
const QString kRials = QStringLiteral("999,999,999,999,999");

struct Layout : Report {
    Layout() { page().paperSize = 9; }
};

struct RuleCase {
    const char* name;
    unsigned finds;                           // what the check finds when the rule is not kept
    std::function<void(Layout&, bool rule)> design;
    std::function<std::shared_ptr<RowTable>()> rows;
    std::function<void(const Layout&)> after;  // what else holds when the rule is kept
};

std::shared_ptr<RowTable> oneName()
{
    return table({"Code", "Name"}, {{QVariant(1), QVariant(kLongName)}, {QVariant(2), QVariant(QStringLiteral("واشر"))}});
}

// Rows enough to fill a page and a half, in groups of three.
std::shared_ptr<RowTable> groupsOfThree(int groups)
{
    std::vector<QVariantList> rows;
    for (int g = 0; g < groups; ++g)
        for (int i = 0; i < 3; ++i)
            rows.push_back({QVariant(g), QVariant(QStringLiteral("كالاي %1").arg(g * 3 + i)), QVariant(1250.5)});
    return table({"G", "Name", "Q"}, std::move(rows));
}

// The body of an A4 page at 1080 margins is 14678 twips. Under a report header of the given
// height, groups of a header, three 300 rows and a 300 footer fill it: with a 600 header and a
// 1300 report header, seven groups leave 778 twips, room for the eighth header and not its first
// row; with a 1000 report header they leave 1078, room for both as designed, and not for a
// first row grown to three lines.
void groupedDesign(Layout& l, bool keepHeader, bool keepTotal, double headerHeight, double reportHeader = 1300)
{
    l.addReportHeader(reportHeader);
    auto [gh, gf] = l.addGroup("GroupHeader1", "G", headerHeight, "GroupFooter1", 300);
    gh->field("txtG", 0, 0, 3000, 300, "G");
    gh->addToContents = true;
    gh->keepWithFirstDetail = keepHeader;
    auto& d = l.addDetail(300);
    d.field("txtName", 0, 0, 4000, 300, "Name");
    d.field("txtQ", 5000, 0, 1500, 300, "Q").format("#,##0.00").ltr();
    gf->field("txtSum", 5000, 0, 1500, 300).sum("Q", "GroupHeader1").format("#,##0.00").ltr();
    gf->keepWithLastDetail = keepTotal;
}

const RuleCase kRule[] = {
    {"a name at its column's width wraps and its band grows", zt::test::FitOverflow,
     [](Layout& l, bool rule) {
         auto& d = l.addDetail(300);
         d.field("txtCode", 8000, 0, 1000, 300, "Code").ltr();
         auto& name = d.field("txtName", 1000, 0, 6500, 300, "Name");
         if (rule)
             name.grow();
     },
     oneName,
     [](const Layout& l) {
         // The second row starts below the grown first.
         const auto name = findText(l.pages(), 0, kLongName);
         const auto next = findText(l.pages(), 0, QStringLiteral("واشر"));
         ASSERT_TRUE(name && next);
         EXPECT_GT(name->rect.height(), 300);
         EXPECT_GE(next->rect.top(), name->rect.bottom());
     }},
    {"a header box grows into its header", zt::test::FitOverflow,
     [](Layout& l, bool rule) {
         auto& ph = l.addPageHeader(700);
         ph.label("lblAnbar", 7000, 0, 1000, 300, QStringLiteral("انبار:"));
         auto& box = ph.field("txtAnbar", 4700, 0, 2300, 300).textOf(kWarehouse + QStringLiteral("، ") + kWarehouse);
         if (rule)
             box.grow();
         ph.field("txtDate", 0, 300, 1500, 300).textOf(QStringLiteral("1402/12/29")).ltr();
         // The column headings under the box move down with its growth, their rule with them.
         ph.label("lblHeading", 4700, 320, 2300, 300, QStringLiteral("نام كالا"));
         ph.line("lnHeading", 0, 650, 8000, 650);
         l.addDetail(300).field("txtName", 0, 0, 4000, 300, "Name");
     },
     [] { return table({"Name"}, {{QVariant(QStringLiteral("واشر"))}}); },
     [](const Layout& l) {
         const auto box = findText(l.pages(), 0, kWarehouse + QStringLiteral("، ") + kWarehouse);
         const auto heading = findText(l.pages(), 0, QStringLiteral("نام كالا"));
         ASSERT_TRUE(box && heading);
         EXPECT_EQ(heading->rect.top() - box->rect.bottom(), 20);
         const auto rule = std::get<LineItem>(l.pages().pages[0].item(l.pages().pages[0].itemCount() - 2));
         EXPECT_EQ(rule.from.y(), rule.to.y());
         EXPECT_GT(rule.from.y(), heading->rect.bottom());
         const auto row = findText(l.pages(), 0, QStringLiteral("واشر"));
         ASSERT_TRUE(row);
         EXPECT_GE(row->rect.top(), rule.from.y());
     }},
    {"a figure at its column's largest shrinks to its column", zt::test::FitLostDigits,
     [](Layout& l, bool rule) {
         auto& d = l.addDetail(300);
         d.field("txtName", 1000, 0, 4000, 300, "Name");
         auto& q = d.field("txtMeghdar", 0, 0, 822, 300, "Q").ltr().align(HAlign::Right);
         if (rule)
             q.shrink();
     },
     [] { return table({"Name", "Q"}, {{QVariant(QStringLiteral("پيچ")), QVariant(kQuantity)}}); },
     [](const Layout& l) {
         const auto q = findText(l.pages(), 0, kQuantity);
         ASSERT_TRUE(q);
         const double size = l.pages().fonts.at(size_t(q->font)).pointSize;
         EXPECT_LT(size, 8);
         EXPECT_GE(size, Control::kShrinkFloor);
         EXPECT_FALSE(q->wordWrap);
     }},
    {"a total under its column shrinks to the column", zt::test::FitLostDigits,
     [](Layout& l, bool rule) {
         auto& d = l.addDetail(300);
         d.field("txtMablagh", 0, 0, 1300, 300, "R").ltr().shrink();
         auto& total = l.addReportFooter(300).field("txtJam", 0, 0, 1300, 300).sum("R").format("#,###").ltr();
         if (rule)
             total.shrink();
     },
     [] {
         return table({"R"}, {{QVariant::fromValue(qlonglong(499999999999999))}, {QVariant::fromValue(qlonglong(500000000000000))}});
     },
     [](const Layout& l) {
         EXPECT_GE(pageOf(l.pages(), kRials), 0) << allTexts(l.pages()).join(u'|').toStdString();
     }},
    {"a field that grows and shrinks grows for a name and shrinks for a figure", zt::test::FitWrappedFigure,
     [](Layout& l, bool rule) {
         auto& d = l.addDetail(300);
         auto& f = d.field("txtSharh", 0, 0, 822, 300, "Name").grow();
         if (rule)
             f.shrink();
     },
     [] { return table({"Name"}, {{QVariant(kQuantity)}, {QVariant(QStringLiteral("واشر فولادي تخت"))}}); },
     [](const Layout& l) {
         const auto q = findText(l.pages(), 0, kQuantity);
         const auto name = findText(l.pages(), 0, QStringLiteral("واشر فولادي تخت"));
         ASSERT_TRUE(q && name);
         EXPECT_LT(l.pages().fonts.at(size_t(q->font)).pointSize, 8);
         EXPECT_EQ(q->rect.height(), 300);
         EXPECT_EQ(l.pages().fonts.at(size_t(name->font)).pointSize, 8);
         EXPECT_GT(name->rect.height(), 300);
     }},
    {"a name in a box that cannot grow wraps in a smaller size", zt::test::FitOverflow,
     [](Layout& l, bool rule) {
         // A tag of fixed boxes: the name has two lines' room and the box below stays put.
         auto& d = l.addDetail(1000);
         auto& name = d.field("txtName", 0, 0, 2500, 400, "Name").lines();
         if (rule)
             name.shrink();
         d.field("txtCode", 0, 450, 2500, 300, "Code").ltr();
     },
     oneName,
     [](const Layout& l) {
         const auto name = findText(l.pages(), 0, kLongName);
         const auto code = findText(l.pages(), 0, QStringLiteral("1"));
         ASSERT_TRUE(name && code);
         const double size = l.pages().fonts.at(size_t(name->font)).pointSize;
         EXPECT_LT(size, 8);
         EXPECT_GE(size, Control::kShrinkFloor);
         EXPECT_TRUE(name->wordWrap);
         EXPECT_EQ(name->rect.height(), 400);
         EXPECT_EQ(code->rect.top() - name->rect.top(), 450);
         // A short name keeps the design's size.
         const auto other = findText(l.pages(), 0, QStringLiteral("واشر"));
         ASSERT_TRUE(other);
         EXPECT_EQ(l.pages().fonts.at(size_t(other->font)).pointSize, 8);
     }},
    {"a layout for Letter printing on A4 is laid for A4", zt::test::FitPaper | zt::test::FitMargin,
     [](Layout& l, bool rule) {
         l.page().leftMargin = l.page().rightMargin = 720;
         // Letter less its margins is 10800 twips; A4 less the same margins 10466.
         l.printWidth = rule ? 10466 : 10800;
         auto& d = l.addDetail(300);
         d.field("txtName", 0, 0, l.printWidth - 1200, 300, "Name").grow();
         d.field("txtCode", l.printWidth - 1000, 0, 1000, 300, "Code").ltr();
     },
     oneName, nullptr},
    {"a group header goes to the next page with its first row", zt::test::FitStrandedHeader,
     [](Layout& l, bool rule) { groupedDesign(l, rule, false, 600); },
     [] { return groupsOfThree(10); },
     [](const Layout& l) {
         // Each group's contents entry points at the page its header printed on.
         for (const ContentsEntry& e : l.pages().contents)
             EXPECT_EQ(e.page, pageOf(l.pages(), e.text)) << e.text.toStdString();
     }},
    {"a group header of a grown row goes with it", zt::test::FitStrandedHeader,
     [](Layout& l, bool rule) {
         groupedDesign(l, rule, false, 600, 1000);
         l.ctl(u"txtName").grow();
     },
     [] {
         auto rows = groupsOfThree(10);
         std::vector<QVariantList> all;
         for (int r = 0; r < rows->rowCount(); ++r)
             all.push_back({rows->value(r, 0), QVariant(r == 21 ? kLongName + u' ' + kLongName : rows->value(r, 1).toString()),
                            rows->value(r, 2)});
         return table({"G", "Name", "Q"}, std::move(all));
     },
     nullptr},
    // Groups of 1500 twips: eight, and the ninth's header and rows, leave 278 twips, no room
    // for its total.
    {"a total that keeps its rows takes the last with it", zt::test::FitStrandedTotal,
     [](Layout& l, bool rule) { groupedDesign(l, true, rule, 300); },
     [] { return groupsOfThree(10); },
     [](const Layout& l) {
         // Every row and total printed once.
         EXPECT_EQ(allTexts(l.pages()).count(QStringLiteral("3,751.50")), 10);
         EXPECT_EQ(allTexts(l.pages()).filter(QStringLiteral("كالاي")).size(), 30);
     }},
};

class FitRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(FitRule, TheCheckFindsTheDesignThatIgnoresTheRuleAndPassesTheOneThatKeepsIt)
{
    const RuleCase& c = GetParam();
    for (bool rule : {false, true}) {
        SCOPED_TRACE(rule ? "kept" : "ignored");
        Layout l;
        c.design(l, rule);
        l.load();
        l.dataControl().setDataSource(c.rows());
        l.run();
        ASSERT_GT(l.pages().pages.size(), 0u);
        const zt::test::FitReport report = checkFit(l.pages(), l, QString::fromLatin1(c.name));
        if (rule) {
            EXPECT_TRUE(report.clean()) << report.lines().join(u'\n').toStdString();
            if (c.after)
                c.after(l);
        } else {
            EXPECT_FALSE(report.clean(c.finds)) << report.lines().join(u'\n').toStdString() << "\n"
                                                << pageTexts(l.pages(), 0).join(u'|').toStdString();
            EXPECT_TRUE(report.clean(~c.finds)) << report.lines().join(u'\n').toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FitRule, ::testing::ValuesIn(kRule), [](const auto& info) {
    QString n = QString::fromLatin1(info.param.name);
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    return n.toStdString();
});

// A figure drawn smaller is the same figure in every output: the rendered item carries its
// font, so the painter, the PDF and the exports draw what the check measured.
TEST(FitRuleShrink, TheShrunkFigureReachesThePdfWhole)
{
    Layout l;
    l.addDetail(300).field("txtMeghdar", 0, 0, 822, 300, "Q").ltr().shrink();
    l.load();
    l.dataControl().setDataSource(table({"Q"}, {{QVariant(kQuantity)}, {QVariant(QStringLiteral("12.5"))}}));
    l.run();
    // A figure that fits keeps the design's size.
    const auto small = findText(l.pages(), 0, QStringLiteral("12.5"));
    ASSERT_TRUE(small);
    EXPECT_EQ(l.pages().fonts.at(size_t(small->font)).pointSize, 8);
    QTemporaryDir dir;
    const QString path = dir.filePath("shrunk.pdf");
    exportPdf(l.pages(), path);
    QProcess p;
    p.start("pdftotext", {"-enc", "UTF-8", "-layout", path, "-"});
    p.waitForFinished(60000);
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(kQuantity)) << text.toStdString();
}

// The check names what it finds by layout, control and page, and takes an exception only
// with its reason.
TEST(FitRuleCheck, FindingsReadLikeBugReportsAndExceptionsNeedAReason)
{
    Layout l;
    auto& d = l.addDetail(300);
    d.field("txtName", 1000, 0, 3000, 300, "Name");
    d.field("txtOver", 2000, 0, 3000, 300, "Code").ltr().align(HAlign::Left);
    l.load();
    l.dataControl().setDataSource(oneName());
    l.run();
    const zt::test::FitReport r = checkFit(l.pages(), l, QStringLiteral("arSample"));
    const QStringList lines = r.lines(zt::test::FitOverlap);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("arSample / txtOver (page 1): [over another text]"))) << lines.first().toStdString();
    EXPECT_TRUE(lines.first().contains(QStringLiteral("of txtName"))) << lines.first().toStdString();
    EXPECT_TRUE(r.lines(zt::test::FitOverflow).first().contains(QStringLiteral("txtName (page 1)")));

    const auto excused = checkFit(l.pages(), l, QStringLiteral("arSample"),
                                  {{zt::test::FitOverlap | zt::test::FitOverflow, QStringLiteral("txtName"), QStringLiteral("a test of exceptions")},
                                   {zt::test::FitOverlap, QStringLiteral("txtOver"), QString()}});
    EXPECT_TRUE(excused.clean(zt::test::FitOverflow));
    // The exception without a reason excuses nothing and is a finding of its own.
    EXPECT_EQ(excused.count(zt::test::FitOverlap), r.count(zt::test::FitOverlap) + 1);
}

} // namespace

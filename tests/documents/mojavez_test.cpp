// Exit permits through ShowReport, late-bound, on the sample database: numbering per permit,
// the cancelled stamp, the factory variant and a later warehouse permit on the same instance.

#include "documents/forms_template.h"
#include "documents/mojavez_layout.h"
#include "tests/documents/forms_support.h"
#include "tests/support/testdb.h"

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::forms;
using documents::arMojavez;

namespace {

// Each name serves twice: as the report name given to ShowReport and as the query file that
// hostQuery reads.
const QString kAsAnbar = QStringLiteral("MojavezKoroojAsAnbar");
const QString kAnbar = QStringLiteral("MojavezKoroojAnbar");
// The forms print on A4 at their design width, centred.
constexpr double kMargin = documents::forms::kA4FormMargin;

// Valid only after a showReport has loaded the layout and until it is unloaded. A missing instance
// becomes an exception that fails the test, not a null dereference.
arMojavez& permitLayout()
{
    arMojavez* layout = engine::Report::sharedIfLoaded<arMojavez>();
    if (!layout)
        throw std::runtime_error("arMojavez is not loaded");
    return *layout;
}

QString joined(const QStringList& l) { return l.join(QStringLiteral(" | ")); }

class PermitTest : public ::testing::Test {
protected:
    // Seeds the sample permits before the body queries them; after the first test this only
    // returns the existing manager.
    void SetUp() override { reportManager(); }
    // The layout instance is shared across the program, so it is unloaded here to keep one test's
    // variant from reaching the next. Tests that never load it have nothing to unload.
    void TearDown() override
    {
        if (auto* l = engine::Report::sharedIfLoaded<arMojavez>())
            l->unload();
    }
};

} // namespace

TEST_F(PermitTest, WarehousePermitsNumberTheirRowsFromOneAndStampOnlyTheCancelledOne)
{
    showReport(kAsAnbar, hostQuery(kAsAnbar, QStringLiteral("900001.101, 900002.101, 900003.101")));
    arMojavez& layout = permitLayout();
    const engine::Document& doc = layout.pages();
    EXPECT_EQ(doc.title, QStringLiteral("مجوز خروج"));
    QStringList tools;
    // Hidden tools are skipped; the comparison below also fixes the order of the visible ones.
    for (const engine::Tool& t : layout.preview().tools)
        if (t.visible)
            tools << t.caption;
    EXPECT_EQ(tools, (QStringList{"قبلي", "بعدي", "چاپ", "ذخيره", "بازيابي", "PDF", "RTF", "Excel", "Text", "توقف", "بازگشت"}))
        << tools.join(u',').toStdString();
    const QStringList all = allTexts(doc);
    saveScreenshot(doc, 0, QStringLiteral("mojavez_permits.png"));

    // Only texts made of digits alone are kept from the row-number column, which drops its
    // heading. The list reads as permits of five, three and two rows, with the numbering back at 1
    // for each.
    EXPECT_EQ(columnTexts(doc, kMargin + 9280).filter(QRegularExpression(QStringLiteral("^\\d+$"))),
              (QStringList{"1", "2", "3", "4", "5", "1", "2", "3", "1", "2"}))
        << joined(all).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("ST-FO-19-01")));
    EXPECT_TRUE(all.contains(QStringLiteral("مجوز خروج كالا از انبار")));
    EXPECT_TRUE(all.contains(QStringLiteral("شماره حواله")));
    EXPECT_TRUE(all.contains(test::sampleCompanyName()));
    EXPECT_EQ(all.count(QStringLiteral("نگهباني")), 3); // each permit closes with its signatures
    EXPECT_FALSE(all.contains(QStringLiteral("مدير انبار"))); // no reporter, no page number

    // Only the second permit (status 4) is stamped.
    EXPECT_EQ(all.count(QStringLiteral("ابطال شده")), 1);
    // allTexts follows the page order, so an index between those of 501 and 503 places the stamp
    // within the second permit.
    const qsizetype stamp = all.indexOf(QStringLiteral("ابطال شده"));
    EXPECT_GT(stamp, all.indexOf(QStringLiteral("501")));
    EXPECT_LT(stamp, all.indexOf(QStringLiteral("503")));
    // The warehouse name is looked up, not written out, so the check follows the sample data.
    const QString anbar = scalar(QStringLiteral("select Dsc from aAnbar where AnbarSN = (select min(AnbarSN) from aAnbar)")).toString();
    EXPECT_TRUE(all.contains(anbar)) << anbar.toStdString();
}

// Prints factory, warehouse and factory again without unloading in between, so whatever one
// variant changes on the layout must be undone or set again by the next run.
TEST_F(PermitTest, FactoryVariantThenWarehousePermitOnTheReusedInstance)
{
    showReport(kAnbar, hostQuery(kAnbar, QStringLiteral("900011.101")));
    arMojavez* first = &permitLayout();
    QStringList all = allTexts(first->pages());
    saveScreenshot(first->pages(), 0, QStringLiteral("mojavez_factory.png"));
    EXPECT_TRUE(all.contains(QStringLiteral("مجوز خروج كالاي غير انباري"))) << joined(all).toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("كارخانه")));
    EXPECT_TRUE(all.contains(QStringLiteral("كارخانه شماره دو")));
    EXPECT_FALSE(all.contains(QStringLiteral("شماره حواله")));
    EXPECT_FALSE(all.contains(QStringLiteral("مجوز خروج كالا از انبار")));
    EXPECT_EQ(columnTexts(first->pages(), kMargin + 9280).filter(QRegularExpression(QStringLiteral("^\\d+$"))),
              (QStringList{"1", "2"}));

    // The preview is still open: the same instance prints a warehouse permit as designed.
    showReport(kAsAnbar, hostQuery(kAsAnbar, QStringLiteral("900003.101")));
    // Fatal on purpose: the checks below read through first, which would show the wrong pages if
    // the second run had created another instance.
    ASSERT_EQ(&permitLayout(), first);
    all = allTexts(first->pages());
    EXPECT_TRUE(all.contains(QStringLiteral("مجوز خروج كالا از انبار"))) << joined(all).toStdString();
    // contains compares whole texts, so the longer title ending in this word does not satisfy the
    // check; the label itself must be back. For the same reason the two factory texts are each
    // ruled out separately below.
    EXPECT_TRUE(all.contains(QStringLiteral("انبار")));
    EXPECT_TRUE(all.contains(QStringLiteral("شماره حواله")));
    EXPECT_FALSE(all.contains(QStringLiteral("كارخانه")));
    EXPECT_FALSE(all.contains(QStringLiteral("كارخانه شماره دو")));
    // Checks the binding as well as the output: the name box must read the warehouse column again
    // after the factory run.
    EXPECT_EQ(first->ctl(u"txtName").dataField, QStringLiteral("AnbarDsc"));
    EXPECT_EQ(columnTexts(first->pages(), kMargin + 9280).filter(QRegularExpression(QStringLiteral("^\\d+$"))),
              (QStringList{"1", "2"})); // a rerun numbers from 1 again

    // And the factory variant once more.
    showReport(kAnbar, hostQuery(kAnbar, QStringLiteral("900011.101")));
    all = allTexts(first->pages());
    EXPECT_TRUE(all.contains(QStringLiteral("مجوز خروج كالاي غير انباري")));
    EXPECT_TRUE(all.contains(QStringLiteral("كارخانه شماره دو")));
}

// Feeds the status as number, text, padded text and NULL. '40' must stay unstamped: its leading
// number is 40, so matching on the first digit alone would be wrong. The stamped cases run first
// on the same instance, so a stamp left visible from an earlier run would fail the case with
// status 1.
TEST_F(PermitTest, StatusReadAsItsLeadingNumber)
{
    struct Case {
        const char* status;
        bool stamped;
    } cases[] = {{"4", true}, {"'4'", true}, {"' 4 '", true}, {"1", false}, {"'40'", false}, {"NULL", false}};
    for (const Case& c : cases) {
        // A one-row query written here instead of hostQuery, so the status can be spliced in as
        // any SQL literal, with its quotes included in the case.
        const QString sql = QStringLiteral(
            "SELECT 1 AS SanadSN, 7 AS Shomareh, '030101' AS [Date], 'انبار يك' AS AnbarDsc, 9 AS SanadShomareh, "
            "%1 AS Vaziyat, '1001' AS KalaCode, 'پيچ' AS Dsc, 'عدد' AS VahedeSanjesh, 3 AS Meghdar")
                                .arg(QLatin1String(c.status));
        showReport(kAsAnbar, sql);
        const QStringList all = allTexts(permitLayout().pages());
        EXPECT_EQ(all.contains(QStringLiteral("ابطال شده")), c.stamped) << c.status;
        // Shows that the row really printed, with 030101 formatted as 03/01/01, so a missing stamp
        // cannot come from an empty page.
        EXPECT_TRUE(all.contains(QStringLiteral("03/01/01"))) << joined(all).toStdString();
    }
}

// Only loads the list, without data or a run, and checks what loading alone sets on its controls
// and page.
TEST_F(PermitTest, PermitsListHeadingCarriesTheCompanyAndPrintsOnA4)
{
    // This instance is created directly, not through the shared one, so TearDown does not cover it
    // and the test unloads and deletes it itself. The checks are all EXPECT, which lets a failed
    // one still reach that cleanup.
    auto* list = new documents::Rpt_MojavezPrint;
    list->load();
    EXPECT_EQ(list->ctl(u"lblReportDate").caption, QStringLiteral("گزارش مجوزها \r\n شركت ") + test::sampleCompanyName());
    // Only the shape, such as 03/01/01 - 09:30, is checked, because the value depends on the
    // moment of the run.
    EXPECT_TRUE(list->ctl(u"lblDateTime").caption.contains(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d - \\d\\d:\\d\\d$"))))
        << list->ctl(u"lblDateTime").caption.toStdString();
    EXPECT_EQ(list->ctl(u"lblReporter").caption, QStringLiteral("مدير انبار"));
    EXPECT_FALSE(list->ctl(u"lblAdamTasvib").visible);
    // 9 is the Windows paper code for A4.
    EXPECT_EQ(list->page().paperSize, 9);
    EXPECT_EQ(list->caption, QStringLiteral("گزارش مجوزها"));
    list->unload();
    delete list;
}

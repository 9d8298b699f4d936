// The stock-taking results dialogs through GetReport, bound late, on the sample database: the
// periods grid, the procedure's arguments, the printed result (header, rows, totals,
// signatures), reuse, Excel, and no period.

#include "core/report_dialog.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "platform/grid/flex_grid.h"
#include "platform/runtime/vb_runtime.h"
#include "stocktaking/count_result_layouts.h"
#include "stocktaking/period_dialogs.h"
#include "tests/stocktaking/support.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace zt;
using namespace zt::test::st;
using zt::test::ProcedureCall;
using stocktaking::arShomareshKala;
using stocktaking::arShomareshKala_A4;
using stocktaking::arShomareshKalaRiali;
using stocktaking::FrmAnbarGardaniRep;
using stocktaking::FrmAnbarGardaniRepRiali;

namespace {

// Fixture for the dialog tests. The host, the dialogs and the layouts are shared instances that
// outlive a single test, so SetUp resets the host's warehouse and recorded calls, and TearDown
// unloads what a test may have opened. A test that opens another dialog or layout needs its unload
// added in TearDown, or the next test starts with the old instance.
class PeriodDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        host().setWarehouse(QStringLiteral("1.101"));
        clearCalls();
    }
    void TearDown() override
    {
        // These do nothing for an instance that was not loaded, so a test need not open them all.
        // A dialog left loaded would carry its chosen options and current row into the next test.
        unloadDialog<FrmAnbarGardaniRep>();
        unloadDialog<FrmAnbarGardaniRepRiali>();
        unloadIfLoaded<arShomareshKala>();
        unloadIfLoaded<arShomareshKala_A4>();
        unloadIfLoaded<arShomareshKalaRiali>();
        // Objects released with deleteLater wait for an event loop, which the test body does not
        // run. Delivering the pending deletions here keeps them from happening in the middle of
        // the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Moves the grid's current row to the period with this key.
    static void selectPeriod(stocktaking::PeriodDialog& d, const QString& key)
    {
        // Row 0 is the header, so the search starts at 1. The key is compared as text and must
        // match the cell exactly, as in "2.101". A key that is not in the grid leaves the current
        // row where it was.
        grid::FlexGrid* g = d.periodsGrid();
        const int c = g->ColIndex(QStringLiteral("HiddenAnbarGardaniSN"));
        for (int r = 1; r < g->Rows(); ++r)
            if (g->TextMatrix(r, c) == key)
                g->setRow(r);
    }
    // As a member it is in place before SetUp and until after TearDown, so message boxes raised
    // while unloading are scripted too. The boxes shown add up during a test until clear() is
    // called.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(PeriodDialogs, GridListsEveryPeriodWithItsStatusText)
{
    FrmAnbarGardaniRep& d = openDialog<FrmAnbarGardaniRep>(QStringLiteral("AnbarGardani"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش انبار گرداني"));
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    EXPECT_GT(d.lblReportVersion->text().size(), QStringLiteral("نسخه گزارش :   ").size());
    grid::FlexGrid* g = d.periodsGrid();
    // The expected number comes from the table itself, so the test holds at any size of the
    // sample. The extra row in the check below is the header.
    const int periods = scalar(QStringLiteral("select count(*) from aAnbarGardani")).toInt();
    ASSERT_EQ(g->Rows(), periods + 1);
    for (const char* col : {"HiddenAnbarGardaniSN", "نام دوره", "كد دوره", "نام انبار", "نوع انبار", "تاريخ شروع",
                            "وضعيت انبار گرداني"})
        EXPECT_GE(g->ColIndex(QString::fromUtf8(col)), 0) << col;
    const int status = g->ColIndex(QStringLiteral("وضعيت انبار گرداني"));
    const int key = g->ColIndex(QStringLiteral("HiddenAnbarGardaniSN"));
    QStringList statuses;
    for (int r = 1; r < g->Rows(); ++r)
        statuses << g->TextMatrix(r, status);
    EXPECT_TRUE(statuses.contains(QStringLiteral("Not yet categorized"))); // the period without a status
    EXPECT_TRUE(statuses.contains(QStringLiteral("پايان انبار گرداني")));
    // Pins the order of the grid as well as its content: period 1.101 has to come first.
    EXPECT_EQ(g->TextMatrix(1, key), QStringLiteral("1.101"));
    EXPECT_EQ(g->TextMatrix(1, g->ColIndex(QStringLiteral("تاريخ شروع"))).size(), 8); // yy/mm/dd
    // Pending events are handled before the picture is taken, so that it shows the activated
    // window.
    d.activateWindow();
    QApplication::processEvents();
    dialogScreenshot(d, QStringLiteral("FrmAnbarGardaniRep"));
}

TEST_F(PeriodDialogs, FilterOptionsPassTheirModeAndThePrintShowsThePeriod)
{
    FrmAnbarGardaniRep& d = openDialog<FrmAnbarGardaniRep>(QStringLiteral("AnbarGardani"));
    selectPeriod(d, QStringLiteral("2.101"));
    struct Case { int option; QString mode; };
    // The option index is not the position in this list: option 1 sends Moghayer and option 0
    // sends ALL. The order matters, because each row count must differ from the one before it. ALL
    // is therefore compared with both others, while Moghayer and NotZero are never compared with
    // each other.
    const Case cases[] = {{1, QStringLiteral("Moghayer")}, {0, QStringLiteral("ALL")}, {2, QStringLiteral("NotZero")}};
    // No count can be -1, so the first pass has nothing to collide with.
    int previousRows = -1;
    for (const Case& c : cases) {
        d.OptShomaresh[c.option]->click();
        // Cleared on every pass so that only this print's calls are found below. Without it the
        // second pass would find two calls and fail the check for exactly one.
        clearCalls();
        d.cmdTaeed->click();
        const auto sent = callsOf(QStringLiteral("spr_AnbarGardani"));
        // Must stop the test, since sent[0] is read next. The prompts in the failure text show
        // whether the dialog refused with a message instead of printing.
        ASSERT_EQ(sent.size(), 1u) << prompts(*box).toStdString();
        EXPECT_EQ(sent[0].args, (QVariantList{QStringLiteral("2.101"), c.mode}));
        // Every pass reads the same shared layout type, so the record count below also shows that
        // a new print replaces the rows of the previous one.
        arShomareshKala& layout = loaded<arShomareshKala>();
        const QStringList all = allTexts(layout.pages());
        const int rows = scalar(QStringLiteral("select count(*) from spr_AnbarGardani('2.101', '%1')").arg(c.mode)).toInt();
        EXPECT_EQ(layout.dataControl().recordCount(), rows);
        EXPECT_NE(rows, previousRows);
        previousRows = rows;
        const QString name = scalar(QStringLiteral("select Dsc from aAnbarGardani where AnbarGardaniSN = 2.101")).toString();
        // The dialog's texts stand on every page although the procedure has no such column; the
        // column headings on every page that holds rows (the signatures may end the report on a
        // page of their own when the rows fill the one before).
        const QStringList codes = column(QStringLiteral("select kalacode from dbo.AnbarGardani_Rows('2.101', '%1')").arg(c.mode));
        for (int p = 0; p < int(layout.pages().pages.size()); ++p) {
            const QStringList t = pageTexts(layout.pages(), p);
            EXPECT_TRUE(t.contains(name)) << p;
            EXPECT_TRUE(t.contains(QStringLiteral("03/12/26"))) << p;
            EXPECT_TRUE(t.contains(QStringLiteral("پايان انبار گرداني"))) << p;
            EXPECT_TRUE(t.contains(QStringLiteral("حسابرس"))) << p;
            // A page counts as holding rows when at least one item code of the result is among its
            // texts.
            const bool rowsHere = std::any_of(codes.begin(), codes.end(), [&](const QString& k) { return t.contains(k); });
            EXPECT_TRUE(!rowsHere || t.contains(QStringLiteral("شماره تگ"))) << p;
            // Only the last page may be without rows. With three pages, a page without item codes
            // passes at p = 2 and fails at p = 0 or 1.
            EXPECT_TRUE(rowsHere || p + 1 == int(layout.pages().pages.size())) << "a page without rows ends the report: " << p;
        }
        EXPECT_TRUE(all.contains(QStringLiteral("گزارش شمارش انبار گرداني با موجودي")));
        EXPECT_TRUE(all.contains(QStringLiteral("مدير انبار")));
    }
    screenshot(loaded<arShomareshKala>().pages(), QStringLiteral("arShomareshKala"));

    // A4, and a second period on the reused instance: its own header texts.
    d.OptPaper[1]->click();
    d.OptShomaresh[0]->click();
    selectPeriod(d, QStringLiteral("6.101"));
    d.cmdTaeed->click();
    arShomareshKala_A4& a4 = loaded<arShomareshKala_A4>();
    screenshot(a4.pages(), QStringLiteral("arShomareshKala_A4"));
    EXPECT_TRUE(allTexts(a4.pages()).contains(QStringLiteral("موقت")));
    // Back to the first paper with period 6.101 still selected. This layout last printed 2.101, so
    // the finished status of that period must be gone from its texts.
    d.OptPaper[0]->click();
    d.cmdTaeed->click();
    const QStringList again = allTexts(loaded<arShomareshKala>().pages());
    EXPECT_TRUE(again.contains(QStringLiteral("موقت")));
    EXPECT_FALSE(again.contains(QStringLiteral("پايان انبار گرداني")));
    EXPECT_TRUE(pageTexts(loaded<arShomareshKala>().pages(), 0).contains(QStringLiteral("شماره تگ")));
}

TEST_F(PeriodDialogs, RialDialogAlwaysPassesAllAndPrintsTheTotals)
{
    FrmAnbarGardaniRep& q = openDialog<FrmAnbarGardaniRep>(QStringLiteral("AnbarGardani"));
    // Option 1 would send Moghayer from the quantity dialog. It is set before the rial dialog
    // opens, so the ALL expected below cannot come from a default shared by both.
    q.OptShomaresh[1]->click(); // the quantity dialog's choice plays no part
    FrmAnbarGardaniRepRiali& d = openDialog<FrmAnbarGardaniRepRiali>(QStringLiteral("AnbarGardaniRiali"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش انبار گرداني ريالي"));
    EXPECT_EQ(d.findChild<QPushButton*>(QStringLiteral("cmdExcel")), nullptr);
    dialogScreenshot(d, QStringLiteral("FrmAnbarGardaniRepRiali"));
    selectPeriod(d, QStringLiteral("2.101"));
    d.cmdTaeed->click();
    // The name is matched in full, so calls of spr_AnbarGardani without the suffix are not counted
    // here.
    const auto sent = callsOf(QStringLiteral("spr_AnbarGardani_Riali"));
    ASSERT_EQ(sent.size(), 1u) << prompts(*box).toStdString();
    EXPECT_EQ(sent[0].args, (QVariantList{QStringLiteral("2.101"), QStringLiteral("ALL")}));
    arShomareshKalaRiali& layout = loaded<arShomareshKalaRiali>();
    screenshot(layout.pages(), QStringLiteral("arShomareshKalaRiali"));
    const QStringList all = allTexts(layout.pages());
    EXPECT_TRUE(all.contains(QStringLiteral("جمع كل")));
    EXPECT_TRUE(all.contains(QStringLiteral("گزارش ريالي شمارش انبار گرداني با موجودي")));
    EXPECT_FALSE(all.contains(QStringLiteral("حسابرس"))); // numbers only
    EXPECT_TRUE(all.contains(QStringLiteral("-4")));
    // Without coalesce the sum over no rows would be null. With it the expected total is a plain
    // 0.
    const double kasri = com::Val(scalar(QStringLiteral("select coalesce(sum([ريال كسري]), 0) from spr_AnbarGardani_Riali('2.101', 'ALL')")));
    const double sarak = com::Val(scalar(QStringLiteral("select coalesce(sum([ريال سرك]), 0) from spr_AnbarGardani_Riali('2.101', 'ALL')")));
    // At least one total has to be above zero, otherwise the two comparisons below would only
    // match "0" with "0".
    EXPECT_GT(kasri + sarak, 0) << "the sample period has a discrepancy in rial";
    // Drops any decimals and groups the thousands in the English manner: 1234567.8 becomes
    // "1,234,567".
    auto grouped = [](double v) { return QLocale(QLocale::English).toString(qint64(v)); };
    EXPECT_EQ(layout.ctl(u"Field10").text, kasri == 0 ? QStringLiteral("0") : grouped(kasri)) << layout.ctl(u"Field10").text.toStdString() << " " << kasri;
    EXPECT_EQ(layout.ctl(u"Field11").text, sarak == 0 ? QStringLiteral("0") : grouped(sarak));
}

TEST_F(PeriodDialogs, ExcelSavesTheResultAsTabbedTextAndSaysSo)
{
    QTemporaryDir dir;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    FrmAnbarGardaniRep& d = openDialog<FrmAnbarGardaniRep>(QStringLiteral("AnbarGardani"));
    selectPeriod(d, QStringLiteral("2.101"));
    const QString path = dir.filePath(QStringLiteral("result.xls"));
    // One answer serves one file dialog. The second click on cmdExcel further down finds none
    // left.
    files->answer(path);
    d.cmdExcel->click();
    ASSERT_EQ(files->requests().size(), 1);
    EXPECT_EQ(files->requests()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));
    EXPECT_EQ(prompts(*box), QStringLiteral("عمليات انجام شد"));
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("EXCEL"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Empty parts are skipped so that a line break after the last row does not count as another
    // line.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const int rows = scalar(QStringLiteral("select count(*) from spr_AnbarGardani('2.101', 'ALL')")).toInt();
    // One heading line and one line for each row of the result.
    ASSERT_EQ(lines.size(), rows + 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("شمارش نهايي")));
    // Nine tabs separate ten columns.
    EXPECT_EQ(lines[0].count(QLatin1Char('\t')), 9);

    // Cancelled: nothing written, no message.
    box->clear();
    d.cmdExcel->click(); // no scripted answer: the dialog is cancelled
    EXPECT_TRUE(box->shown().isEmpty());

    // An empty result: the message, no file dialog; the print still shows the empty result.
    box->clear();
    d.OptShomaresh[1]->click();
    selectPeriod(d, QStringLiteral("13.101"));
    // Whether this period has differing items depends on the sample, so the steps for an empty
    // result run only when the count is 0.
    const int differing = scalar(QStringLiteral("select count(*) from spr_AnbarGardani('13.101', 'Moghayer')")).toInt();
    if (differing == 0) {
        // The requests of the earlier clicks are still in the list, so the check compares with the
        // number taken here instead of with 0.
        const int asked = files->requests().size();
        d.cmdExcel->click();
        EXPECT_EQ(prompts(*box), QStringLiteral("گزارشي موجود نيست"));
        EXPECT_EQ(files->requests().size(), asked);
        d.cmdTaeed->click();
        // Unlike Excel, the print does not stop at an empty result: the layout is loaded with 0
        // records and its preview window exists.
        EXPECT_EQ(loaded<arShomareshKala>().dataControl().recordCount(), 0);
        EXPECT_NE(loaded<arShomareshKala>().previewWindow(), nullptr);
    }
}

TEST_F(PeriodDialogs, NoPeriodInTheGridRefusesWithoutACall)
{
    FrmAnbarGardaniRep& d = openDialog<FrmAnbarGardaniRep>(QStringLiteral("AnbarGardani"));
    d.periodsGrid()->setRows(1); // the header row only
    // Opening the dialog may have recorded calls of its own. From here on the list must stay empty
    // through both clicks.
    clearCalls();
    d.cmdTaeed->click();
    d.cmdExcel->click();
    EXPECT_TRUE(calls().empty());
    // Each button refuses with the same text, so the joined prompts hold it twice.
    EXPECT_EQ(prompts(*box), stocktaking::period_text::NoPeriod + QStringLiteral(" | ") + stocktaking::period_text::NoPeriod);
    // This relies on TearDown having unloaded the layout after the earlier tests.
    EXPECT_EQ(engine::Report::sharedIfLoaded<arShomareshKala>(), nullptr);
}

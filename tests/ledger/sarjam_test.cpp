// The last-rate valuation: arSarjam_Last_Nerkh's arithmetic over small in-test results, the
// procedure on the sample database, and frmSarjam_Last_Nerkh opened through GetReport.

#include "core/report_dialog.h"
#include "ledger/sarjam_dialog.h"
#include "ledger/sarjam_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/error.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"
#include "tests/support/fit_check.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::arSarjam_Last_Nerkh;
using ledger::frmSarjam_Last_Nerkh;

namespace {

// The order is shared: item() fills its list by these positions, and ColumnsAndRefusedKeyLists
// compares the procedure's columns with this list, names and sequence both. A column added or
// moved here has to be matched in item().
const QStringList kColumns = {"KalaCode", "aKalaDsc", "aVahedeSanjeshDsc", "SarJam", "LastNerkh"};

// Builds one row for kColumns by position. Description and unit are fixed texts, so a case varies
// just the code, the stock and the rate.
QVariantList item(const QString& code, const QVariant& sarjam, const QVariant& nerkh)
{
    return {code, QStringLiteral("پيچ فولادي"), QStringLiteral("عدد"), sarjam, nerkh};
}

// Drops the first two characters of ZT_PGANCHOR and keeps the next six: 14030501 becomes 030501.
// An unset variable gives an empty text.
QString anchorDate() { return qEnvironmentVariable("ZT_PGANCHOR").mid(2, 6); }

} // namespace

TEST(SarjamLayout, ValuesLinesAndTotalsEachRunAfresh)
{
    Host::instance();
    arSarjam_Last_Nerkh layout;
    layout.load();
    PrintRecorder rec(layout, {"fldSarJam", "fldLastNerkh", "fldGheymat", "Field1"}, {"fldSumGheymat"});
    // Each case holds the stock, the rate and the three texts expected on the printed line. The
    // value is stock times rate, so 2.5 at 100 prints 250. A Null stock prints as 0 and is worth
    // 0; a negative stock keeps its sign into the value.
    const struct {
        QVariant sarjam, nerkh;
        const char *stock, *rate, *value;
    } cases[] = {
        {12, 1500, "12", "1,500", "18,000"},
        {2.5, 100, "2.5", "100", "250"},
        {0.5, 3, "0.5", "3", "1.5"},
        {-4, 250, "-4", "250", "-1,000"},
        {7, 0, "7", "0", "0"},
        {com::null(), 90, "0", "90", "0"},
    };
    // The row count before each insertion ends the code, so the codes run from 10000 to 10005.
    std::vector<QVariantList> rows;
    for (const auto& c : cases)
        rows.push_back(item(QStringLiteral("1000") + QString::number(rows.size()), c.sarjam, c.nerkh));
    for (int run = 0; run < 2; ++run) {
        // The recorder serves both runs; without this the second pass would still hold the first
        // pass's lines and the size check below would fail.
        rec.rows.clear();
        layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, rows));
        layout.run();
        const auto detail = rec.detail();
        ASSERT_EQ(detail.size(), std::size(cases));
        for (size_t i = 0; i < detail.size(); ++i) {
            EXPECT_EQ(detail[i].texts["Field1"], QString::number(i + 1));
            EXPECT_EQ(detail[i].texts["fldSarJam"], QString::fromLatin1(cases[i].stock)) << i;
            EXPECT_EQ(detail[i].texts["fldLastNerkh"], QString::fromLatin1(cases[i].rate)) << i;
            EXPECT_EQ(detail[i].texts["fldGheymat"], QString::fromLatin1(cases[i].value)) << i;
        }
        // One heading block and one total: the result has no SanadSN. The second run's total
        // counts only its own lines.
        ASSERT_EQ(rec.footers().size(), 1u);
        // 18,000 + 250 + 1.5 - 1,000 + 0 + 0 = 17,251.5. A total carried over from the first run
        // would print 34,503.
        EXPECT_EQ(rec.footers()[0].texts["fldSumGheymat"], QStringLiteral("17,251.5")) << run;
        EXPECT_DOUBLE_EQ(layout.total(), 17251.5);
    }
    layout.unload();
    // Carries out the pending deleteLater calls, which would otherwise wait for an event loop that
    // the test does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(SarjamProcedure, ColumnsAndRefusedKeyLists)
{
    Host& h = Host::instance();
    db::Recordset rs = h.reportSession().executeNative(
        QStringLiteral("select * from dbo.Spr_Sarjam_Last_Nerkh('%1', ' 1.101 , 2.101', ' 1.101 , 2.101')").arg(anchorDate()));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    EXPECT_EQ(names, kColumns);
    EXPECT_FALSE(rs.isEOF());
    // Each text takes the place of the warehouse list: a key followed by a second statement, a key
    // that closes a bracket, and a word that is no number. The procedure has to answer each with
    // an error, not with rows.
    for (const char* junk : {" 1.101 ; drop table aKala", "1.101) or (1=1", "abc"})
        EXPECT_THROW(h.reportSession().executeNative(
                         QStringLiteral("select * from dbo.Spr_Sarjam_Last_Nerkh('%1', '%2', ' 1.101')")
                             .arg(anchorDate(), QString::fromLatin1(junk).replace(u'\'', QStringLiteral("''")))),
                     std::exception)
            << junk;
    // No warehouse: no row.
    db::Recordset none = h.reportSession().executeNative(
        QStringLiteral("select * from dbo.Spr_Sarjam_Last_Nerkh('%1', '', ' 1.101')").arg(anchorDate()));
    EXPECT_TRUE(none.isEOF());
}

namespace {

// Drives the dialog and its print layout, both shared instances that can outlive a single test.
// Each test starts as user 1 in warehouse 1.101, and whatever it leaves open is unloaded, so that
// no selection or preview reaches the next one.
class SarjamDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::instance().setWarehouse(QStringLiteral("1.101"));
        setUser(1);
    }
    void TearDown() override
    {
        // loaded() and sharedIfLoaded() give null when nothing is open, so a test that never
        // printed does not create a layout here just to unload it.
        if (auto* d = core::SharedDialog<frmSarjam_Last_Nerkh>::loaded())
            d->unload();
        if (auto* l = engine::Report::sharedIfLoaded<arSarjam_Last_Nerkh>())
            l->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setUser(1);
    }
    static void setUser(qint32 user) { SetLedgerUser(user); }
    // The key is the procedure's name. While the dialog is loaded, a further call returns the same
    // object with its selections kept.
    static frmSarjam_Last_Nerkh& open() { return OpenByKey<frmSarjam_Last_Nerkh>(QStringLiteral("Spr_Sarjam_Last_Nerkh")); }
    // Stands in for the message box as long as the fixture lives: prompts are recorded in shown()
    // instead of waiting for a click.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(SarjamDialog, OpensWithItsPreselectionAndPassesTheKeyLists)
{
    frmSarjam_Last_Nerkh& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش سرجمع آخرين مقدار و آخرين نرخ"));
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    EXPECT_EQ(d.lstAnbar->ListCount(), 8);
    ASSERT_EQ(d.lstAnbarType->ListCount(), 5);
    QStringList selected;
    // Row i of the list box and entry i of warehouseTypeKeys() belong together, which turns the
    // selected rows into keys.
    for (int i = 0; i < d.lstAnbarType->ListCount(); ++i)
        if (d.lstAnbarType->Selected(i))
            selected << d.warehouseTypeKeys()[i].toString();
    EXPECT_EQ(selected, (QStringList{"1.101", "2.101"}));
    // No warehouse is selected yet, and that stands for all eight: the second value lists each of
    // their keys.
    QVariantList v = d.procedureValues();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[1].toString(), QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101 , 6.101 , 7.101 , 8.101"));
    EXPECT_EQ(v[2].toString(), QStringLiteral(" 1.101 , 2.101"));
    // The from date is not passed; changing it changes nothing.
    d.txtFDate->setText(QStringLiteral("01/05/05"));
    EXPECT_EQ(d.procedureValues(), v);
    // Rows count from 0, so rows 6 and 2 are the keys 7.101 and 3.101. They are picked in reverse
    // to show that the text follows the list's order.
    d.lstAnbar->setSelected(6, true);
    d.lstAnbar->setSelected(2, true);
    EXPECT_EQ(d.procedureValues()[1].toString(), QStringLiteral(" 3.101 , 7.101"));
    EXPECT_EQ(&open(), &d);
    EXPECT_TRUE(d.lstAnbar->Selected(6));
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-frmSarjam_Last_Nerkh.png"));
}

TEST_F(SarjamDialog, PrintsTheValuesOfTheStockAtTheDate)
{
    frmSarjam_Last_Nerkh& d = open();
    const QString date = anchorDate();
    d.txtTDate->setText(date.left(2) + u'/' + date.mid(2, 2) + u'/' + date.mid(4, 2));
    d.lstAnbar->setSelected(0, true);
    // The stock per item from the rows themselves, warehouse 1.101, types 1.101 and 2.101.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select k.KalaCode, sum(coalesce(r.MeghdareVaredeh,0)) - sum(coalesce(r.MeghdareSadereh,0)) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID join aKala k on k.KalaSN = r.KalaID "
        "where s.AnbarID = 1.101 and s.NoeAnbarID in (1.101, 2.101) and s.TarakoneshID <> 255 and s.Vaziyat in (1, 4) "
        "and s.MoaserDate between '%1' and '%2' group by k.KalaCode").arg(date.left(2) + QStringLiteral("0101"), date));
    // The query groups by code, so no insertion overwrites another. Its range starts on the first
    // day of the anchor's year, because the dialog passes no from date.
    QHash<QString, double> stock;
    for (; !rs.isEOF(); rs.MoveNext())
        stock.insert(com::toText(rs.value(0)), com::toDouble(rs.value(1)));
    // Keeps the comparison below from passing on an empty or nearly empty result.
    ASSERT_GT(stock.size(), 5);

    // Fetched before the click so that the recorder is attached to the very object the dialog
    // prints; the check after the click confirms that no other instance took its place.
    arSarjam_Last_Nerkh& layout = engine::Report::shared<arSarjam_Last_Nerkh>();
    PrintRecorder rec(layout, {"Field2", "fldSarJam", "fldLastNerkh"}, {"fldSumGheymat"});
    d.cmdTaeed->click();
    EXPECT_TRUE(box->shown().isEmpty()) << (box->shown().isEmpty() ? "" : box->shown()[0].request.prompt.toStdString());
    ASSERT_EQ(engine::Report::sharedIfLoaded<arSarjam_Last_Nerkh>(), &layout);
    ASSERT_GT(layout.pages().pages.size(), 0u);
    EXPECT_EQ(layout.ctl(u"txtAnbar").text, u' ' + d.lstAnbar->List(0));
    const auto lines = rec.detail();
    ASSERT_EQ(int(lines.size()), stock.size());
    double total = 0;
    bool negative = false;
    for (const PrintedRow& r : lines) {
        const QString code = r.texts["Field2"];
        ASSERT_TRUE(stock.contains(code)) << code.toStdString();
        EXPECT_EQ(com::Val(QString(r.texts["fldSarJam"]).remove(u',')), stock[code]) << code.toStdString();
        // Stock from the query times the printed rate, so the expected total does not lean on the
        // layout's own sum.
        total += stock[code] * com::Val(QString(r.texts["fldLastNerkh"]).remove(u','));
        negative = negative || stock[code] < 0;
    }
    EXPECT_NEAR(layout.total(), total, 0.01);
    ASSERT_EQ(rec.footers().size(), 1u);
    // A second run from the same dialog on the open preview gives the same pages and total.
    const size_t pages = layout.pages().pages.size();
    d.cmdTaeed->click();
    EXPECT_EQ(layout.pages().pages.size(), pages);
    EXPECT_NEAR(layout.total(), total, 0.01);
    saveScreenshot(layout.pages(), 0, QStringLiteral("ledger-arSarjam_Last_Nerkh.png"));
    const QStringList problems = fitProblems(layout.pages(), layout, QStringLiteral("arSarjam_Last_Nerkh"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(SarjamDialog, AnInvalidToDateOrAFailingCallRunsNothing)
{
    frmSarjam_Last_Nerkh& d = open();
    // Month 13 and day 40 make no date. The refusal has to come before the layout is created,
    // hence the null check below.
    d.txtTDate->setText(QStringLiteral("03/13/40"));
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(engine::Report::sharedIfLoaded<arSarjam_Last_Nerkh>(), nullptr);
    box->clear();
    d.txtTDate->setText(QStringLiteral("03/05/01"));
    // (the session loses its schema for a moment: the procedure is not found)
    Host::instance().reportSession().executeNative(QStringLiteral("set search_path = public"));
    d.cmdTaeed->click();
    // Restored before the checks, since a failed ASSERT leaves the test at once and the session is
    // shared with other tests.
    Host::instance().reportSession().executeNative(QStringLiteral("reset search_path"));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(QStringLiteral("گزارش گيري انجام نشد.")));
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(d.isVisible());
}

TEST(SarjamLayout, FortyThousandLinesPrintWhole)
{
    Host::instance();
    arSarjam_Last_Nerkh layout;
    layout.load();
    // 40,000 lines go past 32,767, the limit of a signed 16-bit counter. The rows are all alike
    // with code 10001, so the plain texts 32768 and 40000 can come only from the line numbering,
    // and 40001 would mean a line too many.
    std::vector<QVariantList> rows(40000, item(QStringLiteral("10001"), 1, 1));
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, std::move(rows)));
    layout.run();
    const QStringList t = test::allTexts(layout.pages());
    EXPECT_TRUE(t.contains(QStringLiteral("32768")) && t.contains(QStringLiteral("40000")));
    EXPECT_FALSE(t.contains(QStringLiteral("40001")));
    layout.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

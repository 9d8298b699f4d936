// frmKardexNew on the sample database, opened late-bound through GetReport as the host opens
// it: the lists and defaults, the query text it hands arKardexNew, the printed balances
// against sums taken from the rows, the refusals and failures, screenshots.

#include "core/dialog_services.h"
#include "core/report_dialog.h"
#include "ledger/kardex_dialog.h"
#include "ledger/kardex_layout.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/db/error.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"
#include "tests/support/fit_check.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::arKardexNew;
using ledger::frmKardexNew;

namespace {

// Each test starts as user 1 in warehouse 1.101 with its own scripted message box. The host, the
// dialog and the layout are shared across tests, so TearDown has to undo what a test leaves in
// them.
class KardexDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host& h = Host::instance();
        setUser(1);
        h.setWarehouse(QStringLiteral("1.101"));
    }
    void TearDown() override
    {
        // loaded() and sharedIfLoaded() give null when nothing is open, so a test that never
        // opened the dialog or printed tears down the same way.
        if (frmKardexNew* d = core::SharedDialog<frmKardexNew>::loaded())
            d->unload();
        if (auto* l = engine::Report::sharedIfLoaded<arKardexNew>())
            l->unload();
        // Carries out pending deleteLater() calls now, so that no half-closed dialog or layout
        // survives into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The host outlives the test, so a test that switched to user 4 must not pass that user
        // on.
        setUser(1);
    }
    static void setUser(qint32 user)
    {
        // Only the user number varies; the company name and the other arguments stay the same for
        // every user of these tests.
        Host::instance().reportManager->call(QStringLiteral("SetUserID"),
                                             {user, true, QStringLiteral("1"), test::sampleCompanyName(), QString()});
    }
    frmKardexNew& open()
    {
        // The call's result is not used; the dialog is found through its shared instance
        // afterwards.
        Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                             {com::currency(com::Currency()), QStringLiteral("ViewKardexKalaNew"), QString()});
        frmKardexNew* d = core::SharedDialog<frmKardexNew>::loaded();
        // Throws because ASSERT macros return void and cannot be used in a function that returns a
        // reference.
        if (!d)
            throw std::runtime_error("the ledger dialog did not open");
        return *d;
    }
    // The year of the pinned anchor, as the dialog's default period would be in that year.
    static void anchorYear(frmKardexNew& d)
    {
        // An anchor of 14030615 gives 03/01/01 in the from-box and 03/06/15 in the to-box.
        const QString anchor = qEnvironmentVariable("ZT_PGANCHOR"); // yyyymmdd
        d.txtFDate->setText(anchor.mid(2, 2) + QStringLiteral("/01/01"));
        d.txtTDate->setText(anchor.mid(2, 2) + u'/' + anchor.mid(4, 2) + u'/' + anchor.mid(6, 2));
    }
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(KardexDialog, OpensByKeyWithItsListsAndDefaults)
{
    frmKardexNew& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش كاردكس كالا"));
    EXPECT_GT(d.lstAnbar->ListCount(), 0);
    EXPECT_GT(d.lstAnbarType->ListCount(), 0);
    EXPECT_TRUE(d.optVaziat2->isChecked());
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    // The value is yymmdd, so skipping two digits leaves month and day: the default must be the
    // first day of a year, whichever year the test runs in.
    EXPECT_EQ(d.fromDateValue().mid(2), QStringLiteral("0101"));
    EXPECT_GT(d.dcmbFKala->count(), 10);
    // A second GetReport brings the same dialog forward with its filters.
    d.optVaziat1->setChecked(true);
    // The default was optVaziat2, so finding optVaziat1 still checked shows that the dialog was
    // not reset, beyond being the same object.
    frmKardexNew& again = open();
    EXPECT_EQ(&again, &d);
    EXPECT_TRUE(again.optVaziat1->isChecked());
    // save() does not create directories, so the folder has to exist first.
    QDir().mkpath(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots"));
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-frmKardexNew.png"));
}

TEST_F(KardexDialog, RangesCopyRepairAndNarrowTheItemList)
{
    frmKardexNew& d = open();
    d.dcmbFGKala->setBoundText(QStringLiteral("10"));
    // Setting a value from code moves no focus, so the signal is emitted by hand to run the
    // dialog's copying from the from-box to the to-box.
    Q_EMIT d.dcmbFGKala->lostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), QStringLiteral("10"));
    // Entering the item box is what refills its list from the group range chosen above.
    Q_EMIT d.dcmbFKala->gotFocus();
    // Without this an empty list would pass the loop below unchecked.
    ASSERT_GT(d.dcmbFKala->count(), 0);
    for (int i = 0; i < d.dcmbFKala->count(); ++i)
        EXPECT_TRUE(d.dcmbFKala->itemText(i).startsWith(QStringLiteral("10"))) << d.dcmbFKala->itemText(i).toStdString();
    // Items read "code - name"; the part before the first separator is the code, which is also the
    // bound value.
    const QString first = d.dcmbFKala->itemText(0).section(QStringLiteral(" - "), 0, 0);
    d.dcmbFKala->setBoundText(first);
    Q_EMIT d.dcmbFKala->lostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), first);
    // Text that matches no item must not stay: leaving the box brings back the item bound before.
    d.dcmbTKala->setText(QStringLiteral("no such item"));
    Q_EMIT d.dcmbTKala->lostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), first);
    // The filter carries the numbers.
    const QString sql = d.ledgerSql();
    // Only the lower group was chosen, yet both bounds appear, because the upper one was copied.
    // They are compared as numbers, without quotes.
    EXPECT_TRUE(sql.contains(QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) >= 10) AND (CONVERT(INT,GorooheKalaCode) <= 10)")));
    EXPECT_TRUE(sql.contains(QStringLiteral(" AND (Convert(decimal,KalaCode) >= ") + first + QStringLiteral(" )")));
}

TEST_F(KardexDialog, PrintsBalancesThatMatchTheRows)
{
    frmKardexNew& d = open();
    anchorYear(d);
    // No warehouse type is selected, so the report may hold several types; the footers are
    // filtered by type further down.
    d.lstAnbar->setSelected(0, true); // the first warehouse
    d.cmdTaeed->click();
    arKardexNew* layout = engine::Report::sharedIfLoaded<arKardexNew>();
    ASSERT_TRUE(layout);
    EXPECT_TRUE(box->shown().isEmpty());
    // The layout must run exactly the text the dialog builds from its present filters.
    EXPECT_EQ(layout->dataControl().source(), d.ledgerSql());
    EXPECT_EQ(layout->dataControl().commandTimeout, 10000);
    EXPECT_EQ(layout->ctl(u"lblVaziyat").caption, QStringLiteral(" اسناد موقت و نهايي"));
    ASSERT_GT(layout->pages().pages.size(), 0u);

    // Closing balance per item = opening (year start to the from-date) + in - out of the period.
    const QString anchor = qEnvironmentVariable("ZT_PGANCHOR");
    // The column's own yymmdd form: an anchor of 14030615 gives 030101 and 030615.
    const QString from = anchor.mid(2, 2) + QStringLiteral("0101"), to = anchor.mid(2, 6);
    // The from-date is the first day of the year, so the opening part is empty and the closing
    // balance comes down to in minus out. The sum is taken straight from the document rows,
    // independent of the report's query; coalesce makes an item whose rows are null on one side
    // count 0 there instead of turning the difference null.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select k.KalaCode, sum(coalesce(r.MeghdareVaredeh,0)) - sum(coalesce(r.MeghdareSadereh,0)) as net "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID join aKala k on k.KalaSN = r.KalaID "
        "where s.AnbarID = 1.101 and s.NoeAnbarID = 1.101 and s.TarakoneshID <> 255 and s.Vaziyat in (1, 4) "
        "and s.MoaserDate between '%1' and '%2' group by k.KalaCode order by k.KalaCode").arg(from, to));
    QHash<QString, QString> want;
    for (; !rs.isEOF(); rs.MoveNext())
        want.insert(com::toText(rs.value(0)), com::toText(rs.value(1)));
    // An empty map would leave nothing to compare the footers with.
    ASSERT_FALSE(want.isEmpty());

    // Print again with a recorder on the footers of the first warehouse and type.
    layout->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    arKardexNew& fresh = engine::Report::shared<arKardexNew>();
    // The first list names the fields kept for detail rows, the second those kept for footers.
    PrintRecorder rec(fresh, {"txtMande", "txtKalaCode"}, {"txtSumMande", "txtKalaCode", "txtAnbar", "txtNoeAnbar"});
    d.cmdTaeed->click();
    ASSERT_EQ(engine::Report::sharedIfLoaded<arKardexNew>(), &fresh);
    int checked = 0;
    for (const PrintedRow& f : rec.footers()) {
        const QString code = f.texts["txtKalaCode"];
        // The expected sums cover one warehouse type only; the same item under another type has a
        // different balance and is skipped.
        if (f.texts["txtNoeAnbar"] == QStringLiteral("مواد اوليه و قطعات") && want.contains(code)) {
            // Compared as numbers, so that 12.50 and 12.5 count as equal.
            EXPECT_EQ(com::Val(f.texts["txtSumMande"]), com::Val(want[code])) << code.toStdString();
            ++checked;
        }
    }
    // Guards against a loop that matched no footer and so proved nothing.
    EXPECT_GT(checked, 3);
    // One row of each colour is enough; the sample data must hold both a temporary document and a
    // negative balance.
    bool red = false, green = false;
    for (const PrintedRow& r : rec.detail()) {
        red = red || r.colour == ledger::kRowRed;
        green = green || r.colour == ledger::kRowGreen;
    }
    EXPECT_TRUE(red) << "temporary documents print red";
    EXPECT_TRUE(green) << "negative balances print green";
    saveScreenshot(fresh.pages(), 0, QStringLiteral("ledger-arKardexNew.png"));
}

TEST_F(KardexDialog, RefusalsAndFailuresRunNothingAndKeepTheDialog)
{
    frmKardexNew& d = open();
    // Across two years: the message, no layout.
    d.txtFDate->setText(QStringLiteral("02/06/01"));
    // Year 02 against year 03: the period is under a year long, but it crosses the year's end and
    // is refused.
    d.txtTDate->setText(QStringLiteral("03/02/01"));
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "));
    EXPECT_EQ(engine::Report::sharedIfLoaded<arKardexNew>(), nullptr);

    // A box without a valid date: its hint, no layout.
    box->clear();
    // Month 13 and day 40 do not exist. The hint's wording is left open; it only has to differ
    // from the two-years message, and be the single message shown.
    d.txtFDate->setText(QStringLiteral("03/13/40"));
    d.txtTDate->setFocus();
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_NE(box->shown()[0].request.prompt, QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "));
    EXPECT_EQ(engine::Report::sharedIfLoaded<arKardexNew>(), nullptr);

    // Both boxes empty: the from-box is refused by name, nothing runs.
    box->clear();
    // Both boxes are blank but one message is expected: checking stops at the first.
    d.txtFDate->clear();
    d.txtTDate->clear();
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, core::dialog_text::BlankField.arg(core::frame_text::FromDateField));
    EXPECT_EQ(engine::Report::sharedIfLoaded<arKardexNew>(), nullptr);

    // A failing statement: a Persian message, the pointer back, the dialog usable.
    box->clear();
    anchorYear(d);
    // (a session table in front of the shared one: the query's columns are not there)
    Host::instance().reportSession().executeNative(QStringLiteral("create temp table aTarakonesh (x integer)"));
    d.cmdTaeed->click();
    // Dropped before the assertions, since a failing ASSERT would leave the test with the table
    // still shadowing the real one in the shared session. The pg_temp prefix makes sure that only
    // the temporary table can be dropped.
    Host::instance().reportSession().executeNative(QStringLiteral("drop table pg_temp.aTarakonesh"));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(QStringLiteral("گزارش گيري انجام نشد.")));
    // A null override cursor means the wait pointer was taken back although the statement failed.
    EXPECT_FALSE(QApplication::overrideCursor());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.cmdTaeed->isEnabled());
}

// A message box that fails on the period's message, as a host whose system object is gone
// may: the failure is the dialog's own Persian message, nothing leaves the button.
class FailingPeriodBox : public controls::ScriptedMessageBox {
public:
    // Throws before the base class records the request, so shown() lists only the messages that
    // got through; the others behave as in the scripted box.
    int show(const controls::MsgBoxRequest& request) override
    {
        if (request.prompt.startsWith(QStringLiteral("سال در تاريخ")))
            throw std::runtime_error("the message box is gone");
        return ScriptedMessageBox::show(request);
    }
};

TEST_F(KardexDialog, AFailingPeriodCheckIsShownNotThrown)
{
    frmKardexNew& d = open();
    // Installed over the fixture's box for the length of this test, so the messages are read from
    // this one.
    controls::ScopedSeam<FailingPeriodBox> failing;
    d.txtFDate->setText(QStringLiteral("02/06/01"));
    d.txtTDate->setText(QStringLiteral("03/02/01"));
    EXPECT_NO_THROW(d.cmdTaeed->click());
    // The period message threw and was not recorded, so the single entry is the failure message
    // that followed it.
    ASSERT_EQ(failing->shown().size(), 1);
    EXPECT_TRUE(failing->shown()[0].request.prompt.startsWith(QStringLiteral("گزارش گيري انجام نشد.")))
        << failing->shown()[0].request.prompt.toStdString();
    EXPECT_EQ(engine::Report::sharedIfLoaded<arKardexNew>(), nullptr);
    EXPECT_TRUE(d.isVisible());
}

TEST_F(KardexDialog, AUserWithoutWarehousesCannotPrint)
{
    // Must come before open(): the refusal appears while the dialog opens, without a click.
    setUser(4);
    frmKardexNew& d = open();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
    // The dialog still opens, but with its print button disabled.
    EXPECT_FALSE(d.cmdTaeed->isEnabled());
}

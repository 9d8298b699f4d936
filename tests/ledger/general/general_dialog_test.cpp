// The general warehouse report dialog and its rial twin as the user meets them: the filters
// each key shows (fresh after a re-key, the user's values kept), the checks of the Report
// button as a table (nothing run, the setting untouched), the grid with each heading over its
// column, the setting shared by both dialogs, and screenshots of the dialogs.

#include "core/report_dialog.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/frm_report_riali.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/controls/settings_store.h"
#include "platform/grid/flex_grid.h"
#include "tests/ledger/general/general_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zt;
using namespace zt::test;
using namespace zt::test::ledger;
using zt::ledger::frmReport;
namespace text = zt::ledger::report_text;

namespace {

// Drives frmReport by its handlers against a scripted message box and settings store. A test
// usually opens the dialog with openByKey, fills the filters with fillSample, changes a control or
// two and calls cmdReport_Click, then reads the outcome from the host's call log, the box and the
// store. The host and the dialog outlive a single test, so SetUp and TearDown close what is open
// and take off the connection's hook. A test that loops over cases has to close dialogs and clear
// logs itself, because the fixture runs once per test and not once per case.
class GeneralDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The bare call makes sure the system object and the report connection exist before
        // anything else is touched.
        host();
        closeAll();
        host().calls->clear();
        host().reportConnection().beforeCall = nullptr;
    }
    void TearDown() override
    {
        // Taken off before closing, because AFailingCallIsShownAndNothingElseHappens leaves a hook
        // that throws.
        host().reportConnection().beforeCall = nullptr;
        closeAll();
    }
    QString setting() const
    {
        // With nothing saved this gives the null default passed last.
        return settings->get(zt::ledger::report_setting::App, zt::ledger::report_setting::Section,
                             zt::ledger::report_setting::Key, QString());
    }

    // Members are built before SetUp and destroyed after TearDown, so both closeAll calls still
    // run against the scripted box and store.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedSettingsStore> settings;
};

// Which filters show: party, receiving warehouse and type, the four frames, the grid box.
QString arrangement(const frmReport& d)
{
    // isVisibleTo asks whether the widget would show if picFilter did, so the answer holds even
    // while the dialog is not on screen; isVisible would then be false for every filter.
    auto on = [&](const QWidget* w) { return w->isVisibleTo(d.picFilter) ? QStringLiteral("1") : QStringLiteral("0"); };
    return on(d.dcbTarafeSanadID) + on(d.lblTarafeSanadID) + on(d.dcbEDAnbarID) + on(d.dcbEDNoeAnbarID) + QLatin1Char(' ')
           + on(d.frame1) + on(d.Frame2) + on(d.Frame3) + on(d.Frame5) + QLatin1Char(' ') + on(d.chkReportOutpot);
}

} // namespace

TEST_F(GeneralDialog, EachKeyArrangesTheFiltersFromTheDesign)
{
    struct Case {
        const char* key;
        const char* arrangement;
        QString caption;
        QString warehouseCaption;
    };
    // Read "0011 1101 0" as: party combo and label hidden, receiving warehouse and type shown,
    // frame1, Frame2 and Frame5 shown, Frame3 hidden, grid box hidden. The last two rows are keys
    // without an arrangement of their own and share one fallback.
    const Case cases[] = {
        {"MojoodieKala", "0000 0000 1", text::Caption, text::WarehouseCaption},
        {"MojoodiAVBSN", "0000 0001 1", text::Caption, text::WarehouseCaption},
        {"Kardex", "0000 0000 1", text::Caption, text::WarehouseCaption},
        {"TahvilBeAnbar", "1111 0011 1", text::Caption, text::WarehouseCaption},
        {"MoghaEnteAnbars", "0011 1101 0", text::TransferCaption, text::SenderCaption},
        {"0", "0011 0001 1", text::Caption, text::WarehouseCaption},
        {"kardex", "0011 0001 1", text::Caption, text::WarehouseCaption}, // another case: no key of this dialog
    };
    // Each key on a fresh dialog, and each key after every other on an open one.
    for (const Case& c : cases) {
        // Dialogs are closed only after this inner loop, so one dialog takes fourteen keys in a
        // row, including a change from a key to itself. A filter left over from the previous key
        // shows up as a wrong digit.
        for (const Case& before : cases) {
            SCOPED_TRACE(std::string(before.key) + " -> " + c.key);
            frmReport& d = openByKey(QString::fromLatin1(before.key));
            // Set under the old key, so that the check after the re-key can tell a kept value from
            // a reset one.
            d.dcbAnbarID->setBoundText(receiverWarehouse());
            openByKey(QString::fromLatin1(c.key));
            EXPECT_EQ(d.ReportName(), QString::fromLatin1(c.key));
            EXPECT_EQ(arrangement(d), QString::fromLatin1(c.arrangement));
            EXPECT_EQ(d.windowTitle(), c.caption);
            EXPECT_EQ(d.lblAnbarID->text(), c.warehouseCaption);
            // The user's values stay.
            EXPECT_EQ(d.dcbAnbarID->BoundText(), receiverWarehouse());
        }
        closeAll();
    }
}

TEST_F(GeneralDialog, AKeyThisDialogDoesNotServeRunsNothing)
{
    // The empty key of a fresh ShowReportForm, a key in another case, the key of the rial twin.
    for (const char* key : {"", "kardex", "MOJOODIEKALA"}) {
        SCOPED_TRACE(key);
        closeAll();
        box->clear();
        frmReport* d = nullptr;
        // An empty string starts with its terminating zero, so this picks the command that opens
        // the dialog without giving it a key.
        if (*key) {
            d = &openByKey(QString::fromLatin1(key));
        } else {
            host().reportManager->call(QStringLiteral("ShowReportForm"));
            d = core::SharedDialog<frmReport>::loaded();
        }
        ASSERT_TRUE(d);
        // With the filters filled in, the key is the only reason left for a refusal.
        fillSample(*d);
        d->cmdReport_Click();
        EXPECT_TRUE(host().calls->empty());
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, *key ? text::UnknownKey.arg(QString::fromLatin1(key)) : text::NoKey);
        EXPECT_EQ(settings->saves(), 0);
    }
}

TEST_F(GeneralDialog, ShowReportFormKeepsTheKeyOfAnOpenDialogAndAFreshOneHasNone)
{
    frmReport& d = openByKey(QStringLiteral("MoghaEnteAnbars"));
    host().reportManager->call(QStringLiteral("ShowReportForm"));
    // The same address shows that the command reused the open dialog and did not build a second
    // one.
    EXPECT_EQ(core::SharedDialog<frmReport>::loaded(), &d);
    EXPECT_EQ(d.ReportName(), QStringLiteral("MoghaEnteAnbars"));
    closeAll();
    host().reportManager->call(QStringLiteral("ShowReportForm"));
    frmReport* fresh = core::SharedDialog<frmReport>::loaded();
    ASSERT_TRUE(fresh);
    // QString() also equals an empty string, so either form of "no key" passes.
    EXPECT_EQ(fresh->ReportName(), QString());
    EXPECT_EQ(fresh->windowTitle(), text::Caption);
}

TEST_F(GeneralDialog, TheReconciliationAfterATickedGridPrints)
{
    frmReport& d = openByKey(QStringLiteral("MojoodiAVBSN"));
    d.chkReportOutpot->setChecked(true);
    // In Qt setChecked does not emit clicked, so the handler is called by hand after the tick.
    d.chkReportOutpot_Click();
    EXPECT_TRUE(d.cmdPrint->isVisibleTo(&d));
    openByKey(QStringLiteral("MoghaEnteAnbars"));
    EXPECT_FALSE(d.chkReportOutpot->isVisibleTo(d.picFilter));
    // Hiding the box is not enough: a tick left on a hidden box would still ask for the grid, and
    // the user could not remove it.
    EXPECT_FALSE(d.chkReportOutpot->isChecked());
    EXPECT_FALSE(d.cmdPrint->isVisibleTo(&d));
    fillSample(d);
    // fillSample leaves the receiving warehouse empty, and this key refuses to run without it.
    d.dcbEDAnbarID->setBoundText(receiverWarehouse());
    d.cmdReport_Click();
    ASSERT_EQ(host().calls->size(), 1u);
    // The shared layout exists only if the click went on to print; with no kind chosen here, that
    // is the summary layout.
    EXPECT_TRUE(engine::Report::sharedIfLoaded<zt::ledger::arMoghaEnteAnbKol>());
    saveWidgetScreenshot(&d, QStringLiteral("ledger-frmReport-MoghaEnteAnbars.png"));
}

TEST_F(GeneralDialog, ChecksBeforeAnythingRuns)
{
    struct Case {
        const char* key;
        std::function<void(frmReport&)> change;
        QStringList lines; // the message's lines; one line of a listed-entry refusal
    };
    // Emptying every required filter at once shows that one click reports all the gaps together
    // and in a fixed order.
    auto clearAll = [](frmReport& d) {
        d.txtFromDate->clear();
        d.txtToDate->clear();
        d.dcbAnbarID->setBoundText(QString());
        d.dcbNoeAnbarID->setBoundText(QString());
    };
    // The required filters differ by key: MoghaEnteAnbars wants a receiver but no warehouse type,
    // while TahvilBeAnbar wants the type and accepts a receiver or a party.
    const Case cases[] = {
        {"MojoodieKala", clearAll, {text::NoFromDate, text::NoToDate, text::NoWarehouse, text::NoWarehouseType}},
        {"TahvilBeAnbar", clearAll, {text::NoFromDate, text::NoToDate, text::NoWarehouse, text::NoWarehouseType, text::NoReceiverOrParty}},
        {"MoghaEnteAnbars", clearAll, {text::NoFromDate, text::NoToDate, text::NoWarehouse, text::NoReceiver}},
        {"MoghaEnteAnbars",
         [](frmReport& d) {
             d.dcbEDAnbarID->setBoundText(receiverWarehouse());
             // A first item without a last one is refused, although both ends may stay empty.
             d.dcbAzKalaID->setCurrentIndex(0);
         },
         {text::NoLastItem}},
        {"MoghaEnteAnbars",
         [](frmReport& d) {
             d.dcbAzKalaID->setCurrentIndex(0);
             d.dcbNoeAnbarID->setBoundText(QString());
         },
         {text::NoReceiver, text::NoLastItem}},
        {"Kardex", [](frmReport& d) { d.txtToDate->setText(QStringLiteral("03/13/40")); },
         {core::dialog_text::BadDate.arg(core::frame_text::ToDateField)}},
        {"Kardex", [](frmReport& d) { d.dcbAnbarID->setEditText(QStringLiteral("انبار ناشناس")); },
         {core::dialog_text::NotListed.arg(QStringLiteral("انبار"))}},
        {"Kardex", [](frmReport& d) { d.dcbTaKalaID->setEditText(QStringLiteral("abc")); },
         {core::dialog_text::NotListed.arg(QStringLiteral("تا كالا"))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + std::string(" ") + c.lines.join(u'/').toStdString());
        closeAll();
        box->clear();
        host().calls->clear();
        frmReport& d = openByKey(QString::fromLatin1(c.key));
        fillSample(d);
        // Applied after the sample values, so the case's own change is the only thing wrong.
        c.change(d);
        d.cmdReport_Click();
        EXPECT_TRUE(host().calls->empty());
        ASSERT_EQ(box->shown().size(), 1);
        const controls::MsgBoxRequest& r = box->shown()[0].request;
        // There are two message forms. A single line holding « is compared as it stands; collected
        // lines each end in a line break, the last one included, so A and B become "A\r\nB\r\n".
        if (c.lines.size() == 1 && c.lines[0].contains(QStringLiteral("«"))) {
            EXPECT_EQ(r.prompt, c.lines[0]);
        } else {
            EXPECT_EQ(r.prompt, c.lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
            EXPECT_EQ(r.flags, 0x80010);
            EXPECT_TRUE(r.title.isEmpty());
        }
        EXPECT_EQ(settings->saves(), 0);
        // A refused click must not leave the application under a busy cursor.
        EXPECT_FALSE(QApplication::overrideCursor());
    }
}

TEST_F(GeneralDialog, AFailingCallIsShownAndNothingElseHappens)
{
    frmReport& d = openByKey(QStringLiteral("Kardex"));
    fillSample(d);
    // Throwing from the hook stands in for a lost server without touching the real connection.
    host().reportConnection().beforeCall = [](const ProcedureCall&) { throw std::runtime_error("server gone"); };
    d.cmdReport_Click();
    ASSERT_EQ(box->shown().size(), 1);
    // The prompt opens with the dialog's fixed text and carries the exception's own words after
    // it.
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(text::Failed)) << box->shown()[0].request.prompt.toStdString();
    EXPECT_TRUE(box->shown()[0].request.prompt.contains(QStringLiteral("server gone")));
    EXPECT_EQ(settings->saves(), 0);
    EXPECT_FALSE(engine::Report::sharedIfLoaded<zt::ledger::arKardex>());
    // A widget without its own cursor reports an inherited one, so WA_SetCursor is tested too: the
    // check fails only if the dialog itself still holds the wait cursor.
    EXPECT_FALSE(d.cursor().shape() == Qt::WaitCursor && d.testAttribute(Qt::WA_SetCursor));
}

TEST_F(GeneralDialog, TheGridPutsEachHeadingOverItsColumn)
{
    struct Case {
        const char* key;
        QStringList headings; // of the procedure's columns, in order
    };
    const Case cases[] = {
        {"MojoodieKala", {"كد كالا", "شرح كالا", "واحد سنجش", "مقدار"}},
        {"MojoodiAVBSN", {"كد كالا", "شرح كالا", "واحد سنجش", "موجودي اول دوره", "وارده", "برگشت از پخش", "صادره", "موجودي نهايي"}},
        {"Kardex", {"كد كالا", "شرح كالا", "واحد سنجش", "شماره", "نوع سند", "تاريخ سند", "طرف سند", "موجودي اول دوره", "وارده",
                    "صادره", "موجودي نهايي"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        closeAll();
        host().calls->clear();
        frmReport& d = openByKey(QString::fromLatin1(c.key));
        fillSample(d);
        d.chkReportOutpot->setChecked(true);
        d.chkReportOutpot_Click();
        d.cmdReport_Click();
        // value(0) gives an empty entry when no box was shown, so building the failure text cannot
        // run past the list.
        ASSERT_EQ(host().calls->size(), 1u) << box->shown().value(0).request.prompt.toStdString();
        grid::FlexGrid* g = d.resultGrid();
        ASSERT_TRUE(g);
        // Has to stop the test on a mismatch, because the loop below indexes the headings by grid
        // column.
        ASSERT_EQ(g->Cols(), c.headings.size());
        for (int col = 0; col < g->Cols(); ++col)
            EXPECT_EQ(g->TextMatrix(0, col).trimmed(), c.headings[col]) << col;
        EXPECT_EQ(g->FontName(), QStringLiteral("Koodak"));
        EXPECT_TRUE(g->FontBold());
        // Heading rows are fixed rows, so they are taken off before comparing with the record
        // count.
        const int rows = g->Rows() - g->FixedRows();
        EXPECT_GT(rows, 0);
        EXPECT_EQ(d.lblRecCount->text(), QString::number(rows));
        // The grid holds the procedure's rows.
        EXPECT_EQ(QString::number(rows), scalar(QStringLiteral("select count(*) from %1('030101', '031229', NULL, NULL, 1.101, 1.101)")
                                                     .arg(host().calls->back().name)));
        if (QLatin1String(c.key) == QLatin1String("MojoodiAVBSN"))
            saveWidgetScreenshot(&d, QStringLiteral("ledger-frmReport-MojoodiAVBSN-grid.png"));
        // A refused click leaves the count as the grid run left it.
        d.txtFromDate->clear();
        box->clear();
        d.cmdReport_Click();
        EXPECT_EQ(d.lblRecCount->text(), QString::number(rows));
    }
}

TEST_F(GeneralDialog, TheWarehouseTypeIsKeptForBothDialogs)
{
    frmReport& d = openByKey(QStringLiteral("MojoodieKala"));
    fillSample(d);
    d.dcbNoeAnbarID->setBoundText(QStringLiteral("2.101"));
    d.cmdReport_Click();
    EXPECT_EQ(setting(), QStringLiteral("2.101"));
    // A reconciliation without a type keeps it.
    openByKey(QStringLiteral("MoghaEnteAnbars"));
    // This key accepts an empty type, so the run succeeds; saving that empty value would wipe the
    // type kept for both dialogs.
    d.dcbNoeAnbarID->setBoundText(QString());
    d.dcbEDAnbarID->setBoundText(receiverWarehouse());
    d.cmdReport_Click();
    EXPECT_EQ(host().calls->back().name, QStringLiteral("spr_MoghaEnteAnbarsNoEslahi"));
    EXPECT_EQ(setting(), QStringLiteral("2.101"));
    // The setting is read when a dialog loads, so the open one has to go first.
    closeAll();
    // Both dialogs preselect it at their next load.
    EXPECT_EQ(openByKey(QStringLiteral("Kardex")).dcbNoeAnbarID->BoundText(), QStringLiteral("2.101"));
    EXPECT_EQ(openByKey(QStringLiteral("MojoodiAVBSNRiali")).dcbNoeAnbarID->BoundText(), QStringLiteral("2.101"));
}

TEST_F(GeneralDialog, TheRialTwin)
{
    frmReport& d = openByKey(QStringLiteral("MojoodiAVBSNRiali"));
    EXPECT_EQ(d.windowTitle(), zt::ledger::report_riali_text::Caption);
    EXPECT_TRUE(d.windowTitle().contains(QStringLiteral("ها          مقداري"))); // ten blanks between the two parts
    // 4140 / 15 is exactly 276, so the integer division loses nothing.
    EXPECT_EQ(d.picGrid->y(), 4140 / 15);
    EXPECT_EQ(arrangement(d), QStringLiteral("0000 0001 1"));
    // The twin is a frmReport too but has no such button, so code serving both must test the
    // pointer before using it.
    EXPECT_FALSE(d.optNoeRep0);
    EXPECT_EQ(d.lblTarafeSanadID->text(), QStringLiteral("گيرنده"));
    ASSERT_TRUE(d.resultGrid());
    // Items in the numeric order of their code; parties only the projects.
    QStringList codes;
    // An entry reads "code - name"; the part before the first separator is the code.
    for (const controls::DataCombo::Entry& e : d.dcbAzKalaID->entries())
        codes << e.text.section(QStringLiteral(" - "), 0, 0);
    // Strictly rising, so a repeated code fails as well. As text, 110023 would come before 70044.
    for (int i = 1; i < codes.size(); ++i)
        EXPECT_LT(codes[i - 1].toLongLong(), codes[i].toLongLong());
    EXPECT_EQ(QString::number(d.dcbTarafeSanadID->entries().size()), scalar(QStringLiteral("select count(*) from aTarafeSanad where isprojeh = 1")));
    saveWidgetScreenshot(&d, QStringLiteral("ledger-frmReportRiali.png"));
    // The Report button: the checks, then the setting, no procedure and no report.
    fillSample(d);
    d.dcbNoeAnbarID->setBoundText(QString());
    d.cmdReport_Click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, text::NoWarehouseType + QStringLiteral("\r\n"));
    EXPECT_EQ(settings->saves(), 0);
    // Cleared so that the count of one below belongs to the second click alone.
    box->clear();
    d.dcbNoeAnbarID->setBoundText(senderType());
    d.cmdReport_Click();
    EXPECT_TRUE(host().calls->empty());
    // The type is saved although no report follows, so the setting is written once the checks
    // pass.
    EXPECT_EQ(setting(), senderType());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, zt::ledger::report_riali_text::NotBuilt);
    // toInt gives 0 for an empty label, so a blank count agrees with a grid without rows.
    EXPECT_EQ(d.resultGrid()->Rows() - d.resultGrid()->FixedRows(), d.lblRecCount->text().toInt());
}

TEST_F(GeneralDialog, TheLastItemTakesTheFirstOnFocusAndScreenshots)
{
    frmReport& d = openByKey(QStringLiteral("TahvilBeAnbar"));
    d.dcbAzKalaID->setCurrentIndex(2);
    // Called directly, so the test does not depend on the window system granting focus.
    d.dcbTaKalaID_GotFocus();
    EXPECT_EQ(d.dcbTaKalaID->BoundText(), d.dcbAzKalaID->BoundText());
    saveWidgetScreenshot(&d, QStringLiteral("ledger-frmReport-TahvilBeAnbar.png"));
}

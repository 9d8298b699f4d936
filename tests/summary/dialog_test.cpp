// The quantity stock summary dialog on the sample database, opened late-bound through
// GetReport("ViewSarjam") as the host opens it: its lists and defaults, the enabling table,
// the item lists on entering an item combo, the copy rules, the keys, reopening; OK per
// report type (the statements on the report connection, the preview, its captions over two
// runs); Excel; and the input it refuses without running anything.

#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/report_dialog.h"
#include "platform/grid/flex_grid.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/engine/preview.h"
#include "summary/rpt_sarjam_mojodi.h"
#include "summary/rsarjam_dialog.h"
#include "summary/sarjam_layouts.h"
#include "tests/support/host/report_host.h"
#include "tests/summary/summary_support.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

// Three refusals share this text: no warehouse type listed, a user without warehouses pressing
// Excel, and an Excel run with an empty result. The text alone does not tell them apart, so the
// tests also check the title, the statement log or the file requests.
const QString kNoReport = QStringLiteral("گزارشي موجود نيست");

// Adds nothing to SummaryTest; the separate name makes these tests a suite of their own beside the
// layout and fit tests, which derive from the same fixture.
class SarjamDialog : public SummaryTest {};

// The defaults are read straight after opening, before anything is touched. The changes at the end
// serve as marks that a rebuilt or reset dialog would lose.
TEST_F(SarjamDialog, OpensByKeyWithItsListsAndDefaults)
{
    ffRsarjam& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش سرجمع"));
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_TRUE(d.isVisible());
    // User 1 holds every warehouse; none is selected.
    EXPECT_EQ(d.lstAnbar->ListCount(), 8);
    EXPECT_EQ(d.lstAnbar->SelCount(), 0);
    // The current warehouse's types, 1.101, 2.101 and 5.101 selected, the others not.
    ASSERT_GE(d.lstAnbarType->ListCount(), 4);
    QStringList selected;
    // The key list runs parallel to the rows of the list box, so row i is named by key i. The
    // comparison with the expected list is by order as well as by content.
    for (int i = 0; i < d.lstAnbarType->ListCount(); ++i)
        if (d.lstAnbarType->Selected(i))
            selected << d.warehouseTypeKeys()[i].toString();
    EXPECT_EQ(selected, (QStringList{"1.101", "2.101", "5.101"}));
    // Transaction types in use, keys in the items' data, disabled with their frame.
    EXPECT_GT(d.lstTarakonesh->ListCount(), 20);
    EXPECT_EQ(d.lstTarakonesh->ItemData(0), 1);
    EXPECT_FALSE(d.FraTarakonesh->isEnabled());
    // Dates: the first day of this solar year and today, the store dates alike.
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    // Dates are compared as six digits without slashes. If today were 030215, left(2) gives 03 and
    // the expected first day is 030101.
    EXPECT_EQ(d.fromDateValue(), today.left(2) + QStringLiteral("0101"));
    EXPECT_EQ(d.toDateValue(), today);
    EXPECT_EQ(d.dtcFDateInv->get(QStringLiteral("Value")).toString(), today.left(2) + QStringLiteral("0101"));
    EXPECT_EQ(d.dtcToDateInv->get(QStringLiteral("Value")).toString(), today);
    // Options and check boxes as designed.
    EXPECT_TRUE(d.optReportType[0]->isChecked());
    EXPECT_TRUE(d.optVaziat2->isChecked());
    EXPECT_TRUE(d.optYes->isChecked());
    EXPECT_TRUE(d.optManbaeTahiyeh3->isChecked());
    EXPECT_TRUE(d.optMonfared->isChecked());
    EXPECT_TRUE(d.ChkSep->isChecked());
    EXPECT_TRUE(d.chkEslash->isChecked());
    EXPECT_FALSE(d.chkSum->isChecked());
    // The caption is compared exactly, including the two spaces in its middle.
    EXPECT_EQ(d.optReportType[2]->text(), QStringLiteral("به تفكيك تراكنش و  طرف حساب"));
    // Combos bound: every warehouse, the groups, the items padded, parties, suppliers.
    EXPECT_EQ(d.dbcAnbarED->entries().size(), 8);
    EXPECT_EQ(d.dcmbFGKala->entries().size(), 12);
    ASSERT_FALSE(d.dcmbFKala->entries().isEmpty());
    // Item codes are bound at 16 characters, filled with zeros on the left: code 1 is bound as
    // 0000000000000001. The queries in the narrowing test pad with lpad to match this.
    EXPECT_EQ(d.dcmbFKala->entries()[0].bound.size(), 16);
    EXPECT_FALSE(d.dcmbFTarafeSanad->entries().isEmpty());
    EXPECT_FALSE(d.dcbSupplier->entries().isEmpty());
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    // The Excel test compares its files with the grid of this object, so it must exist as soon as
    // the dialog is open.
    ASSERT_NE(d.viReport(), nullptr);

    const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
    // Saving a pixmap does not create missing directories, so the folder has to exist before the
    // grab is saved.
    QDir().mkpath(dir);
    d.resize(d.sizeHint());
    EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/sarjam-dialog.png")));

    // A second GetReport brings the same dialog forward unchanged.
    d.lstAnbar->setSelected(2, true);
    d.optReportType[3]->setChecked(true);
    ffRsarjam& again = open();
    // Comparing addresses proves that it is the same object; equal settings alone could also come
    // from a new dialog that copied them.
    EXPECT_EQ(&again, &d);
    EXPECT_TRUE(again.lstAnbar->Selected(2));
    EXPECT_TRUE(again.optReportType[3]->isChecked());
}

TEST_F(SarjamDialog, ReportTypesEnableTheirFilters)
{
    ffRsarjam& d = open();
    // The row is the report type. The columns are the frame, the transaction list, the party combo
    // and the second warehouse combo. Type 3, for example, opens the frame and the list but
    // neither combo.
    const bool table[5][4] = {{false, false, false, false}, {false, false, false, false}, {true, true, true, true},
                              {true, true, false, false}, {true, false, true, false}};
    // The order makes the filters switch both ways. Type 4 is reached first from type 3, with the
    // frame already enabled, and again from type 0, with everything disabled, and must give the
    // same result.
    for (int i : {2, 3, 4, 1, 0, 4}) {
        SCOPED_TRACE(i);
        d.optReportType[size_t(i)]->setChecked(true);
        EXPECT_EQ(d.FraTarakonesh->isEnabled(), table[i][0]);
        // Qt reports a child of a disabled parent as disabled, so the expectation joins the
        // frame's column with the control's own. Rows 0 and 1 are false throughout, so a row that
        // closes the frame expects all its filters closed.
        EXPECT_EQ(d.lstTarakonesh->isEnabled(), table[i][0] && table[i][1]);
        EXPECT_EQ(d.dcmbFTarafeSanad->isEnabled(), table[i][0] && table[i][2]);
        EXPECT_EQ(d.dbcAnbarED->isEnabled(), table[i][0] && table[i][3]);
    }
    // A selection in a disabled list stays.
    d.optReportType[3]->setChecked(true);
    d.lstTarakonesh->setSelected(0, true);
    d.optReportType[0]->setChecked(true);
    EXPECT_TRUE(d.lstTarakonesh->Selected(0));
}

TEST_F(SarjamDialog, EnteringAnItemComboNarrowsItsList)
{
    ffRsarjam& d = open();
    // Taken before any narrowing, as the measure for the full list in the later steps.
    const int all = int(d.dcmbFKala->entries().size());
    // A single group lists its items only, also with a supplier chosen.
    d.dcbSupplier->setCurrentIndex(0);
    // Equal from and to codes make a single group. The supplier chosen just before must then have
    // no effect on the list.
    d.dcmbFGKala->setBoundText(QStringLiteral("3"));
    d.dcmbTGKala->setBoundText(QStringLiteral("3"));
    // The focus handler is called directly, so the result does not depend on whether the window
    // system really gives the combo the focus.
    d.dcmbFKala_GotFocus();
    // The expected items come from a query of the test's own, so the check follows the sample data
    // instead of a fixed list of codes.
    const QStringList groupItems = column(QStringLiteral(
        "SELECT lpad(btrim(k.kalacode), 16, '0') FROM dbo.akala k JOIN dbo.agoroohekala g ON g.goroohekalasn = k.goroohekalaid"
        " WHERE g.goroohekalacode = '3' ORDER BY 1"));
    QStringList listed;
    for (const auto& e : d.dcmbFKala->entries())
        listed << e.bound;
    // Both sides are sorted because the test is about which items are listed, not about the order
    // in which the combo shows them.
    listed.sort();
    EXPECT_EQ(listed, groupItems);
    // The to-combo changes only when it is entered.
    EXPECT_EQ(int(d.dcmbTKala->entries().size()), all);
    // A range of groups: the supplier's items.
    d.dcmbTGKala->setBoundText(QStringLiteral("5"));
    d.dcmbTKala_GotFocus();
    const QString supplier = d.dcbSupplier->BoundText();
    const QStringList supplied = column(QStringLiteral(
        "SELECT lpad(btrim(k.kalacode), 16, '0') FROM dbo.akala k WHERE k.kalasn IN (SELECT kalaid FROM dbo.vw_kalapeymankar"
        " WHERE tarafegharardadid = %1) ORDER BY 1").arg(supplier));
    listed.clear();
    for (const auto& e : d.dcmbTKala->entries())
        listed << e.bound;
    listed.sort();
    EXPECT_EQ(listed, supplied);
    // No supplier, no single group: every item.
    d.dcbSupplier->setText(QString());
    // The groups still read 3 to 5 here, so with the supplier's text cleared neither filter
    // applies and the count returns to the one taken at the start.
    d.dcmbFKala_GotFocus();
    EXPECT_EQ(int(d.dcmbFKala->entries().size()), all);
}

TEST_F(SarjamDialog, LeavingCombosCopiesAsEachRuleSays)
{
    ffRsarjam& d = open();
    // From-group into an empty to-group only.
    d.dcmbFGKala->setBoundText(QStringLiteral("2"));
    d.dcmbFGKala_LostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), QStringLiteral("2"));
    d.dcmbFGKala->setBoundText(QStringLiteral("4"));
    // The to-group holds 2 from the first copy. Leaving the from-group with 4 must not overwrite
    // it, unlike the item rule below.
    d.dcmbFGKala_LostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), QStringLiteral("2")) << "a to-group already chosen stays";
    // From-item always replaces the to-item.
    const QString first = d.dcmbFKala->entries()[0].bound;
    const QString second = d.dcmbFKala->entries()[1].bound;
    // The to-item starts on a different entry than the from-item, otherwise a copy that did not
    // happen would go unnoticed.
    d.dcmbTKala->setBoundText(second);
    d.dcmbFKala->setBoundText(first);
    d.dcmbFKala_LostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), first);
    // A to-item typed that matches nothing takes the from-item.
    d.dcmbTKala->setText(QStringLiteral("چيزي"));
    d.dcmbTKala_LostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), first);
}

TEST_F(SarjamDialog, EnterMovesOnEscapeClosesAndReopeningResets)
{
    ffRsarjam& d = open();
    // QApplication::focusWidget() returns null while no window of the application is active, so
    // the check after Return needs the dialog activated first.
    d.activateWindow();
    d.txtFDate->setFocus();
    QTest::keyClick(d.txtFDate, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), d.txtTDate);

    // The type and the date are moved off their defaults so that the reopened dialog can show that
    // nothing was carried over.
    d.optReportType[2]->setChecked(true);
    d.txtFDate->setText(QStringLiteral("03/02/02"));
    QTest::keyClick(&d, Qt::Key_Escape);
    // Delivers the pending deletion at once instead of waiting for the event loop. From here on d
    // refers to a destroyed dialog and must not be used; the test goes on with the one opened
    // below.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(core::SharedDialog<ffRsarjam>::loaded(), nullptr);

    ffRsarjam& again = open();
    EXPECT_TRUE(again.optReportType[0]->isChecked());
    EXPECT_FALSE(again.FraTarakonesh->isEnabled());
    EXPECT_EQ(again.fromDateValue(), core::ShamsiDateText(QDate::currentDate(), 0).left(2) + QStringLiteral("0101"));
}

// OK for each layout type: the statement runs on the report connection, the preview opens
// owned by the dialog with its captions; a second run shows nothing of the first.
TEST_F(SarjamDialog, OkPreviewsEachTypeFromItsDesignState)
{
    ffRsarjam& d = open();
    period(d);
    d.chkSum->setChecked(true);
    struct Case {
        int type;
        // A function rather than a pointer, because the layout is looked up after OK has run. It
        // yields null if the layout was not loaded, which the assertion on r catches.
        std::function<engine::Report*()> layout;
        QString heading;
    };
    // Type 3 is left out since it opens a modal viewer instead of a preview; it has its own test
    // below.
    const Case cases[] = {
        {0, [] { return engine::Report::sharedIfLoaded<arMojoodiNew_Store>(); }, QStringLiteral("موجودي انبار")},
        {1, [] { return engine::Report::sharedIfLoaded<arSarjam>(); }, QStringLiteral("پايان دوره")},
        {2, [] { return engine::Report::sharedIfLoaded<arSarjamTara>(); }, QStringLiteral("انبار /طرف حساب")},
        {4, [] { return engine::Report::sharedIfLoaded<arMojoodiNew_TS>(); }, QStringLiteral("مقدار صادره")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        d.optReportType[size_t(k.type)]->setChecked(true);
        for (int run = 0; run < 2; ++run) {
            // Both logs are emptied before the click, so the single statement counted afterwards
            // belongs to this run and not to the one before.
            Host::instance().reportConnection().executed.clear();
            box->clear();
            d.cmdTaeed->click();
            EXPECT_TRUE(box->shown().isEmpty()) << prompts(*box).toStdString();
            ASSERT_EQ(Host::instance().reportConnection().executed.size(), 1)
                << Host::instance().reportConnection().executed.join(QStringLiteral("\n---\n")).left(3000).toStdString();
            engine::Report* r = k.layout();
            ASSERT_NE(r, nullptr);
            ASSERT_NE(r->previewWindow(), nullptr);
            EXPECT_TRUE(r->previewWindow()->isVisible());
            EXPECT_EQ(r->previewWindow()->owner(), &d) << "owned by the dialog";
            // Counts the type's text within the caption. A caption extended on each run without
            // being restored would hold it twice on the second pass.
            EXPECT_EQ(r->caption.count(sarjam_text::ReportTypes[k.type]), 1) << "the caption once, run after run";
            EXPECT_EQ(r->ctl(u"lblFDate").caption, QStringLiteral("از تاريخ  :   03/02/15"));
            const QStringList texts = allTexts(r->pages());
            EXPECT_TRUE(texts.contains(k.heading));
            // The line on temporary and final documents must be printed, leading space included;
            // type 2 is exempt from this check.
            EXPECT_TRUE(texts.contains(QStringLiteral(" اسناد موقت و نهايي")) || k.type == 2);
        }
        saveScreenshot(k.layout()->pages(), 0, QStringLiteral("sarjam-type%1.png").arg(k.type));
    }
}

TEST_F(SarjamDialog, TypeThreeShowsTheViewerModal)
{
    ffRsarjam& d = open();
    period(d);
    d.optReportType[3]->setChecked(true);
    QString shownCaption;
    int rows = 0;
    // The click on OK does not return until the viewer is closed, so the timer is set beforehand
    // and fires inside the viewer's own event loop. It reads what it needs and accepts the viewer,
    // which lets the click return. If no viewer exists, the caption stays empty and the
    // expectation fails.
    QTimer::singleShot(0, [&] {
        if (frmRptSarjamMojodi* v = frmRptSarjamMojodi::existing()) {
            shownCaption = v->windowTitle();
            rows = v->grid()->Rows();
            v->grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/sarjam-line-viewer.png"));
            v->accept();
        }
    });
    d.cmdTaeed->click();
    EXPECT_EQ(shownCaption, QStringLiteral("گزارش خطي سر جمع موجودي"));
    EXPECT_GT(rows, 2);
    frmRptSarjamMojodi& v = frmRptSarjamMojodi::instance();
    EXPECT_EQ(v.strReportKind, QStringLiteral("موجودي"));
    EXPECT_TRUE(v.strSql.startsWith(QStringLiteral("insert into #Sarjam select")));
    // The from-date set by period(), 03/02/15, reaches the statement as the bare number 030215.
    EXPECT_TRUE(v.strSql.contains(QStringLiteral("moaserDate >= 030215")));
}

// Input that the texts would misread: a message, the focus, and no statement at all.
TEST_F(SarjamDialog, BadInputRunsNothing)
{
    // One refused input: set spoils a valid form, prompt is the message expected, and focus gives
    // the control that must hold the focus afterwards, or is null where no focus is checked.
    struct Case {
        const char* name;
        std::function<void(ffRsarjam&)> set;
        QString prompt;
        std::function<QWidget*(ffRsarjam&)> focus;
    };
    // The month 13 and day 40 fail as a date by themselves. The two-years case uses valid dates,
    // but with the from-date in year 03 a to-date of 04/01/10 falls in another year.
    const Case cases[] = {
        {"blank from-date", [](ffRsarjam& d) { d.txtFDate->clear(); }, core::dialog_text::BlankField.arg(QStringLiteral("از تاريخ")), [](ffRsarjam& d) { return d.txtFDate; }},
        {"invalid to-date", [](ffRsarjam& d) { d.txtTDate->setText(QStringLiteral("03/13/40")); },
         core::dialog_text::BadDate.arg(QStringLiteral("تا تاريخ")),
         [](ffRsarjam& d) { return d.txtTDate; }},
        {"blank store date", [](ffRsarjam& d) { d.txtToDateInv->clear(); }, core::dialog_text::BlankField.arg(QStringLiteral("تا تاريخ فاكتور")), [](ffRsarjam& d) { return d.txtToDateInv; }},
        {"two years", [](ffRsarjam& d) { d.txtTDate->setText(QStringLiteral("04/01/10")); },
         QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "), nullptr},
        {"typed party", [](ffRsarjam& d) {
             // The party combo is enabled for types 2 and 4 alone. Under type 0, which the loop
             // sets, its text would not count as a filter and nothing would be refused.
             d.optReportType[2]->setChecked(true);
             d.dcmbFTarafeSanad->setText(QStringLiteral("12 or 1=1"));
         }, core::dialog_text::NotListed.arg(QStringLiteral("طرف حساب")), [](ffRsarjam& d) { return d.dcmbFTarafeSanad; }},
        {"typed group", [](ffRsarjam& d) { d.dcmbTGKala->setText(QStringLiteral("abc")); },
         core::dialog_text::NotListed.arg(QStringLiteral("تا گروه كالا")), [](ffRsarjam& d) { return d.dcmbTGKala; }},
        {"typed item", [](ffRsarjam& d) { d.dcmbFKala->setText(QStringLiteral("1' or '1")); },
         core::dialog_text::NotListed.arg(QStringLiteral("از كالا")), [](ffRsarjam& d) { return d.dcmbFKala; }},
        {"no type", [](ffRsarjam& d) { d.lstAnbarType->clear(); }, kNoReport, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ffRsarjam& d = open();
        // OK and Excel must refuse the same input in the same way, so each case runs through both
        // buttons.
        for (QPushButton* button : {d.cmdTaeed, d.cmdExcel}) {
            period(d);
            // The order matters: valid dates and type 0 first, then the spoiling step, which may
            // itself choose another type.
            d.optReportType[0]->setChecked(true);
            k.set(d);
            box->clear();
            Host::instance().reportConnection().executed.clear();
            button->click();
            ASSERT_EQ(box->shown().size(), 1);
            EXPECT_EQ(box->shown()[0].request.prompt, k.prompt);
            EXPECT_TRUE(Host::instance().reportConnection().executed.isEmpty());
            // An empty std::function tests as false, so the cases without a focus rule skip this
            // check.
            if (k.focus) {
                // The dialog's own focusWidget() names its focused child even while the window is
                // inactive, so no activation is needed here.
                EXPECT_EQ(d.focusWidget(), k.focus(d));
            }
        }
        // A wrong text in a combo or a cleared list would outlast period(), so the dialog is
        // destroyed and the next case opens a fresh one.
        d.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A party shown disabled does not filter: type 3 carries neither it nor the counterpart.
TEST_F(SarjamDialog, DisabledFiltersDoNotFilter)
{
    ffRsarjam& d = open();
    period(d);
    d.optReportType[2]->setChecked(true);
    // Both combos are filled under type 2, which enables them. Type 3 then disables both, so the
    // query has to judge by the enabled state and not by the value held.
    d.dcmbFTarafeSanad->setCurrentIndex(0);
    d.dbcAnbarED->setCurrentIndex(0);
    d.optReportType[3]->setChecked(true);
    const std::optional<SarjamChoice> c = d.readChoice();
    // readChoice() may return nothing; the assertion stops the test before the empty optional is
    // dereferenced below.
    ASSERT_TRUE(c);
    const QString q = sarjamQuery(*c);
    EXPECT_FALSE(q.contains(QStringLiteral("aTarafeSanad")));
    EXPECT_FALSE(q.contains(QStringLiteral("EDAnbarID")));
}

TEST_F(SarjamDialog, UsersWithoutWarehousesCannotPrint)
{
    // The user is changed before opening because the message is expected from the opening itself.
    setUser(4);
    ffRsarjam& d = open();
    ASSERT_GE(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
    EXPECT_FALSE(d.cmdTaeed->isEnabled());
    // Excel stays enabled for such a user and refuses when clicked instead, which the rest of the
    // test checks.
    EXPECT_TRUE(d.cmdExcel->isEnabled());
    period(d);
    box->clear();
    Host::instance().reportConnection().executed.clear();
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("EXCEL"));
    EXPECT_TRUE(Host::instance().reportConnection().executed.isEmpty());
}

TEST_F(SarjamDialog, ExcelSavesEachTypesColumns)
{
    ffRsarjam& d = open();
    period(d);
    QTemporaryDir dir;
    // Indexed by report type; each entry is the beginning of the tab-separated heading line, not
    // the whole of it.
    const QString heads[] = {QStringLiteral("KalaID\tGorooheKalaID\tKalaCode"), QStringLiteral("AnbarID\tNoeAnbarID\tKalaID"),
                             QStringLiteral("نام انبار\tنوع انبار\tGorooheKalaCode"), QStringLiteral("كد كالا\tنام كالا\tنوع تراكنش\tموجودي"),
                             QStringLiteral("t_Dsc\ta_Dsc\tn_Dsc")};
    for (int type = 0; type < 5; ++type) {
        SCOPED_TRACE(type);
        d.optReportType[size_t(type)]->setChecked(true);
        const QString path = dir.filePath(QStringLiteral("t%1.xls").arg(type));
        // The answer must be in place before the click, as the file dialog is asked for while the
        // click is being handled.
        files->answer(path);
        box->clear();
        d.cmdExcel->click();
        ASSERT_EQ(box->shown().size(), 1) << prompts(*box).toStdString();
        EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("عمليات انجام شد"));
        EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("EXCEL"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The file is tab-separated text despite its extension. The byte order mark is removed so
        // that startsWith() sees the first heading, and empty parts are skipped so that the final
        // line break does not count as a line.
        const QStringList lines = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_GT(lines.size(), 1);
        EXPECT_TRUE(lines[0].startsWith(heads[type])) << lines[0].toStdString();
        // The grid's row count includes its heading row, so it equals the lines of the file,
        // heading included.
        EXPECT_EQ(lines.size(), d.viReport()->FlexGrid()->Rows());
    }
    // A cancelled file dialog writes nothing and says nothing.
    files->answer(QString());
    box->clear();
    d.cmdExcel->click();
    EXPECT_TRUE(box->shown().isEmpty());
    // An empty result: "nothing found", no file dialog.
    d.txtFDate->setText(QStringLiteral("01/01/01"));
    d.txtTDate->setText(QStringLiteral("01/01/02"));
    d.optReportType[1]->setChecked(true);
    // The number of requests so far; it must not grow, which shows that the empty result is found
    // before a file name is asked for.
    const int asked = int(files->requests().size());
    box->clear();
    d.cmdExcel->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
    EXPECT_EQ(int(files->requests().size()), asked);
}

TEST_F(SarjamDialog, AFailingStatementIsShownAndOpensNothing)
{
    ffRsarjam& d = open();
    period(d);
    d.optReportType[1]->setChecked(true);
    // The sample database without its group table for a moment.
    Host::instance().reportSession().executeNative(QStringLiteral("BEGIN; ALTER TABLE dbo.agoroohekala RENAME TO agoroohekala_away"));
    box->clear();
    d.cmdTaeed->click();
    // The rollback comes before the assertions, because a failing ASSERT leaves the test at once
    // and would keep the table renamed. It also ends the transaction that the failed statement
    // left aborted.
    Host::instance().reportSession().executeNative(QStringLiteral("ROLLBACK"));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(sarjam_text::Failed));
    engine::Report* r = engine::Report::sharedIfLoaded<arSarjam>();
    // The layout is shared and may still be loaded from an earlier test, so no instance, no window
    // and a hidden window are all accepted.
    EXPECT_TRUE(!r || !r->previewWindow() || !r->previewWindow()->isVisible());
    EXPECT_NE(d.cursor().shape(), Qt::WaitCursor) << "the hourglass is back";
}

} // namespace

// The documents print dialog on the sample database: the host opens it late-bound through
// GetReport("PrintAsnad"); OK sends spr_ResidOrHavaleh_New its 14 values (recorded on the
// report connection) and arResid prints the documents it returns (read back from the
// rendered pages).

#include "core/form_services.h"
#include "core/report_dialog.h"
#include "documents/prn_asnad_dialog.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/masked_edit.h"
#include "platform/controls/message_box.h"
#include "platform/engine/preview.h"
#include "tests/documents/support.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using documents::frmPrnAsnad;

namespace {

// Expected both as the window title and as the title of the messages an OK press raises, so a
// changed caption fails several tests at once.
const QString kCaption = QStringLiteral("چاپ اسناد");
// Expected in two situations: the procedure ran and returned no documents, or a key list was empty
// and the procedure was not called.
const QString kNoReport = QStringLiteral("گزارشي موجود نيست");

// Drives the real dialog through its widgets and reads the result in two places: the procedure
// calls recorded on the shared host, and the pages of the shared arResid layout. Host, dialog and
// layout outlive a single test, so SetUp and TearDown must put back whatever a test changes.
class PrnAsnad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // User and warehouse are both set before a test opens the dialog, because the rights that
        // fill its lists depend on the two together.
        Host& h = Host::instance();
        setUser(1);
        h.setWarehouse(QStringLiteral("1.101"));
        h.calls->clear();
    }

    void TearDown() override
    {
        // The hook sits on the shared connection, so one left behind would make later tests fail.
        // It is cleared here as well because pressOnce can throw and skip the rest of a test body.
        Host::instance().reportConnection().beforeCall = nullptr;
        if (frmPrnAsnad* d = core::SharedDialog<frmPrnAsnad>::loaded())
            d->unload();
        unloadResid();
        // Objects handed to deleteLater wait for an event loop, and no loop runs between tests.
        // Delivering the deferred deletes here keeps leftovers of one test out of the next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Undoes the switch to user 4 or 2. The warehouse is not put back here; the next SetUp
        // sets it.
        setUser(1);
    }

    static void setUser(qint32 user)
    {
        // Late-bound like the host's own call. Just the user id varies; the remaining arguments
        // are fixed sample values.
        Host::instance().reportManager->call(QStringLiteral("SetUserID"),
                                             {user, true, QStringLiteral("1"), QStringLiteral("شركت نمونه"), QString()});
    }

    // GetReport(0, "PrintAsnad", ""), bound late as the host binds.
    frmPrnAsnad& open()
    {
        // The call's own result is not used. The dialog is picked up through SharedDialog, which
        // also works when GetReport merely brings an open dialog forward.
        Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                             {com::currency(com::Currency()), QStringLiteral("PrintAsnad"), QString()});
        frmPrnAsnad* d = core::SharedDialog<frmPrnAsnad>::loaded();
        // A throw instead of ASSERT_*, because the fatal assertions need a function returning
        // void. GoogleTest reports the exception as a failure of the running test.
        if (!d)
            throw std::runtime_error("the print dialog did not open");
        return *d;
    }

    // Presses OK; the calls of the print procedure it made.
    std::vector<QVariantList> press(frmPrnAsnad& d)
    {
        // Emptied first so that the result holds the calls of this click alone, not those of
        // opening the dialog or of an earlier press.
        Host::instance().calls->clear();
        // click() runs the connected slots before it returns, so the recorded calls can be read
        // straight away. On a disabled button it does nothing, and the result is then empty.
        d.cmdTaeed->click();
        std::vector<QVariantList> out;
        for (const ProcedureCall& c : *Host::instance().calls)
            if (c.name == QLatin1String("spr_ResidOrHavaleh_New"))
                out.push_back(c.args);
        return out;
    }

    // The values of one press that must make exactly one call.
    QVariantList pressOnce(frmPrnAsnad& d)
    {
        // Guards the callers, which index the values directly. A call that ends in an error still
        // counts, since it is recorded before beforeCall gets the chance to throw;
        // AFailingCallIsShownAndOpensNoPreview relies on that.
        std::vector<QVariantList> calls = press(d);
        if (calls.size() != 1)
            throw std::runtime_error("expected one call of the print procedure");
        return calls.front();
    }

    // A period without any document: OK ends with "nothing found", quickly.
    static void emptyPeriod(frmPrnAsnad& d)
    {
        // Two days in year 01, for which the sample data must hold no documents. Tests that care
        // about the sent values alone use it to avoid rendering pages.
        d.txtFDate->setText(QStringLiteral("01/01/01"));
        d.txtTDate->setText(QStringLiteral("01/01/02"));
    }
    // The whole sample period.
    static void wholePeriod(frmPrnAsnad& d)
    {
        // Goes out as 000101 to 091229. The last day is the 29th because Esfand has a 29th in each
        // year, while a 30th is refused outside leap years.
        d.txtFDate->setText(QStringLiteral("00/01/01"));
        d.txtTDate->setText(QStringLiteral("09/12/29"));
    }

    // The first column of a query, in PostgreSQL's own text or (tsql) through the T-SQL bridge.
    QStringList column(const QString& sql, bool tsql = false)
    {
        // Rows keep the order of the query, so a caller comparing lists must give the ORDER BY it
        // expects. No rows gives an empty list, and value(0).toInt() on that yields 0, which the
        // count queries build on.
        QStringList out;
        Host& h = Host::instance();
        for (db::Recordset rs = tsql ? h.reportConnection().execute(sql) : h.reportSession().executeNative(sql);
             !rs.isEOF(); rs.MoveNext())
            out << com::toText(rs.value(0));
        return out;
    }

    static void selectKeys(controls::ListBox* list, const QList<qint32>& data)
    {
        // Sets the state of each row, not just the wanted ones: rows whose data word is not in the
        // list are unselected, so an empty list clears the whole selection.
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, data.contains(list->ItemData(i)));
    }

    // Takes the place of the real message box, so a message is recorded instead of blocking the
    // test. As a fixture member it is new for each test and still in place while TearDown unloads
    // the dialog.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

// Joins the recorded prompts for failure output; an empty string means that no prompt text was
// shown.
QString prompts(const controls::ScriptedMessageBox& box)
{
    QStringList out;
    for (const auto& s : box.shown())
        out << s.request.prompt;
    return out.join(QStringLiteral(" | "));
}

// The document numbers printed, one per document, in order: the text beside the caption
// "شماره سند" of each document's header.
QStringList printedNumbers(const engine::Document& doc)
{
    QStringList out;
    for (const QStringList& texts : documentTexts(doc)) {
        const qsizetype at = texts.indexOf(QStringLiteral("شماره سند"));
        // A document without the caption, or with nothing after it, adds an empty string. The list
        // thus keeps one entry per document, and a mismatch shows up at the document that caused
        // it.
        out << (at >= 0 && at + 1 < texts.size() ? texts[at + 1] : QString());
    }
    return out;
}

} // namespace

TEST_F(PrnAsnad, OpensByKeyWithItsControlsListsAndDefaults)
{
    frmPrnAsnad& d = open();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.parentWidget(), nullptr) << "modeless, unowned";
    EXPECT_EQ(d.windowTitle(), kCaption);
    EXPECT_EQ(d.layoutDirection(), Qt::RightToLeft);

    // Captions as stored, blanks included.
    QStringList labels, frames;
    // The labels are searched by content and not compared as a list, because the dialog has others
    // too, such as the version label.
    for (const QLabel* l : d.findChildren<QLabel*>())
        labels << l->text();
    for (const QGroupBox* g : d.findChildren<QGroupBox*>())
        frames << g->title();
    for (const char* caption : {"انتخاب انبار ", "نوع انبار ", "نوع تراكنش"})
        EXPECT_TRUE(labels.contains(QString::fromUtf8(caption))) << caption;
    // Compared as a whole list in the order findChildren returns, so adding a frame or creating
    // the frames in another order fails here.
    EXPECT_EQ(frames, (QStringList{QStringLiteral(" تاريخ "), QStringLiteral("ساعت"), QStringLiteral(" شماره سند "),
                                   QStringLiteral(" طرف حساب "), QStringLiteral(" انبار گيرنده "),
                                   QStringLiteral(" شماره ارجاع "), QStringLiteral(" توضيح ")}));
    EXPECT_EQ(d.cmdTaeed->text(), QStringLiteral("تائيد"));
    EXPECT_EQ(d.cmdClose->text(), QStringLiteral("بازگشت"));
    EXPECT_EQ(d.lblReportVersion->text(), QStringLiteral("نسخه گزارش :   ") + core::GetAppVersion());
    EXPECT_TRUE(d.cmdTaeed->isEnabled());

    // Dates from the first day of the solar year to today; the time boxes.
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    EXPECT_EQ(d.fromDateValue(), today.left(2) + QStringLiteral("0101"));
    EXPECT_EQ(d.toDateValue(), today);
    // 24:00 and not 23:59 is the upper default, so the untouched boxes span the full day.
    for (auto [box, text] : {std::pair{d.txtFTime, "00:00"}, std::pair{d.txtTTime, "24:00"}}) {
        EXPECT_EQ(box->Mask(), QStringLiteral("##:##"));
        EXPECT_EQ(box->PromptChar(), QLatin1Char('_'));
        EXPECT_EQ(box->Text(), QString::fromLatin1(text));
    }

    // The lists from the rights of user 1 at warehouse 1.101; transaction ids as data words.
    EXPECT_EQ(d.lstAnbar->ListCount(), 8);
    EXPECT_EQ(d.lstAnbarType->ListCount(), 5);
    // Compared row by row, so the list must keep the Tartib order and leave out disabled types.
    // The sizes are asserted first because the loop indexes both sides.
    const QStringList types = column(QStringLiteral("select TarakoneshID from aTarakonesh where Disabled = 0 order by Tartib"));
    ASSERT_EQ(d.lstTarakonesh->ListCount(), types.size());
    for (int i = 0; i < types.size(); ++i)
        EXPECT_EQ(QString::number(d.lstTarakonesh->ItemData(i)), types[i]) << i;
    // The combos: every warehouse and every party, by code, through the report connection.
    EXPECT_EQ(d.dbcAnbarED->entries().size(), 8);
    EXPECT_EQ(d.dbcAnbarED->boundColumn(), QStringLiteral("AnbarCode"));
    QStringList codes;
    for (const auto& e : d.dbcAnbarED->entries())
        codes << e.bound;
    // Passed through the T-SQL bridge, the way the combo's own list is read, so both sides share
    // the same ordering and text form.
    EXPECT_EQ(codes, column(QStringLiteral("SELECT AnbarCode From dbo.aAnbar ORDER BY AnbarCode"), true));
    EXPECT_EQ(d.dbcTarafeSanad->boundColumn(), QStringLiteral("TarafeSanadCode"));
    EXPECT_EQ(d.dbcTarafeSanad->listColumn(), QStringLiteral("Dsc"));
    EXPECT_EQ(d.dbcTarafeSanad->entries().size(), column(QStringLiteral("select count(*) from aTarafeSanad")).value(0).toInt());
    EXPECT_EQ(d.dbcTarafeSanad->BoundText(), QString()) << "no party chosen";

    // Entering a document-number box selects its text.
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    d.txtFSanad->setText(QStringLiteral("1250"));
    d.txtTSanad->setText(QStringLiteral("77"));
    d.txtFSanad->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.txtFSanad->selectedText(), QStringLiteral("1250"));
    d.txtTSanad->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.txtTSanad->selectedText(), QStringLiteral("77"));

    // A second GetReport brings the open dialog forward with its filters.
    d.lstAnbar->setSelected(2, true);
    EXPECT_EQ(&open(), &d);
    EXPECT_TRUE(d.lstAnbar->Selected(2));
    EXPECT_EQ(d.txtTSanad->text(), QStringLiteral("77"));

    // What a person sees.
    d.lstAnbar->setSelected(2, false);
    d.cmdTaeed->setFocus();
    d.txtFSanad->clear();
    d.txtTSanad->clear();
    d.adjustSize();
    // ZT_BINARY_DIR has to be set by the test run; with it empty the path would start at the root
    // directory.
    const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    EXPECT_TRUE(d.grab().save(dir + QStringLiteral("/prn-asnad-dialog.png")));
}

TEST_F(PrnAsnad, NothingChosenSendsEveryListedKeyAndNoFilter)
{
    frmPrnAsnad& d = open();
    const QVariantList v = pressOnce(d);
    // Fatal, because the checks below index up to v[13].
    ASSERT_EQ(v.size(), 14);
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    // Builds the text form of a key list: a leading blank, then the keys joined by " , ". The keys
    // 1 and 5 become " 1 , 5".
    auto keyList = [](const QStringList& keys) { return QLatin1Char(' ') + keys.join(QStringLiteral(" , ")); };
    EXPECT_EQ(v[0], QString());
    EXPECT_EQ(v[1], today.left(2) + QStringLiteral("0101"));
    EXPECT_EQ(v[2], today);
    // With nothing selected, the rows on offer are sent explicitly rather than as an empty text,
    // which the procedure would take as no restriction. A user's rights therefore hold without a
    // selection.
    EXPECT_EQ(v[3], keyList(column(core::WarehouseRightsSql(1))));
    // fromRaw takes the currency value scaled by 10000, so 11010 is warehouse 1.101, the one SetUp
    // made current.
    EXPECT_EQ(v[4], keyList(column(core::WarehouseTypeRightsSql(1, com::Currency::fromRaw(11010)))));
    EXPECT_EQ(v[5], keyList(column(QStringLiteral("select TarakoneshID from aTarakonesh where Disabled = 0 order by Tartib"))));
    // Null and missing are different values here. Null is sent as such, while missing leaves the
    // parameter out so that the procedure's own default applies; the two checks must not be
    // swapped.
    EXPECT_TRUE(com::isNull(v[6]) && com::isNull(v[7])) << "no document numbers";
    EXPECT_TRUE(com::isMissing(v[8]) && com::isMissing(v[9])) << "no party, no receiving warehouse: the defaults";
    EXPECT_TRUE(com::isNull(v[10]) && com::isNull(v[11])) << "no reference, no description";
    EXPECT_EQ(v[12], QStringLiteral("00:00"));
    EXPECT_EQ(v[13], QStringLiteral("24:00"));

    // What came of it: this year's documents, or the message.
    const int found = column(QStringLiteral("select count(*) from aSanad s where exists (select 1 from aRadifeSanad r "
                                            "where r.SanadID = s.SanadSN) and s.MoaserDate between '%1' and '%2'")
                                 .arg(v[1].toString(), v[2].toString()))
                          .value(0)
                          .toInt();
    // The default period follows the clock, so whether the sample data has documents in it depends
    // on the day of the run. Both outcomes are checked.
    if (found == 0) {
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
        EXPECT_EQ(loadedResid(), nullptr);
    } else {
        ASSERT_NE(loadedResid(), nullptr);
        EXPECT_EQ(int(documentTexts(loadedResid()->pages()).size()), found);
    }
}

TEST_F(PrnAsnad, FiltersPrintTheirDocumentsAndTheDialogStays)
{
    frmPrnAsnad& d = open();
    wholePeriod(d);
    // The position in warehouseKeys is used as the row of lstAnbar, so the two must stay parallel.
    // A missing key gives -1, which the assertion stops before it is used as a row.
    const int anbar = d.warehouseKeys().indexOf(com::Currency::fromRaw(11010));
    ASSERT_GE(anbar, 0);
    d.lstAnbar->setSelected(anbar, true);
    selectKeys(d.lstTarakonesh, {1, 101, 105});
    d.txtFSanad->setText(QStringLiteral("2"));
    d.txtTSanad->setText(QStringLiteral("30"));
    const QVariantList v = pressOnce(d);
    // One warehouse is selected, so its key alone goes out instead of the full list.
    EXPECT_EQ(v[3], QStringLiteral(" 1.101"));
    // The box texts 2 and 30 arrive as doubles, not as strings.
    EXPECT_EQ(v[6], 2.0);
    EXPECT_EQ(v[7], 30.0);
    EXPECT_TRUE(prompts(*box).isEmpty()) << prompts(*box).toStdString();

    // Restates the dialog's filters as plain SQL, so the expected numbers come from the tables and
    // not from the procedure under test.
    const QString where = QStringLiteral(
        "from aSanad s where s.AnbarID = 1.101 and s.TarakoneshID in (1, 101, 105) and s.Shomareh between 2 and 30 "
        "and exists (select 1 from aRadifeSanad r where r.SanadID = s.SanadSN)");
    const QStringList expected = column(QStringLiteral("select s.Shomareh ") + where + QStringLiteral(" order by s.SanadSN"));
    // With fewer than two documents the comparison of the printed order below would prove nothing.
    ASSERT_GT(expected.size(), 1);
    // The keys of the transaction list follow the list's order.
    const QStringList order = column(QStringLiteral("select TarakoneshID from aTarakonesh where TarakoneshID in (1, 101, 105) "
                                                    "and Disabled = 0 order by Tartib"));
    EXPECT_EQ(v[5], QLatin1Char(' ') + order.join(QStringLiteral(" , ")));

    documents::arResid* layout = loadedResid();
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->previewWindow(), nullptr);
    EXPECT_TRUE(layout->previewWindow()->isVisible());
    EXPECT_EQ(layout->previewWindow()->parentWidget(), nullptr) << "modeless, unowned";
    // Compared in SanadSN order, which checks that the right documents were printed and also their
    // sequence.
    EXPECT_EQ(printedNumbers(layout->pages()), expected);
    saveScreenshot(layout->pages(), 0, QStringLiteral("prn-asnad-documents.png"));

    // The dialog keeps its filters.
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.lstAnbar->Selected(anbar));
    EXPECT_EQ(d.txtFSanad->text(), QStringLiteral("2"));

    // Another OK on the open preview: a party given by its code with leading zeros.
    const QStringList party = column(QStringLiteral(
        "select p.TarafeSanadCode from aSanad s join aTarafeSanad p on p.TarafeSanadSN = s.TarafeSanadID "
        "where s.AnbarID = 1.101 order by s.SanadSN limit 1"));
    ASSERT_EQ(party.size(), 1);
    // Drops the type and number filters but leaves the warehouse selected, which is why the query
    // below still asks for 1.101.
    selectKeys(d.lstTarakonesh, {});
    d.txtFSanad->clear();
    d.txtTSanad->clear();
    // The two zeros must not matter: a code 1003 typed as 001003 goes out as the number 1003.
    d.dbcTarafeSanad->setText(QStringLiteral("00") + party[0]);
    const QVariantList w = pressOnce(d);
    EXPECT_EQ(w[8], party[0].toDouble());
    const QStringList partyDocs = column(QStringLiteral(
        "select s.Shomareh from aSanad s join aTarafeSanad p on p.TarafeSanadSN = s.TarafeSanadID "
        "where s.AnbarID = 1.101 and p.TarafeSanadCode = '%1' "
        "and exists (select 1 from aRadifeSanad r where r.SanadID = s.SanadSN) order by s.SanadSN").arg(party[0]));
    // The second print reuses the layout object of the first and replaces its pages, so the old
    // pointer stays usable.
    EXPECT_EQ(loadedResid(), layout) << "one shared layout";
    EXPECT_EQ(printedNumbers(layout->pages()), partyDocs);
}

TEST_F(PrnAsnad, NumberBoxesPassTheirLeadingNumberOrNull)
{
    frmPrnAsnad& d = open();
    emptyPeriod(d);
    const struct {
        const char* text;
        QVariant value;
    } cases[] = {
        {"0", com::null()}, {"", com::null()}, {"abc", com::null()}, {"12abc", 12.0}, {" 7 ", 7.0}, {"0012", 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        d.txtFSanad->setText(QString::fromUtf8(c.text));
        d.txtTSanad->setText(QString::fromUtf8(c.text));
        const QVariantList v = pressOnce(d);
        for (int i : {6, 7}) {
            // A null is tested with isNull instead of being compared by value.
            if (com::isNull(c.value))
                EXPECT_TRUE(com::isNull(v[i])) << i;
            else
                EXPECT_EQ(v[i], c.value) << i;
        }
    }
}

TEST_F(PrnAsnad, TextsAreTrimmedAndCodesPassAsNumbers)
{
    frmPrnAsnad& d = open();
    emptyPeriod(d);
    const struct {
        const char* reference;
        const char* description;
        const char* party;  // typed or chosen code; "" none
        const char* anbarED;
        QVariant v10, v11, v8, v9;
    } cases[] = {
        {"   ", "", "", "", com::null(), com::null(), com::missing(), com::missing()},
        {"  7692 ", " طبق فاكتور پيوست  ", "   ", "10", QStringLiteral("7692"), QStringLiteral("طبق فاكتور پيوست"),
         com::missing(), 10.0},
        {"7 7", "x", "001003", "002", QStringLiteral("7 7"), QStringLiteral("x"), 1003.0, 2.0},
    };
    // Null and missing are told apart by their own tests first; ordinary values are then compared
    // directly, which also distinguishes the text 7692 from a number.
    auto same = [](const QVariant& got, const QVariant& want) {
        if (com::isNull(want))
            return com::isNull(got);
        if (com::isMissing(want))
            return com::isMissing(got);
        return got == want;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reference);
        d.txtShomareh1->setText(QString::fromUtf8(c.reference));
        d.txtTozih->setText(QString::fromUtf8(c.description));
        d.dbcTarafeSanad->setText(QString::fromUtf8(c.party));
        // Each round sets all four fields, with empty text where nothing is wanted, so no choice
        // carries over from the round before.
        d.dbcAnbarED->setBoundText(QString::fromUtf8(c.anbarED));
        const QVariantList v = pressOnce(d);
        EXPECT_TRUE(same(v[10], c.v10)) << com::toText(v[10]).toStdString();
        EXPECT_TRUE(same(v[11], c.v11)) << com::toText(v[11]).toStdString();
        EXPECT_TRUE(same(v[8], c.v8)) << v[8].typeName();
        EXPECT_TRUE(same(v[9], c.v9)) << v[9].typeName();
    }
    // "002" chose the warehouse of code 2 from the list.
    EXPECT_TRUE(d.dbcAnbarED->MatchedWithList());
}

TEST_F(PrnAsnad, NothingFoundLeavesAnOpenPreviewAsItIs)
{
    frmPrnAsnad& d = open();
    wholePeriod(d);
    // Number 1 in the first listed warehouse has to print something; the assertions below stop the
    // test if the sample data no longer has it.
    d.txtFSanad->setText(QStringLiteral("1"));
    d.txtTSanad->setText(QStringLiteral("1"));
    d.lstAnbar->setSelected(0, true);
    pressOnce(d);
    documents::arResid* layout = loadedResid();
    ASSERT_NE(layout, nullptr);
    // Kept to compare identity later: equal handles show that the page set was not replaced, and
    // the count and texts show that its content was not changed either.
    const auto pages = layout->sharedPages();
    const size_t count = pages->pages.size();
    ASSERT_GT(count, 0u);
    const QStringList texts = allTexts(*pages);

    emptyPeriod(d);
    box->clear();
    // The procedure is still called once here. It returns no documents, and that result must not
    // reach the open preview.
    pressOnce(d);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
    EXPECT_EQ(box->shown()[0].request.flags, 64);
    EXPECT_EQ(box->shown()[0].request.title, kCaption);
    ASSERT_EQ(loadedResid(), layout);
    EXPECT_TRUE(layout->previewWindow()->isVisible());
    EXPECT_EQ(layout->sharedPages(), pages);
    EXPECT_EQ(layout->pages().pages.size(), count);
    EXPECT_EQ(allTexts(layout->pages()), texts);
}

TEST_F(PrnAsnad, UsersWithoutRightsCannotPrint)
{
    // No warehouse at all: the frame's message and OK disabled.
    setUser(4);
    frmPrnAsnad& d = open();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
    EXPECT_EQ(box->shown()[0].request.flags, 0);
    EXPECT_EQ(box->shown()[0].request.title, QString());
    EXPECT_FALSE(d.cmdTaeed->isEnabled());
    EXPECT_EQ(d.lstAnbar->ListCount(), 0);
    // GetReport would bring an open dialog forward with the lists of user 4. Unloading it and
    // delivering the deferred delete makes the next open() build a new one, and d must not be used
    // from here on.
    d.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Warehouses, but no type of the current warehouse: nothing is offered, nothing runs
    // (an empty key list would stand for every type).
    setUser(2);
    Host::instance().setWarehouse(QStringLiteral("8.101"));
    box->clear();
    frmPrnAsnad& e = open();
    EXPECT_TRUE(box->shown().isEmpty());
    EXPECT_EQ(e.lstAnbarType->ListCount(), 0);
    wholePeriod(e);
    // No call at all is expected, in contrast to an empty period, where the procedure runs and
    // finds nothing. The user sees the same message in both cases.
    EXPECT_TRUE(press(e).empty());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
    EXPECT_EQ(loadedResid(), nullptr);
}

TEST_F(PrnAsnad, BadTimesAndDatesAreRefusedAtTheirBox)
{
    frmPrnAsnad& d = open();
    // The focus checks below need an active window; without one QApplication::focusWidget() would
    // not report the refused box.
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    // Each time box is named in its refusal.
    const QString badFromTime = documents::prn_asnad_text::BadTime.arg(QStringLiteral("از ساعت"));
    const QString badToTime = documents::prn_asnad_text::BadTime.arg(QStringLiteral("تا ساعت"));
    // The frame's date check names the box; both dates are required.
    const QString badFrom = core::dialog_text::BadDate.arg(QStringLiteral("از تاريخ"));
    // A blank date has a message of its own, different from that of a date that cannot be read.
    const QString blankTo = core::dialog_text::BlankField.arg(QStringLiteral("تا تاريخ"));
    const QString badTo = core::dialog_text::BadDate.arg(QStringLiteral("تا تاريخ"));
    const struct {
        QLineEdit* box;
        const char* text;
        const QString& message;
    } cases[] = {
        {d.txtFTime, "25:00", badFromTime}, {d.txtTTime, "24:01", badToTime}, {d.txtFTime, "12:60", badFromTime},
        {d.txtTTime, "1", badToTime},       {d.txtFTime, "", badFromTime},      {d.txtFDate, "03/13/01", badFrom},
        {d.txtTDate, "", blankTo},      {d.txtFDate, "abc", badFrom},
        // 30 Esfand of 1403 exists (a leap year), of 1402 it does not; no query runs on it.
        {d.txtTDate, "02/12/30", badTo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box->objectName().toStdString()) + " " + c.text);
        // Each round starts from four valid values, so the box set next is the sole reason for a
        // refusal.
        emptyPeriod(d);
        d.txtFTime->setText(QStringLiteral("00:00"));
        d.txtTTime->setText(QStringLiteral("24:00"));
        c.box->setText(QString::fromUtf8(c.text));
        // Puts the focus somewhere else first, so finding it in the refused box afterwards proves
        // that the refusal moved it.
        d.cmdClose->setFocus();
        box->clear();
        // Counts all statements on the report connection, which is stricter than press(): a lookup
        // sent before the check would show up as well.
        const qsizetype statements = Host::instance().reportConnection().executed.size();
        EXPECT_TRUE(press(d).empty()) << "no call";
        EXPECT_EQ(Host::instance().reportConnection().executed.size(), statements) << "no statement";
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, c.message);
        EXPECT_EQ(box->shown()[0].request.title, kCaption);
        EXPECT_EQ(QApplication::focusWidget(), c.box);
    }
    // Valid times pass as the boxes show them.
    emptyPeriod(d);
    d.txtFTime->setText(QStringLiteral("08:30"));
    // Typed without the colon; the mask supplies it, so 2359 is sent as 23:59.
    d.txtTTime->setText(QStringLiteral("2359"));
    const QVariantList v = pressOnce(d);
    EXPECT_EQ(v[12], QStringLiteral("08:30"));
    EXPECT_EQ(v[13], QStringLiteral("23:59"));
    EXPECT_TRUE(frmPrnAsnad::isValidTime(QStringLiteral("24:00")));
    // This is what an untouched mask shows, prompt characters in place of digits, and it must not
    // pass as a time.
    EXPECT_FALSE(frmPrnAsnad::isValidTime(QStringLiteral("__:__")));
}

TEST_F(PrnAsnad, AFailingCallIsShownAndOpensNoPreview)
{
    frmPrnAsnad& d = open();
    wholePeriod(d);
    // Fails the print procedure alone; other calls on the connection pass through undisturbed.
    Host::instance().reportConnection().beforeCall = [](const ProcedureCall& c) {
        if (c.name == QLatin1String("spr_ResidOrHavaleh_New"))
            throw db::DbError(db::DbError::Kind::Timeout, db::Engine::PostgreSQL, QStringLiteral("canceling statement due to statement timeout"));
    };
    pressOnce(d);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(QStringLiteral("چاپ اسناد انجام نشد.")));
    // The error's own text has to follow the dialog's general sentence, so the user can see the
    // cause.
    EXPECT_TRUE(box->shown()[0].request.prompt.contains(QStringLiteral("statement timeout")));
    EXPECT_EQ(box->shown()[0].request.title, kCaption);
    EXPECT_EQ(loadedResid(), nullptr);
    EXPECT_TRUE(d.isVisible());

    // A number beyond a double's range fails before any call, with the same kind of message.
    Host::instance().reportConnection().beforeCall = nullptr;
    box->clear();
    // The largest double is about 1.8e308, so 1e999 cannot be converted and the error arises while
    // the values are still being collected.
    d.txtFSanad->setText(QStringLiteral("1e999"));
    EXPECT_TRUE(press(d).empty());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].request.prompt.startsWith(QStringLiteral("چاپ اسناد انجام نشد.")));
}

TEST_F(PrnAsnad, PersianDigitsInTheBoxesAreTheDigitsTheyShow)
{
    frmPrnAsnad& d = open();
    const struct { const char* fromNumber; const char* toNumber; QVariant from, to; } cases[] = {
        {"۱۲۵۰", "۱۲۶۰", 1250.0, 1260.0},     // Persian digits
        {"١٢٥٠", "١٢٦٠", 1250.0, 1260.0},     // Arabic-Indic digits
        {"1250", "۱۲۶۰", 1250.0, 1260.0},     // mixed boxes
        {"", "", com::null(), com::null()},   // no number: no bound
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fromNumber);
        // The separators are dropped and the digits become ASCII, so this date is sent as 000101.
        // The comparison values in the database are ASCII text too.
        d.txtFDate->setText(QStringLiteral("۰۰/۰۱/۰۱"));
        d.txtTDate->setText(QStringLiteral("۰۹/۱۲/۲۹"));
        d.txtFTime->setText(QStringLiteral("۰۸:۳۰"));
        d.txtTTime->setText(QStringLiteral("۲۳:۵۹"));
        d.txtFSanad->setText(QString::fromUtf8(c.fromNumber));
        d.txtTSanad->setText(QString::fromUtf8(c.toNumber));
        box->clear();
        const QVariantList v = pressOnce(d);
        EXPECT_EQ(v[1], QStringLiteral("000101"));
        EXPECT_EQ(v[2], QStringLiteral("091229"));
        EXPECT_EQ(v[6], c.from);
        EXPECT_EQ(v[7], c.to);
        EXPECT_EQ(v[12], QStringLiteral("08:30"));
        EXPECT_EQ(v[13], QStringLiteral("23:59"));
    }
    // The filter holds: the documents printed are those numbered 1250 to 1260 only.
    const QStringList numbers = column(QStringLiteral("SELECT Shomareh FROM aSanad WHERE Shomareh BETWEEN 1250 AND 1260"));
    d.txtFSanad->setText(QStringLiteral("۱۲۵۰"));
    d.txtTSanad->setText(QStringLiteral("۱۲۶۰"));
    // Opens the day again, because the loop left the times at 08:30 to 23:59, which could hide
    // some of the numbered documents. The period from the loop still stands.
    d.txtFTime->setText(QStringLiteral("00:00"));
    d.txtTTime->setText(QStringLiteral("24:00"));
    box->clear();
    pressOnce(d);
    if (numbers.isEmpty()) {
        ASSERT_EQ(box->shown().size(), 1);
        EXPECT_EQ(box->shown()[0].request.prompt, kNoReport);
    } else {
        documents::arResid* layout = loadedResid();
        ASSERT_NE(layout, nullptr);
        // A document whose number was not found gives an empty text, which converts to 0 and fails
        // the range check.
        for (const QString& n : printedNumbers(layout->pages()))
            EXPECT_TRUE(n.toInt() >= 1250 && n.toInt() <= 1260) << n.toStdString();
    }
}

TEST_F(PrnAsnad, ATypedComboTextThatIsNoEntryIsRefusedBeforeAnyCall)
{
    frmPrnAsnad& d = open();
    d.activateWindow();
    QApplication::setActiveWindow(&d);
    wholePeriod(d);
    const struct { controls::DataCombo* combo; const char* field; } combos[] = {
        {d.dbcTarafeSanad, "طرف حساب"}, {d.dbcAnbarED, "انبار گيرنده"},
    };
    for (const auto& c : combos) {
        SCOPED_TRACE(c.field);
        // The previous round's print may have opened a preview in front of the dialog.
        d.activateWindow();
        QApplication::setActiveWindow(&d);
        // An unknown name, an unknown code, and a text that begins with a digit. The last would
        // become 1 if the combo took a leading number as the number boxes do; the whole text has
        // to match an entry.
        for (const char* typed : {"شركت ناموجود", "99999999", "1 OR 1=1"}) {
            c.combo->setText(QString::fromUtf8(typed));
            // Moves the focus off the combo, so the check below shows that the refusal brought it
            // back.
            d.cmdClose->setFocus();
            box->clear();
            const qsizetype statements = Host::instance().reportConnection().executed.size();
            EXPECT_TRUE(press(d).empty()) << "no call for " << typed;
            EXPECT_EQ(Host::instance().reportConnection().executed.size(), statements) << "no statement";
            ASSERT_EQ(box->shown().size(), 1);
            EXPECT_EQ(box->shown()[0].request.prompt, core::dialog_text::NotListed.arg(QString::fromUtf8(c.field)));
            EXPECT_EQ(box->shown()[0].request.title, kCaption);
            EXPECT_EQ(QApplication::focusWidget(), c.combo);
            EXPECT_EQ(c.combo->Text(), QString::fromUtf8(typed)) << "the typed text stays";
        }
        // A listed entry's key typed names that entry, and goes out as its number.
        ASSERT_FALSE(c.combo->entries().isEmpty());
        const controls::DataCombo::Entry e = c.combo->entries().first();
        c.combo->setText(e.bound);
        const QVariantList v = pressOnce(d);
        // The party is value 8 and the receiving warehouse value 9. Val turns the key into the
        // number sent, for example "10" into 10.0.
        EXPECT_EQ(v[c.combo == d.dbcTarafeSanad ? 8 : 9], QVariant(com::Val(e.bound)));
        // After the press the combo shows the entry's own text in place of the typed key.
        EXPECT_EQ(c.combo->Text(), e.text);
        // Clears the filter so that the next combo's round is not narrowed by this one.
        c.combo->setText(QString());
    }
}

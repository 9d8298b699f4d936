// The rial review, the daily receipts and the document counts dialogs on the sample database,
// opened late-bound through GetReport: what they send (recorded calls, the statements and their
// values), what their layouts print, and the fixtures of their faults: a document with two
// financial records, 202 item types, a warehouse keyed 12345678.101, users without warehouses
// or warehouse types.

#include "core/dialog_services.h"
#include "core/report_dialog.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "core/solar_date.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/engine/preview.h"
#include "review/daily_dialogs.h"
#include "review/review_layouts.h"
#include "review/rfilter_dialog.h"
#include "review/rfilter_riali_dialog.h"
#include "tests/review/review_support.h"
#include "tests/support/fit_check.h"

#include <QCheckBox>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace zt;
using namespace zt::test;
using namespace zt::test::review;
using zt::review::arCountSanad;
using zt::review::arResidhaRozaneh;
using zt::review::arRialeSanad;
using zt::review::fFilterRCount;
using zt::review::fRFilterRiali;
using zt::review::frmResidRoz;

namespace {

// Both texts are compared with whole prompts, so their spacing is part of the expectation,
// including the space that starts the second one.
const QString kNoReport = QStringLiteral("گزارشي موجود نيست");
const QString kNoAccess = QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد.");

// The anchor of the test data (yyyymmdd) as the date boxes show it, and the day before it.
QString anchorText()
{
    // Cuts the pieces by position and does no checking: the default 14031229 gives 03, 12 and 29,
    // joined as 03/12/29. The century digits are dropped because the date boxes hold a two-digit
    // year.
    const QString a = qEnvironmentVariable("ZT_PGANCHOR", QStringLiteral("14031229"));
    return a.mid(2, 2) + QLatin1Char('/') + a.mid(4, 2) + QLatin1Char('/') + a.mid(6, 2);
}

// Lets a test put temporary tables in front of the sample's own. PostgreSQL looks in pg_temp first
// for an unqualified relation name, so a statement that says asanad reads the copy while
// dbo.aSanad stays untouched. A name written with its schema bypasses the copy.
class ReviewDialogs : public ReviewTest {
protected:
    void TearDown() override
    {
        // Each test creates only some of these objects, hence "if exists". The pg_temp prefix
        // keeps the drop from ever reaching a real table of the same name. A fixture that shadows
        // another table has to be added to this list, or it would go on hiding the real one for as
        // long as the session lasts.
        native(QStringLiteral("drop view if exists pg_temp.v_anoekala"));
        for (const char* t : {"asanademali", "aanbar", "auseranbar", "asanad"})
            native(QStringLiteral("drop table if exists pg_temp.%1").arg(QString::fromLatin1(t)));
        ReviewTest::TearDown();
    }
    // Temporary objects are visible only to the session that made them, so the fixtures must be
    // created on the report session and not on another connection.
    void native(const QString& sql) { Host::instance().reportSession().executeNative(sql); }
};

// Counts the expected rows without touching the financial records, so doubling those cannot change
// the answer. Dates are six-digit texts whose order as text is their order in time. The extra
// condition is appended to the where clause as it is, so it must begin with " and".
int rialRows(const QString& extra = QString())
{
    return scalarText(QStringLiteral("select count(*) from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
                                     "where s.Vaziyat = 4 and s.MoaserDate between '000101' and '091229' and r.ESVaziyat is null "
                                     "and s.TarakoneshID not in (81, 181)")
                      + extra)
        .toInt();
}

} // namespace

// Opens the three dialogs by their menu keys and checks their starting state against values
// computed separately from the calendar and the database. The dialogs are not closed between the
// blocks, because the loop at the end looks at all three together.
TEST_F(ReviewDialogs, EachKeyOpensItsDialog)
{
    // Six digits without slashes, so left(2) is the year: for 031229 the expected start of the
    // rial review is 030101, while the daily receipts start one calendar day before today.
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    {
        fRFilterRiali& d = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("مرور تفصيلي مقداري/ريالي  اسناد "));
        EXPECT_EQ(d.fromDateValue(), today.left(2) + QStringLiteral("0101"));
        EXPECT_EQ(d.lstAnbar->ListCount(), column(core::WarehouseRightsSql(1)).size());
        EXPECT_EQ(d.chkKala->text(), QStringLiteral("مرتب بر اساس کالا"));
        EXPECT_TRUE(d.cmdExcel->isEnabled());
        d.adjustSize();
        screenshot(&d, QStringLiteral("review-rfilter-riali-dialog.png"));
    }
    {
        frmResidRoz& d = openByKey<frmResidRoz>("ResidhaRozaneh");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("رسيدهاي روزانه"));
        EXPECT_EQ(d.toDateValue(), today);
        EXPECT_EQ(d.fromDateValue(), core::date::ShamsiAddDays(today, -1, QString()));
        EXPECT_TRUE(d.optVaziat[2]->isChecked());
        EXPECT_EQ(d.lstNoeKala->ListCount(), column(QStringLiteral("select count(*) from V_aNoeKala")).value(0).toInt());
        EXPECT_TRUE(d.lstNoeKala->List(0).contains(QStringLiteral(" - ")));
        d.adjustSize();
        screenshot(&d, QStringLiteral("review-resid-roz-dialog.png"));
    }
    {
        fFilterRCount& d = openByKey<fFilterRCount>("ViewCountSanad");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش مرور اسناد انبار"));
        EXPECT_EQ(d.lstTarakonesh->ListCount(),
                  column(QStringLiteral("select count(*) from aTarakonesh where Disabled = 0 and (TarakoneshID between 1 and 81 "
                                        "or TarakoneshID between 101 and 181)")).value(0).toInt());
        d.adjustSize();
        screenshot(&d, QStringLiteral("review-count-sanad-dialog.png"));
    }
    // loaded() only looks up the open instance, so the null check has to come before any use. The
    // casts give the three unrelated pointer types one common type for the list. The version label
    // is found by its object name, which must therefore stay lblReportVersion.
    for (QWidget* w : {static_cast<QWidget*>(core::SharedDialog<fRFilterRiali>::loaded()),
                       static_cast<QWidget*>(core::SharedDialog<frmResidRoz>::loaded()),
                       static_cast<QWidget*>(core::SharedDialog<fFilterRCount>::loaded())}) {
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parentWidget(), nullptr);
        EXPECT_EQ(w->layoutDirection(), Qt::RightToLeft);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lblReportVersion"))->text(),
                  QStringLiteral("نسخه گزارش :   ") + core::GetAppVersion());
    }
}

// Runs one dialog through preview, a narrower preview, Excel and refused input. Each row count is
// compared with a separate count in SQL, and the layout must remain the same shared instance from
// run to run.
TEST_F(ReviewDialogs, RialReviewPrintsFinalRowsOnceWithParameters)
{
    fRFilterRiali& d = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
    wholePeriod(d.txtFDate, d.txtTDate);
    d.chkSum->setChecked(true);
    const engine::SqlQuery q = d.BuildRialiReviewSql();
    // The typed dates must travel as bound values: the text holds two placeholders, the query
    // holds two parameters, and neither date may appear in the text itself.
    EXPECT_FALSE(q.text.contains(QStringLiteral("000101"))) << "the dates are values, not text";
    EXPECT_EQ(q.params.size(), 2);
    EXPECT_EQ(q.text.count(QLatin1Char('?')), 2);

    // A document with a second financial record still lists each of its rows once.
    native(QStringLiteral("create temp table asanademali as select * from dbo.aSanadeMali"));
    // Adding 900000 gives each copied record a new key, so every document that had one financial
    // record now has two. A plain join to this table would list such a document's rows twice,
    // which the record count below would show.
    native(QStringLiteral("insert into pg_temp.asanademali select SanadeMaliSN + 900000, SanadID, TarafeSanadID, TarakoneshID "
                          "from dbo.aSanadeMali"));
    // Indexed and analysed as the table it stands in for: without the index, the statement's
    // lookup of a document's first record scans the copy once per row (half a minute, past the
    // command time-out on a busy machine).
    native(QStringLiteral("create index on pg_temp.asanademali (SanadID)"));
    // Autovacuum does not reach temporary tables, so without this the planner would have no
    // statistics for the copy.
    native(QStringLiteral("analyze pg_temp.asanademali"));
    d.cmdTaeed->click();
    arRialeSanad* layout = engine::Report::sharedIfLoaded<arRialeSanad>();
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->previewWindow(), nullptr);
    EXPECT_EQ(layout->dataControl().recordCount(), rialRows());
    const QStringList texts = pageTexts(*layout);
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 1);
    EXPECT_TRUE(texts.contains(QStringLiteral("از تاريخ  :   00/01/01")));
    EXPECT_TRUE(texts.contains(QStringLiteral("موجودي كل ")));
    // QStringList::contains looks for an entry equal to the whole text, not for a part of one, so
    // this rules out a printed field that reads exactly so.
    EXPECT_FALSE(texts.contains(QStringLiteral("موقت")));
    saveScreenshot(layout->pages(), 0, QStringLiteral("review-arRialeSanad.png"));

    // With corrections, one warehouse, a party and a number range: the same rows as counted.
    d.optNo->setChecked(true);
    // Leaves only the second warehouse selected. The expected count below takes its key from
    // warehouseKeys()[1], so the list and the keys must keep the same order, and the user needs at
    // least two warehouses.
    for (int i = 0; i < d.lstAnbar->ListCount(); ++i)
        d.lstAnbar->setSelected(i, i == 1);
    d.txtFSanad->setText(QStringLiteral("2"));
    // Typed in Persian digits on purpose: the box must be read as 40, which the count below writes
    // in Latin digits.
    d.txtTSanad->setText(QStringLiteral("۴۰"));
    d.cmdTaeed->click();
    EXPECT_EQ(engine::Report::sharedIfLoaded<arRialeSanad>(), layout) << "the same instance";
    // This count leaves out the conditions on ESVaziyat and on types 81 and 181 that rialRows
    // applies, because optNo now lets the corrections in.
    EXPECT_EQ(layout->dataControl().recordCount(),
              scalarText(QStringLiteral("select count(*) from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID where s.Vaziyat = 4 "
                                        "and s.MoaserDate between '000101' and '091229' and s.AnbarID = %1 and s.Shomareh between 2 and 40")
                             .arg(d.warehouseKeys()[1].toString()))
                  .toInt());
    EXPECT_EQ(layout->ctl(u"lblFDate").caption, QStringLiteral("از تاريخ  :   00/01/01"));

    // Excel: the same statement, the same rows.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("riali.xls"));
    (*files).answer(path);
    d.cmdExcel->click();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line per record plus one heading line. Skipping empty parts drops the piece after the
    // last line break, which would otherwise add one to the count.
    EXPECT_EQ(QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts).size(),
              layout->dataControl().recordCount() + 1);

    // A fraction or text in a number box is refused before anything runs.
    for (const char* typed : {"12.5", "12x", "abc"}) {
        d.txtFSanad->setText(QString::fromLatin1(typed));
        // The two clicks must add exactly two prompts, one from the preview button and one from
        // the Excel button. Asserting the size first also makes back() below certain to have an
        // element.
        const qsizetype shown = prompts().size();
        d.cmdTaeed->click();
        d.cmdExcel->click();
        ASSERT_EQ(prompts().size(), shown + 2) << typed;
        EXPECT_TRUE(prompts().back().contains(QStringLiteral("عدد صحيح"))) << typed;
    }
    // Still the single request of the successful export above: a refused number stops the Excel
    // button before it asks for a file name.
    EXPECT_EQ((*files).requests().size(), 1);
}

// Covers two different ways of having nothing to run. User 4 has no warehouse and is told so on
// opening, with both buttons disabled. User 2 has warehouses but no warehouse type, so the buttons
// work and each click answers with a message.
TEST_F(ReviewDialogs, RialReviewWithoutRightsOrTypes)
{
    setUser(4);
    fRFilterRiali& d = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
    EXPECT_EQ(prompts(), QStringList{kNoAccess});
    EXPECT_FALSE(d.cmdTaeed->isEnabled());
    EXPECT_FALSE(d.cmdExcel->isEnabled());
    closeEverything();

    // Warehouses, but no type of the current warehouse: nothing is run.
    setUser(2);
    Host::instance().setWarehouse(QStringLiteral("4.101"));
    fRFilterRiali& e = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
    ASSERT_GT(e.lstAnbar->ListCount(), 0);
    ASSERT_EQ(e.lstAnbarType->ListCount(), 0);
    e.cmdTaeed->click();
    e.cmdExcel->click();
    // Counts only this message, one for each button, so the access message from the first half
    // does not matter here.
    EXPECT_EQ(prompts().count(kNoReport), 2);
    // Null means the layout was never even created, not merely that it came out empty.
    EXPECT_EQ(engine::Report::sharedIfLoaded<arRialeSanad>(), nullptr);
}

// Checks the eight values sent to the procedure, the numbering of the printed rows over repeated
// runs, and that the preview has no owner and survives the dialog.
TEST_F(ReviewDialogs, DailyReceiptsCallPrintNumberAndStayUnowned)
{
    frmResidRoz& d = openByKey<frmResidRoz>("ResidhaRozaneh");
    // The pinned data's last two days, as the dialog's defaults give them on the anchor.
    const QString anchor = anchorText();
    d.txtTDate->setText(anchor);
    // left(6) keeps the year and month with their slashes, so 03/12/29 gives 03/12/28. The day is
    // a fixed 28, which is the day before the anchor only when the anchor falls on the 29th.
    d.txtFDate->setText(anchor.left(6) + QStringLiteral("28"));
    // The second pass prints through the same shared layout. A counter that was not set back would
    // end at twice the number of rows. The recorded calls are cleared each time so that exactly
    // one is expected per pass.
    for (int pass = 0; pass < 2; ++pass) {
        Host::instance().calls->clear();
        d.cmdTaeed->click();
        const std::vector<QVariantList> calls = callsOf(QStringLiteral("spr_ResidhaRozane4"));
        ASSERT_EQ(calls.size(), 1u);
        const QVariantList& v = calls[0];
        ASSERT_EQ(v.size(), 8);
        EXPECT_EQ(v[0], d.fromDateValue());
        EXPECT_EQ(v[1], d.toDateValue());
        EXPECT_EQ(v[2], QStringLiteral("1"));
        EXPECT_EQ(v[3], d.warehouseKeyList());
        EXPECT_EQ(v[4], QStringLiteral("1.101"));
        EXPECT_EQ(v[5], core::ReportDialogFrame::KeyList(d.lstNoeKala, d.itemTypeCodes()));
        EXPECT_EQ(v[6], QString());
        // The last value follows the state option: 1 with optVaziat[2], whose caption names
        // temporary and final documents, and 4 with optVaziat[1], whose caption names final ones
        // only.
        EXPECT_EQ(com::toInt16(v[7]), 1);
        arResidhaRozaneh* layout = engine::Report::sharedIfLoaded<arResidhaRozaneh>();
        ASSERT_NE(layout, nullptr);
        ASSERT_NE(layout->previewWindow(), nullptr);
        EXPECT_EQ(layout->previewWindow()->owner(), nullptr) << "unowned";
        const int rows = layout->dataControl().recordCount();
        EXPECT_GT(rows, 0) << "the default period of yesterday and today prints rows";
        EXPECT_EQ(layout->rowCounter(), rows) << "numbered from 1 at pass " << pass;
        const QStringList texts = pageTexts(*layout);
        EXPECT_TRUE(texts.contains(QStringLiteral(" اسناد موقت و نهايي")));
        // The warehouse name may stand alone in a field or sit inside a longer list of names, so
        // the joined page text is searched as well.
        EXPECT_TRUE(texts.contains(d.lstAnbar->List(0)) || texts.join(QString()).contains(d.lstAnbar->List(0)));
        if (pass == 0)
            saveScreenshot(layout->pages(), 0, QStringLiteral("review-arResidhaRozaneh.png"));
    }
    d.optVaziat[1]->setChecked(true);
    d.cmdTaeed->click();
    EXPECT_EQ(com::toInt16(callsOf(QStringLiteral("spr_ResidhaRozane4")).back()[7]), 4);
    EXPECT_EQ(engine::Report::sharedIfLoaded<arResidhaRozaneh>()->ctl(u"LblVazyiat").caption, QStringLiteral(" اسناد نهايي"));
    // The dialog closed, the preview stays.
    d.cmdClose->click();
    // Objects given to deleteLater are destroyed only when their deferred-delete event is
    // delivered. Sending it here makes the dialog's destruction happen before the preview is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(engine::Report::sharedIfLoaded<arResidhaRozaneh>(), nullptr);
    EXPECT_NE(engine::Report::sharedIfLoaded<arResidhaRozaneh>()->previewWindow(), nullptr);
}

// Three limits of the same dialog: a long item type list, a user without warehouses, and a date
// that does not exist.
TEST_F(ReviewDialogs, DailyReceiptsWith202ItemTypesAndWithoutWarehouses)
{
    // The unquoted name folds to lower case, so this view answers for V_aNoeKala. Codes are padded
    // to three digits, 001 to 202, which makes the last one easy to recognise.
    native(QStringLiteral("create temp view v_anoekala as select n + 0.101 as NoeKalaSn, lpad(n::text, 3, '0')::varchar as NoeKalaCode, "
                          "('نوع ' || n)::varchar as Dsc from generate_series(1, 202) n"));
    frmResidRoz& d = openByKey<frmResidRoz>("ResidhaRozaneh");
    ASSERT_EQ(d.lstNoeKala->ListCount(), 202);
    EXPECT_EQ(d.itemTypeCodes().size(), 202);
    EXPECT_EQ(d.itemTypeCodes().back(), QStringLiteral("202"));
    // The list counts from zero, so 201 is the last type, code 202. The key list puts a space
    // before its key, which the expected text keeps.
    d.lstNoeKala->setSelected(201, true);
    d.cmdTaeed->click();
    EXPECT_EQ(callsOf(QStringLiteral("spr_ResidhaRozane4")).back()[5], QStringLiteral(" 202"));
    closeEverything();

    // User 4: no warehouse, no message at load, OK enabled, and nothing sent.
    setUser(4);
    frmResidRoz& e = openByKey<frmResidRoz>("ResidhaRozaneh");
    // Unlike the rial review, this dialog says nothing on opening for a user without warehouses;
    // the message comes only after the click, and the procedure is not called.
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_TRUE(e.cmdTaeed->isEnabled());
    Host::instance().calls->clear();
    e.cmdTaeed->click();
    EXPECT_TRUE(callsOf(QStringLiteral("spr_ResidhaRozane4")).empty());
    EXPECT_EQ(prompts(), QStringList{kNoReport});

    // An impossible date is refused.
    setUser(1);
    closeEverything();
    frmResidRoz& f = openByKey<frmResidRoz>("ResidhaRozaneh");
    // The twelfth solar month has at most 30 days, so day 31 is impossible in every year.
    f.txtFDate->setText(QStringLiteral("03/12/31"));
    f.cmdTaeed->click();
    EXPECT_TRUE(callsOf(QStringLiteral("spr_ResidhaRozane4")).empty());
    EXPECT_TRUE(prompts().back().contains(QStringLiteral("تاريخ")));
}

// Checks that warehouse keys reach the statement with all their digits, then that grouping, totals
// and captions hold for every warehouse and for repeated runs.
TEST_F(ReviewDialogs, CountsPerWarehouseDayAndTypeWithExactKeys)
{
    // A warehouse keyed beyond seven digits, with three receipts on one day.
    native(QStringLiteral("create temp table aanbar as select * from dbo.aAnbar"));
    // Cut to seven significant digits, 12345678.101 and its neighbour 12345679.101 both become
    // 12345680. A key that lost digits on its way into the statement could then miss its warehouse
    // or match the wrong one.
    native(QStringLiteral("insert into pg_temp.aanbar values (12345678.101, '99', 'انبار دور')"));
    native(QStringLiteral("create temp table auseranbar as select * from dbo.aUserAnbar"));
    // Gives user 1 the right to the new warehouse, without which the dialog would not offer it.
    // There is no column list, so the values must follow the column order of dbo.aUserAnbar.
    native(QStringLiteral("insert into pg_temp.auseranbar values (99999.101, 1, 12345678.101, 1.101, 1)"));
    native(QStringLiteral("create temp table asanad as select * from dbo.aSanad"));
    // Three documents belong to the far warehouse, two with state 1 and one with state 4, all on
    // one day and of one type, so they must fold into one line. The fourth belongs to the
    // neighbour and must stay out. Columns not named here stay null, which the copy allows because
    // "create table as" carries over no constraints.
    native(QStringLiteral("insert into pg_temp.asanad (SanadSN, AnbarID, NoeAnbarID, TarakoneshID, MoaserDate, Shomareh, Vaziyat) values "
                          "(9000001.101, 12345678.101, 1.101, 1, '030115', 1, 1), (9000002.101, 12345678.101, 1.101, 1, '030115', 2, 1), "
                          "(9000003.101, 12345678.101, 1.101, 1, '030115', 3, 4), (9000004.101, 12345679.101, 1.101, 1, '030115', 3, 4)"));
    fFilterRCount& d = openByKey<fFilterRCount>("ViewCountSanad");
    ASSERT_EQ(d.lstAnbar->ListCount(), column(core::WarehouseRightsSql(1)).size());
    // findItems returns an empty list when the name is missing; that becomes -1 and fails the
    // assertion below instead of indexing into nothing.
    const int far = int(d.lstAnbar->findItems(QStringLiteral("انبار دور"), Qt::MatchExactly).isEmpty() ? -1
                                                                                                           : d.lstAnbar->row(d.lstAnbar->findItems(QStringLiteral("انبار دور"), Qt::MatchExactly)[0]));
    ASSERT_GE(far, 0);
    d.lstAnbar->setSelected(far, true);
    wholePeriod(d.txtFDate, d.txtTDate);
    const engine::SqlQuery q = d.CountSanadSql();
    EXPECT_TRUE(q.text.contains(QStringLiteral("uni.AnbarID IN ( 12345678.101)")));
    EXPECT_FALSE(q.text.contains(QStringLiteral("000101")));
    EXPECT_EQ(q.params.size(), 2);
    d.cmdTaeed->click();
    arCountSanad* layout = engine::Report::sharedIfLoaded<arCountSanad>();
    ASSERT_NE(layout, nullptr);
    ASSERT_EQ(layout->dataControl().recordCount(), 1) << "only the far warehouse, not its neighbour 12345679.101";
    QStringList texts = pageTexts(*layout);
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 1);
    EXPECT_EQ(countOf(texts, QStringLiteral("2")), 2) << "two temporary receipts, on the line and on the total";
    EXPECT_TRUE(texts.contains(QStringLiteral("03/01/15")));
    closeEverything();

    // Every warehouse over the whole period: one group and total per warehouse that has documents.
    fFilterRCount& e = openByKey<fFilterRCount>("ViewCountSanad");
    wholePeriod(e.txtFDate, e.txtTDate);
    e.cmdTaeed->click();
    layout = engine::Report::sharedIfLoaded<arCountSanad>();
    ASSERT_NE(layout, nullptr);
    texts = pageTexts(*layout);
    // The fixtures are still in place at this point. The neighbour's document does not add a
    // warehouse, since no right to it was inserted. There is no date condition, so the number
    // matches only while wholePeriod spans every document.
    const int warehouses = scalarText(QStringLiteral("select count(distinct AnbarID) from aSanad where (TarakoneshID between 1 and 81 "
                                                     "or TarakoneshID between 101 and 181) and AnbarID in (select AnbarID from aUserAnbar "
                                                     "where UserID = 1 and Enabled = 1) and NoeAnbarID in (select NoeAnbarID from "
                                                     "aUserAnbar where UserID = 1 and AnbarID = 1.101 and Enabled = 1)")).toInt();
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), warehouses);
    EXPECT_EQ(layout->previewWindow()->windowTitle(), QStringLiteral("گزارش تعداد نوع سند در روز"));
    EXPECT_TRUE(texts.contains(QStringLiteral("از تاريخ  :   00/01/01")));
    // A second run: the captions carry this run's dates only.
    e.txtFDate->setText(QStringLiteral("03/01/01"));
    e.cmdTaeed->click();
    // Compares the whole caption, so a date appended to the one from the previous run would fail.
    EXPECT_EQ(layout->ctl(u"lblFDate").caption, QStringLiteral("از تاريخ  :   03/01/01"));

    // An empty to-box is refused naming it, as in every dialog; so is an impossible date.
    e.txtTDate->clear();
    qsizetype shown = prompts().size();
    e.cmdTaeed->click();
    ASSERT_EQ(prompts().size(), shown + 1);
    EXPECT_EQ(prompts().last(), core::dialog_text::BlankField.arg(core::frame_text::ToDateField));
    // Month 13 is refused with one prompt, so the count is taken again after the blank-box message
    // above.
    e.txtTDate->setText(QStringLiteral("03/13/01"));
    shown = prompts().size();
    e.cmdTaeed->click();
    EXPECT_EQ(prompts().size(), shown + 1);
}

TEST_F(ReviewDialogs, TheDefaultPeriodPrintsRowsOnTheAnchorsYear)
{
    // The dialogs default to the first day of the current year up to today; the test data ends
    // on its anchor, so the same period is set from the anchor.
    const QString anchor = anchorText();
    // For the default anchor the period runs from 03/01/01 to 03/12/29.
    const QString yearStart = anchor.left(2) + QStringLiteral("/01/01");
    auto period = [&](QLineEdit* from, QLineEdit* to) {
        from->setText(yearStart);
        to->setText(anchor);
    };
    {
        auto& d = openByKey<zt::review::fRFilter>("ViewAllAsnad");
        period(d.txtFDate, d.txtTDate);
        d.cmdTaeed->click();
        ASSERT_NE(engine::Report::sharedIfLoaded<zt::review::actrep2>(), nullptr);
        EXPECT_GT(engine::Report::sharedIfLoaded<zt::review::actrep2>()->dataControl().recordCount(), 0);
    }
    {
        fRFilterRiali& d = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
        period(d.txtFDate, d.txtTDate);
        d.cmdTaeed->click();
        ASSERT_NE(engine::Report::sharedIfLoaded<arRialeSanad>(), nullptr);
        EXPECT_GT(engine::Report::sharedIfLoaded<arRialeSanad>()->dataControl().recordCount(), 0);
    }
    {
        fFilterRCount& d = openByKey<fFilterRCount>("ViewCountSanad");
        period(d.txtFDate, d.txtTDate);
        d.cmdTaeed->click();
        ASSERT_NE(engine::Report::sharedIfLoaded<arCountSanad>(), nullptr);
        EXPECT_GT(engine::Report::sharedIfLoaded<arCountSanad>()->dataControl().recordCount(), 0);
        saveScreenshot(engine::Report::sharedIfLoaded<arCountSanad>()->pages(), 0, QStringLiteral("review-arCountSanad.png"));
    }
    // A refused date or an empty result would have left a message, so an empty list confirms that
    // all three runs went straight to their previews.
    EXPECT_TRUE(prompts().isEmpty());
}

// Every review layout printed on the whole sample: no text loses words at its box.
TEST_F(ReviewDialogs, EveryLayoutPrintsWholeTextsOnTheSample)
{
    // Collects the problems of all the layouts and is checked once at the end, so one run reports
    // every text that does not fit and not just those of the first layout.
    QStringList lost;
    {
        auto& d = openByKey<zt::review::fRFilter>("ViewAllAsnad");
        wholePeriod(d.txtFDate, d.txtTDate);
        d.chkSum->setChecked(true);
        d.optNo->setChecked(true);
        d.cmdTaeed->click();
        auto* l = engine::Report::sharedIfLoaded<zt::review::actrep2>();
        ASSERT_NE(l, nullptr);
        lost += fitProblems(l->pages(), *l, QStringLiteral("actrep2"));
        // With these two boxes ticked, the same dialog and the same button print through a
        // different layout, so both are covered from one opening.
        d.ChkMojavez->setChecked(true);
        d.chkTarafeSanad->setChecked(true);
        d.cmdTaeed->click();
        auto* m = engine::Report::sharedIfLoaded<zt::review::actrep2_Mojavez>();
        ASSERT_NE(m, nullptr);
        lost += fitProblems(m->pages(), *m, QStringLiteral("actrep2_Mojavez"));
    }
    {
        fRFilterRiali& d = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
        wholePeriod(d.txtFDate, d.txtTDate);
        d.chkSum->setChecked(true);
        d.cmdTaeed->click();
        auto* l = engine::Report::sharedIfLoaded<arRialeSanad>();
        ASSERT_NE(l, nullptr);
        lost += fitProblems(l->pages(), *l, QStringLiteral("arRialeSanad"));
    }
    {
        frmResidRoz& d = openByKey<frmResidRoz>("ResidhaRozaneh");
        wholePeriod(d.txtFDate, d.txtTDate);
        d.cmdTaeed->click();
        auto* l = engine::Report::sharedIfLoaded<arResidhaRozaneh>();
        ASSERT_NE(l, nullptr);
        // Every chosen warehouse's name, wrapped into a grown header.
        lost += fitProblems(l->pages(), *l, QStringLiteral("arResidhaRozaneh"));
    }
    {
        fFilterRCount& d = openByKey<fFilterRCount>("ViewCountSanad");
        wholePeriod(d.txtFDate, d.txtTDate);
        d.cmdTaeed->click();
        auto* l = engine::Report::sharedIfLoaded<arCountSanad>();
        ASSERT_NE(l, nullptr);
        lost += fitProblems(l->pages(), *l, QStringLiteral("arCountSanad"));
    }
    // Standard streams cannot print a QString, hence the conversion.
    EXPECT_TRUE(lost.isEmpty()) << lost.join(QLatin1Char('\n')).toStdString();
}

// The counterpart of the daily receipts test: these previews do have their dialog as owner, yet
// must stay open after it closes. It also covers an Excel export without rows and one that is
// cancelled.
TEST_F(ReviewDialogs, OwnedPreviewsOutliveTheirDialogsAndEmptyExcelSaysSo)
{
    {
        fRFilterRiali& d = openByKey<fRFilterRiali>("ViewAllAsnadRiali");
        d.txtFDate->setText(QStringLiteral("01/01/01"));
        d.txtTDate->setText(QStringLiteral("01/01/02"));
        d.cmdExcel->click();
        EXPECT_EQ(prompts(), QStringList{kNoReport}) << "no rows: the message, no file asked for";
        EXPECT_TRUE((*files).requests().isEmpty());
        wholePeriod(d.txtFDate, d.txtTDate);
        d.cmdExcel->click(); // cancelled: nothing more
        // Still only the earlier message: no answer was prepared for the file request, so the
        // export ends silently.
        EXPECT_EQ(prompts().size(), 1);
        d.cmdTaeed->click();
        ASSERT_NE(engine::Report::sharedIfLoaded<arRialeSanad>(), nullptr);
        EXPECT_EQ(engine::Report::sharedIfLoaded<arRialeSanad>()->previewWindow()->owner(), &d);
        d.cmdClose->click();
    }
    {
        fFilterRCount& d = openByKey<fFilterRCount>("ViewCountSanad");
        wholePeriod(d.txtFDate, d.txtTDate);
        d.cmdTaeed->click();
        ASSERT_NE(engine::Report::sharedIfLoaded<arCountSanad>(), nullptr);
        EXPECT_EQ(engine::Report::sharedIfLoaded<arCountSanad>()->previewWindow()->owner(), &d);
        d.cmdClose->click();
    }
    // Delivers the deletions left by the two closed dialogs, then whatever events those cause.
    // From here on the previews are reached only through the shared layouts, because the dialogs
    // may no longer exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    for (engine::Report* r : {static_cast<engine::Report*>(engine::Report::sharedIfLoaded<arRialeSanad>()),
                              static_cast<engine::Report*>(engine::Report::sharedIfLoaded<arCountSanad>())}) {
        ASSERT_NE(r, nullptr);
        ASSERT_NE(r->previewWindow(), nullptr);
        EXPECT_TRUE(r->previewWindow()->isVisible());
        EXPECT_GT(r->previewWindow()->pageCount(), 0);
    }
}

// The detailed document review dialog on the sample database, opened late-bound through
// GetReport("ViewAllAsnad"): the values its procedures receive in the printed and the Excel
// run (recorded on the report connection), the data combos, the input checks, and what
// actrep2 prints (read back from the rendered pages).

#include "core/dialog_services.h"
#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/engine/preview.h"
#include "review/review_layouts.h"
#include "review/rfilter_dialog.h"
#include "tests/review/review_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QRegularExpression>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>

using namespace zt;
using namespace zt::test;
using namespace zt::test::review;
using zt::review::actrep2;
using zt::review::actrep2_Mojavez;
using zt::review::fRFilter;

namespace {

const QString kNoReport = QStringLiteral("گزارشي موجود نيست");
// The tests pick entries by index: 0 and 1 include corrections, 2 and 3 leave them out, and 1 and
// 3 group by party. Entry 2 is the one that takes the permit number as text. Changing the order
// breaks those expectations.
const QStringList kProcedures = {QStringLiteral("_spr_MorooreTafsiliAsnad_13"), QStringLiteral("_spr_MorooreTafsiliAsnadOrder_13"),
                                 QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahi_3"),
                                 QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahiOrder_13")};

// A test sets the dialog's controls, presses a button and then reads the procedure's name and
// values from the host's call record. That way it checks what the dialog sends, apart from what
// the database answers.
class RFilter : public ReviewTest {
protected:
    fRFilter& open() { return openByKey<fRFilter>("ViewAllAsnad"); }

    // The calls of the review procedures since the last clear: name and values.
    std::vector<ProcedureCall> reviewCalls() const
    {
        // Other recorded calls are skipped, so the size of the result tells how often a run
        // reached one of the four procedures.
        std::vector<ProcedureCall> out;
        for (const ProcedureCall& c : *Host::instance().calls)
            if (kProcedures.contains(c.name))
                out.push_back(c);
        return out;
    }

    // Empties the record first, so only calls made by this click count. Refused input (no call)
    // and a doubled call both throw, which fails the test at once. The call is returned as a copy
    // and stays valid when the record is cleared again.
    ProcedureCall pressOk(fRFilter& d)
    {
        Host::instance().calls->clear();
        d.cmdTaeed->click();
        std::vector<ProcedureCall> c = reviewCalls();
        if (c.size() != 1)
            throw std::runtime_error("expected one call of a review procedure");
        return c.front();
    }

    // A period without documents: both runs end quickly (an empty preview, the no-rows message).
    static void emptyPeriod(fRFilter& d)
    {
        d.txtFDate->setText(QStringLiteral("01/01/01"));
        d.txtTDate->setText(QStringLiteral("01/01/02"));
    }

    // Sets every entry, not just the first n, so an earlier wider choice is undone: after 3, a
    // call with 1 deselects the second and third.
    static void selectFirst(controls::ListBox* list, int n)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, i < n);
    }
};

// Values compared as the database layer sees them: the kind (value, Null, no value) and the text.
QString shape(const QVariant& v)
{
    // A missing value is asked for before a null so that it keeps its own mark. For real values
    // the type name is part of the text: the number 125 gives "double:125" and the text gives
    // "QString:125", which would otherwise look the same.
    if (com::isMissing(v))
        return QStringLiteral("<no value>");
    if (com::isNull(v))
        return QStringLiteral("<null>");
    return QString::fromLatin1(v.typeName()) + QLatin1Char(':') + com::toText(v);
}

QStringList shapes(const QVariantList& values)
{
    QStringList out;
    for (const QVariant& v : values)
        out << shape(v);
    return out;
}

} // namespace

TEST_F(RFilter, OpensByKeyWithItsControlsAndDefaults)
{
    fRFilter& d = open();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.parentWidget(), nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("مرور تفصيلي اسناد "));
    EXPECT_EQ(d.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(d.lblReportVersion->text(), QStringLiteral("نسخه گزارش :   ") + core::GetAppVersion());
    // The date is six digits starting with the two-digit year, so its first two plus "0101" make
    // the first day of the current Shamsi year: "040215" leads to "040101".
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    EXPECT_EQ(d.fromDateValue(), today.left(2) + QStringLiteral("0101"));
    EXPECT_EQ(d.toDateValue(), today);
    EXPECT_EQ(d.lstAnbar->ListCount(), column(core::WarehouseRightsSql(1)).size());
    // A currency value is stored multiplied by 10000, so the raw 11010 is 1.101, the warehouse the
    // fixture sets.
    EXPECT_EQ(d.lstAnbarType->ListCount(), column(core::WarehouseTypeRightsSql(1, com::Currency::fromRaw(11010))).size());
    EXPECT_EQ(d.lstTarakonesh1->ListCount(), column(QStringLiteral("select count(*) from aTarakonesh where Disabled = 0")).value(0).toInt());
    EXPECT_EQ(d.dbcAnbarED->entries().size(), column(QStringLiteral("select count(*) from aAnbar")).value(0).toInt())
        << "every warehouse, not only the user's";
    EXPECT_EQ(d.dbcAnbarED->boundColumn(), QStringLiteral("AnbarCode"));
    EXPECT_EQ(d.dbcTarafeSanad->boundColumn(), QStringLiteral("TarafeSanadCode"));
    EXPECT_EQ(d.dcmbFGKala->boundColumn(), QStringLiteral("GorooheKalaCode"));
    EXPECT_EQ(d.dcmbFKala->boundColumn(), QStringLiteral("KalaCode"));
    EXPECT_EQ(d.dcmbFKala->entries().size(), column(QStringLiteral("select count(*) from aKala")).value(0).toInt());
    // The third status button stands for no choice of status; when it is checked, no status value
    // is sent.
    EXPECT_TRUE(d.optVaziat[2]->isChecked());
    EXPECT_TRUE(d.optYes->isChecked());
    EXPECT_FALSE(d.chkTarafeSanad->isChecked() || d.ChkMojavez->isChecked() || d.chkSum->isChecked());
    EXPECT_TRUE(d.cmdTaeed->isEnabled() && d.cmdExcel->isEnabled());
    ASSERT_TRUE(d.viReport());
    d.adjustSize();
    screenshot(&d, QStringLiteral("review-rfilter-dialog.png"));
}

TEST_F(RFilter, DefaultsSendTheNoCorrectionsProcedureItsValues)
{
    fRFilter& d = open();
    const ProcedureCall c = pressOk(d);
    EXPECT_EQ(c.name, QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahi_3"));
    ASSERT_EQ(c.args.size(), 18);
    const QString today = core::ShamsiDateText(QDate::currentDate(), 0);
    // One blank, then the keys with " , " between them: 1.101 and 2.101 become " 1.101 , 2.101".
    auto keyList = [](const QStringList& keys) { return QLatin1Char(' ') + keys.join(QStringLiteral(" , ")); };
    // By index: 0 is the blank key list, 1 and 2 the dates, 7 the warehouses, 8 the warehouse
    // types and 17 the permit number. Untouched warehouse lists send every key the user has rights
    // to, while the untouched transaction list at 9 sends no value. Indexes 15 and 16 are Null
    // rather than missing, and the permit is empty text because this procedure takes it as text.
    const QStringList expected = {
        QStringLiteral("QString: "),
        QStringLiteral("QString:") + today.left(2) + QStringLiteral("0101"),
        QStringLiteral("QString:") + today,
        "<no value>", "<no value>", "<no value>", "<no value>",
        QStringLiteral("QString:") + keyList(column(core::WarehouseRightsSql(1))),
        QStringLiteral("QString:") + keyList(column(core::WarehouseTypeRightsSql(1, com::Currency::fromRaw(11010)))),
        "<no value>", "<no value>", "<no value>", "<no value>", "<no value>", "<no value>",
        "<null>", "<null>", "QString:"};
    EXPECT_EQ(shapes(c.args), expected);
    ASSERT_NE(engine::Report::sharedIfLoaded<actrep2>(), nullptr);
    EXPECT_FALSE(core::shared().blnGroupByTarafeSanad);
}

// One dialog goes through 2 x 2 x 2 x 3 x 2 = 48 combinations. Since it keeps its state, each
// round sets every control it depends on again.
TEST_F(RFilter, PrintedAndExcelRunsSendTheSameValuesForEveryChoice)
{
    fRFilter& d = open();
    emptyPeriod(d);
    int checked = 0;
    for (bool noCorrections : {true, false})
        for (bool byParty : {false, true})
            for (const char* permit : {"", "125"})
                for (int status : {0, 1, 2})
                    for (bool transactions : {false, true}) {
                        (noCorrections ? d.optYes : d.optNo)->setChecked(true);
                        d.chkTarafeSanad->setChecked(byParty);
                        d.TxtmojavezNo->setText(QString::fromLatin1(permit));
                        d.optVaziat[status]->setChecked(true);
                        // The round before may have left two types selected; without this, a round
                        // without types would still send their keys.
                        d.lstTarakonesh1->clearSelection();
                        if (transactions) {
                            // Entries 0 and 3 are not neighbours, so the keys match only if each
                            // selected row is looked up by its own index.
                            for (int i = 0; i < d.lstTarakonesh1->ListCount(); ++i)
                                d.lstTarakonesh1->setSelected(i, i == 0 || i == 3);
                        }
                        const ProcedureCall printed = pressOk(d);
                        // The printed call is already copied, so clearing here leaves the Excel
                        // run's calls alone in the record.
                        Host::instance().calls->clear();
                        d.cmdExcel->click();
                        const std::vector<ProcedureCall> excel = reviewCalls();
                        const std::string what = std::string(noCorrections ? "no corrections" : "with corrections")
                                                 + (byParty ? ", by party" : "") + ", permit '" + permit + "', status "
                                                 + std::to_string(status) + (transactions ? ", two types" : "");
                        // Ends the test when the count is wrong, because the next lines read
                        // excel[0].
                        ASSERT_EQ(excel.size(), 1u) << what;
                        EXPECT_EQ(excel[0].name, printed.name) << what;
                        EXPECT_EQ(shapes(excel[0].args), shapes(printed.args)) << what;

                        const QString name = noCorrections ? (byParty ? kProcedures[3] : kProcedures[2])
                                                           : (byParty ? kProcedures[1] : kProcedures[0]);
                        EXPECT_EQ(printed.name, name) << what;
                        const QVariantList& v = printed.args;
                        // The buttons don't send their own index: the first sends 1, the second 4,
                        // and the third nothing.
                        EXPECT_EQ(shape(v[10]), status == 0 ? QStringLiteral("short:1") : status == 1 ? QStringLiteral("short:4")
                                                                                                  : QStringLiteral("<no value>"))
                            << what;
                        if (transactions) {
                            // transactionKeys() runs parallel to the rows of the list, so the
                            // selected rows 0 and 3 are expected as keys 0 and 3.
                            const QString keys = QStringLiteral(" %1 , %2").arg(d.transactionKeys()[0]).arg(d.transactionKeys()[3]);
                            EXPECT_EQ(shape(v[9]), QStringLiteral("QString:") + keys) << what;
                        } else {
                            EXPECT_EQ(shape(v[9]), QStringLiteral("<no value>")) << what;
                        }
                        // Only the variant without corrections and without party grouping takes
                        // text: a blank box sends "" and 125 sends "125". The other three send the
                        // number 125, or no value when the box is blank.
                        const bool text = name == kProcedures[2];
                        const QString expectedPermit = text ? QStringLiteral("QString:") + QString::fromLatin1(permit)
                                                       : *permit ? QStringLiteral("double:125") : QStringLiteral("<no value>");
                        EXPECT_EQ(shape(v[17]), expectedPermit) << what;
                        EXPECT_EQ(core::shared().blnGroupByTarafeSanad, byParty) << what;
                        ++checked;
                    }
    EXPECT_EQ(checked, 48);
    // One message per Excel run and none from the printed runs; a message from both would make 96.
    EXPECT_EQ(prompts().count(kNoReport), 48) << "every Excel run of an empty period says so";
    EXPECT_TRUE((*files).requests().isEmpty()) << "no file asked for without rows";
}

TEST_F(RFilter, NumberBoxesCombosAndDatesAsTyped)
{
    fRFilter& d = open();
    emptyPeriod(d);
    // "12x" reads 12, a blank box sends nothing, a fraction stays a fraction.
    d.txtFSanad->setText(QStringLiteral("12x"));
    d.txtTSanad->setText(QStringLiteral("  "));
    d.TxtmojavezNo->setText(QStringLiteral("۱۲۵"));
    // With corrections included, the permit travels as a number, so the result shows how the typed
    // text was read. The default procedure would get it as text.
    d.optNo->setChecked(true);
    QVariantList v = pressOk(d).args;
    EXPECT_EQ(shape(v[11]), QStringLiteral("double:12"));
    EXPECT_EQ(shape(v[12]), QStringLiteral("<no value>"));
    EXPECT_EQ(shape(v[17]), QStringLiteral("double:125")) << "Persian digits are the digits they show";

    // Text without a leading number: refused, no call, the focus on the box.
    const struct { QLineEdit* box; const char* name; } boxes[] = {{d.txtFSanad, "txtFSanad"}, {d.txtTSanad, "txtTSanad"},
                                                                    {d.TxtmojavezNo, "TxtmojavezNo"}};
    // All three boxes are emptied in each round, so a refusal can only come from the one filled
    // with "abc".
    for (const auto& b : boxes) {
        d.txtFSanad->clear();
        d.txtTSanad->clear();
        d.TxtmojavezNo->clear();
        b.box->setText(QStringLiteral("abc"));
        Host::instance().calls->clear();
        const int before = int((*box).shown().size());
        d.cmdTaeed->click();
        d.cmdExcel->click();
        EXPECT_TRUE(reviewCalls().empty()) << b.name;
        // Two new messages, one for OK and one for Excel: both buttons check the input themselves.
        ASSERT_EQ(int((*box).shown().size()), before + 2) << b.name;
        EXPECT_TRUE((*box).shown().back().request.prompt.contains(QStringLiteral("عدد"))) << b.name;
        // In a window that isn't active the application may report no focus widget, while the
        // dialog still remembers its own. Either one counts.
        EXPECT_EQ(QApplication::focusWidget() == b.box || d.focusWidget() == b.box, true) << b.name;
    }
    // Removes the last "abc"; otherwise that box could cause the refusal expected from the date.
    d.TxtmojavezNo->clear();

    // An impossible date: refused before anything is sent; an empty box passes "".
    d.txtFDate->setText(QStringLiteral("03/13/45"));
    Host::instance().calls->clear();
    d.cmdTaeed->click();
    EXPECT_TRUE(reviewCalls().empty());
    EXPECT_TRUE(prompts().back().contains(QStringLiteral("تاريخ")));
    d.txtFDate->clear();
    // pressOk() throws when no call is made, so getting past this line already shows that an empty
    // date box is accepted.
    v = pressOk(d).args;
    EXPECT_EQ(shape(v[1]), QStringLiteral("QString:"));

    // A party typed that names no entry is no filter; a chosen one goes by its code.
    d.dbcTarafeSanad->setEditText(QStringLiteral("طرفي كه نيست"));
    // The unknown name is no error: the run still makes its one call, just without a party.
    EXPECT_EQ(shape(pressOk(d).args[13]), QStringLiteral("<no value>"));
    d.dbcTarafeSanad->setBoundText(d.dbcTarafeSanad->entries().at(2).bound);
    EXPECT_EQ(shape(pressOk(d).args[13]), QStringLiteral("double:") + d.dbcTarafeSanad->entries().at(2).bound);
    // The text is a warehouse code, the combo's bound column, not a position in the list.
    d.dbcAnbarED->setBoundText(QStringLiteral("10"));
    EXPECT_EQ(shape(pressOk(d).args[14]), QStringLiteral("double:10"));
}

TEST_F(RFilter, GroupAndItemCombos)
{
    fRFilter& d = open();
    const QString group = d.dcmbFGKala->entries().at(4).bound;
    d.dcmbFGKala->setBoundText(group);
    // Emitted by hand because the test doesn't move the real focus; this is the signal the dialog
    // reacts to when the user leaves the box.
    Q_EMIT d.dcmbFGKala->lostFocus();
    EXPECT_EQ(d.dcmbTGKala->BoundText(), group) << "leaving the from-group fills the empty to-group";
    const int inGroup = column(QStringLiteral("select count(*) from aKala k join aGorooheKala g on g.GorooheKalaSN = k.GorooheKalaID "
                                              "where g.GorooheKalaCode = '%1'").arg(group)).value(0).toInt();
    // An empty group would make the size checks below hold for empty lists as well.
    ASSERT_GT(inGroup, 0);
    d.dcmbFKala_GotFocus();
    EXPECT_EQ(d.dcmbFKala->entries().size(), inGroup);
    d.dcmbTKala_GotFocus();
    EXPECT_EQ(d.dcmbTKala->entries().size(), inGroup);
    // With the same group at both ends, the item query is limited to that one group's code.
    EXPECT_TRUE(d.itemListSql(false).contains(QStringLiteral(" where GorooheKalacode =  ") + group));
    EXPECT_TRUE(d.itemListSql(true).contains(QStringLiteral("Convert(varchar,  aKala.KalaCode)")));

    // Two different groups: every item, in both lists (the to-list refills when it takes the
    // focus; before that it still holds the one group's items).
    d.dcmbTGKala->setBoundText(d.dcmbFGKala->entries().at(6).bound);
    const int items = column(QStringLiteral("select count(*) from aKala")).value(0).toInt();
    d.dcmbFKala_GotFocus();
    EXPECT_EQ(d.dcmbFKala->entries().size(), items);
    d.dcmbTKala_GotFocus();
    EXPECT_EQ(d.dcmbTKala->entries().size(), items);

    // From-item copied into an empty to-item; a to-item that names nothing falls back.
    const QString item = d.dcmbFKala->entries().at(3).bound;
    d.dcmbFKala->setBoundText(item);
    // The copy is expected only into an empty box, so the to-item is cleared before the from-item
    // loses the focus.
    d.dcmbTKala->setEditText(QString());
    Q_EMIT d.dcmbFKala->lostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), item);
    // Follows the order of real use: the box takes the focus, receives a text that matches no
    // item, and is then left.
    d.dcmbTKala_GotFocus();
    d.dcmbTKala->setEditText(QStringLiteral("كالايي كه نيست"));
    d.dcmbTKala_LostFocus();
    EXPECT_EQ(d.dcmbTKala->BoundText(), item);
    d.dcmbFKala->setEditText(QString());
    d.dcmbTKala->setEditText(QStringLiteral("كالايي كه نيست"));
    d.dcmbTKala_LostFocus();
    EXPECT_EQ(d.dcmbTKala->Text(), QString()) << "no from-item: the to-item empties";

    // Entering a number box selects its text.
    d.activateWindow();
    // Focus events reach a widget only while its window is active. Without this, setFocus() may
    // merely be remembered and no text would be selected.
    QApplication::setActiveWindow(&d);
    d.txtFSanad->setText(QStringLiteral("1250"));
    d.txtFSanad->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(d.txtFSanad->selectedText(), QStringLiteral("1250"));
}

TEST_F(RFilter, PrintsGroupsTotalsAndCaptionsAndReusesTheInstance)
{
    fRFilter& d = open();
    wholePeriod(d.txtFDate, d.txtTDate);
    selectFirst(d.lstAnbar, 3);
    d.chkSum->setChecked(true);
    const ProcedureCall c = pressOk(d);
    actrep2* layout = engine::Report::sharedIfLoaded<actrep2>();
    ASSERT_NE(layout, nullptr);
    ASSERT_NE(layout->previewWindow(), nullptr);
    EXPECT_TRUE(layout->previewWindow()->isVisible());
    EXPECT_EQ(layout->previewWindow()->windowTitle(), QStringLiteral("گزارش مرور اسناد انبار"));
    QStringList texts = pageTexts(*layout);
    // Asks the same procedure for its groups with the dates and warehouses just recorded. Naming
    // the anbarsns argument skips the parameters in between, which keep their defaults.
    const int warehouses = column(QStringLiteral("select count(distinct \"AnbarSN\") from dbo.%1(' ', '%2', '%3', anbarsns => '%4')")
                                      .arg(c.name, c.args[1].toString(), c.args[2].toString(), c.args[7].toString()))
                               .value(0)
                               .toInt();
    EXPECT_EQ(warehouses, 3);
    // Counts texts equal to the whole word, so the grand total's longer caption "مجموع كل وارده"
    // isn't included: three warehouses give three group totals.
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), warehouses);
    EXPECT_TRUE(texts.contains(QStringLiteral("مجموع كل وارده")));
    EXPECT_TRUE(texts.contains(QStringLiteral("از تاريخ  :   ") + d.fromDateText()));
    EXPECT_TRUE(texts.contains(QStringLiteral("لغايت  :  ") + d.toDateText()));
    saveScreenshot(layout->pages(), 0, QStringLiteral("review-actrep2-by-warehouse.png"));

    // A second OK with the preview open: the same instance, the new rows, one date each.
    selectFirst(d.lstAnbar, 1);
    d.txtFDate->setText(QStringLiteral("02/01/01"));
    d.chkSum->setChecked(false);
    pressOk(d);
    // The open layout must be filled again rather than replaced, so the pointer from the first run
    // has to stay the same.
    EXPECT_EQ(engine::Report::sharedIfLoaded<actrep2>(), layout);
    texts = pageTexts(*layout);
    EXPECT_EQ(countOf(texts, QStringLiteral("مجموع")), 1);
    EXPECT_FALSE(texts.contains(QStringLiteral("مجموع كل وارده")));
    // The layout is reused, so its caption still held the earlier date; comparing the full text
    // shows that the new date replaces it instead of being added.
    EXPECT_EQ(layout->ctl(u"lblFDate").caption, QStringLiteral("از تاريخ  :   02/01/01"));
    EXPECT_EQ(layout->ctl(u"lblTDate").caption, QStringLiteral("لغايت  :  ") + d.toDateText());
}

TEST_F(RFilter, PartyGroupingFollowsTheBoxWithThePreviewOpen)
{
    fRFilter& d = open();
    wholePeriod(d.txtFDate, d.txtTDate);
    selectFirst(d.lstAnbar, 2);
    // The first run groups by warehouse, so the second has to regroup a layout that is already
    // open.
    pressOk(d);
    actrep2* layout = engine::Report::sharedIfLoaded<actrep2>();
    ASSERT_NE(layout, nullptr);
    d.chkTarafeSanad->setChecked(true);
    const ProcedureCall c = pressOk(d);
    EXPECT_EQ(c.name, QStringLiteral("_spr_MorooreTafsiliAsnadNoEslahiOrder_13"));
    EXPECT_EQ(engine::Report::sharedIfLoaded<actrep2>(), layout);
    // count(distinct) ignores nulls, but rows without a party are printed as a group too. coalesce
    // counts them, together with empty names, as one.
    const int parties = column(QStringLiteral("select count(distinct coalesce(\"طرف سند\", '')) from dbo.%1(' ', '%2', '%3', anbarsns => '%4')")
                                   .arg(c.name, c.args[1].toString(), c.args[2].toString(), c.args[7].toString()))
                            .value(0)
                            .toInt();
    EXPECT_GT(parties, 2);
    // A party whose rows were spread over the result would start a new group each time and print
    // more totals than there are parties.
    EXPECT_EQ(countOf(pageTexts(*layout), QStringLiteral("مجموع")), parties) << "one group per party, not fragments";
    // The section keeps its name in both groupings; only the column it groups on changes.
    EXPECT_EQ(layout->sectionNamed(u"GroupAnbarH").groupColumn, QStringLiteral("طرف سند"));

    // The permit layout by party.
    d.ChkMojavez->click();
    EXPECT_EQ((*settings).get(QStringLiteral("Zentrove"), QStringLiteral("Setting"), QStringLiteral("SelectMojavez"), QStringLiteral("<none>")),
              QStringLiteral("1"));
    d.TxtmojavezNo->clear();
    // The party box is still checked from above, so this run prints the permit layout by party.
    pressOk(d);
    actrep2_Mojavez* permits = engine::Report::sharedIfLoaded<actrep2_Mojavez>();
    ASSERT_NE(permits, nullptr);
    EXPECT_TRUE(pageTexts(*permits).contains(QStringLiteral("شماره مجوز ")));
    saveScreenshot(permits->pages(), 0, QStringLiteral("review-actrep2-mojavez-by-party.png"));
    d.ChkMojavez->click();
    EXPECT_EQ((*settings).get(QStringLiteral("Zentrove"), QStringLiteral("Setting"), QStringLiteral("SelectMojavez"), QStringLiteral("<none>")),
              QStringLiteral("0"));
    // Leaves "1" in the store, so that the cleared box after reopening can't be explained by a
    // stored "0".
    d.ChkMojavez->click();
    // Reopened, the box starts cleared whatever the store holds.
    d.unload();
    // Completes the old dialog's deletion, so that open() below starts with a new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(open().ChkMojavez->isChecked());
}

TEST_F(RFilter, ExcelSavesThePreviewsRows)
{
    fRFilter& d = open();
    wholePeriod(d.txtFDate, d.txtTDate);
    selectFirst(d.lstAnbar, 1);
    const ProcedureCall c = pressOk(d);
    // The preview's own row count is the measure for the saved file, so the two runs are compared
    // with each other.
    const int rows = engine::Report::sharedIfLoaded<actrep2>()->dataControl().recordCount();
    ASSERT_GT(rows, 0);

    // Cancelled: nothing written, no message.
    const int shownBefore = int((*box).shown().size());
    // No answer has been given to the scripted file dialog yet, so this run counts as cancelled,
    // though the request itself is recorded.
    d.cmdExcel->click();
    EXPECT_EQ(int((*box).shown().size()), shownBefore);
    ASSERT_EQ((*files).requests().size(), 1);
    EXPECT_EQ((*files).requests()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls|"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("review.xls"));
    (*files).answer(path);
    d.cmdExcel->click();
    EXPECT_EQ(prompts().back(), QStringLiteral("عمليات انجام شد"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Accepts both kinds of line ending and drops the empty piece after the last one. Each
    // remaining line is then one row, so 20 rows are expected as 21 lines with the header.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), rows + 1) << "the header and the preview's rows";
    EXPECT_TRUE(lines[0].contains(QStringLiteral("شرح كالا")));
    // The Excel run calls the procedure again instead of reading the preview, so the last recorded
    // call must carry the same name.
    EXPECT_EQ(Host::instance().calls->back().name, c.name);
}

TEST_F(RFilter, NothingToReportOnSendsNothing)
{
    // User 4 has no warehouse; user 2 has no type of warehouse 4.101.
    for (auto [user, warehouse] : {std::pair{4, "1.101"}, std::pair{2, "4.101"}}) {
        setUser(user);
        Host::instance().setWarehouse(QString::fromLatin1(warehouse));
        // Messages add up over both rounds, so each round compares with the count it started from:
        // one more for OK and one for Excel.
        const qsizetype before = prompts().count(kNoReport);
        fRFilter& d = open();
        EXPECT_TRUE(d.cmdTaeed->isEnabled()) << "no no-access check here";
        Host::instance().calls->clear();
        d.cmdTaeed->click();
        d.cmdExcel->click();
        EXPECT_TRUE(reviewCalls().empty()) << user;
        EXPECT_EQ(prompts().count(kNoReport), before + 2) << user;
        EXPECT_EQ(engine::Report::sharedIfLoaded<actrep2>(), nullptr);
        // Closes the dialog within the loop, so that the next round opens one with the rights of
        // the other user and warehouse.
        closeEverything();
    }
}

TEST_F(RFilter, AFailingCallIsShownAndTheDialogStays)
{
    fRFilter& d = open();
    d.txtFSanad->setText(QStringLiteral("7"));
    // The hook runs before a call is carried out, so throwing here acts like a server error
    // without breaking the connection. It is set after open(), which leaves the dialog's own
    // loading alone.
    Host::instance().reportConnection().beforeCall = [](const ProcedureCall&) {
        throw db::DbError(db::DbError::Kind::Statement, db::Engine::PostgreSQL, QStringLiteral("server gone"), QString());
    };
    d.cmdTaeed->click();
    d.cmdExcel->click();
    // One message from each button. The test stops here if the count is wrong, since the first
    // message is read next.
    ASSERT_EQ(prompts().size(), 2);
    EXPECT_TRUE(prompts()[0].contains(core::dialog_text::Failed));
    EXPECT_TRUE(prompts()[0].contains(QStringLiteral("server gone")));
    EXPECT_EQ(engine::Report::sharedIfLoaded<actrep2>(), nullptr) << "no preview";
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.txtFSanad->text(), QStringLiteral("7"));
    // Passes when the dialog has no cursor of its own or has one that isn't the wait cursor; both
    // mean that the failure didn't leave it looking busy.
    EXPECT_FALSE(d.testAttribute(Qt::WA_SetCursor) && d.cursor().shape() == Qt::WaitCursor) << "the pointer is back";
}

TEST_F(RFilter, ClosingTheDialogLeavesItsPreviewOpen)
{
    fRFilter& d = open();
    wholePeriod(d.txtFDate, d.txtTDate);
    selectFirst(d.lstAnbar, 1);
    pressOk(d);
    actrep2* layout = engine::Report::sharedIfLoaded<actrep2>();
    ASSERT_NE(layout, nullptr);
    d.cmdClose->click();
    // The dialog is only gone once its deferred deletion has run; checking earlier could still
    // find it and would prove nothing about the preview outliving it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(core::SharedDialog<fRFilter>::loaded(), nullptr);
    ASSERT_EQ(engine::Report::sharedIfLoaded<actrep2>(), layout);
    ASSERT_NE(layout->previewWindow(), nullptr) << "the preview outlives its dialog";
    EXPECT_TRUE(layout->previewWindow()->isVisible());
    // An open window isn't enough: its pages must also remain after the dialog that produced them
    // is gone.
    EXPECT_GT(layout->previewWindow()->pageCount(), 0);
}

// The item-list dialogs and the reorder-parameter dialog through GetReport on the sample
// database: the query text of ffRListKala (the condition cases, one row per warehouse and
// item), the arguments of spr_ListKala_New and spr_ParameterSefaresh, the combos' copying and
// rebinding, the prints, the Excel flow and the refusals.

#include "core/dialog_services.h"
#include "core/report_dialog.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "platform/grid/flex_grid.h"
#include "stocktaking/item_list_dialogs.h"
#include "stocktaking/item_list_layouts.h"
#include "stocktaking/sefaresh_dialog.h"
#include "tests/stocktaking/support.h"

#include <QApplication>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test::st;
using zt::test::ProcedureCall;
using stocktaking::ARpt_ListKalaParam;
using stocktaking::arListKala;
using stocktaking::arListKala_new;
using stocktaking::ffRListKala;
using stocktaking::FrmListKala;
using stocktaking::FrmSefaParam;

namespace {

// Delivers the focus-out directly to the widget, so the dialog's lost-focus handling has finished
// when this returns and the result can be checked on the next line. sendEvent does not take
// ownership, which is why the event may live on the stack; postEvent would need a heap object.
void leave(QWidget* w)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w, &out);
}

// Counterpart of leave(). The item combos of FrmListKala are refilled on focus-in, so their
// entries() are read after this call, not straight after a group has changed.
void enter(QWidget* w)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w, &in);
}

// Dialogs and layouts outlive the call that opens them, and loaded<>() finds them again by type.
// The fixture therefore unloads each type the tests open, so selections, typed texts and previews
// of one test do not reach the next.
class ItemDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        host().setWarehouse(QStringLiteral("1.101"));
        clearCalls();
    }
    void TearDown() override
    {
        unloadDialog<ffRListKala>();
        unloadDialog<FrmListKala>();
        unloadDialog<FrmSefaParam>();
        unloadIfLoaded<arListKala>();
        unloadIfLoaded<arListKala_new>();
        unloadIfLoaded<ARpt_ListKalaParam>();
        // No event loop runs between tests, so objects released with deleteLater would linger into
        // the next one; this destroys them now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Sets every row on or off, so the wanted keys replace the earlier selection and an empty list
    // clears it. keys must run parallel to the rows, keys[i] belonging to row i. A wanted key that
    // is not in the list is passed over silently.
    static void selectKeys(controls::ListBox* list, const QList<com::Currency>& keys, const QStringList& wanted)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, wanted.contains(keys[i].toString()));
    }
    // Stands in for the message box for the length of each test and records what would have been
    // shown; its prompts also serve as the failure text when a print does not come about.
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

// ---- ffRListKala -------------------------------------------------------------------------

TEST_F(ItemDialogs, ListKalaConditionText)
{
    ffRListKala& d = openDialog<ffRListKala>(QStringLiteral("ListKala"));
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    dialogScreenshot(d, QStringLiteral("ffRListKala"));
    // With nothing filled in there is no WHERE at all, not an empty one. The cases below each undo
    // their own input before the next, so every expected text shows one condition alone.
    EXPECT_EQ(d.conditionText(), QString());
    EXPECT_TRUE(d.queryText().endsWith(QStringLiteral(" ORDER BY CONVERT(bigINT,dbo.aKala.KalaCode)")));
    // The second option changes the order from the numeric item code to KalaDsc. The comparison
    // includes the blanks around the ORDER BY, so a change of spacing in the query breaks it.
    d.optVaziat[1]->click();
    EXPECT_TRUE(d.queryText().endsWith(QStringLiteral("sef2.KalaID AND dbo.aSefareshParam.AnbarID = sef2.AnbarID "
                                                      "ON dbo.aKala.KalaSN = dbo.aSefareshParam.KalaID  ORDER BY KalaDsc  ")));

    d.dcmbTKala->setText(QStringLiteral("500")); // a typed code: the bound value is the text
    EXPECT_EQ(d.conditionText(), QStringLiteral(" WHERE ( (Convert(bigint, KalaCode) <= 500) ) "));
    d.dcmbTKala->setText(QString());

    // Two keys become one IN list, joined with a comma between blanks.
    selectKeys(d.lstKalaType, d.itemTypeKeys(), {QStringLiteral("1.101"), QStringLiteral("2.101")});
    EXPECT_EQ(d.conditionText(), QStringLiteral(" WHERE ( ( NoeKalaSN IN  (  1.101 , 2.101 ) )  ) "));
    selectKeys(d.lstKalaType, d.itemTypeKeys(), {});

    d.dcmbFGKala->setText(QStringLiteral("abc")); // no leading number: refused naming the box
    EXPECT_THROW(d.conditionText(), core::InputRefused);
}

// Prints twice from one open dialog, first without conditions and then for one item type,
// comparing the row counts with counts taken straight from the tables.
TEST_F(ItemDialogs, ListKalaPrintsEachWarehousesLatestParametersOnce)
{
    ffRListKala& d = openDialog<ffRListKala>(QStringLiteral("ListKala"));
    // Leaving the from-item with a value fills the empty to-item.
    const QString code = scalar(QStringLiteral(
        "select min(k.KalaCode) from aKala k join aSefareshParam p on p.KalaID = k.KalaSN")).toString();
    d.dcmbFKala->setBoundText(code);
    // Setting the bound text from code does not stand for the user leaving the box; the copy into
    // the to-item is expected on the focus-out.
    leave(d.dcmbFKala);
    EXPECT_EQ(d.dcmbTKala->BoundText(), code);
    // Both ends must be emptied again, otherwise the print below would be limited to the one item
    // just chosen.
    d.dcmbFKala->setText(QString());
    d.dcmbTKala->setText(QString());

    d.cmdTaeed->click();
    arListKala& layout = loaded<arListKala>();
    ASSERT_NE(layout.previewWindow(), nullptr) << prompts(*box).toStdString();
    // The subquery finds the newest date for the row's own warehouse and item, so an item kept in
    // two warehouses counts twice, once for each, while its older parameter rows drop out.
    const int latest = scalar(QStringLiteral(
        "select count(*) from aSefareshParam p where p.SefareshDate = (select max(q.SefareshDate) from aSefareshParam q "
        "where q.AnbarID = p.AnbarID and q.KalaID = p.KalaID)")).toInt();
    ASSERT_GT(latest, 0);
    EXPECT_EQ(layout.dataControl().recordCount(), latest);
    const engine::Document& doc = layout.pages();
    screenshot(doc, QStringLiteral("arListKala"));
    // One contents entry per row, plus the heading that the next check finds in front.
    EXPECT_EQ(int(doc.contents.size()), latest + 1);
    EXPECT_EQ(doc.contents.front().text, QStringLiteral("كد كالا :"));
    EXPECT_TRUE(allTexts(doc).contains(QStringLiteral("ذخيره اطمينان")));

    // A second print on the same instance with one item type: its own rows.
    selectKeys(d.lstKalaType, d.itemTypeKeys(), {QStringLiteral("1.101")});
    d.cmdTaeed->click();
    arListKala& again = loaded<arListKala>();
    // The layout is reused, so the row count below also shows that the rows of the first print are
    // gone.
    EXPECT_EQ(&again, &layout);
    const int ofType = scalar(QStringLiteral(
        "select count(*) from aSefareshParam p join aKala k on k.KalaSN = p.KalaID where k.NoeKalaID = 1.101 and "
        "p.SefareshDate = (select max(q.SefareshDate) from aSefareshParam q where q.AnbarID = p.AnbarID and q.KalaID = p.KalaID)")).toInt();
    EXPECT_EQ(again.dataControl().recordCount(), ofType);
    // Keeps the case meaningful: if the type covered all rows, a print that ignored the selection
    // would pass as well.
    EXPECT_LT(ofType, latest);
}

// ---- FrmListKala -------------------------------------------------------------------------

TEST_F(ItemDialogs, ListKalaNewArgumentsNullDoubleAndKeyList)
{
    FrmListKala& d = openDialog<FrmListKala>(QStringLiteral("ListKala_Grp"));
    dialogScreenshot(d, QStringLiteral("FrmListKala"));
    QVariantList v = d.procedureValues();
    // Must stop the test on failure, because the positions 0 to 4 are indexed below.
    ASSERT_EQ(v.size(), 5);
    for (const QVariant& x : v)
        EXPECT_TRUE(com::isNull(x));
    // Fills three of the five positions: the from-item goes to 0, the to-group to 3 and the
    // selected type keys to 4. Positions 1 and 2 must stay null, which shows that an empty box is
    // passed as null and not as zero.
    selectKeys(d.lstKalaType, d.itemTypeKeys(), {QStringLiteral("2.101")});
    d.dcmbFKala->setBoundText(QStringLiteral("10012"));
    d.dcmbTGKala->setText(QStringLiteral("x7")); // no leading number: refused naming the box
    EXPECT_THROW(d.procedureValues(), core::InputRefused);
    d.dcmbTGKala->setText(QStringLiteral("7x")); // the leading number
    v = d.procedureValues();
    EXPECT_EQ(v[0].typeId(), QMetaType::Double);
    EXPECT_EQ(v[0].toDouble(), 10012.0);
    EXPECT_TRUE(com::isNull(v[1]));
    EXPECT_TRUE(com::isNull(v[2]));
    EXPECT_EQ(v[3].toDouble(), 7.0);
    EXPECT_EQ(v[4].toString(), QStringLiteral(" 2.101"));
    // The upper group limit of 7 has to go before printing, since the expected count below filters
    // by item type and from-item only.
    d.dcmbTGKala->setText(QString());

    clearCalls();
    d.cmdTaeed->click();
    const auto sent = callsOf(QStringLiteral("spr_ListKala_New"));
    ASSERT_EQ(sent.size(), 1u) << prompts(*box).toStdString();
    arListKala_new& layout = loaded<arListKala_new>();
    screenshot(layout.pages(), QStringLiteral("arListKala_new"));
    // The code is compared as a number and the lower end is inclusive, so item 10012 itself is
    // counted.
    const int expected = scalar(QStringLiteral(
        "select count(*) from aKala where NoeKalaID = 2.101 and convert(bigint, KalaCode) >= 10012")).toInt();
    EXPECT_EQ(layout.dataControl().recordCount(), expected);
}

// Follows the item combos through both states: one group at both ends narrows them to its items,
// two different groups open them to the whole item table.
TEST_F(ItemDialogs, ListKalaNewItemCombosFollowOneGroup)
{
    FrmListKala& d = openDialog<FrmListKala>(QStringLiteral("ListKala_Grp"));
    const QString group = scalar(QStringLiteral("select min(GorooheKalaCode) from aGorooheKala")).toString();
    d.dcmbFGKala->setBoundText(group);
    leave(d.dcmbFGKala); // copies into the empty to-group
    EXPECT_EQ(d.dcmbTGKala->BoundText(), group);
    // The group code enters the row source as a number, so leading zeros vanish: a code 007 would
    // appear as 7.
    EXPECT_TRUE(d.itemRowSource().contains(QStringLiteral(" where GorooheKalacode =  ") + QString::number(group.toInt())));
    enter(d.dcmbFKala);
    const int inGroup = scalar(QStringLiteral(
        "select count(*) from aKala k join aGorooheKala g on g.GorooheKalaSN = k.GorooheKalaID where g.GorooheKalaCode = '%1'").arg(group)).toInt();
    EXPECT_EQ(d.dcmbFKala->entries().size(), inGroup);
    enter(d.dcmbTKala);
    EXPECT_EQ(d.dcmbTKala->entries().size(), inGroup);
    // Two different groups: every item again.
    const QString other = scalar(QStringLiteral("select max(GorooheKalaCode) from aGorooheKala")).toString();
    // Only the to-group changes, which is enough to end the one-group state; the from-item combo
    // picks that up when it is next entered.
    d.dcmbTGKala->setBoundText(other);
    enter(d.dcmbFKala);
    EXPECT_EQ(d.dcmbFKala->entries().size(), scalar(QStringLiteral("select count(*) from aKala")).toInt());
}

// ---- FrmSefaParam ------------------------------------------------------------------------

TEST_F(ItemDialogs, SefareshPercentageReadsAsThePartSays)
{
    struct Case { const char* text; std::optional<qint16> value; };
    // Halves go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. Empty or non-numeric
    // text counts as 0, while a number outside -32768 to 32767 gives no value, which the dialog
    // turns into a refusal; 32767 is the last one accepted.
    const Case cases[] = {{"12.5", 12}, {"13.5", 14}, {"", 0}, {"abc", 0}, {"100", 100}, {"99999", std::nullopt},
                          {"-40000", std::nullopt}, {"32767", 32767}};
    for (const Case& c : cases)
        EXPECT_EQ(FrmSefaParam::percentage(QString::fromLatin1(c.text)), c.value) << c.text;
}

// Checks the argument list through choice() before anything is sent, then clicks print and expects
// a single procedure call.
TEST_F(ItemDialogs, SefareshElevenValuesByPositionAndType)
{
    FrmSefaParam& d = openDialog<FrmSefaParam>(QStringLiteral("spr_ParameterSefaresh"));
    dialogScreenshot(d, QStringLiteral("FrmSefaParam"));
    // Three warehouse types are already selected when the dialog opens. The test leaves them
    // alone, so they come back as value 2 below.
    QStringList preselected;
    for (int i = 0; i < d.lstAnbarType->ListCount(); ++i)
        if (d.lstAnbarType->Selected(i))
            preselected << d.warehouseTypeKeys()[i].toString();
    EXPECT_EQ(preselected, (QStringList{"1.101", "2.101", "5.101"}));
    selectKeys(d.lstAnbar, d.warehouseKeys(), {QStringLiteral("1.101"), QStringLiteral("3.101")});
    d.optBishtar->click();
    d.optParam[4]->click();
    d.txtDarsad->setText(QStringLiteral("12.5"));
    const FrmSefaParam::Choice c = d.choice();
    ASSERT_TRUE(c.refusal.isEmpty()) << c.refusal.toStdString();
    ASSERT_EQ(c.values.size(), 11);
    EXPECT_EQ(c.values[0].toString(), d.toDateValue());
    EXPECT_EQ(c.values[1].toString(), QStringLiteral(" 1.101 , 3.101"));
    EXPECT_EQ(c.values[2].toString(), QStringLiteral(" 1.101 , 2.101 , 5.101"));
    EXPECT_EQ(c.values[3].toString(), QStringLiteral(" 1 , 2 , 3 , 4 , 5")); // none selected: every type
    EXPECT_EQ(c.values[4].toString(), QStringLiteral("Bishtar"));
    for (int i = 5; i <= 9; ++i)
        EXPECT_EQ(c.values[i].typeId(), QMetaType::Short) << i;
    // Clicking optParam[4] sets the last of the four flags and leaves the other three at 0.
    EXPECT_EQ((QList<int>{c.values[5].toInt(), c.values[6].toInt(), c.values[7].toInt(), c.values[8].toInt()}),
              (QList<int>{0, 0, 0, 1}));
    EXPECT_EQ(c.values[9].toInt(), 12);
    EXPECT_EQ(c.values[10].typeId(), QMetaType::Int);
    EXPECT_EQ(c.values[10].toInt(), 0);

    // Printed: the rows the procedure returns.
    clearCalls();
    d.cmdTaeed->click();
    ASSERT_EQ(callsOf(QStringLiteral("spr_ParameterSefaresh")).size(), 1u) << prompts(*box).toStdString();
    ARpt_ListKalaParam& layout = loaded<ARpt_ListKalaParam>();
    screenshot(layout.pages(), QStringLiteral("ARpt_ListKalaParam"));
    EXPECT_GT(layout.dataControl().recordCount(), 0);
    EXPECT_TRUE(allTexts(layout.pages()).contains(QStringLiteral("نقطه سفارش")));
}

// Each missing choice adds its own line to a single message, and both buttons stop there. The
// second half supplies the missing choices and then breaks one limit at a time.
TEST_F(ItemDialogs, SefareshRefusalsNameEachMissingChoiceAndCallNothing)
{
    FrmSefaParam& d = openDialog<FrmSefaParam>(QStringLiteral("spr_ParameterSefaresh"));
    // The types come preselected, so they must be cleared to provoke their line; the warehouses
    // start without a selection.
    selectKeys(d.lstAnbarType, d.warehouseTypeKeys(), {});
    d.txtTDate->clear();
    d.toDateBox()->put(QStringLiteral("Value"), QString());
    d.cmdTaeed->click();
    d.cmdExcel->click();
    EXPECT_TRUE(callsOf(QStringLiteral("spr_ParameterSefaresh")).empty());
    const QString all = QStringLiteral("انبار مشخص نشده است\r\nنوع انبار مشخص نشده است\r\nتا تاريخ مشخص نشده است\r\n");
    ASSERT_EQ(box->shown().size(), 2);
    EXPECT_EQ(box->shown()[0].request.prompt, all);
    EXPECT_EQ(box->shown()[0].request.flags, 0x80010);
    // The refusal comes before the layout is loaded; sharedIfLoaded looks without creating one.
    EXPECT_EQ(engine::Report::sharedIfLoaded<ARpt_ListKalaParam>(), nullptr);

    // A percentage beyond 16 bits, and more than 201 item types: a message each, no call.
    box->clear();
    d.toDateBox()->put(QStringLiteral("Value"), QStringLiteral("031229"));
    selectKeys(d.lstAnbar, d.warehouseKeys(), {QStringLiteral("1.101")});
    selectKeys(d.lstAnbarType, d.warehouseTypeKeys(), {QStringLiteral("1.101")});
    d.txtDarsad->setText(QStringLiteral("99999"));
    d.cmdTaeed->click();
    EXPECT_EQ(prompts(*box), stocktaking::sefaresh_text::BadPercentage);
    d.txtDarsad->setText(QStringLiteral("50"));
    // With no item type selected the dialog passes every type in the list, so lengthening the list
    // is enough. The loop ends at kMaxItemTypes + 1 rows, the first count beyond the limit.
    while (d.lstNoeKala->ListCount() <= FrmSefaParam::kMaxItemTypes)
        d.lstNoeKala->AddItem(QStringLiteral("99 - نوع ديگر"));
    box->clear();
    d.cmdTaeed->click();
    EXPECT_EQ(prompts(*box), stocktaking::sefaresh_text::TooManyTypes);
    // Calls were last cleared in SetUp, so this covers all four clicks of the test.
    EXPECT_TRUE(callsOf(QStringLiteral("spr_ParameterSefaresh")).empty());
}

TEST_F(ItemDialogs, SefareshExcelSavesRowsAndNothingAfterAnEmptyResult)
{
    QTemporaryDir dir;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    FrmSefaParam& d = openDialog<FrmSefaParam>(QStringLiteral("spr_ParameterSefaresh"));
    selectKeys(d.lstAnbar, d.warehouseKeys(), {QStringLiteral("1.101"), QStringLiteral("3.101")});
    d.optKamtar->click();
    d.optParam[3]->click(); // maximum stock at 100%: every item lies below
    d.txtDarsad->setText(QStringLiteral("100"));
    const QString first = dir.filePath(QStringLiteral("first.xls"));
    // The answer must be queued before the click, because the file dialog is asked while the click
    // is being handled.
    files->answer(first);
    d.cmdExcel->click();
    ASSERT_EQ(files->requests().size(), 1) << prompts(*box).toStdString();
    EXPECT_EQ(files->requests()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls"));
    EXPECT_EQ(prompts(*box), QStringLiteral("عمليات انجام شد"));
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first line holds the headings, so more than one line means at least one item was saved.
    EXPECT_GT(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("حداكثر موجودي")));

    // A warehouse without ordering parameters: no item. The grid is emptied, nothing is saved,
    // nothing is said.
    ASSERT_EQ(scalar(QStringLiteral("select count(*) from aSefareshParam where AnbarID = 2.101")).toInt(), 0);
    box->clear();
    selectKeys(d.lstAnbar, d.warehouseKeys(), {QStringLiteral("2.101")});
    d.optBishtar->click();
    // An answer is queued although no question is expected: if the dialog did ask, the request
    // count would rise to 2 and second.xls would appear, and the checks below would show it.
    files->answer(dir.filePath(QStringLiteral("second.xls")));
    d.cmdExcel->click();
    EXPECT_EQ(files->requests().size(), 1);
    EXPECT_TRUE(box->shown().isEmpty()) << prompts(*box).toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("second.xls"))));
    EXPECT_LT(d.viReport()->FlexGrid()->Rows(), 2);

    // The print of an empty result: a preview without rows, no message.
    d.cmdTaeed->click();
    EXPECT_EQ(loaded<ARpt_ListKalaParam>().dataControl().recordCount(), 0);
    EXPECT_TRUE(box->shown().isEmpty());
}

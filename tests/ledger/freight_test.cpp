// FrmHazineHaml and ARpt_HazineHaml: the dialog opened late-bound through GetReport, the six
// arguments of sp_ViewHazineHaml by dialog state (every warehouse, the empty type list, items
// as numbers or no value), the printed totals against the freight rows, the groups on names,
// the refusals, and the procedure's columns.

#include "core/report_dialog.h"
#include "ledger/freight_dialog.h"
#include "ledger/freight_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/runtime/vb_runtime.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"
#include "tests/support/fit_check.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::ARpt_HazineHaml;
using ledger::FrmHazineHaml;

namespace {

// Fixture for the tests that go through the dialog. It fixes the user and the warehouse before
// each test and afterwards unloads the shared dialog and layout, so no test sees the state of
// another.
class Freight : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetLedgerUser(1);
        Host::instance().setWarehouse(QStringLiteral("1.101"));
    }
    void TearDown() override
    {
        UnloadShared<FrmHazineHaml, ARpt_HazineHaml>();
        // One test switches to a user without warehouses. The setting outlives the fixture, so it
        // is put back here as well.
        SetLedgerUser(1);
    }
    static void setUser(qint32 user) { SetLedgerUser(user); }
    static FrmHazineHaml& open() { return OpenByKey<FrmHazineHaml>(QStringLiteral("HazineHaml")); }
    static void anchorYear(FrmHazineHaml& d) { SetAnchorYear(d.txtFDate, d.txtTDate); }
    // Clicks OK and returns one argument list for each call of the procedure. An empty result
    // means the dialog stopped before calling it.
    static std::vector<QVariantList> press(FrmHazineHaml& d) { return ClickAndRecord(d.cmdTaeed, QStringLiteral("sp_ViewHazineHaml")); }
    static void closeLayout()
    {
        // sharedIfLoaded returns null when no layout is open, whereas shared would create one just
        // to close it.
        if (auto* l = engine::Report::sharedIfLoaded<ARpt_HazineHaml>())
            l->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

// Turns an argument into comparable text and keeps "no value" apart from Null. Both would
// otherwise be hard to tell from an empty string, which is itself a valid argument here.
QString shown(const QVariant& v)
{
    if (com::isMissing(v))
        return QStringLiteral("<no value>");
    return com::isNull(v) ? QStringLiteral("<Null>") : com::toText(v);
}

} // namespace

// The cases run in order on one dialog, and each starts from the state the previous one left.
// Moving or removing a case changes what the later ones must expect.
TEST_F(Freight, ArgumentsByDialogState)
{
    FrmHazineHaml& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش هزينه حمل"));
    // Opening the report again must give the dialog that is already loaded, not a second one.
    EXPECT_EQ(&open(), &d);
    // QPixmap::save does not create folders, so the target folder is made first.
    QDir().mkpath(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots"));
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-FrmHazineHaml.png"));
    anchorYear(d);
    QStringList keys;
    for (const com::Currency& k : d.warehouseKeys())
        keys << k.toString();
    // Builds the key list in the form the procedure receives: keys 1.101 and 2.101 become " 1.101
    // , 2.101", with the leading space.
    const QString every = u' ' + keys.join(QStringLiteral(" , "));
    // Read after anchorYear has filled the date boxes, so these are the values the next click will
    // send.
    const QString from = d.fromDateValue(), to = d.toDateValue();
    const QString first = d.dcmbFKala->itemText(0).section(QStringLiteral(" - "), 0, 0);
    struct Case {
        const char* name;
        std::function<void()> set;
        // Expected arguments in call order: warehouses, types, from date, to date, from item, to
        // item, each as shown() writes it.
        QStringList want;
    };
    const std::vector<Case> cases = {
        {"nothing chosen: every warehouse, the empty type list, no item values", [] {},
         {every, QString(), from, to, "<no value>", "<no value>"}},
        {"one type chosen",
         [&] { d.lstAnbarType->setSelected(0, true); },
         {every, u' ' + d.warehouseTypeKeys()[0].toString(), from, to, "<no value>", "<no value>"}},
        {"from item chosen and copied to the empty to-item",
         [&] {
             // Undoes the selection of the case before, which makes the type list empty again.
             d.lstAnbarType->setSelected(0, false);
             d.dcmbFKala->setBoundText(first);
             Q_EMIT d.dcmbFKala->lostFocus();
         },
         {every, QString(), from, to, first, first}},
        {"a to-item text that names no item takes the from-item's value on leaving",
         [&] {
             // The text starts with a number but matches no entry. Leaving the box replaces it
             // with the from item, so neither the 12 nor the quote reaches the procedure.
             d.dcmbTKala->setText(QStringLiteral("12'; x"));
             Q_EMIT d.dcmbTKala->lostFocus();
         },
         {every, QString(), from, to, first, first}},
        {"a from-item text that names no item: no value",
         [&] { d.dcmbFKala->setText(QStringLiteral("no such item")); },
         {every, QString(), from, to, "<no value>", first}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        // Messages and the open layout are cleared between cases, so each click prints from a
        // fresh start.
        box->clear();
        const std::vector<QVariantList> calls = press(d);
        // These two size checks are fatal because the loop below indexes into the first call and
        // its six values.
        ASSERT_EQ(calls.size(), 1u);
        ASSERT_EQ(calls[0].size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(shown(calls[0][i]), c.want[i]) << "argument " << i + 1;
        closeLayout();
    }
}

TEST_F(Freight, PrintsTheFreightRowsWithTypeTotals)
{
    FrmHazineHaml& d = open();
    anchorYear(d);
    // The shared instance is created before the click so that the recorder and the footer handler
    // are attached to the layout the dialog will print. The check after the click confirms that it
    // was the same one.
    ARpt_HazineHaml& layout = engine::Report::shared<ARpt_HazineHaml>();
    PrintRecorder rec(layout, {"txtHazineHaml"}, {});
    std::vector<std::pair<QString, QString>> totals;
    // Totals are read as each type footer is about to print, since the same two fields are filled
    // again for the next group.
    layout.sectionNamed(u"GroupFooter2").onBeforePrint = [&] {
        totals.emplace_back(layout.ctl(u"Field2").text, layout.ctl(u"Field1").text);
    };
    const std::vector<QVariantList> calls = press(d);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(engine::Report::sharedIfLoaded<ARpt_HazineHaml>(), &layout);
    EXPECT_TRUE(box->shown().isEmpty());
    ASSERT_GT(layout.pages().pages.size(), 0u);
    // Gives three figures to compare: the number of freight rows, their total cost, and the number
    // of distinct warehouse and type pairs. The last one is the expected number of footers, which
    // holds while neighbouring pairs in the sample data have different names.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select count(*), sum(h.HHaml), count(distinct (s.AnbarID, s.NoeAnbarID)) from aHazineHaml h "
        "join aRadifeSanad r on r.RadifeSanadSN = h.RadifeSanadID join aSanad s on s.SanadSN = r.SanadID "
        "where s.Vaziyat in (1, 4) and s.MoaserDate between '%1' and '%2'").arg(d.fromDateValue(), d.toDateValue()));
    const int rows = int(com::Val(com::toText(rs.value(0))));
    // Without rows the comparisons below would pass on an empty report.
    ASSERT_GT(rows, 0);
    EXPECT_EQ(int(rec.detail().size()), rows);
    EXPECT_EQ(int(totals.size()), int(com::Val(com::toText(rs.value(2)))));
    double sum = 0;
    // Adding the printed type totals and comparing with the database sum shows that no group is
    // lost or counted twice.
    for (const auto& t : totals)
        sum += com::Val(t.second);
    EXPECT_EQ(sum, com::Val(com::toText(rs.value(1))));
    const QStringList texts = allTexts(layout.pages());
    EXPECT_TRUE(texts.contains(QStringLiteral("گزارش هزينه حمل كالاها")));
    saveScreenshot(layout.pages(), 0, QStringLiteral("ledger-ARpt_HazineHaml.png"));
    const QStringList problems = fitProblems(layout.pages(), layout, QStringLiteral("ARpt_HazineHaml"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
}

TEST_F(Freight, RefusalsEmptyResultsAndNoAccess)
{
    FrmHazineHaml& d = open();
    // The two dates lie in different years, 02 and 03. The dialog refuses them before calling the
    // procedure, so there is neither a call nor a layout.
    d.txtFDate->setText(QStringLiteral("02/06/01"));
    d.txtTDate->setText(QStringLiteral("03/02/01"));
    EXPECT_TRUE(press(d).empty());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "));
    EXPECT_EQ(engine::Report::sharedIfLoaded<ARpt_HazineHaml>(), nullptr);
    // No freight row in the range: the layout's message, no preview.
    box->clear();
    d.txtFDate->setText(QStringLiteral("03/12/28"));
    d.txtTDate->setText(QStringLiteral("03/12/28"));
    d.dcmbFKala->setBoundText(d.dcmbFKala->itemText(0).section(QStringLiteral(" - "), 0, 0));
    d.dcmbTKala->setBoundText(d.dcmbFKala->BoundText());
    // Unlike the refusal above, the procedure does run here. The empty result is found by the
    // layout, which shows its message and does not stay loaded.
    EXPECT_EQ(press(d).size(), 1u);
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(engine::Report::sharedIfLoaded<ARpt_HazineHaml>(), nullptr);
    // open() returns a dialog that is still loaded, so the old one must be gone before the user
    // changes. Otherwise the new user's rights would not be looked at.
    d.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A user without warehouses: the message, OK disabled.
    box->clear();
    setUser(4);
    FrmHazineHaml& none = open();
    // The message comes from opening the dialog; nothing has been clicked yet.
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral(" دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد."));
    EXPECT_FALSE(none.cmdTaeed->isEnabled());
}

TEST(FreightLayout, GroupsBreakOnNames)
{
    Host::instance();
    const QStringList columns = {"Dsc", "noeanbar", "KalaCode", "kalaname", "Shomareh", "MVaredeh", "HHaml"};
    // Only type name, quantity and cost vary. Warehouse and item stay the same, so a change of
    // type name is the only thing that can break a group.
    auto row = [](const char* type, double qty, double cost) {
        return QVariantList{QStringLiteral("انبار مركزي"), QString::fromUtf8(type), QStringLiteral("10012"),
                            QStringLiteral("مهره"), 5, qty, cost};
    };
    ARpt_HazineHaml layout;
    layout.load();
    std::vector<std::pair<QString, QString>> totals;
    layout.sectionNamed(u"GroupFooter2").onBeforePrint = [&] {
        totals.emplace_back(layout.ctl(u"Field2").text, layout.ctl(u"Field1").text);
    };
    // Two types of one name next to each other print as one group with one total.
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(
        columns, std::vector<QVariantList>{row("كالاي سالم", 2, 100), row("كالاي سالم", 3, 250), row("محصول", 1.5, 40)}));
    layout.run();
    ASSERT_EQ(totals.size(), 2u);
    // The first two rows share a type name and add up to 2 + 3 = 5 and 100 + 250 = 350. The third
    // has another name and stands alone.
    EXPECT_EQ(com::Val(totals[0].first), 5);
    EXPECT_EQ(com::Val(totals[0].second), 350);
    EXPECT_EQ(com::Val(totals[1].first), 1.5);
    layout.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FreightProcedure, ColumnsEmptyTypeListAndRefusedKeys)
{
    db::pg::PgConnection& s = Host::instance().reportSession();
    const QString all = QStringLiteral(" 1.101 , 2.101 , 3.101 , 4.101 , 5.101 , 6.101 , 7.101 , 8.101");
    // The dates are two-digit years as text, so 000101 to 991229 spans the whole range and leaves
    // the key lists as the only filter.
    db::Recordset rs = s.executeNative(QStringLiteral("select * from dbo.sp_ViewHazineHaml('%1', '', '000101', '991229')").arg(all));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    EXPECT_EQ(names, (QStringList{"Dsc", "noeanbar", "KalaCode", "kalaname", "Shomareh", "MVaredeh", "HHaml"}));
    int every = 0;
    for (; !rs.isEOF(); rs.MoveNext())
        ++every;
    EXPECT_GT(every, 0);
    db::Recordset typed = s.executeNative(QStringLiteral(
        "select count(*) from dbo.sp_ViewHazineHaml('%1', ' 1.101 , 2.101 , 3.101 , 4.101 , 5.101', '000101', '991229')").arg(all));
    EXPECT_EQ(int(com::Val(com::toText(typed.value(0)))), every) << "an empty type list means every type";
    // Key lists must hold keys only. A condition in the warehouse list and a closing bracket in
    // the type list are both refused with an error.
    EXPECT_ANY_THROW(s.executeNative(QStringLiteral("select * from dbo.sp_ViewHazineHaml('1.101 or 1=1', '', '000101', '991229')")));
    EXPECT_ANY_THROW(s.executeNative(QStringLiteral("select * from dbo.sp_ViewHazineHaml(' 1.101', '1); --', '000101', '991229')")));
    // An empty warehouse list is accepted but matches nothing, while an empty type list stands for
    // every type.
    EXPECT_TRUE(s.executeNative(QStringLiteral("select * from dbo.sp_ViewHazineHaml('', '', '000101', '991229')")).isEOF());
}

TEST_F(Freight, ASecondRunOnTheOpenPreviewGivesTheSamePages)
{
    FrmHazineHaml& d = open();
    anchorYear(d);
    ASSERT_EQ(press(d).size(), 1u);
    ARpt_HazineHaml* layout = engine::Report::sharedIfLoaded<ARpt_HazineHaml>();
    ASSERT_TRUE(layout);
    const size_t pages = layout->pages().pages.size();
    const QStringList first = allTexts(layout->pages());
    // The preview is still open at this click. The same layout must run again and replace its
    // pages; if it appended them, the page and text counts would grow.
    ASSERT_EQ(press(d).size(), 1u);
    EXPECT_EQ(engine::Report::sharedIfLoaded<ARpt_HazineHaml>(), layout);
    EXPECT_EQ(layout->pages().pages.size(), pages);
    EXPECT_EQ(allTexts(layout->pages()).size(), first.size());
}

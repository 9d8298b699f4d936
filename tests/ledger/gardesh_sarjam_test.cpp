// The turnover summary of the three fixed warehouses: arGardesh_SarJam's totals over a small
// in-test result, the procedure's columns on the sample database, and frmGardeshAghlamSar
// through GetReport (the printed totals against the three warehouses' rows).

#include "core/report_dialog.h"
#include "ledger/gardesh_sarjam_dialog.h"
#include "ledger/gardesh_sarjam_layout.h"
#include "platform/com/variant.h"
#include "platform/controls/message_box.h"
#include "platform/runtime/vb_runtime.h"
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
using ledger::arGardesh_SarJam;
using ledger::frmGardeshAghlamSar;

namespace {

// The procedure's columns, as the layout binds them.
const QStringList kColumns = {
    "KalaCode", "aKalaDsc",
    "Mojoodiaval_z1", "MojoodiavalRial_z1", "Mojoodiaval_z2", "MojoodiavalRial_z2", "Mojoodiaval_#2", "SumGheymateVaredeh1_#2",
    "Varedeh_z1", "VaredehRial_z1", "Varedeh_z2", "VaredehRial_z2", "Varedeh_#2", "SumGheymateVaredeh2_#2",
    "Sadereh_z1", "SaderehRial_z1", "Sadereh_z2", "SaderehRial_z2", "Sadereh_#2", "SaderehRial_#2",
    "Mojoodi_z1", "MojoodiRial_z1", "Mojoodi_z2", "MojoodiRial_z2", "Mojoodi_#2", "MojoodiRial_#1"};

// Keeps characters 2 to 7 of ZT_PGANCHOR, the date with a two-digit year that the procedure takes,
// so 14030615 would give 030615.
QString anchorDate() { return qEnvironmentVariable("ZT_PGANCHOR").mid(2, 6); }

// A row whose only values are the closing pairs of the three warehouses.
QVariantList closingRow(const QString& code, const QVariant& q1, const QVariant& q2, const QVariant& q3, const QVariant& r1,
                        const QVariant& r2, const QVariant& r3)
{
    QVariantList row = {code, QStringLiteral("پيچ")};
    // Fills the opening, received and issued columns, three blocks of six, with Null. With the two
    // item columns before them and the six closing values after, the row has the 26 values
    // kColumns names.
    for (int i = 0; i < 18; ++i)
        row << com::null();
    // The columns alternate quantity and rial for each warehouse, while the parameters come as
    // three quantities and then three rials.
    row << q1 << r1 << q2 << r2 << q3 << r3;
    return row;
}

} // namespace

// Checks that the closing of the three warehouses is added up in each row, with a Null, a zero and
// negative values among them.
TEST(GardeshSarjamLayout, TheThreeWarehousesClosingAddUp)
{
    Host::instance();
    arGardesh_SarJam layout;
    layout.load();
    // Attached before run() so that the field texts are caught while the rows print.
    PrintRecorder rec(layout, {"Field25", "Field26", "Field21"}, {});
    layout.dataControl().setDataSource(std::make_shared<engine::RowTable>(kColumns, std::vector<QVariantList>{
        closingRow("1", 4, 0, 2.5, 100, 0, 50),            // 6.5; the rial of MojoodiRial_#1 counts
        closingRow("2", com::null(), 3, com::null(), com::null(), 30, 7), // an empty warehouse adds 0
        closingRow("3", -1.25, 0.5, 0.125, -10, 5, 0.5),
    }));
    layout.run();
    const auto d = rec.detail();
    ASSERT_EQ(d.size(), 3u);
    // Quantity and rial sums: 4 + 0 + 2.5 = 6.5 and 100 + 0 + 50 = 150; then 3 and 30 + 7 = 37
    // with Nulls as 0; then -1.25 + 0.5 + 0.125 = -0.625 and -10 + 5 + 0.5 = -4.5.
    const char* const want[][2] = {{"6.5", "150"}, {"3", "37"}, {"-0.625", "-4.5"}};
    for (size_t i = 0; i < d.size(); ++i) {
        EXPECT_EQ(d[i].texts["Field25"], QString::fromLatin1(want[i][0])) << i;
        EXPECT_EQ(d[i].texts["Field26"], QString::fromLatin1(want[i][1])) << i;
    }
    EXPECT_EQ(layout.page().paperSize, 39);
    // Each bound field must name a column the procedure returns, spelled exactly, including
    // endings such as _z1 and _#2.
    for (const auto& [field, column] : arGardesh_SarJam::BoundFields())
        EXPECT_TRUE(kColumns.contains(layout.ctl(field).dataField)) << field.toStdString();
    layout.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(GardeshSarjamProcedure, ColumnsCharacterForCharacterAndModes)
{
    Host& h = Host::instance();
    db::Recordset rs = h.reportSession().executeNative(
        QStringLiteral("select * from dbo.spr_GardeshRiali_Sarjam('%1', 'SarJam')").arg(anchorDate()));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.field(i).name;
    // Compares names and order together, because the in-test rows above rely on the same list.
    EXPECT_EQ(names, kColumns);
    EXPECT_FALSE(rs.isEOF());
    // The doubled quote is SQL escaping, so the mode arrives as x'; drop and must be refused as an
    // unknown mode.
    EXPECT_THROW(h.reportSession().executeNative(
                     QStringLiteral("select * from dbo.spr_GardeshRiali_Sarjam('%1', 'x''; drop')").arg(anchorDate())),
                 std::exception);
}

namespace {

class GardeshSarjamDialog : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Dialog and layout are both shared instances and are unloaded separately. The deferred
        // deletes are then sent by hand, since no event loop runs between tests.
        if (auto* d = core::SharedDialog<frmGardeshAghlamSar>::loaded())
            d->unload();
        if (auto* l = engine::Report::sharedIfLoaded<arGardesh_SarJam>())
            l->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static frmGardeshAghlamSar& open() { return OpenByKey<frmGardeshAghlamSar>(QStringLiteral("GardeshAghlam_SarJam")); }
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(GardeshSarjamDialog, PrintsTheThreeWarehousesTurnover)
{
    frmGardeshAghlamSar& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گزارش گردش اقلام انبارها    سرجمع"));
    EXPECT_TRUE(d.lblReportVersion->text().startsWith(QStringLiteral("نسخه گزارش :   ")));
    EXPECT_EQ(d.fromDateValue().mid(2), QStringLiteral("0101"));
    const QString a = anchorDate();
    d.txtTDate->setText(a.left(2) + u'/' + a.mid(2, 2) + u'/' + a.mid(4, 2));
    // Only the to date and the fixed mode word go to the procedure. The from date is not an
    // argument.
    EXPECT_EQ(d.procedureValues(), (QVariantList{a, QStringLiteral("SarJam")}));
    // The from date changes the header only.
    d.txtFDate->setText(a.left(2) + QStringLiteral("/02/01"));
    EXPECT_EQ(d.procedureValues(), (QVariantList{a, QStringLiteral("SarJam")}));

    // Expected stock per item over the three warehouses. It counts from the first day of the year,
    // although the from date was just moved to the second month, because that date does not limit
    // the figures.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select k.KalaCode, sum(coalesce(r.MeghdareVaredeh,0)) - sum(coalesce(r.MeghdareSadereh,0)) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID join aKala k on k.KalaSN = r.KalaID "
        "where s.AnbarID in (1.101, 2.101, 3.101) and s.TarakoneshID <> 255 and s.Vaziyat in (1, 4) "
        "and s.MoaserDate between '%1' and '%2' group by k.KalaCode").arg(a.left(2) + QStringLiteral("0101"), a));
    QHash<QString, double> stock;
    for (; !rs.isEOF(); rs.MoveNext())
        stock.insert(com::toText(rs.value(0)), com::toDouble(rs.value(1)));
    // Guards against an empty sample, for which the line by line comparison would prove nothing.
    ASSERT_GT(stock.size(), 5);

    // Creates the shared layout before the click, so the recorder is attached to the instance the
    // dialog prints.
    arGardesh_SarJam& layout = engine::Report::shared<arGardesh_SarJam>();
    PrintRecorder rec(layout, {"anbartype", "Field25"}, {});
    d.cmdTaeed->click();
    ASSERT_TRUE(box->shown().isEmpty()) << box->shown()[0].request.prompt.toStdString();
    ASSERT_EQ(engine::Report::sharedIfLoaded<arGardesh_SarJam>(), &layout);
    EXPECT_EQ(layout.ctl(u"lblFDate").caption, d.txtFDate->text());
    const auto lines = rec.detail();
    // One printed line per item code is expected, so the three warehouses must be merged. With the
    // lookup below, the equal counts also show that no item is missing unless another is printed
    // twice.
    ASSERT_EQ(int(lines.size()), stock.size());
    for (const PrintedRow& r : lines) {
        const QString code = r.texts["anbartype"];
        ASSERT_TRUE(stock.contains(code)) << code.toStdString();
        // A small tolerance is needed because one side is read back from printed text and the
        // other is a sum converted to double.
        EXPECT_NEAR(com::Val(r.texts["Field25"]), stock[code], 1e-6) << code.toStdString();
    }
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-frmGardeshAghlamSar.png"));
    saveScreenshot(layout.pages(), 0, QStringLiteral("ledger-arGardesh_SarJam.png"));
    const QStringList problems = fitProblems(layout.pages(), layout, QStringLiteral("arGardesh_SarJam"));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(u'\n').toStdString();
    // A second print on the open preview runs the same instance again.
    const size_t pages = layout.pages().pages.size();
    // The page count must stay the same, which shows that the second run replaces the pages and
    // does not add to them.
    d.cmdTaeed->click();
    EXPECT_EQ(engine::Report::sharedIfLoaded<arGardesh_SarJam>(), &layout);
    EXPECT_EQ(layout.pages().pages.size(), pages);
}

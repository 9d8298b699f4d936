// The detailed turnover grid: frmTaf_Gardesh through GetReport on the sample database: its
// refusals, the procedure's six values, the grid and the tall dialog, the empty result that
// empties the grid, and the Excel file of the grid's rows.

#include "core/grid_view.h"
#include "core/report_dialog.h"
#include "ledger/taf_gardesh_dialog.h"
#include "platform/com/variant.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "platform/grid/flex_grid.h"
#include "platform/runtime/vb_runtime.h"
#include "tests/documents/support.h"
#include "tests/ledger/ledger_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using ledger::FrmTaf_Gardesh;

namespace {

// Keeps six characters of ZT_PGANCHOR after the first two: 14030501 becomes 030501, the form
// without slashes that the procedure takes.
QString anchorDate() { return qEnvironmentVariable("ZT_PGANCHOR").mid(2, 6); }
// The dialog's form of the same date: 030501 becomes 03/05/01. The text must hold six digits; a
// shorter one leaves gaps around the slashes.
QString shown(const QString& yymmdd) { return yymmdd.left(2) + u'/' + yymmdd.mid(2, 2) + u'/' + yymmdd.mid(4, 2); }

// The shared dialog is unloaded after each test and its deferred deletion carried out at once, so
// a selection, a filled grid or the tall state cannot carry over. The user is set to 1 on both
// sides because one test switches to user 4.
class TafGardeshDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host::instance().setWarehouse(QStringLiteral("1.101"));
        setUser(1);
    }
    void TearDown() override
    {
        if (auto* d = core::SharedDialog<FrmTaf_Gardesh>::loaded())
            d->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setUser(1);
    }
    static void setUser(qint32 user) { SetLedgerUser(user); }
    static FrmTaf_Gardesh& open() { return OpenByKey<FrmTaf_Gardesh>(QStringLiteral("spr_GardeshAghlam_Tafsili")); }
    // Sets the state of each row, so earlier selections do not matter: the first count rows end
    // selected and the rest cleared. A count of 0 clears the list.
    static void select(controls::ListBox* list, int count)
    {
        for (int i = 0; i < list->ListCount(); ++i)
            list->setSelected(i, i < count);
    }
    // No prompt gives an empty text and a single prompt gives just its own text, so the result
    // serves for exact comparison as well as for failure output.
    QString prompts() const
    {
        QStringList p;
        for (const auto& s : box->shown())
            p << s.request.prompt;
        return p.join(u'|');
    }
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

} // namespace

TEST_F(TafGardeshDialog, OpensShortWithItsListsAndPreselection)
{
    FrmTaf_Gardesh& d = open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("گردش اقلام انبار   تفصيلي"));
    EXPECT_FALSE(d.isTall());
    EXPECT_EQ(d.lstAnbar->ListCount(), 8);
    EXPECT_EQ(d.lstAnbar->SelCount(), 0);
    ASSERT_EQ(d.lstAnbarType->ListCount(), 5);
    EXPECT_EQ(d.lstAnbarType->SelCount(), 1);
    // The row is found by its key, a Currency of 1.101, and not by a fixed position.
    EXPECT_TRUE(d.lstAnbarType->Selected(d.warehouseTypeKeys().indexOf(com::Currency::fromDouble(1.101).value())));
    EXPECT_EQ(d.lstNoeKala->ListCount(), 5);
    EXPECT_EQ(d.lstNoeKala->List(0), QStringLiteral("1 - مواد اوليه"));
    EXPECT_EQ(d.toDateValue().size(), 6);
    EXPECT_TRUE(d.viReport());
    EXPECT_EQ(&open(), &d);
}

TEST_F(TafGardeshDialog, RefusalsRunNothing)
{
    FrmTaf_Gardesh& d = open();
    // No warehouse, no type, no date: one message of three lines, in that order.
    select(d.lstAnbarType, 0);
    d.txtTDate->clear();
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt,
              QStringLiteral("انبار مشخص نشده است\r\nنوع انبار مشخص نشده است\r\nتا تاريخ مشخص نشده است\r\n"));
    // A filled grid has a heading row and at least one row below it, so fewer than 2 rows means no
    // data.
    EXPECT_LT(d.viReport()->FlexGrid()->Rows(), 2);

    // Six warehouses: the five-warehouse message; five: the report runs.
    box->clear();
    d.txtTDate->setText(shown(anchorDate()));
    select(d.lstAnbarType, 1);
    select(d.lstAnbar, 6);
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("امكان انتخاب بيش از پنج انبار وجود ندارد."));
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral(" گزارش انبار "));
    EXPECT_FALSE(d.isTall());
    box->clear();
    // Five is the largest number accepted. select() also clears the sixth row left from the
    // refusal.
    select(d.lstAnbar, 5);
    d.cmdTaeed->click();
    EXPECT_TRUE(box->shown().isEmpty()) << prompts().toStdString();
    EXPECT_TRUE(d.isTall());
}

TEST_F(TafGardeshDialog, PassesItsSixValues)
{
    FrmTaf_Gardesh& d = open();
    d.txtTDate->setText(shown(anchorDate()));
    // Row 2 is picked before row 0, yet the keys have to come out in the list's order.
    d.lstAnbar->setSelected(2, true);
    d.lstAnbar->setSelected(0, true);
    const std::optional<QVariantList> m = d.procedureValues();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->size(), 6);
    EXPECT_EQ((*m)[0].toString(), anchorDate());
    EXPECT_EQ((*m)[1].toString(), QStringLiteral(" 1.101 , 3.101"));
    EXPECT_EQ((*m)[2].toString(), QStringLiteral(" 1.101"));
    EXPECT_EQ((*m)[3].toString(), QStringLiteral(" 1 , 2 , 3 , 4 , 5")); // no item type: every one
    EXPECT_EQ((*m)[4].toString(), QStringLiteral("MEGHDAR"));
    // Only the type of the sixth value is fixed here, a 32-bit integer.
    EXPECT_EQ((*m)[5].metaType(), QMetaType::fromType<qint32>());
    d.optRial->setChecked(true);
    // Row 3 is item type 4, and one selected type replaces the full list of five.
    d.lstNoeKala->setSelected(3, true);
    const std::optional<QVariantList> r = d.procedureValues();
    ASSERT_TRUE(r);
    EXPECT_EQ((*r)[3].toString(), QStringLiteral(" 4"));
    EXPECT_EQ((*r)[4].toString(), QStringLiteral("RIAL"));
    EXPECT_EQ((*r)[1], (*m)[1]);
}

TEST_F(TafGardeshDialog, FillsTheGridGrowsAndSavesItsRows)
{
    FrmTaf_Gardesh& d = open();
    const QString a = anchorDate();
    d.txtTDate->setText(shown(a));
    d.lstAnbar->setSelected(0, true);
    const int shortHeight = d.height();
    d.cmdTaeed->click();
    ASSERT_TRUE(box->shown().isEmpty()) << prompts().toStdString();
    ASSERT_TRUE(d.isTall());
    EXPECT_GT(d.height(), shortHeight);
    grid::FlexGrid* g = d.viReport()->FlexGrid();
    ASSERT_GT(g->Rows(), 2);
    EXPECT_EQ(g->ExplorerBar(), 7);
    const QStringList headings = {"كد كالا", "شرح كالا", "نوع كالا", "انبار", "موجودي اول دوره", "وارده", "صادره", "موجودي"};
    // Found by its exact heading, since the opening-stock heading begins with the same word. The
    // -1 stays if no column matches and is caught below before it can serve as an index.
    int closingColumn = -1;
    for (int c = 0; c < g->Cols(); ++c)
        if (g->TextMatrix(0, c) == QStringLiteral("موجودي"))
            closingColumn = c;
    ASSERT_GE(closingColumn, 0);
    // Looks in every column, so the order is left open here; the procedure test fixes it.
    for (const QString& h : headings) {
        bool found = false;
        for (int c = 0; c < g->Cols(); ++c)
            found = found || g->TextMatrix(0, c) == h;
        EXPECT_TRUE(found) << h.toStdString();
    }
    // The closing stock of the grid against the rows: warehouse 1.101, type 1.101.
    db::Recordset rs = Host::instance().reportSession().executeNative(QStringLiteral(
        "select sum(coalesce(r.MeghdareVaredeh,0)) - sum(coalesce(r.MeghdareSadereh,0)) "
        "from aRadifeSanad r join aSanad s on s.SanadSN = r.SanadID "
        "where s.AnbarID = 1.101 and s.NoeAnbarID = 1.101 and s.TarakoneshID <> 255 and s.Vaziyat in (1, 4) "
        "and s.MoaserDate between '%1' and '%2'").arg(a.left(2) + QStringLiteral("0101"), a));
    // Starts at FixedRows() to skip the heading. The query gives one figure, receipts minus issues
    // from the first day of the year to the anchor date, and the closing stocks of the separate
    // grid rows have to add up to it.
    double sum = 0;
    for (int row = g->FixedRows(); row < g->Rows(); ++row)
        sum += com::Val(g->TextMatrix(row, closingColumn).remove(u','));
    EXPECT_NEAR(sum, com::toDouble(rs.value(0)), 1e-6);
    d.grab().save(qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots/ledger-FrmTaf_Gardesh.png"));

    // Excel saves the grid's rows with the short filter.
    QTemporaryDir dir;
    // Replaces the file dialog while in scope: the path is given before the click, and each
    // opening is recorded in requests().
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    const QString first = dir.filePath(QStringLiteral("turnover.xls"));
    files->answer(first);
    d.cmdExcel->click();
    ASSERT_EQ(files->requests().size(), 1);
    EXPECT_EQ(files->requests()[0].filter, QStringLiteral("Excel Format (*.xls)|*.xls"));
    EXPECT_EQ(prompts(), QStringLiteral("عمليات انجام شد"));
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is read as UTF-8 text with one line for each grid row, heading included.
    // SkipEmptyParts drops the empty piece after a closing line break, which would make the count
    // one too high.
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), g->Rows());
    EXPECT_TRUE(lines[0].contains(QStringLiteral("موجودي اول دوره")));

    // A run without rows: short again, the message, and the grid emptied: Excel saves nothing
    // and says nothing.
    box->clear();
    // The sample has no rows up to this date. The dialog is still tall from the run above, so this
    // also shows that it shrinks again.
    d.txtTDate->setText(QStringLiteral("01/01/01"));
    d.cmdTaeed->click();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("گزارشي موجود نيست"));
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("  گزارش "));
    EXPECT_FALSE(d.isTall());
    EXPECT_LT(d.viReport()->FlexGrid()->Rows(), 2);
    box->clear();
    // An answer stands ready, so if the file dialog did open, the request count would rise from 1
    // and the checks below would show it.
    files->answer(dir.filePath(QStringLiteral("second.xls")));
    d.cmdExcel->click();
    EXPECT_EQ(files->requests().size(), 1);
    EXPECT_TRUE(box->shown().isEmpty()) << prompts().toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("second.xls"))));
}

TEST_F(TafGardeshDialog, AUserWithoutWarehousesGetsTheSecondText)
{
    // Set before open(), because the message comes while the dialog is opening, with no button
    // clicked.
    setUser(4);
    FrmTaf_Gardesh& d = open();
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral(" .دسترسي به انبار براي شما تعريف نشده است. امكان گرفتن گزارش را نداريد"));
    EXPECT_FALSE(d.cmdTaeed->isEnabled());
}

TEST(TafGardeshProcedure, PersianColumnsBothModesAndRefusedLists)
{
    Host& h = Host::instance();
    // Varies the warehouse list and the mode; the date, type 1.101, the five item types and the
    // closing 0 stay fixed. The texts go in as they are, so they must hold no single quote.
    auto call = [&](const QString& anbars, const QString& mode) {
        return h.reportSession().executeNative(QStringLiteral("select * from dbo.spr_GardeshAghlam_Tafsili('%1', '%2', ' 1.101', ' 1 , 2 , 3 , 4 , 5', '%3', 0)")
                                                   .arg(anchorDate(), anbars, mode));
    };
    db::Recordset q = call(QStringLiteral(" 1.101"), QStringLiteral("MEGHDAR"));
    QStringList names;
    for (int i = 0; i < q.fieldCount(); ++i)
        names << q.field(i).name;
    // The grid shows these names as its headings, so renaming a column also breaks the search for
    // the closing column above.
    EXPECT_EQ(names, (QStringList{"كد كالا", "شرح كالا", "نوع كالا", "انبار", "موجودي اول دوره", "وارده", "صادره", "موجودي"}));
    EXPECT_FALSE(q.isEOF());
    EXPECT_FALSE(call(QStringLiteral(" 1.101"), QStringLiteral("RIAL")).isEOF());
    // A list that goes on after its key, and a mode other than MEGHDAR or RIAL, have to end in an
    // error and not in an empty result.
    EXPECT_THROW(call(QStringLiteral(" 1.101 ) or (1=1"), QStringLiteral("RIAL")), std::exception);
    EXPECT_THROW(call(QStringLiteral(" 1.101"), QStringLiteral("other")), std::exception);
}

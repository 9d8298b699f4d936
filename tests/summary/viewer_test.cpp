// The line-summary viewer: caption and statement by kind, the statement on the lookup
// connection, the yellow totals row with three and five columns, a reload while open, a
// failing statement, and printing and export only with rows.

#include "core/shared_state.h"
#include "platform/grid/flex_grid.h"
#include "summary/rpt_sarjam_mojodi.h"
#include "tests/summary/summary_support.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::test;
using namespace zt::summary;

namespace {

class LineViewer : public SummaryTest {
protected:
    // Sets the fields on the shared instance before showModeless, which runs the statement built
    // from them. strSqlQty is not touched and may still hold an earlier test's text; the default
    // kind's statement does not use it.
    frmRptSarjamMojodi& viewer(const QString& sql, const QString& kind = QStringLiteral("موجودي"))
    {
        frmRptSarjamMojodi& v = frmRptSarjamMojodi::instance();
        v.strSql = sql;
        v.strReportKind = kind;
        v.showModeless();
        return v;
    }
};

TEST_F(LineViewer, StatementAndCaptionFollowTheKind)
{
    frmRptSarjamMojodi& v = frmRptSarjamMojodi::instance();
    v.strSql = QStringLiteral("insert into #SarjamReial select ''0''");
    v.strSqlQty = QStringLiteral("insert into #SarjamMeghdar select 1");
    v.strReportKind = QStringLiteral("موجودي");
    // The text goes between the quotes as it stands, so the caller doubles inner quotes
    // beforehand: ''0'' stays ''0''. The kind follows unquoted, and strSqlQty is left out although
    // it is set.
    EXPECT_EQ(v.statement(), QStringLiteral("exec sp_RptSarjamMojodi'insert into #SarjamReial select ''0''',موجودي"));
    v.strReportKind = QStringLiteral("ريالي");
    // This kind passes two texts, the quantity one first and strSql second.
    EXPECT_EQ(v.statement(), QStringLiteral("exec sp_RptSarjamMojodiReialMeghdar 'insert into #SarjamMeghdar select 1',"
                                            "'insert into #SarjamReial select ''0''',ريالي"));
}

TEST_F(LineViewer, TotalsRowSumsFromTheFourthColumn)
{
    frmRptSarjamMojodi& v = viewer(QStringLiteral(
        "insert into #Sarjam select ''0000000000000001'',''پيچ'',''رسيد'',1,1234.5 union all"
        " select ''0000000000000002'',''مهره'',''حواله'',2,-4"));
    EXPECT_EQ(v.windowTitle(), QStringLiteral("گزارش خطي سر جمع موجودي"));
    grid::FlexGrid* g = v.grid();
    ASSERT_EQ(g->Rows(), 4) << "header, two rows, totals";
    ASSERT_EQ(g->Cols(), 4);
    EXPECT_EQ(g->TextMatrix(0, 0), QStringLiteral("كد كالا"));
    EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("جمع کل"));
    // 1234.5 + (-4) = 1230.5, the sum of the fifth inserted value; the fourth, 1 and 2, is no part
    // of it.
    EXPECT_EQ(g->ValueMatrix(3, 3), 1230.5);
    EXPECT_EQ(g->ColFormat(3), QStringLiteral("###,###"));
    // Only the display is rounded: the cell keeps 1230.5, and the half goes up to 1,231 where
    // rounding to even would give 1,230.
    EXPECT_EQ(g->TextDisplay(3, 3), QStringLiteral("1,231"));
    // Every heading, code, name and figure shows whole, the totals row's too.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_GE(g->ColWidth(c), (QFontMetrics(g->cellFont(r, c)).horizontalAdvance(g->TextDisplay(r, c)) + 8)
                                          * grid::FlexGrid::twipsPerPixelX())
                << r << "," << c << ": " << g->TextDisplay(r, c).toStdString();
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(g->Cell(grid::CellBackColor, 3, c).toInt(), 0x0000FFFF);
    EXPECT_NE(g->Cell(grid::CellBackColor, 2, 0).toInt(), 0x0000FFFF);
    // The lookup connection ran it.
    auto& lookup = dynamic_cast<RecordingConnection&>(*core::databaseOf(core::shared().gLookupConn, QStringLiteral("gLookupConn")));
    ASSERT_FALSE(lookup.executed.isEmpty());
    EXPECT_EQ(lookup.executed.last(), v.statement());

    // Shown again while open: the new texts' figures, not the old grid.
    viewer(QStringLiteral("insert into #Sarjam select ''0000000000000003'',''واشر'',''رسيد'',1,7"));
    // Header, one row and totals make 3; rows added to the old grid would give more. The pointer g
    // from before the reload is still used, so the viewer must keep the same grid object.
    ASSERT_EQ(g->Rows(), 3);
    EXPECT_EQ(g->ValueMatrix(2, 3), 7);
}

TEST_F(LineViewer, AnEmptyResultGivesHeaderAndZeroTotals)
{
    // The condition 1 = 0 yields no rows, so the totals row moves up to row 1.
    frmRptSarjamMojodi& v = viewer(QStringLiteral("insert into #Sarjam select ''1'',''a'',''b'',1,1 where 1 = 0"));
    ASSERT_EQ(v.grid()->Rows(), 2);
    EXPECT_EQ(v.grid()->ValueMatrix(1, 3), 0);
}

// The totals with three and with five columns: the rial kind's procedure, made for the test
// inside a transaction of the lookup connection's session and rolled back.
TEST_F(LineViewer, ThreeColumnsCarryTheCaptionOnlyFiveColumnsTwoSums)
{
    // The function made below stays uncommitted, and PostgreSQL shows it only to the session that
    // made it, so it has to be created on the connection the viewer queries.
    db::pg::PgConnection& lookup = dynamic_cast<RecordingConnection&>(
        *core::databaseOf(core::shared().gLookupConn, QStringLiteral("gLookupConn"))).pg();
    struct Case {
        const char* columns;
        const char* rows;
        int cols;
    } cases[] = {
        {"\"KalaCode\" text, \"KalaDsc\" text, \"TarakoneshDsc\" text", "('1', 'a', 'b'), ('2', 'c', 'd')", 3},
        {"\"KalaCode\" text, \"KalaDsc\" text, \"TarakoneshDsc\" text, \"Meghdar\" numeric, \"Riali\" numeric",
         "('1', 'a', 'b', 2.0, 1000.0), ('2', 'c', 'd', 3.0, 2500.0)", 5},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.cols);
        lookup.executeNative(QStringLiteral("BEGIN"));
        // The $$ quoting lets the rows keep their single quotes. The parameters take the two texts
        // and the kind, but the body ignores them, so the inserts never run.
        lookup.executeNative(QStringLiteral("CREATE OR REPLACE FUNCTION dbo.sp_RptSarjamMojodiReialMeghdar(a text, b text, k text)"
                                            " RETURNS TABLE(%1) LANGUAGE sql AS $$ VALUES %2 $$")
                                 .arg(QString::fromLatin1(k.columns), QString::fromLatin1(k.rows)));
        frmRptSarjamMojodi& v = frmRptSarjamMojodi::instance();
        v.strSqlQty = QStringLiteral("insert into #SarjamMeghdar select 1");
        v.strSql = QStringLiteral("insert into #SarjamReial select 1");
        v.strReportKind = QStringLiteral("ريالي");
        try {
            // A throw must not leave the transaction open, or later statements on this connection
            // would run inside it.
            v.showModeless();
        } catch (...) {
            lookup.executeNative(QStringLiteral("ROLLBACK"));
            throw;
        }
        // Comes before the checks because a failing ASSERT returns at once and would skip it; the
        // grid already holds its rows by now.
        lookup.executeNative(QStringLiteral("ROLLBACK"));
        EXPECT_EQ(v.windowTitle(), QStringLiteral("گزارش سر جمع ريالي"));
        grid::FlexGrid* g = v.grid();
        ASSERT_EQ(g->Rows(), 4) << "the totals row is row 3";
        ASSERT_EQ(g->Cols(), k.cols);
        EXPECT_EQ(g->TextMatrix(3, 2), QStringLiteral("جمع کل"));
        // 2 + 3 = 5 and 1000 + 2500 = 3500. With three columns there is no index 3 to read.
        if (k.cols == 5) {
            EXPECT_EQ(g->ValueMatrix(3, 3), 5);
            EXPECT_EQ(g->ValueMatrix(3, 4), 3500);
            EXPECT_EQ(g->TextDisplay(3, 4), QStringLiteral("3,500"));
        }
    }
}

TEST_F(LineViewer, AFailingStatementRaisesAndPrintNeedsRows)
{
    frmRptSarjamMojodi& v = frmRptSarjamMojodi::instance();
    v.strSql = QStringLiteral("select 1");
    v.strReportKind = QStringLiteral("موجودي");
    EXPECT_ANY_THROW(v.showModeless());
    EXPECT_FALSE(v.isVisible());
    EXPECT_EQ(v.grid()->Rows(), 1) << "the header row alone: print and Excel do nothing";
    // Neither call has an expectation of its own: the test passes when both return without
    // throwing.
    v.cmdPrint_Click();
    v.cmdExcel_Click();
}

} // namespace

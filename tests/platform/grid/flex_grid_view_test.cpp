// The grid on screen (offscreen platform): right to left, headings from the fixed row,
// alternate row colours, sorting by a heading click, moving columns, spans, the current cell.

#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_view.h"
#include "qt_print.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

using namespace zt::grid;

namespace {

// Each test builds its own Shown: one heading row, four data rows and three columns, on a view
// that is already on screen. The grid is declared before the view because the view is built from
// its address. Members are destroyed in reverse order, so the view goes first and does not outlive
// the grid it points to.
struct Shown {
    FlexGrid grid;
    FlexGridView view{&grid};

    Shown()
    {
        grid.setCols(3);
        grid.setTextMatrix(0, 0, "code");
        grid.setTextMatrix(0, 1, QString::fromUtf8("شرح كالا"));
        grid.setTextMatrix(0, 2, QString::fromUtf8("مقدار"));
        // AddItem splits its text at the tabs, one piece to a column, and appends below the
        // heading row. The codes go in as 3, 1, 2, 4 so that a sort in either direction visibly
        // changes the order.
        grid.AddItem(QString::fromUtf8("3\tپيچ\t30"));
        grid.AddItem(QString::fromUtf8("1\tمهره\t10"));
        grid.AddItem(QString::fromUtf8("2\tبرنج\t20"));
        grid.AddItem(QString::fromUtf8("4\tگچ\t40"));
        // What the dialogs give every grid: white rows, alternate rows in &HC0FFFF.
        grid.setBackColor(0xFFFFFF);
        // Colours are written with blue in the high byte and red in the low one: 0xC0FFFF is red
        // 255, green 255, blue 192.
        grid.setBackColorAlternate(0xC0FFFF);
        for (int c = 0; c < 3; ++c)
            grid.setColWidth(c, 1500);
        view.resize(600, 300);
        view.show();
        // Showing and layout happen through events. Without this the tests would measure cells and
        // headings before they have their final places.
        QApplication::processEvents();
    }

    // Reads the grid itself and not the view, starting at row 0, so every expected list begins
    // with the heading text.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 0; r < grid.Rows(); ++r)
            out << grid.TextMatrix(r, c);
        return out;
    }

    // Takes a grid column and turns it into a header section, since fixed columns are not sections
    // of the horizontal header. With no fixed column the two numbers are equal.
    void clickHeading(int gridCol)
    {
        QHeaderView* h = view.horizontalHeader();
        const int section = gridCol - view.gridModel()->colOffset();
        // sectionViewportPosition gives the section's left edge, also from right to left. Half the
        // width more is its middle, clear of the edges, where a press would start a resize.
        const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
        // A header view is a scroll area and gets its mouse events through the viewport, so the
        // click is sent there.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
};

} // namespace

TEST(FlexGridView, RightToLeftWithHeadingsFromTheFixedRow)
{
    Shown s;
    EXPECT_EQ(s.view.layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(s.view.font().family(), "Tahoma");
    EXPECT_EQ(s.view.font().pointSizeF(), 8);
    auto* m = s.view.gridModel();
    // Five grid rows less the fixed one. Model row r is therefore grid row r + 1, whereas cellRect
    // below takes grid numbers.
    EXPECT_EQ(m->rowCount(), 4);
    EXPECT_EQ(m->columnCount(), 3);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("شرح كالا"));
    EXPECT_FALSE(s.view.verticalHeader()->isVisible());
    // Column 0 is the rightmost.
    const QRect c0 = s.view.cellRect(1, 0), c1 = s.view.cellRect(1, 1), c2 = s.view.cellRect(1, 2);
    EXPECT_GT(c0.left(), c1.left());
    EXPECT_GT(c1.left(), c2.left());
    // Column widths are set in twips and shown in pixels, so the expected width comes from the
    // same conversion factor.
    EXPECT_EQ(s.view.columnWidth(0), 1500 / FlexGrid::twipsPerPixelX());
    // Texts lead from the right, numbers trail.
    const int textAlign = m->data(m->index(0, 1), Qt::TextAlignmentRole).toInt();
    const int numberAlign = m->data(m->index(0, 2), Qt::TextAlignmentRole).toInt();
    EXPECT_TRUE(textAlign & Qt::AlignLeft);   // mirrored to the right edge
    EXPECT_TRUE(numberAlign & Qt::AlignRight); // mirrored to the left edge
}

TEST(FlexGridView, AlternateRowColours)
{
    Shown s;
    auto* m = s.view.gridModel();
    // The striping starts with the second data row: model rows 0 and 2 are white, row 1 has the
    // alternate colour.
    EXPECT_EQ(m->data(m->index(0, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    EXPECT_EQ(m->data(m->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
    EXPECT_EQ(m->data(m->index(2, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 255));
    // On screen: sample the middle of a cell in each of the first two data rows.
    s.view.clearSelection();
    // A selected or current cell would be painted with a highlight over its background, and the
    // sampled pixels would not show the row colour.
    s.view.setCurrentIndex({});
    QApplication::processEvents();
    const QImage shot = s.view.viewport()->grab().toImage();
    const QRect r1 = s.view.cellRect(1, 2), r2 = s.view.cellRect(2, 2);
    // The point is two pixels in from the left edge at half height. It has to hit plain
    // background, because a grid line or a digit there would give another colour.
    EXPECT_EQ(QColor(shot.pixel(r1.left() + 2, r1.center().y())), QColor(255, 255, 255));
    EXPECT_EQ(QColor(shot.pixel(r2.left() + 2, r2.center().y())), QColor(255, 255, 192));
    // A row given its own colour (the totals row in yellow) keeps it.
    s.grid.setCell(CellBackColor, 2, 0, 2, 2, 0x0000FFFFu);
    EXPECT_EQ(m->data(m->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 0));
}

TEST(FlexGridView, HeadingClickSortsWithExplorerBar)
{
    Shown s;
    s.clickHeading(0);
    // The codes are still in the order they were added.
    EXPECT_EQ(s.column(0), (QStringList{"code", "3", "1", "2", "4"})) << "sorted without ExplorerBar";

    s.grid.setExplorerBar(7);
    s.clickHeading(0);
    EXPECT_EQ(s.column(0), (QStringList{"code", "1", "2", "3", "4"}));
    EXPECT_TRUE(s.view.horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(s.view.horizontalHeader()->sortIndicatorSection(), 0);
    EXPECT_EQ(s.view.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the same heading turns the order round.
    s.clickHeading(0);
    EXPECT_EQ(s.column(0), (QStringList{"code", "4", "3", "2", "1"}));
    EXPECT_EQ(s.view.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another heading starts ascending again, although the last sort was descending. The expected
    // order is that of the Persian alphabet; by plain character codes مهره would come before پيچ
    // and گچ.
    s.clickHeading(1);
    EXPECT_EQ(s.column(1), (QStringList{QString::fromUtf8("شرح كالا"), QString::fromUtf8("برنج"), QString::fromUtf8("پيچ"),
                                        QString::fromUtf8("گچ"), QString::fromUtf8("مهره")}));
    EXPECT_EQ(s.column(2), (QStringList{QString::fromUtf8("مقدار"), "20", "30", "40", "10"})); // rows move whole
}

TEST(FlexGridView, DraggedHeadingMovesTheGridColumn)
{
    Shown s;
    // Keys are given before the move, so that the lookup by key afterwards shows whether the key
    // travelled with its column.
    for (int c = 0; c < 3; ++c)
        s.grid.setColKey(c, s.grid.TextMatrix(0, c));
    s.grid.setExplorerBar(7);
    QHeaderView* h = s.view.horizontalHeader();
    EXPECT_TRUE(h->sectionsMovable());
    // Moving the section from code sends the same signal as a drag. The old columns 0, 1, 2 should
    // end up as 1, 2, 0 in the grid's own data, not just in the header's visual order.
    h->moveSection(0, 2); // what a drag of the first heading past the last does
    QApplication::processEvents();
    EXPECT_EQ(s.grid.TextMatrix(0, 2), "code");
    EXPECT_EQ(s.grid.TextMatrix(1, 2), "3");
    EXPECT_EQ(s.grid.ColIndex("code"), 2);
    // The view shows the grid's order again, one to one.
    for (int v = 0; v < 3; ++v)
        EXPECT_EQ(h->logicalIndex(v), v);
    EXPECT_EQ(s.view.gridModel()->headerData(2, Qt::Horizontal).toString(), "code");
}

TEST(FlexGridView, FixedColumnSpansHiddenAndCurrentCell)
{
    Shown s;
    // With one fixed row and one fixed column, grid cell (r, c) is model cell (r - 1, c - 1). The
    // checks below rest on this shift, in both directions.
    s.grid.setFixedCols(1);
    QApplication::processEvents();
    EXPECT_TRUE(s.view.verticalHeader()->isVisible());
    EXPECT_EQ(s.view.gridModel()->columnCount(), 2);
    EXPECT_EQ(s.view.gridModel()->headerData(0, Qt::Vertical).toString(), "3");

    // Grid rows 1 to 2 and columns 1 to 2 become one cell that starts at view cell (0, 0), two
    // rows high and two columns wide.
    s.grid.MergeRange(1, 1, 2, 2);
    EXPECT_EQ(s.view.rowSpan(0, 0), 2);
    EXPECT_EQ(s.view.columnSpan(0, 0), 2);

    s.grid.setRowHidden(3, true);
    s.grid.setColHidden(2, true);
    EXPECT_TRUE(s.view.isRowHidden(2));
    EXPECT_TRUE(s.view.isColumnHidden(1));

    s.grid.setRow(4);
    s.grid.setCol(1);
    EXPECT_EQ(s.view.currentIndex().row(), 3);
    EXPECT_EQ(s.view.currentIndex().column(), 0);
    // Now from the view to the grid. Model cell (1, 0) lies under the merged cell, yet the grid
    // has to report its real row 2 and not row 1, where the span starts.
    s.view.setCurrentIndex(s.view.gridModel()->index(1, 0));
    EXPECT_EQ(s.grid.Row(), 2);
    EXPECT_EQ(s.grid.Col(), 1);

    s.grid.SetFocus();
    // Nothing in Shown hands the view to the grid, so this link has to come from building the
    // view.
    EXPECT_EQ(s.grid.view(), &s.view);
}

TEST(FlexGridView, BooleanColumnsShowCheckBoxes)
{
    Shown s;
    s.grid.setColDataType(2, TypeBoolean);
    // -1 is the Basic value for True, and 0 is False.
    s.grid.setTextMatrix(1, 2, "-1");
    s.grid.setTextMatrix(2, 2, "0");
    auto* m = s.view.gridModel();
    EXPECT_EQ(m->data(m->index(0, 2), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->data(m->index(1, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // No display text at all, or "-1" would be drawn beside the check box.
    EXPECT_FALSE(m->data(m->index(0, 2), Qt::DisplayRole).isValid());
    // The data type applies to the data rows; the heading of a boolean column stays text.
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString(), QString::fromUtf8("مقدار"));
}

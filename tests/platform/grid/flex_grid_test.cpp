// The grid model: format strings, column formats, merges, outline and subtotals, hidden
// rows, sums over ranges, sorting, keys and index checks.

#include "platform/com/error.h"
#include "platform/grid/flex_grid.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace zt::grid;

namespace {

// A grid of one heading row and the given data rows (tab-separated).
void fill(FlexGrid& g, const QStringList& heading, const QStringList& rows)
{
    // The columns must exist before the headings are written, since an index out of range raises
    // an error. One row is kept for the heading, and AddItem puts the data below it from row 1 on.
    g.setCols(int(heading.size()));
    g.setRows(1);
    for (int c = 0; c < heading.size(); ++c)
        g.setTextMatrix(0, c, heading[c]);
    for (const QString& r : rows)
        g.AddItem(r);
}

// Collects the stored texts of a column from row 0 on, so the lists it is compared with start with
// the heading.
QStringList column(const FlexGrid& g, int c)
{
    QStringList out;
    for (int r = 0; r < g.Rows(); ++r)
        out << g.TextMatrix(r, c);
    return out;
}

} // namespace

// Other tests lean on these defaults: with one fixed heading row and no fixed column, the first
// AddItem lands in row 1 and column 0 holds data.
TEST(FlexGridModel, NewGridHasOneHeadingRow)
{
    FlexGrid g;
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.FixedCols(), 0);
    EXPECT_EQ(g.FontName(), "Tahoma");
    EXPECT_EQ(g.FontSize(), 8);
    EXPECT_TRUE(g.RightToLeft());
}

struct FormatCase {
    // Becomes the end of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QString format;
    int cols;
    int rows; // -1: unchanged (1)
    QStringList headings;
    // May be shorter than the number of columns; the columns beyond it are not checked for
    // alignment.
    std::vector<int> alignments;
    QStringList rowHeadings; // column 0 from row 0 on, when rows are given
};

// Holds nothing itself: it only binds the test below to FormatCase, so that each case runs and
// fails under its own name.
class FormatStringTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatStringTest, SetsColumnsHeadingsAlignments)
{
    const FormatCase& fc = GetParam();
    FlexGrid g;
    g.setFormatString(fc.format);
    EXPECT_EQ(g.FormatString(), fc.format);
    // Stops here on a wrong count, because reading a column that does not exist would throw in the
    // loop below.
    ASSERT_EQ(g.Cols(), fc.cols);
    EXPECT_EQ(g.Rows(), fc.rows < 0 ? 1 : fc.rows);
    for (int c = 0; c < fc.cols; ++c) {
        // When the case gives row headings, cell (0, 0) belongs to that list and is checked in the
        // last loop.
        if (c < fc.headings.size() && !(fc.rowHeadings.size() && c == 0)) {
            EXPECT_EQ(g.TextMatrix(0, c), fc.headings[c]) << "column " << c;
        }
        if (c < int(fc.alignments.size())) {
            EXPECT_EQ(g.ColAlignment(c), fc.alignments[std::size_t(c)]) << "column " << c;
        }
        // A column whose heading is empty still gets a visible width.
        EXPECT_GT(g.ColWidth(c), 0);
    }
    for (int r = 0; r < fc.rowHeadings.size(); ++r)
        EXPECT_EQ(g.TextMatrix(r, 0), fc.rowHeadings[r]) << "row " << r;
}

// A bar or a tab parts the columns, so "|<Name|^Qty|>Amount" gives an empty first column and three
// named ones. The signs <, ^ and > set left, centre and right and are not part of the heading,
// while blanks are. What follows a semicolon fills column 0 downwards: "|A|B;|R1|R2" makes three
// rows, headed by an empty text, R1 and R2.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatStringTest,
    ::testing::Values(
        FormatCase{"bars", "|<Name|^Qty|>Amount", 4, -1, {"", "Name", "Qty", "Amount"},
                   {AlignGeneral, AlignLeftCenter, AlignCenterCenter, AlignRightCenter}, {}},
        FormatCase{"tabs_keep_blanks", QString::fromUtf8(" \t  كد كالا      \t   مقدار          "), 3, -1,
                   {" ", QString::fromUtf8("  كد كالا      "), QString::fromUtf8("   مقدار          ")},
                   {AlignGeneral, AlignGeneral, AlignGeneral}, {}},
        FormatCase{"row_headings", "|A|B;|R1|R2", 3, 3, {"", "A", "B"}, {}, {"", "R1", "R2"}},
        FormatCase{"only_marker", "^|>", 2, -1, {"", ""}, {AlignCenterCenter, AlignRightCenter}, {}},
        FormatCase{"one_column", "Single", 1, -1, {"Single"}, {AlignGeneral}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FlexGridModel, FormatStringWidthFollowsText)
{
    // The padded headings of the stock lists widen their columns by their blanks.
    const QString text = QString::fromUtf8(
        " |  كد كالا      |     شرح كالا                             |    واحد سنجش                 |   موجودي اول دوره          |  وارده         | برگشت از پخش      | صادره     |  موجودي نهايي    ")
                             .replace(u'|', u'\t');
    FlexGrid g;
    g.setFormatString(text);
    // Eight separators make nine columns.
    ASSERT_EQ(g.Cols(), 9);
    EXPECT_EQ(g.TextMatrix(0, 8), QString::fromUtf8("  موجودي نهايي    "));
    // The first heading is a single blank, the second a name with blanks around it, the third a
    // name with many more. The widths must grow in that order, which they would not do if the
    // blanks were trimmed before measuring.
    EXPECT_LT(g.ColWidth(0), g.ColWidth(1));
    EXPECT_LT(g.ColWidth(1), g.ColWidth(2)); // the long blank-padded name column
    FlexGrid h;
    h.setFormatString("a|aaaaaaaaaaaaaaaa");
    EXPECT_LT(h.ColWidth(0), h.ColWidth(1));
}

// A format string without a semicolon leaves the rows alone. Here it widens the grid from three
// columns to four and rewrites the headings, while the data keeps its column numbers: "1" now
// stands under the new empty heading.
TEST(FlexGridModel, FormatStringKeepsDataRows)
{
    FlexGrid g;
    fill(g, {"x", "y", "z"}, {"1\t2\t3", "4\t5\t6"});
    g.setFormatString("|A|B|C");
    ASSERT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.TextMatrix(1, 0), "1");
    EXPECT_EQ(g.TextMatrix(0, 3), "C");
}

// A cell's text, the format of its column and the text that TextDisplay must then give.
struct NumberCase {
    const char* text;
    const char* format;
    const char* shown;
};

TEST(FlexGridModel, ColumnFormats)
{
    // A # shows no digit for a leading zero, so 0 under "###,###" is blank. Halves round away from
    // zero: 1234.5 gives 1,235, where rounding to even would give 1,234. Grouping comes after
    // rounding, so 999.5 becomes 1,000. A text that is not a number passes unchanged, while "1e3"
    // and "1,234" are read as numbers.
    const NumberCase cases[] = {
        {"1234567", "###,###", "1,234,567"},
        {"0", "###,###", ""},
        {"1234.5", "###,###", "1,235"},
        {"-1234.4", "###,###", "-1,234"},
        {"999.5", "###,###", "1,000"},
        {"12", "###,###", "12"},
        {"abc", "###,###", "abc"},
        {"", "###,###", ""},
        {"1234.5", "#,##0.00", "1,234.50"},
        {"0.5", "0.###", "0.5"},
        {"1234567.891", "#,#.###", "1,234,567.891"},
        {"7", "#,#", "7"},
        {"1e3", "###,###", "1,000"},
        {"1,234", "###,###", "1,234"},
    };
    FlexGrid shown;
    fill(shown, {"name", "qty"}, {"a\t0"});
    for (const auto& nc : cases) {
        shown.setColFormat(1, QString::fromUtf8(nc.format));
        shown.setTextMatrix(1, 1, QString::fromUtf8(nc.text));
        EXPECT_EQ(shown.TextDisplay(1, 1), QString::fromUtf8(nc.shown)) << nc.text << " in " << nc.format;
    }

    // A column format changes what is shown and not what is stored, so sums and saved data can
    // still read the plain number.
    FlexGrid g;
    fill(g, {"name", "qty"}, {"a\t1234567"});
    g.setColFormat(1, "###,###");
    EXPECT_EQ(g.TextMatrix(1, 1), "1234567"); // the text stays
    EXPECT_EQ(g.TextDisplay(1, 1), "1,234,567");
    EXPECT_EQ(g.Cell(CellTextDisplay, 1, 1).toString(), "1,234,567");
    g.setTextMatrix(0, 1, "1000");
    EXPECT_EQ(g.TextDisplay(0, 1), "1000"); // headings are not formatted
}

TEST(FlexGridModel, MergedRanges)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(4);
    g.MergeRange(1, 1, 2, 3);
    const CellRange m{1, 1, 2, 3};
    // Goes over all 16 cells: a cell inside the merge reports the whole range, and any other
    // reports a range of just itself.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(g.GetMergedRange(r, c), (m.contains(r, c) ? m : CellRange{r, c, r, c})) << r << "," << c;
    g.MergeRange(2, 0, 3, 1); // overlaps: replaces the first
    // This cell lay only in the first range and is single again, so an overlapped range is dropped
    // whole and not trimmed to what is left of it.
    EXPECT_EQ(g.GetMergedRange(1, 3), (CellRange{1, 3, 1, 3}));
    EXPECT_EQ(g.GetMergedRange(3, 0), (CellRange{2, 0, 3, 1}));
    g.setRows(3); // the range no longer fits
    // Rows 0 to 2 remain and the range reached row 3. It is dropped too, though this cell of it
    // still exists.
    EXPECT_EQ(g.GetMergedRange(2, 0), (CellRange{2, 0, 2, 0}));
}

TEST(FlexGridModel, SubtotalsAndOutlineLevels)
{
    FlexGrid g;
    fill(g, {"group", "amount"}, {"A\t10", "A\t2.5", "B\t7", "C\t1", "C\t1"});
    // Groups by column 0 and sums column 1, adding a row after each run of equal group texts. The
    // runs of A, B and C are adjacent in the data, so there are three such rows.
    g.Subtotal(AggregateSum, 0, 1, QString::fromUtf8("جمع"));
    // A A [A] B [B] C C [C]
    ASSERT_EQ(g.Rows(), 9);
    const std::vector<int> subtotalRows = {3, 5, 8};
    for (int r = 1; r < g.Rows(); ++r) {
        const bool sub = std::find(subtotalRows.begin(), subtotalRows.end(), r) != subtotalRows.end();
        EXPECT_EQ(g.IsSubtotal(r), sub) << r;
        EXPECT_EQ(g.RowOutlineLevel(r), sub ? 1 : 0) << r;
    }
    // The caption of a group row is the given text followed by the group's own value.
    EXPECT_EQ(g.TextMatrix(3, 0), QString::fromUtf8("جمع A"));
    EXPECT_EQ(g.TextMatrix(3, 1), "12.5");
    EXPECT_EQ(g.TextMatrix(5, 1), "7");
    EXPECT_EQ(g.TextMatrix(8, 1), "2");

    // Group column -1 makes one total for the whole grid, placed last and at level 0. Had the
    // group rows been added in as well, it would be 43 instead of 21.5.
    g.Subtotal(AggregateSum, -1, 1, QString::fromUtf8("جمع کل"));
    EXPECT_EQ(g.Rows(), 10);
    EXPECT_TRUE(g.IsSubtotal(9));
    EXPECT_EQ(g.RowOutlineLevel(9), 0);
    // The grand total adds the data rows only, not the subtotal rows.
    EXPECT_EQ(g.TextMatrix(9, 1), "21.5");

    // Clearing removes the group rows and the grand total alike and leaves the heading and the
    // five data rows in their order.
    g.Subtotal(AggregateClear, 0, 1);
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(column(g, 0), (QStringList{"group", "A", "A", "B", "C", "C"}));

    g.setOutlineBar(1);
    g.setOutlineCol(1);
    EXPECT_EQ(g.OutlineCol(), 1);
    // A level can also be set by hand on an ordinary data row.
    g.setRowOutlineLevel(2, 3);
    EXPECT_EQ(g.RowOutlineLevel(2), 3);
}

TEST(FlexGridModel, HiddenRowsAndHeights)
{
    FlexGrid g;
    fill(g, {"a"}, {"1", "2", "3"});
    EXPECT_GT(g.RowHeight(1), 0);
    g.setRowHidden(2, true);
    // A height of 0 is kept as it is and not taken for the default; -1 is the value that brings
    // the default height back, as checked at the end.
    g.setRowHeight(3, 0);
    g.setColHidden(0, true);
    EXPECT_TRUE(g.RowHidden(2));
    EXPECT_FALSE(g.RowHidden(1));
    EXPECT_EQ(g.RowHeight(3), 0);
    EXPECT_TRUE(g.ColHidden(0));
    // Hidden rows still count and still add up.
    EXPECT_EQ(g.Aggregate(AggregateSum, 0, 0, 3, 0), 6);
    g.setRowHeight(3, -1);
    EXPECT_EQ(g.RowHeight(3), g.RowHeight(1));
}

TEST(FlexGridModel, SumsOverRanges)
{
    FlexGrid g;
    fill(g, {"name", "qty", "rial"},
         {"a\t0.1\t1000000000.1234", "b\t0.2\t2.0001", "c\tx\t-3", "d\t\t1,000"});
    // Both corners belong to the range. In the third column 1000000000.1234 + 2.0001 - 3 + 1000
    // makes 1000000999.1235, with "1,000" read as a thousand. The count of 6 is two numbers in the
    // second column and four in the third: texts and empty cells are not counted.
    struct {
        AggregateKind kind;
        int r1, c1, r2, c2;
        double expected;
    } cases[] = {
        {AggregateSum, 0, 1, 4, 1, 0.3},              // heading, a text and an empty cell add nothing
        {AggregateSum, 0, 2, 4, 2, 1000000999.1235},  // exact in ten-thousandths, grouping read
        {AggregateSum, 4, 2, 1, 1, 1000000999.4235},  // corners in either order, two columns
        {AggregateCount, 0, 1, 4, 2, 6},
        {AggregateMax, 1, 2, 4, 2, 1000000000.1234},
        {AggregateMin, 1, 2, 4, 2, -3},
        {AggregateAverage, 1, 1, 2, 1, 0.15},
        {AggregateSum, 0, 0, 4, 0, 0},
    };
    // This comparison forgives a difference in the last few bits; the check after the loop
    // compares exactly.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(g.Aggregate(c.kind, c.r1, c.c1, c.r2, c.c2), c.expected) << c.kind << " " << c.r1 << "," << c.c1;
    EXPECT_EQ(g.Aggregate(AggregateSum, 1, 1, 2, 1), 0.3); // not 0.30000000000000004
    EXPECT_EQ(QString::number(g.Aggregate(AggregateSum, 1, 1, 2, 1), 'g', 15), "0.3");
}

TEST(FlexGridModel, IndexesAreChecked)
{
    FlexGrid g;
    fill(g, {"a", "b"}, {"1\t2"});
    // Runs a call and returns the code of the error it throws, or 0 if it throws none. The return
    // type is deduced, so the 0 has to be a long like the error's code.
    auto code = [](auto&& f) {
        try {
            f();
        } catch (const zt::com::Error& e) {
            EXPECT_FALSE(e.description().isEmpty());
            return e.code();
        }
        return 0L;
    };
    // The grid has two rows and two columns, so 2 is the first index past either end. 381 is
    // Visual Basic's code for an invalid property array index.
    EXPECT_EQ(code([&] { g.TextMatrix(2, 0); }), 381);
    EXPECT_EQ(code([&] { g.TextMatrix(0, 2); }), 381);
    EXPECT_EQ(code([&] { g.setTextMatrix(-1, 0, "x"); }), 381);
    EXPECT_EQ(code([&] { g.setRow(5); }), 381);
    // Three fixed rows are more than the two the grid has.
    EXPECT_EQ(code([&] { g.setFixedRows(3); }), 381);
    EXPECT_EQ(code([&] { g.RemoveItem(0); }), 381); // the heading row stays
    EXPECT_EQ(code([&] { g.ColWidth(9); }), 381);
    // None of the refused calls may have changed the grid on its way to the error.
    EXPECT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.TextMatrix(1, 1), "2");
}

TEST(FlexGridModel, CellSettingsFallBackToTheGrid)
{
    FlexGrid g;
    fill(g, {"a", "b"}, {"1\t2", "3\t4"});
    // A colour of 0 means that the cell has none of its own, while the font name read from a cell
    // is the grid's until the cell gets one.
    EXPECT_EQ(g.Cell(CellBackColor, 1, 0).toUInt(), 0u);
    EXPECT_EQ(g.Cell(CellFontName, 1, 0).toString(), "Tahoma");
    // Colours are written as blue, green, red from the high byte down, so full green and red give
    // the yellow. This form of the call sets a whole range, here both cells of row 2.
    g.setCell(CellBackColor, 2, 0, 2, 1, 0x0000FFFFu); // the totals row in yellow
    g.setCell(CellFontBold, 1, 1, true);
    g.setCell(CellFontName, 1, 1, "Koodak");
    EXPECT_EQ(g.Cell(CellBackColor, 2, 1).toUInt(), 0x0000FFFFu);
    EXPECT_EQ(g.effectiveBackColor(2, 1), 0x0000FFFFu);
    EXPECT_TRUE(g.Cell(CellFontBold, 1, 1).toBool());
    EXPECT_FALSE(g.Cell(CellFontBold, 1, 0).toBool());
    EXPECT_EQ(g.Cell(CellFontName, 1, 1).toString(), "Koodak");
    // Bold set on the grid reaches cells that have no setting of their own, even when it is set
    // after other cells got theirs.
    g.setFontBold(true);
    EXPECT_TRUE(g.Cell(CellFontBold, 1, 0).toBool());
    // Fixed cells in the fixed colours, data rows plain and alternate.
    g.setBackColor(0xFFFFFF);
    g.setBackColorAlternate(0xC0FFFF);
    // A third data row shows the pattern: rows 1 and 3 are plain, and row 2 is the alternate one,
    // hidden by its own colour until that is taken away.
    g.AddItem("5\t6");
    EXPECT_EQ(g.effectiveBackColor(0, 0), g.BackColorFixed());
    EXPECT_EQ(g.effectiveBackColor(1, 0), 0xFFFFFFu);
    EXPECT_EQ(g.effectiveBackColor(3, 0), 0xFFFFFFu);
    EXPECT_EQ(g.effectiveBackColor(2, 0), 0x0000FFFFu); // its own colour wins
    // Setting 0 takes the cell's own colour away, so the alternate colour shows again; it does not
    // paint the cell black.
    g.setCell(CellBackColor, 2, 0, 0u);
    EXPECT_EQ(g.effectiveBackColor(2, 0), 0xC0FFFFu);
}

TEST(FlexGridModel, SortNumbersAndPersianText)
{
    FlexGrid g;
    fill(g, {"code", "name"},
         {QString::fromUtf8("10\tگچ"), QString::fromUtf8("9\tبرنج"), QString::fromUtf8("100\tپنبه"),
          QString::fromUtf8("9.5\tكاغذ")});
    // Numbers are compared by value: as texts, 10 and 100 would come before 9. The heading is
    // fixed and stays in row 0 in either direction.
    g.Sort(0, true);
    EXPECT_EQ(column(g, 0), (QStringList{"code", "9", "9.5", "10", "100"}));
    g.Sort(0, false);
    EXPECT_EQ(column(g, 0), (QStringList{"code", "100", "10", "9.5", "9"}));
    // Plain character codes would put the Arabic kaf (U+0643) before peh (U+067E); the Persian
    // alphabet has it after, just before gaf.
    g.Sort(1, true);
    // Persian order: ب پ ... ك (kaf) گ
    EXPECT_EQ(column(g, 1), (QStringList{"name", QString::fromUtf8("برنج"), QString::fromUtf8("پنبه"),
                                         QString::fromUtf8("كاغذ"), QString::fromUtf8("گچ")}));
    // The grid remembers the column and direction of the last sort.
    EXPECT_EQ(g.sortColumn(), 1);
    EXPECT_TRUE(g.sortAscending());
}

TEST(FlexGridModel, KeysAndColumnMoves)
{
    FlexGrid g;
    fill(g, {"KalaCode", QString::fromUtf8("مقدار"), "HiddenAnbarGardaniSN"}, {"1\t2\t3"});
    for (int c = 0; c < 3; ++c)
        g.setColKey(c, g.TextMatrix(0, c));
    EXPECT_EQ(g.ColIndex("hiddenanbargardanisn"), 2);
    EXPECT_EQ(g.ColIndex(QString::fromUtf8("مقدار")), 1);
    // A key is matched whole: the trailing blank makes it a different key, and one that is not
    // found gives -1 rather than an error.
    EXPECT_EQ(g.ColIndex(QString::fromUtf8("مقدار ")), -1);
    EXPECT_EQ(g.ColIndex("none"), -1);
    g.setColWidth(0, 1234);
    // Moving column 0 to place 2 shifts the other two one place to the left. Heading, data, width
    // and key travel together, so a lookup by key still finds the right column after a move.
    g.setColPosition(0, 2);
    EXPECT_EQ(g.TextMatrix(0, 2), "KalaCode");
    EXPECT_EQ(g.TextMatrix(1, 2), "1");
    EXPECT_EQ(g.ColWidth(2), 1234);
    EXPECT_EQ(g.ColIndex("kalacode"), 2);
    EXPECT_EQ(g.ColIndex("HiddenAnbarGardaniSN"), 1);
}

TEST(FlexGridModel, AutoSizeFitsTheWidestText)
{
    FlexGrid g;
    fill(g, {"a", "b"}, {"x\tshort", QString::fromUtf8("x\tيك متن خيلي طولاني تر از بقيه")});
    // Starts the column far too narrow, so that only AutoSize can have made it wider than the
    // other one.
    g.setColWidth(1, 100);
    // The mode decides what AutoSize changes: column widths here, row heights further down.
    g.setAutoSizeMode(AutoSizeColWidth);
    g.AutoSize(0, g.Cols() - 1);
    EXPECT_GT(g.ColWidth(1), g.ColWidth(0));
    const int before = g.ColWidth(1);
    g.setFontSize(16);
    // With one argument only that column is fitted, now to the same texts in a font twice as
    // large.
    g.AutoSize(1);
    EXPECT_GT(g.ColWidth(1), before);
    g.setAutoSizeMode(AutoSizeRowHeight);
    g.setTextMatrix(1, 0, "two\nlines");
    g.AutoSize(0, 1);
    // The line break makes row 1 two lines high, while row 2 holds a single line.
    EXPECT_GT(g.RowHeight(1), g.RowHeight(2));
}

#pragma once
// The flex grid: rows and columns of text cells, the first FixedRows rows and FixedCols
// columns fixed (headings), with per-column width (twips), alignment, data type, display
// format and key, per-row height, hidden rows and columns, per-cell colours and font,
// merged ranges, an outline column with subtotal rows, sorting, sums over ranges, filling
// from a recordset, saving as tab-separated text and printing. Colours are Windows values
// (0x00BBGGRR, or 0x80000000 | system colour index; 0 on a cell means "not set").
//
// The grid is the data; FlexGridView (flex_grid_view.h) shows it. Every index is checked:
// a row or column outside the grid raises com::Error 381 with a Persian text.

#include "platform/grid/colors.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QWidget;

namespace zt::db {
class Recordset;
}

namespace zt::grid {

class FlexGridView;

enum Alignment : int {
    AlignLeftTop = 0, AlignLeftCenter = 1, AlignLeftBottom = 2,
    AlignCenterTop = 3, AlignCenterCenter = 4, AlignCenterBottom = 5,
    AlignRightTop = 6, AlignRightCenter = 7, AlignRightBottom = 8,
    AlignGeneral = 9, // text to the leading edge, numbers to the trailing edge
};

// Column data types, numbered as variant types are.
enum DataType : int {
    TypeEmpty = 0, TypeShort = 2, TypeLong = 3, TypeSingle = 4, TypeDouble = 5,
    TypeCurrency = 6, TypeDate = 7, TypeString = 8, TypeBoolean = 11, TypeDecimal = 14,
    TypeBigInt = 20,
};

// What Cell() reads and writes.
enum CellSetting : int {
    CellText = 0,
    CellAlignment = 2,
    CellBackColor = 6,
    CellForeColor = 7,
    CellFontName = 11,
    CellFontSize = 12,
    CellFontBold = 13,
    CellFontItalic = 14,
    CellFontUnderline = 15,
    CellValue = 18,
    CellTextDisplay = 19,
};

enum AggregateKind : int {
    AggregateClear = 1, AggregateSum = 2, AggregateCount = 4, AggregateAverage = 5,
    AggregateMax = 6, AggregateMin = 7,
};

// ExplorerBar bits: 1 sort on heading click, 2 drag columns, 4 show the sort direction.
enum ExplorerBarFlag : int { ExplorerSort = 1, ExplorerMove = 2, ExplorerShowSort = 4 };

enum AutoSizeModeKind : int { AutoSizeColWidth = 0, AutoSizeRowHeight = 1 };

enum SaveFormat : int { SaveTabText = 4 };

struct CellRange {
    int row1 = 0, col1 = 0, row2 = 0, col2 = 0;
    bool operator==(const CellRange&) const = default;
    bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
};

class FlexGrid : public QObject {
    Q_OBJECT
public:
    explicit FlexGrid(QObject* parent = nullptr);
    ~FlexGrid() override;

    // Shape. A new grid has one fixed row, no fixed column, one row and no column.
    int Rows() const { return int(rows_.size()); }
    void setRows(int rows);
    int Cols() const { return int(cols_.size()); }
    void setCols(int cols);
    int FixedRows() const { return fixedRows_; }
    void setFixedRows(int n);
    int FixedCols() const { return fixedCols_; }
    void setFixedCols(int n);

    // The current cell.
    int Row() const { return row_; }
    void setRow(int r);
    int Col() const { return col_; }
    void setCol(int c);

    // Cells. TextMatrix is the text as stored; TextDisplay applies the column's format.
    QString TextMatrix(int r, int c) const;
    void setTextMatrix(int r, int c, const QString& text);
    double ValueMatrix(int r, int c) const; // the text as a number, 0 when it is none
    QString TextDisplay(int r, int c) const;
    // A cell setting; colours, font name, size and styles fall back to the grid's when the
    // cell has none of its own (a colour of its own is then 0).
    QVariant Cell(CellSetting setting, int r, int c) const;
    void setCell(CellSetting setting, int r1, int c1, int r2, int c2, const QVariant& value);
    void setCell(CellSetting setting, int r, int c, const QVariant& value) { setCell(setting, r, c, r, c, value); }

    // Rows: a tab-separated item fills the new row from column 0; row -1 appends.
    void AddItem(const QString& item, int row = -1);
    void RemoveItem(int row);
    void Clear(); // every text and cell setting; the shape stays

    // Columns.
    int ColWidth(int c) const; // twips
    void setColWidth(int c, int twips);
    bool ColHidden(int c) const;
    void setColHidden(int c, bool hidden);
    int ColAlignment(int c) const;
    void setColAlignment(int c, int alignment);
    int ColDataType(int c) const;
    void setColDataType(int c, int type);
    QString ColFormat(int c) const;
    void setColFormat(int c, const QString& format);
    QString ColKey(int c) const;
    void setColKey(int c, const QString& key);
    // The column whose key equals the text (ASCII letters without regard to case, every
    // other character exactly); -1 when none.
    int ColIndex(const QString& key) const;
    void setColPosition(int c, int position); // moves a column with its cells

    // Rows.
    int RowHeight(int r) const; // twips
    void setRowHeight(int r, int twips);
    bool RowHidden(int r) const;
    void setRowHidden(int r, bool hidden);
    bool IsSubtotal(int r) const;
    void setIsSubtotal(int r, bool subtotal);
    int RowOutlineLevel(int r) const;
    void setRowOutlineLevel(int r, int level);

    // The grid's font ("Tahoma" 8 by default; fonts are substituted by name).
    QString FontName() const { return fontName_; }
    void setFontName(const QString& name);
    double FontSize() const { return fontSize_; }
    void setFontSize(double points);
    bool FontBold() const { return bold_; }
    void setFontBold(bool on);
    bool FontItalic() const { return italic_; }
    void setFontItalic(bool on);
    bool FontUnderline() const { return underline_; }
    void setFontUnderline(bool on);
    QFont font() const;
    QFont cellFont(int r, int c) const;

    // Colours.
    OleColor BackColor() const { return backColor_; }
    void setBackColor(OleColor c);
    OleColor BackColorAlternate() const { return backColorAlternate_; } // 0: none
    void setBackColorAlternate(OleColor c);
    OleColor ForeColor() const { return foreColor_; }
    void setForeColor(OleColor c);
    OleColor BackColorFixed() const { return backColorFixed_; }
    void setBackColorFixed(OleColor c);
    OleColor ForeColorFixed() const { return foreColorFixed_; }
    void setForeColorFixed(OleColor c);
    OleColor GridColor() const { return gridColor_; }
    void setGridColor(OleColor c);
    OleColor GridColorFixed() const { return gridColorFixed_; }
    void setGridColorFixed(OleColor c);
    // The colours a cell is painted with: its own, else fixed, alternate or plain.
    OleColor effectiveBackColor(int r, int c) const;
    OleColor effectiveForeColor(int r, int c) const;
    // The alignment a cell is painted with (never AlignGeneral).
    int effectiveAlignment(int r, int c) const;

    bool RightToLeft() const { return rightToLeft_; }
    void setRightToLeft(bool on);

    // Outline.
    int OutlineBar() const { return outlineBar_; }
    void setOutlineBar(int bar);
    int OutlineCol() const { return outlineCol_; }
    void setOutlineCol(int c);
    // Subtotal rows: AggregateClear removes every subtotal row. Otherwise after each run of
    // equal texts in column groupOn (among the data rows) a row is inserted with the
    // aggregate of column totalOn over the run, caption + the group's text in groupOn, and
    // outline level groupOn + 1; groupOn -1 adds one grand total row (level 0) at the end.
    void Subtotal(AggregateKind kind, int groupOn, int totalOn, const QString& caption = {});

    // Headings, widths and alignments in one text: columns separated by "|" (or a tab),
    // a leading "<", "^" or ">" aligning the column left, centre or right; after ";" the
    // row headings of column 0, again separated by "|". Sets Cols (and Rows when there are
    // row headings), the texts of row 0 (and column 0), and each width from its text.
    QString FormatString() const { return formatString_; }
    void setFormatString(const QString& format);

    int AutoSizeMode() const { return autoSizeMode_; }
    void setAutoSizeMode(int mode);
    // Widens (mode 0) the columns col1..col2 to their widest text, or (mode 1) sets every
    // row's height to the tallest text of those columns.
    void AutoSize(int col1, int col2 = -1);
    // Sizes every shown column to its heading and its widest shown text, each at most
    // capTwips wide: a longer text shows cut, and its cell's tooltip holds it whole. A grid
    // of many rows measures the longest texts of each column only. Filling the grid from a
    // recordset does it; a window that adds rows or formats after the fill does it again.
    void fitColumns(int capTwips = FitCapTwips);
    static constexpr int FitCapTwips = 5400;

    int ExplorerBar() const { return explorerBar_; }
    void setExplorerBar(int flags);
    // Sorts the data rows by a column: numbers as numbers, other texts in Persian order.
    void Sort(int col, bool ascending = true);
    int sortColumn() const { return sortCol_; }
    bool sortAscending() const { return sortAscending_; }

    // Merged ranges: a range shows as one cell, its top-left cell's.
    void MergeRange(int r1, int c1, int r2, int c2);
    void clearMerges();
    CellRange GetMergedRange(int r, int c) const; // the cell itself when not merged
    const std::vector<CellRange>& mergedRanges() const { return merges_; }

    // Aggregate of the numeric cells of a range (texts that are not numbers are skipped).
    double Aggregate(AggregateKind kind, int r1, int c1, int r2, int c2) const;

    // The rows of a recordset under one fixed heading row of the field names, from column
    // FixedCols on; each column keyed by its field name and typed by its field.
    void setDataSource(const db::Recordset& recordset);

    // Format 4: tab-separated text, one line a row ending in CR LF, UTF-8 with a byte-order
    // mark; fixedCells false leaves out the fixed rows and columns. A cell holding a tab, a
    // line break or a leading double quote is written between double quotes (inner quotes
    // doubled). The file is replaced only when the whole text was written. Any other format,
    // or a file that cannot be written, raises com::Error.
    void SaveGrid(const QString& path, int format, bool fixedCells) const;
    QByteArray saveText(bool fixedCells) const;

    // Prints the shown rows and columns right to left, the fixed rows again on every page.
    // With showDialog the print dialog comes first (false when the user cancels).
    bool PrintGrid(const QString& docName = {}, bool showDialog = true);
    void printTo(QPrinter& printer, const QString& docName = {}) const;
    // The print dialog seam: tests install a function that sets up the printer and answers.
    using PrintDialogRunner = std::function<bool(QPrinter& printer, QWidget* parent)>;
    static void setPrintDialogRunner(PrintDialogRunner runner);

    // The view that shows this grid (the last one made), for SetFocus.
    FlexGridView* view() const { return view_; }
    void SetFocus();

    // Screen twips per pixel (15 at 96 dots per inch).
    static int twipsPerPixelX();
    static int twipsPerPixelY();
    static constexpr int DefaultColWidth = 960;

Q_SIGNALS:
    void cellsChanged(int r1, int c1, int r2, int c2);
    void structureChanged();
    void currentCellChanged(int row, int col);

private:
    friend class FlexGridView;
    struct Style;
    struct CellData {
        QString text;
        std::shared_ptr<Style> style; // copy on write
    };
    struct RowData {
        std::vector<CellData> cells;
        int height = -1;
        bool hidden = false;
        bool subtotal = false;
        int level = 0;
    };
    struct ColData {
        int width = -1;
        bool hidden = false;
        int alignment = AlignGeneral;
        int dataType = TypeEmpty;
        QString format;
        QString key;
    };

    double aggregate(AggregateKind kind, int r1, int c1, int r2, int c2, bool skipSubtotals) const;
    void checkRow(int r) const;
    void checkCol(int c) const;
    void checkCell(int r, int c) const { checkRow(r); checkCol(c); }
    const Style* styleOf(int r, int c) const;
    Style& styleFor(int r, int c);
    RowData newRow() const;
    int textWidthTwips(const QString& text, const QFont& font) const;
    // The width of column c's widest shown text, over every row or, with sample, over the
    // fixed rows and the rows of the longest stored texts.
    int widestTextTwips(int c, bool sample) const;
    int defaultRowHeight() const;
    void changed() { defaultRowHeight_ = -1; Q_EMIT structureChanged(); }
    void attachView(FlexGridView* view) { view_ = view; }
    void detachView(FlexGridView* view) { if (view_ == view) view_ = nullptr; }

    std::vector<RowData> rows_;
    std::vector<ColData> cols_;
    int fixedRows_ = 1;
    int fixedCols_ = 0;
    int row_ = 0;
    int col_ = 0;
    QString fontName_ = QStringLiteral("Tahoma");
    double fontSize_ = 8;
    bool bold_ = false, italic_ = false, underline_ = false;
    OleColor backColor_ = systemColor(ColorWindow);
    OleColor backColorAlternate_ = 0;
    OleColor foreColor_ = systemColor(ColorWindowText);
    OleColor backColorFixed_ = systemColor(ColorButtonFace);
    OleColor foreColorFixed_ = systemColor(ColorButtonText);
    OleColor gridColor_ = rgb(192, 192, 192);
    OleColor gridColorFixed_ = rgb(0, 0, 0);
    bool rightToLeft_ = true;
    int outlineBar_ = 0;
    int outlineCol_ = 0;
    QString formatString_;
    int autoSizeMode_ = AutoSizeColWidth;
    int explorerBar_ = 0;
    int sortCol_ = -1;
    bool sortAscending_ = true;
    std::vector<CellRange> merges_;
    FlexGridView* view_ = nullptr;
    mutable int defaultRowHeight_ = -1; // twips, from the font; -1 until measured
};

// Registers the font substitutions the grids and dialogs rely on ("Tahoma" and the other
// Windows names to the installed Persian fonts). Safe to call more than once.
void ensureFontSubstitutions();

} // namespace zt::grid

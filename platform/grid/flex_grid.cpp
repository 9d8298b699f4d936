/*
 * Keeps a grid's cells, columns, rows, merged ranges and look, and works out what a cell shows
 * from its own style, its column and the grid's defaults. Text is the one value a cell stores:
 * numbers, formatted text, sort order and totals are derived from it when asked for. The cell
 * vector of each row must stay as long as cols_, because methods check an index against the counts
 * and then index the vectors directly. Merged ranges hold plain row and column numbers, so
 * operations that move or remove rows or columns must shift or drop them. Edits to cells and shape
 * end in changed() or cellsChanged.
 */
#include "platform/grid/flex_grid.h"

#include "platform/com/currency.h"
#include "platform/com/error.h"
#include "platform/runtime/file_writer.h"
#include "platform/runtime/vb_format.h"
#include "platform/controls/fonts.h"
#include "platform/grid/flex_grid_view.h"

#include <QCollator>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace zt::grid {

namespace {

const QString kSource = QStringLiteral("FlexGrid");

// Declared noreturn because the checks rely on the throw itself to keep a bad index from reaching
// the vectors.
[[noreturn]] void outOfRange(const QString& what)
{
    throw com::Error(381, kSource, what);
}

// Folds case for ASCII letters only; other characters must match exactly, so a Persian key is
// compared character by character. Two empty strings are equal.
bool asciiCaseEqual(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        QChar x = a[i], y = b[i];
        if (x.unicode() < 128 && y.unicode() < 128) {
            if (x.toLower() != y.toLower())
                return false;
        } else if (x != y) {
            return false;
        }
    }
    return true;
}

// Writes one cell of tab-separated text.
QString tabField(const QString& text)
{
    // A text is quoted when it holds a tab or line break or starts with a quote, and the quotes in
    // it are then doubled: "a" is written as """a""". A quote further in, with none of these
    // present, is left as it is.
    if (text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r') || text.startsWith(u'"')) {
        QString q = text;
        q.replace(u'"', QStringLiteral("\"\""));
        return u'"' + q + u'"';
    }
    return text;
}

} // namespace

// One cell's overrides, allocated when the first of them is set. The initial values mean not set:
// 0 for a colour or the size, an empty font name, -1 for the flags and the alignment. A colour of
// 0 therefore reads as no override, not as black.
struct FlexGrid::Style {
    OleColor back = 0;
    OleColor fore = 0;
    QString fontName;
    double fontSize = 0;
    int bold = -1, italic = -1, underline = -1;
    int alignment = -1;
};

void ensureFontSubstitutions()
{
    controls::installFontSubstitutions();
}

FlexGrid::FlexGrid(QObject* parent) : QObject(parent)
{
    // Done in the constructor so that the substitutes are in place before this grid builds a QFont
    // from its font names.
    ensureFontSubstitutions();
    rows_.push_back(newRow());
}

FlexGrid::~FlexGrid() = default;

// Sizes the cells to the current columns, which is how an added row keeps to the rule that rows
// are as wide as cols_.
FlexGrid::RowData FlexGrid::newRow() const
{
    RowData r;
    r.cells.resize(cols_.size());
    return r;
}

void FlexGrid::checkRow(int r) const
{
    if (r < 0 || r >= Rows())
        outOfRange(QStringLiteral("شماره سطر جدول خارج از محدوده است"));
}

void FlexGrid::checkCol(int c) const
{
    if (c < 0 || c >= Cols())
        outOfRange(QStringLiteral("شماره ستون جدول خارج از محدوده است"));
}

// ---- shape ----------------------------------------------------------------------------

void FlexGrid::setRows(int rows)
{
    // The fixed rows cannot be cut away, so fixedRows_ stays within the row count.
    if (rows < 0 || rows < fixedRows_)
        outOfRange(QStringLiteral("تعداد سطرهاي جدول نادرست است"));
    if (rows == Rows())
        return;
    rows_.resize(std::size_t(rows), newRow());
    // A merge that reaches past the new last row is dropped whole, not trimmed: with 5 rows left,
    // a merge over rows 3 to 5 goes.
    std::erase_if(merges_, [&](const CellRange& m) { return m.row2 >= rows; });
    // The inner max keeps the limit at 0 when no rows are left, where rows - 1 would be -1.
    row_ = std::min(row_, std::max(0, rows - 1));
    changed();
}

void FlexGrid::setCols(int cols)
{
    if (cols < 0 || cols < fixedCols_)
        outOfRange(QStringLiteral("تعداد ستونهاي جدول نادرست است"));
    if (cols == Cols())
        return;
    // The columns and the cells of each row are resized together; a row left shorter would be read
    // past its end by a column index that passes checkCol.
    cols_.resize(std::size_t(cols));
    for (auto& r : rows_)
        r.cells.resize(std::size_t(cols));
    std::erase_if(merges_, [&](const CellRange& m) { return m.col2 >= cols; });
    col_ = std::min(col_, std::max(0, cols - 1));
    // An outline column that no longer exists falls back to the first column.
    if (outlineCol_ >= cols)
        outlineCol_ = 0;
    changed();
}

void FlexGrid::setFixedRows(int n)
{
    // n may equal the row count. There are then no data rows: loops that start at fixedRows_ do
    // nothing and Sort leaves the rows alone.
    if (n < 0 || n > Rows())
        outOfRange(QStringLiteral("تعداد سطرهاي ثابت جدول نادرست است"));
    fixedRows_ = n;
    changed();
}

void FlexGrid::setFixedCols(int n)
{
    if (n < 0 || n > Cols())
        outOfRange(QStringLiteral("تعداد ستونهاي ثابت جدول نادرست است"));
    fixedCols_ = n;
    changed();
}

void FlexGrid::setRow(int r)
{
    checkRow(r);
    row_ = r;
    Q_EMIT currentCellChanged(row_, col_);
}

void FlexGrid::setCol(int c)
{
    checkCol(c);
    col_ = c;
    Q_EMIT currentCellChanged(row_, col_);
}

// ---- cells ----------------------------------------------------------------------------

QString FlexGrid::TextMatrix(int r, int c) const
{
    checkCell(r, c);
    return rows_[std::size_t(r)].cells[std::size_t(c)].text;
}

void FlexGrid::setTextMatrix(int r, int c, const QString& text)
{
    checkCell(r, c);
    rows_[std::size_t(r)].cells[std::size_t(c)].text = text;
    Q_EMIT cellsChanged(r, c, r, c);
}

double FlexGrid::ValueMatrix(int r, int c) const
{
    // Reads the stored text, not the formatted one; a text that is no number counts as 0.
    return com::numberOfText(TextMatrix(r, c)).value_or(0);
}

QString FlexGrid::TextDisplay(int r, int c) const
{
    const QString text = TextMatrix(r, c);
    const QString& format = cols_[std::size_t(c)].format;
    // Formats apply to data cells only, so headings in fixed rows and columns show their text as
    // stored. TextMatrix has already checked both indices, which is why cols_ can be indexed
    // directly above.
    if (format.isEmpty() || r < fixedRows_ || c < fixedCols_)
        return text;
    return com::formatValue(text, format);
}

// Returns null for a cell without overrides. There is no range check here, so callers run
// checkCell first.
const FlexGrid::Style* FlexGrid::styleOf(int r, int c) const
{
    return rows_[std::size_t(r)].cells[std::size_t(c)].style.get();
}

// Gives a style for writing. Copies of a cell share one Style, so a style with more than one owner
// is cloned first; without that, a change to one cell would restyle the others.
FlexGrid::Style& FlexGrid::styleFor(int r, int c)
{
    auto& s = rows_[std::size_t(r)].cells[std::size_t(c)].style;
    if (!s)
        s = std::make_shared<Style>();
    else if (s.use_count() > 1)
        s = std::make_shared<Style>(*s);
    return *s;
}

QVariant FlexGrid::Cell(CellSetting setting, int r, int c) const
{
    checkCell(r, c);
    const Style* s = styleOf(r, c);
    switch (setting) {
    case CellText: return TextMatrix(r, c);
    case CellTextDisplay: return TextDisplay(r, c);
    case CellValue: return ValueMatrix(r, c);
    case CellAlignment: return s && s->alignment >= 0 ? s->alignment : cols_[std::size_t(c)].alignment;
    // Colours are returned as the cell's own override, 0 when there is none. The fixed, alternate
    // and grid colours come in only in effectiveBackColor and effectiveForeColor.
    case CellBackColor: return s ? s->back : 0u;
    case CellForeColor: return s ? s->fore : 0u;
    case CellFontName: return s && !s->fontName.isEmpty() ? s->fontName : fontName_;
    case CellFontSize: return s && s->fontSize > 0 ? s->fontSize : fontSize_;
    case CellFontBold: return s && s->bold >= 0 ? bool(s->bold) : bold_;
    case CellFontItalic: return s && s->italic >= 0 ? bool(s->italic) : italic_;
    case CellFontUnderline: return s && s->underline >= 0 ? bool(s->underline) : underline_;
    }
    throw com::Error(com::Error::InvalidArgument, kSource, QStringLiteral("تنظيم خانه جدول نادرست است"));
}

void FlexGrid::setCell(CellSetting setting, int r1, int c1, int r2, int c2, const QVariant& value)
{
    // Both corners are checked before they are swapped into order, so a range may be given from
    // any corner.
    checkCell(r1, c1);
    checkCell(r2, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            switch (setting) {
            // All three settings write the stored text, since the display text and the value are
            // derived from it.
            case CellText:
            case CellTextDisplay:
            case CellValue: rows_[std::size_t(r)].cells[std::size_t(c)].text = value.toString(); break;
            case CellAlignment: styleFor(r, c).alignment = value.toInt(); break;
            case CellBackColor: styleFor(r, c).back = OleColor(value.toLongLong()); break;
            case CellForeColor: styleFor(r, c).fore = OleColor(value.toLongLong()); break;
            case CellFontName: styleFor(r, c).fontName = value.toString(); break;
            case CellFontSize: styleFor(r, c).fontSize = value.toDouble(); break;
            case CellFontBold: styleFor(r, c).bold = value.toBool() ? 1 : 0; break;
            case CellFontItalic: styleFor(r, c).italic = value.toBool() ? 1 : 0; break;
            case CellFontUnderline: styleFor(r, c).underline = value.toBool() ? 1 : 0; break;
            // The setting is the same for the whole range, so an unknown one throws at the first
            // cell, before anything has been changed.
            default:
                throw com::Error(com::Error::InvalidArgument, kSource, QStringLiteral("تنظيم خانه جدول نادرست است"));
            }
        }
    }
    Q_EMIT cellsChanged(r1, c1, r2, c2);
}

void FlexGrid::AddItem(const QString& item, int row)
{
    if (row == -1)
        row = Rows();
    // A row equal to the row count is allowed and appends; -1 has just been turned into that.
    if (row < 0 || row > Rows())
        outOfRange(QStringLiteral("شماره سطر جدول خارج از محدوده است"));
    RowData r = newRow();
    const QStringList parts = item.split(u'\t');
    // Parts fill the cells from column 0, fixed columns included. Parts beyond the last column are
    // dropped, and columns without a part stay empty: three parts in a two-column grid keep the
    // first two.
    for (int c = 0; c < parts.size() && c < Cols(); ++c)
        r.cells[std::size_t(c)].text = parts[c];
    rows_.insert(rows_.begin() + row, std::move(r));
    for (auto& m : merges_) {
        // A merge that starts at or below the insertion point moves down with its rows: inserting
        // at row 2 turns a merge over rows 2 to 3 into 3 to 4.
        if (m.row1 >= row) {
            ++m.row1;
            ++m.row2;
        }
    }
    changed();
}

void FlexGrid::RemoveItem(int row)
{
    checkRow(row);
    // Refusing fixed rows also keeps fixedRows_ from exceeding the row count.
    if (row < fixedRows_)
        outOfRange(QStringLiteral("سطر ثابت جدول حذف نمي شود"));
    rows_.erase(rows_.begin() + row);
    // A merge that covers the removed row is dropped first. Those left lie wholly above or wholly
    // below it, so testing row1 is enough to decide which to shift.
    std::erase_if(merges_, [&](const CellRange& m) { return m.row1 <= row && m.row2 >= row; });
    for (auto& m : merges_) {
        if (m.row1 > row) {
            --m.row1;
            --m.row2;
        }
    }
    row_ = std::min(row_, std::max(0, Rows() - 1));
    changed();
}

void FlexGrid::Clear()
{
    // Assigning a fresh cell removes the style along with the text, in fixed cells too. Rows,
    // columns, merges and the rows' own flags are kept.
    for (auto& r : rows_)
        for (auto& cell : r.cells)
            cell = CellData{};
    changed();
}

// ---- columns --------------------------------------------------------------------------

int FlexGrid::ColWidth(int c) const
{
    checkCol(c);
    const int w = cols_[std::size_t(c)].width;
    // A negative stored width stands for the default width, while 0 is kept as a real width.
    return w < 0 ? DefaultColWidth : w;
}

void FlexGrid::setColWidth(int c, int twips)
{
    checkCol(c);
    // Any negative width is stored as -1, so -50 also restores the default.
    cols_[std::size_t(c)].width = std::max(-1, twips);
    changed();
}

bool FlexGrid::ColHidden(int c) const
{
    checkCol(c);
    return cols_[std::size_t(c)].hidden;
}

void FlexGrid::setColHidden(int c, bool hidden)
{
    checkCol(c);
    cols_[std::size_t(c)].hidden = hidden;
    changed();
}

int FlexGrid::ColAlignment(int c) const
{
    checkCol(c);
    return cols_[std::size_t(c)].alignment;
}

void FlexGrid::setColAlignment(int c, int alignment)
{
    checkCol(c);
    cols_[std::size_t(c)].alignment = alignment;
    Q_EMIT cellsChanged(0, c, Rows() - 1, c);
}

int FlexGrid::ColDataType(int c) const
{
    checkCol(c);
    return cols_[std::size_t(c)].dataType;
}

void FlexGrid::setColDataType(int c, int type)
{
    checkCol(c);
    cols_[std::size_t(c)].dataType = type;
    changed();
}

QString FlexGrid::ColFormat(int c) const
{
    checkCol(c);
    return cols_[std::size_t(c)].format;
}

void FlexGrid::setColFormat(int c, const QString& format)
{
    checkCol(c);
    cols_[std::size_t(c)].format = format;
    Q_EMIT cellsChanged(0, c, Rows() - 1, c);
}

QString FlexGrid::ColKey(int c) const
{
    checkCol(c);
    return cols_[std::size_t(c)].key;
}

void FlexGrid::setColKey(int c, const QString& key)
{
    checkCol(c);
    cols_[std::size_t(c)].key = key;
}

// The first match wins, as setColKey does not require keys to be unique. An empty key finds the
// first column without a key; -1 means no match.
int FlexGrid::ColIndex(const QString& key) const
{
    for (int c = 0; c < Cols(); ++c)
        if (asciiCaseEqual(cols_[std::size_t(c)].key, key))
            return c;
    return -1;
}

void FlexGrid::setColPosition(int c, int position)
{
    checkCol(c);
    checkCol(position);
    if (c == position)
        return;
    // After the removal, inserting at position gives the item that final index in either
    // direction: A B C D with c = 0 and position = 2 becomes B C D, then B C A D.
    auto move = [&](auto& vec) {
        auto item = std::move(vec[std::size_t(c)]);
        vec.erase(vec.begin() + c);
        vec.insert(vec.begin() + position, std::move(item));
    };
    move(cols_);
    for (auto& r : rows_)
        move(r.cells);
    // Merged ranges across a moved column no longer describe adjacent cells.
    std::erase_if(merges_, [&](const CellRange& m) {
        // Only the columns between the two indices, both included, change places; merges wholly
        // outside that span remain correct.
        const int lo = std::min(c, position), hi = std::max(c, position);
        return m.col2 >= lo && m.col1 <= hi;
    });
    // Gives the new index of a column after the move, so that the sort, current and outline
    // columns follow their contents. Moving 0 to 2 maps 0 to 2, 1 to 0 and 2 to 1, and leaves 3
    // alone.
    auto remap = [&](int x) {
        if (x == c)
            return position;
        if (c < position && x > c && x <= position)
            return x - 1;
        if (c > position && x >= position && x < c)
            return x + 1;
        return x;
    };
    if (sortCol_ >= 0)
        sortCol_ = remap(sortCol_);
    col_ = remap(col_);
    outlineCol_ = remap(outlineCol_);
    changed();
}

// ---- rows -----------------------------------------------------------------------------

int FlexGrid::defaultRowHeight() const
{
    // Measured on first use and then kept; a negative value means not yet known. The height is
    // that of the grid font plus 4 pixels, in twips: with a 16-pixel font at 96 dpi, (16 + 4) * 15
    // = 300.
    if (defaultRowHeight_ < 0) {
        const QFontMetrics fm(font());
        defaultRowHeight_ = (fm.height() + 4) * twipsPerPixelY();
    }
    return defaultRowHeight_;
}

int FlexGrid::RowHeight(int r) const
{
    checkRow(r);
    const int h = rows_[std::size_t(r)].height;
    // As with widths, a negative height means the default and 0 is kept as a height.
    return h < 0 ? defaultRowHeight() : h;
}

void FlexGrid::setRowHeight(int r, int twips)
{
    checkRow(r);
    rows_[std::size_t(r)].height = std::max(-1, twips);
    changed();
}

bool FlexGrid::RowHidden(int r) const
{
    checkRow(r);
    return rows_[std::size_t(r)].hidden;
}

void FlexGrid::setRowHidden(int r, bool hidden)
{
    checkRow(r);
    rows_[std::size_t(r)].hidden = hidden;
    changed();
}

bool FlexGrid::IsSubtotal(int r) const
{
    checkRow(r);
    return rows_[std::size_t(r)].subtotal;
}

void FlexGrid::setIsSubtotal(int r, bool subtotal)
{
    checkRow(r);
    rows_[std::size_t(r)].subtotal = subtotal;
    // The max keeps the last column of the reported range at 0 when the grid has no columns.
    Q_EMIT cellsChanged(r, 0, r, std::max(0, Cols() - 1));
}

int FlexGrid::RowOutlineLevel(int r) const
{
    checkRow(r);
    return rows_[std::size_t(r)].level;
}

void FlexGrid::setRowOutlineLevel(int r, int level)
{
    checkRow(r);
    rows_[std::size_t(r)].level = level;
    Q_EMIT cellsChanged(r, 0, r, std::max(0, Cols() - 1));
}

// ---- look -----------------------------------------------------------------------------

void FlexGrid::setFontName(const QString& name) { fontName_ = name; changed(); }
// A size of zero or less is ignored, since QFont needs a positive point size; changed() runs all
// the same.
void FlexGrid::setFontSize(double points) { if (points > 0) fontSize_ = points; changed(); }
void FlexGrid::setFontBold(bool on) { bold_ = on; changed(); }
void FlexGrid::setFontItalic(bool on) { italic_ = on; changed(); }
void FlexGrid::setFontUnderline(bool on) { underline_ = on; changed(); }

QFont FlexGrid::font() const
{
    QFont f(fontName_);
    f.setPointSizeF(fontSize_);
    f.setBold(bold_);
    f.setItalic(italic_);
    f.setUnderline(underline_);
    return f;
}

QFont FlexGrid::cellFont(int r, int c) const
{
    checkCell(r, c);
    const Style* s = styleOf(r, c);
    if (!s)
        return font();
    // Each property falls back to the grid's separately, so a cell that sets only bold still
    // follows the grid's font name and size.
    QFont f(s->fontName.isEmpty() ? fontName_ : s->fontName);
    f.setPointSizeF(s->fontSize > 0 ? s->fontSize : fontSize_);
    f.setBold(s->bold >= 0 ? bool(s->bold) : bold_);
    f.setItalic(s->italic >= 0 ? bool(s->italic) : italic_);
    f.setUnderline(s->underline >= 0 ? bool(s->underline) : underline_);
    return f;
}

void FlexGrid::setBackColor(OleColor c) { backColor_ = c; changed(); }
void FlexGrid::setBackColorAlternate(OleColor c) { backColorAlternate_ = c; changed(); }
void FlexGrid::setForeColor(OleColor c) { foreColor_ = c; changed(); }
void FlexGrid::setBackColorFixed(OleColor c) { backColorFixed_ = c; changed(); }
void FlexGrid::setForeColorFixed(OleColor c) { foreColorFixed_ = c; changed(); }
void FlexGrid::setGridColor(OleColor c) { gridColor_ = c; changed(); }
void FlexGrid::setGridColorFixed(OleColor c) { gridColorFixed_ = c; changed(); }
void FlexGrid::setRightToLeft(bool on) { rightToLeft_ = on; changed(); }

OleColor FlexGrid::effectiveBackColor(int r, int c) const
{
    checkCell(r, c);
    // The cell's own colour is tried first, so it wins in fixed cells and on alternate rows as
    // well.
    if (const Style* s = styleOf(r, c); s && s->back != 0)
        return s->back;
    if (r < fixedRows_ || c < fixedCols_)
        return backColorFixed_;
    // Stripes are counted from the first data row: with one fixed row, rows 2, 4 and 6 take the
    // alternate colour. An alternate colour of 0 turns striping off.
    if (backColorAlternate_ != 0 && (r - fixedRows_) % 2 == 1)
        return backColorAlternate_;
    return backColor_;
}

OleColor FlexGrid::effectiveForeColor(int r, int c) const
{
    checkCell(r, c);
    if (const Style* s = styleOf(r, c); s && s->fore != 0)
        return s->fore;
    if (r < fixedRows_ || c < fixedCols_)
        return foreColorFixed_;
    return foreColor_;
}

int FlexGrid::effectiveAlignment(int r, int c) const
{
    const int a = Cell(CellAlignment, r, c).toInt();
    // A value outside the named alignments, whether from the cell or its column, leaves the choice
    // to the content: booleans are centred, numbers in data rows go right and the rest goes left.
    // A date column stays left even where its text reads as a number.
    if (a >= AlignLeftTop && a <= AlignRightBottom)
        return a;
    const int type = cols_[std::size_t(c)].dataType;
    if (type == TypeBoolean)
        return AlignCenterCenter;
    if (r >= fixedRows_ && type != TypeDate && com::numberOfText(TextMatrix(r, c)))
        return AlignRightCenter;
    return AlignLeftCenter;
}

// ---- outline --------------------------------------------------------------------------

void FlexGrid::setOutlineBar(int bar) { outlineBar_ = bar; changed(); }

void FlexGrid::setOutlineCol(int c)
{
    checkCol(c);
    outlineCol_ = c;
    changed();
}

// Adds total rows, or removes them for AggregateClear. A groupOn of -1 appends one grand total at
// level 0; otherwise each run of adjacent rows with the same text in groupOn gets a total below
// it, at level groupOn + 1. Equal groups that are not adjacent get separate totals, so the rows
// need sorting on that column beforehand.
void FlexGrid::Subtotal(AggregateKind kind, int groupOn, int totalOn, const QString& caption)
{
    if (kind == AggregateClear) {
        // Goes from the bottom up so that erasing a row does not shift the rows still to be
        // visited.
        for (int r = Rows() - 1; r >= fixedRows_; --r)
            if (rows_[std::size_t(r)].subtotal)
                rows_.erase(rows_.begin() + r);
        merges_.clear();
        changed();
        return;
    }
    if (groupOn != -1)
        checkCol(groupOn);
    checkCol(totalOn);
    auto makeRow = [&](int first, int last, const QString& group, int level) {
        RowData row = newRow();
        row.subtotal = true;
        row.level = level;
        // The label stands in the grouping column, or in the first data column for a grand total.
        // Caption "Total" and group "Tehran" give "Total Tehran"; if one is empty, the other
        // stands alone.
        const int labelCol = groupOn >= 0 ? groupOn : std::max(fixedCols_, 0);
        if (labelCol < Cols())
            row.cells[std::size_t(labelCol)].text = caption.isEmpty() ? group : (group.isEmpty() ? caption : caption + u' ' + group);
        // With no data rows the range is empty and first is already past the last row, where
        // aggregate would throw; the total then stays 0.
        double v = 0;
        // Passing true leaves out total rows already in the range, so a grand total added after
        // group totals does not count amounts twice.
        if (last >= first)
            v = aggregate(kind, first, totalOn, last, totalOn, true);
        // Written after the label, so the number replaces it when both fall in the same column.
        row.cells[std::size_t(totalOn)].text = QString::number(v, 'g', 15);
        return row;
    };
    if (groupOn == -1) {
        RowData row = makeRow(fixedRows_, Rows() - 1, QString(), 0);
        rows_.push_back(std::move(row));
        changed();
        return;
    }
    int r = fixedRows_;
    while (r < Rows()) {
        if (rows_[std::size_t(r)].subtotal) {
            ++r;
            continue;
        }
        const QString group = rows_[std::size_t(r)].cells[std::size_t(groupOn)].text;
        int last = r;
        while (last + 1 < Rows() && !rows_[std::size_t(last + 1)].subtotal
               && rows_[std::size_t(last + 1)].cells[std::size_t(groupOn)].text == group)
            ++last;
        // Rows of the run that are subtotals of inner groups stay out of the aggregate
        // because the run stops at them; sums of a run are over its own rows.
        RowData row = makeRow(r, last, group, groupOn + 1);
        rows_.insert(rows_.begin() + last + 1, std::move(row));
        // Steps over the run and the total just inserted: a run over rows 1 to 3 puts its total at
        // 4 and the search goes on at 5.
        r = last + 2;
    }
    // The inserted rows have shifted those below them, so the row numbers in the old merges no
    // longer match.
    merges_.clear();
    changed();
}

// ---- format string ----------------------------------------------------------------------

int FlexGrid::textWidthTwips(const QString& text, const QFont& f) const
{
    const QFontMetrics fm(f);
    int widest = 0;
    for (const QString& line : text.split(u'\n'))
        widest = std::max(widest, fm.horizontalAdvance(line));
    // Adds 8 pixels to the widest line before converting: a 50-pixel text at 96 dpi takes 58 * 15
    // = 870 twips.
    return (widest + 8) * twipsPerPixelX();
}

// The part before the first semicolon describes the columns and the part after it the texts of the
// first column, each split at bars or tabs. With one fixed row, "<Name|>Price;|A|B" gives a
// left-aligned and a right-aligned column with headings Name and Price, and two more rows that
// begin with A and B.
void FlexGrid::setFormatString(const QString& format)
{
    formatString_ = format;
    const int semi = int(format.indexOf(u';'));
    const QString colPart = semi < 0 ? format : format.left(semi);
    const QString rowPart = semi < 0 ? QString() : format.mid(semi + 1);
    auto split = [](const QString& s) {
        QString t = s;
        t.replace(u'\t', u'|');
        return t.split(u'|');
    };
    const QFont f = font();
    if (!colPart.isEmpty()) {
        const QStringList segments = split(colPart);
        const int n = int(segments.size());
        // A format with fewer segments than fixed columns lowers the fixed count, so that it stays
        // within the column count.
        if (fixedCols_ > n)
            fixedCols_ = n;
        cols_.resize(std::size_t(n));
        for (auto& r : rows_)
            r.cells.resize(std::size_t(n));
        std::erase_if(merges_, [&](const CellRange& m) { return m.col2 >= n; });
        col_ = std::min(col_, std::max(0, n - 1));
        for (int c = 0; c < n; ++c) {
            QString text = segments[c];
            if (!text.isEmpty()) {
                const QChar m = text[0];
                // The leading mark sets the alignment and is cut off before the text is stored and
                // measured. A segment without a mark leaves the column's alignment as it was.
                if (m == u'<' || m == u'^' || m == u'>') {
                    cols_[std::size_t(c)].alignment = m == u'<' ? AlignLeftCenter : m == u'^' ? AlignCenterCenter : AlignRightCenter;
                    text.remove(0, 1);
                }
            }
            // Headings are stored only where there is a fixed row to hold them; without one, the
            // segments still set alignment and width.
            if (fixedRows_ > 0 && !rows_.empty())
                rows_[0].cells[std::size_t(c)].text = text;
            cols_[std::size_t(c)].width = textWidthTwips(text, f);
        }
    }
    if (semi >= 0 && Cols() > 0) {
        const QStringList headings = split(rowPart);
        // Splitting gives at least one part even for an empty text, so n is at least 1 and n - 1
        // below is a valid row. The fixed rows are kept even when there are fewer headings.
        const int n = std::max(int(headings.size()), fixedRows_);
        rows_.resize(std::size_t(n), newRow());
        std::erase_if(merges_, [&](const CellRange& m) { return m.row2 >= n; });
        row_ = std::min(row_, n - 1);
        // Starts from the column's present width, so the row headings can widen the first column
        // but not narrow it.
        int width = cols_[0].width;
        for (int r = 0; r < headings.size(); ++r) {
            // An empty first heading keeps the corner text that the column part may have set. An
            // empty heading further down does replace the cell's text.
            if (r == 0 && headings[0].isEmpty())
                continue;
            rows_[std::size_t(r)].cells[0].text = headings[r];
            width = std::max(width, textWidthTwips(headings[r], f));
        }
        cols_[0].width = width;
    }
    changed();
}

// ---- sizing, sorting, merging ---------------------------------------------------------

void FlexGrid::setAutoSizeMode(int mode) { autoSizeMode_ = mode; }

void FlexGrid::AutoSize(int col1, int col2)
{
    // A negative col2 means col1 alone.
    if (col2 < 0)
        col2 = col1;
    checkCol(col1);
    checkCol(col2);
    if (col1 > col2)
        std::swap(col1, col2);
    // In this mode the columns given only choose the cells to measure: each row takes the height
    // of its tallest cell among them, whatever the other columns hold.
    if (autoSizeMode_ == AutoSizeRowHeight) {
        for (int r = 0; r < Rows(); ++r) {
            int tallest = 0;
            for (int c = col1; c <= col2; ++c) {
                const QFontMetrics fm(cellFont(r, c));
                // Only line breaks in the text are counted, not wrapping. Two lines with a spacing
                // of 16 pixels need 2 * 16 + 4 = 36 pixels, or 540 twips at 96 dpi.
                const int lines = int(TextDisplay(r, c).count(u'\n')) + 1;
                tallest = std::max(tallest, lines * fm.lineSpacing() + 4);
            }
            rows_[std::size_t(r)].height = tallest * twipsPerPixelY();
        }
    } else {
        // Passing false measures each row of the column, however long the grid; only fitColumns
        // accepts the sampled estimate.
        for (int c = col1; c <= col2; ++c)
            cols_[std::size_t(c)].width = widestTextTwips(c, false);
    }
    changed();
}

int FlexGrid::widestTextTwips(int c, bool sample) const
{
    // Grids up to this many rows are measured whole; longer ones by their longest texts,
    // which is where the widest shown text lies but for a narrow letter or two.
    constexpr int kMeasureAll = 2000;
    constexpr int kLongest = 64;
    std::vector<int> rows;
    if (!sample || Rows() <= kMeasureAll) {
        rows.resize(std::size_t(Rows()));
        std::iota(rows.begin(), rows.end(), 0);
    } else {
        // Fixed rows are measured whatever their length, because the choice by length below covers
        // data rows only.
        for (int r = 0; r < fixedRows_; ++r)
            rows.push_back(r);
        std::vector<int> data(std::size_t(Rows() - fixedRows_));
        std::iota(data.begin(), data.end(), fixedRows_);
        auto length = [&](int r) { return rows_[std::size_t(r)].cells[std::size_t(c)].text.size(); };
        // The cut stops at the number of data rows, since partial_sort may not be given a middle
        // beyond the end.
        const auto cut = data.begin() + std::min<std::ptrdiff_t>(kLongest, std::ssize(data));
        // Only the longest texts are brought to the front, which spares sorting the whole column.
        // They are ranked by the length of the stored text, while the width below is taken from
        // the displayed text.
        std::partial_sort(data.begin(), cut, data.end(), [&](int a, int b) { return length(a) > length(b); });
        rows.insert(rows.end(), data.begin(), cut);
    }
    int widest = 0;
    for (int r : rows) {
        QString text = TextDisplay(r, c);
        // Total rows are measured with an indent of four blanks for each level in the outline
        // column: a row at level 2 is measured with eight blanks in front.
        if (c == outlineCol_ && outlineBar_ > 0 && rows_[std::size_t(r)].subtotal)
            text.prepend(QString(rows_[std::size_t(r)].level * 4, u' '));
        widest = std::max(widest, textWidthTwips(text, cellFont(r, c)));
    }
    return widest;
}

void FlexGrid::fitColumns(int capTwips)
{
    for (int c = 0; c < Cols(); ++c) {
        if (cols_[std::size_t(c)].hidden)
            continue;
        // The cap keeps one long text from making its column arbitrarily wide. Hidden columns were
        // skipped and keep the width they had.
        cols_[std::size_t(c)].width = std::min(widestTextTwips(c, true), capTwips);
    }
    changed();
}

void FlexGrid::setExplorerBar(int flags) { explorerBar_ = flags; changed(); }

void FlexGrid::Sort(int col, bool ascending)
{
    checkCol(col);
    QCollator collator{QLocale(QLocale::Persian, QLocale::Iran)};
    // Compares runs of digits inside words by value, so "item 2" comes before "item 10".
    collator.setNumericMode(true);
    auto less = [&](const RowData& a, const RowData& b) {
        const QString& x = a.cells[std::size_t(col)].text;
        const QString& y = b.cells[std::size_t(col)].text;
        const std::optional<double> px = com::numberOfText(x), py = com::numberOfText(y);
        const bool nx = px.has_value(), ny = py.has_value();
        const double dx = px.value_or(0), dy = py.value_or(0);
        int cmp;
        // Two numbers compare by value. Otherwise an empty text goes before a filled one, a number
        // before words, and words follow the Persian collation.
        if (nx && ny)
            cmp = dx < dy ? -1 : dx > dy ? 1 : 0;
        else if (x.isEmpty() != y.isEmpty())
            cmp = x.isEmpty() ? -1 : 1;
        else if (nx != ny)
            cmp = nx ? -1 : 1; // numbers before words
        else
            cmp = collator.compare(x, y);
        // Both directions use a strict comparison. Equal rows then compare false either way, as
        // stable_sort requires, and they keep their order in a descending sort too.
        return ascending ? cmp < 0 : cmp > 0;
    };
    if (fixedRows_ < Rows())
        std::stable_sort(rows_.begin() + fixedRows_, rows_.end(), less);
    // Data rows have changed places, so a merge that reaches into them is dropped; merges wholly
    // within the fixed rows stay.
    std::erase_if(merges_, [&](const CellRange& m) { return m.row2 >= fixedRows_; });
    sortCol_ = col;
    sortAscending_ = ascending;
    changed();
}

void FlexGrid::MergeRange(int r1, int c1, int r2, int c2)
{
    checkCell(r1, c1);
    checkCell(r2, c2);
    CellRange m{std::min(r1, r2), std::min(c1, c2), std::max(r1, r2), std::max(c1, c2)};
    // A new merge replaces those it overlaps, so that no two share a cell and GetMergedRange can
    // stop at its first hit.
    std::erase_if(merges_, [&](const CellRange& o) {
        return o.row1 <= m.row2 && o.row2 >= m.row1 && o.col1 <= m.col2 && o.col2 >= m.col1;
    });
    // A single cell is not stored, but the overlap step above has already run, so merging a cell
    // with itself undoes the merge it lay in.
    if (m.row1 != m.row2 || m.col1 != m.col2)
        merges_.push_back(m);
    changed();
}

void FlexGrid::clearMerges()
{
    merges_.clear();
    changed();
}

CellRange FlexGrid::GetMergedRange(int r, int c) const
{
    checkCell(r, c);
    for (const auto& m : merges_)
        if (m.contains(r, c))
            return m;
    // A cell outside all merges is returned as a range of just itself, so callers need no special
    // case.
    return CellRange{r, c, r, c};
}

double FlexGrid::Aggregate(AggregateKind kind, int r1, int c1, int r2, int c2) const
{
    return aggregate(kind, r1, c1, r2, c2, false);
}

// Goes over the range once and gathers what each kind needs. Cells whose text is no number are
// passed over and do not enter the count or the average.
double FlexGrid::aggregate(AggregateKind kind, int r1, int c1, int r2, int c2, bool skipSubtotals) const
{
    checkCell(r1, c1);
    checkCell(r2, c2);
    if (r1 > r2)
        std::swap(r1, r2);
    if (c1 > c2)
        std::swap(c1, c2);
    // Sums are kept in ten-thousandths while every value fits them exactly, so that a
    // column of rial amounts adds up without binary rounding.
    bool exact = true;
    std::int64_t exactSum = 0;
    double sum = 0, lo = 0, hi = 0;
    int count = 0;
    for (int r = r1; r <= r2; ++r) {
        if (skipSubtotals && rows_[std::size_t(r)].subtotal)
            continue;
        for (int c = c1; c <= c2; ++c) {
            const QString& text = rows_[std::size_t(r)].cells[std::size_t(c)].text;
            const std::optional<double> number = com::numberOfText(text);
            if (!number)
                continue;
            const double v = *number;
            if (exact) {
                // The text is parsed again as Currency, without its grouping commas, and must
                // agree with the double. So 0.1 and 0.2 add up as 1000 + 2000 and give 3000 /
                // 10000 = 0.3.
                QString plain = text.trimmed();
                plain.remove(u',');
                const auto cur = com::Currency::parse(plain);
                if (cur && com::Currency::fromDouble(v) == cur
                    && std::abs(exactSum) < (std::int64_t(1) << 60))
                    exactSum += cur->raw();
                else
                    exact = false;
            }
            // The binary sum runs alongside from the first number, so it is complete if a later
            // value ends the exact sum.
            sum += v;
            // The first number sets both bounds, so the initial 0 does not take part: -5 and -2
            // give a maximum of -2.
            lo = count == 0 ? v : std::min(lo, v);
            hi = count == 0 ? v : std::max(hi, v);
            ++count;
        }
    }
    const double total = exact ? double(exactSum) / double(com::Currency::Scale) : sum;
    // A range without numbers gives 0 for each kind; the average tests the count to avoid dividing
    // by zero.
    switch (kind) {
    case AggregateSum: return total;
    case AggregateCount: return count;
    case AggregateAverage: return count ? total / count : 0;
    case AggregateMax: return hi;
    case AggregateMin: return lo;
    case AggregateClear: break;
    }
    return 0;
}

// ---- data -----------------------------------------------------------------------------

QByteArray FlexGrid::saveText(bool fixedCells) const
{
    QString out;
    const int r0 = fixedCells ? 0 : fixedRows_;
    const int c0 = fixedCells ? 0 : fixedCols_;
    for (int r = r0; r < Rows(); ++r) {
        for (int c = c0; c < Cols(); ++c) {
            if (c > c0)
                out += u'\t';
            // Writes the stored text, not the formatted one, and includes hidden rows and columns.
            out += tabField(rows_[std::size_t(r)].cells[std::size_t(c)].text);
        }
        out += QStringLiteral("\r\n");
    }
    // The leading bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise the
    // encoding of Persian text.
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

void FlexGrid::SaveGrid(const QString& path, int format, bool fixedCells) const
{
    if (format != SaveTabText)
        throw com::Error(com::Error::InvalidArgument, kSource,
                         QStringLiteral("اين قالب ذخيره جدول پشتيباني نمي شود: %1").arg(format));
    com::FileWriter file(path);
    const QByteArray bytes = saveText(fixedCells);
    // The text is complete before the file is opened, and commit runs only after all the bytes
    // have been written. A failure at any of the three steps is thrown with the writer's own
    // message.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.commit())
        throw com::Error(75, kSource, file.failureText());
}

void FlexGrid::SetFocus()
{
    // A grid can exist without a view; the call then does nothing.
    if (view_)
        view_->setFocus(Qt::OtherFocusReason);
}

int FlexGrid::twipsPerPixelX()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchX() : 96.0;
    // An inch has 1440 twips, and the result is rounded to a whole number: 15 at 96 dpi, 12 at
    // 120, 10 at 144. Without a screen 96 dpi is assumed.
    return dpi > 0 ? int(std::lround(1440.0 / dpi)) : 15;
}

int FlexGrid::twipsPerPixelY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? int(std::lround(1440.0 / dpi)) : 15;
}

} // namespace zt::grid

#pragma once
// The flex grid as a late-bound object: what the grid views hand out as their FlexGrid, so
// that a caller reaches the grid by member name as it reaches every outside component.
// Members (names without regard to case; indexes as arguments before the value):
//
//   Rows, Cols, FixedRows, FixedCols, Row, Col                 get, put
//   TextMatrix(r, c), Cell(setting, r1, c1 [, r2, c2])          get, put
//   ValueMatrix(r, c), TextDisplay(r, c), ColIndex(key)         get
//   ColWidth, ColHidden, ColAlignment, ColDataType, ColFormat, ColKey (c)   get, put
//   RowHeight, RowHidden, IsSubtotal, RowOutlineLevel (r)       get, put
//   CellBackColor, CellForeColor   the colours of the current cell (Row, Col), get, put
//   FormatString, AutoSizeMode, ExplorerBar, OutlineBar, OutlineCol, RightToLeft   get, put
//   FontName, FontSize, FontBold, FontItalic, FontUnderline    get, put
//   BackColor, BackColorAlternate, ForeColor, BackColorFixed, ForeColorFixed,
//   GridColor, GridColorFixed                                   get, put (Windows colours)
//   Sort  put: 1 ascending, 2 descending, on the current column Col
//   AddItem(text [, row]), RemoveItem(row), Clear, AutoSize(col1 [, col2]),
//   Subtotal(kind, groupOn, totalOn [, caption]), Aggregate(kind, r1, c1, r2, c2),
//   MergeRange(r1, c1, r2, c2), SaveGrid(path, format, fixedCells),
//   PrintGrid([docName [, showDialog]]), SetFocus               methods
//   DataSource  put by reference: a recordset (db::Recordset in a QVariant)
//
// The object refers to its grid without owning it; once the grid is gone every member fails
// with com::Error ObjectNotSet.

#include "platform/com/object.h"
#include "platform/grid/flex_grid.h"

#include <QPointer>

namespace zt::grid {

class FlexGridObject : public com::Object {
public:
    explicit FlexGridObject(FlexGrid* grid) : grid_(grid) {}
    FlexGridObject(const FlexGridObject&) = delete;
    FlexGridObject& operator=(const FlexGridObject&) = delete;
    QString className() const override { return QStringLiteral("VSFlexGrid"); }

    FlexGrid* grid() const { return grid_; }

    // The grid inside a variant that holds a FlexGridObject (nullptr otherwise).
    static FlexGrid* gridOf(const QVariant& value);
    static QVariant wrap(FlexGrid* grid);

protected:
    const QList<com::Member>& members() const override;

private:
    FlexGrid& g() const;
    QPointer<FlexGrid> grid_;
    mutable QList<com::Member> members_;
};

} // namespace zt::grid

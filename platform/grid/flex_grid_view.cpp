/*
 * Shows a FlexGrid through a read-only Qt model and a table view, and carries the user's moves,
 * clicks and resizes back to the grid. Model coordinates are grid coordinates less rowOffset and
 * colOffset, so each crossing between the two adds or subtracts these offsets. A structure change
 * in the grid resets the model, and the reset makes the view copy sizes, colours, spans and the
 * current cell again in sync. Cell changes take the shorter path of data and header signals. The
 * view's syncing_ flag marks changes the view makes itself, so that the signals they raise are not
 * handled as user actions.
 */
#include "platform/grid/flex_grid_view.h"

#include <QHeaderView>

namespace zt::grid {

namespace {

// The code is three times the horizontal part plus the vertical part: 7 gives 7 / 3 = 2, right,
// and 7 % 3 = 1, centred vertically. Horizontal parts outside 0 to 2 fall back to left.
Qt::Alignment qtAlignment(int a)
{
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    switch (a / 3) {
    case 1: h = Qt::AlignHCenter; break;
    case 2: h = Qt::AlignRight; break;
    default: break;
    }
    switch (a % 3) {
    case 0: v = Qt::AlignTop; break;
    case 2: v = Qt::AlignBottom; break;
    default: break;
    }
    return h | v;
}

} // namespace

// ---- model ----------------------------------------------------------------------------

FlexGridModel::FlexGridModel(FlexGrid* grid, QObject* parent) : QAbstractTableModel(parent), grid_(grid)
{
    connect(grid, &FlexGrid::cellsChanged, this, &FlexGridModel::onCellsChanged);
    connect(grid, &FlexGrid::structureChanged, this, &FlexGridModel::onStructureChanged);
    // QPointers are cleared before destroyed is emitted, so this reset finds grid_ null and the
    // model reports no rows or columns.
    connect(grid, &QObject::destroyed, this, &FlexGridModel::onStructureChanged);
}

// At most one fixed row moves into the header: with two fixed rows the offset is still 1, and grid
// row 1 becomes model row 0.
int FlexGridModel::rowOffset() const { return grid_ && grid_->FixedRows() > 0 ? 1 : 0; }
int FlexGridModel::colOffset() const { return grid_ && grid_->FixedCols() > 0 ? 1 : 0; }

int FlexGridModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !grid_ || grid_->Cols() == 0)
        return 0;
    return std::max(0, grid_->Rows() - rowOffset());
}

int FlexGridModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !grid_)
        return 0;
    return std::max(0, grid_->Cols() - colOffset());
}

// Takes grid coordinates, not model ones. The callers check grid_ and the bounds first, as nothing
// here does.
QVariant FlexGridModel::cellData(int r, int c, int role) const
{
    const FlexGrid& g = *grid_;
    const bool fixed = r < g.FixedRows() || c < g.FixedCols();
    const bool boolean = !fixed && g.ColDataType(c) == TypeBoolean;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole: {
        if (boolean)
            return {};
        QString text = g.TextDisplay(r, c);
        // The outline level shows as four blanks per level, so a level 2 subtotal is indented by
        // eight; the text in the grid itself is unchanged.
        if (g.OutlineBar() > 0 && c == g.OutlineCol() && g.IsSubtotal(r) && g.RowOutlineLevel(r) > 0)
            text.prepend(QString(g.RowOutlineLevel(r) * 4, u' '));
        return text;
    }
    case Qt::CheckStateRole:
        if (boolean)
            return g.ValueMatrix(r, c) != 0 ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::BackgroundRole: return toQColor(g.effectiveBackColor(r, c));
    case Qt::ForegroundRole: return toQColor(g.effectiveForeColor(r, c));
    case Qt::FontRole: return g.cellFont(r, c);
    case Qt::TextAlignmentRole: return int(qtAlignment(g.effectiveAlignment(r, c)));
    default: return {};
    }
}

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!grid_ || !index.isValid())
        return {};
    const int r = index.row() + rowOffset(), c = index.column() + colOffset();
    if (r >= grid_->Rows() || c >= grid_->Cols())
        return {};
    return cellData(r, c, role);
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!grid_)
        return {};
    if (orientation == Qt::Horizontal) {
        if (grid_->FixedRows() == 0 || section + colOffset() >= grid_->Cols())
            return {};
        return cellData(0, section + colOffset(), role);
    }
    if (grid_->FixedCols() == 0 || section + rowOffset() >= grid_->Rows())
        return {};
    return cellData(section + rowOffset(), 0, role);
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void FlexGridModel::onCellsChanged(int r1, int c1, int r2, int c2)
{
    // The inclusive grid range is split into a header part and a body part. With one fixed row and
    // column, rows 0 to 3 of column 1 give horizontal section 0 and model rows 0 to 2 of column 0.
    const int ro = rowOffset(), co = colOffset();
    if (r1 < ro)
        Q_EMIT headerDataChanged(Qt::Horizontal, std::max(0, c1 - co), std::max(0, c2 - co));
    if (c1 < co)
        Q_EMIT headerDataChanged(Qt::Vertical, std::max(0, r1 - ro), std::max(0, r2 - ro));
    const int mr1 = std::max(0, r1 - ro), mr2 = r2 - ro, mc1 = std::max(0, c1 - co), mc2 = c2 - co;
    // A change confined to the heading row has r2 = 0, hence mr2 = -1, and raises no dataChanged.
    if (mr2 >= mr1 && mc2 >= mc1 && mr2 < rowCount() && mc2 < columnCount())
        Q_EMIT dataChanged(index(mr1, mc1), index(mr2, mc2));
}

void FlexGridModel::onStructureChanged()
{
    beginResetModel();
    endResetModel();
}

// ---- view -----------------------------------------------------------------------------

FlexGridView::FlexGridView(FlexGrid* grid, QWidget* parent)
    : QTableView(parent), grid_(grid), model_(new FlexGridModel(grid, this))
{
    setObjectName(QStringLiteral("FlexGrid"));
    setModel(model_);
    setAlternatingRowColors(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab and Shift+Tab leave the grid for the next control of the form; the arrows move
    // within it. (A table that walks its cells with Tab keeps the keyboard in it for good,
    // and each press moves the current row.)
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    // Connected after setModel, so Qt's own reset handlers, connected earlier, run first and sync
    // works on sections that are already rebuilt.
    connect(model_, &QAbstractItemModel::modelReset, this, &FlexGridView::sync);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &FlexGridView::onHeadingClicked);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &FlexGridView::onHeadingMoved);
    // A width dragged by the user goes back to the grid in twips: 100 pixels at 15 twips per pixel
    // are stored as 1500. A size of 0 is what a hidden section reports, and storing it would lose
    // the column's width.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (syncing_ || !grid_)
            return;
        const int c = section + model_->colOffset();
        if (c < grid_->Cols() && size > 0) {
            syncing_ = true;
            grid_->setColWidth(c, size * FlexGrid::twipsPerPixelX());
            syncing_ = false;
        }
    });
    connect(grid, &FlexGrid::currentCellChanged, this, &FlexGridView::onGridCurrentChanged);
    grid->attachView(this);
    sync();
}

FlexGridView::~FlexGridView()
{
    if (grid_)
        grid_->detachView(this);
}

void FlexGridView::sync()
{
    if (!grid_ || syncing_)
        return;
    syncing_ = true;
    const FlexGrid& g = *grid_;
    const int tx = FlexGrid::twipsPerPixelX(), ty = FlexGrid::twipsPerPixelY();
    const int ro = model_->rowOffset(), co = model_->colOffset();
    setLayoutDirection(g.RightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    if (font() != g.font()) {
        setFont(g.font());
        horizontalHeader()->setFont(g.font());
        verticalHeader()->setFont(g.font());
    }
    const QString sheet = QStringLiteral("QTableView { gridline-color: %1; }").arg(toQColor(g.GridColor()).name());
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, toQColor(g.BackColor()));
    pal.setColor(QPalette::Text, toQColor(g.ForeColor()));
    setPalette(pal);

    horizontalHeader()->setVisible(g.FixedRows() > 0 && g.Cols() > 0);
    verticalHeader()->setVisible(g.FixedCols() > 0 && g.Rows() > 0);
    for (int c = co; c < g.Cols(); ++c) {
        // Width 0 hides the column. Other widths give at least one pixel, since 10 twips at 15 per
        // pixel would divide to 0.
        const bool hidden = g.ColHidden(c) || g.ColWidth(c) == 0;
        setColumnHidden(c - co, hidden);
        if (!hidden)
            setColumnWidth(c - co, std::max(1, g.ColWidth(c) / tx));
    }
    if (co > 0 && g.Cols() > 0)
        verticalHeader()->setFixedWidth(std::max(1, g.ColWidth(0) / tx));
    // A reset leaves every row visible at the default height: only the rows that differ
    // are set, so that a long grid syncs quickly.
    verticalHeader()->setDefaultSectionSize(std::max(1, g.defaultRowHeight() / ty));
    for (int r = ro; r < g.Rows(); ++r) {
        // A negative height matches neither branch and leaves the row at the default section size
        // set above.
        const FlexGrid::RowData& row = g.rows_[std::size_t(r)];
        if (row.hidden || row.height == 0)
            setRowHidden(r - ro, true);
        else if (row.height > 0)
            setRowHeight(r - ro, std::max(1, row.height / ty));
    }
    if (ro > 0 && g.Rows() > 0)
        horizontalHeader()->setFixedHeight(std::max(1, g.RowHeight(0) / ty));
    clearSpans();
    for (const CellRange& m : g.mergedRanges()) {
        // Clips the merged range to the cells below and beside the headings. With one fixed row,
        // grid rows 0 to 2 become model rows 0 to 1; a range reduced to one cell or to nothing
        // gets no span.
        const int r1 = std::max(m.row1, ro) - ro, c1 = std::max(m.col1, co) - co;
        const int r2 = m.row2 - ro, c2 = m.col2 - co;
        if (r2 >= r1 && c2 >= c1 && (r2 > r1 || c2 > c1))
            setSpan(r1, c1, r2 - r1 + 1, c2 - c1 + 1);
    }
    const int bar = g.ExplorerBar();
    horizontalHeader()->setSectionsClickable(bar & ExplorerSort);
    horizontalHeader()->setSectionsMovable(bar & ExplorerMove);
    const bool show = (bar & ExplorerShowSort) && g.sortColumn() >= co;
    horizontalHeader()->setSortIndicatorShown(show);
    if (show)
        horizontalHeader()->setSortIndicator(g.sortColumn() - co, g.sortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    // Done while syncing_ is still set, so currentChanged does not write the cell back. A grid
    // cell in the headings has no model index and is left out.
    if (g.Row() >= ro && g.Col() >= co && g.Row() < g.Rows() && g.Col() < g.Cols())
        setCurrentIndex(model_->index(g.Row() - ro, g.Col() - co));
    syncing_ = false;
}

QRect FlexGridView::cellRect(int row, int col) const
{
    const int ro = model_->rowOffset(), co = model_->colOffset();
    if (row < ro || col < co)
        return {};
    return visualRect(model_->index(row - ro, col - co));
}

void FlexGridView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (syncing_ || !grid_ || !current.isValid())
        return;
    // Row and column are set in two steps. After the first the grid holds the new row with the old
    // column, and without the flag a signal for that cell would move the view there.
    syncing_ = true;
    const int r = current.row() + model_->rowOffset(), c = current.column() + model_->colOffset();
    if (r < grid_->Rows())
        grid_->setRow(r);
    if (c < grid_->Cols())
        grid_->setCol(c);
    syncing_ = false;
}

void FlexGridView::onGridCurrentChanged(int row, int col)
{
    if (syncing_)
        return;
    const int r = row - model_->rowOffset(), c = col - model_->colOffset();
    if (r >= 0 && c >= 0 && r < model_->rowCount() && c < model_->columnCount()) {
        syncing_ = true;
        setCurrentIndex(model_->index(r, c));
        syncing_ = false;
    }
}

void FlexGridView::onHeadingClicked(int section)
{
    if (!grid_ || !(grid_->ExplorerBar() & ExplorerSort))
        return;
    const int c = section + model_->colOffset();
    if (c >= grid_->Cols())
        return;
    const bool ascending = grid_->sortColumn() == c ? !grid_->sortAscending() : true;
    grid_->Sort(c, ascending);
}

void FlexGridView::onHeadingMoved(int logical, int oldVisual, int newVisual)
{
    if (syncing_ || !grid_)
        return;
    // The header's own move is undone; the grid moves the column, so that its column
    // order (and what TextMatrix, ColIndex and SaveGrid see) is what the user sees.
    syncing_ = true;
    // Dragging section 0 to place 2 arrives as old 0, new 2, and moveSection(2, 0) puts it back.
    // That raises sectionMoved again, which the flag stops. Logical and visual positions thus stay
    // equal, which the offset arithmetic elsewhere relies on.
    horizontalHeader()->moveSection(newVisual, oldVisual);
    syncing_ = false;
    const int co = model_->colOffset();
    // Called with the flag cleared, so that a structure change raised by the grid can reach sync.
    grid_->setColPosition(logical + co, newVisual + co);
}

} // namespace zt::grid

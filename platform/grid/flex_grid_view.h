#pragma once
// The flex grid on screen: a table view of a FlexGrid, right to left when the grid is.
// The first fixed row shows as the column headings and the first fixed column as the row
// headings; further fixed rows and columns show as cells in the fixed colours. With
// ExplorerBar a heading click sorts the grid by that column (again: the other way round),
// the sort direction shows, and headings can be dragged to move their columns.

#include "platform/grid/flex_grid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

namespace zt::grid {

// The grid as a Qt item model (read-only).
class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit FlexGridModel(FlexGrid* grid, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Model rows and columns against grid rows and columns.
    int rowOffset() const;
    int colOffset() const;
    FlexGrid* grid() const { return grid_; }

private:
    QVariant cellData(int r, int c, int role) const;
    void onCellsChanged(int r1, int c1, int r2, int c2);
    void onStructureChanged();

    QPointer<FlexGrid> grid_;
};

class FlexGridView : public QTableView {
    Q_OBJECT
public:
    explicit FlexGridView(FlexGrid* grid, QWidget* parent = nullptr);
    ~FlexGridView() override;

    FlexGrid* grid() const { return grid_; }
    FlexGridModel* gridModel() const { return model_; }
    // The view's rectangle of a grid cell (for tests and tool tips); empty when not shown.
    QRect cellRect(int row, int col) const;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void sync();
    void onHeadingClicked(int section);
    void onHeadingMoved(int logical, int oldVisual, int newVisual);
    void onGridCurrentChanged(int row, int col);

    QPointer<FlexGrid> grid_;
    FlexGridModel* model_;
    bool syncing_ = false;
};

} // namespace zt::grid

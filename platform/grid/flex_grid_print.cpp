// Printing the grid: the shown columns from the right edge of the page (left edge when the
// grid is left to right), shrunk to the page width when they are wider, the fixed rows at
// the top of every page, cell colours, fonts and grid lines as on screen.

#include "platform/com/error.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_view.h"
#include "platform/controls/right_to_left.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextOption>

#include <algorithm>

namespace zt::grid {

namespace {

// The runner lives in a function-local static, so it exists from the first use, whatever the order
// in which static objects are set up. One runner serves all grids of the process.
FlexGrid::PrintDialogRunner& runnerSlot()
{
    static FlexGrid::PrintDialogRunner runner;
    return runner;
}

// Left and right as the view has them: mirrored by the right-to-left text direction.
Qt::Alignment printAlignment(int a)
{
    // The number holds both directions: a / 3 picks left, centre or right, and a % 3 picks top,
    // centre or bottom. For example, 7 gives 7 / 3 = 2 and 7 % 3 = 1, right and vertically
    // centred. A value of 9 or more keeps the horizontal default, left.
    Qt::Alignment h = Qt::AlignLeft, v = Qt::AlignVCenter;
    if (a / 3 == 1)
        h = Qt::AlignHCenter;
    else if (a / 3 == 2)
        h = Qt::AlignRight;
    if (a % 3 == 0)
        v = Qt::AlignTop;
    else if (a % 3 == 2)
        v = Qt::AlignBottom;
    return h | v;
}

} // namespace

void FlexGrid::setPrintDialogRunner(PrintDialogRunner runner)
{
    // Setting an empty runner brings back the standard print dialog.
    runnerSlot() = std::move(runner);
}

bool FlexGrid::PrintGrid(const QString& docName, bool showDialog)
{
    QPrinter printer(QPrinter::HighResolution);
    if (showDialog) {
        QWidget* parent = view_ ? view_->window() : nullptr;
        bool accepted = false;
        // The runner stands in for the dialog: it gets the printer to set up, and its result
        // decides whether printing goes on.
        if (runnerSlot()) {
            accepted = runnerSlot()(printer, parent);
        } else {
            QPrintDialog dialog(&printer, parent);
            controls::ownRightToLeft(&dialog);
            dialog.setWindowTitle(QStringLiteral("چاپ"));
            accepted = dialog.exec() == QDialog::Accepted;
        }
        if (!accepted)
            return false;
    }
    printTo(printer, docName);
    return true;
}

void FlexGrid::printTo(QPrinter& printer, const QString& docName) const
{
    printer.setDocName(docName.isEmpty() ? QStringLiteral("FlexGrid") : docName);
    QPainter p;
    if (!p.begin(&printer))
        throw com::Error(482, QStringLiteral("FlexGrid"), QStringLiteral("چاپگر آماده نيست"));

    // Only the size of the printable area is taken, because the painter's origin already lies at
    // its top left corner.
    const QRect area(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    const bool rtl = rightToLeft_;
    p.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);

    std::vector<int> shownCols;
    double totalTwips = 0;
    for (int c = 0; c < Cols(); ++c) {
        if (!ColHidden(c) && ColWidth(c) > 0) {
            shownCols.push_back(c);
            totalTwips += ColWidth(c);
        }
    }
    // Grid sizes are in twips, 1440 to the inch. At 600 dpi the natural scale is 0.4167, so a
    // column of 1440 twips prints 600 pixels wide.
    const double natural = printer.resolution() / 1440.0;
    double scale = natural;
    // The scale is only ever reduced. With 14400 twips of columns and 4800 pixels of page, the
    // natural width is 6000, so the scale drops to 0.3333 and fontScale becomes 0.8.
    if (totalTwips * scale > area.width() && totalTwips > 0)
        scale = area.width() / totalTwips;
    const double fontScale = scale / natural;

    // Both vectors are indexed by grid column, and a column that is not shown keeps width 0, which
    // drawPage uses to pass over it.
    std::vector<double> colLeft(std::size_t(Cols()), 0), colWidth(std::size_t(Cols()), 0);
    // QRect::right() is one less than the true edge, hence the + 1. On a 4800 pixel page a first
    // column of 600 starts at 4200.
    double x = rtl ? area.right() + 1 : area.left();
    for (int c : shownCols) {
        const double w = ColWidth(c) * scale;
        colWidth[std::size_t(c)] = w;
        if (rtl) {
            x -= w;
            colLeft[std::size_t(c)] = x;
        } else {
            colLeft[std::size_t(c)] = x;
            x += w;
        }
    }

    std::vector<int> fixed, data;
    for (int r = 0; r < Rows(); ++r) {
        if (RowHidden(r) || RowHeight(r) == 0)
            continue;
        (r < fixedRows_ ? fixed : data).push_back(r);
    }
    double fixedHeight = 0;
    for (int r : fixed)
        fixedHeight += RowHeight(r) * scale;

    // Pages: the fixed rows, then as many data rows as fit.
    std::vector<std::vector<int>> pages;
    {
        std::vector<int> page;
        double y = fixedHeight;
        for (int r : data) {
            const double h = RowHeight(r) * scale;
            // The test for an empty page lets a row taller than the page go on a page by itself,
            // without a blank page in front of it.
            if (!page.empty() && y + h > area.height()) {
                pages.push_back(page);
                page.clear();
                y = fixedHeight;
            }
            page.push_back(r);
            y += h;
        }
        // Added even when empty, so a grid without data rows still prints one page with its fixed
        // rows.
        pages.push_back(page);
    }

    auto drawPage = [&](const std::vector<int>& rows) {
        // Indexed by grid row; a top of -1 marks a row that is not on this page.
        std::vector<double> rowTop(std::size_t(Rows()), -1), rowHeight(std::size_t(Rows()), 0);
        double y = area.top();
        for (int r : rows) {
            rowTop[std::size_t(r)] = y;
            rowHeight[std::size_t(r)] = RowHeight(r) * scale;
            y += rowHeight[std::size_t(r)];
        }
        for (int r : rows) {
            for (int c : shownCols) {
                // A merged range is drawn once per page, when the loops reach its first shown cell
                // there, over the union of its shown cells. If rows 4 to 8 are merged and the page
                // ends after row 6, this page draws 4 to 6 and the next draws 7 to 8, both with
                // the content of row 4.
                const CellRange m = GetMergedRange(r, c);
                int keyRow = -1, keyCol = -1;
                QRectF rect;
                for (int mr = m.row1; mr <= m.row2; ++mr) {
                    if (rowTop[std::size_t(mr)] < 0)
                        continue;
                    if (keyRow < 0)
                        keyRow = mr;
                    for (int mc = m.col1; mc <= m.col2; ++mc) {
                        if (colWidth[std::size_t(mc)] <= 0)
                            continue;
                        if (keyCol < 0)
                            keyCol = mc;
                        rect |= QRectF(colLeft[std::size_t(mc)], rowTop[std::size_t(mr)],
                                       colWidth[std::size_t(mc)], rowHeight[std::size_t(mr)]);
                    }
                }
                if (r != keyRow || c != keyCol)
                    continue;
                const int sr = m.row1, sc = m.col1; // the range shows its top-left cell
                const bool isFixed = sr < fixedRows_ || sc < fixedCols_;
                p.fillRect(rect, toQColor(effectiveBackColor(sr, sc)));
                // Width 0 is a cosmetic pen: the line stays one device pixel wide at any scale.
                p.setPen(QPen(toQColor(isFixed ? gridColorFixed_ : gridColor_), 0));
                p.drawRect(rect);
                QFont f = cellFont(sr, sc);
                f.setPointSizeF(f.pointSizeF() * fontScale);
                p.setFont(f);
                p.setPen(toQColor(effectiveForeColor(sr, sc)));
                // The margin is 45 twips on each side and shrinks with the page: 18.75 pixels at
                // 600 dpi without reduction.
                const QRectF inner = rect.adjusted(3 * scale * 15, 0, -3 * scale * 15, 0);
                // Fixed cells are left out, so the heading of a Boolean column prints as text and
                // not as a check box.
                if (!isFixed && cols_[std::size_t(sc)].dataType == TypeBoolean) {
                    const double side = std::min(inner.height(), inner.width()) * 0.6;
                    const QRectF box(inner.center().x() - side / 2, inner.center().y() - side / 2, side, side);
                    p.drawRect(box);
                    // Any value other than 0 counts as checked, which includes the -1 that
                    // setDataSource() writes for true.
                    if (ValueMatrix(sr, sc) != 0) {
                        p.drawLine(QPointF(box.left() + side * 0.2, box.center().y()),
                                   QPointF(box.center().x(), box.bottom() - side * 0.2));
                        p.drawLine(QPointF(box.center().x(), box.bottom() - side * 0.2),
                                   QPointF(box.right() - side * 0.15, box.top() + side * 0.2));
                    }
                    continue;
                }
                QString text = TextDisplay(sr, sc);
                // Only subtotal rows are indented, by four spaces per level: level 2 puts eight
                // spaces before the text.
                if (outlineBar_ > 0 && sc == outlineCol_ && rows_[std::size_t(sr)].subtotal)
                    text.prepend(QString(rows_[std::size_t(sr)].level * 4, u' '));
                QTextOption option(printAlignment(effectiveAlignment(sr, sc)));
                option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                option.setWrapMode(QTextOption::NoWrap);
                // The clip keeps unwrapped text inside its own cell, and restore() lifts it again;
                // otherwise the next cell would be clipped to this one.
                p.save();
                p.setClipRect(rect);
                p.drawText(inner, text, option);
                p.restore();
            }
        }
    };

    for (std::size_t i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is asked for only between pages.
        if (i > 0)
            printer.newPage();
        // The fixed rows lead each page, matching the fixedHeight set aside when the rows were
        // divided into pages.
        std::vector<int> rows = fixed;
        rows.insert(rows.end(), pages[i].begin(), pages[i].end());
        drawPage(rows);
    }
    p.end();
}

} // namespace zt::grid

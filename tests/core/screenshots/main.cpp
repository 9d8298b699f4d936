// zt-dialog-shots OUTPUT_DIR: the frame's test dialog (loaded on the sample database, some
// choices made) and a grid view filled from a query, drawn offscreen into PNG files.

#include "test_dialog.h"

#include "core/export_dialog.h"
#include "core/grid_view.h"
#include "core/shared_state.h"
#include "platform/controls/list_box.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_view.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdio>

using namespace zt;

// Exit code 2 means a missing argument; 1 means a picture that could not be saved or an exception;
// 0 means that the three pictures were written.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set first; set later, the program would still ask for a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    grid::ensureFontSubstitutions();
    // The count is checked after QApplication is built because Qt takes the options it knows out
    // of argc and argv; what remains is the program's own.
    if (argc < 2) {
        std::fprintf(stderr, "usage: zt-dialog-shots OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    try {
        test::connectSharedState(1, QStringLiteral("1.101"));

        // The dialog, with two warehouses and a transaction type chosen.
        auto& dialog = core::SharedDialog<test::FrameTestDialog>::show();
        dialog.lstAnbar->setSelected(0, true);
        // Index 2 needs a list of at least three warehouses; the sample database has to supply
        // them.
        dialog.lstAnbar->setSelected(2, true);
        dialog.lstTarakonesh1->setSelected(1, true);
        dialog.txtFSanad->setText(QStringLiteral("12"));
        dialog.resize(760, 420);
        QApplication::processEvents();
        if (!dialog.grab().save(out + QStringLiteral("/report_dialog.png")))
            return 1;

        // A grid view as a visible result: Persian headings, formats, a coloured totals row.
        QWidget window;
        window.setLayoutDirection(Qt::RightToLeft);
        window.resize(760, 360);
        auto* host = new QWidget(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(host);
        auto viewer = core::NewViewer(core::shared().gReportConn);
        viewer->Init(&window, host);
        // Connected before the query is set and refreshed, so that the colours and the number
        // format are in place whenever the viewer raises the signal while it fills the grid.
        QObject::connect(viewer.get(), &core::CXViewer::GetGridProperties, [&] {
            grid::FlexGrid* g = viewer->FlexGrid();
            g->setBackColor(0xFFFFFF);
            g->setBackColorAlternate(0xC0FFFF);
            g->setColFormat(g->Cols() - 1, QStringLiteral("###,###"));
        });
        viewer->setSQLSelect(QStringLiteral(
            "SELECT TOP 12 a.Dsc AS انبار, s.Shomareh AS شماره, s.MoaserDate AS تاريخ, k.Dsc AS [شرح كالا], "
            "r.MeghdareVaredeh * 1000 AS وارده FROM aRadifeSanad r INNER JOIN aSanad s ON s.SanadSN = r.SanadID "
            "INNER JOIN aAnbar a ON a.AnbarSN = s.AnbarID INNER JOIN aKala k ON k.KalaSN = r.KalaID "
            "WHERE r.MeghdareVaredeh > 0 ORDER BY r.RadifeSanadSN"));
        viewer->Refresh();
        grid::FlexGrid* g = viewer->FlexGrid();
        g->setAutoSizeMode(grid::AutoSizeColWidth);
        // The widths are fitted before the totals row is added, so its texts have no part in them.
        g->AutoSize(0, g->Cols() - 1);
        g->setRows(g->Rows() + 1);
        // Row 0 holds the headings. With 12 records the grid has 13 rows, grows to 14, and the
        // totals row is index 13.
        const int total = g->Rows() - 1;
        g->setTextMatrix(total, 2, QStringLiteral("جمع کل"));
        // The sum runs from row 1 to total - 1, leaving out the headings and the totals row
        // itself. Format 'f' with 0 decimals keeps a large sum out of exponent notation.
        g->setTextMatrix(total, g->Cols() - 1,
                         QString::number(g->Aggregate(grid::AggregateSum, 1, g->Cols() - 1, total - 1, g->Cols() - 1), 'f', 0));
        g->setCell(grid::CellBackColor, total, 0, total, g->Cols() - 1, 0x0000FFFF);
        window.show();
        QApplication::processEvents();
        if (!window.grab().save(out + QStringLiteral("/grid_view.png")))
            return 1;

        // The export dialog as it opens.
        core::Frm_ExportToExcel& exporter = core::Frm_ExportToExcel::instance();
        // The exporter works on the grid filled above, so the viewer and its window must still be
        // alive here. The counts are narrowed to 16 bits, which a dozen records fit easily.
        exporter.inti(nullptr, g, qint16(g->Rows()), qint16(g->Cols()), 1, QString());
        exporter.loadForm();
        exporter.show();
        QApplication::processEvents();
        if (!exporter.grab().save(out + QStringLiteral("/export_dialog.png")))
            return 1;
        exporter.hide();
        dialog.unload();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zt-dialog-shots: %s\n", e.what());
        return 1;
    }
    return 0;
}

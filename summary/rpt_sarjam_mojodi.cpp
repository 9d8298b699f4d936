/*
 * Shows the line stock report in a grid dialog, one shared dialog per thread. The report kind and
 * statement texts must be set before showModal or showModeless, since both run Form_Load, which
 * executes the statement, fills the grid and appends a totals row. Printing and export then work
 * on the grid as it stands.
 */
#include "summary/rpt_sarjam_mojodi.h"

#include "core/export_dialog.h"
#include "core/form_services.h"
#include "core/report_dialog.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_view.h"
#include "platform/controls/right_to_left.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt::summary {

namespace viewer_text {
const QString KindQuantity = QStringLiteral("موجودي");
const QString KindRial = QStringLiteral("ريالي");
const QString CaptionQuantity = QStringLiteral("گزارش خطي سر جمع موجودي");
const QString CaptionRial = QStringLiteral("گزارش سر جمع ريالي");
const QString TotalCaption = QStringLiteral("جمع کل");
} // namespace viewer_text

namespace {

QPointer<frmRptSarjamMojodi>& slot()
{
    // QPointer turns null when the dialog is destroyed, so instance() then builds a new one and
    // existing() returns null instead of a stale address.
    static thread_local QPointer<frmRptSarjamMojodi> instance;
    return instance;
}

constexpr int kYellow = 0x0000FFFF;

} // namespace

frmRptSarjamMojodi& frmRptSarjamMojodi::instance()
{
    if (!slot())
        slot() = new frmRptSarjamMojodi();
    return *slot();
}

frmRptSarjamMojodi* frmRptSarjamMojodi::existing() { return slot(); }

frmRptSarjamMojodi::frmRptSarjamMojodi()
{
    setObjectName(QStringLiteral("frmRptSarjamMojodi"));
    controls::ownRightToLeft(this);
    grid_ = new grid::FlexGrid(this);
    grid_->setObjectName(QStringLiteral("VSLineMojodi"));
    grid_->setRightToLeft(true);
    view_ = new grid::FlexGridView(grid_, this);
    view_->setObjectName(QStringLiteral("VSLineMojodiView"));
    cmdPrint = new QPushButton(QStringLiteral("چاپ"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint->setToolTip(QStringLiteral("ارسال به پرينتر"));
    cmdExcel = new QPushButton(QStringLiteral("Excel"), this);
    cmdExcel->setObjectName(QStringLiteral("cmdExcel"));
    cmdExcel->setToolTip(QStringLiteral("ارسال به اکسل"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(view_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdExcel);
    buttons->addStretch(1);
    root->addLayout(buttons);
    resize(900, 560);
    connect(cmdPrint, &QPushButton::clicked, this, &frmRptSarjamMojodi::cmdPrint_Click);
    connect(cmdExcel, &QPushButton::clicked, this, &frmRptSarjamMojodi::cmdExcel_Click);
}

QString frmRptSarjamMojodi::statement() const
{
    if (strReportKind == viewer_text::KindQuantity)
        return QStringLiteral("exec sp_RptSarjamMojodi'") + strSql + QStringLiteral("',") + strReportKind;
    return QStringLiteral("exec sp_RptSarjamMojodiReialMeghdar '") + strSqlQty + QStringLiteral("','") + strSql + QStringLiteral("',")
           + strReportKind;
}

void frmRptSarjamMojodi::Form_Load()
{
    core::CenterForm(this);
    // Cuts the grid down to one row before the new result is bound, so a repeated call does not
    // start from the earlier rows and totals.
    grid_->setRows(1);
    setWindowTitle(strReportKind == viewer_text::KindQuantity ? viewer_text::CaptionQuantity : viewer_text::CaptionRial);
    auto database = core::databaseOf(core::shared().gLookupConn, QStringLiteral("gLookupConn"));
    grid_->setDataSource(database->execute(statement()));
    // Rows count from 0, so the old count is the index of the row added next: with 11 rows, the
    // totals go into row 11.
    const int total = grid_->Rows();
    grid_->setRows(total + 1);
    const int cols = grid_->Cols();
    for (int c = 3; c < cols; ++c)
        grid_->setColFormat(c, QStringLiteral("###,###"));
    if (cols > 2)
        grid_->setTextMatrix(total, 2, viewer_text::TotalCaption);
    if (cols > 0)
        grid_->setCell(grid::CellBackColor, total, 0, total, cols - 1, kYellow);
    // The range takes in the totals row, whose cell is still empty because the sum is taken before
    // the text is written. Seventeen digits keep a double exact, where the default six would turn
    // 1234567 into 1.23457e+06.
    for (int c = 3; c < cols; ++c)
        grid_->setTextMatrix(total, c, QString::number(grid_->Aggregate(grid::AggregateSum, 0, c, total, c), 'g', 17));
    core::SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
}

void frmRptSarjamMojodi::showModal()
{
    Form_Load();
    exec();
}

void frmRptSarjamMojodi::showModeless()
{
    Form_Load();
    show();
    // The shared dialog may already be open behind other windows, and show() does not bring a
    // visible one forward.
    raise();
    activateWindow();
}

void frmRptSarjamMojodi::cmdPrint_Click()
{
    if (grid_->Rows() >= 2)
        grid_->PrintGrid(QString(), true);
}

void frmRptSarjamMojodi::cmdExcel_Click()
{
    if (grid_->Rows() < 2)
        return;
    // Lives to the end of the handler, so it spans the export call.
    core::Hourglass hourglass(this);
    core::ShowExportDialog(this, grid_, qint16(grid_->Rows()), qint16(grid_->Cols()), 1, QString());
}

} // namespace zt::summary

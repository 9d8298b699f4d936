/*
 * Sends a flex grid to a spreadsheet or HTML file through a small modal dialog. ShowExportDialog
 * stores the grid and its counts, resets the choice and blocks until the dialog closes; the option
 * buttons set kind_, and the export button runs the save method that kind_ selects. Three of these
 * ask for a path and let the grid or the HTML writer make the file, while the fourth builds a
 * workbook in memory and writes it under a temporary name. Write failures are told where they
 * occur, and other standard exceptions are swallowed so that the dialog still closes.
 */
#include "core/export_dialog.h"

#include "core/form_services.h"
#include "core/html_table.h"
#include "core/report_dialog.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/shell.h"
#include "platform/runtime/file_writer.h"
#include "platform/grid/flex_grid.h"
#include "platform/controls/right_to_left.h"

#include <QButtonGroup>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

#include <cmath>

namespace zt::core {

namespace {
const QString ExportFilter = QStringLiteral("Excel Format (*.xls)|*.xls");
const QString ExportExtension = QStringLiteral(".xls");
constexpr qint32 SavedButtons = 1048640; // information icon, right-to-left reading
constexpr qint32 FailedButtons = controls::vbExclamation | controls::vbMsgBoxRtlReading;

// A file that could not be written: the message names it and says why (the file that was
// there stays as it was, and nothing is opened).
void tellNotWritten(const QString& failure)
{
    SysMsgBox(failure, FailedButtons, QStringLiteral("EXCEL"));
}

// The HTML table into the chosen file; false, after the message, when it could not be
// written whole.
bool writeHtmlTable(const grid::FlexGrid& grid, const QString& path)
{
    QString failure;
    if (MdlFlexGridHtml::FlexGridToHtml(grid, path, &failure))
        return true;
    tellNotWritten(failure);
    return false;
}
} // namespace

// ---- frmCommonDialog ------------------------------------------------------------------------

frmCommonDialog::frmCommonDialog()
{
    setObjectName(QStringLiteral("frmCommonDialog"));
    setAttribute(Qt::WA_DontShowOnScreen);
}

frmCommonDialog& frmCommonDialog::instance()
{
    // The QPointer turns null when the form is deleted, so the next call makes a new form instead
    // of returning a dangling reference.
    static thread_local QPointer<frmCommonDialog> form;
    if (!form)
        form = new frmCommonDialog();
    return *form;
}

QString frmCommonDialog::GetFileName_MdiMain(const QString& filter, const QString& defaultExtension, bool open)
{
    controls::FileDialogRequest request;
    request.open = open;
    request.filter = filter;
    request.defaultExtension = defaultExtension;
    return controls::chooseFile(request);
}

// ---- Frm_ExportToExcel ------------------------------------------------------------------------

Frm_ExportToExcel::Frm_ExportToExcel()
{
    setObjectName(QStringLiteral("Frm_ExportToExcel"));
    setWindowTitle(QStringLiteral("ارسال به اكسل"));
    controls::ownRightToLeft(this);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* group = new QButtonGroup(this);
    const QString captions[4] = {QStringLiteral("فرمت I"), QStringLiteral("فرمت II"), QStringLiteral("فرمت III"),
                                 QStringLiteral("فرمت V")};
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(captions[i], this);
        options_[i]->setObjectName(QStringLiteral("Opt_export(%1)").arg(i));
        group->addButton(options_[i], i);
        layout->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { Opt_export_Click(i); });
    }
    export_ = new QPushButton(QStringLiteral("Export"), this);
    export_->setObjectName(QStringLiteral("cmdReportToExcel"));
    // Keeps Enter pressed on an option button from starting the export.
    export_->setAutoDefault(false);
    layout->addWidget(export_);
    connect(export_, &QPushButton::clicked, this, &Frm_ExportToExcel::cmdReportToExcel_Click);
}

Frm_ExportToExcel& Frm_ExportToExcel::instance()
{
    static thread_local QPointer<Frm_ExportToExcel> dialog;
    if (!dialog)
        dialog = new Frm_ExportToExcel();
    return *dialog;
}

// Gives nullptr for an index outside 0 to 3.
QRadioButton* Frm_ExportToExcel::option(int index) const { return index >= 0 && index < 4 ? options_[index] : nullptr; }

void Frm_ExportToExcel::inti(QWidget*, grid::FlexGrid* grid, qint16 rows, qint16 cols, qint16 flag, const QString& title)
{
    // grid_ is a QPointer and turns null if the grid is destroyed, which is why each save method
    // tests it before use.
    grid_ = grid;
    rows_ = rows;
    cols_ = cols;
    flag_ = flag;
    title_ = title;
}

void Frm_ExportToExcel::loadForm()
{
    // The instance keeps its last choice between showings. setChecked does not emit clicked, so
    // Opt_export_Click will not run and kind_ has to be reset here together with the button.
    kind_ = 0;
    options_[0]->setChecked(true);
    SetFormFonts(this, QStringLiteral("Tahoma"), QStringLiteral("Tahoma"), QStringLiteral("Tahoma"));
    adjustSize();
    CenterForm(this);
}

void Frm_ExportToExcel::Opt_export_Click(int index) { kind_ = index; }

void Frm_ExportToExcel::cmdReportToExcel_Click()
{
    {
        // The inner block ends the hourglass's life before done() closes the dialog.
        Hourglass hourglass(this);
        // Errors are ignored: a failing step is skipped and the dialog closes.
        try {
            switch (kind_) {
            case 0: SaveGridAsExcel(); break;
            case 1: SaveHtmlAndExplore(); break;
            case 2: SaveHtmlAndOpen(); break;
            case 3: SendGridToExcel(); break;
            default: break;
            }
        } catch (const std::exception&) {
        }
    }
    // Reached after a success, a swallowed failure and a cancelled file dialog alike; it ends the
    // exec() in ShowExportDialog.
    done(QDialog::Accepted);
}

void Frm_ExportToExcel::SaveGridAsExcel()
{
    // With no grid, or one of at most one row, the method ends before the file dialog appears.
    if (!grid_ || grid_->Rows() <= 1)
        return;
    const QString path = frmCommonDialog::instance().GetFileName_MdiMain(ExportFilter, ExportExtension, false);
    if (path.isEmpty())
        return;
    // Caught here because the catch in cmdReportToExcel_Click would drop the reason silently; the
    // return also skips the saved message.
    try {
        grid_->SaveGrid(path, grid::SaveTabText, true);
    } catch (const com::Error& e) {
        tellNotWritten(e.description());
        return;
    }
    // Only a file that was written is reported as saved.
    SysMsgBox(QStringLiteral("فايل ذخيره شد"), SavedButtons, QStringLiteral("EXCEL"));
}

void Frm_ExportToExcel::SaveHtmlAndExplore()
{
    // The path is asked for before the grid is tested, and the row count is not tested at all, so
    // a grid of headings alone is still exported here.
    const QString path = frmCommonDialog::instance().GetFileName_MdiMain(ExportFilter, ExportExtension, false);
    if (path.isEmpty() || !grid_)
        return;
    if (writeHtmlTable(*grid_, path))
        controls::shellOpen(QFileInfo(path).absolutePath());
}

void Frm_ExportToExcel::SaveHtmlAndOpen()
{
    const QString path = frmCommonDialog::instance().GetFileName_MdiMain(ExportFilter, ExportExtension, false);
    if (path.isEmpty() || !grid_)
        return;
    if (writeHtmlTable(*grid_, path))
        controls::shellOpen(path);
}

QString SheetColumnLetters(int cols)
{
    // 25 columns give 64.96, below 65, and so the single letter "Z"; 27 give 65.04, floored to 65,
    // and so "AB".
    const double lead = double(cols) / 26.0 + 64.0;
    const QChar last(65 + cols % 26);
    if (lead < 65.0)
        return QString(last);
    return QString(QChar(int(std::floor(lead)))) + last;
}

namespace {

int sheetColumnNumber(const QString& letters) // "A" 1, "AZ" 52
{
    int n = 0;
    // Base 26 with A as 1: "AZ" gives 1, then 1 * 26 + 26 = 52. The caller subtracts 1 to get a
    // zero-based column.
    for (QChar ch : letters)
        n = n * 26 + (ch.unicode() - 64);
    return n;
}

} // namespace

// Grid cell (gr, gc) lands in zero-based sheet row gr + 1 and column gc + 1. rows is changed in
// the caller too, so rows_ stays 2 higher until inti sets it again.
engine::xls::Workbook BuildGridWorkbook(const grid::FlexGrid& grid, qint16& rows, qint16 cols, qint16 format,
                                        const QString& title)
{
    using namespace engine::xls;
    Workbook book;
    Sheet& sheet = book.addSheet(title.isEmpty() ? QStringLiteral("Sheet1") : title);
    sheet.setRightToLeft(grid.RightToLeft());
    // With 10 passed in, rows becomes 12, lastRow 11, and the last grid row asked for is 10.
    rows = qint16(rows + 2);
    // The range runs from A1 to the computed column and row `rows`: the array's rows 0 to
    // rows - 1 and columns 0 to cols land in it, the grid's cells from B2 on.
    const int lastColumn = std::min(sheetColumnNumber(SheetColumnLetters(cols)) - 1, Sheet::MaxColumns - 1);
    const int lastRow = std::min(int(rows) - 1, Sheet::MaxRows - 1);
    // The longest text length of each sheet column; index 0 stays 0 because column A is left
    // empty.
    std::vector<int> widths(size_t(lastColumn) + 1, 0);
    auto colour = [](grid::OleColor c) { return std::int64_t(grid::resolveColor(c) & 0xFFFFFF); };
    for (int r = grid.FixedRows(); r <= lastRow; ++r) {
        const int gr = r - 1;
        // For cols 3, c runs from 1 to 3 and reads grid columns 0 to 2 into B to D.
        for (int c = 1; c <= cols && c <= lastColumn; ++c) {
            const int gc = c - 1;
            // The counts come from the caller and may reach past the grid: in the example of 10
            // rows, grid row 10 does not exist and is skipped.
            if (gr < 0 || gr >= grid.Rows() || gc >= grid.Cols())
                continue; // beyond the grid: the element stays empty
            const QString text = grid.TextMatrix(gr, gc);
            CellStyle style;
            style.rightToLeft = grid.RightToLeft();
            const bool fixed = gr < grid.FixedRows() || gc < grid.FixedCols();
            style.font.bold = fixed; // the table format's heading
            const auto back = grid::OleColor(grid.Cell(grid::CellBackColor, gr, gc).toLongLong());
            const auto fore = grid::OleColor(grid.Cell(grid::CellForeColor, gr, gc).toLongLong());
            // A colour of 0 counts as not set: a fixed cell then takes the grid's fixed
            // background, and another cell gets no fill. The text colour follows the same rule
            // without a fallback.
            if (back)
                style.fill = colour(back);
            else if (fixed)
                style.fill = colour(grid.BackColorFixed());
            if (fore)
                style.font.color = colour(fore);
            const int s = book.addStyle(style);
            bool number = false;
            // Text that parses whole as a number is stored as one, so "0012" becomes 12, while
            // "1,200" stays text. "nan" and "inf" parse too, and the isfinite test sends them to
            // setText.
            const double value = text.trimmed().toDouble(&number);
            if (text.isEmpty())
                sheet.setBlank(r, c, s);
            else if (number && std::isfinite(value))
                sheet.setNumber(r, c, value, s);
            else
                sheet.setText(r, c, text, s);
            widths[size_t(c)] = std::max(widths[size_t(c)], int(text.size()));
        }
    }
    // A column whose longest text has 10 characters gets width 12; a column without text keeps its
    // default width.
    for (int c = 1; c <= lastColumn; ++c)
        if (widths[size_t(c)] > 0)
            sheet.setColumnWidth(c, widths[size_t(c)] + 2);
    Q_UNUSED(format);
    return book;
}

void Frm_ExportToExcel::SendGridToExcel()
{
    if (!grid_)
        return;
    const engine::xls::Workbook book = BuildGridWorkbook(*grid_, rows_, cols_, flag_, title_);
    // A new name in the temporary folder, and the workbook written whole under it: a cut
    // workbook is never opened.
    QString path;
    do {
        // The random number is padded to 8 hexadecimal digits, 255 giving 000000ff, and drawn
        // again while a file of that name exists.
        path = QDir(QDir::tempPath())
                   .filePath(QStringLiteral("Zentrove-%1.xls").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(path));
    try {
        com::writeFile(path, book.toBytes(), QStringLiteral("Frm_ExportToExcel"));
    } catch (const com::Error& e) {
        tellNotWritten(e.description());
        return;
    }
    // When nothing opens the workbook it is deleted, so no unread file stays in the temporary
    // folder; an opened one is left for the application to read.
    if (!controls::shellOpen(path)) {
        QFile::remove(path);
        controls::messageBox(QStringLiteral("You need Microsoft Excel to use this function"), controls::vbExclamation,
                             QStringLiteral("Print to Excel"), this);
    }
}

// The order matters: inti replaces the values of the last showing, loadForm resets the choice, and
// exec() returns once the dialog has closed.
void ShowExportDialog(QWidget* form, grid::FlexGrid* grid, qint16 rows, qint16 cols, qint16 flag, const QString& title)
{
    Frm_ExportToExcel& dialog = Frm_ExportToExcel::instance();
    dialog.inti(form, grid, rows, cols, flag, title);
    dialog.loadForm();
    dialog.exec();
}

} // namespace zt::core

#pragma once
// The grid export dialog Frm_ExportToExcel ("ارسال به اكسل"): exports the rows of a flex
// grid in one of four ways, chosen by its option buttons Opt_export(0) to Opt_export(3) and
// run by its button cmdReportToExcel ("Export"):
//
//   0 "فرمت I"   the grid's own save (SaveGrid, format 4, fixed cells) into a chosen file,
//                then "فايل ذخيره شد"; nothing at all for a grid without data rows
//   1 "فرمت II"  the grid as an HTML table (FlexGridToHtml) into a chosen file, then the
//                desktop's file manager opens the folder that holds it
//   2 "فرمت III" the HTML table, then the file opens with the application registered for it
//   3 "فرمت V"   a new workbook: the grid's cells from B2 on (row 1 and column A empty), the
//                range's last column as the spreadsheet letters computed from the column
//                count, the columns fitted to their texts, the fixed rows bold, the cells'
//                own colours; written as an .xls file into the temporary folder and opened
//                with the registered spreadsheet application. When none opens it, the
//                message "You need Microsoft Excel to use this function" ("Print to Excel").
//
// The file names come from frmCommonDialog's GetFileName_MdiMain with the filter
// "Excel Format (*.xls)|*.xls", the extension ".xls" and the save dialog; a cancelled
// dialog exports nothing. A failing export step is skipped without a message, and the
// dialog closes as after a successful export — but "فايل ذخيره شد" is shown only for a file
// that was written, and an HTML table that cannot be written whole (a full disk) leaves the
// file that was there as it was, says "امكان نوشتن فايل «path» وجود ندارد." and opens nothing.
//
// The dialog is one shared instance per thread; ShowExportDialog hands the grid over
// through inti and shows it modal. Every export unloads it; the next showing starts again
// with kind 0 selected.

#include "platform/engine/export/xls_writer.h"

#include <QDialog>
#include <QPointer>
#include <QString>

class QRadioButton;
class QPushButton;

namespace zt::grid {
class FlexGrid;
}

namespace zt::core {

class frmCommonDialog : public QWidget {
    Q_OBJECT
public:
    static frmCommonDialog& instance(); // the thread's hidden form, made on first use
    // The chosen path; "" when the user cancels (also after an earlier call chose a file).
    QString GetFileName_MdiMain(const QString& filter, const QString& defaultExtension, bool open);

private:
    frmCommonDialog();
};

class Frm_ExportToExcel : public QDialog {
    Q_OBJECT
public:
    static Frm_ExportToExcel& instance(); // the thread's shared instance, made on first use

    // Stores grid, rows, cols, flag (the spreadsheet's table format number) and title (the
    // new sheet's name); frm is not used.
    void inti(QWidget* frm, grid::FlexGrid* grid, qint16 rows, qint16 cols, qint16 flag, const QString& title);
    int intExportKind() const { return kind_; }
    qint16 rows() const { return rows_; }
    qint16 cols() const { return cols_; }

    // Form_Load: kind 0, its option selected, centred on the screen.
    void loadForm();
    void Opt_export_Click(int index);
    void cmdReportToExcel_Click();

    QRadioButton* option(int index) const;

private:
    Frm_ExportToExcel();
    void SaveGridAsExcel();
    void SaveHtmlAndExplore();
    void SaveHtmlAndOpen();
    void SendGridToExcel();

    QPointer<grid::FlexGrid> grid_;
    qint16 rows_ = 0, cols_ = 0, flag_ = 1;
    QString title_;
    int kind_ = 0;
    QRadioButton* options_[4] = {};
    QPushButton* export_ = nullptr;
};

// Passes the six values to inti of the shared instance, then shows it modal, without owner.
void ShowExportDialog(QWidget* form, grid::FlexGrid* grid, qint16 rows, qint16 cols, qint16 flag, const QString& title);

// The spreadsheet letters of the range's last column for a grid of cols columns: one letter
// (code 65 + cols mod 26) below 26 columns, else two (floor(cols / 26 + 64), then 65 + cols
// mod 26): "D" for 3, "AA" for 26, "AZ" for 51.
QString SheetColumnLetters(int cols);
// The workbook of kind 3 (rows grows by 2, as the export's own count does).
engine::xls::Workbook BuildGridWorkbook(const grid::FlexGrid& grid, qint16& rows, qint16 cols, qint16 format,
                                        const QString& title);

} // namespace zt::core

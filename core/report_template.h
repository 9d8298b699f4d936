#pragma once
// The report layout template: what every layout shares.
//
//   SetupReport            places the preview, connects DataControl1 to the report connection,
//                          builds the Persian toolbar (save, reload, export only with
//                          gRepAccess) and localises the engine's own tools
//   ReportToolbarClick     the layouts' ToolbarClick: dispatches on the tool's caption
//   Save/LoadReportDocument, ExportReport*      the toolbar's actions
//   GetReportFileName      the open/save file dialog; an empty text means no file
//   FormatNumberField      the shared number format of report fields
//   FillHeaderFurniture, SetPageNumberField, CenterReportTitle    the header furniture
//
// A layout uses it from its own handlers:
//
//     void initialize() override { SetReportTitle(); SetupReport(*this); CenterReportTitle(*this, {"lblTitle"}); }
//     void toolbarClick(engine::Tool& tool) override { ReportToolbarClick(*this, tool); }
//     PageHeader.onFormat = [this] { FillHeaderFurniture(*this); };
//     PageFooter.onFormat = [this] { SetPageNumberField(*this); };
//
// The export filters are late-bound objects created by ProgID (kPdfExportProgId, ...), so a
// filter that cannot be created ends an export without a message. docs/report-template.md
// describes the whole template.

#include "core/shared_state.h"
#include "platform/engine/document.h"
#include "platform/engine/report.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace zt::core {

// Captions of the tools the template adds, in toolbar order; the caption is the tool's identity.
inline const QString kToolSave = QStringLiteral("ذخيره");
inline const QString kToolLoad = QStringLiteral("بازيابي");
inline const QString kToolPdf = QStringLiteral("PDF");
inline const QString kToolRtf = QStringLiteral("RTF");
inline const QString kToolExcel = QStringLiteral("Excel");
inline const QString kToolText = QStringLiteral("Text");
inline const QString kToolStop = QStringLiteral("توقف");
inline const QString kToolClose = QStringLiteral("بازگشت");

// The export filters by name.
inline const QString kPdfExportProgId = QStringLiteral("ActiveReportsPDFExport.ARExportPDF");
inline const QString kRtfExportProgId = QStringLiteral("ActiveReportsRTFExport.ARExportRTF");
inline const QString kExcelExportProgId = QStringLiteral("ActiveReportsExcelExport.ARExportExcel");
inline const QString kTextExportProgId = QStringLiteral("ActiveReportsTextExport.ARExportText");

// Report documents in the file dialog.
inline const QString kReportDocumentFilter = QStringLiteral("Report Document File (*.rdf)|*.rdf");
inline const QString kReportDocumentExtension = QStringLiteral(".rdf");

// Export kinds of ExportReport.
enum ExportKind : int { ExportText = 0, ExportExcel = 1, ExportPdf = 2, ExportRtf = 3 };

struct ExportKindInfo {
    QString progId;
    QString filter;     // file dialog filter
    QString extension;  // default extension
};
// The filter, dialog filter and extension of a kind 0 to 3; nullptr for any other kind.
const ExportKindInfo* exportKindInfo(int kind);

// 1. MDIChild: Left and Top 0, else 15 and 60 twips. 2. DataControl1 on gReportConn's
// connection (left as it is while there is no report connection). 3. With gRepAccess the six
// tools "ذخيره" … "Text", then always "توقف" and "بازگشت" (a tool whose caption is already on
// the toolbar is not added twice). 4. Toolbar font TAHOMA 8, not bold. 5. Toolbar visible,
// zoom -1 (page width). 6. Localize 0 "فهرست", 1 "عرض صفحه", 2 "كل صفحه". 7. "&Back" reads
// "قبلي", "F&orward" "بعدي", "&Print..." "چاپ" with gRepAccess and is hidden without it.
void SetupReport(engine::Report& rpt);

// gReportTitle := gCompanyName (the one implementation is setReportTitle of shared_state.h).
inline void SetReportTitle() { setReportTitle(); }

// Compares the tool's caption with "بازگشت" (unload the layout), "ذخيره", "بازيابي", "PDF",
// "RTF", "Excel", "Text" and "توقف" (Stop), in this order; the first equal one acts, any
// other caption does nothing. A failure of saving, reloading or exporting is shown to the
// user as a Persian message (the shown pages and any file already there stay as they were).
void ReportToolbarClick(engine::Report& rpt, const engine::Tool& tool);

// Asks for a .rdf file (save / open) and saves or reloads the rendered pages; no file: nothing.
// A failure raises com::Error.
void SaveReportDocument(engine::Report& rpt);
void LoadReportDocument(engine::Report& rpt);

// ExportReport with kinds 2, 3, 1, 0.
void ExportReportPdf(engine::Report& rpt);
void ExportReportRtf(engine::Report& rpt);
void ExportReportExcel(engine::Report& rpt);
void ExportReportText(engine::Report& rpt);

// Creates the kind's export filter by ProgID and asks for a file; when either fails, or no
// file is chosen, or the kind is not 0 to 3, nothing happens. Otherwise the filter's FileName
// is set and Export is called with the layout's pages; a failure there raises com::Error.
void ExportReport(int kind, engine::Report& rpt);

// The file dialog of the hidden utility form (through the file-dialog seam) with the filter
// and default extension; the open dialog when isOpen, else the save dialog. Returns the chosen
// path, or an empty text when the user cancels (whatever an earlier call chose).
QString GetReportFileName(const QString& filter, const QString& defaultExtension, bool isOpen);

// Formats one numeric field in place: "#,#" for a whole number; with a fraction "0.###" below
// 1 (negative values included) and "#,#.###" otherwise; an empty result shows 0; a result
// that lost its whole fraction to rounding ("1,234.") is shown with "#,#". The source is the
// field's Text with blnUseText, else its DataValue; blnWholeOnly formats with "#,#" only.
// Only the shown text changes; DataValue keeps the value.
void FormatNumberField(engine::Control& field, bool blnUseText, bool blnWholeOnly);

// The header furniture, on those of the controls the layout has: lblDate := ShamsiDateText
// (today, 2), lblTime := the time of day "HH:mm", lblTitle := gReportTitle, lblReporter :=
// gReportUserName.
// lblTitle is then fitted to its text (FitTitleBox).
void FillHeaderFurniture(engine::Report& rpt);

// A title box whose text is wider than the box widens to the text, on its line: from its
// centre for a centred title (from its right edge for a right-aligned one, its left edge for a
// left-aligned one), as far as the controls beside it on its line and the print width leave
// room. A text longer than that room wraps in the widened box and the section grows with it.
// Nothing changes for a text that fits.
void FitTitleBox(engine::Report& rpt, engine::Control& title);

// The rule by which a layout prints a real warehouse's data, applied to its design once, at the
// end of its constructor: a figure never wraps — every left-to-right field keeps to one line
// and shrinks to fit its box, down to 6 pt; a name wraps — every right-to-left field and label
// grows down when its text needs more lines, and its section grows with it. Texts that fit
// print as designed. Called once per layout (its constructor or its initialisation), before
// the layout's own exceptions to it.
void ApplyFitRule(engine::Report& rpt);

// The page number field (txtPageNo unless named otherwise) := the current page number.
void SetPageNumberField(engine::Report& rpt, const QString& field = QStringLiteral("txtPageNo"));

// Each named control's left := (print width - its width) / 2, in single precision. A name the
// layout does not have raises com::Error.
void CenterReportTitle(engine::Report& rpt, const QStringList& controls);

// The rendered pages as the export filters' Export takes them.
QVariant pagesArgument(const engine::Report& rpt);

// Puts the four export filters into the ProgID registry (done when the library loads; tests
// call it again after replacing one).
void registerReportExportFilters();

} // namespace zt::core


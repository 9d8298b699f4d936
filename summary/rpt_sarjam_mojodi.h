#pragma once
// frmRptSarjamMojodi: the line summary by transaction and item as a grid with a yellow
// totals row. The caller sets the insert texts and the kind, then shows the window; loading
// runs the line-summary procedure on the lookup connection with those texts:
//
//   kind "موجودي"   caption "گزارش خطي سر جمع موجودي"
//                   exec sp_RptSarjamMojodi'<strSql>',موجودي
//   any other kind  caption "گزارش سر جمع ريالي"
//                   exec sp_RptSarjamMojodiReialMeghdar '<strSqlQty>','<strSql>',<kind>
//
// The insert texts go between the quotes unchanged: their callers write every quote in them
// twice. The totals row carries "جمع کل" in the third column and, from the fourth column on,
// each column's sum, shown "###,###". Print asks for a printer first; Excel opens the
// export dialog. Both need at least the header and the totals row.
//
// One shared instance per thread; its strings stay between showings. Every showing loads
// afresh, also when the window is still open (a modeless window shown again shows the new
// texts' figures, never the old ones). A failing statement raises its error to the caller
// and leaves the window closed.

#include <QDialog>
#include <QString>

class QPushButton;

namespace zt::grid {
class FlexGrid;
class FlexGridView;
} // namespace zt::grid

namespace zt::summary {

namespace viewer_text {
extern const QString KindQuantity;   // "موجودي"
extern const QString KindRial;       // "ريالي"
extern const QString CaptionQuantity; // "گزارش خطي سر جمع موجودي"
extern const QString CaptionRial;     // "گزارش سر جمع ريالي"
extern const QString TotalCaption;    // "جمع کل"
} // namespace viewer_text

class frmRptSarjamMojodi : public QDialog {
    Q_OBJECT
public:
    // The calling thread's shared instance, created when there is none.
    static frmRptSarjamMojodi& instance();
    static frmRptSarjamMojodi* existing();

    QString strSql;
    QString strSqlQty;
    QString strReportKind;

    // The statement of the kind.
    QString statement() const;
    // Form_Load: caption, statement on the lookup connection, the totals row.
    void Form_Load();
    // Loads and shows: modal (waits) or modeless with no owner.
    void showModal();
    void showModeless();

    void cmdPrint_Click();
    void cmdExcel_Click();

    grid::FlexGrid* grid() const { return grid_; }
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExcel = nullptr;

private:
    frmRptSarjamMojodi();
    grid::FlexGrid* grid_ = nullptr;
    grid::FlexGridView* view_ = nullptr;
};

} // namespace zt::summary

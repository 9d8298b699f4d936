#pragma once
// frmGardeshAghlamSar, "گزارش گردش اقلام انبارها    سرجمع": the turnover summary of the three
// fixed warehouses. The user gives a period; OK calls "spr_GardeshRiali_Sarjam" with the to
// date and "SarJam" on the report connection and prints the result through the shared
// arGardesh_SarJam, whose header shows both dates (the from date only there).
//
// On the report dialog frame: no lists, date boxes from the first day of the solar year to
// today. GetReport("GardeshAghlam_SarJam") opens it. No period check; a date box that shows
// text but holds no valid date gets its Persian hint and runs nothing. A failing call or run
// shows its error in a Persian message.

#include "core/report_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zt::ledger {

namespace gardesh_sarjam_text {
extern const QString Caption;  // "گزارش گردش اقلام انبارها    سرجمع"
extern const char Procedure[]; // "spr_GardeshRiali_Sarjam"
} // namespace gardesh_sarjam_text

class frmGardeshAghlamSar : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmGardeshAghlamSar();

    // The procedure's two values: the to date and "SarJam".
    QVariantList procedureValues() const;

    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

private:
    void print();
};

} // namespace zt::ledger

#pragma once
// frmAmalkardRiali, "عملكرد مقداري/ريالي ": the quantity and rial performance of each item
// over a period. The user chooses the period, warehouses (none: every listed one), warehouse
// types (all preselected), an item range and the paper; OK calls "spr_AmalkardRiali" on the
// report connection with seven values (from, to, warehouse keys, type keys, from item, to
// item as numbers or Null, 0) and prints the result through a new AmalkardRiali ("كاغذ A3")
// or AmalkardRiali_A4 ("كاغذ A4") each time, so several previews may be open at once.
//
// On the report dialog frame: lists through the report connection, no access check, date
// boxes from the first day of the solar year to today. GetReport("spr_AmalkardRiali") opens
// it. The period is not checked (another year or a reversed period goes to the procedure as
// it is); a date box that shows text but holds no valid date gets its Persian hint and runs
// nothing. A failing call or run shows its error in a Persian message.

#include "core/report_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::ledger {

namespace amalkard_text {
extern const QString Caption;  // "عملكرد مقداري/ريالي "
extern const char Procedure[]; // "spr_AmalkardRiali"
} // namespace amalkard_text

class frmAmalkardRiali : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmAmalkardRiali();

    // The procedure's seven values as the dialog stands.
    QVariantList procedureValues() const;

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    QRadioButton* OptPaper0 = nullptr; // "كاغذ A3"
    QRadioButton* OptPaper1 = nullptr; // "كاغذ A4"
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    void print();
};

} // namespace zt::ledger

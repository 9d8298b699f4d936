#pragma once
// frmTypeOfNerkh, "انواع نرخ": the rates at which items were received. The user chooses
// warehouses, warehouse types (1.101 and 2.101 chosen at load), receipt transaction types, a
// period and an item range; OK runs spr_TypeOfNerkh4 on the report connection and prints its
// rows through the shared arTypeOfNerkh, shown modeless with no owner.
//
// The dialog checks neither the period nor the selections: no selection stands for every
// listed entry, a period across two years or an empty date box goes to the procedure as it
// is. A date box that shows text but holds no valid date gets its Persian hint and nothing
// runs. A failing call shows its error in a Persian message and leaves the dialog as it was.
// GetReport("TypeOfNerkh") opens it.

#include "core/report_dialog.h"

#include <QVariantList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::ledger {

namespace rate_types_text {
extern const QString Caption; // "انواع نرخ"
} // namespace rate_types_text

// Selects the entries of list whose key (keys by list position) is one of wanted.
void SelectKeys(controls::ListBox* list, const QList<com::Currency>& keys, const QList<com::Currency>& wanted);
// A combo's bound value as a procedure's item bound: its leading number, or Null when the
// value, trimmed, is empty.
QVariant ItemBound(controls::DataCombo* combo, const QString& field);

class frmTypeOfNerkh : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmTypeOfNerkh();

    // The seven arguments of spr_TypeOfNerkh4 as the dialog stands.
    QVariantList procedureValues() const;
    // The names of the warehouses and types the report covers, for the page header.
    QString warehouseNames() const;
    QString warehouseTypeNames() const;

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstTarakonesh1 = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    void print();
};

} // namespace zt::ledger

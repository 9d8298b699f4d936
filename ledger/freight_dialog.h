#pragma once
// FrmHazineHaml, "گزارش هزينه حمل": the freight costs of the receipt rows of a period. The
// user chooses warehouses, warehouse types, a period inside one solar year and an item range;
// OK calls sp_ViewHazineHaml on the report connection and prints its rows through the shared
// ARpt_HazineHaml, shown modeless with no owner.
//
// No warehouse selected stands for every listed one; no type selected sends an empty type
// list (every type). An item bound goes as the number of the chosen entry, or as no value at
// all when the combo's text names no entry. A period across two years gets the frame's
// message and calls nothing; a date box without a valid date gets its Persian hint. A user
// without warehouses gets the frame's message and OK disabled. A failing call shows its
// error in a Persian message. GetReport("HazineHaml") opens it.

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

namespace freight_text {
extern const QString Caption; // "گزارش هزينه حمل"
} // namespace freight_text

class FrmHazineHaml : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    FrmHazineHaml();

    // The six arguments of sp_ViewHazineHaml as the dialog stands.
    QVariantList procedureValues() const;

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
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

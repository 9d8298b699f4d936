#pragma once
// FrmTaf_Gardesh, "گردش اقلام انبار   تفصيلي": the detailed turnover of items per warehouse up
// to a date, in a grid on the dialog. The user chooses one to five warehouses, at least one
// warehouse type (1.101 preselected), item types (none: every listed one), the date and
// quantities ("MEGHDAR") or rial values ("RIAL"); OK calls "spr_GardeshAghlam_Tafsili" on the
// report connection and shows the result, as it comes, in the sortable grid; the dialog grows
// to show it (8715 twips; 3615 without it). "To Excel" saves the grid's rows.
//
// On the report dialog frame: lists through the lookup connection (no warehouse: the second
// no-access text, OK disabled), item types from V_aNoeKala, only the to-box attached (today),
// the visible grid view. GetReport("spr_GardeshAghlam_Tafsili") opens it.
//
// Missing warehouses, types or date give one message of one line each; six warehouses or
// more the five-warehouse message; nothing runs then. A date that does not exist is refused.
// A run without rows shrinks the dialog, says so, and empties the grid, so that Excel never
// saves an earlier result as if it were the current one. A failing call shows its error in a
// Persian message; the grid and choices stay as they were.

#include "core/report_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class ListBox;
}

namespace zt::ledger {

namespace taf_gardesh_text {
extern const QString Caption;        // "گردش اقلام انبار   تفصيلي"
extern const char Procedure[];       // "spr_GardeshAghlam_Tafsili"
extern const QString TooManyWarehouses; // "امكان انتخاب بيش از پنج انبار وجود ندارد."
} // namespace taf_gardesh_text

class FrmTaf_Gardesh : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxWarehouses = 5;
    static constexpr int kMaxItemTypes = 201;
    static core::FrameVariant frameVariant();
    FrmTaf_Gardesh();

    // The procedure's six values; std::nullopt (with the message shown) when refused.
    std::optional<QVariantList> procedureValues();
    // The dialog's height for a height in twips (the larger of it and what its filters need).
    int heightFor(const QLineEdit* twipsBox) const;
    bool isTall() const;

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstNoeKala = nullptr;
    QLineEdit* txtFDate = nullptr; // made, never attached
    QLineEdit* txtTDate = nullptr;
    QRadioButton* optMeghdar = nullptr;
    QRadioButton* optRial = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLineEdit* txtHeightsmall = nullptr;
    QLineEdit* txtHeightBig = nullptr;
    QWidget* picGrid = nullptr; // Pic_sp_ShowAsnadMasraf: the grid's host
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    void run();
    void setTall(bool tall);
};

} // namespace zt::ledger

#pragma once
// frmSarjam_Last_Nerkh, "گزارش سرجمع آخرين مقدار و آخرين نرخ": the stock of each item at a
// date valued at its last rate. The user chooses warehouses and warehouse types (types 1.101
// and 2.101 preselected; no selection stands for every listed one) and the to date; OK runs
// "Spr_Sarjam_Last_Nerkh" (to date, warehouse keys, type keys) on the report connection and
// prints the result through the shared arSarjam_Last_Nerkh. The from date is shown, not used.
//
// On the report dialog frame: lists from the user's rights through the report connection,
// no access check, date boxes from the first day of the solar year to today.
// GetReport("Spr_Sarjam_Last_Nerkh") opens it.
//
// The dialog checks no period. A to-box that shows text but holds no valid date gets its
// Persian hint and runs nothing (an empty to-box is passed on empty, as the box leaves it).
// A failing call shows its error in a Persian message; the dialog stays as it was.

#include "core/report_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zt::controls {
class ListBox;
}

namespace zt::ledger {

namespace sarjam_text {
extern const QString Caption;   // "گزارش سرجمع آخرين مقدار و آخرين نرخ"
extern const char Procedure[];  // "Spr_Sarjam_Last_Nerkh"
} // namespace sarjam_text

// The shared layout of the valuation and turnover dialogs: the two lists (when lists is
// true), the date frame and the buttons; extra, when given, sits between the dates and the
// buttons.
struct ListsAndDates {
    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;
};
ListsAndDates BuildListsAndDates(QDialog* dialog, QWidget* extra = nullptr, bool lists = true);
// Selects the entries whose key is one of keys.
void SelectKeys(controls::ListBox* list, const QList<com::Currency>& listKeys, const QStringList& keys);

class frmSarjam_Last_Nerkh : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmSarjam_Last_Nerkh();

    void cmdTaeed_Click();
    // The procedure's three values as the dialog stands: to date, warehouse and type key lists.
    QVariantList procedureValues() const;

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    void print();
};

} // namespace zt::ledger

#pragma once
// frmKardexNew, "گزارش كاردكس كالا": the quantity item ledger. The user chooses warehouses,
// warehouse types, a period inside one solar year, the document status (final only, or
// temporary and final), an item-group range and an item range; OK builds the ledger query
// (KardexNewSql) and shows it through the shared arKardexNew, owned by the dialog. The
// layout's data control gets the report connection and time-outs of 10000 s; the report
// connection's own time-out is left alone.
//
// Built on the report dialog frame: warehouse and type lists from the user's rights through
// the lookup connection (no warehouse: the frame's message and OK disabled), date boxes from
// the first day of the current solar year to today. GetReport("ViewKardexKalaNew") opens it.
//
// A period across two years gets the frame's message and runs nothing. A date box that
// holds no valid date (its value is empty) gets a Persian message naming the box, and runs
// nothing. A failing query or run shows its error in a Persian message; the dialog stays as
// it was.

#include "core/report_dialog.h"
#include "ledger/kardex_query.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::ledger {

namespace kardex_text {
extern const QString Caption;       // "گزارش كاردكس كالا"
extern const QString FinalCaption;  // " اسناد نهايي"
extern const QString AllCaption;    // " اسناد موقت و نهايي"
extern const QString Failed;        // first line of a failure's message
} // namespace kardex_text

class frmKardexNew : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmKardexNew();

    void cmdTaeed_Click();
    // The filters as they stand.
    KardexFilter filter() const;
    // The query of the filters; empty when a date is empty.
    QString ledgerSql() const { return KardexNewSql(filter()); }

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QRadioButton* optVaziat1 = nullptr; // "نهايي"
    QRadioButton* optVaziat2 = nullptr; // "موقت و نهايي"
    controls::DataCombo* dcmbFGKala = nullptr;
    controls::DataCombo* dcmbTGKala = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    void buildControls();
};

// Shared by the ledger dialogs: both dates checked as every report dialog checks them (true
// when both hold a valid date); a blank box or one without a valid date is refused naming the
// box ("از تاريخ", "تا تاريخ"), the focus on it.
bool CheckDateBoxes(core::ReportDialogFrame& dialog, QLineEdit* from, QLineEdit* to);
// A failure's message: the first line and the error.
void ShowFailure(QWidget* dialog, const QString& firstLine, const std::exception& e);

} // namespace zt::ledger

#pragma once
// Two small review dialogs on the report dialog frame:
//
// frmResidRoz, "رسيدهاي روزانه" (GetReport "ResidhaRozaneh"): warehouses, item types (codes
// from V_aNoeKala, as many as the view holds), yesterday to today, final or temporary and final
// documents. OK calls spr_ResidhaRozane4 with its eight values (from, to, "1", the warehouse key
// list, "1.101", the item-type code list, "", status 4 or 1) and prints arResidhaRozaneh, its
// preview unowned, the rows numbered from 1 at every run.
//
// fFilterRCount, "گزارش مرور اسناد انبار" (GetReport "ViewCountSanad"): warehouses, warehouse
// types, transaction types (receipts and issues) and the period. OK counts the temporary and
// final receipts and issues per warehouse, type, day and transaction type (CountSanadSql, the
// dates as parameters) and prints arCountSanad, owned by the dialog.
//
// Both check their date boxes before anything is sent, and report "گزارشي موجود نيست" without a
// call when a list has nothing to offer (an empty list would read as every warehouse or type).

#include "platform/engine/sql_query.h"
#include "review/review_dialog.h"

class QRadioButton;

namespace zt::review {

class frmResidRoz : public ReviewDialog {
    Q_OBJECT
public:
    static constexpr const char* ProcedureName = "spr_ResidhaRozane4";
    static core::FrameVariant frameVariant();
    frmResidRoz();

    void cmdTaeed_Click();
    QVariantList procedureValues() const;
    QString statusCaption() const;

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstNoeKala = nullptr;
    QRadioButton* optVaziat[3] = {}; // 1 and 2 are shown
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;
};

class fFilterRCount : public ReviewDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    fFilterRCount();

    // The count statement with the dates as its values.
    engine::SqlQuery CountSanadSql() const;
    void cmdTaeed_Click();

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstTarakonesh = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;
};

} // namespace zt::review

#pragma once
// FrmSefaParam, "پارامترهاي سفارش دهي": the items whose stock at a date stands below (or above)
// a percentage of one ordering parameter, in the chosen warehouses, warehouse types and item
// types; printed through ARpt_ListKalaParam or shown in the dialog's grid and saved as Excel.
// spr_ParameterSefaresh gets eleven values by position:
//    1 the date (yymmdd)           5 "Kamtar" / "Bishtar"        10 the percentage (16-bit,
//    2 warehouse key list           6-9 the four parameter flags     halves to the even one)
//    3 warehouse-type key list          (16-bit; the first chosen    11 0 (32-bit)
//    4 item-type code list              option is 1)
// Missing warehouses, types or date: one message naming each on its own line, no call. A
// percentage beyond 16 bits or more than 201 item types: a message, no call. Excel after an
// empty result saves nothing (the grid is emptied first). GetReport("spr_ParameterSefaresh").

#include "core/report_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class ListBox;
}

namespace zt::stocktaking {

namespace sefaresh_text {
extern const QString NoWarehouse;   // "انبار مشخص نشده است"
extern const QString NoType;        // "نوع انبار مشخص نشده است"
extern const QString NoDate;        // "تا تاريخ مشخص نشده است"
extern const QString BadPercentage; // a percentage outside the 16-bit range
extern const QString TooManyTypes;  // more than 201 item types
} // namespace sefaresh_text

class FrmSefaParam : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static constexpr int kMaxItemTypes = 201;
    static core::FrameVariant frameVariant();
    FrmSefaParam();

    // OpenParamRecordset's checks and values: the message when refused (shown by the caller),
    // else the eleven values.
    struct Choice {
        QString refusal;
        qint32 refusalButtons = 0;
        QVariantList values;
    };
    Choice choice() const;
    // The percentage as passed: the leading number rounded, halves to the even one;
    // std::nullopt beyond the 16-bit range.
    static std::optional<qint16> percentage(const QString& text);

    void cmdTaeed_Click();
    void cmdExcel_Click();

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstNoeKala = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QRadioButton* optParam[5] = {}; // 1 to 4
    QRadioButton* optKamtar = nullptr;
    QRadioButton* optBishtar = nullptr;
    QLineEdit* txtDarsad = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    // The procedure's recordset, or std::nullopt after a refusal (its message shown).
    std::optional<db::Recordset> openParamRecordset();
};

} // namespace zt::stocktaking

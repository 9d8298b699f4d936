#pragma once
// fRFilter, "مرور تفصيلي اسناد ": the detailed review of warehouse documents in quantities.
// GetReport("ViewAllAsnad") opens it (registered as "fRFilter").
//
// OK and Excel call one of four procedures, chosen by "بدون اسناداصلاحي" and "به تفكيك طرف
// حساب", with the same 18 values in the same forms (positions 1 to 18 of the procedure's own
// list; a filter not given goes without a value, so the procedure's default applies):
//    1 " "                          10 the selected transaction types' key list; none: no value
//    2, 3 the dates (yymmdd)        11 status 1 "موقت ", 4 "نهايي"; "هر دو": no value
//    4, 5 item codes as numbers     12, 13 document numbers ("12x" reads 12)
//    6, 7 item-group codes          14 party code, 15 receiving warehouse code, as numbers
//    8 warehouse key list           16 reference, 17 description: trimmed text, NULL when empty
//    9 warehouse-type key list      18 permit number: text ("" when empty) for
//                                      _spr_MorooreTafsiliAsnadNoEslahi_3, else a number
// OK shows the rows in actrep2 (actrep2_Mojavez with "چاپ شماره مجوز"), grouped as the check
// box says at this run, with the period captions of this run; the Excel button saves the same
// rows from the hidden grid. A combo whose text names none of its entries is not a filter.
//
// Before anything is sent: a date box must hold a valid solar date (an empty one passes ""),
// a number box must start with a number; a user offered no warehouse or warehouse type gets
// "گزارشي موجود نيست" (an empty key list would read as every warehouse).

#include "review/review_dialog.h"

#include <QVariantList>

class QCheckBox;
class QRadioButton;

namespace zt::review {

class fRFilter : public ReviewFilterDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    fRFilter();

    void cmdTaeed_Click();
    void cmdExcel_Click();
    void ChkMojavez_Click();

    // The chosen procedure's name.
    QString procedureName() const;
    // The 18 values of the chosen procedure from the filters as they stand.
    QVariantList procedureValues() const;

    QRadioButton* optVaziat[3] = {};
    QLineEdit* TxtmojavezNo = nullptr;
    QLineEdit* txtShomareh1 = nullptr;
    QLineEdit* txtTozih = nullptr;
    QCheckBox* chkTarafeSanad = nullptr;
    QCheckBox* ChkMojavez = nullptr;

private:
    void checkInput() const;
    db::Recordset callChosen();
};

} // namespace zt::review

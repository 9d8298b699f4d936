#pragma once
// frmPrnAsnad, "چاپ اسناد": prints many warehouse documents in one run. The user narrows the
// documents by warehouse, warehouse type, transaction type, solar date, time of day, document
// number, party, receiving warehouse, reference number and description; OK calls
// spr_ResidOrHavaleh_New with these filters on the report connection and prints every
// document it returns through the shared arResid, whose preview opens modeless and unowned.
// The dialog stays open with its filters.
//
// Built on the report dialog frame: warehouse and warehouse-type lists from the user's rights
// (with the no-access check) and the transaction types (their keys in the items' data words),
// all through the lookup connection; date boxes from the first day of the current solar year
// to today. The receiving-warehouse and party combos are bound through the report connection.
// GetReport("PrintAsnad") opens it (registered as "frmPrnAsnad").
//
// The procedure gets its 14 parameters by position:
//    1 ""                                    8 to-number, as 7
//    2 from-date (yymmdd)                    9 party code as a number; no value when none chosen
//    3 to-date (yymmdd)                     10 receiving warehouse code, as 9
//    4 warehouse key list                   11 reference number, blanks cut; NULL when empty
//    5 warehouse-type key list              12 description, as 11
//    6 transaction-type key list            13 from-time as the box shows it ("00:00")
//    7 from-number: the leading number of   14 to-time ("24:00")
//      the box; NULL when it is 0
//
// Before calling, the dialog checks what the procedure could only misread: each date box must
// hold a valid solar date (the frame's date check, blank refused), each time box a time of day
// from 00:00 to 24:00 written HH:MM, and each combo an entry of its list (or nothing);
// otherwise a Persian message names the box, the focus goes to it and nothing runs. Persian
// digits typed in the number, date and time boxes are the digits they show. A user
// offered no warehouse or no warehouse type gets "nothing found" without a call (an empty key
// list would stand for every warehouse or type). A failing call or run is shown as a Persian
// message; no preview opens and the dialog stays as it was.

#include "core/report_dialog.h"

#include <QVariantList>

class QLabel;
class QLineEdit;
class QPushButton;

namespace zt::controls {
class DataCombo;
class ListBox;
class MaskedEdit;
} // namespace zt::controls

namespace zt::documents {

namespace prn_asnad_text {
extern const QString Caption;       // "چاپ اسناد"
extern const QString BadTime;       // a time box without a valid time of day; %1 names the box
extern const QString FromTimeField; // "از ساعت"
extern const QString ToTimeField;   // "تا ساعت"
extern const QString CallFailed;    // the first line of a failed call's message
extern const QString PartyField;    // "طرف حساب", the party combo as refusals name it
extern const QString ReceiverField; // "انبار گيرنده"
} // namespace prn_asnad_text

class frmPrnAsnad : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static constexpr const char* ProcedureName = "spr_ResidOrHavaleh_New";
    static core::FrameVariant frameVariant();

    frmPrnAsnad();

    // The OK button (guarded: a refusal or failure is a message, nothing else happens).
    void cmdTaeed_Click();
    // Entering a document-number box selects its whole text.
    void txtFSanad_GotFocus();
    void txtTSanad_GotFocus();

    // The 14 values of the procedure from the dialog's filters as they stand (no checks).
    QVariantList procedureValues() const;
    // A time text of the boxes' form: "HH:MM" from "00:00" to "24:00".
    static bool isValidTime(const QString& text);
    // The leading decimal number of a text (0 when there is none).
    static double numericValue(const QString& text);

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstTarakonesh = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    controls::MaskedEdit* txtFTime = nullptr;
    controls::MaskedEdit* txtTTime = nullptr;
    QLineEdit* txtFSanad = nullptr;
    QLineEdit* txtTSanad = nullptr;
    controls::DataCombo* dbcTarafeSanad = nullptr;
    controls::DataCombo* dbcAnbarED = nullptr;
    QLineEdit* txtShomareh1 = nullptr;
    QLineEdit* txtTozih = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;

private:
    void buildControls();
    // The checks before the call; core::InputRefused naming the box that fails.
    void checkInput();
    // OK's work, run inside the frame's guard.
    void printDocuments();
};

} // namespace zt::documents

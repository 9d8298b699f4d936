#pragma once
// ffRsarjam, "گزارش سرجمع": the quantity stock summary dialog, opened by GetReport with the
// key "ViewSarjam". The user picks a period, warehouses, warehouse types, transaction types,
// a party, a counterpart warehouse, item-group and item ranges, the document status,
// corrective documents, procurement source, supplier and the store-invoice period, then one
// of five report types (sarjam_query.h). OK previews the type's layout (modeless, owned by
// the dialog) or shows the line-summary viewer (modal); Excel saves the result as the grid's
// tab-separated text.
//
// Built on the report dialog frame: hidden grid Vi_Report, warehouses with the no-access
// check, warehouse types and transaction types through the lookup connection, date boxes
// from the first day of the current solar year to today, no theme fix. The dialog adds the
// store-date pair, the data combos (bound through the lookup connection), the preselection of
// types 1.101, 2.101 and 5.101, the enabling table of the report types, the item lists
// rebound on entering an item combo and the copy rules on leaving a combo.
//
// Before anything runs the dialog checks what a text would only misread: each date box
// must hold a valid solar date (the store dates too when the stock total adds store rows),
// both report dates one year, and a combo the chosen type uses must name a listed entry (a
// typed text matching no entry gets a message naming the field and the focus). An empty
// warehouse or warehouse-type list gives "nothing found". Every OK, Excel and viewer load
// runs guarded: a failure shows a Persian message with its reason and nothing is written.

#include "summary/summary_dialog.h"
#include "summary/sarjam_query.h"

#include <array>
#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::summary {

namespace sarjam_text {
extern const QString Caption;          // "گزارش سرجمع"
extern const QString ReportTypes[5];   // the captions of optReportType 0 to 4
extern const QString FinalOnly;        // " اسناد نهايي"
extern const QString TemporaryAndFinal;// " اسناد موقت و نهايي"
extern const QString Failed;           // the first line of a failure's message
} // namespace sarjam_text

class ffRsarjam : public SummaryDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    ffRsarjam();

    // Handlers.
    void optReportType_Click(int index);
    void dcmbFGKala_LostFocus();
    void dcmbFKala_GotFocus();
    void dcmbTKala_GotFocus();
    void dcmbFKala_LostFocus();
    void dcmbTKala_LostFocus();
    void cmdTaeed_Click();
    void cmdExcel_Click();

    // The chosen report type (optReportType index), -1 when none.
    int reportType() const;
    // The filters as they stand, checked: std::nullopt after the message (focus on the box).
    std::optional<SarjamChoice> readChoice();
    // The item list an item combo gets on entering it.
    QString itemListSql(bool fromCombo) const;

    std::array<QRadioButton*, 5> optReportType{};
    QRadioButton* optVaziat1 = nullptr;
    QRadioButton* optVaziat2 = nullptr;
    QRadioButton* optYes = nullptr;
    QRadioButton* optNo = nullptr;
    QRadioButton* optManbaeTahiyeh1 = nullptr;
    QRadioButton* optManbaeTahiyeh2 = nullptr;
    QRadioButton* optManbaeTahiyeh3 = nullptr;
    QRadioButton* optMonfared = nullptr;
    QRadioButton* optHardo = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QLineEdit* txtFDateInv = nullptr;
    QLineEdit* txtToDateInv = nullptr;
    controls::DataCombo* dcbSupplier = nullptr;
    controls::DataCombo* dcmbFTarafeSanad = nullptr;
    controls::DataCombo* dbcAnbarED = nullptr;
    controls::DataCombo* dcmbFGKala = nullptr;
    controls::DataCombo* dcmbTGKala = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::ListBox* lstTarakonesh = nullptr;
    QGroupBox* FraTarakonesh = nullptr;
    QCheckBox* ChkSep = nullptr;
    QCheckBox* chkEslash = nullptr;
    QCheckBox* chkSum = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;
    QWidget* picGridRpt = nullptr;

    com::ObjectPtr dtcFDateInv, dtcToDateInv;

protected:
    void loadOwnLists() override;
    void unloadOwn() override;

private:
    void buildControls();
    void PrintSummaryWithStore(const SarjamChoice& c);
    QString storeDateText(const com::ObjectPtr& box) const;
};

// Checkbox value as the layouts read it: 1 ticked, 0 not.
int checkValue(const QCheckBox* box);

} // namespace zt::summary

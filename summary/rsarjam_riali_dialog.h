#pragma once
// ffRsarjamRiali, "سرجمع موجودي كالا  مقداري/ريالي": the stock summary in quantity and rial,
// opened by GetReport with the key "ViewSarjamRiali". Report types 0, 2, 3, 4 call their
// procedure on the report connection and preview its layout (modeless, no owner); type 5
// hands the line report's two insert texts to frmRptSarjamMojodi (modeless, no owner); Excel
// saves the same result as the grid's tab-separated text (riali_query.h).
//
// Built on the report dialog frame: hidden grid Vi_Report, warehouses and warehouse types of
// the user's rights and the transaction types, all on the report connection (no no-access
// message), the date boxes from the first day of the current solar year to today, no theme
// fix. The dialog binds its five combos at load on the report connection, rebinds an item
// combo on entering it through the lookup connection (a single group lists its items), and
// copies a from-value into an empty to-combo on leaving it.
//
// Before any call: valid dates in one year, listed entries in the combos the type reads, and
// warehouses and warehouse types to report on ("گزارشي موجود نيست" otherwise). A filter the
// chosen type disables reaches nothing. Every call runs guarded: a failure shows a Persian
// message with its reason, the hourglass comes back, nothing is written.

#include "summary/summary_dialog.h"
#include "summary/riali_query.h"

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

namespace riali_text {
extern const QString Caption;        // "سرجمع موجودي كالا  مقداري/ريالي"
extern const QString ReportTypes[6]; // captions by index (1 unused)
} // namespace riali_text

class ffRsarjamRiali : public SummaryDialog {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    ffRsarjamRiali();

    void optReportType_Click(int index);
    void dcmbFGKala_LostFocus();
    void dcmbFKala_LostFocus();
    void dcmbFKala_GotFocus();
    void dcmbTKala_GotFocus();
    void cmdTaeed_Click();
    void cmdExcel_Click();

    int reportType() const; // 0, 2, 3, 4, 5 or -1
    std::optional<RialChoice> readChoice();
    QString itemListSql() const;

    std::array<QRadioButton*, 6> optReportType{}; // index 1 stays empty
    QRadioButton* optYes = nullptr;
    QRadioButton* optNo = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    controls::DataCombo* dcmbFTarafeSanad = nullptr;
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

protected:
    void loadOwnLists() override;

private:
    void buildControls();
    void run(const RialChoice& c);
    std::optional<db::Recordset> result(const RialChoice& c);
};

} // namespace zt::summary

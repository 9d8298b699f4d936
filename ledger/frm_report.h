#pragma once
// frmReport, "گزارش": the general warehouse report dialog. One dialog serves several report
// keys (ReportName): the transfer reconciliation "MoghaEnteAnbars", the stock list
// "MojoodieKala", the stock movement "MojoodiAVBSN", the item ledger "Kardex", the deliveries
// "TahvilBeAnbar" and the four delivery summaries "0" to "3". The key decides the filters shown,
// the procedure the Report button runs and the layout that prints the result; with
// "نمايش گزارش در جدول" ticked the result goes to the dialog's grid instead (not for
// "MoghaEnteAnbars", which only prints).
//
// Built on the report dialog frame: warehouse and warehouse-type combos from the user's rights
// on the report connection, date boxes from the first day of the fiscal year to today, Enter
// through the off-screen cmdNext, Esc and cmdExit close. The warehouse type of the last run
// that passed its checks is kept in the settings store (section "Settings", key
// "ReportNoeAnbar", application "Zentrove") and preselected at the next load; frmReportRiali
// shares it.
//
// Re-keying an open dialog starts from the designed arrangement, then applies the new key: the
// filter values the user chose stay, nothing of the old key's captions, frames or hidden boxes
// does. The Report button refuses, with a Persian message and without running anything: a key
// this dialog does not serve (the empty key of a fresh ShowReportForm among them), missing
// filters (one message, one line per filter, in the designed order), and a combo whose typed
// text names no entry of its list. A failing call or print is shown as a Persian message; the
// pointer comes back and no preview opens. The keys "0" to "3" run their procedure and tell the
// user that their result has no layout to be shown in.

#include "core/report_dialog.h"

#include <QVariant>
#include <QVariantList>

#include <optional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zt::grid {
class FlexGrid;
}

namespace zt::ledger {

namespace report_text {
extern const QString Caption;            // "گزارش"
extern const QString TransferCaption;    // "انتقال بين انبارها"
extern const QString SenderCaption;      // "انبار فرستنده"
extern const QString WarehouseCaption;   // "انبار "
extern const QString NoFromDate;         // "از تاريخ مشخص نشده است"
extern const QString NoToDate;           // "تا تاريخ مشخص نشده است"
extern const QString NoWarehouse;        // "انبار مشخص نشده است"
extern const QString NoReceiver;         // "انبار تحويل گيرنده مشخص نشده است"
extern const QString NoLastItem;         // "تا كالا را مشخص نماييد"
extern const QString NoWarehouseType;    // "نوع انبار مشخص نشده است"
extern const QString NoReceiverOrParty;  // "انبار تحويل گيرنده/طرف تحويل گيرنده مشخص نشده است"
extern const QString NoKey;              // the empty key: no report chosen
extern const QString UnknownKey;         // "%1": a key this dialog does not serve
extern const QString NoLayout;           // the keys "0" to "3": nothing to show the result in
extern const QString Failed;             // first line of a failed run's message
extern const QString HeaderText1, HeaderText2, HeaderText3; // the grid headings
} // namespace report_text

// The settings value shared with frmReportRiali.
namespace report_setting {
inline const QString App = QStringLiteral("Zentrove");
inline const QString Section = QStringLiteral("Settings");
inline const QString Key = QStringLiteral("ReportNoeAnbar");
} // namespace report_setting

class frmReport : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();

    frmReport();

    QString ReportName() const { return reportName_; }
    void setReportName(const QString& key);

    void cmdReport_Click();
    void chkReportOutpot_Click();
    void cmdPrint_Click();
    void dcbTaKalaID_GotFocus();

    // The values the Report button collects, and the procedure call of the key, as they stand
    // (after the checks pass).
    struct Call {
        QString procedure;     // empty: the key runs nothing
        QVariantList args;
    };
    Call procedureCall() const;
    // The missing-filter message of the current key (empty when every filter is there).
    QString missingFilters() const;

    // The grid the results are shown in (nullptr before load).
    grid::FlexGrid* resultGrid() const;
    // The grid headings of a key with every "|" made a tab and the leading blank segment left
    // out when the grid has no fixed column, so that each heading stands over its column.
    static QString gridHeadings(const QString& headerText, bool fixedFirstColumn);

    // Controls, by their design names.
    QWidget* picFilter = nullptr;
    QLabel *lblFromDate = nullptr, *lblToDate = nullptr;
    QLineEdit *txtFromDate = nullptr, *txtToDate = nullptr;
    QLabel *lblAnbarID = nullptr, *lblNoeAnbarID = nullptr, *lblEDAnbarID = nullptr, *lblEDNoeAnbarID = nullptr;
    QLabel *lblAzKalaID = nullptr, *lblTaKalaID = nullptr, *lblTarafeSanadID = nullptr;
    controls::DataCombo *dcbAnbarID = nullptr, *dcbNoeAnbarID = nullptr, *dcbEDAnbarID = nullptr, *dcbEDNoeAnbarID = nullptr;
    controls::DataCombo *dcbAzKalaID = nullptr, *dcbTaKalaID = nullptr, *dcbTarafeSanadID = nullptr, *dcbMarkazeArzeshID = nullptr;
    QGroupBox *frame1 = nullptr, *Frame2 = nullptr, *Frame3 = nullptr, *Frame5 = nullptr;
    QRadioButton *optVaziat1 = nullptr, *optVaziat2 = nullptr;   // "نهايي", "موقت و نهايي"
    QRadioButton *optNoeRep0 = nullptr, *optNoeRep1 = nullptr, *optNoeRep2 = nullptr, *optNoeRep3 = nullptr;
    QRadioButton *optYes = nullptr, *optNo = nullptr;
    QCheckBox* chkReportOutpot = nullptr;
    QPushButton *cmdReport = nullptr, *cmdPrint = nullptr, *cmdExit = nullptr, *cmdNext = nullptr;
    QWidget* picGrid = nullptr;
    QLabel* lblRecCount = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    // The rial twin's differences.
    struct Design {
        QString caption;
        int gridTopTwips;
        bool riali;
    };
    explicit frmReport(const Design& design);

    void loadOwnLists() override;

    // The run of a key after the checks: the procedure, then the print or the grid.
    virtual void runReport(const QString& warehouseType);

    const Design design_;

private:
    void buildControls();
    void applyDesign();
    void applyKey();
    // The item code of an item combo, or nullopt for typed text that is no code.
    std::optional<QVariant> GetKalaCode(controls::DataCombo* combo) const;
    // Refuses typed text naming no entry (InputRefused).
    void checkListed();
    void printResult(const QString& key, const db::Recordset& rs, qint16 transactionKind, qint16 reportKind);
    void showInGrid(const QString& key, const db::Recordset& rs);
    void applyGridProperties();
    void refreshCount();

    QString reportName_;
};

} // namespace zt::ledger

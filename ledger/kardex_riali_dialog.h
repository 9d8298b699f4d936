#pragma once
// frmKardexRiali, "گزارش كاردكس مقداري/ريالي كالا": the item ledger in quantity and rial.
// The user chooses warehouses, warehouse types, a period inside one solar year, an item-group
// range and an item range. OK builds the rial ledger query (KardexRialiSql, final documents
// only) and shows it through the shared arKardexRiali, owned by the dialog; Excel runs the
// same query into the hidden grid and saves it as a tab-separated file.
//
// The report connection's command time-out is raised to 10000 s at the first print and stays
// so, for every report on that connection, until the dialog unloads (close, Esc or the
// window's close button), which puts back the value remembered before the first print, also
// after a failed print. The Excel path leaves the time-out as it is.
//
// A period across two years gets the frame's message and runs nothing; a date box that
// holds no valid date gets its Persian hint; both boxes empty: nothing, no message. A user
// without warehouses gets the frame's message and OK disabled; Excel stays enabled and
// answers "گزارشي موجود نيست". A failing query or run shows its error in a Persian message.
// GetReport("KardexRialiKala") opens it.

#include "core/report_dialog.h"
#include "ledger/kardex_query.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::ledger {

namespace kardex_riali_text {
extern const QString Caption;      // "گزارش كاردكس مقداري/ريالي كالا"
extern const QString FinalCaption; // " اسناد نهايي"
} // namespace kardex_riali_text

// The command time-out the rial ledger gives its data control and the report connection.
inline constexpr int kRialLedgerTimeout = 10000;

class frmKardexRiali : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmKardexRiali();
    ~frmKardexRiali() override;

    KardexFilter filter() const;
    // BuildKardexRialiSql: the period check (the frame's message and "" on two years), then
    // the query of the filters; "" when a date is empty.
    QString BuildKardexRialiSql();
    // Whether the dialog raised the report connection's time-out, and the value it keeps.
    bool raisedTimeout() const { return raised_; }
    int intOldTimeout() const { return intOldTimeout_; }

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    controls::DataCombo* dcmbFGKala = nullptr;
    controls::DataCombo* dcmbTGKala = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdExcel = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;
    void unloadOwn() override;

private:
    void print();
    void excel();
    bool checkedQuery(QString& sql);

    bool raised_ = false;
    int intOldTimeout_ = 0;
};

} // namespace zt::ledger

#pragma once
// frmRptKartShenasaee, "گزارش کارتهاي شناسايي": item identity cards of one kind (issued,
// received, or received with stock left), filtered by warehouse, warehouse type, item range,
// days left to expiry, batch range, received quantity range and expiry date range, in order of
// expiry. Printed modal through RptKartShenasaeeKala (grouped by item, "گزارش به تفكيك كالا"
// ticked) or Rpt_KartShenasaee (one card a band, the initial state).
//
// The query keeps the conditions, columns and order of the system's own text; the values the
// user typed (days, batch texts, quantities, expiry dates) reach the server as parameters,
// never as SQL text, and dates compare as text like every solar date. The warehouse and type
// conditions name the card's own columns (aKarteShenasaee1.AnbarID, .NoeAnbarID). A user
// offered no warehouse or no type gets "گزارشي موجود نيست" without a query.
// GetReport("RptKartShenasaee") opens it.

#include "core/report_dialog.h"
#include "platform/db/connection.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::stocktaking {

class frmRptKartShenasaee : public core::ReportDialogFrame {
    Q_OBJECT
public:
    static core::FrameVariant frameVariant();
    frmRptKartShenasaee();

    struct Query {
        QString sql;                 // "?" for each value
        QList<db::Param> params;
    };
    // The text of "received cards with stock" for these key lists, with no further filter and
    // in the report's order (what the dialog sends for its initial choices).
    static QString stockCardsText(const QString& warehouseKeys, const QString& typeKeys);

    // The query of the choices as they stand; std::nullopt for an empty warehouse or type list.
    // An expiry date that is no valid solar date is refused (core::InputRefused).
    std::optional<Query> buildQuery() const;

    void cmdTaeed_Click();
    void optSadereh_Click();
    void optVaredeh_Click();
    void optMojodi_Click();

    controls::ListBox* lstAnbar = nullptr;
    controls::ListBox* lstAnbarType = nullptr;
    controls::DataCombo* dcmbFKala = nullptr;
    controls::DataCombo* dcmbTKala = nullptr;
    QRadioButton* optSadereh = nullptr;
    QRadioButton* optVaredeh = nullptr;
    QRadioButton* optMojodi = nullptr;
    QLineEdit* txtNumMandehDayExpire = nullptr;
    QLineEdit* txtAsBatchNum = nullptr;
    QLineEdit* txtToBatchNum = nullptr;
    QLineEdit* txtAsMeghdareVaredeh = nullptr;
    QLineEdit* txtToMeghdareVaredeh = nullptr;
    QLineEdit* txtFDate = nullptr;
    QLineEdit* txtTDate = nullptr;
    QCheckBox* ChkTafkikKala = nullptr;
    QPushButton* cmdTaeed = nullptr;
    QPushButton* cmdClose = nullptr;
    QLabel* lblReportVersion = nullptr;

protected:
    void loadOwnLists() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enableFilters(bool quantities, bool days);
};

} // namespace zt::stocktaking

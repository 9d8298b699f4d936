#pragma once
// arAnbarBeAnbar, the deliveries of the general warehouse report ("TahvilBeAnbar"): what a
// warehouse delivered to other warehouses (type 105) or as sales issues (116), one line per
// receiver and item with the receiving warehouse or party, its type, the item and the
// quantity, and the total quantity. Letter paper. The procedure names its columns in Persian.
//
// The dialog fills the period, the delivering warehouse and its type, and the report name:
// the design's for transfers, SalesName for sales issues (each run sets it, so one run's name
// never reaches the next).

#include "ledger/general_layout.h"

namespace zt::ledger {

namespace anbar_be_anbar_text {
extern const QString TransferName; // "گزارش انتقال از انبار به انبار"
extern const QString SalesName;    // "گزارش حواله فروش"
extern const QString Receiver;     // "انبار تحويل گيرنده/طرف گيرنده"
extern const QString ReceiverType; // "نوع انبار"
extern const QString ItemCode;     // "كد كالا"
extern const QString ItemName;     // "شرح كالا"
extern const QString Unit;         // "واحد سنجش"
extern const QString Quantity;     // "مقدار تحويلي"
} // namespace anbar_be_anbar_text

class arAnbarBeAnbar : public GeneralLayout {
public:
    arAnbarBeAnbar();
    void initialize() override;
    void activate() override;

private:
    void SetReportDataFields();
};

} // namespace zt::ledger

#pragma once
// arKardexNew: the quantity item ledger ("كاردكس كالا"). Per warehouse and warehouse type
// (group "anbarnoeanbar") and per item (group "KalaCode"): the opening stock before the
// period, each document row of the period with its received and issued quantity and the
// balance after it, and the item's totals with its closing balance. The balance is the
// layout's own: the query (KardexNewSql) delivers the opening stock and the rows. Rows of
// temporary documents print red; the others black, or green while the balance is negative.
// An empty result shows "گزارشي موجود نيست" and the layout closes.
//
// frmKardexNew gives the data control the query, the report connection and a command
// time-out of 10000 s, sets lblVaziyat and the period fields, and shows it.

#include "core/conventions.h"
#include "platform/com/currency.h"
#include "platform/engine/report.h"
#include "platform/runtime/vb_runtime.h"

#include <QString>

namespace zt::ledger {

// Colours of the ledgers' rows (BGR).
inline constexpr std::uint32_t kRowRed = 0x0000FF;
inline constexpr std::uint32_t kRowGreen = 0x00FF00;
inline constexpr std::uint32_t kRowBlack = 0;

// A text read as a number, as a fixed-point value (its leading numeric part, 0 when none).
com::Currency CurrencyOf(const QString& text);
// The text of a column's value; Null and Empty give "".
QString TextOf(const QVariant& value);
// yymmdd as yy/mm/dd (an empty text gives "//").
QString SlashDate(const QString& yymmdd);

class arKardexNew : public engine::Report {
public:
    arKardexNew();

    void initialize() override;
    void activate() override;
    void toolbarClick(engine::Tool& tool) override;

    // The running balance of the current item.
    com::Currency balance() const { return curMande; }

    // The eleven fields that take the row's colour.
    static const QStringList& StatusColouredFields();

private:
    void ReportHeader_Format();
    void GroupHeader1_Format();
    void Detail_Format();
    void GroupFooter1_Format();
    void SetKardexDataFields();

    core::GroupRowCounter intRadif;
    com::Currency curMande;
    bool blnLoadBefore = true;
};

} // namespace zt::ledger

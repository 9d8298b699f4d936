#pragma once
// ResidErsalAzmayeh: the receipt and issue document with, under each item row, the lines on
// which samples of the item were sent for testing (quantity sent, dispatch, result and expiry
// dates, weight or purity grade, result).
//
// A caller feeds it as it feeds the receipt and issue document: a recordset on DataControl1,
// the transaction type in lngTarakoneshID, run, show. The type-dependent captions and rows are
// made at the start of every run, from the design, for the type then held, so that what is
// printed has them and a reused instance keeps nothing of an earlier type.

#include "core/conventions.h"
#include "platform/engine/report.h"

namespace zt::documents {

class ResidErsalAzmayeh : public engine::Report {
public:
    ResidErsalAzmayeh();

    qint32 lngTarakoneshID = 0;
    void setPublicMember(const QString& name, const QVariant& value);

    void initialize() override;
    void reportStart() override;
    void activate() override;
    void toolbarClick(engine::Tool& tool) override;

    // The result word of a result code: 1 "قبول", 2 "مشروط", 3 "رد", anything else empty.
    static QString resultWord(const QString& code);

private:
    void applyTypeSettings();
    void ApplySanadTypeLayout();
    void Detail_Format();

    core::GroupRowCounter intRowNo;
};

} // namespace zt::documents

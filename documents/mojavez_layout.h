#pragma once
// The goods exit permit (arMojavez) and the permits list (Rpt_MojavezPrint).
//
// arMojavez prints one permit after the other from the host's SQL text: the permit header,
// its item rows numbered from 1, the signature captions, and the stamp "ابطال شده" on a
// cancelled permit (status 4). ShowReport serves it for "MojavezKoroojAsAnbar" as designed and
// for "MojavezKoroojAnbar" with four controls changed (title, factory caption and column,
// no issue-document caption). Each ShowReport starts from the design: what one call changed
// does not carry over to a later permit of the other kind.

#include "core/conventions.h"
#include "platform/engine/report.h"

namespace zt::documents {

class arMojavez : public engine::Report {
public:
    arMojavez();

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;

    // The four controls that ShowReport changes for "MojavezKoroojAnbar", back to the design.
    void restoreDesignVariant();

    qint32 rowCounter() const { return rowNo_.value(); }

private:
    void PageHeader_Format();
    void PageFooter_Format();
    void GroupHeader1_Format();
    void Detail_Format();

    core::GroupRowCounter rowNo_;
};

class Rpt_MojavezPrint : public engine::Report {
public:
    Rpt_MojavezPrint();

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;
};

} // namespace zt::documents

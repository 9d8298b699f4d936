#pragma once
// The documents dispatch list (arErsal, "Ersal"): for every dispatch its header, the
// documents sent numbered from 1, and the signature captions. Fed the recordset of spr_Ersal.

#include "core/conventions.h"
#include "platform/engine/report.h"

namespace zt::documents {

class arErsal : public engine::Report {
public:
    arErsal();

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    core::GroupRowCounter rowNo_;
};

} // namespace zt::documents

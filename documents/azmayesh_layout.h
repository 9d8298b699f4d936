#pragma once
// The incoming-items inspection form (arAzmayesh, "Barnameh"): for every received item of a
// document its particulars and a blank inspection form; each document of a run numbered
// 1, 2, 3 ... beside ":رديف".

#include "core/conventions.h"
#include "platform/engine/report.h"

namespace zt::documents {

class arAzmayesh : public engine::Report {
public:
    arAzmayesh();

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    void GroupHeader1_Format();

    core::GroupRowCounter documentNo_;
};

} // namespace zt::documents

#pragma once
// The item master layouts:
//
//   arListKala          items with their ordering parameters (SQL text from ffRListKala); a
//                       contents entry per row
//   arListKala_new      item specifications (spr_ListKala_New's recordset from FrmListKala)
//   arListKala_2        items by type and group (spr_ListKala_2, ShowReport "ListKala_2"); the
//                       group breaks on the group name; a contents entry per row
//   ARpt_ListKalaParam  the reorder-parameter report (spr_ParameterSefaresh from FrmSefaParam)
//
// None of them checks for an empty result: it shows as a preview without rows.

#include "platform/engine/report.h"

namespace zt::stocktaking {

class arListKala : public engine::Report {
public:
    arListKala();
    void initialize() override;
    void reportStart() override;
    void reportEnd() override;
    void toolbarClick(engine::Tool& tool) override;
};

class arListKala_new : public engine::Report {
public:
    arListKala_new();
    void initialize() override;
    void reportEnd() override;
    void toolbarClick(engine::Tool& tool) override;
};

class arListKala_2 : public engine::Report {
public:
    arListKala_2();
    void initialize() override;
    void reportStart() override;
    void reportEnd() override;
    void toolbarClick(engine::Tool& tool) override;
};

class ARpt_ListKalaParam : public engine::Report {
public:
    ARpt_ListKalaParam();
    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;
};

} // namespace zt::stocktaking

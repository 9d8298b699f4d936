#pragma once
// The design state of a shared layout instance, taken once after its constructor, and put
// back before a run. A shared layout is reused run after run; callers append to captions,
// show or hide sections and handlers recolour controls. Restoring the design state first
// makes every run start from the layout as designed, with nothing of the run before.
//
// Kept per control: caption, the text of unbound fields, visibility, colours; per section:
// visibility and the new-page settings; the report's caption.

#include "platform/engine/report.h"

#include <QHash>
#include <QString>

namespace zt::core {

class LayoutDesignState {
public:
    void capture(const engine::Report& report);
    void restore(engine::Report& report) const;
    bool captured() const { return captured_; }

private:
    struct ControlState {
        QString caption, text;
        bool visible = true;
        std::uint32_t foreColor = 0;
        std::int64_t backColor = -1;
    };
    struct SectionState {
        bool visible = true, newPageBefore = false, newPageAfter = false;
    };
    QHash<const engine::Control*, ControlState> controls_;
    QHash<const engine::Section*, SectionState> sections_;
    QString caption_;
    bool captured_ = false;
};

} // namespace zt::core

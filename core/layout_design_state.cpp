/*
 * Takes a snapshot of a report's design values and writes them back on request. Entries are keyed
 * by the addresses of sections and controls, so restore needs the same report object that capture
 * saw, with those objects still alive; ones added since are left as they are. A new capture
 * replaces the previous one.
 */
#include "core/layout_design_state.h"

namespace zt::core {

void LayoutDesignState::capture(const engine::Report& report)
{
    controls_.clear();
    sections_.clear();
    for (engine::Section* s : report.sections()) {
        sections_.insert(s, {s->visible, s->newPageBefore, s->newPageAfter});
        // A bound control's text is saved as empty, since restore skips bound controls.
        for (const auto& c : s->controls)
            controls_.insert(c.get(), {c->caption, c->isBound() ? QString() : c->text, c->visible, c->foreColor, c->backColor});
    }
    caption_ = report.caption;
    captured_ = true;
}

void LayoutDesignState::restore(engine::Report& report) const
{
    // Without a capture, caption_ is still empty and would blank the report's caption.
    if (!captured_)
        return;
    for (engine::Section* s : report.sections()) {
        if (auto it = sections_.constFind(s); it != sections_.constEnd()) {
            s->visible = it->visible;
            s->newPageBefore = it->newPageBefore;
            s->newPageAfter = it->newPageAfter;
        }
        for (const auto& c : s->controls) {
            auto it = controls_.constFind(c.get());
            if (it == controls_.constEnd())
                continue;
            c->caption = it->caption;
            // Bound and summary controls keep their present text; only their other values go back.
            if (!c->isBound() && c->summaryFunc == engine::SummaryFunc::None)
                c->setText(it->text);
            c->visible = it->visible;
            c->foreColor = it->foreColor;
            c->backColor = it->backColor;
        }
    }
    report.caption = caption_;
}

} // namespace zt::core

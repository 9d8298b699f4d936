#pragma once
// The layout template as the single-document forms use it: one place per call, so that every
// form sets itself up, fills its header furniture and handles its toolbar the same way.

#include "platform/engine/report.h"

#include <QStringList>

namespace zt::documents::forms {

// The document forms are laid out 10,080 twips wide; on A4 that leaves 913 twips each side.
inline constexpr double kFormWidth = 10080;
inline constexpr double kA4FormMargin = (11906 - kFormWidth) / 2;

// A form printed on A4 at its design width: its side margins take the rest of the paper.
void fitFormToA4(engine::Report& rpt);

// Report title refresh (unless refreshTitle is false), then the template's set-up (preview
// position, DataControl1 on the report connection, the Persian toolbar).
void setUpForm(engine::Report& rpt, bool refreshTitle = true);

// Runs one step of a form's set-up; a failing step is skipped and the next one runs.
template <class F> void tryStep(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

// The set-up the document forms share when they load: setUpForm, then the engine's option
// "DocumentLayout", each step tried on its own (a failing one leaves the engine's defaults).
void setUpDocumentForm(engine::Report& rpt);

// lblDate, lblTime, lblTitle and lblReporter, on those of them the form has.
void fillHeaderFurniture(engine::Report& rpt);

// The template's toolbar dispatch.
void toolbarClick(engine::Report& rpt, const engine::Tool& tool);

// Centres the named title controls on the print width.
void centerTitles(engine::Report& rpt, const QStringList& controls);


} // namespace zt::documents::forms

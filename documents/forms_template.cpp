/*
 * Forwards the document forms' calls to the core template and adds the error handling and A4
 * sizing they share.
 */
#include "documents/forms_template.h"

#include "core/report_template.h"
#include "platform/com/error.h"

#include <limits>

namespace zt::documents::forms {

void setUpForm(engine::Report& rpt, bool refreshTitle)
{
    if (refreshTitle)
        core::SetReportTitle();
    core::SetupReport(rpt);
}

void setUpDocumentForm(engine::Report& rpt)
{
    // Title refresh and template set-up form one step: if the refresh throws, the set-up is
    // skipped too, but the option below is still set.
    tryStep([&] { setUpForm(rpt); });
    tryStep([&] { rpt.options.insert(QStringLiteral("DocumentLayout"), true); });
}

void fitFormToA4(engine::Report& rpt)
{
    rpt.page().leftMargin = rpt.page().rightMargin = kA4FormMargin;
    rpt.printWidth = kFormWidth;
}

void fillHeaderFurniture(engine::Report& rpt) { core::FillHeaderFurniture(rpt); }

void toolbarClick(engine::Report& rpt, const engine::Tool& tool) { core::ReportToolbarClick(rpt, tool); }

void centerTitles(engine::Report& rpt, const QStringList& controls) { core::CenterReportTitle(rpt, controls); }

} // namespace zt::documents::forms

#pragma once
// A report fed by a stored procedure: the call on the report connection with the dialog's
// values in order, the shared layout's own texts, its recordset, one run and the preview
// shown modeless with no owner (a layout that closed itself on an empty result shows none).

#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/engine/report.h"

#include <functional>

namespace zt::ledger {

template <class Layout>
void PrintProcedureReport(const QString& procedure, const QVariantList& values, const std::function<void(Layout&)>& texts)
{
    auto database = core::databaseOf(core::shared().gReportConn, QStringLiteral("gReportConn"));
    db::Recordset rs = database->callProcedure(procedure, values);
    Layout& layout = engine::Report::shared<Layout>();
    if (texts)
        texts(layout);
    layout.dataControl().setRecordset(rs);
    layout.run();
    if (layout.isLoaded())
        layout.show();
}

} // namespace zt::ledger

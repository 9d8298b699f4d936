#include "documents/forms_template.h"

#include "core/shared_state.h"
#include "core/solar_date.h"
#include "platform/com/error.h"
#include "platform/db/connection.h"

#if __has_include("core/report_template.h")
#include "core/report_template.h"
#define ZT_FORMS_SHARED_TEMPLATE 1
#endif

#include <QDate>
#include <QTime>

#include <limits>

namespace zt::documents::forms {

#ifdef ZT_FORMS_SHARED_TEMPLATE

void setUpForm(engine::Report& rpt, bool refreshTitle)
{
    if (refreshTitle)
        core::SetReportTitle();
    core::SetupReport(rpt);
}

void fillHeaderFurniture(engine::Report& rpt) { core::FillHeaderFurniture(rpt); }

void toolbarClick(engine::Report& rpt, const engine::Tool& tool) { core::ReportToolbarClick(rpt, tool); }

void centerTitles(engine::Report& rpt, const QStringList& controls) { core::CenterReportTitle(rpt, controls); }

#else

// The shared template has not reached this build yet: the same steps, as far as these
// forms need them.
void setUpForm(engine::Report& rpt, bool refreshTitle)
{
    if (refreshTitle)
        core::setReportTitle();
    const core::SharedState& s = core::shared();
    engine::PreviewSettings& ps = rpt.preview();
    ps.left = ps.mdiChild ? 0 : 15;
    ps.top = ps.mdiChild ? 0 : 60;
    if (s.gReportConn) {
        const QVariant c = s.gReportConn->get(QStringLiteral("Connection"));
        if (auto db = c.value<std::shared_ptr<db::Connection>>())
            rpt.dataControl().setConnection(db.get());
    }
    for (const QString& caption : {QStringLiteral("توقف"), QStringLiteral("بازگشت")}) {
        bool present = false;
        for (const engine::Tool& t : ps.tools)
            present = present || t.caption == caption;
        if (!present)
            ps.addTool(caption);
    }
    ps.toolbarVisible = true;
    ps.zoom = -1;
    for (engine::Tool& t : ps.tools) {
        if (t.caption == QLatin1String("&Back"))
            t.caption = QStringLiteral("قبلي");
        if (t.caption == QLatin1String("F&orward"))
            t.caption = QStringLiteral("بعدي");
        if (t.caption == QLatin1String("&Print...")) {
            if (s.gRepAccess)
                t.caption = QStringLiteral("چاپ");
            else
                t.visible = false;
        }
    }
}

void fillHeaderFurniture(engine::Report& rpt)
{
    const core::SharedState& s = core::shared();
    if (engine::Control* c = rpt.findControl(u"lblDate"))
        c->setCaption(core::date::ShamsiDateText(QDate::currentDate(), 2));
    if (engine::Control* c = rpt.findControl(u"lblTime"))
        c->setCaption(QTime::currentTime().toString(QStringLiteral("HH:mm")));
    if (engine::Control* c = rpt.findControl(u"lblTitle"))
        c->setCaption(s.gReportTitle);
    if (engine::Control* c = rpt.findControl(u"lblReporter"))
        c->setCaption(s.gReportUserName);
}

void toolbarClick(engine::Report& rpt, const engine::Tool& tool)
{
    if (tool.caption == QStringLiteral("بازگشت"))
        rpt.unload();
    else if (tool.caption == QStringLiteral("توقف"))
        rpt.stop();
}

void centerTitles(engine::Report& rpt, const QStringList& controls)
{
    const float width = float(rpt.effectivePrintWidth());
    for (const QString& name : controls) {
        engine::Control& c = rpt.ctl(name);
        c.left = double((width - float(c.width)) / 2.0f);
    }
}

#endif

QString nextNumber(qint16& counter, const QString& source)
{
    if (counter == std::numeric_limits<qint16>::max())
        throw com::Error(com::Error::Overflow, source,
                         QStringLiteral("شماره رديف بيش از %1 است").arg(std::numeric_limits<qint16>::max()));
    ++counter;
    return QString::number(counter);
}

} // namespace zt::documents::forms

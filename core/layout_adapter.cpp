/*
 * Carries out calls that give controls, properties and members as text on the engine report that
 * bind supplied. bind has to come first, since report_ is null until then. Controls are looked up
 * afresh on each call, and written values pass through the com conversions. The data, as a
 * statement or a recordset, goes to the report's data control and must be set before runAndShow,
 * which runs on it.
 */
#include "core/layout_adapter.h"

#include "platform/com/variant.h"

namespace zt::core {

namespace {

// Being noreturn, it lets control() end in this call without a return value.
[[noreturn]] void unknownProperty(const QString& control, const QString& property)
{
    throw com::Error(com::Error::UnknownName, control,
                     QStringLiteral("ويژگي «%1» براي «%2» تعريف نشده است").arg(property, control));
}

} // namespace

void EngineLayout::setMember(const QString& member, const QVariant& value)
{
    // The setter is empty when the layout class has no setPublicMember; when there is one, judging
    // the name is left to it.
    if (!setter_)
        throw com::Error(com::Error::UnknownName, report_->caption,
                         QStringLiteral("عضوي به نام «%1» در اين گزارش نيست").arg(member));
    setter_(member, value);
}

void EngineLayout::setControl(const QString& control, const QString& property, const QVariant& value)
{
    engine::Control& c = report_->ctl(control);
    // Names are compared with case, so "caption" ends in UnknownName.
    if (property == QLatin1String("Caption"))
        c.setCaption(com::toText(value));
    else if (property == QLatin1String("Text"))
        c.setText(com::toText(value));
    else if (property == QLatin1String("Visible"))
        c.visible = com::toBoolean(value);
    else if (property == QLatin1String("DataField"))
        c.dataField = com::toText(value);
    else
        unknownProperty(control, property);
}

QVariant EngineLayout::control(const QString& control, const QString& property) const
{
    const engine::Control& c = report_->ctl(control);
    if (property == QLatin1String("Caption"))
        return c.caption;
    if (property == QLatin1String("Text"))
        return c.text;
    if (property == QLatin1String("Visible"))
        return c.visible;
    if (property == QLatin1String("DataField"))
        return c.dataField;
    unknownProperty(control, property);
}

void EngineLayout::setSource(const QString& sql) { report_->dataControl().setSource(sql); }

void EngineLayout::setRecordset(const db::Recordset& recordset) { report_->dataControl().setRecordset(recordset); }

void EngineLayout::runAndShow()
{
    // The preview runs the layout on the data just given: one run, its statement sent once,
    // ReportStart, Activate and ReportEnd raised once each, Activate before anything formats.
    report_->show();
}

} // namespace zt::core

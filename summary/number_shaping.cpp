/*
 * Fills and reshapes named number fields of a report in two passes over the same text, so
 * formatNumbers must run before shapeNumbers for a field.
 */
#include "summary/number_shaping.h"

#include "core/conventions.h"
#include "core/report_template.h"

namespace zt::summary {

QString shapeNumberText(QString text, const ShapingChecks& checks)
{
    // A check-box value other than 0 or 1 changes nothing.
    return core::ShapeNumberText(text, checks.eslash == 1, checks.sep != 0);
}

void formatNumbers(engine::Report& rpt, std::initializer_list<const char*> fields)
{
    for (const char* name : fields)
        core::FormatNumberField(rpt.ctl(QString::fromLatin1(name)), false, false);
}

void shapeNumbers(engine::Report& rpt, ShapingChecksSource source, std::initializer_list<const char*> fields)
{
    // Read once, so one call treats its fields alike; a null source gives the defaults 1 and 1.
    const ShapingChecks checks = source ? source() : ShapingChecks{};
    for (const char* name : fields) {
        engine::Control& f = rpt.ctl(QString::fromLatin1(name));
        f.text = shapeNumberText(f.text, checks);
    }
}

} // namespace zt::summary

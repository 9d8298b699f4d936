#include "summary/number_shaping.h"

#include "core/report_template.h"

namespace zt::summary {

QString shapeNumberText(QString text, const ShapingChecks& checks)
{
    if (checks.eslash == 1)
        text.replace(QLatin1Char('.'), QLatin1Char('/'));
    if (checks.sep == 0)
        text.remove(QLatin1Char(','));
    return text;
}

void formatNumbers(engine::Report& rpt, std::initializer_list<const char*> fields)
{
    for (const char* name : fields)
        core::FormatNumberField(rpt.ctl(QString::fromLatin1(name)), false, false);
}

void shapeNumbers(engine::Report& rpt, ShapingChecksSource source, std::initializer_list<const char*> fields)
{
    const ShapingChecks checks = source ? source() : ShapingChecks{};
    for (const char* name : fields) {
        engine::Control& f = rpt.ctl(QString::fromLatin1(name));
        f.text = shapeNumberText(f.text, checks);
    }
}

} // namespace zt::summary

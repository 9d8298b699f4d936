#include "ledger/layout_parts.h"

#include "core/report_template.h"

namespace zt::ledger {

namespace {

const QString kFont = QStringLiteral("Tahoma");

} // namespace

void AddPageNumber(engine::Section& s, double top)
{
    s.label(QStringLiteral("lblPage"), 1200, top, 900, 270, QStringLiteral(": صفحه ")).fontOf(kFont, 8);
    s.field(QStringLiteral("txtPageNo"), 0, top, 1140, 270).fontOf(kFont, 8).align(engine::HAlign::Center).ltr();
}

void AddDateTimeBlock(engine::Section& s, bool page)
{
    using engine::HAlign;
    s.label(QStringLiteral("Label6"), 0, 60, 2100, 270, QStringLiteral("تاريخ وساعت گزارش")).fontOf(kFont, 8).align(HAlign::Center);
    s.label(QStringLiteral("lblDate"), 1080, 360, 1020, 270).fontOf(kFont, 8).align(HAlign::Center).ltr();
    s.label(QStringLiteral("lblTime"), 0, 360, 1020, 270).fontOf(kFont, 8).align(HAlign::Center).ltr();
    if (page)
        AddPageNumber(s, 660);
}

engine::Section& AddReporterFooter(engine::Report& rpt, double width, bool pageNumber)
{
    engine::Section& pf = rpt.addPageFooter(360);
    pf.label(QStringLiteral("Label11"), width - 1500, 45, 1500, 270, QStringLiteral(" : گزارش گيرنده ")).fontOf(kFont, 8);
    pf.label(QStringLiteral("lblReporter"), width - 5100, 45, 3600, 270).fontOf(kFont, 8);
    if (pageNumber)
        pf.onFormat = [&rpt] { core::SetPageNumberField(rpt); };
    return pf;
}

void InitializeLayout(engine::Report& rpt, bool printWhole, const QStringList& centred)
{
    auto attempt = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    attempt([&] { core::SetupReport(rpt); });
    attempt([&] { rpt.options.insert(QStringLiteral("PrintSectionsWhole"), printWhole); });
    attempt([&] { core::CenterReportTitle(rpt, centred); });
}

} // namespace zt::ledger

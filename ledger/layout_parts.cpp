/*
 * Places the controls that the ledger layouts have in common and binds them to the query's
 * columns. A layout's constructor calls the Add functions on its sections; its initialize then
 * calls InitializeLayout and SetLedgerDataFields. The binding finds controls and groups by the
 * names given here and in the layout, so a renamed control has to change in both places. Positions
 * are in twips, and the right-hand blocks are measured back from the width passed in.
 */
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
    // The page row lies below date and time and ends at 660 + 270 = 930, so the header needs at
    // least that height.
    if (page)
        AddPageNumber(s, 660);
}

engine::Section& AddReporterFooter(engine::Report& rpt, double width, bool pageNumber)
{
    engine::Section& pf = rpt.addPageFooter(360);
    pf.label(QStringLiteral("Label11"), width - 1500, 45, 1500, 270, QStringLiteral(" : گزارش گيرنده ")).fontOf(kFont, 8);
    pf.label(QStringLiteral("lblReporter"), width - 5100, 45, 3600, 270).fontOf(kFont, 8);
    // The handler keeps a reference to the report, and txtPageNo must be among its controls; a
    // layout without that field passes false.
    if (pageNumber)
        pf.onFormat = [&rpt] { core::SetPageNumberField(rpt); };
    return pf;
}

// Runs leftwards from w and takes 6600 twips: at 19680 the status caption starts at 13080.
void AddLedgerPeriodLine(engine::Section& ph, double w, double top, const QString& statusCaption)
{
    ph.label(QStringLiteral("Label22"), w - 1000, top, 1000, 270, QStringLiteral("از تاريـخ")).fontOf(kFont, 8, true);
    ph.field(QStringLiteral("txtFromDate"), w - 2100, top, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();
    ph.label(QStringLiteral("lblBarnamehID"), w - 2900, top, 760, 270, QStringLiteral("لغايت")).fontOf(kFont, 8, true);
    ph.field(QStringLiteral("txtToDate"), w - 4000, top, 1080, 270).fontOf(kFont, 8).format(QStringLiteral("##/##/##")).ltr();
    ph.label(QStringLiteral("lblVaziyat"), w - 6600, top, 2500, 270, statusCaption).fontOf(kFont, 8, true);
}

std::pair<engine::Section*, engine::Section*> AddWarehouseTypeGroup(engine::Report& rpt, double w)
{
    // The key is left empty here and set by SetLedgerDataFields; the footer of height 0 only
    // closes the group.
    auto group = rpt.addGroup(QStringLiteral("GroupHeader2"), QString(), 360, QStringLiteral("GroupFooter2"), 0);
    engine::Section& s = *group.first;
    s.label(QStringLiteral("Label24"), w - 720, 45, 720, 270, QStringLiteral("انبار")).fontOf(kFont, 9, true);
    s.field(QStringLiteral("txtAnbar"), w - 4320, 45, 3540, 270).fontOf(kFont, 9, true);
    s.label(QStringLiteral("Label32"), w - 5400, 45, 1000, 270, QStringLiteral("نوع انبار")).fontOf(kFont, 9, true);
    s.field(QStringLiteral("txtNoeAnbar"), w - 8900, 45, 3440, 270).fontOf(kFont, 9, true);
    return group;
}

void SetLedgerDataFields(engine::Report& rpt)
{
    rpt.sectionNamed(u"GroupHeader2").grouping(QStringLiteral("anbarnoeanbar"));
    rpt.sectionNamed(u"GroupHeader1").grouping(QStringLiteral("KalaCode"));
    const std::pair<const char16_t*, const char*> fields[] = {
        {u"txtAnbar", "Anbar"},         {u"txtNoeAnbar", "NoeAnbar"},   {u"txtKalaCode", "KalaCode"},
        {u"txtKala", "Kala"},           {u"txtVahed", "Vahed"},         {u"txtBefore", "MojoodiBefore"},
        {u"txtDate", "MoaserDate"},     {u"txtShomare", "Shomareh"},    {u"txtTarakonesh", "Tarakonesh"},
        {u"txtTarafesanad", "taraf"},   {u"txtVarede", "Varede"},       {u"txtSadere", "Sadere"},
        {u"txtVaziyat", "Vaziyat"}};
    // Every control in the table must already exist, so the layout's constructor has to have added
    // them all.
    for (const auto& [control, column] : fields)
        rpt.ctl(control).bind(QString::fromLatin1(column));
    rpt.ctl(u"txtSumVarede").sum(QStringLiteral("Varede"), QStringLiteral("GroupHeader1"));
    rpt.ctl(u"txtSumSadere").sum(QStringLiteral("Sadere"), QStringLiteral("GroupHeader1"));
}

void InitializeLayout(engine::Report& rpt, bool printWhole, const QStringList& centred)
{
    // Each step has its own catch, so a failed SetupReport still leaves the option and the centred
    // title to be tried. Only std::exception is caught.
    auto attempt = [](auto&& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    core::ApplyFitRule(rpt);
    attempt([&] { core::SetupReport(rpt); });
    attempt([&] { rpt.options.insert(QStringLiteral("PrintSectionsWhole"), printWhole); });
    attempt([&] { core::CenterReportTitle(rpt, centred); });
}

PairLine::PairLine(engine::Section& section, double right, double top, double height, double gap, Style style)
    : section_(section), right_(right), top_(top), height_(height), gap_(gap), style_(style)
{
}

// With right_ at 19680, a label of 720, a field of 1320 and a gap of 120, the label starts at
// 18960, the field at 17640 and the next pair ends at 17520. Nothing stops right_ from passing the
// left edge, so the caller keeps the widths within the line.
engine::Control& PairLine::add(const char* label, const QString& caption, double labelWidth, const char* field, double fieldWidth)
{
    section_.label(QString::fromLatin1(label), right_ - labelWidth, top_, labelWidth, height_, caption)
        .fontOf(kFont, style_.labelSize, style_.labelBold);
    engine::Control& f = section_.field(QString::fromLatin1(field), right_ - labelWidth - fieldWidth, top_, fieldWidth, height_)
                             .fontOf(kFont, style_.fieldSize, style_.fieldBold);
    right_ -= labelWidth + fieldWidth + gap_;
    return f;
}

} // namespace zt::ledger

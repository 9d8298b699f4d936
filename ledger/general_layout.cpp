/*
 * Supplies the building blocks from which report layouts are put together. A layout places its
 * header, columns and footer first, and these take their positions from effectivePrintWidth at the
 * time of the call, so the width must be settled before them. Handlers attached to the sections
 * then fill in the header and page number as pages are formatted. The row counter is the state
 * kept between rows, and it is reset at the start of each run.
 */
#include "ledger/general_layout.h"

#include "core/report_template.h"

namespace zt::ledger {

using engine::HAlign;

namespace {

// Swallows exceptions of any type without a message. What the step changed before it threw stays
// changed.
template <class F>
void skipFailure(F&& step)
{
    try {
        step();
    } catch (...) {
    }
}

} // namespace

void GeneralLayout::toolbarClick(engine::Tool& tool) { core::ReportToolbarClick(*this, tool); }

void GeneralLayout::reportStart()
{
    // Every run numbers its lines from 1, also after a run that was stopped.
    rows_.reset();
}

void GeneralLayout::setUp(bool refreshTitle, const QStringList& centred)
{
    // This call is not guarded, so an exception from it ends setUp. The later steps each have
    // their own guard, so a failure in one does not keep the next from running.
    core::ApplyFitRule(*this);
    if (refreshTitle)
        skipFailure([] { core::SetReportTitle(); });
    skipFailure([this] { core::SetupReport(*this); });
    skipFailure([this] { options.insert(QStringLiteral("DocumentLayout"), true); });
    if (!centred.isEmpty())
        skipFailure([&] { core::CenterReportTitle(*this, centred); });
}

void GeneralLayout::contentsOn()
{
    preview().contentsEnabled = true;
    preview().contentsVisible = true;
}

void GeneralLayout::placeColumns(engine::Section& head, double headTop, double headHeight, engine::Section& detail,
                                 double fieldTop, double fieldHeight, const std::vector<LayoutColumn>& columns)
{
    // The running right edge: each column ends where the one before it began. With a width of
    // 10466 and columns of 1000 and 2000, the left edges are 9466 and 7466. The widths together
    // must not exceed the print width, or the left edge goes below 0.
    double right = effectivePrintWidth();
    for (const LayoutColumn& c : columns) {
        const double left = right - c.width;
        head.shape(QStringLiteral("shp") + QString::fromLatin1(c.heading), left, headTop, c.width, headHeight).back(0xE0E0E0);
        head.label(QString::fromLatin1(c.heading), left + 30, headTop + 40, c.width - 60, headHeight - 80, c.caption)
            .fontOf(QStringLiteral("Tahoma"), 8, true)
            .align(HAlign::Center);
        // A column without a field still takes its width, so the columns after it keep their
        // places.
        if (c.field) {
            engine::Control& f = detail.field(QString::fromLatin1(c.field), left + 30, fieldTop, c.width - 60, fieldHeight, c.dataField)
                                     .fontOf(QStringLiteral("Tahoma"), 8);
            // A name wraps and its row grows; a figure keeps to one line.
            if (c.number)
                f.align(HAlign::Center).ltr().noWrap();
            else
                f.align(HAlign::Right).grow();
        }
        right = left;
    }
}

engine::Section& GeneralLayout::addTitledPageHeader(double height, const QString& reportName, bool subjects)
{
    const QString tahoma = QStringLiteral("Tahoma");
    const double width = effectivePrintWidth();
    engine::Section& ph = addPageHeader(height);
    ph.label(QStringLiteral("lblTitle"), 0, 0, 6000, 400).fontOf(tahoma, 12, true).align(HAlign::Center);
    if (subjects) {
        ph.label(QStringLiteral("lblTitle2"), 0, 0, 6000, 300).align(HAlign::Center).hidden();
        ph.label(QStringLiteral("lblSubject"), 0, 0, 6000, 300).align(HAlign::Center).hidden();
    }
    ph.label(QStringLiteral("Label6"), 0, 0, 2200, 300, QStringLiteral("تاريخ وساعت گزارش")).align(HAlign::Center);
    ph.label(QStringLiteral("lblDate"), 1100, 300, 1100, 300).align(HAlign::Center).ltr();
    ph.label(QStringLiteral("lblTime"), 0, 300, 1100, 300).align(HAlign::Center).ltr();
    // The page label and number end at 1000, the lowest point of this header, so the height passed
    // in should allow for that.
    ph.label(QStringLiteral("lblPage"), width - 800, 700, 800, 300, QStringLiteral(": صفحه "));
    ph.field(QStringLiteral("txtPageNo"), width - 1500, 700, 700, 300).ltr().align(HAlign::Center);
    ph.field(QStringLiteral("txtTarakonesh"), 2400, 480, width - 4800, 450).textOf(reportName).fontOf(tahoma, 12, true)
        .align(HAlign::Center);
    ph.onFormat = [this] { headerFurniture(); };
    return ph;
}

engine::Section& GeneralLayout::addReporterFooter()
{
    const double width = effectivePrintWidth();
    engine::Section& pf = addPageFooter(350);
    pf.label(QStringLiteral("Label11"), width - 1500, 0, 1500, 300, QStringLiteral(" : گزارش گيرنده "));
    pf.label(QStringLiteral("lblReporter"), width - 3700, 0, 2200, 300);
    // Writes to the control that addTitledPageHeader creates, so a layout with this footer also
    // needs a txtPageNo.
    pf.onFormat = [this] { ctl(u"txtPageNo").setText(QString::number(pageNumber())); };
    return pf;
}

GeneralLayout::Placed GeneralLayout::placed(const QString& control) const
{
    // Gives the control's own edges, not the column's. A field from placeColumns is inset by 30 on
    // each side: a 1000 wide column at 9466 gives 9496 and 940.
    const engine::Control& c = ctl(control);
    return {c.left, c.width};
}

void GeneralLayout::contentsEntryFrom(const QString& column)
{
    engine::DataControl& data = dataControl();
    if (data.isEOF())
        return;
    const QVariant v = data.value(column);
    // An invalid value still adds an entry, with empty text.
    addContentsEntry(v.isValid() ? v.toString() : QString());
}

void GeneralLayout::formatNumbers(const QStringList& fields)
{
    for (const QString& f : fields)
        core::FormatNumberField(ctl(f), false, false);
}

void GeneralLayout::persianDecimals(const QStringList& fields)
{
    // Call this after formatNumbers, which writes the text again from the data value and would
    // undo the replacement.
    core::PersianDecimalSeparator(*this, fields);
}

void GeneralLayout::headerFurniture() { core::FillHeaderFurniture(*this); }

} // namespace zt::ledger

/*
 * Turns what stands in a stock summary dialog's controls into checked values for a query.
 * readPeriod and readCombos write into variables of the caller, while offersKeys only tests key
 * lists. Input they refuse is shown at its box by guarded, so they belong inside a handler it
 * runs.
 */
#include "summary/summary_dialog.h"

#include "core/dialog_controls.h"
#include "core/dialog_services.h"
#include "core/form_services.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "summary/rsarjam_dialog.h"


namespace zt::summary {

void SummaryDialog::guarded(const std::function<void()>& handler) { core::runGuarded(this, handler, sarjam_text::Failed); }

core::FrameVariant SummaryDialog::summaryVariant(core::FrameVariant::Source source, bool noAccessCheck)
{
    using V = core::FrameVariant;
    V v;
    v.grid = V::Grid::Hidden;
    v.dates = V::Dates::YearStartToToday;
    v.warehouses = source;
    v.noAccessCheck = noAccessCheck;
    v.warehouseTypes = source;
    v.typeList = V::TypeList::TransactionsB;
    v.typeListSource = source;
    v.themeFix = false;
    v.enter = V::Enter::KeyPreview;
    v.order = {V::Step::Fonts, V::Step::GridView, V::Step::Version, V::Step::DateBoxes, V::Step::Warehouses,
               V::Step::WarehouseTypes, V::Step::TypeList, V::Step::OwnLists};
    v.unloadOrder = {V::UnloadStep::Recordsets, V::UnloadStep::Combos, V::UnloadStep::DateBoxes};
    return v;
}

void SummaryDialog::preselectDefaultTypes()
{
    core::preselectDefaultTypes(control<controls::ListBox>(QStringLiteral("lstAnbarType")), warehouseTypeKeys());
}

bool SummaryDialog::readPeriod(QString& from, QString& to)
{
    // The start date is checked first, so when both boxes are wrong the start is the one refused.
    // Both texts are already filled in when checkPeriod returns false.
    from = core::checkedDate(fromDateBox(), QStringLiteral("از تاريخ"), core::Blank::Refused);
    to = core::checkedDate(toDateBox(), QStringLiteral("تا تاريخ"), core::Blank::Refused);
    return checkPeriod(from, to);
}

bool SummaryDialog::offersKeys(const QString& warehouseKeys, const QString& typeKeys)
{
    // One empty list is enough to stop the report, since each fills its own IN list.
    if (hasKeys(warehouseKeys) && hasKeys(typeKeys))
        return true;
    core::SysMsgBox(core::frame_text::NoReport, controls::vbInformation | controls::vbMsgBoxRtlReading, windowTitle());
    return false;
}

void SummaryDialog::readCombos(std::initializer_list<ComboUse> uses)
{
    // The target of a combo not in use keeps its old value, and its text is not checked.
    for (const ComboUse& u : uses)
        if (u.used)
            *u.into = core::listedKey(u.combo, QString::fromUtf8(u.field));
}

} // namespace zt::summary

#include "summary/summary_dialog.h"

#include "core/form_services.h"
#include "platform/controls/list_box.h"
#include "platform/controls/message_box.h"
#include "summary/combo_checks.h"
#include "summary/rsarjam_dialog.h"

#include <QLineEdit>

namespace zt::summary {

namespace {
constexpr int kRefusal = controls::vbMsgBoxRight | controls::vbMsgBoxRtlReading;
constexpr int kFailure = controls::vbCritical | controls::vbMsgBoxRight | controls::vbMsgBoxRtlReading;
} // namespace

void SummaryDialog::refuse(const QString& text, QWidget* box)
{
    core::SysMsgBox(text, kRefusal, windowTitle());
    if (box && box->isEnabled()) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
    }
}

void SummaryDialog::showFailure(const QString& reason)
{
    core::SysMsgBox(sarjam_text::Failed + QStringLiteral("\r\n") + reason, kFailure, windowTitle());
}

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
    auto* list = control<controls::ListBox>(QStringLiteral("lstAnbarType"));
    const auto& keys = warehouseTypeKeys();
    for (int i = 0; list && i < keys.size() && i < list->ListCount(); ++i) {
        const QString k = keys[i].toString();
        if (k == QStringLiteral("1.101") || k == QStringLiteral("2.101") || k == QStringLiteral("5.101"))
            list->setSelected(i, true);
    }
}

QString SummaryDialog::errorText(const std::exception& e) { return core::ErrorText(e); }

bool SummaryDialog::readPeriod(QString& from, QString& to, QWidget* fromBox, QWidget* toBox)
{
    from = fromDateValue();
    to = toDateValue();
    if (from.trimmed().isEmpty()) {
        refuse(sarjam_text::BadDate, fromBox);
        return false;
    }
    if (to.trimmed().isEmpty()) {
        refuse(sarjam_text::BadDate, toBox);
        return false;
    }
    if (from.left(2) != to.left(2)) {
        core::SysMsgBox(core::frame_text::PeriodYears, kRefusal, windowTitle());
        return false;
    }
    return true;
}

bool SummaryDialog::readCombos(std::initializer_list<ComboUse> uses)
{
    for (const ComboUse& u : uses) {
        if (!u.used)
            continue;
        if (typedUnlisted(u.combo)) {
            refuse(sarjam_text::NotListed.arg(QString::fromUtf8(u.field)), u.combo);
            return false;
        }
        *u.into = listedKey(u.combo);
    }
    return true;
}

} // namespace zt::summary

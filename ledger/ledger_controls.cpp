/*
 * Sets up the filter dialogs of the ledgers: the variant that tells the dialog frame what to load
 * and in which order, and the widgets for lists, dates, ranges and buttons. Each builder names its
 * widgets and gives them the dialog or a group box as parent, so Qt deletes them with it. The
 * pointers handed back are for reading and wiring the widgets; the caller does not own them.
 */
#include "ledger/ledger_controls.h"

#include "core/report_dialog.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/list_box.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zt::ledger {

namespace {

template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

core::FrameVariant LedgerFrameVariant(core::FrameVariant::Source lists, bool noAccessCheck, core::FrameVariant::Grid grid,
                                      core::FrameVariant::TypeList typeList)
{
    using V = core::FrameVariant;
    V v;
    v.grid = grid;
    v.dates = V::Dates::YearStartToToday;
    // One source serves the warehouses, their types and the type list, so the three cannot differ.
    v.warehouses = lists;
    v.noAccessCheck = noAccessCheck;
    v.warehouseTypes = lists;
    v.typeList = typeList;
    v.typeListSource = lists;
    v.themeFix = true;
    v.enter = V::Enter::KeyPreview;
    // The steps are put together in their running order: fonts first, the grid view and the type
    // list only where the dialog has them, the dialog's own lists and the theme fix at the end,
    // after the shared lists.
    v.order = {V::Step::Fonts};
    if (grid != V::Grid::None)
        v.order.push_back(V::Step::GridView);
    v.order.insert(v.order.end(), {V::Step::Version, V::Step::DateBoxes, V::Step::Warehouses, V::Step::WarehouseTypes});
    if (typeList != V::TypeList::None)
        v.order.push_back(V::Step::TypeList);
    v.order.insert(v.order.end(), {V::Step::OwnLists, V::Step::ThemeFix});
    v.unloadOrder = {V::UnloadStep::Recordsets, V::UnloadStep::Combos, V::UnloadStep::DateBoxes};
    return v;
}

// Qt links two widgets at a time, so the chain is made pair by pair from front to back. A null
// entry is skipped: a, null, b links a to b.
void SetTabChain(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* w : controls) {
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        if (w)
            previous = w;
    }
}

controls::ListBox* AddListColumn(QWidget* dialog, QHBoxLayout* row, const char* name, const char* labelName,
                                 const QString& caption)
{
    // The column layout has no parent until addLayout below gives it to the row.
    auto* column = new QVBoxLayout;
    column->addWidget(named(new QLabel(caption, dialog), labelName));
    auto* box = new controls::ListBox(QString::fromLatin1(name), dialog);
    box->setMinimumHeight(140);
    box->setMinimumWidth(200);
    column->addWidget(box, 1);
    row->addLayout(column, 1);
    return box;
}

// The frame is not put into a layout here; the caller places it through d.frame, unlike
// AddRangeFrame, which adds its own.
DateBoxes AddDateFrame(QWidget* dialog)
{
    DateBoxes d;
    auto* frame = named(new QGroupBox(QStringLiteral(" تاريخ "), dialog), "Frame2");
    auto* g = new QGridLayout(frame);
    d.frame = frame;
    d.from = named(new QLineEdit(frame), "txtFDate");
    d.to = named(new QLineEdit(frame), "txtTDate");
    g->addWidget(named(new QLabel(QStringLiteral("از :"), frame), "Label3"), 0, 0);
    g->addWidget(d.from, 0, 1);
    g->addWidget(named(new QLabel(QStringLiteral("تا :"), frame), "Label4"), 0, 2);
    g->addWidget(d.to, 0, 3);
    return d;
}

std::pair<controls::DataCombo*, controls::DataCombo*> AddRangeFrame(QWidget* dialog, QBoxLayout* into, const char* frameName,
                                                                    const QString& caption, const char* fromLabel,
                                                                    const QString& fromCaption, const char* from,
                                                                    const char* toLabel, const QString& toCaption,
                                                                    const char* to)
{
    auto* frame = named(new QGroupBox(caption, dialog), frameName);
    auto* g = new QGridLayout(frame);
    auto* f = named(new controls::DataCombo(frame), from);
    auto* t = named(new controls::DataCombo(frame), to);
    f->setMinimumWidth(240);
    t->setMinimumWidth(240);
    g->addWidget(named(new QLabel(fromCaption, frame), fromLabel), 0, 0);
    g->addWidget(f, 0, 1);
    g->addWidget(named(new QLabel(toCaption, frame), toLabel), 1, 0);
    g->addWidget(t, 1, 1);
    // Extra width goes to the combos, not to their labels.
    g->setColumnStretch(1, 1);
    into->addWidget(frame);
    return {f, t};
}

ButtonRow AddButtonRow(QWidget* dialog, QBoxLayout* into, const QString& excelCaption)
{
    ButtonRow b;
    auto* row = new QHBoxLayout;
    b.ok = named(new QPushButton(core::frame_text::OkCaption, dialog), "cmdTaeed");
    // An empty caption means a dialog without Excel: no button is made, and the null check in the
    // loop below passes over it.
    if (!excelCaption.isEmpty())
        b.excel = named(new QPushButton(excelCaption, dialog), "cmdExcel");
    b.close = named(new QPushButton(core::frame_text::CloseCaption, dialog), "cmdClose");
    b.version = named(new QLabel(core::frame_text::VersionCaption, dialog), "lblReportVersion");
    for (QPushButton* p : {b.ok, b.excel, b.close})
        if (p) {
            p->setMinimumWidth(90);
            row->addWidget(p);
        }
    row->addStretch(1);
    row->addWidget(b.version);
    into->addLayout(row);
    return b;
}

} // namespace zt::ledger

#pragma once
// The controls the rate-type, rial-ledger and freight dialogs lay out alike: the period
// frame and a from/to range frame of data combos (their list columns and button row are
// core/dialog_controls.h's). Each creates its widgets under the names the report dialog
// frame knows.

#include "core/dialog_controls.h"
#include "core/report_dialog.h"

#include <QString>

#include <initializer_list>
#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace zt::controls {
class DataCombo;
class ListBox;
} // namespace zt::controls

namespace zt::ledger {

// The frame variant of the ledger dialogs: year start to today, the warehouse and type lists
// read through lists, Enter as Tab, the theme fix; the steps in the frame's order, the grid
// step only with a grid and the list step only with a type list.
core::FrameVariant LedgerFrameVariant(core::FrameVariant::Source lists, bool noAccessCheck,
                                      core::FrameVariant::Grid grid = core::FrameVariant::Grid::None,
                                      core::FrameVariant::TypeList typeList = core::FrameVariant::TypeList::None);


// The ledger dialogs' list column (core::addListColumn): the label named labelName, the
// list box at least 140 high and 200 wide.
inline core::ListColumn LedgerListColumn(const char* name, const char* labelName, const QString& caption)
{
    return {.name = name, .caption = caption, .labelName = labelName, .minimumHeight = 140, .minimumWidth = 200};
}

struct DateBoxes {
    QWidget* frame = nullptr;
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
};
// Frame2 " تاريخ " with txtFDate ("از :", Label3) and txtTDate ("تا :", Label4).
DateBoxes AddDateFrame(QWidget* dialog);

// A frame with a from-combo and a to-combo, each under its label.
std::pair<controls::DataCombo*, controls::DataCombo*> AddRangeFrame(QWidget* dialog, QBoxLayout* into, const char* frameName,
                                                                    const QString& caption, const char* fromLabel,
                                                                    const QString& fromCaption, const char* from,
                                                                    const char* toLabel, const QString& toCaption,
                                                                    const char* to);

} // namespace zt::ledger

#pragma once
// The controls the rate-type, rial-ledger and freight dialogs lay out alike: a row of
// multi-selection lists with their labels, the period frame, a from/to range frame of data
// combos, and the button row with the version label. Each creates its widgets under the
// names the report dialog frame knows.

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

// The tab order of the controls, in the order given.
void SetTabChain(std::initializer_list<QWidget*> controls);

// A list box named name under a label named labelName, as one column of row.
controls::ListBox* AddListColumn(QWidget* dialog, QHBoxLayout* row, const char* name, const char* labelName,
                                 const QString& caption);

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

struct ButtonRow {
    QPushButton* ok = nullptr;
    QPushButton* excel = nullptr; // only when asked for
    QPushButton* close = nullptr;
    QLabel* version = nullptr;
};
// cmdTaeed, cmdExcel (with excelCaption when not empty), cmdClose and lblReportVersion.
ButtonRow AddButtonRow(QWidget* dialog, QBoxLayout* into, const QString& excelCaption = {});

} // namespace zt::ledger

#pragma once
// What the two stock summary dialogs share on top of the report dialog frame: refusing input
// at its box, showing a failure, reading the report period and the combos a query reads.

#include "core/report_dialog.h"
#include "summary/number_shaping.h"

#include <QCheckBox>

#include <functional>
#include <initializer_list>

namespace zt::controls {
class DataCombo;
}

namespace zt::summary {

class SummaryDialog : public core::ReportDialogFrame {
    Q_OBJECT
public:
    using core::ReportDialogFrame::ReportDialogFrame;

    // The frame variant of both: hidden grid, the lists from `source`, dates from the first day
    // of the solar year to today, transaction types B, Enter as Tab, no theme fix.
    static core::FrameVariant summaryVariant(core::FrameVariant::Source source, bool noAccessCheck);

protected:
    // Selects the warehouse types 1.101, 2.101 and 5.101 of lstAnbarType where listed.
    void preselectDefaultTypes();
    // Runs the handler inside the core's guard: refused input is shown at its field, a failure
    // as "گزارش سرجمع انجام نشد." with the reason; the pointer comes back; nothing passes on.
    void guarded(const std::function<void()>& handler);
    // The report dates of the date boxes: each a valid solar date (refused otherwise, at its
    // box); both in one year, else the year message and false.
    bool readPeriod(QString& from, QString& to);
    // Each combo used must show a listed entry or nothing (refused otherwise); its key goes
    // into `into`.
    struct ComboUse {
        controls::DataCombo* combo;
        const char* field; // its caption in the message (UTF-8)
        bool used;
        QString* into;
    };
    void readCombos(std::initializer_list<ComboUse> uses);
    // Warehouses and warehouse types to report on; without them "گزارشي موجود نيست" (no "IN ( )"
    // statement, no call) and false.
    bool offersKeys(const QString& warehouseKeys, const QString& typeKeys);
};

// The number-shaping check boxes of a dialog's loaded shared instance (the defaults when none).
template <class Dialog>
ShapingChecks checksOf()
{
    ShapingChecks checks;
    if (Dialog* d = core::SharedDialog<Dialog>::loaded()) {
        checks.eslash = d->chkEslash && d->chkEslash->isChecked() ? 1 : 0;
        checks.sep = d->ChkSep && d->ChkSep->isChecked() ? 1 : 0;
    }
    return checks;
}

} // namespace zt::summary

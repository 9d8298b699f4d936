#pragma once
// What the two stock summary dialogs share on top of the report dialog frame: refusing input
// at its box, showing a failure, reading the report period and the combos a query reads.

#include "core/report_dialog.h"
#include "summary/number_shaping.h"

#include <QCheckBox>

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
    // The message (right to left, the dialog's caption as title) and the focus on the box.
    void refuse(const QString& text, QWidget* box);
    // "گزارش سرجمع انجام نشد." and the reason.
    void showFailure(const QString& reason);
    // Runs the handler; a failure is shown, never passed on.
    template <class F>
    void guarded(F&& handler)
    {
        try {
            handler();
        } catch (const std::exception& e) {
            showFailure(errorText(e));
        }
    }
    // The report dates of the date boxes: each a valid solar date (else the date message at
    // its box), both in one year (else the year message). False after a message.
    bool readPeriod(QString& from, QString& to, QWidget* fromBox, QWidget* toBox);
    // Each combo used must show a listed entry or nothing; its key goes into `into`.
    struct ComboUse {
        controls::DataCombo* combo;
        const char* field; // its caption in the message (UTF-8)
        bool used;
        QString* into;
    };
    bool readCombos(std::initializer_list<ComboUse> uses);

private:
    static QString errorText(const std::exception& e);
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

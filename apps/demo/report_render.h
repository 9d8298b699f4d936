#pragma once
// The demo's report option: one report printed to files, with nobody at the screen. A report
// key opens its dialog through GetReport, as the key list of the window does; the dialog is
// drawn into a PNG, the choices given are made on its controls and its OK button is pressed.
// A report name is chosen in the window's name list with the demo's sample arguments (the
// choices given are made on the window's controls first) and its show button is pressed.
// The preview that opens is written as PDF, its first and last pages as PNG, and closed.
//
// A choice is "OBJECT=VALUE", OBJECT the object name of a control: a text box takes VALUE as
// its text, a data combo the entry whose bound value (or else whose text) is VALUE, a combo
// or a list the entry whose text is VALUE or else the entry at index VALUE, a check box or an
// option button is set on by 1, true or yes and off by 0, false or no, as a click would.

#include <QString>
#include <QStringList>

class QTextStream;
class QWidget;

namespace zt::demo {

class DemoWindow;

struct RenderRequest {
    QString report;      // a report key or one of the ten report names
    QStringList choices; // OBJECT=VALUE, made in this order
    QString pdf;         // the printed pages
    QString pngDir;      // the dialog, the first and the last page
};

// Whether `report` is one of the ten names ShowReport serves (otherwise it is a key).
bool isReportName(const QString& report);

// Makes one choice on a control of `form`; false with the reason in `error`.
bool applyChoice(QWidget* form, const QString& choice, QString* error);

// Prints the report as asked. Writes to `out` the report, its preview's title, the rows it
// printed, its pages and one line per file written; to `err` why nothing was printed.
// Returns 0 when the report printed, 1 when no preview opened (the dialog refused, found
// nothing, or failed: its message has gone to the message box), 2 for a request that cannot
// be carried out (an unknown control, a file that cannot be written, a key not offered).
int renderReport(DemoWindow& window, const RenderRequest& request, QTextStream& out, QTextStream& err);

} // namespace zt::demo

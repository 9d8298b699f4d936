/*
 * Prints one report with nobody at the screen: it sets controls, presses a button and saves what
 * appears as PDF and PNG. A name found in kNames is driven through the demo window, anything else
 * is opened as a key and driven through its own dialog. Both paths end in press, which waits for a
 * preview and falls back to a grid inside the dialog. New windows are told from old ones by a
 * snapshot taken when the Renderer is built, so it must exist before the report opens. Exit codes:
 * 0 printed, 1 nothing shown, 2 request refused or writing failed.
 */
#include "apps/demo/report_render.h"

#include "apps/demo/demo_window.h"
#include "apps/demo/sample_queries.h"
#include "core/form_services.h"
#include "platform/controls/data_combo.h"
#include "platform/controls/masked_edit.h"
#include "platform/engine/painter.h"
#include "platform/engine/preview.h"
#include "platform/engine/report.h"
#include "platform/grid/flex_grid.h"
#include "platform/grid/flex_grid_view.h"
#include "platform/com/error.h"
#include "platform/runtime/file_writer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <optional>

namespace zt::demo {

namespace {

const QString kSource = QStringLiteral("zentrove-demo");

// Pages drawn for a person to read: 150 dots per inch.
constexpr double kPageDpi = 150;
// How long a pressed button may take to open its preview once it has returned.
constexpr int kPreviewGraceMs = 1500;

// The OK buttons of the dialogs: the frame's "تائيد", the general report's "گزارش".
const char* const kOkButtons[] = {"cmdTaeed", "cmdReport"};

// A picture as PNG, written whole or not at all; com::Error with the reason in Persian.
void savePng(const QImage& image, const QString& path)
{
    // The picture is encoded in memory first, so a null image or a failed encoding throws before
    // the target file is touched.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG"))
        throw com::Error(com::Error::Failed, kSource, com::cannotWriteFileText(path));
    com::writeFile(path, bytes, kSource);
}

// Makes the report's name usable inside a file name: letters and digits of any script, '_' and '-'
// stay, every other character becomes '_'. "a/b c" gives "a_b_c", and an empty name gives
// "report".
QString fileStem(const QString& report)
{
    QString stem;
    for (const QChar c : report)
        stem += c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return stem.isEmpty() ? QStringLiteral("report") : stem;
}

// Three outcomes: on, off, or nullopt for a word that is neither, so that the caller can refuse a
// typing error instead of taking it as off.
std::optional<bool> onOff(const QString& value)
{
    const QString v = value.trimmed().toLower();
    if (v == QLatin1String("1") || v == QLatin1String("true") || v == QLatin1String("yes"))
        return true;
    if (v == QLatin1String("0") || v == QLatin1String("false") || v == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// The entry of a list whose text is `value`, or else the entry at index `value`; -1 for none.
template <class TextAt>
int entryIndex(int count, const QString& value, TextAt textAt)
{
    // Text wins over position. In a list holding "2", "5", "7" the value "2" picks entry 0 by its
    // text, while "1" matches no text and picks entry 1, the "5".
    for (int i = 0; i < count; ++i)
        if (textAt(i) == value)
            return i;
    bool number = false;
    const int index = value.toInt(&number);
    return number && index >= 0 && index < count ? index : -1;
}

QList<QWidget*> visibleTopLevels()
{
    QList<QWidget*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            out << w;
    return out;
}

// What the report printed, read from its preview before it closes (or from the dialog's grid,
// for the dialogs that show their result in a grid).
struct Printed {
    QString title;
    // Records of the report's data for a preview; for a grid, its rows without the fixed ones.
    int rows = 0;
    int pages = 0; // 0: a grid
    QStringList files;
    // When this is not empty, press reports it alone and returns 2; title, counts and files are
    // then not printed.
    QString failure;
};

class Renderer {
public:
    Renderer(DemoWindow& window, const RenderRequest& request, QTextStream& out, QTextStream& err)
        : window_(window), request_(request), out_(out), err_(err), stem_(fileStem(request.report))
    {
        // Held as QPointer because a window may be destroyed during the run: its entry then turns
        // null, and a new window created at the same address is not mistaken for the old one.
        for (QWidget* w : QApplication::topLevelWidgets())
            before_ << QPointer<QWidget>(w);
    }

    // Both output folders are created before any report is opened, so a path that cannot be made
    // ends the run early with code 2.
    int run()
    {
        if (!request_.pngDir.isEmpty() && !QDir().mkpath(request_.pngDir))
            return refuse(com::cannotWriteFileText(request_.pngDir));
        if (!request_.pdf.isEmpty() && !QDir().mkpath(QFileInfo(request_.pdf).absolutePath()))
            return refuse(com::cannotWriteFileText(request_.pdf));
        out_ << "report: " << request_.report << "\n";
        return isReportName(request_.report) ? byName() : byKey();
    }

private:
    int refuse(const QString& why)
    {
        err_ << "zentrove-demo: " << why << "\n";
        err_.flush();
        return 2;
    }

    // True for a widget that is not in before_, meaning it appeared after the Renderer was built
    // and was not added to the list since.
    bool isNew(QWidget* w) const
    {
        for (const QPointer<QWidget>& b : before_)
            if (b == w)
                return false;
        return true;
    }

    // Built afresh on every call, because previews open and close between the calls made by press.
    QList<engine::PreviewWindow*> newPreviews() const
    {
        QList<engine::PreviewWindow*> out;
        for (QWidget* w : visibleTopLevels())
            if (auto* p = qobject_cast<engine::PreviewWindow*>(w); p && isNew(w))
                out << p;
        return out;
    }

    // Applies the choices in the order given and stops at the first that is refused; those already
    // applied stay in effect. Returns 0 to go on, otherwise the exit code.
    int applyChoices(QWidget* form)
    {
        for (const QString& choice : request_.choices) {
            QString why;
            if (!applyChoice(form, choice, &why))
                return refuse(why);
        }
        // Lets events queued by the choices be handled before the caller takes a picture or
        // presses the button.
        QApplication::processEvents();
        return 0;
    }

    // The name is selected before the choices are applied, so that they act on the window as it
    // stands for that report. dialog_ stays null on this path, which rules out a grid result.
    int byName()
    {
        if (!window_.selectReportName(request_.report))
            return refuse(QStringLiteral("%1 is not a report name").arg(request_.report));
        if (const int refused = applyChoices(&window_); refused != 0)
            return refused;
        return press(window_.findChild<QPushButton*>(QStringLiteral("cmdShowReport")));
    }

    // A key with an unavailable note is refused with that note before anything is opened.
    int byKey()
    {
        const QString note = unavailableNote(request_.report);
        if (!note.isEmpty())
            return refuse(QStringLiteral("%1: %2").arg(request_.report, note));
        window_.openKey(request_.report);
        QApplication::processEvents();
        QWidget* dialog = nullptr;
        // Previews and message boxes are passed over, since neither is the dialog to fill in. If
        // several new windows qualify, the last one in the list is taken.
        for (QWidget* w : visibleTopLevels())
            if (isNew(w) && !qobject_cast<engine::PreviewWindow*>(w) && !qobject_cast<QMessageBox*>(w))
                dialog = w;
        if (!dialog) {
            err_ << "zentrove-demo: " << request_.report << ": no dialog opened\n";
            return 1;
        }
        before_ << QPointer<QWidget>(dialog);
        dialog_ = dialog;
        if (const int refused = applyChoices(dialog); refused != 0)
            return refused;
        // Taken after the choices and before the press, so the picture shows the dialog as filled
        // in.
        if (!request_.pngDir.isEmpty()) {
            const QString path = QDir(request_.pngDir).filePath(stem_ + QStringLiteral("-dialog.png"));
            try {
                savePng(dialog->grab().toImage(), path);
            } catch (const std::exception& e) {
                return refuse(core::ErrorText(e));
            }
            dialogFile_ = path;
        }
        // The order of kOkButtons decides: a dialog that has both buttons is answered with
        // cmdTaeed. With neither, ok stays null and press refuses.
        QPushButton* ok = nullptr;
        for (const char* name : kOkButtons)
            if (auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(name)); b && !ok)
                ok = b;
        const int result = press(ok);
        if (QPointer<QWidget> open(dialog); open)
            open->close();
        return result;
    }

    // Presses the button and prints the preview it opens, also when the preview is shown
    // modally (the press then returns once the preview is closed).
    int press(QPushButton* button)
    {
        if (!button)
            return refuse(QStringLiteral("%1: no OK button").arg(request_.report));
        if (!button->isEnabled()) {
            err_ << "zentrove-demo: " << request_.report << ": the OK button is disabled\n";
            return 1;
        }
        std::optional<Printed> printed;
        // A preview shown modally runs its own event loop inside click(), so the code after the
        // click cannot run until it closes. The timer still fires in that loop and does the
        // capture there; it must therefore be started before the click.
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (printed)
                return;
            // A preview is ready once its report has stopped running and a document exists. Until
            // then it is left alone and looked at again on the next tick, 20 ms later.
            for (engine::PreviewWindow* p : newPreviews())
                if (p->report() && !p->report()->isRunning() && p->document()) {
                    printed = capture(*p);
                    // Closing comes after the capture, which reads the preview's report and
                    // document. For a modal preview this is also what lets click() return.
                    p->close();
                    return;
                }
        });
        poll.start();
        button->click();
        QElapsedTimer waited;
        waited.start();
        // The grace time limits only the wait for a preview to appear. If one opens 400 ms after
        // the click and its report runs for ten seconds, the loop goes on because newPreviews is
        // not empty; with no preview it ends after 1500 ms.
        while (!printed && (!newPreviews().isEmpty() || waited.elapsed() < kPreviewGraceMs))
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        poll.stop();
        // Tried only after the wait, so a preview takes precedence over a grid in the dialog.
        if (!printed)
            printed = gridResult();
        if (!printed) {
            err_ << "zentrove-demo: " << request_.report << ": no report was shown\n";
            return 1;
        }
        if (!printed->failure.isEmpty()) {
            err_ << "zentrove-demo: " << printed->failure << "\n";
            return 2;
        }
        out_ << "title: " << printed->title << "\n";
        out_ << "rows: " << printed->rows << "\n";
        if (printed->pages > 0)
            out_ << "pages: " << printed->pages << "\n";
        else
            out_ << "shown in: grid\n";
        if (!dialogFile_.isEmpty())
            out_ << "file: " << dialogFile_ << "\n";
        for (const QString& f : printed->files)
            out_ << "file: " << f << "\n";
        return 0;
    }

    // Called from the timer's handler. Write errors are kept in the result instead of being thrown
    // on, because an exception must not travel through Qt's event loop.
    Printed capture(const engine::PreviewWindow& preview)
    {
        Printed p;
        const engine::Document& doc = *preview.document();
        p.title = preview.report()->caption;
        p.rows = preview.report()->dataControl().recordCount();
        p.pages = int(doc.pages.size());
        try {
            if (!request_.pdf.isEmpty()) {
                engine::exportPdf(doc, request_.pdf);
                p.files << request_.pdf;
            }
            if (!request_.pngDir.isEmpty()) {
                // Indexes count from 0, file names from 1. Five pages give indexes 0 and 4, saved
                // as -page1 and -page5; a single page is saved once.
                QList<int> pages{0};
                if (p.pages > 1)
                    pages << p.pages - 1;
                for (int index : pages) {
                    const QString path =
                        QDir(request_.pngDir).filePath(QStringLiteral("%1-page%2.png").arg(stem_).arg(index + 1));
                    savePng(engine::pageImage(doc, index, kPageDpi), path);
                    p.files << path;
                }
            }
        } catch (const std::exception& e) {
            p.failure = core::ErrorText(e);
        }
        return p;
    }

    // The result a dialog shows in its own grid: the grid's rows, the grid printed as PDF, the
    // dialog with its grid as PNG.
    std::optional<Printed> gridResult()
    {
        // Null when the report was chosen by name, and also once the dialog has been destroyed,
        // since dialog_ is a QPointer.
        if (!dialog_)
            return std::nullopt;
        grid::FlexGridView* view = nullptr;
        // A grid counts only if it is visible and has rows beyond its fixed ones: 12 rows with 1
        // fixed make 11 result rows, while a grid with headings alone is no result. Among several,
        // the last found is used.
        for (auto* v : dialog_->findChildren<grid::FlexGridView*>())
            if (v->isVisible() && v->grid() && v->grid()->Rows() > v->grid()->FixedRows())
                view = v;
        if (!view)
            return std::nullopt;
        Printed p;
        const grid::FlexGrid& g = *view->grid();
        p.title = dialog_->windowTitle();
        p.rows = g.Rows() - g.FixedRows();
        if (!request_.pdf.isEmpty()) {
            // The printer writes a file of its own; the file asked for is written whole or
            // not at all, as every file the library writes.
            try {
                // The folder and its contents are deleted when this block ends, so the printed
                // file has to be read and written to its destination inside it.
                QTemporaryDir scratch;
                if (!scratch.isValid())
                    throw com::Error(com::Error::Failed, kSource, com::cannotWriteFileText(request_.pdf));
                const QString printed = scratch.filePath(QStringLiteral("grid.pdf"));
                QPrinter printer(QPrinter::HighResolution);
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(printed);
                g.printTo(printer, p.title);
                QFile f(printed);
                // A print that left no readable file is noticed here; the message names the file
                // the user asked for, not the scratch one.
                if (!f.open(QIODevice::ReadOnly))
                    throw com::Error(com::Error::Failed, kSource, com::cannotWriteFileText(request_.pdf));
                com::writeFile(request_.pdf, f.readAll(), kSource);
            } catch (const std::exception& e) {
                p.failure = core::ErrorText(e);
                return p;
            }
            p.files << request_.pdf;
        }
        if (!request_.pngDir.isEmpty()) {
            const QString path = QDir(request_.pngDir).filePath(stem_ + QStringLiteral("-grid.png"));
            try {
                // Grabbed after the press, so unlike the -dialog picture it shows the filled grid.
                savePng(dialog_->grab().toImage(), path);
            } catch (const std::exception& e) {
                p.failure = core::ErrorText(e);
                return p;
            }
            p.files << path;
        }
        return p;
    }

    DemoWindow& window_;
    // A reference, not a copy: the request must outlive the Renderer.
    const RenderRequest& request_;
    QTextStream& out_;
    QTextStream& err_;
    const QString stem_;
    QList<QPointer<QWidget>> before_;
    // Set by byKey and printed by press, so that the dialog's picture is listed after the title
    // and counts; empty when none was saved.
    QString dialogFile_;
    QPointer<QWidget> dialog_;
};

} // namespace

// The comparison is exact, including case. A misspelt name is therefore treated as a key by run.
bool isReportName(const QString& report)
{
    for (const NameInfo& n : kNames)
        if (report == QLatin1String(n.name))
            return true;
    return false;
}

// Sets one control from OBJECT=VALUE. On false, *error holds the reason, so error must not be
// null.
bool applyChoice(QWidget* form, const QString& choice, QString* error)
{
    // Only the first '=' separates, so "txtCommandText=a=b" sets the text "a=b". A missing '='
    // (-1) and an empty object name (0) are both refused.
    const qsizetype eq = choice.indexOf(QLatin1Char('='));
    if (eq <= 0) {
        *error = QStringLiteral("a choice is OBJECT=VALUE, not '%1'").arg(choice);
        return false;
    }
    const QString name = choice.left(eq), value = choice.mid(eq + 1);
    // findChild searches only below the form, so the form's own name is compared separately.
    QWidget* w = form->objectName() == name ? form : form->findChild<QWidget*>(name);
    if (!w) {
        *error = QStringLiteral("no control named %1").arg(name);
        return false;
    }
    auto noEntry = [&] {
        *error = QStringLiteral("%1 has no entry '%2'").arg(name, value);
        return false;
    };
    // The first cast that succeeds decides, so a derived control has to be tested before its base
    // class.
    if (auto* dc = qobject_cast<controls::DataCombo*>(w)) {
        // The value is tried as a bound value first and as the displayed text second. An empty
        // value is accepted even when it leaves no current entry.
        dc->setBoundText(value);
        if (dc->currentIndex() < 0)
            dc->setText(value);
        if (dc->currentIndex() < 0 && !value.isEmpty())
            return noEntry();
    } else if (auto* me = qobject_cast<controls::MaskedEdit*>(w)) {
        me->setText(value);
    } else if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(value);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->setPlainText(value);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        te->setPlainText(value);
    } else if (auto* cb = qobject_cast<QComboBox*>(w)) {
        const int i = entryIndex(cb->count(), value, [cb](int r) { return cb->itemText(r); });
        if (i < 0)
            return noEntry();
        cb->setCurrentIndex(i);
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        // A table is addressed by row number alone, counted from 0: "lstAsnad=2" makes the third
        // row current.
        bool number = false;
        const int row = value.toInt(&number);
        if (!number || row < 0 || row >= table->rowCount())
            return noEntry();
        table->setCurrentCell(row, 0);
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        const int i = entryIndex(list->count(), value, [list](int r) { return list->item(r)->text(); });
        if (i < 0)
            return noEntry();
        list->setCurrentRow(i);
        // Selected explicitly as well, because whether setCurrentRow also selects the row depends
        // on the list's selection mode.
        list->item(i)->setSelected(true);
    } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
        bool number = false;
        const int v = value.toInt(&number);
        if (!number)
            return noEntry();
        // QSpinBox limits the number to its range: with a range of 1 to 12, the value 40 becomes
        // 12 and is not refused.
        spin->setValue(v);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        const std::optional<bool> on = onOff(value);
        if (!on) {
            *error = QStringLiteral("%1 takes 1 or 0, not '%2'").arg(name, value);
            return false;
        }
        // As the user would: a click, so that the control's handlers run.
        if (button->isChecked() != *on && (*on || !qobject_cast<QRadioButton*>(button)))
            button->click();
        // Checks what the click achieved. A checked radio button asked to go off is not clicked at
        // all, since clicking cannot clear it, and ends here with an error; a disabled button
        // ignores the click and does too.
        if (button->isChecked() != *on) {
            *error = QStringLiteral("%1 cannot be set to '%2'").arg(name, value);
            return false;
        }
    } else {
        *error = QStringLiteral("%1 (%2) takes no choice").arg(name, QString::fromLatin1(w->metaObject()->className()));
        return false;
    }
    return true;
}

// The Renderer lives for this one statement, so each call takes its own snapshot of the open
// windows. Both streams are flushed before the exit code goes back.
int renderReport(DemoWindow& window, const RenderRequest& request, QTextStream& out, QTextStream& err)
{
    const int result = Renderer(window, request, out, err).run();
    out.flush();
    err.flush();
    return result;
}

} // namespace zt::demo

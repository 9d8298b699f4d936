/*
 * Asks for a file name through whichever FileDialog the Seam currently holds: the Qt dialog, or a
 * scripted one that answers from a prepared queue. Callers go through chooseFile and get a path,
 * or an empty text when nothing was chosen. Filters arrive as pipe-separated pairs and are
 * rewritten into Qt's form before the dialog opens.
 */
#include "platform/controls/file_dialog.h"
#include "platform/controls/right_to_left.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zt::controls {

// Reads description and patterns in pairs: "Text|*.txt;*.csv" gives "Text (*.txt *.csv)". A last
// part without a partner is ignored.
QStringList nameFiltersFromPipes(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty())
            continue;
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (patterns.isEmpty())
            patterns = QStringLiteral("*");
        // A description that already ends in brackets is passed on whole, so Qt takes the patterns
        // from those brackets and the pair's second half goes unused.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('(')))
            out << description;
        else
            out << (description.isEmpty() ? patterns : description + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return out;
}

namespace {

class QtFileDialog : public FileDialog {
public:
    QString choose(const FileDialogRequest& r) override
    {
        QFileDialog dialog(r.parent, r.title, r.initialPath);
        dialog.setObjectName(QStringLiteral("rptCommonDialog"));
        ownRightToLeft(&dialog);
        dialog.setAcceptMode(r.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
        // Saving must accept a name that does not exist yet; opening must not.
        dialog.setFileMode(r.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
        const QStringList filters = nameFiltersFromPipes(r.filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        QString ext = r.defaultExtension;
        // A lone "." becomes empty here and sets no suffix.
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        if (!ext.isEmpty())
            dialog.setDefaultSuffix(ext);
        if (dialog.exec() != QDialog::Accepted)
            return {};
        const QStringList files = dialog.selectedFiles();
        return files.isEmpty() ? QString() : files.first();
    }
};

} // namespace

std::shared_ptr<FileDialog> FileDialog::makeReal() { return std::make_shared<QtFileDialog>(); }

QString chooseFile(const FileDialogRequest& request) { return Seam<FileDialog>::current().choose(request); }

QString ScriptedFileDialog::choose(const FileDialogRequest& request)
{
    // The request is recorded even when the script has run out, which then reads like a cancelled
    // dialog.
    requests_.append(request);
    if (script_.empty())
        return {};
    QString path = script_.front();
    script_.pop_front();
    return path;
}

} // namespace zt::controls

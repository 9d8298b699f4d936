#pragma once
// The file dialog (open or save) with a filter in the pipe form "Excel Format (*.xls)|*.xls|"
// and a default extension. The real one is a right-to-left QFileDialog; tests install
// ScriptedFileDialog. An empty result means the user chose no file.

#include "platform/controls/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

class QWidget;

namespace zt::controls {

struct FileDialogRequest {
    bool open = true;          // false: a save dialog
    QString filter;            // "description|pattern|description|pattern|..."
    QString defaultExtension;  // ".xls" or "xls"; added to a typed name that has none
    QString title;
    QString initialPath;
    QWidget* parent = nullptr;
};

// The pipe form as Qt name filters: "Excel Format (*.xls)|*.xls|" gives
// {"Excel Format (*.xls)"}; a description without its pattern in parentheses gets it
// appended, several patterns separated by ";" become blanks.
QStringList nameFiltersFromPipes(const QString& filter);

class FileDialog {
public:
    using ServiceType = FileDialog;
    virtual ~FileDialog() = default;
    virtual QString choose(const FileDialogRequest& request) = 0;
    static std::shared_ptr<FileDialog> makeReal();
};

QString chooseFile(const FileDialogRequest& request);

// Records every request and answers with the next scripted path ("" when none is left).
class ScriptedFileDialog : public FileDialog {
public:
    QString choose(const FileDialogRequest& request) override;
    void answer(const QString& path) { script_.push_back(path); }
    const QList<FileDialogRequest>& requests() const { return requests_; }

private:
    std::deque<QString> script_;
    QList<FileDialogRequest> requests_;
};

} // namespace zt::controls

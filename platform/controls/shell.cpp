/*
 * Hands files, addresses and programs to the shell that the seam holds, and passes its answer
 * back. The scripted shell starts nothing: it records the calls in order and reports its preset
 * result.
 */
#include "platform/controls/shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace zt::controls {

namespace {

class QtShell : public Shell {
public:
    bool open(const QString& pathOrUrl) override
    {
        // An existing path wins over reading the text as an address. The path is made absolute so
        // that the file URL does not depend on the working directory of the program that opens it.
        const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(QFileInfo(pathOrUrl).absoluteFilePath())
                                                      : QUrl::fromUserInput(pathOrUrl);
        return url.isValid() && QDesktopServices::openUrl(url);
    }
    bool start(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
};

} // namespace

std::shared_ptr<Shell> Shell::makeReal() { return std::make_shared<QtShell>(); }

bool shellOpen(const QString& pathOrUrl) { return Seam<Shell>::current().open(pathOrUrl); }
bool shellStart(const QString& program, const QStringList& arguments)
{
    return Seam<Shell>::current().start(program, arguments);
}

bool ScriptedShell::open(const QString& pathOrUrl)
{
    calls_.append(Call{{}, {pathOrUrl}});
    return result;
}

bool ScriptedShell::start(const QString& program, const QStringList& arguments)
{
    calls_.append(Call{program, arguments});
    return result;
}

} // namespace zt::controls

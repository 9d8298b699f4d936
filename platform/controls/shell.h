#pragma once
// The shell: open a file or address with the program the desktop associates with it, or
// start a program without waiting for it. The real shell is QDesktopServices (xdg-open) and
// QProcess::startDetached; tests install ScriptedShell.

#include "platform/controls/seam.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace zt::controls {

class Shell {
public:
    using ServiceType = Shell;
    virtual ~Shell() = default;
    // A local path or a URL. False when nothing could be started.
    virtual bool open(const QString& pathOrUrl) = 0;
    // The program is started without a shell, so its arguments are never re-parsed.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    static std::shared_ptr<Shell> makeReal();
};

bool shellOpen(const QString& pathOrUrl);
bool shellStart(const QString& program, const QStringList& arguments = {});

class ScriptedShell : public Shell {
public:
    struct Call {
        QString program; // empty for open()
        QStringList arguments; // for open(): the path or URL
    };
    bool open(const QString& pathOrUrl) override;
    bool start(const QString& program, const QStringList& arguments) override;
    const QList<Call>& calls() const { return calls_; }
    bool result = true; // what every call reports

private:
    QList<Call> calls_;
};

} // namespace zt::controls

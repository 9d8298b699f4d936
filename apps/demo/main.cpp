// zentrove-demo: the demo host. It plays the warehouse application's part: it signs in to the
// warehouse database, hands the report manager its system object, connection, user and
// warehouse, and offers every report name and report key in a right-to-left window.
//
//   zentrove-demo [--host H] [--port P] [--database D] [--user U] [--user-id N]
//   zentrove-demo ... --screenshot PATH      renders the window into a PNG file and ends
//   zentrove-demo ... --list-tables [--engine postgresql|sqlserver]
//                                            prints every table with its row count
//   zentrove-demo ... --report KEY|NAME [--args OBJECT=VALUE]... [--pdf FILE] [--png DIR]
//                                            prints one report to PDF and PNG and ends
//
// Defaults come from the environment (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE, ZT_PGUSER) and
// otherwise name the demo's own sample cluster (/tmp/zentrove-demo-pg, port 54330, database
// zentrove_demo, user zentrove). A password, where the server wants one, is read from
// ZT_DB_PASSWORD only, never from the command line.

#include "apps/demo/demo_host.h"
#include "apps/demo/demo_window.h"
#include "apps/demo/report_render.h"
#include "apps/demo/table_listing.h"
#include "core/report_manager.h"
#include "platform/controls/message_box.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QTextStream>

#include <cstring>
#include <memory>

using namespace zt;

namespace {

bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

struct Options {
    QCommandLineOption engine{QStringLiteral("engine"), QStringLiteral("With --list-tables: postgresql (default) or sqlserver."),
                              QStringLiteral("engine"), QStringLiteral("postgresql")};
    QCommandLineOption host{QStringLiteral("host"), QStringLiteral("Server, or socket directory of PostgreSQL."),
                            QStringLiteral("host")};
    QCommandLineOption port{QStringLiteral("port"), QStringLiteral("Port number."), QStringLiteral("port")};
    QCommandLineOption database{QStringLiteral("database"), QStringLiteral("Database name."), QStringLiteral("name")};
    QCommandLineOption user{QStringLiteral("user"), QStringLiteral("Database user name."), QStringLiteral("user")};
    QCommandLineOption userId{QStringLiteral("user-id"), QStringLiteral("The warehouse user who signs in (default 1)."),
                              QStringLiteral("id"), QStringLiteral("1")};
    QCommandLineOption screenshot{QStringLiteral("screenshot"),
                                  QStringLiteral("Render the main window into a PNG file and end."), QStringLiteral("path")};
    QCommandLineOption listTables{QStringLiteral("list-tables"),
                                  QStringLiteral("Print every table of the database with its row count and end.")};
    QCommandLineOption report{QStringLiteral("report"),
                              QStringLiteral("Print one report and end: a report key (its dialog, OK pressed) or a report name "
                                             "(ShowReport with the demo's sample arguments)."),
                              QStringLiteral("key-or-name")};
    QCommandLineOption args{QStringLiteral("args"),
                            QStringLiteral("With --report: a choice OBJECT=VALUE on a control of the dialog (a key) or of the "
                                           "demo window (a name), before OK; repeatable."),
                            QStringLiteral("choice")};
    QCommandLineOption pdf{QStringLiteral("pdf"), QStringLiteral("With --report: write the printed pages to this PDF file."),
                           QStringLiteral("file")};
    QCommandLineOption png{QStringLiteral("png"),
                           QStringLiteral("With --report: write the dialog and the first and last page as PNG into this folder."),
                           QStringLiteral("folder")};

    void addTo(QCommandLineParser& cli) const
    {
        cli.setApplicationDescription(QStringLiteral("Zentrove demo host: the warehouse application's report window."));
        cli.addHelpOption();
        cli.addVersionOption();
        cli.addOptions({host, port, database, user, userId, screenshot, listTables, engine, report, args, pdf, png});
    }
};

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("zentrove-demo"));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(ZT_VERSION_MAJOR)
                                                .arg(ZT_VERSION_MINOR).arg(ZT_VERSION_PATCH));
}

// The login from the command line over the environment; false with a message on `err` for
// a value that is not valid.
bool readSettings(const QCommandLineParser& cli, const Options& o, demo::HostSettings& s, QTextStream& err)
{
    s = demo::settingsFromEnvironment();
    if (cli.isSet(o.host))
        s.server = cli.value(o.host);
    if (cli.isSet(o.database))
        s.database = cli.value(o.database);
    if (cli.isSet(o.user))
        s.user = cli.value(o.user);
    bool ok = true;
    const QString port = cli.isSet(o.port) ? cli.value(o.port) : qEnvironmentVariable("ZT_PGPORT", QString::number(s.port));
    s.port = port.toInt(&ok);
    if (!ok || s.port < 0 || s.port > 65535) {
        err << "zentrove-demo: --port must be a number\n";
        return false;
    }
    s.userId = cli.value(o.userId).toInt(&ok);
    if (!ok) {
        err << "zentrove-demo: --user-id must be a number\n";
        return false;
    }
    return true;
}

// Without anyone to answer a box (the screenshot and report modes), messages go to the error
// stream and the box answers with its default button.
class StreamMessageBox : public controls::MessageBox {
public:
    int show(const controls::MsgBoxRequest& request) override
    {
        QTextStream err(stderr);
        err << "zentrove-demo: ";
        if (!request.title.isEmpty())
            err << request.title << ": ";
        err << request.prompt << "\n";
        return controls::decodeMsgBoxFlags(request.flags).defaultButton;
    }
};

// On the offscreen platform, where nobody sees a window, its notices that a window cannot be
// raised or sized by hint are noise on the error stream; everything else passes.
QtMessageHandler previousHandler = nullptr;
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    previousHandler(type, context, message);
}

int listTablesMode(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    setIdentity();
    QCommandLineParser cli;
    Options o;
    o.addTo(cli);
    cli.process(app);
    QTextStream out(stdout);
    QTextStream err(stderr);

    demo::HostSettings s;
    if (!readSettings(cli, o, s, err))
        return 2;
    db::ConnectionParams p;
    const QString engine = cli.value(o.engine).toLower();
    if (engine == QLatin1String("postgresql") || engine == QLatin1String("pg")) {
        p.engine = db::Engine::PostgreSQL;
    } else if (engine == QLatin1String("sqlserver") || engine == QLatin1String("mssql")) {
        p.engine = db::Engine::SqlServer;
    } else {
        err << "zentrove-demo: unknown engine '" << engine << "' (postgresql or sqlserver)\n";
        return 2;
    }
    p.server = s.server;
    p.port = s.port;
    p.database = s.database;
    p.user = s.user;
    p.password = s.password;
    p.applicationName = QStringLiteral("zentrove-demo");
    return demo::listTables(p, out, err);
}

// The mode asked for, on the open window; the program's exit code.
int run(QApplication& app, const QCommandLineParser& cli, const Options& o, demo::DemoWindow& window, bool screenshot,
        bool report, QTextStream& err)
{
    if (report) {
        window.show();
        QApplication::processEvents();
        QTextStream out(stdout);
        demo::RenderRequest request{cli.value(o.report), cli.values(o.args), cli.value(o.pdf), cli.value(o.png)};
        const int result = demo::renderReport(window, request, out, err);
        window.close();
        return result;
    }
    if (screenshot) {
        const QString path = cli.value(o.screenshot);
        window.show();
        QApplication::processEvents();
        const QFileInfo info(path);
        QDir().mkpath(info.absolutePath());
        const bool saved = window.grab().save(path, "PNG");
        window.close();
        if (!saved) {
            err << "zentrove-demo: could not write " << path << "\n";
            return 1;
        }
        return 0;
    }
    // Previews and dialogs left open close with the application.
    QObject::connect(&window, &demo::DemoWindow::closed, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (hasArgument(argc, argv, "--list-tables"))
        return listTablesMode(argc, argv);
    const bool screenshot = hasArgument(argc, argv, "--screenshot");
    const bool report = hasArgument(argc, argv, "--report");
    if ((screenshot || report) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (screenshot || report)
        previousHandler = qInstallMessageHandler(quietOffscreen);

    QApplication app(argc, argv);
    setIdentity();
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QCommandLineParser cli;
    Options o;
    o.addTo(cli);
    cli.process(app);
    QTextStream err(stderr);

    demo::HostSettings s;
    if (!readSettings(cli, o, s, err))
        return 2;
    if (screenshot || report)
        controls::Seam<controls::MessageBox>::install(std::make_shared<StreamMessageBox>());
    std::unique_ptr<demo::DemoWindow> window = demo::openDemoWindow(s);
    if (!window)
        return 1;
    const int result = run(app, cli, o, *window, screenshot, report, err);
    // The host's end: it signs out (Done on the report manager, its connection closed), then
    // the library lets go of what it loaded - the shared dialogs and layouts, the connections.
    window.reset();
    core::unloadLibrary();
    return result;
}

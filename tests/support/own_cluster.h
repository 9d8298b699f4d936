#pragma once
// A PostgreSQL cluster of one test program's own (sampledb/cluster), for tests that stop and
// start their server: the shared test cluster is never touched. It lives under /tmp, named
// after the program and its process (the server's owner must reach it when run as root), and
// is stopped and removed at the end.
//
//   OwnCluster c(QStringLiteral("reopen"), 54391);
//   c.run({"start"});  c.run({"create", "--db", "x", "--scale", "test"});  c.run({"stop"});

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace zt::test {

class OwnCluster {
public:
    OwnCluster(const QString& name, int port)
        : dir_(QStringLiteral("/tmp/zt-%1-%2").arg(name).arg(QCoreApplication::applicationPid())), port_(port)
    {
    }
    ~OwnCluster()
    {
        run({QStringLiteral("stop")});
        QDir(dir_).removeRecursively();
    }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // sampledb/cluster with the command and its further arguments; true when it succeeded.
    bool run(QStringList args)
    {
        const QString command = args.takeFirst();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), QStringList{qEnvironmentVariable("ZT_SOURCE_DIR") + QStringLiteral("/sampledb/cluster"),
                                                    command, QStringLiteral("--dir"), dir_, QStringLiteral("--port"),
                                                    QString::number(port_)}
                                            + args);
        if (!p.waitForFinished(300000))
            return false;
        output_ = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
    QString socket() const { return dir_ + QStringLiteral("/socket"); }
    int port() const { return port_; }
    const QString& output() const { return output_; }

private:
    QString dir_;
    int port_;
    QString output_;
};

} // namespace zt::test

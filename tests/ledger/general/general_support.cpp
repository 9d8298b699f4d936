/*
 * Builds a separate sample database once per process, starts the host on it, and offers helpers
 * that query it and drive the general report dialog. The order matters: the database is created
 * and ZT_PGDATABASE redirected before the host instance is obtained, and rows() passes through
 * host() so that no query can come earlier. Dialogs and layouts are shared instances, looked up
 * after the late-bound call instead of returned by it, so closeAll() must unload them or one case
 * would see the state of another.
 */
#include "tests/ledger/general/general_support.h"

#include "core/report_dialog.h"
#include "ledger/ar_anbar_be_anbar.h"
#include "ledger/ar_kardex.h"
#include "ledger/ar_mogha_ente_anb.h"
#include "ledger/ar_mojoodi.h"
#include "ledger/frm_report_riali.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/db/pg/pg_connection.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

namespace zt::test::ledger {

namespace {

// The scale of the run's sample database (ZT_PGSCALE: "test", or "small" for the second run).
QString scale()
{
    // An unset variable and an empty one both read as empty here, so either falls back to "test".
    const QString s = qEnvironmentVariable("ZT_PGSCALE");
    return s.isEmpty() ? QStringLiteral("test") : s;
}

// The names the run's databases are built with (ZT_PGNAMES: "short" or "real").
QString names()
{
    const QString n = qEnvironmentVariable("ZT_PGNAMES");
    return n.isEmpty() ? QStringLiteral("real") : n;
}

// A database of its own at that scale, so that both runs can share the cluster.
const QString kDatabase = QStringLiteral("zentrove_ledger_general_") + scale();

void makeDatabase()
{
    const QString socket = qEnvironmentVariable("ZT_PGHOST");
    // dir() drops the last path component: /tmp/c/socket gives /tmp/c, the directory the cluster
    // script expects.
    const QString dir = QFileInfo(socket).dir().absolutePath(); // the socket lives in DIR/socket
    QProcess p;
    // Merged so that the script's error output also reaches the exception text below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"),
            {qEnvironmentVariable("ZT_SOURCE_DIR") + QStringLiteral("/sampledb/cluster"), QStringLiteral("create"),
             QStringLiteral("--dir"), dir, QStringLiteral("--port"), qEnvironmentVariable("ZT_PGPORT"), QStringLiteral("--db"),
             kDatabase, QStringLiteral("--scale"), scale(), QStringLiteral("--names"), names(), QStringLiteral("--anchor"),
             qEnvironmentVariable("ZT_PGANCHOR")});
    // Five minutes at most; a timeout or a script that never started also returns false here.
    if (!p.waitForFinished(300000) || p.exitCode() != 0)
        throw std::runtime_error("cannot create the ledger database: " + p.readAll().toStdString());
    // Set before the connection below and before the host starts, so that code reading the
    // variable from here on gets this database.
    qputenv("ZT_PGDATABASE", kDatabase.toUtf8());
    auto seed = openTestDatabase();
    dynamic_cast<db::pg::PgConnection&>(*seed).executeNative(sourceFile(QStringLiteral("sampledb/host_queries/ledger_sample.sql")));
}

} // namespace

Host& host()
{
    // The static's initializer runs once; if it throws, the static stays uninitialized and the
    // next call tries again.
    static Host* h = [] {
        makeDatabase();
        Host* made = &Host::instance();
        // The host's current warehouse: the sender of the sample transfers.
        made->setWarehouse(senderWarehouse());
        return made;
    }();
    return *h;
}

QStringList rows(const QString& sql)
{
    // Called for its effect: the first use creates and seeds the database.
    host();
    auto c = openTestDatabase();
    db::Recordset rs = dynamic_cast<db::pg::PgConnection&>(*c).executeNative(sql);
    QStringList out;
    for (; !rs.isEOF(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cols << com::toText(rs.value(i));
        // Columns 1.101 and 5 give "1.101|5"; a "|" inside a value is not escaped.
        out << cols.join(u'|');
    }
    return out;
}

QString scalar(const QString& sql)
{
    const QStringList r = rows(sql);
    // No rows give a null string; further rows are ignored.
    return r.isEmpty() ? QString() : r.first();
}

QString senderWarehouse() { return QStringLiteral("1.101"); }
QString senderType() { return QStringLiteral("1.101"); }
QString receiverWarehouse() { return QStringLiteral("2.101"); }

zt::ledger::frmReport& openByKey(const QString& key)
{
    host().reportManager->call(QStringLiteral("GetReport"), {com::currency(com::Currency()), key, QString()});
    // The one key served by the Riali dialog, which is handed back through its frmReport base.
    zt::ledger::frmReport* f = key == QLatin1String("MojoodiAVBSNRiali")
                                   ? core::SharedDialog<zt::ledger::frmReportRiali>::loaded()
                                   : core::SharedDialog<zt::ledger::frmReport>::loaded();
    if (!f)
        throw std::runtime_error("the general dialog did not open");
    return *f;
}

void fillSample(zt::ledger::frmReport& d)
{
    d.dcbAnbarID->setBoundText(senderWarehouse());
    d.dcbNoeAnbarID->setBoundText(senderType());
    // Typed with slashes; the procedures receive 030101 and 031229.
    d.txtFromDate->setText(QStringLiteral("03/01/01"));
    d.txtToDate->setText(QStringLiteral("03/12/29"));
}

void closeAll()
{
    if (auto* f = core::SharedDialog<zt::ledger::frmReport>::loaded())
        f->unload();
    if (auto* f = core::SharedDialog<zt::ledger::frmReportRiali>::loaded())
        f->unload();
    // sharedIfLoaded gives null for a layout that is not loaded, so closing creates nothing.
    auto unload = [](engine::Report* r) {
        if (r)
            r->unload();
    };
    unload(engine::Report::sharedIfLoaded<zt::ledger::arMoghaEnteAnbKol>());
    unload(engine::Report::sharedIfLoaded<zt::ledger::arMoghaEnteAnbTaf>());
    unload(engine::Report::sharedIfLoaded<zt::ledger::arMojoodi>());
    unload(engine::Report::sharedIfLoaded<zt::ledger::arMojoodiAVBSN>());
    unload(engine::Report::sharedIfLoaded<zt::ledger::arKardex>());
    unload(engine::Report::sharedIfLoaded<zt::ledger::arAnbarBeAnbar>());
    QCoreApplication::processEvents();
    // processEvents() does not reliably carry out deferred deletes, so they are flushed
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList pageTexts(const engine::Report& layout) { return allTexts(layout.pages()); }

} // namespace zt::test::ledger

/*
 * Puts the shared host into one known state before a test and clears up after it. Everything goes
 * through the singleton host: its report manager sets the user and opens the dialog, and its
 * report session answers the native queries. The dialog, layouts and viewer are shared objects
 * that can outlive a single test, so tear-down unloads or hides the loaded ones and then sets user
 * 1 again.
 */
#include "tests/summary/summary_support.h"

#include "core/report_dialog.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "summary/rpt_sarjam_mojodi.h"
#include "summary/sarjam_layouts.h"
#include "tests/support/testdb.h"

#include <QApplication>
#include <QLineEdit>

namespace zt::test {

void SummaryTest::SetUp()
{
    Host& h = Host::instance();
    setUser(1);
    h.setWarehouse(QStringLiteral("1.101"));
    // Cleared last, so a test starts with an empty list whatever the steps above added.
    h.calls->clear();
}

void SummaryTest::TearDown()
{
    if (summary::ffRsarjam* d = core::SharedDialog<summary::ffRsarjam>::loaded())
        d->unload();
    closeSummaryWindows();
    // processEvents leaves DeferredDelete events queued when no event loop runs, so they are sent
    // here explicitly; a deleteLater could otherwise stay pending into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setUser(1);
}

void SummaryTest::setUser(qint32 user)
{
    Host::instance().reportManager->call(QStringLiteral("SetUserID"),
                                         {user, true, QStringLiteral("1"), test::sampleCompanyName(), QString()});
}

summary::ffRsarjam& SummaryTest::open()
{
    Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                         {com::currency(com::Currency()), QStringLiteral("ViewSarjam"), QString()});
    summary::ffRsarjam* d = core::SharedDialog<summary::ffRsarjam>::loaded();
    // The reference returned needs a loaded dialog, so a missing one throws here.
    if (!d)
        throw std::runtime_error("the stock summary dialog did not open");
    d->activateWindow();
    return *d;
}

void SummaryTest::period(summary::ffRsarjam& d)
{
    d.txtFDate->setText(QStringLiteral("03/02/15"));
    d.txtTDate->setText(QStringLiteral("03/09/30"));
    d.txtFDateInv->setText(QStringLiteral("03/01/01"));
    d.txtToDateInv->setText(QStringLiteral("03/12/29"));
}

QStringList SummaryTest::column(const QString& sql)
{
    QStringList out;
    for (db::Recordset rs = Host::instance().reportSession().executeNative(sql); !rs.isEOF(); rs.MoveNext())
        out << com::toText(rs.value(0));
    return out;
}

void closeSummaryWindows()
{
    auto close = [](engine::Report* r) {
        if (r)
            r->unload();
    };
    close(engine::Report::sharedIfLoaded<summary::arMojoodiNew_Store>());
    close(engine::Report::sharedIfLoaded<summary::arMojoodiNew_TS>());
    close(engine::Report::sharedIfLoaded<summary::arSarjam>());
    close(engine::Report::sharedIfLoaded<summary::arSarjamTara>());
    if (summary::frmRptSarjamMojodi* v = summary::frmRptSarjamMojodi::existing())
        v->hide();
    QCoreApplication::processEvents();
}

} // namespace zt::test

/*
 * Puts the shared test host into a known state around each test and gives the tests ways to read
 * back what happened. The fixture starts with user 1, warehouse 1.101, an empty call record and no
 * grouping by party, and afterwards closes the dialogs and layouts that outlive a test body.
 * Queries come back as text, ready to compare with recorded values and printed pages.
 */
#include "tests/review/review_support.h"

#include "platform/com/variant.h"
#include "review/daily_dialogs.h"
#include "review/review_layouts.h"
#include "review/rfilter_dialog.h"
#include "review/rfilter_riali_dialog.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QLineEdit>
#include <QWidget>

namespace zt::test::review {

void setUser(qint32 user)
{
    Host::instance().reportManager->call(QStringLiteral("SetUserID"),
                                         {user, true, QStringLiteral("1"), test::sampleCompanyName(), QString()});
}

QStringList column(const QString& sql)
{
    QStringList out;
    for (db::Recordset rs = Host::instance().reportSession().executeNative(sql); !rs.isEOF(); rs.MoveNext())
        out << com::toText(rs.value(0));
    return out;
}

// A query without rows gives an empty string, because value(0) on an empty list returns a default
// one; toInt() on that reads 0.
QString scalarText(const QString& sql) { return column(sql).value(0); }

db::Recordset nativeRows(const QString& sql) { return Host::instance().reportSession().executeNative(sql); }

std::vector<QVariantList> callsOf(const QString& procedure)
{
    std::vector<QVariantList> out;
    for (const ProcedureCall& c : *Host::instance().calls)
        if (c.name == procedure)
            out.push_back(c.args);
    return out;
}

QStringList pageTexts(const engine::Report& layout) { return allTexts(layout.pages()); }

int countOf(const QStringList& texts, const QString& text) { return int(texts.count(text)); }

void closeEverything()
{
    using namespace zt::review;
    if (auto* d = core::SharedDialog<fRFilter>::loaded())
        d->unload();
    if (auto* d = core::SharedDialog<fRFilterRiali>::loaded())
        d->unload();
    if (auto* d = core::SharedDialog<frmResidRoz>::loaded())
        d->unload();
    if (auto* d = core::SharedDialog<fFilterRCount>::loaded())
        d->unload();
    // Carries out pending deleteLater() calls. No event loop is running in a test to do it, and a
    // dialog still waiting for deletion would reach into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto* r = engine::Report::sharedIfLoaded<actrep2>())
        r->unload();
    if (auto* r = engine::Report::sharedIfLoaded<actrep2_Mojavez>())
        r->unload();
    if (auto* r = engine::Report::sharedIfLoaded<arRialeSanad>())
        r->unload();
    if (auto* r = engine::Report::sharedIfLoaded<arResidhaRozaneh>())
        r->unload();
    if (auto* r = engine::Report::sharedIfLoaded<arCountSanad>())
        r->unload();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ReviewTest::SetUp()
{
    Host& h = Host::instance();
    setUser(1);
    h.setWarehouse(QStringLiteral("1.101"));
    h.calls->clear();
    core::shared().blnGroupByTarafeSanad = false;
}

void ReviewTest::TearDown()
{
    // The host is shared, so a hook that throws would go on failing the calls of later tests. It
    // is removed before anything is closed.
    Host::instance().reportConnection().beforeCall = nullptr;
    closeEverything();
    setUser(1);
    Host::instance().setWarehouse(QStringLiteral("1.101"));
}

void wholePeriod(QLineEdit* from, QLineEdit* to)
{
    from->setText(QStringLiteral("00/01/01"));
    to->setText(QStringLiteral("09/12/29"));
}

void screenshot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("ZT_BINARY_DIR") + QStringLiteral("/screenshots");
    QDir().mkpath(dir);
    w->grab().save(dir + QLatin1Char('/') + name);
}

} // namespace zt::test::review

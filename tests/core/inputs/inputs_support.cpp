/*
 * Drives the report dialogs for the input tests and puts extra item rows in front of the shared
 * item table. A test opens a dialog by key through the host's report manager, then finds it again
 * among the application's top-level widgets, so no handle is passed between the two steps. The
 * item rows go into a temporary table on each distinct session, and the fixture's teardown does
 * not drop it: a test that calls hideItems must also call dropHiddenItems.
 */
#include "inputs_support.h"

#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/com/currency.h"
#include "platform/com/variant.h"
#include "platform/controls/data_combo.h"
#include "platform/engine/report.h"

#include <QApplication>
#include <QCoreApplication>

namespace zt::test::inputs {

namespace {

QList<db::pg::PgConnection*> sessions()
{
    QList<db::pg::PgConnection*> out;
    for (const auto& [object, name] : {std::pair{core::shared().gReportConn, "gReportConn"},
                                       std::pair{core::shared().gLookupConn, "gLookupConn"}}) {
        auto database = core::databaseOf(object, QString::fromLatin1(name));
        auto* pg = &dynamic_cast<RecordingConnection&>(*database).pg();
        // Both names may lead to one connection; listing it twice would make the second "create
        // temp table" fail.
        if (!out.contains(pg))
            out << pg;
    }
    return out;
}

} // namespace

void openKey(const char* key)
{
    Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                         {com::currency(com::Currency()), QString::fromLatin1(key), QString()});
}

core::ReportDialogFrame* openDialog()
{
    core::ReportDialogFrame* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<core::ReportDialogFrame*>(w); d && d->isLoaded() && d->isVisible())
            found = d;
    return found;
}

void closeEverything()
{
    // Visibility is not checked here, unlike in openDialog, so loaded but hidden dialogs are
    // unloaded too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<core::ReportDialogFrame*>(w); d && d->isLoaded())
            d->unload();
    // Runs pending deleteLater deletions now rather than leaving them to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void hideItems(const QStringList& rows)
{
    Host::instance();
    dropHiddenItems();
    for (db::pg::PgConnection* s : sessions()) {
        // PostgreSQL looks in pg_temp first for an unqualified table name, so plain akala now
        // means this copy, while dbo.akala still reads the shared rows.
        s->executeNative(QStringLiteral("create temp table akala as select * from dbo.akala"));
        const QString rest = QStringLiteral(
            "(select GorooheKalaID from dbo.akala order by KalaSN limit 1), (select VahedeSanjeshID from dbo.akala order by KalaSN limit 1), "
            "(select NoeKalaID from dbo.akala order by KalaSN limit 1), 1");
        // Values go in by column position: three from the row plus four from %1 make seven.
        for (const QString& row : rows)
            s->executeNative(QStringLiteral("insert into pg_temp.akala values ") + row.arg(rest));
    }
}

void dropHiddenItems()
{
    for (db::pg::PgConnection* s : sessions())
        s->executeNative(QStringLiteral("drop table if exists pg_temp.akala"));
}

int entryWithCode(const controls::DataCombo* combo, const QString& code)
{
    const QList<controls::DataCombo::Entry>& entries = combo->entries();
    for (int i = 0; i < entries.size(); ++i) {
        const QString c = combo->codeColumn().isEmpty() ? entries[i].bound : entries[i].code;
        if (controls::sameKeyText(c, code))
            return i;
    }
    return -1;
}

void InputsTest::SetUp()
{
    Host& h = Host::instance();
    h.setWarehouse(QStringLiteral("1.101"));
    h.calls->clear();
}

void InputsTest::TearDown()
{
    closeEverything();
    Host::instance().reportConnection().beforeCall = nullptr;
}

} // namespace zt::test::inputs

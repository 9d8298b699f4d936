#include "core/report_registry.h"

#include "core/form_services.h"
#include "core/shared_state.h"
#include "platform/com/object.h"

#include <QHash>

#include <mutex>

namespace zt::core {

namespace {

// Declared ahead because the default initialiser of Tables::services calls it.
ManagerServices defaultServices();

struct Tables {
    std::mutex mutex;
    QHash<QString, LayoutLoader> layouts;
    QHash<QString, ReportDialog> dialogs;
    ManagerServices services = defaultServices();
};

ManagerServices defaultServices()
{
    ManagerServices s;
    s.createSystemObject = [] { CreateSystemObject(); };
    s.releaseSystemObject = [] { ReleaseSystemObject(); };
    s.unloadUtilityForm = [] { UnloadReportViewer(); };
    return s;
}

Tables& tables()
{
    // Built on the first call, so a registration run from another module's static initialiser
    // finds the tables ready whatever the initialisation order.
    static Tables t;
    return t;
}

// Runs `f` on the tables under their lock and returns what it returns.
template <class F>
auto locked(F&& f)
{
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    // The plain auto return type copies the result while the lock is held, so no reference into
    // the tables gets out. `f` must not call anything that locks again: std::mutex is not
    // recursive.
    return f(t);
}

} // namespace

void registerLayout(const QString& layoutClass, LayoutLoader loader)
{
    locked([&](Tables& t) { t.layouts.insert(layoutClass, std::move(loader)); });
}

void unregisterLayout(const QString& layoutClass)
{
    locked([&](Tables& t) { t.layouts.remove(layoutClass); });
}

bool isLayoutRegistered(const QString& layoutClass)
{
    return locked([&](Tables& t) { return t.layouts.contains(layoutClass); });
}

QStringList registeredLayouts()
{
    QStringList names = locked([](Tables& t) { return QStringList(t.layouts.keys()); });
    // QHash returns its keys in no fixed order.
    names.sort();
    return names;
}

void registerDialog(const QString& dialogClass, ReportDialog dialog)
{
    locked([&](Tables& t) { t.dialogs.insert(dialogClass, std::move(dialog)); });
}

void unregisterDialog(const QString& dialogClass)
{
    locked([&](Tables& t) { t.dialogs.remove(dialogClass); });
}

bool isDialogRegistered(const QString& dialogClass)
{
    return locked([&](Tables& t) { return t.dialogs.contains(dialogClass); });
}

namespace {

// Puts `standIn` (or, when `present` is false, nothing) under `cls`; returns what was there.
template <class V>
std::optional<V> replaceEntry(QHash<QString, V>& table, const QString& cls, V standIn, bool present)
{
    std::optional<V> previous;
    if (table.contains(cls))
        previous = table.value(cls);
    if (present)
        table.insert(cls, std::move(standIn));
    else
        table.remove(cls);
    return previous;
}

template <class V>
void restoreEntry(QHash<QString, V>& table, const QString& cls, const std::optional<V>& previous)
{
    if (previous)
        table.insert(cls, *previous);
    else
        table.remove(cls);
}

} // namespace

ScopedDialogStandIn::ScopedDialogStandIn(QString dialogClass, ReportDialog standIn) : class_(std::move(dialogClass))
{
    // Taken before the lambda moves standIn away. Only `show` decides: an entry with just
    // setReportName counts as absent.
    const bool present = bool(standIn.show);
    previous_ = locked([&](Tables& t) { return replaceEntry(t.dialogs, class_, std::move(standIn), present); });
}

ScopedDialogStandIn::~ScopedDialogStandIn()
{
    locked([&](Tables& t) { restoreEntry(t.dialogs, class_, previous_); });
}

ScopedLayoutStandIn::ScopedLayoutStandIn(QString layoutClass, LayoutLoader standIn) : class_(std::move(layoutClass))
{
    const bool present = bool(standIn);
    previous_ = locked([&](Tables& t) { return replaceEntry(t.layouts, class_, std::move(standIn), present); });
}

ScopedLayoutStandIn::~ScopedLayoutStandIn()
{
    locked([&](Tables& t) { restoreEntry(t.layouts, class_, previous_); });
}

void installManagerServices(const ManagerServices& services)
{
    auto& t = tables();
    std::lock_guard lock(t.mutex);
    if (services.createSystemObject)
        t.services.createSystemObject = services.createSystemObject;
    if (services.releaseSystemObject)
        t.services.releaseSystemObject = services.releaseSystemObject;
    if (services.unloadUtilityForm)
        t.services.unloadUtilityForm = services.unloadUtilityForm;
}

void resetManagerServices()
{
    locked([&](Tables& t) { t.services = defaultServices(); });
}

ManagerServices managerServices()
{
    return locked([&](Tables& t) { return t.services; });
}

com::Error notAvailable(const QString& requestedAs, const QString& className)
{
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside requestedAs stays
    // plain text.
    return com::Error(com::Error::NotAvailable, QStringLiteral("CReportMan"),
                      QStringLiteral("گزارش «%1» (%2) در اين نسخه موجود نيست.").arg(requestedAs, className));
}

NamedLayout& loadLayout(const QString& layoutClass, const QString& requestedAs)
{
    const LayoutLoader loader = locked([&](Tables& t) { return t.layouts.value(layoutClass); });
    // Empty both when the class has no entry and when an empty loader was registered.
    if (!loader)
        throw notAvailable(requestedAs, layoutClass);
    // Runs without the lock, so a loader may itself call the registry.
    return loader();
}

ReportDialog reportDialog(const QString& dialogClass, const QString& requestedAs)
{
    const ReportDialog d = locked([&](Tables& t) { return t.dialogs.value(dialogClass); });
    if (!d.show)
        throw notAvailable(requestedAs, dialogClass);
    return d;
}

} // namespace zt::core

#pragma once
// Where the reports plug into the report manager.
//
// The report manager prints ten layouts by name (ShowReport) and opens report dialogs by
// key (GetReport, ShowReportForm). It knows the names, the keys, the data each layout gets
// and what it sets on it; the layouts and dialogs themselves live with their reports and
// register here, by their class name, from their own module:
//
//     // documents/resid_layout.cpp
//     static const bool registered = [] {
//         zt::core::registerLayout(QStringLiteral("arResid"), [] () -> zt::core::NamedLayout& {
//             return ResidLayout::sharedInstance(); // loaded on first use, per thread
//         });
//         return true;
//     }();
//
// A name or key whose layout or dialog is not registered fails with com::Error NotAvailable
// ("not available in this build", in Persian, with the name) and does nothing else.
//
// Registrations are process-wide; the instances they return are the calling thread's.

#include "platform/com/error.h"
#include "platform/db/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace zt::core {

// What ShowReport needs of a layout printed by name. The manager loads the layout, sets
// members and controls, hands it its data and runs it, in that order.
class NamedLayout {
public:
    virtual ~NamedLayout() = default;

    // A public member of the layout: "lngTarakoneshID" (32-bit integer), "strNoeAnbar",
    // "strDoreh", "strDorehDsc" (strings).
    virtual void setMember(const QString& member, const QVariant& value) = 0;
    // A property of one of its controls, by the control's name:
    //   "Caption" (labels, text), "Text" (fields, text), "Visible" (Boolean),
    //   "DataField" (fields: the bound column; an empty text binds none).
    virtual void setControl(const QString& control, const QString& property, const QVariant& value) = 0;
    virtual QVariant control(const QString& control, const QString& property) const = 0;

    // The data control DataControl1 gets SQL text as its source...
    virtual void setSource(const QString& sql) = 0;
    // ...or a procedure's recordset, which then stays with the layout.
    virtual void setRecordset(const db::Recordset& recordset) = 0;

    // Shows the preview modeless and without an owner window; the preview runs the layout on
    // the data just given, once (one statement sent, each report event raised once).
    virtual void runAndShow() = 0;
};

// Returns the calling thread's shared instance of a layout, loading it first when it is
// not loaded (loading runs the layout's initialisation: report title, SetupReport, ...).
// A layout whose preview is still open is returned as it is, not loaded again.
using LayoutLoader = std::function<NamedLayout&()>;

void registerLayout(const QString& layoutClass, LayoutLoader loader);
void unregisterLayout(const QString& layoutClass);
bool isLayoutRegistered(const QString& layoutClass);
// The class names of every registered layout, sorted.
QStringList registeredLayouts();

// A report dialog opened by key.
struct ReportDialog {
    // Shows the calling thread's shared instance modeless, owned by `owner` (nullptr: no
    // owner), creating and loading it first when needed; an open dialog comes forward.
    std::function<void(QWidget* owner)> show;
    // Only the general warehouse report dialogs: writes their ReportName.
    std::function<void(const QString& reportName)> setReportName;
};

void registerDialog(const QString& dialogClass, ReportDialog dialog);
void unregisterDialog(const QString& dialogClass);
bool isDialogRegistered(const QString& dialogClass);

// A stand-in over a class's registration for the lifetime of the object (tests): what was
// registered under the name before - a real report, another stand-in, or nothing - is put
// back when it goes, so no registration vanishes for the code that runs after it. An empty
// stand-in (a default ReportDialog, an empty LayoutLoader) makes the class unregistered
// meanwhile: the report manager then refuses the name as a report not built.
//
//   core::ScopedDialogStandIn ffRsarjam(QStringLiteral("ffRsarjam"), {});   // absent here
//   core::ScopedLayoutStandIn resid(QStringLiteral("arResid"), [&]() -> NamedLayout& { return fake; });
class ScopedDialogStandIn {
public:
    ScopedDialogStandIn(QString dialogClass, ReportDialog standIn);
    ~ScopedDialogStandIn();
    ScopedDialogStandIn(const ScopedDialogStandIn&) = delete;
    ScopedDialogStandIn& operator=(const ScopedDialogStandIn&) = delete;

private:
    QString class_;
    std::optional<ReportDialog> previous_;
};

class ScopedLayoutStandIn {
public:
    ScopedLayoutStandIn(QString layoutClass, LayoutLoader standIn);
    ~ScopedLayoutStandIn();
    ScopedLayoutStandIn(const ScopedLayoutStandIn&) = delete;
    ScopedLayoutStandIn& operator=(const ScopedLayoutStandIn&) = delete;

private:
    QString class_;
    std::optional<LayoutLoader> previous_;
};

// Services of the system-object wrappers and the utility form that the report manager
// calls: by default CreateSystemObject, ReleaseSystemObject and UnloadReportViewer of
// form_services.h. Tests may put their own in place.
struct ManagerServices {
    std::function<void()> createSystemObject;
    std::function<void()> releaseSystemObject;
    std::function<void()> unloadUtilityForm;
};

// Installs the services given; an empty function keeps the current one.
void installManagerServices(const ManagerServices& services);
// The defaults back.
void resetManagerServices();
ManagerServices managerServices();

// Used by the report manager: the loaded layout or the dialog entry, or com::Error
// NotAvailable naming `requestedAs` (the ShowReport name or GetReport key) and the class.
NamedLayout& loadLayout(const QString& layoutClass, const QString& requestedAs);
ReportDialog reportDialog(const QString& dialogClass, const QString& requestedAs);
com::Error notAvailable(const QString& requestedAs, const QString& className);

} // namespace zt::core

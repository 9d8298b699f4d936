#pragma once
// Form services and the wrappers of the library's own in-house system object.
//
// The system object (gSystem) is one per UI thread. Every wrapper calls it late-bound by
// member name, as it calls any outside component, and fails with com::Error ObjectNotSet
// (91) while it is absent (before it is created, or after it is released); nothing is shown then.
//
// Creation: CreateSystemObject creates "Kestrum.CSystem" through the ProgID registry; when
// that fails it registers the in-house library (RegisterTemplateDll) and tries once more. On
// this platform registering means putting the in-house classes into the registry; when the
// registration reports failure, the plain message box shows "Template not registered !?"
// titled "ERROR Registering Template" (OK and Cancel, critical icon) before the retry. A
// second failure reaches the caller.
//
// Fonts: the layouts and dialogs ask for "Tahoma", which is substituted by name with Noto
// Sans Arabic, then DejaVu Sans; the substitution is installed once when the library starts
// (and again, harmlessly, by SetFormFonts).
//
// The report manager's Template and Done reach CreateSystemObject, ReleaseSystemObject and
// UnloadReportViewer through its services (core/report_registry.h).

#include "platform/com/object.h"
#include "platform/com/variant.h"

#include <QDate>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

namespace zt::core {

// The calling thread's system object; the shared state's gSystem is this slot.
com::ObjectPtr& gSystem();

void CreateSystemObject();
void ReleaseSystemObject(); // Done on gSystem, then releases it

void SetLogFileName(const QString& name);
void SetSetFileName(const QString& name);
void SetDateFormat(qint32 format);
// gSystem.MsgBox with the same five values; returns its answer.
qint32 SysMsgBox(const QVariant& prompt, qint32 buttons = 0, const QVariant& title = com::missing(),
                 const QVariant& helpFile = com::missing(), const QVariant& context = com::missing());
void ArrangeFormRightToLeft(QWidget* form);
// The text of an error as a message box shows it to the user: the description of a COM error
// (for a database error the server's own message, after a Persian sentence when the
// connection itself failed), what() of anything else.
QString ErrorText(const std::exception& e);
// gSystem.ShamsiDate: format 0 yymmdd, format 2 the printed header form.
QString ShamsiDateText(const QDate& date, qint32 format);

// Registers the in-house library; the path names the library file (empty: the default
// one). Tests replace the registration step.
bool RegisterTemplateDll(const QString& path);
using TemplateRegistrar = std::function<bool(const QString& path)>;
TemplateRegistrar setTemplateRegistrar(TemplateRegistrar registrar); // empty: the real one

// Fonts of a dialog by control type; errors are ignored. Option buttons, data combos,
// command buttons and frames get "Tahoma" 8; text boxes the text-box font 8; labels the
// label font 8; tabbed frames "Tahoma" 8 bold; grids (item views) "Tahoma" 8 with white rows
// and alternate rows in light yellow (&HC0FFFF). Other widgets, and the parts inside a
// compound control, are left as they are.
void SetFormFonts(QWidget* form, const QString& formFont, const QString& textFont, const QString& labelFont);
void installFontSubstitutions();

// 0, 1 or 2 as the platform information reports it (any other value gives 0). This
// platform reports 2: the standard paper settings apply.
qint16 GetOSPlatform();
qint16 osPlatformValue(int reported);
// While it lives, GetOSPlatform on this thread reports `reported` (read as osPlatformValue
// reads the platform's own answer), so tests reach the layouts' branch for platform 1.
class ScopedOSPlatform {
public:
    explicit ScopedOSPlatform(int reported);
    ~ScopedOSPlatform();
    ScopedOSPlatform(const ScopedOSPlatform&) = delete;
    ScopedOSPlatform& operator=(const ScopedOSPlatform&) = delete;

private:
    std::optional<int> previous_;
};

// "1/01" for version 1.0.1: major, "/", minor and revision in plain digits.
QString GetAppVersion();
QString formatAppVersion(int major, int minor, int revision);

// Centres the form on its screen.
void CenterForm(QWidget* form);

// The hidden utility form frmReportViewer (never shown): sysDetectOS, rptCommonDialog,
// lblReportVersion. Loaded on first use, unloaded by UnloadReportViewer (the report
// manager's Done); a later use loads it again.
QWidget* ReportViewerForm();
void UnloadReportViewer();
bool IsReportViewerLoaded();

} // namespace zt::core

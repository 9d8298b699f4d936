/*
 * Keeps one system object per thread and wraps its late-bound members as plain functions, next to
 * services for fonts, platform, version and window placement. CreateSystemObject fills the slot
 * that gSystem returns, the wrappers reach it through requireSystem, and ReleaseSystemObject ends
 * and empties it, so creation comes before the wrappers and release after them. GetOSPlatform
 * reads a property of a hidden utility form, which ReportViewerForm builds on demand and
 * UnloadReportViewer deletes. The system object, that form and the platform override are held per
 * thread, while the template registrar is shared by the whole process.
 */
#include "core/form_services.h"

#include "platform/com/error.h"
#include "platform/controls/fonts.h"
#include "platform/controls/message_box.h"
#include "platform/inhouse/system.h"
#include "platform/controls/right_to_left.h"

#include <QAbstractItemView>
#include <QTableView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>


#ifndef ZT_VERSION_MAJOR
// The guard tests the major number alone, so a build that defines it has to define the minor and
// patch numbers as well.
#define ZT_VERSION_MAJOR 1
#define ZT_VERSION_MINOR 0
#define ZT_VERSION_PATCH 1
#endif

namespace zt::core {

namespace {

com::Object& requireSystem() { return com::require(gSystem(), QStringLiteral("gSystem")); }

// Unlike the system slot this one is not thread-local: a registrar set on one thread also serves
// CreateSystemObject on another.
TemplateRegistrar& registrarSlot()
{
    static TemplateRegistrar r;
    return r;
}

} // namespace

com::ObjectPtr& gSystem()
{
    // The shared state's gSystem refers to this slot.
    static thread_local com::ObjectPtr system;
    return system;
}

bool RegisterTemplateDll(const QString& path)
{
    // An empty std::function tests false, so without a replacement the built-in registration below
    // runs.
    if (const TemplateRegistrar& r = registrarSlot())
        return r(path);
    // The in-house library is part of this library: registering it puts its classes into
    // the ProgID registry, whatever file the path names.
    inhouse::registerClasses();
    // Success is judged by the result: the system object's ProgID must now be found in the
    // registry.
    return com::Registry::isRegistered(QString::fromLatin1(inhouse::CSystem::ProgId));
}

// Hands back the registrar that was active, so a caller can put it in again when it is finished.
TemplateRegistrar setTemplateRegistrar(TemplateRegistrar registrar)
{
    TemplateRegistrar previous = std::move(registrarSlot());
    registrarSlot() = std::move(registrar);
    return previous;
}

void CreateSystemObject()
{
    const QString progId = QString::fromLatin1(inhouse::CSystem::ProgId);
    try {
        gSystem() = com::Registry::create(progId);
        // An empty result counts as a failure too and leads to the same registration and retry as
        // an exception.
        if (gSystem())
            return;
    } catch (const std::exception&) {
        // First failure: register and retry below.
    }
    // The answer to the message box is not read, so the retry follows whichever button is pressed.
    if (!RegisterTemplateDll(QString()))
        controls::messageBox(QStringLiteral("Template not registered !?"), controls::vbOKCancel | controls::vbCritical,
                             QStringLiteral("ERROR Registering Template"));
    // This call stands outside the try block, which is how a second failure gets to the caller.
    gSystem() = com::Registry::create(progId);
}

void ReleaseSystemObject()
{
    // Done runs while the slot still holds the object. If it throws, the reset is not reached and
    // the object stays in the slot.
    requireSystem().call(QStringLiteral("Done"));
    gSystem().reset();
}

void SetLogFileName(const QString& name) { requireSystem().put(QStringLiteral("LogFileName"), name); }
void SetSetFileName(const QString& name) { requireSystem().put(QStringLiteral("SetFileName"), name); }
void SetDateFormat(qint32 format) { requireSystem().put(QStringLiteral("DateFormat"), format); }

QString ErrorText(const std::exception& e)
{
    // The pointer form of dynamic_cast gives null for other exception types instead of throwing,
    // so they fall through to what().
    if (auto* c = dynamic_cast<const com::Error*>(&e))
        return c->description();
    return QString::fromUtf8(e.what());
}

qint32 SysMsgBox(const QVariant& prompt, qint32 buttons, const QVariant& title, const QVariant& helpFile,
                 const QVariant& context)
{
    // The five values go in the order the member expects them; an answer that does not convert to
    // a number becomes 0.
    return requireSystem().call(QStringLiteral("MsgBox"), {prompt, buttons, title, helpFile, context}).toInt();
}

void ArrangeFormRightToLeft(QWidget* form)
{
    // The widget is wrapped as a QObject pointer, the type under which the receiver has to read it
    // from the variant.
    requireSystem().call(QStringLiteral("ArrangeRightToLeft"), {QVariant::fromValue<QObject*>(form)});
}

QString ShamsiDateText(const QDate& date, qint32 format)
{
    return requireSystem().call(QStringLiteral("ShamsiDate"), {date, format}).toString();
}

void installFontSubstitutions()
{
    controls::installFontSubstitutions();
}

namespace {

// A widget that belongs to a compound control (the list of a combo, the edit of a spin box,
// the viewport of a grid) or is one of Qt's own parts, not a control of the form.
bool isPartOfControl(const QWidget* w, const QWidget* form)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    // The walk starts at the parent and stops before the form. A combo box placed on the form is
    // therefore not a part, while the line edit inside it is, because its parent is the combo box.
    for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
    }
    return false;
}

void applyFont(QWidget* w, const QString& family, bool bold)
{
    // Starting from the widget's current font keeps attributes such as italic; only family, size
    // and weight are replaced.
    QFont f = w->font();
    f.setFamily(family);
    f.setPointSize(8);
    f.setBold(bold);
    w->setFont(f);
}

} // namespace

void SetFormFonts(QWidget* form, const QString& formFont, const QString& textFont, const QString& labelFont)
{
    installFontSubstitutions();
    if (!form)
        return;
    try {
        // Only the family changes here, so the form keeps its own size and weight. This runs
        // before the controls are dressed because Qt passes a form's font on to children that set
        // none.
        QFont f = form->font();
        f.setFamily(QStringLiteral("Tahoma"));
        f.setFamily(formFont);
        form->setFont(f);
    } catch (...) {
    }
    const QString tahoma = QStringLiteral("Tahoma");
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    for (QWidget* c : controls) {
        try {
            if (isPartOfControl(c, form))
                continue;
            // None of the tested classes derives from another, so a control matches one branch at
            // most and the order of the branches does not matter.
            if (qobject_cast<QRadioButton*>(c)) {
                applyFont(c, tahoma, false);
            } else if (auto* grid = qobject_cast<QTableView*>(c)) {
                // Grids only: a list box is none of the dressed control types.
                applyFont(grid, tahoma, false);
                QPalette p = grid->palette();
                p.setColor(QPalette::Base, QColor(255, 255, 255));
                // The hexadecimal value lists blue, green, red: C0 is blue 192, and the two FF
                // bytes are green and red 255.
                p.setColor(QPalette::AlternateBase, QColor(255, 255, 192)); // &HC0FFFF
                grid->setPalette(p);
                grid->setAlternatingRowColors(true);
            } else if (qobject_cast<QLineEdit*>(c) || qobject_cast<QTextEdit*>(c) || qobject_cast<QPlainTextEdit*>(c)) {
                applyFont(c, textFont, false);
            } else if (qobject_cast<QComboBox*>(c)) {
                applyFont(c, tahoma, false);
            } else if (qobject_cast<QTabWidget*>(c)) {
                // The tab bar has a name starting with "qt_" and is skipped by isPartOfControl; it
                // takes the bold font from its tab widget.
                applyFont(c, tahoma, true);
            } else if (qobject_cast<QLabel*>(c)) {
                applyFont(c, labelFont, false);
            } else if (qobject_cast<QPushButton*>(c)) {
                applyFont(c, tahoma, false);
            } else if (qobject_cast<QGroupBox*>(c)) {
                applyFont(c, tahoma, false);
            }
        } catch (...) {
            // A control that refuses its font keeps its own; the next one is set.
        }
    }
}

qint16 osPlatformValue(int reported) { return reported >= 0 && reported <= 2 ? qint16(reported) : qint16(0); }

QString formatAppVersion(int major, int minor, int revision)
{
    // Minor and revision stand side by side without separator or padding: 1, 2, 13 gives "1/213".
    return QString::number(major) + QLatin1Char('/') + QString::number(minor) + QString::number(revision);
}

QString GetAppVersion() { return formatAppVersion(ZT_VERSION_MAJOR, ZT_VERSION_MINOR, ZT_VERSION_PATCH); }

void CenterForm(QWidget* form)
{
    if (!form)
        return;
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect s = screen->geometry();
    // The frame geometry includes the title bar and borders, and move() places that outer corner.
    // On a screen 1920 wide that starts at x 1920, a form 800 wide goes to 1920 + 1120 / 2 = 2480.
    const QSize size = form->frameGeometry().size();
    form->move(s.x() + qRound((s.width() - size.width()) / 2.0), s.y() + qRound((s.height() - size.height()) / 2.0));
}

namespace {

// QPointer turns null when the form is deleted elsewhere, so the next ReportViewerForm builds a
// new one instead of returning a dangling pointer.
QPointer<QWidget>& viewerSlot()
{
    static thread_local QPointer<QWidget> form;
    return form;
}

// The stand-in of the platform information control.
constexpr int ThisPlatform = 2;

} // namespace

QWidget* ReportViewerForm()
{
    QPointer<QWidget>& slot = viewerSlot();
    if (slot)
        return slot;
    installFontSubstitutions();
    // The form has no parent, so UnloadReportViewer has to delete it; the objects created below
    // are its children and go with it.
    auto* form = new QWidget(nullptr, Qt::Window);
    form->setObjectName(QStringLiteral("frmReportViewer"));
    form->setWindowTitle(QStringLiteral("مشاهده گزارشات ذخيره شده"));
    form->setFont(QFont(QStringLiteral("Tahoma")));
    controls::ownRightToLeft(form);
    auto* os = new QObject(form);
    os->setObjectName(QStringLiteral("sysDetectOS"));
    // GetOSPlatform finds this object by its name and reads this property, so both strings must
    // match there.
    os->setProperty("OSPlatform", ThisPlatform);
    auto* dialog = new QObject(form);
    dialog->setObjectName(QStringLiteral("rptCommonDialog"));
    auto* version = new QLabel(QStringLiteral("نسخه گزارش :   "), form);
    version->setObjectName(QStringLiteral("lblReportVersion"));
    version->setText(version->text() + GetAppVersion());
    slot = form;
    return form;
}

void UnloadReportViewer()
{
    QPointer<QWidget>& slot = viewerSlot();
    // Deleting a null pointer does nothing, so unloading twice or before the first use is
    // harmless.
    delete slot.data();
    slot = nullptr;
}

bool IsReportViewerLoaded() { return !viewerSlot().isNull(); }

namespace {
std::optional<int>& osPlatformOverride()
{
    static thread_local std::optional<int> reported;
    return reported;
}
} // namespace

// The earlier override is saved before the new one is written, so nested scopes work as long as
// they end in reverse order on the same thread.
ScopedOSPlatform::ScopedOSPlatform(int reported) : previous_(osPlatformOverride()) { osPlatformOverride() = reported; }

ScopedOSPlatform::~ScopedOSPlatform() { osPlatformOverride() = previous_; }

qint16 GetOSPlatform()
{
    // The condition tests whether an override is set, not its value, so an override of 0 counts.
    // The utility form is not loaded in this case.
    if (const std::optional<int>& reported = osPlatformOverride())
        return osPlatformValue(*reported);
    QObject* os = ReportViewerForm()->findChild<QObject*>(QStringLiteral("sysDetectOS"));
    return osPlatformValue(os ? os->property("OSPlatform").toInt() : 0);
}

} // namespace zt::core

// Once, when the library starts with its application (or at load, when that exists already).
static void ztInstallFonts() { zt::core::installFontSubstitutions(); }
Q_COREAPP_STARTUP_FUNCTION(ztInstallFonts)

// Form services and the system-object wrappers: creation with its register-and-retry path,
// the wrappers handing their values to the system object, fonts by control type, version,
// platform, centring and the hidden utility form.

#include "platform/controls/fonts.h"
#include "core/form_services.h"

#include "core/report_manager.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/inhouse/connection.h"

#include "platform/controls/data_combo.h"
#include "platform/controls/message_box.h"
#include "platform/inhouse/system.h"

#include <QApplication>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace zt;
using namespace zt::core;

namespace {

// Checks that the wrappers work through the one system object held by gSystem(), and that the form
// helpers set fonts, version text, position and the hidden viewer form as callers expect.
// SystemObject tests start with the class unregistered and the slot empty; CreateSystemObject
// fills the slot, the wrappers call through it and ReleaseSystemObject empties it. Where the exact
// calls matter, a RecordingSystem is registered under ProgId instead of the real class. The
// registry, the slot and the registrar outlive a test, so the fixture clears them; the later tests
// stand outside it and work on widgets directly.
const QString ProgId = QStringLiteral("Kestrum.CSystem");

// A system object that records every call made on it.
class RecordingSystem : public com::Object {
public:
    struct Call {
        QString name;
        com::InvokeKind kind;
        QVariantList args;
    };
    QString className() const override { return QStringLiteral("CSystem"); }
    QVariant invoke(const QString& name, com::InvokeKind kind, QVariantList& args) override
    {
        // Recorded before any answer is chosen and never refused, so a wrapper using a wrong name
        // shows up in the log instead of throwing.
        calls.append({name, kind, args});
        // These two results are fixed so that the wrapper test can see them come back unchanged
        // through SysMsgBox and ShamsiDateText.
        if (name == QLatin1String("MsgBox"))
            return 7;
        if (name == QLatin1String("ShamsiDate"))
            return QStringLiteral("030101");
        return {};
    }
    QList<Call> calls;
};

class SystemObject : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Another test in the same program may have registered the class, and the path for a
        // missing class runs only while it is absent.
        com::Registry::unregisterClass(ProgId);
        gSystem().reset();
    }
    void TearDown() override
    {
        // Emptied directly, because ReleaseSystemObject throws when the slot is already empty, as
        // it is after several of these tests.
        gSystem().reset();
        // A test's registrar may capture its local variables by reference, so it must not stay
        // installed once the test body has ended.
        setTemplateRegistrar({});
        com::Registry::unregisterClass(ProgId);
    }
    controls::ScopedSeam<controls::ScriptedMessageBox> box;
};

TEST_F(SystemObject, CreationRegistersTheInHouseLibraryWhenTheClassIsMissing)
{
    ASSERT_FALSE(com::Registry::isRegistered(ProgId));
    // No registrar is set, so the default one has to supply the class, and it must do so without a
    // message.
    CreateSystemObject();
    ASSERT_TRUE(gSystem());
    EXPECT_EQ(gSystem()->className(), QStringLiteral("CSystem"));
    EXPECT_TRUE(box->shown().isEmpty());
}

TEST_F(SystemObject, FailedRegistrationShowsThePlatformMessageThenRetriesOnce)
{
    int registrations = 0;
    // Reports failure and registers nothing, so the retry fails as well and its error reaches the
    // caller.
    setTemplateRegistrar([&](const QString& path) {
        ++registrations;
        EXPECT_TRUE(path.isEmpty());
        return false;
    });
    try {
        CreateSystemObject();
        FAIL() << "created without a registered class";
    } catch (const com::Error& e) {
        EXPECT_EQ(e.code(), 429);
    }
    // The retry repeats only the creation; the registrar is not asked a second time.
    EXPECT_EQ(registrations, 1);
    EXPECT_FALSE(gSystem());
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_EQ(box->shown()[0].request.prompt, QStringLiteral("Template not registered !?"));
    EXPECT_EQ(box->shown()[0].request.title, QStringLiteral("ERROR Registering Template"));
    EXPECT_EQ(box->shown()[0].request.flags, controls::vbOKCancel | controls::vbCritical);

    // The retry succeeds when the class is there after all, with the message shown.
    setTemplateRegistrar([](const QString&) {
        // Registers the class yet still returns false: the return value decides whether the
        // message appears, while the retry alone decides whether creation succeeds.
        inhouse::registerClasses();
        return false;
    });
    CreateSystemObject();
    EXPECT_TRUE(gSystem());
    // Counts the message of the first attempt too, so this creation added one.
    EXPECT_EQ(box->shown().size(), 2);
}

TEST_F(SystemObject, WrappersCallTheSystemObjectByNameWithTheirValuesInOrder)
{
    auto rec = std::make_shared<RecordingSystem>();
    // The factory hands out the same object each time, so the test can still read its calls after
    // the library has let go of it.
    com::Registry::registerClass(ProgId, [rec] { return rec; });
    CreateSystemObject();
    ASSERT_EQ(gSystem(), rec);

    SetLogFileName("/var/log/anbar.log");
    SetSetFileName("anbar.set");
    SetDateFormat(2);
    EXPECT_EQ(SysMsgBox(QStringLiteral("عمليات انجام شد"), 0x100040, "EXCEL"), 7);
    EXPECT_EQ(ShamsiDateText(QDate(2024, 3, 20), 0), QStringLiteral("030101"));
    QWidget form;
    ArrangeFormRightToLeft(&form);
    // Sends Done to the object first and then empties the slot; `rec` keeps the object alive for
    // the checks below.
    ReleaseSystemObject();
    EXPECT_FALSE(gSystem());

    // Three property puts, MsgBox, ShamsiDate, ArrangeRightToLeft and Done; creating the object
    // adds no call of its own.
    ASSERT_EQ(rec->calls.size(), 7);
    EXPECT_EQ(rec->calls[0].name, QStringLiteral("LogFileName"));
    EXPECT_EQ(rec->calls[0].kind, com::InvokeKind::PropertyPut);
    EXPECT_EQ(rec->calls[0].args, QVariantList{"/var/log/anbar.log"});
    EXPECT_EQ(rec->calls[1].name, QStringLiteral("SetFileName"));
    EXPECT_EQ(rec->calls[2].args.last().toInt(), 2);
    const QVariantList& m = rec->calls[3].args;
    // SysMsgBox takes three values but passes five arguments: the two left over go as Missing,
    // keeping their positions, and are not dropped.
    ASSERT_EQ(m.size(), 5);
    EXPECT_EQ(rec->calls[3].name, QStringLiteral("MsgBox"));
    EXPECT_EQ(m[0].toString(), QStringLiteral("عمليات انجام شد"));
    EXPECT_EQ(m[1].toInt(), 0x100040);
    EXPECT_EQ(m[2].toString(), QStringLiteral("EXCEL"));
    EXPECT_TRUE(com::isMissing(m[3]));
    EXPECT_TRUE(com::isMissing(m[4]));
    EXPECT_EQ(rec->calls[4].name, QStringLiteral("ShamsiDate"));
    EXPECT_EQ(rec->calls[4].args, (QVariantList{QDate(2024, 3, 20), 0}));
    EXPECT_EQ(rec->calls[5].name, QStringLiteral("ArrangeRightToLeft"));
    EXPECT_EQ(rec->calls[5].args[0].value<QObject*>(), &form);
    EXPECT_EQ(rec->calls[6].name, QStringLiteral("Done"));
}

TEST_F(SystemObject, WrappersFailWhileTheSystemObjectIsAbsentAndShowNothing)
{
    // SetUp leaves the slot empty. The wrappers must not create the object on demand, and the
    // absence is reported ahead of any trouble with the arguments, as the null form shows.
    for (auto call : std::initializer_list<std::function<void()>>{
             [] { SysMsgBox("x", 0); }, [] { SetLogFileName("x"); }, [] { SetSetFileName("x"); },
             [] { SetDateFormat(1); }, [] { ShamsiDateText(QDate::currentDate(), 0); },
             [] { ArrangeFormRightToLeft(nullptr); }, [] { ReleaseSystemObject(); }}) {
        try {
            call();
            FAIL();
        } catch (const com::Error& e) {
            EXPECT_EQ(e.code(), com::Error::ObjectNotSet);
        }
    }
    EXPECT_TRUE(box->shown().isEmpty());
}

TEST_F(SystemObject, RealSystemObjectThroughTheWrappers)
{
    CreateSystemObject();
    // 20 March 2024 is the first day of the Persian year 1403. Format 2 writes the full year with
    // slashes, format 0 six digits, which would be 030101 for this date.
    EXPECT_EQ(ShamsiDateText(QDate(2024, 3, 20), 2), QStringLiteral("1403/01/01"));
    // Today's date changes from run to run, so only the length can be checked.
    EXPECT_EQ(ShamsiDateText(QDate::currentDate(), 0).size(), 6);
    SysMsgBox(QStringLiteral("سال در تاريخ گزارش گيري يكي نيست "), 0x180000, QStringLiteral("گزارش"));
    ASSERT_EQ(box->shown().size(), 1);
    EXPECT_TRUE(box->shown()[0].layout.rightToLeft);
    QWidget form;
    ArrangeFormRightToLeft(&form);
    EXPECT_EQ(form.layoutDirection(), Qt::RightToLeft);
}

TEST_F(SystemObject, ReportManagerTemplateAndDoneUseTheseServices)
{
    // The manager's services and the shared state are global as well and lie outside the fixture's
    // clean-up, so this test resets them itself.
    resetManagerServices();
    // The host's own system object; the library makes its own, registering the class first.
    auto host = std::make_shared<inhouse::CSystem>();
    host->setLogFileName("/var/log/host.log");
    host->setSetFileName("host.set");
    host->setDateFormat(4);
    {
        // The inner block ends the manager's life before the services and the shared state are
        // reset.
        CReportMan manager;
        manager.setTemplate(host);
        ASSERT_TRUE(gSystem());
        // The library copies the host's settings into an object of its own, so dropping that
        // object in Done leaves the host's in place.
        EXPECT_NE(gSystem(), host);
        EXPECT_EQ(gSystem()->get("LogFileName").toString(), QStringLiteral("/var/log/host.log"));
        EXPECT_EQ(gSystem()->get("DateFormat").toInt(), 4);
        EXPECT_TRUE(box->shown().isEmpty());
        // Loads the viewer form so that Done has something to unload; without it the check after
        // Done would prove nothing.
        ReportViewerForm();
        shared().gLookupConn = std::make_shared<inhouse::CConnection>();
        manager.Done();
        EXPECT_FALSE(IsReportViewerLoaded());
        EXPECT_FALSE(gSystem());
    }
    resetManagerServices();
    resetSharedStateForTesting();
}

TEST(SetFormFonts, SetsFontsByControlTypeAndLeavesOthersAlone)
{
    QWidget form;
    auto* opt = new QRadioButton("opt", &form);
    auto* grid = new QTableWidget(3, 2, &form);
    auto* txt = new QLineEdit(&form);
    auto* combo = new controls::DataCombo(&form);
    auto* tabs = new QTabWidget(&form);
    auto* lbl = new QLabel("lbl", &form);
    auto* cmd = new QPushButton("cmd", &form);
    auto* frame = new QGroupBox("frame", &form);
    auto* pic = new QFrame(&form);
    // Given a font of its own because a Qt child without one inherits its parent's, which would
    // hide whether SetFormFonts had touched it.
    pic->setFont(QFont("DejaVu Serif", 13));
    auto* lst = new QListWidget(&form);
    lst->setFont(QFont("DejaVu Serif", 11));
    // Three different names show which argument reaches which control: the form, the text box and
    // the label take theirs, while the other types checked below get Tahoma whatever is passed.
    SetFormFonts(&form, "FormFont", "TextFont", "LabelFont");

    EXPECT_EQ(form.font().family(), QStringLiteral("FormFont"));
    struct Expect { QWidget* w; const char* family; bool bold; };
    for (const Expect& e : {Expect{opt, "Tahoma", false}, Expect{grid, "Tahoma", false}, Expect{txt, "TextFont", false},
                            Expect{combo, "Tahoma", false}, Expect{tabs, "Tahoma", true}, Expect{lbl, "LabelFont", false},
                            Expect{cmd, "Tahoma", false}, Expect{frame, "Tahoma", false}}) {
        EXPECT_EQ(e.w->font().family(), QString::fromLatin1(e.family)) << e.w->metaObject()->className();
        EXPECT_EQ(e.w->font().pointSize(), 8) << e.w->metaObject()->className();
        EXPECT_EQ(e.w->font().bold(), e.bold) << e.w->metaObject()->className();
    }
    EXPECT_EQ(grid->palette().color(QPalette::Base), QColor(255, 255, 255));
    EXPECT_EQ(grid->palette().color(QPalette::AlternateBase), QColor(255, 255, 192));
    // The alternate colour in the palette shows only when this switch is on, so both are checked.
    EXPECT_TRUE(grid->alternatingRowColors());
    // The picture box keeps its own font.
    EXPECT_EQ(pic->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(pic->font().pointSize(), 13);
    // So does a list box, with no alternate row colours.
    EXPECT_EQ(lst->font().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_FALSE(lst->alternatingRowColors());

    // A form without controls, and no form at all, are no error.
    QWidget empty;
    SetFormFonts(&empty, "Tahoma", "Tahoma", "Tahoma");
    SetFormFonts(nullptr, "Tahoma", "Tahoma", "Tahoma");
}

TEST(Fonts, TahomaIsSubstitutedByAFreeFontWithPersianLetters)
{
    // Where Tahoma's own files are missing, and for the glyphs a face lacks.
    installFontSubstitutions();
    const QStringList subs = QFont::substitutes("Tahoma");
    // Stops the test here if the list is too short for the two indexed reads below.
    ASSERT_GE(subs.size(), 2);
    // Qt keeps the names in small letters.
    EXPECT_EQ(subs[0].compare("DejaVu Sans", Qt::CaseInsensitive), 0) << subs[0].toStdString();
    EXPECT_EQ(subs[1].compare("Noto Sans Arabic", Qt::CaseInsensitive), 0) << subs[1].toStdString();
    // QFontInfo tells which face is really used, and that depends on the fonts installed, so it is
    // compared with tahomaFace() and not with a fixed name.
    const QString resolved = QFontInfo(QFont("Tahoma", 8)).family();
    EXPECT_EQ(resolved, zt::controls::tahomaFace());
}

TEST(FormServices, VersionPlatformAndCentring)
{
    // The second and third numbers are joined without a separator or padding: 2, 3, 45 gives
    // 2/345, which 2, 34, 5 would give too.
    EXPECT_EQ(formatAppVersion(1, 0, 1), QStringLiteral("1/01"));
    EXPECT_EQ(formatAppVersion(2, 3, 45), QStringLiteral("2/345"));
    EXPECT_EQ(formatAppVersion(1, 0, 0), QStringLiteral("1/00"));
    // Tied to the program's own version, so this line has to change along with it.
    EXPECT_EQ(GetAppVersion(), QStringLiteral("1/01"));

    // Only 1 and 2 pass through; other values, negative ones included, become 0.
    for (auto [reported, expected] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}})
        EXPECT_EQ(osPlatformValue(reported), expected);

    QWidget form;
    // The odd width can put the centre on a half pixel: on a screen 800 wide, (800 - 301) / 2 is
    // 249.5, hence the division by 2.0 and the tolerance of 1 below.
    form.resize(301, 200);
    // Shown before centring, since the frame margins that count in frameGeometry are known only
    // once the window exists.
    form.show();
    CenterForm(&form);
    const QRect screen = form.screen()->geometry();
    const QSize size = form.frameGeometry().size();
    EXPECT_NEAR(form.frameGeometry().left(), screen.left() + (screen.width() - size.width()) / 2.0, 1.0);
    EXPECT_NEAR(form.frameGeometry().top(), screen.top() + (screen.height() - size.height()) / 2.0, 1.0);
}

TEST(FormServices, HiddenUtilityFormLoadsOnFirstUseAndAgainAfterUnload)
{
    // An earlier test may have left the form loaded, and the first-use check needs it gone.
    UnloadReportViewer();
    EXPECT_FALSE(IsReportViewerLoaded());
    // Asking for the platform is itself a use of the form, so this call alone must load it.
    EXPECT_EQ(GetOSPlatform(), 2);
    ASSERT_TRUE(IsReportViewerLoaded());
    QWidget* form = ReportViewerForm();
    EXPECT_EQ(form->objectName(), QStringLiteral("frmReportViewer"));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("مشاهده گزارشات ذخيره شده"));
    EXPECT_FALSE(form->isVisible());
    auto* version = form->findChild<QLabel*>("lblReportVersion");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text(), QStringLiteral("نسخه گزارش :   ") + GetAppVersion());
    EXPECT_NE(form->findChild<QObject*>("rptCommonDialog"), nullptr);
    EXPECT_EQ(ReportViewerForm(), form);
    // From here on `form` and `version` must not be used. The next call is checked only for not
    // being null, because a new form may happen to get the old address.
    UnloadReportViewer();
    EXPECT_FALSE(IsReportViewerLoaded());
    EXPECT_NE(ReportViewerForm(), nullptr);
    UnloadReportViewer();
}

} // namespace

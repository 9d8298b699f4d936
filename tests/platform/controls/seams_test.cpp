// The settings store, the file dialog and the shell seams.

#include "platform/controls/file_dialog.h"
#include "platform/controls/settings_store.h"
#include "platform/controls/shell.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zt::controls;

// Exercises the replaceable implementations behind the settings, file dialog and shell functions.
// In most tests a ScopedSeam puts a scripted one in place, the test calls the ordinary free
// functions, and the recording is then read back through the guard. The real settings store is
// installed by hand instead, so that test also has to put the previous one back. The filter
// conversion is a plain function and needs no seam.
TEST(SettingsStore, ScriptedStoreKeepsValuesPerSectionAndKey)
{
    ScopedSeam<ScriptedSettingsStore> store;
    EXPECT_EQ(getSetting("Zentrove", "Settings", "ReportNoeAnbar", "dflt"), QStringLiteral("dflt"));
    saveSetting("Zentrove", "Settings", "ReportNoeAnbar", "2.101");
    saveSetting("Zentrove", "Setting", "SelectMojavez", "1");
    // Section and key are found regardless of letter case, yet "Setting" and "Settings" stay
    // separate sections, so the next lookup falls back to its default.
    EXPECT_EQ(getSetting("Zentrove", "settings", "reportnoeanbar"), QStringLiteral("2.101"));
    EXPECT_EQ(getSetting("Zentrove", "Setting", "ReportNoeAnbar", ""), QString());
    EXPECT_EQ(store->saves(), 2);
}

TEST(SettingsStore, RealStoreWritesQSettingsOfTheApplication)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStandardPaths::setTestModeEnabled(true);
    // Comes before the store is used, since setPath does not affect QSettings objects that already
    // exist.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    auto previous = Seam<SettingsStore>::install(SettingsStore::makeReal());
    saveSetting("Zentrove", "Settings", "ReportNoeAnbar", QStringLiteral("3.101"));
    EXPECT_EQ(getSetting("Zentrove", "Settings", "ReportNoeAnbar", ""), QStringLiteral("3.101"));
    Seam<SettingsStore>::install(previous);
    // Reads past the store with a separate QSettings, showing that the value reached the file
    // under section/key.
    QSettings independent(QStringLiteral("Zentrove"), QStringLiteral("Zentrove"));
    EXPECT_TRUE(independent.fileName().startsWith(dir.path()));
    EXPECT_EQ(independent.value("Settings/ReportNoeAnbar").toString(), QStringLiteral("3.101"));
}

TEST(FileDialog, PipeFiltersBecomeQtNameFilters)
{
    EXPECT_EQ(nameFiltersFromPipes("Excel Format (*.xls)|*.xls|"), QStringList{"Excel Format (*.xls)"});
    EXPECT_EQ(nameFiltersFromPipes("Excel Format (*.xls)|*.xls"), QStringList{"Excel Format (*.xls)"});
    EXPECT_EQ(nameFiltersFromPipes("Report Document File (*.rdf)|*.rdf"), QStringList{"Report Document File (*.rdf)"});
    // A description lacking its pattern gets it appended, with semicolons turned into spaces; one
    // already carrying it, as above, is kept unchanged.
    EXPECT_EQ(nameFiltersFromPipes("Pictures|*.bmp;*.jpg|All|*.*"),
              (QStringList{"Pictures (*.bmp *.jpg)", "All (*.*)"}));
    EXPECT_TRUE(nameFiltersFromPipes("").isEmpty());
}

FileDialogRequest saveXls()
{
    FileDialogRequest r;
    r.open = false;
    r.filter = "Excel Format (*.xls)|*.xls|";
    r.defaultExtension = ".xls";
    return r;
}

TEST(FileDialog, ScriptedDialogRecordsRequestsAndAnswersEmptyWhenCancelled)
{
    ScopedSeam<ScriptedFileDialog> dialog;
    dialog->answer("/tmp/out.xls");
    EXPECT_EQ(chooseFile(saveXls()), QStringLiteral("/tmp/out.xls"));
    // The single scripted answer is used up, so this call returns the empty string that stands for
    // cancelling.
    EXPECT_EQ(chooseFile(saveXls()), QString());
    ASSERT_EQ(dialog->requests().size(), 2);
    EXPECT_FALSE(dialog->requests()[0].open);
    EXPECT_EQ(dialog->requests()[0].defaultExtension, QStringLiteral(".xls"));
}

TEST(Shell, ScriptedShellRecordsOpensAndStarts)
{
    ScopedSeam<ScriptedShell> shell;
    EXPECT_TRUE(shellOpen("/tmp/report.xls"));
    // Applies to calls made from here on; a call answered with false is still recorded.
    shell->result = false;
    EXPECT_FALSE(shellStart("explorer", {"/tmp"}));
    ASSERT_EQ(shell->calls().size(), 2);
    EXPECT_EQ(shell->calls()[0].arguments, QStringList{"/tmp/report.xls"});
    EXPECT_EQ(shell->calls()[1].program, QStringLiteral("explorer"));
}

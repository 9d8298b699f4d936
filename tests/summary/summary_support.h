#pragma once
// The fixture of the stock summary tests: the sample-database host of the documents tests,
// scripted message boxes and file dialogs, the dialog opened late-bound by its key, and
// everything the tests open closed again afterwards.

#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "summary/rsarjam_dialog.h"
#include "tests/support/host/report_host.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

namespace zt::test {

class SummaryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setUser(qint32 user);
    // GetReport(0, "ViewSarjam", ""), bound late as the host binds.
    summary::ffRsarjam& open();
    // A period of the sample data: 03/02/15 to 03/09/30, store dates the whole year 03.
    static void period(summary::ffRsarjam& d);
    // The first column of a native PostgreSQL query on the report session.
    QStringList column(const QString& sql);

    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
};

// Closes the shared stock summary layouts and the viewer.
void closeSummaryWindows();

} // namespace zt::test

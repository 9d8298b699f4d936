#pragma once
// The input tests' host: the sample-database host of the report tests, every dialog opened by
// its report key as the host opens it, scripted message box, file dialog and settings store.

#include "core/report_dialog.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "platform/controls/settings_store.h"
#include "tests/support/host/report_host.h"
#include "tests/support/scripted_dialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace zt::controls {
class DataCombo;
}

namespace zt::test::inputs {

// GetReport(0, key, "") bound late, as the host calls it.
void openKey(const char* key);
// The report dialog that is loaded and shown (the last one opened), or nullptr.
core::ReportDialogFrame* openDialog();
// Unloads every loaded dialog and every layout preview.
void closeEverything();

// Items of the library's sessions: a temporary aKala (the shared rows and these) in front of
// the shared one on the report and the lookup session. Each row is "(KalaSN, 'code', 'name', %1)";
// %1 becomes the group, unit, type and procurement source of the first shared item.
void hideItems(const QStringList& rows);
void dropHiddenItems();

// The entry of a combo whose code (its code column, or its bound column when it has none)
// is `code`, -1 when none.
int entryWithCode(const controls::DataCombo* combo, const QString& code);

class InputsTest : public ScriptedDialogTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

} // namespace zt::test::inputs

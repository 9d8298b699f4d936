#pragma once
// The base of the tests that drive report dialogs: the message box, the file dialog and the
// settings store scripted for the life of each test, and the prompts the message box showed.

#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "platform/controls/settings_store.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace zt::test {

// The prompts a scripted message box showed, in order.
inline QStringList promptsOf(const controls::ScriptedMessageBox& box)
{
    QStringList out;
    for (const auto& s : box.shown())
        out << s.request.prompt;
    return out;
}

// The same on one line, " | " between them, for a test's failure message.
inline QString prompts(const controls::ScriptedMessageBox& box) { return promptsOf(box).join(QStringLiteral(" | ")); }

class ScriptedDialogTest : public ::testing::Test {
protected:
    QStringList prompts() const { return promptsOf(*box); }

    controls::ScopedSeam<controls::ScriptedMessageBox> box;
    controls::ScopedSeam<controls::ScriptedFileDialog> files;
    controls::ScopedSeam<controls::ScriptedSettingsStore> settings;
};

} // namespace zt::test

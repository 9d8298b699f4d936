#pragma once
// The review tests' host: the warehouse host of the documents tests (tests/documents/support.h)
// with the helpers the review dialogs and layouts need.

#include "core/report_dialog.h"
#include "platform/controls/file_dialog.h"
#include "platform/controls/message_box.h"
#include "platform/controls/seam.h"
#include "platform/controls/settings_store.h"
#include "platform/db/recordset.h"
#include "platform/engine/report.h"
#include "tests/documents/support.h"
#include "tests/support/scripted_dialogs.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

namespace zt::test::review {

// GetReport(0, key, ""), bound late as the host binds; the shared instance it opened.
template <class T>
T& openByKey(const char* key)
{
    Host::instance().reportManager->call(QStringLiteral("GetReport"),
                                         {com::currency(com::Currency()), QString::fromLatin1(key), QString()});
    T* d = core::SharedDialog<T>::loaded();
    if (!d)
        throw std::runtime_error(std::string("GetReport did not open the dialog of ") + key);
    return *d;
}

void setUser(qint32 user);

// The first column of a native PostgreSQL query on the report session (temporary tables seen).
QStringList column(const QString& sql);
QString scalarText(const QString& sql);
// A query's rows through the T-SQL bridge on a connection of its own (no temporary tables).
db::Recordset nativeRows(const QString& sql);

// The recorded calls of one procedure since the last clear.
std::vector<QVariantList> callsOf(const QString& procedure);

// Every text of the rendered pages, in reading order (right to left, top to bottom).
QStringList pageTexts(const engine::Report& layout);
// The number of times a text stands on the pages.
int countOf(const QStringList& texts, const QString& text);

// Closes every review layout and dialog that is open (between tests).
void closeEverything();

// Base fixture: user 1 at warehouse 1.101, scripted message box, file dialog and settings
// store; everything closed at the end.
class ReviewTest : public ScriptedDialogTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// The whole sample period in the date boxes of a dialog.
void wholePeriod(QLineEdit* from, QLineEdit* to);

// PNG of a widget into build/screenshots.
void screenshot(QWidget* w, const QString& name);

} // namespace zt::test::review

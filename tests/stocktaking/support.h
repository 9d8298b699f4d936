#pragma once
// The stock-taking reports on the sample database: the warehouse host of the document tests
// (a CReportMan bound late, the connections recorded), the host queries of the start and count
// lists, and readers of the rendered pages.

#include "platform/engine/document.h"
#include "platform/engine/report.h"
#include "core/report_dialog.h"
#include "platform/controls/message_box.h"
#include "tests/documents/support.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <stdexcept>

namespace zt::test::st {

Host& host();

// ShowReport(name, commandText, params), late-bound.
void showReport(const QString& name, const QString& commandText, const QVariantList& params = {});
// GetReport(0, key, ""), late-bound.
void getReport(const QString& key);

// sampledb/host_queries/<name>.sql with the period key (and the count) in place.
QString hostQuery(const QString& name, const QString& periodKey, int count = 0);

// A value of the test database (first column of the first row).
QVariant scalar(const QString& sql);
// The first column of every row of a query.
QStringList column(const QString& sql);

// The shared instance of a layout, which must be loaded.
template <class T> T& loaded()
{
    T* p = engine::Report::sharedIfLoaded<T>();
    if (!p)
        throw std::runtime_error("the layout is not loaded");
    return *p;
}
template <class T> void unloadIfLoaded()
{
    if (T* p = engine::Report::sharedIfLoaded<T>())
        p->unload();
}

// GetReport(key), then the loaded shared dialog (an exception when it did not open).
template <class T> T& openDialog(const QString& key)
{
    getReport(key);
    T* d = core::SharedDialog<T>::loaded();
    if (!d)
        throw std::runtime_error("the dialog did not open");
    return *d;
}
template <class T> void unloadDialog()
{
    if (T* d = core::SharedDialog<T>::loaded())
        d->unload();
}

// The prompts of the message boxes shown, joined by " | ".
QString prompts(const controls::ScriptedMessageBox& box);
// The recorded calls of one procedure.
std::vector<ProcedureCall> callsOf(const QString& procedure);

// The procedure calls recorded since the last clearCalls().
std::vector<ProcedureCall>& calls();
void clearCalls();

// The shown texts of the pages (page order, top to bottom, right to left).
using zt::test::allTexts;
QStringList pageTexts(const engine::Document& doc, int page);
// Saves page 0 as build/screenshots/stocktaking-<name>.png.
void screenshot(const engine::Document& doc, const QString& name);

} // namespace zt::test::st

namespace zt::test::st {
// Renders a dialog into build/screenshots/stocktaking-<name>.png.
void dialogScreenshot(QWidget& dialog, const QString& name);
}

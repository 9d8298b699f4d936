#pragma once
// The single-document forms on the sample database: a host with the real in-house objects
// and a CReportMan bound late, the sample permits and dispatches, the host's query texts, and
// readers of the rendered pages.

#include "platform/com/object.h"
#include "platform/engine/document.h"
#include "tests/documents/support.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace zt::test::forms {

// The report manager of the host, started on first use (Template, DefineConnection on the
// test database, SetUserID, InitBaseData, rpUserName); the sample permits and dispatches are
// in place.
com::ObjectPtr reportManager();

// ShowReport(name, commandText, an empty array), late-bound.
void showReport(const QString& name, const QString& commandText);

// The host query of sampledb/host_queries/<name>.sql with `keys` in place of @Keys.
QString hostQuery(const QString& name, const QString& keys);

// A value of the test database (first column of the first row of a query in T-SQL).
QVariant scalar(const QString& sql);

// A text of a rendered page with its place.
struct PlacedText {
    int page = 0;
    double left = 0, top = 0;
    QString text;
};
std::vector<PlacedText> placedTexts(const engine::Document& doc);
// Every text, in page order, top to bottom.
QStringList allTexts(const engine::Document& doc);
// The column texts and page screenshots of the document tests serve the forms too.
using zt::test::columnTexts;
using zt::test::saveScreenshot;

} // namespace zt::test::forms

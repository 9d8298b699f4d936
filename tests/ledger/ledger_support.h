#pragma once
// Helpers of the ledger tests: what each detail row and item footer of a ledger layout showed
// while it printed, and the rows of a small in-test result.

#include "core/report_dialog.h"
#include "platform/engine/data_source.h"
#include "platform/engine/report.h"

#include <QStringList>
#include <QVariantList>

#include <QCoreApplication>

#include <memory>
#include <stdexcept>
#include <vector>

namespace zt::test {

struct PrintedRow {
    QString section;               // "Detail" or "GroupFooter1"
    QHash<QString, QString> texts; // field name -> text
    std::uint32_t colour = 0;      // of the first field named
};

// Records, just before each named section prints, the texts of the named fields (and the
// colour of the first). Installs itself on the layout's BeforePrint handlers; no footer
// fields: the footer is not watched.
class PrintRecorder {
public:
    PrintRecorder(engine::Report& layout, const QStringList& detailFields, const QStringList& footerFields);
    std::vector<PrintedRow> rows;
    std::vector<PrintedRow> detail() const;
    std::vector<PrintedRow> footers() const;
};

// The columns of the quantity ledger's query, in order.
extern const QStringList kKardexColumns;
// One row of the quantity ledger's result: item, opening stock, date, received, issued, status.
QVariantList kardexRow(const QString& anbarnoeanbar, const QString& kalaCode, double before, const QVariant& date,
                       const QVariant& varede, const QVariant& sadere, const QVariant& vaziyat);

// The host's SetUserID for user (the report manager's shared state follows).
void SetLedgerUser(qint32 user);
// GetReport(key) as the host calls it.
void GetReportByKey(const QString& key);
// The dialog a key opened (its shared instance); throws when it did not open.
template <class Dialog>
Dialog& OpenByKey(const QString& key)
{
    GetReportByKey(key);
    Dialog* d = core::SharedDialog<Dialog>::loaded();
    if (!d)
        throw std::runtime_error("the dialog did not open");
    return *d;
}
// The period from the first day of the pinned anchor's year to the anchor.
void SetAnchorYear(QLineEdit* from, QLineEdit* to);
// Clicks button and returns the argument lists of the calls of procedure it made.
std::vector<QVariantList> ClickAndRecord(QAbstractButton* button, const QString& procedure);
// Unloads the shared dialog and layout when they are loaded.
template <class Dialog, class Layout>
void UnloadShared()
{
    if (Dialog* d = core::SharedDialog<Dialog>::loaded())
        d->unload();
    if (auto* l = engine::Report::sharedIfLoaded<Layout>())
        l->unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace zt::test

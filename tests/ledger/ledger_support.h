#pragma once
// Helpers of the ledger tests: what each detail row and item footer of a ledger layout showed
// while it printed, and the rows of a small in-test result.

#include "core/report_dialog.h"
#include "platform/engine/data_source.h"
#include "platform/engine/report.h"

#include <QStringList>

#include <memory>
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

// The report manager's user (SetUserID with the sample company).
void SetReportUser(qint32 user);
// GetReport(key) as the host calls it, late-bound; the dialog it opened (shared instance).
void OpenReportKey(const QString& key);
template <class T>
T& OpenByKey(const QString& key)
{
    OpenReportKey(key);
    T* d = core::SharedDialog<T>::loaded();
    if (!d)
        throw std::runtime_error("GetReport opened no dialog for " + key.toStdString());
    return *d;
}

} // namespace zt::test

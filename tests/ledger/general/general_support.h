#pragma once
// The general warehouse report's tests run on a database of their own in the test cluster
// (zentrove_ledger_general: the test scale at the pinned anchor, then
// sampledb/host_queries/ledger_sample.sql), so that the transfers and movements they add never
// reach the counts other test programs take of the shared test database.

#include "ledger/frm_report.h"
#include "platform/engine/report.h"
#include "tests/support/host/report_host.h"

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zt::test::ledger {

// The host on the ledger database, started on first use (the database is made then).
Host& host();
// A query on the ledger database, in PostgreSQL's own text: the rows as texts, each row's columns joined with "|".
QStringList rows(const QString& sql);
QString scalar(const QString& sql);

// The sending warehouse and type of the sample transfers and movements, and its receiver.
QString senderWarehouse();   // "1.101"
QString senderType();        // "1.101"
QString receiverWarehouse(); // "2.101"

// GetReport(0, key, "") through the report manager; the general dialog that it opened.
zt::ledger::frmReport& openByKey(const QString& key);
// The dialog's warehouse, type and period set for the sample data: the sender, its type, from
// the first day of 1403 to its last.
void fillSample(zt::ledger::frmReport& dialog);
// Closes the general dialogs and the previews of the general layouts.
void closeAll();

// The texts of the pages of a layout's last run.
QStringList pageTexts(const engine::Report& layout);

} // namespace zt::test::ledger

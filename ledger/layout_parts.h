#pragma once
// What the ledger layouts print and set up alike: the date, time and page block at the top
// left of a header, the reporter's page footer, and the initialisation steps whose errors are
// ignored (SetupReport, the engine's option, the centred title).

#include "platform/engine/report.h"

#include <QStringList>

#include <utility>

namespace zt::ledger {

// Label6 "تاريخ وساعت گزارش", lblDate and lblTime; with page, lblPage ": صفحه " and txtPageNo
// below them.
void AddDateTimeBlock(engine::Section& section, bool page = true);
// lblPage and txtPageNo alone, at top.
void AddPageNumber(engine::Section& section, double top);
// The page footer: Label11 " : گزارش گيرنده " and lblReporter at the right edge of width; with
// pageNumber, it writes txtPageNo as it formats.
engine::Section& AddReporterFooter(engine::Report& rpt, double width, bool pageNumber = true);
// The ledgers' period line at top: Label22 "از تاريـخ" with txtFromDate, lblBarnamehID "لغايت"
// with txtToDate (both "##/##/##") and the document-status caption lblVaziyat.
void AddLedgerPeriodLine(engine::Section& section, double width, double top, const QString& statusCaption);
// The ledgers' warehouse and type group (GroupHeader2, its key set by the layout): Label24
// "انبار", txtAnbar, Label32 "نوع انبار", txtNoeAnbar; and the empty GroupFooter2.
std::pair<engine::Section*, engine::Section*> AddWarehouseTypeGroup(engine::Report& rpt, double width);
// The ledgers' data fields: the group keys "anbarnoeanbar" and "KalaCode", the warehouse, item,
// opening and row fields, and the item sums of the received and issued quantities.
void SetLedgerDataFields(engine::Report& rpt);
// SetupReport, the "PrintSectionsWhole" option of the engine set to printWhole, and the
// named controls centred; a step that fails is passed over.
void InitializeLayout(engine::Report& rpt, bool printWhole, const QStringList& centred = {QStringLiteral("lblTitle")});

} // namespace zt::ledger

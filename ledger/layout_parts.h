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
// The fit rule (core::ApplyFitRule), SetupReport, the "PrintSectionsWhole" option of the engine
// set to printWhole, and the named controls centred; a step that fails is passed over.
void InitializeLayout(engine::Report& rpt, bool printWhole, const QStringList& centred = {QStringLiteral("lblTitle")});

// Label and field pairs on one line of a section, from a right edge leftwards: each label, its
// field to its left, then `gap` twips before the next pair. Labels and fields are Tahoma in
// the sizes given.
class PairLine {
public:
    struct Style {
        double labelSize = 8;
        bool labelBold = false;
        double fieldSize = 8;
        bool fieldBold = false;
    };
    PairLine(engine::Section& section, double right, double top, double height, double gap, Style style);
    // Adds one pair and answers its field.
    engine::Control& add(const char* label, const QString& caption, double labelWidth, const char* field, double fieldWidth);
    // Where the next pair's label would end.
    double right() const { return right_; }

private:
    engine::Section& section_;
    double right_, top_, height_, gap_;
    Style style_;
};

} // namespace zt::ledger

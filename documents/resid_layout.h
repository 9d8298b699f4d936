#pragma once
// arResid: receipt and issue documents ("رسيد و حواله"), one after the other in one run. For
// each document: a title block (company logo, report title, the transaction type's name,
// the print date and time, the quality-system form number), a header with the document's
// number, dates, warehouses, party and references, its item rows numbered from 1, the
// total (only for the warehouse type "محصول"), the signatures and the list of copies.
//
// The rows come from spr_ResidOrHavaleh_3 (one document, printed by name) or
// spr_ResidOrHavaleh_New (the documents print dialog): one row per document row, the rows of
// a document together. What depends on the transaction type is kept as data
// (sanad_type_table.h) and applied to the controls for every document by
// ApplySanadTypeLayout. The print log is print_log.h.
//
// Every document starts from the design state of the controls that the transaction type
// sets: nothing one document's type showed or captioned carries over to the next document or
// to a later run of the instance. Likewise a run that a caller rebound the weight column for
// (the sales code of type 105) gives that column back its design state when it ends.

#include "core/conventions.h"
#include "documents/print_log.h"
#include "documents/sanad_type_table.h"
#include "platform/engine/report.h"

#include <QHash>

#include <cstdint>
#include <optional>

namespace zt::documents {

class arResid : public engine::Report {
public:
    arResid();

    // The transaction type of the document being formatted (0 when the instance is made).
    std::int32_t lngTarakoneshID = 0;

    // Public members by name, for callers that bind late (the report manager).
    void setPublicMember(const QString& name, const QVariant& value);

    const PrintLog& printLog() const { return printLog_; }
    qint32 rowNumber() const { return intRowNo.value(); }

    // The company logo stored with the layout (PNG).
    static QByteArray logoPicture();

    void initialize() override;
    void reportStart() override;
    void activate() override;
    void printProgress(int pageNumber) override;
    void reportEnd() override;
    void terminate() override;
    void toolbarClick(engine::Tool& tool) override;

private:
    void GroupHeader1_Format();
    void GroupHeader2_Format();
    void Detail_Format();
    void GroupFooter2_Format();
    void PageFooter_Format();

    void ApplySanadTypeLayout();
    void resetTypeDependentControls();
    void applySignatures(const SanadTypeSettings& settings);
    void applyCopies(const SanadTypeSettings& settings);
    void applyCorrection();
    void CenterReportTitle();

    // The template's services (set-up and toolbar) in one place.
    void templateSetup();
    void templateToolbarClick(engine::Tool& tool);

    // A "SharhEmza" text with its commas spread, or nothing when the row is missing (or its
    // text is null). Read once per run.
    std::optional<QString> sharhEmza(int prefInt1, int prefInt2);

    void setShown(const char* name, bool visible);
    void setCaptionOf(const char* name, const QString& text);
    bool fieldEmpty(const char* name) const;

    core::GroupRowCounter intRowNo;
    PrintLog printLog_;
    QHash<int, std::optional<QString>> sharhEmzaCache_;
};

// The report connection's database connection (com::Error when there is none).
db::Connection& reportDatabase();

} // namespace zt::documents

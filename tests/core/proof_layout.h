#pragma once
// A layout of the tests' own, built on the report template: a stock list by warehouse and item
// group with group and report sums, a keyless header of column captions in every item group,
// page header and footer (title, print date and time, reporter, page number), the warehouses
// and item groups in the contents, a logo picture and Persian text throughout.
//
//   PageHeader      imgLogo (left), lblTitle (centred), lblSubject, "تاريخ وساعت گزارش" lblDate lblTime
//   GroupAnbar      column "AnbarName", a new page for each warehouse, in the contents
//   GroupKala       column "GorooheKala", in the contents below its warehouse
//   GroupCaptions   keyless: the column captions once per item group
//   Detail          txtKalaCode, txtKalaName, txtMeghdar, txtMablagh
//   footers         txtSumKala, txtSumAnbar (sums per group), txtSumKol in the report footer
//   PageFooter      ": صفحه " txtPageNo, " : گزارش گيرنده " lblReporter

#include "platform/engine/report.h"

#include <memory>

namespace zt::test {

class ProofLayout : public engine::Report {
public:
    ProofLayout();

    void initialize() override;
    void printProgress(int pageNumber) override { printed.push_back(pageNumber); }
    void toolbarClick(engine::Tool& tool) override;

    std::vector<int> printed;      // pages reported by PrintProgress
    engine::Section* groupAnbar = nullptr;
    engine::Section* groupKala = nullptr;
};

// The data: `warehouses` warehouses of three item groups of `items` items each. Quantities
// cycle through whole numbers, fractions below 1, fractions that round to a whole number, and
// negative values.
std::shared_ptr<engine::RowTable> proofData(int warehouses = 3, int items = 12);

// The PNG logo the layout carries.
QByteArray proofLogo();

extern const QStringList kProofWarehouses;
extern const QStringList kProofItemGroups;

} // namespace zt::test

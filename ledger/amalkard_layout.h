#pragma once
// AmalkardRiali and AmalkardRiali_A4: the quantity and rial performance of each item
// ("گزارش وضعيت عملكرد   مقداري/ريالي"). Per item: opening, received, issued and closing
// stock, each as a quantity and as a rial value (the quantity to the right of its rial
// value); the closing pair is the layout's own (opening + received - issued, quantities to 3
// decimals, rial to the whole rial, halves to even). The report footer has the engine's sums
// of the procedure's columns and the sums of the rounded closing values.
//
// AmalkardRiali prints on a user sheet of 20200 x 15874 twips (offered as A3), the item code
// and name side by side; AmalkardRiali_A4 on the printer's default paper, the code above the
// name in one column. frmAmalkardRiali makes a new instance for every print (NewInstance),
// so several previews can be open at once; an instance deletes itself when its preview
// closes.

#include "core/conventions.h"
#include "platform/engine/report.h"

#include <vector>

namespace zt::ledger {

// A number rounded to the given decimals, a half going to the even digit, after reading it
// back from its 15-digit text as the layouts do.
double RoundHalfEven(double value, int decimals);

class AmalkardLayout : public engine::Report {
public:
    void initialize() override;
    void activate() override;
    void toolbarClick(engine::Tool& tool) override;
    void terminate() override;

    // The instances alive (made and not yet deleted), oldest first.
    static const std::vector<AmalkardLayout*>& liveInstances();

protected:
    explicit AmalkardLayout(bool a4);
    ~AmalkardLayout() override;

private:
    void Detail_Format();
    void ReportFooter_Format();

    bool a4_;
    core::GroupRowCounter intRadif;
    double dblSumMande = 0;
    double dblSumMandeRiali = 0;
};

class AmalkardRiali : public AmalkardLayout {
public:
    AmalkardRiali() : AmalkardLayout(false) {}
};

class AmalkardRiali_A4 : public AmalkardLayout {
public:
    AmalkardRiali_A4() : AmalkardLayout(true) {}
};

// A new, loaded instance of the A3 (a4 false) or A4 layout; it deletes itself once unloaded.
AmalkardLayout& NewAmalkardInstance(bool a4);

} // namespace zt::ledger

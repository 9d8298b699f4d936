#pragma once
// The layouts of the rial stock summary (ffRsarjamRiali), one shared instance each, every run
// from the design state (beginRun), numbers shaped by the rial dialog's check boxes:
//
//   arMojoodiNewRiali        type 0: per item the final quantity and rial value, row numbers,
//                            contents entries, the unit warning, totals (hidden by design)
//   arSarjamHesRiali         type 3: per warehouse, type, group, item and detail account the
//                            movement in quantity, rial and accounting rial; a three-line
//                            totals block; fanfold paper 39 (user size 20400 x 15874 on
//                            platform 1)
//   arSarjamTaraRiali        type 2: per warehouse, type, group, item, transaction and party
//   arSarjamTaraAnbarsRiali  type 4: the same with the warehouses totalled (no warehouse column)

#include "summary/sarjam_layouts.h"

namespace zt::summary {

class arMojoodiNewRiali : public SarjamLayout {
public:
    arMojoodiNewRiali();
    void initialize() override;
    void activate() override;
    void beginRun() override;
    qint32 rowNumber() const { return intRadif.value(); }

private:
    core::GroupRowCounter intRadif;
    QString strPrevVahed;
};

// What the fanfold rial layouts share: the set-up and paper rule, contents off at the end.
class RialWideLayout : public SarjamLayout {
public:
    void initialize() override;
    void reportEnd() override;
};

class arSarjamHesRiali : public RialWideLayout {
public:
    arSarjamHesRiali();
};

class arSarjamTaraRiali : public RialWideLayout {
public:
    arSarjamTaraRiali() : arSarjamTaraRiali(true) {}

protected:
    explicit arSarjamTaraRiali(bool withWarehouse);
};

class arSarjamTaraAnbarsRiali : public arSarjamTaraRiali {
public:
    arSarjamTaraAnbarsRiali() : arSarjamTaraRiali(false) {}
};

} // namespace zt::summary

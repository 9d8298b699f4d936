/*
 * Gives the document tests their row shape, currency values, access to the shared report, and its
 * printed texts split by document.
 */
#include "tests/documents/support.h"

#include "platform/com/variant.h"

#include <QCoreApplication>

namespace zt::test {

const QStringList kResidRowShape = {
    "SanadSN", "Tarakonesh", "Shomareh", "MoaserDate", "iTime", "Anbar", "NoeAnbar", "EDAnbar", "EDNoeAnbar",
    "TarafeSanad", "BarnamehCode", "Shomareh1", "DarkhastDsc", "MojavezNo", "MarjaShomareh", "MarjaDate",
    "MarjaTarakoneshid", "JaygozinShomareh", "JaygozinDate", "JaygozinTarakoneshid", "Tozih", "PrintNum",
    "TarakoneshID", "SanadJaygozin", "KalaCode", "Kala", "VahedeSanjesh", "MeghdareVaredeh", "MeghdareSadereh",
    "VazneTaghribi", "Darajeh", "fcode"};

// The text has to parse as a decimal number, because the result is dereferenced directly.
QVariant cur(const char* text) { return com::currency(*com::Currency::parse(QString::fromLatin1(text))); }

documents::arResid* loadedResid() { return engine::Report::sharedIfLoaded<documents::arResid>(); }

void unloadResid()
{
    if (auto* r = loadedResid())
        r->unload();
    QCoreApplication::processEvents(); // the discarded instance is deleted from the event loop
}

std::vector<QStringList> documentTexts(const engine::Document& doc)
{
    std::vector<QStringList> out;
    // Each image opens a new list and later texts go into it: image, A, B, image, C gives {A, B}
    // and {C}. Texts before the first image are dropped.
    for (const PlacedItem& p : placedItems(doc)) {
        if (p.image)
            out.emplace_back();
        else if (!out.empty())
            out.back() << p.text;
    }
    return out;
}

} // namespace zt::test

#pragma once
// How a warehouse document prints for each transaction type: its quality-system form number,
// the captions of the party, reference, reference-document and counterpart-warehouse rows,
// who signs, and the list of copies. Kept as data; arResid applies it to its controls for
// every document (ApplySanadTypeLayout).

#include <QString>
#include <QStringList>

#include <optional>

namespace zt::documents {

// Who signs a document (the footer's signature captions).
enum class Signatures {
    None,             // no signature caption is set
    Deliverer,        // "تحويل دهنده" and "مسئول انبار"
    DelivererOrWaste, // the same, and "مدير تداركات" for the warehouse type "ضايعات"
    DelivererOrPref,  // from the "SharhEmza" row (1, 1) when there is one, else Deliverer
    Keeper,           // "مسئول انبار" and "تحويل گيرنده"
    KeeperOrPref,     // from the "SharhEmza" row (106, 1) when there is one, else Keeper
};

// When the request row (Label29, Field3) prints.
enum class RequestRow { Hidden, WhenNotEmpty, Always };

struct SanadTypeSettings {
    // Caption of lblFormNo; nullopt leaves the title block without a form number of its own
    // (the design's empty caption).
    std::optional<QString> formNo;
    std::optional<QString> party;        // lblTarafeSanadID, row shown
    std::optional<QString> reference;    // lblShomareh1 (its row prints when it has a text)
    std::optional<QString> refDocument;  // lblMarjaSanadID, row shown
    std::optional<QString> counterpart;  // lblEDAnbarID, row shown with its warehouse type
    RequestRow request = RequestRow::Hidden;
    // Recipients of the copies, lbl_ver1 onwards; empty: no copy list.
    QStringList copies;
    // The "SharhEmza" copy row of this type (PrefInt1Value), 0 for none: when the row
    // exists, lbl_ver1 alone carries its titles.
    int copiesPreference = 0;
    bool correction = false;             // 81 and 181: the corrected and replacement documents
    bool unlisted = false;               // the last row: reporter line and first signature
    Signatures signatures = Signatures::None;
};

// The settings of a transaction type. Every type not in the table (0, 13, 200, ...) gets the
// last row, which names no form number.
const SanadTypeSettings& sanadTypeSettings(int tarakoneshId);

// The preference "SharhEmza": PrefInt1Value names the transaction type, PrefInt2Value 1 the
// signature titles, 2 the copy titles; the titles are separated by commas, which print as
// this many spaces.
int sharhEmzaSpaces(int prefInt1, int prefInt2);
QString sharhEmzaQuery(int prefInt1, int prefInt2);

// Every transaction type that has a row of its own in the table, in table order.
QList<int> listedSanadTypes();

} // namespace zt::documents

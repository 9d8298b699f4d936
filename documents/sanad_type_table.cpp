/*
 * Keeps the print settings of the warehouse transaction types as one constant table and answers
 * look-ups from it. The small builders row() and with() turn one line of arguments into a settings
 * object, and table() assembles those objects on the first call. sanadTypeSettings() scans the
 * table and hands out references into it, with a separate entry as the answer for a type that has
 * no row. The two functions for the "SharhEmza" preference do not touch the table: one gives the
 * width that replaces a comma, the other the text of the query.
 */
#include "documents/sanad_type_table.h"

#include <utility>
#include <vector>

namespace zt::documents {

namespace {

// Recipients of the copies.
const QString kMali = QStringLiteral("حسابداري مالي");
const QString kTadarokat = QStringLiteral("تداركات");
const QString kHesabdariAnbar = QStringLiteral("حسابداري انبار");
const QString kFerestandeh = QStringLiteral("فرستنده");
const QString kAnbar = QStringLiteral("انبار");
const QString kGirandeh = QStringLiteral("گيرنده");
const QString kTolid = QStringLiteral("توليد");

// Captions of the header rows.
const QString kPartySender = QStringLiteral("فرستنده");
const QString kPartyUnit = QStringLiteral("واحد فرستنده");
const QString kPartyReceiver = QStringLiteral("تحويل گيرنده");
const QString kRefDocument = QStringLiteral("شماره سند مرجع");
const QString kErja = QStringLiteral("شماره ارجاع");
const QString kPurchaseRequest = QStringLiteral("شماره درخواست خريد");

// none() gives an optional without a value, text() one that holds a string, whatever that string
// is. A caption made with text(kEmpty) therefore still tests as set, which a none() caption does
// not.
std::optional<QString> none() { return std::nullopt; }
std::optional<QString> text(const QString& s) { return s; }

// The arguments are positional and the first five share one type, so the compiler does not notice
// two captions that change places. The fields not set here (request, copiesPreference, correction,
// unlisted) keep the defaults of the struct.
SanadTypeSettings row(std::optional<QString> formNo, std::optional<QString> party, std::optional<QString> reference,
                      std::optional<QString> refDocument, std::optional<QString> counterpart, QStringList copies,
                      Signatures signatures)
{
    SanadTypeSettings s;
    s.formNo = std::move(formNo);
    s.party = std::move(party);
    s.reference = std::move(reference);
    s.refDocument = std::move(refDocument);
    s.counterpart = std::move(counterpart);
    s.copies = std::move(copies);
    s.signatures = signatures;
    return s;
}

// Works on its own copy and returns it, so it can wrap a row() call. Both fields are overwritten
// each time: leaving out the last argument sets copiesPreference to 0, as for type 109.
SanadTypeSettings with(SanadTypeSettings s, RequestRow request, int copiesPreference = 0)
{
    s.request = request;
    s.copiesPreference = copiesPreference;
    return s;
}

const QString kEmpty = QString();

// Each entry pairs a list of types with the settings they share. The fallback stands outside rows,
// which keeps it out of the scan and out of listedSanadTypes().
struct Table {
    std::vector<std::pair<std::vector<int>, SanadTypeSettings>> rows;
    SanadTypeSettings unlisted;
};

const Table& table()
{
    // Built once, on the first call, and constant from then on, so references into it hold until
    // the program ends. The build reads the string constants above, so the first call must come
    // after they have been initialised.
    static const Table t = [] {
        using S = Signatures;
        // The order inside each list matters, since the recipients fill the copy labels from
        // lbl_ver1 onwards. Lists with the same names are therefore not interchangeable: c5 and
        // c105 hold the same four recipients, but the last two change places.
        const QStringList c1 = {kMali, kTadarokat, kHesabdariAnbar, kFerestandeh, kAnbar};
        const QStringList c2 = {kMali, kTadarokat, kHesabdariAnbar, kAnbar};
        const QStringList c3 = {kMali, kHesabdariAnbar, kFerestandeh, kAnbar};
        const QStringList c5 = {kMali, kHesabdariAnbar, kFerestandeh, kGirandeh};
        const QStringList c6 = {kMali, kHesabdariAnbar, kAnbar, kTolid};
        const QStringList c7 = {kMali, QStringLiteral("تداركات داخلي/خارجي"), kHesabdariAnbar, kAnbar};
        const QStringList c9 = {kMali, kHesabdariAnbar, kAnbar, QStringLiteral("واحد فرستنده")};
        const QStringList c101 = {kMali, kTadarokat, kHesabdariAnbar, kGirandeh, kAnbar};
        const QStringList c102 = {kTadarokat, kMali, kHesabdariAnbar, kAnbar};
        const QStringList c103 = {kMali, kHesabdariAnbar, QStringLiteral("تحويل گيرنده"), kAnbar};
        const QStringList c104 = {kMali, kHesabdariAnbar, kGirandeh, kAnbar};
        const QStringList c105 = {kMali, kHesabdariAnbar, kGirandeh, kFerestandeh};
        const QStringList c108 = {kMali, kHesabdariAnbar, kTolid, kAnbar};
        const QStringList c109 = {kMali, kHesabdariAnbar, kAnbar, kGirandeh};
        const QStringList noCopies;

        Table tb;
        // Nothing here checks for a type that is already listed. The look-up returns the first
        // match, so a second entry for the same type would have no effect on it, while
        // listedSanadTypes() would name the type twice.
        auto add = [&tb](std::vector<int> types, SanadTypeSettings s) { tb.rows.emplace_back(std::move(types), std::move(s)); };
        // type: form number, party, reference, reference document, counterpart warehouse, copies, signatures
        add({1}, with(row(text(QStringLiteral("ST-FO-01-01")), text(kPartySender), none(), none(), none(), c1, S::DelivererOrPref),
                      RequestRow::WhenNotEmpty, 1));
        add({2}, row(text(QStringLiteral("ST-FO-02-01")), text(kPartySender), text(kPurchaseRequest), none(), none(), c2, S::DelivererOrWaste));
        add({3}, row(text(QStringLiteral("ST-FO-03-01")), text(kPartySender), text(kErja), none(), none(), c3, S::Deliverer));
        add({4}, row(text(QStringLiteral("ST-FO-04-01")), text(kPartySender), none(), text(kRefDocument), none(), c3, S::Deliverer));
        // A transfer between warehouses has no party caption and names the other warehouse
        // instead. Type 105 is built the same way with the receiving warehouse.
        add({5}, row(text(QStringLiteral("ST-FO-05-02")), none(), text(QStringLiteral("شماره حواله انبارفرستنده")), none(),
                     text(QStringLiteral("انبار فرستنده")), c5, S::Deliverer));
        add({6}, row(text(QStringLiteral("ST-FO-06-02")), text(kPartyUnit), none(), text(kRefDocument), none(), c6, S::Deliverer));
        add({7}, row(text(QStringLiteral("ST-FO-07-01")), text(kPartyUnit), none(), none(), none(), c7, S::Deliverer));
        add({8}, row(text(QStringLiteral("ST-FO-08-01")), text(kPartyUnit), none(), none(), none(), c6, S::Deliverer));
        add({9}, row(text(QStringLiteral("ST-FO-09-01")), text(kPartyUnit), none(), text(kRefDocument), none(), c9, S::Deliverer));
        add({10}, row(text(QStringLiteral("ST-FO-10-02")), text(kPartyUnit), text(QStringLiteral("شماره دستور ساخت")), none(), none(), c6,
                      S::Deliverer));
        add({11}, row(text(kEmpty), text(kPartyUnit), text(QStringLiteral("شماره دستور تحويل")), none(), none(), c3, S::Deliverer));
        add({12}, row(text(QStringLiteral("ST-FO-11-01")), text(kPartyUnit), text(kPurchaseRequest), none(), none(), noCopies, S::None));
        // Carries the same form number as type 12 but differs in its reference caption and
        // signatures, so a form number does not identify a type.
        add({16}, row(text(QStringLiteral("ST-FO-11-01")), text(kPartyUnit), none(), text(kRefDocument), none(), noCopies, S::Deliverer));
        add({101}, row(text(QStringLiteral("ST-FO-12-02")), text(QStringLiteral("واحد برگشت دهنده")), none(), text(kRefDocument), none(), c101,
                       S::Keeper));
        add({102}, row(text(QStringLiteral("ST-FO-13-02")), none(), none(), none(), none(), c102, S::Keeper));
        add({103}, row(text(kEmpty), text(kPartyReceiver), none(), text(QStringLiteral("سند مرجع")), none(), c103, S::Keeper));
        add({104}, row(text(QStringLiteral("ST-FO-16-01")), text(kPartyReceiver), none(), none(), none(), c104, S::Keeper));
        add({105}, row(text(QStringLiteral("ST-FO-15-02")), none(), text(kErja), none(), text(QStringLiteral("انبار گيرنده")), c105, S::Keeper));
        // The 106 given to with() is the PrefInt1Value of the preference row for the copies; c6 is
        // the list for when that row does not exist.
        add({106}, with(row(text(QStringLiteral("ST-FO-14-02")), text(QStringLiteral("واحد تحويل گيرنده")), none(), none(), none(), c6,
                            S::KeeperOrPref),
                        RequestRow::Always, 106));
        add({107}, row(text(kEmpty), text(kPartyReceiver), none(), none(), none(), noCopies, S::Keeper));
        // Shares the signature rule of type 106 but not its copy preference: copiesPreference
        // stays 0, so c108 applies.
        add({108}, row(text(QStringLiteral("ST-FO-17-01")), none(), none(), none(), none(), c108, S::KeeperOrPref));
        add({109}, with(row(text(QStringLiteral("ST-FO-18-01")), text(kPartyReceiver), none(), none(), none(), c109, S::Keeper),
                        RequestRow::Always));
        add({112}, row(text(kEmpty), none(), none(), none(), text(QStringLiteral("انبار گيرنده")), noCopies, S::None));
        add({116}, row(text(QStringLiteral("ST-FO-21-01")), text(kPartyReceiver), text(kErja), none(), none(), c105, S::Keeper));
        add({117, 120}, row(text(kEmpty), text(kPartyReceiver), text(kErja), none(), none(), c105, S::Keeper));
        // row() has no parameter for the correction flag, so it is set on a named object before
        // the entry is added. Types 81 and 181 then share that entry.
        SanadTypeSettings correction = row(text(kEmpty), none(), none(), text(QStringLiteral("شماره سند مورد اصلاح")), none(), noCopies, S::None);
        correction.correction = true;
        add({81, 181}, correction);

        tb.unlisted = row(none(), none(), none(), none(), none(), noCopies, S::None);
        tb.unlisted.unlisted = true;
        return tb;
    }();
    return t;
}

} // namespace

// Compares the number with each listed type in table order and returns a reference, not a copy.
// 120 is found as the second type of its entry and gives the same object as 117; 13 matches
// nothing and gives the unlisted entry.
const SanadTypeSettings& sanadTypeSettings(int tarakoneshId)
{
    const Table& t = table();
    for (const auto& [types, settings] : t.rows) {
        for (int type : types) {
            if (type == tarakoneshId)
                return settings;
        }
    }
    return t.unlisted;
}

// Flattens the entries into a new list on each call. The order is that of the table, not numeric:
// 81 and 181 come last, after 120.
QList<int> listedSanadTypes()
{
    QList<int> out;
    for (const auto& [types, settings] : table().rows)
        for (int type : types)
            out << type;
    return out;
}

// Both numbers must match for the wider spread: (106, 1) gives 40, while (106, 2) and (1, 1) give
// 30.
int sharhEmzaSpaces(int prefInt1, int prefInt2)
{
    // The signature line of types 106 and 108 spreads its titles wider.
    return prefInt1 == 106 && prefInt2 == 1 ? 40 : 30;
}

QString sharhEmzaQuery(int prefInt1, int prefInt2)
{
    // Each arg() call fills the lowest-numbered marker that is left, so the order of the two calls
    // decides which column gets which number. For (106, 2) the text asks for PrefInt1Value=106 and
    // PrefInt2Value=2.
    return QStringLiteral("select PrefVarCharValue from preferences where preferencekey='SharhEmza' and PrefInt1Value=%1 "
                          "and PrefInt2Value=%2 ")
        .arg(prefInt1)
        .arg(prefInt2);
}

} // namespace zt::documents

#pragma once
// The report names the demo host offers, and the sample SQL texts it passes for the names
// whose data the host supplies as complete SQL text. Each text returns the columns that the
// named layout binds, from the sample warehouse database.

#include "platform/com/currency.h"

#include <QList>
#include <QString>

#include <array>

namespace zt::demo {

// What a ShowReport name needs from the host.
enum class NameInput {
    Document,    // a document key and its transaction type (aParams(0), aParams(1))
    SqlText,     // complete SQL text in aCommandText
    CountList,   // SQL text and the header values of a count list (aParams(0) to aParams(9))
    CountTags,   // a procedure argument in aCommandText and the tag texts (aParams(0) to aParams(3))
    Argument,    // a procedure argument in aCommandText
    Nothing,     // no input
};

struct NameInfo {
    const char* name;
    const char* caption; // Persian, for the list
    NameInput input;
};

// The ten names, in the order the report manager compares them.
extern const std::array<NameInfo, 10> kNames;

// Persian captions of the 23 report keys, in the report manager's order.
extern const std::array<const char*, 23> kKeyCaptions;

// Further keys that reach the general warehouse report dialog, with their Persian captions.
struct GeneralKey {
    const char* key;
    const char* caption;
};
extern const std::array<GeneralKey, 8> kGeneralReportKeys;

// Why this version shows no report for a key, in Persian; empty for a key that shows one.
// The delivery summaries "0" to "3" run their procedure but have no layout for the result;
// the quantity and rial stock movement "MojoodiAVBSNRiali" is not in this version.
QString unavailableNote(const QString& key);

// Sample SQL texts. Keys enter the text as the decimal text of a fixed-point value only.
// The exit permits and the inspection form take the host's own query texts of the sample
// database (sampledb/host_queries/<name>.sql, compiled in), with `keys` in place of @Keys
// (no key: NULL, which selects nothing); the stock-taking lists are the host queries
// ShomAnbarGardani.sql and ShomareshHa.sql with the period's key in place of @Key and the
// count (0 first, 1 second, 2 final) in place of @Count.
QString sampleSql(const QString& name, com::Currency period, const QList<com::Currency>& keys = {}, int count = 0);

// The names whose SQL text is a host query of the sample database, and that text as it is.
bool isHostQuery(const QString& name);
QString hostQueryText(const QString& name);

} // namespace zt::demo

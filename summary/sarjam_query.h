#pragma once
// The SQL texts of the quantity stock summary (ffRsarjam): the filter clauses, the two date
// conditions and the query of each of the five report types, as pure functions of the
// dialog's choices. The dialog reads its controls into SarjamChoice, checks them, and hands
// the text to a layout, to the line-summary viewer or to the Excel grid.
//
//   type 0  overall stock total, with the shops' sales and returns   arMojoodiNew_Store
//   type 1  by warehouse and warehouse type                          arSarjam
//   type 2  by transaction and party                                 arSarjamTara
//   type 3  line summary by transaction and item (an insert text)    frmRptSarjamMojodi
//   type 4  party summary                                            arMojoodiNew_TS
//
// Every key that reaches a text is a checked decimal (the dialog passes only keys of listed
// entries); the item codes are quoted with their quotes doubled. A filter that the chosen
// report type disables in the dialog takes no part in its text: the transaction types count
// for types 2 and 3, the party for types 2 and 4, the counterpart warehouse for type 2 only.

#include <QList>
#include <QString>

namespace zt::summary {

struct SarjamChoice {
    int reportType = 0;              // optReportType index, 0 to 4
    QString fromDate, toDate;        // report period, yymmdd
    QString fromDateInv, toDateInv;  // store-invoice period, yymmdd (type 0)
    QString warehouseKeys;           // " 1.101 , 2.101": the included warehouses' keys
    QString warehouseTypeKeys;       // the included warehouse types' keys
    QList<qint32> transactionIds;    // selected transaction types, in list order
    QString party;                   // TarafeSanadSN of a listed party, or empty
    QString supplier;                // TarafeGharardadId of a listed supplier, or empty
    QString counterpart;             // AnbarSN of a listed warehouse, or empty
    bool partyBoth = false;          // optHardo: rows without a party (counterpart) count too
    bool finalOnly = false;          // optVaziat index 1: final documents only
    QString fromGroup, toGroup;      // GorooheKalaCode of listed groups, or empty
    QString fromItem, toItem;        // padded KalaCode of listed items, or empty
    bool withoutCorrections = true;  // optYes
    int procurement = 3;             // optManbaeTahiyeh1..3
};

// The working texts of the OK path.
struct SarjamTexts {
    QString filter;       // warehouse, type, group and item conditions (" (" first)
    QString store;        // group and item conditions on the store's tables
    QString opening;      // WHERE of the opening balance
    QString period;       // WHERE of the report period
    QString transaction;  // " aSanad.TarakoneshID in ( ... )" or empty
    QString party;
    QString supplier;
    QString counterpart;
};

// The padded item code over a column reference ("KalaCode", "uni.KalaCode", ...).
QString paddedCode(const QString& column);

// Plain decimal text of a key ("012" -> "12", "1.1010" -> "1.101"); empty when the text is
// not a decimal number.
QString decimalKey(const QString& text);

// Whether a key list (" 1.101 , 2.101") holds the key.
bool keyListHolds(const QString& keyList, const QString& key);

// Steps 2 to 15 of the OK path (the key lists as given).
SarjamTexts workingTexts(const SarjamChoice& c);

// The query of the chosen type (type 3: the insert text into #Sarjam).
QString sarjamQuery(const SarjamChoice& c);
QString storeRows(const SarjamChoice& c, const SarjamTexts& t);

// The statement of the line-summary viewer and of the type-3 Excel export.
QString lineSummaryStatement(const QString& insertText, const QString& kind);

// What the Excel button runs for the chosen type.
QString sarjamExcelStatement(const SarjamChoice& c);

} // namespace zt::summary

#pragma once
// What the rial stock summary (ffRsarjamRiali) hands the database, as pure functions of the
// dialog's choices: the values of the four procedures in their argument orders, and the two
// insert texts of the line report (type 5).
//
//   type 0  spr_SarJamRiali_1           arMojoodiNewRiali
//   type 2  spr_SarjamMojodiTaraRiali   arSarjamTaraRiali
//   type 3  spr_SarjamMojodiRialiHes    arSarjamHesRiali
//   type 4  spr_SarjamRialiAnbars       arSarjamTaraAnbarsRiali
//   type 5  #SarjamMeghdar / #SarjamReial insert texts   frmRptSarjamMojodi (kind "ريالي")
//
// Only filters the chosen type enables reach the database: transaction types and the party
// are Null for type 0, the party takes no part in the line report's texts. Keys are checked
// decimals, item codes listed entries' codes; the texts double their quotes when handed over.

#include <QList>
#include <QString>
#include <QVariantList>

namespace zt::summary {

struct RialChoice {
    int reportType = 0;            // optReportType index: 0, 2, 3, 4 or 5
    QString fromDate, toDate;      // yymmdd
    QString warehouseKeys;         // " 1.101 , 2.101"
    QString warehouseTypeKeys;
    QList<qint32> transactionIds;  // selected, in list order
    QString party;                 // TarafeSanadsn of a listed party, or empty
    QString fromGroup, toGroup;    // GorooheKalaCode of listed groups, or empty
    QString fromItem, toItem;      // padded KalaCode of listed items, or empty
    bool withoutCorrections = true; // optYes
};

// The procedure of a type (empty for type 5).
QString rialProcedure(int reportType);
// Its values by position (com::null() for an absent value; the last of type 0 left to the
// procedure's default).
QVariantList rialProcedureValues(const RialChoice& c);

// The line report's texts as written (quotes single), and the statement of its Excel export.
QString rialQuantityText(const RialChoice& c);
QString rialValueText(const RialChoice& c);
QString doubleQuotes(QString text);
QString rialLineExcelStatement(const RialChoice& c);

} // namespace zt::summary

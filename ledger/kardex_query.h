#pragma once
// The item ledger queries: the quantity ledger of frmKardexNew and the rial ledger of
// frmKardexRiali, built as pure functions of the dialogs' filters, so that the text a dialog
// hands its layout is the text these functions give for the same filters.
//
// Every value that enters the text is a key or a number: the warehouse and warehouse-type
// key lists are the frame's key lists (plain decimal keys joined by " , "), the item-group
// and item bounds are the leading numbers of the combos' bound values (NumberText), and the
// dates are the date boxes' checked yymmdd values.
//
// An empty warehouse or type key list stands for no key at all: its clause becomes a
// condition no row meets, never "IN ( )" (which the server refuses).

#include <QString>

namespace zt::ledger {

// The leading numeric part of a combo's bound value (0 when it has none), as plain number
// text without grouping: "00123" gives "123", "12'; x" gives "12", "abc" gives "0".
QString NumberText(const QString& boundValue);

struct KardexFilter {
    QString warehouseKeys;      // key list of the warehouses
    QString warehouseTypeKeys;  // key list of the warehouse types
    QString fromDate, toDate;   // yymmdd
    bool finalOnly = false;     // quantity ledger: "نهايي" chosen (the rial ledger is always final)
    QString fromGroup, toGroup; // bound values of the group combos; empty: no bound
    QString fromItem, toItem;   // bound values of the item combos; empty: no bound
};

// The quantity ledger (frmKardexNew); empty when a date is empty.
QString KardexNewSql(const KardexFilter& filter);
// The rial ledger (frmKardexRiali); empty when a date is empty. Item codes are compared as
// numbers, as in the quantity ledger.
QString KardexRialiSql(const KardexFilter& filter);

// The item list of the item combos: the items of one group when the group bounds, read as
// numbers, are equal and not 0, else every item. rial: the rial dialog's spelling.
QString ItemComboSql(const QString& fromGroup, const QString& toGroup, bool rial);

} // namespace zt::ledger

/*
 * Assembles the SQL text of the two item ledgers and of the item lists by joining fixed pieces
 * with the filter's values; it runs nothing itself. A ledger consists of two subqueries: sel_jam
 * gives one row per warehouse, type and item with the opening stock, and sel_detail gives the
 * document rows of the period. The outer text left-joins them, so an item without rows in the
 * period keeps one line with its opening stock. Both subqueries share the condition from
 * filterText, while the period and quantity conditions go to sel_detail alone. The pieces depend
 * on each other's quotes, brackets and blanks, so neighbouring pieces have to be edited together.
 */
#include "ledger/kardex_query.h"

#include "core/conventions.h"
#include "core/report_dialog.h"
#include "platform/runtime/vb_runtime.h"


namespace zt::ledger {

namespace {

// The fixed pieces of the two ledger texts.
const QString kS107Head = QStringLiteral(
    "SELECT DISTINCT "
    "dbo.aAnbar.AnbarSN, dbo.aAnbar.Dsc AS Anbar, dbo.aNoeAnbar.NoeAnbarSN, dbo.aNoeAnbar.Dsc AS Noeanbar, dbo.aKala.KalaSN, "
    "dbo.aKala.KalaCode, dbo.aKala.Dsc AS Kala, dbo.aGorooheKala.GorooheKalaCode, dbo.aGorooheKala.Dsc AS GKala, dbo.aVahedeSanjesh.Dsc as Vahed , "
    "ISNULL(dbo.fnc_Kala_SumBefore(dbo.aAnbar.AnbarSN, dbo.aNoeAnbar.NoeAnbarSN, dbo.aKala.KalaSN, '");

// Closes the quote that kS107Head opens before the start date. The status that follows is a bare
// number and needs no quotes.
const QString kS107Mid = QStringLiteral(
    "', ");

// The inner joins limit the list to items that have a document row in the warehouse and type,
// whatever its date. With(NoLock) reads without waiting for writers and may see uncommitted rows;
// the rial texts carry no such hint.
const QString kS107Tail = QStringLiteral(
    " ), 0) AS MojoodiBefore "
    "FROM         dbo.aKala INNER JOIN "
    "dbo.aRadifeSanad With(NoLock)  ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN "
    "dbo.aSanad  With(NoLock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN INNER JOIN "
    "dbo.aAnbar  With(NoLock) ON dbo.aSanad.AnbarID = dbo.aAnbar.AnbarSN INNER JOIN "
    "dbo.aNoeAnbar  With(NoLock) ON dbo.aSanad.NoeAnbarID = dbo.aNoeAnbar.NoeAnbarSN LEFT OUTER JOIN "
    "dbo.aVahedeSanjesh  With(NoLock) ON dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN "
    "dbo.aGorooheKala  With(NoLock) ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN ");

// Brings the many document rows behind an item down to one. A duplicate here would repeat the
// item's detail rows in the outer join and count their quantities twice in the balance. A plain
// column added to the select must be added to this list too, or the server refuses the text.
const QString kS107GroupBy = QStringLiteral(
    " GROUP BY dbo.aAnbar.AnbarSN, dbo.aAnbar.Dsc , dbo.aNoeAnbar.NoeAnbarSN, "
    "dbo.aNoeAnbar.Dsc , dbo.aKala.KalaSN,dbo.aKala.KalaCode, dbo.aKala.Dsc , "
    "dbo.aGorooheKala.GorooheKalaCode, dbo.aGorooheKala.Dsc , dbo.aVahedeSanjesh.Dsc ");

// Two ON clauses follow aAnbar: the first joins aAnbar itself, the second closes the join that
// aTarakonesh opens at the start, so their order matters. taraf takes the text of aTarafeSanad,
// else the ED warehouse and type joined by ' - ', else an empty text. Vaziyat leaves here as a
// word and no longer as a number, and arKardexNew::Detail_Format compares that word.
const QString kD107 = QStringLiteral(
    "SELECT     aSanad.AnbarID, aSanad.NoeAnbarID, aSanad.MoaserDate, aSanad.Shomareh, aAnbar.Dsc AS Anbar, aNoeAnbar.Dsc AS NoeAnbar, "
    "aTarafeSanad.Dsc AS TarafeSanad, aTarakonesh.Dsc AS Tarakonesh, aTarakonesh.Tartib, ISNULL(aRadifeSanad.MeghdareVaredeh, 0) AS varede, "
    "ISNULL(aRadifeSanad.MeghdareSadereh, 0) AS sadere, aRadifeSanad.KalaID, aKala.KalaCode, aKala.Dsc AS Kala, aGorooheKala.GorooheKalaCode, "
    "aGorooheKala.Dsc AS GKala, aVahedeSanjesh.Dsc AS Vahed, aAnbarED.Dsc AS AnbarED, aNoeAnbarED.Dsc AS NoeAnbarED, "
    "CASE WHEN atarafesanad.Dsc IS NOT NULL THEN atarafesanad.Dsc WHEN aanbarED.Dsc IS NOT NULL "
    "THEN aAnbarED.Dsc + ' - ' + aNoeAnbarED.Dsc ELSE '' END AS taraf , "
    "(Case aSanad.Vaziyat When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS Vaziyat , tozih , Shomareh1 "
    "FROM        aTarakonesh  With(NoLock) INNER JOIN aRadifeSanad INNER JOIN "
    "aSanad  With(NoLock) ON aRadifeSanad.SanadID = aSanad.SanadSN INNER JOIN "
    "aAnbar  With(NoLock) ON aSanad.AnbarID = aAnbar.AnbarSN ON aTarakonesh.TarakoneshID = aSanad.TarakoneshID INNER JOIN "
    "aNoeAnbar  With(NoLock) ON aSanad.NoeAnbarID = aNoeAnbar.NoeAnbarSN INNER JOIN "
    "aKala  With(NoLock) ON aRadifeSanad.KalaID = aKala.KalaSN LEFT OUTER JOIN "
    "aNoeAnbar   aNoeAnbarED With(NoLock)  ON aSanad.EDNoeAnbarID = aNoeAnbarED.NoeAnbarSN LEFT OUTER JOIN "
    "aAnbar aAnbarED  With(NoLock) ON aSanad.EDAnbarID = aAnbarED.AnbarSN LEFT OUTER JOIN "
    "aVahedeSanjesh With(NoLock)  ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN "
    "aGorooheKala With(NoLock)  ON aKala.GorooheKalaID = aGorooheKala.GorooheKalaSN LEFT OUTER JOIN "
    "aTarafeSanad With(NoLock)  ON aSanad.TarafeSanadID = aTarafeSanad.TarafeSanadSN ");

// anbarnoeanbar gives the layout one field for its outer group to break on. The casts make + join
// the keys as text: 3 and 12 give 312, where numbers would give 15.
const QString kQ107Head = QStringLiteral(
    "SELECT sel_jam.anbarsn, sel_jam.anbar, sel_jam.noeanbarsn, sel_jam.noeanbar, "
    "cast(sel_jam.anbarsn as varchar(25)) + cast(sel_jam.noeanbarsn as varchar(25)) as anbarnoeanbar , sel_jam.kalasn, "
    "sel_jam.kalacode,sel_jam.kala,sel_jam.goroohekalacode,sel_jam.GKala, sel_jam.vahed, "
    "sel_detail.moaserdate, sel_detail.shomareh, sel_detail.tarafesanad, sel_detail.Taraf , "
    "sel_detail.Tarakonesh ,sel_detail.Tartib , sel_jam.MojoodiBefore, sel_detail.varede, sel_detail.sadere , sel_detail.Vaziyat , sel_detail.tozih , sel_detail.Shomareh1 "
    " FROM ( ");

const QString kQ107Mid = QStringLiteral(
    " ) sel_jam LEFT OUTER JOIN ( ");

// The join needs all three keys, since one item can occur in several warehouses and types. The
// sort carries the report: an item's rows must be adjacent for the grouping, and date, Tartib and
// number fix the order in which the running balance is built.
const QString kQ107Tail = QStringLiteral(
    ") sel_detail "
    " ON sel_jam.NoeAnbarSN = sel_detail.NoeAnbarID AND sel_jam.KalaSN = sel_detail.KalaID And sel_jam.AnbarSN = sel_detail.AnbarID "
    "ORDER BY sel_jam.AnbarSN, sel_jam.NoeAnbarSN, sel_jam.KalaCode , sel_detail.MoaserDate, sel_detail.Tartib, sel_detail.shomareh ");

const QString kS110Head = QStringLiteral(
    "SELECT DISTINCT "
    "dbo.aAnbar.AnbarSN, dbo.aAnbar.Dsc AS Anbar, dbo.aNoeAnbar.NoeAnbarSN, dbo.aNoeAnbar.Dsc AS Noeanbar, dbo.aKala.KalaSN, "
    "dbo.aKala.KalaCode, dbo.aKala.Dsc AS Kala, dbo.aGorooheKala.GorooheKalaCode, dbo.aGorooheKala.Dsc AS GKala, dbo.aVahedeSanjesh.Dsc as Vahed , "
    "ISNULL(dbo.fnc_Kala_SumBefore(dbo.aAnbar.AnbarSN, dbo.aNoeAnbar.NoeAnbarSN, dbo.aKala.KalaSN, '");

// Closes the quote around the first start date and opens the one for the second, because each of
// the two opening functions takes the date. The status is fixed at 4, in step with the row
// condition in KardexRialiSql.
const QString kS110Mid = QStringLiteral(
    "', "
    "4"
    " ), 0) AS MojoodiBefore ,"
    "ISNULL(dbo.fnc_Kala_SumBeforeRiali(dbo.aAnbar.AnbarSN, dbo.aNoeAnbar.NoeAnbarSN, dbo.aKala.KalaSN, '");

const QString kS110Tail = QStringLiteral(
    "', "
    "4"
    " ), 0) AS MojoodiBeforeRiali "
    "FROM         dbo.aKala INNER JOIN "
    "dbo.aRadifeSanad ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN "
    "dbo.aSanad ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN INNER JOIN "
    "dbo.aAnbar ON dbo.aSanad.AnbarID = dbo.aAnbar.AnbarSN INNER JOIN "
    "dbo.aNoeAnbar ON dbo.aSanad.NoeAnbarID = dbo.aNoeAnbar.NoeAnbarSN LEFT OUTER JOIN "
    "dbo.aVahedeSanjesh ON dbo.aKala.VahedeSanjeshID = dbo.aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN "
    "dbo.aGorooheKala ON dbo.aKala.GorooheKalaID = dbo.aGorooheKala.GorooheKalaSN ");

const QString kS110GroupBy = QStringLiteral(
    " GROUP BY dbo.aAnbar.AnbarSN, dbo.aAnbar.Dsc , dbo.aNoeAnbar.NoeAnbarSN, "
    "dbo.aNoeAnbar.Dsc , dbo.aKala.KalaSN,dbo.aKala.KalaCode, dbo.aKala.Dsc , "
    "dbo.aGorooheKala.GorooheKalaCode, dbo.aGorooheKala.Dsc , dbo.aVahedeSanjesh.Dsc ");

// The amount goes to GheymateVaredeh when TarakoneshID is below 100 and to GheymateSadereh when it
// is above; the other column is NULL, and exactly 100 fills neither. Unlike kD107, this text does
// not select tozih and Shomareh1, so a layout fed by it cannot bind them.
const QString kD110 = QStringLiteral(
    "SELECT     aSanad.AnbarID, aSanad.NoeAnbarID, aSanad.MoaserDate, aSanad.Shomareh, aAnbar.Dsc AS Anbar, aNoeAnbar.Dsc AS NoeAnbar, "
    "aTarafeSanad.Dsc AS TarafeSanad, aTarakonesh.Dsc AS Tarakonesh, aTarakonesh.Tartib, ISNULL(aRadifeSanad.MeghdareVaredeh, 0) AS varede, "
    "ISNULL(aRadifeSanad.MeghdareSadereh, 0) AS sadere, aRadifeSanad.KalaID, aKala.KalaCode, aKala.Dsc AS Kala, aGorooheKala.GorooheKalaCode, "
    "aGorooheKala.Dsc AS GKala, aVahedeSanjesh.Dsc AS Vahed, aAnbarED.Dsc AS AnbarED, aNoeAnbarED.Dsc AS NoeAnbarED, "
    "CASE WHEN atarafesanad.Dsc IS NOT NULL THEN atarafesanad.Dsc WHEN aanbarED.Dsc IS NOT NULL "
    "THEN aAnbarED.Dsc + ' - ' + aNoeAnbarED.Dsc ELSE '' END AS taraf , "
    "(Case aSanad.Vaziyat When 1 Then 'موقت' When 4 Then 'نهائي' Else 'نا معتبر' End) AS Vaziyat "
    ",(CASE when aTarakonesh.TarakoneshID < 100 THEN dbo.fnc_SumRialeRadifeSanad(aRadifeSanad.RadifeSanadSN)  ELSE Null END ) AS GheymateVaredeh "
    ",(CASE when aTarakonesh.TarakoneshID > 100 THEN dbo.fnc_SumRialeRadifeSanad(aRadifeSanad.RadifeSanadSN)   ELSE Null END ) AS GheymateSadereh "
    "FROM        aTarakonesh INNER JOIN aRadifeSanad INNER JOIN "
    "aSanad ON aRadifeSanad.SanadID = aSanad.SanadSN INNER JOIN "
    "aAnbar ON aSanad.AnbarID = aAnbar.AnbarSN ON aTarakonesh.TarakoneshID = aSanad.TarakoneshID INNER JOIN "
    "aNoeAnbar ON aSanad.NoeAnbarID = aNoeAnbar.NoeAnbarSN INNER JOIN "
    "aKala ON aRadifeSanad.KalaID = aKala.KalaSN LEFT OUTER JOIN "
    "aNoeAnbar aNoeAnbarED ON aSanad.EDNoeAnbarID = aNoeAnbarED.NoeAnbarSN LEFT OUTER JOIN "
    "aAnbar aAnbarED ON aSanad.EDAnbarID = aAnbarED.AnbarSN LEFT OUTER JOIN "
    "aVahedeSanjesh ON aKala.VahedeSanjeshID = aVahedeSanjesh.VahedeSanjeshSN LEFT OUTER JOIN "
    "aGorooheKala ON aKala.GorooheKalaID = aGorooheKala.GorooheKalaSN LEFT OUTER JOIN "
    "aTarafeSanad ON aSanad.TarafeSanadID = aTarafeSanad.TarafeSanadSN ");

// RadifeSanadSN keeps the document lines apart: two lines of one document with the same item and
// quantity stay two rows instead of merging into one. TarakoneshID is listed because the two CASE
// columns read it. No leading blank is needed, as the filter before it ends in a bracket or a
// blank.
const QString kD110GroupBy = QStringLiteral(
    "Group BY  aSanad.AnbarID,aSanad.NoeAnbarID, aSanad.MoaserDate, aSanad.Shomareh, aAnbar.Dsc , aNoeAnbar.Dsc, "
    "aTarafeSanad.Dsc , aTarakonesh.Dsc , aTarakonesh.Tartib , aTarakonesh.TarakoneshID , aRadifeSanad.MeghdareVaredeh, "
    "aRadifeSanad.MeghdareSadereh, aRadifeSanad.KalaID, aKala.KalaCode, aKala.Dsc , aGorooheKala.GorooheKalaCode, "
    "aGorooheKala.Dsc , aVahedeSanjesh.Dsc , aAnbarED.Dsc , aNoeAnbarED.Dsc , "
    "atarafesanad.Dsc "
    ",aAnbarED.Dsc ,aNoeAnbarED.Dsc , "
    "aSanad.Vaziyat ,aRadifeSanad.RadifeSanadSN ");

const QString kQ110Head = QStringLiteral(
    "SELECT sel_jam.anbarsn, sel_jam.anbar, sel_jam.noeanbarsn, sel_jam.noeanbar, "
    "cast(sel_jam.anbarsn as varchar(25)) + cast(sel_jam.noeanbarsn as varchar(25)) as anbarnoeanbar , sel_jam.kalasn, "
    "sel_jam.kalacode,sel_jam.kala,sel_jam.goroohekalacode,sel_jam.GKala, sel_jam.vahed, "
    "sel_detail.moaserdate, sel_detail.shomareh, sel_detail.tarafesanad, sel_detail.Taraf , "
    "sel_detail.Tarakonesh ,sel_detail.Tartib , sel_jam.MojoodiBefore,sel_jam.MojoodiBeforeRiali, "
    "sel_detail.varede, sel_detail.sadere , sel_detail.Vaziyat "
    ",sel_detail.GheymateVaredeh,sel_detail.GheymateSadereh"
    " FROM ( ");

const QString kQ110Mid = QStringLiteral(
    " ) sel_jam LEFT OUTER JOIN ( ");

// The same join and sort as in kQ107Tail, which keeps the rows of both ledgers in the same order.
const QString kQ110Tail = QStringLiteral(
    ") sel_detail "
    " ON sel_jam.NoeAnbarSN = sel_detail.NoeAnbarID AND sel_jam.KalaSN = sel_detail.KalaID And sel_jam.AnbarSN = sel_detail.AnbarID "
    "ORDER BY sel_jam.AnbarSN, sel_jam.NoeAnbarSN, sel_jam.KalaCode , sel_detail.MoaserDate, sel_detail.Tartib, sel_detail.shomareh ");

// F: the warehouse and type clauses, then the bounds. A key list without keys gives a
// condition no row meets.
QString keyClause(const QString& column, const QString& opening, const QString& keys)
{
    // opening already contains the bracket of IN, hence the two closing ones. The warehouse keys
    // "3 , 5" give " AND ( aAnbar.AnbarSN IN ( 3 , 5)) ".
    if (core::ReportDialogFrame::hasKeys(keys))
        return QStringLiteral(" AND (") + opening + keys + QStringLiteral(")) ");
    return QStringLiteral(" AND ( ") + core::ReportDialogFrame::InList(column, keys) + QStringLiteral(") ");
}

// Blanks alone count as no bound. A text without a number does count as one, and NumberText turns
// it into 0.
bool given(const QString& bound) { return !bound.trimmed().isEmpty(); }

// Both key clauses add text whatever the lists hold, so the result is never empty. It comes
// without a leading WHERE or AND; the callers put the word they need in front.
QString filterText(const KardexFilter& f)
{
    QString F = keyClause(QStringLiteral("aAnbar.AnbarSN"), QStringLiteral(" aAnbar.AnbarSN IN ( "), f.warehouseKeys);
    F += keyClause(QStringLiteral("aNoeAnbar.NoeAnbarSN"), QStringLiteral(" aNoeAnbar.NoeAnbarSN IN ("), f.warehouseTypeKeys);
    // Codes are converted so that they compare as numbers: 9 lies below 10, which it would not as
    // text. The stored codes must therefore be numeric, or the server fails the query. An item
    // without a group has a NULL code here and drops out as soon as either group bound is given.
    if (given(f.fromGroup))
        F += QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) >= ") + NumberText(f.fromGroup) + QStringLiteral(")");
    if (given(f.toGroup))
        F += QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) <= ") + NumberText(f.toGroup) + QStringLiteral(")");
    // decimal without a size holds up to 18 digits, where INT ends at 2147483647, so longer item
    // codes still convert.
    if (given(f.fromItem))
        F += QStringLiteral(" AND (Convert(decimal,KalaCode) >= ") + NumberText(f.fromItem) + QStringLiteral(" )");
    if (given(f.toItem))
        F += QStringLiteral(" AND (Convert(decimal,KalaCode) <= ") + NumberText(f.toItem) + QStringLiteral(")");
    // Drops the first four characters, the " AND" of the warehouse clause: " AND ( aAnbar..."
    // becomes " ( aAnbar...". Any clause placed first must start with exactly these characters.
    return F.mid(4);
}

// BETWEEN takes in both end dates. This text opens the WHERE of the detail subquery, so what is
// appended after it must begin with AND.
QString periodClause(const KardexFilter& f)
{
    return QStringLiteral(" WHERE (") + QStringLiteral(" (dbo.aSanad.moaserDate between '") + f.fromDate +
           QStringLiteral("' AND '") + f.toDate + QStringLiteral("') AND dbo.asanad.tarakoneshID <> 255 ) ");
}

// A row stays when either quantity is not 0. ISNULL lets a missing quantity count as 0, so a row
// with 0 received and NULL issued is left out.
const QString kBothQuantities =
    QStringLiteral(" AND ( ISNULL(aRadifeSanad.MeghdareVaredeh,0) <> 0 OR ISNULL(aRadifeSanad.MeghdareSadereh,0) <> 0 )  ");

} // namespace

QString NumberText(const QString& boundValue) { return core::LeadingNumberText(boundValue); }

// W narrows only the document rows; the item list depends on F alone, which lets items without
// movement in the period appear.
QString KardexNewSql(const KardexFilter& f)
{
    const QString F = filterText(f);
    if (f.fromDate.trimmed().isEmpty() || f.toDate.trimmed().isEmpty())
        return {};
    QString W = periodClause(f);
    // The opening stock has to follow the same choice as the rows, or the balance would start from
    // a different set of documents. Without finalOnly no status condition is added, so rows of
    // every status are selected.
    const QString status = f.finalOnly ? QStringLiteral("4") : QStringLiteral("1");
    if (f.finalOnly)
        W += QStringLiteral(" AND aSanad.Vaziyat = 4 ");
    W += kBothQuantities;

    QString S = kS107Head + f.fromDate + kS107Mid + status + kS107Tail;
    if (!F.isEmpty())
        S += QStringLiteral(" WHERE ") + F;
    S += kS107GroupBy;
    QString D = kD107 + W;
    if (!F.trimmed().isEmpty())
        D += QStringLiteral(" AND ") + F;
    return kQ107Head + S + kQ107Mid + D + kQ107Tail;
}

// Does not read finalOnly: status 4 is fixed both in the row condition and in the arguments of the
// opening functions. WHERE is added without a test because filterText always returns a condition.
QString KardexRialiSql(const KardexFilter& f)
{
    const QString F = filterText(f);
    if (f.fromDate.trimmed().isEmpty() || f.toDate.trimmed().isEmpty())
        return {};
    const QString W = periodClause(f) + QStringLiteral(" AND aSanad.Vaziyat = 4 ") + kBothQuantities;
    const QString S = kS110Head + f.fromDate + kS110Mid + f.fromDate + kS110Tail + QStringLiteral(" WHERE ") + F + kS110GroupBy;
    QString D = kD110 + W;
    if (!F.trimmed().isEmpty())
        D += QStringLiteral(" AND ") + F;
    D += kD110GroupBy;
    return kQ110Head + S + kQ110Mid + D + kQ110Tail;
}

QString ItemComboSql(const QString& fromGroup, const QString& toGroup, bool rial)
{
    const double from = com::Val(fromGroup), to = com::Val(toGroup);
    // Sorting the converted code puts 9 before 10.
    const QString order = rial ? QStringLiteral(" ORDER BY Convert(bigint,  aKala.KalaCode)")
                               : QStringLiteral(" ORDER BY Convert(decimal,KalaCode)");
    const QString head = rial ? QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, Convert(varchar, akala.KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ")
                              : QStringLiteral(" SELECT akala.KalaSN, akala.KalaCode, Convert(varchar,KalaCode) + ' - ' + akala.Dsc AS Dsc From aKala ");
    // "05" and "5" both read as 5, so they select that one group. Two empty bounds are equal as
    // well, but as 0, and give the whole list, as does a true range such as 5 to 7.
    if (from == to && to != 0)
        return head + QStringLiteral("  inner join agoroohekala on akala.goroohekalaid =  agoroohekala.goroohekalasn ") +
               QStringLiteral(" where GorooheKalacode =  ") + NumberText(toGroup) + order;
    return head + order;
}

} // namespace zt::ledger

/*
 * Turns the choices of the rial stock summary dialog into what the database is given: a procedure
 * name with positional values, or two insert texts for the line report. An absent choice becomes
 * Null among the values and leaves its condition out of the texts. Both texts end in the same tail
 * of period, filters and grouping, so a filter changed there applies to quantity and value alike.
 */
#include "summary/riali_query.h"

#include "platform/com/variant.h"
#include "platform/runtime/vb_runtime.h"
#include "summary/sarjam_query.h"

namespace zt::summary {

namespace {

bool blank(const QString& t) { return t.trimmed().isEmpty(); }

QString transactionList(const RialChoice& c)
{
    // Each id goes in front, so the list comes out reversed: 5 then 7 gives "7 , 5 , ", and
    // cutting the last three characters leaves "7 , 5". Callers check for an empty selection
    // first.
    QString ids;
    for (qint32 id : c.transactionIds)
        ids = QString::number(id) + QStringLiteral(" , ") + ids;
    ids.chop(3);
    return ids;
}

QVariant textOrNull(const QString& t) { return blank(t) ? com::null() : QVariant(t.trimmed()); }
// A blank text becomes Null before Val is applied, so an absent bound is not passed on as a
// number.
QVariant numberOrNull(const QString& t) { return blank(t) ? com::null() : QVariant(com::Val(t)); }

// Filter, period and the tail of both line texts.
QString lineTail(const RialChoice& c)
{
    QString filter = QStringLiteral(" AND (") + QStringLiteral(" AnbarID IN ( ") + c.warehouseKeys + QStringLiteral(")) ");
    filter += QStringLiteral(" AND (") + QStringLiteral(" NoeAnbarID IN (") + c.warehouseTypeKeys + QStringLiteral(")) ");
    QString period = QStringLiteral(" WHERE ( (dbo.aSanad.moaserDate >=") + c.fromDate + QStringLiteral(" AND aSanad.moaserDate <=") + c.toDate
                     + QStringLiteral(") AND asanad.tarakoneshID <> 255) ") + QStringLiteral(" AND aSanad.Vaziyat = 4 ");
    // An empty result drops the bound. Group codes are compared as integers, so 9 comes before 10,
    // which a text comparison would reverse.
    const QString fromGroup = decimalKey(c.fromGroup), toGroup = decimalKey(c.toGroup);
    if (!fromGroup.isEmpty())
        filter += QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) >= ") + fromGroup + QStringLiteral(")");
    if (!toGroup.isEmpty())
        filter += QStringLiteral(" AND (CONVERT(INT,GorooheKalaCode) <= ") + toGroup + QStringLiteral(")");
    // Zeros pad the code to 16 characters so that a text comparison follows the number: "9" sorts
    // after "10", but not with 15 and 14 zeros in front. The bounds must come padded the same way.
    const QString code = QStringLiteral("replicate('0',16-len(ltrim(rtrim(KalaCode)))) + ltrim(rtrim(KalaCode))");
    if (!blank(c.fromItem))
        filter += QStringLiteral(" AND (") + code + QStringLiteral(" >= '") + doubleQuotes(c.fromItem.trimmed()) + QStringLiteral("')");
    if (!blank(c.toItem))
        filter += QStringLiteral(" AND (") + code + QStringLiteral(" <= '") + doubleQuotes(c.toItem.trimmed()) + QStringLiteral("')");
    if (c.withoutCorrections)
        period += QStringLiteral(" AND aRadifesanad.ESVaziyat Is  Null  AND aSanad.TarakoneshID Not In (81,181)   ");
    // The filter starts with the " AND" of the warehouse condition; these four characters go
    // because the joiner below supplies its own.
    filter = filter.mid(4);
    QString tail = period;
    if (!blank(filter))
        tail += QStringLiteral(" AND ") + filter;
    if (!c.transactionIds.isEmpty())
        tail += QStringLiteral(" AND ") + QStringLiteral(" aSanad.TarakoneshID in ( ") + transactionList(c) + QStringLiteral(")");
    // The party takes no part: the line report disables it, and its texts join no party table.
    tail += QStringLiteral(" group by  aTarakonesh.Dsc ,replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) , aKala.Dsc,aTarakonesh.Tartib ");
    return tail;
}

} // namespace

QString doubleQuotes(QString text) { return text.replace(QLatin1Char('\''), QStringLiteral("''")); }

QString rialProcedure(int reportType)
{
    switch (reportType) {
    case 0: return QStringLiteral("spr_SarJamRiali_1");
    case 2: return QStringLiteral("spr_SarjamMojodiTaraRiali");
    case 3: return QStringLiteral("spr_SarjamMojodiRialiHes");
    case 4: return QStringLiteral("spr_SarjamRialiAnbars");
    default: return {};
    }
}

QVariantList rialProcedureValues(const RialChoice& c)
{
    const QVariant trans = c.transactionIds.isEmpty() ? com::null() : QVariant(transactionList(c));
    const QString partyKey = decimalKey(c.party);
    const QVariant party = partyKey.isEmpty() ? com::null() : QVariant(partyKey);
    // Type 0 has its own order: corrections flag, groups, then items, where the other procedures
    // take items before groups. The flag is turned round: withoutCorrections true sends 0.
    if (c.reportType == 0) {
        // Transaction types and the party are disabled for the stock total: Null.
        return {c.fromDate, c.toDate, c.warehouseKeys, c.warehouseTypeKeys, com::null(), com::null(),
                com::int16(c.withoutCorrections ? 0 : 1), numberOrNull(c.fromGroup), numberOrNull(c.toGroup),
                textOrNull(c.fromItem), textOrNull(c.toItem), com::missing()};
    }
    return {c.fromDate, c.toDate, c.warehouseKeys, c.warehouseTypeKeys, textOrNull(c.fromItem), textOrNull(c.toItem),
            numberOrNull(c.fromGroup), numberOrNull(c.toGroup), party, trans, com::int16(4)};
}

QString rialQuantityText(const RialChoice& c)
{
    // The insert names no columns, so the select order must match that of #SarjamMeghdar. Columns
    // outside SUM must also stand in the group by of lineTail.
    return QStringLiteral("insert into #SarjamMeghdar select replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) as KalaCode, aKala.Dsc as KalaDesc,aTarakonesh.Dsc as TarakoneshDsc ,")
           + QStringLiteral(" aTarakonesh.Tartib,SUM(ISNULL(dbo.aRadifeSanad.MeghdareVaredeh, 0))-SUM(ISNULL(dbo.aRadifeSanad.MeghdareSadereh, 0))as Mojodi ")
           + QStringLiteral("  from dbo.aKala  with (nolock) INNER JOIN dbo.aRadifeSanad with (nolock)")
           + QStringLiteral(" ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN ")
           + QStringLiteral(" dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN ")
           + QStringLiteral(" INNER JOIN          dbo.aTarakonesh  with (nolock) ON dbo.aSanad.TarakoneshID = dbo.aTarakonesh.TarakoneshID ")
           + QStringLiteral("INNER JOIN aGorooheKala ON aKala.GorooheKalaID = aGorooheKala.GorooheKalaSN ") + lineTail(c);
}

QString rialValueText(const RialChoice& c)
{
    // The inner join on aRialeSanad drops lines with no rial record, although they still count in
    // the quantity text.
    return QStringLiteral("insert into #SarjamReial select replicate('0',16-len(ltrim(rtrim(akala.KalaCode)))) + ltrim(rtrim(akala.KalaCode)) as KalaCode, aKala.Dsc as KalaDesc,aTarakonesh.Dsc as TarakoneshDsc ,")
           + QStringLiteral("aTarakonesh.Tartib,SUM(ISNULL(dbo.aRialeSanad.GheymateVaredeh, 0))-SUM(ISNULL(dbo.aRialeSanad.GheymateSadereh, 0))as RialeMojodi ")
           + QStringLiteral(" from dbo.aKala  with (nolock) INNER JOIN dbo.aRadifeSanad with (nolock)")
           + QStringLiteral(" ON dbo.aKala.KalaSN = dbo.aRadifeSanad.KalaID INNER JOIN ")
           + QStringLiteral(" dbo.aSanad  with (nolock) ON dbo.aRadifeSanad.SanadID = dbo.aSanad.SanadSN INNER JOIN")
           + QStringLiteral(" aRialeSanad ON aRadifeSanad.RadifeSanadSN = aRialeSanad.RadifeSanadID ")
           + QStringLiteral(" INNER JOIN dbo.aTarakonesh  with (nolock) ON dbo.aSanad.TarakoneshID = dbo.aTarakonesh.TarakoneshID ")
           + QStringLiteral("INNER JOIN aGorooheKala ON aKala.GorooheKalaID = aGorooheKala.GorooheKalaSN ") + lineTail(c);
}

QString rialLineExcelStatement(const RialChoice& c)
{
    // Both texts travel inside quoted literals, so their quotes are doubled once more: an item
    // code 12'A is 12''A after lineTail and 12''''A here.
    return QStringLiteral("exec sp_RptSarjamMojodiReialMeghdar '") + doubleQuotes(rialQuantityText(c)) + QStringLiteral("','")
           + doubleQuotes(rialValueText(c)) + QStringLiteral("','ريالي'");
}

} // namespace zt::summary

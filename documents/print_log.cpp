#include "documents/print_log.h"

#include "platform/com/error.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/engine/value_text.h"

namespace zt::documents {

namespace {

const QString kSwitchQuery = QStringLiteral("select PrefInt1Value from preferences where PreferenceKey='PrintNUm'");
// The workstation, the host process and the server's number for this connection's session:
// two connections of one process (two report managers) are two stations.
const QString kStationQuery = QStringLiteral("select host_Name(), host_id(), @@SPID");
const QString kDeleteRows = QStringLiteral(
    "delete from aPrint_Asnad_Temp where userid = ? and stationid = ? and hostid = ?");
const QString kInsertRow = QStringLiteral(
    "insert into aPrint_Asnad_Temp (sanadid, pageno, userid, StationID, hostid) values (?, ?, ?, ?, ?)");
const QString kInsertHistory = QStringLiteral(
    "insert into aprint_asnad (sanadid, printdate) select sanadid, ? from aPrint_Asnad_Temp "
    "where pageno = ? and stationid = ? and userid = ? and hostid = ?");

db::Param integer(int v) { return {db::FieldType::Integer, QVariant(v)}; }
db::Param text(const QString& v) { return {db::FieldType::Text, QVariant(v)}; }
db::Param key(const QVariant& v) { return {db::FieldType::Decimal, v}; }

// The text of a value as the server gave it; Null and Empty as an empty text.
QString valueText(const QVariant& v) { return engine::plainText(v); }

// Two values of the key column are the same document when their exact texts agree (keys are
// exact decimals: never compared through a shown text or a double).
bool sameKey(const QVariant& a, const QVariant& b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    if (com::isNull(a) || com::isNull(b))
        return com::isNull(a) && com::isNull(b);
    return valueText(a) == valueText(b);
}

} // namespace

void PrintLog::start(int userId)
{
    blnPrintNum_ = false;
    strStationID_.clear();
    strHostID_.clear();
    lastSanadSN_ = QVariant();
    try {
        db::Recordset rs = connection_().execute(kSwitchQuery);
        if (rs.isOpen() && !rs.isEOF()) {
            const QVariant v = rs.value(0);
            blnPrintNum_ = !com::isNull(v) && v.isValid() && com::toBoolean(v);
        }
    } catch (const com::Error&) {
        blnPrintNum_ = false; // no readable preference: the log stays off
    }
    if (!blnPrintNum_)
        return;
    try {
        db::Recordset rs = connection_().execute(kStationQuery);
        if (rs.isOpen() && !rs.isEOF()) {
            strStationID_ = valueText(rs.value(0));
            strHostID_ = valueText(rs.value(1)).trimmed() + QLatin1Char('/') + valueText(rs.value(2)).trimmed();
        }
    } catch (const com::Error&) {
        // The station stays empty: the log goes on under an empty identity.
    }
    try {
        deleteStationRows(userId);
    } catch (const com::Error&) {
        // Old rows stay in place; the next start or end removes them.
    }
}

void PrintLog::beginRun(int userId)
{
    lastSanadSN_ = QVariant();
    if (!blnPrintNum_)
        return;
    deleteStationRows(userId);
}

void PrintLog::documentRow(const QVariant& sanadsn, int page, int userId)
{
    if (!blnPrintNum_)
        return;
    if (!sameKey(sanadsn, lastSanadSN_)) {
        connection_().executeParams(kInsertRow,
                                    {key(sanadsn), integer(page), integer(userId), text(strStationID_), text(strHostID_)});
    }
    lastSanadSN_ = sanadsn;
}

void PrintLog::pagePrinted(int page, const QString& printDate, int userId)
{
    if (!blnPrintNum_)
        return;
    connection_().executeParams(kInsertHistory,
                                {text(printDate), integer(page), text(strStationID_), integer(userId), text(strHostID_)});
}

void PrintLog::end(int userId)
{
    if (!blnPrintNum_)
        return;
    deleteStationRows(userId);
}

void PrintLog::deleteStationRows(int userId)
{
    connection_().executeParams(kDeleteRows, {integer(userId), text(strStationID_), text(strHostID_)});
}

} // namespace zt::documents

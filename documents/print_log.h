#pragma once
// The document print log of arResid. When the preference 'PrintNUm' is on, every page that is
// actually sent to a printer records the documents that begin on it: aPrint_Asnad_Temp holds,
// per user and station, the page of the run on which each document's first row falls;
// aprint_asnad receives (sanadid, printdate) for every printing of that page.
//
// The station is the report connection's own: StationID the server's host_Name() (the
// workstation, at most 128 characters: the engines cut a longer name at connect), hostid the
// server's host_id() (the host process) and the connection's session number (@@SPID) as
// "host_id/spid", so that two connections of one host process — two report managers — never
// share working rows. Every value goes into its statement as a parameter of its own; no
// statement opens a transaction.
//
// A run of the layout starts its working rows afresh: a second run of the same instance (the
// preview still open, new data given) first removes this station's rows of the run before,
// so that printing a page of the new run never records the documents of the old one, and the
// document key seen last starts empty again.

#include <QString>
#include <QVariant>

#include <functional>

namespace zt::db {
class Connection;
}

namespace zt::documents {

class PrintLog {
public:
    // The connection its statements run on (the report connection), asked for when needed.
    using ConnectionSource = std::function<db::Connection&()>;

    explicit PrintLog(ConnectionSource connection) : connection_(std::move(connection)) {}

    // When the layout is loaded: reads the switch; when it is on, reads the station and
    // deletes this user's and station's leftover rows. Every failure is skipped: without a
    // readable preference the log stays off; without the station query the station is empty.
    void start(int userId);
    // When a run starts (the decision above).
    void beginRun(int userId);
    // A document row formatted on `page`: a new document key gets its working row.
    void documentRow(const QVariant& sanadsn, int page, int userId);
    // A page sent to the printer: its documents go into the history with `printDate`.
    void pagePrinted(int page, const QString& printDate, int userId);
    // When the layout is discarded: this station's working rows go.
    void end(int userId);

    bool blnPrintNum() const { return blnPrintNum_; }
    const QString& strStationID() const { return strStationID_; }
    const QString& strHostID() const { return strHostID_; }
    const QVariant& lastSanadSN() const { return lastSanadSN_; }

private:
    void deleteStationRows(int userId);

    ConnectionSource connection_;
    bool blnPrintNum_ = false;
    QString strStationID_;
    QString strHostID_;
    QVariant lastSanadSN_; // the document key of the working row written last (exact value)
};

} // namespace zt::documents

#pragma once
// A warehouse host on the sample database, as the host application starts one: its own
// in-house system and connection objects, a CReportMan bound late, the user, the company and
// the warehouse. The connections the library opens are recorded (procedure calls) and reach
// the real PostgreSQL sessions underneath. With it, the texts of rendered pages in reading
// order and screenshots of pages and widgets.

#include "core/shared_state.h"
#include "platform/com/currency.h"
#include "platform/com/object.h"
#include "platform/db/connection.h"
#include "platform/db/pg/pg_connection.h"
#include "platform/engine/document.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace zt::test {

struct ProcedureCall {
    QString name;
    QVariantList args;
};

// A database connection that records its procedure calls and passes everything on.
class RecordingConnection final : public db::Connection {
public:
    RecordingConnection(std::unique_ptr<db::Connection> inner, std::shared_ptr<std::vector<ProcedureCall>> calls)
        : inner_(std::move(inner)), calls_(std::move(calls)) {}

    db::Engine engine() const override { return inner_->engine(); }
    void open(const db::ConnectionParams& p) override { inner_->open(p); }
    void close() override { inner_->close(); }
    bool isOpen() const override { return inner_->isOpen(); }
    db::Recordset execute(const QString& sql, long* n = nullptr) override
    {
        executed.append(sql);
        return inner_->execute(sql, n);
    }
    db::Recordset executeParams(const QString& sql, const QList<db::Param>& p, long* n = nullptr) override
    {
        return inner_->executeParams(sql, p, n);
    }
    db::Recordset callProcedure(const QString& name, const QVariantList& args) override
    {
        calls_->push_back({name, args});
        if (beforeCall)
            beforeCall(calls_->back()); // may throw, as a failing server would
        return inner_->callProcedure(name, args);
    }
    QList<db::ProcParam> procedureParameters(const QString& name) override { return inner_->procedureParameters(name); }
    void setConnectionTimeout(int s) override { inner_->setConnectionTimeout(s); Connection::setConnectionTimeout(s); }
    void setCommandTimeout(int s) override { inner_->setCommandTimeout(s); Connection::setCommandTimeout(s); }

    db::pg::PgConnection& pg() { return dynamic_cast<db::pg::PgConnection&>(*inner_); }

    QStringList executed; // texts run with execute
    // Runs before every procedure call reaches the server (after it is recorded).
    std::function<void(const ProcedureCall&)> beforeCall;

private:
    std::unique_ptr<db::Connection> inner_;
    std::shared_ptr<std::vector<ProcedureCall>> calls_;
};

// The host's own in-house objects on the test database, as the host application starts them: a
// settings file in `dir` that names the PostgreSQL engine and the cluster's port, the system
// object ("Kestrum.CSystem", its log and settings files in `dir`) and its connection, open.
struct HostObjects {
    com::ObjectPtr system, connection;
};
HostObjects startHostObjects(const QTemporaryDir& dir);

// A CReportMan created by ProgID and started by the host: Template, DefineConnection, SetUserID
// (user 1, "شركت نمونه"), InitBaseData (1403 and the warehouse `anbarSN`), rpUserName.
com::ObjectPtr startReportManager(const HostObjects& host, com::Currency anbarSN);

class Host {
public:
    static Host& instance(); // started on first use, kept for the test program's life

    com::ObjectPtr reportManager;
    std::shared_ptr<std::vector<ProcedureCall>> calls = std::make_shared<std::vector<ProcedureCall>>();

    // The report connection's session (temporary tables made here hide the shared ones for
    // the library's statements).
    db::pg::PgConnection& reportSession();
    RecordingConnection& reportConnection();
    // The current warehouse (InitBaseData).
    void setWarehouse(const QString& anbarSN);

private:
    Host();
    QTemporaryDir dir_;
    HostObjects host_;
};

// One text or picture of a rendered page, in twips from the page's left and top edges.
struct PlacedItem {
    int page;
    double top;
    double right;
    double left;
    QString text;
    bool image;
};
// Every text and picture of the document in page order, top to bottom, right to left (a
// picture first on its line).
std::vector<PlacedItem> placedItems(const engine::Document& doc);

// Every text of the document.
QStringList allTexts(const engine::Document& doc);
// The texts whose box starts at `left` twips from the page's left edge, in page order.
QStringList columnTexts(const engine::Document& doc, double left);

// Saves page `index` of the document as a PNG under $ZT_BINARY_DIR/screenshots (when the
// build folder is known), for a person to look at.
void saveScreenshot(const engine::Document& doc, int index, const QString& name);
// The same for a widget as it is drawn now.
void saveWidgetScreenshot(QWidget* widget, const QString& name);

// A session temporary table "preferences" in front of the shared one, with these rows
// (each "(id, 'key', int1, int2, 'text')"); dropPreferences removes it.
void hidePreferences(db::pg::PgConnection& session, const QStringList& rows);
void dropPreferences(db::pg::PgConnection& session);

} // namespace zt::test

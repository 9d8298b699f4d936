#pragma once
// The demo host: the part of the warehouse application that talks to the report library.
//
// It does what the warehouse application does at sign-in: creates its own in-house system
// object ("Kestrum.CSystem") and a connection object to the warehouse database (through the
// system object's NewConnection, with a settings file that names the engine), opens it, then
// creates the report manager by its ProgID ("Zentrove.CReportMan") and hands it the system
// object (Template), the connection object (DefineConnection), the user and company
// (SetUserID), the fiscal year and current warehouse (InitBaseData) and the reporter name
// (rpUserName). Every call to the report manager is late-bound, by member name.
//
// The host reads its own lists (warehouses the user may use, documents, stock-taking
// periods) on its own connection.

#include "platform/com/currency.h"
#include "platform/com/object.h"
#include "platform/com/safearray.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

class QWidget;

namespace zt::db { class Connection; }

namespace zt::demo {

// The login and the user who signs in. The password, where the server wants one, comes from
// the environment only (ZT_DB_PASSWORD); the sample cluster trusts local users and needs none.
struct HostSettings {
    QString server = QStringLiteral("/tmp/zentrove-demo-pg/socket"); // host name or socket folder
    int port = 54330;
    QString database = QStringLiteral("zentrove_demo");
    QString user = QStringLiteral("zentrove");
    QString password;
    std::int32_t userId = 1; // the warehouse application's user (aUserAnbar.UserID)
};

// The settings from the environment (ZT_PGHOST, ZT_PGPORT, ZT_PGDATABASE, ZT_PGUSER,
// ZT_DB_PASSWORD), with the demo cluster's values where a variable is not set.
HostSettings settingsFromEnvironment();

struct Warehouse {
    com::Currency key; // AnbarSN
    QString code, name;
};

struct Document {
    com::Currency key; // SanadSN
    QString number, date, typeName, warehouseName;
    std::int32_t type = 0; // TarakoneshID
};

struct Period { // a stock-taking period (aAnbarGardani)
    com::Currency key;       // AnbarGardaniSN
    com::Currency warehouse; // AnbarID
    QString code, name, warehouseName, warehouseTypeName, date, status;
    std::int32_t firstTag = 0; // the first count tag number of the period (0: none)
};

class DemoHost {
public:
    static constexpr const char* kCompanyId = "1";
    // "The sample company", the company the sample database belongs to.
    static QString companyName();

    // Signs in: every step up to rpUserName. Failures are com::Error (db::DbError for the
    // database), in Persian where the host words them.
    explicit DemoHost(const HostSettings& settings);
    ~DemoHost();
    DemoHost(const DemoHost&) = delete;
    DemoHost& operator=(const DemoHost&) = delete;

    const HostSettings& settings() const { return settings_; }
    const com::ObjectPtr& reportManager() const { return reportMan_; }
    QString reporterName() const { return reporterName_; }
    std::int16_t fiscalYear() const { return fiscalYear_; }

    // The warehouses the user has an enabled right on, in code order, and the current one.
    const QList<Warehouse>& warehouses() const { return warehouses_; }
    com::Currency currentWarehouse() const { return currentWarehouse_; }
    // InitBaseData again with another current warehouse.
    void setCurrentWarehouse(com::Currency warehouse);

    // The newest documents of the current warehouse, newest first.
    QList<Document> documents(int limit = 300) const;
    // Every stock-taking period, by warehouse and date.
    QList<Period> periods() const;
    // The keys the host puts into the query text of a host-query name: the three newest exit
    // permits of warehouse goods (MojavezKoroojAsAnbar) or of other goods
    // (MojavezKoroojAnbar), the two newest purchase receipts (Barnameh); empty for any other
    // name.
    QList<com::Currency> sampleKeys(const QString& name) const;
    // The oldest dispatch of the sample data (aErsal), the key "Ersal" prints; empty when
    // there is none.
    QString sampleDispatch() const;

    // Late-bound calls on the report manager.
    void showReport(const QString& name, const QString& commandText, const com::SafeArray& params);
    void getReport(const QString& key);
    void showReportForm(QWidget* owner);
    // Done on the report manager, once.
    void done();
    bool isDone() const { return done_; }

private:
    std::shared_ptr<db::Connection> database() const;

    HostSettings settings_;
    QTemporaryDir configDir_;
    com::ObjectPtr hostSystem_;
    com::ObjectPtr hostConn_;
    com::ObjectPtr reportMan_;
    QList<Warehouse> warehouses_;
    com::Currency currentWarehouse_;
    std::int16_t fiscalYear_ = 0;
    QString reporterName_;
    bool done_ = false;
};


} // namespace zt::demo

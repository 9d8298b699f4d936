#pragma once
// CConnection: a connection object of the in-house library — the login (server, database,
// user, password), the settings file that names the engine, the database connection
// itself, stored-procedure recordsets and the binding of data combos.
//
// Engine choice. OpenConnection reads the settings file named by IniFileName (INI format):
//
//   [Database]          ; with IniFileSectionHasDBName True: the section named as the database
//   Engine=PostgreSQL   ; SQLServer (the default, also when the file or the key is missing)
//   Port=5432           ; optional; 0 or missing: the engine's default
//   Driver=FreeTDS      ; optional, SQL Server only: the ODBC driver
//
// For PostgreSQL the server may be a host name or, starting with "/", the directory of the
// server's Unix socket. Keys and section names are compared without regard to case.
//
// A connection opened by OpenConnection comes back after it was lost
// (db::Connection::setReopenAfterLoss): found lost while idle, it reopens before the command
// is sent; a command that met the loss itself is not sent again, and the next one reopens.
//
// Stored procedures. SPRecordset(name, v1 ... v17) hands the values to the procedure's
// parameters 1 to n in order: a value as it is, Null as NULL, and a value left out (Missing)
// or never assigned (Empty) without a value, so that the parameter's own default applies.
//
// Data combos. BindComponent(combo, row source, bound column, list column [, code column
// [, search characters, search mode]]):
//   - the row source is SQL text, or a table name alone ("aNoeAnbar"), which lists the table;
//   - every row becomes one entry, in the order returned, showing the list column; the bound
//     column gives the combo's bound value;
//   - the code column (optional, may be left out, may be absent from the result) names a
//     column the user may type instead of picking: a typed text that matches no entry but
//     equals a row's code chooses that row when the combo is left;
//   - the two trailing numbers ("3, 3" in the item combos) set the typed-text search of long
//     lists: once as many characters as the first number are typed, the entries containing
//     them (second number 3) or starting with them (any other value) drop down.
// The binding lives in the combo itself, so UnboundComponent on any connection object
// releases it, whichever one bound it. ComponentCurrentRecord gives the row of the entry the
// combo shows, as a Recordset positioned on it, or nothing (an empty QVariant) when the text
// matches no entry.
//
// The password is handed to the database layer only: it is never logged, never part of an
// error text, and never shown.

#include "platform/com/object.h"
#include "platform/db/connection.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zt::controls { class DataCombo; }

namespace zt::inhouse {

class CConnection : public com::Object {
public:
    // Makes the engine's connection; tests install one that records the calls.
    using Factory = std::function<std::unique_ptr<db::Connection>(db::Engine)>;
    static Factory setFactory(Factory factory); // an empty factory restores the real one

    static constexpr int MaxProcedureValues = 17;

    CConnection() = default;
    CConnection(const CConnection&) = delete; // the member table refers to this object
    CConnection& operator=(const CConnection&) = delete;
    CConnection(QString server, QString database, QString user, QString password);
    QString className() const override { return QStringLiteral("CConnection"); }

    QString serverName() const { return server_; }
    void setServerName(const QString& v) { server_ = v; }
    QString databaseName() const { return database_; }
    void setDatabaseName(const QString& v) { database_ = v; }
    QString userId() const { return user_; }
    void setUserId(const QString& v) { user_ = v; }
    QString password() const { return password_; }
    void setPassword(const QString& v) { password_ = v; }
    QString iniFileName() const { return iniFile_; }
    void setIniFileName(const QString& v) { iniFile_ = v; }
    bool iniFileSectionHasDBName() const { return sectionHasDbName_; }
    void setIniFileSectionHasDBName(bool v) { sectionHasDbName_ = v; }

    struct EngineSettings {
        db::Engine engine = db::Engine::SqlServer;
        int port = 0;
        QString driver;
    };
    // What the settings file says (com::Error InvalidArgument for an unknown engine or a bad
    // port).
    EngineSettings engineSettings() const;

    // The database connection, made on first use for the engine the settings name; it keeps
    // the time-outs set on it before OpenConnection.
    std::shared_ptr<db::Connection> connection();
    void openConnection();

    db::Recordset spRecordset(const QString& procedure, const QVariantList& values);

    void bindComponent(controls::DataCombo* combo, const QString& rowSource, const QString& boundColumn,
                       const QString& listColumn, const QString& codeColumn = {}, int searchChars = 0,
                       int searchMode = 0);
    void unboundComponent(controls::DataCombo* combo);
    std::optional<db::Recordset> componentCurrentRecord(controls::DataCombo* combo);

    void done();

protected:
    const QList<com::Member>& members() const override;

private:
    QString server_, database_, user_, password_, iniFile_;
    bool sectionHasDbName_ = false;
    std::shared_ptr<db::Connection> connection_;
    mutable QList<com::Member> members_;
};

// A Recordset inside a QVariant (the result of SPRecordset and ComponentCurrentRecord).
QVariant recordsetVariant(const db::Recordset& rs);

} // namespace zt::inhouse

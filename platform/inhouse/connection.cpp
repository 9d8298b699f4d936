/*
 * Holds connection settings and one database connection, and offers them both as C++ methods and
 * as a table of named members for late-bound calls. The connection object is created on first need
 * by the installed factory or the default one, for the engine named in the settings file, and is
 * opened separately by openConnection, which reads that file again. Query results can fill a data
 * combo, which is handed the recordset as its source so that the record behind the user's choice
 * can be found later. Argument and settings errors are raised through args::fail under one source
 * name.
 */
#include "platform/inhouse/connection.h"

#include "platform/controls/data_combo.h"
#include "platform/inhouse/args.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace zt::inhouse {

namespace {

const QString Source = QStringLiteral("CConnection");

// One factory for the whole program, held in a function so that it exists before its first use
// whatever the order of static initialisation.
CConnection::Factory& factorySlot()
{
    static CConnection::Factory f;
    return f;
}

std::unique_ptr<db::Connection> makeConnection(db::Engine engine)
{
    const CConnection::Factory& f = factorySlot();
    return f ? f(engine) : db::createConnection(engine);
}

// Case-insensitive lookup of a group and a key in an INI file.
QString iniValue(QSettings& s, const QString& section, const QString& key)
{
    for (const QString& g : s.childGroups()) {
        if (g.compare(section, Qt::CaseInsensitive) != 0)
            continue;
        s.beginGroup(g);
        QString out;
        // No break, so of keys differing only in case the last one listed wins.
        for (const QString& k : s.childKeys())
            if (k.compare(key, Qt::CaseInsensitive) == 0)
                out = s.value(k).toString().trimmed();
        // The group is closed before returning, since the next lookup on the same QSettings lists
        // its groups from the top level.
        s.endGroup();
        return out;
    }
    return {};
}

controls::DataCombo* comboArg(const QVariant& v)
{
    auto* combo = qobject_cast<controls::DataCombo*>(args::object(v));
    if (!combo)
        args::fail(com::Error::TypeMismatch, Source, QStringLiteral("كنترل داده شده فهرست داده اي نيست"));
    return combo;
}

} // namespace

// Hands back the factory it replaces so the caller can restore it; an empty one brings back
// db::createConnection. Connections already made are not touched.
CConnection::Factory CConnection::setFactory(Factory factory)
{
    Factory previous = std::move(factorySlot());
    factorySlot() = std::move(factory);
    return previous;
}

CConnection::CConnection(QString server, QString database, QString user, QString password)
    : server_(std::move(server)), database_(std::move(database)), user_(std::move(user)),
      password_(std::move(password))
{
}

CConnection::EngineSettings CConnection::engineSettings() const
{
    EngineSettings out;
    // Without a settings file the defaults of EngineSettings apply. The file is looked up anew on
    // each call, so edits take effect at the next openConnection.
    if (iniFile_.trimmed().isEmpty() || !QFileInfo::exists(iniFile_))
        return out;
    QSettings s(iniFile_, QSettings::IniFormat);
    const QString section = sectionHasDbName_ ? database_ : QStringLiteral("Database");
    const QString engine = iniValue(s, section, QStringLiteral("Engine"));
    // A missing engine means SQL Server, but an unknown name is an error, so a misspelling does
    // not connect to the wrong kind of server.
    if (engine.isEmpty() || engine.compare(QLatin1String("SQLServer"), Qt::CaseInsensitive) == 0)
        out.engine = db::Engine::SqlServer;
    else if (engine.compare(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) == 0)
        out.engine = db::Engine::PostgreSQL;
    else
        args::fail(com::Error::InvalidArgument, Source,
                   QStringLiteral("موتور پايگاه داده «%1» در فايل تنظيمات شناخته نيست (SQLServer يا PostgreSQL)").arg(engine));
    const QString port = iniValue(s, section, QStringLiteral("Port"));
    // No entry leaves the default port; text, negative numbers and values above 65535 are refused,
    // while 0 passes.
    if (!port.isEmpty()) {
        bool ok = false;
        out.port = port.toInt(&ok);
        if (!ok || out.port < 0 || out.port > 65535)
            args::fail(com::Error::InvalidArgument, Source,
                       QStringLiteral("شماره درگاه «%1» در فايل تنظيمات نادرست است").arg(port));
    }
    out.driver = iniValue(s, section, QStringLiteral("Driver"));
    return out;
}

std::shared_ptr<db::Connection> CConnection::connection()
{
    // Creates the object without opening it, so time-outs can be set on it before openConnection.
    if (!connection_)
        connection_ = makeConnection(engineSettings().engine);
    return connection_;
}

void CConnection::openConnection()
{
    const EngineSettings settings = engineSettings();
    if (connection_ && connection_->engine() != settings.engine) {
        // The settings file changed after the connection was made: keep its time-outs.
        auto replacement = std::shared_ptr<db::Connection>(makeConnection(settings.engine));
        replacement->setConnectionTimeout(connection_->connectionTimeout());
        replacement->setCommandTimeout(connection_->commandTimeout());
        // Holders of the old shared pointer keep the old object; they must fetch connection()
        // again to get the new one.
        connection_ = std::move(replacement);
    }
    std::shared_ptr<db::Connection> c = connection();
    db::ConnectionParams p;
    p.engine = settings.engine;
    p.server = server_;
    p.database = database_;
    p.user = user_;
    p.password = password_;
    p.port = settings.port;
    p.odbcDriver = settings.driver;
    // Read back from the connection object, so that time-outs a caller set on it beforehand go
    // into the parameters.
    p.connectionTimeout = c->connectionTimeout();
    p.commandTimeout = c->commandTimeout();
    // Opened from the stored settings: after a lost connection the next command reopens it.
    c->setReopenAfterLoss(true);
    c->open(p);
}

db::Recordset CConnection::spRecordset(const QString& procedure, const QVariantList& values)
{
    if (values.size() > MaxProcedureValues)
        args::fail(com::Error::BadParamCount, Source,
                   QStringLiteral("تعداد مقادير روال ذخيره شده بيش از %1 است").arg(MaxProcedureValues));
    if (procedure.trimmed().isEmpty())
        args::fail(com::Error::InvalidArgument, Source, QStringLiteral("نام روال ذخيره شده داده نشده است"));
    QVariantList out;
    out.reserve(values.size());
    // Empty and Missing both become Missing, while Null is passed on as a value: (5, Empty, Null)
    // becomes (5, Missing, Null). Nothing is removed, so later values keep their place.
    for (const QVariant& v : values)
        out.append(args::absent(v) ? com::missing() : v);
    return connection()->callProcedure(procedure.trimmed(), out);
}

void CConnection::bindComponent(controls::DataCombo* combo, const QString& rowSource, const QString& boundColumn,
                                const QString& listColumn, const QString& codeColumn, int searchChars,
                                int searchMode)
{
    if (!combo)
        args::fail(com::Error::ObjectRequired, Source, QStringLiteral("كنترل فهرست داده اي داده نشده است"));
    // Identifiers joined by dots count as a table name: "dbo.City" runs as "SELECT * FROM
    // dbo.City". Text with anything else in it, such as a blank between words, runs as written.
    static const QRegularExpression tableName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*(\\.[A-Za-z_][A-Za-z0-9_]*)*$"));
    const QString source = rowSource.trimmed();
    const QString sql = tableName.match(source).hasMatch() ? QStringLiteral("SELECT * FROM ") + source : rowSource;
    db::Recordset rs = connection()->execute(sql);
    const int bound = rs.fieldIndex(boundColumn);
    const int list = rs.fieldIndex(listColumn);
    if (bound < 0 || list < 0)
        args::fail(com::Error::InvalidArgument, Source,
                   QStringLiteral("ستون «%1» در نتيجه پرس و جوي فهرست نيست").arg(bound < 0 ? boundColumn : listColumn));
    // The code column is optional: an unknown name is treated like none, and the entries get an
    // empty code.
    const int code = codeColumn.isEmpty() ? -1 : rs.fieldIndex(codeColumn);
    QList<controls::DataCombo::Entry> entries;
    const int rows = rs.RecordCount();
    entries.reserve(rows);
    // Entries must stay in recordset order without gaps, because componentCurrentRecord uses the
    // combo's matched row as the record number.
    for (int r = 0; r < rows; ++r) {
        entries.append({args::text(rs.valueAt(r, bound)), args::text(rs.valueAt(r, list)),
                        code >= 0 ? args::text(rs.valueAt(r, code)) : QString()});
    }
    combo->setList(entries, boundColumn, listColumn, code >= 0 ? codeColumn : QString(), recordsetVariant(rs));
    combo->setSearch(searchChars, searchMode);
}

void CConnection::unboundComponent(controls::DataCombo* combo)
{
    if (combo)
        combo->clearList();
}

std::optional<db::Recordset> CConnection::componentCurrentRecord(controls::DataCombo* combo)
{
    if (!combo || !combo->isBound())
        return std::nullopt;
    const int row = combo->matchedRow();
    const QVariant source = combo->source();
    if (row < 0 || !source.canConvert<db::Recordset>())
        return std::nullopt;
    db::Recordset rs = source.value<db::Recordset>();
    if (row >= rs.RecordCount())
        return std::nullopt;
    // The matched row counts from 0 and absolute positions from 1, so row 0 becomes position 1.
    rs.setAbsolutePosition(row + 1);
    return rs;
}

void CConnection::done()
{
    // Closes the connection even when others still hold a pointer to it. The next connection()
    // call makes a new object, without the time-outs set on this one.
    if (connection_ && connection_->isOpen())
        connection_->close();
    connection_.reset();
}

QVariant recordsetVariant(const db::Recordset& rs) { return QVariant::fromValue(rs); }

// Built on the first call and kept. The handlers hold this object's raw address, so the table must
// not outlive it or be handed to another CConnection.
const QList<com::Member>& CConnection::members() const
{
    if (!members_.isEmpty())
        return members_;
    auto* self = const_cast<CConnection*>(this);
    using K = com::InvokeKind;
    const int prop = int(K::PropertyGet) | int(K::PropertyPut);
    auto last = [](QVariantList& a) { return args::at(a, int(a.size()) - 1); };
    auto textProperty = [&](const QString& name, int id, QString CConnection::*field) {
        // Captures by value, since field and the helper lambda are gone by the time the handler
        // runs.
        return com::Member{name, id, prop, [self, field, last](K kind, QVariantList& a) -> QVariant {
                               if (kind == K::PropertyGet)
                                   return self->*field;
                               self->*field = args::text(last(a));
                               return {};
                           }};
    };
    members_ = {
        textProperty(QStringLiteral("SQLServerName"), 1, &CConnection::server_),
        textProperty(QStringLiteral("SQLDatabaseName"), 2, &CConnection::database_),
        textProperty(QStringLiteral("SQLUserId"), 3, &CConnection::user_),
        textProperty(QStringLiteral("SQLPassword"), 4, &CConnection::password_),
        textProperty(QStringLiteral("IniFileName"), 5, &CConnection::iniFile_),
        {QStringLiteral("IniFileSectionHasDBName"), 6, prop,
         [self, last](K kind, QVariantList& a) -> QVariant {
             if (kind == K::PropertyGet)
                 return self->sectionHasDbName_;
             self->sectionHasDbName_ = args::boolean(last(a));
             return {};
         }},
        {QStringLiteral("Connection"), 7, int(K::PropertyGet),
         [self](K, QVariantList&) -> QVariant { return QVariant::fromValue(self->connection()); }},
        {QStringLiteral("OpenConnection"), 8, int(K::Method),
         [self](K, QVariantList&) -> QVariant { self->openConnection(); return {}; }},
        {QStringLiteral("SPRecordset"), 9, int(K::Method),
         [self](K, QVariantList& a) -> QVariant {
             if (a.isEmpty())
                 args::fail(com::Error::BadParamCount, Source, QStringLiteral("نام روال ذخيره شده داده نشده است"));
             return recordsetVariant(self->spRecordset(args::text(a[0]), a.mid(1)));
         }},
        {QStringLiteral("BindComponent"), 10, int(K::Method),
         [self](K, QVariantList& a) -> QVariant {
             if (a.size() < 4 || a.size() > 7)
                 args::fail(com::Error::BadParamCount, Source, QStringLiteral("تعداد مقادير BindComponent نادرست است"));
             // The last three arguments are optional. With four given, args::at supplies Missing,
             // which reads as an empty code column, 0 search characters and search mode 0.
             self->bindComponent(comboArg(a[0]), args::text(a[1]), args::text(a[2]), args::text(a[3]),
                                 args::text(args::at(a, 4)),
                                 int(args::number(args::at(a, 5), Source, QStringLiteral("جستجو"))),
                                 int(args::number(args::at(a, 6), Source, QStringLiteral("جستجو"))));
             return {};
         }},
        {QStringLiteral("UnboundComponent"), 11, int(K::Method),
         [self](K, QVariantList& a) -> QVariant { self->unboundComponent(comboArg(args::at(a, 0))); return {}; }},
        {QStringLiteral("ComponentCurrentRecord"), 12, int(K::Method) | int(K::PropertyGet),
         [self](K, QVariantList& a) -> QVariant {
             auto rs = self->componentCurrentRecord(comboArg(args::at(a, 0)));
             // No match gives an unset value, not an error; an argument that is no combo still
             // raises one in comboArg.
             return rs ? recordsetVariant(*rs) : QVariant();
         }},
        {QStringLiteral("Done"), 13, int(K::Method),
         [self](K, QVariantList&) -> QVariant { self->done(); return {}; }},
    };
    return members_;
}

} // namespace zt::inhouse

/*
 * Lets a host print reports by name: the host sets the user, year and connections first, then asks
 * for a report. Those settings go to the shared state, where the printing helpers read them back,
 * so they are not tied to one CReportMan object. ShowReport maps a name to a layout fed by SQL
 * text or by a stored procedure on the report connection, while GetReport and ShowReportForm open
 * dialogs. setTemplate has to run before DefineConnection, which has to run before a report that
 * uses a procedure. Through members() the host reaches the same methods by name, with argument
 * counts checked and variants converted.
 */
#include "core/report_manager.h"

#include "core/form_services.h"
#include "core/report_dialog.h"
#include "core/report_registry.h"
#include "core/shared_state.h"
#include "platform/com/variant.h"
#include "platform/db/connection.h"
#include "platform/engine/report.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <memory>

namespace zt::core {

namespace {

using com::Error;
using com::InvokeKind;
using com::ObjectPtr;
using com::SafeArray;

const QString kSource = QString::fromLatin1(kReportManClass);

// ---- collaborators reached by member name --------------------------------------------

com::Object& systemObject() { return com::require(shared().gSystem, QStringLiteral("gSystem")); }

// Refuses both a value that is no object and an object variant that holds a null pointer, so a
// caller may dereference the result without a test, as DefineConnection does right after storing
// it. `what` only names the failed call in the message.
ObjectPtr objectResult(const QVariant& v, const QString& what)
{
    if (!com::holdsObject(v) || !com::toObject(v))
        throw Error(Error::ObjectRequired, kSource,
                    QStringLiteral("«%1» شيء برنگرداند (Object required)").arg(what));
    return com::toObject(v);
}

// SPRecordset of the report connection: the procedure's name, then the values in order.
db::Recordset runProcedure(const QString& procedure, const QVariantList& values)
{
    com::Object& conn = com::require(shared().gReportConn, QStringLiteral("gReportConn"));
    // The procedure's name travels as the first argument, ahead of its own parameters: six values
    // make a call with seven arguments.
    QVariantList args;
    args.reserve(values.size() + 1);
    args << procedure << values;
    const QVariant result = conn.call(QStringLiteral("SPRecordset"), args);
    // The exact type is tested because QVariant::value would otherwise hand back a
    // default-constructed recordset on a mismatch, and the failure would surface only later, in
    // the layout.
    if (result.metaType() != QMetaType::fromType<db::Recordset>())
        throw Error(Error::TypeMismatch, QStringLiteral("CConnection"),
                    QStringLiteral("اجراي «%1» مجموعه ركورد برنگرداند").arg(procedure));
    return result.value<db::Recordset>();
}

// `a & b` of the host language: Null and Empty join as nothing.
QString joinText(const QString& head, const QVariant& tail)
{
    if (com::isNull(tail) || com::isEmpty(tail))
        return head;
    return head + com::toText(tail);
}

// Wraps the text form of a value, so controls and layout members receive a string whatever type
// the host put into the array.
QVariant text(const QVariant& v) { return QVariant(com::toText(v)); }

// ---- the names of ShowReport ---------------------------------------------------------

const QString kCaption = QStringLiteral("Caption");
const QString kText = QStringLiteral("Text");
const QString kVisible = QStringLiteral("Visible");
const QString kDataField = QStringLiteral("DataField");

// The condition can match more than one row; showResidOrHavaleh reads only the row the recordset
// stands on after it is opened.
const QString kPreferencesQuery = QStringLiteral(
    "select PrefInt1Value from preferences where PrefrenceId=10 or PreferenceKey='ForooshCode' ");

// Uses two elements of the array: element 0 is sent twice, as the first two procedure parameters,
// and element 1 goes to the layout and decides on the column change below. The third parameter is
// gAnbarSN as text, so InitBaseData has to have run before.
void showResidOrHavaleh(const QString& name, const SafeArray& p)
{
    const QString layoutClass = QStringLiteral("arResid");
    // Tested before any database work, so an unregistered layout costs no procedure call.
    if (!isLayoutRegistered(layoutClass))
        throw notAvailable(name, layoutClass);
    SharedState& s = shared();
    const db::Recordset rows = runProcedure(QStringLiteral("spr_ResidOrHavaleh_3"),
        {p.at(0), p.at(0), QVariant(s.gAnbarSN.toString()), com::int16(0), com::int16(0), com::int16(0)});
    NamedLayout& layout = loadLayout(layoutClass, name);

    auto database = databaseOf(s.gReportConn, QStringLiteral("gReportConn"));
    db::Recordset preferences = database->execute(kPreferencesQuery);
    // Closes the preferences recordset on every way out, including an exception from the layout.
    // It holds a reference, so it must be declared after the recordset: locals are destroyed in
    // reverse order, and the recordset is then still alive when the destructor runs.
    struct Closer {
        db::Recordset& rs;
        ~Closer() { if (rs.isOpen()) rs.Close(); }
    } closer{preferences};

    layout.setMember(QStringLiteral("lngTarakoneshID"), com::int32(com::toInt32(p.at(1))));
    layout.setRecordset(rows);
    const bool hasPreference = preferences.isOpen() && !preferences.isEOF();
    // Both conditions are needed for a change. With element 1 equal to 105 and a preference value
    // of 1 the column shows fcode under a new caption; with 105 and another value the column is
    // unbound and the caption stays. Without a preference row, or with a number other than 105,
    // both controls stay as loadLayout delivered them.
    const bool transfer = com::equalsNumber(p.at(1), 105); // an issue to another warehouse
    if (hasPreference && transfer) {
        if (com::equalsNumber(preferences.value(QStringLiteral("PrefInt1Value")), 1)) {
            // The sales code replaces the weight column.
            layout.setControl(QStringLiteral("fld_VazneTaghribi"), kDataField, QStringLiteral("fcode"));
            layout.setControl(QStringLiteral("LblVazn"), kCaption, QStringLiteral("كد فروش"));
        } else {
            // Bound to no column: the row formatting fills it with the weight or grade.
            layout.setControl(QStringLiteral("fld_VazneTaghribi"), kDataField, QString());
        }
    }
    layout.runAndShow();
}

// Prints a layout that gets its rows from SQL text. The optional callback runs after loading and
// before the source is set, so its captions and bindings are in place when the report runs; an
// empty std::function means there is nothing to adjust.
void showFromText(const QString& name, const QString& layoutClass, const QString& sql,
                  const std::function<void(NamedLayout&)>& configure = {})
{
    NamedLayout& layout = loadLayout(layoutClass, name);
    if (configure)
        configure(layout);
    layout.setSource(sql);
    layout.runAndShow();
}

// Counterpart of showFromText for rows that come from a stored procedure. The order matters: the
// registration test comes first, then the query, and the layout is loaded only once the rows
// exist, so a failing procedure leaves no layout loaded by this call.
void showFromProcedure(const QString& name, const QString& layoutClass, const QString& procedure,
                       const QVariantList& values, const std::function<void(NamedLayout&)>& configure = {})
{
    if (!isLayoutRegistered(layoutClass))
        throw notAvailable(name, layoutClass);
    const db::Recordset rows = runProcedure(procedure, values);
    NamedLayout& layout = loadLayout(layoutClass, name);
    if (configure)
        configure(layout);
    layout.setRecordset(rows);
    layout.runAndShow();
}

// Element 9 picks between two layout classes: true gives arShomareshHa, a value not equal to true
// gives arShomareshHa_A4. The callback captures locals by reference, which works because
// showFromText calls it before returning and does not keep it.
void showShomareshHa(const QString& name, const QString& sql, const SafeArray& p)
{
    const QString layoutClass =
        com::equalsBoolean(p.at(9), true) ? QStringLiteral("arShomareshHa") : QStringLiteral("arShomareshHa_A4");
    showFromText(name, layoutClass, sql, [&](NamedLayout& layout) {
        const QVariant& count = p.at(0);
        // Only 0, 1 and 2 have a caption of their own; with another number, such as 3, lblNomber
        // keeps the caption it has in the layout.
        if (com::equalsNumber(count, 0))
            layout.setControl(QStringLiteral("lblNomber"), kCaption, QStringLiteral("شمارش اول"));
        else if (com::equalsNumber(count, 1))
            layout.setControl(QStringLiteral("lblNomber"), kCaption, QStringLiteral("شمارش دوم"));
        else if (com::equalsNumber(count, 2))
            layout.setControl(QStringLiteral("lblNomber"), kCaption, QStringLiteral("شمارش نهايي"));
        layout.setControl(QStringLiteral("fldDoreh"), kText, text(p.at(2)));
        layout.setControl(QStringLiteral("fldDorehDsc"), kText, text(p.at(3)));
        layout.setControl(QStringLiteral("fldAnbar"), kText, text(p.at(4)));
        layout.setControl(QStringLiteral("fldNoeAnbar"), kText, text(p.at(5)));
        layout.setControl(QStringLiteral("fldDate"), kText, text(p.at(6)));
        layout.setControl(QStringLiteral("lblVaziyat"), kCaption, text(p.at(7)));
        // The subject is appended to the caption already in the layout, so that one is read first.
        // With a caption \"A\" and element 8 \"B\" the result is \"A  B\"; when element 8 is Null
        // or Empty, the caption and the two spaces remain.
        const QString subject = com::toText(layout.control(QStringLiteral("lblSubject"), kCaption));
        layout.setControl(QStringLiteral("lblSubject"), kCaption, joinText(subject + QStringLiteral("  "), p.at(8)));
    });
}

// Shared by the two tag reports, which differ only in layout class and procedure. The procedure
// receives the command text and then element 3, while elements 0 to 2 never reach the database and
// go into members of the layout. The member names are looked up as strings, so both layouts have
// to offer all three.
void showCountTags(const QString& name, const QString& layoutClass, const QString& procedure,
                   const QString& commandText, const SafeArray& p)
{
    showFromProcedure(name, layoutClass, procedure, {QVariant(commandText), p.at(3)}, [&](NamedLayout& layout) {
        layout.setMember(QStringLiteral("strNoeAnbar"), text(p.at(2)));
        layout.setMember(QStringLiteral("strDoreh"), text(p.at(0)));
        layout.setMember(QStringLiteral("strDorehDsc"), text(p.at(1)));
    });
}

// Turns the optional owner argument into a widget. Empty, missing, Null, Nothing and a null
// QObject pointer all mean \"no owner\" and give nullptr; a QWidget is returned as it is. What
// remains, such as a number or a QObject that is not a widget, is a type mismatch and not silently
// treated as no owner.
QWidget* ownerOf(const QVariant& v)
{
    if (com::isEmpty(v) || com::isMissing(v) || com::isNull(v))
        return nullptr;
    if (com::holdsObject(v) && !com::toObject(v))
        return nullptr; // Nothing
    if (v.canConvert<QObject*>()) {
        QObject* o = v.value<QObject*>();
        if (!o)
            return nullptr;
        if (auto* w = qobject_cast<QWidget*>(o))
            return w;
    }
    throw Error(Error::TypeMismatch, kSource, QStringLiteral("فرم مالك معتبر نيست (Type mismatch)"));
}

// Lets Empty through along with object variants, and leaves it to the called method to decide
// whether an object is required. A plain value such as a number is refused here, before the method
// runs.
ObjectPtr objectArgument(const QVariant& v)
{
    if (com::isEmpty(v) || (com::holdsObject(v)))
        return com::toObject(v);
    throw Error(Error::TypeMismatch, kSource, QStringLiteral("آرگومان شيء نيست (Type mismatch)"));
}

// Demands the exact number of arguments. The handlers in members() call it before they index into
// the list, which is what keeps a[0] to a[4] within bounds.
void requireCount(const QVariantList& args, int count, const char* member)
{
    if (args.size() != count)
        throw Error(Error::BadParamCount, kSource,
                    QStringLiteral("تعداد آرگومان هاي «%1» درست نيست").arg(QString::fromLatin1(member)));
}

} // namespace

// ---- CReportMan ----------------------------------------------------------------------

CReportMan::CReportMan() = default;

// Ends the object's use if the host did not call Done itself; after an explicit Done this does
// nothing. Destructors are noexcept by default, so an exception that left this one would terminate
// the process.
CReportMan::~CReportMan()
{
    try {
        Done();
    } catch (const std::exception&) {
        // Termination has no caller to report to.
    }
}

// Runs its body once per object, however often it is called. The lookup connection gets its own
// Done call while the shared pointer still holds it, and only then is the pointer dropped; the
// utility form is unloaded before the system object is released.
void CReportMan::Done()
{
    if (done_)
        return;
    done_ = true; // before anything is released: a failure below still ends this object's use
    SharedState& s = shared();
    com::require(s.gLookupConn, QStringLiteral("gLookupConn")).call(QStringLiteral("Done"));
    s.gLookupConn.reset();
    const ManagerServices services = managerServices();
    services.unloadUtilityForm();
    services.releaseSystemObject();
    // The report connection stays open until the library is unloaded.
}

void CReportMan::SetUserID(std::int32_t UserID, bool RepAccess, const QString& aCompanyID,
                           const QString& aCompanyName, const QString& ServerIP)
{
    SharedState& s = shared();
    s.gUserID = UserID;
    s.gRepAccess = RepAccess;
    s.gCompanyID = aCompanyID;
    s.gCompanyName = aCompanyName;
    s.gServerIP = ServerIP;
}

// Repeated calls replace the stored values. showResidOrHavaleh passes aAnbarSN to its procedure,
// so a change takes effect with the next print of that report.
void CReportMan::InitBaseData(std::int16_t aSysYear, com::Currency aAnbarSN)
{
    SharedState& s = shared();
    s.gSysYear = aSysYear;
    s.gAnbarSN = aAnbarSN;
}

void CReportMan::setRpUserName(const QString& name) { shared().gReportUserName = name; }

QString CReportMan::rpUserName() const { return shared().gReportUserName; }

// The first call wins: once a system object exists, later calls return without reading their
// argument. The settings are copied from the host as they are now, so later changes in the host
// object do not carry over.
void CReportMan::setTemplate(const ObjectPtr& hostSystem)
{
    SharedState& s = shared();
    if (s.gSystem)
        return;
    managerServices().createSystemObject();
    com::Object& host = com::require(hostSystem, QStringLiteral("Template"));
    SetLogFileName(com::toText(host.get(QStringLiteral("LogFileName"))));
    SetSetFileName(com::toText(host.get(QStringLiteral("SetFileName"))));
    SetDateFormat(com::toInt32(host.get(QStringLiteral("DateFormat"))));
}

// Hands out the shared system object. That is not the host object given to setTemplate, which only
// served as the source of three settings.
ObjectPtr CReportMan::Template() const { return shared().gSystem; }

// Builds two separate connections with the host's login, one for reports and one for lookups. The
// first call wins, judged by the report connection alone. New connections come from the system
// object, so setTemplate must have run before.
void CReportMan::DefineConnection(const ObjectPtr& aConnection)
{
    SharedState& s = shared();
    if (s.gReportConn)
        return;
    com::Object& host = com::require(aConnection, QStringLiteral("aConnection"));
    // Reads the four login values afresh for each connection. Their order is the argument order of
    // NewConnection, and a braced list is evaluated from left to right, so the host's properties
    // are also read in that order.
    auto loginOf = [&host] {
        return QVariantList{host.get(QStringLiteral("SQLServerName")), host.get(QStringLiteral("SQLDatabaseName")),
                            host.get(QStringLiteral("SQLUserId")), host.get(QStringLiteral("SQLPassword"))};
    };
    auto copyTimeouts = [&host](com::Object& target, const QString& what) {
        auto from = databaseOf(host, QStringLiteral("aConnection"));
        auto to = databaseOf(target, what);
        to->setConnectionTimeout(from->connectionTimeout());
        to->setCommandTimeout(from->commandTimeout());
    };
    const QString newConnection = QStringLiteral("NewConnection");
    const QString iniFileName = QStringLiteral("IniFileName");
    const QString sectionHasDbName = QStringLiteral("IniFileSectionHasDBName");

    // The report connection.
    {
        const QVariantList login = loginOf();
        s.gReportConn = objectResult(systemObject().call(newConnection, login), newConnection);
    }
    com::Object& report = *s.gReportConn;
    report.put(iniFileName, host.get(iniFileName));
    report.put(sectionHasDbName, QVariant(false));
    // Has to come before OpenConnection, since a connection timeout set afterwards could not
    // govern the attempt to open.
    copyTimeouts(report, QStringLiteral("gReportConn"));
    report.call(QStringLiteral("OpenConnection"));

    // The lookup connection: the same login, its two settings in the other order.
    {
        const QVariantList login = loginOf();
        s.gLookupConn = objectResult(systemObject().call(newConnection, login), newConnection);
    }
    com::Object& lookup = *s.gLookupConn;
    lookup.put(sectionHasDbName, QVariant(false));
    lookup.put(iniFileName, host.get(iniFileName));
    copyTimeouts(lookup, QStringLiteral("gLookupConn"));
    lookup.call(QStringLiteral("OpenConnection"));
}

// Selects the print routine by an exact, case-sensitive match of the name. aCommandText changes
// its role with the report: for showFromText it is the SQL source, for the tag reports and Ersal
// it is the first procedure parameter, and ResidOrHavaleh and ListKala_2 do not use it. The
// meaning of aParams likewise depends on the report, as the routines index it by fixed positions.
void CReportMan::ShowReport(const QString& aReportName, const QString& aCommandText, const SafeArray& aParams)
{
    (void)aParams.lowerBound(); // an array without storage is refused before any name is compared
    const QString& name = aReportName;
    const SafeArray& p = aParams;
    if (name == QLatin1String("ResidOrHavaleh")) {
        showResidOrHavaleh(name, p);
    } else if (name == QLatin1String("MojavezKoroojAsAnbar")) {
        showFromText(name, QStringLiteral("arMojavez"), aCommandText);
    } else if (name == QLatin1String("MojavezKoroojAnbar")) {
        // Prints with the same layout class as MojavezKoroojAsAnbar. The callback rewords two
        // labels, binds txtName to another column and hides a label, so a change to these controls
        // in arMojavez affects both reports.
        showFromText(name, QStringLiteral("arMojavez"), aCommandText, [](NamedLayout& layout) {
            layout.setControl(QStringLiteral("lblTitle2"), kCaption, QStringLiteral("مجوز خروج كالاي غير انباري"));
            layout.setControl(QStringLiteral("lblName"), kCaption, QStringLiteral("كارخانه"));
            layout.setControl(QStringLiteral("txtName"), kDataField, QStringLiteral("FactoryDsc"));
            layout.setControl(QStringLiteral("lblSanadShomareh"), kVisible, false);
        });
    } else if (name == QLatin1String("Barnameh")) {
        showFromText(name, QStringLiteral("arAzmayesh"), aCommandText);
    } else if (name == QLatin1String("ShomareshHa")) {
        showShomareshHa(name, aCommandText, p);
    } else if (name == QLatin1String("ShomAnbarGardani")) {
        showFromText(name, QStringLiteral("arShomAnbarGardani"), aCommandText);
    } else if (name == QLatin1String("BargShomKala")) {
        showCountTags(name, QStringLiteral("arBargShomKala"), QStringLiteral("spr_BargShomKala"), aCommandText, p);
    } else if (name == QLatin1String("BargShomKala_A4")) {
        showCountTags(name, QStringLiteral("arBargShomKala_A4"), QStringLiteral("spr_BargShomKala_A4"), aCommandText, p);
    } else if (name == QLatin1String("ListKala_2")) {
        // The empty list means the procedure is called with its name alone.
        showFromProcedure(name, QStringLiteral("arListKala_2"), QStringLiteral("spr_ListKala_2"), {});
    } else if (name == QLatin1String("Ersal")) {
        showFromProcedure(name, QStringLiteral("arErsal"), QStringLiteral("spr_Ersal"), {QVariant(aCommandText)});
    }
    // Any other name prints nothing.
}

// Looks the name up in kReportKeys, where the first matching entry decides the dialog class. A
// name without an entry is no error: it opens the general dialog, which is then given the name.
void CReportMan::GetReport(com::Currency /*aReportSN*/, const QString& vName, const QString& /*vText*/)
{
    setReportTitle();
    QString dialogClass = QString::fromLatin1(kGeneralReportDialog);
    for (const ReportKey& k : kReportKeys) {
        if (vName == QLatin1String(k.key)) {
            dialogClass = QString::fromLatin1(k.dialogClass);
            break;
        }
    }
    const bool general = dialogClass == QLatin1String(kGeneralReportDialog)
        || dialogClass == QLatin1String(kGeneralReportDialogRiali);
    const ReportDialog dialog = reportDialog(dialogClass, vName);
    // The general dialogs serve many reports and must be told which one, so a dialog without that
    // callback is refused before anything is shown. The name itself is handed over only after show
    // has returned.
    if (general && !dialog.setReportName)
        throw notAvailable(vName, dialogClass);
    dialog.show(nullptr);
    if (general)
        dialog.setReportName(vName);
}

// Opens the general dialog without choosing a report. There is no report name to pass, so the
// class name stands in its place in the call to reportDialog. A null owner is allowed and is what
// a call without arguments produces.
void CReportMan::ShowReportForm(QWidget* aOwnerForm)
{
    setReportTitle();
    const QString dialogClass = QString::fromLatin1(kGeneralReportDialog);
    reportDialog(dialogClass, dialogClass).show(aOwnerForm);
}

// ---- the dispatch interface ----------------------------------------------------------

const QList<com::Member>& CReportMan::members() const
{
    if (!members_.isEmpty())
        return members_;
    auto* self = const_cast<CReportMan*>(this);
    // One handler per member name; the kinds it answers come from kReportManMembers.
    auto handlerFor = [self](const QString& name) -> std::function<QVariant(InvokeKind, QVariantList&)> {
        if (name == QLatin1String("blnSeperator"))
            return [self](InvokeKind k, QVariantList& a) -> QVariant {
                if (k == InvokeKind::PropertyGet) {
                    requireCount(a, 0, "blnSeperator");
                    return QVariant(self->blnSeperator());
                }
                requireCount(a, 1, "blnSeperator");
                self->setBlnSeperator(com::toBoolean(a.last()));
                return {};
            };
        if (name == QLatin1String("blnSlash"))
            return [self](InvokeKind k, QVariantList& a) -> QVariant {
                if (k == InvokeKind::PropertyGet) {
                    requireCount(a, 0, "blnSlash");
                    return QVariant(self->blnSlash());
                }
                requireCount(a, 1, "blnSlash");
                self->setBlnSlash(com::toBoolean(a.last()));
                return {};
            };
        if (name == QLatin1String("Done"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                requireCount(a, 0, "Done");
                self->Done();
                return {};
            };
        if (name == QLatin1String("SetUserID"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                requireCount(a, 5, "SetUserID");
                self->SetUserID(com::toInt32(a[0]), com::toBoolean(a[1]), com::toText(a[2]), com::toText(a[3]),
                                com::toText(a[4]));
                return {};
            };
        if (name == QLatin1String("ShowReport"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                requireCount(a, 3, "ShowReport");
                // Converted into locals first so that the name fails before the command text, and
                // both before the array; inside one call C++ leaves the order of argument
                // evaluation open.
                const QString reportName = com::toText(a[0]);
                const QString commandText = com::toText(a[1]);
                self->ShowReport(reportName, commandText, com::toArray(a[2]));
                return {};
            };
        if (name == QLatin1String("GetReport"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                requireCount(a, 3, "GetReport");
                self->GetReport(com::toCurrency(a[0]), com::toText(a[1]), com::toText(a[2]));
                return {};
            };
        if (name == QLatin1String("Template"))
            return [self](InvokeKind k, QVariantList& a) -> QVariant {
                if (k == InvokeKind::PropertyGet) {
                    requireCount(a, 0, "Template");
                    return com::toVariant(self->Template());
                }
                requireCount(a, 1, "Template");
                self->setTemplate(objectArgument(a.last()));
                return {};
            };
        if (name == QLatin1String("DefineConnection"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                requireCount(a, 1, "DefineConnection");
                self->DefineConnection(objectArgument(a[0]));
                return {};
            };
        if (name == QLatin1String("rpUserName"))
            return [self](InvokeKind k, QVariantList& a) -> QVariant {
                if (k == InvokeKind::PropertyGet) {
                    requireCount(a, 0, "rpUserName");
                    return QVariant(self->rpUserName());
                }
                requireCount(a, 1, "rpUserName");
                self->setRpUserName(com::toText(a.last()));
                return {};
            };
        if (name == QLatin1String("InitBaseData"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                requireCount(a, 2, "InitBaseData");
                self->InitBaseData(com::toInt16(a[0]), com::toCurrency(a[1]));
                return {};
            };
        if (name == QLatin1String("ShowReportForm"))
            return [self](InvokeKind, QVariantList& a) -> QVariant {
                // The owner is optional, so zero or one argument is accepted. With two or more,
                // requireCount is bound to throw and is called just for its error.
                if (a.size() > 1)
                    requireCount(a, 1, "ShowReportForm");
                self->ShowReportForm(a.isEmpty() ? nullptr : ownerOf(a[0]));
                return {};
            };
        return {};
    };
    for (const ReportManMemberInfo& entry : kReportManMembers) {
        const QString name = QString::fromLatin1(entry.name);
        // A property that can be read and written may have several table entries under one name.
        // They are merged into one member: the first entry supplies the dispatch id and the
        // handler, and later ones only add their kind to the bit mask.
        auto existing = std::find_if(members_.begin(), members_.end(),
                                     [&](const com::Member& m) { return m.name == name; });
        if (existing != members_.end()) {
            existing->kinds |= int(entry.kind);
            continue;
        }
        members_.append({name, entry.dispId, int(entry.kind), handlerFor(name)});
    }
    return members_;
}

void registerReportManClass()
{
    com::Registry::registerClass(QString::fromLatin1(kReportManProgId), [] { return std::make_shared<CReportMan>(); });
}

namespace {
// Its initialiser registers the class as a side effect of loading, so the host can create objects
// without an explicit registration call. The value itself carries no information.
const bool kRegistered = [] {
    registerReportManClass();
    return true;
}();
} // namespace

// Tears down in the order of dependence: dialogs first, then the engine's shared part, then the
// deletions still queued, and last the shared state. Releasing that state earlier would take the
// connections away from dialogs and layouts that are still being destroyed. An exception from one
// dialog is swallowed so that the remaining ones are still unloaded.
void unloadLibrary()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<ReportDialogFrame*>(w); d && d->isLoaded()) {
            try {
                d->unload();
            } catch (const std::exception&) {
            }
        }
    }
    engine::Report::unloadShared();
    // The deferred deletions of the dialogs, layouts and previews, and what they defer in turn.
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    releaseSharedState();
}

} // namespace zt::core

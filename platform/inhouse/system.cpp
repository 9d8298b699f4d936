/*
 * Serves as the root object from which callers get message boxes, solar date texts, date controls
 * and connections. The objects it makes are handed over as shared pointers and not kept, so their
 * life is in the caller's hands. Its own state is three settings that are stored and given back.
 * Callers by name come through the member table, whose handlers convert the arguments and pass
 * them to the typed methods; registerClasses must have run before the object can be created by its
 * ProgID.
 */
#include "platform/inhouse/system.h"

#include "platform/controls/message_box.h"
#include "platform/inhouse/args.h"
#include "platform/inhouse/connection.h"
#include "platform/inhouse/date_ctrl.h"
#include "platform/inhouse/shamsi.h"
#include "platform/inhouse/viewer.h"

#include <QWidget>

namespace zt::inhouse {

namespace {
const QString Source = QStringLiteral("CSystem");
}

int CSystem::msgBox(const QString& prompt, int buttons, const QString& title)
{
    return controls::messageBox(prompt, buttons, title);
}

void CSystem::arrangeRightToLeft(QWidget* form)
{
    // A null form is reported as a missing object instead of being dereferenced below.
    if (!form)
        args::fail(com::Error::ObjectRequired, Source, QStringLiteral("فرم داده نشده است"));
    form->setLayoutDirection(Qt::RightToLeft);
}

QString CSystem::shamsiDate(const QDate& date, int format) const
{
    // Checked ahead of the format, so an invalid date gives the date error even when the format is
    // wrong too.
    if (!date.isValid())
        args::fail(com::Error::InvalidArgument, Source, QStringLiteral("تاريخ داده شده معتبر نيست"));
    // 20 March 2024 gives "030101" with format 0 and "1403/01/01" with format 2. Format 1 is
    // refused here and never reaches dateText.
    if (format == 0 || format == 2)
        return com::solar::dateText(shamsi::fromGregorian(date), format);
    // args::fail throws, which is why no return follows it.
    args::fail(com::Error::InvalidArgument, Source, QStringLiteral("قالب تاريخ %1 شناخته نيست").arg(format));
}

std::shared_ptr<CDateCtrl> CSystem::newDateCtrl() { return std::make_shared<CDateCtrl>(); }

std::shared_ptr<CConnection> CSystem::newConnection(const QString& server, const QString& database,
                                                    const QString& user, const QString& password)
{
    // Only the login is passed on; the settings file and the opening are left to the caller.
    return std::make_shared<CConnection>(server, database, user, password);
}

const QList<com::Member>& CSystem::members() const
{
    // Built at the first request and reused afterwards; the handlers hold a plain pointer to this
    // object, so the table must not outlive it or be copied to another.
    if (!members_.isEmpty())
        return members_;
    // The handlers write to fields, which the const of this method would otherwise forbid.
    auto* self = const_cast<CSystem*>(this);
    using K = com::InvokeKind;
    const int prop = int(K::PropertyGet) | int(K::PropertyPut);
    // For a property put the new value is the last argument. The lambda captures nothing, so the
    // handlers can hold a copy of it.
    auto last = [](QVariantList& a) { return args::at(a, int(a.size()) - 1); };
    members_ = {
        {QStringLiteral("LogFileName"), 1, prop, [self, last](K kind, QVariantList& a) -> QVariant {
             if (kind == K::PropertyGet)
                 return self->logFile_;
             self->logFile_ = args::text(last(a));
             return {};
         }},
        {QStringLiteral("SetFileName"), 2, prop, [self, last](K kind, QVariantList& a) -> QVariant {
             if (kind == K::PropertyGet)
                 return self->setFile_;
             self->setFile_ = args::text(last(a));
             return {};
         }},
        {QStringLiteral("DateFormat"), 3, prop, [self, last](K kind, QVariantList& a) -> QVariant {
             if (kind == K::PropertyGet)
                 return self->dateFormat_;
             // Stored without a check against the formats shamsiDate knows; shamsiDate goes by its
             // own argument, not by this field.
             self->dateFormat_ = qint32(args::number(last(a), Source, QStringLiteral("DateFormat")));
             return {};
         }},
        {QStringLiteral("MsgBox"), 4, int(K::Method), [self](K, QVariantList& a) -> QVariant {
             return self->msgBox(args::text(args::at(a, 0)),
                                 int(args::number(args::at(a, 1), Source, QStringLiteral("Buttons"))),
                                 args::text(args::at(a, 2)));
         }},
        {QStringLiteral("ArrangeRightToLeft"), 5, int(K::Method), [self](K, QVariantList& a) -> QVariant {
             self->arrangeRightToLeft(args::widget(args::at(a, 0)));
             return {};
         }},
        {QStringLiteral("ShamsiDate"), 6, int(K::Method) | int(K::PropertyGet), [self](K, QVariantList& a) -> QVariant {
             // Registered as method and property read alike, so either kind of call arrives here.
             return self->shamsiDate(args::date(args::at(a, 0), Source),
                                     int(args::number(args::at(a, 1), Source, QStringLiteral("Format"))));
         }},
        {QStringLiteral("NewDateCtrl"), 7, int(K::Method) | int(K::PropertyGet), [self](K, QVariantList&) -> QVariant {
             return com::toVariant(self->newDateCtrl());
         }},
        {QStringLiteral("NewConnection"), 8, int(K::Method), [self](K, QVariantList& a) -> QVariant {
             return com::toVariant(self->newConnection(args::text(args::at(a, 0)), args::text(args::at(a, 1)),
                                                       args::text(args::at(a, 2)), args::text(args::at(a, 3))));
         }},
        {QStringLiteral("Done"), 9, int(K::Method), [self](K, QVariantList&) -> QVariant {
             self->done();
             return {};
         }},
    };
    return members_;
}

void registerClasses()
{
    // The factory makes a new object for each creation, so the settings of one CSystem are not
    // shared with another.
    com::Registry::registerClass(QString::fromLatin1(CSystem::ProgId),
                                 [] { return std::make_shared<CSystem>(); });
    // Adds the viewer and data view classes, which keep their own registration next to their code.
    registerGridComponents();
}

} // namespace zt::inhouse

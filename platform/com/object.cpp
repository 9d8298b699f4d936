/*
 * Routes late-bound calls to member handlers and creates objects by ProgID. Both forms of invoke
 * look the member up in the table from members() and pass it to dispatch, which checks the call
 * kind and runs the handler. The registry is one process-wide map of factories guarded by a mutex.
 */
#include "platform/com/object.h"

#include <QHash>

#include <mutex>

namespace zt::com {

// ---- late binding ---------------------------------------------------------------------

const QList<Member>& Object::members() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const QList<Member> none;
    return none;
}

// The first match wins, so a later member whose name differs only in case is unreachable by name.
// The pointer refers into the table and holds only while that stays unchanged.
const Member* Object::find(const QString& name) const
{
    for (const Member& m : members())
        if (m.name.compare(name, Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

const Member* Object::find(int dispId) const
{
    for (const Member& m : members())
        if (m.dispId == dispId)
            return &m;
    return nullptr;
}

namespace {

QVariant dispatch(const Object& self, const Member* m, const QString& shownName, InvokeKind kind, QVariantList& args)
{
    if (!m)
        throw Error(Error::UnknownName, self.className(),
                    QStringLiteral("عضوي به نام «%1» در %2 نيست").arg(shownName, self.className()));
    // The kinds are bits: a member with kinds 6 answers PropertyGet (2) and PropertyPut (4) but
    // refuses Method (1).
    if (!(m->kinds & int(kind)) || !m->handler)
        throw Error(Error::MemberNotFound, self.className(),
                    QStringLiteral("عضو «%1» از %2 اين گونه فراخواني را نمي پذيرد").arg(m->name, self.className()));
    return m->handler(kind, args);
}

} // namespace

QVariant Object::invoke(const QString& name, InvokeKind kind, QVariantList& args)
{
    return dispatch(*this, find(name), name, kind, args);
}

QVariant Object::invoke(int dispId, InvokeKind kind, QVariantList& args)
{
    // The cast to unsigned makes a negative DISPID show as eight hex digits: -1 appears as
    // 0xffffffff.
    return dispatch(*this, find(dispId), QStringLiteral("0x%1").arg(quint32(dispId), 8, 16, QLatin1Char('0')), kind, args);
}

int Object::dispIdOf(const QString& name) const
{
    const Member* m = find(name);
    return m ? m->dispId : -1;
}

// The arguments are a copy here, so values a handler writes back are lost to the caller; use
// invoke with a list of your own to receive them.
QVariant Object::call(const QString& name, QVariantList args) { return invoke(name, InvokeKind::Method, args); }

QVariant Object::get(const QString& name, QVariantList args) { return invoke(name, InvokeKind::PropertyGet, args); }

void Object::put(const QString& name, const QVariant& value)
{
    QVariantList args{value};
    invoke(name, InvokeKind::PropertyPut, args);
}

void Object::putRef(const QString& name, const QVariant& value)
{
    QVariantList args{value};
    invoke(name, InvokeKind::PropertyPutRef, args);
}

// ---- objects in variants --------------------------------------------------------------

QVariant toVariant(const ObjectPtr& object) { return QVariant::fromValue(object); }

ObjectPtr toObject(const QVariant& value)
{
    if (!holdsObject(value))
        return nullptr;
    return value.value<ObjectPtr>();
}

// The type must be exactly ObjectPtr; a shared_ptr to a derived class does not count. A null
// ObjectPtr does count, so test the result of toObject too.
bool holdsObject(const QVariant& value) { return value.metaType() == QMetaType::fromType<ObjectPtr>(); }

// The reference does not share ownership: the caller must keep a pointer to the object while using
// it.
Object& require(const ObjectPtr& object, const QString& what)
{
    if (!object)
        throw Error(Error::ObjectNotSet, what,
                    QStringLiteral("شيء «%1» وجود ندارد (Object variable not set)").arg(what));
    return *object;
}

// ---- creation by ProgID ---------------------------------------------------------------

namespace {

struct RegistryData {
    std::mutex mutex;
    QHash<QString, Registry::Factory> factories; // keyed by the ProgID in lower case
};

// Built on first use, so classes can be registered from static initializers in other files,
// whatever order those run in.
RegistryData& registryData()
{
    static RegistryData data;
    return data;
}

QString key(const QString& progId) { return progId.toLower(); }

} // namespace

void Registry::registerClass(const QString& progId, Factory factory)
{
    auto& d = registryData();
    std::lock_guard lock(d.mutex);
    // Registering a ProgID again replaces its factory.
    d.factories.insert(key(progId), std::move(factory));
}

void Registry::unregisterClass(const QString& progId)
{
    auto& d = registryData();
    std::lock_guard lock(d.mutex);
    d.factories.remove(key(progId));
}

bool Registry::isRegistered(const QString& progId)
{
    auto& d = registryData();
    std::lock_guard lock(d.mutex);
    return d.factories.contains(key(progId));
}

Registry::Factory Registry::factory(const QString& progId)
{
    auto& d = registryData();
    std::lock_guard lock(d.mutex);
    return d.factories.value(key(progId));
}

ObjectPtr Registry::create(const QString& progId)
{
    // The factory is copied and the lock released before it runs. The mutex is not recursive, so a
    // factory that itself used the registry would otherwise deadlock.
    Factory factory;
    {
        auto& d = registryData();
        std::lock_guard lock(d.mutex);
        factory = d.factories.value(key(progId));
    }
    ObjectPtr object = factory ? factory() : nullptr;
    if (!object)
        throw Error(Error::CannotCreateObject, progId,
                    QStringLiteral("شيء «%1» ساخته نشد: اين نام ثبت نشده است (Can't create object)").arg(progId));
    return object;
}

} // namespace zt::com

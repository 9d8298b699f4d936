#pragma once
// Late-bound objects: what the system creates by ProgID and calls by member name.
//
// An Object answers invoke(name, kind, args). Subclasses describe their members in a
// member table (name, DISPID, kind, handler) so that a call by name and a call by DISPID
// reach the same code as the C++ call. Names are matched without regard to case, as a
// dispatch interface does. Unknown members raise com::Error(UnknownName).
//
// Objects travel inside QVariant as ObjectPtr (std::shared_ptr<Object>).

#include "platform/com/error.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace zt::com {

enum class InvokeKind { Method = 1, PropertyGet = 2, PropertyPut = 4, PropertyPutRef = 8 };

class Object;
using ObjectPtr = std::shared_ptr<Object>;

// One member of an object's dispatch table.
struct Member {
    QString name;
    int dispId = 0;
    int kinds = 0; // OR of InvokeKind values the member answers
    // The handler receives the arguments by reference (ByRef parameters may be written
    // back). For a property put the new value is the last argument.
    std::function<QVariant(InvokeKind, QVariantList&)> handler;
};

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;

    // The class name reported in errors ("CSystem", "CReportMan", ...).
    virtual QString className() const = 0;

    // Late binding. The default implementation dispatches through members().
    virtual QVariant invoke(const QString& name, InvokeKind kind, QVariantList& args);
    virtual QVariant invoke(int dispId, InvokeKind kind, QVariantList& args);
    // DISPID of a member, -1 when the object has no member of that name.
    int dispIdOf(const QString& name) const;

    // Conveniences over invoke().
    QVariant call(const QString& name, QVariantList args = {});
    QVariant get(const QString& name, QVariantList args = {});
    void put(const QString& name, const QVariant& value);
    void putRef(const QString& name, const QVariant& value);

protected:
    // The member table, in declaration order. Built once per object.
    virtual const QList<Member>& members() const;

private:
    const Member* find(const QString& name) const;
    const Member* find(int dispId) const;
};

// Objects inside variants.
QVariant toVariant(const ObjectPtr& object);
ObjectPtr toObject(const QVariant& value); // nullptr when the variant holds no object
bool holdsObject(const QVariant& value);
// The object itself; com::Error ObjectNotSet naming `what` when it is absent.
Object& require(const ObjectPtr& object, const QString& what);

// Creation by ProgID ("Kestrum.CSystem", "Zentrove.CReportMan", ...). Tests register
// substitutes under the same ProgIDs.
class Registry {
public:
    using Factory = std::function<ObjectPtr()>;
    static void registerClass(const QString& progId, Factory factory);
    static void unregisterClass(const QString& progId);
    static bool isRegistered(const QString& progId);
    // The factory registered under the ProgID, empty when none is (a substitute puts it back).
    static Factory factory(const QString& progId);
    // com::Error 429 ("ActiveX component can't create object") when not registered.
    static ObjectPtr create(const QString& progId);
};

} // namespace zt::com

Q_DECLARE_METATYPE(zt::com::ObjectPtr)

/*
 * Exercises objects whose members are called by name or id, and the Variant values that pass
 * through them. A call is looked up in the object's member table and handed to its handler; a call
 * the table does not offer ends in an Error with a code. The registry makes such objects from a
 * ProgID, while SafeArray and the conversion functions keep the host language's rules for bounds,
 * rounding, Empty and Null. The registry is shared state, so the test that adds a class also
 * removes it.
 */
#include "platform/com/object.h"
#include "platform/com/safearray.h"
#include "platform/com/variant.h"

#include <gtest/gtest.h>

using namespace zt::com;

namespace {

// A small object with a method, a read/write property and a read-only property.
class Counter : public Object {
public:
    QString className() const override { return QStringLiteral("Counter"); }
    int value = 0;
    QStringList calls;

protected:
    const QList<Member>& members() const override
    {
        // The handlers capture this object, so the table is built per object.
        if (table_.isEmpty()) {
            // members() is const but the handlers change value and calls, hence the cast. They
            // keep a plain pointer, so the table is good for this object alone.
            auto* self = const_cast<Counter*>(this);
            table_ = {
                {QStringLiteral("Add"), 0x60030000, int(InvokeKind::Method),
                 [self](InvokeKind, QVariantList& a) {
                     self->calls << QStringLiteral("Add");
                     // Without an argument, value(0) gives an empty variant, which converts to 0,
                     // so the call adds nothing.
                     self->value += toInt32(a.value(0));
                     return QVariant();
                 }},
                {QStringLiteral("Value"), 0x40030000, int(InvokeKind::PropertyGet) | int(InvokeKind::PropertyPut),
                 [self](InvokeKind k, QVariantList& a) {
                     if (k == InvokeKind::PropertyPut) {
                         // The new value of a property put is the last argument.
                         self->value = toInt32(a.last());
                         return QVariant();
                     }
                     return QVariant(self->value);
                 }},
                {QStringLiteral("Name"), 0x40030001, int(InvokeKind::PropertyGet),
                 [](InvokeKind, QVariantList&) { return QVariant(QStringLiteral("c")); }},
            };
        }
        return table_;
    }

private:
    // Mutable because the const members() fills it on first use.
    mutable QList<Member> table_;
};

} // namespace

TEST(Object, NameAndDispIdReachTheSameMember)
{
    Counter c;
    c.call(QStringLiteral("Add"), {5});
    QVariantList args{QVariant(7)};
    c.invoke(0x60030000, InvokeKind::Method, args);
    c.call(QStringLiteral("aDD"), {QStringLiteral("1")}); // names without regard to case
    // 5 by name, 7 by id and 1 by a name in other letter case, the last one passed as text: 13.
    EXPECT_EQ(c.value, 13);
    EXPECT_EQ(c.calls.size(), 3);
    EXPECT_EQ(c.dispIdOf(QStringLiteral("value")), 0x40030000);
    EXPECT_EQ(c.dispIdOf(QStringLiteral("Nothing")), -1);
    c.put(QStringLiteral("Value"), 2);
    EXPECT_EQ(c.get(QStringLiteral("VALUE")).toInt(), 2);
}

TEST(Object, UnknownMembersAndWrongKindsAreRefused)
{
    Counter c;
    try {
        c.call(QStringLiteral("Subtract"));
        // FAIL() returns from the test and throws nothing, so the catch block below cannot hide
        // it.
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::UnknownName);
        EXPECT_EQ(e.source(), QStringLiteral("Counter"));
        EXPECT_TRUE(e.description().contains(QStringLiteral("Subtract")));
    }
    QVariantList none;
    EXPECT_THROW(c.invoke(0x12345, InvokeKind::Method, none), Error);
    try {
        c.put(QStringLiteral("Name"), QStringLiteral("x")); // read-only
        FAIL();
    } catch (const Error& e) {
        // The name is known but offers no put, which has a different code from the UnknownName of
        // a missing member.
        EXPECT_EQ(e.code(), Error::MemberNotFound);
    }
    EXPECT_EQ(c.get(QStringLiteral("Name")).toString(), QStringLiteral("c"));
}

TEST(Object, TravelsInVariants)
{
    auto c = std::make_shared<Counter>();
    const QVariant v = toVariant(c);
    EXPECT_TRUE(holdsObject(v));
    // The variant carries the same object, not a copy.
    EXPECT_EQ(toObject(v), c);
    EXPECT_EQ(toObject(QVariant(3)), nullptr);
    EXPECT_FALSE(holdsObject(null()));
    EXPECT_NO_THROW(require(c, QStringLiteral("c")));
    try {
        // The error has to carry the name passed in, so that its text tells which object was not
        // set.
        require(nullptr, QStringLiteral("gSystem"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::ObjectNotSet);
        EXPECT_TRUE(e.description().contains(QStringLiteral("gSystem")));
    }
}

TEST(Registry, CreatesByProgIdAndRefusesUnknownNames)
{
    int made = 0;
    // The factory holds made by reference, so it must leave the registry before the test ends; the
    // replacement and unregisterClass() below see to that.
    Registry::registerClass(QStringLiteral("Test.Counter"), [&] { ++made; return std::make_shared<Counter>(); });
    EXPECT_TRUE(Registry::isRegistered(QStringLiteral("test.counter")));
    auto a = Registry::create(QStringLiteral("Test.Counter"));
    auto b = Registry::create(QStringLiteral("TEST.COUNTER"));
    EXPECT_NE(a, b);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(a->className(), QStringLiteral("Counter"));

    // A substitute registered under the same ProgID replaces the first factory.
    Registry::registerClass(QStringLiteral("Test.Counter"), [] { return nullptr; });
    EXPECT_THROW(Registry::create(QStringLiteral("Test.Counter")), Error); // a factory that fails

    Registry::unregisterClass(QStringLiteral("Test.Counter"));
    try {
        Registry::create(QStringLiteral("Test.Counter"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.code(), Error::CannotCreateObject);
        EXPECT_EQ(e.source(), QStringLiteral("Test.Counter"));
    }
}

TEST(SafeArray, ElementsAreAddressedByTheirOwnIndex)
{
    // The second argument is the lower bound: three elements from 1 have the indices 1 to 3, so 0
    // and 4 lie just outside.
    SafeArray a({QStringLiteral("x"), 105, true}, 1);
    EXPECT_TRUE(a.isAllocated());
    EXPECT_EQ(a.lowerBound(), 1);
    EXPECT_EQ(a.upperBound(), 3);
    EXPECT_EQ(a.at(1).toString(), QStringLiteral("x"));
    EXPECT_EQ(a.at(2).toInt(), 105);
    for (int bad : {0, 4, -1}) {
        try {
            (void)a.at(bad);
            FAIL() << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.code(), Error::SubscriptOutOfRange);
        }
    }
    a.set(3, false);
    EXPECT_FALSE(a.at(3).toBool());

    // Allocated but without elements: the bounds 0 and -1 can be asked for, and a loop from lower
    // to upper runs zero times.
    const SafeArray empty = SafeArray::allocatedEmpty();
    EXPECT_TRUE(empty.isAllocated());
    EXPECT_EQ(empty.lowerBound(), 0);
    EXPECT_EQ(empty.upperBound(), -1);
    EXPECT_THROW((void)empty.at(0), Error);

    // A default array is not allocated and has no bounds, so even asking for them is an error,
    // unlike the empty array above.
    const SafeArray none;
    EXPECT_FALSE(none.isAllocated());
    EXPECT_THROW((void)none.lowerBound(), Error);
    EXPECT_THROW((void)none.upperBound(), Error);
    EXPECT_THROW((void)none.at(0), Error);
}

TEST(SafeArray, TravelsInVariants)
{
    // The elements sit at -5 and -4, so at(-4) below is the second one, 2.
    const SafeArray a({1, 2}, -5);
    const QVariant v = toVariant(a);
    ASSERT_TRUE(isArray(v));
    EXPECT_EQ(toArray(v), a);
    EXPECT_EQ(toArray(v).at(-4).toInt(), 2);
    // A plain list is an allocated array from 0.
    const SafeArray l = toArray(QVariantList{QStringLiteral("a")});
    EXPECT_TRUE(l.isAllocated());
    EXPECT_EQ(l.lowerBound(), 0);
    EXPECT_FALSE(isArray(QVariant(1)));
    EXPECT_THROW(toArray(QVariant()), Error);
    // The unallocated state has to survive the trip through a variant, not turn into an empty
    // array.
    EXPECT_FALSE(toArray(toVariant(SafeArray())).isAllocated());
}

namespace {
struct IntCase {
    QVariant value;
    long expectedError; // 0: converts
    qint32 expected;
};
} // namespace

TEST(Variant, LongConversionFollowsTheHostLanguage)
{
    // Halves go to the even neighbour for doubles, texts and Currency alike: 3.5 gives 4, "105.5"
    // gives 106 and raw 25000, which is 2.5, gives 2. Empty reads as 0 and True as -1. Null has an
    // error of its own, while the empty text and Missing share ConversionFailed with text that is
    // no number.
    const IntCase cases[] = {
        {QVariant(), 0, 0},
        {QVariant(true), 0, -1},
        {int16(-7), 0, -7},
        {QVariant(2.5), 0, 2},            // half to even
        {QVariant(3.5), 0, 4},
        {QVariant(-2.5), 0, -2},
        {QVariant(QStringLiteral(" 105 ")), 0, 105},
        {QVariant(QStringLiteral("105.5")), 0, 106},
        {currency(Currency::fromRaw(25000)), 0, 2},
        {currency(Currency::fromRaw(35000)), 0, 4},
        {currency(Currency::fromRaw(11010)), 0, 1},
        {QVariant(qint64(1) << 40), Error::Overflow, 0},
        {QVariant(3e9), Error::Overflow, 0},
        {QVariant(QStringLiteral("abc")), Error::ConversionFailed, 0},
        {QVariant(QString()), Error::ConversionFailed, 0},
        {null(), Error::InvalidUseOfNull, 0},
        {missing(), Error::ConversionFailed, 0},
    };
    for (const auto& c : cases) {
        if (c.expectedError == 0) {
            EXPECT_EQ(toInt32(c.value), c.expected) << c.value.toString().toStdString();
        } else {
            try {
                toInt32(c.value);
                // Records the failure without leaving the test, so the remaining cases still run.
                ADD_FAILURE() << "no error for " << c.value.toString().toStdString();
            } catch (const Error& e) {
                EXPECT_EQ(e.code(), c.expectedError) << c.value.toString().toStdString();
            }
        }
    }
    // 32767 is the largest signed 16-bit value; one more has to raise an error, not wrap to a
    // negative number.
    EXPECT_EQ(toInt16(QVariant(32767)), 32767);
    EXPECT_THROW(toInt16(QVariant(32768)), Error);
}

TEST(Variant, TextBooleanAndCurrencyConversions)
{
    // Empty turns into an empty text, while Null, tested below, raises an error.
    EXPECT_EQ(toText(QVariant()), QString());
    EXPECT_EQ(toText(QVariant(true)), QStringLiteral("True"));
    EXPECT_EQ(toText(currency(Currency::fromRaw(11010))), QStringLiteral("1.101"));
    EXPECT_EQ(toText(QVariant(12.0)), QStringLiteral("12"));
    EXPECT_EQ(toText(QVariant(0.25)), QStringLiteral("0.25"));
    EXPECT_THROW(toText(null()), Error);

    EXPECT_TRUE(toBoolean(QVariant(QStringLiteral("true"))));
    // 2 converts to True, yet equalsBoolean() in the next test finds 1 unequal to True: converting
    // and comparing are not interchangeable.
    EXPECT_TRUE(toBoolean(QVariant(2)));
    EXPECT_FALSE(toBoolean(QVariant()));
    EXPECT_THROW(toBoolean(QVariant(QStringLiteral("yes"))), Error);

    EXPECT_EQ(toCurrency(QVariant(QStringLiteral("1.101"))).raw(), 11010);
    // 1.101 has no exact double; rounding to four places brings it to the same raw value as the
    // text.
    EXPECT_EQ(toCurrency(QVariant(1.101)).raw(), 11010);
    EXPECT_EQ(toCurrency(QVariant(5)).raw(), 50000);
    EXPECT_THROW(toCurrency(QVariant(1e300)), Error);
}

TEST(Variant, ComparisonWithNumbersAndBooleans)
{
    EXPECT_TRUE(equalsNumber(QVariant(105), 105));
    // Text is read as a number before comparing, so text that is no number raises an error below
    // and does not merely compare unequal.
    EXPECT_TRUE(equalsNumber(QVariant(QStringLiteral("105")), 105));
    EXPECT_TRUE(equalsNumber(currency(Currency::fromInt(105)), 105));
    EXPECT_TRUE(equalsNumber(QVariant(), 0));   // Empty reads as 0
    EXPECT_FALSE(equalsNumber(null(), 0));      // Null is never equal
    EXPECT_FALSE(equalsNumber(QVariant(5), 105));
    EXPECT_THROW(equalsNumber(QVariant(QStringLiteral("x")), 0), Error);

    EXPECT_TRUE(equalsBoolean(QVariant(true), true));
    EXPECT_TRUE(equalsBoolean(QVariant(-1), true));
    EXPECT_FALSE(equalsBoolean(QVariant(1), true)); // True is -1
    EXPECT_TRUE(equalsBoolean(QVariant(QStringLiteral("True")), true));
    EXPECT_FALSE(equalsBoolean(QVariant(), true));
}

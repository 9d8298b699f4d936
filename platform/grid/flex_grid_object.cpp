/*
 * Publishes a grid to late-bound callers as a table of named members, each with an id, the invoke
 * kinds it accepts and a handler. The table is built on the first call of members() and kept in
 * members_; helper lambdas there produce the common shapes of property. A handler reads its
 * arguments by position, takes the value of a put from the end of the list, converts them with the
 * com functions and calls the grid. Handlers capture this object, not the grid, and go through g()
 * at call time, so a grid destroyed in the meantime gives an error instead of a dangling pointer.
 * wrap() and gridOf() convert between a grid pointer and a variant that holds such an object.
 */
#include "platform/grid/flex_grid_object.h"

#include "platform/com/variant.h"
#include "platform/db/recordset.h"

namespace zt::grid {

namespace {

using K = com::InvokeKind;
// The invoke kinds combine as bits, so one member can accept several of them.
constexpr int Get = int(K::PropertyGet);
constexpr int Put = int(K::PropertyPut);
constexpr int GetPut = Get | Put;
constexpr int Method = int(K::Method);

// A position past the end yields the missing marker, so handlers can read optional arguments
// without checking the size of the list first.
QVariant arg(const QVariantList& a, int i) { return i < a.size() ? a[i] : com::missing(); }
// An argument can be absent in three ways: the list is too short, the position holds the missing
// marker, or the variant is invalid. The size is tested first, because a[i] must not be read past
// the end.
bool given(const QVariantList& a, int i) { return i < a.size() && !com::isMissing(a[i]) && a[i].isValid(); }
int num(const QVariantList& a, int i) { return com::toInt32(arg(a, i)); }
// A put carries its new value after the indexes, however many there are: TextMatrix(2, 3) = x
// arrives as [2, 3, x]. An empty list gives an invalid variant.
QVariant last(const QVariantList& a) { return a.isEmpty() ? QVariant() : a.last(); }

} // namespace

// The QPointer becomes null by itself when the grid is destroyed, so the test has to be made on
// each call and the reference should not be kept beyond it.
FlexGrid& FlexGridObject::g() const
{
    if (!grid_)
        throw com::Error(com::Error::ObjectNotSet, className(),
                         QStringLiteral("جدول ديگر وجود ندارد (Object variable not set)"));
    return *grid_;
}

FlexGrid* FlexGridObject::gridOf(const QVariant& value)
{
    // dynamic_cast gives nullptr both for a null object and for an object of another class, so one
    // test covers both.
    auto* o = dynamic_cast<FlexGridObject*>(com::toObject(value).get());
    return o ? o->grid() : nullptr;
}

// Each call makes a new object, so two wraps of the same grid are different objects; compare the
// pointers from gridOf() to tell whether they mean the same grid. A null grid gives a variant with
// a null object.
QVariant FlexGridObject::wrap(FlexGrid* grid)
{
    return grid ? com::toVariant(std::make_shared<FlexGridObject>(grid)) : com::toVariant(nullptr);
}

const QList<com::Member>& FlexGridObject::members() const
{
    // The list is filled once per object, and later calls return it unchanged.
    if (!members_.isEmpty())
        return members_;
    // The handlers keep this raw pointer. They are stored in members_ and so go away with the
    // object, and since copying is deleted, no second object can end up with handlers that point
    // to this one.
    auto* self = const_cast<FlexGridObject*>(this);
    // Ids follow the order of the add() calls: Rows is 1, Cols is 2, TextMatrix is 7, Cell is 8. A
    // member inserted in the middle shifts the ids of those after it; one added at the end leaves
    // the others as they are.
    int id = 1;
    auto add = [&](const char* name, int kinds, std::function<QVariant(K, QVariantList&)> h) {
        members_.append(com::Member{QString::fromLatin1(name), id++, kinds, std::move(h)});
    };
    // A whole-grid property of an integer, Boolean, text or colour.
    auto intProp = [&](const char* name, std::function<int(FlexGrid&)> get, std::function<void(FlexGrid&, int)> set) {
        // get and set are captured by value because the handler outlives this helper's parameters.
        // The value of a put is converted here, so the setters receive plain C++ types.
        add(name, GetPut, [self, get, set](K k, QVariantList& a) -> QVariant {
            if (k == K::PropertyGet)
                return get(self->g());
            set(self->g(), com::toInt32(last(a)));
            return {};
        });
    };
    auto boolProp = [&](const char* name, std::function<bool(FlexGrid&)> get, std::function<void(FlexGrid&, bool)> set) {
        add(name, GetPut, [self, get, set](K k, QVariantList& a) -> QVariant {
            if (k == K::PropertyGet)
                return get(self->g());
            set(self->g(), com::toBoolean(last(a)));
            return {};
        });
    };
    // Colours travel as qint64 and are read through a double, since a system colour has its top
    // bit set: 0x80000005 is 2147483653, above the int limit of 2147483647, and both types hold it
    // exactly. That is why intProp does not serve for them.
    auto colourProp = [&](const char* name, OleColor (FlexGrid::*get)() const, void (FlexGrid::*set)(OleColor)) {
        add(name, GetPut, [self, get, set](K k, QVariantList& a) -> QVariant {
            if (k == K::PropertyGet)
                return qint64((self->g().*get)());
            (self->g().*set)(OleColor(qint64(com::toDouble(last(a)))));
            return {};
        });
    };
    // An indexed property of a column or a row: (index) get, (index, value) put.
    auto indexed = [&](const char* name, std::function<QVariant(FlexGrid&, int)> get,
                       std::function<void(FlexGrid&, int, const QVariant&)> set) {
        // An empty set function tests false, which registers the property as get only; the put
        // branch is then not meant to be reached.
        add(name, set ? GetPut : Get, [self, get, set](K k, QVariantList& a) -> QVariant {
            if (k == K::PropertyGet)
                return get(self->g(), num(a, 0));
            set(self->g(), num(a, 0), last(a));
            return {};
        });
    };

    intProp("Rows", [](FlexGrid& g) { return g.Rows(); }, [](FlexGrid& g, int v) { g.setRows(v); });
    intProp("Cols", [](FlexGrid& g) { return g.Cols(); }, [](FlexGrid& g, int v) { g.setCols(v); });
    intProp("FixedRows", [](FlexGrid& g) { return g.FixedRows(); }, [](FlexGrid& g, int v) { g.setFixedRows(v); });
    intProp("FixedCols", [](FlexGrid& g) { return g.FixedCols(); }, [](FlexGrid& g, int v) { g.setFixedCols(v); });
    intProp("Row", [](FlexGrid& g) { return g.Row(); }, [](FlexGrid& g, int v) { g.setRow(v); });
    intProp("Col", [](FlexGrid& g) { return g.Col(); }, [](FlexGrid& g, int v) { g.setCol(v); });
    add("TextMatrix", GetPut, [self](K k, QVariantList& a) -> QVariant {
        if (k == K::PropertyGet)
            return self->g().TextMatrix(num(a, 0), num(a, 1));
        self->g().setTextMatrix(num(a, 0), num(a, 1), com::toText(last(a)));
        return {};
    });
    add("Cell", GetPut, [self](K k, QVariantList& a) -> QVariant {
        const auto setting = CellSetting(num(a, 0));
        // A get may leave out the row or the column, each on its own; the current row or column
        // takes its place.
        const int r1 = given(a, 1) ? num(a, 1) : self->g().Row();
        const int c1 = given(a, 2) ? num(a, 2) : self->g().Col();
        if (k == K::PropertyGet)
            return self->g().Cell(setting, r1, c1);
        const int n = int(a.size()) - 1; // the value is last
        // n counts the arguments in front of the value, which keeps the value from being read as a
        // coordinate. Cell(s, 1, 2) = v has n = 3, so the range stays the single cell (1, 2);
        // Cell(s, 1, 2, 5, 6) = v has n = 5, so it runs to (5, 6).
        const int r2 = n > 3 && given(a, 3) ? num(a, 3) : r1;
        const int c2 = n > 4 && given(a, 4) ? num(a, 4) : c1;
        self->g().setCell(setting, r1, c1, r2, c2, last(a));
        return {};
    });
    add("ValueMatrix", Get, [self](K, QVariantList& a) -> QVariant { return self->g().ValueMatrix(num(a, 0), num(a, 1)); });
    add("TextDisplay", Get, [self](K, QVariantList& a) -> QVariant { return self->g().TextDisplay(num(a, 0), num(a, 1)); });
    add("ColIndex", Get, [self](K, QVariantList& a) -> QVariant { return self->g().ColIndex(com::toText(arg(a, 0))); });
    indexed("ColWidth", [](FlexGrid& g, int c) { return g.ColWidth(c); },
            [](FlexGrid& g, int c, const QVariant& v) { g.setColWidth(c, com::toInt32(v)); });
    indexed("ColHidden", [](FlexGrid& g, int c) { return g.ColHidden(c); },
            [](FlexGrid& g, int c, const QVariant& v) { g.setColHidden(c, com::toBoolean(v)); });
    indexed("ColAlignment", [](FlexGrid& g, int c) { return g.ColAlignment(c); },
            [](FlexGrid& g, int c, const QVariant& v) { g.setColAlignment(c, com::toInt32(v)); });
    indexed("ColDataType", [](FlexGrid& g, int c) { return g.ColDataType(c); },
            [](FlexGrid& g, int c, const QVariant& v) { g.setColDataType(c, com::toInt32(v)); });
    indexed("ColFormat", [](FlexGrid& g, int c) { return g.ColFormat(c); },
            [](FlexGrid& g, int c, const QVariant& v) { g.setColFormat(c, com::toText(v)); });
    indexed("ColKey", [](FlexGrid& g, int c) { return g.ColKey(c); },
            [](FlexGrid& g, int c, const QVariant& v) { g.setColKey(c, com::toText(v)); });
    indexed("RowHeight", [](FlexGrid& g, int r) { return g.RowHeight(r); },
            [](FlexGrid& g, int r, const QVariant& v) { g.setRowHeight(r, com::toInt32(v)); });
    indexed("RowHidden", [](FlexGrid& g, int r) { return g.RowHidden(r); },
            [](FlexGrid& g, int r, const QVariant& v) { g.setRowHidden(r, com::toBoolean(v)); });
    indexed("IsSubtotal", [](FlexGrid& g, int r) { return g.IsSubtotal(r); },
            [](FlexGrid& g, int r, const QVariant& v) { g.setIsSubtotal(r, com::toBoolean(v)); });
    indexed("RowOutlineLevel", [](FlexGrid& g, int r) { return g.RowOutlineLevel(r); },
            [](FlexGrid& g, int r, const QVariant& v) { g.setRowOutlineLevel(r, com::toInt32(v)); });
    auto currentCellColour = [&](const char* name, CellSetting setting) {
        add(name, GetPut, [self, setting](K k, QVariantList& a) -> QVariant {
            // The current cell is looked up when the member is used, not when it is registered, so
            // the colour follows Row and Col as they move.
            FlexGrid& g = self->g();
            if (k == K::PropertyGet)
                return g.Cell(setting, g.Row(), g.Col());
            g.setCell(setting, g.Row(), g.Col(), qint64(com::toDouble(last(a))));
            return {};
        });
    };
    currentCellColour("CellBackColor", CellBackColor);
    currentCellColour("CellForeColor", CellForeColor);
    add("FormatString", GetPut, [self](K k, QVariantList& a) -> QVariant {
        if (k == K::PropertyGet)
            return self->g().FormatString();
        self->g().setFormatString(com::toText(last(a)));
        return {};
    });
    intProp("AutoSizeMode", [](FlexGrid& g) { return g.AutoSizeMode(); }, [](FlexGrid& g, int v) { g.setAutoSizeMode(v); });
    intProp("ExplorerBar", [](FlexGrid& g) { return g.ExplorerBar(); }, [](FlexGrid& g, int v) { g.setExplorerBar(v); });
    intProp("OutlineBar", [](FlexGrid& g) { return g.OutlineBar(); }, [](FlexGrid& g, int v) { g.setOutlineBar(v); });
    intProp("OutlineCol", [](FlexGrid& g) { return g.OutlineCol(); }, [](FlexGrid& g, int v) { g.setOutlineCol(v); });
    boolProp("RightToLeft", [](FlexGrid& g) { return g.RightToLeft(); }, [](FlexGrid& g, bool v) { g.setRightToLeft(v); });
    add("FontName", GetPut, [self](K k, QVariantList& a) -> QVariant {
        if (k == K::PropertyGet)
            return self->g().FontName();
        self->g().setFontName(com::toText(last(a)));
        return {};
    });
    add("FontSize", GetPut, [self](K k, QVariantList& a) -> QVariant {
        if (k == K::PropertyGet)
            return self->g().FontSize();
        self->g().setFontSize(com::toDouble(last(a)));
        return {};
    });
    boolProp("FontBold", [](FlexGrid& g) { return g.FontBold(); }, [](FlexGrid& g, bool v) { g.setFontBold(v); });
    boolProp("FontItalic", [](FlexGrid& g) { return g.FontItalic(); }, [](FlexGrid& g, bool v) { g.setFontItalic(v); });
    boolProp("FontUnderline", [](FlexGrid& g) { return g.FontUnderline(); }, [](FlexGrid& g, bool v) { g.setFontUnderline(v); });
    colourProp("BackColor", &FlexGrid::BackColor, &FlexGrid::setBackColor);
    colourProp("BackColorAlternate", &FlexGrid::BackColorAlternate, &FlexGrid::setBackColorAlternate);
    colourProp("ForeColor", &FlexGrid::ForeColor, &FlexGrid::setForeColor);
    colourProp("BackColorFixed", &FlexGrid::BackColorFixed, &FlexGrid::setBackColorFixed);
    colourProp("ForeColorFixed", &FlexGrid::ForeColorFixed, &FlexGrid::setForeColorFixed);
    colourProp("GridColor", &FlexGrid::GridColor, &FlexGrid::setGridColor);
    colourProp("GridColorFixed", &FlexGrid::GridColorFixed, &FlexGrid::setGridColorFixed);
    add("Sort", Put, [self](K, QVariantList& a) -> QVariant {
        FlexGrid& g = self->g();
        // Only 2 sorts in descending order; any other number sorts in ascending order. The column
        // is the one that is current at the time, so a caller sets Col first.
        g.Sort(g.Col(), com::toInt32(last(a)) != 2);
        return {};
    });
    add("AddItem", Method, [self](K, QVariantList& a) -> QVariant {
        // A row that was not given is passed on as -1.
        self->g().AddItem(com::toText(arg(a, 0)), given(a, 1) ? num(a, 1) : -1);
        return {};
    });
    add("RemoveItem", Method, [self](K, QVariantList& a) -> QVariant { self->g().RemoveItem(num(a, 0)); return {}; });
    add("Clear", Method, [self](K, QVariantList&) -> QVariant { self->g().Clear(); return {}; });
    add("AutoSize", Method, [self](K, QVariantList& a) -> QVariant {
        self->g().AutoSize(num(a, 0), given(a, 1) ? num(a, 1) : -1);
        return {};
    });
    add("Subtotal", Method, [self](K, QVariantList& a) -> QVariant {
        // Group and total columns that were not given go on as -1, which keeps them apart from
        // column 0.
        self->g().Subtotal(AggregateKind(num(a, 0)), given(a, 1) ? num(a, 1) : -1, given(a, 2) ? num(a, 2) : -1,
                           com::toText(arg(a, 3)));
        return {};
    });
    // Accepted both as a property get and as a method call, as late-bound callers may use either
    // form for a function with arguments. The handler does not look at the kind.
    add("Aggregate", Get | Method, [self](K, QVariantList& a) -> QVariant {
        return self->g().Aggregate(AggregateKind(num(a, 0)), num(a, 1), num(a, 2), num(a, 3), num(a, 4));
    });
    add("MergeRange", Method, [self](K, QVariantList& a) -> QVariant {
        self->g().MergeRange(num(a, 0), num(a, 1), num(a, 2), num(a, 3));
        return {};
    });
    add("SaveGrid", Method, [self](K, QVariantList& a) -> QVariant {
        // given() comes first, so a[2] is read only when the caller passed it; otherwise the last
        // argument is false.
        self->g().SaveGrid(com::toText(arg(a, 0)), num(a, 1), given(a, 2) && com::toBoolean(a[2]));
        return {};
    });
    add("PrintGrid", Method, [self](K, QVariantList& a) -> QVariant {
        // The dialog is shown unless the caller passes false. The result goes back to the caller,
        // and it is false when the dialog was cancelled.
        return self->g().PrintGrid(com::toText(arg(a, 0)), given(a, 1) ? com::toBoolean(a[1]) : true);
    });
    add("SetFocus", Method, [self](K, QVariantList&) -> QVariant { self->g().SetFocus(); return {}; });
    // Both forms of assignment are accepted, by reference and plain, and handled alike.
    add("DataSource", int(K::PropertyPutRef) | Put, [self](K, QVariantList& a) -> QVariant {
        const QVariant v = last(a);
        // The type must match exactly. Without this test, value<>() would turn an unrelated
        // variant into a default-constructed recordset and the real mistake would be hidden. A
        // recordset that is closed passes here and is refused by setDataSource().
        if (v.metaType() != QMetaType::fromType<db::Recordset>())
            throw com::Error(com::Error::TypeMismatch, self->className(),
                             QStringLiteral("منبع داده جدول بايد يك مجموعه ركورد باشد"));
        self->g().setDataSource(v.value<db::Recordset>());
        return {};
    });
    return members_;
}

} // namespace zt::grid

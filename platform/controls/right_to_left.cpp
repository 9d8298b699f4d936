/*
 * Makes a window and the widgets inside it draw text in their own layout direction instead of the
 * application's. ownRightToLeft sets the direction and calls adopt, which walks the widget tree,
 * gives each widget the shared proxy style and installs one shared event filter. That filter
 * adopts children that arrive later, once they are polished. While drawing, the style switches the
 * painter to the option's direction and back.
 */
#include "platform/controls/right_to_left.h"

#include <QApplication>
#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace zt::controls {

namespace {

// Draws with the painter set to the direction of the option (its widget's direction); the
// styles' text drawing then lays each text out in that direction.
class OwnDirectionStyle final : public QProxyStyle {
public:
    explicit OwnDirectionStyle(QStyle* base) : QProxyStyle(base) { setObjectName(QStringLiteral("ztRightToLeftStyle")); }

    void drawPrimitive(PrimitiveElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        Scope s(o, p);
        QProxyStyle::drawPrimitive(e, o, p, w);
    }
    void drawControl(ControlElement e, const QStyleOption* o, QPainter* p, const QWidget* w) const override
    {
        Scope s(o, p);
        QProxyStyle::drawControl(e, o, p, w);
    }
    void drawComplexControl(ComplexControl c, const QStyleOptionComplex* o, QPainter* p, const QWidget* w) const override
    {
        Scope s(o, p);
        QProxyStyle::drawComplexControl(c, o, p, w);
    }

private:
    class Scope {
    public:
        // A null p_ tells the destructor that nothing was changed, which covers a missing option
        // or painter and a painter already in the right direction.
        Scope(const QStyleOption* o, QPainter* p) : p_(p)
        {
            if (!o || !p || p->layoutDirection() == o->direction) {
                p_ = nullptr;
                return;
            }
            was_ = p->layoutDirection();
            p->setLayoutDirection(o->direction);
        }
        ~Scope()
        {
            if (p_)
                p_->setLayoutDirection(was_);
        }
        // A copy would restore the painter's direction a second time.
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        QPainter* p_;
        Qt::LayoutDirection was_ = Qt::LeftToRight;
    };
};

constexpr const char* AdoptedProperty = "ztOwnDirection";

void adopt(QWidget* w);

// Gives every widget that joins an adopted widget (shown, or made after it was shown) the style.
class Adopter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished || event->type() == QEvent::ChildAdded) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // A child just added is still being made: it is taken when it is polished.
            if (event->type() == QEvent::ChildPolished && child && child->isWidgetType())
                adopt(static_cast<QWidget*>(child));
        }
        return false;
    }
};

Adopter* adopter()
{
    static QPointer<Adopter> a;
    // The filter belongs to the application, so the QPointer turns null when that is destroyed and
    // the next call makes a new one.
    if (!a)
        a = new Adopter(qApp);
    return a;
}

void adopt(QWidget* w)
{
    if (!w->property(AdoptedProperty).toBool()) {
        w->setProperty(AdoptedProperty, true);
        if (w->style() != rightToLeftStyle())
            w->setStyle(rightToLeftStyle());
        w->installEventFilter(adopter());
    }
    // QWidget::setStyle does not reach child widgets, hence the walk. It also runs below a widget
    // already marked, so a repeated call still finds children not yet adopted.
    for (QObject* c : w->children())
        if (c->isWidgetType())
            adopt(static_cast<QWidget*>(c));
}

} // namespace

QStyle* rightToLeftStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        // QProxyStyle takes ownership of its base, so it gets a fresh instance of the
        // application's style, not the one the application is using.
        QStyle* base = QStyleFactory::create(QApplication::style()->name());
        style = new OwnDirectionStyle(base);
        // QWidget::setStyle takes no ownership, so the application has to own the shared style.
        style->setParent(qApp);
    }
    return style;
}

void ownRightToLeft(QWidget* window)
{
    if (!window)
        return;
    // Children without an explicit direction inherit this one; those set left to right keep
    // theirs.
    window->setLayoutDirection(Qt::RightToLeft);
    adopt(window);
}

} // namespace zt::controls

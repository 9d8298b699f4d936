#pragma once
// Texts of a rendered document that do not fit their boxes, named by layout and control, for
// the tests that guard every layout: a report prints whole words or the test says which lose
// what. A text allowed to overflow on purpose is listed with the reason.

#include "platform/engine/report.h"
#include "platform/engine/text_fit.h"
#include "platform/engine/text_layout.h"

#include <QString>
#include <QStringList>

#include <cmath>
#include <vector>

namespace zt::test {

struct AllowedOverflow {
    QString control;          // the control's name
    QString reason;           // why its text may be cut
};

// The design control a rendered text came from: the label or field whose box, placed at the
// page's left margin, lies where the text lies (fields inset their text a little), or nullptr.
inline const engine::Control* controlOf(const engine::Report& layout, const engine::TextItem& t)
{
    const engine::Control* best = nullptr;
    double bestScore = 200; // twips
    auto& page = const_cast<engine::Report&>(layout).page();
    for (engine::Section* s : layout.sections()) {
        for (const auto& c : s->controls) {
            if (c->kind != engine::ControlKind::Label && c->kind != engine::ControlKind::Field)
                continue;
            const double score = std::abs(page.leftMargin + c->left - t.rect.left()) + std::abs(c->width - t.rect.width());
            const bool same = c->caption == t.text || c->text == t.text;
            if (score < bestScore || (same && score <= bestScore + 1)) {
                best = c.get();
                bestScore = score;
            }
        }
    }
    return best;
}

// One line per text that does not fit: "layout / control: «text» loses «words»".
inline QStringList overflowReport(const engine::Document& doc, const engine::Report& layout, const QString& layoutName,
                                  const std::vector<AllowedOverflow>& allowed = {})
{
    QStringList out;
    for (const engine::Overflow& o : engine::overflowingTexts(doc)) {
        const engine::Control* c = controlOf(layout, o.text);
        const QString name = c ? c->name : QStringLiteral("?");
        bool ok = false;
        for (const AllowedOverflow& a : allowed)
            ok = ok || a.control == name;
        if (ok)
            continue;
        const QSizeF oneLine = engine::textExtent(doc.fonts.at(size_t(o.text.font)), o.text.text, 1e6, false, o.text.rightToLeft);
        const QString line = QStringLiteral("%1 / %2 (page %3): «%4» loses «%5» (box %6 × %7 twips; on one line it needs %8 × %9)")
                                 .arg(layoutName, name)
                                 .arg(o.page + 1)
                                 .arg(o.text.text, o.fit.lost)
                                 .arg(o.text.rect.width())
                                 .arg(o.text.rect.height())
                                 .arg(std::ceil(oneLine.width()))
                                 .arg(std::ceil(oneLine.height()));
        if (!out.contains(line))
            out << line;
    }
    return out;
}

} // namespace zt::test

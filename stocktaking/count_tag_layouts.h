#pragma once
// The count tags: the slips the counting teams fill in, one sheet per row of spr_BargShomKala
// (four items, arBargShomKala) or spr_BargShomKala_A4 (three items, arBargShomKala_A4), each
// item with its final, second and first count tag, top to bottom.
//
// arBargShomKala prints the caller's period and warehouse type (strDoreh, strDorehDsc,
// strNoeAnbar) on every tag, and one year and one warehouse for the whole print: those of
// item 1 of the first sheet that has them. Each run takes them afresh from its own rows.
// arBargShomKala_A4 prints every tag from its own row's columns.

#include "platform/engine/report.h"

namespace zt::stocktaking {

class CountTagLayout : public engine::Report {
public:
    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;
    void setPublicMember(const QString& name, const QVariant& value);

    QString strNoeAnbar, strDoreh, strDorehDsc;

    // The number of the tag (its title label lblTitleN) of an item place (1 based) and a count
    // row (0 final, 1 second, 2 first).
    int tagNumber(int item, int row) const { return (items_ - item) * 3 + row + 1; }
    int items() const { return items_; }

protected:
    explicit CountTagLayout(int items);

private:
    void Detail_Format();
    int items_;
    QString strSal_, strAnbarDsc_;
};

class arBargShomKala : public CountTagLayout {
public:
    arBargShomKala() : CountTagLayout(4) {}
};

class arBargShomKala_A4 : public CountTagLayout {
public:
    arBargShomKala_A4() : CountTagLayout(3) {}
};

} // namespace zt::stocktaking

#pragma once
// The lists the host prints for a stock-taking period from its own SQL text:
//
//   arShomAnbarGardani   the start list: the items with their tag numbers; its header is bound
//                        to the query's columns (the first row of each page)
//   arShomareshHa        a count list on the wide sheet: one count of the period
//   arShomareshHa_A4     the same on A4 width
//
// The status line is decided by each run from its own first row (VaziyatHa): the start list
// shows the period's status text (the design "------------" for a code outside 1 to 5 or an
// empty result); the count lists show "وضعيت نهايي" for code 4 and "وضعيت موقت" otherwise, and
// keep the caller's text for an empty result. A count list starts every ShowReport from its
// design subject and count caption, so that each call prints the design subject with its own
// text and the caption of its own count.

#include "platform/engine/report.h"

namespace zt::stocktaking {

class arShomAnbarGardani : public engine::Report {
public:
    static const QString kDesignStatus; // "------------"
    arShomAnbarGardani();
    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;
};

class CountListLayout : public engine::Report {
public:
    static const QString kDesignSubject; // "ليست كالاهاي شمارش"
    static const QString kDesignCount;   // "شمارش اول"

    void initialize() override;
    void reportStart() override;
    void toolbarClick(engine::Tool& tool) override;
    // The subject and the count caption as designed (before a caller fills them).
    void restoreDesign();

protected:
    explicit CountListLayout(bool wide);

private:
    bool wide_;
};

class arShomareshHa : public CountListLayout {
public:
    arShomareshHa() : CountListLayout(true) {}
};

class arShomareshHa_A4 : public CountListLayout {
public:
    arShomareshHa_A4() : CountListLayout(false) {}
};

} // namespace zt::stocktaking

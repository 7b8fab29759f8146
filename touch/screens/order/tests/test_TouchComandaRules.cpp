/*
 * Checks the calculations behind the touch order screen: paging and placing keys, row colours,
 * document kinds, texts and the money split of a bill. Local tables of cases are run through one
 * function at a time, and the values streamed after an expectation tell which row failed. The two
 * money functions change a bill in place, so each row starts from a fresh one.
 */
#include "OrderScreenLayout.h"
#include "TouchComandaRules.h"
#include "TouchComandaTotals.h"

#include <gtest/gtest.h>

TEST(TouchComandaRules, PageGeometryAndPages)
{
    struct Case {
        int w, h, ew, eh;
        int columns, rows, perPage;
    };
    // A key takes its size plus a 2 pixel gap, so 70 needs 72 and 4 * 72 gives 4 columns. perPage
    // is columns times rows, hence 0 when either is 0.
    const Case cases[] = {
        {4 * 72, 3 * 72, 70, 70, 4, 3, 12},
        {4 * 72 + 71, 3 * 72 + 71, 70, 70, 4, 3, 12}, // a part key does not count
        {71, 500, 70, 70, 0, 6, 0}, // too narrow for one key
        {10, 10, 70, 70, 0, 0, 0},
        {0, 0, 70, 70, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const PageGeometry g = ComputePageGeometry(c.w, c.h, c.ew, c.eh);
        EXPECT_EQ(g.columns, c.columns) << c.w << "x" << c.h;
        EXPECT_EQ(g.rows, c.rows) << c.w << "x" << c.h;
        EXPECT_EQ(g.perPage, c.perPage) << c.w << "x" << c.h;
    }

    struct Pages {
        int count, perPage, pages;
    };
    // Pages round up: 24 elements at 12 a page make 2, 25 make 3. A perPage of 0, as a too small
    // area yields, gives 0 pages.
    for (const Pages &p : {Pages {23, 12, 2}, Pages {24, 12, 2}, Pages {25, 12, 3},
             Pages {1, 12, 1}, Pages {0, 12, 0}, Pages {23, 0, 0}}) {
        EXPECT_EQ(PageCount(p.count, p.perPage), p.pages) << p.count << "/" << p.perPage;
    }

    // Pages and elements count from 1. Page 2 of 23 elements starts at 13 and holds the 11 left
    // over; a page past the end is empty.
    EXPECT_EQ(PageElements(1, 12, 23).first, 1);
    EXPECT_EQ(PageElements(1, 12, 23).size(), 12);
    EXPECT_EQ(PageElements(2, 12, 23).first, 13);
    EXPECT_EQ(PageElements(2, 12, 23).size(), 11);
    EXPECT_TRUE(PageElements(3, 12, 23).isEmpty());
    EXPECT_TRUE(PageElements(1, 0, 23).isEmpty());

    // Keys run left to right, 2 pixels apart, a new row after `columns` keys.
    EXPECT_EQ(ElementButtonPos(0, 4, 70, 60), QPoint(2, 2));
    EXPECT_EQ(ElementButtonPos(3, 4, 70, 60), QPoint(2 + 3 * 72, 2));
    // The index counts from 0, so key 4 opens the second row: y = 2 + (60 + 2) = 64.
    EXPECT_EQ(ElementButtonPos(4, 4, 70, 60), QPoint(2, 64));
}

TEST(TouchComandaRules, MenuPlaceholderRange)
{
    struct Case {
        int code, first, n;
        bool placeholder;
    };
    // The range is half open: first 100 with n 5 takes in 100 to 104. A first of 0 matches
    // nothing, so code 3 is refused although it lies within 0 to 4.
    const Case cases[] = {
        {100, 100, 5, true},
        {104, 100, 5, true},
        {105, 100, 5, false},
        {99, 100, 5, false},
        {100, 100, 0, false},
        {0, 0, 5, false},
        {3, 0, 5, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsMenuPlaceholder(c.code, c.first, c.n), c.placeholder)
            << c.code << " " << c.first << " " << c.n;
}

TEST(TouchComandaRules, RowColours)
{
    struct Case {
        double ordered, served;
        QColor normal, selected;
    };
    // The order of the checks matters: -1/-1 is blue, not the green of equal amounts. After that,
    // nothing served is blue, partly served red, fully served green, and more served than ordered
    // black.
    const Case cases[] = {
        {0, 2, Qt::blue, Qt::white}, // nothing ordered comes first
        {-1, -1, Qt::blue, Qt::white},
        {3, 0, Qt::blue, Qt::white},
        {3, 1, Qt::red, QColor(255, 159, 113)},
        {2, 2, QColor(0, 128, 0), QColor(0, 255, 0)},
        {1, 2, Qt::black, Qt::white},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ComandaRowColour(c.ordered, c.served, false), c.normal)
            << c.ordered << "/" << c.served;
        EXPECT_EQ(ComandaRowColour(c.ordered, c.served, true), c.selected)
            << c.ordered << "/" << c.served;
    }
}

TEST(TouchComandaRules, DocumentKinds)
{
    struct Case {
        const char *tipo;
        bool printed;
        int kinds;
    };
    // The result is a sum of bits. Printed adds 16 to RI, FA and CP (2 + 16 = 18) but changes
    // nothing for SC or the empty type.
    const Case cases[] = {
        {"SC", false, 1},
        {"SC", true, 1},
        {"RI", false, 2},
        {"RI", true, 18},
        {"FA", false, 4},
        {"FA", true, 20},
        {"CP", false, 15},
        {"CP", true, 31},
        {"", false, 15},
        {"", true, 15},
        {"XX", true, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DocumentKinds(QString::fromLatin1(c.tipo), c.printed), c.kinds)
            << c.tipo << " " << c.printed;
}

TEST(TouchComandaRules, WaiterStripTextsAndTypedValues)
{
    // Four keys share 402 pixels: (402 - 2) / 4 = 100 per step, less the 2 pixel gap leaves 98.
    const int lefts[] = {2, 102, 202, 302};
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(WaiterButtonRect(k, 4, 402, 74), QRect(lefts[k], 2, 98, 70));
    EXPECT_TRUE(WaiterButtonRect(0, 0, 402, 74).isNull());

    // Number 0 drops the name even though one is passed.
    EXPECT_EQ(WaiterCaption(0, QStringLiteral("Mario")), QStringLiteral("Cam. "));
    EXPECT_EQ(WaiterCaption(3, QStringLiteral("Mario")), QStringLiteral("Cam. 3 Mario"));

    EXPECT_EQ(ContoRichiestoText(1), QStringLiteral("SCONTRINO"));
    EXPECT_EQ(ContoRichiestoText(4), QStringLiteral("CONTO PROVA"));
    EXPECT_TRUE(ContoRichiestoText(5).isNull());

    struct Typed {
        const char *text;
        double value;
    };
    // The comma is the decimal sign. Text that is not one whole number, such as "1,2,3", counts as
    // 0 and not as its leading part.
    for (const Typed &t : {Typed {"12", 12}, Typed {"1,5", 1.5}, Typed {",5", 0.5}, Typed {"", 0},
             Typed {"1,2,3", 0}, Typed {"abc", 0}})
        EXPECT_DOUBLE_EQ(TypedValue(QString::fromLatin1(t.text)), t.value) << t.text;
}

TEST(TouchComandaTotals, BadgeRule)
{
    struct Case {
        const char *name;
        double credito, perc, imp, magg, scontatoPrima;
        bool convenzionato, known;
        double liquiditaFido;
        double scontato, netto, badge;
    };
    // Each row bills 30, and net is 30 plus surcharge less discount. A fixed amount replaces the
    // percentage: 5 with 10 % gives 5, not 8. Credit 29 leaves 1 open, so 10 % of 30 = 3 shrinks
    // to 1.
    const Case cases[] = {
        // A credit that covers the bill drops any discount.
        {"credit covers", 50, 10, 0, 2, 4, false, true, 100, 0, 32, 32},
        {"credit covers, agreed customer", 50, 10, 0, 0, 0, true, true, 100, 0, 30, 0},
        // No credit: the badge pays the whole net amount.
        {"no credit", 0, 0, 0, 0, 0, true, true, 0, 0, 30, 30},
        {"no credit, surcharge", 0, 0, 0, 1.5, 0, true, true, 0, 0, 31.5, 31.5},
        // The percentage discount is at most what the credit leaves open.
        {"percent", 20, 10, 0, 0, 0, true, true, 0, 3, 27, 0},
        {"percent beyond rest", 29, 10, 0, 0, 0, true, true, 0, 1, 29, 0},
        {"amount before percent", 20, 10, 5, 0, 0, true, true, 0, 5, 25, 0},
        // Outside the agreement the customer's means limit the badge payment.
        {"means", 20, 0, 0, 0, 0, false, true, 12, 0, 30, 12},
        {"unknown customer", 20, 0, 0, 0, 0, false, false, 12, 0, 30, 0},
    };
    for (const Case &c : cases) {
        TFieldsVenditat bill;
        bill.MAGGIORAZIONEIMP = c.magg;
        // An earlier discount must be overwritten: the first row starts with 4 and expects 0.
        bill.IMPORTOSCONTATO = c.scontatoPrima;
        BadgeTerms t;
        t.credito = c.credito;
        t.scontoPercentuale = c.perc;
        t.scontoImporto = c.imp;
        t.rapporto = QStringLiteral("A");
        t.rappConvenzionato = c.convenzionato ? QStringLiteral("A") : QStringLiteral("B");
        t.customerKnown = c.known;
        t.liquidita = c.liquiditaFido;
        ApplyBadgeRule(bill, 30, t);
        EXPECT_DOUBLE_EQ(double(bill.IMPORTO), 30) << c.name;
        EXPECT_NEAR(double(bill.IMPORTOSCONTATO), c.scontato, 1e-9) << c.name;
        EXPECT_NEAR(double(bill.IMPORTONETTO), c.netto, 1e-9) << c.name;
        // With credit, an agreed customer's badge pays nothing; otherwise it pays the net up to
        // the means, here 12 of 30.
        EXPECT_NEAR(double(bill.IMPBADGE), c.badge, 1e-9) << c.name;
    }
}

TEST(TouchComandaTotals, CashAndChange)
{
    struct Case {
        const char *name;
        double netto, badge, ticket, carta, buono, euro, conv;
        double contanti, resto;
    };
    // The net less all other payments decides both results: a positive rest is cash due, a
    // negative one is change. Foreign cash is divided by conv, so 80 / 2 = 40 against 30 gives 10
    // back; with conv 0 it is ignored.
    const Case cases[] = {
        {"all cash", 30, 0, 0, 0, 0, 0, 1, 30, 0},
        {"badge and ticket", 30, 10, 7, 0, 0, 0, 1, 13, 0},
        {"overpaid by voucher", 30, 0, 0, 0, 35, 0, 1, 0, 5},
        {"foreign cash converted", 30, 0, 0, 10, 0, 40, 2, 0, 0},
        {"foreign cash with change", 30, 0, 0, 0, 0, 80, 2, 0, 10},
        {"no rate", 30, 0, 0, 0, 0, 80, 0, 30, 0},
    };
    for (const Case &c : cases) {
        TFieldsVenditat bill;
        bill.IMPORTONETTO = c.netto;
        bill.IMPBADGE = c.badge;
        bill.IMPTICKET = c.ticket;
        bill.IMPCARTACREDITO = c.carta;
        bill.IMPBUONO = c.buono;
        bill.IMPEURO = c.euro;
        ApplyCashAndChange(bill, c.conv);
        EXPECT_NEAR(double(bill.IMPCONTANTI), c.contanti, 1e-9) << c.name;
        EXPECT_NEAR(double(bill.RESTO), c.resto, 1e-9) << c.name;
    }
}

TEST(OrderScreenLayout, FunctionKeysFillOneColumnThenMore)
{
    using namespace OrderScreenLayout;
    struct Case {
        int count, height;
        int columns, rows, keyHeight, width;
    };
    // Key heights stay between 44 and 60, with 2 pixels between keys. 500 / 10 - 2 = 48 fits one
    // column; 700 / 16 - 2 is about 41, so a second column is needed. Two columns are 2 * 100 + 2
    // = 202 wide.
    const Case cases[] = {
        {10, 768, 1, 10, 60, 100}, // room to spare: the keys at their largest
        {10, 500, 1, 10, 48, 100}, // a lower column: lower keys, still one column
        {16, 700, 2, 8, 60, 202}, // too low for 16 at 44: two columns of 8
        {15, 400, 2, 8, 48, 202}, // an odd count: the first column the fuller
        {3, 0, 3, 1, 44, 304}, // no height yet: one key per column, at the least height
        {0, 700, 0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const FunctionKeys k = PlaceFunctionKeys(c.count, c.height);
        EXPECT_EQ(k.columns, c.columns) << c.count << " " << c.height;
        EXPECT_EQ(k.rows, c.rows) << c.count << " " << c.height;
        EXPECT_EQ(k.keyHeight, c.keyHeight) << c.count << " " << c.height;
        EXPECT_EQ(k.width, c.width) << c.count << " " << c.height;
    }
    // Down the first column, then the next.
    const FunctionKeys two = PlaceFunctionKeys(16, 700);
    EXPECT_EQ(FunctionKeyRect(0, two), QRect(0, 0, 100, 60));
    EXPECT_EQ(FunctionKeyRect(7, two), QRect(0, 7 * 62, 100, 60));
    EXPECT_EQ(FunctionKeyRect(8, two), QRect(102, 0, 100, 60));
    EXPECT_TRUE(FunctionKeyRect(0, PlaceFunctionKeys(0, 700)).isNull());
    EXPECT_EQ(SmallPadKey(), QSize(48, 38));
}

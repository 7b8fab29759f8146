#include "DocumentPages.h"
#include "PrinterSettings.h"
#include "PrinterText.h"

#include <gtest/gtest.h>

namespace {

QStringList numbered(const QString &prefix, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i);
    return out;
}

DocumentLists lists(int header, int body, int footer)
{
    return {numbered(QStringLiteral("H"), header), numbered(QStringLiteral("B"), body),
        numbered(QStringLiteral("F"), footer), {}};
}

PrinterSettings continuous(int linesPerPage, int pageFoot)
{
    PrinterSettings s;
    s.ModuloContinuo = true;
    s.NumeroRigheTesto = linesPerPage;
    s.NumeroRighePP = pageFoot;
    s.codes.SPAGINA = QByteArray("\x0c");
    return s;
}

// Composes every page after the header got its two page lines, as a document does.
QList<QStringList> pages(DocumentLists l, const PrinterSettings &s, PageState *state = nullptr)
{
    PageState st = CountPages(l, s);
    l.header << QStringLiteral("P") << QString();
    QList<QStringList> out;
    for (st.page = 1; st.page <= st.pageCount; ++st.page) {
        ComposeDocumentPage(st, l, s);
        out << l.send;
    }
    if (state)
        *state = st;
    return out;
}

int count(const QStringList &page, const QString &line)
{
    return int(page.count(line));
}

} // namespace

TEST(DocumentPages, PageCountOfSingleSheets)
{
    PrinterSettings s; // 32 lines a page
    struct Case {
        int header, body, footer, capacity, pageCount;
    };
    const Case cases[] = {
        {10, 27, 8, 13, 3},
        {3, 25, 2, 26, 1},
        {3, 26, 2, 26, 1},
        {3, 27, 2, 26, 2},
        // An empty body still gets its page, so the footer is placed.
        {10, 0, 8, 13, 1},
        // Header and footer filling the sheet: one body line a page, nothing left out.
        {20, 3, 20, 1, 3},
    };
    for (const Case &c : cases) {
        const PageState st = CountPages(lists(c.header, c.body, c.footer), s);
        EXPECT_EQ(st.capacity, c.capacity) << c.header << "/" << c.body << "/" << c.footer;
        EXPECT_EQ(st.pageCount, c.pageCount) << c.header << "/" << c.body << "/" << c.footer;
    }
}

TEST(DocumentPages, ContinuousFormsPlaceTheFooterAtTheFootOfTheLastPage)
{
    // Capacity 10 and ten page-foot lines throughout: 32 lines a page, 11 header lines.
    const PrinterSettings s = continuous(32, 10);
    struct Case {
        int body, footer, pageCount, fill;
    };
    const Case cases[] = {
        {5, 15, 1, 0},
        {5, 5, 1, 10},
        {5, 18, 2, 2},
        {10, 5, 1, 0}, // rest 0: the footer fits the page foot
        {10, 15, 2, 5}, // rest 0: a page of its own
        {0, 5, 1, 15}, // no body: the footer is still placed
        {25, 8, 3, 7},
    };
    for (const Case &c : cases) {
        const PageState st = CountPages(lists(11, c.body, c.footer), s);
        EXPECT_EQ(st.capacity, 10);
        EXPECT_EQ(st.pageCount, c.pageCount) << c.body << "/" << c.footer;
        EXPECT_EQ(st.lastPageFill, c.fill) << c.body << "/" << c.footer;
    }

    // Body 5, footer 15: header, 5 body lines and 15 footer lines, then the page end.
    QList<QStringList> p = pages(lists(11, 5, 15), s);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].mid(13, 5), numbered(QStringLiteral("B"), 5));
    EXPECT_EQ(p[0].mid(18, 15), numbered(QStringLiteral("F"), 15));
    EXPECT_EQ(p[0].size(), 13 + 20 + 1);
    EXPECT_EQ(p[0].last(), PrinterText::codes("\x0c"));

    // Body 5, footer 5: ten blank lines between body and footer.
    p = pages(lists(11, 5, 5), s);
    ASSERT_EQ(p.size(), 1);
    EXPECT_EQ(p[0].mid(18, 10), QStringList(10, QString()));
    EXPECT_EQ(p[0].mid(28, 5), numbered(QStringLiteral("F"), 5));

    // Body 5, footer 18: the first page ends with 15 blank lines after the body, the
    // second holds the header, 2 blank lines and the footer.
    p = pages(lists(11, 5, 18), s);
    ASSERT_EQ(p.size(), 2);
    EXPECT_EQ(p[0].mid(18, 15), QStringList(15, QString()));
    EXPECT_EQ(p[0].size(), 13 + 5 + 15 + 1);
    EXPECT_EQ(count(p[0], QStringLiteral("F1")), 0);
    EXPECT_EQ(p[1].mid(13, 2), QStringList(2, QString()));
    EXPECT_EQ(p[1].mid(15, 18), numbered(QStringLiteral("F"), 18));
    // Every page of a continuous form is as long as the form.
    EXPECT_EQ(p[0].size(), p[1].size());

    // A body running over three pages: ten page-foot blank lines after each full page.
    p = pages(lists(11, 25, 8), s);
    ASSERT_EQ(p.size(), 3);
    EXPECT_EQ(p[0].mid(23, 10), QStringList(10, QString()));
    EXPECT_EQ(p[2].mid(13, 5), numbered(QStringLiteral("B"), 25).mid(20, 5));
    EXPECT_EQ(p[2].mid(25, 8), numbered(QStringLiteral("F"), 8));
}

TEST(DocumentPages, ASingleSheetEndsWithItsCodes)
{
    PrinterSettings s;
    s.codes.SREVERSE = QByteArray("\x1b"
                                  "e");
    s.codes.STAGLIO = QByteArray("\x1dV\x01");
    s.codes.SCASSETTO = QByteArray("\x1bp");
    s.codes.SCARRELLO = QByteArray("\x0c");
    // 3 header + 2 page lines + 15 body lines = 20 lines before the reverse feed.
    QList<QStringList> p = pages(lists(3, 15, 0), s);
    ASSERT_EQ(p.size(), 1);
    const QStringList &page = p[0];
    ASSERT_EQ(page.size(), 24);
    EXPECT_EQ(PrinterText::bytes(page.at(20)),
        QByteArray("\x1b"
                   "e\x14"));
    EXPECT_EQ(PrinterText::bytes(page.at(21)), QByteArray("\x1dV\x01"));
    EXPECT_EQ(PrinterText::bytes(page.at(22)), QByteArray("\x1bp"));
    EXPECT_EQ(PrinterText::bytes(page.at(23)), QByteArray("\x0c"));

    // Without reverse feed, cut or drawer code the page ends with the carriage code
    // alone, present even when the model has none.
    PrinterSettings bare;
    bare.RitornoStampa = false;
    p = pages(lists(3, 2, 1), bare);
    EXPECT_EQ(p[0].size(), 3 + 2 + 2 + 1 + 1);
    EXPECT_EQ(p[0].last(), QString());
    EXPECT_EQ(p[0].at(p[0].size() - 2), QStringLiteral("F1"));
}

TEST(DocumentPages, TheFooterComesOnceOnTheLastSheet)
{
    PrinterSettings s; // 32 lines; header 10, footer 8: 13 body lines a page
    PageState st;
    const QList<QStringList> p = pages(lists(10, 27, 8), s, &st);
    ASSERT_EQ(p.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(count(p[i], QStringLiteral("F8")), i == 2 ? 1 : 0);
    EXPECT_EQ(count(p[0], QStringLiteral("B13")), 1);
    EXPECT_EQ(count(p[1], QStringLiteral("B14")), 1);
    EXPECT_EQ(count(p[2], QStringLiteral("B27")), 1);
    EXPECT_EQ(st.bodyIndex, 27);
}

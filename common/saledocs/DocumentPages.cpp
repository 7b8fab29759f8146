/*
 * Divides a text document into printer pages and builds the lines of one page at a time. The page
 * count is worked out first and fixes the body lines per page and the blank lines that continuous
 * forms need. Composing a page then reads those figures and moves the body index on, so pages must
 * be composed in order. The page number is only read here; the caller advances it.
 */
#include "DocumentPages.h"

#include "PrinterSettings.h"
#include "PrinterText.h"

namespace {

void appendBlank(QStringList &list, int count)
{
    for (int i = 0; i < count; ++i)
        list.append(QString());
}

} // namespace

PageState CountPages(const DocumentLists &lists, const PrinterSettings &settings)
{
    PageState s;
    const int header = int(lists.header.size());
    const int body = int(lists.body.size());
    const int footer = int(lists.footer.size());
    if (!settings.ModuloContinuo) {
        // The extra 1 keeps room for the page line. With 40 lines, a header of 8 and a footer of
        // 6, 25 body lines fit, and a body of 60 takes (60 + 24) / 25 = 3 pages.
        s.capacity = qMax(1, settings.NumeroRigheTesto - header - footer - 1);
        s.pageCount = qMax(1, (body + s.capacity - 1) / s.capacity);
        return s;
    }
    const int pp = settings.NumeroRighePP;
    s.capacity = qMax(1, settings.NumeroRigheTesto - header - pp - 1);
    const int full = body / s.capacity;
    int rest = body % s.capacity;
    if (rest == 0 && footer - pp < 1 && full > 0) {
        // The footer fits in the page foot after the last full page.
        s.pageCount = full;
        return s;
    }
    if (rest == 0 && full > 0) {
        // The footer gets a page to itself. A rest equal to the capacity means the last body page
        // is full and needs no filling.
        s.lastPageRest = s.capacity;
        s.lastPageFill = s.capacity + pp - footer;
        s.pageCount = full + 1;
        return s;
    }
    // Body lines left for a last page, or no body at all: the footer follows them, on
    // further pages when it does not fit.
    const int x = footer + rest - pp;
    // With capacity 25, page foot 4 and footer 6, a rest of 10 gives x = 12 and no extra page; a
    // rest of 24 gives x = 26 and one extra page for the footer.
    const int extra = x > 0 ? (x + s.capacity - 1) / s.capacity - 1 : 0;
    s.lastPageRest = rest;
    s.lastPageFill = extra == 0 ? s.capacity + pp - footer - rest : s.capacity + pp - footer;
    s.pageCount = full + extra + 1;
    return s;
}

void ComposeDocumentPage(PageState &state, DocumentLists &lists, const PrinterSettings &settings)
{
    QStringList &send = lists.send;
    send = lists.header;
    const int body = int(lists.body.size());
    for (int n = 0; n < state.capacity && state.bodyIndex < body; ++n)
        send.append(lists.body.at(state.bodyIndex++));
    const bool last = state.page >= state.pageCount;
    if (settings.ModuloContinuo) {
        // More body follows, so only the page foot is left blank. When the body ends here but the
        // footer is on a later page, the unused body lines are filled too.
        if (state.bodyIndex < body)
            appendBlank(send, settings.NumeroRighePP);
        else if (!last)
            appendBlank(send, settings.NumeroRighePP + state.capacity - state.lastPageRest);
    }
    if (last) {
        if (settings.ModuloContinuo)
            appendBlank(send, state.lastPageFill);
        send.append(lists.footer);
    }
    const PrinterModelCodes &c = settings.codes;
    if (settings.ModuloContinuo) {
        send.append(PrinterText::codes(c.SPAGINA));
        return;
    }
    // The count is taken before this line is added and wraps to fit one character: 40 lines give
    // 40, 300 give 44.
    if (settings.RitornoStampa)
        send.append(PrinterText::codes(c.SREVERSE) + PrinterText::codeChar(int(send.size() % 256)));
    if (!c.STAGLIO.isEmpty())
        send.append(PrinterText::codes(c.STAGLIO));
    if (!c.SCASSETTO.isEmpty())
        send.append(PrinterText::codes(c.SCASSETTO));
    send.append(PrinterText::codes(c.SCARRELLO));
}

#pragma once

#include <QStringList>

struct PrinterSettings;

// The lines of one text document: the header printed at the top of every page (its last
// two lines are the page line and a blank line), the body cut into pages, the footer
// printed once on the last page, and the send list, the page being sent.
struct DocumentLists {
    QStringList header;
    QStringList body;
    QStringList footer;
    QStringList send;

    void clear() { *this = {}; }
};

// Where the sending of a document stands.
struct PageState {
    int page = 1;
    int pageCount = 0;
    // Body lines per page.
    int capacity = 0;
    // Next body line to place.
    int bodyIndex = 0;
    // Last line of the send list already sent (-1 before the first).
    int sendIndex = -1;
    // Continuous forms: body lines on the last body page, blank lines before the footer
    // on the last page.
    int lastPageRest = 0;
    int lastPageFill = 0;
    // "CUSTOM" forms: the page has not been sent once yet.
    bool firstPass = true;
};

// Page 1 of a document whose header does not hold its page line yet: the capacity and
// the page count. Single sheets: capacity = lines per page - header - footer - 1.
// Continuous forms: capacity = lines per page - header - page-foot lines - 1, and the
// footer may need pages of its own. A capacity below 1 is taken as 1 and a document has
// at least one page, so that neither the body nor the footer is ever left out.
PageState CountPages(const DocumentLists &lists, const PrinterSettings &settings);

// The state's page into the send list: the header, the page's body lines, the blank
// lines of continuous forms, the footer on the last page, the page-end codes.
void ComposeDocumentPage(PageState &state, DocumentLists &lists, const PrinterSettings &settings);

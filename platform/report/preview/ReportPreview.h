#pragma once

#include "ReportDocument.h"

#include <QDialog>

class QLabel;
class QScrollArea;
class QPrinter;

// The preview window of a report: one page at a time, zoom, page navigation, printing
// through the print dialog and saving as PDF. It opens with the page's width filling the
// window. Errors of printing and saving are shown in a message box and leave the window
// open.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    explicit ReportPreview(ReportDocument document, QWidget *parent = nullptr);

    // Shows the document modally and returns when the window closes.
    static void preview(const ReportDocument &document, QWidget *parent = nullptr);

    const ReportDocument &document() const { return m_document; }
    // 0-based.
    int currentPage() const { return m_page; }
    void setCurrentPage(int page);
    // 1.0 shows the page at its paper size on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // The zoom that fits the page's width, or the whole page, in the window.
    void fitWidth();
    void fitPage();

    // What the window shows of the current page.
    QImage pageImage() const;
    QString pageText() const;

    void savePdf(const QString &path);
    void print(QPrinter &printer);

public slots:
    void firstPage() { setCurrentPage(0); }
    void previousPage() { setCurrentPage(m_page - 1); }
    void nextPage() { setCurrentPage(m_page + 1); }
    void lastPage() { setCurrentPage(m_document.pageCount() - 1); }
    void zoomIn() { setZoom(m_zoom * 1.25); }
    void zoomOut() { setZoom(m_zoom / 1.25); }
    // Ask for the printer (or a file), and for a PDF name.
    void askPrint();
    void askSavePdf();

signals:
    // The document went to a printer from the window.
    void printed();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    double screenDotsPerMm() const;

    ReportDocument m_document;
    int m_page = 0;
    double m_zoom = 1.0;
    bool m_shown = false;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageView = nullptr;
    QLabel *m_pageLabel = nullptr;
};

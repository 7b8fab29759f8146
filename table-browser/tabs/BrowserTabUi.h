#pragma once

#include <QString>

class QWidget;
class ReportDocument;

namespace quorlo {

// What the structure and import/export tabs show outside themselves: messages,
// a report's preview or print, a text report read before going on, a folder
// choice. The tabs use the standard windows unless a test gives its own.
class BrowserTabUi {
public:
    virtual ~BrowserTabUi() = default;
    virtual void showError(QWidget *parent, const QString &text);
    virtual void showInfo(QWidget *parent, const QString &text);
    // The preview window, or the print dialog and the printer.
    virtual void showReport(QWidget *parent, const ReportDocument &document, bool preview);
    // Shows a text file and returns when the user closes it.
    virtual void openTextFile(QWidget *parent, const QString &path);
    // Empty when cancelled.
    virtual QString chooseFolder(QWidget *parent, const QString &start);

    // The shared instance with the standard windows.
    static BrowserTabUi &standard();
};

} // namespace quorlo

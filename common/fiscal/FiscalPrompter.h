#pragma once

#include <QString>

// How the fiscal layer asks and tells the operator. Programs wire it to their message
// dialogs; tests to scripted answers. Without one, questions are answered "No" and
// messages go nowhere.
class FiscalPrompter {
public:
    virtual ~FiscalPrompter() = default;
    // A warning with Yes and No; true for Yes.
    virtual bool ChiediConferma(const QString &testo) = 0;
    virtual void Informazione(const QString &testo) = 0;
    virtual void Errore(const QString &testo) = 0;
};

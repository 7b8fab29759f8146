#pragma once

#include <QString>

// How the wizard's data modules talk to the technician: the program wires message
// boxes, tests script the answers.
class WizardPrompter {
public:
    virtual ~WizardPrompter() = default;
    // A warning with an OK button.
    virtual void Avviso(const QString &text) = 0;
    // An information with an OK button.
    virtual void Informazione(const QString &text) = 0;
    // An error with an OK button.
    virtual void Errore(const QString &text) = 0;
    // A question with Yes and No; true for Yes.
    virtual bool Conferma(const QString &text) = 0;
};

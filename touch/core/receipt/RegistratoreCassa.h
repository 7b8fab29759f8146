#pragma once

#include "CashRegisterControl.h"
#include "OperationError.h"

#include <QString>
#include <stdexcept>

// A register that refused to be enabled by its configuration.
class ErroreCassa : public OperationError {
public:
    using OperationError::OperationError;
};

// [Scontrino] of the sale INI as the register reads it at creation.
struct RegistratoreCassaSettings {
    QString COM = QStringLiteral("1");
    QString ParamImpostazione;
    int ArtNonPagato = 1999;
    // Tempoattesa: the pause after each step of the opening, in ms.
    int TempoAttesaMs = 1000;
};

// The descriptions the register asks for: an empty text for a code without a row; a
// look-up that cannot read throws.
class EcrLookups {
public:
    virtual ~EcrLookups() = default;
    virtual QString DescrizioneArticolo(int articolo) = 0;
    virtual QString DescrizioneVariante(int variante) = 0;
    virtual QString RagioneSocialeCliente(int cliente) = 0;
    // The customer of a badge; 0 when there is none.
    virtual int ClienteBadge(int badge) = 0;
};

// What the register's window shows and asks.
class RegistratoreCassaUi {
public:
    virtual ~RegistratoreCassaUi() = default;
    virtual void MostraStato(const QString &stato) = 0;
    // The register is enabled: the window goes out of sight.
    virtual void Nascondi() = 0;
    // An error with Yes and No; true for Yes.
    virtual bool ChiediRitenta(const QString &testo) = 0;
    virtual void Messaggio(const QString &testo) = 0;
    // The pause after a step; the screen stays blocked meanwhile.
    virtual void Attendi(int ms) = 0;
};

// The cash register that runs the sale on its own keyboard (receipt driver 3): opened
// and configured at start, then answering the register's requests for the descriptions
// of articles, variants, customers and badges. No receipt goes through it.
//
// A failed opening leaves the state text as its only sign; a failed configuration closes
// the register and offers a retry; a data request never raises: one whose look-up fails
// is left unanswered and told to the cashier (Messaggio).
class RegistratoreCassa : public CashRegisterEvents {
public:
    RegistratoreCassa(CashRegisterControl &ecr, EcrLookups &lookups, RegistratoreCassaUi &ui,
        const RegistratoreCassaSettings &settings);
    ~RegistratoreCassa() override;

    CashRegisterControl &EcrCassa() { return m_ecr; }

    // Opens and configures the register. Throws OperationError when [Scontrino] COM is
    // not a number.
    void Apri();
    void Chiudi();
    // The text of a register state; empty for a state without one.
    static QString TestoStato(int stato);

    void OnDataRequestEvent(QString &data) override;
    void OnDataEvent(const QString &data) override;
    void OnErrorEvent(int resultCode, int errorLocus) override;

private:
    // True when the register took its configuration; on failure the register is closed
    // and, on the operator's Yes, opened again.
    bool imposta();
    void mostraStato();
    void cancellaOccupato();
    QString rispostaProdotto(const QString &s);
    QString rispostaCliente(const QString &s);
    QString testoBadge(int badge);

    CashRegisterControl &m_ecr;
    EcrLookups &m_lookups;
    RegistratoreCassaUi &m_ui;
    RegistratoreCassaSettings m_settings;
};

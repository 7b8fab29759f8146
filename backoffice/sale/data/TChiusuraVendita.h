#pragma once

#include "OperationError.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <stdexcept>

class Dataset;
class QTimer;
class SerialPort;
class TDmModificaTavolo;
class TDmVendita;
class Transaction;
namespace desk {
class DeskSaleDocuments;
class TDmSondeo;
} // namespace desk

// A change below zero: the payments do not cover the amount due.
class ERestoNegativo : public RefusedError {
public:
    using RefusedError::RefusedError;
};

// A table bill refused because handheld lines were parked for the table while this station
// held it: they belong to this bill, and land on the order, which stays open, once the
// station lets the table go. Nothing was written.
class EPalmariInAttesa : public RefusedError {
public:
    explicit EPalmariInAttesa(int righe)
        : RefusedError(testo())
        , m_righe(righe)
    {
    }
    int righe() const { return m_righe; }

    static QString testo()
    {
        return QStringLiteral("Sono arrivati ordini dai palmari per questo tavolo.\n\r"
                              "Le righe vengono aggiunte alla comanda all'uscita dal tavolo: "
                              "riaprire il tavolo, controllare la comanda e richiedere di nuovo "
                              "il conto.");
    }

private:
    int m_righe = 0;
};

// No deferred-receipt number could be had for a test bill turned into a receipt: the close
// wrote nothing and the operation is to be cancelled.
class ENumeroNonStampate : public OperationError {
public:
    using OperationError::OperationError;
};

// The close of a counter or table bill, without widgets: the confirmation of the document,
// the copy of the open order into the closed sale (Venditat, Venditad, M_Varianti with
// FRAZIONAMENTO 1 to k), test bills kept in the test-bill database or turned into deferred
// receipts, the badge customer's debit, the document's number and its print on the
// documents printer.
//
// The close is one transaction on the main database: a closed row that cannot be written
// leaves nothing written and the open order as it was, and the error reaches the caller.
// The document is printed after the commit: a print that fails is reported in the result,
// the sale stays registered once and can be reprinted.
class TChiusuraVendita {
public:
    enum Documento { NessunDocumento = -1, Ricevuta = 0, Fattura = 1, ContoProva = 2 };
    // The closing dialog's outcomes.
    enum Esito { StampaEChiudi, Rettifica, Parcheggia, CambiaDocumento, NonStampare };

    // Told as a document starts printing: its header's net amount and cash.
    std::function<void(double netto, double contanti)> stampaAvviata;

    struct Risultato {
        // The closed sale was written (the open order deleted).
        bool registrata = false;
        // The parts copied (k): the last closed header has FRAZIONAMENTO k.
        int parti = 0;
        // The closed header last written (the one printed), 0 without one.
        int ultimaParte = 0;
        // The document's type and number once issued ("RI", "FA": NUMERORICEVUTA or
        // NUMEROFATTURA; 0 for a test bill).
        QString tipo;
        int numero = 0;
        // The document was handed to the printer.
        bool stampato = false;
        // Why the document was not printed (empty when it was, or was not asked for).
        QString erroreStampa;
        // The open order the lines that no part of a divided or step-by-step bill took
        // (they reached the order after it was divided) were kept in, 0 without such lines.
        int ordineRighe = 0;
    };

    // numeri: on the same database as dm.database() (its TAB_NUMV number joins the
    // close's transaction). sondeo and documenti may be null (no test-bill copies; no
    // numbering or printing).
    TChiusuraVendita(TDmVendita &dm, TDmModificaTavolo &numeri, desk::TDmSondeo *sondeo,
        desk::DeskSaleDocuments *documenti);

    // The printer the document goes to; without it the document is issued (number, date)
    // but not printed.
    void setStampante(SerialPort *porta, QTimer *timer)
    {
        m_porta = porta;
        m_timer = timer;
    }

    desk::DeskSaleDocuments *documenti() const { return m_documenti; }

    static QString CodiceDocumento(Documento documento);

    // The operator's confirmation of the document on the header being billed: refuses a
    // negative change with ERestoNegativo, then sets TIPODOCUMENTO, IVA for an invoice
    // (the till's rate) and TIPOCONTO, and posts the header.
    void ConfermaDocumento(Dataset &testata, Documento documento, const QString &tipoConto);

    // The outcome of the closing dialog for the operation's bill: "Stampa e chiudi" and
    // "Non stampare e chiudi" register the sale (a test bill is first issued and printed
    // from the open order, then registered without a second print); "Parcheggia" issues
    // and prints the document from the open order, which stays open; the others change
    // nothing. Both the close and the park of a table's bill are refused with
    // EPalmariInAttesa while handheld lines wait for the table (as RegistraVendita).
    Risultato ChiudiConto(int progressivo, Esito esito);

    // A part of a divided or step-by-step bill that is not the last: its document is
    // issued (numbered unless it has its number) and printed from the open order, where
    // the part stays until the last part closes the sale.
    Risultato StampaParte(int progressivo, int frazionamento);

    // Writes the closed sale of the operation and deletes its open order, in one
    // transaction; with stampa the last closed document gets its number (when it has none)
    // and is printed after the commit. Throws DbError (nothing written),
    // ENumeroNonStampate, or EPalmariInAttesa when the close would free a table for
    // which handheld lines are parked (RefusedError when their count cannot be read).
    // The order's lines that no part of a divided or step-by-step bill took are not
    // closed: they become a new open order of the table (ordineRighe).
    Risultato RegistraVendita(int progressivo, bool stampa);

    // The reprint of a closed sale's document (Venditat PROGRESSIVO, FRAZIONAMENTO) as it
    // was issued: no new number, nothing else written. registrata false when the sale is
    // missing; a print that fails is reported in erroreStampa.
    Risultato RistampaDocumento(int progressivo, int frazionamento);

private:
    struct Copia;
    void controllaRighePalmari(const QVariantMap &testata, int progressivo);
    int tieniRigheNonDivise(const QVariantMap &testata, int progressivo);
    int copiaParte(Copia &c, const QVariantMap &testata, bool conversione);
    void copiaProva(std::optional<Copia> &prova, std::optional<Transaction> &txProva,
        const QVariantMap &h, int k);
    void addebitaBadge(const QVariantMap &testata);
    QList<QVariantMap> chiudiMenu(Dataset &t, const QString &menu, int progressivo, int k);
    void emettiDocumento(const QString &tabella, int progressivo, int frazionamento,
        const QString &tipo, bool numera, Risultato &r);
    void stampa(int progressivo, int frazionamento, bool aperta, Risultato &r);

    TDmVendita &m_dm;
    TDmModificaTavolo &m_numeri;
    desk::TDmSondeo *m_sondeo;
    desk::DeskSaleDocuments *m_documenti;
    SerialPort *m_porta = nullptr;
    QTimer *m_timer = nullptr;
};

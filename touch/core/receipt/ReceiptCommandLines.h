#pragma once

#include "ReceiptDriver.h"

#include <QList>
#include <QString>
#include <QStringList>

// The lines of the receipt command file that an external receipt program or the serial
// cash register of driver 6 turns into a fiscal receipt. Built from a closed sale read
// back by TDmScontrinoFile; pure text, so that every driver's output can be checked.

struct ReceiptVariant {
    QString descrizione;
    double prezzo = 0;
    int reparto = 0;
};

struct ReceiptRow {
    QString descrizione;
    double prezzoUnitario = 0;
    double qtaOrdinata = 0;
    int reparto = 0;
    // The row's variants with a price, in ID_VARIANTE order.
    QList<ReceiptVariant> varianti;
};

struct ReceiptCustomer {
    enum class Nota { Nessuna, Fattura, Credito };
    enum class Tipo { Nessuno, BuonoOBadge, Intestatario };
    Tipo tipo = Tipo::Nessuno;
    QString nome;
    QString codiceFiscale;
    // "Badge nr. ..." for a badge customer, else empty.
    QString testoBadge;
    Nota nota = Nota::Nessuna;
    double credito = 0;
    // The badge of a badge customer (0: none) and its owner's name.
    int numeroBadge = 0;
    QString nomeBadge;
    // Tab_cli.RAPPORTO of the badge customer.
    QString rapportoBadge;
};

struct ReceiptSale {
    int progressivo = 0;
    int nTavolo = 0;
    // Cliente.FL_STAMPA_ELEM_NO_PREZ: rows without price are printed (fiscal layer).
    bool stampaSenzaPrezzo = false;
    // Table line: the table's name when it is written (empty: none).
    QString nomeTavolo;
    // Name of the forced table of the close (empty: none).
    QString nomeTavoloForzato;
    bool stampaProgressivo = false;
    // Voucher line: the voucher article's description and amount (0: none).
    QString descrizioneBuono;
    double importoBuonoArticolo = 0;
    int repartoBuono = 1;
    QList<ReceiptRow> righe;
    double importoScontato = 0;
    double maggiorazioneImp = 0;
    double maggiorazionePerc = 0;
    ReceiptCustomer cliente;
    double impTicket = 0, impBadge = 0, impBuono = 0, importoNetto = 0;
    double impCartaCredito = 0, impContanti = 0, impEuro = 0, resto = 0;
    double convLireEuro = 0;
    // Cliente.DD_ULTIMA_RIGA_DOC.
    QString ultimaRiga;
    // Loyalty points block.
    bool punti = false;
    double saldoPuntiPrecedente = 0, puntiGuadagnati = 0, puntiSpesi = 0;
};

struct ReceiptCommandFile {
    QStringList righe;
    // True when the receipt holds at least one sale line.
    bool rigaVendita = false;
};

namespace ReceiptLines {

// A text typed by an operator made safe for a command line: ':' becomes '.', '"'
// becomes '\'', CR and LF become blanks, so no field or line can be forged.
QString PulisciCampo(const QString &text);
// Shortest decimal form with the locale's separator, no thousands separator.
QString TestoGenerale(double value);
// A quantity as the register takes it: at most the fiscal printer's decimals, none when
// whole, the regional decimal separator.
QString TestoQuantita(double value);
// Thousands separators and two decimals (",0.00").
QString TestoMigliaia(double value);
// The heading prefix of the driver: INTESTA (2), @ (6), DESC (others).
QString Prefisso(int driver);

QString RigaRegistratore(const QString &descrizione, int reparto, double quantita, double importo);
QString RigaPagamentoRegistratore(int codice, double importo);
QStringList IntestazioneClienteRegistratore(const QString &nome, const QString &testoBadge,
    const QString &codiceFiscale, const QString &nota);

// Every line of the command file of the sale for the driver, without line ends; each
// driver's lines come from a writer of its own.
ReceiptCommandFile RigheFileScontrino(ReceiptDriver driver, const ReceiptSale &sale);
// The same for a stored DriverCassa value.
ReceiptCommandFile RigheFileScontrino(int driver, const ReceiptSale &sale);

} // namespace ReceiptLines

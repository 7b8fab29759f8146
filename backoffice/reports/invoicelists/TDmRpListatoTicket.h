#pragma once

#include <QDateTime>
#include <QList>
#include <optional>

class Database;

// What the ticket listing is asked for, filled by its dialog.
struct TDatiStampaListatoTicket {
    QDateTime DataInizio; // first day at 00:00:00
    QDateTime DataFine; // last day at 23:59:59
    int Ditta = 0; // issuer, 0: every issuer
    std::optional<double> Taglio; // face value; none: every value
    int Colonne = 1;
};

// One ticket slot taken: of a closed sale (its number) or of a customer deposit (the
// depositing customer, operation number 0).
struct ListatoTicketRow {
    int CODICE = 0; // issuer
    QString DITTATICKET; // issuer's name
    QDate DATAOPERAZIONE;
    int NR_OPERAZIONE = 0;
    int QUANTITA = 0;
    double TAGLIO = 0;
    double TOTALE = 0;
    QString CLIENTE;
};

// The meal tickets of a period from the closed sales and the customer deposits, grouped
// by issuer in the issuers' code order; slots of an issuer missing from Tab_tick are
// left out. Reads only.
class TDmRpListatoTicket {
public:
    // sales: the database of the closed sales ([Database] DBName); cuvoro: deposits,
    // customers and issuers.
    TDmRpListatoTicket(Database &sales, Database &cuvoro);

    // A query that fails throws, with the database's text.
    void Carica(const TDatiStampaListatoTicket &dati);
    const QList<ListatoTicketRow> &rows() const { return m_rows; }

    // The venue's RAGIONESOCIALE (the first row of Cliente); empty when there is none.
    static QString RagioneSociale(Database &sales);

private:
    Database &m_sales;
    Database &m_cuvoro;
    QList<ListatoTicketRow> m_rows;
};

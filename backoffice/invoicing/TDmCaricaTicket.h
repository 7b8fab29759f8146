#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Database;
class TDeskPrompter;
class TDmModificaTavolo;

// The tickets read of one company and face value.
struct TicketRead {
    int marchio = 0; // Tab_tick.ID
    int taglioInt = 0; // face value in cents
    QString descrizione; // the company's DESCRIZIONE, empty when not found
    int quantita = 0;
    double taglio() const { return taglioInt * 0.01; }
    double totale() const { return quantita * taglio(); }
};

// A ticket issuer a grid row can name.
struct TicketCompany {
    int id = 0; // Tab_tick.ID
    QString descrizione;
};

// The [Ticket] settings of the outside tickets' load.
struct CaricaTicketSettings {
    int tipoCaricamento = 0; // 0 none, 1 balancing, 2 complete
    int ticketGenerico = 0; // company of the balancing sale
    int articoloGen = 0; // article of the balancing sale's line
    int cassa = 0; // the till that books the sale
};

// Loading of the meal tickets counted by the outside ticket reader: its file, one line
// per ticket, grouped by company and face value; in the balancing mode the value the
// file holds beyond the tickets of the deposits and sales since the load date is booked
// as one receipt sale paid in tickets of the generic company, its header and line in one
// transaction.
class TDmCaricaTicket {
public:
    static const QString FileInesistente;
    static const QString NessunaRegistrazione;
    static const QString ImportoDaCaricare;
    static const QString CaricamentoTerminato;
    static const QString ErroreCaricamento;

    TDmCaricaTicket(Database *db, TDmModificaTavolo *numbering);

    // DESCRIZIONE of the meal-ticket company id of Tab_tick; none when no row has it.
    static std::optional<QString> companyName(Database &db, int id);

    // Reads the file: a line counts when it ends with ";", its company (field 7) and its
    // cents (field 10) are whole numbers of at least 1 and its date (field 9, yyyymmdd)
    // is not before loadDate. False (after the message) when the file is missing. A line
    // whose date cannot be read stops the reading: an OperationError naming the line,
    // with the rows read before it kept.
    bool Acquire(const QString &path, const QDate &loadDate, TDeskPrompter &prompter);
    QList<TicketRead> &rows() { return m_rows; }
    const QList<TicketRead> &rows() const { return m_rows; }
    int TotalQuantity() const;
    double FileTotal() const;

    // A row the operator adds before row `at` (at the end when `at` is out of range): no
    // company yet and no tickets counted (the count is the reader's). Returns its index.
    int InsertRow(int at);
    // The company of a row, with its description.
    void SetCompany(int row, int marchio);
    // The ticket issuers, by code, for the company column.
    QList<TicketCompany> Companies() const;

    // The registration in the load mode of the settings. Returns the amount booked
    // (0 when nothing was); a failure to draw the numbers or to write the sale is
    // reported and leaves nothing booked (-1).
    double Register(
        const CaricaTicketSettings &settings, const QDate &loadDate, TDeskPrompter &prompter);

private:
    QString companyName(int id) const;

    Database *m_db;
    TDmModificaTavolo *m_numbering;
    QList<TicketRead> m_rows;
};

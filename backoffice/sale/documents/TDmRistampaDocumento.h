#pragma once

#include <QObject>
#include <QString>
#include <memory>

class CustomerDisplay;
class Database;
class MemTable;
class QTimer;
class SerialPort;
class TDeskPrompter;

namespace desk {

class DeskSaleDocuments;

// The back office's reprint of printed sale documents: the printed closed sales found by
// operation number, table, waiter, period and how many of the newest (MmTtRistampaDoc), and
// the reprint of one of them on the documents printer, with its totals on the pole display.
// Reads Venditat through one narrowed query.
class TDmRistampaComanda : public QObject {
    Q_OBJECT
public:
    TDmRistampaComanda(Database &db, DeskSaleDocuments &documenti, TDeskPrompter &prompter,
        QObject *parent = nullptr);
    ~TDmRistampaComanda() override;

    void setStampante(SerialPort *porta, QTimer *timer)
    {
        m_porta = porta;
        m_timer = timer;
    }
    void setDisplay(CustomerDisplay *display, SerialPort *porta)
    {
        m_display = display;
        m_portaDisplay = porta;
    }

    // PROGRESSIVO, FRAZIONAMENTO, TAVOLO, DESCRI_CAMERIERE, IMPORTONETTO,
    // DATAINSERIMENTO, IMPORTONETTOLIRE.
    MemTable &MmTtRistampaDoc() const { return *m_righe; }

    // Each number that is 0 and each date text that is not a date adds no condition.
    // False after "Dati non trovati" when nothing matches (the list then keeps what it had).
    bool CercaDocumenti(int numero, int tavolo, const QString &dataFine, const QString &dataInizio,
        int ultimi, int cameriere);
    // The text reads as a date (dd/mm/yyyy).
    static bool DataValida(const QString &testo);
    // The sale's document printed again as it was issued; nothing when the sale is missing.
    // Throws when it cannot be built or the printer is busy.
    void StampaDocumento(int progressivo, int frazionamento);
    bool StampaInCorso() const;
    // The lower-case description of a table (catalogue 37, T_tavolo) or a waiter (38,
    // T_operatore); "...." when the code is 0 or missing.
    QString Descrizione(int catalogo, const QString &codice) const;

private:
    Database &m_db;
    DeskSaleDocuments &m_documenti;
    TDeskPrompter &m_prompter;
    std::unique_ptr<MemTable> m_righe;
    SerialPort *m_porta = nullptr;
    QTimer *m_timer = nullptr;
    CustomerDisplay *m_display = nullptr;
    SerialPort *m_portaDisplay = nullptr;
};

} // namespace desk

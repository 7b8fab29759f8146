#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <vector>

// One row of the open order (M_COMANDA_TOUCH), in the order's row order: an article
// or a menu followed by its variants and messages.
struct RigaComandaExport {
    enum Tipo { Articolo, Variante, Messaggio, Menu, Altro };
    int numero = 0; // NR_PROGRESSIVO
    int padre = 0; // NR_PROGR_PADRE
    Tipo tipo = Articolo;
    QString idElemento; // ID_ELEMENTO
    double quantita = 0; // QTA_ORDINATA
    double prezzo = 0; // IM_PREZZO_UNITARIO
    bool esportata = false; // FL_RECORDESPORTATO = 'S'
};

// One line of a closed sale (Venditad) with its variants (M_Varianti: ID_VARIANTE,
// PREZZO) and messages (W_Messaggi: ID_MESSAGGIO).
struct RigaVenditaExport {
    int articolo = 0;
    double quantita = 0;
    bool stampa = false; // the article prints (sector, or forced to bar or pizza)
    QList<QPair<int, double>> varianti;
    QList<int> messaggi;
};

// What the export text needs from the master tables.
class ComandaExportLookup {
public:
    virtual ~ComandaExportLookup() = default;
    // The article's print sector (GetSettoreStampaArticolo) and its own
    // Tab_arti.SETTORESTAMPA.
    virtual int SettoreStampaArticolo(int articolo) = 0;
    virtual int SettoreTabArti(int articolo) = 0;
    // T_tavolo.ID_SALA, 0 when the table is missing; ID_ALTERNATIVO, empty for none.
    virtual int SalaTavolo(int tavolo) = 0;
    virtual QString IdAlternativoTavolo(int tavolo) = 0;
    // T_SettoreSala.SETTORESTAMPA2 of (room, sector); 0 when there is no such row.
    virtual int SettoreSala(int sala, int settore) = 0;
    virtual int RaggruppamentoArticolo(int articolo) = 0;
    // 1 / NR_FATT_MOLT rounded, of the article row's first child variant whose factor
    // lies strictly between 0 and 1; 0 when there is none.
    virtual int DivisoreVarianti(int rigaArticolo) = 0;
    // ArtMess of the article, in PROGRESSIVO order.
    virtual QList<int> MessaggiArticolo(int articolo) = 0;
    // T_messaggi.TIPOLOGIA, FL_CANCELLA = 'S', and the first cancelling message (-1 for none).
    virtual QString TipologiaMessaggio(int messaggio) = 0;
    virtual bool IsMessaggioCancella(int messaggio) = 0;
    virtual int PrimoMessaggioCancella() = 0;
    // The sector tickets' header: the table's name (ID_ALTERNATIVO, else its number),
    // the operator's T_operatore.DESCRIZIONE, and the name and date of the table's
    // booking; empty when there is none.
    virtual QString NomeTavolo(int tavolo) = 0;
    virtual QString DescrizioneOperatore(int operatore) = 0;
    virtual QString NomePrenotazione(int tavolo) = 0;
    virtual QString DataPrenotazione(int tavolo) = 0;
    // The lines of the closed sale (progressivo, frazionamento) with their variants and
    // messages. Throws std::runtime_error when the sale is missing or cannot be read.
    virtual std::vector<RigaVenditaExport> RigheVendita(int progressivo, int frazionamento) = 0;
};

// The line prefixes and the layout options of the export files.
struct ComandaExportParams {
    QString idenTavolo;
    QString idenArticolo;
    QString idenVariante;
    QString idenMessaggio;
    QString personalizzazione; // [Esporta Comanda] Personalizzazione
    int articoloSconto = 0; // sale INI [Esportazione] ArticoloSconto
};

// Builds the text of one order export file (lines joined by CR LF, no line end after
// the last) and the numbers of the rows it holds, which the caller marks as sent
// once the file is safely written.
class ComandaExportText {
public:
    ComandaExportText(ComandaExportLookup &lookup, const ComandaExportParams &params);

    // The message line prefix: TIPOLOGIA when not empty, else IDEN_MESSAGGIO.
    QString GetCodiceMessaggio(int messaggio);
    // The whole open order: every row, or only the rows not yet sent. blocks tells
    // how many article blocks were made (the text is empty when none).
    QString Comanda(const std::vector<RigaComandaExport> &righe, bool tutte, int tavolo,
        int numeroTestata, bool flagPortata, bool modoSconto, double sconto);
    // One article row (index into righe) with its children: "Esp. riga".
    QString Riga(
        const std::vector<RigaComandaExport> &righe, size_t indice, int tavolo, int operatore);

    // A closed sale: always table 001, an optional voucher line (ArticoloBuono and an
    // amount above 0), then every printing line. Empty when neither was written.
    QString Vendita(const std::vector<RigaVenditaExport> &righe, double buono, int articoloBuono,
        int numeroTestata);

    int blocks() const { return m_blocks; }
    // NR_PROGRESSIVO of every row written, article and children.
    const QList<int> &righeEsportate() const { return m_esportate; }

private:
    QString testata(int numeroTestata, int tavolo);
    // Appends the block of the row at i and returns the index after its children.
    size_t blocco(QString &out, const std::vector<RigaComandaExport> &righe, size_t i, int sala,
        bool flagPortata);
    int settore(int articolo, int sala);
    int gruppo(const RigaComandaExport &riga, int articolo);

    ComandaExportLookup &m_lookup;
    ComandaExportParams m_params;
    int m_blocks = 0;
    QList<int> m_esportate;
    int m_contatoreSplit = -1;
    int m_gruppoSplit = 99;
};

#pragma once

#include "ComandaExportIni.h"
#include "ComandaExportText.h"

#include <QObject>
#include <QString>
#include <memory>

class Database;
class ComandaExportSorgente;
class Dataset;
class TfmStampaSettore;

// The order export of the open order to the order-printing program's folder: one
// numbered file per export; with [Stampa Settori] UsaStampaSettori, the sector tickets
// printed by the program itself instead. The order rows are marked sent only once their
// file is written and in place, or their ticket handed to the printers, so a failed
// export leaves them to be sent again.
class TDmExportComanda : public QObject {
    Q_OBJECT
public:
    // comanda: the open order (M_COMANDA_TOUCH), refreshed before each export; tabNumt: Tab_numt,
    // the forced table counter (nullptr: no forced tables). Neither is owned. The settings
    // are those of ini.
    TDmExportComanda(Dataset &comanda, ComandaExportLookup &lookup, ComandaExportIni ini,
        Dataset *tabNumt = nullptr, QObject *parent = nullptr);
    // The same over any order's rows (sorgente, not owned), with the settings of ini.
    TDmExportComanda(ComandaExportSorgente &sorgente, ComandaExportLookup &lookup,
        ComandaExportIni ini, Dataset *tabNumt = nullptr, QObject *parent = nullptr);
    ~TDmExportComanda() override;

    // The settings of the line prefixes and layout, read from the INI files now.
    static ComandaExportParams LeggiParametri(const ComandaExportIni &ini);

    // With [Stampa Settori] UsaStampaSettori set, creates the sector printing, owned by
    // this module, over the master database cuvomat (CUVOMATEURO). Throws what the
    // sector printing's creation throws.
    void CreaStampaSettore(Database &cuvomat);
    // The sector printing in use; nullptr when the export writes files.
    TfmStampaSettore *StampaSettore() const { return m_stampaSettore; }

    // Writes the open order (every row, or only the rows not yet sent), or prints it on
    // the sector printers (modoSconto: the tickets' subtotal mode), and marks its rows
    // sent. Returns the file written; empty when no file is configured (then nothing
    // is sent unless the sector printing is in use), when the order has no rows or none
    // left to send, and after sector printing. Throws std::runtime_error when the file cannot be
    // written or a printer refuses the ticket: no row is marked then.
    QString EsportaComanda(bool tutte, int tavolo, int numeroTestata, bool flagPortata,
        bool modoSconto, double sconto);
    // One article row (NR_PROGRESSIVO = riga) with its children; empty when the row is
    // missing or no file is configured.
    QString EsportaRigaComanda(int riga, int tavolo, int operatore);
    // The same row on the sector printers; false when the row is missing or no sector
    // printing is in use.
    bool StampaRigaSettori(int riga, int tavolo, int operatore);
    // The export file of a closed sale, its lines already read. No file and no file
    // number when no line prints and there is no voucher.
    QString EsportaVendita(
        const std::vector<RigaVenditaExport> &righe, double buono, int numeroTestata);
    // The same for the closed sale (progressivo, frazionamento), its lines read now
    // (Venditad, M_Varianti, W_Messaggi). Throws std::runtime_error when the sale is
    // missing or cannot be read, or the file cannot be written.
    QString EsportaVenditaChiusa(
        int progressivo, int frazionamento, double buono, int numeroTestata);
    // The next forced table number, stored in Tab_numt at once.
    int GetNumeroTavoloForzato();

private:
    std::vector<RigaComandaExport> leggi();
    void marcaDopo(const QList<int> &righe);
    void marca(int numero);
    // The next export file of the numbering; empty when none can be had.
    QString nuovoFile();

    std::unique_ptr<ComandaExportSorgente> m_proprio;
    ComandaExportSorgente &m_sorgente;
    ComandaExportLookup &m_lookup;
    ComandaExportIni m_ini;
    Dataset *m_tabNumt;
    TfmStampaSettore *m_stampaSettore = nullptr;
};

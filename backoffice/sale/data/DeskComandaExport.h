#pragma once

#include <QString>
#include <memory>

class Database;
class IniFile;
class Table;
class TDmExportComanda;

// The back office's export of a sale's open order to the order-printing program: the
// order export files of [Esporta Comanda] of the back-office INI, one numbered file per
// export, the same files the touch program writes. The lines are read from TempVenditad
// with their W_Varianti and W_Messaggi rows; a line is marked sent (FL_RECORDESPORTATO
// 'S') only once its file is written.
class DeskComandaExport {
public:
    // db: the connection the sale form edits the order on (it sees the form's pending
    // rows); ini: the back-office INI; cassa: the till, for the bar and pizza sectors of the
    // articles forced to them. Not owned.
    // With cuvomat (the master database, CUVOMATEURO) and [Stampa Settori]
    // UsaStampaSettori of ini, the order goes to the sector printers ([Settore<n>]) as the
    // touch program prints it, instead of to an export file.
    DeskComandaExport(Database &db, IniFile &ini, int cassa, Database *cuvomat = nullptr);
    ~DeskComandaExport();

    // The open order (progressivo, frazionamento): every line (tutte) or only those not yet
    // sent. Returns the file written; empty when the order's header is missing, no line
    // is to be sent, or no file name can be formed (folder or NomeFile not set). Throws
    // when the file cannot be written: no line is marked then.
    QString EsportaComanda(int progressivo, int frazionamento, bool tutte);
    // One line (RIGA) with its variants and messages; empty as above, or when the line is
    // missing.
    QString EsportaRigaComanda(int progressivo, int frazionamento, int riga);
    // Whether the order goes to the sector printers.
    bool StampaSettori() const;
    // The lines the last export sent (written to its file or printed).
    int RigheInviate() const;

private:
    class Sorgente;
    class Lookup;
    // Before an export: no line marked, the sector printing set up, and the header's table
    // and waiter; false when the header is missing.
    bool prepara(int progressivo, int frazionamento, int &tavolo, int &operatore);
    // Throws the reason the sector printing could not be set up.
    void controllaSettori() const;

    Database &m_db;
    std::unique_ptr<Sorgente> m_sorgente;
    std::unique_ptr<Lookup> m_lookup;
    // Tab_numt: the forced table numbers of [Esporta Comanda] ForzaTavolo.
    std::unique_ptr<Table> m_tabNumt;
    std::unique_ptr<TDmExportComanda> m_esporta;
    QString m_erroreSettori;
};

#pragma once

#include "LogMonitor.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class ComandaAnagrafiche;
class ComandaParser;
class Database;
class Table;
class TDmImportComande;
class TScontrino;
class TfrmScontrino;
struct HotelRecord;

// What the handhelds ask of the tables besides sending orders: the state list,
// a table's order text and amount, the handheld flags of a table, and the
// operations evasion, join, split, free table and bill request. Every operation
// runs in one transaction of the import module's database: on failure nothing of
// it stays written. The table views are told of the changed tables (listed in
// the import module's CDSTavInseriti) only after the commit.
class TDmOperazioniPalmare : public QObject {
    Q_OBJECT
public:
    explicit TDmOperazioniPalmare(TDmImportComande &dm, QObject *parent = nullptr);
    ~TDmOperazioniPalmare() override;

    // "R", then per T_tavolo row in ID order its ID and state code ("P|", "L|",
    // "O|", "R|", "U|" or "I|").
    QString GetStatoTavoli();
    // A number as the handhelds read it: the shortest form, the decimal comma.
    static QString TestoNumero(double valore);
    // "T" + three-digit table + "|" and the token groups of the open order's lines
    // (the joined tables' lines after them); "TCHIUDERE" without an open order.
    QString GetComandaTavolo(int tavolo, bool evase);
    // IMPORTO of the first open order of the table; 0 when there is none.
    double GetImportoTavolo(int tavolo);
    // FL_P<palmare> of the table := "S" (Blocca) or "N" (Sblocca); nothing without
    // a row. Throws std::runtime_error for a handheld number outside 1 to 5.
    void BloccaTavoloPalmare(int palmare, int tavolo);
    void SbloccaTavoloPalmare(int palmare, int tavolo);

    bool DoComandeEvasione(const QString &palmare, const QString &testo);
    bool DoUnioneTavoli(const QString &testo, const QString &palmare);
    bool DoDivisioneTavoli(const QString &testo, const QString &palmare);
    bool SetLiberaTavolo(const QString &testo);
    // Payload: table, "-", kind (1 fiscal receipt, 2 receipt, 3 invoice, 4 test
    // bill, 5 hotel account), anything, ">", a number.
    //
    // The fiscal receipt (kind 1 with [Generale] StampaScontrino): under the
    // handheld side of the table lock, one transaction closes the open order into
    // the closed-sale tables, marks the receipt printed and frees the table; the
    // receipt prints after the commit. A receipt already marked printed is not
    // printed again. A printer that fails gives false (the sale stays closed, the
    // table free, the receipt marked not printed for the till).
    bool SetRichiestaConto(const QString &payload, const QString &palmare);

    // T_tavolo.NR_OP_PROGRESSIVO; 0 when the table has no row or no number.
    int GetOperazioneTavolo(int tavolo);

    // --- closing a bill (run inside the bill request's transaction)
    // Hotel account: the lines of the table and of the tables joined to it go to
    // the hotel account file and the closed-sale tables; the tables are freed.
    // Throws when the table has no open order.
    void ChiudiContoHotel(int tavolo);
    // Closes the open order of sale s into the closed-sale tables when not closed
    // yet and marks its receipt printed ("SC", now, "S"). False when it was marked
    // printed already. Throws when the sale has no closed copy.
    bool ChiudiVenditaScontrino(int s);
    // Prints the fiscal receipt of the closed sale s (outside any transaction).
    // Throws when the sale has no closed copy or the printer fails.
    void StampaScontrinoTavolo(int s);
    // The department of an article or variant for the receipt.
    qint16 RepartoScontrino(const char *tabella, const QVariant &id);
    // Puts the lines of the closed sale s on the receipt; true when one prints.
    bool RigheScontrinoTavolo(TScontrino &scontrino, int s, bool senzaPrezzo);
    // DOCUMENTOSTAMPATO of the closed sale := "N", in a transaction of its own.
    void SegnaScontrinoNonStampato(int s);
    // Empties the T_tavolo row of the table (free, not parked, every handheld flag set).
    void LiberaTavolo(int tavolo);

    // The receipt form, created on first use by the factory; the program wires
    // one on the fiscal printer's driver. Without a factory no receipt can print.
    void setFrmScontrinoFactory(std::function<std::unique_ptr<TfrmScontrino>()> factory)
    {
        m_factory = std::move(factory);
    }
    TfrmScontrino *FrmScontrino() const { return m_frmScontrino.get(); }
    // The warning shown after an operation's error; unset: nothing is shown.
    void setAvviso(std::function<void(const QString &)> avviso) { m_avviso = std::move(avviso); }

private:
    Database &db();
    bool modificaTavolo(int tavolo, const std::function<void(Table &)> &modifica);
    void flagPalmare(int palmare, int tavolo, const char *valore);
    bool esisteTestata(int progressivo);
    bool haRighe(int progressivo);
    void aggiungiRighe(int progressivo, bool evase, QString &testo, QList<int> *collegati);
    QList<int> listaTavoli(const QString &testo) const;
    void riduciPrincipale(int principale, int postiLiberati, bool &ok, QList<int> &lista);
    // A handheld's change of tables in one transaction: committed, and the tables that
    // `lavoro` names announced, when it went through; undone when it did not or failed (the
    // failure logged as the handheld's error of the operation).
    bool tavoliInTransazione(const QString &palmare, const QString &operazione,
        const std::function<bool(QList<int> &annuncio)> &lavoro);
    bool liberaInTransazione(int tavolo, const QString &testo);
    void flushTavoloLiberato();
    void flushVendite();
    bool RichiestaContoScontrino(int tavolo, int numeroPalmare);
    void listaFile(const QString &riga) const;
    void listaMonitor(const QString &riga) const;
    void scriviRigheHotel(
        int progressivo, int collegato, QList<HotelRecord> &righe, QList<int> *collegati);
    void copiaRighe(const QString &destinazione, const QString &sorgente, const QString &dove,
        const QVariantMap &parametri);
    void notificaTavoliInseriti();
    void annunciaTavoli(const QList<int> &tavoli);
    void errore(int numero, const QString &operazione, const std::exception &e);

    TDmImportComande &m_dm;
    std::unique_ptr<Table> m_ttTavolo;
    std::unique_ptr<ComandaAnagrafiche> m_anagrafiche;
    std::unique_ptr<ComandaParser> m_parser;
    std::function<std::unique_ptr<TfrmScontrino>()> m_factory;
    std::unique_ptr<TfrmScontrino> m_frmScontrino;
    std::function<void(const QString &)> m_avviso;
};

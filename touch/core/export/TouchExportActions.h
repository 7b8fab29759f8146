#pragma once

#include <QString>
#include <functional>

class ProgramIni;
class TDmExportComanda;
class TDmTouchTables;
class TouchExportUi;
struct TFieldsVenditat;

// The order-entry screen's "Esp. riga" and "Esp. tutto", and the export of the whole
// order by the bill closing: the checks and questions around TDmExportComanda, which
// writes the export file or prints the sector tickets ([Stampa Settori]
// UsaStampaSettori).
//
// A failed export (a file that cannot be written, a printer that refuses the ticket)
// leaves every row unsent and is told to the waiter as an error; the operation then
// returns false. The order's current row is kept.
class TouchExportActions {
public:
    // dm: the order module (its M_COMANDA_TOUCH is the order shown on the screen);
    // esporta: the export module, over the same order. Neither is owned.
    // ini: the INI files of the run (not owned).
    TouchExportActions(
        ProgramIni &ini, TDmTouchTables &dm, TDmExportComanda &esporta, TouchExportUi &ui);

    // Whether an operation's open order was typed by hand (TDmOpenOrder::IsDigitataAMano):
    // sets the course flag of the export files. Unset: false.
    std::function<bool(int operazione)> digitataAMano;

    // "Esp. riga": the order's current row must be an article (else an error message);
    // after "Confermi l'esportazione?" the article with its variants and messages goes
    // to the sector printers or to an export file, for the table and the operator,
    // then "Esportazione terminata". modified becomes true once the export ran. True
    // when the row was sent.
    [[nodiscard]] bool EspRiga(int tavolo, int operatore, bool &modified);

    // "Esp. tutto" (chiusura false) and the bill closing (chiusura true): compacts the
    // last article, then exports the order. Every row already sent: asks
    // "Comanda già completamente esportata.\n\rRiesportarla?" and re-sends it all.
    // Otherwise, unless closing, asks the export kind (the whole order, or only the
    // rows not yet sent when some but not all were sent). The header number of the
    // export is the header's OPERATORE. esportata becomes true when the asked export
    // ran; toccata is set at once (the order may have been compacted). True when the
    // export ran (or there was nothing to do); false when cancelled or failed.
    [[nodiscard]] bool ChiediEsportaComanda(
        const TFieldsVenditat &testata, int tavolo, bool chiusura, bool &esportata, bool &toccata);

    // EsportaComanda of the export module inside the waiting window, with
    // "Esportazione terminata" when messaggioFine. False when it failed (told).
    [[nodiscard]] bool EsportaComanda(bool tutte, int tavolo, int numeroTestata, bool flagPortata,
        bool modoSconto, bool messaggioFine, double sconto);

    // The export file of a closed sale, run by the registration once the sale is
    // committed: hourglass, no closing message. A failure is told to the waiter and
    // gives false; the sale stays as it was registered.
    [[nodiscard]] bool EsportaVendita(
        int progressivo, int frazionamento, double buono, int numeroTestata);

    // The article rows not yet sent, and the article and menu rows, of the order.
    int NrRecordDaEsportare();
    int NrRecordArticoliMenu();

private:
    [[nodiscard]] bool esegui(const QString &operazione, const QString &testoAttesa, int massimo,
        const std::function<bool()> &lavoro, bool ricarica = true);
    void ricaricaComanda();

    ProgramIni &m_ini;
    TDmTouchTables &m_dm;
    TDmExportComanda &m_esporta;
    TouchExportUi &m_ui;
};

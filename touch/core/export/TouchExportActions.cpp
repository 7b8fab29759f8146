/*
 * Puts the waiter's questions, the waiting window and the error messages around the export module.
 * The public operations check the order and ask for confirmation, then hand the actual work as a
 * function to esegui, which runs it, closes the wait, reloads the order on the screen when asked
 * and turns an exception into a message and false. The reload is needed because the export marks
 * rows through a cursor of its own. The choice between whole and partial export rests on two
 * counts over the stored order, taken after the last article has been compacted.
 */
#include "TouchExportActions.h"

#include "ComandaExportFile.h"
#include "Database.h"
#include "OrderRecords.h"
#include "TDmExportComanda.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "TouchCodeTables.h"
#include "TouchExportUi.h"
#include "TouchIni.h"
#include "UApplication.h"

#include <QSqlQuery>
#include <QtGlobal>
#include <stdexcept>

namespace {
// Element kinds, turned into FT_CATEGORIA codes by GetElementoTipoCodice before they are compared
// with a row.
const int kArticolo = 1;
const int kMenu = 4;

const QString Terminata = QStringLiteral("Esportazione terminata");
} // namespace

TouchExportActions::TouchExportActions(
    ProgramIni &ini, TDmTouchTables &dm, TDmExportComanda &esporta, TouchExportUi &ui)
    : m_ini(ini)
    , m_dm(dm)
    , m_esporta(esporta)
    , m_ui(ui)
{
}

int TouchExportActions::NrRecordDaEsportare()
{
    // A row that is its own parent heads a group, so variants and messages are not counted. Pizza
    // with one variant plus a beer, all unsent, gives 2 and not 3.
    QSqlQuery q = m_dm.databases().temp->exec(QStringLiteral(
        "Select count(*) AS QUANTI from M_COMANDA_TOUCH where NR_PROGRESSIVO = NR_PROGR_PADRE "
        "and FL_RECORDESPORTATO = 'N'"));
    return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : 0;
}

int TouchExportActions::NrRecordArticoliMenu()
{
    // Counts by category, whether sent or not; the result is both the total for the partial choice
    // and the length of the waiting bar.
    QSqlQuery q = m_dm.databases().temp->exec(
        QStringLiteral(
            "select count(*) AS QUANTI from M_COMANDA_TOUCH where (FT_CATEGORIA = :Categoria) or "
            "(FT_CATEGORIA = :CategoriaAlt)"),
        {{QStringLiteral("Categoria"), GetElementoTipoCodice(kArticolo)},
            {QStringLiteral("CategoriaAlt"), GetElementoTipoCodice(kMenu)}});
    return q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : 0;
}

void TouchExportActions::ricaricaComanda()
{
    // The export marks rows through its own cursor: the screen's order shows them again,
    // on the row it stood on.
    Table &t = m_dm.TtMComandaTouch();
    // A closed table has nothing to reload, and a row being edited is left as it is.
    if (!t.active() || t.isEditing())
        return;
    // An empty order has no position to return to, so its key is not read and locate is skipped.
    const bool vuota = t.isEmpty();
    const QVariant padre = vuota ? QVariant() : t.value(QStringLiteral("NR_PROGR_PADRE"));
    const QVariant numero = vuota ? QVariant() : t.value(QStringLiteral("NR_PROGRESSIVO"));
    t.disableControls();
    try {
        t.refresh();
        if (!vuota)
            t.locate(QStringLiteral("NR_PROGR_PADRE;NR_PROGRESSIVO"), {padre, numero});
    } catch (...) {
        // The controls are enabled on this path too, otherwise a failed reload would leave the
        // screen frozen.
        t.enableControls();
        throw;
    }
    t.enableControls();
}

bool TouchExportActions::esegui(const QString &operazione, const QString &testoAttesa, int massimo,
    const std::function<bool()> &lavoro, bool ricarica)
{
    m_ui.InizioAttesa(testoAttesa, massimo);
    QString errore;
    bool fatto = false;
    try {
        // An exception leaves fatto false; a false returned by the job itself comes back to the
        // caller without an error message.
        fatto = lavoro();
    } catch (const std::exception &e) {
        errore = QString::fromUtf8(e.what());
    }
    // The wait is closed before the reload and before any message, and runs after a failure as
    // well, so each InizioAttesa gets its FineAttesa.
    m_ui.FineAttesa();
    try {
        // Also done after a failed export, so the screen shows the rows as they are stored.
        if (ricarica)
            ricaricaComanda();
    } catch (const std::exception &e) {
        // The first failure is the one told; a reload that fails after it goes to the log.
        if (errore.isEmpty())
            errore = QString::fromUtf8(e.what());
        else
            qWarning("TouchExportActions: comanda non riletta: %s", e.what());
    }
    if (!errore.isEmpty()) {
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("Errore in TDmExportComanda.%1: la comanda non è stata esportata.\n\r%2")
                .arg(operazione, errore));
        return false;
    }
    return fatto;
}

bool TouchExportActions::EspRiga(int tavolo, int operatore, bool &modified)
{
    Table &t = m_dm.TtMComandaTouch();
    // Emptiness is tested first, so the category is read only from an existing row.
    if (t.isEmpty()
        || t.value(QStringLiteral("FT_CATEGORIA")).toInt() != GetElementoTipoCodice(kArticolo)) {
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral(
                "\n\rATTENZIONE!!!\n\rSelezionare un articolo per l'esportazione di una riga!"));
        return false;
    }
    const int riga = t.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
    if (m_ui.ShowMessage(TouchMessageKind::Conferma, QStringLiteral("Confermi l'esportazione?"))
        != mrOk)
        return false;
    const bool settori = m_esporta.StampaSettore() != nullptr;
    bool eseguita = false;
    // The name follows the branch taken, so an error message names the export method that really
    // ran.
    const bool inviata = esegui(
        settori ? QStringLiteral("StampaRigaSettori") : QStringLiteral("EsportaRigaComanda"),
        QString(), 0, [&] {
            const bool sent = settori
                ? m_esporta.StampaRigaSettori(riga, tavolo, operatore)
                : !m_esporta.EsportaRigaComanda(riga, tavolo, operatore).isEmpty();
            // Reached only if the export did not throw. A row that was not found still gets here,
            // with sent false, so modified becomes true although nothing is announced as sent.
            eseguita = true;
            return sent;
        });
    // Set to true or left alone: a true the caller already had is not cleared.
    if (eseguita)
        modified = true;
    if (inviata)
        m_ui.ShowMessage(TouchMessageKind::Informazione, Terminata);
    return inviata;
}

bool TouchExportActions::EsportaComanda(bool tutte, int tavolo, int numeroTestata, bool flagPortata,
    bool modoSconto, bool messaggioFine, double sconto)
{
    // Without a folder and a file name (and no sector printing) nothing is sent and
    // nothing is said; the file number is taken all the same.
    const bool configurata = m_esporta.StampaSettore() != nullptr
        || (!ComandaExportFile::GetCartellaExport(ComandaExportIni(m_ini)).isEmpty()
            && !TouchIni::GetNomeFile(m_ini).isEmpty());
    // The export still runs here, but with no waiting text and no closing message.
    if (!configurata) {
        return esegui(QStringLiteral("EsportaComanda"), QString(), 0, [&] {
            m_esporta.EsportaComanda(tutte, tavolo, numeroTestata, flagPortata, modoSconto, sconto);
            return true;
        });
    }
    // The bar gets one step for each article or menu row: two articles give massimo 2, however
    // many variants they have.
    const bool fatto = esegui(QStringLiteral("EsportaComanda"),
        QStringLiteral("Esportazione dati in corso..."), NrRecordArticoliMenu(), [&] {
            m_esporta.EsportaComanda(tutte, tavolo, numeroTestata, flagPortata, modoSconto, sconto);
            return true;
        });
    if (fatto && messaggioFine)
        m_ui.ShowMessage(TouchMessageKind::Informazione, Terminata);
    return fatto;
}

bool TouchExportActions::ChiediEsportaComanda(
    const TFieldsVenditat &testata, int tavolo, bool chiusura, bool &esportata, bool &toccata)
{
    // Must come before the counts, because compacting can change the rows they are taken from.
    m_dm.CompattaUltimoArticolo();
    toccata = true;
    const int n = NrRecordDaEsportare();
    const int m = NrRecordArticoliMenu();
    // True only for a real mix: 1 unsent of 3 offers the partial choice, while 2 of 2 does not, as
    // the unsent rows are then the whole order.
    const bool parziale = n > 0 && n < m;
    // An unset callback gives false instead of being called.
    const bool flagPortata = digitataAMano && digitataAMano(testata.PROGRESSIVO);

    // An empty order has m equal to 0 and goes on to the normal path. The question is asked when
    // closing the bill too.
    if (n == 0 && m > 0) {
        if (m_ui.ShowMessage(TouchMessageKind::Conferma,
                QStringLiteral("Comanda già completamente esportata.\n\rRiesportarla?"))
            != mrOk)
            return false;
        // On this path esportata keeps the caller's value; only the normal export below sets it.
        return EsportaComanda(true, tavolo, testata.OPERATORE, flagPortata, false, !chiusura, 0);
    }

    bool tutte = true;
    // When closing, the short circuit skips the dialog and the whole order goes out. Otherwise a
    // result other than 1 cancels before anything is written.
    if (!chiusura && m_ui.ScegliTipoEsportazione(tutte, parziale) != 1)
        return false;
    if (!EsportaComanda(
            chiusura || tutte, tavolo, testata.OPERATORE, flagPortata, false, !chiusura, 0))
        return false;
    esportata = true;
    return true;
}

bool TouchExportActions::EsportaVendita(
    int progressivo, int frazionamento, double buono, int numeroTestata)
{
    // A closed sale leaves the order on the screen untouched.
    return esegui(
        QStringLiteral("EsportaVendita"), QString(), 0,
        [&] {
            // The returned path is ignored: a sale with nothing to print produces no file and
            // still counts as done.
            m_esporta.EsportaVenditaChiusa(progressivo, frazionamento, buono, numeroTestata);
            return true;
        },
        false);
}

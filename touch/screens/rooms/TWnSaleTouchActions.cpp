// The table actions of the rooms screen: join, divide, joined tables, move, restore and
// repeat, each with the table lock of this station where it changes a table.
#include "RilascioTavolo.h"
#include "RoomsTableActions.h"
#include "TWnSaleTouch.h"
#include "TableErrors.h"
#include "TouchButtons.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QMessageBox>

namespace {
// Shown by ColoreSalaErrori when an errors room gets its first order.
const QString AvvisoErrori = QStringLiteral("ATTENZIONE!!!\n\rComande presenti in sala errori");
// The retry question of BloccaTavoli for each refusal other than AltraPostazione.
const QString ArchiviOccupati
    = QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                     "dall'acquisizione automatica degli ordini.\n\r"
                     "Ritentare l'accesso?");
// ColoreSalaErrori compares a room button's present colour with these two, so the colour also
// serves as the memory of whether the warning was already given.
const QColor Blu(0, 0, 255);
const QColor Rosso(255, 0, 0);

// True for the two states of a table that holds an order. A reserved table ("R") gives false, so
// it can be divided but has nothing to move.
bool ConComanda(const QString &stato)
{
    return stato == QLatin1String("C") || stato == QLatin1String("T");
}

// How a repeat of the table's last bill ended.
enum class EsitoRipetizione { Ripetuta, Occupato, Inesistente, TavoloNonAggiornato };

} // namespace

// Judges by the state the button shows, and asks the data only for the names in the message. With
// table 2 in state "U" and main table 1, the user reads "Il tavolo 2 è unito al tavolo 1". The
// error is already shown on false, so a caller just returns.
bool TWnSaleTouch::ControlloUnito(TTavoloColor95Button *button)
{
    if (button->flStato != QLatin1String("U"))
        return true;
    const int tavolo = button->idTavolo;
    Messaggio(TouchMessageKind::Errore,
        QStringLiteral("Impossibile effettuare l'operazione\n\rIl tavolo ")
            + Data().GetNomeTavolo(tavolo) + QStringLiteral(" è unito al tavolo ")
            + Data().GetNomeTavolo(Data().GetTavoloPrincipale(tavolo)));
    return false;
}

// Tries until the lock is taken or the user declines; there is no limit on the attempts, and each
// refusal asks again. After true the caller holds the lock and must end with SbloccaTavoli. After
// false it must change nothing.
bool TWnSaleTouch::BloccaTavoli(int tavolo, int secondo, bool confermaStandard)
{
    for (;;) {
        const TDmModificaTavolo::Esito esito = m_azioni->BloccaTavolo(tavolo, secondo);
        if (esito == TDmModificaTavolo::Esito::Preso)
            break;
        // The handheld import's archives, or another till that has the table open.
        const QString domanda = esito == TDmModificaTavolo::Esito::AltraPostazione
            ? DomandaTavoloAltraCassa()
            : ArchiviOccupati;
        // The question goes to the touch box by default. With confermaStandard it goes to
        // OnConferma when that is wired, else to the system's own box.
        bool ancora = false;
        if (!confermaStandard)
            ancora = Messaggio(TouchMessageKind::Conferma, domanda) == mrOk;
        else if (OnConferma)
            ancora = OnConferma(domanda);
        else
            ancora = QMessageBox::question(this, QApplication::applicationName(), domanda,
                         QMessageBox::Yes | QMessageBox::No)
                == QMessageBox::Yes;
        if (!ancora)
            return false;
    }
    return true;
}

// A failed release is reported by an exception, not a result, so the lines after a call run only
// when the lock is gone. Callers tell their RilascioTavolo fatto() first, because the release is
// done here.
void TWnSaleTouch::SbloccaTavoli()
{
    if (!m_azioni->SbloccaTavolo())
        throw EUnlock();
}

// Presses "Tutti" only when something narrows the view. The parked view is a flag of its own
// beside the filter, so both are tested.
void TWnSaleTouch::RipristinaFiltro()
{
    if (FiltroCorrente() != RoomsLayout::FiltroTutti || m_vistaParcheggiati)
        PremiFiltroTutti();
}

// Acts only on rooms flagged "S" that have a button. The warning comes on the change to red: going
// from 0 to 1 orders paints red and warns, from 1 to 2 does nothing, and back to 0 paints blue
// silently.
void TWnSaleTouch::ColoreSalaErrori(int sala)
{
    if (Data().GetSalaErrori(sala) != QLatin1String("S"))
        return;
    TSaladxfColorButton *bottone = BottoneSala(sala);
    if (!bottone)
        return;
    const bool errori = Data().GetNrTavoliSalaErrori(sala) > 0;
    if (errori && bottone->color() != Rosso) {
        bottone->setColor(Rosso);
        Messaggio(TouchMessageKind::AvvertimentoLampeggiante, AvvisoErrori);
    } else if (!errori && bottone->color() != Blu) {
        bottone->setColor(Blu);
    }
}

// Used when an action may have changed values the screen does not know, so state, joined seats and
// covers come from the row as it is now. A table without a row leaves its button as it was.
void TWnSaleTouch::AggiornaDaRiga(int tavolo)
{
    const std::optional<TavoloRow> row = Data().Tavolo(tavolo);
    if (!row)
        return;
    AggiornaBottoneTavolo(row->flStato, tavolo, true, row->nrPostiUnione, row->nrCoperti);
    AggiornaOccupazioneSala(row->idSala);
}

// The touched table is the source and is joined to the destination, which is typed when tables
// have alternative names and otherwise picked in a dialog. Any answer but mrOk leaves before a
// lock is taken.
void TWnSaleTouch::Unione(TTavoloColor95Button *button)
{
    if (!ControlloUnito(button))
        return;
    const int sorgente = button->idTavolo;
    int destinazione = 0;
    if (m_azioni->HasIdAlternativi()) {
        QString testo;
        if (m_azioni->Tastiera(testo,
                QStringLiteral("Unione Tavoli - Tavolo sorgente: ")
                    + Data().GetNomeTavolo(sorgente),
                QStringLiteral("Tavolo destinazione"))
            != mrOk)
            return;
        // A text that names no table goes on as table 0, which the join refuses.
        destinazione = m_azioni->GetIdTavolo(testo);
    } else if (m_azioni->UnioneTavoli(destinazione, sorgente, QStringLiteral("Unione Tavoli"))
        != mrOk) {
        return;
    }
    // Locked only after the choice, so no table is held while the user is still thinking, and both
    // tables are held before either changes.
    if (!BloccaTavoli(sorgente, destinazione))
        return;
    RilascioTavolo sblocco(*m_azioni);
    {
        WaitCursor clessidra;
        m_azioni->UnisciTavoli(destinazione, sorgente);
        // The source's look is known without a read: joined, with no covers or joined seats of its
        // own. The destination is read back from its row.
        AggiornaBottoneTavolo(QStringLiteral("U"), sorgente, true, 0, 0);
        AggiornaOccupazioneSala(Data().GetSalaTavolo(sorgente));
        AggiornaDaRiga(destinazione);
        RipristinaFiltro();
    }
    sblocco.fatto();
    SbloccaTavoli();
}

// Frees the tables joined to the touched one. The check for an order uses the button's state and
// comes before the question, so an occupied table is refused without asking.
void TWnSaleTouch::Divisione(TTavoloColor95Button *button)
{
    const int tavolo = button->idTavolo;
    if (ConComanda(button->flStato)) {
        Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile effettuare la divisione\n\rIl tavolo nr. ")
                + Data().GetNomeTavolo(tavolo) + QStringLiteral(" è occupato"));
        return;
    }
    if (Messaggio(TouchMessageKind::Conferma, QStringLiteral("Confermi la divisione dei tavoli?"))
        != mrOk)
        return;
    // The lock keeps the handheld import off the table while its joins change.
    if (!BloccaTavoli(tavolo, -1))
        return;
    RilascioTavolo sblocco(*m_azioni);
    const QList<int> liberati = m_azioni->DividiTavoliUniti(tavolo);
    // Each freed table turns "L" with no joined seats and keeps its row's covers, or 0 when the
    // row is missing. With nothing freed, no table button is touched.
    for (const int unito : liberati) {
        const std::optional<TavoloRow> row = Data().Tavolo(unito);
        AggiornaBottoneTavolo(QStringLiteral("L"), unito, true, 0, row ? row->nrCoperti : 0);
    }
    if (!liberati.isEmpty())
        AggiornaDaRiga(tavolo);
    sblocco.fatto();
    SbloccaTavoli();
    RipristinaFiltro();
}

// Only reads, so it takes no lock. The inner block ends the wait cursor before the message waits
// for the user.
void TWnSaleTouch::TavoliUniti(TTavoloColor95Button *button)
{
    QString testo;
    {
        WaitCursor clessidra;
        testo = m_azioni->GetDescrizioneTavoliUniti(button->idTavolo);
    }
    if (testo.isEmpty())
        testo = QStringLiteral("Nessun tavolo e' stato unito al nr. ")
            + Data().GetNomeTavolo(button->idTavolo);
    Messaggio(TouchMessageKind::Informazione, testo);
}

// Needs a table with an order. Any result but mrOk from the dialog leaves the map untouched.
void TWnSaleTouch::Sposta(TTavoloColor95Button *button)
{
    const int sorgente = button->idTavolo;
    if (!ConComanda(button->flStato)) {
        Messaggio(TouchMessageKind::Informazione,
            QStringLiteral("Il Tav. ") + Data().GetNomeTavolo(sorgente)
                + QStringLiteral(" non contiene una comanda da spostare"));
        return;
    }
    // The move dialog takes the lock on both tables itself.
    int destinazione = 0;
    if (m_azioni->SpostamentoComanda(destinazione, sorgente, Settings().risoluzione800x600) != mrOk)
        return;
    AggiornaDaRiga(sorgente);
    // A destination in another room has no button on the shown map, so only its room's occupancy
    // and colour are refreshed below.
    if (destinazione > 0 && Data().GetSalaTavolo(destinazione) == SalaCorrente())
        AggiornaDaRiga(destinazione);
    // Both rooms are checked, since a move can empty an errors room, which turns blue, or bring
    // the first order into one, which turns red and warns.
    ColoreSalaErrori(Data().GetSalaTavolo(sorgente));
    if (destinazione > 0) {
        AggiornaOccupazioneSala(Data().GetSalaTavolo(destinazione));
        ColoreSalaErrori(Data().GetSalaTavolo(destinazione));
    }
    RipristinaFiltro();
}

// Takes a single table off its main table, where Divisione starts from the main one and frees all
// it returns. A main table of 0 means the table is not joined.
void TWnSaleTouch::Ripristina(TTavoloColor95Button *button)
{
    const int tavolo = button->idTavolo;
    const int principale = Data().GetTavoloPrincipale(tavolo);
    const QString nome = Data().GetNomeTavolo(tavolo);
    if (principale == 0) {
        Messaggio(TouchMessageKind::Informazione,
            QStringLiteral("Il tavolo nr. ") + nome
                + QStringLiteral(" non e' unito a nessun altro tavolo"));
        return;
    }
    const QString testo = QStringLiteral("Il tavolo nr. ") + nome
        + QStringLiteral(" è unito al tavolo nr. ") + Data().GetNomeTavolo(principale);
    // The lock comes before the confirmation, so the join cannot be changed by another holder of
    // the lock while the question is open.
    if (!BloccaTavoli(tavolo, principale, true))
        return;
    RilascioTavolo sblocco(*m_azioni);
    // There is no early return on a refusal: both answers must reach the unlock at the end.
    if (Messaggio(TouchMessageKind::Conferma,
            testo + QStringLiteral("\n\r") + QStringLiteral("Confermi il ripristino del tavolo?"))
        == mrOk) {
        WaitCursor clessidra;
        m_azioni->DividiTavolo(tavolo, principale);
        AggiornaBottoneTavolo(
            QStringLiteral("L"), tavolo, true, 0, m_azioni->GetNrCopertiTavolo(tavolo));
        AggiornaDaRiga(principale);
        RipristinaFiltro();
    }
    sblocco.fatto();
    SbloccaTavoli();
}

// Copies the table's last order onto it and then opens it. The result is kept in esito so that
// every message appears after the lock is released.
void TWnSaleTouch::Ripeti(TTavoloColor95Button *button)
{
    if (!ControlloUnito(button))
        return;
    if (Messaggio(TouchMessageKind::Conferma,
            QStringLiteral("Confermi la ripetizione dell'ultima comanda?"))
        != mrOk)
        return;
    const int tavolo = button->idTavolo;
    const QString nome = Data().GetNomeTavolo(tavolo);
    const QString occupato
        = QStringLiteral("Impossibile ripetere l'ultima comanda\n\rIl tavolo nr. ") + nome
        + QStringLiteral(" è occupato");
    if (ConComanda(button->flStato)) {
        Messaggio(TouchMessageKind::Errore, occupato);
        return;
    }
    // The lock keeps the handheld import off the table while the order is copied onto it.
    if (!BloccaTavoli(tavolo, -1))
        return;
    // This starting value stays both when there is no last order (operazione 0) and when the copy
    // fails, so the two cases give the same message.
    EsitoRipetizione esito = EsitoRipetizione::Inesistente;
    {
        RilascioTavolo sblocco(*m_azioni);
        WaitCursor clessidra;
        // Read again under the lock: another station may have opened an order meanwhile.
        const std::optional<TavoloRow> row = Data().Tavolo(tavolo);
        int operazione = 0;
        int frazionamento = 0;
        if (row && ConComanda(row->flStato)) {
            esito = EsitoRipetizione::Occupato;
        } else {
            m_azioni->GetUltimaComandaTavolo(operazione, frazionamento, tavolo);
            if (operazione != 0 && m_azioni->RipetiComanda(operazione, frazionamento))
                esito = EsitoRipetizione::Ripetuta;
        }
        // The table is written only after a successful copy, and still under the lock.
        if (esito == EsitoRipetizione::Ripetuta && !OccupaConComandaRipetuta(tavolo, operazione))
            esito = EsitoRipetizione::TavoloNonAggiornato;
        sblocco.fatto();
        SbloccaTavoli();
    }
    // The button looked free when it was checked before the lock, so it is brought up to date
    // before the error is shown.
    if (esito == EsitoRipetizione::Occupato) {
        AggiornaDaRiga(tavolo);
        Messaggio(TouchMessageKind::Errore, occupato);
        return;
    }
    if (esito == EsitoRipetizione::TavoloNonAggiornato) {
        AggiornaDaRiga(tavolo);
        Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile ripetere l'ultima comanda\n\rIl tavolo nr. ") + nome
                + QStringLiteral(" non è stato aggiornato"));
        return;
    }
    if (esito == EsitoRipetizione::Inesistente) {
        Messaggio(TouchMessageKind::Informazione, QStringLiteral("Ultimo conto inesistente"));
        return;
    }
    // The new order opens as a touch in "Conto" would open it.
    FineModo();
    // FineModo has to run first, because a touch acts by the current mode. If the table has no
    // button on the shown page, nothing opens.
    if (TTavoloColor95Button *b = BottoneTavolo(tavolo))
        TavoloClick(b);
}

// The table's row takes the repeated order (operazione) and its button shows it; false,
// with the copy taken back, when the row could not be written.
bool TWnSaleTouch::OccupaConComandaRipetuta(int tavolo, int operazione)
{
    // State and covers are read once and used for both the row and the button, so the two agree.
    const QString stato = m_azioni->GetStatoComanda(operazione, 0, tavolo);
    const int coperti = m_azioni->GetNrCopertiTavolo(tavolo);
    QVariantMap valori {{QStringLiteral("NR_OP_PROGRESSIVO"), operazione},
        {QStringLiteral("NR_OP_FRAZIONAMENTO"), 0}, {QStringLiteral("FL_STATO"), stato},
        {QStringLiteral("NR_COPERTI"), coperti}};
    for (const char *flag : {"FL_P1", "FL_P2", "FL_P3", "FL_P4", "FL_P5"})
        valori.insert(QLatin1String(flag), QStringLiteral("S"));
    if (!m_azioni->UpdateTavolo(valori, tavolo)) {
        // No order is left without the table that shows it; one that cannot go either is
        // cleared with the rooms.
        if (!m_azioni->DeleteComanda(0, operazione))
            qWarning("TWnSaleTouch: comanda %d ripetuta senza tavolo", operazione);
        return false;
    }
    // Painted only once the row is written, so the map does not show an order that was taken back.
    AggiornaBottoneTavolo(stato, tavolo, true, 0, coperti);
    AggiornaOccupazioneSala(Data().GetSalaTavolo(tavolo));
    return true;
}

// The sale form's function keys and buttons, its focus sections and the keys of the form.
#include "DatasetGrid.h"
#include "PulsantiVendita.h"
#include "ScreenColors.h"
#include "TDeskPrompter.h"
#include "TFRM_VENDITA.h"
#include "TVenditaConti.h"
#include "Table.h"
#include "VenditaEsegui.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

// Maps the widget that has just received the focus to its section of the form. No widget, or one
// in another window such as a dialog, leaves the section as it was, so the buttons keep their
// state while a dialog is up. A widget of the form outside the listed areas changes nothing
// either.
void TFRM_VENDITA::focusCambiato(QWidget *now)
{
    if (!now || now->window() != this)
        return;
    auto dentro = [now](QWidget *w) { return w == now || w->isAncestorOf(now); };
    if (dentro(DBGVendita)) {
        // Read before setSezione, which overwrites m_sezione; afterwards an arrival from another
        // section could not be told from a move within the lines.
        const bool entra = m_sezione != SezRighe;
        setSezione(SezRighe);
        esegui([this] { m_comanda->EntraRighe(); });
        // A step-by-step bill's lines are counted, not entered: the cell made current (its
        // "QC", or the one clicked before the window was active again) stays.
        const bool conteggio
            = m_conti && m_conti->attivo() && m_comanda->tipoConto() == TVenditaComanda::Scalare;
        // Only the grid itself counts: when the focus lands on a child such as a cell editor,
        // moving the current cell would take the operator away from it.
        if (entra && now == DBGVendita && !conteggio)
            colonnaCodice(DBGVendita);
    } else if (dentro(DgVarianti)) {
        setSezione(SezVarianti);
    } else if (dentro(DgMessaggi)) {
        setSezione(SezMessaggi);
    } else if (dentro(CBDocumento)) {
        setSezione(SezDocumento);
    } else if (dentro(PnPagamento)) {
        setSezione(SezPagamento);
    } else if (dentro(PnTotale)) {
        setSezione(SezTotali);
    } else if (dentro(CBOp) || dentro(FIELD_DECOD1) || dentro(FIELD_DECOD2)
        || dentro(FIELD_DECOD3)) {
        setSezione(SezTestata);
    }
}

// Repaints only on a real change, since focus moves within one section also come through here.
void TFRM_VENDITA::setSezione(Sezione sezione)
{
    if (sezione == m_sezione)
        return;
    m_sezione = sezione;
    AggiornaPulsanti();
}

// Collects the state of the sale into a plain structure, lets PulsantiVendita decide which
// commands are allowed, then applies the answer to the buttons and colours the section panels.
// TastoFunzione consults several of these enabled states, so a key and its button agree.
void TFRM_VENDITA::AggiornaPulsanti()
{
    PulsantiVendita::Stato s;
    s.modo = int(m_comanda->modo());
    s.sezione = int(m_sezione);
    s.operazioneNuova = CBOp->currentIndex() == 0;
    s.tipoConto = int(m_comanda->tipoConto());
    Table &t = m_comanda->TB_VENDITAT();
    // The header is read only when it has a row, stored or still being entered. Otherwise the
    // document type and the issue date keep their initial values in the state.
    if (t.active() && (!t.isEmpty() || t.isEditing())) {
        s.tipoDocumento = t.value(QStringLiteral("TIPODOCUMENTO")).toString();
        s.dataEmissione = t.value(QStringLiteral("DATAEMISSIONEDOC")).toDateTime();
    }
    const PulsantiVendita::Abilitati a = PulsantiVendita::AggiornaPulsanti(s);
    BbRicevuta->setEnabled(a.ricevuta);
    BbFattura->setEnabled(a.fattura);
    BbContoProva->setEnabled(a.contoProva);
    BbChiudi->setEnabled(a.chiudi);
    BbNext->setEnabled(a.avanti);
    BbBack->setEnabled(a.indietro);
    BbFocusBadge->setEnabled(a.badge);
    BbAccodaArticoli->setEnabled(a.accoda);
    BbUscitaComanda->setEnabled(a.uscita);

    const struct {
        QWidget *panel;
        Sezione sezione;
    } pannelli[] = {{PnComanda, SezRighe}, {PnVarianti, SezVarianti}, {PnMessaggi, SezMessaggi},
        {PnTotale, SezTotali}, {PnPagamento, SezPagamento}};
    for (const auto &p : pannelli) {
        // The document choice has no panel of its own, so it lights the payment panel. The header
        // section and SezNessuna match no entry, and all five panels then take the plain colour.
        const bool attivo
            = p.sezione == m_sezione || (p.sezione == SezPagamento && m_sezione == SezDocumento);
        QPalette pal = p.panel->palette();
        pal.setColor(QPalette::Window, attivo ? ActiveSectionColor() : SectionColor());
        p.panel->setAutoFillBackground(true);
        p.panel->setPalette(pal);
    }
}

// Runs the command of a function key; shared by tastoGriglia and keyPressEvent. True means the key
// is used up, also when its command is disabled or refused, so the caller passes on only the keys
// that are not listed here.
bool TFRM_VENDITA::TastoFunzione(int key)
{
    if (key >= Qt::Key_F2 && key <= Qt::Key_F11) {
        // What is being typed in a cell goes into its line first: the command then works
        // on the lines as the cashier sees them.
        for (DatasetGrid *grid : {DBGVendita, DgVarianti, DgMessaggi})
            grid->commitEditor();
    }
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F9: {
        QPushButton *b = key == Qt::Key_F2 ? BbRicevuta
            : key == Qt::Key_F3            ? BbFattura
                                           : BbContoProva;
        // The check may move the focus to a reversal line: the document follows the
        // section the key was pressed in.
        const bool abilitato = b->isEnabled();
        // A refused check still consumes the key, and neither the document choice nor the focus is
        // changed.
        if (!m_conti->ControllaStorni())
            return true;
        if (abilitato) {
            // The list position follows the key: F2 gives 0, F3 gives 1, F9 gives 2. It is set
            // before ConfermaDocumento, which is called without any argument telling it the type.
            CBDocumento->setCurrentIndex(key == Qt::Key_F2 ? 0 : key == Qt::Key_F3 ? 1 : 2);
            CBDocumento->setFocus();
            ConfermaDocumento();
        }
        return true;
    }
    case Qt::Key_F7:
        if (BbFocusBadge->isEnabled())
            BbBadge->setFocus();
        return true;
    case Qt::Key_F4:
        if (BbChiudi->isEnabled())
            ChiudiTavolo();
        return true;
    case Qt::Key_F5:
        sezioneSuccessiva(true);
        return true;
    case Qt::Key_F6:
        sezioneSuccessiva(false);
        return true;
    case Qt::Key_F8:
        if (BbAccodaArticoli->isEnabled())
            AccodaArticoli();
        return true;
    case Qt::Key_F10:
        // Outside the table mode F10 is swallowed and does nothing.
        if (m_comanda->modo() == TVenditaComanda::ModoTavolo)
            uscitaComanda();
        return true;
    case Qt::Key_F11:
        if (CBOp->currentIndex() == 0)
            AnnullaOperazione(true, true);
        return true;
    default:
        return false;
    }
}

// Moves the focus one section on or back: header, lines, variants, messages, totals, payment,
// document. The variants and messages are skipped while their panel is hidden. m_sezione is not
// changed here; it follows from the focus in focusCambiato.
void TFRM_VENDITA::sezioneSuccessiva(bool avanti)
{
    esegui([&] {
        // Tries to store a row only if it is a new one; a stored row under edit is not posted
        // here. The inner catch is needed because an exception reaching esegui would show the
        // error and skip the setFocus that follows.
        auto postaInserimento = [](Dataset &ds, const std::function<void()> &post) {
            if (ds.state() == DatasetState::Insert) {
                try {
                    post();
                } catch (const std::exception &) {
                    // Moving on leaves a refused row as it is.
                }
            }
        };
        switch (m_sezione) {
        case SezTestata:
            if (avanti)
                DBGVendita->setFocus();
            break;
        case SezRighe:
            // The post comes before the focus moves, while the row being entered is still the
            // current one.
            postaInserimento(m_comanda->TB_VENDITAD(), [this] { m_comanda->PostRiga(); });
            if (avanti)
                (PnVariantiMessaggi->isVisible() ? static_cast<QWidget *>(DgVarianti)
                                                 : static_cast<QWidget *>(DBEdScPerc))
                    ->setFocus();
            else
                FIELD_DECOD1->setFocus();
            break;
        case SezVarianti:
            postaInserimento(m_comanda->TtWVarianti(), [this] { m_comanda->PostVariante(); });
            (avanti ? static_cast<QWidget *>(DgMessaggi) : static_cast<QWidget *>(DBGVendita))
                ->setFocus();
            break;
        case SezMessaggi:
            postaInserimento(m_comanda->TtWMessaggi(), [this] { m_comanda->PostMessaggio(); });
            (avanti ? static_cast<QWidget *>(CBConteggio) : static_cast<QWidget *>(DgVarianti))
                ->setFocus();
            break;
        case SezTotali:
            (avanti ? static_cast<QWidget *>(DBEdContanti)
                    : (PnVariantiMessaggi->isVisible() ? static_cast<QWidget *>(DgMessaggi)
                                                       : static_cast<QWidget *>(DBGVendita)))
                ->setFocus();
            break;
        case SezPagamento:
            if (avanti)
                (CBDocumento->isVisible() ? static_cast<QWidget *>(CBDocumento)
                                          : static_cast<QWidget *>(BtnStampa))
                    ->setFocus();
            else
                CBConteggio->setFocus();
            break;
        // Last stop: going on does nothing, and going back leads to CBConteggio, the same place
        // the payment section goes back to.
        case SezDocumento:
            if (!avanti)
                CBConteggio->setFocus();
            break;
        case SezNessuna:
            break;
        }
    });
}

// Leaves the order with its bill still open. The single and the personalised bill cannot be left
// this way, nor any bill for which uscibile() says no; the operator is told to close it, and the
// form stays.
void TFRM_VENDITA::uscitaComanda()
{
    const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
    if (tipo == TVenditaComanda::Unico || tipo == TVenditaComanda::Personalizzato
        || !m_conti->uscibile()) {
        m_prompter.showError(QStringLiteral("Il conto deve essere chiuso!"));
        return;
    }
    // esegui catches the exception and returns normally, so this flag, set as the last step
    // inside, is the only sign that everything was stored.
    bool registrato = false;
    esegui([&] {
        if (m_conti->attivo()) {
            m_conti->LasciaAperto();
        } else {
            // The dependent rows are stored before their line, and the totals come last so that
            // they are worked out on stored rows. The totals are updated only if the header is
            // being edited at that point.
            m_comanda->PostVariante();
            m_comanda->PostMessaggio();
            m_comanda->PostRiga();
            if (m_comanda->TB_VENDITAT().isEditing())
                m_comanda->AggiornaTotali();
        }
        registrato = true;
    });
    // A line or header that could not be stored keeps the form open with its error.
    if (!registrato)
        return;
    // Set before close(), which handles the close event before it returns, so the flag is already
    // up while the form closes.
    m_chiusura = true;
    close();
}

// Handles the keys that reach the form itself. The function keys come first, then the two Alt
// shortcuts, Enter and Esc; only what none of them takes goes on to TDataForm.
void TFRM_VENDITA::keyPressEvent(QKeyEvent *event)
{
    if (TastoFunzione(event->key())) {
        event->accept();
        return;
    }
    // The modifiers must be exactly Alt: with Shift or Ctrl held as well, the key goes on to the
    // base class.
    if (event->key() == Qt::Key_U && event->modifiers() == Qt::AltModifier) {
        BTN_ESC->click(); // "Ritorno al menù"
        return;
    }
    if (event->key() == Qt::Key_V && event->modifiers() == Qt::AltModifier) {
        MostraVariantiMessaggi(PnVariantiMessaggi->isHidden());
        return;
    }
    // In the operation list Enter starts the operation, under esegui so that a refusal is shown.
    // Elsewhere it acts only on the four buttons below, and it is accepted even when none has the
    // focus, so it never reaches the base class.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (CBOp->hasFocus()) {
            esegui([this] { AvviaOperazione(); });
        } else {
            // A payment button or "&Conferma modifiche" with the focus is pressed, as Space
            // does; in an edit the field has taken its value already. The bill type's
            // cancel is never pressed by Enter.
            for (QPushButton *b : {BbBadge, BbTicket, BbBuono, BtnStampa})
                if (b->hasFocus() && b->isEnabled())
                    b->click();
        }
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // Esc does not close the form: BTN_ESC and F10 do.
    TDataForm::keyPressEvent(event);
}

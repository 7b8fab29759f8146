/*
 * Turns the bill type chosen on the sale form into a running bill and takes it back again. Leaving
 * the type box runs CBConteggioExit, which stores pending edits, takes a snapshot of the order
 * through m_conteggio and calls the start for that type; a start that goes through sets m_attivo.
 * For divided and step-by-step bills, part m_k is open in m_parte and feeds the totals edits
 * instead of the order's header. Cancelling restores the snapshot, while parking or leaving the
 * bill open discards it. m_interno is set around the class's own writes and reloads, so the
 * dataset handlers react only to the operator.
 */
#include "TVenditaConti.h"

#include "ControlloStorni.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DatasetMapper.h"
#include "DatasetTableModel.h"
#include "TChiusuraVendita.h"
#include "TDeskPrompter.h"
#include "TDmVendita.h"
#include "TFRM_CHIUSURAFRAZ.h"
#include "TFRM_CONTODIV.h"
#include "TFRM_CONTOPERS.h"
#include "TFRM_VENDITA.h"
#include "TWnIntestaDocumento.h"
#include "Table.h"
#include "VenditaTotali.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <exception>

namespace {
// Key columns of a part: apriParte pairs the first with the order's progressivo and the second
// with the part number m_k.
const QString P = QStringLiteral("PROGRESSIVO");
const QString F = QStringLiteral("FRAZIONAMENTO");

// A control of a grid panel and the label before it.
void mostra(QWidget *w, bool visibile)
{
    w->setVisible(visibile);
    auto *g = qobject_cast<QGridLayout *>(w->parentWidget()->layout());
    if (!g)
        return;
    // The label counts as belonging to w only when it is the layout item directly before it, so
    // the order in which items are added to the grid matters. indexOf gives -1 for a widget
    // outside the grid and 0 for the first item; neither has a predecessor.
    const int i = g->indexOf(w);
    if (i > 0)
        if (QWidget *l = g->itemAt(i - 1)->widget(); qobject_cast<QLabel *>(l))
            l->setVisible(visibile);
}

QString importo(const QVariant &v)
{
    // A null or non-numeric value converts to 0 and shows as an empty text, the same as a real
    // zero; 12.5 shows with two decimals and the locale's separator.
    const double x = v.toDouble();
    return x == 0 ? QString() : QLocale().toString(x, 'f', 2);
}
} // namespace

TVenditaConti::TVenditaConti(TFRM_VENDITA &form, TDeskPrompter &prompter)
    : QObject(&form)
    , m_form(form)
    , m_comanda(form.comanda())
    , m_prompter(prompter)
    , m_conteggio(std::make_unique<TDmConteggio>(form.comanda().dm()))
{
    // These defaults open the real dialogs; setDialoghi replaces all three at once, so a caller
    // must fill each of them.
    m_dialoghi.personalizzato = [this](int &coperti, double &imp) {
        return TFRM_CONTOPERS::ShowContoPersonalizzato(m_prompter, coperti, imp, &m_form);
    };
    m_dialoghi.diviso = [this](double totale, int &n) {
        return TFRM_CONTODIV::ShowContoDiviso(m_prompter, totale, n, &m_form);
    };
    m_dialoghi.chiusuraParte = [this](bool &ultimo, bool mostraUltimo, bool park, Dataset &t) {
        auto intesta = [this](int &cliente, QWidget *parent) {
            return TWnIntestaDocumento::ShowIntestaDocumento(
                       m_comanda.dm(), m_form.m_chiusuraConto.ricercaCliente, cliente, parent)
                == QDialog::Accepted;
        };
        return TFRM_CHIUSURAFRAZ::ShowChiusuraFraz(ultimo, mostraUltimo, park, t, intesta, &m_form);
    };
    // A cancelled or closed operation ends the bill type with it.
    connect(&m_comanda, &TVenditaComanda::operazioneCambiata, this, [this] {
        // The snapshot is discarded, not restored: the order it belongs to is no longer in
        // progress. The m_attivo test skips orders that have no bill type running.
        if (!m_comanda.inCorso() && m_attivo) {
            m_conteggio->Scarta();
            reset();
        }
    });
    // Leaving the bill type box starts the type chosen; its button cancels it.
    form.CBConteggio->installEventFilter(this);
    connect(form.BtnAbortConteggio, &QPushButton::clicked, this,
        &TVenditaConti::BtnAbortConteggioClick);
    Dataset &righe = m_comanda.TB_VENDITAD();
    connect(&righe, &Dataset::fieldChanged, this, &TVenditaConti::rigaCambiata);
    // A line of a step-by-step bill stored (or given up): the part's amounts again.
    connect(&righe, &Dataset::stateChanged, this, [this] {
        Dataset &d = m_comanda.TB_VENDITAD();
        const bool inModifica = d.isEditing();
        // On the change into edit mode the line's article and price are kept, because rigaCambiata
        // needs the old values to put them back when a change is refused.
        if (inModifica && !m_rigaInModifica) {
            m_articoloRiga = d.value(QStringLiteral("ARTICOLO")).toInt();
            m_prezzoRiga = d.value(QStringLiteral("PREZZOUNITARIO"));
        }
        const bool finita = m_rigaInModifica && !inModifica;
        // Updated before ricalcola runs: its reload refreshes this same dataset, and a state
        // change raised by that must not look like a second finished line.
        m_rigaInModifica = inModifica;
        if (finita && m_attivo && m_tipo == TVenditaComanda::Scalare && !m_interno) {
            try {
                ricalcola();
            } catch (const std::exception &e) {
                // Caught here because an exception must not travel out of a slot through Qt's
                // signal delivery.
                m_prompter.showError(QString::fromUtf8(e.what()));
            }
        }
    });
}

// Defined here, where Table is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TVenditaConti::~TVenditaConti() = default;

Dataset &TVenditaConti::testataCorrente() const
{
    return m_parte ? static_cast<Dataset &>(*m_parte)
                   : static_cast<Dataset &>(m_comanda.TB_VENDITAT());
}

// ---- start and cancel

void TVenditaConti::CBConteggioExit()
{
    // The index is cast straight to the enum, so the entries of the box must stand in the order of
    // TipoConto.
    const auto tipo = TVenditaComanda::TipoConto(m_form.CBConteggio->currentIndex());
    if (m_attivo || m_avvio || tipo == TVenditaComanda::Normale || !m_comanda.inCorso())
        return;
    // Hiding the box while the bill starts moves the focus again: one start at a time.
    const QScopedValueRollback<bool> avvio(m_avvio, true);
    try {
        // Stored first, so that a line still being typed counts in the empty test below and is
        // part of the snapshot.
        m_comanda.PostRiga();
        if (m_comanda.TB_VENDITAD().isEmpty()) {
            // Nothing to bill yet: the box back to the normal bill.
            m_form.CBConteggio->setCurrentIndex(0);
            return;
        }
        PostIfEditing(m_comanda.TB_VENDITAT());
        m_tipo = tipo;
        m_comanda.setTipoConto(tipo);
        m_k = 0;
        m_conteggio->Istantanea(m_comanda.progressivo());
        // Each start sets m_attivo only after its dialog was accepted and its data prepared. One
        // that returns with the flag still false was left by the operator, and its snapshot is
        // dropped below.
        switch (tipo) {
        case TVenditaComanda::Unico:
            avviaUnico();
            break;
        case TVenditaComanda::Personalizzato:
            avviaPersonalizzato();
            break;
        case TVenditaComanda::Diviso:
            AvviaContoDiviso(0, false);
            break;
        case TVenditaComanda::Scalare:
            AvviaContoScalare(0, false);
            break;
        default:
            break;
        }
        if (!m_attivo)
            m_conteggio->Scarta(); // the dialog was left: nothing changed
    } catch (const std::exception &e) {
        // A step that failed half way: the order as it was.
        m_prompter.showError(QString::fromUtf8(e.what()));
        // A failure before the snapshot, for example while storing the line, leaves nothing to
        // restore, so only the message is shown.
        if (m_conteggio->haIstantanea())
            BtnAbortConteggioClick();
    }
}

// Only watches the box: the event still goes to the base class, so the box handles its own loss of
// focus as usual.
bool TVenditaConti::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.CBConteggio && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason perche = static_cast<QFocusEvent *>(event)->reason();
        // The box's own list and another window taking the focus do not leave it.
        if (perche != Qt::PopupFocusReason && perche != Qt::ActiveWindowFocusReason)
            CBConteggioExit();
    }
    return QObject::eventFilter(watched, event);
}

// Unlocks the form, drops pending edits, restores the snapshot and then reloads. The two try
// blocks are separate so that a failed restore still resets the controls and reloads whatever the
// tables hold.
void TVenditaConti::BtnAbortConteggioClick()
{
    m_uscibile = true;
    m_form.ImpostaSolaLettura(false);
    m_form.RipristinaColonne();
    for (const char *c :
        {"QTACONTEGGIATA", "PREZZOUNITARIOTOTRIC", "QTARIMANENTE", "IMPORTORIMANENTE"})
        m_form.NascondiColonna(QLatin1String(c));
    try {
        // Cancelling a line takes it out of edit mode, which would make the stateChanged handler
        // recalculate a step-by-step bill that is about to disappear; the flag prevents that.
        m_interno = true;
        for (Dataset *d : {static_cast<Dataset *>(&m_comanda.TtWVarianti()),
                 static_cast<Dataset *>(&m_comanda.TtWMessaggi()),
                 static_cast<Dataset *>(&m_comanda.TB_VENDITAD())})
            CancelIfEditing(*d);
        if (m_parte)
            CancelIfEditing(*m_parte);
        m_interno = false;
        m_conteggio->Ripristina();
    } catch (const std::exception &e) {
        m_interno = false;
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
    // Comes before ricarica so that the part is already closed and only the order's own header and
    // lines are refreshed.
    reset();
    m_comanda.setTipoConto(TVenditaComanda::Normale);
    try {
        ricarica();
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
    // With the normal bill selected, the next time the box loses focus CBConteggioExit returns at
    // once.
    m_form.CBConteggio->setCurrentIndex(0);
    m_form.CBConteggio->setFocus();
}

// Puts controls and fields back to the state without a bill type. It leaves the type held by
// m_comanda alone, so callers set that themselves afterwards.
void TVenditaConti::reset()
{
    m_form.PnComanda->setTitle(QStringLiteral("Comanda"));
    mostra(m_form.DBEdResLire, false);
    mostra(m_form.DBEdLireDaPag, false);
    m_form.BtnAbortConteggio->hide();
    mostra(m_form.CBConteggio, true);
    m_form.CBConteggio->setEnabled(true);
    m_uscibile = true;
    m_attivo = false;
    m_tipo = TVenditaComanda::Normale;
    m_k = 0;
    m_n = 0;
    // The totals edits must be linked to the order's header before the part they may be showing is
    // destroyed on the next line.
    collegaTotali(&m_comanda.TB_VENDITAT());
    m_parte.reset();
}

// Only divided and step-by-step bills have stored parts to go on from. With ripresa true the
// starts skip the dialog and the one-time preparation, offer no cancel button and leave the bill
// free to be left open.
void TVenditaConti::Riprendi(int ultimaParte)
{
    const TVenditaComanda::TipoConto tipo = m_comanda.tipoConto();
    if (tipo != TVenditaComanda::Diviso && tipo != TVenditaComanda::Scalare)
        return;
    try {
        m_tipo = tipo;
        m_conteggio->Istantanea(m_comanda.progressivo());
        if (tipo == TVenditaComanda::Diviso)
            AvviaContoDiviso(ultimaParte, true);
        else
            AvviaContoScalare(ultimaParte, true);
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
}

// An empty annulla means a resumed bill: no cancel button appears and the type box stays visible,
// disabled by the caller.
void TVenditaConti::mostraConteggio(const QString &annulla, bool residuo)
{
    if (!annulla.isEmpty()) {
        m_form.BtnAbortConteggio->setText(annulla);
        m_form.BtnAbortConteggio->show();
        mostra(m_form.CBConteggio, false);
    }
    mostra(m_form.DBEdResLire, residuo);
    mostra(m_form.DBEdLireDaPag, true);
}

// No part is opened for a single bill, so the totals edits stay on the order's own header. If
// ContoUnico throws, CBConteggioExit finds the snapshot and cancels.
void TVenditaConti::avviaUnico()
{
    m_form.RipristinaColonne();
    m_form.NascondiColonna(QStringLiteral("QTARIMANENTE"));
    m_form.NascondiColonna(QStringLiteral("IMPORTORIMANENTE"));
    m_form.BtnAbortConteggio->setText(QStringLiteral("&Annulla conto unico"));
    m_form.BtnAbortConteggio->show();
    mostra(m_form.CBConteggio, false);
    m_conteggio->ContoUnico(m_comanda.progressivo());
    m_attivo = true;
    m_uscibile = false;
    ricarica();
    m_form.ImpostaSolaLettura(true);
    m_form.DBEdScPerc->setFocus();
}

void TVenditaConti::avviaPersonalizzato()
{
    int coperti = 0;
    double totale = 0;
    if (m_dialoghi.personalizzato(coperti, totale) != QDialog::Accepted) {
        m_form.CBConteggio->setFocus();
        return;
    }
    // Read before ContoPersonalizzato runs, since the reload afterwards brings the header as that
    // step left it.
    const double prima = m_comanda.TB_VENDITAT().value(QStringLiteral("IMPORTO")).toDouble();
    mostraConteggio(QStringLiteral("&Annulla conto personal."), false);
    m_conteggio->ContoPersonalizzato(m_comanda.progressivo(), coperti, totale);
    m_attivo = true;
    m_uscibile = false;
    // With no part open, the reload does not touch DBEdLireDaPag, so the text set next stays.
    ricarica();
    // "Da Pagare:" the order's amount before the bill was personalised.
    m_form.DBEdLireDaPag->setText(importo(prima));
    m_form.ImpostaSolaLettura(true);
    m_form.DBEdScPerc->setFocus();
}

void TVenditaConti::AvviaContoDiviso(int ultimaParte, bool ripresa)
{
    const int p = m_comanda.progressivo();
    Dataset &h = m_comanda.TB_VENDITAT();
    int n = 0;
    if (ripresa) {
        n = h.value(QStringLiteral("NUMEROCONTI")).toInt();
    } else {
        const int r = m_dialoghi.diviso(h.value(QStringLiteral("IMPORTO")).toDouble(), n);
        // Only a rejected dialog gives the focus back to the box; any other result that is not
        // Accepted just ends the start.
        if (r == QDialog::Rejected)
            m_form.CBConteggio->setFocus();
        if (r != QDialog::Accepted)
            return;
        m_conteggio->PreparaDiviso(p, n);
    }
    if (n <= 0)
        return;
    m_n = n;
    m_form.RipristinaColonne();
    m_form.NascondiColonna(QStringLiteral("QTARIMANENTE"));
    m_form.NascondiColonna(QStringLiteral("IMPORTORIMANENTE"));
    // A bill whose parts are all stored goes on with the last one.
    m_k = std::min(ultimaParte + 1, n);
    // With three bills, a fresh start passes 0 and opens part 1, a resume after part 1 opens part
    // 2, and after part 3 min(4, 3) keeps part 3. The row has to be prepared before apriParte
    // opens the table filtered on it.
    m_conteggio->NuovaParteDiviso(p, m_k, n);
    m_attivo = true;
    m_uscibile = ripresa;
    apriParte();
    mostraConteggio(ripresa ? QString() : QStringLiteral("&Annulla conto diviso"), true);
    ricarica();
    m_form.ImpostaSolaLettura(true);
    if (ripresa)
        m_form.CBConteggio->setEnabled(false);
    m_form.DBEdScPerc->setFocus();
}

// Unlike a divided bill, the number of parts has no upper limit and the form is not made
// read-only, because the counted quantities are typed into the lines.
void TVenditaConti::AvviaContoScalare(int ultimaParte, bool ripresa)
{
    const int p = m_comanda.progressivo();
    m_form.RipristinaColonne();
    m_form.NascondiColonna(QStringLiteral("PREZZOUNITARIOTOTRIC"));
    m_k = ultimaParte + 1;
    if (!ripresa)
        m_conteggio->AvviaScalare(p);
    m_conteggio->NuovaParteScalare(p, m_k);
    m_attivo = true;
    m_uscibile = ripresa;
    apriParte();
    mostraConteggio(ripresa ? QString() : QStringLiteral("&Annulla conto scalare"), true);
    // Recalculates the part and reloads, which also fills the amounts shown; it needs the part
    // opened by apriParte, otherwise it does nothing.
    ricalcola();
    if (ripresa)
        m_form.CBConteggio->setEnabled(false);
    m_comanda.TB_VENDITAD().first();
    focusConteggio();
}

void TVenditaConti::focusConteggio()
{
    DatasetGrid *g = m_form.DBGVendita;
    g->setFocus();
    const int colonna = g->tableModel()->columnOfField(QStringLiteral("QTACONTEGGIATA"));
    const QModelIndex at = g->currentIndex();
    // Without a current cell the first row is taken; an empty grid, or a column that is not found,
    // leaves the current cell as it is.
    const int riga = at.isValid() ? at.row() : 0;
    if (colonna >= 0 && riga < g->model()->rowCount(at.parent()))
        g->setCurrentIndex(g->model()->index(riga, colonna, at.parent()));
}

// ---- the current part

void TVenditaConti::apriParte()
{
    // Built in a local pointer and moved into m_parte only at the end, so a failure while opening
    // leaves the previous part in place.
    auto t = std::make_unique<Table>(&m_comanda.dm().ContoPers(), QStringLiteral("TempVenditat"));
    TDmVendita::FiltraChiave(*t, {P, F}, {m_comanda.progressivo(), m_k});
    t->events().beforePost = [](Dataset &ds) { StampAudit(ds); };
    t->open();
    // A payment, discount or surcharge typed into the part: its amounts again.
    Table *parte = t.get();
    // The connection belongs to the table that sends the signal, so it ends when the part is
    // replaced or reset and the captured pointer does not outlive it.
    connect(parte, &Dataset::fieldChanged, this, [this, parte](int fieldIndex) {
        if (m_interno || !parte->isEditing())
            return;
        // CampoTotaleCambiato works on the same record, and the fields it sets would bring this
        // handler back in.
        m_interno = true;
        VenditaTotali::CampoTotaleCambiato(*parte, parte->fieldDef(fieldIndex).name);
        m_interno = false;
    });
    // The edits are moved to the new table before the assignment below destroys the one of the
    // previous part.
    collegaTotali(parte);
    m_parte = std::move(t);
    m_form.PnComanda->setTitle(m_tipo == TVenditaComanda::Diviso
            ? QStringLiteral("Comanda divisa n. %1 di %2").arg(m_k).arg(m_n)
            : QStringLiteral("Comanda scalare n. %1").arg(m_k));
}

void TVenditaConti::collegaTotali(Dataset *testata)
{
    m_form.m_testata->setDataset(testata);
}

// The remaining amount comes from the order's header, the amount to pay from the current part. A
// missing or empty source leaves its edit untouched, and a zero shows as blank.
void TVenditaConti::aggiornaDisplay()
{
    Dataset &h = m_comanda.TB_VENDITAT();
    if (h.active() && !h.isEmpty())
        m_form.DBEdResLire->setText(importo(h.value(QStringLiteral("IMPORTORIMANENTE"))));
    if (m_parte && !m_parte->isEmpty())
        m_form.DBEdLireDaPag->setText(importo(m_parte->value(QStringLiteral("IMPORTO"))));
}

void TVenditaConti::ricarica()
{
    m_interno = true;
    try {
        m_comanda.RicaricaTestata();
        const int riga = m_comanda.TB_VENDITAD().recNo();
        m_comanda.TB_VENDITAD().refresh();
        // The position is kept by record number; if the refreshed set is shorter, say record 5
        // with only 4 left, the position is left where the refresh put it.
        if (riga > 0 && riga <= m_comanda.TB_VENDITAD().recordCount())
            m_comanda.TB_VENDITAD().setRecNo(riga);
        if (m_parte)
            m_parte->refresh();
    } catch (...) {
        // The flag has to be cleared on failure too, or every later edit by the operator would be
        // ignored.
        m_interno = false;
        throw;
    }
    m_interno = false;
    aggiornaDisplay();
}

void TVenditaConti::ricalcola()
{
    if (!m_parte)
        return;
    // A payment or discount still being typed has to be in the table before the recalculation and
    // the refresh that follows it.
    PostIfEditing(*m_parte);
    m_conteggio->RicalcolaScalare(m_comanda.progressivo(), m_k);
    ricarica();
}

void TVenditaConti::rigaCambiata(int fieldIndex)
{
    Dataset &d = m_comanda.TB_VENDITAD();
    if (m_interno || !m_attivo || m_tipo != TVenditaComanda::Scalare || !d.isEditing())
        return;
    const QString campo = d.fieldDef(fieldIndex).name.toUpper();
    TDmConteggio::RigaScalare r;
    r.ordinata = d.value(QStringLiteral("QTAORDINATA")).toDouble();
    r.consumata = d.value(QStringLiteral("QTACONSUMATA")).toDouble();
    r.conteggiata = d.value(QStringLiteral("QTACONTEGGIATA")).toDouble();
    // Set before any setValue below, since each one can raise fieldChanged for this same line.
    m_interno = true;
    // The price of a line counted or billed stays as it was.
    if (campo == QLatin1String("PREZZOUNITARIO") && (r.conteggiata != 0 || r.consumata != 0)) {
        d.setValue(QStringLiteral("PREZZOUNITARIO"), m_prezzoRiga);
        m_interno = false;
        return;
    }
    if (campo == QLatin1String("ARTICOLO") && (r.conteggiata != 0 || r.consumata != 0)) {
        // The article of a line counted or billed stays.
        d.setValue(QStringLiteral("ARTICOLO"), m_articoloRiga);
        m_interno = false;
        m_prompter.showError(
            QStringLiteral("Non è possibile cambiare l'articolo!\n\rSono presenti qtà conteggiate "
                           "dell'articolo ")
            + d.value(QStringLiteral("DESCRIZIONE")).toString());
        return;
    }
    // CorreggiQuantita works on the copy r and returns a notice when it objects; only then are the
    // ordered and counted quantities written back to the line.
    const QString avviso = TDmConteggio::CorreggiQuantita(r, campo);
    if (!avviso.isEmpty()) {
        m_prompter.showMessage(avviso);
        d.setValue(QStringLiteral("QTAORDINATA"), r.ordinata);
        d.setValue(QStringLiteral("QTACONTEGGIATA"), r.conteggiata);
        // The message box took the focus from the cell editor, which closes when the
        // value is in: once the line is stored, the count is typed again where it was.
        QTimer::singleShot(0, this, [this] {
            // Checked again because this runs later from the event loop, when the bill may already
            // have been closed or cancelled.
            if (m_attivo && m_tipo == TVenditaComanda::Scalare)
                focusConteggio();
        });
    }
    m_interno = false;
}

// ---- closing a part

// The bill stays open with its parts; reopening the table goes on with the next.
void TVenditaConti::parcheggiaParti()
{
    // Without the snapshot the parts stored so far stay and can no longer be cancelled.
    m_conteggio->Scarta();
    if (m_comanda.modo() == TVenditaComanda::ModoTavolo) {
        m_form.fineChiusura();
    } else {
        m_form.ImpostaSolaLettura(false);
        m_comanda.OperazioneChiusa();
        m_form.AzzeraIntestazione();
        mostra(m_form.CBConteggio, true);
    }
}

void TVenditaConti::LasciaAperto()
{
    if (!m_attivo || !m_parte)
        return;
    // Comes first so that a quantity just typed is considered when the part is checked for lines.
    m_comanda.PostRiga();
    const int p = m_comanda.progressivo();
    if (!m_conteggio->ParteConRighe(p, m_k)) {
        // Pending edits of an empty part are dropped before its row is deleted, since there is
        // nothing left to store them in.
        CancelIfEditing(*m_parte);
        m_conteggio->EliminaParte(p, m_k);
    } else {
        PostIfEditing(*m_parte);
    }
    m_conteggio->Scarta();
}

bool TVenditaConti::ControllaStorni()
{
    ControlloStorni::Tabelle tabelle;
    // The check is given the names of the tables behind the form's datasets, so the pending line
    // is stored before it runs.
    tabelle.righe = m_comanda.TB_VENDITAD().tableName();
    tabelle.varianti = m_comanda.TtWVarianti().tableName();
    tabelle.messaggi = m_comanda.TtWMessaggi().tableName();
    ControlloStorni::Esito esito;
    try {
        m_comanda.PostRiga();
        esito = ControlloStorni::ControllaStorni(m_comanda.dm().ContoPers(), tabelle,
            m_comanda.progressivo(), m_comanda.frazionamento());
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
        return false;
    }
    if (esito.avviso.isEmpty())
        return true;
    DatasetGrid *grid = m_form.DBGVendita;
    // Moves to the first line with the same article and ordered quantity, so the operator sees it
    // while answering. Whole-row selection lasts only for the question.
    m_comanda.TB_VENDITAD().locate(
        QStringLiteral("ARTICOLO;QTAORDINATA"), {esito.articolo, esito.qta});
    grid->setFocus();
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    const bool prosegui = m_prompter.askWarningYesNo(ControlloStorni::Domanda(esito));
    grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    return prosegui;
}

void TVenditaConti::Parcheggiato()
{
    if (!m_attivo)
        return;
    m_conteggio->Scarta();
    m_form.ImpostaSolaLettura(false);
    // Copied first because reset puts m_tipo back to the normal bill.
    const TVenditaComanda::TipoConto tipo = m_tipo;
    reset();
    // The parked bill keeps its type: its header says so.
    m_comanda.setTipoConto(tipo);
}

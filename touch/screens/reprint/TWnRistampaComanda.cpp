/*
 * Runs a touch window that searches sales and prints the chosen one again. Each criterion key asks
 * its question through a replaceable dialog function, writes the answer into a read-only field and
 * calls campoCambiato, which repeats the search once one has been run. Seleziona reads the
 * criteria back from the field texts and has m_dm build the row list, which mostraLista copies
 * into the grid. Grid row r stands for list row r, and Stampa relies on that to find the sale, so
 * the grid must be redrawn whenever the module's list changes.
 */
#include "TWnRistampaComanda.h"

#include "EditWholeNumber.h"
#include "ModalResult.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TDmRistampaComanda.h"
#include "TSetWnSearchComponents.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnSearch.h"
#include "TWnSearchData.h"
#include "TWnTastiera.h"
#include "TouchGeometry.h"
#include "TouchLook.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <stdexcept>

namespace {

// Writes and parses the date fields alike, so a text set here reads back as the same date. The
// capital MM matters: in Qt formats mm means minutes.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// An empty or unreadable field gives an invalid QDate. chiediDataCampo replaces it with today,
// while Seleziona hands it on to the module as it is.
QDate dataCampo(const QLineEdit *edit)
{
    return QDate::fromString(edit->text().trimmed(), kFormatoData);
}

} // namespace

// The window keeps a reference to dm, which must outlive it. The fields are null pointers until
// costruisciCampi has run, so the starting texts can only be set after it.
TWnRistampaComanda::TWnRistampaComanda(TDmRistampaComanda &dm, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Ristampa Comanda"), parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TWnRistampaComanda"));
    impostaDialoghi();
    costruisciCampi();
    costruisciLista();
    costruisciAzioni();

    // Creation: an empty list, today's dates, the last three sales.
    m_dm.SvuotaSelezione();
    // Opening the window runs no search; changed fields leave the list alone until Seleziona has
    // been called.
    m_cercato = false;
    m_etNrUltimeOp->setText(QStringLiteral("3"));
    m_etDataDal->setText(SystemClock::today().toString(kFormatoData));
    m_etDataAl->setText(SystemClock::today().toString(kFormatoData));
    resize(780, 560);
}

// The dialogs of the window, on the touch dialogs until a test scripts them.
void TWnRistampaComanda::impostaDialoghi()
{
    chiediNumero = [this](int &value, const QString &title, const QString &label) {
        return ShowNumero(value, title, label, true, this);
    };
    chiediTesto = [this](QString &text, const QString &title, const QString &label) {
        return ShowTastiera(text, QString(), title, label, nullptr, this);
    };
    chiediData = [this](QDate &date) {
        return ShowSearchData(
            date, QStringLiteral("Calendario"), this, m_dm.Settings().risoluzione800x600);
    };
    // Settings and messageLog are read when the key is touched, not when the window is built.
    // ShowRistampaComanda needs this, because it assigns messageLog after the constructor has
    // finished.
    cercaCameriere = [this](QVariant &waiter, int start) {
        TSetWnSearchComponents r {QStringLiteral("T_OPERATORE"),
            QStringLiteral("Ricerca cameriere"), QStringLiteral("ID"), QStringLiteral("Codice"),
            QStringLiteral("DESCRIZIONE"), QStringLiteral("Nominativo"), QStringLiteral("Codice"),
            QStringLiteral("Nominativo"), QStringLiteral("ID"), 40, 120, start, &m_dm.database()};
        r.RicercaPerContenuto = m_dm.Settings().ricercaPerContenuto;
        r.AltezzaRigaCliente = m_dm.Settings().altezzaRigaCliente;
        return m_dm.Settings().risoluzione800x600 ? ShowSearch800(waiter, r, 0, messageLog, this)
                                                  : ShowSearch(waiter, r, 0, messageLog, this);
    };
}

// The criteria of the selection, each with the key that asks for it.
void TWnRistampaComanda::costruisciCampi()
{
    auto *campi = new QGridLayout;
    campi->setHorizontalSpacing(8);
    campi->setVerticalSpacing(6);
    // The edit parameter is a reference to the member pointer, so each call fills in its own m_et
    // field. A logical column takes two grid columns: col 1 puts the key in column 2 and the field
    // in column 3.
    auto campo = [&](int row, int col, const QString &caption, const QString &name,
                     QLineEdit *&edit, void (TWnRistampaComanda::*azione)()) {
        auto *b = new TColor95Button(caption, this);
        b->setObjectName(QStringLiteral("Btn") + name);
        b->setFixedSize(130, 52);
        connect(b, &QAbstractButton::clicked, this, azione);
        m_buttons << b;
        edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Et") + name);
        // The operator cannot type here; values come from the dialogs or from code, so the parsing
        // in Seleziona meets texts in the expected form.
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumHeight(40);
        edit->setMaximumWidth(200);
        campi->addWidget(b, row, col * 2);
        campi->addWidget(edit, row, col * 2 + 1);
    };
    campo(0, 0, QStringLiteral("Nr. Operaz."), QStringLiteral("NrOp"), m_etNrOp,
        &TWnRistampaComanda::NrOperazione);
    campo(0, 1, QStringLiteral("Nr ultime op"), QStringLiteral("NrUltimeOp"), m_etNrUltimeOp,
        &TWnRistampaComanda::NrUltimeOp);
    campo(1, 0, QStringLiteral("Cameriere"), QStringLiteral("Cameriere"), m_etCameriere,
        &TWnRistampaComanda::Cameriere);
    campo(1, 1, QStringLiteral("Tavolo"), QStringLiteral("Tavolo"), m_etTavolo,
        &TWnRistampaComanda::Tavolo);
    campo(2, 0, QStringLiteral("Data dal"), QStringLiteral("DataDal"), m_etDataDal,
        &TWnRistampaComanda::DataDal);
    campo(2, 1, QStringLiteral("Data al"), QStringLiteral("DataAl"), m_etDataAl,
        &TWnRistampaComanda::DataAl);
    body()->addLayout(campi);
}

// The orders selected; a double touch prints one.
void TWnRistampaComanda::costruisciLista()
{
    // The five columns must keep the order of the texts built in mostraLista, which also
    // right-aligns column 3 by its number.
    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("GdSelection"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Progressivo"), QStringLiteral("Tavolo"),
        QStringLiteral("Cameriere"), QStringLiteral("Importo Euro"), QStringLiteral("Data/Ora")});
    SetUpTouchGrid(m_grid, 36);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setColumnWidth(0, 110);
    m_grid->setColumnWidth(1, 80);
    m_grid->setColumnWidth(2, 170);
    m_grid->setColumnWidth(3, 120);
    // The row in the signal is ignored: Stampa prints the grid's current row, so that row must be
    // current before the signal arrives.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { Stampa(); });
    body()->addWidget(m_grid, 1);
}

void TWnRistampaComanda::costruisciAzioni()
{
    auto *azioni = new QHBoxLayout;
    auto azione
        = [&](const QString &caption, const QString &name, auto slot, TColor95Button *b = nullptr) {
              // A ready-made button keeps its own caption, which is why the Stampa and Uscita
              // calls pass an empty one.
              if (!b)
                  b = new TColor95Button(caption, this);
              b->setObjectName(name);
              b->setFixedSize(140, 60);
              connect(b, &QAbstractButton::clicked, this, slot);
              azioni->addWidget(b);
              m_buttons << b;
          };
    azione(QStringLiteral("Seleziona"), QStringLiteral("BtnSeleziona"), [this] { Seleziona(); });
    azione(
        QStringLiteral("Svuota sel."), QStringLiteral("BtnSvuota"), [this] { SvuotaSelezione(); });
    azioni->addStretch(1);
    azione(
        QString(), QStringLiteral("BtnStampa"), [this] { Stampa(); },
        makeOkButton(QStringLiteral("Stampa"), this));
    // This key ends exec with mrCancel. Stampa does not close the window, so several sales can be
    // printed in one visit.
    azione(
        QString(), QStringLiteral("BtnUscita"), [this] { done(mrCancel); },
        makeCancelButton(QStringLiteral("Uscita"), this));
    body()->addLayout(azioni);
}

// Finds a key by its exact visible caption, so renaming a key also changes what callers must ask
// for; nullptr when no caption matches.
TColor95Button *TWnRistampaComanda::Button(const QString &caption) const
{
    for (TColor95Button *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Unlike the other dialog functions, messaggio is left empty by impostaDialoghi, and an empty one
// means the touch message box.
ModalResult TWnRistampaComanda::msg(TouchMessageKind kind, const QString &text)
{
    return messaggio ? messaggio(kind, text) : ShowTouchMessage(messageLog, kind, text, this);
}

// Only fills the field: the name is not checked, the sale number stays and no search is repeated,
// unlike in Tavolo.
void TWnRistampaComanda::SetTavolo(const QString &nome)
{
    m_etTavolo->setText(nome);
}

// Before the first search the criteria can be set one after another without a query each time.
// SvuotaSelezione does not reset m_cercato, so after it the next changed field searches at once.
void TWnRistampaComanda::campoCambiato()
{
    if (m_cercato)
        Seleziona();
}

void TWnRistampaComanda::NrOperazione()
{
    int value = EditWholeNumber(m_etNrOp);
    if (chiediNumero(
            value, QStringLiteral("Inserimento Nr. Operazione"), QStringLiteral("Nr. Operazione"))
        != mrOk)
        return;
    // An answer of 0 is stored as "0", which Seleziona counts as no sale number.
    m_etNrOp->setText(QString::number(value));
    // A sale number is a selection of its own.
    m_etTavolo->clear();
    m_etCameriere->clear();
    m_etDataDal->clear();
    m_etDataAl->clear();
    m_etNrUltimeOp->setText(QStringLiteral("3"));
    campoCambiato();
}

void TWnRistampaComanda::NrUltimeOp()
{
    int value = EditWholeNumber(m_etNrUltimeOp);
    if (chiediNumero(value, QStringLiteral("Inserimento Nr. Ultime Op."),
            QStringLiteral("Nr. ultime operazioni"))
        != mrOk)
        return;
    m_etNrUltimeOp->setText(QString::number(value));
    // The counterpart of NrOperazione: choosing another criterion drops the sale number, while
    // table, waiter and dates stay and combine with the count.
    m_etNrOp->clear();
    campoCambiato();
}

void TWnRistampaComanda::Cameriere()
{
    QVariant scelto;
    if (cercaCameriere(scelto, EditWholeNumber(m_etCameriere)) != mrOk)
        return;
    // The field must hold the waiter's number, since Seleziona and the next call of this search
    // read it back with EditWholeNumber.
    m_etCameriere->setText(scelto.toString());
    m_etNrOp->clear();
    campoCambiato();
}

// Asks for a text when tables have names and for a number otherwise; both answers go through
// TavoloDaTesto. An unknown table is reported and returns before any field is changed.
void TWnRistampaComanda::Tavolo()
{
    int tavolo = 0;
    if (m_dm.TavoliConNome()) {
        QString testo;
        if (chiediTesto(
                testo, QStringLiteral("Ristampa Comanda"), QStringLiteral("Seleziona Tavolo"))
            != mrOk)
            return;
        tavolo = m_dm.TavoloDaTesto(testo);
        if (tavolo <= 0) {
            msg(TouchMessageKind::Errore,
                QStringLiteral("Tavolo nr.") + testo + QStringLiteral(" inesistente!"));
            return;
        }
    } else {
        int value = 0;
        if (chiediNumero(value, QStringLiteral("Inserimento Tavolo"), QStringLiteral("Nr. tavolo"))
            != mrOk)
            return;
        tavolo = m_dm.TavoloDaTesto(QString::number(value));
        if (tavolo <= 0) {
            msg(TouchMessageKind::Errore,
                QStringLiteral("Tavolo nr.") + QString::number(value)
                    + QStringLiteral(" inesistente!"));
            return;
        }
    }
    // Stores the module's own name instead of the typed text, so "a1" becomes "A1". Seleziona
    // later turns this name back into the table's number.
    m_etTavolo->setText(m_dm.NomeTavolo(tavolo));
    m_etNrOp->clear();
    campoCambiato();
}

void TWnRistampaComanda::chiediDataCampo(QLineEdit *edit)
{
    QDate d = dataCampo(edit);
    // The calendar needs a valid date to start from; cancelling still leaves an empty field empty.
    if (!d.isValid())
        d = SystemClock::today();
    if (chiediData(d) != mrOk)
        return;
    edit->setText(d.toString(kFormatoData));
    m_etNrOp->clear();
    campoCambiato();
}

void TWnRistampaComanda::DataDal()
{
    chiediDataCampo(m_etDataDal);
}

void TWnRistampaComanda::DataAl()
{
    chiediDataCampo(m_etDataAl);
}

bool TWnRistampaComanda::Seleziona()
{
    // The old rows go before the criteria are checked, so a refused search leaves an empty list
    // and not rows that no longer match the fields.
    m_dm.SvuotaSelezione();
    mostraLista();
    // The table is not among the criteria that count here: "A1" with a count of 0 and nothing else
    // is refused. The opening values, a count of 3 and today's dates, pass.
    if (EditWholeNumber(m_etNrOp) == 0 && EditWholeNumber(m_etCameriere) == 0
        && EditWholeNumber(m_etNrUltimeOp) == 0 && m_etDataDal->text().trimmed().isEmpty()
        && m_etDataAl->text().trimmed().isEmpty()) {
        QApplication::beep();
        msg(TouchMessageKind::Errore, QStringLiteral("Occorre inserire i parametri di selezione"));
        return false;
    }
    bool trovato = false;
    {
        WaitCursor clessidra;
        // Set before the query, so a search that finds nothing is also repeated when a field
        // changes.
        m_cercato = true;
        // An empty table field selects every table.
        const int tavolo = m_dm.TavoloDaTesto(m_etTavolo->text());
        // The module takes the end date before the start date; both are QDate, so the compiler
        // would not notice a swap.
        trovato = m_dm.Seleziona(EditWholeNumber(m_etNrOp), tavolo, dataCampo(m_etDataAl),
            dataCampo(m_etDataDal), EditWholeNumber(m_etNrUltimeOp),
            EditWholeNumber(m_etCameriere));
    }
    mostraLista();
    if (trovato)
        m_grid->setFocus();
    return trovato;
}

void TWnRistampaComanda::mostraLista()
{
    const QList<RistampaRiga> &righe = m_dm.MmTtRistampaDoc();
    m_grid->setRowCount(int(righe.size()));
    // A fixed locale keeps the amounts the same on any system setting: 12.5 is shown as "12,50".
    const QLocale it(QLocale::Italian, QLocale::Italy);
    for (int r = 0; r < righe.size(); ++r) {
        const RistampaRiga &x = righe.at(r);
        const QStringList testi {QString::number(x.PROGRESSIVO), x.TAVOLO_ALT, x.DESCRI_CAMERIERE,
            it.toString(x.IMPORTONETTO, 'f', 2),
            x.DATAINSERIMENTO.toString(QStringLiteral("dd/MM/yyyy hh.mm"))};
        for (int c = 0; c < testi.size(); ++c) {
            auto *item = new QTableWidgetItem(testi.at(c));
            if (c == 3)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid owns the item and deletes the one it replaces, so redrawing over old rows
            // does not leak.
            m_grid->setItem(r, c, item);
        }
    }
    // Makes the first row current, so Stampa works right after a search without a touch on the
    // list.
    if (!righe.isEmpty())
        m_grid->selectRow(0);
}

// Differs from the opening state: the dates become empty instead of today. The count of 3 alone is
// enough for a following Seleziona to be accepted.
void TWnRistampaComanda::SvuotaSelezione()
{
    m_etNrOp->clear();
    m_etTavolo->clear();
    m_etCameriere->clear();
    m_etDataDal->clear();
    m_etDataAl->clear();
    m_etNrUltimeOp->setText(QStringLiteral("3"));
    m_dm.SvuotaSelezione();
    mostraLista();
}

void TWnRistampaComanda::Stampa()
{
    const QList<RistampaRiga> &righe = m_dm.MmTtRistampaDoc();
    const int r = m_grid->currentRow();
    // currentRow is -1 when no row is current; the upper bound keeps the index inside the module's
    // list.
    if (righe.isEmpty() || r < 0 || r >= righe.size()) {
        msg(TouchMessageKind::Avvertimento,
            QStringLiteral("Selezionare la comanda da ristampare!"));
        return;
    }
    // A printer that fails is told; the window stays open for another try.
    try {
        // The grid shows only PROGRESSIVO, so both keys are taken from the row list and not from
        // the cell texts.
        m_dm.RistampaDocumento(righe.at(r).PROGRESSIVO, righe.at(r).FRAZIONAMENTO);
    } catch (const std::exception &e) {
        // The exception has to stop here, since Stampa runs from Qt signals and Qt does not
        // support exceptions leaving a slot.
        msg(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
    }
}

ModalResult ShowRistampaComanda(
    TDmRistampaComanda &dm, int tavolo, MessageLogSink *log, QWidget *parent)
{
    TWnRistampaComanda w(dm, parent);
    w.messageLog = log;
    // The table is only filled in; the operator still has to touch Seleziona to see its sales.
    if (tavolo != 0)
        w.SetTavolo(dm.NomeTavolo(tavolo));
    return modalResult(w.exec());
}

/*
 * Moves lines of one table's order to another table, first on screen and then in the data. Prepara
 * copies the order into m_sinistra; the buttons, double clicks and drags shift lines between it
 * and m_destra through sposta, and aggiorna redraws both grids from the two vectors. Nothing is
 * written until Conferma, which checks the destination, takes the lock on both tables, passes the
 * lines of m_destra to SpostaComanda and releases the lock. The two Show functions at the end run
 * the same sequence for two dialog classes.
 */
#include "TWnSpostamentoComanda.h"

#include "ModalResult.h"
#include "OperationError.h"
#include "RilascioTavolo.h"
#include "TColor95Button.h"
#include "TDmSaleTouch.h"
#include "TDmTouchTables.h"
#include "Table.h"
#include "TableErrors.h"
#include "TouchCodeTables.h"
#include "TouchLook.h"
#include "TouchTableLock.h"
#include "WaitCursor.h"

#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
const QString ArchiviOccupati
    = QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\r"
                     "dall'acquisizione automatica degli ordini.\n\r"
                     "Ritentare l'accesso?");
const QString ErroreSblocco
    = QStringLiteral("ATTENZIONE!!! Si e' verificato un errore di deallocazione del tavolo in "
                     "corso di aggiornamento dal programma.Se il problema sussiste contattare "
                     "l'assistenza");

QString numero(double v, int decimali)
{
    // The Italian format is fixed, whatever the system's locale: 7.5 with two decimals gives
    // "7,50".
    return QLocale(QLocale::Italian, QLocale::Italy).toString(v, 'f', decimali);
}

QTableWidget *griglia(const QString &name, QWidget *parent)
{
    auto *g = new QTableWidget(0, 4, parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels({QStringLiteral("Descrizione"), QStringLiteral("Q.tà"),
        QStringLiteral("Prezzo"), QStringLiteral("Transaz.")});
    SetUpTouchGrid(g, 34);
    // The description takes the width that is left; the three number columns are as wide as their
    // contents.
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int c = 1; c < 4; ++c)
        g->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    WrapTouchGridTexts(g, 34);
    return g;
}

} // namespace

TWnSpostamentoComanda::TWnSpostamentoComanda(TDmSaleTouch &rooms, TDmTouchTables &tables,
    TouchTableLock &lock, const TablesPrompts &prompts, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Spostamento Comanda Tav. "), parent)
    , m_rooms(rooms)
    , m_tables(tables)
    , m_lock(lock)
    , m_prompts(prompts)
{
    setObjectName(QStringLiteral("WnSpostamentoComanda"));

    costruisciTesta();
    costruisciCentro();
    costruisciPiede();
    // Comes last because it works on the two grids, which costruisciCentro creates.
    abilitaTrascinamento();
}

// The destination table and the transaction number, each with the key that asks for it.
void TWnSpostamentoComanda::costruisciTesta()
{
    auto *testa = new QHBoxLayout;
    TColor95Button *btnTavolo
        = bottone(QStringLiteral("Tavolo dest."), QStringLiteral("BtnTavoloDest"));
    m_etTavolo = new QLineEdit(this);
    m_etTavolo->setObjectName(QStringLiteral("EtTavoloDest"));
    TColor95Button *btnTransazione
        = bottone(QStringLiteral("Nr. Transaz."), QStringLiteral("BtnNrTransazione"));
    m_etTransazione = new QLineEdit(this);
    m_etTransazione->setObjectName(QStringLiteral("EtNrTransazione"));
    for (QLineEdit *e : {m_etTavolo, m_etTransazione}) {
        // The fields only display. Their text is set together with m_destinazione and
        // m_transazione, so typing into them would make the two disagree.
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        e->setMinimumHeight(40);
        SetTouchBoldFont(e, 13);
    }
    testa->addWidget(btnTavolo);
    testa->addWidget(m_etTavolo, 1);
    testa->addSpacing(12);
    testa->addWidget(btnTransazione);
    testa->addWidget(m_etTransazione, 1);
    body()->addLayout(testa);
    connect(btnTavolo, &QAbstractButton::clicked, this, [this] { TavoloDestinazione(); });
    connect(btnTransazione, &QAbstractButton::clicked, this, [this] { NumeroTransazione(); });
}

// The two orders side by side, each with its navigation keys, and the moves between them.
void TWnSpostamentoComanda::costruisciCentro()
{
    m_gdSorgente = griglia(QStringLiteral("GdComandaSorgente"), this);
    m_gdDestinazione = griglia(QStringLiteral("GdComandaDestinazione"), this);

    // Each grid with its navigation keys below it; the moves between the grids.
    auto colonnaGriglia = [this](QTableWidget *g, const QString &prefisso) {
        auto *col = new QVBoxLayout;
        col->addWidget(g, 1);
        auto *nav = new QHBoxLayout;
        // The numbers are the directions naviga understands: 0 first, 2 previous, 1 next, 3 last.
        // They also end the object name, so "<" below the source grid is BtnNavSorgente2.
        const QList<QPair<QString, int>> tasti {{QStringLiteral("|<"), 0}, {QStringLiteral("<"), 2},
            {QStringLiteral(">"), 1}, {QStringLiteral(">|"), 3}};
        for (const auto &[caption, direzione] : tasti) {
            TColor95Button *b = bottone(caption, prefisso + QString::number(direzione));
            b->setMinimumWidth(48);
            // Copied because a lambda cannot capture a structured binding before C++20.
            const int d = direzione;
            connect(b, &QAbstractButton::clicked, this, [this, g, d] { naviga(g, d); });
            nav->addWidget(b);
        }
        col->addLayout(nav);
        return col;
    };
    auto *centro = new QHBoxLayout;
    centro->addLayout(colonnaGriglia(m_gdSorgente, QStringLiteral("BtnNavSorgente")), 1);
    auto *mosse = new QVBoxLayout;
    TColor95Button *destra
        = bottone(QStringLiteral("Muovi riga >>"), QStringLiteral("BtnMuoviRigaDestra"));
    TColor95Button *sinistra
        = bottone(QStringLiteral("<< Muovi riga"), QStringLiteral("BtnMuoviRigaSinistra"));
    TColor95Button *parte
        = bottone(QStringLiteral("Muovi riga\nin parte"), QStringLiteral("BtnMuoviRigaInParte"));
    TColor95Button *tutto
        = bottone(QStringLiteral("Sposta tutto"), QStringLiteral("BtnSpostaTutto"));
    mosse->addStretch();
    for (TColor95Button *b : {destra, sinistra, parte, tutto})
        mosse->addWidget(b);
    mosse->addStretch();
    centro->addLayout(mosse);
    centro->addLayout(colonnaGriglia(m_gdDestinazione, QStringLiteral("BtnNavDestinazione")), 1);
    body()->addLayout(centro, 1);
    connect(destra, &QAbstractButton::clicked, this, [this] { MuoviRigaDestra(); });
    connect(sinistra, &QAbstractButton::clicked, this, [this] { MuoviRigaSinistra(); });
    connect(parte, &QAbstractButton::clicked, this, [this] { MuoviRigaInParte(); });
    connect(tutto, &QAbstractButton::clicked, this, [this] { SpostaTutto(); });
}

void TWnSpostamentoComanda::costruisciPiede()
{
    auto *piede = new QHBoxLayout;
    TColor95Button *ok = makeOkButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    TColor95Button *annulla = makeCancelButton(QStringLiteral("Annulla"), this);
    annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    // These two do not come from bottone, which adds its buttons to m_bottoni itself, so they are
    // added here.
    m_bottoni << ok << annulla;
    piede->addStretch();
    piede->addWidget(ok);
    piede->addWidget(annulla);
    body()->addLayout(piede);
    connect(ok, &QAbstractButton::clicked, this, [this] { Conferma(); });
    // Dropping the dialog is enough to undo the moves, as they exist only in the two vectors.
    connect(annulla, &QAbstractButton::clicked, this, [this] { done(mrCancel); });
}

void TWnSpostamentoComanda::abilitaTrascinamento()
{
    // A line can also be dragged from one grid onto the other.
    for (QTableWidget *g : {m_gdSorgente, m_gdDestinazione}) {
        g->setDragEnabled(true);
        g->setAcceptDrops(true);
        g->setDragDropMode(QAbstractItemView::DragDrop);
        // A copy, so that the grid that started the drag does not take its rows away
        // itself: the move redraws both grids.
        g->setDefaultDropAction(Qt::CopyAction);
        // An item view receives its drag and drop events on the viewport, so a filter on the grid
        // itself would not see them.
        g->viewport()->installEventFilter(this);
    }
    // The first press of a double click already makes the row current, so the move can take the
    // current row and ignore the signal's arguments.
    connect(m_gdSorgente, &QTableWidget::cellDoubleClicked, this, [this] { MuoviRigaDestra(); });
    connect(
        m_gdDestinazione, &QTableWidget::cellDoubleClicked, this, [this] { MuoviRigaSinistra(); });
}

TColor95Button *TWnSpostamentoComanda::bottone(const QString &caption, const QString &name)
{
    auto *b = new TColor95Button(caption, this);
    b->setObjectName(name);
    b->setColor(QColor(0xe8, 0xe4, 0xd8));
    b->setOptions({});
    b->setMinimumSize(96, 48);
    SetTouchBoldFont(b, 9);
    m_bottoni.append(b);
    return b;
}

// Turns a drop into the same move as the buttons. The line moved is the current row of the grid
// the drag came from; the place of the drop does not matter, since sposta orders the lines by
// RIGA. A drop from the same grid or from elsewhere gives false and changes nothing.
bool TWnSpostamentoComanda::Rilascia(QObject *sorgente, QTableWidget *su)
{
    if (su == m_gdDestinazione && sorgente == m_gdSorgente) {
        MuoviRigaDestra();
        return true;
    }
    if (su == m_gdSorgente && sorgente == m_gdDestinazione) {
        MuoviRigaSinistra();
        return true;
    }
    return false;
}

bool TWnSpostamentoComanda::eventFilter(QObject *watched, QEvent *event)
{
    QTableWidget *su = watched == m_gdSorgente->viewport()
        ? m_gdSorgente
        : (watched == m_gdDestinazione->viewport() ? m_gdDestinazione : nullptr);
    // Events of other watched objects go to the base class unchanged.
    if (!su)
        return TouchDialogFrame::eventFilter(watched, event);
    QTableWidget *altra = su == m_gdSorgente ? m_gdDestinazione : m_gdSorgente;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // The enter and move events derive from QDropEvent in Qt, so one cast serves both.
        auto *e = static_cast<QDropEvent *>(event);
        if (e->source() == altra) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        // Handled even when refused; otherwise the grid would go on to apply its own rules and
        // might accept the drag.
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        // The grids' own drop would copy cells: the move is this dialog's.
        if (Rilascia(e->source(), su)) {
            e->setDropAction(Qt::CopyAction);
            e->accept();
        } else {
            e->ignore();
        }
        // Returning true keeps the grid from inserting the dropped cells itself, which would leave
        // it out of step with its vector.
        return true;
    }
    default:
        return TouchDialogFrame::eventFilter(watched, event);
    }
}

void TWnSpostamentoComanda::showEvent(QShowEvent *event)
{
    resize(LarghezzaDialogo(), AltezzaDialogo());
    TouchDialogFrame::showEvent(event);
}

// Loads the order of the table sorgente and clears what an earlier use left behind. It has to run
// before the dialog is shown. A destination of 0 means none chosen yet, which Conferma tests. When
// FiltraArticoliComanda returns false, the source side stays empty.
void TWnSpostamentoComanda::Prepara(int sorgente)
{
    m_sorgente = sorgente;
    m_destinazione = 0;
    m_transazione = 0;
    m_etTavolo->clear();
    m_etTransazione->clear();
    QString nome;
    m_rooms.GetNomeTavolo(sorgente, nome);
    setTitleText(QStringLiteral("Spostamento Comanda Tav. ") + nome);
    m_sinistra.clear();
    m_destra.clear();
    m_prossimoId = 0;
    int operazione = 0;
    int frazionamento = 0;
    m_rooms.GetOperazioneTavolo(sorgente, operazione, frazionamento);
    if (m_rooms.FiltraArticoliComanda(operazione, frazionamento)) {
        Table &righe = m_rooms.TtArticoliComanda();
        for (righe.first(); !righe.eof(); righe.next()) {
            RigaSpostamento r;
            // Ids count from 1 and belong to the dialog: sposta gives a new one to the line it
            // adds. The line in the order is identified by riga.
            r.id = ++m_prossimoId;
            r.riga = righe.value(QStringLiteral("RIGA")).toInt();
            r.nrTransazione = righe.value(QStringLiteral("NR_TRANSAZIONE")).toDouble();
            r.articolo = righe.value(QStringLiteral("ARTICOLO")).toInt();
            r.descrizione = righe.value(QStringLiteral("DESCRIZIONE")).toString();
            r.qtaOrdinata = righe.value(QStringLiteral("QTAORDINATA")).toDouble();
            r.prezzoUnitario = righe.value(QStringLiteral("PREZZOUNITARIO")).toDouble();
            r.flRecordEsportato = righe.value(QStringLiteral("FL_RECORDESPORTATO")).toString();
            m_sinistra.push_back(r);
        }
    }
    aggiorna();
    if (!m_sinistra.empty())
        m_gdSorgente->selectRow(0);
}

void TWnSpostamentoComanda::riempi(QTableWidget *grid, const std::vector<RigaSpostamento> &righe)
{
    // Read before setRowCount, which can change the current row when the grid shrinks.
    const int attuale = grid->currentRow();
    grid->setRowCount(int(righe.size()));
    for (int i = 0; i < int(righe.size()); ++i) {
        const RigaSpostamento &r = righe[size_t(i)];
        // Whole quantities show no decimals: 2 gives "2", 1.5 gives "1,50".
        const QStringList celle {r.descrizione,
            numero(r.qtaOrdinata, r.qtaOrdinata == std::floor(r.qtaOrdinata) ? 0 : 2),
            numero(r.importo(), 2), numero(r.nrTransazione, 0)};
        for (int c = 0; c < celle.size(); ++c) {
            auto *item = new QTableWidgetItem(celle.at(c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one it replaces.
            grid->setItem(i, c, item);
        }
    }
    // Keeps the selection near the same place. With row 2 of three current and one line moved
    // away, the clamp to 0..1 selects row 1; with no current row, -1 becomes 0.
    if (!righe.empty())
        grid->selectRow(std::clamp(attuale, 0, int(righe.size()) - 1));
}

void TWnSpostamentoComanda::aggiorna()
{
    riempi(m_gdSorgente, m_sinistra);
    riempi(m_gdDestinazione, m_destra);
}

// Gives the index in the vector of the grid's current row, which works because riempi fills the
// rows in the vector's order. An empty list gives -1, which the callers or sposta turn into no
// move; it also has to leave before the clamp, whose upper bound would be below the lower one.
// Without a current row the first line is taken.
int TWnSpostamentoComanda::corrente(QTableWidget *grid, const std::vector<RigaSpostamento> &righe)
{
    if (righe.empty())
        return -1;
    return std::clamp(grid->currentRow(), 0, int(righe.size()) - 1);
}

void TWnSpostamentoComanda::SetRigaCorrente(bool destra, int riga)
{
    (destra ? m_gdDestinazione : m_gdSorgente)->selectRow(riga);
}

void TWnSpostamentoComanda::naviga(QTableWidget *grid, int direzione)
{
    const int n = grid->rowCount();
    if (n == 0)
        return;
    // No current row counts as the first, so "next" then goes to the second row.
    int riga = std::max(grid->currentRow(), 0);
    switch (direzione) {
    case 0:
        riga = 0;
        break;
    case 1:
        // The ends hold: "next" on the last row and "previous" on the first stay where they are.
        riga = std::min(riga + 1, n - 1);
        break;
    case 2:
        riga = std::max(riga - 1, 0);
        break;
    default:
        riga = n - 1;
        break;
    }
    grid->selectRow(riga);
}

// Moves one line, or a part of it, from da to a. A negative quantity, or one not below the line's
// own, moves the whole line; a smaller one splits it. Of a line of 3 with quantita 1, the copy
// gets 1 and the source keeps 2, both with the same riga. Parts are not joined again, so moving
// that 1 back leaves two lines, of 2 and of 1. An index out of range does nothing.
void TWnSpostamentoComanda::sposta(
    std::vector<RigaSpostamento> &da, std::vector<RigaSpostamento> &a, int indice, double quantita)
{
    if (indice < 0 || indice >= int(da.size()))
        return;
    // Copied before the erase below, which removes the original.
    RigaSpostamento copia = da[size_t(indice)];
    copia.id = ++m_prossimoId;
    if (quantita >= 0 && quantita < da[size_t(indice)].qtaOrdinata) {
        // A part: the source line keeps the rest.
        copia.qtaOrdinata = quantita;
        da[size_t(indice)].qtaOrdinata -= quantita;
    } else {
        da.erase(da.begin() + indice);
    }
    a.push_back(copia);
    // The lines to move stay in RIGA order.
    std::stable_sort(a.begin(), a.end(),
        [](const RigaSpostamento &x, const RigaSpostamento &y) { return x.riga < y.riga; });
}

void TWnSpostamentoComanda::MuoviRigaDestra()
{
    // The -1 asks for the whole line. On an empty side corrente gives -1 too, and sposta returns
    // at once.
    sposta(m_sinistra, m_destra, corrente(m_gdSorgente, m_sinistra), -1);
    aggiorna();
}

void TWnSpostamentoComanda::MuoviRigaSinistra()
{
    sposta(m_destra, m_sinistra, corrente(m_gdDestinazione, m_destra), -1);
    aggiorna();
}

void TWnSpostamentoComanda::MuoviRigaInParte()
{
    const int indice = corrente(m_gdSorgente, m_sinistra);
    double quantita = 0;
    if (m_prompts.decimale(
            quantita, QStringLiteral("Spostamento Quantità"), QStringLiteral("Q.tà da spostare"))
            != mrOk
        || indice < 0)
        return;
    // Has to be refused here, because sposta would take 5 out of 3 as a move of the whole line.
    // Exactly 3 is allowed and does move it whole.
    if (quantita > m_sinistra[size_t(indice)].qtaOrdinata) {
        // The beep is optional, so it is tested before the call.
        if (m_prompts.beep)
            m_prompts.beep();
        m_prompts.messaggio(TouchMessageKind::Errore,
            QStringLiteral("Non e' possibile spostare una q.tà maggiore di quella in comanda"));
        return;
    }
    // Zero would pass sposta as a part and add a line without quantity, and a negative number
    // would move the whole line.
    if (quantita <= 0)
        return;
    sposta(m_sinistra, m_destra, indice, quantita);
    aggiorna();
}

void TWnSpostamentoComanda::SpostaTutto()
{
    // Each call with -1 erases the first line, so the loop ends when the list is empty. The grids
    // are redrawn once, after the last move.
    while (!m_sinistra.empty())
        sposta(m_sinistra, m_destra, 0, -1);
    aggiorna();
}

// Asks for the destination in one of two ways: as text, starting from what the field shows, when
// tables have alternative ids, or as a number that is then turned into text. Both end in
// FindTavolo, which gives the table's id. Cancelling either prompt changes nothing.
void TWnSpostamentoComanda::TavoloDestinazione()
{
    QString testo;
    if (m_tables.HasIdAlternativi()) {
        testo = m_etTavolo->text();
        if (m_prompts.tastiera(
                testo, QStringLiteral("Spostamento Tavoli"), QStringLiteral("Tavolo destinazione"))
            != mrOk)
            return;
    } else {
        int n = 0;
        if (m_prompts.numero(n, QStringLiteral("Inserimento Tavolo"), QStringLiteral("Nr. tavolo"))
            != mrOk)
            return;
        testo = QString::number(n);
    }
    // FindTavolo tells a table that does not exist itself.
    int tavolo = 0;
    // The result goes into a local first, so a failed search keeps the destination chosen before
    // and the name on display.
    if (!m_tables.FindTavolo(tavolo, testo))
        return;
    m_destinazione = tavolo;
    QString nome;
    m_rooms.GetNomeTavolo(tavolo, nome);
    m_etTavolo->setText(nome);
}

// Moves to the destination side the whole lines of one transaction that are still on the source
// side. The number is kept and shown only when at least one line was found; otherwise a message
// says it does not exist.
void TWnSpostamentoComanda::NumeroTransazione()
{
    double valore = 0;
    if (m_prompts.decimale(
            valore, QStringLiteral("Numero Transazione"), QStringLiteral("Nr. Transazione"))
        != mrOk)
        return;
    bool spostata = false;
    for (size_t i = 0; i < m_sinistra.size();) {
        // The numbers are doubles, so they are compared with a tolerance.
        if (std::fabs(m_sinistra[i].nrTransazione - valore) < 1e-9) {
            // The index stays put after a move, as the next line slides into its place. With
            // transactions 7, 7, 8 and 7 asked for, index 0 moves twice, then the 8 is passed over
            // and the loop ends.
            sposta(m_sinistra, m_destra, int(i), -1);
            spostata = true;
        } else {
            ++i;
        }
    }
    aggiorna();
    const QString testo = QLocale(QLocale::Italian, QLocale::Italy).toString(valore);
    if (spostata) {
        m_transazione = valore;
        m_etTransazione->setText(testo);
    } else {
        m_prompts.messaggio(TouchMessageKind::Errore,
            QStringLiteral("Transazione nr. ") + testo + QStringLiteral(" inesistente"));
    }
}

// Carries out the move in a fixed order: the checks, the lock, the write, the release, then the
// messages and the closing. The checks come before the lock, so they can simply return to the open
// dialog with the moves still in place.
void TWnSpostamentoComanda::Conferma()
{
    if (m_destinazione == 0) {
        m_prompts.messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile effettuare lo spostamento\n\rOccorre inserire il tavolo di "
                           "destinazione"));
        return;
    }
    // Lines moved onto their own order would be added to themselves and taken away again.
    if (m_destinazione == m_sorgente) {
        m_prompts.messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile effettuare lo spostamento\n\rIl tavolo di destinazione "
                           "coincide con quello di partenza"));
        return;
    }
    int fraz = 0, op = 0, postiUnione = 0, posti = 0;
    TableState stato = TableState::Libero;
    // The state is read at this point and not when the table is chosen, since it may have changed
    // in between.
    m_rooms.GetDatiTavolo(fraz, op, m_destinazione, stato, postiUnione, posti);
    if (stato == TableState::Unito) {
        m_prompts.messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile effettuare lo spostamento\n\rIl tavolo ")
                + QString::number(m_destinazione) + QStringLiteral(" è unito al tavolo ")
                + QString::number(m_rooms.GetTavoloPrincipale(m_destinazione)));
        return;
    }
    if (m_destra.empty()) {
        m_prompts.messaggio(TouchMessageKind::Errore,
            QStringLiteral(
                "Impossibile effettuare l'operazione\n\rOccorre spostare gli articoli!"));
        return;
    }
    for (;;) {
        // Both tables are asked for in one call. Only Preso leaves the loop; otherwise the
        // operator is asked whether to try again, and refusing goes back to the dialog with
        // nothing written.
        const TDmModificaTavolo::Esito esito = m_lock.Blocca(m_sorgente, m_destinazione);
        if (esito == TDmModificaTavolo::Esito::Preso)
            break;
        const QString domanda = esito == TDmModificaTavolo::Esito::AltraPostazione
            ? DomandaTavoloAltraCassa()
            : ArchiviOccupati;
        if (m_prompts.messaggio(TouchMessageKind::Conferma, domanda) != mrOk)
            return;
    }
    std::vector<RigaDaSpostare> righe;
    // The write needs only the line number and the quantity. The same riga can occur twice when a
    // line was moved in several parts.
    for (const RigaSpostamento &r : m_destra)
        righe.push_back({r.riga, r.qtaOrdinata});
    bool senzaNumero = false;
    QString messaggio;
    {
        RilascioTavolo sblocco(m_lock);
        {
            // Lives in an inner block, so the wait cursor ends before the release and before a
            // message is shown.
            WaitCursor clessidra;
            try {
                m_rooms.SpostaComanda(m_sorgente, m_destinazione, righe);
            } catch (const EProgComanda &e) {
                // The text is kept for later, so that the lock is released before a message waits
                // for the operator. The dialog then still closes with mrOk. Other exceptions are
                // not caught here and go on to the caller.
                senzaNumero = true;
                messaggio = e.message();
            }
        }
        // Released by an explicit call because its result matters: a failure throws, and the
        // message and the closing below are skipped.
        if (!sblocco.rilascia())
            throw OperationError(ErroreSblocco);
    }
    if (senzaNumero) {
        if (m_prompts.beep)
            m_prompts.beep();
        m_prompts.messaggio(TouchMessageKind::Errore, messaggio);
    }
    done(mrOk);
}

namespace {
// Shared by the two Show functions. Dialogo must have the same constructor arguments, Prepara and
// Destinazione as TWnSpostamentoComanda. Prepara comes before execInto, as the dialog would
// otherwise open with empty grids and no source table.
template<class Dialogo>
ModalResult mostra(int &destinazione, int sorgente, TDmSaleTouch &rooms, TDmTouchTables &tables,
    TouchTableLock &lock, const TablesPrompts &prompts, QWidget *parent)
{
    Dialogo dlg(rooms, tables, lock, prompts, parent);
    dlg.Prepara(sorgente);
    return execInto(dlg, destinazione, &Dialogo::Destinazione);
}
} // namespace

ModalResult ShowSpostamentoComanda(int &destinazione, int sorgente, TDmSaleTouch &rooms,
    TDmTouchTables &tables, TouchTableLock &lock, const TablesPrompts &prompts, QWidget *parent)
{
    return mostra<TWnSpostamentoComanda>(
        destinazione, sorgente, rooms, tables, lock, prompts, parent);
}

// Takes the same arguments as ShowSpostamentoComanda and follows the same steps; only the dialog
// class differs.
ModalResult ShowSpostamentoComanda800(int &destinazione, int sorgente, TDmSaleTouch &rooms,
    TDmTouchTables &tables, TouchTableLock &lock, const TablesPrompts &prompts, QWidget *parent)
{
    return mostra<TWnSpostamentoComanda800>(
        destinazione, sorgente, rooms, tables, lock, prompts, parent);
}

/*
 * Runs the restaurant's room map: a touch on a table carries out whatever the current mode,
 * m_modo, stands for. The function buttons set the mode through ImpostaModo, TavoloClick
 * dispatches on it, and most modes fall back to "Conto" afterwards. The work itself goes out
 * through the On... handlers and the RoomsTableActions object, and a mode button whose action is
 * not wired stays hidden. Table changes come back from this station's own orders, from the message
 * bus and from a periodic read, and all three meet in AggiornaTavolo. FormCreate has to run before
 * the form is shown, and its false result means the operator chose to stop.
 */
#include "TWnSaleTouch.h"

#include "BusWidgetRaise.h"
#include "BusWindow.h"
#include "DataMenu.h"
#include "EventWait.h"
#include "PasswordCipherKey.h"
#include "PrevInstance.h"
#include "ProgramFolder.h"
#include "RoomsScreenAccessors.h"
#include "RoomsTableActions.h"
#include "SystemClock.h"
#include "TTiledBitmap.h"
#include "TWnMessageDlg.h"
#include "TWnSearchData.h"
#include "TWnSplashScreen.h"
#include "TableChange.h"
#include "TavoliWatch.h"
#include "TfmUtente.h"
#include "TouchButtons.h"
#include "TouchCodeTables.h"
#include "TouchGeometry.h"
#include "TouchLook.h"
#include "WaitCursor.h"

#include <QFile>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace {
// One name serves both CaricaSfondo, which reads the picture at start, and CambiaSfondo, which
// replaces it.
const QString SfondoTavoli = QStringLiteral("SFONDO TAVOLI.BMP");
// Shown once at start by PrimaAttivazione and again by AggiornaTavolo whenever a table of an error
// room takes one of the warning states.
const QString AvvisoErrori = QStringLiteral("ATTENZIONE!!!\n\rComande presenti in sala errori");
const QColor Blu(0, 0, 255);
// AggiornaTavolo compares a room button's colour with this value to learn whether the room is
// under warning, so the red is state as well as look.
const QColor Rosso(255, 0, 0);

} // namespace

TWnSaleTouch::TWnSaleTouch(
    RoomsScreenData &data, const RoomsScreenSettings &settings, QWidget *parent)
    : TMdWnSaleTouch(data, settings, parent)
{
    setObjectName(QStringLiteral("WnSaleTouch"));
    m_btnUscita = CreaFunzione(QStringLiteral("HemisphereButton1"), QStringLiteral("Uscita"), 0);
    m_btnUscita->setColor(QColor(0xb0, 0x20, 0x20));
    m_btnUscita->setFontColor(Qt::white);
    m_btnContoNorm = CreaFunzione(QStringLiteral("BtnContoNorm"), QStringLiteral("Conto"), 2);
    m_btnContiDivisi
        = CreaFunzione(QStringLiteral("BtnContiDivisi"), QStringLiteral("Conti divisi"), 2);
    m_btnAsporto = CreaFunzione(QStringLiteral("BtnAsporto"), QStringLiteral("Vend.asporto"), 2);
    m_btnUnione = CreaFunzione(QStringLiteral("BtnUnione"), QStringLiteral("Unione"), 2);
    m_btnDivisione = CreaFunzione(QStringLiteral("BtnDivisione"), QStringLiteral("Divisione"), 2);
    m_btnTavoliUniti
        = CreaFunzione(QStringLiteral("BtnTavoliUniti"), QStringLiteral("Tav. uniti"), 2);
    m_btnSposta = CreaFunzione(QStringLiteral("BtnSposta"), QStringLiteral("Sposta"), 2);
    m_btnRipristina
        = CreaFunzione(QStringLiteral("BtnRipristina"), QStringLiteral("Ripristina"), 2);
    m_btnRistampa = CreaFunzione(QStringLiteral("BtnRistampa"), QStringLiteral("Ristampa"), 2);
    m_btnRipeti = CreaFunzione(QStringLiteral("BtnRipeti"), QStringLiteral("Ripeti"), 2);
    m_btnVendita = CreaFunzione(QStringLiteral("BtnVendita"), QStringLiteral("Vendita"), 0);
    m_btnGesPrenotazioni
        = CreaFunzione(QStringLiteral("BtnGesPrenotazioni"), QStringLiteral("Prenotazione"), 0);
    m_btnPulisciSale
        = CreaFunzione(QStringLiteral("BtnPulisciSale"), QStringLiteral("Pulisci sale"), 0);

    // The operator button lives under the room column, not among the functions, so FunzioniColonna
    // leaves it out and DisponiFunzioni places it separately.
    m_btnUtente = new TColor95Button(QStringLiteral("Utente"), PnlSaleBottom());
    m_btnUtente->setObjectName(QStringLiteral("btnUtente"));
    m_btnUtente->setColor(QColor(0x3a, 0x6e, 0xa5));
    m_btnUtente->setFontColor(Qt::white);
    m_btnUtente->setOptions({});
    m_btnUtente->setGeometry(4, 4, Misure().larghezzaSala, 72);

    // Leaving goes through done(), which can still hold the screen open while a document is
    // printing.
    connect(m_btnUscita, &QAbstractButton::clicked, this, [this] {
        if (Messaggio(TouchMessageKind::Conferma, QStringLiteral("Confermare l'uscita?")) == mrOk)
            done(QDialog::Accepted);
    });
    connect(m_btnContoNorm, &QAbstractButton::clicked, this, [this] { ImpostaModo(0); });
    // One button serves two modes: a nonzero tag, set by DocumentoInSala, makes it issue that
    // document type (10), while tag 0 means split bills (1). The tag is read at the click because
    // FormCreate sets it after this connection is made.
    connect(m_btnContiDivisi, &QAbstractButton::clicked, this,
        [this] { ImpostaModo(m_btnContiDivisi->property("tag").toInt() != 0 ? 10 : 1); });
    connect(m_btnAsporto, &QAbstractButton::clicked, this, [this] { ImpostaModo(ModoAsporto); });
    connect(m_btnUnione, &QAbstractButton::clicked, this, [this] { ClickUnione(); });
    connect(
        m_btnDivisione, &QAbstractButton::clicked, this, [this] { ImpostaModo(ModoDivisione); });
    connect(m_btnTavoliUniti, &QAbstractButton::clicked, this,
        [this] { ImpostaModo(ModoTavoliUniti); });
    connect(m_btnSposta, &QAbstractButton::clicked, this, [this] { ImpostaModo(ModoSposta); });
    connect(
        m_btnRipristina, &QAbstractButton::clicked, this, [this] { ImpostaModo(ModoRipristina); });
    connect(m_btnRistampa, &QAbstractButton::clicked, this, [this] { ImpostaModo(ModoRistampa); });
    connect(m_btnRipeti, &QAbstractButton::clicked, this, [this] { ImpostaModo(ModoRipeti); });
    connect(m_btnVendita, &QAbstractButton::clicked, this, [this] {
        if (!OnApriComanda)
            return;
        // Counter sale: the order screen without a table.
        Data().SetContiDivisi(false);
        // Table 0 and document type 0 stand for no table and no document. No table is refreshed
        // afterwards, as none was involved.
        OnApriComanda(0, 0, 1);
    });
    connect(m_btnGesPrenotazioni, &QAbstractButton::clicked, this, [this] {
        if (OnPrenotazioni)
            OnPrenotazioni();
    });
    connect(m_btnPulisciSale, &QAbstractButton::clicked, this, [this] { PulisciSale(); });
    connect(m_btnUtente, &QAbstractButton::clicked, this, [this] { Utente(); });

    // The panels have no click signal for a double touch, so eventFilter catches it for both of
    // them.
    PnlTavoli()->installEventFilter(this);
    PnlSale()->installEventFilter(this);
    m_btnContoNorm->setDown(true);
}

TWnSaleTouch::~TWnSaleTouch() = default;

// Builds a button without a position, since DisponiFunzioni sets the geometry once the column's
// height and the visible buttons are known. The panel is the Qt parent and deletes the button.
TColor95Button *TWnSaleTouch::CreaFunzione(const QString &name, const QString &caption, int gruppo)
{
    auto *b = new TColor95Button(caption, PnlFunzioni());
    b->setObjectName(name);
    // The callers give group 2 to the buttons that choose a mode and stay pressed, and 0 to those
    // that act at once, such as "Uscita" or "Vendita".
    b->setGroupIndex(gruppo);
    b->setColor(QColor(0xe8, 0xe4, 0xd8));
    b->setOptions({});
    SetTouchBoldFont(b, 9);
    return b;
}

// Messages of this class pass here, so a handler can answer in place of the dialog. Its return
// value then counts as the operator's answer, and anything but mrOk declines a confirmation.
ModalResult TWnSaleTouch::Messaggio(TouchMessageKind kind, const QString &text)
{
    if (OnMessaggio)
        return OnMessaggio(kind, text);
    return ShowTouchMessage(messageLog, kind, text, this);
}

// Prepares the screen for use and may be called again: the bus window and the watch are made once,
// while modes, menu date and visibility are worked out afresh. Returns false when the menu date
// choice was aborted, and the remaining setup is then skipped.
bool TWnSaleTouch::FormCreate()
{
    m_vistaParcheggiati = false;
    m_primaAttivazione = true;
    m_primoPaint = true;
    m_msgTavoli = TableChange::messageId();
    if (!m_bus) {
        m_bus = new BusWindow(TableChange::SaleTouchClass, this);
        connect(m_bus, &BusWindow::messagePosted, this,
            [this](quint32 msg, qint64 wParam, qint64 lParam) {
                // An id of 0 is ruled out first, so that an m_msgTavoli left at 0 cannot turn a
                // message 0 into a table change.
                if (msg != 0 && msg == m_msgTavoli)
                    OnTableChange(wParam, lParam);
            });
        // The bus and the previous-instance object may arrive in either order. Whichever comes
        // second makes the link, here or in SetPrevInstance.
        if (m_prevInstance)
            m_prevInstance->answerOn(*m_bus, RaiserOf(this));
    }
    if (!m_watch) {
        // The notices come from the programs that changed a table, through the handheld
        // server or a relay client; with none running, or one notice lost, this read
        // still shows another station's change within the interval.
        m_watch = new TavoliWatch([this] { return Data().StatiTavoli(); }, this);
        connect(m_watch, &TavoliWatch::cambiato, this, [this](const StatoTavolo &s) {
            AggiornaTavolo(s.tavolo, s.coperti, s.stato);
            if (OnTavoliCambiati)
                OnTavoliCambiati();
        });
    }
    m_watch->Avvia();
    ImpostaModo(0);
    CaricaSfondo();
    m_menuGiorno = Data().ExistMenuGiorno();
    // Needs m_menuGiorno from the line before, and may set m_termina, which is tested next.
    m_dataMenuGiorno = SceltaDataMenu();
    if (m_termina)
        return false;
    // Must come before PulsanteInizio, which compares the configured start caption with the
    // caption and tag set here.
    DocumentoInSala();
    PulsanteInizio();
    m_nomeOperatore.clear();

    const bool prenotazioni = Settings().gestionePrenotazioni;
    // The reserved-tables filter gives up its place at 800 x 600, where the filter bar may have to
    // hold the bookings button.
    m_btnRiservati->setVisible(prenotazioni && !Settings().risoluzione800x600);
    // Values 1 and 3 turn the operator login on. The flag also decides whether the first paint
    // asks for a login.
    m_gestioneUtente = Settings().gestioneUtente == 1 || Settings().gestioneUtente == 3;
    // A height of 80 leaves the operator button 72 pixels after the 4 pixel margins that
    // DisponiFunzioni takes at top and bottom.
    PnlSaleBottom()->resize(PnlSaleBottom()->width(), 80);
    PnlSaleBottom()->setVisible(m_gestioneUtente);
    m_btnUtente->setEnabled(m_gestioneUtente);
    AggiornaVisibilitaFunzioni();
    return true;
}

void TWnSaleTouch::SetPrevInstance(PrevInstance *prevInstance)
{
    m_prevInstance = prevInstance;
    if (m_bus && m_prevInstance)
        m_prevInstance->answerOn(*m_bus, RaiserOf(this));
}

// Returns the date of the menu of the day, or an invalid date when there is no such menu or none
// was chosen. The last date used is offered first; refusing it, or having none, leads to the date
// picker.
QDate TWnSaleTouch::SceltaDataMenu()
{
    QDate risultato;
    // Without a menu of the day nothing is read or asked.
    if (!m_menuGiorno)
        return risultato;
    QDate data = Settings().dataMenu ? Settings().dataMenu() : QDate();
    bool letta = false;
    const QDateTime registro = LeggiDataMenu(&letta);
    // A stored value that could be read wins over the one from the settings, even when it is
    // empty. An empty one therefore leads straight to the picker.
    if (letta)
        data = registro.date();
    const QDate oggi = SystemClock::today();
    if (data.isValid()) {
        const ModalResult risposta = Messaggio(TouchMessageKind::Conferma,
            QStringLiteral("L'ultimo \"menù del giorno\" utilizzato è del ")
                + data.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("\n\r")
                + QStringLiteral("Vuoi utilizzare ancora quello?"));
        if (risposta == mrOk)
            risultato = data;
        else
            data = oggi;
    } else {
        data = oggi;
    }
    // Both branches above set data to today when a choice is still needed. The second test covers
    // a last date that is itself today and was accepted: without it the picker would open after a
    // yes.
    if (data == oggi && !risultato.isValid()) {
        QDate scelta = oggi;
        ModalResult esito = mrCancel;
        if (OnSceltaDataMenu)
            esito = OnSceltaDataMenu(scelta);
        else
            esito = ShowSearchData(scelta, QStringLiteral("Selezione data \"Menu' del giorno\""),
                this, Settings().risoluzione800x600);
        if (esito == mrOk) {
            risultato = scelta;
            ScriviDataMenu(QDateTime(scelta, QTime()));
        } else if (esito == mrCancel) {
            // Cancelling clears the stored date, so an old date does not linger as the last one
            // used. The method then returns an invalid date.
            ScriviDataMenu(QDateTime());
        } else if (esito == mrAbort) {
            m_termina = true;
        }
    }
    return risultato;
}

// Turns the split-bill button into a document button when the settings ask for it. The tag holds
// the document type and is what the click, PulsanteInizio and TavoloClick read; 0 keeps the
// split-bill meaning.
void TWnSaleTouch::DocumentoInSala()
{
    if (!Settings().documentoInSala) {
        m_btnContiDivisi->setProperty("tag", 0);
        m_btnContiDivisi->setText(QStringLiteral("Conti divisi"));
        return;
    }
    const int tipo = Settings().tipoDocumento;
    m_btnContiDivisi->setProperty("tag", tipo);
    static const QStringList captions {QStringLiteral("Ricevuta"), QStringLiteral("Fatture"),
        QStringLiteral("Scontrino"), QStringLiteral("Conto Prova")};
    // Types count from 1 and the list from 0, so type 2 takes captions.at(1), "Fatture". A type
    // outside 1 to 4 keeps its tag but leaves the caption alone, which also keeps the index in
    // range.
    if (tipo >= 1 && tipo <= 4)
        m_btnContiDivisi->setText(captions.at(tipo - 1));
}

// Chooses the starting mode by matching the configured text with the button captions, ignoring
// case. With document type 2 the button reads "Fatture", so a setting of "fatture" starts in mode
// 10. Text that matches nothing starts as "Conto".
void TWnSaleTouch::PulsanteInizio()
{
    const QString inizio = Settings().pulsanteDiInizio;
    auto uguale = [&inizio](TColor95Button *b) {
        return inizio.compare(b->text(), Qt::CaseInsensitive) == 0;
    };
    const int tag = m_btnContiDivisi->property("tag").toInt();
    // A mode whose action is not wired (split bill) starts as "Conto".
    if (uguale(m_btnContiDivisi) && tag != 0)
        ImpostaModo(10);
    else if (uguale(m_btnContiDivisi) && OnContiDivisi)
        ImpostaModo(1);
    else if (uguale(m_btnAsporto))
        ImpostaModo(2);
    else
        ImpostaModo(0);
}

// The single place that changes m_modo, which keeps the mode and the pressed button in step.
void TWnSaleTouch::ImpostaModo(int modo)
{
    m_modo = modo;
    if (TColor95Button *b = BottoneModo(modo))
        b->setDown(true);
}

// Split bills and documents share a button, and an unknown mode falls back to "Conto", so a button
// is found for whatever number arrives.
TColor95Button *TWnSaleTouch::BottoneModo(int modo) const
{
    switch (modo) {
    case ModoContiDivisi:
    case ModoDocumento:
        return m_btnContiDivisi;
    case ModoAsporto:
        return m_btnAsporto;
    case ModoUnione:
        return m_btnUnione;
    case ModoDivisione:
        return m_btnDivisione;
    case ModoTavoliUniti:
        return m_btnTavoliUniti;
    case ModoSposta:
        return m_btnSposta;
    case ModoRipristina:
        return m_btnRipristina;
    case ModoRistampa:
        return m_btnRistampa;
    case ModoRipeti:
        return m_btnRipeti;
    default:
        return m_btnContoNorm;
    }
}

// Either enters join mode directly or opens the join menu beside the button and takes the mode it
// returns.
void TWnSaleTouch::ClickUnione()
{
    // At 800 x 600 (or on a short column) the join menu stands in for the four join buttons.
    if (!m_menuUnione || !m_azioni) {
        ImpostaModo(ModoUnione);
        return;
    }
    const QPoint pos = m_btnUnione->mapToGlobal(QPoint(0, 0));
    // The menu gets screen coordinates, 2 pixels left of the button, together with the mode now in
    // force.
    const int modo = m_azioni->BtUnione(pos.y(), pos.x() - 2, m_modo);
    ImpostaModo(modo);
    // The modes of the menu show on the join button, their own buttons being hidden.
    if (modo == ModoUnione || modo == ModoDivisione || modo == ModoTavoliUniti
        || modo == ModoRipristina)
        m_btnUnione->setDown(true);
}

// Keeps a plain pointer, so the object has to outlive its use here. Passing null hides the join,
// move and repeat buttons again.
void TWnSaleTouch::SetTableActions(RoomsTableActions *actions)
{
    m_azioni = actions;
    AggiornaVisibilitaFunzioni();
}

void TWnSaleTouch::FineModo()
{
    ImpostaModo(0);
}

// Decides which buttons are offered, then lays them out. It reads the handlers as they are at the
// moment of the call, so one assigned later shows only after the next call, for instance from
// showEvent.
void TWnSaleTouch::AggiornaVisibilitaFunzioni()
{
    // Only the modes whose action is wired are offered.
    const bool apri = bool(OnApriComanda);
    const bool documento = m_btnContiDivisi->property("tag").toInt() != 0;
    m_btnContiDivisi->setVisible(apri && (documento || bool(OnContiDivisi)));
    m_btnAsporto->setVisible(apri);
    m_btnVendita->setVisible(apri && Settings().gestioneVendita);
    m_btnGesPrenotazioni->setVisible(bool(OnPrenotazioni) && Settings().gestionePrenotazioni);
    m_btnPulisciSale->setVisible(Settings().pulisciSale);
    m_btnRistampa->setVisible(bool(OnRistampa));
    const bool azioni = m_azioni != nullptr;
    m_btnUnione->setVisible(azioni);
    m_btnSposta->setVisible(azioni);
    m_btnRipeti->setVisible(azioni);
    // At 800 x 600, and on any screen whose column cannot hold every button at a finger's
    // size, divide, joined tables and restore are reached through the join menu.
    m_menuUnione = Settings().risoluzione800x600;
    if (!m_menuUnione && azioni) {
        for (TColor95Button *b : {m_btnDivisione, m_btnTavoliUniti, m_btnRipristina})
            b->setVisible(true);
        // The three buttons were shown just above because ColonnaSufficiente counts only buttons
        // that are not hidden. Measured while hidden, they would make the column look roomier than
        // it is.
        m_menuUnione = !ColonnaSufficiente();
    }
    m_btnUnione->setText(m_menuUnione ? QStringLiteral("Unione...") : QStringLiteral("Unione"));
    for (TColor95Button *b : {m_btnDivisione, m_btnTavoliUniti, m_btnRipristina})
        b->setVisible(azioni && !m_menuUnione);
    DisponiFunzioni();
}

// Lists the buttons to stack, top to bottom, without "Uscita", which DisponiFunzioni sets first
// and apart.
QList<TColor95Button *> TWnSaleTouch::FunzioniColonna() const
{
    QList<TColor95Button *> funzioni {m_btnContoNorm, m_btnContiDivisi, m_btnAsporto, m_btnUnione,
        m_btnDivisione, m_btnTavoliUniti, m_btnSposta, m_btnRipristina, m_btnRistampa, m_btnRipeti,
        m_btnVendita};
    // At 800 x 600 with bookings the bookings button sits in the filter bar.
    if (!PrenotazioniInBarra())
        funzioni << m_btnGesPrenotazioni;
    funzioni << m_btnPulisciSale;
    QList<TColor95Button *> visibili;
    // isHidden() tells whether the button itself was hidden, whereas isVisible() is false for all
    // of them until the form is on screen. This lets the count work before the first showing.
    for (TColor95Button *b : funzioni)
        if (!b->isHidden())
            visibili << b;
    return visibili;
}

// Counts the buttons by its own list because FunzioniColonna calls this method, and using it here
// would recurse without end. The count starts at 1 for the bookings button itself.
bool TWnSaleTouch::PrenotazioniInBarra() const
{
    if (!Settings().risoluzione800x600 || !Settings().gestionePrenotazioni
        || m_btnGesPrenotazioni->isHidden())
        return false;
    // Only when the column cannot hold it as well.
    int n = 1;
    for (TColor95Button *b : {m_btnContoNorm, m_btnContiDivisi, m_btnAsporto, m_btnUnione,
             m_btnDivisione, m_btnTavoliUniti, m_btnSposta, m_btnRipristina, m_btnRistampa,
             m_btnRipeti, m_btnVendita, m_btnPulisciSale})
        n += b->isHidden() ? 0 : 1;
    // The same compact measure as in ColonnaSufficiente: "Uscita" at minimum height with 4 pixels
    // above and below, then n buttons with 2 pixel gaps. The final 2 is taken off because no gap
    // follows the last button.
    return 4 + TouchGeometry::MinTouchHeight + 4 + n * (TouchGeometry::MinTouchHeight + 2) - 2
        > FineColonna();
}

// The space for functions ends 4 pixels above the page buttons when the room has several pages, so
// the fit can differ from one room to another.
int TWnSaleTouch::FineColonna() const
{
    // Above the page buttons at the foot of the column.
    return BtnPaginaPrec()->isHidden() ? PnlFunzioni()->height() : BtnPaginaPrec()->y() - 4;
}

// Tests the tightest layout DisponiFunzioni can produce, so the two must keep the same margins and
// gaps.
bool TWnSaleTouch::ColonnaSufficiente() const
{
    const int n = int(FunzioniColonna().size());
    const int compatta = 4 + TouchGeometry::MinTouchHeight + 4;
    return compatta + n * (TouchGeometry::MinTouchHeight + 2) - 2 <= FineColonna();
}

// Stacks "Uscita" and the visible functions, moves the bookings button between column and filter
// bar as needed, and sizes the operator button. It relies on visibility being settled, so it runs
// last in AggiornaVisibilitaFunzioni.
void TWnSaleTouch::DisponiFunzioni()
{
    const int bw = PnlFunzioni()->width() - 8;
    const QList<TColor95Button *> funzioni = FunzioniColonna();
    const int n = int(funzioni.size());
    const int fine = FineColonna();
    // "Uscita" and the gaps give way first when the column is short.
    const bool larga = 4 + 64 + 12 + n * (58 + 4) <= fine;
    // "Uscita" keeps its 64 pixels if the functions fit below it at full size or at least at
    // minimum height with 4 pixel gaps. Otherwise it shrinks to the minimum and the gaps narrow
    // too.
    const int altezzaUscita = larga || 4 + 64 + 12 + n * (TouchGeometry::MinTouchHeight + 4) <= fine
        ? 64
        : TouchGeometry::MinTouchHeight;
    m_btnUscita->setGeometry(4, 4, bw, altezzaUscita);
    int top = 4 + altezzaUscita + (altezzaUscita == 64 ? 12 : 4);
    const int spazio = altezzaUscita == 64 ? 4 : 2;
    int altezza = 58;
    // Adding one gap before dividing makes up for the missing gap after the last button. With fine
    // 600, top 80, gap 4 and 8 buttons, 524 / 8 - 4 gives 61, which is capped at 58. The test on n
    // avoids a division by zero.
    if (n > 0)
        altezza = std::clamp((fine - top + spazio) / n - spazio, TouchGeometry::MinTouchHeight, 58);
    for (TColor95Button *b : funzioni) {
        b->setGeometry(4, top, bw, altezza);
        top += altezza + spazio;
    }
    QWidget *pannelloPrenotazioni = PrenotazioniInBarra() ? PnlFiltri() : PnlFunzioni();
    if (m_btnGesPrenotazioni->parentWidget() != pannelloPrenotazioni) {
        // Qt hides a widget when its parent changes, so the earlier state is noted and put back.
        const bool visibile = !m_btnGesPrenotazioni->isHidden();
        m_btnGesPrenotazioni->setParent(pannelloPrenotazioni);
        m_btnGesPrenotazioni->setVisible(visibile);
    }
    if (pannelloPrenotazioni == PnlFiltri()) {
        // Right of the last filter of the bar.
        int destra = 4;
        // Finds the right edge of the visible buttons in the bar. The bookings button is left out,
        // or it would be placed to the right of its own old position.
        for (QAbstractButton *f :
            PnlFiltri()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly))
            if (f != m_btnGesPrenotazioni && !f->isHidden())
                destra = std::max(destra, f->geometry().right() + 3);
        const int h = PnlFiltri()->height() - 6;
        // Never below 0, even when the filters already fill the bar.
        const int larghezza = std::max(PnlFiltri()->width() - destra - 4, 0);
        m_btnGesPrenotazioni->setGeometry(destra, 3, larghezza, h);
        // The caption shrinks to the room left beside the filters.
        QFont f = m_btnGesPrenotazioni->font();
        // Tries 9 points down to 6 and stops at the first size whose text fits with 16 pixels to
        // spare. If none fits, 6 stays.
        for (int punti = 9; punti > 5; --punti) {
            f.setPointSize(punti);
            if (QFontMetrics(f).horizontalAdvance(m_btnGesPrenotazioni->text()) <= larghezza - 16)
                break;
        }
        m_btnGesPrenotazioni->setFont(f);
    }
    m_btnUtente->setGeometry(4, 4, PnlSaleBottom()->width() - 8, PnlSaleBottom()->height() - 8);
}

// The base builds the rooms and the first page before the functions are laid out. The splash
// screen is closed before any warning is queued, so it cannot cover the message.
void TWnSaleTouch::PrimaAttivazione()
{
    TMdWnSaleTouch::PrimaAttivazione();
    DisponiFunzioni();
    CloseSplashScreen();
    bool errori = false;
    // The table count is asked only for rooms marked "S" as error rooms. Several such rooms still
    // give a single warning.
    for (const SalaRow &sala : Data().Sale())
        if (sala.flSalaErrori == QLatin1String("S") && Data().GetNrTavoliSalaErrori(sala.id) > 0)
            errori = true;
    if (errori)
        dopoLeAttese(
            [this] { Messaggio(TouchMessageKind::AvvertimentoLampeggiante, AvvisoErrori); });
}

// Runs the question from the event loop, looking again every 50 ms while a wait is being served.
// The timer is tied to this form, so a pending question is dropped if the form is destroyed.
void TWnSaleTouch::dopoLeAttese(const std::function<void()> &domanda)
{
    // Asked from the event loop, once no wait of a printer or a lock holds the input:
    // a question opened inside such a wait could never be answered.
    QTimer::singleShot(EventWait::serving() ? 50 : 0, this, [this, domanda] {
        // Tested again when the timer fires, because a wait may have begun since it was set.
        if (EventWait::serving())
            dopoLeAttese(domanda);
        else
            domanda();
    });
}

// The base lays out the panels first, so the fit test measures heights that match the screen.
void TWnSaleTouch::showEvent(QShowEvent *event)
{
    TMdWnSaleTouch::showEvent(event);
    AggiornaVisibilitaFunzioni();
}

// Asks for the operator after the first paint, so the room map is already drawn behind the login.
void TWnSaleTouch::paintEvent(QPaintEvent *event)
{
    TMdWnSaleTouch::paintEvent(event);
    if (m_primoPaint) {
        // Cleared before the login is queued, otherwise a repaint in the meantime would queue a
        // second one.
        m_primoPaint = false;
        if (m_gestioneUtente)
            dopoLeAttese([this] { Utente(); });
    }
}

// A typed digit opens the table number entry, with that digit passed along as its first character,
// and the table found is then treated as touched.
void TWnSaleTouch::keyPressEvent(QKeyEvent *event)
{
    const QString testo = event->text();
    // isDigit() also accepts digits of other scripts; the limit of 128 leaves only 0 to 9.
    if (testo.size() == 1 && testo.at(0).isDigit() && testo.at(0).unicode() < 128) {
        if (OnNumeroTavolo) {
            QString numero;
            if (OnNumeroTavolo(numero, testo) == mrOk) {
                int tavolo = 0;
                if (Data().FindTavolo(tavolo, numero))
                    VaiATavolo(tavolo);
            }
        }
        return;
    }
    // The screen closes only through "Uscita".
    if (event->key() == Qt::Key_Escape)
        return;
    TMdWnSaleTouch::keyPressEvent(event);
}

// Returning true ends the handling of the double touch. Without a booking search handler, one on
// the room column goes on to the base.
bool TWnSaleTouch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PnlTavoli() && event->type() == QEvent::MouseButtonDblClick) {
        CambiaSfondo();
        return true;
    }
    // A double touch on the room column: the booking search, then its table.
    if (watched == PnlSale() && event->type() == QEvent::MouseButtonDblClick
        && OnRicercaPrenotazione) {
        // A result of 0 means no booking was picked, and the map stays as it is.
        if (const int tavolo = OnRicercaPrenotazione(); tavolo != 0)
            VaiATavolo(tavolo);
        return true;
    }
    return TMdWnSaleTouch::eventFilter(watched, event);
}

// Closing by exit button and closing after a failed login both pass here. The question is asked
// only while a document is printing, and any answer but mrOk leaves the dialog open.
void TWnSaleTouch::done(int result)
{
    if (Data().StampaDocumentoInCorso()
        && Messaggio(TouchMessageKind::Conferma,
               QStringLiteral("ATTENZIONE! Stampa in corso. Uscire senza terminare la stampa?"))
            != mrOk)
        return;
    TMdWnSaleTouch::done(result);
}

void TWnSaleTouch::SalaClick(TSaladxfColorButton *sender)
{
    TMdWnSaleTouch::SalaClick(sender);
}

// Carries out the current mode on the touched table. Actions may rebuild the page and delete the
// button, so code that runs after one should work from the table id and not from sender.
void TWnSaleTouch::TavoloClick(TTavoloColor95Button *sender)
{
    if (!sender)
        return;
    // Back to "Conto" after every mode but the two that open orders, whatever the outcome.
    struct Fine {
        TWnSaleTouch *w;
        bool attivo;
        ~Fine()
        {
            // Being in a destructor, this runs on every way out of the switch. Whether to run was
            // fixed at the start, so it still resets when the action has changed m_modo itself.
            if (attivo)
                w->FineModo();
        }
    } fine {this, m_modo != ModoConto && m_modo != ModoDocumento};

    switch (m_modo) {
    case ModoConto: {
        const int sala = Data().GetSalaTavolo(sender->idTavolo);
        // An idSalaAsporto of 0 means no takeaway room, so a table without a room is not mistaken
        // for one. If the setting is 5, a table in room 5 opens as order type 2 and the others as
        // type 1.
        const bool asporto = Settings().idSalaAsporto != 0 && sala == Settings().idSalaAsporto;
        ApriComandaTavolo(sender, 0, asporto ? 2 : 1);
        break;
    }
    case ModoDocumento:
        ApriComandaTavolo(sender, m_btnContiDivisi->property("tag").toInt(), 1);
        break;
    case ModoAsporto:
        ApriComandaTavolo(sender, 0, 2);
        break;
    case ModoUnione:
        Unione(sender);
        break;
    case ModoDivisione:
        Divisione(sender);
        break;
    case ModoTavoliUniti:
        TavoliUniti(sender);
        break;
    case ModoSposta:
        Sposta(sender);
        break;
    case ModoRipristina:
        Ripristina(sender);
        break;
    case ModoRistampa:
        if (OnRistampa)
            OnRistampa(sender->idTavolo);
        break;
    case ModoRipeti:
        Ripeti(sender);
        break;
    case ModoContiDivisi:
        ContiDivisiTavolo(sender);
        break;
    default:
        break;
    }
}

// Opens the order screen for a table, then compares the stored row with what the button showed
// before and repaints only what changed. A table joined to another is refused, naming the main
// table that holds the order.
void TWnSaleTouch::ApriComandaTavolo(
    TTavoloColor95Button *button, int tipoDocumento, int tipoComanda)
{
    Data().SetContiDivisi(false);
    const int tavolo = button->idTavolo;
    if (button->flStato == QLatin1String("U")) {
        Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile effettuare l'operazione\n\rIl tavolo ")
                + Data().GetNomeTavolo(tavolo) + QStringLiteral(" è unito al tavolo ")
                + Data().GetNomeTavolo(Data().GetTavoloPrincipale(tavolo)));
        return;
    }
    if (!OnApriComanda)
        return;
    // Copied now because the button may no longer exist when the handler returns.
    const QString statoPrima = button->flStato;
    const int copertiPrima = button->nrCoperti;
    const QString parcheggioPrima = button->flParcheggiato;
    OnApriComanda(tavolo, tipoDocumento, tipoComanda);

    // The button may have been rebuilt while the order screen was open.
    const std::optional<TavoloRow> row = Data().Tavolo(tavolo);
    if (!row)
        return;
    if (row->flStato != statoPrima || row->nrCoperti != copertiPrima)
        AggiornaTavolo(tavolo, row->nrCoperti, row->flStato);
    // Parking is checked apart because AggiornaTavolo is told only covers and state. The button is
    // looked up again, since that call may have rebuilt the page.
    if (row->flParcheggiato != parcheggioPrima) {
        AggiornaOccupazioneSala(row->idSala);
        AggiornaColoreSala(row->idSala);
        if (TTavoloColor95Button *b = BottoneTavolo(tavolo)) {
            b->flParcheggiato = row->flParcheggiato;
            ImpostaBottoneTavolo(
                b, RoomsLayout::TestaTavoloAggiornato(row->flTipoConto, row->ddNomePrenotazione));
        }
    }
    // A takeaway order refreshes the room's occupancy even when the table's state and covers look
    // the same.
    if (tipoComanda == 2)
        AggiornaOccupazioneSala(row->idSala);
}

// Opens the split bill for a table and refreshes the table when the handler returns 1 or 6; other
// results leave the map untouched.
void TWnSaleTouch::ContiDivisiTavolo(TTavoloColor95Button *button)
{
    // The mode returns to "Conto" before the split bill opens, so the map is not in split mode
    // while it runs. TavoloClick resets it once more on the way out, with no further effect.
    FineModo();
    if (!OnContiDivisi)
        return;
    // The flag stays set after this method; ApriComandaTavolo and the "Vendita" button clear it
    // before opening an order.
    Data().SetContiDivisi(true);
    const int tavolo = button->idTavolo;
    const int risultato = OnContiDivisi(tavolo);
    if (risultato != 1 && risultato != 6)
        return;
    if (const std::optional<TavoloRow> row = Data().Tavolo(tavolo))
        AggiornaTavolo(tavolo, row->nrCoperti, row->flStato);
}

// Brings the map in line with one table's state, whoever reported it: the watch is told, then the
// room's occupancy, the table button if its room is showing, and the room button's colour. In an
// error room it may also open a warning.
void TWnSaleTouch::AggiornaTavolo(int tavolo, int coperti, const QString &stato)
{
    const int sala = Data().GetSalaTavolo(tavolo);
    const bool salaErrori = Data().GetSalaErrori(sala) == QLatin1String("S");
    int postiUnione = Data().GetNrPostiUnione(tavolo);
    // What the map shows from now on: the periodic read repaints only what differs.
    if (m_watch)
        m_watch->Visto({tavolo, stato, coperti, std::max(postiUnione, 0)});
    // The count 0 travels as -1 and AggiornaBottoneTavolo turns it back into 0, while 6 joined
    // seats stay 6.
    if (postiUnione == 0)
        postiUnione = -1;

    AggiornaOccupazioneSala(sala);
    if (sala == SalaCorrente()) {
        // With compacted tables a state change can make a table appear or vanish and shift those
        // after it, so the page is rebuilt. Otherwise places are fixed and one button is enough.
        if (Data().IsCompattaTavoli()) {
            CreaTavoli(Pagina(), FiltroCorrente(), m_vistaParcheggiati);
        } else {
            const bool visibile = RoomsLayout::VisibileDopoAggiornamento(
                stato, FiltroCorrente(), m_vistaParcheggiati);
            AggiornaBottoneTavolo(stato, tavolo, visibile, postiUnione, coperti);
        }
    }

    TSaladxfColorButton *bottone = BottoneSala(sala);
    if (!bottone)
        return;
    if (!salaErrori) {
        AggiornaColoreSala(sala);
        return;
    }
    // In an error room these states turn the button red and raise the warning. For other states it
    // goes back to blue only when no error table is left: with two of them, clearing one keeps it
    // red and clearing the second turns it blue.
    static const QStringList avviso {
        QStringLiteral("C"), QStringLiteral("R"), QStringLiteral("T"), QStringLiteral("U")};
    if (avviso.contains(stato)) {
        bottone->setColor(Rosso);
        Messaggio(TouchMessageKind::AvvertimentoLampeggiante, AvvisoErrori);
    } else if (bottone->color() == Rosso && Data().GetNrTavoliSalaErrori(sala) == 0) {
        bottone->setColor(Blu);
    }
}

// Updates one button in place, and does nothing when the table is on another page and has no
// button. If the row can no longer be read, the heading is left empty.
void TWnSaleTouch::AggiornaBottoneTavolo(
    const QString &stato, int tavolo, bool visibile, int postiUnione, int coperti)
{
    TTavoloColor95Button *b = BottoneTavolo(tavolo);
    if (!b)
        return;
    b->nrCoperti = coperti;
    b->nrPostiUnione = postiUnione == -1 ? 0 : postiUnione;
    b->flStato = stato;
    // The two values are opposites, so being equal means the button is not as wanted; setVisible
    // is called only then.
    if (b->isHidden() == visibile)
        b->setVisible(visibile);
    QString testa;
    if (const std::optional<TavoloRow> row = Data().Tavolo(tavolo))
        testa = RoomsLayout::TestaTavoloAggiornato(row->flTipoConto, row->ddNomePrenotazione);
    ImpostaBottoneTavolo(b, testa);
}

// The message carries the table id in wParam and packs covers and state code into lParam. The code
// is turned into the text form that the rest of the class compares.
void TWnSaleTouch::OnTableChange(qint64 wParam, qint64 lParam)
{
    const TableChange::TableState s = TableChange::unpackTableState(lParam);
    AggiornaTavolo(int(wParam), s.covers, TableStateText(TableState(s.stateCode)));
    if (OnTavoliCambiati)
        OnTavoliCambiati();
}

// Brings a table into view and then acts as if it had been touched, so the current mode applies.
// The order matters: the room first, because filter and page refer to the current room, then the
// filter, then the page.
void TWnSaleTouch::VaiATavolo(int tavolo)
{
    const int sala = Data().GetSalaTavolo(tavolo);
    if (sala != 0 && sala != SalaCorrente()) {
        if (TSaladxfColorButton *b = BottoneSala(sala))
            SalaClick(b);
    }
    const std::optional<TavoloRow> row = Data().Tavolo(tavolo);
    if (row
        && RoomsLayout::FiltroNascondeTavolo(
            row->flStato, row->flParcheggiato, FiltroCorrente(), m_vistaParcheggiati))
        PremiFiltroTutti();
    // The page that holds the table.
    const bool compatta = Data().IsCompattaTavoli();
    // When compacted, the page depends on which tables pass the filter. Otherwise hidden tables
    // keep their places, so the page is counted over all of them.
    const int pagina = PaginaTavolo(
        tavolo, compatta ? FiltroCorrente() : RoomsLayout::FiltroTutti, m_vistaParcheggiati);
    if (pagina > 0 && pagina != Pagina())
        RicreaPagina(pagina);
    if (TTavoloColor95Button *b = BottoneTavolo(tavolo))
        TavoloClick(b);
}

// A missing or unreadable picture leaves the present background alone.
void TWnSaleTouch::CaricaSfondo()
{
    if (!ProgramFolder::fileExists(ProgramFolder::path(), SfondoTavoli))
        return;
    QPixmap sfondo(ProgramFolder::findFile(ProgramFolder::path(), SfondoTavoli));
    if (!sfondo.isNull())
        SetSfondo(sfondo);
}

// Lets the operator pick a picture, shows it and copies it to the program folder so that
// CaricaSfondo finds it at the next start. An empty choice changes nothing.
void TWnSaleTouch::CambiaSfondo()
{
    const QString cartella = ProgramFolder::pathWithSlash();
    const QString destinazione = ProgramFolder::findFile(ProgramFolder::path(), SfondoTavoli);
    const QString inizio
        = QFile::exists(destinazione) ? destinazione : cartella + QStringLiteral("*.bmp");
    const QString scelto = OnSceltaSfondo
        ? OnSceltaSfondo(inizio)
        : QFileDialog::getOpenFileName(
            this, QStringLiteral("Sfondo tavoli"), inizio, QStringLiteral("Bitmap (*.bmp)"));
    if (scelto.isEmpty())
        return;
    const QPixmap sfondo(scelto);
    // Shown before the copy, so if writing fails the picture still serves for this session.
    if (!sfondo.isNull())
        SetSfondo(sfondo);
    // Choosing the stored picture itself must stop here: the removal below would delete the source
    // before it could be copied. Canonical paths see through different spellings of one file.
    if (QFileInfo(scelto).canonicalFilePath() == QFileInfo(destinazione).canonicalFilePath())
        return;
    // QFile::copy refuses to overwrite, so the old picture has to go first.
    QFile::remove(destinazione);
    if (!QFile::copy(scelto, destinazione))
        Messaggio(TouchMessageKind::Errore,
            QStringLiteral("Impossibile scrivere il file ") + cartella + SfondoTavoli);
}

// Puts the rooms back to their initial state after two confirmations, the second of which warns if
// open orders would be deleted.
void TWnSaleTouch::PulisciSale()
{
    if (Messaggio(TouchMessageKind::Conferma,
            QStringLiteral("ATTENZIONE!!! Verrà ripristinata la situazione iniziale delle "
                           "sale.\n\rContinuare?"))
        != mrOk)
        return;
    QString domanda = QStringLiteral("Confermi il ripristino delle sale?");
    if (Data().ExistComandeAperte())
        domanda += QStringLiteral("\n\r")
            + QStringLiteral("Sono presenti comande aperte che verranno eliminate.");
    if (Messaggio(TouchMessageKind::Conferma, domanda) != mrOk)
        return;
    {
        // The block ends the wait cursor before the closing message is shown.
        WaitCursor clessidra;
        Data().PulisciSale();
        // The filter button is pressed to match the unfiltered page created below, since
        // FiltroCorrente reads the pressed button.
        m_btnTutti->setDown(true);
        for (TSaladxfColorButton *b : BottoniSala()) {
            b->setColor(Blu);
            AggiornaOccupazioneSala(b->idSala);
        }
        CreaTavoli(1, RoomsLayout::FiltroTutti, m_vistaParcheggiati);
    }
    Messaggio(
        TouchMessageKind::Informazione, QStringLiteral("Ripristino sale effettuato con successo"));
}

// Asks for the operator, from the first paint or from the button. Any result but mrOk ends the
// screen with Rejected; a successful login goes back to page 1.
void TWnSaleTouch::Utente()
{
    QString nome = m_nomeOperatore;
    const ModalResult esito = OnLogin
        ? OnLogin(nome)
        : ShowLogin(nome, nullptr, PasswordCipherKey({}), messageLog, this);
    if (esito != mrOk) {
        done(QDialog::Rejected);
        return;
    }
    // The current name is handed to the login as its starting value, so the caption changes only
    // if another operator signs in.
    if (nome != m_nomeOperatore) {
        m_nomeOperatore = nome;
        m_btnUtente->setText(nome);
    }
    CreaTavoli(1, RoomsLayout::FiltroTutti, m_vistaParcheggiati);
}

/*
 * Shows a bill's amounts and passes each key press to the bill module, which does the work and
 * holds the state. WnContoShow loads the bill into the module, sets up the form from it and runs
 * it modally. Every operation goes through esegui, which calls the module and redraws the displays
 * while no outcome is set. The module ends the dialog by emitting Chiudi, and WnContoShow then
 * copies the bill and the outcome flags to the caller. The set-up of the module has to come before
 * the form reads it.
 */
#include "TWnConto.h"

#include "ModalResult.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TLEDLabel.h"
#include "TWnMessageDlg.h"
#include "TouchDisplayText.h"
#include "TouchLook.h"
#include "TouchSaleUtils.h"

#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

const QColor kPagamento(0, 128, 192);
const QColor kDocumento(0, 128, 0);

// The window now open, or null. WnContoShow uses it to refuse a second one; as a QPointer it also
// becomes null if the form is destroyed.
QPointer<TWnConto> g_aperta;

// Adds a time-stamped line to Debug.log when attivo is set, otherwise does nothing.
void scriviDebug(bool attivo, const QString &testo)
{
    if (!attivo)
        return;
    const QString quando = SystemClock::now().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    // The trace is a technician's aid: a line it cannot write stops no bill.
    (void)AppendToLogFile(QStringLiteral("Debug.log"),
        QStringLiteral("[") + quando + QStringLiteral("][WnContoShow]: ") + testo);
}

} // namespace

// Builds the three columns and connects the keys. The module may not hold the bill yet at this
// point, so anything that depends on it waits for ImpostaPulsanti and VisualizzaImporti.
TWnConto::TWnConto(TDmConto &conto, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Conto"), parent)
    , m_conto(conto)
{
    setObjectName(QStringLiteral("TWnConto"));
    auto *colonne = new QHBoxLayout;
    colonne->setSpacing(14);

    colonne->addLayout(costruisciPagamento());
    colonne->addLayout(costruisciNonPagato());
    colonne->addLayout(costruisciDocumenti());
    body()->addLayout(colonne, 1);
    collegaTasti();

    // Runs the automatic document once. ImpostaPulsanti starts it, but it can fire only when an
    // event loop is running, so the synchronous set-up in WnContoShow is finished and the amounts
    // are drawn first.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { esegui(&TDmConto::DocumentoAutomatico); });
}

// PnPagamento: the amounts, each with its label or key.
QGridLayout *TWnConto::costruisciPagamento()
{
    auto *pagamento = new QGridLayout;
    pagamento->setHorizontalSpacing(8);
    pagamento->setVerticalSpacing(4);
    LbTotaleEuro = display("LbTotaleEuro");
    BtnSconto = pulsante(QStringLiteral("Sconto"), "BtnSconto");
    LbImportoScontatoEuro = display("LbImportoScontatoEuro");
    LbNonPagato = display("LbNonPagato");
    LbSubTotEuro = display("LbSubTotEuro");
    BtnContanti = pulsante(QStringLiteral("Contanti"), "BtnContanti");
    LbContantiEuro = display("LbContantiEuro");
    BtnCartaCr = pulsante(QStringLiteral("Carta cr."), "BtnCartaCr");
    LbCartaCrEuro = display("LbCartaCrEuro");
    LbRestoEuro = display("LbRestoEuro");
    BtnMaggiorazione = pulsante(QStringLiteral("Maggioraz."), "BtnMaggiorazione");
    LbMaggiorazione = display("LbMaggiorazione");
    BtnMancia = pulsante(QStringLiteral("Mancia"), "BtnMancia");
    LbManciaEuro = display("LbManciaEuro");
    // Next free grid row. riga advances it after placing the amount, so the order of the calls
    // below is the order on screen, and its final value is the empty row that takes the spare
    // height.
    int r = 0;
    // A row of the payment column: its caption or key, and the amount beside it.
    const auto riga = [pagamento, &r](QWidget *voce, QWidget *importo) {
        pagamento->addWidget(voce, r, 0);
        pagamento->addWidget(importo, r++, 1);
    };
    riga(etichetta(QStringLiteral("Totale")), LbTotaleEuro);
    riga(BtnSconto, LbImportoScontatoEuro);
    riga(etichetta(QStringLiteral("Non Pagato")), LbNonPagato);
    riga(etichetta(QStringLiteral("Da Pagare")), LbSubTotEuro);
    riga(BtnContanti, LbContantiEuro);
    riga(BtnCartaCr, LbCartaCrEuro);
    riga(etichetta(QStringLiteral("Resto")), LbRestoEuro);
    riga(BtnMaggiorazione, LbMaggiorazione);
    riga(BtnMancia, LbManciaEuro);
    pagamento->setRowStretch(r, 1);
    return pagamento;
}

// What is paid without money.
QVBoxLayout *TWnConto::costruisciNonPagato()
{
    auto *nonPagato = new QVBoxLayout;
    nonPagato->setSpacing(4);
    QLabel *titolo = etichetta(QStringLiteral("Non pagato"));
    titolo->setAlignment(Qt::AlignCenter);
    nonPagato->addWidget(titolo);
    BtnBadge = pulsante(QStringLiteral("Badge"), "BtnBadge");
    LbBadgeEuro = display("LbBadgeEuro");
    BtnTicket = pulsante(QStringLiteral("Ticket"), "BtnTicket");
    LbTicketEuro = display("LbTicketEuro");
    BtnBuono = pulsante(QStringLiteral("Buono"), "BtnBuono");
    LbBuonoEuro = display("LbBuonoEuro");
    for (QWidget *w : {static_cast<QWidget *>(BtnBadge), static_cast<QWidget *>(LbBadgeEuro),
             static_cast<QWidget *>(BtnTicket), static_cast<QWidget *>(LbTicketEuro),
             static_cast<QWidget *>(BtnBuono), static_cast<QWidget *>(LbBuonoEuro)})
        nonPagato->addWidget(w);
    nonPagato->addStretch(1);
    return nonPagato;
}

// PnDocumento and PnExit: the documents, help and "Uscita".
QVBoxLayout *TWnConto::costruisciDocumenti()
{
    auto *documenti = new QVBoxLayout;
    documenti->setSpacing(6);
    BtnScontrino = pulsante(QStringLiteral("Scontrino"), "BtnScontrino");
    BtnRicevuta = pulsante(QStringLiteral("Ricevuta"), "BtnRicevuta");
    BtnFattura = pulsante(QStringLiteral("Fattura"), "BtnFattura");
    BtnContoProva = pulsante(QStringLiteral("Conto Prova"), "BtnContoProva");
    BtnChiusura = pulsante(QStringLiteral("Chiusura"), "BtnChiusura");
    BtnBanchetti = pulsante(QStringLiteral("Banchetti"), "BtnBanchetti");
    BtnHelp = pulsante(QStringLiteral("Help"), "BtnHelp");
    BtnUscita = pulsante(QStringLiteral("Uscita"), "BtnUscita");
    for (TColor95Button *b :
        {BtnScontrino, BtnRicevuta, BtnFattura, BtnContoProva, BtnChiusura, BtnBanchetti}) {
        b->setColor(kDocumento);
        documenti->addWidget(b);
    }
    documenti->addStretch(1);
    // No help topics are installed with the touch program.
    BtnHelp->setEnabled(false);
    BtnUscita->setColor(QColor(128, 0, 0));
    documenti->addWidget(BtnHelp);
    documenti->addWidget(BtnUscita);
    return documenti;
}

// Called once from the constructor, after the three column builders, because the connections need
// the buttons to exist.
void TWnConto::collegaTasti()
{
    // A key runs its operation of the bill module.
    const auto collega = [this](TColor95Button *tasto, void (TDmConto::*operazione)()) {
        connect(tasto, &TColor95Button::clicked, this, [this, operazione] { esegui(operazione); });
    };
    collega(BtnContanti, &TDmConto::BtnContantiClick);
    collega(BtnCartaCr, &TDmConto::BtnCartaCrClick);
    collega(BtnMancia, &TDmConto::BtnManciaClick);
    collega(BtnMaggiorazione, &TDmConto::BtnMaggiorazioneClick);
    // The operation is chosen at the click and not here, because the constructor runs before
    // ImpostaConto has given the module its options. The same holds for the "Banchetti" key, which
    // can stand for the hotel.
    connect(BtnSconto, &TColor95Button::clicked, this, [this] {
        esegui(m_conto.Pulsanti().scontoMaggiorazione ? &TDmConto::BtnScontoMaggiorazioneClick
                                                      : &TDmConto::BtnScontoClick);
    });
    collega(BtnTicket, &TDmConto::BtnTicketClick);
    collega(BtnBadge, &TDmConto::BtnBadgeClick);
    collega(BtnBuono, &TDmConto::BtnBuonoClick);
    connect(BtnBanchetti, &TColor95Button::clicked, this, [this] {
        esegui(m_conto.Pulsanti().hotel ? &TDmConto::BtnHotelClick : &TDmConto::BtnBanchettiClick);
    });
    collega(BtnScontrino, &TDmConto::BtnScontrinoClick);
    collega(BtnRicevuta, &TDmConto::BtnRicevutaClick);
    collega(BtnFattura, &TDmConto::BtnFatturaClick);
    collega(BtnContoProva, &TDmConto::BtnContoProvaClick);
    collega(BtnChiusura, &TDmConto::BtnChiusuraClick);
    collega(BtnUscita, &TDmConto::BtnUscitaClick);
    // The way the window closes: the module emits its result and done makes exec return it.
    connect(&m_conto, &TDmConto::Chiudi, this, [this](ModalResult risultato) { done(risultato); });
}

// Creates a key in the payment colour; costruisciDocumenti recolours the document keys and
// "Uscita" afterwards. The name becomes the object name.
TColor95Button *TWnConto::pulsante(const QString &caption, const char *name)
{
    auto *b = new TColor95Button(caption, this);
    b->setObjectName(QLatin1String(name));
    b->setOptions({});
    b->setColor(kPagamento);
    b->setFontColor(Qt::white);
    SetTouchBoldFont(b, 13);
    b->setFixedSize(140, 48);
    return b;
}

// Same height as the keys and captions, so that a row of the payment grid lines up.
TLEDLabel *TWnConto::display(const char *name)
{
    auto *l = new TLEDLabel(this);
    l->setObjectName(QLatin1String(name));
    l->setFixedSize(220, 48);
    return l;
}

QLabel *TWnConto::etichetta(const QString &caption)
{
    auto *l = new QLabel(caption, this);
    SetTouchBoldFont(l, 14);
    l->setMinimumHeight(48);
    return l;
}

// Common path of keys, timer, badge repeat and exit.
void TWnConto::esegui(void (TDmConto::*operazione)())
{
    (m_conto.*operazione)();
    // An outcome other than mrNone means the bill is finished, so there is nothing left to redraw.
    // Otherwise all displays are refreshed, since one payment can change several amounts, such as
    // the rest to pay and the change.
    if (m_conto.Esito() == mrNone)
        VisualizzaImporti();
}

// Reads everything afresh from the module and keeps no amounts in the window. Most values are
// fields of the bill; the discount shown, the unpaid part and the amount to pay come from methods
// of the module.
void TWnConto::VisualizzaImporti()
{
    const TFieldsVenditat &c = m_conto.Conto();
    const auto mostra = [](TLEDLabel *l, long double importo) {
        l->setText(FormatImportoDisplay(true, double(importo)));
    };
    mostra(LbTotaleEuro, c.IMPORTO);
    mostra(LbImportoScontatoEuro, m_conto.ScontoVisualizzato());
    mostra(LbMaggiorazione, c.MAGGIORAZIONEIMP);
    mostra(LbBadgeEuro, c.IMPBADGE);
    mostra(LbTicketEuro, c.IMPTICKET);
    mostra(LbBuonoEuro, c.IMPBUONO);
    mostra(LbCartaCrEuro, c.IMPCARTACREDITO);
    mostra(LbNonPagato, m_conto.NonPagato());
    mostra(LbSubTotEuro, m_conto.DaPagare());
    mostra(LbManciaEuro, c.IMPMANCIA);
    mostra(LbContantiEuro, c.IMPCONTANTI);
    mostra(LbRestoEuro, c.RESTO);
}

// Needs ImpostaConto to have run, because title, captions and visibility all come from the module.
// Tip and surcharge hide their display together with their key.
void TWnConto::ImpostaPulsanti()
{
    const ContoPulsanti p = m_conto.Pulsanti();
    setTitleText(m_conto.Apertura().titolo);
    BtnBanchetti->setText(p.hotel ? QStringLiteral("Hotel") : QStringLiteral("Banchetti"));
    BtnBanchetti->setVisible(p.banchetti);
    BtnScontrino->setVisible(p.scontrino);
    BtnRicevuta->setVisible(p.ricevuta);
    BtnFattura->setVisible(p.fattura);
    BtnContoProva->setVisible(p.contoProva);
    BtnChiusura->setVisible(p.chiusura);
    BtnMancia->setVisible(p.mancia);
    LbManciaEuro->setVisible(p.mancia);
    BtnMaggiorazione->setVisible(p.maggiorazione);
    LbMaggiorazione->setVisible(p.maggiorazione);
    if (p.scontoMaggiorazione)
        BtnSconto->setText(QStringLiteral("Sconto/Magg."));
    // 0 or less means no automatic document; from 1 up the timer starts it once the window's event
    // loop runs.
    if (m_conto.Apertura().documentoAutomatico >= 1)
        Timer1->start();
    // The size is fitted after the visibility is set, so hidden keys take no room, and then a size
    // of at most 800 by 600 is requested.
    adjustSize();
    resize(std::min(width(), 800), std::min(height(), 600));
}

void TWnConto::showEvent(QShowEvent *event)
{
    TouchDialogFrame::showEvent(event);
    if (QScreen *s = screen()) {
        const QRect area = s->availableGeometry();
        // Puts the right edge at the middle of the screen area and centres the window vertically.
        // With an area 1920 wide and a window of 800 the offset is 960 - 800 = 160; on a width of
        // 1024 it would be negative, so max holds the window at the left edge.
        move(area.left() + std::max(0, area.width() / 2 - width()),
            area.top() + std::max(0, (area.height() - height()) / 2));
    }
    // A dialog can receive several show events, but the first activation must happen once. The
    // zero timer puts it off until this handler has returned, so the badge operation does not run
    // inside the show event.
    if (!m_attivato) {
        m_attivato = true;
        QTimer::singleShot(0, this, [this] { primaAttivazione(); });
    }
}

void TWnConto::primaAttivazione()
{
    // A badge read for the bill before: the next badge at once.
    if (m_conto.Apertura().ripetiBadge)
        esegui(&TDmConto::BtnBadgeClick);
}

// Esc and the window's close request arrive here. They run the same operation as "Uscita" instead
// of the base class's reject, so the window closes only if the module emits Chiudi.
void TWnConto::reject()
{
    esegui(&TDmConto::BtnUscitaClick);
}

ModalResult WnContoShow(TDmConto &conto, TFieldsVenditat &bill, const ContoApertura &apertura,
    ContoEsito &esito, MessageLogSink *log, QWidget *parent)
{
    const bool debug = conto.Settings().debugScrivi;
    // Possible when a second opening is requested from inside the first window's event loop. It
    // returns before ImpostaConto, so the module is not loaded again and bill and esito stay
    // untouched.
    if (g_aperta) {
        scriviDebug(debug, QStringLiteral("dopo free posticipato"));
        ShowTouchMessage(log, TouchMessageKind::Avvertimento,
            QStringLiteral(
                "Si è verificato un problema nell'apertura della maschera. Ridare il comando"),
            parent);
        return mrNone;
    }
    TWnConto form(conto, parent);
    g_aperta = &form;
    scriviDebug(debug, QStringLiteral("dopo creazione"));
    // The order matters: the module takes the bill, then the form reads its options, then its
    // amounts.
    conto.ImpostaConto(bill, apertura);
    form.ImpostaPulsanti();
    form.VisualizzaImporti();
    const ModalResult result = modalResult(form.exec());
    // Cleared as soon as the loop ends, so the next opening is accepted.
    g_aperta = nullptr;
    if (result == mrOk) {
        scriviDebug(debug, QStringLiteral("Result = mrOk"));
        esito.annullaOperazione = conto.AnnullaOperazione();
        esito.chiuso = conto.Chiuso();
        esito.chiusoParcheggiato = conto.ChiusoParcheggiato();
        esito.ripetiBadge = conto.RipetiBadge();
        // Copies the module's bill over the caller's. This also happens on mrCancel, since
        // payments entered before leaving with "Uscita" are kept; the four flags above are set on
        // mrOk only.
        conto.RestituisciConto(bill);
    } else if (result == mrCancel) {
        scriviDebug(debug, QStringLiteral("Result = mrCancel"));
        conto.RestituisciConto(bill);
    }
    esito.modificato = conto.Modificato();
    scriviDebug(debug, QStringLiteral("dopo free"));
    return result;
}

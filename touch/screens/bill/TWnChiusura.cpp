/*
 * Runs the modal dialog that asks how a bill is to be closed and turns the pressed button into a
 * choice code. ShowChiusura hands the bill to Imposta, which keeps a private copy and shows the
 * permitted buttons, then waits in exec. Clicks go through scegli or intesta, which may first need
 * a customer or a confirmation, and done ends the dialog with the code. The chosen customer lives
 * in the private copy until ShowChiusura copies it back for the choices that carry one.
 */
#include "TWnChiusura.h"

#include "ModalResult.h"
#include "RicercaClienti.h"
#include "TColor95Button.h"
#include "TDmTouchTables.h"
#include "TSetWnSearchComponents.h"
#include "TWnIntestaCli.h"
#include "TWnMessageDlg.h"
#include "TWnSearch.h"
#include "TouchLook.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QVariant>

namespace {

// Distance in pixels between the tops of two stacked buttons. Each button is 14 pixels shorter
// than this, which leaves the gap between them.
const int kPasso = 80;

} // namespace

TWnChiusura::TWnChiusura(TDmTouchTables &dm, const ContoSettings &settings, QWidget *parent)
    : TouchDialogFrame(QString(), parent)
    , m_dm(dm)
    , m_settings(settings)
{
    setObjectName(QStringLiteral("TWnChiusura"));
    setTitleText(QStringLiteral("Chiusura"));
    // The buttons are placed by hand below the heading.
    body()->addStretch(1);
    m_titolo = new QLabel(this);
    SetTouchBoldFont(m_titolo, 18);
    m_titolo->setAlignment(Qt::AlignCenter);
    m_titolo->setGeometry(10, 46, 380, 40);
    // Buttons are children of the dialog but belong to no layout, and start hidden: Imposta
    // decides which ones appear and where.
    const auto pulsante = [this](const QString &testo, const char *nome, const QColor &colore) {
        auto *b = new TColor95Button(testo, this);
        b->setObjectName(QLatin1String(nome));
        b->setColor(colore);
        b->setFontColor(Qt::white);
        SetTouchBoldFont(b, 14);
        b->hide();
        return b;
    };
    m_stampa = pulsante(QStringLiteral("Stampa e chiudi"), "BtnStampa", QColor(0, 128, 0));
    m_no = pulsante(QStringLiteral("Non stampare e chiudi"), "BtnNo", QColor(0, 90, 160));
    m_chiudi = pulsante(QStringLiteral("Chiudi"), "BtnChiudi", QColor(0, 90, 160));
    m_intesta = pulsante(QStringLiteral("Intesta doc. e chiudi"), "BtnIntesta", QColor(0, 90, 160));
    m_parcheggia
        = pulsante(QStringLiteral("Parcheggia e stampa"), "BtnParcheggia", QColor(160, 90, 0));
    m_cancel = pulsante(QStringLiteral("Annulla"), "BtnCancel", QColor(128, 0, 0));
    connect(m_stampa, &TColor95Button::clicked, this, [this] { scegli(scStampa); });
    connect(m_no, &TColor95Button::clicked, this, [this] { scegli(scNonStampare); });
    connect(m_chiudi, &TColor95Button::clicked, this, [this] { scegli(scChiudi); });
    connect(m_parcheggia, &TColor95Button::clicked, this, [this] { scegli(scParcheggia); });
    connect(m_intesta, &TColor95Button::clicked, this, [this] { intesta(); });
    // Cancelling ends the dialog directly, with neither the customer search nor the voucher and
    // badge question.
    connect(m_cancel, &TColor95Button::clicked, this, [this] { done(scAnnulla); });
}

// Must run before exec, since it fills the copy of the bill that the click handlers test and gives
// the dialog its final size. ImpostaChiusura decides the captions and which buttons are allowed.
void TWnChiusura::Imposta(const ContoChiusura &c)
{
    m_chiusura = c;
    m_pulsanti = ImpostaChiusura(c, m_settings.gestioneSale);
    m_titolo->setText(m_pulsanti.titolo);
    m_stampa->setText(m_pulsanti.captionStampa);
    m_parcheggia->setText(m_pulsanti.captionParcheggia);
    // The visible buttons one under the other, "Annulla" after them.
    const int fondo = 90;
    // Counts visible buttons only, so a hidden one leaves no hole. With three visible they sit at
    // y 98, 178 and 258, "Annulla" follows at 338 and ends at 404, and the dialog is 3 * 80 + 180
    // = 420 high.
    int n = 0;
    const std::pair<TColor95Button *, bool> ordine[]
        = {{m_stampa, m_pulsanti.stampa}, {m_no, m_pulsanti.no}, {m_chiudi, m_pulsanti.chiudi},
            {m_intesta, m_pulsanti.intesta}, {m_parcheggia, m_pulsanti.parcheggia}};
    for (const auto &[b, visibile] : ordine) {
        b->setVisible(visibile);
        if (!visibile)
            continue;
        b->setGeometry(20, fondo + n * kPasso + 8, 360, kPasso - 14);
        ++n;
    }
    m_cancel->setGeometry(20, fondo + n * kPasso + 8, 360, kPasso - 14);
    m_cancel->show();
    setFixedSize(400, n * kPasso + 160 + 20);
}

// Asks only when both customers are set (not 0). Any answer other than OK returns false, and
// scegli then leaves the dialog open.
bool TWnChiusura::buonoEBadge()
{
    if (m_chiusura.clienteBuono == 0 || m_chiusura.clienteBadge == 0)
        return true;
    return ShowTouchMessage(messageLog, TouchMessageKind::Conferma,
               QStringLiteral("ATTENZIONE!!! Sono presenti sia buono che badge.\n\rProseguire?"),
               this)
        == mrOk;
}

// A badge or voucher customer counts as well as a heading customer, so one of the three being set
// is enough to skip the search.
bool TWnChiusura::fatturaSenzaCliente() const
{
    return m_chiusura.tipo == QLatin1String("FA") && m_chiusura.clienteIntesta == 0
        && m_chiusura.clienteBadge == 0 && m_chiusura.clienteBuono == 0;
}

void TWnChiusura::scegli(int scelta)
{
    // An invoice is issued to a customer: it is asked for first, and a search cancelled
    // leaves the dialog open with no number drawn.
    if ((scelta == scStampa || scelta == scParcheggia) && fatturaSenzaCliente()) {
        bool digitato = false;
        if (!scegliIntestatario(digitato))
            return;
        // The choice changes because ShowChiusura hands the customer back for scIntesta but not
        // for scStampa. scParcheggia keeps its code, as an invoice parked with it also returns the
        // customer.
        if (scelta == scStampa)
            scelta = scIntesta;
        if (digitato) {
            done(scelta);
            return;
        }
    }
    if (buonoEBadge())
        done(scelta);
}

// Always searches, even if the bill already has a heading customer. A customer picked as is passes
// through scegli for the voucher and badge question; a heading typed by hand closes at once.
void TWnChiusura::intesta()
{
    bool digitato = false;
    if (!scegliIntestatario(digitato))
        return;
    if (!digitato) {
        scegli(scIntesta);
        return;
    }
    done(scIntesta);
}

bool TWnChiusura::scegliIntestatario(bool &digitato)
{
    digitato = false;
    // In and out value of the search: it goes in as the current heading customer and comes back as
    // the selected one.
    QVariant scelto = m_chiusura.clienteIntesta;
    TSetWnSearchComponents r = RicercaClienti(m_dm.databases().cuvo, m_chiusura.clienteIntesta);
    r.RicercaPerContenuto = m_settings.ricercaPerContenuto;
    r.AltezzaRigaCliente = m_settings.altezzaRigaCliente;
    const ModalResult esito = m_settings.risoluzione800x600
        ? ShowSearch800(scelto, r, 1380, messageLog, this)
        : ShowSearch(scelto, r, 1380, messageLog, this);
    if (esito != mrOk)
        return false;
    int cliente = scelto.toInt();
    // Customer 0 means none, so an OK without a selection counts as a cancelled search.
    if (cliente == 0)
        return false;
    m_chiusura.clienteIntesta = cliente;
    if (cliente != m_settings.clienteImpostabile)
        return true;
    // A customer whose heading is typed for each document.
    QString nome, piva, cf, provincia, comune, indirizzo;
    bool salva = false;
    int cap = 0;
    if (ShowIntestaCli(nome, piva, cf, salva, cap, provincia, comune, indirizzo, messageLog, this)
        != mrOk)
        return false;
    // Passed to SalvaDatiCliente, which may change it. If cliente is 5 and this comes back as 42
    // with the save box ticked, the bill is headed to 42; with the box clear it stays on 5.
    int salvato = cliente;
    try {
        if (!m_dm.SalvaDatiCliente(
                nome, piva, salva, salvato, cap, provincia, comune, indirizzo, cf))
            return false;
    } catch (const std::exception &e) {
        // A failed save is shown to the user and reported as false, so the callers return without
        // closing the dialog.
        ShowTouchMessage(messageLog, TouchMessageKind::Errore, QString::fromUtf8(e.what()), this);
        return false;
    }
    if (salva && salvato != cliente)
        m_chiusura.clienteIntesta = salvato;
    digitato = true;
    return true;
}

// The dialog works on copies of the bill and the settings, so c changes only through the
// assignment after exec; with the other choices it stays as it was passed.
int ShowChiusura(ContoChiusura &c, TDmTouchTables &dm, const ContoSettings &settings,
    MessageLogSink *log, QWidget *parent)
{
    TWnChiusura dlg(dm, settings, parent);
    dlg.messageLog = log;
    dlg.Imposta(c);
    const int scelta = dlg.exec();
    if (scelta == scIntesta || (scelta == scParcheggia && c.tipo == QLatin1String("FA")))
        c.clienteIntesta = dlg.Chiusura().clienteIntesta;
    return scelta;
}

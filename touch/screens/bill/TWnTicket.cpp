/*
 * Collects the tickets that pay a bill, by issuer, face value and quantity, and a customer's
 * voucher when there is one. The keys write to the face value field and the quantity label;
 * Altro() passes both to the TicketModel, which holds the ticket and works out the totals, and
 * then repaints the row and the totals from it. The model's voucher mode decides whether the field
 * is read as a face value or as the voucher's amount. OK goes through Altro() as well, so a
 * rejected entry keeps the dialog open.
 */
#include "TWnTicket.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TWnMessageDlg.h"
#include "TouchButtons.h"
#include "TouchDisplayText.h"
#include "TouchLook.h"
#include "Utility.h"
#include "UtilsCurrency.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

namespace {

const QColor kCiano(0, 255, 255);
const QColor kGiallo(255, 255, 0);
const QColor kBlu(0, 0, 255);
const QColor kChiaro(0xFF, 0xBA, 0xB7);
const QString kTaglioQta = QStringLiteral("Taglio/Q.tà");

// Written in the default locale, like the decimal point that tasto() inserts, so that loaded and
// typed values look alike in the field.
QString numero(long double valore)
{
    return QLocale().toString(double(valore), 'f', 2);
}

// The issuer's caption: its first 8 characters when longer than 9, capitalised.
QString didascalia(const QString &descrizione)
{
    return Capitalize(descrizione.size() > 9 ? descrizione.left(8) : descrizione);
}

QLabel *etichetta(const QString &testo, QWidget *parent, int punti = 12)
{
    auto *l = new QLabel(testo, parent);
    SetTouchBoldFont(l, punti);
    return l;
}

} // namespace

TWnTicket::TWnTicket(const QList<DittaTicket> &ditte, int ticketPerTagli, int clienteBuono,
    const ContoTicket &ticket, long double netto, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Gestione Ticket"), parent)
    , m_ditte(ditte)
    , m_clienteBuono(clienteBuono)
    , m_modello(ticket, netto, clienteBuono)
{
    setObjectName(QStringLiteral("TWnTicket"));
    auto *riga = new QHBoxLayout;
    auto *sinistra = new QVBoxLayout;
    auto *destra = new QVBoxLayout;
    riga->addLayout(sinistra, 1);
    riga->addLayout(destra);
    body()->addLayout(riga, 1);

    // The builders run before the first scegliDitta() and mostraTotali(), which use the panels,
    // labels and fields made here. emittenti.tagli points into m_ditte and is used at once, while
    // the list is unchanged.
    const Ditte emittenti = costruisciDitte(ticketPerTagli);
    sinistra->addWidget(emittenti.pannello);
    costruisciTagli(emittenti.tagli);
    sinistra->addWidget(m_pnTagli);
    costruisciDettagli();
    sinistra->addWidget(m_pnDettagli);
    sinistra->addLayout(costruisciTotali(netto));
    sinistra->addStretch(1);
    costruisciTastiera(destra);

    // Rows already in the ticket passed in are shown from the start.
    for (int k = 0; k < 4; ++k)
        mostraDettaglio(k);
    // The first issuer is chosen as if its key had been touched, which also loads its first face
    // value. With no issuer keys nothing is chosen, and the mostraTotali() below still fills the
    // totals.
    if (!m_btnDitte.isEmpty()) {
        m_btnDitte.first()->setDown(true);
        scegliDitta(m_btnDitte.first()->property("tag").toInt(), true);
    }
    mostraTotali();
    // Tall enough for the rows of issuer keys, within limits. 16 keys give 245 + 78 + 5 + 180 =
    // 508, raised to 532; 17 keys give 305 + 78 + 5 + 240 = 628, cut to 590.
    resize(790,
        std::clamp(int(emittenti.pannello->height() + 78 + 5 + 60 * ((emittenti.tasti - 1) / 4)),
            532, 590));
}

// The issuers' keys, four to a row, and the voucher's key after them; the issuer whose
// face values have keys of their own is not among them.
TWnTicket::Ditte TWnTicket::costruisciDitte(int ticketPerTagli)
{
    Ditte out;
    out.pannello = new QWidget(this);
    QWidget *pnDitte = out.pannello;
    // A reference, so that one counter is both the next free place and the number of keys returned
    // to the constructor, which sizes the window with it.
    int &posizione = out.tasti;
    const auto posiziona = [&posizione](QWidget *b) {
        // Place 5 is the sixth key: column 1, row 1, so x = 112 and y = 65.
        b->setGeometry(10 + 102 * (posizione % 4), 5 + 60 * (posizione / 4), 100, 58);
        ++posizione;
    };
    for (const DittaTicket &d : m_ditte) {
        if (d.id == ticketPerTagli) {
            out.tagli = &d;
            continue;
        }
        auto *b = new TColor95Button(didascalia(d.descrizione), pnDitte);
        b->setObjectName(QStringLiteral("BtnDitta%1").arg(d.id));
        b->setProperty("tag", d.id);
        b->setGroupIndex(1);
        b->setOptions({});
        b->setColor(kCiano);
        posiziona(b);
        m_btnDitte << b;
        // The id is captured by value, so the slot does not depend on the list element.
        connect(b, &TColor95Button::clicked, this, [this, id = d.id] { scegliDitta(id, true); });
    }
    if (m_clienteBuono > 0) {
        m_btnBuono = new TColor95Button(QStringLiteral("Buono"), pnDitte);
        m_btnBuono->setObjectName(QStringLiteral("BtnBuono"));
        m_btnBuono->setGroupIndex(1);
        m_btnBuono->setOptions({});
        m_btnBuono->setColor(kGiallo);
        posiziona(m_btnBuono);
        connect(m_btnBuono, &TColor95Button::clicked, this, [this] { buono(); });
    }
    // The rows are rounded up: 5 keys give (5 + 3) / 4 = 2 rows and a height of 125. With no keys
    // the height of one row is kept.
    pnDitte->setFixedHeight(5 + 60 * ((std::max(posizione, 1) + 3) / 4));
    return out;
}

// The face values of the issuer that has them on keys of their own.
void TWnTicket::costruisciTagli(const DittaTicket *tagli)
{
    // Created even without face values, because scegliDitta() and buono() use the panel without
    // testing the pointer.
    m_pnTagli = new QWidget(this);
    m_pnTagli->setObjectName(QStringLiteral("PnTagli"));
    if (tagli) {
        int n = 0;
        for (long double valore : tagli->tagli) {
            auto *b = new TColor95Button(UtilsCurrency::CurrencyToStr(valore), m_pnTagli);
            b->setObjectName(QStringLiteral("IMPORTO%1").arg(n + 1));
            b->setGeometry(50 + 67 * (n % 5), 8 + 62 * (n / 5), 65, 60);
            m_tagli << b;
            // The caption itself becomes the text that Altro() gives to the model, so it has to
            // stay in a form the model can read as an amount.
            connect(
                b, &TColor95Button::clicked, this, [this, b] { m_etTaglio->setText(b->text()); });
            ++n;
        }
        // 6 keys take (6 + 4) / 5 = 2 rows, a height of 132.
        m_pnTagli->setFixedHeight(8 + 62 * ((n + 4) / 5));
    } else {
        m_pnTagli->hide();
    }
}

// The four rows of face values entered.
void TWnTicket::costruisciDettagli()
{
    m_pnDettagli = new QWidget(this);
    auto *dettagli = new QHBoxLayout(m_pnDettagli);
    dettagli->setContentsMargins(5, 2, 0, 0);
    dettagli->setSpacing(4);
    for (int k = 0; k < 4; ++k) {
        auto *b = new TDettTicketColor95Button(m_pnDettagli);
        b->setObjectName(QStringLiteral("BtnDetails%1").arg(k + 1));
        b->setOptions({});
        b->setFixedSize(105, 80);
        dettagli->addWidget(b);
        // The position in m_dettagli is the model's row number: mostraDettaglio() and the click
        // below both count on this order.
        m_dettagli << b;
        connect(b, &TColor95Button::clicked, this, [this, k] { scegliDettaglio(k); });
    }
    dettagli->addStretch(1);
}

// The totals of the issuer, of the tickets and of the voucher, and what is left to pay.
QGridLayout *TWnTicket::costruisciTotali(long double netto)
{
    auto *totali = new QGridLayout;
    m_lbTotDitta = etichetta(QStringLiteral("Totale Ditta..."), this);
    m_lbSubDitta = etichetta(QString(), this);
    m_lbTotTicket = etichetta(QString(), this);
    m_lbBuonoTitolo = etichetta(QStringLiteral("Buono:"), this);
    m_lbBuono = etichetta(QString(), this);
    m_lbDaPagare = etichetta(QString(), this, 14);
    // The bill's total does not change while the dialog is open, so this label needs no member;
    // the other amounts are refreshed by mostraTotali().
    QLabel *netto_ = etichetta(FormatImportoDisplay(true, double(netto)), this);
    totali->addWidget(m_lbTotDitta, 0, 0);
    totali->addWidget(m_lbSubDitta, 0, 1);
    totali->addWidget(etichetta(QStringLiteral("Tot. ticket:"), this), 1, 0);
    totali->addWidget(m_lbTotTicket, 1, 1);
    totali->addWidget(m_lbBuonoTitolo, 2, 0);
    totali->addWidget(m_lbBuono, 2, 1);
    totali->addWidget(etichetta(QStringLiteral("Tot. comanda:"), this), 0, 2);
    totali->addWidget(netto_, 0, 3);
    totali->addWidget(etichetta(QStringLiteral("Da pagare:"), this, 14), 1, 2);
    totali->addWidget(m_lbDaPagare, 1, 3);
    m_lbBuonoTitolo->setVisible(m_clienteBuono > 0);
    m_lbBuono->setVisible(m_clienteBuono > 0);
    return totali;
}

// The face value, the quantity and the keys.
void TWnTicket::costruisciTastiera(QVBoxLayout *destra)
{
    m_etTaglio = new QLineEdit(this);
    m_etTaglio->setObjectName(QStringLiteral("EtTaglio"));
    // Read-only, so the text changes through the dialog's keys and not from a keyboard.
    m_etTaglio->setReadOnly(true);
    m_etTaglio->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetTouchBoldFont(m_etTaglio, 20);
    m_etTaglio->setMinimumHeight(50);
    m_etTaglio->setFixedWidth(200);
    destra->addWidget(m_etTaglio);
    auto *qta = new QHBoxLayout;
    m_lbX = etichetta(QStringLiteral("X"), this, 18);
    m_lbQuantita = etichetta(QStringLiteral("1"), this, 22);
    m_lbQuantita->setObjectName(QStringLiteral("LbQuantita"));
    qta->addWidget(m_lbX);
    qta->addWidget(m_lbQuantita, 1);
    destra->addLayout(qta);
    auto *tastiera = new QGridLayout;
    tastiera->setSpacing(4);
    // A caption is at once the key's label, part of its object name and the command tasto()
    // compares. Changing one means changing tasto() too, or the caption would be typed into the
    // field as text.
    const QString tasti[6][3] = {{"+", "-", "Back"}, {"7", "8", "9"}, {"4", "5", "6"},
        {"1", "2", "3"}, {"0", "00", "000"}, {",", "C", "Altro"}};
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 3; ++c) {
            const QString caption = tasti[r][c];
            auto *b = new TColor95Button(caption, this);
            b->setObjectName(QStringLiteral("Tasto") + caption);
            b->setFixedSize(64, 50);
            tastiera->addWidget(b, r, c);
            m_tasti << b;
            connect(b, &TColor95Button::clicked, this, [this, caption] { tasto(caption); });
        }
    destra->addLayout(tastiera);
    auto *fine = new QHBoxLayout;
    TColor95Button *ok = makeOkButton(QStringLiteral("OK"), this);
    TColor95Button *annulla = makeCancelButton(QStringLiteral("Annulla"), this);
    ok->setObjectName(QStringLiteral("BtnOk"));
    annulla->setObjectName(QStringLiteral("BtnAnnulla"));
    ok->setMinimumSize(96, 56);
    annulla->setMinimumSize(96, 56);
    fine->addWidget(ok);
    fine->addWidget(annulla);
    destra->addLayout(fine);
    m_tasti << ok << annulla;
    // The entry still in the field is confirmed first, so it need not be added with "Altro" before
    // OK. The model gets the field even when it is empty, and an error leaves the dialog open.
    connect(ok, &TColor95Button::clicked, this, [this] {
        if (Altro())
            done(mrOk);
    });
    connect(annulla, &TColor95Button::clicked, this, [this] { done(mrCancel); });
}

// Gives null for an id without a key, such as the issuer whose face values have their own keys;
// scegliDitta() tests for it.
TColor95Button *TWnTicket::Ditta(int id) const
{
    for (TColor95Button *b : m_btnDitte)
        if (b->property("tag").toInt() == id)
            return b;
    return nullptr;
}

TColor95Button *TWnTicket::Taglio(int n) const
{
    // n counts from 1, as in the object names; value() gives null when it is out of range.
    return m_tagli.value(n - 1);
}

TColor95Button *TWnTicket::Tasto(const QString &caption) const
{
    for (TColor95Button *b : m_tasti)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Searches the whole list rather than the keys, so an issuer without a key still gets its name in
// a row or title.
QString TWnTicket::descrizione(int ditta) const
{
    for (const DittaTicket &d : m_ditte)
        if (d.id == ditta)
            return d.descrizione;
    return QString();
}

// Makes an issuer current and leaves voucher mode, showing again what buono() hid. conTaglio also
// loads the issuer's first face value; scegliDettaglio() passes false because it fills in the
// row's own value.
void TWnTicket::scegliDitta(int id, bool conTaglio)
{
    m_modello.SetModoBuono(false);
    m_pnDettagli->show();
    m_pnTagli->setVisible(!m_tagli.isEmpty());
    m_lbTotDitta->show();
    m_lbSubDitta->show();
    m_lbX->show();
    m_lbQuantita->show();
    m_modello.SetDittaCorrente(id);
    if (TColor95Button *b = Ditta(id))
        b->setDown(true);
    const QString nome = Capitalize(descrizione(id));
    setTitleText(QStringLiteral("Gestione Ticket ") + nome);
    m_lbTotDitta->setText(QStringLiteral("Tot. ") + nome);
    if (conTaglio) {
        for (const DittaTicket &d : m_ditte)
            if (d.id == id && !d.tagli.isEmpty() && d.tagli.first() > 0)
                m_etTaglio->setText(numero(d.tagli.first()));
    }
    mostraTotali();
}

void TWnTicket::scegliDettaglio(int k)
{
    const TicketModel::Dettaglio &d = m_modello.DettaglioAt(k);
    // Selected before the test for an empty row, so that the next Altro() works on the row touched
    // even when it holds nothing yet.
    m_modello.SelezionaDettaglio(k);
    if (d.ditta == 0)
        return;
    scegliDitta(d.ditta, false);
    m_etTaglio->setText(numero(d.valore));
    m_lbQuantita->setText(QString::number(d.numero));
}

void TWnTicket::buono()
{
    // A ticket holds one customer's voucher. Another customer's blocks this one, while the same
    // customer's can be opened again and its amount changed.
    const int cliente = m_modello.Ticket().clienteBuono;
    if (cliente != 0 && cliente != m_clienteBuono) {
        ShowTouchMessage(messageLog, TouchMessageKind::Avvertimento,
            QStringLiteral("Attenzione!! E' già stato inserito un buono."), this);
        return;
    }
    // From here Altro() reads the field as the voucher's amount; rows, face values and quantity
    // have no part in that and are hidden until scegliDitta().
    m_modello.SetModoBuono(true);
    m_pnDettagli->hide();
    m_pnTagli->hide();
    m_lbTotDitta->hide();
    m_lbSubDitta->hide();
    m_lbX->hide();
    m_lbQuantita->hide();
    m_etTaglio->setText(numero(m_modello.Ticket().importoBuono));
}

void TWnTicket::tasto(const QString &caption)
{
    if (caption == QLatin1String("Altro")) {
        Altro();
        return;
    }
    if (caption == QLatin1String("+") || caption == QLatin1String("-")) {
        const int q = m_lbQuantita->text().toInt() + (caption == QLatin1String("+") ? 1 : -1);
        // The quantity stops at 0: from 1, "-" gives 0, and a further "-" leaves it there.
        m_lbQuantita->setText(QString::number(std::max(q, 0)));
        return;
    }
    if (caption == QLatin1String("Back")) {
        QString t = m_etTaglio->text();
        t.chop(1);
        m_etTaglio->setText(t);
        return;
    }
    if (caption == QLatin1String("C")) {
        m_etTaglio->clear();
        return;
    }
    // The comma key types the locale's own decimal point, whatever its caption says.
    const QString testo
        = caption == QLatin1String(",") ? QString(QLocale().decimalPoint()) : caption;
    // When the whole text is selected the key replaces it; otherwise it is added at the end,
    // wherever the cursor is.
    if (m_etTaglio->hasSelectedText() && m_etTaglio->selectedText() == m_etTaglio->text())
        m_etTaglio->setText(testo);
    else
        m_etTaglio->setText(m_etTaglio->text() + testo);
}

// Gives the current entry to the model and returns false if the model refuses it. The texts are
// then left as typed, so the user can correct them.
bool TWnTicket::Altro()
{
    if (m_modello.ModoBuono()) {
        try {
            m_modello.ConfermaBuono(m_etTaglio->text());
        } catch (const std::exception &e) {
            ShowTouchMessage(
                messageLog, TouchMessageKind::Errore, QString::fromUtf8(e.what()), this);
            return false;
        }
        mostraTotali();
        return true;
    }
    // The row to repaint is worked out before Conferma(), which changes the model: the selected
    // row, or else the first one with neither value nor quantity. With rows 0 and 1 filled and
    // none selected, k is 2. This has to match the row the model fills, or the wrong key would be
    // repainted. With four used rows and no selection k stays -1 and no row is repainted.
    const int prima = m_modello.DettaglioSelezionato();
    int k = prima;
    if (k < 0)
        for (int i = 0; i < 4 && k < 0; ++i)
            if (m_modello.DettaglioAt(i).valore == 0 && m_modello.DettaglioAt(i).numero == 0)
                k = i;
    try {
        m_modello.Conferma(m_etTaglio->text(), m_lbQuantita->text().toInt());
    } catch (const ETicket &e) {
        ShowTouchMessage(messageLog, TouchMessageKind::Errore, e.message(), this);
        return false;
    }
    if (k >= 0)
        mostraDettaglio(k);
    // Ready for the next ticket: no face value and a quantity of 1.
    m_etTaglio->clear();
    m_lbQuantita->setText(QStringLiteral("1"));
    mostraTotali();
    return true;
}

void TWnTicket::mostraDettaglio(int k)
{
    const TicketModel::Dettaglio &d = m_modello.DettaglioAt(k);
    TDettTicketColor95Button *b = m_dettagli.at(k);
    b->importo = double(d.valore);
    b->numero = d.numero;
    b->setProperty("tag", d.riga);
    // The text needs both a value and a quantity, while the colours below need just one of them. A
    // row with 5.00 and quantity 0 is therefore blue but keeps the empty caption.
    const bool pieno = d.valore != 0 && d.numero != 0;
    b->setText(pieno ? Capitalize(descrizione(d.ditta)) + QStringLiteral("\r\n") + numero(d.valore)
                + QStringLiteral(" X ") + QString::number(d.numero)
                     : kTaglioQta);
    b->setColor(d.valore != 0 || d.numero != 0 ? kBlu : kChiaro);
    b->setFontColor(d.valore != 0 || d.numero != 0 ? QColor(Qt::white) : QColor(Qt::black));
}

// The labels do not follow the model by themselves, so this must run after a change to the ticket
// or to the current issuer, whose subtotal is shown.
void TWnTicket::mostraTotali()
{
    m_lbSubDitta->setText(FormatImportoDisplay(true, double(m_modello.SubtotaleDitta())));
    m_lbTotTicket->setText(FormatImportoDisplay(true, double(m_modello.Ticket().totale)));
    m_lbBuono->setText(FormatImportoDisplay(true, double(m_modello.Ticket().importoBuono)));
    m_lbDaPagare->setText(FormatImportoDisplay(true, double(m_modello.DaPagare())));
}

ModalResult ShowTicket(ContoTicket &ticket, long double netto, const QList<DittaTicket> &ditte,
    int ticketPerTagli, int clienteBuono, MessageLogSink *log, QWidget *parent)
{
    TWnTicket dlg(ditte, ticketPerTagli, clienteBuono, ticket, netto, parent);
    dlg.messageLog = log;
    // The lambda supplies the result from the model, where the edited ticket is kept.
    return execInto(dlg, ticket, [](TWnTicket &d) { return d.Modello().Ticket(); });
}

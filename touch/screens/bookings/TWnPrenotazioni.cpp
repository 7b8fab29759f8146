/*
 * Runs a modal touch window that browses a day's bookings table by table and edits one booking at
 * a time. Choosing a day or room reloads the grid through caricaTavoli, which calls
 * caricaPrenotazioni for the current table, which fills the fields and sets the keys. Inserisci or
 * Modifica puts a working copy in m_record; the field keys change that copy, Conferma posts it
 * through the bookings module and Annulla drops it. The two flags behind InModifica decide what
 * the fields show and which actions respond, so they must be set or cleared before the display is
 * refreshed.
 */
#include "TWnPrenotazioni.h"

#include "ModalResult.h"
#include "TColor95Button.h"
#include "TWnDatiTavolo.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnOra.h"
#include "TWnSearchData.h"
#include "TWnTastiera.h"
#include "TouchButtons.h"
#include "TouchLook.h"
#include "TouchPictures.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The day label and the booking search are given the day in this one form.
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

// Icon colour for a table's state code. Codes are compared exactly, so an empty, lower-case or
// unlisted one gets the green of the last line, as "L" does.
QColor coloreStato(const QString &stato)
{
    if (stato == QLatin1String("C"))
        return QColor(0xd8, 0x2c, 0x2c);
    if (stato == QLatin1String("R"))
        return QColor(0x30, 0x70, 0xe0);
    if (stato == QLatin1String("T"))
        return QColor(0xf0, 0x98, 0x10);
    if (stato == QLatin1String("U"))
        return QColor(0x80, 0x80, 0x80);
    return QColor(0x2e, 0xb8, 0x3c);
}

} // namespace

// Both dm and sorgenteTavoli are kept by address, in m_dm and in the datiTavolo function, so they
// must outlive the window. The widgets come first because the load at the end writes to the grid
// and the fields and looks keys up by caption.
TWnPrenotazioni::TWnPrenotazioni(
    TDmPrenotazioni &dm, DatiTavoloSource *sorgenteTavoli, QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Gestione Prenotazioni"), parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("TWnPrenotazioni"));
    impostaDialoghi(sorgenteTavoli);
    costruisciGiorno();

    // Rooms.
    auto *sale = new QWidget(this);
    costruisciSale(sale);
    body()->addWidget(sale);

    auto *centro = new QHBoxLayout;
    centro->addLayout(costruisciPrenotazione(), 0);
    costruisciTavoli();
    centro->addWidget(m_grid, 1);
    centro->addLayout(costruisciColonnaDestra());
    body()->addLayout(centro, 1);

    // Creation: today, the table names, the first room.
    m_giorno = m_dm.Adesso().date();
    // The module must know the day and the room before caricaTavoli asks it for the tables, since
    // the states it returns depend on the day.
    m_dm.SetGiorno(m_giorno);
    m_lbGiorno->setText(m_giorno.toString(kFormatoData));
    m_nomi = m_dm.NomiTavoli();
    // With no rooms m_sala stays 0 and no room key is pressed.
    if (!m_sale.isEmpty()) {
        m_sale.first()->setDown(true);
        m_sala = m_sale.first()->property("tag").toInt();
    }
    m_dm.SetSalaCorrente(m_sala);
    caricaTavoli();
    // The module's change signal rereads the grid on the same table. It is ignored during editing,
    // so the rows stay put while the user picks a table. Tavolo() is evaluated before caricaTavoli
    // replaces m_tavoli, so it still names the old selection.
    connect(&m_dm, &TDmPrenotazioni::tavoliCambiati, this, [this] {
        if (!InModifica())
            caricaTavoli(Tavolo());
    });
    resize(m_dm.Settings().risoluzione800x600 ? 800 : 870, 590);
}

// The dialogs of the window, on the touch dialogs until a test scripts them.
void TWnPrenotazioni::impostaDialoghi(DatiTavoloSource *sorgenteTavoli)
{
    chiediTesto = [this](QString &text, const QString &title, const QString &label) {
        return ShowTastiera(text, QString(), title, label, nullptr, this);
    };
    chiediNumero = [this](int &value, const QString &title, const QString &label) {
        return ShowNumero(value, title, label, true, this);
    };
    chiediOra = [this](QDateTime &time) { return ShowOra(time, this); };
    chiediData = [this](QDate &date) {
        return ShowSearchData(
            date, QStringLiteral("Calendario"), this, m_dm.Settings().risoluzione800x600);
    };
    cercaPrenotazione = [this](QString &id, const QDate &day) {
        // Cleared first, so that text left by the caller is not offered as the starting value.
        id.clear();
        return ShowTastiera(id, day.toString(kFormatoData), QStringLiteral("Ricerca Prenotazione"),
            QStringLiteral("Nome"), &m_dm, this);
    };
    datiTavolo = [this, sorgenteTavoli](int tavolo, const QString &stato) {
        return ShowDatiTavolo(sorgenteTavoli, tavolo, stato, this);
    };
}

// The day shown and its key.
void TWnPrenotazioni::costruisciGiorno()
{
    auto *riga = new QHBoxLayout;
    TColor95Button *data = pulsante(QStringLiteral("Cambia data"), this, 150, 48);
    connect(data, &QAbstractButton::clicked, this, &TWnPrenotazioni::CambiaData);
    m_lbGiorno = new QLabel(this);
    m_lbGiorno->setObjectName(QStringLiteral("LbGiorno"));
    SetTouchBoldFont(m_lbGiorno, 14);
    riga->addWidget(data);
    riga->addWidget(m_lbGiorno);
    riga->addStretch(1);
    body()->addLayout(riga);
}

// The booking: its action keys, its fields and the keys to the previous and next one.
QVBoxLayout *TWnPrenotazioni::costruisciPrenotazione()
{
    auto *prenotazione = new QVBoxLayout;
    auto *azioni = new QHBoxLayout;
    // Three keys of a row, with the table grid and the right column, fit 800 pixels.
    for (const char *c : {"Inserisci", "Modifica", "Cancella"}) {
        TColor95Button *b = pulsante(QString::fromUtf8(c), this, 96, 48);
        azioni->addWidget(b);
    }
    connect(Button(QStringLiteral("Inserisci")), &QAbstractButton::clicked, this,
        &TWnPrenotazioni::Inserisci);
    connect(Button(QStringLiteral("Modifica")), &QAbstractButton::clicked, this,
        &TWnPrenotazioni::Modifica);
    connect(Button(QStringLiteral("Cancella")), &QAbstractButton::clicked, this,
        &TWnPrenotazioni::Cancella);
    TColor95Button *conferma = makeOkButton(QStringLiteral("Conferma"), this);
    TColor95Button *annulla = makeCancelButton(QStringLiteral("Annulla"), this);
    // Shown only without the three keys above: wider, for their larger captions.
    for (TColor95Button *b : {conferma, annulla}) {
        b->setFixedSize(130, 48);
        m_buttons << b;
        azioni->addWidget(b);
    }
    connect(conferma, &QAbstractButton::clicked, this, &TWnPrenotazioni::Conferma);
    connect(annulla, &QAbstractButton::clicked, this, &TWnPrenotazioni::Annulla);
    azioni->addStretch(1);
    prenotazione->addLayout(azioni);

    prenotazione->addLayout(costruisciCampi());
    auto *scorri = new QHBoxLayout;
    TColor95Button *prec = tasto(
        QStringLiteral("◄"), "BtnPrenPrec", 104, 48, &TWnPrenotazioni::PrenotazionePrecedente);
    TColor95Button *succ = tasto(
        QStringLiteral("►"), "BtnPrenSucc", 104, 48, &TWnPrenotazioni::PrenotazioneSuccessiva);
    scorri->addWidget(prec);
    scorri->addWidget(succ);
    scorri->addStretch(1);
    prenotazione->addLayout(scorri);
    prenotazione->addStretch(1);
    return prenotazione;
}

// The fields of the booking, each with the key that changes it.
QGridLayout *TWnPrenotazioni::costruisciCampi()
{
    auto *campi = new QGridLayout;
    campi->setVerticalSpacing(4);
    // Builds one row: label, read-only field, key. The field is passed as a reference to the
    // member pointer, so the new widget ends up in m_etNome and the like. It takes no focus
    // because text comes from the touch dialogs. The key joins m_puntini, which statoPulsanti
    // shows during editing and hides otherwise.
    auto campo = [&](int row, const QString &label, QLineEdit *&edit, const QString &bottone,
                     auto azione) {
        campi->addWidget(new QLabel(label, this), row, 0);
        edit = new QLineEdit(this);
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMinimumHeight(40);
        campi->addWidget(edit, row, 1);
        TColor95Button *b = pulsante(bottone, this, bottone == QLatin1String("...") ? 56 : 110, 48);
        connect(b, &QAbstractButton::clicked, this, azione);
        campi->addWidget(b, row, 2, Qt::AlignLeft);
        m_puntini << b;
    };
    campo(0, QStringLiteral("Nome:"), m_etNome, QStringLiteral("..."), [this] { Nome(); });
    campo(1, QStringLiteral("Telefono:"), m_etTelefono, QStringLiteral("..."),
        [this] { Telefono(); });
    campo(2, QStringLiteral("Nr. coperti:"), m_etCoperti, QStringLiteral("..."),
        [this] { Coperti(); });
    campo(
        3, QStringLiteral("Ora:"), m_etOra, QStringLiteral("Cambia ora"), [this] { CambiaOra(); });
    campo(4, QStringLiteral("Tav:"), m_etTavolo, QStringLiteral("Cambia tav"),
        [this] { CambiaTavolo(); });
    // The indexes follow the order of the campo calls above. Three keys share the caption "...",
    // so Button would return the first of them for that text; the object names tell them apart.
    m_puntini.at(0)->setObjectName(QStringLiteral("BtnNome"));
    m_puntini.at(1)->setObjectName(QStringLiteral("BtnTelefono"));
    m_puntini.at(2)->setObjectName(QStringLiteral("BtnCoperti"));
    return campi;
}

// The tables of the room with their state and bookings.
void TWnPrenotazioni::costruisciTavoli()
{
    m_grid = new QTableWidget(0, 4, this);
    m_grid->setObjectName(QStringLiteral("GrTavoli"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Tavolo"), QStringLiteral("Nr Posti"),
        QStringLiteral("Stato"), QStringLiteral("Prenotazioni")});
    SetUpTouchGrid(m_grid, 36);
    m_grid->setIconSize(QSize(28, 28));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Each column at least as wide as its title, the grid as wide as its columns.
    const int larghezze[] = {60, 60, 50, 0};
    int totale = 0;
    for (int c = 0; c < 4; ++c) {
        const int w = qMax(larghezze[c], m_grid->horizontalHeader()->sectionSizeHint(c));
        if (c < 3)
            m_grid->setColumnWidth(c, w);
        totale += w;
    }
    m_grid->setMinimumWidth(qMax(200, totale + 2 * m_grid->frameWidth()));
    connect(
        m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
            // A move to another column of the same row keeps the same table, so the bookings are
            // not read again and the one being shown stays current.
            if (row != previous)
                caricaPrenotazioni();
        });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { DoppioToccoTavolo(); });
}

// The keys beside the tables: up, down, the searches and "Uscita".
QVBoxLayout *TWnPrenotazioni::costruisciColonnaDestra()
{
    auto *destra = new QVBoxLayout;
    TColor95Button *su
        = tasto(QStringLiteral("▲"), "BtnTavSu", 120, 48, &TWnPrenotazioni::TavoloSu);
    TColor95Button *giu
        = tasto(QStringLiteral("▼"), "BtnTavGiu", 120, 48, &TWnPrenotazioni::TavoloGiu);
    // The trailing space belongs to the caption: abilitaNavigazione looks this key up with exactly
    // the same text.
    TColor95Button *tavoli = pulsante(QStringLiteral("Tavoli ... "), this, 120, 56);
    TColor95Button *cerca = pulsante(QStringLiteral("Prenotazioni ."), this, 120, 56);
    connect(tavoli, &QAbstractButton::clicked, this, &TWnPrenotazioni::CercaTavolo);
    connect(cerca, &QAbstractButton::clicked, this, &TWnPrenotazioni::CercaPrenotazione);
    TColor95Button *uscita = makeCancelButton(QStringLiteral("Uscita"), this);
    uscita->setFixedSize(120, 60);
    m_buttons << uscita;
    connect(uscita, &QAbstractButton::clicked, this, &TWnPrenotazioni::Uscita);
    // A column of fixed width: a caption wider than its key is drawn smaller (the key's
    // caption font), the window keeps its size at 800 x 600.
    const int colonna = 124;
    for (TColor95Button *b : {su, giu, tavoli, cerca, uscita}) {
        b->setFixedWidth(colonna);
        destra->addWidget(b);
    }
    destra->addStretch(1);
    destra->addWidget(uscita);
    return destra;
}

// Goes through pulsante, so the key is also in m_buttons and can be found by its caption, arrows
// included.
TColor95Button *TWnPrenotazioni::tasto(
    const QString &caption, const char *nome, int w, int h, void (TWnPrenotazioni::*azione)())
{
    TColor95Button *b = pulsante(caption, this, w, h);
    b->setObjectName(QLatin1String(nome));
    connect(b, &QAbstractButton::clicked, this, azione);
    return b;
}

TWnPrenotazioni::~TWnPrenotazioni() = default;

// Making a key here also registers it in m_buttons, in order of creation. The parent widget owns
// it; the list just refers to it.
TColor95Button *TWnPrenotazioni::pulsante(const QString &caption, QWidget *parent, int w, int h)
{
    auto *b = new TColor95Button(caption, parent);
    b->setFixedSize(w, h);
    b->setColor(QColor(0xe8, 0xe4, 0xd8));
    m_buttons << b;
    return b;
}

// Exact, case-sensitive match on the caption, first one in order of creation; nullptr when none
// matches. Callers in this class use the result without a check, so their captions must exist.
TColor95Button *TWnPrenotazioni::Button(const QString &caption) const
{
    for (TColor95Button *b : m_buttons)
        if (b->text() == caption)
            return b;
    return nullptr;
}

// Places the room keys by hand, six to a row, in steps of 93 by 61 pixels. The seventh (i = 6)
// goes to x = 13 + 0 * 93 = 13, y = 4 + 1 * 61 = 65.
void TWnPrenotazioni::costruisciSale(QWidget *area)
{
    const QList<SalaPrenotazioni> sale = m_dm.Sale();
    int i = 0;
    for (const SalaPrenotazioni &s : sale) {
        auto *b = new TMrvdxfColorButton(area);
        b->setObjectName(QStringLiteral("BtnSala") + QString::number(s.ID));
        // SelezionaSala and the constructor read the room's ID back from this property.
        b->setProperty("tag", s.ID);
        b->setText(s.DESCRIZIONE);
        b->setColor(QColor(0x20, 0x40, 0xc0));
        b->setFontColor(Qt::white);
        b->setGroupIndex(1);
        b->setGeometry(13 + (i % 6) * 93, 4 + (i / 6) * 61, 90, 58);
        // The ID is captured by value because s refers to an element of a list that ends with this
        // method.
        connect(b, &QAbstractButton::clicked, this, [this, id = s.ID] { SelezionaSala(id); });
        m_sale << b;
        ++i;
    }
    // Rounds up: 6 rooms give 11 / 6 = 1 row, 7 give 12 / 6 = 2 rows and a height of 4 + 2 * 61 =
    // 126. The keys are in no layout, so the area has to be given its height; with no rooms it
    // shrinks to 0.
    const int righe = (i + 5) / 6;
    area->setFixedHeight(righe == 0 ? 0 : 4 + righe * 61);
}

void TWnPrenotazioni::showEvent(QShowEvent *event)
{
    TouchDialogFrame::showEvent(event);
    m_grid->setFocus();
}

// The replacement is looked up at the time of the call, and so is messageLog, which
// ShowPrenotazioni sets after construction.
ModalResult TWnPrenotazioni::msg(TouchMessageKind kind, const QString &text)
{
    return messaggio ? messaggio(kind, text) : ShowTouchMessage(messageLog, kind, text, this);
}

// ID of the table on the current row, or 0 when there is no row. It relies on row r of the grid
// matching m_tavoli.at(r), which caricaTavoli sets up.
int TWnPrenotazioni::Tavolo() const
{
    const int r = m_grid->currentRow();
    return r >= 0 && r < m_tavoli.size() ? m_tavoli.at(r).ID : 0;
}

// Returns a copy, so changing the result alters neither m_record nor the list. During editing the
// list is not consulted, which is how a new booking shows before it is saved.
std::optional<Prenotazione> TWnPrenotazioni::PrenotazioneMostrata() const
{
    if (InModifica())
        return m_record;
    if (m_indice >= 0 && m_indice < m_prenotazioni.size())
        return m_prenotazioni.at(m_indice);
    return std::nullopt;
}

// Rereads the room's tables and makes tavoloDaMostrare current. The first row is taken when that
// table is not in the room, or for the default 0.
void TWnPrenotazioni::caricaTavoli(int tavoloDaMostrare)
{
    m_tavoli = m_dm.TavoliSala(m_sala);
    // Without the blocker, resizing and setCurrentCell would fire currentCellChanged and load
    // bookings halfway through the fill. As the signal is silenced, caricaPrenotazioni is called
    // explicitly at the end, which also covers the case where the row number has not changed.
    const QSignalBlocker blocco(m_grid);
    m_grid->setRowCount(int(m_tavoli.size()));
    int corrente = 0;
    for (int r = 0; r < m_tavoli.size(); ++r) {
        const TavoloPrenotazioni &t = m_tavoli.at(r);
        if (t.ID == tavoloDaMostrare)
            corrente = r;
        auto *stato = new QTableWidgetItem(t.CLK_STATOATTUALE);
        stato->setIcon(QIcon(TouchPictures::tablePicture(coloreStato(t.CLK_STATOATTUALE), 28)));
        const QStringList testi {t.ID_TAVOLO, QString::number(t.NR_POSTI)};
        m_grid->setItem(r, 0, new QTableWidgetItem(testi.at(0)));
        m_grid->setItem(r, 1, new QTableWidgetItem(testi.at(1)));
        m_grid->setItem(r, 2, stato);
        m_grid->setItem(
            r, 3, new QTableWidgetItem(t.CLK_PREN > 0 ? QString::number(t.CLK_PREN) : QString()));
    }
    if (!m_tavoli.isEmpty())
        m_grid->setCurrentCell(corrente, 0);
    caricaPrenotazioni();
}

// Reads the current table's bookings for the day and selects the one asked for, else the first;
// m_indice is -1 for an empty list.
void TWnPrenotazioni::caricaPrenotazioni(int prenotazioneDaMostrare)
{
    // During editing the list and m_indice are left alone, so moving through the grid or the rooms
    // does not disturb the booking in work, and Annulla still knows which one was shown before.
    if (InModifica()) {
        mostraCampi();
        return;
    }
    m_prenotazioni = Tavolo() != 0 ? m_dm.PrenotazioniGiorno(m_giorno, false, Tavolo())
                                   : QList<Prenotazione>();
    m_indice = m_prenotazioni.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_prenotazioni.size(); ++i)
        if (m_prenotazioni.at(i).ID == prenotazioneDaMostrare)
            m_indice = i;
    mostraCampi();
}

// Copies the shown booking to the fields, blank when there is none. Table number 0 means no table
// yet and shows as blank; otherwise the table's name or its number appears, depending on m_nomi.
// The keys are refreshed here too, so callers need not do it.
void TWnPrenotazioni::mostraCampi()
{
    const std::optional<Prenotazione> p = PrenotazioneMostrata();
    m_etNome->setText(p ? p->DD_NOME : QString());
    m_etTelefono->setText(p ? p->NR_TELEFONO : QString());
    m_etCoperti->setText(p ? QString::number(p->NR_COPERTI) : QString());
    m_etOra->setText(p && p->DT_PRENOTAZIONE.isValid()
            ? p->DT_PRENOTAZIONE.toString(QStringLiteral("hh.mm"))
            : QString());
    m_etTavolo->setText(p && p->NR_TAVOLO != 0
            ? (m_nomi ? m_dm.NomeTavolo(p->NR_TAVOLO) : QString::number(p->NR_TAVOLO))
            : QString());
    statoPulsanti();
}

// Derives visibility from two facts: whether a booking is in work and whether the table has
// bookings. With none, just "Inserisci" of the action keys remains.
void TWnPrenotazioni::statoPulsanti()
{
    const bool modifica = InModifica();
    const bool haPrenotazioni = !m_prenotazioni.isEmpty();
    QList<std::pair<QWidget *, bool>> visibili {
        {Button(QStringLiteral("Inserisci")), !modifica},
        {Button(QStringLiteral("Conferma")), modifica},
        {Button(QStringLiteral("Annulla")), modifica},
    };
    for (const char *c : {"Modifica", "Cancella", "◄", "►"})
        visibili.append({Button(QString::fromUtf8(c)), !modifica && haPrenotazioni});
    for (TColor95Button *b : m_puntini)
        visibili.append({b, modifica});
    // The keys that go are hidden before those that come are shown: the window is sized for
    // the keys of one state, never for both at once (it would grow past the screen).
    for (const auto &[w, on] : visibili)
        if (!on)
            w->hide();
    for (const auto &[w, on] : visibili)
        if (on)
            w->show();
    // White marks the fields as being edited; otherwise they take the colour of a key.
    const QColor sfondo = modifica ? Qt::white : palette().color(QPalette::Button);
    for (QLineEdit *e : {m_etNome, m_etTelefono, m_etCoperti, m_etOra, m_etTavolo}) {
        QPalette p = e->palette();
        p.setColor(QPalette::Base, sfondo);
        e->setPalette(p);
    }
}

// Called with false by Modifica but not by Inserisci: for a new booking the grid and rooms stay
// live, so that a double tap can choose its table. Conferma and Annulla turn everything on again
// in both cases.
void TWnPrenotazioni::abilitaNavigazione(bool on)
{
    for (TMrvdxfColorButton *b : m_sale)
        b->setEnabled(on);
    m_grid->setEnabled(on);
    for (const char *c : {"▲", "▼", "Tavoli ... ", "Prenotazioni ."})
        Button(QString::fromUtf8(c))->setEnabled(on);
}

void TWnPrenotazioni::CambiaData()
{
    if (InModifica())
        return;
    // The dialog works on a copy, so cancelling leaves the day as it was.
    QDate d = m_giorno;
    if (chiediData(d) != mrOk)
        return;
    m_giorno = d;
    // Must come before the reload: a table in state "C" today can be "L" on another day, and the
    // module decides that from its own day.
    m_dm.SetGiorno(d);
    m_lbGiorno->setText(d.toString(kFormatoData));
    caricaTavoli(Tavolo());
    if (m_grid->isEnabled())
        m_grid->setFocus();
}

// Also called by the searches and by Conferma, not just by a tap, so the matching key is pressed
// here to keep the row of keys in step. The grid starts on the first table; callers that want
// another one call caricaTavoli again.
void TWnPrenotazioni::SelezionaSala(int sala)
{
    for (TMrvdxfColorButton *b : m_sale)
        if (b->property("tag").toInt() == sala)
            b->setDown(true);
    m_sala = sala;
    m_dm.SetSalaCorrente(sala);
    caricaTavoli();
}

// The number of the new booking is taken now, before anything is saved. The record starts on the
// shown day at 00:00, and CambiaOra changes the time but keeps that day. Navigation stays enabled
// for choosing a table.
void TWnPrenotazioni::Inserisci()
{
    if (InModifica())
        return;
    m_record = m_dm.NuovaPrenotazione();
    m_record.DT_PRENOTAZIONE = QDateTime(m_giorno, QTime(0, 0));
    m_inserimento = true;
    mostraCampi();
}

// Refuses when no booking is shown or one is already in work. A booking with FL_CARICATO other
// than "S" can be changed freely. One with "S" can be changed if its table no longer exists or has
// state empty, "R" or "L"; with state "C", for example, it is refused.
bool TWnPrenotazioni::modificabile()
{
    const std::optional<Prenotazione> p = PrenotazioneMostrata();
    if (!p || InModifica())
        return false;
    if (p->FL_CARICATO != QLatin1String("S"))
        return true;
    if (!m_dm.ExistTavolo(p->NR_TAVOLO))
        return true;
    const QString stato = m_dm.StatoTavolo(p->NR_TAVOLO);
    return stato.isEmpty() || stato == QLatin1String("R") || stato == QLatin1String("L");
}

void TWnPrenotazioni::Modifica()
{
    if (!modificabile())
        return;
    // Copied before the flag is set: once m_modifica is true, PrenotazioneMostrata returns
    // m_record itself and the old contents would be edited.
    m_record = *PrenotazioneMostrata();
    m_modifica = true;
    abilitaNavigazione(false);
    mostraCampi();
}

void TWnPrenotazioni::Cancella()
{
    if (!modificabile())
        return;
    // A copy, because the question below runs an event loop in which a tavoliCambiati signal may
    // reload the list; the booking asked about is the one cancelled.
    const Prenotazione p = *PrenotazioneMostrata();
    if (msg(TouchMessageKind::Conferma,
            QStringLiteral("Sicuro di voler annullare la prenotazione?"))
        != mrOk)
        return;
    m_dm.AnnullaPrenotazione(p.ID);
    caricaTavoli(Tavolo());
}

// Posts m_record and moves the window to the saved booking. When the module refuses, it returns
// before touching the flags, so everything typed is still there for another try.
bool TWnPrenotazioni::Conferma()
{
    if (!InModifica())
        return false;
    const bool nuova = m_inserimento;
    if (!m_dm.SalvaPrenotazione(
            m_record, nuova, nuova ? OrigineSalvataggio::Nuova : OrigineSalvataggio::Tavolo))
        return false;
    // Taken after the save, because the module may complete the record: a new booking without a
    // table comes back with the one chosen for it.
    const Prenotazione salvata = m_record;
    // The flags go down before the reloads below; while InModifica is true, caricaPrenotazioni
    // would leave the old list in place.
    m_inserimento = false;
    m_modifica = false;
    abilitaNavigazione(true);
    // The grid goes to the booking's table, in its room.
    const int sala = m_dm.SalaTavolo(salvata.NR_TAVOLO);
    // Room 0 means no room was found for the table, and the window stays where it is.
    if (sala != 0 && sala != m_sala)
        SelezionaSala(sala);
    caricaTavoli(salvata.NR_TAVOLO);
    caricaPrenotazioni(salvata.ID);
    m_grid->setFocus();
    return true;
}

// Nothing was posted during editing, so dropping the flags is enough; m_record is overwritten by
// the next Inserisci or Modifica. The booking shown before is selected again if the current table
// still has it. If the user moved from table 1 to table 3 while inserting, table 3's first booking
// appears instead.
void TWnPrenotazioni::Annulla()
{
    // A number taken for a new booking is not given back: numbers only grow.
    m_inserimento = false;
    m_modifica = false;
    abilitaNavigazione(true);
    caricaPrenotazioni(
        m_indice >= 0 && m_indice < m_prenotazioni.size() ? m_prenotazioni.at(m_indice).ID : 0);
    m_grid->setFocus();
}

void TWnPrenotazioni::Nome()
{
    modificaTesto(m_record.DD_NOME, QStringLiteral("Inserisci Nome"), QStringLiteral("Nome"));
}

void TWnPrenotazioni::Telefono()
{
    modificaTesto(
        m_record.NR_TELEFONO, QStringLiteral("Inserisci Telefono"), QStringLiteral("Telefono"));
}

void TWnPrenotazioni::modificaTesto(QString &campo, const QString &title, const QString &label)
{
    if (!InModifica())
        return;
    // A copy goes to the keyboard, so cancelling keeps the old text.
    QString testo = campo;
    if (chiediTesto(testo, title, label) != mrOk)
        return;
    // Cut after the conversion, because upper case can be longer than the input ("ß" becomes
    // "SS"); the other order could exceed 20 characters.
    campo = testo.toUpper().left(20);
    mostraCampi();
}

void TWnPrenotazioni::Coperti()
{
    if (!InModifica())
        return;
    int n = m_record.NR_COPERTI;
    if (chiediNumero(
            n, QStringLiteral("Inserisci numero di coperti"), QStringLiteral("Numero di coperti"))
        != mrOk)
        return;
    m_record.NR_COPERTI = n;
    mostraCampi();
}

// Changes hours and minutes, sets seconds to zero and keeps the date, even if the dialog moves it.
// A booking without a valid time starts from 00:00 of the shown day.
void TWnPrenotazioni::CambiaOra()
{
    if (!InModifica())
        return;
    QDateTime ora = m_record.DT_PRENOTAZIONE.isValid() ? m_record.DT_PRENOTAZIONE
                                                       : QDateTime(m_giorno, QTime(0, 0));
    const QDate data = ora.date();
    if (chiediOra(ora) != mrOk)
        return;
    // The new time on the same date.
    m_record.DT_PRENOTAZIONE = QDateTime(data, QTime(ora.time().hour(), ora.time().minute()));
    mostraCampi();
}

// Asks for a name or a number according to m_nomi. A number is turned into text, so both ways end
// in the same CercaTavolo lookup. The result 0 covers cancelling, which is silent, and an unknown
// table, which shows the message; callers just stop on 0.
int TWnPrenotazioni::chiediTavolo(
    const QString &title, const QString &labelNomi, const QString &labelNumero)
{
    QString testo;
    if (m_nomi) {
        if (chiediTesto(testo, title, labelNomi) != mrOk)
            return 0;
    } else {
        int n = 0;
        if (chiediNumero(n, title, labelNumero) != mrOk)
            return 0;
        testo = QString::number(n);
    }
    const int tavolo = m_dm.CercaTavolo(testo);
    if (tavolo == 0)
        msg(TouchMessageKind::Errore, QStringLiteral("Attenzione!! tavolo inesistente"));
    return tavolo;
}

void TWnPrenotazioni::CambiaTavolo()
{
    if (!InModifica())
        return;
    const int tavolo = chiediTavolo(QStringLiteral("Inserimento Tavolo"),
        QStringLiteral("Nr.Tavolo"), QStringLiteral("Nr. tavolo"));
    if (tavolo == 0)
        return;
    // Changes just the working copy; the table's room and the grid follow when Conferma succeeds.
    m_record.NR_TAVOLO = tavolo;
    mostraCampi();
}

void TWnPrenotazioni::CercaTavolo()
{
    if (InModifica())
        return;
    const int tavolo = chiediTavolo(QStringLiteral("Ricerca Tavolo"), QStringLiteral("Nr.Tavolo"),
        QStringLiteral("Nr. tavolo"));
    if (tavolo == 0)
        return;
    const int sala = m_dm.SalaTavolo(tavolo);
    if (sala != m_sala)
        SelezionaSala(sala);
    // SelezionaSala leaves the grid on the first table, so this second load puts it on the one
    // searched for.
    caricaTavoli(tavolo);
    m_grid->setFocus();
}

// Looks the typed or chosen ID up among the day's bookings of all tables, then goes to its room,
// table and booking in that order. Each step reloads the next, so the booking must be selected
// last. An ID not found on this day changes nothing and gives no message.
void TWnPrenotazioni::CercaPrenotazione()
{
    if (InModifica())
        return;
    QString id;
    if (cercaPrenotazione(id, m_giorno) != mrOk || id.trimmed().isEmpty())
        return;
    const int numero = id.trimmed().toInt();
    std::optional<Prenotazione> trovata;
    for (const Prenotazione &p : m_dm.PrenotazioniGiorno(m_giorno, false))
        if (p.ID == numero)
            trovata = p;
    if (!trovata)
        return;
    const int sala = m_dm.SalaTavolo(trovata->NR_TAVOLO);
    if (sala != 0 && sala != m_sala)
        SelezionaSala(sala);
    caricaTavoli(trovata->NR_TAVOLO);
    caricaPrenotazioni(trovata->ID);
    m_grid->setFocus();
}

void TWnPrenotazioni::PrenotazionePrecedente()
{
    if (!InModifica() && m_indice > 0) {
        --m_indice;
        mostraCampi();
    }
    m_grid->setFocus();
}

// With no bookings m_indice is -1 and the test reads 0 < 0, so nothing happens. At the last
// booking it stops without wrapping round.
void TWnPrenotazioni::PrenotazioneSuccessiva()
{
    if (!InModifica() && m_indice + 1 < m_prenotazioni.size()) {
        ++m_indice;
        mostraCampi();
    }
    m_grid->setFocus();
}

// Moving the current cell fires currentCellChanged, which loads the bookings of the new table; no
// explicit load is needed. On the first row, or with no rows (-1), nothing moves.
void TWnPrenotazioni::TavoloSu()
{
    if (m_grid->currentRow() > 0)
        m_grid->setCurrentCell(m_grid->currentRow() - 1, 0);
    m_grid->setFocus();
}

void TWnPrenotazioni::TavoloGiu()
{
    if (m_grid->currentRow() + 1 < m_grid->rowCount())
        m_grid->setCurrentCell(m_grid->currentRow() + 1, 0);
    m_grid->setFocus();
}

// Two uses of a double tap: while inserting it gives the new booking this table, otherwise it
// opens the table's data. While changing an existing booking it does neither. A nonzero Tavolo()
// guarantees that the current row is a valid index into m_tavoli.
void TWnPrenotazioni::DoppioToccoTavolo()
{
    const int tavolo = Tavolo();
    if (tavolo == 0)
        return;
    if (m_inserimento) {
        m_record.NR_TAVOLO = tavolo;
        mostraCampi();
        return;
    }
    if (!InModifica())
        datiTavolo(tavolo, m_tavoli.at(m_grid->currentRow()).CLK_STATOATTUALE);
}

// With a booking in work it asks whether to save. If the save is refused the window stays open
// with the booking; any answer other than mrOk drops it. The result is mrCancel even after a save,
// so callers can't tell from it whether something was stored.
void TWnPrenotazioni::Uscita()
{
    if (InModifica()) {
        if (msg(TouchMessageKind::Conferma, QStringLiteral("Vuoi salvare l'ultima modifica?"))
            == mrOk) {
            if (!Conferma())
                return;
        } else {
            Annulla();
        }
    }
    done(mrCancel);
}

// Blocks until the window is closed. The window lives on the stack, so dm, datiTavolo and log need
// to stay valid just for this call.
ModalResult ShowPrenotazioni(
    TDmPrenotazioni &dm, DatiTavoloSource *datiTavolo, MessageLogSink *log, QWidget *parent)
{
    TWnPrenotazioni w(dm, datiTavolo, parent);
    w.messageLog = log;
    return modalResult(w.exec());
}

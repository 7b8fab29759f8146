/*
 * Runs the order of a table or of the counter: touches on elements, pad keys, searches and exports
 * become changes to the order held by the data module, and the bill is kept beside it in m_bill.
 * The data module calls back on scroll, post and delete, which ends a pad entry or works the bill
 * out again. Closing goes through chiudi, which asks the data module whether the order may be
 * left. WnTouchComandaShow sets kind and table, loads the order, and then runs the form modally.
 */
#include "TWnTouchComanda.h"

#include "BusWindow.h"
#include "Dataset.h"
#include "DbError.h"
#include "EModificaElemento.h"
#include "Registry.h"
#include "SystemClock.h"
#include "TColor95Button.h"
#include "TComandaTableModel.h"
#include "TDmOpenOrder.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TNetGradient.h"
#include "TWnCalcolatrice.h"
#include "TWnDatiTavolo.h"
#include "Table.h"
#include "TableChange.h"
#include "TfmModDescrizione.h"
#include "TouchButtons.h"
#include "TouchCodeTables.h"
#include "TouchComandaTotals.h"
#include "TouchDisplayText.h"
#include "TouchOperatori.h"
#include "TouchSaleUtils.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <exception>

namespace {

// Picture of a table state in the table panel (one colour per state 0..6).
QPixmap statePicture(int state)
{
    // The state is clamped to the seven colours, so a code of 9 is drawn like 6 and a negative one
    // like 0, and the array is not read out of range.
    static const QColor colours[] = {QColor(0, 160, 0), QColor(220, 0, 0), QColor(230, 160, 0),
        QColor(0, 90, 200), QColor(150, 0, 150), QColor(120, 120, 120), QColor(0, 160, 160)};
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colours[std::clamp(state, 0, 6)]);
    p.setPen(QPen(Qt::black, 2));
    p.drawRoundedRect(QRectF(6, 14, 52, 36), 8, 8);
    p.drawLine(14, 50, 14, 60);
    p.drawLine(50, 50, 50, 60);
    return pm;
}

// Formats a span as a clock time. Negative spans count as 0 and whole days drop out, since QTime
// holds less than a day: 3725 seconds give 01:02:05.
QString durata(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QTime(0, 0).addSecs(int(seconds % 86400)).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

TWnTouchComanda::TWnTouchComanda(TDmTouchTables &dm, TDmTouchLookup &lookup,
    TDmOpenOrder *openOrder, const OrderScreenSettings &settings,
    const OrderScreenServices &services, QWidget *parent)
    : TMdWnTouchComanda(dm, settings, services, parent)
    , m_lookup(lookup)
    , m_openOrder(openOrder)
{
    setObjectName(QStringLiteral("TWnTouchComanda"));
    setWindowTitle(QStringLiteral("Gestione comande"));
    if (m_openOrder)
        m_dm.SetOrderStore(m_openOrder);

    // The handheld server's notices for a table reach this window by its class name.
    auto *bus = new BusWindow(TableChange::TouchComandaClass, this);
    connect(bus, &BusWindow::messagePosted, this, [this](quint32 msg, qint64 w, qint64 l) {
        if (msg != 0 && msg == TableChange::messageId())
            TableMessage(w, l);
    });

    // Moving to another line ends a pad entry, so a number typed for one line cannot be confirmed
    // on the next. The destructor takes these three hooks away again.
    m_dm.OnComandaScroll = [this] { EsciInserimento(); };
    m_dm.OnComandaPost = [this] { RicalcolaConto(); };
    m_dm.OnComandaDelete = [this] { RicalcolaConto(); };

    buildOrderArea();
    connectOrderArea();
    // TastoPad adds a key's own caption to the typed text, so this caption is also the character
    // that key 8 types.
    padKey(8)->setText(QStringLiteral(","));
    // Read before the panel keys are arranged, because arrangeGroupPanelButtons picks the job of
    // BtnCalc by whether this menu is empty.
    m_dm.GetMenuStandard(m_menuStandard);
    arrangeGroupPanelButtons();
    clearBill();
    SetTipoComanda(0);
    applyListino(m_services.listino ? m_services.listino() : 0);
    layoutFunctionButtons();

    if (m_settings.visualizzaDataOra) {
        const QDate today = SystemClock::today();
        LbData->setText(QString::asprintf("%s     %.2d %s ", qPrintable(NomeGiornoSettimana(today)),
            today.day(), qPrintable(NomeMese(today))));
        auto *clock = new QTimer(this);
        const auto tick = [this] {
            ClOra->setText(SystemClock::currentTime().toString(QStringLiteral("HH:mm")));
        };
        connect(clock, &QTimer::timeout, this, tick);
        // Called once by hand, so the clock is not blank for the second before the first timeout.
        tick();
        clock->start(1000);
    } else {
        PnData->hide();
    }

    // The limit is accepted with dots or with colons. If neither form parses, m_limite stays
    // invalid and aggiornaTempi falls back to 3600 seconds.
    m_limite
        = QTime::fromString(m_settings.tempoLimiteUltimaOrdinazione, QStringLiteral("hh.mm.ss"));
    if (!m_limite.isValid())
        m_limite = QTime::fromString(
            m_settings.tempoLimiteUltimaOrdinazione, QStringLiteral("hh:mm:ss"));
    PnTempi->hide();
    // With m_entry at None this puts the pad at rest: digits off, and the quantity and price keys
    // set by refreshPadKeys.
    setPadEntry(false);
}

// The hooks capture this form, while the data module is held by reference and lives on after it.
// Left in place, the next scroll, post or delete would call into a destroyed form.
TWnTouchComanda::~TWnTouchComanda()
{
    m_dm.OnComandaScroll = nullptr;
    m_dm.OnComandaPost = nullptr;
    m_dm.OnComandaDelete = nullptr;
}

void TWnTouchComanda::connectOrderArea()
{
    ImTavolo->installEventFilter(this);
    // After a reload the total and the selected line follow the model. The pad keys are refreshed
    // only outside an entry, because during one the start keys must stay off.
    connect(model, &TComandaTableModel::reloaded, this, [this] {
        LbTotale->setText(QLocale().toString(model->total(), 'f', 2));
        syncGridSelection();
        if (m_entry == EntryMode::None)
            refreshPadKeys();
    });
    // The handler above waits for the next reload, so the first total is written here.
    LbTotale->setText(QLocale().toString(model->total(), 'f', 2));
    connect(GdComanda, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (m_syncing || !index.isValid())
            return;
        // Grid rows count from 0 and record numbers from 1: a click on row 0 goes to record 1.
        m_dm.TtMComandaTouch().setRecNo(index.row() + 1);
    });

    connect(GdComanda, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            ModificaDescrizione();
    });

    functionArea->installEventFilter(this);
    // A key shown or hidden later (by the layouts, by the kind of order) moves the rest.
    for (TColor95Button *b : std::as_const(m_funzioni))
        b->installEventFilter(this);

    connect(HemisphereButton1, &QAbstractButton::clicked, this, &TWnTouchComanda::Uscita);
    connect(BtnCercaArticolo, &QAbstractButton::clicked, this,
        [this] { cercaArticolo(m_settings.categoriaRicerca, true, QString()); });
    connect(HemisphereButton9, &QAbstractButton::clicked, this,
        [this] { cercaArticolo(QStringLiteral("2"), false, QString()); });
    connect(HemisphereButton2, &QAbstractButton::clicked, this, [this] { Sposta(0); });
    connect(HemisphereButton3, &QAbstractButton::clicked, this, [this] {
        // In the small layout with the waiter key this place searches the articles.
        Sposta(2);
    });
    connect(HemisphereButton4, &QAbstractButton::clicked, this, [this] { Sposta(1); });
    connect(HemisphereButton5, &QAbstractButton::clicked, this, [this] { Sposta(3); });
    connect(BtnConto, &QAbstractButton::clicked, this, [this] { Conto(0, true); });
    // The tag is read at the moment of the click, so it can be changed after this connection is
    // made. An unset tag reads as 0, which is what BtnConto passes.
    connect(HemisphereButton11, &QAbstractButton::clicked, this,
        [this] { Conto(HemisphereButton11->property("tag").toInt(), true); });
    connect(HemisphereButton6, &QAbstractButton::clicked, this, &TWnTouchComanda::CancellaRiga);
    connect(HemisphereButton7, &QAbstractButton::clicked, this, &TWnTouchComanda::CancellaTutto);
    connect(HemisphereButton8, &QAbstractButton::clicked, this, &TWnTouchComanda::Richiama);
    connect(BtnCameriere, &QAbstractButton::clicked, this, &TWnTouchComanda::SceltaCameriere);
    connect(BtnEspRiga, &QAbstractButton::clicked, this, &TWnTouchComanda::esportaRiga);
    connect(HemisphereButton10, &QAbstractButton::clicked, this, &TWnTouchComanda::esportaTutto);
    connect(BtnListino, &QAbstractButton::clicked, this, &TWnTouchComanda::SceltaListino);

    // One shot of 1 ms, started by StartTimer1 before exec: it fires once the event loop runs, so
    // the bill opens from the running form. The waiter is not reset on this path.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { Conto(m_documento, false); });
    // An exit whose save met a database that went away tries again by itself.
    m_ritentaUscita = new QTimer(this);
    // Single shot, since chiudi starts it again each time the connection is still lost; tries
    // follow one another and do not pile up.
    m_ritentaUscita->setSingleShot(true);
    m_ritentaUscita->setInterval(RitentaUscitaMs);
    connect(m_ritentaUscita, &QTimer::timeout, this, [this] { chiudi(); });
    TmTempo = new QTimer(this);
    TmTempo->setInterval(1000);
    connect(TmTempo, &QTimer::timeout, this, &TWnTouchComanda::aggiornaTempi);

    pnOperatori->installEventFilter(this);
}

// Gives BtnCalc one of three jobs, the first that applies: calculator, standard menu, cash
// program. PnBtnBottom is shown here when one applies. Then the drawer and regroup keys are made
// on the group panel and placed.
void TWnTouchComanda::arrangeGroupPanelButtons()
{
    const OrderScreenSettings &s = m_settings;
    auto *bottom = new QVBoxLayout(PnBtnBottom);
    bottom->setContentsMargins(2, 2, 2, 2);
    BtnCalc = new TColor95Button(PnBtnBottom);
    BtnCalc->setObjectName(QStringLiteral("BtnCalc"));
    BtnCalc->setOptions({});
    BtnCalc->setFixedSize(params().gruppoW, params().gruppoH);
    bottom->addWidget(BtnCalc);
    // The path has to be filled in for the key to be offered; whether the file exists is looked at
    // again on each click.
    const bool cassa = (s.driverCassa == 4 || s.driverCassa == 5) && !s.pathPrgStampa.isEmpty();
    if (s.visualizzaCalcolatrice) {
        BtnCalc->setText(QStringLiteral("Calcola\r\ntrice"));
        connect(BtnCalc, &QAbstractButton::clicked, this, [this] {
            double valore = 0;
            // The calculator is for the waiter's own sums: its figure goes nowhere.
            (void)ShowCalcolatrice(valore, this);
        });
        PnBtnBottom->show();
    } else if (!m_menuStandard.isEmpty() && m_services.generaMenuCoperti) {
        BtnCalc->setText(QStringLiteral("GENERA MENU'"));
        connect(BtnCalc, &QAbstractButton::clicked, this, [this] {
            m_services.generaMenuCoperti(m_course, m_modified, m_tavolo, m_menuStandard);
        });
        PnBtnBottom->show();
    } else if (cassa) {
        BtnCalc->setText(QStringLiteral("RIATTIVA\r\n CASSA"));
        connect(BtnCalc, &QAbstractButton::clicked, this, [this] {
            if (QFileInfo::exists(m_settings.pathPrgStampa))
                ExecuteFile(m_settings.pathPrgStampa, true, false);
        });
        PnBtnBottom->show();
    }

    BtnCassetto = new TColor95Button(QStringLiteral("Cassetto"), PnGroupButtons);
    BtnCassetto->setObjectName(QStringLiteral("BtnCassetto"));
    BtnCassetto->setOptions({});
    BtnCassetto->resize(params().gruppoW, params().gruppoH);
    // The setting serves twice: above 0 it shows the key, and its value travels in the tag to
    // apriCassetto.
    BtnCassetto->setProperty("tag", s.btnAperturaCassetto);
    // The key shows only if the callback exists, which is why the click handler calls it without a
    // test of its own.
    BtnCassetto->setVisible(s.btnAperturaCassetto > 0 && m_services.apriCassetto);
    connect(BtnCassetto, &QAbstractButton::clicked, this,
        [this] { m_services.apriCassetto(BtnCassetto->property("tag").toInt()); });

    btnRaggruppa = new TColor95Button(QStringLiteral("Raggruppa"), PnGroupButtons);
    btnRaggruppa->setObjectName(QStringLiteral("btnRaggruppa"));
    btnRaggruppa->setOptions({});
    btnRaggruppa->resize(params().gruppoW, params().gruppoH);
    // All three conditions are needed: the click handler uses both the callback and m_openOrder
    // without testing them.
    btnRaggruppa->setVisible(
        s.btnRaggruppaComanda && m_services.raggruppaESalvaComanda && m_openOrder);
    // Saves the regrouped order and loads it back. The last article is compacted before the total
    // is taken, so that the saved IMPORTO belongs to the lines as they then stand. The model is
    // reloaded even after a failure, so the grid shows what the order really holds.
    connect(btnRaggruppa, &QAbstractButton::clicked, this, [this] {
        m_course = 0;
        try {
            m_dm.CompattaUltimoArticolo();
            m_bill.IMPORTO = Totale();
            m_services.raggruppaESalvaComanda(m_bill, m_tavolo, m_statoTavolo);
            m_openOrder->CaricaComandaTavolo(m_bill, m_course, m_tavolo, m_modified);
        } catch (const std::exception &e) {
            message(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
        }
        model->reload();
    });
    placeGroupPanelButtons();
    // Comes last because both keys must exist, shown or hidden, before GroupPanelReserved can
    // count their height.
    placeGroupButtons();
}

// Stacks the two keys upwards from the bottom edge of the group panel. With a key height of 46 and
// a panel of 500 the drawer key sits at 452 and the regroup key at 404; if the drawer key is
// hidden, the regroup key takes 452.
void TWnTouchComanda::placeGroupPanelButtons()
{
    // A resize can arrive before arrangeGroupPanelButtons has made the keys.
    if (!BtnCassetto)
        return;
    int y = PnGroupButtons->height() - params().gruppoH - 2;
    // isVisibleTo answers for the key itself even while the form is not on screen yet; isVisible
    // would say no until then.
    if (BtnCassetto->isVisibleTo(this)) {
        BtnCassetto->move(2, y);
        y -= params().gruppoH + 2;
    }
    btnRaggruppa->move(2, y);
    // The group keys share this panel, so these two are raised above them.
    BtnCassetto->raise();
    btnRaggruppa->raise();
}

void TWnTouchComanda::GroupPanelResized()
{
    placeGroupPanelButtons();
}

// Adds key height plus the gap of 2 for each of the two keys not hidden: with a height of 46 that
// is 48 for one and 96 for both. Must agree with the steps in placeGroupPanelButtons. Null
// pointers are skipped, so it may be asked before the keys exist.
int TWnTouchComanda::GroupPanelReserved() const
{
    int reserved = 0;
    for (const TColor95Button *b : {BtnCassetto, btnRaggruppa}) {
        if (b && !b->isHidden())
            reserved += params().gruppoH + 2;
    }
    return reserved;
}

// Lays out the waiter strip and the function keys when their areas change size, and opens the
// table data on a touch of the table picture. Events are passed on to the base class afterwards,
// which has its own watched widgets.
bool TWnTouchComanda::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == pnOperatori && event->type() == QEvent::Resize)
        buildWaiterStrip();
    if (watched == functionArea && event->type() == QEvent::Resize)
        placeFunctionButtons();
    // Qt sends these two to a widget shown or hidden relative to its parent, even while the window
    // itself is not visible, so the function keys close up before the first show too. For other
    // objects the cast gives null.
    if ((event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)
        && m_funzioni.contains(qobject_cast<TColor95Button *>(watched)))
        placeFunctionButtons();
    if (watched == ImTavolo && event->type() == QEvent::MouseButtonRelease && m_tavolo > 0)
        ShowDatiTavolo(m_services.datiTavolo, m_tavolo, m_statoTavolo, this);
    return TMdWnTouchComanda::eventFilter(watched, event);
}

// ---- set-up

void TWnTouchComanda::clearBill()
{
    // The reset comes first and the account type second, so a cleared bill still carries the kind
    // of order chosen with SetTipoComanda.
    InitFieldsVenditat(m_bill, m_settings.gestioneBanchetti);
    impostaTipoConto();
}

// Derives the account type from the kind of order: kind 2 gives AS with no activity; other kinds
// give NO, with activity PA when banquets are managed and none otherwise.
void TWnTouchComanda::impostaTipoConto()
{
    if (m_tipoComanda == 2) {
        m_bill.DD_TIPO_CONTO = QStringLiteral("AS");
        m_bill.DD_TIPO_ATTIVITA.clear();
    } else {
        m_bill.DD_TIPO_CONTO = QStringLiteral("NO");
        m_bill.DD_TIPO_ATTIVITA = m_settings.gestioneBanchetti ? QStringLiteral("PA") : QString();
    }
}

void TWnTouchComanda::SetTipoComanda(int tipo)
{
    m_tipoComanda = tipo;
    impostaTipoConto();
    LbTipoComanda->setText(tipo == 2 ? QStringLiteral("V.ASPORTO") : QStringLiteral("CONTO"));
}

// Only notes the table and its state. CaricaComanda and MostraTempi read m_tavolo, so this has to
// be called before them.
void TWnTouchComanda::SetTavolo(int tavolo, const QString &statoTavolo)
{
    m_tavolo = tavolo;
    m_statoTavolo = statoTavolo;
}

// Loads the order of m_tavolo into the bill and the data module, then redraws the grid. With no
// order store the settings are read again and the grid is redrawn from what the data module
// already holds.
void TWnTouchComanda::CaricaComanda()
{
    m_lookup.RileggiImpostazioni();
    if (m_openOrder)
        m_openOrder->CaricaComandaTavolo(m_bill, m_course, m_tavolo, m_modified);
    model->reload();
}

// With room management the table panel and the bill-request panel exclude each other. Without it
// there is no table to show, so the request panel stays and the waiter key goes.
void TWnTouchComanda::SetComandaTavolo(bool comandaTavolo)
{
    m_comandaTavolo = comandaTavolo;
    if (m_settings.gestioneSale) {
        PnTavolo->setVisible(comandaTavolo);
        PnRichConto->setVisible(!comandaTavolo);
    } else {
        PnTavolo->hide();
        PnRichConto->show();
        BtnCameriere->hide();
    }
}

// The document kind is read from m_documento when the timer fires, so SetDocumento has to come
// first.
void TWnTouchComanda::StartTimer1()
{
    Timer1->start();
}

// Starts the two elapsed-time counters of the table. The timer is stopped before anything else, so
// that the early returns leave no tick running on times that are not valid. Without both times the
// panel stays up with empty labels.
void TWnTouchComanda::MostraTempi()
{
    TmTempo->stop();
    if (!m_settings.viewTempi) {
        PnTempi->hide();
        return;
    }
    PnTempi->show();
    m_primo = {};
    m_ultimo = {};
    if (!m_services.getTempiComanda || !m_services.getTempiComanda(m_tavolo, m_primo, m_ultimo)
        || !m_primo.isValid() || !m_ultimo.isValid()) {
        LbTime1->clear();
        LbTime2->clear();
        return;
    }
    // Fills the labels at once; the timer would leave them as they were for a second.
    aggiornaTempi();
    TmTempo->start();
}

void TWnTouchComanda::aggiornaTempi()
{
    // Counted on instants, to the second, so that the night summer time ends or begins
    // an hour on the clock is not taken for an hour gone by.
    const qint64 now = SystemClock::now().toSecsSinceEpoch();
    const qint64 primo = now - m_primo.toSecsSinceEpoch();
    const qint64 ultimo = now - m_ultimo.toSecsSinceEpoch();
    LbTime1->setText(QStringLiteral("1° Ord.: ") + durata(primo));
    LbTime2->setText(QStringLiteral("Ultima Ord.: ") + durata(ultimo));
    // The limit becomes seconds since midnight: 00:45:00 gives 2700, so the label is still black
    // at 2700 seconds and red at 2701.
    const int limite = m_limite.isValid() ? QTime(0, 0).secsTo(m_limite) : 3600;
    LbTime2->setStyleSheet(
        ultimo > limite ? QStringLiteral("color: red;") : QStringLiteral("color: black;"));
}

// ---- activation

namespace {
QString splitterKey()
{
    return Registry::productKey() + QStringLiteral("\\TWnTouchComanda");
}
} // namespace

void TWnTouchComanda::showEvent(QShowEvent *event)
{
    TMdWnTouchComanda::showEvent(event);
    // The grid counts as visible from here on, so the selection that syncGridSelection put off
    // while the order was loading is made now.
    syncGridSelection();
    if (!m_splitterRestored) {
        m_splitterRestored = true;
        // The widths the user left the two sides at, else half each.
        Registry reg(Registry::Scope::User);
        const auto w1 = reg.readInteger(splitterKey(), QStringLiteral("Panel1"));
        const auto w2 = reg.readInteger(splitterKey(), QStringLiteral("Panel2"));
        // Both widths must be present and above 0. Otherwise the form is halved, the odd pixel
        // going to the right: 1025 becomes 512 and 513.
        if (w1 && w2 && *w1 > 0 && *w2 > 0)
            splitter->setSizes({*w1, *w2});
        else
            splitter->setSizes({width() / 2, width() - width() / 2});
    }
    Attiva();
}

// Called from chiudi once the exit is agreed. A side folded down to 0 is not written, so the
// widths stored earlier remain.
void TWnTouchComanda::salvaSplitter()
{
    const QList<int> sizes = splitter->sizes();
    if (sizes.size() != 2 || sizes[0] <= 0 || sizes[1] <= 0)
        return;
    try {
        Registry reg(Registry::Scope::User);
        reg.writeInteger(splitterKey(), QStringLiteral("Panel1"), sizes[0]);
        reg.writeInteger(splitterKey(), QStringLiteral("Panel2"), sizes[1]);
    } catch (const std::exception &) {
        // The widths are a convenience: the form closes all the same.
    }
}

void TWnTouchComanda::changeEvent(QEvent *event)
{
    TMdWnTouchComanda::changeEvent(event);
    // Runs when the window becomes active again, for example after a dialog. m_activatedOnce holds
    // it back until showEvent has made the first call.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_activatedOnce)
        Attiva();
}

// Brings captions, table picture and customer display up to date with the bill. Runs on show and
// on each later activation, so it must bear repetition; the part for the first time is held behind
// m_activatedOnce.
void TWnTouchComanda::Attiva()
{
    if (m_settings.gestioneUtente == 4 && !m_activatedOnce) {
        // The waiter chosen on the strip stays while the form comes back from its dialogs.
        m_waiter = m_bill.OPERATORE;
        buildWaiterStrip();
    }
    m_activatedOnce = true;
    if (m_settings.btnCameriere)
        refreshCameriereCaption();
    if (m_settings.gestioneSale) {
        // The table's alternative name is preferred; its number stands in when the name is empty.
        const QString nome = m_tavolo > 0 ? m_dm.GetIdAlternativoTavolo(m_tavolo) : QString();
        NgTavolo->setCaption(
            QStringLiteral("TAV.: ") + (nome.isEmpty() ? QString::number(m_tavolo) : nome));
        // The mask drops all but the low seven bits of the state code before it picks a colour:
        // 0x81 is drawn as state 1.
        ImTavolo->setPixmap(statePicture(int(TableStateCode(m_statoTavolo)) & 0x7F));
    }
    if (!m_settings.visualizzaTotaleSubito) {
        if (m_services.displayBenvenuto)
            m_services.displayBenvenuto();
    } else if (m_services.displayTotale) {
        // A net amount of 0 means none has been worked out, so the gross stands for both figures:
        // 30 with net 0 shows 30 and 30, while net 27 with 50 in cash shows 27 and 50.
        const bool senzaNetto = m_bill.IMPORTONETTO == 0;
        m_services.displayTotale(senzaNetto ? m_bill.IMPORTO : m_bill.IMPORTONETTO,
            senzaNetto ? m_bill.IMPORTO : m_bill.IMPCONTANTI, m_bill.RESTO);
    }
}

// Makes one key per waiter the first time and afterwards just places them again, so it can be
// called on each resize. If no key could be made, because there is no database or the list is
// empty, the next call tries again.
void TWnTouchComanda::buildWaiterStrip()
{
    if (m_settings.gestioneUtente != 4)
        return;
    QList<TOperatoreColor95Button *> keys
        = pnOperatori->findChildren<TOperatoreColor95Button *>(Qt::FindDirectChildrenOnly);
    if (keys.isEmpty() && m_dm.databases().cuvo) {
        for (const TouchOperatore &op : TouchOperatori::Elenco(*m_dm.databases().cuvo)) {
            auto *b = new TOperatoreColor95Button(pnOperatori);
            b->codiceOperatore = op.id;
            b->setText(op.descrizione);
            b->setColor(Qt::blue);
            b->setFontColor(Qt::white);
            b->setOptions({});
            // Copied for the click handler: op refers into a list that is gone when the loop ends.
            const int id = op.id;
            const QString nome = op.descrizione;
            connect(b, &QAbstractButton::clicked, this, [this, id, nome] {
                m_waiter = id;
                BtnCameriere->setText(
                    QStringLiteral("Cam.") + QString::number(id) + QLatin1Char(' ') + nome);
                // A bill without a number yet takes the chosen waiter as its operator. One that
                // has a number keeps its own, and the choice then counts for the lines added from
                // now on.
                if (m_bill.PROGRESSIVO == 0)
                    m_bill.OPERATORE = id;
            });
            b->show();
            keys << b;
        }
    }
    for (int k = 0; k < keys.size(); ++k)
        keys[k]->setGeometry(
            WaiterButtonRect(k, int(keys.size()), pnOperatori->width(), pnOperatori->height()));
}

// Writes the bill's operator on the waiter key. Ids below 1 are not looked up and go to
// WaiterCaption with an empty name.
void TWnTouchComanda::refreshCameriereCaption()
{
    const int id = m_bill.OPERATORE;
    QString nome;
    if (id >= 1 && m_dm.databases().cuvo)
        nome = TouchOperatori::Nome(*m_dm.databases().cuvo, id);
    BtnCameriere->setText(WaiterCaption(id, nome));
}

// Clicks the waiter's key instead of setting m_waiter, so that caption and bill follow by the same
// handler. It needs the strip to be built; an id with no key changes nothing.
void TWnTouchComanda::SetCameriere(int waiter)
{
    for (TOperatoreColor95Button *b : pnOperatori->findChildren<TOperatoreColor95Button *>())
        if (b->codiceOperatore == waiter) {
            b->click();
            return;
        }
}

// ---- pad and entry modes

void TWnTouchComanda::setPadEntry(bool entry)
{
    // Keys 3 to 16 work during an entry, keys 1 and 2 outside one. m_entry must be set before this
    // call, because refreshPadKeys reads it and leaves keys 1 and 2 alone while an entry is on.
    for (int n = 3; n <= 16; ++n)
        padKey(n)->setEnabled(entry);
    refreshPadKeys();
    if (entry) {
        padKey(1)->setEnabled(false);
        padKey(2)->setEnabled(false);
    }
}

// Quantity and price act on the current line, so both keys need an order with lines; the price key
// also needs the setting that lets prices be changed.
void TWnTouchComanda::refreshPadKeys()
{
    if (m_entry != EntryMode::None)
        return;
    const bool rows = !m_dm.TtMComandaTouch().isEmpty();
    padKey(1)->setEnabled(rows);
    padKey(2)->setEnabled(rows && m_settings.modificaPrezzi);
}

// Replaces the second display line and keeps the first. The list is filled up to two lines
// beforehand, so that index 1 exists even on an empty display.
void TWnTouchComanda::ImpostaTestoDisplay(const QString &text)
{
    QStringList lines = displayLines();
    while (lines.size() < 2)
        lines << QString();
    lines[1] = text;
    MeUserDisplay->setPlainText(lines.join(QLatin1Char('\n')));
}

void TWnTouchComanda::AggiungiTestoDisplay(const QString &text)
{
    QStringList lines = displayLines();
    while (lines.size() < 2)
        lines << QString();
    // A full line takes no more keys, and nothing goes into m_typed either. After the 11
    // characters of "Nuova Qtà: " there is room for 15 single-character keys.
    if (lines[1].length() >= 26)
        return;
    lines[1] = CutToDisplayWidth(lines[1] + text);
    // m_typed gathers the keys without the prompt, so the value does not have to be cut out of the
    // display text again.
    if (m_entry != EntryMode::None)
        m_typed += text;
    MeUserDisplay->setPlainText(lines.join(QLatin1Char('\n')));
}

void TWnTouchComanda::startEntry(EntryMode mode, const QString &prompt, CampoElemento check)
{
    ImpostaTestoDisplay(prompt);
    try {
        // Asks whether the current line may have this field changed. A refusal is shown and
        // returns before m_entry changes, so the pad remains as it was.
        m_dm.CheckModificaElemento(check);
    } catch (const EModificaElemento &e) {
        message(TouchMessageKind::Avvertimento, e.message());
        return;
    }
    const EntryMode before = m_entry;
    // Set before setPadEntry, which reads the mode through refreshPadKeys.
    m_entry = mode;
    setPadEntry(true);
    if (before != mode)
        m_typed.clear();
}

// Keys 1 and 2 open a quantity or price entry, 3 gives it up, 4 confirms it, and the rest type
// their own caption.
void TWnTouchComanda::TastoPad(int n)
{
    switch (n) {
    case 1:
        startEntry(EntryMode::Quantita, QStringLiteral("Nuova Qtà: "), CampoElemento::Quantita);
        break;
    case 2:
        startEntry(EntryMode::Prezzo, QStringLiteral("Nuovo Prz: "), CampoElemento::Prezzo);
        break;
    case 3:
        if (m_entry != EntryMode::None) {
            // The entry is left first and the current line is shown after it, which takes the
            // prompt and the typed digits off the display.
            EsciInserimento();
            m_dm.ShowRigaDisplay(m_dm.TtMComandaTouch());
        }
        break;
    case 4:
        invio();
        break;
    default:
        AggiungiTestoDisplay(padKey(n)->text());
        break;
    }
}

// Confirms the entry. Mode and text are copied first because EsciInserimento clears both. In
// quantity mode with 3 typed, ModificaElemento gets the value of "3" with the quantity flag true
// and the price flag false.
void TWnTouchComanda::invio()
{
    const EntryMode mode = m_entry;
    const QString typed = m_typed;
    EsciInserimento();
    if (mode != EntryMode::None) {
        // A failure is shown by the data module and leaves the order as it was.
        static_cast<void>(m_dm.ModificaElemento(QString(), false, mode == EntryMode::Prezzo,
            TypedValue(typed), mode == EntryMode::Quantita));
        m_modified = true;
    }
}

// The one way back to rest: it ends an entry, turns the recalculation of the bill on again and
// drops a pending stock query. It may be called at any time, also when nothing is open, and many
// actions here begin with it.
void TWnTouchComanda::EsciInserimento()
{
    m_entry = EntryMode::None;
    m_typed.clear();
    m_ricalcolo = true;
    if (m_stockQuery) {
        m_stockQuery = false;
        btnGiacenza->setChecked(false);
    }
    setPadEntry(false);
}

// ---- element keys

void TWnTouchComanda::SelezionaElemento(TMrvColor95Button *, const QString &code, int kind)
{
    // Noted before EsciInserimento, which switches the stock query off.
    const bool stock = m_stockQuery;
    EsciInserimento();
    switch (kind) {
    case 1:
        // With a stock query pending, an article is answered with its stock and not ordered, so
        // the order does not count as modified. Kinds 2 to 4 are added as usual; the query has
        // simply ended.
        if (stock) {
            stockQueryMessage(code);
            return;
        }
        aggiungiElemento(code, 1);
        break;
    case 2:
    case 3:
        aggiungiElemento(code, kind);
        break;
    case 4:
        m_dm.CaricaMenu(code, QStringLiteral("N"), false, m_tipoComanda, m_waiter);
        break;
    default:
        // Unknown kinds leave the order as it is and do not mark it as modified.
        return;
    }
    m_modified = true;
}

// Looks up price, VAT and the other figures for one element and adds it as a line. Kind 1 gets
// quantity 1 and the current waiter; the other kinds get quantity 0 and waiter 0. The
// menu-of-the-day test is made for kind 1 alone.
void TWnTouchComanda::aggiungiElemento(const QString &code, int kind)
{
    const bool menuGiorno = kind == 1 && m_services.isArticoloMenuGiorno
        && m_services.isArticoloMenuGiorno(code.toInt());
    const TDmTouchLookup::DatiElemento dati
        = m_lookup.GetDatiElemento(kind, code, m_tipoComanda, menuGiorno, !m_comandaTavolo);
    m_dm.AggiungiElemento(
        {.code = code,
            .description = TDmTouchTables::DescrizioneRiga(dati.descrizione, kind),
            .kind = kind,
            .quantity = kind == 1 ? 1.0 : 0.0,
            .price = dati.prezzo,
            .vat = dati.iva,
            .factor = dati.fattore,
            .points = dati.punti,
            .orderTime = SystemClock::now(),
            .waiter = kind == 1 ? m_waiter : 0},
        m_course);
}

// With stock management on, the key opens the popup of the base class. Otherwise it works as a
// switch: while it is down, the next article touched shows its stock, after which
// SelezionaElemento lets it up again. A second touch also lets it up.
void TWnTouchComanda::GiacenzaClicked()
{
    if (m_settings.gestioneGiacenza) {
        showStockPopup();
        return;
    }
    btnGiacenza->setCheckable(true);
    m_stockQuery = !m_stockQuery;
    btnGiacenza->setChecked(m_stockQuery);
}

void TWnTouchComanda::stockQueryMessage(const QString &code)
{
    QString descrizione;
    int giacenza = 0;
    // No callback and a callback that returns false get the same answer: the article's stock is
    // not managed.
    if (!m_services.getGiacenzaArticolo
        || !m_services.getGiacenzaArticolo(code.toInt(), descrizione, giacenza)) {
        message(
            TouchMessageKind::Informazione, QStringLiteral("Articolo con giacenza non gestita"));
        return;
    }
    // What stands on open tables is taken off the stock: 12 in stock and 5 on tables leave 7.
    // Without the callback 0 is assumed, so the remainder equals the stock.
    const int suTavoli = m_services.getQtaSuTavoli ? m_services.getQtaSuTavoli(code.toInt()) : 0;
    message(TouchMessageKind::Informazione,
        QStringLiteral("Articolo: ") + descrizione + QStringLiteral("\n\r")
            + QStringLiteral(" Giacenza n.: %1 ").arg(giacenza) + QStringLiteral("\n\r")
            + QStringLiteral("Venduto non scaricato: %1").arg(suTavoli) + QStringLiteral("\n\r")
            + QStringLiteral("Quantita residua: %1").arg(giacenza - suTavoli));
}

void TWnTouchComanda::cercaArticolo(
    const QString &kindCode, bool categoryGroup, const QString &start)
{
    if (!m_services.cercaArticolo)
        return;
    SearchChoice choice;
    if (!m_services.cercaArticolo(
            kindCode, categoryGroup, start, m_settings.risoluzione800x600, choice))
        return;
    // An empty code or "0" counts as no choice, like a cancelled search.
    if (choice.code.isEmpty() || choice.code == QLatin1String("0"))
        return;
    // Goes the way of a touched key, so a pending stock query is answered for a searched article
    // too. The null button does no harm, as SelezionaElemento does not use that argument.
    SelezionaElemento(nullptr, choice.code, choice.kind);
}

void TWnTouchComanda::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // One plain ASCII letter opens the search with that letter as its start; accented letters are
    // letters too but fall outside the limit of 128. Other keys go to the base class, where Escape
    // ends in reject and so in Uscita.
    if (text.size() == 1 && text[0].isLetter() && text[0].unicode() < 128) {
        cercaArticolo(m_settings.categoriaRicerca, true, text);
        return;
    }
    TMdWnTouchComanda::keyPressEvent(event);
}

// ---- grid

void TWnTouchComanda::syncGridSelection()
{
    // Selecting a line lays the grid out: a grid not shown yet (an order loading
    // line by line) selects its current line once, on show.
    if (!GdComanda->isVisible())
        return;
    // While this is set, the click handler of the grid does not move the current record, so the
    // selection follows the record and not the other way round.
    m_syncing = true;
    const int row = model->currentRow();
    if (row >= 0) {
        GdComanda->selectRow(row);
        GdComanda->scrollTo(model->index(row, 0));
    } else {
        GdComanda->clearSelection();
    }
    m_syncing = false;
}

void TWnTouchComanda::ModificaDescrizione()
{
    Table &c = m_dm.TtMComandaTouch();
    if (c.isEmpty())
        return;
    // The new text is used only if the dialog closes with mrOk. The call below marks a change of
    // description by its second argument, with the price and quantity flags off.
    QString nuova;
    if (ShowModDescrizione(
            c.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString(), nuova, this)
        != mrOk)
        return;
    // A failure is shown by the data module and leaves the order as it was.
    static_cast<void>(m_dm.ModificaElemento(nuova, true, false, 0, false));
}

void TWnTouchComanda::Sposta(int direction)
{
    // A started entry belongs to the line being left, so it is given up before the move.
    EsciInserimento();
    TDmTouchTables::MoveDataSet(m_dm.TtMComandaTouch(), direction);
}

void TWnTouchComanda::CancellaRiga()
{
    EsciInserimento();
    // EliminaElemento reports here whether a line really went; the order counts as modified only
    // then.
    bool deleted = false;
    m_dm.EliminaElemento(deleted, m_course, m_bill.PROGRESSIVO);
    if (deleted)
        m_modified = true;
}

// ---- totals

long double TWnTouchComanda::Totale() const
{
    // A total that cannot be had is no total of 0: the failure reaches the action that
    // wanted it, and is shown there.
    if (m_dm.contiDivisi && m_services.totaleContiDivisi)
        return m_services.totaleContiDivisi();
    // The sum of the model holds when the bill is not split, and also when it is split but no
    // callback can total the parts.
    return model->total();
}

// Called by the data module after each line posted or deleted. The bill screen can switch it off
// through setRicalcolo; EsciInserimento switches it on again. The badge rule comes first, since
// the cash and change step works on the bill it leaves behind.
void TWnTouchComanda::RicalcolaConto()
{
    if (!m_ricalcolo)
        return;
    try {
        RicalcolaBadge(m_bill);
        // The lire rate only counts for an amount paid in lire: read it for that alone,
        // not on every line posted.
        ApplyCashAndChange(m_bill, m_bill.IMPEURO == 0 ? 0 : m_dm.GetConvLireEuro());
    } catch (const std::exception &) {
        // The figures stay as they were; the bill screen computes them again.
    }
}

// Gathers discount, credit and availability for the badge's customer and applies them to the order
// total. It works on the bill it is given, not on m_bill, because the bill screen calls it too.
// Without a badge number nothing changes.
void TWnTouchComanda::RicalcolaBadge(TFieldsVenditat &bill)
{
    if (bill.NUMEROBADGE == 0)
        return;
    BadgeTerms terms;
    const int cliente = bill.CLIENTEBADGE;
    m_dm.GetScontoCliente(cliente, terms.scontoPercentuale, terms.scontoImporto);
    terms.credito = m_dm.GetImportoBadge(bill.NUMEROBADGE);
    terms.rapporto = m_dm.GetRapportoCliente(cliente);
    terms.rappConvenzionato = m_dm.GetRappConvenzionato();
    double disponibile = 0;
    QString nome;
    terms.customerKnown = m_dm.GetDisponibilitaCliente(disponibile, nome, cliente);
    terms.liquidita = disponibile;
    ApplyBadgeRule(bill, Totale(), terms);
}

int TWnTouchComanda::TipiDocumento() const
{
    bool stampato = false;
    if (m_openOrder && m_tavolo > 0) {
        // The bill's own number counts first; a bill without one is looked up by its table. If
        // that gives 0 as well, nothing has been saved, so nothing can have been printed.
        const int op
            = m_bill.PROGRESSIVO != 0 ? m_bill.PROGRESSIVO : m_dm.GetProgressivoTavolo(m_tavolo);
        stampato = op != 0 && m_openOrder->IsDocumentoStampato(op);
    }
    return DocumentKinds(m_bill.TIPODOCUMENTO, stampato);
}

// ---- bill, delete, recall

void TWnTouchComanda::Conto(int documento, bool resetCameriere)
{
    if (!m_services.wnContoShow)
        return;
    // Each pass shows the bill screen once. Another follows only when the screen closed with mrOk
    // and m_riapri is set; the other ways out return.
    for (;;) {
        // Compacted and out of any entry before the total is taken, so that IMPORTO belongs to the
        // final lines.
        m_dm.CompattaUltimoArticolo();
        EsciInserimento();
        m_bill.IMPORTO = Totale();
        ContoRequest r;
        // These are pointers to the form's own members: what the bill screen writes there is
        // already in place when it returns. The table, kind and document below are copies.
        r.bill = &m_bill;
        r.mantieniStampato = &m_mantieniStampato;
        r.modificato = &m_modified;
        r.riapri = &m_riapri;
        r.totale = [this] { return Totale(); };
        r.setRicalcolo = [this](bool on) { m_ricalcolo = on; };
        r.ricalcolaBadge = [this](TFieldsVenditat &bill) { RicalcolaBadge(bill); };
        r.tipiDocumento = TipiDocumento();
        r.tavolo = m_tavolo;
        r.tipoComanda = m_tipoComanda;
        r.comandaTavolo = m_comandaTavolo;
        r.documento = documento;
        r.caption = QStringLiteral("Conto");
        r.parent = this;
        // A bill that is not confirmed leaves the order open; if handheld lines arrived meanwhile,
        // they are taken over first.
        if (m_services.wnContoShow(r) != mrOk) {
            if (r.righePalmari)
                RiprendiRighePalmari();
            return;
        }
        if (r.eliminaOperazione) {
            // Deleted before clearBill, which resets the bill and with it the number and document
            // type needed here.
            m_dm.EliminaOperazione(m_bill.PROGRESSIVO);
            if (m_bill.TIPODOCUMENTO == QLatin1String("CP"))
                m_dm.EliminaOperazioneProva(m_bill.PROGRESSIVO);
            m_dm.SvuotaComanda();
            EsciInserimento();
            clearBill();
        } else if (r.comandaChiusa) {
            // The emptied order counts as a change to be written on exit, unless it was a recalled
            // sale.
            m_modified = !m_recalled;
            m_dm.SvuotaComanda();
            clearBill();
            if (resetCameriere) {
                m_waiter = 0;
                BtnCameriere->setText(WaiterCaption(0, QString()));
            }
        }
        // With rooms, a table's order is finished once its bill is, so the form closes, unless the
        // bill screen asked to be opened again.
        if (m_settings.gestioneSale && m_comandaTavolo && !m_riapri) {
            chiudi();
            return;
        }
        if (!m_riapri)
            return;
        // The kind asked for holds for the first pass alone; later ones open with document 0 and
        // reset the waiter.
        documento = 0;
        resetCameriere = true;
    }
}

// Handheld lines arrived for the table while the bill was asked: the order as it stands
// is written to the table and loaded again, which takes them over, so the next bill
// holds them.
void TWnTouchComanda::RiprendiRighePalmari()
{
    if (!m_openOrder || m_tavolo <= 0)
        return;
    try {
        m_dm.CompattaUltimoArticolo();
        // Saved before loading: the load fills the order again from the table, and lines not yet
        // written would be lost.
        m_openOrder->SalvaComanda(m_bill, m_tavolo, m_statoTavolo, m_fine, m_mantieniStampato);
        m_course = 0;
        // The load reports into a local flag, so it cannot clear m_modified; the order counts as
        // changed whatever it says.
        bool prese = false;
        m_openOrder->CaricaComandaTavolo(m_bill, m_course, m_tavolo, prese);
        m_modified = true;
        model->reload();
    } catch (const std::exception &e) {
        message(TouchMessageKind::Errore, QString::fromUtf8(e.what()));
    }
}

// Deletes the whole order or the issued document after a question worded for its type: SC, RI, FA,
// or the plain order. Nothing is touched before the answer is mrOk. A table's order then closes
// the form, while a counter order leaves it empty and ready.
void TWnTouchComanda::CancellaTutto()
{
    QString domanda;
    // A copy, because the type is used for the question and again for the deletion.
    const QString tipo = m_bill.TIPODOCUMENTO;
    const int numero = m_services.numeroDocumento ? m_services.numeroDocumento(m_bill) : 0;
    const QString data = m_bill.DATAEMISSIONEDOC.date().toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == QLatin1String("SC"))
        domanda = QStringLiteral("Confermi la cancellazione dello scontrino emesso il %1 ?")
                      .arg(QLocale().toString(m_bill.DATAEMISSIONEDOC, QLocale::ShortFormat));
    else if (tipo == QLatin1String("RI"))
        domanda = QStringLiteral("Confermi la cancellazione della ricevuta n.%1 del %2 ?")
                      .arg(numero)
                      .arg(data);
    else if (tipo == QLatin1String("FA"))
        domanda = QStringLiteral("Confermi la cancellazione della fattura n.%1 del %2 ?")
                      .arg(numero)
                      .arg(data);
    else
        domanda = QStringLiteral("Confermi la cancellazione dell'intera comanda?");
    if (message(TouchMessageKind::Conferma, QStringLiteral("\n\r") + domanda) != mrOk)
        return;
    // Logged while the operation still exists.
    if (m_services.scriviLogComanda)
        m_services.scriviLogComanda(m_bill.PROGRESSIVO);
    m_dm.EliminaOperazione(m_bill.PROGRESSIVO);
    if (tipo == QLatin1String("CP"))
        m_dm.EliminaOperazioneProva(m_bill.PROGRESSIVO);
    m_dm.SvuotaComanda();
    EsciInserimento();
    clearBill();
    m_modified = !m_recalled;
    if (m_comandaTavolo)
        chiudi();
}

void TWnTouchComanda::Richiama()
{
    if (!m_services.cercaVendita || !m_services.richiamaOperazione)
        return;
    // A sale is recalled only into an empty order, so lines in progress are not mixed with it.
    if (!m_dm.CheckComandaVuota(true))
        return;
    int operazione = 0;
    if (!m_services.cercaVendita(operazione) || operazione == 0)
        return;
    // The bill is emptied before the recalled operation fills it, so no figure of the former bill
    // stays behind.
    clearBill();
    m_services.richiamaOperazione(m_bill, operazione, m_course, m_settings.salvaSondeo);
    // From here on Uscita does not total the order again, and emptying it no longer marks it as
    // modified.
    m_recalled = true;
    model->reload();
}

// ---- export

void TWnTouchComanda::esportaRiga()
{
    // In the small layout with the waiter key on, this key searches articles. With the waiter key
    // off, SceltaCameriere does so in its place, so one of the two keys gives the search.
    if (m_settings.risoluzione800x600 && m_settings.btnCameriere) {
        cercaArticolo(m_settings.categoriaRicerca, true, QString());
        return;
    }
    m_services.esportaRiga(m_tavolo, m_bill.OPERATORE, m_modified);
}

void TWnTouchComanda::esportaTutto()
{
    m_services.esportaTutto(m_bill, m_tavolo, m_modified);
}

// ---- waiter and price list

void TWnTouchComanda::SceltaCameriere()
{
    // Three cases: the small layout and the ordinary one change the bill's operator, while user
    // mode 4 changes the current waiter. In all of them a cancelled or unchanged choice does not
    // mark the order as modified, and the caption is written again.
    if (!m_services.cercaCameriere)
        return;
    int scelto = 0;
    if (m_settings.risoluzione800x600) {
        if (!m_settings.btnCameriere) {
            cercaArticolo(m_settings.categoriaRicerca, true, QString());
            return;
        }
        if (m_services.cercaCameriere(m_bill.OPERATORE, true, scelto)
            && scelto != m_bill.OPERATORE) {
            m_bill.OPERATORE = scelto;
            m_modified = true;
        }
        refreshCameriereCaption();
        return;
    }
    if (m_settings.gestioneUtente == 4) {
        if (m_services.cercaCameriere(m_waiter, false, scelto) && scelto != m_waiter) {
            m_waiter = scelto;
            // The same rule as on the waiter strip: only a bill without a number takes over the
            // new waiter.
            if (m_bill.PROGRESSIVO == 0) {
                m_bill.OPERATORE = scelto;
                m_modified = true;
            }
        }
        const QString nome = m_dm.databases().cuvo && m_waiter >= 1
            ? TouchOperatori::Nome(*m_dm.databases().cuvo, m_waiter)
            : QString();
        BtnCameriere->setText(WaiterCaption(m_waiter, nome));
        return;
    }
    if (m_services.cercaCameriere(m_bill.OPERATORE, false, scelto) && scelto != m_bill.OPERATORE) {
        m_bill.OPERATORE = scelto;
        m_modified = true;
    }
    refreshCameriereCaption();
}

// Changes the number kept here and the key's caption, nothing more, which is why the constructor
// can use it. Below 1 the caption shows dots instead of a name.
void TWnTouchComanda::applyListino(int listino)
{
    m_listino = listino;
    const QString riga
        = listino < 1 ? QStringLiteral("   ...   ") : m_dm.GetDescrizioneCliente(listino);
    BtnListino->setText(QStringLiteral("Listino\n") + riga);
}

void TWnTouchComanda::SceltaListino()
{
    int scelto = 0;
    // A cancelled search and the list already in use both end here, so nothing is written or
    // announced for them.
    if (!m_services.cercaListino(m_listino, m_settings.risoluzione800x600, scelto)
        || scelto == m_listino)
        return;
    applyListino(scelto);
    if (m_services.scriviListino)
        m_services.scriviListino(scelto);
    // aggiungiElemento takes its prices from m_lookup, so elements added from now on use the new
    // list; the lines already in the order are not touched here.
    m_lookup.SetListino(scelto);
    if (m_services.setListino)
        m_services.setListino(scelto);
}

// ---- handheld notices, exit

void TWnTouchComanda::TableMessage(qint64 wParam, qint64 lParam)
{
    // wParam carries the table number, and values of 0 or less are ignored without a beep. lParam
    // carries the code from which the bill-request text is made.
    if (wParam <= 0)
        return;
    QApplication::beep();
    const int tavolo = int(wParam);
    const QString nome = m_dm.GetIdAlternativoTavolo(tavolo);
    LbTavolo->setText(
        QStringLiteral("TAV. nr. ") + (nome.isEmpty() ? QString::number(tavolo) : nome));
    const QString conto = ContoRichiestoText(int(lParam));
    // A null text means this notice says nothing about the bill, so the label keeps its former
    // words; an empty but non-null text would clear it.
    if (!conto.isNull())
        LbConto->setText(conto);
}

// The exit for the key and for reject. The total is brought up to date only for a changed order
// under room management that was not recalled, and then chiudi decides.
void TWnTouchComanda::Uscita()
{
    if (m_settings.gestioneSale && m_modified && !m_recalled)
        m_bill.IMPORTO = Totale();
    m_riapri = false;
    chiudi();
}

// Leaves the form if the data module agrees. A refusal or an error keeps it open with the order as
// it is; a lost connection keeps it open and arms the retry. The customer display, the timer and
// the splitter widths are dealt with only after consent, because until then work goes on.
void TWnTouchComanda::chiudi()
{
    bool ok = false;
    try {
        ok = m_dm.CanChiudiComanda(m_bill, m_statoTavolo, m_comandaTavolo, m_mantieniStampato,
            m_fine, m_modified, m_recalled, m_tavolo);
    } catch (const ConnectionLostError &) {
        // The order waits in the station's own database and the program's notice says the
        // link is being tried again: so is the exit, until the order is on its table.
        m_ritentaUscita->start();
        return;
    } catch (const std::exception &e) {
        message(TouchMessageKind::Errore, QString::fromStdString(e.what()));
        return;
    }
    if (!ok)
        return;
    if (m_services.clearDisplayCliente)
        m_services.clearDisplayCliente();
    TmTempo->stop();
    salvaSplitter();
    done(mrCancel);
}

// QDialog calls this for Escape and for the window's close button. Overridden so that they too
// pass through chiudi and cannot drop the order.
void TWnTouchComanda::reject()
{
    Uscita();
}

// ---- entry routine

ModalResult WnTouchComandaShow(TouchComandaEnv &env, bool &stampato, QString &statoTavolo,
    int tavolo, int tipoComanda, bool comandaTavolo, int documento, QWidget *parent)
{
    QString articoloCoperto;
    int coperti = 0;
    const bool chiesti = env.services.chiediCoperti
        && env.services.chiediCoperti(tavolo, articoloCoperto, coperti);
    // Covers were asked for and none given: the table is not opened, and stampato and statoTavolo
    // keep the caller's values.
    if (chiesti && coperti <= 0)
        return mrNone;

    TWnTouchComanda form(env.dm, env.lookup, env.openOrder, env.settings, env.services, parent);
    // Kind and table come first, because the load and the times depend on them.
    form.SetTipoComanda(tipoComanda);
    form.SetTavolo(tavolo, statoTavolo);
    form.CaricaComanda();
    form.MostraTempi();
    // Taken from the bill as loaded, which may be of another kind than tipoComanda; the caption is
    // written again to match.
    const int tipo = GetTipoContoIndice(form.bill().DD_TIPO_CONTO);
    form.LbTipoComanda->setText(tipo == 2 ? QStringLiteral("V.ASPORTO") : QStringLiteral("CONTO"));
    form.SetComandaTavolo(comandaTavolo);
    if (env.services.caricaMenuTavolo) {
        // The callback works on copies; of the two, only the modified flag is handed back to the
        // form.
        int course = form.course();
        bool modified = form.modificato();
        env.services.caricaMenuTavolo(tavolo, course, modified, tipo);
        form.setModificato(modified);
    }
    form.SetDocumento(documento);
    if (chiesti && env.services.aggiungiCoperti) {
        int course = form.course();
        bool flag = false;
        env.services.aggiungiCoperti(coperti, articoloCoperto, course, flag, tipo);
        // Covers just added are lines still to be saved, so the order counts as modified whatever
        // the callback puts in its flag.
        form.setModificato(true);
    }
    // The timer cannot fire before exec runs the event loop, so the bill opens over the form and
    // not ahead of it.
    if (documento > 0)
        form.StartTimer1();
    const ModalResult result = modalResult(form.exec());
    statoTavolo = form.statoTavolo();
    stampato = false;
    if (env.openOrder && tavolo > 0) {
        // Looked up after the form has closed, when the bill may have been cleared; the table's
        // own number then stands in. If both are 0, stampato stays false.
        const int op = form.bill().PROGRESSIVO != 0 ? form.bill().PROGRESSIVO
                                                    : env.dm.GetProgressivoTavolo(tavolo);
        stampato = op != 0 && env.openOrder->IsDocumentoStampato(op);
    }
    return result;
}

#include "TouchProgramModules.h"

#include "ContiDivisiDialogs.h"
#include "ContoWiring.h"
#include "FiscalJobFileDriver.h"
#include "FiscalPrompter.h"
#include "IniFile.h"
#include "IniSections.h"
#include "InvoiceDatabase.h"
#include "MessageLogSink.h"
#include "OperationError.h"
#include "OrderScreenServices.h"
#include "OrderScreenSettings.h"
#include "OrderScreenWiring.h"
#include "PrenotazioniDatiTavolo.h"
#include "ProgramFolder.h"
#include "ReceiptSettings.h"
#include "RistampaStampante.h"
#include "RoomsScreenAccessors.h"
#include "SimulatedCashRegister.h"
#include "SystemReportDevices.h"
#include "TDmContiDivisi.h"
#include "TDmDatabase.h"
#include "TDmDisplayCliente.h"
#include "TDmExportComanda.h"
#include "TDmModificaTavolo.h"
#include "TDmOpenOrder.h"
#include "TDmPrenotazioni.h"
#include "TDmRegistraVendita.h"
#include "TDmRistampaComanda.h"
#include "TDmSaleLogs.h"
#include "TDmSaleTouch.h"
#include "TDmScontriniSospesi.h"
#include "TDmScontrinoFile.h"
#include "TDmStampaBuoni.h"
#include "TDmStampaDocumento.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TMWnWaiting.h"
#include "TSetWnSearchComponents.h"
#include "TWnMessageDlg.h"
#include "TWnNumero.h"
#include "TWnPrenotazioni.h"
#include "TWnRicercaComanda.h"
#include "TWnRicercaTavolo.h"
#include "TWnRistampaComanda.h"
#include "TWnSaleTouch.h"
#include "TWnScontrino.h"
#include "TWnSearch.h"
#include "TWnSearchDataMenu.h"
#include "TWnTouchComanda.h"
#include "Table.h"
#include "TableErrors.h"
#include "TestBillStore.h"
#include "TfmContiDivisi.h"
#include "TfmScontrino.h"
#include "TfmUtente.h"
#include "TouchDocumentOutput.h"
#include "TouchEcrLookups.h"
#include "TouchExportActions.h"
#include "TouchExportDialogs.h"
#include "TouchExportModule.h"
#include "TouchIni.h"
#include "TouchIniOrderSettings.h"
#include "TouchOrderDialogs.h"
#include "TouchRegistrationSettings.h"
#include "TouchRoomsUi.h"
#include "TouchRoomsWaiting.h"
#include "TouchTableActions.h"
#include "TouchTableLock.h"
#include "UApplication.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

namespace {

const QString kArchiviOccupati
    = QStringLiteral("ATTENZIONE!!! Gli archivi sono temporaneamente occupati\n\rdall'acquisizione "
                     "automatica degli ordini.\n\r"
                     "Ritentare l'accesso?");
const QString kErroreSblocco
    = QStringLiteral("ATTENZIONE!!! Si e' verificato un errore di deallocazione del tavolo in "
                     "corso di aggiornamento dal "
                     "programma.Se il problema sussiste contattare l'assistenza");

// The program's message hook as the data modules' interfaces see it: the touch message
// box, "Ok" while no hook is set.
using MessaggioHook = std::function<ModalResult(TouchMessageKind, const QString &)>;

template<typename Ui> class MessaggioUi : public Ui {
public:
    explicit MessaggioUi(MessaggioHook &messaggio)
        : m_messaggio(messaggio)
    {
    }
    ModalResult ShowMessage(TouchMessageKind kind, const QString &text) override
    {
        return m_messaggio ? m_messaggio(kind, text) : mrOk;
    }

private:
    MessaggioHook &m_messaggio;
};

// The receipt output's questions to the program.
class TouchReceiptUi : public MessaggioUi<ReceiptUi> {
public:
    using MessaggioUi::MessaggioUi;
    bool StartProgram(const QString &program, const QStringList &arguments, bool) override
    {
        return QProcess::startDetached(program, arguments);
    }
    // Windows of other programs are not looked up on this platform.
    bool IsWindowOpen(const QString &) override { return false; }
};

// The reprint's questions: the touch message box.
class TouchRistampaUi : public MessaggioUi<RistampaUi> {
public:
    using MessaggioUi::MessaggioUi;
    void Beep() override { QApplication::beep(); }
};

// The bookings' messages, and a loaded or freed table repainted on the rooms screen
// while it is shown.
class TouchPrenotazioniUi : public MessaggioUi<PrenotazioniUi> {
public:
    using MessaggioUi::MessaggioUi;
    void AggiornaTavolo(int tavolo, int coperti, const QString &stato) override
    {
        if (screen && screen->isVisible())
            screen->AggiornaTavolo(tavolo, coperti, stato);
    }
    QPointer<TWnSaleTouch> screen; // the rooms screen, once wired
};

// The fiscal printer's questions and messages through the touch message box.
class TouchFiscalPrompter : public FiscalPrompter {
public:
    explicit TouchFiscalPrompter(MessaggioHook &messaggio)
        : m_messaggio(messaggio)
    {
    }
    bool ChiediConferma(const QString &testo) override
    {
        return ask(TouchMessageKind::Conferma, testo) == mrOk;
    }
    void Informazione(const QString &testo) override { ask(TouchMessageKind::Informazione, testo); }
    void Errore(const QString &testo) override { ask(TouchMessageKind::Errore, testo); }

private:
    ModalResult ask(TouchMessageKind kind, const QString &text)
    {
        return m_messaggio ? m_messaggio(kind, text) : mrNo;
    }
    MessaggioHook &m_messaggio;
};

} // namespace

TouchProgramModules::TouchProgramModules(ProgramIni &ini, TDmDatabase &databases,
    const QString &passwordCipherKey, MessageLogSink *messageLog)
    : messaggio([messageLog, &ini](TouchMessageKind kind, const QString &text) {
        return ShowTouchMessage(messageLog, kind, text, nullptr, &ini);
    })
    , m_ini(ini)
    , m_databases(databases)
    , m_log(messageLog)
    , m_passwordCipherKey(passwordCipherKey)
    , m_orderSettings(std::make_unique<TouchIniOrderSettings>(m_ini))
    , m_orderUi(std::make_unique<TouchOrderDialogs>(messageLog))
    , m_roomsUi(std::make_unique<TouchRoomsWaiting>())
    , m_reportDevices(std::make_unique<SystemReportDevices>())
    , m_registrationSettings(std::make_unique<TouchIniRegistrationSettings>(m_ini))
{
    Database *cuvo = databases.DbCuvo();
    if (!cuvo)
        throw OperationError(QStringLiteral("TouchProgramModules: database CUVORO non aperto"));
    const TouchOrderDatabases dbs {
        databases.DbTouch(), cuvo, databases.DbCuvoTemp(), databases.DbCuvoProva()};
    const int cassa = TouchIni::GetCassa(m_ini);

    wireOrders(dbs, cassa);
    m_lock = std::make_unique<TouchTableLock>(*m_numeri);
    m_rooms = std::make_unique<TDmSaleTouch>(*cuvo, *m_numeri, cassa, *m_roomsUi);

    wireExport();
    wireRegistration(*cuvo);

    wireReceipts(*cuvo, *databases.DbCuvoProva());
    wireReprintAndBookings(*cuvo, cassa);
    m_contiDivisi = std::make_unique<TDmContiDivisi>(*cuvo, *m_tables, *m_rooms);

    m_env = std::make_unique<TouchComandaEnv>(TouchComandaEnv {
        *m_tables, *m_lookup, m_openOrder.get(), OrderScreenSettings::FromIni(m_ini), {}});
    wireServices();
}

// The order modules over the sale database, and the order the last run left waiting.
void TouchProgramModules::wireOrders(const TouchOrderDatabases &dbs, int cassa)
{
    Database &cuvo = *dbs.cuvo;
    m_lookup = std::make_unique<TDmTouchLookup>(&cuvo, *m_orderSettings);
    m_tables = std::make_unique<TDmTouchTables>(dbs, *m_lookup, *m_orderSettings, *m_orderUi);
    m_tables->OnChiediNumero = [](const QString &title, const QString &label, int &value) {
        return ShowNumero(value, title, label, false) == mrOk;
    };
    m_numeri = std::make_unique<TDmModificaTavolo>(&cuvo);
    // This station's claims on tables name its till; what an earlier run left goes.
    m_numeri->SetPostazione(cassa);
    m_openOrder
        = std::make_unique<TDmOpenOrder>(m_ini, *m_tables, *m_lookup, cuvo, *m_numeri, cassa);
    TDmTouchTables *tables = m_tables.get();
    m_openOrder->aggiornaGiacenza = [tables](int operazione, int frazionamento, bool testBills) {
        tables->AggiornaGiacenzaOperazione(operazione, frazionamento, testBills);
    };
    m_tables->SetOrderStore(m_openOrder.get());
    // An order the last run could not bring to its table (the database went away, the
    // program was ended half way) lands now, before any table is opened. When it cannot,
    // the operator is told; it keeps waiting.
    try {
        m_openOrder->RiprendiComandaSospesa();
    } catch (const std::exception &e) {
        m_orderUi->ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("La comanda rimasta in sospeso non è stata salvata sul suo tavolo.\n\r")
                + QString::fromUtf8(e.what()));
    }
}

// The order export to the order printers, with its dialogs.
void TouchProgramModules::wireExport()
{
    m_export = std::make_unique<TouchExportModule>(m_ini, *m_tables);
    m_exportUi = std::make_unique<TouchExportDialogs>(m_log);
    m_exportActions
        = std::make_unique<TouchExportActions>(m_ini, *m_tables, m_export->Esporta(), *m_exportUi);
    TDmOpenOrder *openOrder = m_openOrder.get();
    m_exportActions->digitataAMano
        = [openOrder](int operazione) { return openOrder->IsDigitataAMano(operazione); };
}

// The sale's registration with the test bills' store and the invoices' numbering, and the
// exports a closed sale makes.
void TouchProgramModules::wireRegistration(Database &cuvo)
{
    if (!m_databases.DbCuvoProva())
        throw OperationError(
            QStringLiteral("TouchProgramModules: database TrCuvoProva non aperto"));
    m_sondeo = std::make_unique<TestBillStore>(
        m_databases.DbCuvoProva(), TouchIni::GetSalvaSondeo(m_ini));
    m_registration = std::make_unique<TDmRegistraVendita>(
        *m_tables, *m_lookup, *m_openOrder, *m_sondeo, *m_registrationSettings, *m_orderUi);
    // Under one numbering a sale invoice comes after the customer invoices, whose numerator
    // is in the back office's invoice database.
    {
        const IniFile *backOffice = m_ini.GetBackOfficeIni();
        m_invoices = std::make_unique<InvoiceDatabase>(&cuvo,
            backOffice ? backOffice->readString(
                IniSections::Database, QStringLiteral("DBName"), QStringLiteral("ZARP"))
                       : QString());
        InvoiceDatabase *invoices = m_invoices.get();
        m_registration->DatabaseFatture = [invoices] { return invoices->database(); };
    }
    // The whole order to the order printers when a document closes it.
    TouchExportActions *actions = m_exportActions.get();
    m_registration->EsportaComanda = [actions](int tavolo, long double importoScontato,
                                         bool estensioneFile, bool flag, int operatore) {
        // A failure is told by the export itself; the sale stays closed.
        (void)actions->EsportaComanda(
            true, tavolo, operatore, flag, estensioneFile, false, double(importoScontato));
    };
    // The closed sale's own file; a failure is told to the waiter and leaves the
    // committed sale as it is.
    m_registration->EsportaVendita
        = [actions](int numero, int frazionamento, long double importoBuono, int cassa) {
              (void)actions->EsportaVendita(numero, frazionamento, double(importoBuono), cassa);
          };
}

TouchProgramModules::~TouchProgramModules() = default;

// The reprint with its own printer, and the bookings with their timer; the touch
// keyboard's booking list and the table-data dialog read the bookings.
void TouchProgramModules::wireReprintAndBookings(Database &cuvo, int cassa)
{
    m_reprintOutput = std::make_unique<RistampaStampante>(m_ini, cuvo, *m_reportDevices);
    m_reprintOutput->messaggio
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    m_reprintUi = std::make_unique<TouchRistampaUi>(messaggio);
    m_reprint = std::make_unique<TDmRistampaComanda>(
        cuvo, RistampaSettings::FromIni(m_ini), *m_reprintOutput, *m_reprintUi);
    m_bookingsUi = std::make_unique<TouchPrenotazioniUi>(messaggio);
    m_bookings = std::make_unique<TDmPrenotazioni>(
        cuvo, cassa, PrenotazioniSettings::FromIni(m_ini), *m_bookingsUi);
    m_datiTavolo = std::make_unique<PrenotazioniDatiTavolo>(m_ini, cuvo, *m_bookings);
}

void TouchProgramModules::wireServices()
{
    OrderScreenServices &s = m_env->services;
    s.message
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    s.messageLog = m_log;
    s.datiTavolo = m_datiTavolo.get();
    s.scriviListino = [&ini = m_ini](int listino) { TouchIni::SetListino(ini, listino); };
    wireOrderQueries(s);
    wireOrderRecall(s);
    wireBill(s);
    wireOrderDisplays(s);

    OrderScreenWiring::RoomsScreen(s, nullptr);
    OrderScreenWiring::Searches(s, *m_databases.DbCuvo(), m_log, &m_ini);
    OrderScreenWiring::Export(s, *m_exportActions);
}

// The order screen's questions to the order module: covers, menus, linked articles, stock.
void TouchProgramModules::wireOrderQueries(OrderScreenServices &s)
{
    TDmTouchTables *t = m_tables.get();
    s.chiediCoperti = [t](int tavolo, QString &articolo, int &coperti) {
        int codice = 0;
        if (!t->ChiediCoperti(tavolo, codice, coperti))
            return false;
        articolo = QString::number(codice);
        return true;
    };
    s.aggiungiCoperti
        = [t](int coperti, const QString &articolo, int &course, bool &flag, int tipoComanda) {
              t->AggiungiCoperti(coperti, articolo, course, flag, tipoComanda);
          };
    s.caricaMenuTavolo = [t](int tavolo, int &course, bool &modified, int tipoComanda) {
        t->CaricaMenuTavolo(tavolo, course, modified, tipoComanda);
    };
    s.getArticoloLegato = [t](int &articolo, QString &descrizione, const QDate &data) {
        t->GetArticoloLegato(articolo, descrizione, data);
    };
    s.isArticoloMenuGiorno = [t](int articolo) { return t->IsArticoloMenuGiorno(articolo); };
    s.generaMenuCoperti = [t](int &course, bool &modified, int tavolo, const QString &menu) {
        t->GeneraMenuCoperti(course, modified, tavolo, menu);
    };
    s.scriviLogComanda = [t](int operazione) { t->ScriviLogComanda(operazione); };
    s.getGiacenzaArticolo = [t](int articolo, QString &descrizione, int &giacenza) {
        return t->GetGiacenzaArticolo(articolo, descrizione, giacenza);
    };
    s.getQtaSuTavoli = [t](int articolo) { return t->GetQtaSuTavoli(articolo); };
    s.getDatiUltimoCarico
        = [t](const QString &articolo, QString &descrizione, QDateTime &data, double &quantita) {
              return t->GetDatiUltimoCarico(articolo, descrizione, data, quantita);
          };
    s.getQtaVendutaDal
        = [t](int articolo, const QDateTime &data) { return t->GetQtaVendutaDal(articolo, data); };
}

// The order's times and "Raggruppa", and "Richiama " of a closed sale back into the order.
void TouchProgramModules::wireOrderRecall(OrderScreenServices &s)
{
    TDmTouchTables *t = m_tables.get();
    TDmOpenOrder *open = m_openOrder.get();
    s.getTempiComanda = [open](int tavolo, QDateTime &primo, QDateTime &ultimo) {
        return open->GetTempiComanda(tavolo, primo, ultimo);
    };
    s.raggruppaESalvaComanda = [open](TFieldsVenditat &bill, int tavolo, QString &stato) {
        open->RaggruppaESalvaComanda(bill, tavolo, stato);
    };

    TDmRegistraVendita *r = m_registration.get();
    s.numeroDocumento = [r](const TFieldsVenditat &bill) {
        QString tipo;
        return r->GetNumeroDocumento(bill.PROGRESSIVO, tipo);
    };
    // "Richiama ": the order recall pad, then the closed sale back into the order.
    const TouchOrderDatabases dbs = t->databases();
    const int cassa = t->Cassa();
    s.cercaVendita = [dbs, cassa, &ini = m_ini](int &operazione) {
        return ShowRicercaComanda(
                   operazione, TouchIni::GetSalvaSondeo(ini), *dbs.cuvo, dbs.prova, cassa)
            == mrOk;
    };
    s.richiamaOperazione = [r](TFieldsVenditat &bill, int operazione, int &course, bool testBills) {
        // A sale that is not there is told by the registration.
        (void)r->RichiamaOperazione(bill, operazione, course, testBills);
    };
}

// The bill: the order of a counter sale goes to the printers at its close for the
// consumption vouchers ([Generale] StampaBuonoConsumazione).
void TouchProgramModules::wireBill(OrderScreenServices &s)
{
    TDmRegistraVendita *r = m_registration.get();
    ContoModuli conto;
    conto.dm = m_tables.get();
    conto.registra = r;
    TouchExportActions *actions = m_exportActions.get();
    conto.esportaComandaBanco = [actions](const TFieldsVenditat &bill) {
        bool esportata = false;
        bool toccata = false;
        // A failure is told by the export itself.
        (void)actions->ChiediEsportaComanda(bill, 0, true, esportata, toccata);
    };
    TDmStampaBuoni *buoni = m_stampaBuoni.get();
    conto.stampaBuoni = [buoni] { buoni->StampaBuoni(); };
    // "Hotel": the test bill's export for the hotel program.
    TDmSaleLogs *logs = m_saleLogs.get();
    conto.esportaProvaHotel = [logs](int numero) { logs->EsportaProvaHotel(numero); };
    conto.messageLog = m_log;
    conto.ini = &m_ini;
    ContoWiring::Conto(s, conto);
    m_contoModuli = std::make_unique<ContoModuli>(conto);
    TDmContiDivisi *divisi = m_contiDivisi.get();
    s.totaleContiDivisi = [divisi] { return divisi->GetTotaleDestinazione(); };
}

// The customer pole display of the order screen and its drawer key.
void TouchProgramModules::wireOrderDisplays(OrderScreenServices &s)
{
    TDmDisplayCliente *display = m_displayCliente.get();
    s.displayBenvenuto = [display] { display->ShowBenvenutoDisplay(); };
    s.displayTotale = [display](long double totale, long double contanti, long double resto) {
        QString riga1, riga2;
        TDmDisplayCliente::GetRigheTotaleDisplay(
            double(contanti), double(resto), double(totale), riga1, riga2);
        display->ShowTotaliDisplay(riga1, riga2);
    };
    s.clearDisplayCliente = [display] { display->ClearDisplayCliente(); };

    // "Cassetto": the drawer of the key's tag (1 the document printer's, 2 the register's).
    TDmStampaDocumento *doc = m_stampaDocumento.get();
    s.apriCassetto = [doc](int cassetto) { doc->ApriCassetto(cassetto); };
}

bool TouchProgramModules::bloccaTavolo(int tavolo)
{
    for (;;) {
        const TDmModificaTavolo::Esito esito = m_lock->Blocca(tavolo, -1);
        if (esito == TDmModificaTavolo::Esito::Preso)
            return true;
        // The handheld import's archives, or another till that has the table open.
        const QString domanda = esito == TDmModificaTavolo::Esito::AltraPostazione
            ? DomandaTavoloAltraCassa()
            : kArchiviOccupati;
        if (messaggio(TouchMessageKind::Conferma, domanda) != mrOk)
            return false;
    }
}

void TouchProgramModules::sbloccaTavolo()
{
    if (!m_lock->SbloccaTavolo())
        throw OperationError(kErroreSblocco);
}

// Releases the table that bloccaTavolo() took however the operation ends: called, it
// reports a failed release; left unused (an exception on the way), it releases quietly.
class TouchProgramModules::SbloccoTavolo {
public:
    explicit SbloccoTavolo(TouchProgramModules &modules)
        : m_modules(modules)
    {
    }
    ~SbloccoTavolo()
    {
        // Quietly: the exception on its way is what the operator is told.
        if (!m_fatto)
            (void)m_modules.m_lock->SbloccaTavolo();
    }
    void operator()()
    {
        m_fatto = true;
        m_modules.sbloccaTavolo();
    }

private:
    TouchProgramModules &m_modules;
    bool m_fatto = false;
};

bool TouchProgramModules::ApriComanda(
    int tavolo, int tipoDocumento, int tipoComanda, QWidget *parent)
{
    bool stampato = false;
    if (tavolo == 0) {
        // Counter sale: no table to hold, no document preset, not a table order.
        QString stato = QStringLiteral("L");
        WnTouchComandaShow(*m_env, stampato, stato, 0, tipoComanda, false, 0, parent);
        return true;
    }
    if (!bloccaTavolo(tavolo))
        return false;
    // The lock is released however the order screen ends.
    SbloccoTavolo sblocco(*this);

    QString stato = QStringLiteral("L");
    bool parcheggiato = false;
    {
        WaitCursor clessidra;
        parcheggiato = m_rooms->IsTavoloParcheggiato(tavolo);
        if (m_tables->FindTavoloApp(tavolo))
            stato = m_tables->TtTavoloApp().value(QStringLiteral("FL_STATO")).toString().trimmed();
        if (stato.isEmpty())
            stato = QStringLiteral("L");
    }
    const ModalResult result = WnTouchComandaShow(
        *m_env, stampato, stato, tavolo, tipoComanda, true, tipoDocumento, parent);
    if (result == mrCancel && stampato != parcheggiato)
        m_rooms->SetTavoloParcheggiato(stampato, tavolo);
    sblocco();
    return true;
}

int TouchProgramModules::ContiDivisi(int tavolo, QWidget *parent)
{
    if (!bloccaTavolo(tavolo))
        return 0;
    SbloccoTavolo sblocco(*this);

    QString stato;
    if (m_tables->FindTavoloApp(tavolo))
        stato = m_tables->TtTavoloApp().value(QStringLiteral("FL_STATO")).toString().trimmed();
    if (stato != QLatin1String("C") && stato != QLatin1String("T")) {
        QString nome;
        m_tables->GetNomeTavolo(tavolo, nome);
        messaggio(TouchMessageKind::Informazione,
            QStringLiteral("Il Tav. ") + nome
                + QStringLiteral(" non contiene una comanda da conteggiare"));
        sblocco();
        return 2;
    }
    ContiDivisiDialogs ui(*m_contoModuli, parent);
    ContiDivisiModel model(*m_contiDivisi, *m_tables, *m_openOrder, ui);
    model.debugScrivi = TouchIni::GetDebugScrivi(m_ini);
    model.gestioneBanchetti = TouchIni::GetGestioneBanchetti(m_ini);
    TFieldsVenditat conto;
    InitFieldsVenditat(conto, model.gestioneBanchetti);
    const int risultato = ShowContiDivisi(model, conto, tavolo, parent);
    sblocco();
    return risultato;
}

void TouchProgramModules::CollegaSale(TWnSaleTouch &screen)
{
    TWnSaleTouch *w = &screen;
    OrderScreenWiring::RoomsScreen(m_env->services, w);
    static_cast<TouchPrenotazioniUi &>(*m_bookingsUi).screen = w;
    screen.OnApriComanda = [this, w](int tavolo, int tipoDocumento, int tipoComanda) {
        ApriComanda(tavolo, tipoDocumento, tipoComanda, w);
    };
    screen.OnContiDivisi = [this, w](int tavolo) { return ContiDivisi(tavolo, w); };
    screen.OnLogin = [this, w](QString &nome) {
        return ShowLogin(nome, m_databases.DbCuvoConfig(), m_passwordCipherKey, m_log, w);
    };
    screen.messageLog = m_log;
    screen.OnMessaggio
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    screen.OnPrenotazioni
        = [this, w] { ShowPrenotazioni(*m_bookings, m_datiTavolo.get(), m_log, w); };
    screen.OnRistampa
        = [this, w](int tavolo) { ShowRistampaComanda(*m_reprint, tavolo, m_log, w); };
    screen.OnTavoliCambiati = [this] { m_bookings->AggiornaTavoliPrenotazioni(); };
    screen.OnRicercaPrenotazione = [this, w]() {
        TSetWnSearchComponents r {QStringLiteral("T_TAVOLO"),
            QStringLiteral("Ricerca prenotazione"), QStringLiteral("ID"),
            QStringLiteral("Nr. Tavolo"), QStringLiteral("DD_NOME_PRENOTAZIONE"),
            QStringLiteral("Nome Prenotazione"), QStringLiteral("Nr. Tavolo"),
            QStringLiteral("Nome Pren."), QStringLiteral("ID"), 40, 120, 1, m_databases.DbCuvo()};
        r.RicercaPerContenuto = TouchIni::GetRicercaPerContenuto(m_ini);
        r.AltezzaRigaCliente = TouchIni::GetAltezzaRigaCliente(m_ini);
        QVariant tavolo;
        const ModalResult result = TouchIni::GetRisoluzione800x600(m_ini)
            ? ShowSearch800(tavolo, r, 1380, m_log, w)
            : ShowSearch(tavolo, r, 1380, m_log, w);
        return result == mrOk ? tavolo.toInt() : 0;
    };
    // A digit key starts the table number with that digit.
    screen.OnNumeroTavolo = [w](QString &testo, const QString &cifra) {
        testo = cifra;
        return ShowRicercaTavolo(testo, w);
    };
    TablesPrompts prompts = TablesPrompts::Touch(m_log, w);
    prompts.messaggio
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    m_tableActions = std::make_unique<TouchTableActions>(*m_rooms, *m_tables, *m_lock, prompts, w);
    // The date of the menu of the day asked at the start.
    TDmSaleTouch *rooms = m_rooms.get();
    screen.OnSceltaDataMenu = [this, rooms, w](QDate &data) {
        return ShowSearchDataMenu(
            data, QStringLiteral("Selezione data \"Menu' del giorno\""),
            [rooms](const QDate &giorno) { return rooms->FindMenuGiorno(giorno); },
            [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); }, w,
            TouchIni::GetRisoluzione800x600(m_ini));
    };
    screen.SetTableActions(m_tableActions.get());
}

QString TouchProgramModules::AttesaStampanteFiscale()
{
    return QStringLiteral("Attesa della stampante fiscale (Fiskora)...");
}

QString TouchProgramModules::StampanteFiscaleDaVerificare(const QString &com, const QString &folder)
{
    return QStringLiteral("Verificare che la stampante fiscale sia accesa e collegata alla porta "
                          "COM%1 ([Scontrino] Com) e che il suo servizio legga la cartella %2. "
                          "Sul locale dimostrativo il servizio è il simulatore fiscalsim, che "
                          "scripts/run avvia accanto al programma.")
        .arg(com.trimmed().isEmpty() ? QStringLiteral("?") : com.trimmed(),
            QDir::toNativeSeparators(folder));
}

// The document of a closed sale through the configured receipt driver, and the bill log.
void TouchProgramModules::wireReceipts(Database &cuvo, Database &prova)
{
    wireDocumentOutput(cuvo);
    wireFiscalWindow();
    // A fiscal receipt is printed once the printer confirms it; those still waiting from
    // an earlier run go out as soon as the program runs.
    m_scontriniSospesi = std::make_unique<TDmScontriniSospesi>(cuvo, m_tables->Cassa(),
        m_fmScontrino ? m_fmScontrino->CartellaJob() : ProgramFolder::pathWithSlash());
    m_scontriniSospesi->Carica();
    m_stampaDocumento->SetScontriniSospesi(m_scontriniSospesi.get());
    if (!m_scontriniSospesi->IsEmpty())
        QTimer::singleShot(0, m_stampaDocumento.get(), &TDmStampaDocumento::StampaSospesi);
    wireTillDisplays();
    m_stampaBuoni = std::make_unique<TDmStampaBuoni>(cuvo, *m_tables);
    TouchDocumentOutput *output = m_documentOutput.get();
    m_stampaBuoni->StampaBuoniComanda = [output](int numero, Dataset &comanda, QTimer &timer) {
        output->PrintConsumptionVouchers(numero, comanda, timer);
    };

    m_saleLogs = std::make_unique<TDmSaleLogs>(cuvo, prova, *m_receiptSettings);
    TDmSaleLogs *logs = m_saleLogs.get();
    m_registration->ScriviLogConto = [logs](const TFieldsVenditat &bill) {
        logs->ScriviLogConto(bill.PROGRESSIVO, bill.TIPODOCUMENTO);
    };
}

// The receipt file, the page documents' output and the document printing over both.
void TouchProgramModules::wireDocumentOutput(Database &cuvo)
{
    m_receiptSettings = std::make_unique<TouchIniReceiptSettings>(m_ini);
    m_receiptUi = std::make_unique<TouchReceiptUi>(messaggio);
    m_scontrinoFile
        = std::make_unique<TDmScontrinoFile>(cuvo, *m_tables, *m_receiptSettings, *m_receiptUi);
    TDmExportComanda *esporta = &m_export->Esporta();
    m_scontrinoFile->GetNumeroTavoloForzato
        = [esporta] { return esporta->GetNumeroTavoloForzato(); };
    TDmRegistraVendita *r = m_registration.get();
    m_scontrinoFile->GetPuntiChiusura = [r](double &precedente, double &guadagnati, double &spesi) {
        precedente = r->SaldoPuntiPrecedente();
        guadagnati = r->PuntiGuadagnati();
        spesi = r->PuntiSpesi();
    };
    m_documentOutput = std::make_unique<TouchDocumentOutput>(m_ini, cuvo, *m_reportDevices);
    m_documentOutput->messaggio
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    m_stampaDocumento = std::make_unique<TDmStampaDocumento>(*m_scontrinoFile, *m_documentOutput);
    m_stampaDocumento->ShowMessage
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    TDmStampaDocumento *doc = m_stampaDocumento.get();
    m_scontrinoFile->RistampaScontrino = [r, doc] {
        const TFieldsVenditat &v = r->VenditaChiusa();
        doc->StampaDocumento(r->NumeroVendita(), QStringLiteral("SC"), false, double(v.RESTO_BUONO),
            v.DD_TIPO_CONTO);
    };
    m_registration->StampaDocumento = [doc](int numero, const QString &tipo, bool preConto,
                                          long double restoBuono, const QString &tipoConto) {
        doc->StampaDocumento(numero, tipo, preConto, double(restoBuono), tipoConto);
    };
}

// Driver 8: the fiscal receipt window over the fiscal printer's exchange folder; a
// printer that does not start stops the program's start.
void TouchProgramModules::wireFiscalWindow()
{
    if (m_receiptSettings->Driver() != ReceiptDriver::FiscalLayer
        || !m_receiptSettings->VisualizzaScontrino())
        return;
    m_fiscalPrompter = std::make_unique<TouchFiscalPrompter>(messaggio);
    auto jobFiles = std::make_unique<FiscalJobFileDriver>(
        ProgramFolder::pathWithSlash() + QStringLiteral("ElaManager"));
    const int attesaMs = std::max(1, jobFiles->timeoutMs());
    const QString cartella = jobFiles->folder();
    m_fiscalDriver = std::move(jobFiles);
    startFiscalWindow(attesaMs, cartella);
    MessageLogSink *log = m_log;
    m_fmScontrino->RegistraLog = [log](const QString &text, bool isError, int modalResult) {
        if (log)
            log->RegistraLog(text, isError, modalResult);
    };
    m_stampaDocumento->SetFiscalWindow(m_fmScontrino.get());
    const QString com = m_receiptSettings->COM();
    m_stampaDocumento->VerificaStampante
        = [com, cartella] { return StampanteFiscaleDaVerificare(com, cartella); };
}

// The fiscal receipt window, started under a window that shows the wait.
void TouchProgramModules::startFiscalWindow(int attesaMs, const QString &cartella)
{
    const IniFile *ini = m_ini.GetBackOfficeIni();
    // The printer may take its whole time-out to answer, or not answer at all: the
    // operator sees what the program waits for meanwhile, the bar filling up to the
    // time-out. No transaction is open here; the wait ends with the driver's
    // time-out.
    QPointer<TWnWaiting> attesa = ShowWaiting(AttesaStampanteFiscale());
    QElapsedTimer trascorso;
    trascorso.start();
    QTimer barra;
    barra.setInterval(200);
    QObject::connect(&barra, &QTimer::timeout, &barra, [attesa, &trascorso, attesaMs] {
        if (!attesa)
            return;
        attesa->SetPosition(int(std::min<qint64>(100, trascorso.elapsed() * 100 / attesaMs)));
        attesa->UpdateBar();
    });
    barra.start();
    const auto chiudi = qScopeGuard([attesa] {
        if (attesa)
            attesa->close();
    });
    try {
        m_fmScontrino = std::make_unique<TfmScontrino>(
            m_fiscalDriver.get(), ini ? ini->fileName() : QString(), m_fiscalPrompter.get());
    } catch (const OperationError &e) {
        throw OperationError(e.message() + QStringLiteral("\r")
            + StampanteFiscaleDaVerificare(m_receiptSettings->COM(), cartella));
    }
}

// The displays at the till: the pole display of the document output, the register's
// display through the receipt driver.
void TouchProgramModules::wireTillDisplays()
{
    m_displayCliente = std::make_unique<TDmDisplayCliente>(*m_receiptSettings, *m_scontrinoFile,
        m_documentOutput->display(), m_documentOutput->displayPort(),
        *m_tables->TmDisplayCliente());
    TDmDisplayCliente *display = m_displayCliente.get();
    display->ShowMessage
        = [this](TouchMessageKind kind, const QString &text) { return messaggio(kind, text); };
    display->SetFiscalWindow(m_fmScontrino.get());
    m_documentOutput->mostraTotali = [display](const QString &riga1, const QString &riga2) {
        display->ShowTotaliDisplay(riga1, riga2);
    };
    m_tables->SetDisplayConfigured(display->DisplayConfigured());
    m_tables->OnDisplayRegistratore = [display](const QString &descrizione, const QString &riga) {
        display->ShowDisplayRegistratore(descrizione, riga);
    };
    m_tables->OnInitDisplayCliente = [display] {
        display->ClearDisplayCliente();
        display->ShowBenvenutoDisplay();
    };
    display->InitDisplayCliente();
}

void TouchProgramModules::ApriRegistratoreCassa()
{
    if (!m_wnScontrino) {
        // No maker's driver runs on this platform: the register is the simulated one.
        m_ecr = std::make_unique<SimulatedCashRegister>();
        m_ecrLookups = std::make_unique<TouchEcrLookups>(*m_lookup, *m_tables);
        RegistratoreCassaSettings st;
        st.COM = TouchIni::GetCOM(m_ini);
        st.ParamImpostazione = TouchIni::GetParamImpostazione(m_ini);
        st.ArtNonPagato = TouchIni::GetArtNonPagato(m_ini);
        st.TempoAttesaMs = TouchIni::GetTempoattesa(m_ini);
        m_wnScontrino = std::make_unique<TWnScontrino>(*m_ecr, *m_ecrLookups, st);
    }
    m_wnScontrino->Apri();
}

int TouchProgramModules::EseguiComandaPrincipale()
{
    TWnTouchComanda form(*m_tables, *m_lookup, nullptr, m_env->settings, m_env->services);
    form.SetTipoComanda(1);
    form.SetTavolo(0, QStringLiteral("L"));
    form.CaricaComanda();
    form.SetComandaTavolo(false);
    return form.exec();
}

#include "TFRM_VENDITA.h"

#include "CustomerDisplay.h"
#include "DatasetGrid.h"
#include "DatasetHelpers.h"
#include "DatasetMapper.h"
#include "DatasetTableModel.h"
#include "DbError.h"
#include "DeskGlobals.h"
#include "DeskLookups.h"
#include "DeskSaleDocuments.h"
#include "IniFile.h"
#include "MessageSearches.h"
#include "PulsantiVendita.h"
#include "SaleDocumentPrinter.h"
#include "ScreenColors.h"
#include "SystemClock.h"
#include "TChiusuraVendita.h"
#include "TDeskPrompter.h"
#include "TDmInserimentoArticoli.h"
#include "TDmVendita.h"
#include "TFRM_ARTICM.h"
#include "TFRM_BADGE.h"
#include "TFRM_CHIUSURASINGOLA.h"
#include "TFRM_READART.h"
#include "TFRM_READTAB.h"
#include "TVenditaConti.h"
#include "TWnEsportaComanda.h"
#include "TWnInserimentoArticoli.h"
#include "TWnIntestaDocumento.h"
#include "TWnRicercaBadge.h"
#include "TWnRichiamaOp.h"
#include "TWnTicketSelf.h"
#include "Table.h"
#include "VenditaComandi.h"
#include "VenditaErrori.h"
#include "VenditaFuoco.h"
#include "VenditaTotali.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <exception>
#include <initializer_list>

namespace {
// Amounts with two decimals and thousands separators, zero as empty.
QString importo(const QVariant &v)
{
    const double x = v.toDouble();
    return x == 0 ? QString() : QLocale().toString(x, 'f', 2);
}

QString quantita(const QVariant &v)
{
    const double x = v.toDouble();
    return x == 0 ? QString() : QLocale().toString(x, 'g', 6);
}

// An event filter that hands the events to a function.
class FiltroTasti : public QObject {
public:
    FiltroTasti(std::function<bool(QObject *, QEvent *)> filtro, QObject *parent)
        : QObject(parent)
        , m_filtro(std::move(filtro))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override { return m_filtro(watched, event); }

private:
    std::function<bool(QObject *, QEvent *)> m_filtro;
};

template<class W> W *nominato(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
// A column of the form's grids: the field, its title and width, how its value reads and
// whether the cashier may change it.
enum Formato { Libero, Quantita, Importo };
enum Modifica { Modificabile, SolaLettura };
struct Colonna {
    const char *campo, *titolo;
    int larghezza = 40;
    Formato formato = Libero;
    Modifica modifica = Modificabile;
};

QList<DatasetColumn> colonne(std::initializer_list<Colonna> elenco)
{
    QList<DatasetColumn> c;
    for (const Colonna &e : elenco) {
        c << DatasetColumn(QLatin1String(e.campo), QString::fromUtf8(e.titolo), e.larghezza);
        c.last().readOnly = e.modifica == SolaLettura;
        if (e.formato == Quantita)
            c.last().display = quantita;
        else if (e.formato == Importo)
            c.last().display = importo;
    }
    return c;
}

// A row of a grid layout: its label, then its field.
void rigaEtichetta(QGridLayout *g, const QString &label, QWidget *w)
{
    const int r = g->rowCount();
    g->addWidget(new QLabel(label, w->parentWidget()), r, 0);
    g->addWidget(w, r, 1);
}

// An amount's edit of the totals and payments.
QLineEdit *campoImporto(QWidget *parent, const char *name, Modifica modifica)
{
    auto *e = nominato(new QLineEdit(parent), name);
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(modifica == SolaLettura);
    e->setMaximumWidth(120);
    return e;
}

// Rows of amounts, each its label and its edit.
struct RigaImporto {
    QLineEdit **edit;
    const char *name, *label;
    Modifica modifica;
};

void righeImporto(QGridLayout *g, QWidget *parent, std::initializer_list<RigaImporto> righe)
{
    for (const RigaImporto &r : righe) {
        *r.edit = campoImporto(parent, r.name, r.modifica);
        rigaEtichetta(g, QString::fromUtf8(r.label), *r.edit);
    }
}

// The grid of a box of the totals or payments: its rows close, so the form stays whole on
// an 800x600 screen.
QGridLayout *grigliaStretta(QWidget *box)
{
    auto *g = new QGridLayout(box);
    g->setContentsMargins(6, 2, 6, 4);
    g->setVerticalSpacing(2);
    return g;
}
} // namespace

template<class F> void TFRM_VENDITA::esegui(F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        m_prompter.showError(QString::fromUtf8(e.what()));
    }
}

template<class F> void TFRM_VENDITA::suTestata(F &&f)
{
    if (!m_comanda->inCorso())
        return;
    Table &t = m_comanda->TB_VENDITAT();
    esegui([&] { f(t); });
}

TDeskLookups &TFRM_VENDITA::lookups()
{
    if (m_lookups)
        return *m_lookups;
    if (!m_ownLookups)
        m_ownLookups = std::make_unique<TDeskLookups>(nullptr);
    return *m_ownLookups;
}

TFRM_VENDITA::TFRM_VENDITA(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, QWidget *parent)
    : QDialog(parent)
    , m_dm(dm)
    , m_prompter(prompter)
    , m_sondeo(sondeo)
    , m_settings(settings)
    , m_comanda(std::make_unique<TVenditaComanda>(dm, settings, &prompter, sondeo))
{
    setWindowTitle(QStringLiteral("Vendita"));
    setObjectName(QStringLiteral("FRM_VENDITA"));
    Database *db = &dm.database();
    m_ricerche.articolo = [this](const QString &inizio, QWidget *) {
        lookups().results().FoundArticleId = 0;
        TFRM_READART &ricerca = lookups().ReadArt();
        ricerca.StartText = inizio;
        ricerca.exec();
        return lookups().results().FoundArticleId;
    };
    m_ricerche.tabella = [this](int tabella, const QString &corrente) {
        lookups().results().DecodeTableNo = tabella;
        lookups().results().DecodeCode = corrente;
        lookups().results().DecodeResult = corrente;
        lookups().ReadTab().exec();
        return lookups().results().DecodeResult;
    };
    m_ricerche.variante = [db](const QString &inizio, QWidget *parent) {
        return SearchVariant(db, inizio, parent);
    };
    m_ricerche.messaggio = [db](const QString &inizio, QWidget *parent) {
        return SearchMessage(db, inizio, parent);
    };
    build();
    InstallaComandiVendita(*this);
    connect(m_comanda.get(), &TVenditaComanda::operazioneCambiata, this,
        &TFRM_VENDITA::operazioneCambiata);
    connect(qApp, &QApplication::focusChanged, this,
        [this](QWidget *, QWidget *now) { focusCambiato(now); });
    // The grids' cell editors come and go: their Enter is watched from the application,
    // before the editor sees it.
    m_invioCelle = new FiltroTasti(
        [this](QObject *watched, QEvent *event) { return invioCella(watched, event); }, this);
    qApp->installEventFilter(m_invioCelle);
    operazioneCambiata();
}

TFRM_VENDITA::~TFRM_VENDITA()
{
    // The bill types listen to the operation's lines and the focus colours to the
    // application's focus: they go before the operation and the form's widgets do.
    delete m_conti;
    m_conti = nullptr;
    qDeleteAll(findChildren<VenditaFuoco *>(Qt::FindDirectChildrenOnly));
    // The operation's datasets signal while they close, and the application tells of the
    // focus leaving the form while it goes: nothing here may answer them then.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    qApp->removeEventFilter(m_invioCelle);
    QObject::disconnect(&m_comanda->TB_VENDITAT(), nullptr, this, nullptr);
    QObject::disconnect(m_comanda.get(), nullptr, this, nullptr);
}

bool TFRM_VENDITA::ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display, QWidget *parent)
{
    return ShowSaleForTable(
        dm, std::move(settings), prompter, sondeo, tavolo, display, Esportazione {}, parent);
}

bool TFRM_VENDITA::ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
    Esportazione esportazione, QWidget *parent)
{
    return ShowSaleForTable(dm, std::move(settings), prompter, sondeo, tavolo, display,
        std::move(esportazione), {}, parent);
}

bool TFRM_VENDITA::ShowSaleForTable(TDmVendita &dm, TVenditaComanda::Settings settings,
    TDeskPrompter &prompter, desk::TDmSondeo *sondeo, int tavolo, Display display,
    Esportazione esportazione, const std::function<void(TFRM_VENDITA &)> &prepara, QWidget *parent)
{
    TFRM_VENDITA form(dm, std::move(settings), prompter, sondeo, parent);
    form.setDisplay(display);
    form.setEsportazione(std::move(esportazione));
    if (prepara)
        prepara(form);
    if (display.display) {
        display.display->ClearCustomerDisplay(display.port);
        if (!display.totaleSubito)
            display.display->ShowCustomerDisplayWelcome(display.port);
    }
    form.Execute(tavolo, TVenditaComanda::ModoTavolo);
    form.exec();
    return form.modificato();
}

void TFRM_VENDITA::Execute(int tavolo, TVenditaComanda::Modo modo)
{
    m_comanda->setModo(modo, tavolo);
    m_modificato = false;
    PnTotaliComanda->setEnabled(true);
}

void TFRM_VENDITA::displayBenvenuto()
{
    if (!m_display.display)
        return;
    m_display.display->ClearCustomerDisplay(m_display.port);
    m_display.display->ShowCustomerDisplayWelcome(m_display.port);
}

void TFRM_VENDITA::displayTesti(double netto, double contanti)
{
    if (!m_display.display)
        return;
    QString r1, r2;
    VenditaTotali::TestiDisplay(netto, contanti, r1, r2);
    m_display.display->ShowCustomerDisplay(r1, r2, m_display.port);
}

void TFRM_VENDITA::displayTotale()
{
    if (!m_display.display)
        return;
    Table &t = m_comanda->TB_VENDITAT();
    const bool riga = t.active() && (!t.isEmpty() || t.isEditing());
    QString r1, r2;
    VenditaTotali::TestiDisplay(riga ? t.value(QStringLiteral("IMPORTONETTO")).toDouble() : 0,
        riga ? t.value(QStringLiteral("IMPCONTANTI")).toDouble() : 0, r1, r2);
    m_display.display->ShowCustomerDisplay(r1, r2, m_display.port);
}

void TFRM_VENDITA::build()
{
    auto *root = new QVBoxLayout(this);
    root->setSpacing(2);
    root->addLayout(costruisciTestata());

    // Lines on the left, totals and payment on the right.
    auto *centro = new QHBoxLayout;
    auto *sinistra = new QVBoxLayout;
    sinistra->addWidget(costruisciComanda(), 3);
    sinistra->addWidget(costruisciVariantiMessaggi(), 2);
    centro->addLayout(sinistra, 3);
    PnTotaliComanda = nominato(new QWidget(this), "PnTotaliComanda");
    auto *destra = new QVBoxLayout(PnTotaliComanda);
    destra->setContentsMargins(0, 0, 0, 0);
    destra->setSpacing(2);
    destra->addWidget(costruisciTotale());
    destra->addWidget(costruisciPagamento());
    destra->addStretch(1);
    centro->addWidget(PnTotaliComanda, 1);
    root->addLayout(centro, 1);

    root->addWidget(costruisciFunzioni());
    AzzeraIntestazione();
    collegaTestata();
    collegaComandi();
    m_conti = new TVenditaConti(*this, m_prompter);
    new VenditaFuoco(*this);
    setMinimumSize(780, 560);
}

// The header: the operation, the menu, the link code and the waiter with their look-ups,
// the operation's number, the table and the exit.
QHBoxLayout *TFRM_VENDITA::costruisciTestata()
{
    auto *testa = new QHBoxLayout;
    LbOp = new QLabel(QStringLiteral("Op. :"), this);
    CBOp = nominato(new QComboBox(this), "CBOp");
    CBOp->addItems({QStringLiteral("I"), QStringLiteral("R")});
    SbAbortOp = nominato(new QToolButton(this), "SbAbortOp");
    SbAbortOp->setText(QStringLiteral("Elimina (F11)"));
    // Its whole text in sight when the header is squeezed (a tool button's own least width
    // is far under its text).
    SbAbortOp->setMinimumWidth(SbAbortOp->sizeHint().width());
    testa->addWidget(LbOp);
    testa->addWidget(CBOp);
    testa->addWidget(SbAbortOp);
    const char *etichette[] = {"Menù", "CM ", "Cam. "};
    QLineEdit **campi[] = {&FIELD_DECOD1, &FIELD_DECOD2, &FIELD_DECOD3};
    QToolButton **bottoni[] = {&BTN_DECOD1, &BTN_DECOD2, &BTN_DECOD3};
    QLabel **descrizioni[] = {&LBL_DECOD1, &LBL_DECOD2, &LBL_DECOD3};
    for (int i = 0; i < 3; ++i) {
        testa->addWidget(new QLabel(QString::fromUtf8(etichette[i]), this));
        *campi[i] = new QLineEdit(this);
        (*campi[i])->setObjectName(QStringLiteral("FIELD_DECOD%1").arg(i + 1));
        (*campi[i])->setMaximumWidth(60);
        (*campi[i])->setMinimumWidth(44);
        *bottoni[i] = new QToolButton(this);
        (*bottoni[i])->setObjectName(QStringLiteral("BTN_DECOD%1").arg(i + 1));
        (*bottoni[i])->setText(QStringLiteral("..."));
        *descrizioni[i] = new QLabel(QStringLiteral("...."), this);
        (*descrizioni[i])->setObjectName(QStringLiteral("LBL_DECOD%1").arg(i + 1));
        // The decoded description gives way on a narrow screen, the code and its lookup stay;
        // each description takes the room its text needs first, so a "...." leaves its share
        // to a waiter's name.
        (*descrizioni[i])->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        (*descrizioni[i])->setMinimumWidth(24);
        testa->addWidget(*campi[i]);
        testa->addWidget(*bottoni[i]);
        testa->addWidget(*descrizioni[i]);
        connect(*campi[i], &QLineEdit::editingFinished, this, [this, i] { Decodifica(i + 1); });
    }
    FIELD_DECOD3->setValidator(nullptr);
    LbNumOp = new QLabel(QStringLiteral("N. Op. :"), this);
    DBTNumOp = nominato(new QLabel(this), "DBTNumOp");
    DBTNumOp->setMinimumWidth(50);
    testa->addWidget(LbNumOp);
    testa->addWidget(DBTNumOp);
    PnNrTavolo = nominato(new QGroupBox(QStringLiteral("Tavolo"), this), "PnNrTavolo");
    auto *tav = new QHBoxLayout(PnNrTavolo);
    tav->setContentsMargins(4, 2, 4, 2);
    DBEdit4 = nominato(new QLabel(PnNrTavolo), "DBEdit4");
    SbImpProcapite = nominato(new QToolButton(PnNrTavolo), "SbImpProcapite");
    SbImpProcapite->setText(QStringLiteral("€"));
    tav->addWidget(DBEdit4);
    tav->addWidget(SbImpProcapite);
    testa->addWidget(PnNrTavolo);
    BTN_ESC = nominato(new QToolButton(this), "BTN_ESC");
    BTN_ESC->setText(QStringLiteral("Esc"));
    BTN_ESC->setToolTip(QStringLiteral("uscita dalla funzione"));
    SpeedButton9 = nominato(new QToolButton(this), "SpeedButton9");
    SpeedButton9->setText(QStringLiteral("?"));
    SpeedButton9->setToolTip(QStringLiteral("Guida in linea"));
    testa->addWidget(BTN_ESC);
    testa->addWidget(SpeedButton9);

    return testa;
}

// The order's lines.
QWidget *TFRM_VENDITA::costruisciComanda()
{
    PnComanda = nominato(new QGroupBox(QStringLiteral("Comanda"), this), "PnComanda");
    auto *lc = new QVBoxLayout(PnComanda);
    DBGVendita = nominato(new DatasetGrid(PnComanda), "DBGVendita");
    DBGVendita->setSortable(false);
    DBGVendita->setDataset(&m_comanda->TB_VENDITAD());
    m_colonne = colonne({{"RIGA", "N.", 32, Libero, SolaLettura}, {"ARTICOLO", "Art.", 52},
        {"DESCRIZIONE", "Descrizione Articolo", 230}, {"QTAORDINATA", "Qtà", 48, Quantita},
        {"PREZZOUNITARIO", "Prezzo", 70, Importo}, {"IMPORTO", "Totale", 76, Importo, SolaLettura},
        {"QTACONTEGGIATA", "QC", 40, Quantita}, {"PREZZOUNITARIOTOTRIC", "Imp. cont.", 70, Importo},
        {"QTARIMANENTE", "QR", 40, Quantita, SolaLettura},
        {"IMPORTORIMANENTE", "Imp. rim.", 70, Importo, SolaLettura}});
    DBGVendita->setColumns(m_colonne);
    lc->addWidget(DBGVendita);

    return PnComanda;
}

// The variants and the messages of the current line.
QWidget *TFRM_VENDITA::costruisciVariantiMessaggi()
{
    PnVariantiMessaggi = nominato(new QWidget(this), "PnVariantiMessaggi");
    auto *vm = new QHBoxLayout(PnVariantiMessaggi);
    vm->setContentsMargins(0, 0, 0, 0);
    PnVarianti
        = nominato(new QGroupBox(QStringLiteral("Varianti"), PnVariantiMessaggi), "PnVarianti");
    PnMessaggi
        = nominato(new QGroupBox(QStringLiteral("Messaggi"), PnVariantiMessaggi), "PnMessaggi");
    DgVarianti = nominato(new DatasetGrid(PnVarianti), "DgVarianti");
    DgVarianti->setSortable(false);
    DgVarianti->setDataset(&m_comanda->TtWVarianti());
    DgVarianti->setColumns(
        colonne({{"RIGA", "N.", 26, Libero, SolaLettura}, {"ID_VARIANTE", "Var."},
            {"DESCRIZIONE", "Descrizione Variante", 160}, {"PREZZO", "Prezzo", 56, Importo}}));
    DgMessaggi = nominato(new DatasetGrid(PnMessaggi), "DgMessaggi");
    DgMessaggi->setSortable(false);
    DgMessaggi->setDataset(&m_comanda->TtWMessaggi());
    DgMessaggi->setColumns(colonne({{"RIGA", "N.", 26, Libero, SolaLettura},
        {"ID_MESSAGGIO", "Mes."}, {"DESCRIZIONE", "Descrizione Messaggio", 180}}));
    (new QVBoxLayout(PnVarianti))->addWidget(DgVarianti);
    (new QVBoxLayout(PnMessaggi))->addWidget(DgMessaggi);
    // The variants' grid has a column more: at 800x600 both descriptions read whole.
    vm->addWidget(PnVarianti, 6);
    vm->addWidget(PnMessaggi, 5);
    return PnVariantiMessaggi;
}

// The totals: the bill type, the amount, the discount or surcharge and the net amount.
QWidget *TFRM_VENDITA::costruisciTotale()
{
    PnTotale
        = nominato(new QGroupBox(QStringLiteral("       Totale             EURO"), PnTotaliComanda),
            "PnTotale");
    QGridLayout *gt = grigliaStretta(PnTotale);
    CBConteggio = nominato(new QComboBox(PnTotale), "CBConteggio");
    CBConteggio->addItems({QStringLiteral("Normale"), QStringLiteral("Unico"),
        QStringLiteral("Personalizzato"), QStringLiteral("Diviso"), QStringLiteral("Scalare")});
    rigaEtichetta(gt, QStringLiteral("Tipo cont.:"), CBConteggio);
    BtnAbortConteggio = nominato(
        new QPushButton(QStringLiteral("&Annulla conto personal."), PnTotale), "BtnAbortConteggio");
    BtnAbortConteggio->hide();
    gt->addWidget(BtnAbortConteggio, gt->rowCount(), 0, 1, 2);
    righeImporto(gt, PnTotale,
        {{&DBEdit1, "DBEdit1", "Importo Totale: ", SolaLettura},
            {&DBEdResLire, "DBEdResLire", "Importo Residuo: ", SolaLettura},
            {&DBEdLireDaPag, "DBEdLireDaPag", "Da Pagare: ", SolaLettura},
            {&DBEdScPerc, "DBEdScPerc", "Sconto  %  :", Modificabile},
            {&DBEdScImp, "DBEdScImp", "Sconto : ", Modificabile},
            {&DBEdMaggPerc, "DBEdMaggPerc", "Magg.  %  :", Modificabile},
            {&DBEdMaggImp, "DBEdMaggImp", "Magg.: ", Modificabile},
            {&DBEdImpNetto, "DBEdImpNetto", "Importo netto: ", SolaLettura}});
    for (QWidget *w :
        {static_cast<QWidget *>(DBEdResLire), static_cast<QWidget *>(DBEdLireDaPag)}) {
        w->hide();
        if (QWidget *l = gt->itemAt(gt->indexOf(w) - 1)->widget())
            l->hide();
    }

    return PnTotale;
}

// The payments, the change and the document.
QWidget *TFRM_VENDITA::costruisciPagamento()
{
    PnPagamento
        = nominato(new QGroupBox(QStringLiteral(" Pagamento               EURO"), PnTotaliComanda),
            "PnPagamento");
    QGridLayout *gp = grigliaStretta(PnPagamento);
    // The payments a button of their own fills in.
    const struct {
        QPushButton **button;
        QLineEdit **edit;
        const char *caption, *buttonName, *editName;
        Modifica modifica;
    } pagamenti[] = {{&BbBadge, &DBEdBadge, "Badge", "BbBadge", "DBEdBadge", SolaLettura},
        {&BbTicket, &DBEdTicket, "Ticket", "BbTicket", "DBEdTicket", SolaLettura},
        {&BbBuono, &DBEdBuono, "Buono", "BbBuono", "DBEdBuono", Modificabile}};
    for (const auto &p : pagamenti) {
        *p.button = nominato(new QPushButton(QLatin1String(p.caption), PnPagamento), p.buttonName);
        *p.edit = campoImporto(PnPagamento, p.editName, p.modifica);
        const int r = gp->rowCount();
        gp->addWidget(*p.button, r, 0);
        gp->addWidget(*p.edit, r, 1);
    }
    righeImporto(gp, PnPagamento,
        {{&DBEdCartaCr, "DBEdCartaCr", "Carta credito:", Modificabile},
            {&DBEdSubTotale, "DBEdSubTotale", "Subtotale: ", SolaLettura},
            {&DBEdContanti, "DBEdContanti", "Contanti: ", Modificabile},
            {&DBEdResto, "DBEdResto", "Resto: ", SolaLettura}});
    LbDocumento = new QLabel(QStringLiteral("Doc.:"), PnPagamento);
    CBDocumento = nominato(new QComboBox(PnPagamento), "CBDocumento");
    CBDocumento->addItems(
        {QStringLiteral("Ricevuta"), QStringLiteral("Fattura"), QStringLiteral("Conto Prova")});
    const int rd = gp->rowCount();
    gp->addWidget(LbDocumento, rd, 0);
    gp->addWidget(CBDocumento, rd, 1);
    BtnStampa = nominato(
        new QPushButton(QStringLiteral("&Conferma modifiche"), PnPagamento), "BtnStampa");
    BtnStampa->hide();
    connect(BtnStampa, &QPushButton::clicked, this, &TFRM_VENDITA::ConfermaModifiche);
    gp->addWidget(BtnStampa, rd + 1, 0, 1, 2);
    return PnPagamento;
}

// The function buttons.
QWidget *TFRM_VENDITA::costruisciFunzioni()
{
    PnFunzioni = nominato(new QGroupBox(QStringLiteral("Funzioni"), this), "PnFunzioni");
    auto *gf = new QGridLayout(PnFunzioni);
    gf->setContentsMargins(6, 2, 6, 4);
    gf->setVerticalSpacing(4);
    struct B {
        QPushButton **button;
        const char *name, *caption;
    } bottoniF[]
        = {{&BbRicevuta, "BbRicevuta", "F2 = Ricevuta"}, {&BbFattura, "BbFattura", "F3 = Fattura"},
            {&BbChiudi, "BbChiudi", "F4 = Chiudi Tavolo"}, {&BbNext, "BbNext", "F5 = Avanti"},
            {&BbBack, "BbBack", "F6 = Indietro"}, {&BbFocusBadge, "BbFocusBadge", "F7 = Badge"},
            {&BbAccodaArticoli, "BbAccodaArticoli", "F8 = Accoda articoli"},
            {&BbContoProva, "BbContoProva", "F9 = Conto Prova"},
            {&BbUscitaComanda, "BbUscitaComanda", "F10 = Uscita Com."},
            {&BbVariantiMessaggi, "BbVariantiMessaggi", "Nascondi &Var./Mess."},
            {&BbEsportaTutto, "BbEsportaTutto", "Esporta &Tutto"},
            {&BbEsportaRiga, "BbEsportaRiga", "Esporta &Riga"}};
    int n = 0;
    for (const B &b : bottoniF) {
        *b.button = nominato(new QPushButton(QString::fromUtf8(b.caption), PnFunzioni), b.name);
        (*b.button)->setAutoDefault(false);
        (*b.button)->setFocusPolicy(Qt::NoFocus);
        gf->addWidget(*b.button, n / 6, n % 6);
        ++n;
    }
    BbEsportaTutto->hide();
    BbEsportaRiga->hide();
    return PnFunzioni;
}

// The header's edits on the order's header row, and the grids' error messages.
void TFRM_VENDITA::collegaTestata()
{
    m_testata = new DatasetMapper(this);
    m_testata->setDataset(&m_comanda->TB_VENDITAT());
    m_testata->setAutoEdit(true);
    const struct {
        QLineEdit *edit;
        const char *field;
    } mappa[] = {{DBEdit1, "IMPORTO"}, {DBEdScPerc, "SCONTO"}, {DBEdScImp, "IMPORTOSCONTATO"},
        {DBEdMaggPerc, "MAGGIORAZIONEPERC"}, {DBEdMaggImp, "MAGGIORAZIONEIMP"},
        {DBEdImpNetto, "IMPORTONETTO"}, {DBEdBadge, "IMPBADGE"}, {DBEdTicket, "IMPTICKET"},
        {DBEdBuono, "IMPBUONO"}, {DBEdCartaCr, "IMPCARTACREDITO"}, {DBEdSubTotale, "SUBTOTALE"},
        {DBEdContanti, "IMPCONTANTI"}, {DBEdResto, "RESTO"}, {FIELD_DECOD3, "OPERATORE"}};
    for (const auto &m : mappa) {
        m_testata->addMapping(m.edit, QLatin1String(m.field));
        if (m.edit != FIELD_DECOD3)
            m_testata->setDisplayFormat(m.edit, importo);
    }
    m_testata->setErrorHandler([this](const QString &text) { m_prompter.showError(text); });
    DBGVendita->setErrorHandler([this](const QString &text) { m_prompter.showError(text); });
    DgVarianti->setErrorHandler([this](const QString &text) { m_prompter.showError(text); });
    DgMessaggi->setErrorHandler([this](const QString &text) { m_prompter.showError(text); });
}

// What the edits and buttons of the form do.
void TFRM_VENDITA::collegaComandi()
{
    // One discount or surcharge at a time.
    const QList<QLineEdit *> sconti = {DBEdScPerc, DBEdScImp, DBEdMaggPerc, DBEdMaggImp};
    for (QLineEdit *e : sconti) {
        connect(e, &QLineEdit::textChanged, this, [e, sconti](const QString &text) {
            QString cifre;
            for (QChar c : text)
                if (c.isDigit() || c == QLocale().decimalPoint())
                    cifre += c;
            const bool zero = QLocale().toDouble(cifre) == 0;
            for (QLineEdit *o : sconti)
                o->setEnabled(zero || o == e);
        });
    }

    connect(FIELD_DECOD1, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_comanda->setMenu(text.trimmed().toUpper()); });
    FIELD_DECOD1->setMaxLength(4);
    connect(CBOp, &QComboBox::activated, this, [this] { esegui([this] { AvviaOperazione(); }); });
    connect(SbAbortOp, &QToolButton::clicked, this, [this] { AnnullaOperazione(true, true); });
    connect(BTN_ESC, &QToolButton::clicked, this, [this] {
        if (m_comanda->modo() == TVenditaComanda::ModoTavolo)
            uscitaComanda();
        else
            close();
    });
    connect(SbImpProcapite, &QToolButton::clicked, this, &TFRM_VENDITA::ImportoProcapite);
    connect(BTN_DECOD2, &QToolButton::clicked, this, &TFRM_VENDITA::SelezioneCategoria);
    connect(BTN_DECOD1, &QToolButton::clicked, this, [this] { CercaTabella(1); });
    connect(BTN_DECOD3, &QToolButton::clicked, this, [this] { CercaTabella(3); });
    connect(BbAccodaArticoli, &QPushButton::clicked, this, &TFRM_VENDITA::AccodaArticoli);
    connect(BbEsportaTutto, &QPushButton::clicked, this, &TFRM_VENDITA::EsportaTutto);
    connect(BbEsportaRiga, &QPushButton::clicked, this, &TFRM_VENDITA::EsportaRiga);
    connect(BbRicevuta, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F2); });
    connect(BbFattura, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F3); });
    connect(BbChiudi, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F4); });
    connect(BbContoProva, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F9); });
    CBDocumento->installEventFilter(this);
    connect(BbBadge, &QPushButton::clicked, this, &TFRM_VENDITA::Badge);
    connect(BbBuono, &QPushButton::clicked, this, &TFRM_VENDITA::Buono);
    connect(BbTicket, &QPushButton::clicked, this, &TFRM_VENDITA::Ticket);
    connect(BbFocusBadge, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F7); });
    connect(BbNext, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F5); });
    connect(BbBack, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F6); });
    connect(BbUscitaComanda, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F10); });
    connect(BbVariantiMessaggi, &QPushButton::clicked, this,
        [this] { MostraVariantiMessaggi(PnVariantiMessaggi->isHidden()); });
    connect(CBConteggio, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_comanda->setTipoConto(TVenditaComanda::TipoConto(i));
        AggiornaPulsanti();
    });
    connect(&m_comanda->TB_VENDITAT(), &Dataset::dataChanged, this, [this] { collega(); });
    for (QWidget *w : {static_cast<QWidget *>(DBGVendita), static_cast<QWidget *>(DgVarianti),
             static_cast<QWidget *>(DgMessaggi)})
        w->installEventFilter(this);
}

void TFRM_VENDITA::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    esegui([this] {
        PnVariantiMessaggi->setVisible(m_dm.MostraVariantiMessaggi());
        BbVariantiMessaggi->setText(PnVariantiMessaggi->isHidden()
                ? QStringLiteral("Mostra &Var./Mess.")
                : QStringLiteral("Nascondi &Var./Mess."));
        const bool esporta
            = m_dm.EsportaComandaAbilitata() && m_esportazione.comanda && m_esportazione.riga;
        BbEsportaTutto->setVisible(esporta);
        BbEsportaRiga->setVisible(esporta);
        PnNrTavolo->setVisible(m_comanda->modo() == TVenditaComanda::ModoTavolo);
        CBOp->setFocus();
        caricaComandaTavolo();
        if (m_comanda->modo() == TVenditaComanda::ModoTavolo && m_display.totaleSubito)
            displayTotale();
        for (int i = 1; i <= 3; ++i)
            Decodifica(i);
    });
}

void TFRM_VENDITA::caricaComandaTavolo()
{
    if (m_comanda->inCorso())
        return;
    const bool trovata = m_comanda->CaricaComandaTavolo();
    if (trovata) {
        const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
        CBConteggio->setCurrentIndex(int(tipo));
        CBConteggio->setEnabled(
            tipo != TVenditaComanda::Scalare && tipo != TVenditaComanda::Diviso);
        DBGVendita->setFocus();
        if (tipo == TVenditaComanda::Scalare || tipo == TVenditaComanda::Diviso) {
            // A divided or step-by-step bill goes on after the last part stored.
            int progressivo = 0, ultimaParte = 0;
            esegui([&] { m_dm.GetOpTavolo(m_comanda->tavolo(), progressivo, ultimaParte); });
            m_conti->Riprendi(ultimaParte);
        }
    } else if (m_comanda->modo() == TVenditaComanda::ModoTavolo) {
        if (!m_comanda->inCorso()) {
            QApplication::beep();
            m_prompter.showError(QStringLiteral(
                "ATTENZIONE!!! USCIRE DALLA COMANDA.\n\rL'acquisizione dati dalle penne ottiche "
                "ha interferito con il programma nell'assegnazione del numero progressivo della "
                "comanda.\n\rRipetere la presente operazione che verra' annullata\n\rSe il "
                "problema sussiste contattare l'assistenza"));
            AnnullaOperazione(true, false);
            return;
        }
        FIELD_DECOD1->setFocus();
    }
}

void TFRM_VENDITA::AvviaOperazione()
{
    if (m_comanda->inCorso() || m_comanda->richiamata())
        return;
    if (CBOp->currentIndex() == 0) {
        if (!m_comanda->NuovaOperazione()) {
            QApplication::beep();
            m_prompter.showError(QStringLiteral(
                "ATTENZIONE!!! USCIRE DALLA COMANDA.\n\rL'acquisizione dati dalle penne ottiche "
                "ha interferito con il programma nell'assegnazione del numero progressivo della "
                "comanda.\n\rRipetere la presente operazione che verra' annullata\n\rSe il "
                "problema sussiste contattare l'assistenza"));
            return;
        }
        displayBenvenuto();
        FIELD_DECOD1->setFocus();
        return;
    }
    int numero = 0, frazionamento = 1;
    bool contoProva = false;
    if (TWnRichiamaOp::ShowRichiamaOp(
            m_dm, m_sondeo, m_prompter, m_settings.cassa, numero, frazionamento, contoProva, this)
        != QDialog::Accepted) {
        CBOp->setCurrentIndex(1);
        CBOp->setFocus();
        return;
    }
    if (contoProva) {
        CBOp->setCurrentIndex(0);
        m_comanda->RichiamaContoProva(numero, frazionamento);
    } else {
        m_comanda->SeekOpRichiamata(numero, frazionamento);
    }
    DBGVendita->setFocus();
}

void TFRM_VENDITA::AnnullaOperazione(bool chiudi, bool chiedi)
{
    esegui([&] {
        ImpostaSolaLettura(false);
        if (!m_comanda->AnnullaOperazione(chiedi))
            return;
        AzzeraIntestazione();
        CBOp->setFocus();
        if (chiudi && m_comanda->modo() == TVenditaComanda::ModoTavolo) {
            m_chiusura = true;
            close();
        }
    });
}

void TFRM_VENDITA::operazioneCambiata()
{
    const bool aperta = m_comanda->inCorso() || m_comanda->richiamata();
    LbOp->setVisible(!aperta && m_comanda->modo() == TVenditaComanda::ModoBanco);
    CBOp->setVisible(!aperta && m_comanda->modo() == TVenditaComanda::ModoBanco);
    SbAbortOp->setVisible(m_comanda->inCorso());
    LbDocumento->setVisible(!m_comanda->richiamata());
    CBDocumento->setVisible(!m_comanda->richiamata());
    BtnStampa->setVisible(m_comanda->richiamata());
    if (m_comanda->modo() == TVenditaComanda::ModoTavolo)
        DBEdit4->setText(m_dm.GetIdTavoloCompleto(m_comanda->tavolo()));
    collega();
    AggiornaPulsanti();
}

void TFRM_VENDITA::collega()
{
    const int p = m_comanda->progressivo();
    DBTNumOp->setText(p > 0 ? QString::number(p) : QString());
}

void TFRM_VENDITA::Decodifica(int campo)
{
    static const char *tabelle[] = {"MenuT", "LegameCM", "T_operatore"};
    QLineEdit *campi[] = {FIELD_DECOD1, FIELD_DECOD2, FIELD_DECOD3};
    QLabel *descrizioni[] = {LBL_DECOD1, LBL_DECOD2, LBL_DECOD3};
    if (campo < 1 || campo > 3)
        return;
    esegui([&] {
        descrizioni[campo - 1]->setText(
            m_dm.DecodificaCodice(QLatin1String(tabelle[campo - 1]), campi[campo - 1]->text()));
    });
}

void TFRM_VENDITA::RipristinaColonne()
{
    DBGVendita->setColumns(m_colonne);
}

void TFRM_VENDITA::NascondiColonna(const QString &campo)
{
    QList<DatasetColumn> c = DBGVendita->tableModel()->columns();
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c.at(i).field.compare(campo, Qt::CaseInsensitive) == 0) {
            c.removeAt(i);
            DBGVendita->setColumns(c);
            return;
        }
    }
    throw EInvalidColumn(QStringLiteral("Colonna \"%1\" non trovata").arg(campo));
}

void TFRM_VENDITA::ImpostaSolaLettura(bool solaLettura)
{
    DBGVendita->setReadOnly(solaLettura);
    if (PnVariantiMessaggi->isVisible()) {
        DgVarianti->setReadOnly(solaLettura);
        DgMessaggi->setReadOnly(solaLettura);
    }
    for (QWidget *w : {static_cast<QWidget *>(FIELD_DECOD1), static_cast<QWidget *>(BTN_DECOD1),
             static_cast<QWidget *>(FIELD_DECOD2), static_cast<QWidget *>(BTN_DECOD2)})
        w->setEnabled(!solaLettura);
    for (QLineEdit *e : {FIELD_DECOD1, FIELD_DECOD2}) {
        QPalette p = e->palette();
        p.setColor(
            QPalette::Base, palette().color(solaLettura ? QPalette::Button : QPalette::Base));
        e->setPalette(p);
    }
}

void TFRM_VENDITA::AzzeraIntestazione()
{
    FIELD_DECOD1->clear();
    FIELD_DECOD2->clear();
    CBConteggio->setCurrentIndex(0);
    CBDocumento->setCurrentIndex(0);
    SbImpProcapite->setVisible(m_comanda->modo() == TVenditaComanda::ModoTavolo);
    DBEdResLire->hide();
    DBEdLireDaPag->hide();
    BtnAbortConteggio->hide();
    PnComanda->setTitle(QStringLiteral("Comanda"));
    RipristinaColonne();
    for (const char *c :
        {"QTACONTEGGIATA", "PREZZOUNITARIOTOTRIC", "QTARIMANENTE", "IMPORTORIMANENTE"})
        NascondiColonna(QLatin1String(c));
}

void TFRM_VENDITA::CercaTabella(int campo)
{
    if (campo != 1 && campo != 3)
        return;
    esegui([&] {
        QLineEdit *edit = campo == 1 ? FIELD_DECOD1 : FIELD_DECOD3;
        const QString corrente = edit->text().left(20);
        // The catalogue's set menus (29) and waiters (38).
        const QString scelto
            = m_ricerche.tabella ? m_ricerche.tabella(campo == 1 ? 29 : 38, corrente) : corrente;
        if (scelto != corrente) {
            if (campo == 1) {
                FIELD_DECOD1->setText(scelto);
            } else if (m_comanda->inCorso() || m_comanda->richiamata()) {
                Table &t = m_comanda->TB_VENDITAT();
                if (!t.isEditing())
                    t.edit();
                t.setValue(QStringLiteral("OPERATORE"), scelto.toInt());
                FIELD_DECOD3->setText(QString::number(scelto.toInt()));
            }
        }
        Decodifica(campo);
    });
}

void TFRM_VENDITA::ImportoProcapite()
{
    if (m_comanda->modo() != TVenditaComanda::ModoTavolo)
        return;
    esegui([this] { m_prompter.showInformation(m_comanda->ImportoProcapite()); });
}

void TFRM_VENDITA::AccodaArticoli()
{
    if (!m_comanda->inCorso())
        return;
    esegui([this] {
        if (!m_inserimento)
            m_inserimento = std::make_unique<TDmInserimentoArticoli>(&m_dm.database());
        if (CBOp->hasFocus())
            FIELD_DECOD1->setFocus();
        DBGVendita->setFocus();
        const QPoint at(
            PnTotaliComanda->mapToGlobal(QPoint(0, 0)).x(), DBEdit1->mapToGlobal(QPoint(0, 0)).y());
        TVenditaComanda *c = m_comanda.get();
        TWnInserimentoArticoli::ShowInserimentoArticoli(
            *m_inserimento, at,
            [c](int articolo, const QString &descrizione, double prezzo, double qta) {
                c->AccodaArticolo(articolo, descrizione, prezzo, qta);
            },
            m_prompter, this);
    });
}

void TFRM_VENDITA::SelezioneCategoria()
{
    if (!m_comanda->inCorso())
        return;
    esegui([this] {
        if (m_comanda->TB_VENDITAD().state() == DatasetState::Insert)
            m_comanda->TB_VENDITAD().cancel();
        TFRM_ARTICM scelta(*m_comanda, FIELD_DECOD2->text().trimmed().toUpper(), this);
        if (scelta.exec() == QDialog::Accepted)
            DBGVendita->setFocus();
        else
            FIELD_DECOD2->setFocus();
    });
}

void TFRM_VENDITA::EsportaTutto()
{
    if (!m_esportazione.comanda || !m_comanda->inCorso())
        return;
    esegui([this] {
        m_comanda->PostRiga();
        const int p = m_comanda->progressivo();
        const int daEsportare = m_dm.GetNrRecordDaEsportare(p, 0);
        TWnEsportaComanda scelta(this);
        scelta.SetParzialeAmmessa(
            daEsportare != 0 && daEsportare < m_comanda->TB_VENDITAD().recordCount());
        // Ok ends the dialog with 1, "Annulla" with 2.
        if (scelta.exec() == 1)
            m_esportazione.comanda(p, 0, scelta.TuttaSelezionata());
        DBGVendita->setFocus();
    });
}

void TFRM_VENDITA::EsportaRiga()
{
    Table &d = m_comanda->TB_VENDITAD();
    if (!m_esportazione.riga || d.isEmpty())
        return;
    esegui([&] {
        if (m_prompter.askConfirmYesNo(QStringLiteral("Confermi l'esportazione")))
            m_esportazione.riga(m_comanda->progressivo(), m_comanda->frazionamento(),
                d.value(QStringLiteral("RIGA")).toInt());
        DBGVendita->setFocus();
    });
}

void TFRM_VENDITA::MostraVariantiMessaggi(bool mostra)
{
    PnVariantiMessaggi->setVisible(mostra);
    BbVariantiMessaggi->setText(
        mostra ? QStringLiteral("Nascondi &Var./Mess.") : QStringLiteral("Mostra &Var./Mess."));
    (mostra ? DgVarianti : DBGVendita)->setFocus();
    AggiornaPulsanti();
}

void TFRM_VENDITA::focusCambiato(QWidget *now)
{
    if (!now || now->window() != this)
        return;
    auto dentro = [now](QWidget *w) { return w == now || w->isAncestorOf(now); };
    if (dentro(DBGVendita)) {
        const bool entra = m_sezione != SezRighe;
        setSezione(SezRighe);
        esegui([this] { m_comanda->EntraRighe(); });
        // A step-by-step bill's lines are counted, not entered: the cell made current (its
        // "QC", or the one clicked before the window was active again) stays.
        const bool conteggio
            = m_conti && m_conti->attivo() && m_comanda->tipoConto() == TVenditaComanda::Scalare;
        if (entra && now == DBGVendita && !conteggio)
            colonnaCodice(DBGVendita);
    } else if (dentro(DgVarianti)) {
        setSezione(SezVarianti);
    } else if (dentro(DgMessaggi)) {
        setSezione(SezMessaggi);
    } else if (dentro(CBDocumento)) {
        setSezione(SezDocumento);
    } else if (dentro(PnPagamento)) {
        setSezione(SezPagamento);
    } else if (dentro(PnTotale)) {
        setSezione(SezTotali);
    } else if (dentro(CBOp) || dentro(FIELD_DECOD1) || dentro(FIELD_DECOD2)
        || dentro(FIELD_DECOD3)) {
        setSezione(SezTestata);
    }
}

void TFRM_VENDITA::setSezione(Sezione sezione)
{
    if (sezione == m_sezione)
        return;
    m_sezione = sezione;
    AggiornaPulsanti();
}

void TFRM_VENDITA::AggiornaPulsanti()
{
    PulsantiVendita::Stato s;
    s.modo = int(m_comanda->modo());
    s.sezione = int(m_sezione);
    s.operazioneNuova = CBOp->currentIndex() == 0;
    s.tipoConto = int(m_comanda->tipoConto());
    Table &t = m_comanda->TB_VENDITAT();
    if (t.active() && (!t.isEmpty() || t.isEditing())) {
        s.tipoDocumento = t.value(QStringLiteral("TIPODOCUMENTO")).toString();
        s.dataEmissione = t.value(QStringLiteral("DATAEMISSIONEDOC")).toDateTime();
    }
    const PulsantiVendita::Abilitati a = PulsantiVendita::AggiornaPulsanti(s);
    BbRicevuta->setEnabled(a.ricevuta);
    BbFattura->setEnabled(a.fattura);
    BbContoProva->setEnabled(a.contoProva);
    BbChiudi->setEnabled(a.chiudi);
    BbNext->setEnabled(a.avanti);
    BbBack->setEnabled(a.indietro);
    BbFocusBadge->setEnabled(a.badge);
    BbAccodaArticoli->setEnabled(a.accoda);
    BbUscitaComanda->setEnabled(a.uscita);

    const struct {
        QWidget *panel;
        Sezione sezione;
    } pannelli[] = {{PnComanda, SezRighe}, {PnVarianti, SezVarianti}, {PnMessaggi, SezMessaggi},
        {PnTotale, SezTotali}, {PnPagamento, SezPagamento}};
    for (const auto &p : pannelli) {
        const bool attivo
            = p.sezione == m_sezione || (p.sezione == SezPagamento && m_sezione == SezDocumento);
        QPalette pal = p.panel->palette();
        pal.setColor(QPalette::Window, attivo ? ActiveSectionColor() : SectionColor());
        p.panel->setAutoFillBackground(true);
        p.panel->setPalette(pal);
    }
}

bool TFRM_VENDITA::TastoFunzione(int key)
{
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F9: {
        QPushButton *b = key == Qt::Key_F2 ? BbRicevuta
            : key == Qt::Key_F3            ? BbFattura
                                           : BbContoProva;
        // The check may move the focus to a reversal line: the document follows the
        // section the key was pressed in.
        const bool abilitato = b->isEnabled();
        if (!m_conti->ControllaStorni())
            return true;
        if (abilitato) {
            CBDocumento->setCurrentIndex(key == Qt::Key_F2 ? 0 : key == Qt::Key_F3 ? 1 : 2);
            CBDocumento->setFocus();
            ConfermaDocumento();
        }
        return true;
    }
    case Qt::Key_F7:
        if (BbFocusBadge->isEnabled())
            BbBadge->setFocus();
        return true;
    case Qt::Key_F4:
        if (BbChiudi->isEnabled())
            ChiudiTavolo();
        return true;
    case Qt::Key_F5:
        sezioneSuccessiva(true);
        return true;
    case Qt::Key_F6:
        sezioneSuccessiva(false);
        return true;
    case Qt::Key_F8:
        if (BbAccodaArticoli->isEnabled())
            AccodaArticoli();
        return true;
    case Qt::Key_F10:
        if (m_comanda->modo() == TVenditaComanda::ModoTavolo)
            uscitaComanda();
        return true;
    case Qt::Key_F11:
        if (CBOp->currentIndex() == 0)
            AnnullaOperazione(true, true);
        return true;
    default:
        return false;
    }
}

void TFRM_VENDITA::sezioneSuccessiva(bool avanti)
{
    esegui([&] {
        auto postaInserimento = [](Dataset &ds, const std::function<void()> &post) {
            if (ds.state() == DatasetState::Insert) {
                try {
                    post();
                } catch (const std::exception &) {
                    // Moving on leaves a refused row as it is.
                }
            }
        };
        switch (m_sezione) {
        case SezTestata:
            if (avanti)
                DBGVendita->setFocus();
            break;
        case SezRighe:
            postaInserimento(m_comanda->TB_VENDITAD(), [this] { m_comanda->PostRiga(); });
            if (avanti)
                (PnVariantiMessaggi->isVisible() ? static_cast<QWidget *>(DgVarianti)
                                                 : static_cast<QWidget *>(DBEdScPerc))
                    ->setFocus();
            else
                FIELD_DECOD1->setFocus();
            break;
        case SezVarianti:
            postaInserimento(m_comanda->TtWVarianti(), [this] { m_comanda->PostVariante(); });
            (avanti ? static_cast<QWidget *>(DgMessaggi) : static_cast<QWidget *>(DBGVendita))
                ->setFocus();
            break;
        case SezMessaggi:
            postaInserimento(m_comanda->TtWMessaggi(), [this] { m_comanda->PostMessaggio(); });
            (avanti ? static_cast<QWidget *>(CBConteggio) : static_cast<QWidget *>(DgVarianti))
                ->setFocus();
            break;
        case SezTotali:
            (avanti ? static_cast<QWidget *>(DBEdContanti)
                    : (PnVariantiMessaggi->isVisible() ? static_cast<QWidget *>(DgMessaggi)
                                                       : static_cast<QWidget *>(DBGVendita)))
                ->setFocus();
            break;
        case SezPagamento:
            if (avanti)
                (CBDocumento->isVisible() ? static_cast<QWidget *>(CBDocumento)
                                          : static_cast<QWidget *>(BtnStampa))
                    ->setFocus();
            else
                CBConteggio->setFocus();
            break;
        case SezDocumento:
            if (!avanti)
                CBConteggio->setFocus();
            break;
        case SezNessuna:
            break;
        }
    });
}

void TFRM_VENDITA::uscitaComanda()
{
    const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
    if (tipo == TVenditaComanda::Unico || tipo == TVenditaComanda::Personalizzato
        || !m_conti->uscibile()) {
        m_prompter.showError(QStringLiteral("Il conto deve essere chiuso!"));
        return;
    }
    bool registrato = false;
    esegui([&] {
        if (m_conti->attivo()) {
            m_conti->LasciaAperto();
        } else {
            m_comanda->PostVariante();
            m_comanda->PostMessaggio();
            m_comanda->PostRiga();
            if (m_comanda->TB_VENDITAT().isEditing())
                m_comanda->AggiornaTotali();
        }
        registrato = true;
    });
    // A line or header that could not be stored keeps the form open with its error.
    if (!registrato)
        return;
    m_chiusura = true;
    close();
}

void TFRM_VENDITA::keyPressEvent(QKeyEvent *event)
{
    if (TastoFunzione(event->key())) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_U && event->modifiers() == Qt::AltModifier) {
        BTN_ESC->click(); // "Ritorno al menù"
        return;
    }
    if (event->key() == Qt::Key_V && event->modifiers() == Qt::AltModifier) {
        MostraVariantiMessaggi(PnVariantiMessaggi->isHidden());
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && CBOp->hasFocus()) {
        esegui([this] { AvviaOperazione(); });
        return;
    }
    if (event->key() == Qt::Key_Escape)
        return; // Esc does not close the form: BTN_ESC and F10 do.
    QDialog::keyPressEvent(event);
}

// The grids: Insert or Down past the last row starts a new row, Ctrl+Delete deletes the
// current one, Enter stores the row being edited.
bool TFRM_VENDITA::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (TastoFunzione(key->key()))
        return true;
    if (watched == CBDocumento && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        ConfermaDocumento();
        return true;
    }
    auto *grid = qobject_cast<DatasetGrid *>(watched);
    if (!grid) // keys reach the grid itself only while no cell editor is open
        return QDialog::eventFilter(watched, event);
    if (tastoRicerca(grid, key))
        return true;
    Dataset *ds = grid->dataset();
    const bool ultima = !ds->isEmpty() && ds->recNo() == ds->recordCount();
    const bool nuova = key->key() == Qt::Key_Insert
        || (key->key() == Qt::Key_Down && (ultima || ds->isEmpty()) && !ds->isEditing());
    const bool elimina = key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier;
    const bool salva = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!nuova && !elimina && !salva)
        return QDialog::eventFilter(watched, event);
    esegui([&] {
        if (grid == DBGVendita) {
            if (nuova) {
                m_comanda->NuovaRiga();
                colonnaCodice(grid);
            } else if (elimina)
                m_comanda->EliminaRiga();
            else
                salvaRiga(grid);
        } else if (grid == DgVarianti) {
            if (nuova) {
                m_comanda->NuovaVariante(0);
                colonnaCodice(grid);
            } else if (elimina)
                m_comanda->EliminaVariante();
            else
                salvaRiga(grid);
        } else {
            if (nuova) {
                m_comanda->NuovoMessaggio(0);
                colonnaCodice(grid);
            } else if (elimina)
                m_comanda->EliminaMessaggio();
            else
                salvaRiga(grid);
        }
    });
    return true;
}

// Enter in a cell editor of the grids: what was typed goes into the row, the editor
// closes, the row is stored. Other keys and widgets go their way.
bool TFRM_VENDITA::invioCella(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const int tasto = static_cast<QKeyEvent *>(event)->key();
    if (tasto != Qt::Key_Return && tasto != Qt::Key_Enter)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    for (DatasetGrid *grid : {DBGVendita, DgVarianti, DgMessaggi}) {
        if (grid->viewport()->isAncestorOf(w) && grid->commitEditor()) {
            salvaRiga(grid);
            return true;
        }
    }
    return false;
}

// A grid on the code cell ("Art.", "Var.", "Mes.") of its current row: where a code typed
// goes.
void TFRM_VENDITA::colonnaCodice(DatasetGrid *grid)
{
    const QString campo = grid == DBGVendita ? QStringLiteral("ARTICOLO")
        : grid == DgVarianti                 ? QStringLiteral("ID_VARIANTE")
                                             : QStringLiteral("ID_MESSAGGIO");
    const int colonna = grid->tableModel()->columnOfField(campo);
    const QModelIndex at = grid->currentIndex();
    if (colonna < 0 || !grid->model())
        return;
    const int riga = at.isValid() ? at.row() : grid->model()->rowCount() - 1;
    if (riga >= 0)
        grid->setCurrentIndex(grid->model()->index(riga, colonna, at.parent()));
}

// Enter in a grid: its row being edited is stored.
void TFRM_VENDITA::salvaRiga(DatasetGrid *grid)
{
    esegui([&] {
        if (grid == DBGVendita)
            m_comanda->PostRiga();
        else if (grid == DgVarianti)
            m_comanda->PostVariante();
        else
            m_comanda->PostMessaggio();
    });
}

// A line of an article whose description cannot be changed, and a variant or a message that
// cannot be, take only numbers, "," and "-" (not in the messages) and the editing keys;
// any other character opens the grid's search from it.
bool TFRM_VENDITA::tastoRicerca(DatasetGrid *grid, QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || key->modifiers() & Qt::ControlModifier)
        return false;
    const QChar c = text.at(0);
    const bool messaggi = grid == DgMessaggi;
    if (c.isDigit() || (!messaggi && (c == QLatin1Char(',') || c == QLatin1Char('-'))))
        return false;
    bool consumato = false;
    esegui([&] {
        Dataset &ds = *grid->dataset();
        const bool vuota = ds.isEmpty() && !ds.isEditing();
        if (grid == DBGVendita) {
            if (!vuota && m_dm.ArticoloModificabile(ds.value(QStringLiteral("ARTICOLO")).toInt()))
                return;
            consumato = true;
            const int codice = m_ricerche.articolo ? m_ricerche.articolo(c, this) : 0;
            if (codice == 0)
                return;
            if (ds.state() == DatasetState::Browse && !ds.isEmpty())
                ds.edit();
            else if (!ds.isEditing())
                m_comanda->NuovaRiga();
            ds.setValue(QStringLiteral("ARTICOLO"), codice);
            DBGVendita->setFocus();
            DBGVendita->setCurrentIndex(
                DBGVendita->model()->index(DBGVendita->currentIndex().row(), 3)); // "Qtà"
            return;
        }
        const QString campo
            = messaggi ? QStringLiteral("ID_MESSAGGIO") : QStringLiteral("ID_VARIANTE");
        const QString tabella
            = messaggi ? QStringLiteral("T_messaggi") : QStringLiteral("T_varianti");
        if (!vuota && m_dm.IsModificabile(tabella, ds.value(campo).toInt()))
            return;
        consumato = true;
        const auto &cerca = messaggi ? m_ricerche.messaggio : m_ricerche.variante;
        const int codice = cerca ? cerca(c, this) : 0;
        if (codice == 0)
            return;
        if (messaggi)
            m_comanda->NuovoMessaggio(codice);
        else
            m_comanda->NuovaVariante(codice);
        grid->setFocus();
    });
    return consumato;
}

bool TFRM_VENDITA::inStampa() const
{
    desk::DeskSaleDocuments *documenti
        = m_chiusuraConto.modulo ? m_chiusuraConto.modulo->documenti() : nullptr;
    return documenti && documenti->printer().busy();
}

void TFRM_VENDITA::closeEvent(QCloseEvent *event)
{
    if (inStampa()) {
        m_prompter.showMessage(
            QStringLiteral("Attendere il termine della stampa prima di uscire!"));
        event->ignore();
        return;
    }
    if (!m_chiusura && m_comanda->inCorso()) {
        if (!m_prompter.askWarningYesNo(QStringLiteral(
                "Operazione non terminata!\n\rL'uscita dalla procedura comporterà "
                "l'annullamento dell'operazione in corso.\n\rConfermare l'uscita?"))) {
            event->ignore();
            return;
        }
        bool annullata = false;
        esegui([&] { annullata = m_comanda->AnnullaOperazione(true); });
        if (!annullata) {
            event->ignore();
            return;
        }
    }
    m_chiusura = false;
    if (m_display.display) {
        if (m_comanda->modo() == TVenditaComanda::ModoBanco)
            m_display.display->ClearCustomerDisplay(m_display.port);
        else if (m_display.totaleSubito)
            displayBenvenuto();
    }
    QDialog::closeEvent(event);
}

void TFRM_VENDITA::setChiusura(Chiusura chiusura)
{
    m_chiusuraConto = std::move(chiusura);
    desk::DeskSaleDocuments *documenti
        = m_chiusuraConto.modulo ? m_chiusuraConto.modulo->documenti() : nullptr;
    QObject::disconnect(m_erroreStampa);
    // The pole display shows the bill's total as its document starts printing.
    if (m_chiusuraConto.modulo) {
        QPointer<TFRM_VENDITA> self(this);
        m_chiusuraConto.modulo->stampaAvviata = [self](double netto, double contanti) {
            if (self)
                self->displayTesti(netto, contanti);
        };
    }
    if (documenti)
        // A document that stops half way: the sale is registered, the operator reads why
        // the paper is incomplete and can reprint it.
        m_erroreStampa = connect(&documenti->printer(), &SaleDocumentPrinter::documentFinished,
            this, [this](const QString &errore) {
                if (!errore.isEmpty())
                    m_prompter.showError(errore);
            });
}

// The default closing dialog; with [Vendita] RicercaBadge its "Intesta doc." takes the
// customer of a badge chosen by number.
TChiusuraVendita::Esito TFRM_VENDITA::chiusuraSingola(
    const QString &documento, Dataset &t, bool parcheggia, int focus)
{
    TFRM_CHIUSURASINGOLA dialog(
        documento, t, parcheggia, focus, m_dm, m_chiusuraConto.ricercaCliente, this);
    TDmBadge badge(m_dm.database());
    const IniFile *ini = m_chiusuraConto.ini;
    if (ini && ini->readBool(QStringLiteral("Vendita"), QStringLiteral("RicercaBadge"), false))
        dialog.setRicercaBadge(
            [this](QWidget *parent, int &numero) {
                return TWnRicercaBadge::SearchBadge(m_dm.database(), numero, true, parent)
                    == QDialog::Accepted;
            },
            &badge);
    return TFRM_CHIUSURASINGOLA::esito(dialog.exec());
}

void TFRM_VENDITA::ConfermaDocumento()
{
    TChiusuraVendita *modulo = m_chiusuraConto.modulo;
    if (!modulo || !m_comanda->inCorso())
        return;
    const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
    if (tipo == TVenditaComanda::Diviso || tipo == TVenditaComanda::Scalare) {
        m_conti->ConfermaParte();
        return;
    }
    Table &t = m_comanda->TB_VENDITAT();
    bool confermato = false;
    esegui([&] {
        if (m_comanda->TB_VENDITAD().state() == DatasetState::Insert)
            m_comanda->PostRiga();
        if (t.isEmpty() && !t.isEditing())
            return;
        try {
            modulo->ConfermaDocumento(t, TChiusuraVendita::Documento(CBDocumento->currentIndex()),
                TVenditaComanda::CodiceTipoConto(tipo));
        } catch (const ERestoNegativo &) {
            DBEdContanti->setFocus();
            throw;
        }
        confermato = true;
    });
    if (!confermato)
        return;

    const QString documento = t.value(QStringLiteral("TIPODOCUMENTO")).toString();
    const IniFile *ini = m_chiusuraConto.ini;
    const bool parcheggia = !ini
        || ini->readBool(QStringLiteral("Vendita"), QStringLiteral("ParcheggiaEStampaInCP"), true);
    const int focus
        = ini ? ini->readInteger(QStringLiteral("Vendita"), QStringLiteral("FocusInCP"), 1) : 1;
    TChiusuraVendita::Esito esito = TChiusuraVendita::Rettifica;
    esegui([&] {
        esito = m_chiusuraConto.dialogo ? m_chiusuraConto.dialogo(documento, t, parcheggia, focus)
                                        : chiusuraSingola(documento, t, parcheggia, focus);
    });
    switch (esito) {
    case TChiusuraVendita::StampaEChiudi:
    case TChiusuraVendita::Parcheggia:
    case TChiusuraVendita::NonStampare:
        break;
    case TChiusuraVendita::CambiaDocumento:
        CBDocumento->setFocus();
        return;
    case TChiusuraVendita::Rettifica:
        DBGVendita->setFocus();
        return;
    }
    PostIfEditing(t);
    const int progressivo = m_comanda->progressivo();
    TChiusuraVendita::Risultato r;
    try {
        r = modulo->ChiudiConto(progressivo, esito);
    } catch (const ENumeroNonStampate &e) {
        m_prompter.beep();
        m_prompter.showError(QString::fromUtf8(e.what()));
        AnnullaOperazione(true, false);
        return;
    } catch (const std::exception &e) {
        // Nothing was written: the order stays open for another try.
        m_prompter.showError(
            QStringLiteral("Vendita non registrata:\n\r") + QString::fromUtf8(e.what()));
        return;
    }
    if (esito == TChiusuraVendita::Parcheggia) {
        // The order stays open with its document issued; F4 closes it later.
        m_conti->Parcheggiato();
        esegui([&] { m_comanda->RicaricaTestata(); });
        m_modificato = m_modificato || r.stampato;
        if (!r.erroreStampa.isEmpty())
            m_prompter.showError(QStringLiteral("Documento non stampato:\n\r") + r.erroreStampa);
        AggiornaPulsanti();
        fineChiusura();
        return;
    }
    m_modificato = m_modificato || r.stampato;
    dopoChiusura(r.registrata, r.erroreStampa);
}

void TFRM_VENDITA::ChiudiTavolo()
{
    TChiusuraVendita *modulo = m_chiusuraConto.modulo;
    if (!modulo || !m_comanda->inCorso())
        return;
    if (!m_prompter.askConfirmYesNo(QStringLiteral("Confermi la chiusura del tavolo?")))
        return;
    TChiusuraVendita::Risultato r;
    try {
        PostIfEditing(m_comanda->TB_VENDITAT());
        r = modulo->RegistraVendita(m_comanda->progressivo(), false);
    } catch (const std::exception &e) {
        m_prompter.showError(
            QStringLiteral("Vendita non registrata:\n\r") + QString::fromUtf8(e.what()));
        return;
    }
    dopoChiusura(r.registrata, r.erroreStampa);
}

void TFRM_VENDITA::dopoChiusura(bool registrata, const QString &erroreStampa)
{
    if (!registrata)
        return;
    if (!erroreStampa.isEmpty())
        m_prompter.showError(
            QStringLiteral("Vendita registrata, documento non stampato:\n\r") + erroreStampa);
    ImpostaSolaLettura(false);
    esegui([this] { m_comanda->OperazioneChiusa(); });
    AzzeraIntestazione();
    if (isEnabled())
        CBOp->setFocus();
    fineChiusura();
}

// Table mode: the form closes once the document has gone to the printer.
void TFRM_VENDITA::fineChiusura()
{
    if (m_comanda->modo() != TVenditaComanda::ModoTavolo)
        return;
    desk::DeskSaleDocuments *documenti
        = m_chiusuraConto.modulo ? m_chiusuraConto.modulo->documenti() : nullptr;
    if (documenti && documenti->printer().busy()) {
        connect(
            &documenti->printer(), &SaleDocumentPrinter::documentFinished, this,
            [this] { fineChiusura(); }, Qt::SingleShotConnection);
        return;
    }
    m_chiusura = true;
    close();
}

void TFRM_VENDITA::Badge()
{
    if (!m_comanda->inCorso())
        return;
    Table &t = m_comanda->TB_VENDITAT();
    const QString menuPrima = t.value(QStringLiteral("MENU")).toString();
    const int badgePrima = t.value(QStringLiteral("NUMEROBADGE")).toInt();
    TDmBadge badge(m_dm.database());
    TFRM_BADGE::Contesto c;
    c.dm = &m_dm;
    c.badge = &badge;
    c.prompter = &m_prompter;
    c.lettore = TDmBadge::Lettore::FromIni(m_chiusuraConto.ini);
    c.ricerca = [this](QWidget *parent) {
        int numero = 0;
        return TWnRicercaBadge::SearchBadge(m_dm.database(), numero, false, parent)
                == QDialog::Accepted
            ? numero
            : 0;
    };
    if (m_ricerche.tabella)
        c.ricercaMenu = [this](const QString &codice) { return m_ricerche.tabella(29, codice); };
    const TVenditaComanda::TipoConto tipo = m_comanda->tipoConto();
    const bool mostraMenu = tipo == TVenditaComanda::Normale || tipo == TVenditaComanda::Unico
        || tipo == TVenditaComanda::Personalizzato;
    QString menu = menuPrima;
    bool ok = false;
    esegui([&] { ok = TFRM_BADGE::ShowBadge(c, menu, mostraMenu, t, this) == QDialog::Accepted; });
    if (!ok)
        return;
    esegui([&] {
        const int numero = t.value(QStringLiteral("NUMEROBADGE")).toInt();
        PostIfEditing(t);
        const QString menuBadge = m_dm.GetMenuBadge(numero);
        // The badge's set menu once: not again when the order holds it already.
        if (!menuBadge.isEmpty() && numero != badgePrima && !m_comanda->MenuInserito(menuBadge))
            m_comanda->InserisciMenu(menuBadge);
        // One use a day for the customers that allow it.
        if (const auto usato = TDmBadge(m_dm.database()).UsatoOggi(numero, SystemClock::today())) {
            m_prompter.showMessage(QStringLiteral("Il dipendente ") + usato->nome
                + QStringLiteral("\n\r") + QStringLiteral("della ditta ") + usato->ditta
                + QStringLiteral("\n\r") + QStringLiteral("OGGI HA GIA' UTILIZZATO IL BADGE Nr. ")
                + QString::number(numero) + QStringLiteral("\n\r")
                + QStringLiteral("Premere OK per annullare l'operazione"));
            AnnullaOperazione(true, true);
            return;
        }
        if (menu != t.value(QStringLiteral("MENU")).toString()) {
            EditIfBrowse(t);
            t.setValue(QStringLiteral("MENU"), menu);
            PostIfEditing(t);
        }
        DBEdCartaCr->setFocus();
    });
}

void TFRM_VENDITA::Buono()
{
    suTestata([&](Table &t) {
        const int prima = t.value(QStringLiteral("CLIENTEBUONO")).toInt();
        int cliente = prima;
        if (TWnIntestaDocumento::ShowClienteBuono(
                m_dm, m_chiusuraConto.ricercaCliente, cliente, this)
                == QDialog::Accepted
            && cliente != prima) {
            EditIfBrowse(t);
            t.setValue(QStringLiteral("CLIENTEBUONO"), cliente);
            t.setValue(QStringLiteral("IMPBUONO"), t.value(QStringLiteral("IMPORTONETTO")));
            PostIfEditing(t);
        }
        DBEdBuono->setFocus();
    });
}

void TFRM_VENDITA::Ticket()
{
    suTestata([&](Table &t) {
        if (TWnTicketSelf::ShowTicketSelf(m_dm.database(), t, true, &m_prompter, this)
            == QDialog::Accepted)
            PostIfEditing(t);
        BbBuono->setFocus();
    });
}

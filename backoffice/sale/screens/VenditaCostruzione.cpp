// The sale form's layout: the header, the lines, variants and messages, the totals and
// payments, the function buttons, and what the edits and buttons do.
#include "DatasetGrid.h"
#include "DatasetMapper.h"
#include "DatasetTableModel.h"
#include "FiltroEventi.h"
#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TFRM_VENDITA.h"
#include "TVenditaConti.h"
#include "VenditaEsegui.h"
#include "VenditaFuoco.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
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

// The form's members for the controls of a box laid out from its table, by field or name.
struct Membro {
    QLineEdit **edit;
    const char *chiave;
};
void prendi(const FormBase::FormFields &fatti, std::initializer_list<Membro> membri)
{
    for (const Membro &m : membri)
        *m.edit = fatti.edit(QLatin1String(m.chiave));
}

// A framed box of the form named name, its content (a grid, the function keys, a box of
// amounts) added by the form to the box's grid.
FormBase::FieldBox riquadro(QWidget *parent, const QString &titolo, const char *name)
{
    FormBase::FieldBox box = FormBase::AddFieldBox(parent, titolo, nullptr, {});
    box.box->setObjectName(QLatin1String(name));
    return box;
}

// The grid of a box of the totals or payments, and of the function keys: its rows close, so
// the form stays whole on an 800x600 screen.
QGridLayout *grigliaStretta(const FormBase::FieldBox &box, int spaziatura)
{
    box.grid->setContentsMargins(6, 2, 6, 4);
    box.grid->setVerticalSpacing(spaziatura);
    return box.grid;
}
} // namespace

void TFRM_VENDITA::build()
{
    // The amounts of the totals and payments show the order's header row.
    m_testata = new DatasetMapper(this);
    m_testata->setDataset(&m_comanda->TB_VENDITAT());
    m_testata->setAutoEdit(true);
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
    // The form is a dialog, but Enter in its edits only confirms the field: no button of
    // it is pressed by Enter unless it has the focus (keyPressEvent), least of all the bill
    // type's cancel.
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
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
    using FormBase::BarToolRow, FormBase::CaptionRow, FormBase::DecodeRow;
    auto *testa = new QHBoxLayout;
    // The sale names the codes itself; the menu and the waiter are looked up in their
    // tables, the link code in the categories.
    FormBase::ColumnOptions codici;
    codici.decode = FormBase::OwnDecode(60);
    codici.decodeLookup = [this](int n) {
        if (n == 2)
            SelezioneCategoria();
        else
            CercaTabella(n);
    };
    const FormBase::FormFields fatti = FormBase::LayOutBar(this, testa,
        {{{.label = QStringLiteral("Op. :"),
             .field = QStringLiteral("CBOp"),
             .kind = FormBase::RowKind::Choice,
             .name = QStringLiteral("CBOp"),
             .choices = {QStringLiteral("I"), QStringLiteral("R")}}},
            BarToolRow(QStringLiteral("SbAbortOp"), QStringLiteral("Elimina (F11)"), {},
                [this] { AnnullaOperazione(true, true); }),
            {DecodeRow(0, QStringLiteral("Menù"), QStringLiteral("MENU"), 1, 0)},
            {DecodeRow(0, QStringLiteral("CM "), QStringLiteral("CM"), 2, 0)},
            {DecodeRow(0, QStringLiteral("Cam. "), QStringLiteral("OPERATORE"), 3, 0)},
            {CaptionRow(0, 0, QStringLiteral("N. Op. :"), QStringLiteral("LbNumOp"))},
            {CaptionRow(0, 0, {}, QStringLiteral("DBTNumOp"), 1, QStringLiteral("DBTNumOp"))}},
        codici);
    CBOp = static_cast<QComboBox *>(fatti.control(QStringLiteral("CBOp")));
    LbOp = fatti.label(QStringLiteral("CBOp"));
    SbAbortOp = static_cast<QToolButton *>(fatti.control(QStringLiteral("SbAbortOp")));
    // Its whole text in sight when the header is squeezed (a tool button's own least width
    // is far under its text).
    SbAbortOp->setMinimumWidth(SbAbortOp->sizeHint().width());
    prendiCodici(
        fatti, {QStringLiteral("MENU"), QStringLiteral("CM"), QStringLiteral("OPERATORE")});
    LbNumOp = static_cast<QLabel *>(fatti.control(QStringLiteral("LbNumOp")));
    DBTNumOp = static_cast<QLabel *>(fatti.control(QStringLiteral("DBTNumOp")));
    DBTNumOp->setMinimumWidth(50);

    const FormBase::FieldBox tavolo
        = FormBase::AddBarBox(this, testa, QStringLiteral("Tavolo"), QStringLiteral("PnNrTavolo"),
            {{CaptionRow(0, 0, {}, QStringLiteral("DBEdit4"), 1, QStringLiteral("DBEdit4"))},
                BarToolRow(QStringLiteral("SbImpProcapite"), QStringLiteral("€"), {},
                    [this] { ImportoProcapite(); })});
    PnNrTavolo = tavolo.box;
    DBEdit4 = static_cast<QLabel *>(tavolo.fields.control(QStringLiteral("DBEdit4")));
    SbImpProcapite
        = static_cast<QToolButton *>(tavolo.fields.control(QStringLiteral("SbImpProcapite")));

    const FormBase::FormFields uscita = FormBase::LayOutBar(this, testa,
        {BarToolRow(QStringLiteral("BTN_ESC"), QStringLiteral("Esc"),
             QStringLiteral("uscita dalla funzione"),
             [this] {
                 if (m_comanda->modo() == TVenditaComanda::ModoTavolo)
                     uscitaComanda();
                 else
                     close();
             }),
            BarToolRow(QStringLiteral("SpeedButton9"), QStringLiteral("?"),
                QStringLiteral("Guida in linea"))});
    BTN_ESC = static_cast<QToolButton *>(uscita.control(QStringLiteral("BTN_ESC")));
    SpeedButton9 = static_cast<QToolButton *>(uscita.control(QStringLiteral("SpeedButton9")));
    return testa;
}

// The decode fields of the header, by their rows' fields: the code and its lookup stay
// whole on a narrow screen, the description gives way; leaving a code decodes it.
void TFRM_VENDITA::prendiCodici(const FormBase::FormFields &fatti, const QStringList &campi)
{
    QLineEdit **edit[] = {&FIELD_DECOD1, &FIELD_DECOD2, &FIELD_DECOD3};
    QToolButton **bottoni[] = {&BTN_DECOD1, &BTN_DECOD2, &BTN_DECOD3};
    QLabel **descrizioni[] = {&LBL_DECOD1, &LBL_DECOD2, &LBL_DECOD3};
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        *edit[i] = fatti.edit(campi[i]);
        (*edit[i])->setMinimumWidth(44);
        *bottoni[i] = static_cast<QToolButton *>(fatti.control(QStringLiteral("BTN_DECOD") + n));
        *descrizioni[i] = static_cast<QLabel *>(fatti.control(QStringLiteral("LBL_DECOD") + n));
        // Each description takes the room its text needs first, so a "...." leaves its share
        // to a waiter's name.
        (*descrizioni[i])->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        (*descrizioni[i])->setMinimumWidth(24);
        connect(*edit[i], &QLineEdit::editingFinished, this, [this, i] { Decodifica(i + 1); });
    }
    FIELD_DECOD3->setValidator(nullptr);
}

// The order's lines.
QWidget *TFRM_VENDITA::costruisciComanda()
{
    const FormBase::FieldBox comanda = riquadro(this, QStringLiteral("Comanda"), "PnComanda");
    PnComanda = comanda.box;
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
    comanda.grid->addWidget(DBGVendita, 0, 0);

    return PnComanda;
}

// The variants and the messages of the current line.
QWidget *TFRM_VENDITA::costruisciVariantiMessaggi()
{
    PnVariantiMessaggi = nominato(new QWidget(this), "PnVariantiMessaggi");
    auto *vm = new QHBoxLayout(PnVariantiMessaggi);
    vm->setContentsMargins(0, 0, 0, 0);
    const FormBase::FieldBox varianti
        = riquadro(PnVariantiMessaggi, QStringLiteral("Varianti"), "PnVarianti");
    const FormBase::FieldBox messaggi
        = riquadro(PnVariantiMessaggi, QStringLiteral("Messaggi"), "PnMessaggi");
    PnVarianti = varianti.box;
    PnMessaggi = messaggi.box;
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
    varianti.grid->addWidget(DgVarianti, 0, 0);
    messaggi.grid->addWidget(DgMessaggi, 0, 0);
    // The variants' grid has a column more: at 800x600 both descriptions read whole.
    vm->addWidget(PnVarianti, 6);
    vm->addWidget(PnMessaggi, 5);
    return PnVariantiMessaggi;
}

// The totals: the bill type, the amount, the discount or surcharge and the net amount.
QWidget *TFRM_VENDITA::costruisciTotale()
{
    using FormBase::AmountFieldRow;
    const FormBase::FieldBox totale
        = riquadro(PnTotaliComanda, QStringLiteral("       Totale             EURO"), "PnTotale");
    PnTotale = totale.box;
    QGridLayout *gt = grigliaStretta(totale, 2);
    FormBase::LayOutAmounts(PnTotale, gt, m_testata,
        {FormBase::AmountChoiceRow(0, QStringLiteral("Tipo cont.:"), QStringLiteral("CBConteggio"),
            {QStringLiteral("Normale"), QStringLiteral("Unico"), QStringLiteral("Personalizzato"),
                QStringLiteral("Diviso"), QStringLiteral("Scalare")})});
    CBConteggio = PnTotale->findChild<QComboBox *>(QStringLiteral("CBConteggio"));
    // Between the bill type and the amounts, so that Tab reaches it there when it shows.
    BtnAbortConteggio = FormBase::AddPlainButton(PnTotale, nullptr,
        {QStringLiteral("BtnAbortConteggio"), QStringLiteral("&Annulla conto personal.")});
    BtnAbortConteggio->hide();
    gt->addWidget(BtnAbortConteggio, 1, 0, 1, 2);
    const FormBase::FormFields importi = FormBase::LayOutAmounts(PnTotale, gt, m_testata,
        {AmountFieldRow(2, QStringLiteral("Importo Totale: "), QStringLiteral("IMPORTO"),
             QStringLiteral("DBEdit1"), false),
            AmountFieldRow(
                3, QStringLiteral("Importo Residuo: "), {}, QStringLiteral("DBEdResLire"), false),
            AmountFieldRow(
                4, QStringLiteral("Da Pagare: "), {}, QStringLiteral("DBEdLireDaPag"), false),
            AmountFieldRow(5, QStringLiteral("Sconto  %  :"), QStringLiteral("SCONTO"),
                QStringLiteral("DBEdScPerc"), true),
            AmountFieldRow(6, QStringLiteral("Sconto : "), QStringLiteral("IMPORTOSCONTATO"),
                QStringLiteral("DBEdScImp"), true),
            AmountFieldRow(7, QStringLiteral("Magg.  %  :"), QStringLiteral("MAGGIORAZIONEPERC"),
                QStringLiteral("DBEdMaggPerc"), true),
            AmountFieldRow(8, QStringLiteral("Magg.: "), QStringLiteral("MAGGIORAZIONEIMP"),
                QStringLiteral("DBEdMaggImp"), true),
            AmountFieldRow(9, QStringLiteral("Importo netto: "), QStringLiteral("IMPORTONETTO"),
                QStringLiteral("DBEdImpNetto"), false)},
        importo);
    prendi(importi,
        {{&DBEdit1, "IMPORTO"}, {&DBEdResLire, "DBEdResLire"}, {&DBEdLireDaPag, "DBEdLireDaPag"},
            {&DBEdScPerc, "SCONTO"}, {&DBEdScImp, "IMPORTOSCONTATO"},
            {&DBEdMaggPerc, "MAGGIORAZIONEPERC"}, {&DBEdMaggImp, "MAGGIORAZIONEIMP"},
            {&DBEdImpNetto, "IMPORTONETTO"}});
    for (const char *nascosto : {"DBEdResLire", "DBEdLireDaPag"}) {
        importi.edit(QLatin1String(nascosto))->hide();
        importi.label(QLatin1String(nascosto))->hide();
    }
    return PnTotale;
}

// The payments, the change and the document.
QWidget *TFRM_VENDITA::costruisciPagamento()
{
    using FormBase::AmountButtonRow, FormBase::AmountFieldRow;
    const FormBase::FieldBox pagamento
        = riquadro(PnTotaliComanda, QStringLiteral(" Pagamento               EURO"), "PnPagamento");
    PnPagamento = pagamento.box;
    QGridLayout *gp = grigliaStretta(pagamento, 2);
    // The payments a button of their own fills in, then those typed and the document.
    const FormBase::FormFields pagamenti = FormBase::LayOutAmounts(PnPagamento, gp, m_testata,
        {AmountButtonRow(0, QStringLiteral("BbBadge"), QStringLiteral("Badge"),
             QStringLiteral("IMPBADGE"), QStringLiteral("DBEdBadge"), false),
            AmountButtonRow(1, QStringLiteral("BbTicket"), QStringLiteral("Ticket"),
                QStringLiteral("IMPTICKET"), QStringLiteral("DBEdTicket"), false),
            AmountButtonRow(2, QStringLiteral("BbBuono"), QStringLiteral("Buono"),
                QStringLiteral("IMPBUONO"), QStringLiteral("DBEdBuono"), true),
            AmountFieldRow(3, QStringLiteral("Carta credito:"), QStringLiteral("IMPCARTACREDITO"),
                QStringLiteral("DBEdCartaCr"), true),
            AmountFieldRow(4, QStringLiteral("Subtotale: "), QStringLiteral("SUBTOTALE"),
                QStringLiteral("DBEdSubTotale"), false),
            AmountFieldRow(5, QStringLiteral("Contanti: "), QStringLiteral("IMPCONTANTI"),
                QStringLiteral("DBEdContanti"), true),
            AmountFieldRow(6, QStringLiteral("Resto: "), QStringLiteral("RESTO"),
                QStringLiteral("DBEdResto"), false),
            FormBase::AmountChoiceRow(7, QStringLiteral("Doc.:"), QStringLiteral("CBDocumento"),
                {QStringLiteral("Ricevuta"), QStringLiteral("Fattura"),
                    QStringLiteral("Conto Prova")})},
        importo);
    prendi(pagamenti,
        {{&DBEdBadge, "IMPBADGE"}, {&DBEdTicket, "IMPTICKET"}, {&DBEdBuono, "IMPBUONO"},
            {&DBEdCartaCr, "IMPCARTACREDITO"}, {&DBEdSubTotale, "SUBTOTALE"},
            {&DBEdContanti, "IMPCONTANTI"}, {&DBEdResto, "RESTO"}});
    BbBadge = PnPagamento->findChild<QPushButton *>(QStringLiteral("BbBadge"));
    BbTicket = PnPagamento->findChild<QPushButton *>(QStringLiteral("BbTicket"));
    BbBuono = PnPagamento->findChild<QPushButton *>(QStringLiteral("BbBuono"));
    CBDocumento = PnPagamento->findChild<QComboBox *>(QStringLiteral("CBDocumento"));
    LbDocumento = pagamenti.label(QStringLiteral("CBDocumento"));
    BtnStampa = FormBase::AddPlainButton(
        PnPagamento, nullptr, {QStringLiteral("BtnStampa"), QStringLiteral("&Conferma modifiche")});
    BtnStampa->hide();
    connect(BtnStampa, &QPushButton::clicked, this, &TFRM_VENDITA::ConfermaModifiche);
    gp->addWidget(BtnStampa, 8, 0, 1, 2);
    return PnPagamento;
}

// The function buttons.
QWidget *TFRM_VENDITA::costruisciFunzioni()
{
    const FormBase::FieldBox funzioni = riquadro(this, QStringLiteral("Funzioni"), "PnFunzioni");
    PnFunzioni = funzioni.box;
    QGridLayout *gf = grigliaStretta(funzioni, 4);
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
    // The buttons take no focus: a click leaves the cashier where the keys were typed.
    int n = 0;
    for (const B &b : bottoniF) {
        *b.button = FormBase::AddPlainButton(
            PnFunzioni, nullptr, {QLatin1String(b.name), QString::fromUtf8(b.caption), false});
        gf->addWidget(*b.button, n / 6, n % 6);
        ++n;
    }
    BbEsportaTutto->hide();
    BbEsportaRiga->hide();
    return PnFunzioni;
}

// The waiter's code on the order's header row (the amounts are bound by their tables), and
// the grids' error messages.
void TFRM_VENDITA::collegaTestata()
{
    m_testata->addMapping(FIELD_DECOD3, QStringLiteral("OPERATORE"));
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
    connect(BbAccodaArticoli, &QPushButton::clicked, this, &TFRM_VENDITA::AccodaArticoli);
    connect(BbEsportaTutto, &QPushButton::clicked, this, &TFRM_VENDITA::EsportaTutto);
    connect(BbEsportaRiga, &QPushButton::clicked, this, &TFRM_VENDITA::EsportaRiga);
    connect(BbRicevuta, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F2); });
    connect(BbFattura, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F3); });
    connect(BbChiudi, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F4); });
    connect(BbContoProva, &QPushButton::clicked, this, [this] { TastoFunzione(Qt::Key_F9); });
    // The keys of the grids and of the document box, before the controls take them.
    m_tastiGriglie = new FiltroEventi(
        [this](QObject *watched, QEvent *event) { return tastoGriglia(watched, event); }, this);
    CBDocumento->installEventFilter(m_tastiGriglie);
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
        w->installEventFilter(m_tastiGriglie);
}

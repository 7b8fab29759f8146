#include "TFRM_PARGENE.h"

#include "ColumnFlow.h"
#include "DeskLookups.h"
#include "FormBase.h"
#include "ForwardingPrompter.h"
#include "TDeskStartup.h"
#include "TDmParGene.h"
#include "TFRM_READART.h"
#include "Table.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace FormBase;
using B = DatasetNavigator::Button;

namespace {
void upper(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}
} // namespace

TFRM_PARGENE::TFRM_PARGENE(Database *cuvoro, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_PARGENE"), QStringLiteral("Parametri generali"), 4680)
    , m_forward(std::make_unique<ForwardingPrompter>(this))
    , m_dm(std::make_unique<TDmParGene>(cuvoro, *m_forward))
{
    Table *t = &m_dm->TB_0();
    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    AddNavigator(panel, tools, QStringLiteral("DB_NAV1"), t, {B::Post, B::Cancel})
        ->setProperty("Tag", 2);
    addExitButton(tools, QStringLiteral("SpeedButton5"), QStringLiteral("uscita dalla funzione"),
        QStringLiteral("uscita dalla funzione"));
    col->addWidget(panel);

    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(t);
    auto *pages = new QTabWidget(this);

    // Page "Dati generali".
    auto *scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    auto *page1 = new QWidget;
    scroll->setWidget(page1);
    pages->addTab(scroll, QStringLiteral("Dati generali"));
    auto *p1 = new QGridLayout(page1);
    auto *ditta = new QGroupBox(QStringLiteral(" Dati ditta "), page1);
    auto *g = new QGridLayout(ditta);
    int r = 0;
    AddEdit(ditta, g, r++, 0, QStringLiteral("Codice"), QStringLiteral("ID"), mapper)
        ->setMaximumWidth(80);
    AddEdit(ditta, g, r++, 0, QStringLiteral("Descrizione  ditta"), QStringLiteral("DESCRIZIONE"),
        mapper, 3);
    AddEdit(
        ditta, g, r++, 0, QStringLiteral("Via/Comune/Prov./CAP"), QStringLiteral("VIA"), mapper, 3);
    AddEdit(ditta, g, r, 0, QString(), QStringLiteral("COMUNE"), mapper);
    AddEdit(ditta, g, r++, 2, QString(), QStringLiteral("PROVINCIA"), mapper)->setMaximumWidth(40);
    AddEdit(ditta, g, r++, 0, QString(), QStringLiteral("CAP"), mapper)->setMaximumWidth(70);
    AddEdit(ditta, g, r++, 0, QStringLiteral("P.IVA"), QStringLiteral("PIVA"), mapper);
    AddEdit(ditta, g, r++, 0, QStringLiteral("Ragione sociale"), QStringLiteral("RAGIONESOCIALE"),
        mapper, 3);
    AddEdit(ditta, g, r, 0, QStringLiteral("Telefono/fax"), QStringLiteral("TELEFONO"), mapper);
    AddEdit(ditta, g, r++, 2, QString(), QStringLiteral("FAX"), mapper);
    AddDecode(ditta, g, r++, QStringLiteral("Banca d'appoggio"), QStringLiteral("CT_BANCAAPPOGGIO"),
        mapper, 5, 43);
    AddEdit(ditta, g, r++, 0, QStringLiteral("Riga aggiuntiva"),
        QStringLiteral("DD_RIGA_AGGIUNTIVA"), mapper, 3);
    upper(AddEdit(ditta, g, r++, 0, QStringLiteral("Codice Fiscale"),
        QStringLiteral("CD_CODICE_FISCALE"), mapper));
    g->setRowStretch(r, 1);
    // The company's fields stay whole on a small screen: the page scrolls instead.
    ditta->setMinimumWidth(ditta->sizeHint().width());

    auto *altri = new QGroupBox(QStringLiteral(" Altri dati "), page1);
    auto *a = new QGridLayout(altri);
    r = 0;
    const auto edit = [&](const char *label, const char *field, bool up = false) {
        QLineEdit *e
            = AddEdit(altri, a, r++, 0, QString::fromUtf8(label), QLatin1String(field), mapper);
        if (up)
            upper(e);
        return e;
    };
    edit("Codice rapp. cliente convenzionato", "RAPPCONVENZIONATO");
    edit("Cliente vendita banco", "CLIENTEVENDITABANCO");
    edit("Fatt. conv £/EURO", "CONVLIREEURO");
    edit("Art. vino speciale", "ARTICOLOVINOSPEC");
    edit("Menù predefinito", "MENUSTANDARD", true);
    AddDecode(altri, a, r, QStringLiteral("Codice coperto"), QStringLiteral("CODICECOPERTO"),
        mapper, 3, 4);
    auto *cerca = new QPushButton(QStringLiteral("Ricerca Articolo"), altri);
    cerca->setObjectName(QStringLiteral("BtnRicercaArticolo"));
    cerca->setAutoDefault(false);
    a->addWidget(cerca, r++, 4);
    connect(cerca, &QPushButton::clicked, this, &TFRM_PARGENE::RicercaArticolo);
    edit("Def. articoli tipo prod.", "DEFARTITIPOPRODOTTO", true);
    edit("Def. articoli CM", "DEFARTICM", true);
    edit("Def. articoli UM", "DEFARTIUM", true);
    edit("Cliente vendita tavolo", "CLIENTEVENDITATAVOLO");
    edit("Codice iniziale badge", "CODICEBADGE");
    edit("Ultima riga documenti", "DD_ULTIMA_RIGA_DOC");
    edit("Lettera davanti al nr. fatt.", "DD_LETTERA_FATT");
    AddDecode(
        altri, a, r++, QStringLiteral("Def. Reparto"), QStringLiteral("CD_REPARTO"), mapper, 2, 42);
    edit("Magg. % per Servizio", "PC_MAGG_SERVIZIO");
    edit("Cliente HOTEL", "CT_CLIENTE_HOTEL");
    for (const auto &[caption, field] :
        std::initializer_list<std::pair<const char *, const char *>> {
            {"Visualizzazione tavoli compatta", "FL_COMPATTATAVOLI"},
            {"Nascondi varianti/messaggi", "FL_NASCONDIVARMESS"},
            {"Visualizza esportazione comanda", "FL_ESPORTACOMANDA"},
            {"Stampa elementi prezzo zero", "FL_STAMPA_ELEM_NO_PREZ"},
            {"Visualizza aggiorna varianti", "FL_AGGIORNA_VARIANTI"},
            {"Stampa varianti", "FL_STAMPA_VARIANTI"},
            {"Stampa Corr. Non Risc. per clienti non conv.", "FL_ST_NONPAGATO_CLIENTI"},
            {"Unico numeratore fatture ", "FL_NUM_FATT_UNICO"}})
        AddCheck(altri, a, r++, 0, QString::fromUtf8(caption), QLatin1String(field), mapper);
    auto *errori = new QGroupBox(QStringLiteral(" Dati per gestione errori CuvorMonitor "), altri);
    auto *eg = new QGridLayout(errori);
    upper(AddEdit(errori, eg, 0, 0, QStringLiteral("Articolo generico"),
        QStringLiteral("ID_ART_GENERICO"), mapper));
    upper(AddEdit(errori, eg, 1, 0, QStringLiteral("Variante generica"),
        QStringLiteral("ID_VAR_GENERICO"), mapper));
    upper(AddEdit(errori, eg, 2, 0, QStringLiteral("Messaggio generico"),
        QStringLiteral("ID_MESS_GENERICO"), mapper));
    a->addWidget(errori, r++, 0, 1, 4);
    // Side by side where the screen is wide enough, one under the other on a till's.
    new ColumnFlow(scroll, p1, {ditta, altri}, 2);

    // Page "Altri parametri".
    auto *page2 = new QWidget(pages);
    auto *p2 = new QVBoxLayout(page2);
    auto *altri2 = new QGroupBox(QStringLiteral(" Altri dati "), page2);
    auto *a2 = new QGridLayout(altri2);
    AddEdit(altri2, a2, 0, 0, QStringLiteral("Importo arrotondamento sconto %"),
        QStringLiteral("IM_ARROTONDAMENTO"), mapper);
    AddDecode(altri2, a2, 1, QStringLiteral("Messaggio fatture convenzioni"),
        QStringLiteral("CT_MESSAGGI_FATTURA"), mapper, 6, 49);
    AddCheck(altri2, a2, 2, 0, QStringLiteral("Stampa anno di riferimento in fattura"),
        QStringLiteral("FL_STAMPA_ANNO_FATTURA"), mapper);
    p2->addWidget(altri2);
    p2->addStretch(1);
    pages->addTab(page2, QStringLiteral("Altri parametri"));

    // Page of the print styles: five groups of eight sizes and two colours.
    auto *page3 = new QWidget(pages);
    auto *p3 = new QGridLayout(page3);
    static const char *sizeCaptions[]
        = {"Compressa normale", "Compressa doppia altezza", "Compressa doppia larghezza",
            "Compressa doppia altezza larghezza", "Espansa normale", "Espansa doppia altezza",
            "Espansa doppia larghezza", "Espansa doppia altezza larghezza", "Colore", "Nero"};
    static const char *groupCaptions[] = {" Parametri stampa varianti ",
        " Parametri stampa riepilogativa varianti ", " Parametri stampa articoli ",
        " Parametri stampa riepilogativa articoli ", " Parametri stampa messaggi "};
    const QStringList styles = TDmParGene::Dimensioni + TDmParGene::Colori;
    QList<QWidget *> groups;
    for (int gi = 0; gi < TDmParGene::Gruppi.size(); ++gi) {
        auto *box = new QGroupBox(QString::fromLatin1(groupCaptions[gi]), page3);
        groups << box;
        auto *bl = new QVBoxLayout(box);
        for (int si = 0; si < styles.size(); ++si) {
            const QString field = TDmParGene::CampoStile(styles.at(si), TDmParGene::Gruppi.at(gi));
            auto *c = new QCheckBox(QString::fromLatin1(sizeCaptions[si]), box);
            c->setObjectName(QStringLiteral("Cb") + field);
            // The boxes of a group are set from the row, so that a click also clears the
            // others; only the operator's click changes a field.
            connect(c, &QCheckBox::clicked, this, [this, field](bool on) {
                Table &row = m_dm->TB_0();
                if (row.state() == DatasetState::Browse && !row.isEmpty())
                    row.edit(); // as typing in an edit does
                m_dm->SelezionaStile(field, on);
                mostraStili();
            });
            bl->addWidget(c);
        }
    }
    // Five groups of ten are taller and wider than a small screen: the page scrolls, as
    // the first one does.
    auto *scroll3 = new QScrollArea(pages);
    scroll3->setWidgetResizable(true);
    scroll3->setWidget(page3);
    new ColumnFlow(scroll3, p3, groups, 3);
    pages->addTab(scroll3, QStringLiteral("Default parametri stampa documenti vendita"));
    col->addWidget(pages, 1);

    AddStatusPanel(*this, col);
    mapper->setAutoEdit(true);
    setMasterDataset(t, mapper);
    connect(t, &Dataset::dataChanged, this, &TFRM_PARGENE::mostraStili);
    connect(t, &Dataset::fieldChanged, this, &TFRM_PARGENE::mostraStili);
    connect(t, &Dataset::stateChanged, this, &TFRM_PARGENE::mostraStili);
    mostraStili();
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    resize(1000, 700);
}

TFRM_PARGENE::~TFRM_PARGENE() = default;

QCheckBox *TFRM_PARGENE::styleBox(const QString &field) const
{
    return findChild<QCheckBox *>(QStringLiteral("Cb") + field);
}

void TFRM_PARGENE::mostraStili()
{
    Table &t = m_dm->TB_0();
    const bool hasRow = t.active() && (!t.isEmpty() || t.isEditing());
    for (const QString &gruppo : TDmParGene::Gruppi) {
        for (const QString &stile : TDmParGene::Dimensioni + TDmParGene::Colori) {
            const QString field = TDmParGene::CampoStile(stile, gruppo);
            if (QCheckBox *c = styleBox(field)) {
                c->setChecked(hasRow && t.value(field).toString() == QLatin1String("S"));
            }
        }
    }
}

void TFRM_PARGENE::RicercaArticolo()
{
    Table &t = m_dm->TB_0();
    EnableToolPanel(false);
    const int coperto = t.value(QStringLiteral("CODICECOPERTO")).toInt();
    lookups().results().FoundArticleId = coperto;
    try {
        lookups().ReadArt().exec();
        if (lookups().results().FoundArticleId != coperto) {
            if (!t.isEditing())
                t.edit();
            t.setValue(QStringLiteral("CODICECOPERTO"), lookups().results().FoundArticleId);
            DecodeFields(3);
        }
    } catch (...) {
        EnableToolPanel(true);
        throw;
    }
    EnableToolPanel(true);
}

void TFRM_PARGENE::reject()
{
    TDataForm::reject();
    if (isVisible())
        return; // a save that failed keeps the form open
    if (TGlobalSettings *settings = runSettings())
        TDeskStartup::ReadCompanyName(&m_dm->TB_0(), *settings);
}

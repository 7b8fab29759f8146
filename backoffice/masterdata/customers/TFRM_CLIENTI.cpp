#include "TFRM_CLIENTI.h"

#include "ColumnFlow.h"
#include "DatasetErrors.h"
#include "FormBase.h"
#include "ForwardingPrompter.h"
#include "Query.h"
#include "TDeskPrompter.h"
#include "TDmFClienti.h"
#include "TFRM_BADGECLIENTI.h"
#include "TFRM_READFORNI.h"
#include "TWnTicketSelf.h"
#include "TWyndxDBGrid.h"
#include "Table.h"
#include "TableExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace FormBase;
using B = DatasetNavigator::Button;

const QString TFRM_CLIENTI::ConfermaEsportazione
    = QStringLiteral("Confermi l'esportazione a Excel?");

TFRM_CLIENTI::TFRM_CLIENTI(Database *db, const Settings &settings, QWidget *parent)
    : TDataForm(parent)
    , m_db(db)
    , m_forward(std::make_unique<ForwardingPrompter>(this))
    , m_dm(std::make_unique<TDmFClienti>(db, *m_forward))
{
    setObjectName(QStringLiteral("FRM_CLIENTI"));
    setWindowTitle(QStringLiteral("Anagrafica clienti"));
    m_dm->setCassa(settings.cassa);
    m_dm->setGestionePunti(settings.gestionePunti, settings.defaultPuntiPerEuro);
    Table *t = &m_dm->TtClienti();
    Table *v = &m_dm->TbVersa();

    auto *col = new QVBoxLayout(this);
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    DatasetNavigator *nav2 = AddMasterNavigators(panel, tools, t).move;
    QPushButton *search
        = AddButton(panel, tools, QStringLiteral("BTN_NOME"), QStringLiteral("Ricerca"));
    QPushButton *badge
        = AddButton(panel, tools, QStringLiteral("BTN_BADGE"), QStringLiteral("Badge"));
    QPushButton *excel = AddButton(
        panel, tools, QStringLiteral("SpeedButton2"), QStringLiteral("Esportazione a Excel"));
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Ritorno al menù"),
        QStringLiteral("Ritorno al menù"));
    col->addWidget(panel);

    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(t);
    m_pages = new QTabWidget(this);
    auto *scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    auto *page1 = new QWidget;
    scroll->setWidget(page1);
    m_pages->addTab(scroll, QStringLiteral("&1 Dati"));
    auto *p1 = new QGridLayout(page1);

    auto *ana = new QGroupBox(QStringLiteral(" Dati anagrafici "), page1);
    auto *g = new QGridLayout(ana);
    AddEdit(ana, g, 0, 0, QStringLiteral("Codice"), QStringLiteral("ID"), mapper)
        ->setMaximumWidth(90);
    AddEdit(ana, g, 1, 0, QStringLiteral("Ragione sociale"), QStringLiteral("RAGIONESOCIALE"),
        mapper, 3);
    AddEdit(ana, g, 2, 0, QStringLiteral("Descrizione "), QStringLiteral("DESCRIZIONE"), mapper, 3);
    AddEdit(ana, g, 3, 0, QStringLiteral("Via/Comune/Prov./CAP"), QStringLiteral("VIA"), mapper, 3);
    AddEdit(ana, g, 4, 0, QString(), QStringLiteral("COMUNE"), mapper);
    AddEdit(ana, g, 4, 2, QString(), QStringLiteral("PROVINCIA"), mapper)->setMaximumWidth(40);
    QLineEdit *cap = AddEdit(ana, g, 5, 0, QString(), QStringLiteral("CAP"), mapper);
    cap->setMaximumWidth(70);
    mapper->setDisplayFormat(cap, [](const QVariant &value) {
        return value.isNull() ? QString()
                              : QStringLiteral("%1").arg(value.toInt(), 5, 10, QLatin1Char('0'));
    });
    AddEdit(ana, g, 6, 0, QStringLiteral("Telefono/fax/telex"), QStringLiteral("TELEFONO"), mapper);
    AddEdit(ana, g, 6, 2, QString(), QStringLiteral("FAX"), mapper);
    AddEdit(ana, g, 7, 2, QString(), QStringLiteral("TELEX"), mapper);
    AddEdit(ana, g, 8, 0, QStringLiteral("Referente"), QStringLiteral("REFERENTE"), mapper, 3);
    AddEdit(ana, g, 9, 0, QStringLiteral("Partita IVA"), QStringLiteral("PIVA"), mapper);
    QLineEdit *cf = AddEdit(ana, g, 9, 2, QStringLiteral("Codice Fiscale"),
        QStringLiteral("CD_CODICE_FISCALE"), mapper);
    connect(cf, &QLineEdit::textEdited, cf, [cf](const QString &text) {
        const int pos = cf->cursorPosition();
        cf->setText(text.toUpper());
        cf->setCursorPosition(pos);
    });
    AddDecode(ana, g, 10, QStringLiteral("Banca d'appoggio"), QStringLiteral("CT_BANCAAPPOGGIO"),
        mapper, 5, 43);
    AddDecode(
        ana, g, 11, QStringLiteral("Banca Cliente"), QStringLiteral("CT_BANCA"), mapper, 6, 43);
    AddEdit(ana, g, 12, 0, QStringLiteral("Note"), QStringLiteral("DD_NOTE_CLIENTE"), mapper, 3);
    AddCheck(ana, g, 13, 0, QStringLiteral("Stampa note in fattura"),
        QStringLiteral("FL_STAMPA_NOTE"), mapper);
    AddCheck(ana, g, 13, 2, QStringLiteral(" Controllo singolo pasto gg"),
        QStringLiteral("FT_STRISCIATAGG"), mapper);
    AddCheck(ana, g, 14, 0, QStringLiteral("Importo badge o buono = Importo convenzione"),
        QStringLiteral("FL_TUTTOBADGE"), mapper);
    g->setRowStretch(15, 1);

    auto *altri = new QGroupBox(QStringLiteral(" Altri dati "), page1);
    auto *a = new QGridLayout(altri);
    AddDecode(altri, a, 0, QStringLiteral("Rapporto"), QStringLiteral("RAPPORTO"), mapper, 1, 22);
    AddDecode(altri, a, 1, QStringLiteral("Modalità pagam."), QStringLiteral("MODOPAGAMENTO"),
        mapper, 2, 21);
    AddDecode(altri, a, 2, QStringLiteral("IVA %"), QStringLiteral("IVA"), mapper, 4, 41);
    AddEdit(altri, a, 3, 0, QStringLiteral("Num. carta di credito"),
        QStringLiteral("CARTADICREDITO"), mapper);
    AddEdit(altri, a, 4, 0, QStringLiteral("Sconto fatt.%"), QStringLiteral("SCONTO"), mapper);
    AddEdit(
        altri, a, 5, 0, QStringLiteral("Sconto doc.%"), QStringLiteral("SCONTO_DOCUMENTO"), mapper);
    AddEdit(altri, a, 5, 2, QStringLiteral("o €"), QStringLiteral("SCONTO_DOC_IMP"), mapper);
    int row = 6;
    for (const auto &[label, field] :
        {std::pair {"Fido", "FIDO"}, std::pair {"Liquidità", "LIQUIDITA"},
            std::pair {"Acconto", "ACCONTO"}, std::pair {"Saldo iniziale", "SALDOINIZIALE"},
            std::pair {"Importo da fatturare", "IM_CONVFATTURA"}}) {
        QLineEdit *e
            = AddEdit(altri, a, row++, 0, QString::fromUtf8(label), QLatin1String(field), mapper);
        MakeMoneyEdit(e, mapper, true);
        if (QLatin1String(field) == QLatin1String("LIQUIDITA"))
            e->setReadOnly(true); // raised by the deposits only
    }
    AddEdit(altri, a, row++, 0, QStringLiteral("Data di apertura fido "),
        QStringLiteral("DATARIFERIMENTO"), mapper);
    QLineEdit *punti = AddEdit(altri, a, row, 0, QStringLiteral("Rapporto Punti / Euro"),
        QStringLiteral("RAPP_PUNTI_EURO"), mapper);
    punti->setObjectName(QStringLiteral("edtPuntiEuro"));
    if (!settings.gestionePunti) {
        punti->hide();
        if (auto *l = qobject_cast<QLabel *>(a->itemAtPosition(row, 0)->widget()))
            l->hide();
    }
    AddEdit(
        altri, a, ++row, 0, QStringLiteral("Saldo Punti "), QStringLiteral("SALDOPUNTI"), mapper);

    auto *buono = new QGroupBox(QStringLiteral(" Dati buono "), altri);
    auto *bg = new QGridLayout(buono);
    AddCheck(buono, bg, 0, 0, QStringLiteral("Cliente buono"), QStringLiteral("FLAGCLIENTEBUONO"),
        mapper);
    MakeMoneyEdit(AddEdit(buono, bg, 1, 0, QStringLiteral("Convenzione buono"),
                      QStringLiteral("IM_BUONO"), mapper),
        mapper, true);
    a->addWidget(buono, ++row, 0, 1, 4);

    auto *ticket = new QGroupBox(QStringLiteral("Dati ticket"), altri);
    auto *tg = new QHBoxLayout(ticket);
    m_ditte = new QComboBox(ticket);
    m_ditte->setObjectName(QStringLiteral("cbDittaTicket"));
    m_ditte->addItem(QString(), 0);
    for (const TDmFClienti::DittaTicket &ditta : m_dm->DitteTicket())
        m_ditte->addItem(ditta.ragioneSociale, ditta.id);
    m_importi = new QComboBox(ticket);
    m_importi->setObjectName(QStringLiteral("ComboBox1"));
    tg->addWidget(m_ditte, 2);
    tg->addWidget(m_importi, 1);
    a->addWidget(ticket, ++row, 0, 1, 4);

    auto *versa = new QGroupBox(QStringLiteral(" Versamento "), altri);
    auto *vg = new QHBoxLayout(versa);
    m_versaMapper = new DatasetMapper(this);
    m_versaMapper->setDataset(v);
    vg->addWidget(new QLabel(QStringLiteral("Contanti"), versa));
    m_contanti = new QLineEdit(versa);
    m_contanti->setObjectName(QStringLiteral("EdContanti"));
    m_versaMapper->addMapping(m_contanti, QStringLiteral("CONTANTI"));
    MakeMoneyEdit(m_contanti, m_versaMapper, true);
    vg->addWidget(m_contanti);
    vg->addWidget(new QLabel(QStringLiteral("Ticket"), versa));
    m_ticket = new QLineEdit(versa);
    m_ticket->setObjectName(QStringLiteral("EdTicket"));
    m_ticket->setReadOnly(true);
    m_versaMapper->addMapping(m_ticket, QStringLiteral("IMPTICKET"));
    m_versaMapper->setDisplayFormat(m_ticket, MoneyText);
    vg->addWidget(m_ticket);
    m_bbTicket = new QPushButton(QStringLiteral("..."), versa);
    m_bbTicket->setObjectName(QStringLiteral("BbTicket"));
    m_bbTicket->setAutoDefault(false);
    m_bbTicket->setEnabled(false);
    vg->addWidget(m_bbTicket);
    m_nav5 = AddNavigator(versa, vg, QStringLiteral("DB_NAV5"), v, {B::Insert});
    m_nav4 = AddNavigator(versa, vg, QStringLiteral("DB_NAV4"), v, {B::Post, B::Cancel});
    a->addWidget(versa, ++row, 0, 1, 4);
    a->setRowStretch(++row, 1);
    // Side by side where the screen is wide enough, one under the other on a till's.
    new ColumnFlow(scroll, p1, {ana, altri}, 2);

    m_grid = new TWyndxDBGrid(m_pages);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataset(t);
    QList<DatasetColumn> &columns = m_columns;
    for (const auto &[field, caption] :
        std::initializer_list<std::pair<const char *, const char *>> {{"ID", "Codice"},
            {"RAGIONESOCIALE", "Ragione sociale"}, {"DESCRIZIONE", "Descrizione"}, {"VIA", "Via"},
            {"COMUNE", "Comune"}, {"PROVINCIA", "Prov."}, {"CAP", "CAP"}, {"TELEFONO", "Telefono"},
            {"FAX", "Fax"}, {"TELEX", "Telex"}, {"PIVA", "Partita IVA"},
            {"CD_CODICE_FISCALE", "Codice Fiscale"}, {"CT_BANCAAPPOGGIO", "Banca"},
            {"DD_NOTE_CLIENTE", "Note"}, {"RAPPORTO", "Rapporto"},
            {"MODOPAGAMENTO", "Modalità pagamento"}, {"SCONTO", "Sconto fatt.%"},
            {"SCONTO_DOCUMENTO", "Sconto doc.%"}, {"IVA", "IVA"}, {"FIDO", "Fido"},
            {"LIQUIDITA", "Liquidità"}, {"ACCONTO", "Acconto"}, {"SALDOINIZIALE", "Saldo iniziale"},
            {"FT_STRISCIATAGG", "Controllo singolo pasto gg."},
            {"CARTADICREDITO", "Carta di credito"}, {"FLAGCLIENTEBUONO", "Cliente buono"},
            {"FL_FATTURAINEURO", "Fattura in Euro"}}) {
        DatasetColumn c(QLatin1String(field), QString::fromUtf8(caption), 100);
        const QString f = QLatin1String(field);
        if (f == QLatin1String("FIDO") || f == QLatin1String("LIQUIDITA")
            || f == QLatin1String("ACCONTO") || f == QLatin1String("SALDOINIZIALE"))
            c.display = MoneyText;
        c.readOnly = f == QLatin1String("LIQUIDITA");
        c.visible = f != QLatin1String("FL_FATTURAINEURO");
        columns << c;
    }
    m_grid->setColumns(columns);
    m_pages->addTab(m_grid, QStringLiteral("&2 Griglia"));
    col->addWidget(m_pages, 1);

    QLabel *hint = AddStatusPanel(*this, col);
    m_dm->setStatusText([hint](const QString &text) { hint->setText(text); });
    setMasterDataset(t, mapper);

    connect(m_pages, &QTabWidget::currentChanged, this, [nav2, this](int page) {
        if (!m_dm->TtClienti().isEditing())
            nav2->setEnabled(page == 0);
    });
    connect(m_bbTicket, &QPushButton::clicked, this, &TFRM_CLIENTI::Ticket);
    connect(search, &QPushButton::clicked, this, &TFRM_CLIENTI::RICERCA_AVANZATA);
    connect(badge, &QPushButton::clicked, this, &TFRM_CLIENTI::Badge);
    connect(excel, &QPushButton::clicked, this, &TFRM_CLIENTI::EsportazioneExcel);
    connect(m_ditte, &QComboBox::activated, this, [this](int index) {
        m_dm->SetDittaTicket(m_ditte->itemData(index).toInt());
        aggiornaImporti();
    });
    connect(m_importi, &QComboBox::activated, this,
        [this](int index) { m_dm->SetImportoTicket(index); });
    connect(t, &Dataset::dataChanged, this, &TFRM_CLIENTI::aggiornaImporti);
    connect(v, &Dataset::stateChanged, this, &TFRM_CLIENTI::versamentoIdle);
    new QShortcut(QKeySequence(Qt::Key_F3), this, this, [this] { RICERCA_AVANZATA(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, this, [this] { Badge(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    aggiornaImporti();
    versamentoIdle();
    resize(1000, 700);
}

TFRM_CLIENTI::~TFRM_CLIENTI() = default;

void TFRM_CLIENTI::aggiornaImporti()
{
    Table &t = m_dm->TtClienti();
    const int ditta
        = t.isEmpty() && !t.isEditing() ? 0 : t.value(QStringLiteral("CT_TICKET")).toInt();
    const int di = m_ditte->findData(ditta);
    m_ditte->setCurrentIndex(di < 0 ? 0 : di);
    m_importi->clear();
    const QList<double> importi = m_dm->ImportiTicket(ditta);
    for (double i : importi)
        m_importi->addItem(QLocale().toString(i, 'f', 2));
    const int scelto
        = t.isEmpty() && !t.isEditing() ? 0 : t.value(QStringLiteral("NR_IM_TICKET")).toInt();
    m_importi->setCurrentIndex(scelto >= 0 && scelto < importi.size() ? scelto : 0);
}

void TFRM_CLIENTI::versamentoIdle()
{
    const bool inserting = m_dm->TbVersa().state() == DatasetState::Insert;
    m_contanti->setEnabled(inserting);
    m_bbTicket->setEnabled(inserting);
    // Post and cancel follow the deposit's state by themselves; no second deposit meanwhile.
    m_nav5->setEnabled(!inserting);
    m_nav5->button(DatasetNavigator::Insert)->setEnabled(!inserting);
    if (inserting)
        m_contanti->setFocus();
}

void TFRM_CLIENTI::RICERCA_AVANZATA()
{
    TFRM_READFORNI::LocateChosen(*this, m_db, QStringLiteral("TAB_CLI"), m_dm->TtClienti());
}

void TFRM_CLIENTI::Ticket()
{
    Table &v = m_dm->TbVersa();
    if (v.state() != DatasetState::Insert || !m_db)
        return;
    if (TWnTicketSelf::ShowTicketSelf(*m_db, v, false, &prompter(), this) != QDialog::Accepted)
        return;
    // The tickets are the deposit: it is posted at once (after the operator's confirmation).
    if (v.state() != DatasetState::Insert)
        return;
    try {
        v.post();
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
    }
}

void TFRM_CLIENTI::Badge()
{
    Table &t = m_dm->TtClienti();
    if (t.isEmpty())
        return;
    TFRM_BADGECLIENTI w(m_db, &t, this);
    w.setPrompter(&prompter());
    w.setWindowTitle(QStringLiteral("Badge del cliente ") + t.value(QStringLiteral("ID")).toString()
        + QLatin1Char(' ') + t.value(QStringLiteral("RAGIONESOCIALE")).toString());
    w.exec();
}

void TFRM_CLIENTI::EsportaGriglia(const QString &fileName)
{
    QList<QPair<QString, QString>> columns;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).visible && !m_grid->isColumnHidden(i))
            columns << qMakePair(m_columns.at(i).field, m_columns.at(i).caption);
    }
    TableExport::WriteXlsx(TableExport::WithExtension(fileName, QStringLiteral("xlsx")),
        windowTitle(), m_dm->TtClienti(), columns);
}

void TFRM_CLIENTI::EsportazioneExcel()
{
    if (!prompter().askConfirmYesNo(ConfermaEsportazione))
        return;
    const QString file = QFileDialog::getSaveFileName(this,
        QStringLiteral("Esportazione in formato Microsoft Excel"),
        windowTitle() + QStringLiteral(".xlsx"), QStringLiteral("Microsoft Excel (*.xlsx)"));
    if (file.isEmpty())
        return;
    EsportaGriglia(file);
}

void TFRM_CLIENTI::reject()
{
    Table &c = m_dm->TtClienti();
    Table &v = m_dm->TbVersa();
    try {
        if (c.isEditing()) {
            if (prompter().askConfirmYesNo(PendingChangesQuestion))
                c.post();
            else
                c.cancel();
        }
        if (v.isEditing()) {
            if (prompter().askConfirmYesNo(PendingChangesQuestion))
                v.post();
            else
                v.cancel();
        }
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
        return;
    }
    QDialog::reject();
}

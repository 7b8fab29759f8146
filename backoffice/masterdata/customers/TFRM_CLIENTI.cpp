/*
 * Builds the customers form on two datasets of one data module: TtClienti, shown on a field page
 * and a grid page, and TbVersa, the deposit box with a mapper of its own. Most fields are bound by
 * the mappers from the row tables below, while the two meal-ticket combos are filled by hand.
 * Dataset signals keep the rest in step: a change of customer data runs aggiornaImporti, a change
 * of deposit state runs versamentoIdle. The constructor builds the widgets first, then connects
 * the signals, then calls both once for the starting state. Errors in Ticket and reject are caught
 * and reported here.
 */
#include "TFRM_CLIENTI.h"

#include "ColumnFlow.h"
#include "DatasetErrors.h"
#include "FormBase.h"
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

namespace {

// The customer's name, address and fiscal data, the banks, the notes and the flags.
const QList<FormField> kAnagrafica {
    TextRow(0, 0, QStringLiteral("Codice"), QStringLiteral("ID"), 1, 90),
    TextRow(1, 0, QStringLiteral("Ragione sociale"), QStringLiteral("RAGIONESOCIALE"), 3),
    TextRow(2, 0, QStringLiteral("Descrizione "), QStringLiteral("DESCRIZIONE"), 3),
    TextRow(3, 0, QStringLiteral("Via/Comune/Prov./CAP"), QStringLiteral("VIA"), 3),
    TextRow(4, 0, QString(), QStringLiteral("COMUNE")),
    TextRow(4, 2, QString(), QStringLiteral("PROVINCIA"), 1, 40),
    TextRow(5, 0, QString(), QStringLiteral("CAP"), 1, 70),
    TextRow(6, 0, QStringLiteral("Telefono/fax/telex"), QStringLiteral("TELEFONO")),
    TextRow(6, 2, QString(), QStringLiteral("FAX")),
    TextRow(7, 2, QString(), QStringLiteral("TELEX")),
    TextRow(8, 0, QStringLiteral("Referente"), QStringLiteral("REFERENTE"), 3),
    TextRow(9, 0, QStringLiteral("Partita IVA"), QStringLiteral("PIVA")),
    TextRow(9, 2, QStringLiteral("Codice Fiscale"), QStringLiteral("CD_CODICE_FISCALE")),
    DecodeRow(10, QStringLiteral("Banca d'appoggio"), QStringLiteral("CT_BANCAAPPOGGIO"), 5, 43),
    DecodeRow(11, QStringLiteral("Banca Cliente"), QStringLiteral("CT_BANCA"), 6, 43),
    TextRow(12, 0, QStringLiteral("Note"), QStringLiteral("DD_NOTE_CLIENTE"), 3),
    CheckRow(13, 0, QStringLiteral("Stampa note in fattura"), QStringLiteral("FL_STAMPA_NOTE")),
    CheckRow(
        13, 2, QStringLiteral(" Controllo singolo pasto gg"), QStringLiteral("FT_STRISCIATAGG")),
    CheckRow(14, 0, QStringLiteral("Importo badge o buono = Importo convenzione"),
        QStringLiteral("FL_TUTTOBADGE")),
};

// Relationship, payment, VAT, discounts, the amounts of the account and the points.
const QList<FormField> kAltriDati {
    DecodeRow(0, QStringLiteral("Rapporto"), QStringLiteral("RAPPORTO"), 1, 22),
    DecodeRow(1, QStringLiteral("Modalità pagam."), QStringLiteral("MODOPAGAMENTO"), 2, 21),
    DecodeRow(2, QStringLiteral("IVA %"), QStringLiteral("IVA"), 4, 41),
    TextRow(3, 0, QStringLiteral("Num. carta di credito"), QStringLiteral("CARTADICREDITO")),
    TextRow(4, 0, QStringLiteral("Sconto fatt.%"), QStringLiteral("SCONTO")),
    TextRow(5, 0, QStringLiteral("Sconto doc.%"), QStringLiteral("SCONTO_DOCUMENTO")),
    TextRow(5, 2, QStringLiteral("o €"), QStringLiteral("SCONTO_DOC_IMP")),
    MoneyRow(6, 0, QStringLiteral("Fido"), QStringLiteral("FIDO"), true),
    MoneyRow(7, 0, QStringLiteral("Liquidità"), QStringLiteral("LIQUIDITA"), true),
    MoneyRow(8, 0, QStringLiteral("Acconto"), QStringLiteral("ACCONTO"), true),
    MoneyRow(9, 0, QStringLiteral("Saldo iniziale"), QStringLiteral("SALDOINIZIALE"), true),
    MoneyRow(10, 0, QStringLiteral("Importo da fatturare"), QStringLiteral("IM_CONVFATTURA"), true),
    TextRow(11, 0, QStringLiteral("Data di apertura fido "), QStringLiteral("DATARIFERIMENTO")),
    TextRow(12, 0, QStringLiteral("Rapporto Punti / Euro"), QStringLiteral("RAPP_PUNTI_EURO"), 1, 0,
        QStringLiteral("edtPuntiEuro")),
    TextRow(13, 0, QStringLiteral("Saldo Punti "), QStringLiteral("SALDOPUNTI")),
};
// The rows of " Altri dati " after the fields: the voucher, the meal tickets, the deposit.
constexpr int kBuonoRow = 14;

// Rows count from 0 again because this list fills a box of its own, which buildAltriDati places at
// row kBuonoRow of the outer grid.
const QList<FormField> kBuono {
    CheckRow(0, 0, QStringLiteral("Cliente buono"), QStringLiteral("FLAGCLIENTEBUONO")),
    MoneyRow(1, 0, QStringLiteral("Convenzione buono"), QStringLiteral("IM_BUONO"), true),
};

// The meal-ticket company and face value, chosen by the form (not bound: the data module
// writes them).
const QList<FormField> kTicket {
    {.field = QStringLiteral("CT_TICKET"),
        .kind = RowKind::Choice,
        .name = QStringLiteral("cbDittaTicket")},
    {.field = QStringLiteral("NR_IM_TICKET"),
        .kind = RowKind::Choice,
        .name = QStringLiteral("ComboBox1")},
};

// A new deposit: the cash typed, the meal tickets' total shown.
const QList<FormField> kVersamento {
    {.label = QStringLiteral("Contanti"),
        .field = QStringLiteral("CONTANTI"),
        .kind = RowKind::SignedMoney,
        .name = QStringLiteral("EdContanti")},
    {.label = QStringLiteral("Ticket"),
        .field = QStringLiteral("IMPTICKET"),
        .kind = RowKind::ReadOnly,
        .name = QStringLiteral("EdTicket")},
};

DatasetColumn gridColumn(const char *field, const char *caption)
{
    // The caption is read as UTF-8 because some hold accented letters, as in "Liquidità". Field
    // names are plain ASCII, so Latin-1 is enough for them.
    return DatasetColumn(QLatin1String(field), QString::fromUtf8(caption), 100);
}
DatasetColumn moneyColumn(DatasetColumn c)
{
    // The column arrives by value, so the format is set on a copy that is handed back, and calls
    // can be nested around gridColumn.
    c.display = MoneyText;
    return c;
}

// The grid's columns; the balance is raised by the deposits only.
QList<DatasetColumn> gridColumns()
{
    DatasetColumn liquidita = moneyColumn(gridColumn("LIQUIDITA", "Liquidità"));
    liquidita.readOnly = true;
    // A column invisible here is left out of the export as well, since EsportaGriglia tests the
    // same flag.
    DatasetColumn euro = gridColumn("FL_FATTURAINEURO", "Fattura in Euro");
    euro.visible = false;
    return {gridColumn("ID", "Codice"), gridColumn("RAGIONESOCIALE", "Ragione sociale"),
        gridColumn("DESCRIZIONE", "Descrizione"), gridColumn("VIA", "Via"),
        gridColumn("COMUNE", "Comune"), gridColumn("PROVINCIA", "Prov."), gridColumn("CAP", "CAP"),
        gridColumn("TELEFONO", "Telefono"), gridColumn("FAX", "Fax"), gridColumn("TELEX", "Telex"),
        gridColumn("PIVA", "Partita IVA"), gridColumn("CD_CODICE_FISCALE", "Codice Fiscale"),
        gridColumn("CT_BANCAAPPOGGIO", "Banca"), gridColumn("DD_NOTE_CLIENTE", "Note"),
        gridColumn("RAPPORTO", "Rapporto"), gridColumn("MODOPAGAMENTO", "Modalità pagamento"),
        gridColumn("SCONTO", "Sconto fatt.%"), gridColumn("SCONTO_DOCUMENTO", "Sconto doc.%"),
        gridColumn("IVA", "IVA"), moneyColumn(gridColumn("FIDO", "Fido")), liquidita,
        moneyColumn(gridColumn("ACCONTO", "Acconto")),
        moneyColumn(gridColumn("SALDOINIZIALE", "Saldo iniziale")),
        gridColumn("FT_STRISCIATAGG", "Controllo singolo pasto gg."),
        gridColumn("CARTADICREDITO", "Carta di credito"),
        gridColumn("FLAGCLIENTEBUONO", "Cliente buono"), euro};
}
} // namespace

TFRM_CLIENTI::TFRM_CLIENTI(Database *db, const Settings &settings, QWidget *parent)
    : TDataForm(parent)
    , m_db(db)
    , m_dm(std::make_unique<TDmFClienti>(db, prompter()))
{
    setObjectName(QStringLiteral("FRM_CLIENTI"));
    setWindowTitle(QStringLiteral("Anagrafica clienti"));
    // The till and the points settings are handed to the data module before a page is built or a
    // customer can be edited.
    m_dm->setCassa(settings.cassa);
    m_dm->setGestionePunti(settings.gestionePunti, settings.defaultPuntiPerEuro);
    Table *t = &m_dm->TtClienti();

    QVBoxLayout *col = buildToolPanel();
    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(t);
    // Created before the page builders run, since both buildDataPage and buildGrid add their tab
    // to it.
    m_pages = new QTabWidget(this);
    buildDataPage(mapper, settings.gestionePunti);
    buildGrid();
    col->addWidget(m_pages, 1);

    QLabel *hint = AddStatusPanel(*this, col);
    m_dm->setStatusText([hint](const QString &text) { hint->setText(text); });
    setMasterDataset(t, mapper);
    // Comes after the pages are built: the handlers and the two refresh calls below use the
    // combos, the cash field and the navigators without a null check.
    connectSignals();
    aggiornaImporti();
    versamentoIdle();
    resize(1000, 700);
}

QVBoxLayout *TFRM_CLIENTI::buildToolPanel()
{
    // A delete is asked first, then the data module asks again when the customer has
    // badges. Failures go to the program's error boundary.
    const MasterFrame frame = BuildMasterFrame(*this, &m_dm->TtClienti(), {false});
    // Kept for connectSignals, which switches this navigator on and off with the page shown.
    m_move = frame.navigators.move;
    QWidget *panel = frame.panel;
    QHBoxLayout *tools = frame.tools;
    QPushButton *search
        = AddButton(panel, tools, QStringLiteral("BTN_NOME"), QStringLiteral("Ricerca"));
    QPushButton *badge
        = AddButton(panel, tools, QStringLiteral("BTN_BADGE"), QStringLiteral("Badge"));
    QPushButton *excel = AddButton(
        panel, tools, QStringLiteral("SpeedButton2"), QStringLiteral("Esportazione a Excel"));
    addExitButton(tools, QStringLiteral("BTN_ESC"), QStringLiteral("Ritorno al menù"),
        QStringLiteral("Ritorno al menù"));
    connect(search, &QPushButton::clicked, this, &TFRM_CLIENTI::RICERCA_AVANZATA);
    connect(badge, &QPushButton::clicked, this, &TFRM_CLIENTI::Badge);
    connect(excel, &QPushButton::clicked, this, &TFRM_CLIENTI::EsportazioneExcel);
    return frame.column;
}

void TFRM_CLIENTI::buildDataPage(DatasetMapper *mapper, bool gestionePunti)
{
    auto *scroll = new QScrollArea(m_pages);
    // Lets the page follow the width of the scroll area. Without it the page would keep its own
    // size, and there would be no changing width to lay the two boxes out in.
    scroll->setWidgetResizable(true);
    auto *page1 = new QWidget;
    scroll->setWidget(page1);
    // This tab must be added first: connectSignals takes page 0 to be the field page.
    m_pages->addTab(scroll, QStringLiteral("&1 Dati"));
    auto *p1 = new QGridLayout(page1);
    QGroupBox *ana = buildAnagrafica(page1, mapper);
    QGroupBox *altri = buildAltriDati(page1, mapper, gestionePunti);
    // Side by side where the screen is wide enough, one under the other on a till's.
    new ColumnFlow(scroll, p1, {ana, altri}, 2);
}

QGroupBox *TFRM_CLIENTI::buildAnagrafica(QWidget *page, DatasetMapper *mapper)
{
    const FieldBox ana
        = AddFieldBox(page, QStringLiteral(" Dati anagrafici "), mapper, kAnagrafica);
    // The postcode is shown from its integer value, which has no leading zeros, so it is padded to
    // five digits: 184 appears as "00184". A null stays empty instead of turning into "00000".
    mapper->setDisplayFormat(ana.fields.edit(QStringLiteral("CAP")), [](const QVariant &value) {
        return value.isNull() ? QString()
                              : QStringLiteral("%1").arg(value.toInt(), 5, 10, QLatin1Char('0'));
    });
    TypeUpperCase(ana.fields.edit(QStringLiteral("CD_CODICE_FISCALE")));
    // The fields end at row 14, so the empty row 15 takes the spare height and keeps them together
    // at the top. A new last row in kAnagrafica has to move this number.
    ana.grid->setRowStretch(15, 1);
    return ana.box;
}

QGroupBox *TFRM_CLIENTI::buildAltriDati(QWidget *page, DatasetMapper *mapper, bool gestionePunti)
{
    const FieldBox altri = AddFieldBox(page, QStringLiteral(" Altri dati "), mapper, kAltriDati);
    // raised by the deposits only
    altri.fields.edit(QStringLiteral("LIQUIDITA"))->setReadOnly(true);
    // Without points handling the ratio is only hidden, label included. The field is still created
    // and bound, and SALDOPUNTI stays on view.
    if (!gestionePunti) {
        altri.fields.edit(QStringLiteral("RAPP_PUNTI_EURO"))->hide();
        altri.fields.label(QStringLiteral("RAPP_PUNTI_EURO"))->hide();
    }
    // The boxes follow the fields, which end at row 13: voucher at 14, meal tickets at 15, deposit
    // at 16, and the stretch at 17. If kAltriDati grows, kBuonoRow must grow with it, or a box
    // lands on top of a field.
    int row = kBuonoRow;
    QGridLayout *a = altri.grid;
    a->addWidget(
        AddFieldBox(altri.box, QStringLiteral(" Dati buono "), mapper, kBuono).box, row, 0, 1, 4);
    a->addWidget(buildTicket(altri.box), ++row, 0, 1, 4);
    a->addWidget(buildVersamento(altri.box), ++row, 0, 1, 4);
    a->setRowStretch(++row, 1);
    return altri.box;
}

QGroupBox *TFRM_CLIENTI::buildTicket(QWidget *parent)
{
    // No mapper is passed, so the callback is what gets hold of the two controls. It sorts them by
    // field name, and whatever is not CT_TICKET becomes m_importi. The cast relies on both rows of
    // kTicket being of kind Choice.
    const FieldBox ticket = AddLineBox(parent, QStringLiteral("Dati ticket"), nullptr, kTicket,
        [this](QWidget *control, const FormField &f) {
            (f.field == QLatin1String("CT_TICKET") ? m_ditte : m_importi)
                = static_cast<QComboBox *>(control);
        });
    // The blank entry carries 0, the value aggiornaImporti looks for when there is no customer,
    // and it must stay at index 0, the fallback for an unknown company.
    m_ditte->addItem(QString(), 0);
    for (const TDmFClienti::DittaTicket &ditta : m_dm->DitteTicket())
        m_ditte->addItem(ditta.ragioneSociale, ditta.id);
    ticket.line->setStretchFactor(m_ditte, 2);
    ticket.line->setStretchFactor(m_importi, 1);
    return ticket.box;
}

QGroupBox *TFRM_CLIENTI::buildVersamento(QWidget *parent)
{
    Table *v = &m_dm->TbVersa();
    // The deposit needs a second mapper because the one given to the other boxes is set on the
    // customers' table.
    m_versaMapper = new DatasetMapper(this);
    m_versaMapper->setDataset(v);
    const FieldBox versa
        = AddLineBox(parent, QStringLiteral(" Versamento "), m_versaMapper, kVersamento);
    m_contanti = versa.fields.edit(QStringLiteral("CONTANTI"));
    m_ticket = versa.fields.edit(QStringLiteral("IMPTICKET"));
    m_versaMapper->setDisplayFormat(m_ticket, MoneyText);
    QHBoxLayout *vg = versa.line;
    m_bbTicket = AddPlainButton(versa.box, vg, {QStringLiteral("BbTicket"), QStringLiteral("...")});
    // In a dialog a push button is auto-default, so Enter in the cash field could press it and
    // open the ticket window.
    m_bbTicket->setAutoDefault(false);
    m_bbTicket->setEnabled(false);
    // Insert sits in a navigator apart from post and cancel, so versamentoIdle can switch it off
    // alone while a deposit is being entered.
    m_nav5 = AddNavigator(versa.box, vg, QStringLiteral("DB_NAV5"), v, {B::Insert});
    m_nav4 = AddNavigator(versa.box, vg, QStringLiteral("DB_NAV4"), v, {B::Post, B::Cancel});
    return versa.box;
}

void TFRM_CLIENTI::buildGrid()
{
    m_grid = new TWyndxDBGrid(m_pages);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setDataset(&m_dm->TtClienti());
    // The list is kept because the export reads the field and caption of each column from it, by
    // the same index the grid uses.
    m_columns = gridColumns();
    m_grid->setColumns(m_columns);
    m_pages->addTab(m_grid, QStringLiteral("&2 Griglia"));
}

void TFRM_CLIENTI::connectSignals()
{
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        // The move buttons work on the field page only. During an edit their state is left as it
        // is, so changing page cannot switch them back on.
        if (!m_dm->TtClienti().isEditing())
            m_move->setEnabled(page == 0);
    });
    connect(m_bbTicket, &QPushButton::clicked, this, &TFRM_CLIENTI::Ticket);
    // The activated signal comes only from the operator's choice, not from setCurrentIndex. That
    // is why aggiornaImporti can select entries without writing them back to the customer.
    connect(m_ditte, &QComboBox::activated, this, [this](int index) {
        m_dm->SetDittaTicket(m_ditte->itemData(index).toInt());
        // Each company has its own face values, so the second combo is filled again as soon as the
        // company changes.
        aggiornaImporti();
    });
    connect(m_importi, &QComboBox::activated, this,
        [this](int index) { m_dm->SetImportoTicket(index); });
    connect(&m_dm->TtClienti(), &Dataset::dataChanged, this, &TFRM_CLIENTI::aggiornaImporti);
    connect(&m_dm->TbVersa(), &Dataset::stateChanged, this, &TFRM_CLIENTI::versamentoIdle);
    new QShortcut(QKeySequence(Qt::Key_F3), this, this, [this] { RICERCA_AVANZATA(); });
    new QShortcut(QKeySequence(Qt::Key_F4), this, this, [this] { Badge(); });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
}

TFRM_CLIENTI::~TFRM_CLIENTI() = default;

// Brings both combos in line with the current customer: first the company is selected by its id,
// then its face values are listed and the stored one is selected. Runs at each data change, so it
// has to cope with an empty table and with values that no longer match.
void TFRM_CLIENTI::aggiornaImporti()
{
    Table &t = m_dm->TtClienti();
    const int ditta
        = t.isEmpty() && !t.isEditing() ? 0 : t.value(QStringLiteral("CT_TICKET")).toInt();
    // Searches the ids held as item data. With entries 0, 3 and 7, company 7 gives index 2, while
    // an id not in the list gives -1 and falls back to the blank entry.
    const int di = m_ditte->findData(ditta);
    m_ditte->setCurrentIndex(di < 0 ? 0 : di);
    m_importi->clear();
    const QList<double> importi = m_dm->ImportiTicket(ditta);
    for (double i : importi)
        m_importi->addItem(QLocale().toString(i, 'f', 2));
    const int scelto
        = t.isEmpty() && !t.isEditing() ? 0 : t.value(QStringLiteral("NR_IM_TICKET")).toInt();
    // NR_IM_TICKET holds a position in the list, not an amount. With 4.00 and 5.29 listed, 1
    // selects 5.29, while 4 is out of range and selects the first. A company without amounts
    // leaves the combo with nothing selected.
    m_importi->setCurrentIndex(scelto >= 0 && scelto < importi.size() ? scelto : 0);
}

// Sets the deposit box for both situations, despite its name: cash and tickets can be entered only
// during an insert, and a new deposit can be started only outside one.
void TFRM_CLIENTI::versamentoIdle()
{
    const bool inserting = m_dm->TbVersa().state() == DatasetState::Insert;
    m_contanti->setEnabled(inserting);
    m_bbTicket->setEnabled(inserting);
    // Post and cancel follow the deposit's state by themselves; no second deposit meanwhile.
    m_nav5->setEnabled(!inserting);
    m_nav5->button(DatasetNavigator::Insert)->setEnabled(!inserting);
    // The field has been enabled above by now, which matters because a disabled widget cannot take
    // the focus.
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
    // The tickets are written into the deposit being inserted, so without an open insert there is
    // nothing to fill.
    if (v.state() != DatasetState::Insert || !m_db)
        return;
    if (TWnTicketSelf::ShowTicketSelf(*m_db, v, false, &prompter(), this) != QDialog::Accepted)
        return;
    // The tickets are the deposit: it is posted at once (after the operator's confirmation).
    if (v.state() != DatasetState::Insert)
        return;
    // Caught here so that a refused post is reported over this form instead of leaving the click
    // handler as an exception.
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
    // Lives on the stack and runs modally, so it is gone before the customers' table it was given
    // can be. The title then reads, for example, "Badge del cliente 12 BAR SPORT".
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
        // Leaves out the columns declared invisible and also those hidden in the grid at run time.
        // Index i fits both because the grid was given this very list, so the two must keep the
        // same order.
        if (m_columns.at(i).visible && !m_grid->isColumnHidden(i))
            columns << qMakePair(m_columns.at(i).field, m_columns.at(i).caption);
    }
    TableExport::WriteXlsx(TableExport::WithExtension(fileName, QStringLiteral("xlsx")),
        windowTitle(), m_dm->TtClienti(), columns);
}

// Only the questions are asked here. The writing is left to EsportaGriglia, which can therefore be
// called with a file name and no dialogs.
void TFRM_CLIENTI::EsportazioneExcel()
{
    if (!prompter().askConfirmYesNo(ConfermaEsportazione))
        return;
    const QString file = QFileDialog::getSaveFileName(this,
        QStringLiteral("Esportazione in formato Microsoft Excel"),
        windowTitle() + QStringLiteral(".xlsx"), QStringLiteral("Microsoft Excel (*.xlsx)"));
    // An empty name means the file dialog was cancelled.
    if (file.isEmpty())
        return;
    EsportaGriglia(file);
}

void TFRM_CLIENTI::reject()
{
    Table &c = m_dm->TtClienti();
    Table &v = m_dm->TbVersa();
    // Customer and deposit are asked about separately, customer first. If either post or cancel
    // fails, the error is reported and the form stays open. A customer already saved by then is no
    // longer in edit, so the next attempt to close asks only about the deposit.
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

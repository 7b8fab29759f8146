/*
 * Builds and runs a form over one row of parameters. Static tables of FormField describe the rows,
 * the layout helpers turn them into controls, and one DatasetMapper ties those to the table of
 * m_dm. The print style boxes stay outside the mapper: a click writes through SelezionaStile, and
 * mostraStili paints all the boxes again from the row. Closing goes through reject, which reads
 * the company name again once the form has really closed.
 */
#include "TFRM_PARGENE.h"

#include "ColumnFlow.h"
#include "DeskLookups.h"
#include "FormBase.h"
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
// A row of the tables below: an edit (span columns, width 0 for no cap), a check box or a
// decode field n of the catalogue table.
FormField Edit(
    int row, const char *label, const char *field, int column = 0, int span = 1, int width = 0)
{
    // Labels are read as UTF-8 because some hold signs outside ASCII, as "Menù predefinito" does;
    // the field names are plain ASCII.
    return TextRow(row, column, QString::fromUtf8(label), QLatin1String(field), span, width);
}

FormField Check(int row, const char *caption, const char *field)
{
    return CheckRow(row, 0, QString::fromUtf8(caption), QLatin1String(field));
}

// The number n is also the handle for refreshing the decoded text later: CODICECOPERTO has 3, and
// RicercaArticolo calls DecodeFields(3) after changing it.
FormField Decode(int row, const char *label, const char *field, int n, int table)
{
    return DecodeRow(row, QString::fromUtf8(label), QLatin1String(field), n, table);
}

// The fields of " Dati ditta ", row by row.
const QList<FormField> &CompanyFields()
{
    // Two entries may share a grid row if their columns differ: on row 3 COMUNE sits at column 0
    // and PROVINCIA at column 2. The entry with the highest row has to stay last, since
    // buildGeneralPage takes the row to stretch from it.
    static const QList<FormField> fields = {
        Edit(0, "Codice", "ID", 0, 1, 80),
        Edit(1, "Descrizione  ditta", "DESCRIZIONE", 0, 3),
        Edit(2, "Via/Comune/Prov./CAP", "VIA", 0, 3),
        Edit(3, "", "COMUNE"),
        Edit(3, "", "PROVINCIA", 2, 1, 40),
        Edit(4, "", "CAP", 0, 1, 70),
        Edit(5, "P.IVA", "PIVA"),
        Edit(6, "Ragione sociale", "RAGIONESOCIALE", 0, 3),
        Edit(7, "Telefono/fax", "TELEFONO"),
        Edit(7, "", "FAX", 2),
        Decode(8, "Banca d'appoggio", "CT_BANCAAPPOGGIO", 5, 43),
        Edit(9, "Riga aggiuntiva", "DD_RIGA_AGGIUNTIVA", 0, 3),
        Edit(10, "Codice Fiscale", "CD_CODICE_FISCALE"),
    };
    return fields;
}

// The fields of " Altri dati "; the article search sits beside the cover code.
const QList<FormField> &OtherFields()
{
    // Each row has exactly one entry, in order, so an entry's index equals its row.
    // buildGeneralPage cuts the list by index and relies on this.
    static const QList<FormField> fields = {
        Edit(0, "Codice rapp. cliente convenzionato", "RAPPCONVENZIONATO"),
        Edit(1, "Cliente vendita banco", "CLIENTEVENDITABANCO"),
        Edit(2, "Fatt. conv £/EURO", "CONVLIREEURO"),
        Edit(3, "Art. vino speciale", "ARTICOLOVINOSPEC"),
        Edit(4, "Menù predefinito", "MENUSTANDARD"),
        Decode(5, "Codice coperto", "CODICECOPERTO", 3, 4),
        Edit(6, "Def. articoli tipo prod.", "DEFARTITIPOPRODOTTO"),
        Edit(7, "Def. articoli CM", "DEFARTICM"),
        Edit(8, "Def. articoli UM", "DEFARTIUM"),
        Edit(9, "Cliente vendita tavolo", "CLIENTEVENDITATAVOLO"),
        Edit(10, "Codice iniziale badge", "CODICEBADGE"),
        Edit(11, "Ultima riga documenti", "DD_ULTIMA_RIGA_DOC"),
        Edit(12, "Lettera davanti al nr. fatt.", "DD_LETTERA_FATT"),
        Decode(13, "Def. Reparto", "CD_REPARTO", 2, 42),
        Edit(14, "Magg. % per Servizio", "PC_MAGG_SERVIZIO"),
        Edit(15, "Cliente HOTEL", "CT_CLIENTE_HOTEL"),
        Check(16, "Visualizzazione tavoli compatta", "FL_COMPATTATAVOLI"),
        Check(17, "Nascondi varianti/messaggi", "FL_NASCONDIVARMESS"),
        Check(18, "Visualizza esportazione comanda", "FL_ESPORTACOMANDA"),
        Check(19, "Stampa elementi prezzo zero", "FL_STAMPA_ELEM_NO_PREZ"),
        Check(20, "Visualizza aggiorna varianti", "FL_AGGIORNA_VARIANTI"),
        Check(21, "Stampa varianti", "FL_STAMPA_VARIANTI"),
        Check(22, "Stampa Corr. Non Risc. per clienti non conv.", "FL_ST_NONPAGATO_CLIENTI"),
        Check(23, "Unico numeratore fatture ", "FL_NUM_FATT_UNICO"),
    };
    return fields;
}
// Used both as a grid row and as a list index: the first part takes entries 0 to 5, the search
// button goes on row 5, and the second part starts at entry 6.
constexpr int CoverRow = 5;
// The first row below the last entry of OtherFields, which is on row 23; a field added there has
// to push this number up.
constexpr int ErrorGroupRow = 24;

// " Dati per gestione errori CuvorMonitor ".
const QList<FormField> &MonitorFields()
{
    static const QList<FormField> fields = {
        Edit(0, "Articolo generico", "ID_ART_GENERICO"),
        Edit(1, "Variante generica", "ID_VAR_GENERICO"),
        Edit(2, "Messaggio generico", "ID_MESS_GENERICO"),
    };
    return fields;
}

// " Altri dati " of the page "Altri parametri".
const QList<FormField> &MoreFields()
{
    static const QList<FormField> fields = {
        // An amount: typed "0,10", it shows "0,10".
        MoneyRow(0, 0, QStringLiteral("Importo arrotondamento sconto %"),
            QStringLiteral("IM_ARROTONDAMENTO"), false),
        Decode(1, "Messaggio fatture convenzioni", "CT_MESSAGGI_FATTURA", 6, 49),
        Check(2, "Stampa anno di riferimento in fattura", "FL_STAMPA_ANNO_FATTURA"),
    };
    return fields;
}

// The edits of the named fields write what is typed in capitals.
void UpperCaseFields(const FormFields &fields, std::initializer_list<const char *> names)
{
    // A name is looked up only in the fields passed in, so it must go with the call that laid out
    // its row: MENUSTANDARD with the first part of the list, DEFARTICM with the second.
    for (const char *name : names)
        FormBase::TypeUpperCase(fields.edit(QLatin1String(name)));
}
} // namespace

TFRM_PARGENE::TFRM_PARGENE(Database *cuvoro, QWidget *parent)
    : TDataForm(parent, QStringLiteral("FRM_PARGENE"), QStringLiteral("Parametri generali"), 4680)
    , m_dm(std::make_unique<TDmParGene>(cuvoro, prompter()))
{
    Table *t = &m_dm->TB_0();
    auto *col = new QVBoxLayout(this);
    buildToolPanel(col);
    auto *mapper = new DatasetMapper(this);
    mapper->setDataset(t);
    auto *pages = new QTabWidget(this);
    buildGeneralPage(pages, mapper);
    buildMorePage(pages, mapper);
    // Takes no mapper, because its boxes are painted by mostraStili.
    buildStylesPage(pages);
    col->addWidget(pages, 1);

    AddStatusPanel(*this, col);
    mapper->setAutoEdit(true);
    setMasterDataset(t, mapper);
    // The mapper does not refresh the style boxes, so they follow the table's own signals: rows
    // read, a field changed, or an edit begun, saved or cancelled.
    connect(t, &Dataset::dataChanged, this, &TFRM_PARGENE::mostraStili);
    connect(t, &Dataset::fieldChanged, this, &TFRM_PARGENE::mostraStili);
    connect(t, &Dataset::stateChanged, this, &TFRM_PARGENE::mostraStili);
    // Paints the starting state without waiting for a signal. It has to come after
    // buildStylesPage, since the boxes are found by name.
    mostraStili();
    // Alt+U takes the same way out as any other close, so a pending change is still dealt with.
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    resize(1000, 700);
}

void TFRM_PARGENE::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    // Only saving and cancelling are offered, as the form works on a single row.
    AddNavigator(panel, tools, QStringLiteral("DB_NAV1"), &m_dm->TB_0(), {B::Post, B::Cancel})
        ->setProperty("Tag", 2);
    addExitButton(tools, QStringLiteral("SpeedButton5"), QStringLiteral("uscita dalla funzione"),
        QStringLiteral("uscita dalla funzione"));
    col->addWidget(panel);
}

void TFRM_PARGENE::buildGeneralPage(QTabWidget *pages, DatasetMapper *mapper)
{
    auto *scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    // Made without a parent because setWidget hands it to the scroll area, which then owns it.
    auto *page = new QWidget;
    scroll->setWidget(page);
    pages->addTab(scroll, QStringLiteral("Dati generali"));
    auto *grid = new QGridLayout(page);

    const FieldBox ditta
        = AddFieldBox(page, QStringLiteral(" Dati ditta "), mapper, CompanyFields());
    UpperCaseFields(ditta.fields, {"CD_CODICE_FISCALE"});
    // The last field is on row 10, so row 11 takes the spare height and the fields stay together
    // at the top.
    ditta.grid->setRowStretch(CompanyFields().last().row + 1, 1);
    // The company's fields stay whole on a small screen: the page scrolls instead.
    ditta.box->setMinimumWidth(ditta.box->sizeHint().width());

    // The rows down to the cover code, the search, then the rest: the Tab order.
    const FieldBox altri = AddFieldBox(
        page, QStringLiteral(" Altri dati "), mapper, OtherFields().mid(0, CoverRow + 1));
    UpperCaseFields(altri.fields, {"MENUSTANDARD"});
    QGridLayout *a = altri.grid;
    // The button has no field behind it, hence the null mapper. It is fetched back by the name
    // given in its row, so the two strings must stay equal.
    auto *cerca = qobject_cast<QPushButton *>(LayOutFields(altri.box, a, nullptr,
        {DialogRow(QStringLiteral("Ricerca Articolo"), QStringLiteral("BtnRicercaArticolo"),
            RowKind::PushButton, 0, {}, CoverRow, 4)})
                                                  .control(QStringLiteral("BtnRicercaArticolo")));
    // Push buttons in a dialog are auto-default, so Enter in a field could otherwise open the
    // search.
    cerca->setAutoDefault(false);
    connect(cerca, &QPushButton::clicked, this, &TFRM_PARGENE::RicercaArticolo);
    // These entries keep their own row numbers, so they land below the cover code in the same grid
    // although they are laid out by a second call.
    UpperCaseFields(LayOutFields(altri.box, a, mapper, OtherFields().mid(CoverRow + 1)),
        {"DEFARTITIPOPRODOTTO", "DEFARTICM", "DEFARTIUM"});
    const FieldBox errori = AddFieldBox(altri.box,
        QStringLiteral(" Dati per gestione errori CuvorMonitor "), mapper, MonitorFields());
    UpperCaseFields(errori.fields, {"ID_ART_GENERICO", "ID_VAR_GENERICO", "ID_MESS_GENERICO"});
    a->addWidget(errori.box, ErrorGroupRow, 0, 1, 4);
    // Side by side where the screen is wide enough, one under the other on a till's.
    new ColumnFlow(scroll, grid, {ditta.box, altri.box}, 2);
}

void TFRM_PARGENE::buildMorePage(QTabWidget *pages, DatasetMapper *mapper)
{
    auto *page = new QWidget(pages);
    auto *column = new QVBoxLayout(page);
    column->addWidget(AddFieldBox(page, QStringLiteral(" Altri dati "), mapper, MoreFields()).box);
    column->addStretch(1);
    pages->addTab(page, QStringLiteral("Altri parametri"));
}

void TFRM_PARGENE::buildStylesPage(QTabWidget *pages)
{
    // Five groups of eight sizes and two colours.
    auto *page = new QWidget(pages);
    auto *grid = new QGridLayout(page);
    // Matched by index with the styles list below: eight sizes, then two colours. A style added to
    // TDmParGene needs its caption here at the same place, or the loop reads past the array.
    static const char *sizeCaptions[]
        = {"Compressa normale", "Compressa doppia altezza", "Compressa doppia larghezza",
            "Compressa doppia altezza larghezza", "Espansa normale", "Espansa doppia altezza",
            "Espansa doppia larghezza", "Espansa doppia altezza larghezza", "Colore", "Nero"};
    // Follows the order of TDmParGene::Gruppi, one caption for each group.
    static const char *groupCaptions[] = {" Parametri stampa varianti ",
        " Parametri stampa riepilogativa varianti ", " Parametri stampa articoli ",
        " Parametri stampa riepilogativa articoli ", " Parametri stampa messaggi "};
    const QStringList styles = TDmParGene::Dimensioni + TDmParGene::Colori;
    QList<QWidget *> groups;
    for (int gi = 0; gi < TDmParGene::Gruppi.size(); ++gi) {
        QList<FormField> rows;
        for (int si = 0; si < styles.size(); ++si)
            rows << CheckRow(si, 0, QString::fromLatin1(sizeCaptions[si]),
                TDmParGene::CampoStile(styles.at(si), TDmParGene::Gruppi.at(gi)));
        // The boxes of a group are set from the row, so that a click also clears the
        // others; only the operator's click changes a field.
        const FieldBox group
            = AddFieldBox(page, QString::fromLatin1(groupCaptions[gi]), nullptr, rows);
        groups << group.box;
        const FormFields &boxes = group.fields;
        // The field name is captured by value, since rows ends with this pass of the loop while
        // the connection lives on. The signal is clicked and not toggled, because mostraStili
        // calls setChecked, which would otherwise write back to the row.
        for (const FormField &row : rows)
            connect(boxes.check(row.field), &QCheckBox::clicked, this,
                [this, field = row.field](bool on) {
                    Table &t = m_dm->TB_0();
                    // A row already being edited or inserted is left in that state, and an empty
                    // table has no row to edit.
                    if (t.state() == DatasetState::Browse && !t.isEmpty())
                        t.edit(); // as typing in an edit does
                    m_dm->SelezionaStile(field, on);
                    // Paints from the row even when no field changed, so the tick made by the
                    // click itself gives way to what the row holds.
                    mostraStili();
                });
    }
    // Five groups of ten are taller and wider than a small screen: the page scrolls, as
    // the first one does.
    auto *scroll = new QScrollArea(pages);
    scroll->setWidgetResizable(true);
    scroll->setWidget(page);
    new ColumnFlow(scroll, grid, groups, 3);
    pages->addTab(scroll, QStringLiteral("Default parametri stampa documenti vendita"));
}

// Defined here because the header only declares TDmParGene, and unique_ptr needs the complete type
// to delete it.
TFRM_PARGENE::~TFRM_PARGENE() = default;

QCheckBox *TFRM_PARGENE::styleBox(const QString &field) const
{
    // Relies on the boxes being named "Cb" plus the field name. The search goes down through the
    // tab pages and gives null for an unknown field.
    return findChild<QCheckBox *>(QStringLiteral("Cb") + field);
}

void TFRM_PARGENE::mostraStili()
{
    Table &t = m_dm->TB_0();
    // A row being inserted into an empty table counts as well. Without a row every box is cleared,
    // so no ticks remain from earlier data.
    const bool hasRow = t.active() && (!t.isEmpty() || t.isEditing());
    for (const QString &gruppo : TDmParGene::Gruppi) {
        for (const QString &stile : TDmParGene::Dimensioni + TDmParGene::Colori) {
            const QString field = TDmParGene::CampoStile(stile, gruppo);
            if (QCheckBox *c = styleBox(field)) {
                // Only "S" ticks the box; "N", null or any other text leaves it clear.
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
    // The shared result starts as the present code, so an unchanged value afterwards means nothing
    // was chosen. With 12 in the row, a result of 12 leaves the row alone, while 30 is written and
    // decoded. A null code counts as 0.
    lookups().results().FoundArticleId = coperto;
    try {
        lookups().ReadArt().exec();
        if (lookups().results().FoundArticleId != coperto) {
            // Editing starts only once there is a new code, so merely looking through the articles
            // leaves no pending change.
            if (!t.isEditing())
                t.edit();
            t.setValue(QStringLiteral("CODICECOPERTO"), lookups().results().FoundArticleId);
            DecodeFields(3);
        }
    } catch (...) {
        // The panel is enabled again on failure too, before the error passes on; otherwise saving
        // and leaving from it would stay blocked.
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
    // Without settings there is nowhere to put the name, so the step is skipped.
    if (TGlobalSettings *settings = runSettings())
        TDeskStartup::ReadCompanyName(&m_dm->TB_0(), *settings);
}

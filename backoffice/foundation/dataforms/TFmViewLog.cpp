/*
 * Shows event log rows in a read-only grid, filtered by cash desk, period, program and kind. The
 * filter widgets only hold the conditions; AggiornaGriglia gathers them into a TDmViewLog filter
 * and passes it to m_dm, whose dataset the grid displays. Times are converted before the filter is
 * handed over, so a bad one ends the refresh with an exception and leaves the rows shown as they
 * were.
 */
#include "TFmViewLog.h"

#include "ChoiceGroup.h"
#include "DecodeGridRow.h"
#include "EDatiErrati.h"
#include "FormBase.h"
#include "PeriodGridRow.h"
#include "Query.h"
#include "SystemClock.h"
#include "TDmViewLog.h"
#include "TWyndxDBGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace FormBase;

const QString TFmViewLog::OraErrata = QStringLiteral("ATTENZIONE !!!\n\rOra errata o mancante");

TFmViewLog::TFmViewLog(Database *cuvoro, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmViewLog>(cuvoro))
{
    setObjectName(QStringLiteral("FmViewLog"));
    setWindowTitle(QStringLiteral("Visualizzatore Eventi"));
    auto *col = new QVBoxLayout(this);
    // Each build step appends its widgets to the column, so the order of the calls is the order on
    // screen. The grid step also needs m_dm, made in the initialiser list.
    buildToolPanel(col);
    buildFilters(col);
    buildGrid(col);

    auto *hints = new QHBoxLayout;
    QLabel *hint1 = AddStatusPanel(*this, hints);
    hint1->setObjectName(QStringLiteral("PnHint1"));
    // The row's second panel is sunken as the first; the field hints go to the first.
    QLabel *hint2 = AddStatusPanel(*this, hints);
    hint2->setObjectName(QStringLiteral("PnHint2"));
    hints->setStretchFactor(hint1, 1);
    hints->setStretchFactor(hint2, 1);
    col->addLayout(hints);
    setStatusPanel(hint1);
    resize(900, 560);
}

void TFmViewLog::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    // newToolPanel returns the layout of the buttons; the widget that goes into the column is that
    // layout's parent.
    QWidget *panel = tools->parentWidget();
    QPushButton *exit = AddButton(panel, tools, QStringLiteral("SpeedButton5"), QString(),
        QStringLiteral("uscita dalla funzione"));
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    QPushButton *refresh = AddButton(
        panel, tools, QStringLiteral("BtnAggiorna"), QStringLiteral("Aggiorna Griglia"));
    tools->addStretch(1);
    col->addWidget(panel);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(refresh, &QPushButton::clicked, this, &TFmViewLog::AggiornaGriglia);
}

void TFmViewLog::buildFilters(QVBoxLayout *col)
{
    const FormBase::FieldBox box = FormBase::AddFieldBox(this, QString(), nullptr, {});
    QGroupBox *filters = box.box;
    filters->setObjectName(QStringLiteral("PnFiltri"));
    QGridLayout *f = box.grid;
    FormBase::DecodeStyle cassaStyle;
    cassaStyle.editWidth = 0;
    const FormBase::DecodeParts cassa
        = FormBase::AddDecode(filters, 1, 3, cassaStyle, [this] { ATTIVA_DECOD(1); });
    m_cassa = cassa.edit;
    m_cassa->setFixedWidth(60);
    m_cassa->setToolTip(QStringLiteral("Cassa"));
    // AggiornaGriglia converts this text without checking the result, and so relies on the digit
    // limit set here.
    TypeDigitsOnly(m_cassa, 4);
    m_cassaLabel = cassa.label;
    m_dal = NewCalendarDateEdit(filters, QStringLiteral("EdDataInizio"));
    m_al = NewCalendarDateEdit(filters, QStringLiteral("EdDataFine"));
    // The starting times, 00:00 and 23:59, make a period cover whole days until the operator
    // narrows it.
    m_oraIni = NewClockEdit(
        filters, QStringLiteral("MeOraIni"), QStringLiteral("00"), QStringLiteral("00"));
    m_oraFine = NewClockEdit(
        filters, QStringLiteral("MeOraFine"), QStringLiteral("23"), QStringLiteral("59"));
    // The first choice stands for no condition. The captions of the others are passed on as the
    // filter value, so changing one changes what is searched for, not just what is shown.
    const FormField procedura {.row = 2,
        .label = QStringLiteral("Procedura"),
        .kind = RowKind::Choice,
        .name = QStringLiteral("cbxProcedura"),
        .choices = {QStringLiteral("(Tutte)"), QStringLiteral("Tessaro"),
            QStringLiteral("Tessarino"), QStringLiteral("Cuvodesk")}};
    LayOutFields(filters, f, nullptr, {procedura});
    // LayOutFields creates the combo box; it is found again by the object name given in the field
    // description.
    m_procedura = filters->findChild<QComboBox *>(procedura.name);
    m_procedura->setToolTip(QString()); // the filters have no hint
    m_tipo = new QButtonGroup(this);
    // The position of a caption is its button id, which AggiornaGriglia casts to TDmViewLog::Tipo.
    // Reordering the captions would change the meaning of each choice.
    QGroupBox *tipoBox = NewChoiceGroup<QRadioButton>(QStringLiteral("Tipo messaggio"), filters,
        {{nullptr, QStringLiteral("Tutti")}, {nullptr, QStringLiteral("Errori")},
            {nullptr, QStringLiteral("Segnalazioni")}},
        0, m_tipo);
    AddDecodeGridRow(f, 0, QStringLiteral("Cassa"), m_cassa, cassa.button, m_cassaLabel);
    addPeriodGridRow(f, 1, m_dal, m_oraIni, m_al, m_oraFine);
    // Grid row 2 already holds the program choice; the kind box sits beside it, from column 2
    // across four columns.
    f->addWidget(tipoBox, 2, 2, 1, 4);
    col->addWidget(filters);
}

void TFmViewLog::buildGrid(QVBoxLayout *col)
{
    m_grid = new TWyndxDBGrid(this);
    m_grid->setObjectName(QStringLiteral("GrLog"));
    m_grid->setReadOnly(true);
    m_grid->setDataset(&m_dm->TblLog());
    DatasetColumn errore(QStringLiteral("FL_ERRORE"), QStringLiteral("Errore"), 50);
    // The column is a tick box over a text flag: "E" shows ticked and "W" unticked.
    errore.checkedValue = QStringLiteral("E");
    errore.uncheckedValue = QStringLiteral("W");
    m_grid->setColumns({DatasetColumn(QStringLiteral("ID"), QStringLiteral("ID"), 60),
        DatasetColumn(QStringLiteral("DT_MESSAGGIO"), QStringLiteral("Data messaggio"), 140),
        DatasetColumn(QStringLiteral("CT_CASSA"), QStringLiteral("Cassa"), 50),
        DatasetColumn(QStringLiteral("DD_PROCEDURA"), QStringLiteral("Nome Procedura"), 110),
        errore, DatasetColumn(QStringLiteral("RISPOSTA"), QStringLiteral("Risposta"), 70),
        DatasetColumn(QStringLiteral("DD_MESSAGGIO"), QStringLiteral("DD_Messaggio"), 400)});
    col->addWidget(m_grid, 1);
}

TFmViewLog::~TFmViewLog() = default;

void TFmViewLog::setTipoMessaggio(int tipo)
{
    // button() returns null for an id outside the group, and the present choice then stays.
    if (QAbstractButton *b = m_tipo->button(tipo))
        b->setChecked(true);
}

// Tries each format in turn and returns the first valid time: "08:30" fits HH:mm and "8.30" fits
// H.mm. Empty text, or an hour such as 25, fits none and ends in the beep, the focus and the
// exception, so the caller never gets an invalid time.
QTime TFmViewLog::readTime(QLineEdit *edit)
{
    const QString text = edit->text().trimmed();
    for (const char *format : {"HH:mm", "H:mm", "HH.mm", "H.mm"}) {
        const QTime t = QTime::fromString(text, QString::fromLatin1(format));
        if (t.isValid())
            return t;
    }
    QApplication::beep();
    edit->setFocus();
    throw EDatiErrati(OraErrata);
}

void TFmViewLog::AggiornaGriglia()
{
    TDmViewLog::Filter filter;
    const QDate dal = m_dal->date();
    const QDate al = m_al->date();
    // The period counts only when both dates are valid. Otherwise the filter keeps its default
    // period and the time edits are not read at all.
    if (dal.isValid() && al.isValid()) {
        // The start time is read first, so when both are wrong the focus goes to the start.
        const QTime oraIni = readTime(m_oraIni);
        const QTime oraFine = readTime(m_oraFine);
        TDmViewLog::SetPeriod(filter, dal, oraIni, al, oraFine);
    }
    // A blank edit leaves the filter's default, while a typed 0 does set the cash desk.
    if (!m_cassa->text().trimmed().isEmpty())
        filter.cassa = m_cassa->text().trimmed().toInt();
    // Skips both index 0, "(Tutte)", and -1, which Qt gives when nothing is chosen.
    if (m_procedura->currentIndex() > 0)
        filter.procedura = m_procedura->currentText();
    // checkedId() is -1 when no button is checked; qMax turns that into 0, "Tutti".
    filter.tipo = TDmViewLog::Tipo(qMax(0, m_tipo->checkedId()));
    m_dm->Aggiorna(filter);
}

#include "TfmModFatture.h"

#include "DatasetErrors.h"
#include "DecodeGridRow.h"
#include "FormUtility.h"
#include "SystemClock.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
QPushButton *button(const QString &text, const char *name, const QString &hint, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TfmModFatture::TfmModFatture(Database *cuvoro, int gruppiFatturaRicevute, QWidget *parent)
    : TDataForm(parent)
    , m_dm(std::make_unique<TDmModFatture>(cuvoro))
    , m_gruppi(gruppiFatturaRicevute)
{
    setObjectName(QStringLiteral("fmModFatture"));
    setWindowTitle(QStringLiteral("Personalizza fatture elaborate"));
    setHelpContext(HelpContext);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *col = new QVBoxLayout(this);

    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    auto *apply = button(QStringLiteral("Applica filtro"), "sbApplicaFiltro",
        QStringLiteral("Conferma selezione"), panel);
    auto *exit = button(QString(), "BTN_ESC", QStringLiteral("uscita dalla funzione"), panel);
    exit->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    tools->addWidget(apply);
    tools->addStretch(1);
    tools->addWidget(exit);
    col->addWidget(panel);

    auto *filter = new QGroupBox(QStringLiteral(" Filtro "), this);
    auto *fg = new QGridLayout(filter);
    m_year = new QSpinBox(filter);
    m_year->setObjectName(QStringLiteral("edtAnno"));
    m_year->setRange(0, 9999);
    m_year->setValue(SystemClock::today().year());
    m_number = new QSpinBox(filter);
    m_number->setObjectName(QStringLiteral("edtNrFattura"));
    m_number->setRange(0, 999999999);
    m_customer = new QLineEdit(filter);
    m_customer->setObjectName(QStringLiteral("FIELD_DECOD3"));
    m_customer->setProperty("Tag", 3);
    m_customer->setToolTip(QStringLiteral("Selezionare un cliente"));
    m_customer->setFixedWidth(90);
    KeyFilter::install(m_customer, KeyFilter::Digits);
    auto *search = button(QStringLiteral("..."), "BTN_DECOD3", QString(), filter);
    search->setProperty("Tag", 3);
    search->setFixedWidth(28);
    m_customerLabel = new QLabel(QStringLiteral("...."), filter);
    m_customerLabel->setObjectName(QStringLiteral("LBL_DECOD3"));
    m_customerLabel->setProperty("Tag", 20);
    fg->addWidget(new QLabel(QStringLiteral("Anno fattura"), filter), 0, 0);
    fg->addWidget(m_year, 0, 1);
    fg->addWidget(new QLabel(QStringLiteral("Numero fattura"), filter), 0, 2);
    fg->addWidget(m_number, 0, 3);
    AddDecodeGridRow(fg, 1, QStringLiteral("Cliente"), m_customer, search, m_customerLabel);
    col->addWidget(filter);

    auto *headers = new QGroupBox(QStringLiteral(" Testate fatture "), this);
    auto *hg = new QGridLayout(headers);
    auto *nav = new QHBoxLayout;
    const auto navButton = [headers, nav](const char *text, const char *name) {
        auto *b = button(QString::fromLatin1(text), name, QString(), headers);
        b->setFixedWidth(34);
        nav->addWidget(b);
        return b;
    };
    auto *hFirst = navButton("|<", "hFirst");
    auto *hPrior = navButton("<", "hPrior");
    auto *hNext = navButton(">", "hNext");
    auto *hLast = navButton(">|", "hLast");
    nav->addStretch(1);
    hg->addLayout(nav, 0, 0, 1, 6);
    const auto readOnly = [headers](const char *name) {
        auto *e = new QLineEdit(headers);
        e->setObjectName(QString::fromLatin1(name));
        e->setReadOnly(true);
        return e;
    };
    m_hNumber = readOnly("NUMEROFATTURA");
    m_hDate = readOnly("DATAOPERAZIONE");
    m_hName = readOnly("RAGIONESOCIALE");
    hg->addWidget(new QLabel(QStringLiteral("Nr. fattura"), headers), 1, 0);
    hg->addWidget(m_hNumber, 1, 1);
    hg->addWidget(new QLabel(QStringLiteral("Data"), headers), 1, 2);
    hg->addWidget(m_hDate, 1, 3);
    hg->addWidget(new QLabel(QStringLiteral("Ragione Sociale"), headers), 2, 0);
    hg->addWidget(m_hName, 2, 1, 1, 5);
    hg->setColumnStretch(5, 1);
    col->addWidget(headers);

    auto *lineNav = new QHBoxLayout;
    auto *post = button(QStringLiteral("Registra"), "lPost", QStringLiteral("Registra"), this);
    auto *cancel = button(QStringLiteral("Annulla"), "lCancel", QStringLiteral("Annulla"), this);
    lineNav->addWidget(post);
    lineNav->addWidget(cancel);
    lineNav->addSpacing(12);
    QList<QPushButton *> lineMoves;
    for (const char *t : {"|<", "<", ">", ">|"}) {
        auto *b = button(QString::fromLatin1(t), "lMove", QString(), this);
        b->setFixedWidth(34);
        lineNav->addWidget(b);
        lineMoves << b;
    }
    lineNav->addStretch(1);
    col->addLayout(lineNav);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName(QStringLiteral("grdRighe"));
    m_grid->setToolTip(QStringLiteral("Righe di dettaglio della fattura selezionata"));
    m_grid->setHorizontalHeaderLabels(
        {QStringLiteral("Quantità"), QStringLiteral("Descrizione"), QStringLiteral("Importo")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grid->verticalHeader()->hide();
    col->addWidget(m_grid, 1);

    auto *noteRow = new QHBoxLayout;
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("memBlNota"));
    m_memo->setFixedHeight(70);
    auto *noteButtons = new QVBoxLayout;
    auto *clear = button(QStringLiteral("Pulisci nota"), "btnPulisciNota",
        QStringLiteral("Svuota il campo memo"), this);
    auto *copy = button(QStringLiteral("Copia descrizione"), "btnCopiaDescrizione",
        QStringLiteral("Sovrascrive il campo memo con la descrizione della riga di dettaglio "
                       "selezionata"),
        this);
    noteButtons->addWidget(clear);
    noteButtons->addWidget(copy);
    noteButtons->addStretch(1);
    noteRow->addWidget(m_memo, 1);
    noteRow->addLayout(noteButtons);
    col->addLayout(noteRow);

    connect(apply, &QPushButton::clicked, this, &TfmModFatture::sbApplicaFiltroClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(search, &QPushButton::clicked, this, &TfmModFatture::CercaCliente);
    connect(m_customer, &QLineEdit::editingFinished, this, &TfmModFatture::decodeCustomer);
    connect(hFirst, &QPushButton::clicked, this, [this] { MostraTestata(0); });
    connect(hPrior, &QPushButton::clicked, this, [this] { MostraTestata(m_header - 1); });
    connect(hNext, &QPushButton::clicked, this, [this] { MostraTestata(m_header + 1); });
    connect(hLast, &QPushButton::clicked, this, [this] { MostraTestata(testate() - 1); });
    connect(post, &QPushButton::clicked, this, [this] { Registra(); });
    connect(cancel, &QPushButton::clicked, this, &TfmModFatture::Annulla);
    connect(lineMoves[0], &QPushButton::clicked, this, [this] { m_grid->selectRow(0); });
    connect(lineMoves[1], &QPushButton::clicked, this,
        [this] { m_grid->selectRow(qMax(0, m_row - 1)); });
    connect(lineMoves[2], &QPushButton::clicked, this,
        [this] { m_grid->selectRow(qMin(m_grid->rowCount() - 1, m_row + 1)); });
    connect(lineMoves[3], &QPushButton::clicked, this,
        [this] { m_grid->selectRow(m_grid->rowCount() - 1); });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { m_memoChanged = true; });
    connect(clear, &QPushButton::clicked, this, &TfmModFatture::btnPulisciNotaClick);
    connect(copy, &QPushButton::clicked, this, &TfmModFatture::btnCopiaDescrizioneClick);
    connect(
        m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
            // Leaving a line stores its note; a failed write keeps the line.
            if (previous >= 0 && previous == m_row && m_memoChanged && !Registra()) {
                QSignalBlocker block(m_grid);
                m_grid->setCurrentCell(previous, 0);
                return;
            }
            MostraRiga(row);
        });
    resize(760, 600);
}

TfmModFatture::~TfmModFatture() = default;

void TfmModFatture::showEvent(QShowEvent *event)
{
    TDataForm::showEvent(event);
    m_year->setValue(SystemClock::today().year());
    decodeCustomer();
}

void TfmModFatture::decodeCustomer()
{
    const int code = m_customer->text().trimmed().toInt();
    QString name;
    if (code != 0) {
        try {
            name = m_dm->RagioneSociale(code).toLower();
        } catch (...) {
            DatasetErrors::report(this, errorHandler());
        }
    }
    m_customerLabel->setText(name.isEmpty() ? QStringLiteral("....") : name);
}

void TfmModFatture::sbApplicaFiltroClick()
{
    decodeCustomer();
    bool ok = false;
    const int customer = m_customer->text().trimmed().toInt(&ok);
    try {
        m_headers = m_dm->Cerca(m_year->value(), m_number->value(), ok ? customer : 0);
    } catch (...) {
        m_headers.clear();
        DatasetErrors::report(this, errorHandler());
    }
    MostraTestata(0);
}

void TfmModFatture::MostraTestata(int index)
{
    if (m_headers.isEmpty()) {
        m_header = -1;
        m_hNumber->clear();
        m_hDate->clear();
        m_hName->clear();
        m_lines.clear();
        fillGrid();
        return;
    }
    m_header = qBound(0, index, testate() - 1);
    const TDmModFatture::Testata &t = m_headers[m_header];
    m_hNumber->setText(QString::number(t.numero));
    m_hDate->setText(t.data.toString(QStringLiteral("dd/MM/yyyy")));
    m_hName->setText(t.ragioneSociale);
    try {
        m_lines = m_dm->Righe(t.anno, t.numero, m_gruppi);
    } catch (...) {
        m_lines.clear();
        DatasetErrors::report(this, errorHandler());
    }
    fillGrid();
}

void TfmModFatture::fillGrid()
{
    const QLocale it(QLocale::Italian, QLocale::Italy);
    {
        QSignalBlocker block(m_grid);
        m_grid->setRowCount(int(m_lines.size()));
        for (int r = 0; r < m_lines.size(); ++r) {
            const FatturaRiga &l = m_lines[r];
            m_grid->setItem(r, 0, new QTableWidgetItem(QString::number(l.quantita)));
            m_grid->setItem(r, 1, new QTableWidgetItem(l.descrizione));
            auto *amount = new QTableWidgetItem(it.toString(l.importo, 'f', 2));
            amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(r, 2, amount);
        }
        if (!m_lines.isEmpty())
            m_grid->setCurrentCell(qBound(0, m_row, int(m_lines.size()) - 1), 0);
    }
    MostraRiga(m_lines.isEmpty() ? -1 : m_grid->currentRow());
}

void TfmModFatture::MostraRiga(int row)
{
    m_row = row >= 0 && row < m_lines.size() ? row : -1;
    {
        QSignalBlocker block(m_memo);
        m_memo->setPlainText(m_row < 0 ? QString() : m_lines[m_row].nota.toString());
    }
    m_memoChanged = false;
    m_memo->setEnabled(m_row >= 0);
}

bool TfmModFatture::salva(const QVariant &nota)
{
    if (m_row < 0)
        return true;
    try {
        m_dm->SalvaNota(m_lines[m_row], nota);
    } catch (...) {
        DatasetErrors::report(this, errorHandler());
        return false;
    }
    FatturaRiga &l = m_lines[m_row];
    l.nota = nota;
    l.descrizione = DescrizioneRiga(QStringLiteral("B"), l, {}, true);
    m_grid->item(m_row, 1)->setText(l.descrizione);
    MostraRiga(m_row);
    return true;
}

bool TfmModFatture::Registra()
{
    const QString text = m_memo->toPlainText();
    return salva(text.isEmpty() ? QVariant() : QVariant(text));
}

void TfmModFatture::Annulla()
{
    MostraRiga(m_row);
}

void TfmModFatture::btnPulisciNotaClick()
{
    salva(QVariant());
}

void TfmModFatture::btnCopiaDescrizioneClick()
{
    if (m_row >= 0)
        salva(m_lines[m_row].descrizione);
}

void TfmModFatture::CercaCliente()
{
    EnableToolPanel(false);
    if (m_search) {
        const int chosen = m_search(m_customer->text().trimmed().toInt());
        if (chosen != 0)
            m_customer->setText(QString::number(chosen));
    } else {
        ATTIVA_DECOD(3);
    }
    m_customer->setFocus();
    decodeCustomer();
    EnableToolPanel(true);
}

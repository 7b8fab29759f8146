/*
 * Runs the window that settles a customer's credits. Choosing a customer loads the deposit and the
 * open documents; the payment plus that deposit is the available amount, which decides the
 * documents ticked in advance. A change of ticks or payment goes through the same refill of the
 * grid, which also recomputes the balance shown. Confirming uses that stored balance, so any new
 * way of changing the rows must end in the refill too. After a successful settlement the window
 * goes back to its empty state.
 */
#include "TWnCrediti.h"

#include "CheckedStrToDate.h"
#include "FormBase.h"
#include "GridLayoutStore.h"
#include "SalesReportFormats.h"
#include "SystemClock.h"
#include "TDeskPrompter.h"
#include "UtilsNumber.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace FormBase;
namespace F = SalesReportFormats;

namespace {
// PaymentChanged writes the payment back in this form, so payment() must also be able to read text
// that starts with the euro sign.
QString euro(double v)
{
    return QStringLiteral("€ ") + F::Money(v);
}

// The order is shared by the header captions and by the texts built in fillGrid; a new column has
// to be added in all three places. ColCount stays last because it gives the number of columns.
enum Col { Chiudere, Operazione, Data, Tipo, Importo, Cliente, Badge, Saldato, ColCount };
} // namespace

const QString TWnCrediti::GridKey = QStringLiteral("Software\\Cuvodesk\\TWnCrediti");

// Without a database there is no data object; the handlers that need it check for that and return,
// so the window can still be shown.
TWnCrediti::TWnCrediti(Database *db, QWidget *parent)
    : TDataForm(parent)
    , m_dm(db ? std::make_unique<TDmCrediti>(*db) : nullptr)
{
    setObjectName(QStringLiteral("WnCrediti"));
    setWindowTitle(QStringLiteral("Crediti"));
    auto *col = new QVBoxLayout(this);
    buildToolPanel(col);
    col->addWidget(buildSelection());
    buildGrid(col);
    AddStatusPanel(*this, col);
    connect(m_cliente, &QLineEdit::editingFinished, this, [this] { SelectCustomer(); });
    connect(m_versamento, &QLineEdit::editingFinished, this, [this] { PaymentChanged(); });
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        // Filling the grid also raises this signal; without the flag, fillGrid would call itself
        // through it. Other columns carry no tick.
        if (m_filling || item->column() != Chiudere || item->row() >= m_rows.size())
            return;
        // The row list is the real state and the grid just its picture: the tick is stored there,
        // then the grid is redrawn so that the settled amount and the totals follow.
        m_rows[item->row()].DA_CHIUDERE = item->checkState() == Qt::Checked;
        fillGrid();
    });
    new QShortcut(QKeySequence(Qt::ALT | Qt::Key_U), this, this, [this] { reject(); });
    // Needs the fields and the grid already built, since it clears the former and refills the
    // latter.
    reset();
    // The saved widths are applied first and then widened where a title would not fit; the other
    // way round, the saved widths would undo the widening.
    GridLayoutStore::Restore(m_grid->horizontalHeader(), GridKey);
    GridLayoutStore::WidenToTitles(m_grid->horizontalHeader());
    resize(780, 540);
}

void TWnCrediti::buildToolPanel(QVBoxLayout *col)
{
    QHBoxLayout *tools = newToolPanel();
    QWidget *panel = tools->parentWidget();
    QPushButton *run = AddButton(
        panel, tools, QStringLiteral("SbElaborazione"), QStringLiteral("Conferma selezione"));
    tools->addStretch(1);
    QPushButton *exit = AddButton(
        panel, tools, QStringLiteral("BTN_ESC"), QStringLiteral("uscita dalla funzione"), 2);
    col->addWidget(panel);
    connect(run, &QPushButton::clicked, this, [this] { SbElaborazioneClick(); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget *TWnCrediti::buildSelection()
{
    auto *box = new QWidget(this);
    auto *g = new QGridLayout(box);
    // The amounts worked out for the customer are shown, skipped by Tab.
    const auto shown = [](int row, int column, const QString &label, const QString &name) {
        FormField f = TextRow(row, column, label, name, 1, 0, name);
        f.kind = RowKind::ReadOnly;
        return f;
    };
    const auto typed = [](int row, const QString &label, const QString &name, const QString &hint) {
        FormField f = TextRow(row, 0, label, name, 1, 0, name);
        f.hint = hint;
        return f;
    };
    FormField cliente = DecodeRow(0, QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), 3, 20);
    cliente.hint = QStringLiteral("Selezionare un cliente");
    const FormFields made = LayOutFields(box, g, nullptr,
        {
            cliente,
            shown(1, 0, QStringLiteral("Acconto precedente"), QStringLiteral("EtAcconto")),
            typed(2, QStringLiteral("Versamento"), QStringLiteral("EtVersamento"),
                QStringLiteral("Inserire la cifra versata")),
            typed(3, QStringLiteral("Data Versamento"), QStringLiteral("EtData"),
                QStringLiteral("Selezionare la data del versamento")),
            shown(1, 2, QStringLiteral("Acconto"), QStringLiteral("EtSconto")),
            shown(2, 2, QStringLiteral("Da saldare"), QStringLiteral("EtDaSaldare")),
            DecodeRow(4, QStringLiteral("Carta di credito"), QStringLiteral("CARTA"), 4, 48),
        });
    // The fields are found by the names given above, so a renamed row must be renamed here as
    // well.
    m_cliente = made.edit(QStringLiteral("CLIENTE"));
    m_acconto = made.edit(QStringLiteral("EtAcconto"));
    m_versamento = made.edit(QStringLiteral("EtVersamento"));
    m_data = made.edit(QStringLiteral("EtData"));
    m_sconto = made.edit(QStringLiteral("EtSconto"));
    m_daSaldare = made.edit(QStringLiteral("EtDaSaldare"));
    m_carta = made.edit(QStringLiteral("CARTA"));
    for (QLineEdit *e : {m_acconto, m_sconto, m_daSaldare})
        e->setFocusPolicy(Qt::NoFocus);
    // The caption of the discount names what the amount is (an advance or a balance).
    m_tipo = made.label(QStringLiteral("EtSconto"));
    m_tipo->setObjectName(QStringLiteral("LbTipo"));
    return box;
}

void TWnCrediti::buildGrid(QVBoxLayout *col)
{
    m_grid = new QTableWidget(0, ColCount, this);
    m_grid->setObjectName(QStringLiteral("DbgCrediti"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Chiudere"), QStringLiteral("Nr. Operazione"),
        QStringLiteral("Data Operazione"), QStringLiteral("Tipo Doc."), QStringLiteral("Importo €"),
        QStringLiteral("Cliente"), QStringLiteral("Numero Badge"),
        QStringLiteral("Importo saldato €")});
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Stops the cells from being typed in. The tick boxes still respond, because a checkable item
    // does not depend on the edit triggers.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    col->addWidget(m_grid, 1);
    // The grid's totals at its foot, on the right: each caption beside its amount.
    const auto total = [this](QHBoxLayout *footer, const QString &caption, const QString &name) {
        auto *pair = new QGridLayout;
        footer->addLayout(pair);
        return static_cast<QLabel *>(LayOutFields(this, pair, nullptr,
            {CaptionRow(0, 0, caption, QStringLiteral("caption")),
                CaptionRow(0, 1, {}, name, 1, name)})
                                         .control(name));
    };
    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_sumImporto = total(footer, QStringLiteral("Importo €"), QStringLiteral("LbTotaleImporto"));
    footer->addSpacing(20);
    m_sumSaldato
        = total(footer, QStringLiteral("Importo saldato €"), QStringLiteral("LbTotaleSaldato"));
    col->addLayout(footer);
}

TWnCrediti::~TWnCrediti()
{
    // The grid is still alive here: Qt deletes child widgets later, in the base class destructor.
    GridLayoutStore::Save(m_grid->horizontalHeader(), GridKey);
}

double TWnCrediti::payment() const
{
    try {
        return SignedDigitsToFloat(m_versamento->text());
    } catch (const std::exception &) {
        // Typed text that is no number is no payment.
        return 0;
    }
}

// Brings the window back to no customer, with today as the payment date. The customer code and the
// card are left alone, because SelectCustomer calls this while the code just typed is still
// needed.
void TWnCrediti::reset()
{
    m_loaded = false;
    m_customer = 0;
    m_previous = 0;
    m_available = 0;
    m_saldo = {};
    m_acconto->clear();
    m_versamento->clear();
    m_sconto->clear();
    m_daSaldare->clear();
    m_tipo->setText(QStringLiteral("Acconto"));
    m_data->setText(SystemClock::today().toString(QStringLiteral("dd/MM/yyyy")));
    m_rows.clear();
    fillGrid();
}

// Clears the previous customer first, so an empty code leaves a blank window instead of someone
// else's documents.
void TWnCrediti::SelectCustomer()
{
    reset();
    const QString code = m_cliente->text().trimmed();
    if (code.isEmpty() || !m_dm)
        return;
    bool ok = false;
    m_customer = code.toInt(&ok);
    // Text that is not a whole number is looked up as customer 0.
    if (!ok)
        m_customer = 0;
    const std::optional<double> deposit = m_dm->CaricaCliente(m_customer);
    // This flag, not the deposit's value, tells whether the customer exists: a deposit of 0 is
    // valid. While it is false, payment changes and confirmation do nothing.
    m_loaded = deposit.has_value();
    m_previous = deposit.value_or(0);
    m_acconto->setText(euro(m_previous));
    if (!m_loaded) {
        prompter().showMessage(
            QStringLiteral("Attenzione! Il codice inserito non compare in tabella"));
        m_cliente->setFocus();
    }
    m_available = payment() + m_previous;
    m_rows = m_dm->DocumentiAperti(m_customer);
    TDmCrediti::SpuntaDocumentiVecchi(m_rows, m_available);
    fillGrid();
}

// Reformats the payment and extends the ticks to what it covers. With 40 paid and 20 on deposit,
// 60 is available: of documents of 30, 25 and 40, oldest first, the first two (55) are ticked.
// Ticks already set remain, so a lower payment does not remove them.
void TWnCrediti::PaymentChanged()
{
    if (!m_loaded)
        return;
    m_versamento->setText(euro(payment()));
    m_available = payment() + m_previous;
    TDmCrediti::SpuntaDocumentiVecchi(m_rows, m_available);
    fillGrid();
}

// Rebuilds every cell from the rows, then the totals. The table owns the items it is given and
// deletes those they replace.
void TWnCrediti::fillGrid()
{
    m_filling = true;
    m_grid->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const CreditoRow &r = m_rows[i];
        auto *check = new QTableWidgetItem;
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        check->setCheckState(r.DA_CHIUDERE ? Qt::Checked : Qt::Unchecked);
        m_grid->setItem(i, Chiudere, check);
        const QString texts[] = {QString::number(r.PROGRESSIVO), F::DateTime(r.DATAINSERIMENTO),
            r.TIPODOCUMENTO, F::Money(r.IMPORTO), QString::number(r.CLIENTE),
            QString::number(r.BADGE), F::Money(r.IMPSCALATO())};
        for (int c = Operazione; c < ColCount; ++c) {
            // The tick column has no text, so the texts start one column later: column 1 takes
            // texts[0], and the last, column 7, takes texts[6].
            auto *item = new QTableWidgetItem(texts[c - 1]);
            if (c == Importo || c == Saldato || c == Operazione)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(i, c, item);
        }
    }
    // Lowered once the last cell is set; left raised, it would make the user's ticks go unnoticed.
    m_filling = false;
    showTotals();
}

void TWnCrediti::showTotals()
{
    // Kept in a member because the confirmation registers these same figures, so what is saved is
    // what the user saw.
    m_saldo = TDmCrediti::CalcolaSaldo(m_rows, m_available);
    m_sumImporto->setText(euro(m_saldo.totale));
    m_sumSaldato->setText(euro(m_saldo.scalato));
    // With no customer and no documents the two amounts stay blank. A known customer without
    // documents does get figures, as a payment on account is still possible.
    if (!m_loaded && m_rows.isEmpty()) {
        m_sconto->clear();
        m_daSaldare->clear();
        return;
    }
    m_tipo->setText(m_saldo.tipo == TDmCrediti::Resto::Sconto ? QStringLiteral("Sconto")
                                                              : QStringLiteral("Acconto"));
    m_sconto->setText(F::UpToTwo(m_saldo.resto));
    m_daSaldare->setText(
        m_saldo.daSaldare > 0 ? F::UpToTwo(m_saldo.daSaldare) : QStringLiteral("0"));
}

// Collects the payment, asks for confirmation in one of two forms, and registers it. Answering no
// leaves the window as it was, with nothing written.
void TWnCrediti::SbElaborazioneClick()
{
    if (!m_loaded || !m_dm)
        return;
    TDmCrediti::Versamento v;
    v.cliente = m_customer;
    bool ok = false;
    v.carta = m_carta->text().trimmed().toInt(&ok);
    // An empty or non-numeric card field counts as no credit card.
    if (!ok)
        v.carta = 0;
    CheckedStrToDate(m_data->text(), v.data);
    v.importo = payment();
    if (m_rows.isEmpty()) {
        if (!prompter().askConfirmYesNo(
                QStringLiteral("Non sono presenti operazioni da chiudere.\n\rConfermi il "
                               "versamento in acconto di € ")
                + F::UpToTwo(v.importo) + QStringLiteral("?")))
            return;
        v.tipo = TDmCrediti::Resto::Acconto;
        // With no documents to close, the whole available amount becomes the deposit: 50 paid with
        // 20 already on deposit gives a payment of 50 and a remainder of 70. The old deposit must
        // be included, or it would be lost from the figure passed on.
        v.resto = m_available;
    } else {
        // The remainder is worded as a discount or a deposit; the split "un" + "o sconto" or "
        // acconto" gives the right Italian article for each.
        const bool sconto = m_saldo.tipo == TDmCrediti::Resto::Sconto;
        QString text = QStringLiteral(
                           "Confermi la chiusura delle operazioni selezionate per un totale di € ")
            + F::UpToTwo(m_saldo.scalato);
        if (m_saldo.resto > 0)
            text += QStringLiteral("\n\rcon un")
                + (sconto ? QStringLiteral("o sconto di € ") : QStringLiteral(" acconto di € "))
                + F::UpToTwo(m_saldo.resto) + QStringLiteral(" ?");
        if (!prompter().askConfirmYesNo(text))
            return;
        v.tipo = m_saldo.tipo;
        v.resto = m_saldo.resto;
    }
    // Set after the questions, so the wait cursor covers the registration alone; both outcomes
    // restore it before showing their message.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_dm->RegistraSaldo(v, m_rows);
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        // Nothing was written: the settlement is one transaction.
        prompter().showError(QStringLiteral("ATTENZIONE!!! Operazione interrotta!\n\r")
            + QString::fromUtf8(e.what()));
        m_cliente->setFocus();
        // Returns without a reset, so the customer, the payment and the ticks are still there for
        // another attempt.
        return;
    }
    QApplication::restoreOverrideCursor();
    prompter().showInformation(QStringLiteral("Operazione terminata con successo!"));
    // The customer and the card are emptied here because reset() does not touch them.
    m_cliente->clear();
    m_carta->clear();
    DecodeFields(0);
    reset();
}

#include "TWnTicketSelf.h"

#include "Database.h"
#include "Dataset.h"
#include "DatasetHelpers.h"
#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TDmBadge.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
constexpr int ColId = 12;
constexpr int ColTq = 9;
constexpr int ColTot = 10;

double arrotonda(double x)
{
    return std::round(x * 100.0) / 100.0;
}

// A cell's number: the comma read as the decimal separator too; 0 when empty or not a number.
double valoreCella(const QTableWidgetItem *item)
{
    if (!item)
        return 0;
    QString t = item->text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

QString importo(double v)
{
    return v == 0 ? QString() : QLocale().toString(v, 'f', 2);
}

// The cell editors report their keys to the dialog, which moves on Enter as the grid does.
class EditorKeys : public QStyledItemDelegate {
public:
    EditorKeys(QObject *keys, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_keys(keys)
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor)
            editor->installEventFilter(m_keys);
        return editor;
    }

private:
    QObject *m_keys;
};
} // namespace

bool TWnTicketSelf::ScriviSlot(Dataset &record, const QList<Coppia> &coppie)
{
    if (coppie.size() > MaxSlot)
        return false;
    EditIfBrowse(record);
    double totale = 0;
    for (int n = 1; n <= MaxSlot; ++n) {
        const Coppia c = n <= coppie.size() ? coppie.at(n - 1) : Coppia {};
        record.setValue(QStringLiteral("DITTATICKET%1").arg(n), c.ditta);
        record.setValue(QStringLiteral("TICKETIMPUNITARIO%1").arg(n), arrotonda(c.valore));
        record.setValue(QStringLiteral("NUMEROTICKET%1").arg(n), c.numero);
        totale += arrotonda(c.numero * arrotonda(c.valore));
    }
    record.setValue(QStringLiteral("IMPTICKET"), arrotonda(totale));
    return true;
}

TWnTicketSelf::TWnTicketSelf(
    Database &db, Dataset &record, bool mostraImporto, TDeskPrompter *prompter, QWidget *parent)
    : TDataForm(parent, QStringLiteral("WnTicketSelf"), QStringLiteral("Ticket"), 0)
    , m_record(record)
{
    // Enter moves through the grid's cells; the dialog closes only with OK.
    useOwnKeys();
    setPrompter(prompter);
    auto *l = new QVBoxLayout(this);
    // A deposit has no amount to pay: its record has no net amount to read.
    const QString netto = mostraImporto ? QStringLiteral("Importo netto: € ")
            + QLocale().toString(record.value(QStringLiteral("IMPORTONETTO")).toDouble(), 'f', 2)
                                        : QString();
    const FormBase::FormFields testa = FormBase::LayOutLine(this, l, nullptr,
        {FormBase::CaptionRow(
            0, 0, netto, QStringLiteral("Importo"), 1, QStringLiteral("PnImporto"))});
    PnImporto = static_cast<QLabel *>(testa.control(QStringLiteral("Importo")));
    PnImporto->setVisible(mostraImporto);

    creaGriglia(TDmBadge(db).DitteTicket());
    l->addWidget(SG);
    caricaSlot();
    Totali();
    l->addLayout(creaBottoni());
    connect(SG, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() >= 1 && item->column() <= 8 && item->row() < m_ditte)
            Totali();
    });
    resize(760, sizeHint().height());
    if (m_ditte > 0)
        SG->setCurrentCell(0, 1);
    SG->setFocus();
}

void TWnTicketSelf::creaGriglia(const QList<QPair<int, QString>> &ditte)
{
    m_ditte = int(ditte.size());
    // The issuers, an empty row and the totals; without issuers the grid keeps its 11 rows.
    SG = new QTableWidget(m_ditte > 0 ? m_ditte + 2 : 11, 13, this);
    SG->setObjectName(QStringLiteral("SG"));
    SG->setHorizontalHeaderLabels(
        {QStringLiteral("Ditta"), QStringLiteral("Imp. €"), QStringLiteral("Q."),
            QStringLiteral("Imp. €"), QStringLiteral("Q."), QStringLiteral("Imp. €"),
            QStringLiteral("Q."), QStringLiteral("Imp. €"), QStringLiteral("Q."),
            QStringLiteral("T.Q."), QStringLiteral("Tot. €"), QString(), QString()});
    SG->verticalHeader()->hide();
    SG->setColumnHidden(ColId, true);
    const int larghezze[] = {150, 40, 20, 40, 20, 40, 20, 40, 20, 28, 44, 20};
    for (int c = 0; c < 12; ++c)
        SG->setColumnWidth(c, larghezze[c] + 20);
    // The company names give way to the amounts: every column up to the totals in sight.
    SG->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    for (int r = 0; r < SG->rowCount(); ++r)
        for (int c = 0; c < 13; ++c) {
            auto *item = new QTableWidgetItem;
            if (r >= m_ditte || c == 0 || c >= ColTq)
                item->setFlags(Qt::ItemIsEnabled);
            SG->setItem(r, c, item);
        }
    for (int r = 0; r < m_ditte; ++r) {
        SG->item(r, 0)->setText(ditte.at(r).second);
        SG->item(r, ColId)->setText(QString::number(ditte.at(r).first));
    }
    SG->item(SG->rowCount() - 1, 0)->setText(QStringLiteral("Totali"));
    SG->setItemDelegate(new EditorKeys(this, SG));
    SG->installEventFilter(this);
    SG->setTabKeyNavigation(false);
    SG->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    // Every row in sight, the totals too: the grid is as tall as its rows.
    SG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG->resizeRowsToContents();
    int alto = SG->horizontalHeader()->sizeHint().height() + 2 * SG->frameWidth();
    for (int r = 0; r < SG->rowCount(); ++r)
        alto += SG->rowHeight(r);
    SG->setMinimumHeight(alto + SG->horizontalScrollBar()->sizeHint().height());
}

// The record's slots, each issuer's pairs from the left.
void TWnTicketSelf::caricaSlot()
{
    for (int n = 1; n <= MaxSlot; ++n) {
        const int ditta = m_record.value(QStringLiteral("DITTATICKET%1").arg(n)).toInt();
        if (ditta == 0)
            continue;
        for (int r = 0; r < m_ditte; ++r) {
            if (SG->item(r, ColId)->text().toInt() != ditta)
                continue;
            for (int c = 1; c <= 7; c += 2) {
                if (valoreCella(SG->item(r, c)) != 0)
                    continue;
                const double v
                    = m_record.value(QStringLiteral("TICKETIMPUNITARIO%1").arg(n)).toDouble();
                const int k = m_record.value(QStringLiteral("NUMEROTICKET%1").arg(n)).toInt();
                if (v != 0)
                    SG->item(r, c)->setText(QLocale().toString(v, 'f', 2));
                if (k != 0)
                    SG->item(r, c + 1)->setText(QString::number(k));
                break;
            }
            break;
        }
    }
}

QHBoxLayout *TWnTicketSelf::creaBottoni()
{
    const FormBase::DialogButtons b
        = FormBase::AddDialogButtons(this, QStringLiteral("&OK"), QStringLiteral("&Annulla"));
    BbOk = b.ok;
    BbOk->setObjectName(QStringLiteral("BbOk"));
    BitBtn1 = b.cancel;
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    connect(BbOk, &QPushButton::clicked, this, &TWnTicketSelf::Conferma);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    return FormBase::DialogButtonsRow(this, b, false);
}

// Enter moves to the next cell: to the right up to the last count, then to the first face
// value of the next issuer, from the last issuer back to the first. Enter on a face value
// sets its count to 1. It never reaches the OK button: the dialog closes only with OK.
bool TWnTicketSelf::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's keys and its cell editors' only, not those of a message over the dialog.
    const auto *w = qobject_cast<const QWidget *>(watched);
    if (event->type() != QEvent::KeyPress || !w || (w != SG && !SG->isAncestorOf(w)))
        return TDataForm::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
        return true;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return TDataForm::eventFilter(watched, event);
    if (m_ditte == 0)
        return true;
    const int r = SG->currentRow(), c = SG->currentColumn();
    if (r < 0 || r >= m_ditte || c < 1 || c > 8) {
        SG->setCurrentCell(0, 1);
        return true;
    }
    QString testo = SG->item(r, c)->text();
    if (auto *editor = qobject_cast<QLineEdit *>(watched))
        testo = editor->text();
    // Moving commits the cell being edited.
    if (c < 8)
        SG->setCurrentCell(r, c + 1);
    else
        SG->setCurrentCell((r + 1) % m_ditte, 1);
    if (c % 2 == 1 && !testo.trimmed().isEmpty())
        SG->item(r, c + 1)->setText(QStringLiteral("1"));
    Totali();
    return true;
}

int TWnTicketSelf::ShowTicketSelf(
    Database &db, Dataset &record, bool mostraImporto, TDeskPrompter *prompter, QWidget *parent)
{
    TWnTicketSelf dialog(db, record, mostraImporto, prompter, parent);
    return dialog.exec();
}

QList<TWnTicketSelf::Coppia> TWnTicketSelf::Coppie() const
{
    QList<Coppia> out;
    for (int r = 0; r < m_ditte; ++r)
        for (int c = 1; c <= 7; c += 2) {
            const double v = valoreCella(SG->item(r, c));
            const int k = int(valoreCella(SG->item(r, c + 1)));
            if (v != 0 || k != 0)
                out.append({SG->item(r, ColId)->text().toInt(), v, k});
        }
    return out;
}

void TWnTicketSelf::Totali()
{
    const QSignalBlocker blocca(SG);
    double colonne[9] = {};
    double tq = 0, tot = 0;
    for (int r = 0; r < m_ditte; ++r) {
        double riga = 0, ticket = 0;
        for (int c = 1; c <= 7; c += 2) {
            const double v = valoreCella(SG->item(r, c));
            const double k = valoreCella(SG->item(r, c + 1));
            if (!SG->item(r, c)->text().trimmed().isEmpty())
                SG->item(r, c)->setText(QLocale().toString(v, 'f', 2));
            riga += v * k;
            ticket += k;
            colonne[c] += v;
            colonne[c + 1] += k;
        }
        SG->item(r, ColTot)->setText(importo(riga));
        SG->item(r, ColTq)->setText(ticket == 0 ? QString() : QLocale().toString(ticket));
        tq += ticket;
        tot += riga;
    }
    const int ultima = SG->rowCount() - 1;
    for (int c = 1; c <= 8; ++c)
        SG->item(ultima, c)->setText(c % 2 ? importo(colonne[c])
                : colonne[c] == 0          ? QString()
                                           : QLocale().toString(colonne[c]));
    SG->item(ultima, ColTq)->setText(tq == 0 ? QString() : QLocale().toString(tq));
    SG->item(ultima, ColTot)->setText(importo(tot));
}

// More than four pairs are refused with the reason: none of the tickets typed is lost.
void TWnTicketSelf::Conferma()
{
    if (!ScriviSlot(m_record, Coppie())) {
        if (TDeskPrompter *p = runPrompter())
            p->showError(QStringLiteral(
                "ATTENZIONE!!!\n\rSi possono registrare al massimo quattro tagli di ticket."));
        return;
    }
    accept();
}

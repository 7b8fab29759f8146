/*
 * Moves lines of one table's order to another table from a modal dialog. The grid is filled once
 * from the data module, with the line number and the exact quantity kept as item data behind the
 * shown texts. Ok and SpostaTutto check the destination and the transaction, then both end in
 * sposta, which collects the lines from the grid and moves them under the claim. Refusals are
 * raised as exceptions and shown in those two handlers, which then close the dialog. So the caller
 * goes by m_risultato and not by the modal result.
 */
#include "TWnSpostamentoComanda.h"

#include "EDatiErrati.h"
#include "FormBase.h"
#include "TDeskPrompter.h"
#include "TDmVistaTavoli.h"
#include "TMWnWaiting.h"
#include "VistaTavoliLock.h"

#include <QApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace desk {

namespace {

// Columns 4 and 5 carry the same title: 4 is the quantity ordered, shown only, and 5 the quantity
// the operator types.
constexpr int ColQta = 4;
constexpr int ColDaSpostare = 5;

// The quantity to move: up to three digits.
class QuantitaDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // The cast holds as long as a plain row yields a line edit. Three digits allow 0 to 999,
        // with no sign and no decimals.
        auto *e = static_cast<QLineEdit *>(
            FormBase::NewFieldControl(parent, FormBase::ColumnRow({}, {})));
        FormBase::TypeDigitsOnly(e, 3);
        return e;
    }
};

// Fifteen significant digits hide the noise of binary fractions, and no trailing zeros are
// written: 2.0 gives "2" and 0.1 + 0.2 gives "0.3".
QString numero(double v)
{
    return QString::number(v, 'g', 15);
}

// Closes the waiting window however the move ends.
struct Attesa {
    // May be null: the destructor and the progress callback both test it.
    TWnWaiting *w;
    explicit Attesa(const QString &testo)
        : w(ShowWaiting(testo))
    {
    }
    ~Attesa()
    {
        if (w)
            w->close();
    }
    // A copy would close the same window a second time.
    Attesa(const Attesa &) = delete;
    Attesa &operator=(const Attesa &) = delete;
};

} // namespace

TWnSpostamentoComanda::TWnSpostamentoComanda(
    TDmVistaTavoli &dm, TDeskPrompter &prompter, int sorgente, QWidget *parent)
    : TDataForm(
        parent, QStringLiteral("WnSpostamentoComanda"), QStringLiteral("Spostamento comanda"), 0)
    , m_dm(dm)
    , m_sorgente(sorgente)
{
    // Enter belongs to the grid's cells and presses no button.
    useOwnKeys();
    // Set before the grid is built, because the handlers connected there report through
    // prompter().
    setPrompter(&prompter);
    // The grid first: Tab starts in it, though it stands below the selection.
    creaGriglia(sorgente);
    QGroupBox *selezione = creaSelezione(sorgente);
    auto *l = new QVBoxLayout(this);
    l->addWidget(selezione);
    l->addWidget(SgComanda, 1);
    creaBottoni(l);
    resize(430, 360);
}

// The rows are loaded and the first cell is chosen before currentCellChanged is connected, so
// filling the grid runs neither the column rule nor the quantity check.
void TWnSpostamentoComanda::creaGriglia(int sorgente)
{
    SgComanda = new QTableWidget(0, 6, this);
    SgComanda->setHorizontalHeaderLabels(
        {QStringLiteral("Transaz."), QStringLiteral("Art."), QStringLiteral("Descrizione Articolo"),
            QStringLiteral("Prezzo"), QString::fromUtf8("Q.tà"), QString::fromUtf8("Q.tà")});
    const int larghezze[] = {60, 35, 140, 40, 35, 35};
    for (int c = 0; c < 6; ++c)
        SgComanda->setColumnWidth(c, larghezze[c]);
    SgComanda->verticalHeader()->hide();
    SgComanda->verticalHeader()->setDefaultSectionSize(15);
    // A view does not take ownership of its delegate, so the grid is made its parent.
    SgComanda->setItemDelegateForColumn(ColDaSpostare, new QuantitaDelegate(SgComanda));
    SgComanda->setEditTriggers(QAbstractItemView::AllEditTriggers);
    SgComanda->setSelectionMode(QAbstractItemView::SingleSelection);
    caricaRighe(sorgente);
    // Each column at least as wide as its title and its widest value.
    for (int c = 0; c < 6; ++c) {
        SgComanda->resizeColumnToContents(c);
        SgComanda->setColumnWidth(c, qMax(larghezze[c], SgComanda->columnWidth(c)));
    }
    if (SgComanda->rowCount() > 0)
        SgComanda->setCurrentCell(0, ColDaSpostare);
    connect(SgComanda, &QTableWidget::currentCellChanged, this,
        [this](int riga, int colonna, int rigaPrima, int) {
            // Only ColDaSpostare can be filled in: choosing another cell sends the cursor to that
            // column of the same row, which raises this signal again.
            if (colonna != ColDaSpostare && riga >= 0) {
                SgComanda->setCurrentCell(riga, ColDaSpostare);
                return;
            }
            // The first selection has no previous row (-1), and a move within a row leaves nothing
            // to check.
            if (rigaPrima < 0 || rigaPrima == riga)
                return;
            try {
                controllaRiga(rigaPrima);
            } catch (const EDatiErrati &e) {
                // The dialog stays on the line to mend.
                QMetaObject::invokeMethod(
                    this,
                    [this, rigaPrima] { SgComanda->setCurrentCell(rigaPrima, ColDaSpostare); },
                    Qt::QueuedConnection);
                prompter().showError(QString::fromUtf8(e.what()));
            }
        });
}

// Fills one row per order line. It writes all six cells of each row, and the readers below rely on
// that: they use item() without testing for null.
void TWnSpostamentoComanda::caricaRighe(int sorgente)
{
    const QList<TDmVistaTavoli::RigaComanda> righe = m_dm.RigheComanda(sorgente);
    SgComanda->setRowCount(int(righe.size()));
    for (int r = 0; r < righe.size(); ++r) {
        const TDmVistaTavoli::RigaComanda &l = righe.at(r);
        const QStringList testi {QString::number(l.transazione), QString::number(l.articolo),
            l.descrizione, QLocale().toString(l.prezzo, 'f', 2), numero(l.quantita), QString()};
        for (int c = 0; c < 6; ++c) {
            auto *it = new QTableWidgetItem(testi.at(c));
            // The other columns can be neither edited nor selected.
            if (c != ColDaSpostare)
                it->setFlags(it->flags() & ~(Qt::ItemIsEditable | Qt::ItemIsSelectable));
            SgComanda->setItem(r, c, it);
        }
        // The line number is not shown, but sposta needs it to name the line. The quantity is
        // stored as a number too, so that comparisons do not depend on its text.
        SgComanda->item(r, 0)->setData(Qt::UserRole, l.riga);
        SgComanda->item(r, ColQta)->setData(Qt::UserRole, l.quantita);
    }
}

QGroupBox *TWnSpostamentoComanda::creaSelezione(int sorgente)
{
    using FormBase::NamedColumnRow;
    const FormBase::FieldBox selezione
        = FormBase::AddColumnBox(this, QStringLiteral(" Selezione "), nullptr,
            {
                NamedColumnRow(QStringLiteral("Nr. tav. sorgente: "),
                    QStringLiteral("TAVOLO_SORGENTE"), QStringLiteral("EdNrTavSorgente")),
                NamedColumnRow(QStringLiteral("Nr. tav. destinazione: "),
                    QStringLiteral("TAVOLO_DESTINAZIONE"), QStringLiteral("EdNrTavDestinazione")),
                NamedColumnRow(QStringLiteral("Nr. transazione: "), QStringLiteral("TRANSAZIONE"),
                    QStringLiteral("EdNrTransazione")),
            });
    const FormBase::FormFields &made = selezione.fields;
    EdNrTavSorgente = made.edit(QStringLiteral("TAVOLO_SORGENTE"));
    EdNrTavSorgente->setText(QString::number(sorgente));
    EdNrTavSorgente->setEnabled(false);
    EdNrTavDestinazione = made.edit(QStringLiteral("TAVOLO_DESTINAZIONE"));
    FormBase::TypeDigitsOnly(EdNrTavDestinazione);
    EdNrTransazione = made.edit(QStringLiteral("TRANSAZIONE"));
    FormBase::TypeDigitsOnly(EdNrTransazione);
    return selezione.box;
}

// Enter presses none of them: the move is given up or made only by a click or its key.
void TWnSpostamentoComanda::creaBottoni(QBoxLayout *layout)
{
    const QList<QPushButton *> b = FormBase::AddButtonRow(this, layout,
        {
            {.name = QStringLiteral("BbOk"),
                .text = QStringLiteral("&OK"),
                .onClick = [this] { Ok(); }},
            {.name = QStringLiteral("BbSpostaTutto"),
                .text = QStringLiteral("&Sposta tutto"),
                .onClick = [this] { SpostaTutto(); }},
            {.name = QStringLiteral("BbAnnulla"),
                .text = QStringLiteral("&Annulla"),
                .onClick = [this] { Annulla(); }},
        });
    // The indexes follow the order of the list above.
    BbOk = b.at(0);
    BbSpostaTutto = b.at(1);
    BbAnnulla = b.at(2);
}

// The modal result is dropped because a refused move also closes the dialog as accepted.
// Risultato() tells them apart: it is still Aperto (3) when no move was begun.
int TWnSpostamentoComanda::ShowSpostamentoComanda(
    TDmVistaTavoli &dm, TDeskPrompter &prompter, int sorgente, int &destinazione, QWidget *parent)
{
    TWnSpostamentoComanda d(dm, prompter, sorgente, parent);
    d.exec();
    destinazione = d.destinazione();
    return d.Risultato();
}

int TWnSpostamentoComanda::destinazione() const
{
    return EdNrTavDestinazione->text().toInt();
}

double TWnSpostamentoComanda::ordinata(int riga) const
{
    return SgComanda->item(riga, ColQta)->data(Qt::UserRole).toDouble();
}

// An empty cell reads as 0, which means that the line stays where it is.
double TWnSpostamentoComanda::daSpostare(int riga) const
{
    return SgComanda->item(riga, ColDaSpostare)->text().toDouble();
}

int TWnSpostamentoComanda::transazioneRiga(int riga) const
{
    return SgComanda->item(riga, 0)->text().toInt();
}

// Raises EDatiErrati when more is to be moved than was ordered: with 2 ordered, 3 is refused,
// while 1, 2, 0 and blank pass. A row outside the grid is ignored.
void TWnSpostamentoComanda::controllaRiga(int riga)
{
    if (riga < 0 || riga >= SgComanda->rowCount())
        return;
    const double q = daSpostare(riga);
    if (q == 0 || q <= ordinata(riga))
        return;
    prompter().beep();
    SgComanda->setFocus();
    throw EDatiErrati(QStringLiteral("L'articolo \"") + SgComanda->item(riga, 1)->text()
        + QStringLiteral("  ") + SgComanda->item(riga, 2)->text()
        + QString::fromUtf8("\"\n\rha una q.tà da spostare = ") + numero(q)
        + QString::fromUtf8("\n\rmaggiore della q.tà comanda = ") + numero(ordinata(riga)));
}

void TWnSpostamentoComanda::controllaDestinazione()
{
    const int d = destinazione();
    m_dm.ControllaTavoloSala(QStringLiteral("Tavolo destinazione nr. "), d);
    // State "U" marks a table joined to another one. It is refused as a destination, and the
    // message names the table it is joined to.
    if (m_dm.GetStatoTavolo(d) == QLatin1String("U")) {
        EdNrTavDestinazione->setFocus();
        rifiuta(QStringLiteral("Impossibile effettuare lo spostamento\n\rIl tavolo ")
            + QString::number(d) + QString::fromUtf8(" è unito al tavolo ")
            + QString::number(m_dm.GetTavoloUnione(d)));
    }
}

// True for an empty field, with transazione 0 meaning no restriction, and for a number found in
// the grid. With lines of transactions 7 and 9, typing 9 gives true, while 8 and 0 give false.
bool TWnSpostamentoComanda::transazioneValida(int &transazione) const
{
    transazione = 0;
    if (EdNrTransazione->text().isEmpty())
        return true;
    transazione = EdNrTransazione->text().toInt();
    if (transazione == 0)
        return false;
    for (int r = 0; r < SgComanda->rowCount(); ++r)
        if (transazioneRiga(r) == transazione)
            return true;
    return false;
}

// Does not return: the callers count on the exception to stop the move.
void TWnSpostamentoComanda::rifiuta(const QString &testo)
{
    throw EUnione(testo);
}

int TWnSpostamentoComanda::destinazioneETransazione()
{
    controllaDestinazione();
    int t = 0;
    if (!transazioneValida(t)) {
        EdNrTransazione->setFocus();
        rifiuta(QStringLiteral("Impossibile effettuare lo spostamento\n\rTransazione nr. ")
            + EdNrTransazione->text() + QStringLiteral(" errata"));
    }
    return t;
}

// Checks every row again before anything moves, since the last cell typed in may not have been
// left yet. A refusal is shown and the dialog closes with m_risultato unchanged.
void TWnSpostamentoComanda::Ok()
{
    try {
        for (int r = 0; r < SgComanda->rowCount(); ++r)
            controllaRiga(r);
        const int t = destinazioneETransazione();
        bool qualcuna = false;
        bool tutto = true;
        for (int r = 0; r < SgComanda->rowCount(); ++r) {
            qualcuna = qualcuna || daSpostare(r) != 0;
            // Stays true only if each line goes in full and belongs to the transaction, when one
            // is given. With 2 and 3 ordered, typing 2 and 3 keeps it true; 2 and 1 make it false.
            tutto = tutto && daSpostare(r) == ordinata(r) && (t == 0 || transazioneRiga(r) == t);
        }
        // An empty grid ends here as well, because no row sets qualcuna.
        if (!qualcuna)
            rifiuta(
                QString::fromUtf8("Impossibile effettuare lo spostamento\n\rOccorre inserire le "
                                  "qtà da spostare!"));
        sposta(tutto, Spostato);
    } catch (const std::exception &e) {
        prompter().showError(QString::fromUtf8(e.what()));
    }
    done(QDialog::Accepted);
}

// Writes the ordered quantity into each line that qualifies, so that sposta can read the grid just
// as it does for Ok. With transactions 7, 7, 9 and 7 typed, two lines are filled and tutte becomes
// false.
void TWnSpostamentoComanda::SpostaTutto()
{
    try {
        const int t = destinazioneETransazione();
        bool tutte = true;
        for (int r = 0; r < SgComanda->rowCount(); ++r) {
            if (t == 0 || transazioneRiga(r) == t)
                SgComanda->item(r, ColDaSpostare)->setText(SgComanda->item(r, ColQta)->text());
            else
                tutte = false;
        }
        sposta(t == 0 || tutte, SpostatoTutto);
    } catch (const std::exception &e) {
        prompter().showError(QString::fromUtf8(e.what()));
    }
    done(QDialog::Accepted);
}

void TWnSpostamentoComanda::Annulla()
{
    m_risultato = Annullato;
    done(QDialog::Rejected);
}

// Reads the lines and the destination before the claim is taken; tutto is passed on to
// SpostaComanda, and codice becomes the result.
void TWnSpostamentoComanda::sposta(bool tutto, int codice)
{
    int t = 0;
    // The return value is not needed: both callers have already refused a wrong transaction, so t
    // is 0 or a number in the grid.
    transazioneValida(t);
    QList<TDmVistaTavoli::Spostamento> righe;
    for (int r = 0; r < SgComanda->rowCount(); ++r) {
        // Lines of other transactions are left out even when a quantity was typed beside them.
        if (daSpostare(r) == 0 || (t != 0 && transazioneRiga(r) != t))
            continue;
        righe << TDmVistaTavoli::Spostamento {
            SgComanda->item(r, 0)->data(Qt::UserRole).toInt(), daSpostare(r)};
    }
    const int d = destinazione();
    SottoBloccoTavoli(m_dm, prompter(), m_sorgente, d, [&] {
        // Set only once the claim is held: if the operator gives up waiting, the result stays
        // Aperto.
        m_risultato = codice;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        try {
            // Declared inside the try so that the waiting window is closed before a handler beeps
            // or passes the error on.
            Attesa attesa(QStringLiteral("Spostamento comanda in corso..."));
            m_dm.SpostaComanda(m_sorgente, d, righe, tutto, [&attesa](int fatti, int totale) {
                if (attesa.w) {
                    attesa.w->SetMax(totale);
                    attesa.w->SetPosition(fatti);
                }
            });
        } catch (const EProgComanda &) {
            // Each way out takes back the wait cursor exactly once.
            QApplication::restoreOverrideCursor();
            prompter().beep();
            throw;
        } catch (...) {
            QApplication::restoreOverrideCursor();
            throw;
        }
        QApplication::restoreOverrideCursor();
    });
}

} // namespace desk

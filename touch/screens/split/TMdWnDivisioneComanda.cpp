/*
 * Moves rows between two datasets shown side by side, by copying the current row into the other
 * dataset and then deleting or reducing the original. Buttons and double clicks end in MuoviRiga,
 * SpostaTutto or MuoviRigaInParte, which work through the virtual CopiaRiga and EliminaRiga, so a
 * descendant changes the handling of a row in one place. A Direzione decides which dataset gives
 * and which receives. Both datasets start as null and are set later; until then the moves do
 * nothing. The totals are recomputed by AggiornaTotali after each move.
 */
#include "TMdWnDivisioneComanda.h"

#include "Dataset.h"
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "EditScope.h"
#include "SplitScreenParts.h"
#include "TColor95Button.h"
#include "TDmTouchTables.h"
#include "TWnDouble.h"
#include "TWnMessageDlg.h"
#include "TouchGeometry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>
#include <tuple>

namespace {

const QString QtaOrdinata = QStringLiteral("QTAORDINATA");

DatasetGrid *griglia(const char *name, QWidget *parent)
{
    auto *g = new DatasetGrid(parent);
    g->setObjectName(QLatin1String(name));
    g->setReadOnly(true);
    g->setSortable(false);
    return g;
}

const QList<DatasetColumn> &colonne()
{
    // Built at the first call and shared by both grids, so the two sides show the same columns;
    // the widths add up to 150 + 56 + 70 = 276.
    static const QList<DatasetColumn> c {
        {QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), QStringLiteral("Descrizione"), 150},
        {QStringLiteral("QTA_ORDINATA"), QStringLiteral("Q.tà"), 56},
        {QStringLiteral("IM_PREZZO_TOTALE"), QStringLiteral("Prezzo"), 70}};
    return c;
}

} // namespace

TMdWnDivisioneComanda::TMdWnDivisioneComanda(QWidget *parent)
    : TouchDialogFrame(QStringLiteral("Divisione Comanda"), parent)
{
    setObjectName(QStringLiteral("MdWnDivisioneComanda"));
    auto *griglie = new QHBoxLayout;

    m_gdSorgente = griglia("GdComandaSorgente", this);
    m_totSorgente = new QLabel(this);
    // The navigator is named by the direction in which rows leave its grid: Destra for the left
    // grid, Sinistra for the right one.
    QVBoxLayout *sinistra = LatoDivisione(m_gdSorgente, m_totSorgente, navigatore(Destra));

    m_btnDestra = PulsanteDivisione(QStringLiteral("Muovi riga >"), "BtnMuoviDestra", this);
    m_btnInParte
        = PulsanteDivisione(QStringLiteral("Muovi riga\nin parte"), "BtnMuoviInParte", this);
    m_btnSinistra = PulsanteDivisione(QStringLiteral("< Muovi riga"), "BtnMuoviSinistra", this);
    m_btnTutto = PulsanteDivisione(QStringLiteral("Sposta tutto"), "BtnSpostaTutto", this);
    QVBoxLayout *centro = MosseDivisione({m_btnDestra, m_btnInParte, m_btnSinistra, m_btnTutto});

    m_gdDestinazione = griglia("GdComandaDestinazione", this);
    m_totDestinazione = new QLabel(this);
    QVBoxLayout *destra = LatoDivisione(m_gdDestinazione, m_totDestinazione, navigatore(Sinistra));

    griglie->addLayout(sinistra, 1);
    griglie->addLayout(centro);
    griglie->addLayout(destra, 1);
    body()->addLayout(griglie, 1);

    addOkAnnullaRow();

    connect(m_btnDestra, &QAbstractButton::clicked, this, [this] { MuoviRiga(Destra); });
    connect(m_btnSinistra, &QAbstractButton::clicked, this, [this] { MuoviRiga(Sinistra); });
    // A double click moves the dataset's current row; the index of the clicked cell is not passed
    // on.
    connect(m_gdSorgente, &QAbstractItemView::doubleClicked, this, [this] { MuoviRiga(Destra); });
    connect(
        m_gdDestinazione, &QAbstractItemView::doubleClicked, this, [this] { MuoviRiga(Sinistra); });
    connect(m_btnTutto, &QAbstractButton::clicked, this, [this] { SpostaTutto(); });
    connect(m_btnInParte, &QAbstractButton::clicked, this, [this] { MuoviRigaInParte(); });
    connect(BtnOk(), &QAbstractButton::clicked, this, [this] { done(mrOk); });
    connect(BtnAnnulla(), &QAbstractButton::clicked, this, [this] { done(mrCancel); });
    resize(790, 590);
    // With no dataset set yet this leaves both totals empty.
    AggiornaTotali();
}

QWidget *TMdWnDivisioneComanda::navigatore(Direzione griglia)
{
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    // First, prior, next, last as the order module moves a dataset (0, 2, 1, 3).
    const struct {
        const char *caption;
        int verso;
    } tasti[] = {{"|<", 0}, {"<", 2}, {">", 1}, {">|", 3}};
    // The keys are stored in screen order, so Navigatore(griglia, 1) is "<" although its verso is
    // 2.
    for (const auto &t : tasti) {
        auto *b = PulsanteDivisione(QLatin1String(t.caption), "BtnNavigatore", w);
        b->setMinimumHeight(TouchGeometry::MinTouchHeight);
        l->addWidget(b);
        m_navigatori[griglia] << b;
        const int verso = t.verso;
        // The dataset is looked up at the click, since SetSorgente and SetDestinazione run after
        // the constructor has made these keys.
        connect(b, &QAbstractButton::clicked, this, [this, griglia, verso] {
            if (Dataset *d = griglia == Destra ? m_sorgente : m_destinazione)
                TDmTouchTables::MoveDataSet(*d, verso);
        });
    }
    return w;
}

TColor95Button *TMdWnDivisioneComanda::Navigatore(Direzione griglia, int tasto) const
{
    // QList::value gives nullptr for a tasto outside 0 to 3; griglia indexes a plain array and has
    // to be Destra or Sinistra.
    return m_navigatori[griglia].value(tasto);
}

// Only the pointer is kept and nothing here deletes it, so the dataset has to stay alive as long
// as the dialog can use it. Null is accepted by the moves and the totals.
void TMdWnDivisioneComanda::SetSorgente(Dataset *dataset)
{
    m_sorgente = dataset;
    m_gdSorgente->setDataset(dataset);
    m_gdSorgente->setColumns(colonne());
    AggiornaTotali();
}

void TMdWnDivisioneComanda::SetDestinazione(Dataset *dataset)
{
    m_destinazione = dataset;
    m_gdDestinazione->setDataset(dataset);
    m_gdDestinazione->setColumns(colonne());
    AggiornaTotali();
}

Dataset *TMdWnDivisioneComanda::sorgente(Direzione d) const
{
    return d == Destra ? m_sorgente : m_destinazione;
}

Dataset *TMdWnDivisioneComanda::destinazione(Direzione d) const
{
    return d == Destra ? m_destinazione : m_sorgente;
}

void TMdWnDivisioneComanda::CopiaRiga(Direzione direzione, double quantita)
{
    Dataset *da = sorgente(direzione);
    Dataset *a = destinazione(direzione);
    if (!da || !a || da->isEmpty())
        return;
    a->append();
    for (const QString &campo : da->fieldNames()) {
        // The keys stay behind, so the copy does not carry the identity of the row it came from. A
        // field the target lacks is skipped too.
        if (campo.compare(QLatin1String("RecId"), Qt::CaseInsensitive) == 0
            || campo.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0 || !a->hasField(campo))
            continue;
        // A row of 3 copied with quantita 1 arrives with 1; copied with -1 it arrives with 3. The
        // exact comparison works because callers pass -1 as a literal.
        if (campo.compare(QtaOrdinata, Qt::CaseInsensitive) == 0 && quantita != -1)
            a->setValue(campo, quantita);
        else
            a->setValue(campo, da->value(campo));
    }
    a->post();
}

void TMdWnDivisioneComanda::EliminaRiga(Direzione direzione)
{
    Dataset *da = sorgente(direzione);
    if (da && !da->isEmpty())
        da->deleteRecord();
}

void TMdWnDivisioneComanda::MuoviRiga(Direzione direzione)
{
    // The target is checked here as well as in CopiaRiga: without one CopiaRiga would return
    // silently and EliminaRiga would then delete a row that was never copied.
    Dataset *da = sorgente(direzione);
    if (!da || da->isEmpty() || !destinazione(direzione))
        return;
    // Copy first: after the delete the source's current row is no longer the one to move.
    CopiaRiga(direzione, -1);
    EliminaRiga(direzione);
    AggiornaTotali();
}

void TMdWnDivisioneComanda::SpostaTutto()
{
    if (!m_sorgente || !m_destinazione)
        return;
    // Painting is held back while rows go one by one. No path leaves between here and the two
    // calls that turn it on again, and the break passes through them too.
    m_gdSorgente->setUpdatesEnabled(false);
    m_gdDestinazione->setUpdatesEnabled(false);
    while (!m_sorgente->isEmpty()) {
        m_sorgente->first();
        // Each pass has to lower the count: two rows go 2, 1, 0 in two passes. If EliminaRiga is
        // overridden to keep the row, 2 >= 2 ends the loop after one copy.
        const int prima = m_sorgente->recordCount();
        MuoviRiga(Destra);
        if (m_sorgente->recordCount() >= prima)
            break; // a descendant that keeps the row: no endless loop
    }
    m_gdSorgente->setUpdatesEnabled(true);
    m_gdDestinazione->setUpdatesEnabled(true);
    AggiornaTotali();
}

ModalResult TMdWnDivisioneComanda::ChiediQuantita(double &quantita)
{
    return ShowDouble(
        quantita, QStringLiteral("Spostamento Quantità"), QStringLiteral("Q.tà da spostare"), this);
}

void TMdWnDivisioneComanda::ErroreQuantita(const QString &testo)
{
    QApplication::beep();
    ShowTouchMessage(messageLog, TouchMessageKind::Errore, testo, this);
}

void TMdWnDivisioneComanda::MuoviRigaInParte()
{
    if (!m_sorgente || !m_destinazione || m_sorgente->isEmpty())
        return;
    double quantita = 0;
    // The quantity is asked before the field is checked, so a source without QTAORDINATA ends here
    // with nothing moved.
    if (ChiediQuantita(quantita) != mrOk || !m_sorgente->hasField(QtaOrdinata))
        return;
    const double qtaRiga = m_sorgente->value(QtaOrdinata).toDouble();
    // With 3 in the row, 5 is refused with a message and both datasets stay as they were; 3 itself
    // is allowed and moves the row whole.
    if (quantita > qtaRiga) {
        ErroreQuantita(
            QStringLiteral("Non e' possibile spostare una q.tà maggiore di quella in comanda"));
        return;
    }
    // Zero or a negative quantity ends without a message.
    if (quantita <= 0)
        return;
    // Holds the quantity while the virtual CopiaRiga and EliminaRiga run, so an override can tell
    // a partial move from a whole one; it returns to -1 below.
    m_quantita = quantita;
    CopiaRiga(Destra, quantita);
    // Moving 1 out of 3 leaves the source row with 2. Moving all 3 deletes the row, so none stays
    // behind with quantity 0.
    if (quantita < qtaRiga) {
        EditScope scope(*m_sorgente);
        m_sorgente->edit();
        m_sorgente->setValue(QtaOrdinata, qtaRiga - quantita);
        m_sorgente->post();
    } else {
        EliminaRiga(Destra);
    }
    m_quantita = -1;
    AggiornaTotali();
}

void TMdWnDivisioneComanda::AggiornaTotali()
{
    const auto somma = [](DatasetGrid *g) {
        double totale = 0;
        DatasetTableModel *m = g->tableModel();
        // An empty text, not "0", stands for a side without a dataset or without the price field.
        if (!m || !m->dataset() || !m->dataset()->hasField(QStringLiteral("IM_PREZZO_TOTALE")))
            return QString();
        // The sum is rounded once at the end: 2.4 + 2.4 = 4.8 shows as 5, where rounding each row
        // would give 4. A sum of 12345.6 shows as 12.346.
        for (int r = 0; r < m->rowCount(); ++r)
            totale += m->fieldValue(r, QStringLiteral("IM_PREZZO_TOTALE")).toDouble();
        // ",0": thousands grouped, no decimals.
        return QLocale(QLocale::Italian, QLocale::Italy).toString(qRound64(totale));
    };
    m_totSorgente->setText(somma(m_gdSorgente));
    m_totDestinazione->setText(somma(m_gdDestinazione));
}

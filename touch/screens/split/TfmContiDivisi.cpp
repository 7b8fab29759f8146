/*
 * Shows the split-bill model in two grids and turns touches into calls on it. The form keeps no
 * rows of its own: a button reads the id of the current row, the model does the move, and Aggiorna
 * refills both grids, the totals and the enabled states. The operations run through esegui, which
 * closes the form when the model answers with anything but Aperta. ShowContiDivisi loads the model
 * before it builds the form, because the constructor already reads the title and the rows.
 */
#include "TfmContiDivisi.h"

#include "SplitScreenParts.h"
#include "TColor95Button.h"
#include "TouchGeometry.h"
#include "TouchLook.h"
#include "UtilsCurrency.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>
#include <utility>

namespace {

QString importo(double valore)
{
    return UtilsCurrency::CurrencyToStr(valore);
}

} // namespace

TfmContiDivisi::TfmContiDivisi(ContiDivisiModel &model, QWidget *parent)
    : TouchDialogFrame(model.Titolo(), parent)
    , m_model(model)
{
    setObjectName(QStringLiteral("fmContiDivisi"));
    auto *griglie = new QHBoxLayout;
    griglie->setSpacing(6);

    m_gdRestante = griglia("gdRestante");
    m_totRestante = new QLabel(this);
    m_totRestante->setObjectName(QStringLiteral("LbTotaleRestante"));
    QVBoxLayout *sinistra = LatoDivisione(m_gdRestante, m_totRestante, navigatore(m_gdRestante));

    m_btnMuovi = PulsanteDivisione(QStringLiteral("Muovi riga >"), "BtnMuoviRiga", this);
    m_btnInParte
        = PulsanteDivisione(QStringLiteral("Muovi riga\nin parte"), "BtnMuoviRigaInParte", this);
    m_btnIndietro = PulsanteDivisione(QStringLiteral("< Muovi riga"), "BtnMuoviRigaIndietro", this);
    m_btnSpostaTutto = PulsanteDivisione(QStringLiteral("Sposta tutto"), "BtnSpostaTutto", this);
    QVBoxLayout *centro
        = MosseDivisione({m_btnMuovi, m_btnInParte, m_btnIndietro, m_btnSpostaTutto});

    m_gdSelezione = griglia("gdSelezione");
    m_totSelezione = new QLabel(this);
    m_totSelezione->setObjectName(QStringLiteral("LbTotaleSelezione"));
    QVBoxLayout *destra = LatoDivisione(m_gdSelezione, m_totSelezione, navigatore(m_gdSelezione));

    griglie->addLayout(sinistra, 1);
    griglie->addLayout(centro);
    griglie->addLayout(destra, 1);
    body()->addLayout(griglie, 1);

    auto *fondo = new QHBoxLayout;
    m_btnDividi = PulsanteDivisione(QStringLiteral("Dividi in parti uguali"), "BtnDividi", this);
    // Has to come before the bottom row is filled, which takes the two buttons from BtnOk() and
    // BtnAnnulla().
    makeOkAnnulla(QStringLiteral("Ok"), QStringLiteral("Annulla"));
    fondo->addWidget(m_btnDividi, 2);
    fondo->addStretch(1);
    fondo->addWidget(BtnOk(), 1);
    fondo->addWidget(BtnAnnulla(), 1);
    body()->addLayout(fondo);

    // The id is read at the click and not when connecting, so it belongs to the row current at
    // that moment.
    collegaMossa(
        m_btnMuovi, [this] { m_model.MuoviRiga(idCorrente(m_gdRestante, m_model.Restante())); });
    collegaMossa(m_btnInParte,
        [this] { m_model.MuoviRigaInParte(idCorrente(m_gdRestante, m_model.Restante())); });
    collegaMossa(m_btnIndietro,
        [this] { m_model.MuoviRigaIndietro(idCorrente(m_gdSelezione, m_model.Selezione())); });
    collegaMossa(m_btnSpostaTutto, [this] { m_model.SpostaTutto(); });
    // A double click on a row moves it as its button does, when the button may.
    const auto doppioClic = [](QTableWidget *grid, TColor95Button *button) {
        connect(grid, &QTableWidget::cellDoubleClicked, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    };
    doppioClic(m_gdRestante, m_btnMuovi);
    doppioClic(m_gdSelezione, m_btnIndietro);
    // These three hand the model's own result to esegui, so unlike the moves they can close the
    // form.
    connect(m_btnDividi, &QAbstractButton::clicked, this,
        [this] { esegui([this] { return m_model.DividiInPartiUguali(); }); });
    connect(BtnOk(), &QAbstractButton::clicked, this,
        [this] { esegui([this] { return m_model.BtnOkClick(); }); });
    connect(BtnAnnulla(), &QAbstractButton::clicked, this,
        [this] { esegui([this] { return m_model.Annulla(); }); });
    // The enabled states depend on the current row, so a change of selection refreshes them
    // without refilling the grids.
    connect(m_gdRestante, &QTableWidget::currentCellChanged, this, [this] { abilita(); });
    connect(m_gdSelezione, &QTableWidget::currentCellChanged, this, [this] { abilita(); });

    resize(790, 590);
    // Comes last because it touches both grids, both totals and the five buttons.
    Aggiorna();
}

QTableWidget *TfmContiDivisi::griglia(const char *name)
{
    auto *g = new QTableWidget(0, 4, this);
    g->setObjectName(QLatin1String(name));
    g->setHorizontalHeaderLabels({QStringLiteral("Quantità"), QStringLiteral("Descrizione"),
        QStringLiteral("Prezzo"), QStringLiteral("Totale")});
    SetUpTouchGrid(g, 30);
    // The description takes what the figures leave.
    QHeaderView *h = g->horizontalHeader();
    SetTouchFont(h, 8);
    // The call for all sections comes first; after the next line it would set column 1 back to
    // Fixed. The other three columns take 58 + 58 + 64 = 180.
    h->setSectionResizeMode(QHeaderView::Fixed);
    h->setSectionResizeMode(1, QHeaderView::Stretch);
    g->setColumnWidth(0, 58);
    g->setColumnWidth(2, 58);
    g->setColumnWidth(3, 64);
    g->setShowGrid(false);
    WrapTouchGridTexts(g, 30);
    return g;
}

QWidget *TfmContiDivisi::navigatore(QTableWidget *grid)
{
    auto *w = new QWidget(this);
    auto *l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(4);
    const struct {
        const char *caption;
        int verso; // 0 first, 1 prior, 2 next, 3 last
    } tasti[] = {{"|<", 0}, {"<", 1}, {">", 2}, {">|", 3}};
    for (const auto &t : tasti) {
        auto *b = PulsanteDivisione(QLatin1String(t.caption), "BtnNavigatore", w);
        b->setMinimumHeight(TouchGeometry::MinTouchHeight);
        l->addWidget(b);
        const int verso = t.verso;
        connect(b, &QAbstractButton::clicked, grid, [grid, verso] {
            const int righe = grid->rowCount();
            if (righe == 0)
                return;
            // No current row (-1) counts as row 0. The steps stop at the ends: on the last of 5
            // rows ">" gives min(4, 5) = 4, on the first "<" gives max(0, -1) = 0.
            const int ora = std::max(0, grid->currentRow());
            const int riga = verso == 0 ? 0
                : verso == 1            ? std::max(0, ora - 1)
                : verso == 2            ? std::min(righe - 1, ora + 1)
                                        : righe - 1;
            // Emits currentCellChanged when the row changes, and abilita follows from it.
            grid->setCurrentCell(riga, 0);
        });
    }
    return w;
}

// Rewrites one grid from the model's rows and puts the current row back. The two blanks of a
// variant are added after simplified(), which would strip them.
void TfmContiDivisi::riempi(QTableWidget *grid, QLabel *totale, const RigheDivise &righe)
{
    const int id = idCorrente(grid, righe);
    const int riga = std::max(0, grid->currentRow());
    // Blocks currentCellChanged while the grid is rebuilt. Otherwise abilita would run with this
    // grid half filled or the other one still showing old rows; Aggiorna calls it once both are
    // done.
    QSignalBlocker blocco(grid);
    grid->setRowCount(int(righe.size()));
    for (int i = 0; i < int(righe.size()); ++i) {
        const RigaDivisa &r = righe[size_t(i)];
        // A variant is indented under its article; the descriptions of the touch keys
        // may carry line breaks.
        const QString descrizione
            = (r.articolo() ? QString() : QStringLiteral("  ")) + r.descrizione.simplified();
        const QStringList celle {
            r.testoQta(), descrizione, importo(r.prezzo), importo(r.importo())};
        for (int c = 0; c < celle.size(); ++c) {
            auto *item = new QTableWidgetItem(celle[c]);
            if (c != 1)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item and deletes the one it replaces.
            grid->setItem(i, c, item);
        }
    }
    int nuova = ContiDivisiRighe::Trova(righe, id);
    // When the id is not found, the old position is used, cut to the new length: row 2 with two
    // rows left gives 1. With no rows the result is -1 and no cell is made current.
    if (nuova < 0)
        nuova = std::min(riga, int(righe.size()) - 1);
    if (nuova >= 0)
        grid->setCurrentCell(nuova, 0);
    totale->setText(QStringLiteral("Totale  ") + importo(double(ContiDivisiRighe::Totale(righe))));
}

int TfmContiDivisi::idCorrente(QTableWidget *grid, const RigheDivise &righe) const
{
    // Checked against the grid and the list, since after a model operation the grid still has its
    // old rows until riempi runs. -1 means no row.
    const int riga = grid->currentRow();
    if (riga < 0 || riga >= grid->rowCount() || riga >= int(righe.size()))
        return -1;
    return righe[size_t(riga)].id;
}

void TfmContiDivisi::Aggiorna()
{
    riempi(m_gdRestante, m_totRestante, m_model.Restante());
    riempi(m_gdSelezione, m_totSelezione, m_model.Selezione());
    abilita();
}

void TfmContiDivisi::abilita()
{
    // One answer serves three buttons, so "Sposta tutto" too depends on the left grid's current
    // row although its move takes no id.
    const bool muovi = m_model.MuoviAbilitato(idCorrente(m_gdRestante, m_model.Restante()));
    m_btnMuovi->setEnabled(muovi);
    m_btnInParte->setEnabled(muovi);
    m_btnSpostaTutto->setEnabled(muovi);
    m_btnIndietro->setEnabled(
        m_model.IndietroAbilitato(idCorrente(m_gdSelezione, m_model.Selezione())));
    m_btnDividi->setEnabled(m_model.DividiAbilitato());
}

// A move returns nothing while esegui expects a result, so the wrapper answers Aperta. The inner
// lambda may hold mossa by reference because esegui calls it before returning.
void TfmContiDivisi::collegaMossa(TColor95Button *button, std::function<void()> mossa)
{
    connect(button, &QAbstractButton::clicked, this, [this, mossa = std::move(mossa)] {
        esegui([&mossa] {
            mossa();
            return int(ContiDivisiModel::Aperta);
        });
    });
}

void TfmContiDivisi::esegui(const std::function<int()> &operazione)
{
    const int risultato = operazione();
    // The grids are refreshed even when the form is about to close, and before done() ends the
    // modal loop.
    Aggiorna();
    if (risultato != ContiDivisiModel::Aperta)
        done(risultato);
}

// The model decides here as well: if Annulla answers Aperta, the form stays open.
void TfmContiDivisi::reject()
{
    esegui([this] { return m_model.Annulla(); });
}

int ShowContiDivisi(ContiDivisiModel &model, TFieldsVenditat &conto, int tavolo, QWidget *parent)
{
    // Imposta must precede the form, whose constructor takes the title and the rows from the
    // model.
    model.Imposta(conto, tavolo);
    TfmContiDivisi form(model, parent);
    const int risultato = form.exec();
    // The caller's record is overwritten whatever the result, also after "Annulla".
    conto = model.Totali();
    model.ScriviDebug(QStringLiteral("TfmContiDivisi.Show"), QStringLiteral("Maschera chiusa"));
    return risultato;
}

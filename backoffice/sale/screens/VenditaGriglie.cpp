// The sale form's grids: the lines' columns, their keys, the searches a key typed opens,
// the quick entry, the articles of the category field and the order export.
#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "TDeskPrompter.h"
#include "TDmInserimentoArticoli.h"
#include "TDmVendita.h"
#include "TFRM_ARTICM.h"
#include "TFRM_VENDITA.h"
#include "TWnEsportaComanda.h"
#include "TWnInserimentoArticoli.h"
#include "Table.h"
#include "VenditaErrori.h"
#include "VenditaEsegui.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <initializer_list>

void TFRM_VENDITA::RipristinaColonne()
{
    DBGVendita->setColumns(m_colonne);
}

void TFRM_VENDITA::NascondiColonna(const QString &campo)
{
    QList<DatasetColumn> c = DBGVendita->tableModel()->columns();
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c.at(i).field.compare(campo, Qt::CaseInsensitive) == 0) {
            c.removeAt(i);
            DBGVendita->setColumns(c);
            return;
        }
    }
    throw EInvalidColumn(QStringLiteral("Colonna \"%1\" non trovata").arg(campo));
}

void TFRM_VENDITA::ImpostaSolaLettura(bool solaLettura)
{
    DBGVendita->setReadOnly(solaLettura);
    if (PnVariantiMessaggi->isVisible()) {
        DgVarianti->setReadOnly(solaLettura);
        DgMessaggi->setReadOnly(solaLettura);
    }
    for (QWidget *w : {static_cast<QWidget *>(FIELD_DECOD1), static_cast<QWidget *>(BTN_DECOD1),
             static_cast<QWidget *>(FIELD_DECOD2), static_cast<QWidget *>(BTN_DECOD2)})
        w->setEnabled(!solaLettura);
    for (QLineEdit *e : {FIELD_DECOD1, FIELD_DECOD2}) {
        QPalette p = e->palette();
        p.setColor(
            QPalette::Base, palette().color(solaLettura ? QPalette::Button : QPalette::Base));
        e->setPalette(p);
    }
}

void TFRM_VENDITA::AccodaArticoli()
{
    if (!m_comanda->inCorso())
        return;
    esegui([this] {
        if (!m_inserimento)
            m_inserimento = std::make_unique<TDmInserimentoArticoli>(&m_dm.database());
        if (CBOp->hasFocus())
            FIELD_DECOD1->setFocus();
        DBGVendita->setFocus();
        const QPoint at(
            PnTotaliComanda->mapToGlobal(QPoint(0, 0)).x(), DBEdit1->mapToGlobal(QPoint(0, 0)).y());
        TVenditaComanda *c = m_comanda.get();
        TWnInserimentoArticoli::ShowInserimentoArticoli(
            *m_inserimento, at,
            [c](int articolo, const QString &descrizione, double prezzo, double qta) {
                c->AccodaArticolo(articolo, descrizione, prezzo, qta);
            },
            m_prompter, this);
    });
}

void TFRM_VENDITA::SelezioneCategoria()
{
    if (!m_comanda->inCorso())
        return;
    esegui([this] {
        if (m_comanda->TB_VENDITAD().state() == DatasetState::Insert)
            m_comanda->TB_VENDITAD().cancel();
        TFRM_ARTICM scelta(*m_comanda, FIELD_DECOD2->text().trimmed().toUpper(), this);
        if (scelta.exec() == QDialog::Accepted)
            DBGVendita->setFocus();
        else
            FIELD_DECOD2->setFocus();
    });
}

void TFRM_VENDITA::EsportaTutto()
{
    if (!m_esportazione.comanda || !m_comanda->inCorso())
        return;
    esegui([this] {
        m_comanda->PostRiga();
        const int p = m_comanda->progressivo();
        const int daEsportare = m_dm.GetNrRecordDaEsportare(p, 0);
        TWnEsportaComanda scelta(this);
        scelta.SetParzialeAmmessa(
            daEsportare != 0 && daEsportare < m_comanda->TB_VENDITAD().recordCount());
        // Ok ends the dialog with 1, "Annulla" with 2.
        if (scelta.exec() == 1)
            m_esportazione.comanda(p, 0, scelta.TuttaSelezionata());
        DBGVendita->setFocus();
    });
}

void TFRM_VENDITA::EsportaRiga()
{
    Table &d = m_comanda->TB_VENDITAD();
    if (!m_esportazione.riga || d.isEmpty())
        return;
    esegui([&] {
        if (m_prompter.askConfirmYesNo(QStringLiteral("Confermi l'esportazione")))
            m_esportazione.riga(m_comanda->progressivo(), m_comanda->frazionamento(),
                d.value(QStringLiteral("RIGA")).toInt());
        DBGVendita->setFocus();
    });
}

void TFRM_VENDITA::MostraVariantiMessaggi(bool mostra)
{
    PnVariantiMessaggi->setVisible(mostra);
    BbVariantiMessaggi->setText(
        mostra ? QStringLiteral("Nascondi &Var./Mess.") : QStringLiteral("Mostra &Var./Mess."));
    (mostra ? DgVarianti : DBGVendita)->setFocus();
    AggiornaPulsanti();
}

// The grids: Insert or Down past the last row starts a new row, Ctrl+Delete deletes the
// current one, Enter stores the row being edited.
bool TFRM_VENDITA::tastoGriglia(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (TastoFunzione(key->key()))
        return true;
    if (watched == CBDocumento && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        ConfermaDocumento();
        return true;
    }
    auto *grid = qobject_cast<DatasetGrid *>(watched);
    if (!grid) // keys reach the grid itself only while no cell editor is open
        return false;
    if (tastoRicerca(grid, key))
        return true;
    if (primaRiga(grid, key))
        return false; // the key goes on into the new line's code cell
    Dataset *ds = grid->dataset();
    const bool ultima = !ds->isEmpty() && ds->recNo() == ds->recordCount();
    const bool nuova = key->key() == Qt::Key_Insert
        || (key->key() == Qt::Key_Down && (ultima || ds->isEmpty()) && !ds->isEditing());
    const bool elimina = key->key() == Qt::Key_Delete && key->modifiers() == Qt::ControlModifier;
    const bool salva = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!nuova && !elimina && !salva)
        return false;
    esegui([&] {
        if (nuova) {
            if (grid == DBGVendita)
                m_comanda->NuovaRiga();
            else if (grid == DgVarianti)
                m_comanda->NuovaVariante(0);
            else
                m_comanda->NuovoMessaggio(0);
            colonnaCodice(grid);
        } else if (elimina) {
            if (grid == DBGVendita)
                m_comanda->EliminaRiga();
            else if (grid == DgVarianti)
                m_comanda->EliminaVariante();
            else
                m_comanda->EliminaMessaggio();
        } else {
            salvaRiga(grid);
        }
    });
    return true;
}

// Enter in a cell editor of the grids: what was typed goes into the row, the editor
// closes, the row is stored. Other keys and widgets go their way.
bool TFRM_VENDITA::invioCella(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    const int tasto = static_cast<QKeyEvent *>(event)->key();
    if (tasto != Qt::Key_Return && tasto != Qt::Key_Enter)
        return false;
    auto *w = static_cast<QWidget *>(watched);
    for (DatasetGrid *grid : {DBGVendita, DgVarianti, DgMessaggi}) {
        if (grid->viewport()->isAncestorOf(w) && grid->commitEditor()) {
            salvaRiga(grid);
            return true;
        }
    }
    return false;
}

// A code typed into the lines of an order that has none yet starts its first line, as
// Insert does; the key is then typed into its "Art." cell. True when the line was started.
bool TFRM_VENDITA::primaRiga(DatasetGrid *grid, QKeyEvent *key)
{
    const QString text = key->text();
    if (grid != DBGVendita || text.isEmpty() || !text.at(0).isDigit()
        || key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    Dataset &ds = *grid->dataset();
    if (!m_comanda->inCorso() || grid->isReadOnly() || !ds.isEmpty() || ds.isEditing())
        return false;
    bool iniziata = false;
    esegui([&] {
        m_comanda->NuovaRiga();
        colonnaCodice(grid);
        iniziata = true;
    });
    return iniziata;
}

// A grid on the code cell ("Art.", "Var.", "Mes.") of its current row: where a code typed
// goes.
void TFRM_VENDITA::colonnaCodice(DatasetGrid *grid)
{
    const QString campo = grid == DBGVendita ? QStringLiteral("ARTICOLO")
        : grid == DgVarianti                 ? QStringLiteral("ID_VARIANTE")
                                             : QStringLiteral("ID_MESSAGGIO");
    const int colonna = grid->tableModel()->columnOfField(campo);
    const QModelIndex at = grid->currentIndex();
    if (colonna < 0 || !grid->model())
        return;
    const int riga = at.isValid() ? at.row() : grid->model()->rowCount() - 1;
    if (riga >= 0)
        grid->setCurrentIndex(grid->model()->index(riga, colonna, at.parent()));
}

// Enter in a grid: its row being edited is stored.
void TFRM_VENDITA::salvaRiga(DatasetGrid *grid)
{
    esegui([&] {
        if (grid == DBGVendita)
            m_comanda->PostRiga();
        else if (grid == DgVarianti)
            m_comanda->PostVariante();
        else
            m_comanda->PostMessaggio();
    });
}

// A line of an article whose description cannot be changed, and a variant or a message that
// cannot be, take only numbers, "," and "-" (not in the messages) and the editing keys;
// any other character opens the grid's search from it.
bool TFRM_VENDITA::tastoRicerca(DatasetGrid *grid, QKeyEvent *key)
{
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint() || key->modifiers() & Qt::ControlModifier)
        return false;
    const QChar c = text.at(0);
    const bool messaggi = grid == DgMessaggi;
    if (c.isDigit() || (!messaggi && (c == QLatin1Char(',') || c == QLatin1Char('-'))))
        return false;
    bool consumato = false;
    esegui([&] {
        Dataset &ds = *grid->dataset();
        const bool vuota = ds.isEmpty() && !ds.isEditing();
        if (grid == DBGVendita) {
            if (!vuota && m_dm.ArticoloModificabile(ds.value(QStringLiteral("ARTICOLO")).toInt()))
                return;
            consumato = true;
            const int codice = m_ricerche.articolo ? m_ricerche.articolo(c, this) : 0;
            if (codice == 0)
                return;
            if (ds.state() == DatasetState::Browse && !ds.isEmpty())
                ds.edit();
            else if (!ds.isEditing())
                m_comanda->NuovaRiga();
            ds.setValue(QStringLiteral("ARTICOLO"), codice);
            DBGVendita->setFocus();
            DBGVendita->setCurrentIndex(
                DBGVendita->model()->index(DBGVendita->currentIndex().row(), 3)); // "Qtà"
            return;
        }
        const QString campo
            = messaggi ? QStringLiteral("ID_MESSAGGIO") : QStringLiteral("ID_VARIANTE");
        const QString tabella
            = messaggi ? QStringLiteral("T_messaggi") : QStringLiteral("T_varianti");
        if (!vuota && m_dm.IsModificabile(tabella, ds.value(campo).toInt()))
            return;
        consumato = true;
        const auto &cerca = messaggi ? m_ricerche.messaggio : m_ricerche.variante;
        const int codice = cerca ? cerca(c, this) : 0;
        if (codice == 0)
            return;
        if (messaggi)
            m_comanda->NuovoMessaggio(codice);
        else
            m_comanda->NuovaVariante(codice);
        grid->setFocus();
    });
    return consumato;
}

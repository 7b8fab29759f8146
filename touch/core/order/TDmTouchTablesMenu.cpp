// Set menus, the regroup of the whole order and the close query of the order screen.
#include "Database.h"
#include "EditScope.h"
#include "MemTable.h"
#include "OperationError.h"
#include "RaggruppaRighe.h"
#include "SystemClock.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TDmTouchTablesPrivate.h"
#include "TScegliArticoloMenuList.h"
#include "Table.h"
#include "TouchOrderSettings.h"
#include "TouchOrderStore.h"
#include "TouchOrderUi.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

using namespace TouchOrder;

// ---- set menus

void TDmTouchTables::CaricaMenu(
    const QString &menuId, const QString &exported, bool loading, int priceMode, int waiter)
{
    // A menu id not found in m_menuT ends the call without a message and adds nothing. When found,
    // the table stays on that row, and the choice flag and the title below are read from it.
    if (!seek(*m_menuT, menuId))
        return;
    struct Row {
        int articolo = 0;
        QVariant qta;
        QVariant prezzo;
    };
    // The rows are read in full before any window opens. Quantity and price stay QVariant, so that
    // a null can still be told from a number when the lines are built.
    QList<Row> rows;
    QSqlQuery q = m_dbs.cuvo->exec(
        QStringLiteral("SELECT APF, QN, PREZZO FROM MenuD WHERE IDMENU = :ID ORDER BY IDMENU, APF"),
        {{QStringLiteral("ID"), menuId}});
    while (q.next())
        rows.append({q.value(QStringLiteral("APF")).toInt(), q.value(QStringLiteral("QN")),
            q.value(QStringLiteral("PREZZO"))});

    QList<Row> toAdd;
    // Only an exact "N" takes the whole menu. Any other value, an empty or null one included,
    // opens the choice.
    if (m_menuT->value(QStringLiteral("FL_SCEGLIARTICOLO")).toString() != QLatin1String("N")) {
        QList<int> articles;
        for (const Row &r : std::as_const(rows))
            articles << r.articolo;
        TScegliArticoloMenuList list;
        list.Carica(articles, [this](int article) {
            const QVariant d = m_lookup.LookupDescrizioneArticolo(article);
            return d.isNull() ? QString() : d.toString();
        });
        // Leaving the choice without mrOk returns before the first insert, so the order is
        // untouched.
        if (m_ui.ScegliArticoloMenu(m_menuT->value(QStringLiteral("DESCRIZIONE")).toString(), list)
            != mrOk)
            return;
        // The list gives back bare article codes, so each is matched with its MenuD row again to
        // recover quantity and price. The first row with that article wins; a code without a row
        // keeps null for both, which become 0 below.
        for (const QString &code : list.Scelti()) {
            Row chosen;
            chosen.articolo = code.toInt();
            for (const Row &r : std::as_const(rows)) {
                if (r.articolo == chosen.articolo) {
                    chosen = r;
                    break;
                }
            }
            toAdd << chosen;
        }
    } else {
        toAdd = rows;
    }

    // A failure is told there; the order stays as it was.
    (void)guarded(QStringLiteral("CaricaMenu"), [&] {
        for (const Row &r : std::as_const(toAdd)) {
            const QString code = QString::number(r.articolo);
            TFieldsComanda f;
            f.ID_ELEMENTO = code;
            f.DD_DESCRIZIONE_ELEMENTO = GetDescrizioneElemento(code, 1);
            f.FT_CATEGORIA = 1;
            // A quantity of 0 is not written by scriviElemento, which leaves the field as append()
            // set it. The same holds for a price of 0.
            f.QTA_ORDINATA = r.qta.isNull() ? 0 : r.qta.toDouble();
            // Price mode 2 asks the lookup for the article's price; every other mode takes the
            // price held in the menu row, with null read as 0.
            f.IM_PREZZO_UNITARIO = priceMode == 2
                ? m_lookup.GetPrezzoElemento(1, code, 2, false, false)
                : (r.prezzo.isNull() ? 0 : r.prezzo.toDouble());
            f.PC_IVA = m_lookup.GetIvaElemento(1, code);
            f.FL_RECORDESPORTATO = exported;
            // A factor of 1 is a whole portion, so a variant added later is not rescaled by
            // fattoreVariante.
            f.NR_FATT_MOLT = 1;
            f.CT_CAMERIERE = waiter;
            f.DT_ORDINAZIONE = SystemClock::now();
            // The result is not looked at: only variants and messages can be refused by
            // insertElementoImpl, and these lines are all articles.
            bool posted = false;
            // Without loading, each insert first tries to merge the article before it into an
            // equal line. The last article of the menu is still unmerged when the loop ends; the
            // next article insert or CompattaUltimoArticolo deals with it.
            insertElementoImpl(f, posted, 0, loading);
        }
    });
}

// ---- regroup

bool TDmTouchTables::RaggruppaComanda()
{
    // The rewrite belongs in the same guarded call as the reading, because raggruppaImpl empties
    // M_COMANDA_TOUCH before riscriviRaggruppata fills it again.
    return guarded(QStringLiteral("RaggruppaComanda"), [this] { raggruppaImpl(); });
}

namespace {

// The variants of every article of the order (its NR_PROGRESSIVO), sorted, to compare
// articles without more queries.
QHash<int, QStringList> variantiArticoli(Database &temp)
{
    QHash<int, QStringList> variantsOf;
    QSqlQuery v
        = temp.exec(QStringLiteral("SELECT NR_PROGR_PADRE, ID_ELEMENTO FROM M_COMANDA_TOUCH "
                                   "WHERE FL_FIGLIO = 'S' AND FT_CATEGORIA = 2"));
    while (v.next())
        variantsOf[v.value(QStringLiteral("NR_PROGR_PADRE")).toInt()]
            << v.value(QStringLiteral("ID_ELEMENTO")).toString().trimmed();
    // Sorting makes the order of typing irrelevant: variants 12 then 5 and variants 5 then 12 both
    // give the list "12", "5" (text order), so the two articles can compare as equal.
    for (auto it = variantsOf.begin(); it != variantsOf.end(); ++it)
        it->sort();
    return variantsOf;
}

// The grouping codes of the order's articles (0 for one without a row), in one read of
// the articles.
QHash<int, int> raggruppamentiArticoli(Database &temp, Database &cuvo)
{
    QHash<int, int> groupOf;
    QSqlQuery a = temp.exec(
        QStringLiteral("SELECT DISTINCT ID_ELEMENTO FROM M_COMANDA_TOUCH WHERE FT_CATEGORIA = 1"));
    QVariantList ids;
    while (a.next()) {
        const int articolo = a.value(QStringLiteral("ID_ELEMENTO")).toString().trimmed().toInt();
        // Codes are compared as numbers after trimming, so differently padded texts of one article
        // take a single parameter. The 0 put in here stays for an article that Tab_arti does not
        // return.
        if (!groupOf.contains(articolo)) {
            groupOf.insert(articolo, 0);
            ids << articolo;
        }
    }
    // An order without articles stops here, since an empty IN () list is not valid SQL.
    if (ids.isEmpty())
        return groupOf;
    // One placeholder for each id: three articles give "ID IN (?, ?, ?)", with the values bound in
    // the same order.
    QStringList marks;
    for (qsizetype i = 0; i < ids.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery g = cuvo.execPositional(
        QStringLiteral("SELECT ID, RAGGRUPPAMENTO FROM Tab_arti WHERE ID IN (%1)")
            .arg(marks.join(QStringLiteral(", "))),
        ids);
    while (g.next())
        groupOf.insert(g.value(QStringLiteral("ID")).toInt(),
            g.value(QStringLiteral("RAGGRUPPAMENTO")).toInt());
    return groupOf;
}

// An article line added to the work set's equal article: its quantity, and the part of
// an equal split it stands for.
void sommaArticolo(MemTable &w, int merged, const QSqlQuery &q)
{
    // An article is its own parent, so the same number fills both key fields. A miss throws while
    // the order is still whole, because the DELETE comes only after the reading loop.
    if (!w.locate(QStringLiteral("NR_PROGR_PADRE;NR_PROGRESSIVO"), {merged, merged}))
        throw OperationError(QStringLiteral("riga raggruppata non trovata"));
    EditScope scope(w);
    w.edit();
    // Quantities add with their sign: 3 and -1 leave 2. The unit price is not touched.
    w.setValue(QStringLiteral("QTA_ORDINATA"),
        w.value(QStringLiteral("QTA_ORDINATA")).toDouble()
            + q.value(QStringLiteral("QTA_ORDINATA")).toDouble());
    // Two lines of an equal part stand together for their parts of the order.
    const QVariant parte = q.value(QStringLiteral("QTA_CONTEGGIATA"));
    // A line without a part leaves the target as it is, and a null part on the target counts as 0.
    // Parts of 0.5 and 0.5 become 1.
    if (!parte.isNull() && w.hasField(QStringLiteral("QTA_CONTEGGIATA")))
        w.setValue(QStringLiteral("QTA_CONTEGGIATA"),
            w.value(QStringLiteral("QTA_CONTEGGIATA")).toDouble() + parte.toDouble());
    w.post();
}

// A variant of a merged line added to the same variant of the article it merged into.
void sommaVariante(MemTable &w, int merged, const QSqlQuery &q)
{
    // A variant's price is the amount for its whole article line, so merging must add prices, not
    // quantities: 1.00 on two pieces and 0.50 on one become 1.50 on three.
    if (!w.locate(QStringLiteral("NR_PROGR_PADRE;ID_ELEMENTO;FT_CATEGORIA"),
            {merged, q.value(QStringLiteral("ID_ELEMENTO")), 2}))
        return;
    EditScope scope(w);
    w.edit();
    w.setValue(QStringLiteral("IM_PREZZO_UNITARIO"),
        w.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble()
            + q.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble());
    w.post();
}

} // namespace

// Works in two passes. The first copies each distinct article with its variants into the work set
// and adds later equal ones to it; the second empties the order and writes the work set back. The
// lookups are loaded beforehand so that the loop itself runs no query for each line.
void TDmTouchTables::raggruppaImpl()
{
    MemTable &w = *m_workSet;
    w.emptyTable();
    w.setIndexName(QStringLiteral("IDX_ELEMENTO"));
    const QHash<int, QStringList> variantsOf = variantiArticoli(*m_dbs.temp);
    const QHash<int, int> groupOf = raggruppamentiArticoli(*m_dbs.temp, *m_dbs.cuvo);

    // The sort by parent, then number, keeps the lines of a group together, article first. The
    // loop depends on it: merged and copyGroup always speak of the article read last.
    QSqlQuery q = m_dbs.temp->exec(
        QStringLiteral("SELECT * FROM M_COMANDA_TOUCH ORDER BY NR_PROGR_PADRE, NR_PROGRESSIVO"));
    const QSqlRecord rec = q.record();
    const auto copyRow = [&](const QSqlQuery &row, int group) {
        w.append();
        for (int i = 0; i < rec.count(); ++i) {
            // Columns that the work set does not have are skipped, so the two structures need not
            // be equal.
            if (w.hasField(rec.fieldName(i)))
                w.setValue(rec.fieldName(i), row.value(i));
        }
        w.setValue(QStringLiteral("RAGGRUPPAMENTO"), group);
        w.post();
    };
    // Articles of the work set in their search order, with what a match compares.
    QList<RigaRaggruppabile> copied;
    int merged = -1; // the work set's article a line was merged into; -1 in copy mode
    int copyGroup = 0;
    while (q.next()) {
        const int kind = q.value(QStringLiteral("FT_CATEGORIA")).toInt();
        const int numero = q.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
        if (kind == 1) {
            const QString id = q.value(QStringLiteral("ID_ELEMENTO")).toString();
            const RigaRaggruppabile riga {numero, id,
                q.value(QStringLiteral("IM_PREZZO_UNITARIO")).toDouble(),
                q.value(QStringLiteral("DD_DESCRIZIONE_ELEMENTO")).toString(),
                variantsOf.value(numero)};
            merged = RigaDaRaggruppare(copied, riga);
            if (merged != -1) {
                sommaArticolo(w, merged, q);
            } else {
                // The code is kept for the variants that follow, which carry none of their own and
                // must sort next to their article.
                copyGroup = groupOf.value(id.trimmed().toInt());
                copyRow(q, copyGroup);
                copied.append(riga);
            }
        } else if (kind == 2) {
            if (merged == -1)
                copyRow(q, copyGroup);
            else
                sommaVariante(w, merged, q);
        }
        // Messages are not carried over.
    }
    // The order is emptied only once q has been read to its end; from here the rewrite draws on
    // the work set alone.
    m_dbs.temp->exec(QStringLiteral("DELETE FROM M_COMANDA_TOUCH"));
    riscriviRaggruppata();
}

// The work set written back by grouping code, then by first appearance, numbered 1..n.
void TDmTouchTables::riscriviRaggruppata()
{
    MemTable &w = *m_workSet;
    QStringList columns;
    QStringList params;
    // Only fields with the Data role enter the INSERT. Names and placeholders are collected
    // together, so the two lists stay in step.
    for (const FieldDef &f : m_comanda->fieldDefs()) {
        if (f.role != FieldRole::Data)
            continue;
        columns << f.name;
        params << QLatin1Char(':') + f.name;
    }
    const QString insert
        = QStringLiteral("INSERT INTO M_COMANDA_TOUCH (%1) VALUES (%2)")
              .arg(columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
    // The numbering below follows this index, and it needs every article to come ahead of its own
    // variants.
    w.setIndexName(QStringLiteral("IDX_RAGGR_PADRE_PROGR"));
    int numero = 0;
    int padre = 0;
    for (w.first(); !w.eof(); w.next()) {
        ++numero;
        QVariantMap values;
        for (const QString &c : std::as_const(columns))
            values.insert(c, w.value(c));
        // An article becomes the parent of the lines after it: article, variant, variant, article
        // are numbered 1, 2, 3, 4 with parents 1, 1, 1, 4.
        if (w.value(QStringLiteral("FT_CATEGORIA")).toInt() == 1)
            padre = numero;
        values.insert(QStringLiteral("NR_PROGRESSIVO"), numero);
        values.insert(QStringLiteral("NR_PROGR_PADRE"), padre);
        // The messages were dropped, and with them the course changes, so all lines return to
        // level 0.
        values.insert(QStringLiteral("NR_LIVELLO"), 0);
        m_dbs.temp->execCached(insert, values);
    }
    // The rows were inserted by SQL, past m_comanda, so the table has to be refreshed before it is
    // placed on its first row.
    refreshComanda();
    m_comanda->first();
}

// ---- close query of the order screen

bool TDmTouchTables::CanChiudiComanda(const TFieldsVenditat &header, QString &statoTavolo,
    bool tableMode, bool printed, bool endFlag, bool changed, bool recalled, int tavolo)
{
    // True lets the screen close. With room management in table mode the order is kept in the
    // store; otherwise it must be finished or given up before leaving.
    if (m_settings.GestioneSale() && tableMode) {
        // The article added last is still waiting for its merge, which normally comes with the
        // next insert, so it is done before the order is saved.
        CompattaUltimoArticolo();
        if (!m_store)
            throw OperationError(QStringLiteral(
                "TDmTouchTables.CanChiudiComanda: salvataggio della comanda non collegato"));
        // A recalled order is not saved from here. Leaving asks only when there are changes to
        // lose, and the stock call is made only if the user does leave.
        if (recalled) {
            bool answer = true;
            if (changed) {
                m_ui.Beep();
                answer
                    = m_ui.ShowMessage(TouchMessageKind::Conferma,
                          QStringLiteral("ATTENZIONE!!!\n\rUscendo le modifiche alla comanda "
                                         "richiamata saranno annullate.\r\nConfermare l'uscita?"))
                    == mrOk;
            }
            if (answer)
                m_store->AggiornaGiacenzaOperazione(
                    header.PROGRESSIVO, 1, header.TIPODOCUMENTO == QLatin1String("CP"));
            return answer;
        }
        // An order neither printed nor changed has nothing new to save, and the screen closes at
        // once.
        if (printed || changed)
            m_store->SalvaComandaTavolo(header, statoTavolo, printed, endFlag, tavolo);
        return true;
    }
    if (stampaDocumentoInCorso) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("Attendere il termine della stampa prima di uscire!"));
        return false;
    }
    if (m_comanda->isEmpty())
        return true;
    // A recalled order always keeps the screen open: the message only says how to close it, and
    // its answer is not used.
    if (header.PROGRESSIVO != 0) {
        m_ui.Beep();
        m_ui.ShowMessage(TouchMessageKind::Conferma,
            QStringLiteral(
                "ATTENZIONE!!!\n\rPer chiudere la comanda richiamata selezionare dal CONTO "
                "il documento e scegliere se ristampare o chiudere"));
        return false;
    }
    m_ui.Beep();
    const bool answer = m_ui.ShowMessage(TouchMessageKind::Conferma,
                            QStringLiteral("ATTENZIONE!!!\n\rUscendo la comanda attiva verrà "
                                           "annullata.\r\nConfermare l'uscita?"))
        == mrOk;
    // Confirming gives up the active order, so its lines are emptied before its operation is
    // deleted. Any other answer leaves both as they are.
    if (answer) {
        SvuotaComanda();
        EliminaOperazione(header.PROGRESSIVO);
    }
    return answer;
}

// The order operations: add, insert, void, change, delete and merge order lines.
#include "CodePage.h"
#include "Database.h"
#include "EModificaElemento.h"
#include "EditScope.h"
#include "OperationError.h"
#include "ProgramFolder.h"
#include "SystemClock.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TDmTouchTablesPrivate.h"
#include "Table.h"
#include "TouchCodeTables.h"
#include "TouchOrderSettings.h"
#include "TouchOrderUi.h"
#include "UtilsCurrency.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSqlQuery>
#include <algorithm>

using namespace TouchOrder;

namespace {

// These values are stored in FT_CATEGORIA, and several queries repeat them as literals in their
// SQL text, so a number cannot be changed here alone.
const int kArticolo = 1;
const int kVariante = 2;
const int kMessaggio = 3;

// Both 0 and 1 mean that there is nothing to scale; 0.5 is a portion factor, and so is 1.5.
bool isPortionFactor(double f)
{
    return f != 0 && f != 1;
}

} // namespace

// ---- order-row helpers

bool TDmTouchTables::IsMessaggioCambioPortata(const QString &message, int kind)
{
    if (kind != kMessaggio)
        return false;
    return isCambioPortata(message, kind);
}

bool TDmTouchTables::isCambioPortata(const QString &code, int kindCode)
{
    // Codes are unique only within their kind. Without this test an article with code 5 would be
    // looked up as message 5.
    if (kindCode != kMessaggio)
        return false;
    // The message's export code: its own TIPOLOGIA, else the export's message code.
    QSqlQuery q
        = m_dbs.cuvo->exec(QStringLiteral("SELECT TIPOLOGIA FROM T_messaggi WHERE ID = :ID"),
            {{QStringLiteral("ID"), code.trimmed().toInt()}});
    // A missing message and a blank TIPOLOGIA end alike: the setting decides. With a setting of
    // "I", every message without a type of its own counts as a course change.
    QString tipo = q.next() ? q.value(QStringLiteral("TIPOLOGIA")).toString().trimmed() : QString();
    if (tipo.isEmpty())
        tipo = m_settings.IdenMessaggio();
    return tipo == QLatin1String("I");
}

bool TDmTouchTables::isMessaggioCancella(const QString &code)
{
    return m_lookup.IsMessaggioCancella(code.trimmed().toInt());
}

// Opens a gap of one at the number given, so that a new article can take it.
void TDmTouchTables::SpostaProgressivi(int from)
{
    // From the highest number down, so that no two lines ever share a key.
    const auto lines = selectLines(QStringLiteral("NR_PROGRESSIVO >= :F"),
        {{QStringLiteral("F"), from}}, QStringLiteral("NR_PROGRESSIVO DESC"));
    for (const Line &l : lines) {
        m_dbs.temp->exec(
            QStringLiteral("UPDATE M_COMANDA_TOUCH SET NR_PROGRESSIVO = :N, NR_PROGR_PADRE = :P "
                           "WHERE NR_PROGRESSIVO = :ON AND NR_PROGR_PADRE = :OP"),
            {{QStringLiteral("N"), l.numero + 1},
                {QStringLiteral("P"), l.padre >= from ? l.padre + 1 : l.padre},
                {QStringLiteral("ON"), l.numero}, {QStringLiteral("OP"), l.padre}});
    }
    refreshComanda();
}

void TDmTouchTables::SpostaLivelli(int after, bool up)
{
    m_dbs.temp->exec(QStringLiteral("UPDATE M_COMANDA_TOUCH SET NR_LIVELLO = NR_LIVELLO %1 1 "
                                    "WHERE NR_PROGRESSIVO > :A AND NR_PROGR_PADRE > :A")
                         .arg(up ? QLatin1Char('+') : QLatin1Char('-')),
        {{QStringLiteral("A"), after}});
    refreshComanda();
}

// Turns the sign of the children's amounts and leaves the article's own unit price alone. A second
// call for the same parent would turn them back.
void TDmTouchTables::StornaPrezziFigli(int parent)
{
    m_dbs.temp->exec(
        QStringLiteral(
            "update M_COMANDA_TOUCH set IM_PREZZO_UNITARIO = - IM_PREZZO_UNITARIO "
            "where NR_PROGR_PADRE = :NR_PROGR_PADRE and NR_PROGRESSIVO <> NR_PROGR_PADRE"),
        {{QStringLiteral("NR_PROGR_PADRE"), parent}});
    refreshComanda();
}

// Describes the children of an article as sorted "code/kind" texts, such as "12/2". The kind keeps
// variant 12 apart from message 12.
QStringList TDmTouchTables::childKeys(int parent, bool variantsOnly)
{
    QString where
        = QStringLiteral("NR_PROGR_PADRE = :P AND FL_FIGLIO = 'S' AND NR_PROGRESSIVO <> :P");
    if (variantsOnly)
        where += QStringLiteral(" AND FT_CATEGORIA = 2");
    QStringList keys;
    for (const Line &l : selectLines(where, {{QStringLiteral("P"), parent}}, {}))
        keys << l.id.trimmed() + QLatin1Char('/') + QString::number(l.categoria);
    keys.sort();
    return keys;
}

// Tells whether two articles carry the same children. Looking in one direction and then comparing
// the sizes is enough, because figlioAmmesso does not admit the same child twice.
bool TDmTouchTables::sameChildren(
    const QStringList &current, int otherNumber, double otherQty, bool variantsOnly)
{
    const QStringList other = childKeys(otherNumber, variantsOnly);
    for (const QString &k : current) {
        if (!other.contains(k))
            return false;
    }
    // Past this point only a void can still match: current "12/2" against "12/2" and "9/3" is
    // accepted when the other quantity is negative, all children are compared and the surplus is
    // exactly one.
    if (other.size() == current.size())
        return true;
    // An earlier void may carry one child more (its cancelling message).
    return !variantsOnly && otherQty < 0 && other.size() == current.size() + 1;
}

// ---- add

void TDmTouchTables::AggiungiElemento(const NuovoElemento &elemento, int &course)
{
    // Named references, not a structured binding: the lambda below uses them.
    const auto &code = elemento.code;
    const auto &exported = elemento.exported;
    const auto &description = elemento.description;
    const auto &kind = elemento.kind;
    const auto &quantity = elemento.quantity;
    const auto &price = elemento.price;
    const auto &vat = elemento.vat;
    const auto &factor = elemento.factor;
    const auto &points = elemento.points;
    const auto &loading = elemento.loading;
    const auto &orderTime = elemento.orderTime;
    const auto &waiter = elemento.waiter;
    const auto &servedQty = elemento.servedQty;
    const auto &servedTime = elemento.servedTime;
    const auto &room = elemento.room;
    const int kindCode = GetElementoTipoCodice(kind);
    // The caller's course is set only at the end, from this copy, which is raised after the line
    // has been written.
    int newCourse = course;
    // A failure is told there; the order stays as it was.
    (void)guarded(QStringLiteral("AggiungiElemento"), [&] {
        // A cancelling message first voids the current article and is then added below it as a
        // child. If the void is refused, the message is not added either. When an order is loaded
        // the message is just written again, with no void and no question.
        if (!loading && kindCode == kMessaggio && isMessaggioCancella(code)) {
            if (!StornaElemento())
                return;
        }
        TFieldsComanda r;
        r.ID_ELEMENTO = code;
        r.DD_DESCRIZIONE_ELEMENTO
            = description.isEmpty() ? GetDescrizioneElemento(code, kind) : description;
        r.FT_CATEGORIA = kindCode;
        r.QTA_ORDINATA = quantity;
        r.IM_PREZZO_UNITARIO = price;
        r.PC_IVA = vat;
        r.FL_RECORDESPORTATO = exported;
        r.NR_FATT_MOLT = factor;
        r.PUNTI = points;
        // The course the caller wants. insertElementoImpl compares it with the one that follows
        // from the current line to decide where an article goes.
        r.NR_LIVELLO = course;
        // The waiter belongs to the article alone; its variants and messages carry 0.
        r.CT_CAMERIERE = kindCode == kArticolo ? waiter : 0;
        r.DT_ORDINAZIONE = orderTime;
        r.NR_QTAEVASA = servedQty;
        r.DT_EVASIONE = servedTime;
        bool posted = false;
        insertElementoImpl(r, posted, room, loading);
        // The message itself stays in the course it closes, and the articles added after it belong
        // to the next one.
        if (posted && isCambioPortata(code, kindCode))
            ++newCourse;
    });
    course = newCourse;
}

bool TDmTouchTables::InsertElemento(
    const TFieldsComanda &record, bool &posted, int room, bool loading)
{
    bool done = false;
    const bool ok = guarded(
        QStringLiteral("InsertElemento"), [&] { insertElementoImpl(record, done, room, loading); });
    // The two results differ on purpose: a child that was refused gives true with posted false,
    // while a failure gives false for both.
    posted = ok && done;
    return ok;
}

// Adds one line in a fixed order: read the current line, merge the article added before, make room
// or check the child, write, then apply the portion factor and the course shift. It has no guarded
// call of its own, so callers must wrap it.
void TDmTouchTables::insertElementoImpl(
    const TFieldsComanda &r, bool &posted, int room, bool loading)
{
    posted = false;
    Table &t = *m_comanda;
    const bool articolo = r.FT_CATEGORIA == kArticolo;
    // Taken before anything else, because the merge below may delete the very line the table
    // stands on.
    const Line cur = currentLine();
    int parent = 0;
    int course = 0;
    if (!articolo) {
        if (cur.valid) {
            // The parent is taken from the line's group, so a child can be added while the table
            // stands on another child of the same article.
            parent = cur.padre;
            course = cur.livello;
        }
        // An article that receives a child must remain a line of its own, so it is withdrawn from
        // the pending merge even if the child is then refused.
        m_lastArticle = -1;
    } else if (cur.valid) {
        // A course change message carries the level of the course it closes, so an article added
        // right after it starts one higher: a message on level 1 gives an article on level 2.
        course = cur.livello + (isCambioPortata(cur.id, cur.categoria) ? 1 : 0);
    }

    // The merge waits until the next article arrives, because only then is it known that the
    // previous one got no children.
    if (!loading && m_lastArticle != -1)
        compattaImpl();

    if (articolo) {
        // Read again, since the merge may have removed the line that cur describes.
        const Line here = currentLine();
        if (r.NR_LIVELLO != 0 && r.NR_LIVELLO != course && here.valid) {
            // Before the current group: every later line one number up.
            const int n = here.padre;
            {
                ControlsOff off(t);
                SpostaProgressivi(n);
            }
            m_preset = n;
        }
    } else if (!figlioAmmesso(r, cur.valid, parent)) {
        return;
    }

    // A variant's price comes in for one piece and is stored for the whole article line: 0.50 on a
    // quantity of 3 is written as 1.50. If the article cannot be found, the amount becomes 0.
    long double prezzo = r.IM_PREZZO_UNITARIO;
    if (r.FT_CATEGORIA == kVariante && prezzo != 0) {
        Line art;
        prezzo *= lineByNumber(parent, &art) ? art.qta : 0.0;
    }
    scriviElemento(r, parent, course, prezzo, room, loading);
    posted = true;

    // The table still stands on the line just posted, so its number can be read here. A loading
    // order skips this step, since it would apply the factor anew.
    if (!loading && r.FT_CATEGORIA == kVariante)
        fattoreVariante(r, parent, t.value(QStringLiteral("NR_PROGRESSIVO")).toInt());
    // Every group after this article moves one course up; the message and the other children of
    // its article stay. This runs while loading too.
    if (isCambioPortata(r.ID_ELEMENTO, r.FT_CATEGORIA)) {
        ControlsOff off(t);
        SpostaLivelli(parent, true);
    }
}

bool TDmTouchTables::figlioAmmesso(const TFieldsComanda &r, bool haArticolo, int parent)
{
    if (!haArticolo) {
        m_ui.Beep();
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("\n\rATTENZIONE!!!\n\rInserire prima l'articolo di riferimento!"));
        return false;
    }
    // The kind is part of the test, so a variant and a message with the same code can stand under
    // one article.
    QSqlQuery q = m_dbs.temp->exec(
        QStringLiteral("SELECT COUNT(*) AS QUANTI FROM M_COMANDA_TOUCH WHERE NR_PROGR_PADRE = :P "
                       "AND ID_ELEMENTO = :ID AND FT_CATEGORIA = :C"),
        {{QStringLiteral("P"), parent}, {QStringLiteral("ID"), r.ID_ELEMENTO},
            {QStringLiteral("C"), r.FT_CATEGORIA}});
    if (q.next() && q.value(QStringLiteral("QUANTI")).toInt() > 0) {
        m_ui.Beep();
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("\n\rATTENZIONE!!!\n\rElemento già esistente per l'articolo corrente"));
        return false;
    }
    return true;
}

void TDmTouchTables::scriviElemento(
    const TFieldsComanda &r, int parent, int course, long double prezzo, int room, bool loading)
{
    Table &t = *m_comanda;
    const bool articolo = r.FT_CATEGORIA == kArticolo;
    EditScope scope(t);
    t.append();
    // The number exists as soon as the row is appended, and an article needs it at once as its own
    // parent number.
    const int numero = t.value(QStringLiteral("NR_PROGRESSIVO")).toInt();
    t.setValue(QStringLiteral("ID_ELEMENTO"), r.ID_ELEMENTO);
    t.setValue(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), r.DD_DESCRIZIONE_ELEMENTO);
    // Zero quantity, price and VAT are not written, which leaves those fields as append() set
    // them.
    if (r.QTA_ORDINATA != 0)
        t.setValue(QStringLiteral("QTA_ORDINATA"), r.QTA_ORDINATA);
    if (prezzo != 0)
        t.setValue(QStringLiteral("IM_PREZZO_UNITARIO"), double(prezzo));
    if (r.PC_IVA != 0)
        t.setValue(QStringLiteral("PC_IVA"), r.PC_IVA);
    t.setValue(QStringLiteral("FT_CATEGORIA"), r.FT_CATEGORIA);
    if (articolo) {
        t.setValue(QStringLiteral("NR_PROGR_PADRE"), numero);
        t.setValue(QStringLiteral("FL_FIGLIO"), QStringLiteral("N"));
        // Remembers the article as the candidate for the next merge. This happens while loading as
        // well, so the last article loaded can still be merged later.
        m_lastArticle = numero;
    } else {
        t.setValue(QStringLiteral("NR_PROGR_PADRE"), parent);
        t.setValue(QStringLiteral("FL_FIGLIO"), QStringLiteral("S"));
    }
    t.setValue(QStringLiteral("NR_LIVELLO"), course);
    t.setValue(QStringLiteral("NR_FATT_MOLT"), r.NR_FATT_MOLT);
    t.setValue(QStringLiteral("CT_CAMERIERE"), r.CT_CAMERIERE);
    t.setValue(QStringLiteral("DT_ORDINAZIONE"), r.DT_ORDINAZIONE);
    // Marks the lines that were put in while loading an order; a line typed now does not get the
    // mark.
    if (loading)
        t.setValue(QStringLiteral("FL_INSERITO"), QStringLiteral("S"));
    if (room > 0)
        t.setValue(QStringLiteral("NR_CAMERA"), room);
    if (r.NR_QTAEVASA > 0)
        t.setValue(QStringLiteral("NR_QTAEVASA"), r.NR_QTAEVASA);
    if (r.DT_EVASIONE.isValid())
        t.setValue(QStringLiteral("DT_EVASIONE"), r.DT_EVASIONE);
    t.setValue(QStringLiteral("FL_RECORDESPORTATO"), r.FL_RECORDESPORTATO);
    t.setValue(QStringLiteral("PUNTI"), r.PUNTI);
    t.post();
}

// A variant typed on a portion: a priced one takes the portion's factor, a portion
// variant (factor between 0 and 1) makes its article that portion.
void TDmTouchTables::fattoreVariante(const TFieldsComanda &r, int parent, int numero)
{
    Line art;
    const bool hasArt = lineByNumber(parent, &art);
    if (r.IM_PREZZO_UNITARIO != 0) {
        // A variant of 1.00 on a quantity of 2 was just written as 2.00; if the article has factor
        // 0.5, it becomes 1.00 here.
        if (hasArt && isPortionFactor(art.fattMolt)) {
            m_dbs.temp->exec(
                QStringLiteral(
                    "UPDATE M_COMANDA_TOUCH SET IM_PREZZO_UNITARIO = IM_PREZZO_UNITARIO * :F "
                    "WHERE NR_PROGRESSIVO = :N AND NR_PROGR_PADRE = :P"),
                {{QStringLiteral("F"), art.fattMolt}, {QStringLiteral("N"), numero},
                    {QStringLiteral("P"), parent}});
            refreshComanda();
        }
    } else if (isPortionFactor(r.NR_FATT_MOLT) && hasArt) {
        // Number and parent are both P, so only the article's own row is changed. An article of
        // 8.00 with factor 1 that gets a 0.5 variant becomes 4.00 with factor 0.5.
        m_dbs.temp->exec(
            QStringLiteral("UPDATE M_COMANDA_TOUCH SET NR_FATT_MOLT = NR_FATT_MOLT * :F, "
                           "IM_PREZZO_UNITARIO = IM_PREZZO_UNITARIO * :F "
                           "WHERE NR_PROGRESSIVO = :P AND NR_PROGR_PADRE = :P"),
            {{QStringLiteral("F"), r.NR_FATT_MOLT}, {QStringLiteral("P"), parent}});
        refreshComanda();
    }
}

// ---- merge of the article added last

void TDmTouchTables::CompattaUltimoArticolo()
{
    // A failure is told there; the order stays as it was.
    (void)guarded(QStringLiteral("CompattaUltimoArticolo"), [this] { compattaImpl(); });
}

void TDmTouchTables::compattaImpl()
{
    Line last;
    // The remembered number may no longer be valid: the line can have been deleted since. The kind
    // is tested too, so that a variant or message is never merged as an article.
    if (m_lastArticle == -1 || !lineByNumber(m_lastArticle, &last) || last.categoria != kArticolo)
        return;
    // Sorted by number, so the earliest equal line receives the quantity.
    const auto candidates = selectLines(QStringLiteral("ID_ELEMENTO = :ID AND FT_CATEGORIA = :C"),
        {{QStringLiteral("ID"), last.id}, {QStringLiteral("C"), last.categoria}},
        QStringLiteral("NR_PROGRESSIVO"));
    for (const Line &c : candidates) {
        // Everything that sets two lines apart must agree except the quantity: price, course,
        // waiter and description. A line already marked as exported is passed over, so its
        // quantity does not change afterwards.
        if (c.numero == last.numero || c.prezzo != last.prezzo || c.esportato != QLatin1String("N")
            || c.livello != last.livello || c.cameriere != last.cameriere
            || c.descrizione != last.descrizione)
            continue;
        // A line with variants or messages is a different dish. The last article needs no such
        // test, because adding a child to it clears m_lastArticle.
        if (!childKeys(c.numero, false).isEmpty())
            continue;
        // A line of 2 and a new one of 1 become a single line of 3, and the new line is deleted.
        m_dbs.temp->exec(
            QStringLiteral("UPDATE M_COMANDA_TOUCH SET QTA_ORDINATA = QTA_ORDINATA + :Q "
                           "WHERE NR_PROGRESSIVO = :N AND NR_PROGR_PADRE = :P"),
            {{QStringLiteral("Q"), last.qta}, {QStringLiteral("N"), c.numero},
                {QStringLiteral("P"), c.padre}});
        m_dbs.temp->exec(QStringLiteral("DELETE FROM M_COMANDA_TOUCH WHERE NR_PROGR_PADRE = :P"),
            {{QStringLiteral("P"), last.numero}});
        refreshComanda();
        return;
    }
}

// ---- void

bool TDmTouchTables::StornaElemento()
{
    // A void keeps the line and makes its quantity negative. True is returned only when that was
    // done; an unsuitable line, a refusal of either question and a failure all give false.
    Table &t = *m_comanda;
    if (t.isEmpty()) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("\n\rImpossibile stornare una riga vuota"));
        return false;
    }
    if (m_ui.ShowMessage(TouchMessageKind::Conferma,
            QStringLiteral("\n\rConfermi lo storno dell'elemento corrente?"))
        != mrOk)
        return false;
    const Line cur = currentLine();
    if (cur.categoria != kArticolo) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("\n\rImpossibile stornare un messaggio o una variante"));
        return false;
    }
    // Voiding a line that is already negative would make it positive again, so it is turned away
    // here.
    if (cur.qta <= 0) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral(
                "\n\rImpossibile stornare un articolo con q.tà negativa o uguale a zero"));
        return false;
    }

    bool voided = false;
    const bool ok = guarded(QStringLiteral("StornaElemento"), [&] {
        const QStringList children = childKeys(cur.numero, false);
        // The current line itself becomes the void, so only the other lines count as sold. They
        // must match in price, description and children, and earlier voids count with their minus
        // sign: lines of 3 and -2 leave 1 sold.
        double venduto = 0;
        for (const Line &o : selectLines(
                 QStringLiteral("ID_ELEMENTO = :ID AND FT_CATEGORIA = :C AND NR_PROGRESSIVO <> :N"),
                 {{QStringLiteral("ID"), cur.id}, {QStringLiteral("C"), cur.categoria},
                     {QStringLiteral("N"), cur.numero}},
                 QStringLiteral("NR_PROGRESSIVO"))) {
            if (o.prezzo == cur.prezzo && o.descrizione == cur.descrizione
                && sameChildren(children, o.numero, o.qta, false))
                venduto += o.qta;
        }
        // Voiding more than was sold is allowed, but only after a second question. With 1 sold and
        // 2 to void it is asked; a refusal leaves voided false and the line unchanged.
        if (venduto < cur.qta) {
            const QString domanda = QStringLiteral("ATTENZIONE!!!\n\rL'articolo \"")
                + cur.descrizione + QStringLiteral("\"\rè stato stornato per q.tà: ")
                + numeroGenerale(cur.qta) + QStringLiteral("\rma è stato venduto per q.tà: ")
                + numeroGenerale(venduto) + QStringLiteral("\rProseguire ugualmente?");
            if (m_ui.ShowMessage(TouchMessageKind::Conferma, domanda) != mrOk)
                return;
        }
        const auto attesa = busy(m_ui);
        // edit() works on the row the table stands on, so it is placed back on the line that was
        // checked.
        relocate(cur.padre, cur.numero);
        {
            EditScope scope(t);
            t.edit();
            t.setValue(QStringLiteral("QTA_ORDINATA"), -cur.qta);
            t.post();
        }
        // Children hold amounts for the whole line, so their sign has to follow the quantity: 2
        // pieces at 8.00 with a variant of 1.00 become -2 at 8.00 with -1.00. The article is
        // posted first, since this call updates by SQL and refreshes the table.
        try {
            StornaPrezziFigli(cur.numero);
        } catch (const std::exception &e) {
            throw OperationError(QStringLiteral("Errore nello storno dell'articolo\n\r%1")
                                     .arg(QString::fromUtf8(e.what())));
        }
        voided = true;
    });
    return ok && voided;
}

// ---- change

void TDmTouchTables::CheckModificaElemento(CampoElemento what)
{
    // An empty order gives kind 0, which passes every test. Returning normally means that the
    // change is allowed; a refusal is an EModificaElemento for the caller to show.
    const int kind
        = m_comanda->isEmpty() ? 0 : m_comanda->value(QStringLiteral("FT_CATEGORIA")).toInt();
    if (what == CampoElemento::Quantita) {
        m_ui.Beep();
        if (kind == kMessaggio)
            throw EModificaElemento(
                QStringLiteral("ATTENZIONE!!! Non è possibile modificare la q.tà di un messaggio"));
        if (kind == kVariante)
            throw EModificaElemento(
                QStringLiteral("ATTENZIONE!!! Non è possibile modificare la q.tà di una variante"));
    } else if (what == CampoElemento::Prezzo) {
        if (kind == kMessaggio)
            throw EModificaElemento(QStringLiteral(
                "ATTENZIONE!!! Non è possibile modificare il prezzo di un messaggio"));
    }
}

bool TDmTouchTables::ModificaElemento(
    const QString &newDescription, bool isDescription, bool isPrice, double value, bool isQuantity)
{
    Table &t = *m_comanda;
    // With no line to change the result is false, and no message is shown.
    if (t.isEmpty())
        return false;
    return guarded(QStringLiteral("ModificaElemento"), [&] {
        const Line cur = currentLine();
        if (isQuantity && cur.categoria == kArticolo && cur.qta != 0) {
            // A variant's price is the amount of its whole article line. Without an old
            // quantity there is no unit amount to rescale, and the prices stay.
            for (const Line &v :
                selectLines(QStringLiteral("NR_PROGR_PADRE = :P AND FT_CATEGORIA = 2 AND "
                                           "NR_PROGRESSIVO <> :P AND IM_PREZZO_UNITARIO <> 0"),
                    {{QStringLiteral("P"), cur.numero}}, {})) {
                // The unit amount is rounded first and then multiplied by the new quantity: a
                // variant of 3.00 on 2 pieces is 1.50 each, so 5 pieces give 7.50.
                const double nuovo
                    = double(UtilsCurrency::RoundCurrency(v.prezzo / cur.qta)) * value;
                m_dbs.temp->exec(
                    QStringLiteral("UPDATE M_COMANDA_TOUCH SET IM_PREZZO_UNITARIO = :V "
                                   "WHERE NR_PROGRESSIVO = :N AND NR_PROGR_PADRE = :P"),
                    {{QStringLiteral("V"), nuovo}, {QStringLiteral("N"), v.numero},
                        {QStringLiteral("P"), v.padre}});
            }
            refreshComanda();
            // The refresh may have moved the table, and the edit below must reach the article, not
            // another line.
            relocate(cur.padre, cur.numero);
        }
        {
            // The flags are independent, but price and quantity share one value: with both set,
            // the same number goes into both fields.
            EditScope scope(t);
            t.edit();
            if (isPrice)
                t.setValue(QStringLiteral("IM_PREZZO_UNITARIO"), value);
            if (isQuantity)
                t.setValue(QStringLiteral("QTA_ORDINATA"), value);
            if (isDescription)
                t.setValue(QStringLiteral("DD_DESCRIZIONE_ELEMENTO"), newDescription);
            t.post();
        }
    });
}

// ---- delete

void TDmTouchTables::EliminaElemento(bool &deleted, int &course, int operazione)
{
    Table &t = *m_comanda;
    deleted = false;
    if (t.isEmpty()) {
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            QStringLiteral("\n\rImpossibile stornare una riga vuota"));
        return;
    }
    if (m_ui.ShowMessage(TouchMessageKind::Conferma,
            QStringLiteral("\n\rConfermi la cancellazione dell'elemento corrente?"))
        != mrOk)
        return;
    const auto attesa = busy(m_ui);
    const Line cur = currentLine();
    // A portion variant has already changed its article's price and factor, and deleting the
    // variant alone would leave them changed. It can therefore go only together with its article.
    if (cur.categoria == kVariante) {
        bool found = false;
        const double f = varianteFattore(cur.id.trimmed().toInt(), &found);
        if (found && isPortionFactor(f)) {
            m_ui.ShowMessage(TouchMessageKind::Errore,
                QStringLiteral("\n\rImpossibile eliminare una variante con un fattore "
                               "moltiplicativo.\n\rEliminare l'articolo relativo"));
            return;
        }
    }
    // The course is counted on a copy, so a failure halfway through leaves the caller's value as
    // it was.
    int newCourse = course;
    bool done = false;
    // A failure is told there; the order stays as it was.
    (void)guarded(QStringLiteral("EliminaElemento"), [&] {
        // An article is its own parent, so this condition finds it along with all its children. A
        // variant or message is deleted alone.
        std::vector<Line> victims;
        if (cur.categoria == kArticolo)
            victims = selectLines(
                QStringLiteral("NR_PROGR_PADRE = :P"), {{QStringLiteral("P"), cur.numero}}, {});
        else
            victims.push_back(cur);
        for (const Line &v : victims) {
            // Logged before the delete, from the copy of the line, for each child as well as for
            // the article.
            if (m_scriviFileLog)
                scriviLogRiga(v, operazione);
            if (isCambioPortata(v.id, v.categoria))
                --newCourse;
            // deleteRecord() acts on the current row, and each deletion moves the table, so every
            // line is looked up again by its key.
            relocate(v.padre, v.numero);
            t.deleteRecord();
        }
        // Takes back the shift made when the message was added: with a course change deleted under
        // article 3, the later articles on level 2 return to level 1. Numbers are not closed up,
        // so a gap remains where the lines were.
        if (newCourse < course) {
            ControlsOff off(t);
            SpostaLivelli(cur.padre, false);
        }
        done = true;
    });
    if (done) {
        course = newCourse;
        deleted = true;
    }
}

// Appends one text line for each deleted order line. The log is a side matter: if the file cannot
// be opened, the method returns and the deletion goes on.
void TDmTouchTables::scriviLogRiga(const Line &line, int operazione)
{
    // The folder lies below the program folder, under "LogDir" when no other name is set, and is
    // created on first use.
    const QString folder = ProgramFolder::pathWithSlash()
        + (m_logDir.isEmpty() ? QStringLiteral("LogDir") : ProgramFolder::nativePath(m_logDir));
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(LogFileName()));
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    // An order without a table is logged with table 0.
    const int tavolo = m_tavolo->isEmpty() ? 0 : m_tavolo->value(QStringLiteral("ID")).toInt();
    const QLocale locale;
    const QDateTime now = SystemClock::now();
    // The description right-aligned on 40 bytes of the code page the file is written in,
    // so that the columns after it stand still.
    const QString text = locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::LongFormat) + QStringLiteral("  ")
        + QString::asprintf("op.:%6d Tav.:%4d T:%1d  E:%4d ", operazione, tavolo, line.categoria,
            line.id.trimmed().toInt());
    // The padding is counted after conversion, when each character is one byte. A description
    // longer than 40 is not cut and pushes the columns after it to the right. The last column is
    // the line amount: 2 pieces at 4.50 are logged as 2 and 9.00.
    file.write(CodePage::toSingleByte(text)
        + CodePage::toSingleByte(line.descrizione).rightJustified(40, ' ')
        + CodePage::toSingleByte(
            QString::asprintf("\t%3.0f %5.2f", line.qta, line.prezzo * line.qta))
        + '\n');
}

// Adds up one code over the whole order. Voided lines count with their minus sign, so 3 and -1
// give 2, and the kind keeps an article apart from a variant with the same code.
double TDmTouchTables::GetQtaArticoloTot(const QString &code, int kindCode)
{
    double sum = 0;
    try {
        QSqlQuery q = m_dbs.temp->exec(
            QStringLiteral("SELECT QTA_ORDINATA FROM M_COMANDA_TOUCH WHERE ID_ELEMENTO = :ID "
                           "AND FT_CATEGORIA = :C"),
            {{QStringLiteral("ID"), code}, {QStringLiteral("C"), kindCode}});
        while (q.next())
            sum += q.value(QStringLiteral("QTA_ORDINATA")).toDouble();
    } catch (const std::exception &e) {
        // The sum so far, as the menu's count expects; the reason goes with the message.
        m_ui.ShowMessage(TouchMessageKind::Errore,
            QStringLiteral("errore in GetQtaArticoloTot\n\rDettaglio: ")
                + QString::fromUtf8(e.what()));
    }
    return sum;
}

QString TDmTouchTables::GetDescrizioneElemento(const QString &code, int kind)
{
    // The lookup takes the kind first and the code second, the reverse of this method.
    return DescrizioneRiga(m_lookup.GetDescrizioneElemento(kind, code), kind);
}

QString TDmTouchTables::DescrizioneRiga(const QString &descrizione, int kind)
{
    // The three spaces set variants and messages in under their article and become part of the
    // stored description. A description handed to AggiungiElemento ready-made does not pass
    // through here and is stored as given.
    return kind == 2 || kind == 3 ? QStringLiteral("   ") + descrizione : descrizione;
}

// The table row after an order is saved and the queries around a table: covers, names,
// the room's table list, the hint text and the linked booking.
#include "AuditStamp.h"
#include "Database.h"
#include "EditScope.h"
#include "MemTable.h"
#include "SystemClock.h"
#include "TDmTouchLookup.h"
#include "TDmTouchTables.h"
#include "TDmTouchTablesPrivate.h"
#include "Table.h"
#include "TableChangeAnnouncer.h"
#include "TouchCodeTables.h"
#include "TouchOrderUi.h"
#include "Transaction.h"

#include <QLocale>
#include <QSqlQuery>
#include <QtGlobal>
#include <climits>
#include <optional>
#include <utility>

using namespace TouchOrder;

namespace {

// Keeps a table's row in step with its order and answers questions about a table: its covers,
// names, menu, hint text and booking. AggiornaStatoTavolo is the main write path: it counts the
// covers, stores the row and then announces the change. Several methods share the cursor m_tavolo:
// a look-up places it and the field is read straight afterwards, so nothing that moves it may come
// in between. The room list is copied from the database into a memory table, where each name is
// split into a number and a rest for sorting. The second table cursor, the room table and the
// memory table are created at first use and then kept.
const int kArticolo = 1;

QString s(const char *text)
{
    return QString::fromLatin1(text);
}

// AggiornaStatoTavolo and ImpostaFlagPalmari both loop over this list, so a column added here is
// written by both.
const char *const kFlagPalmari[] = {"FL_P1", "FL_P2", "FL_P3", "FL_P4", "FL_P5"};

// A number with the locale's decimal separator and no thousands separator.
QString formatNumber(const char *format, double value)
{
    // asprintf writes a point whatever the locale, so the only point in the text is the decimal
    // one. With "%.2f" the value 1234.5 becomes "1234.50", and "1234,50" where the locale uses a
    // comma.
    QString text = QString::asprintf(format, value);
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

} // namespace

// Runs work() and commits only when it returns. An exception from work() skips the commit and goes
// on to the caller, so work() must let its failures out rather than swallow them.
void TDmTouchTables::inCuvoTransaction(const std::function<void()> &work)
{
    Transaction tx(*m_dbs.cuvo, Transaction::joinCaller);
    work();
    tx.commit();
}

// ---- table row and covers

void TDmTouchTables::AggiornaStatoTavolo(
    QString &stato, int tavolo, bool fineTavolo, int operazione)
{
    // The covers first: their look-up moves the table cursor.
    const int coperti = operazione > 0 ? GetNrCopertiComanda(operazione, 0, tavolo) : 0;
    // For a table that is not found nothing is written or announced, and the caller's stato keeps
    // its value.
    if (!seek(*m_tavolo, tavolo))
        return;
    Table &t = *m_tavolo;
    {
        // A failure leaves the row as it was and reaches the caller.
        EditScope scope(t);
        t.edit();
        // A positive number ties the table to that order, anything else frees it. Order 812 with 4
        // covers stores 812, 4 and "C", or "T" when fineTavolo is set; order 0 stores "L".
        if (operazione > 0) {
            t.setValue(s("NR_OP_PROGRESSIVO"), operazione);
            t.setValue(s("NR_COPERTI"), coperti);
            stato = fineTavolo ? s("T") : s("C");
            t.setValue(s("FL_STATO"), stato);
        } else {
            // Everything tied to the previous order goes at once, the booking included. If
            // NR_PRENOTAZIONE stayed filled, GetNomePrenotazione would go on finding the old
            // booking for a free table.
            t.setValue(s("NR_OP_PROGRESSIVO"), 0);
            t.setValue(s("NR_OP_FRAZIONAMENTO"), 0);
            t.setValue(s("NR_COPERTI"), 0);
            t.setValue(s("FL_STATO"), s("L"));
            t.setValue(s("DD_NOME_PRENOTAZIONE"), QString());
            t.setValue(s("NR_PRENOTAZIONE"), QString());
            t.setValue(s("FL_TIPOCONTO"), QVariant());
        }
        for (const char *f : kFlagPalmari)
            t.setValue(s(f), s("S"));
        // Stamped while the row is still being edited, so that one post stores the stamp together
        // with the new values.
        AuditStamp::stamp(t);
        t.post();
    }
    // For a freed table the caller's stato changes only after the row has been stored; a failed
    // post leaves it alone.
    if (operazione <= 0)
        stato = s("L");
    // Announced last: whoever rereads the table on this signal must find the stored row, and a
    // failure above never gets this far.
    TableChangeAnnouncer::of(*m_dbs.cuvo).Annuncia(tavolo);
}

// Works on the row m_tavolo stands on and does no look-up, so the caller must have placed the
// cursor first. An empty table is left alone.
void TDmTouchTables::ImpostaFlagPalmari(bool on)
{
    Table &t = *m_tavolo;
    if (t.isEmpty())
        return;
    // Remembered before edit() is called, since afterwards the method could no longer tell its own
    // edit from the caller's.
    const bool ownEdit = !t.isEditing();
    // An edit of its own is undone on a failure; the caller's stays the caller's.
    std::optional<EditScope> scope;
    if (ownEdit) {
        scope.emplace(t);
        t.edit();
    }
    for (const char *f : kFlagPalmari)
        t.setValue(s(f), on ? s("S") : s("N"));
    // Inside the caller's edit only the flags are set: stamping and posting here would store the
    // caller's row before it is complete.
    if (ownEdit) {
        AuditStamp::stamp(t);
        t.post();
    }
}

int TDmTouchTables::GetNrCopertiTavolo(int tavolo)
{
    // Reads the figure stored on the table row, whereas GetNrCopertiComanda adds it up from the
    // order lines.
    return FindTavoloId(tavolo) ? m_tavolo->value(s("NR_COPERTI")).toInt() : 0;
}

int TDmTouchTables::GetNrCopertiComanda(int operazione, int frazionamento, int tavolo)
{
    // Covers are ordered as a normal article, and which article that is depends on the table. The
    // covers are the sum of its quantities: two lines of 2 and 3 give 5.
    const int articolo = GetArticoloCoperto(tavolo);
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT SUM(QTAORDINATA) AS QTAORDINATA FROM TempVenditad "
          "WHERE PROGRESSIVO = :PROGR AND FRAZIONAMENTO = :FRAZ AND ARTICOLO = :ART"),
        {{s("PROGR"), operazione}, {s("FRAZ"), frazionamento}, {s("ART"), articolo}});
    // SUM gives one row even when no line matches; its null then reads as 0. The cast drops any
    // fraction.
    return q.next() ? int(q.value(QStringLiteral("QTAORDINATA")).toDouble()) : 0;
}

bool TDmTouchTables::IsArticoloLiberaTavolo(int articolo)
{
    // FindArticolo has to come first, because the flag is read from the row it leaves m_arti on.
    // An unknown article gives false.
    return FindArticolo(articolo) && m_arti->value(s("FLAGLT")).toString() == QLatin1String("S");
}

// Returns true only for a free table without a menu that has a cover article and whose number
// request was confirmed. Both results are reset first, so no value from an earlier call survives a
// refusal.
bool TDmTouchTables::ChiediCoperti(int tavolo, int &articoloCoperto, int &coperti)
{
    articoloCoperto = 0;
    coperti = 0;
    if (!IsTavoloLiberoSenzaMenu(tavolo))
        return false;
    int articolo = 0;
    if (!GetArticoloCopertoTavolo(articolo, tavolo))
        return false;
    // Set before the question is asked, so after a cancelled request the caller gets false but
    // still has the cover article.
    articoloCoperto = articolo;
    int numero = 0;
    if (!OnChiediNumero || !OnChiediNumero(s("Inserimento Coperti"), s("Nr. Coperti"), numero))
        return false;
    coperti = numero;
    return true;
}

void TDmTouchTables::AggiungiCoperti(
    int coperti, const QString &articoloCoperto, int &portata, bool &caricamento, int tipoOrdine)
{
    // The covers enter the order as an ordinary article line with their own price, VAT and points.
    // GetNrCopertiComanda relies on this when it looks for them by article.
    AggiungiElemento({.code = articoloCoperto,
                         .description = GetDescrizioneElemento(articoloCoperto, kArticolo),
                         .kind = kArticolo,
                         .quantity = double(coperti),
                         .price = m_lookup.GetPrezzoElemento(
                             kArticolo, articoloCoperto, tipoOrdine, false, false),
                         .vat = m_lookup.GetIvaElemento(kArticolo, articoloCoperto),
                         .points = m_lookup.GetPuntiArticolo(articoloCoperto),
                         .loading = caricamento,
                         .orderTime = SystemClock::now()},
        portata);
}

// ---- tables, names and rooms

bool TDmTouchTables::FindTavolo(int &tavolo, const QString &text)
{
    tavolo = 0;
    bool ok = false;
    // The text is tried as a table number before it is tried as a name, so "12" finds table 12
    // even if another table carries "12" as its alternative name. Text that is not a number
    // searches for ID 0.
    const int numero = text.trimmed().toInt(&ok);
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT ID FROM T_tavolo WHERE ID = :ID"), {{s("ID"), ok ? numero : 0}});
    if (q.next()) {
        tavolo = q.value(QStringLiteral("ID")).toInt();
        return true;
    }
    // Upper and lower case count as equal. If several tables share a name, the sort makes the
    // lowest ID win.
    QSqlQuery n = m_dbs.cuvo->exec(
        s("SELECT ID FROM T_tavolo WHERE UPPER(ID_ALTERNATIVO) = UPPER(:NOME) ORDER BY ID"),
        {{s("NOME"), text}});
    if (n.next()) {
        tavolo = n.value(QStringLiteral("ID")).toInt();
        return true;
    }
    // The user is told here, so a caller that gets false need not show a message of its own;
    // tavolo is then 0.
    m_ui.ShowMessage(TouchMessageKind::Errore, s("Tavolo nr.") + text + s(" inesistente!"));
    return false;
}

// A second cursor on T_tavolo. FindTavoloApp can look at another table with it while m_tavolo
// stays on its row.
Table &TDmTouchTables::TtTavoloApp()
{
    if (!m_tavoloApp) {
        m_tavoloApp = std::make_unique<Table>(m_dbs.cuvo, s("T_tavolo"));
        m_tavoloApp->open();
    }
    return *m_tavoloApp;
}

bool TDmTouchTables::FindTavoloApp(int tavolo)
{
    return seek(TtTavoloApp(), tavolo);
}

// The row this table stands on is the room that CaricaCdsTavoli lists.
Table &TDmTouchTables::TtSala()
{
    if (!m_sala) {
        m_sala = std::make_unique<Table>(m_dbs.cuvo, s("T_SALA"));
        m_sala->open();
    }
    return *m_sala;
}

MemTable &TDmTouchTables::CdsTavoli()
{
    if (!m_cdsTavoli) {
        m_cdsTavoli = std::make_unique<MemTable>();
        MemTable &c = *m_cdsTavoli;
        c.addField(s("ID_P1"), FieldKind::Long);
        c.addField(s("ID_P2"), FieldKind::Alpha, 5);
        c.addField(s("ID"), FieldKind::Long);
        c.addField(s("ID_ALTERNATIVO"), FieldKind::Alpha, 5);
        c.addField(s("ID_SALA"), FieldKind::Long);
        c.addField(s("NR_POSTI"), FieldKind::Long);
        c.addField(s("NR_POSTI_UNIONE"), FieldKind::Long);
        c.addField(s("ID_TAVOLO_UNIONE"), FieldKind::Long);
        c.addField(s("FL_STATO"), FieldKind::Alpha, 1);
        c.addField(s("FL_PARCHEGGIATO"), FieldKind::Alpha, 1);
        c.addField(s("NR_COPERTI"), FieldKind::Long);
        c.addField(s("FL_TIPOCONTO"), FieldKind::Long);
        c.addField(s("DD_NOME_PRENOTAZIONE"), FieldKind::Alpha, 20);
        // ID_P1 is numeric, so 2 comes before 10, which sorting the names as text would reverse.
        // ID_P2 then puts "10" before "10B", and ID settles equal names.
        c.addIndex(s("ORDINE"), s("ID_P1;ID_P2;ID"), false, true);
        c.open();
    }
    return *m_cdsTavoli;
}

void TDmTouchTables::GetNomeTavolo(int tavolo, QString &nome)
{
    const QString alternativo = GetIdAlternativoTavolo(tavolo);
    // A name made only of blanks counts as none, and the table number is shown instead.
    nome = alternativo.trimmed().isEmpty() ? QString::number(tavolo) : alternativo;
}

bool TDmTouchTables::HasIdAlternativi()
{
    // Sorting in descending order brings a filled name to the front, so the first row is enough to
    // answer. COALESCE turns nulls into empty text, which keeps them from sorting ahead of the
    // names.
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT ID_ALTERNATIVO FROM T_tavolo ORDER BY COALESCE(ID_ALTERNATIVO, '') DESC"));
    return q.next() && !q.value(QStringLiteral("ID_ALTERNATIVO")).toString().trimmed().isEmpty();
}

void TDmTouchTables::CaricaCdsTavoli()
{
    MemTable &c = CdsTavoli();
    c.close();
    c.open();
    c.emptyTable();
    Table &sala = TtSala();
    sala.refresh();
    // Without a room the list stays empty, as it has already been cleared above.
    if (sala.isEmpty())
        return;
    // This list builds the SELECT and also names the fields filled below, by the same position. A
    // column added here must exist in CdsTavoli too.
    const QStringList campi = {s("ID"), s("ID_ALTERNATIVO"), s("ID_SALA"), s("NR_POSTI"),
        s("NR_POSTI_UNIONE"), s("ID_TAVOLO_UNIONE"), s("FL_STATO"), s("FL_PARCHEGGIATO"),
        s("NR_COPERTI"), s("FL_TIPOCONTO"), s("DD_NOME_PRENOTAZIONE")};
    QSqlQuery q = m_dbs.cuvo->exec(
        s("SELECT %1 FROM T_tavolo WHERE ID_SALA = :SALA ORDER BY ID").arg(campi.join(s(", "))),
        {{s("SALA"), sala.value(s("ID"))}});
    ControlsOff off(c);
    while (q.next()) {
        int numero = 0;
        QString resto;
        DividiIdAlternativo(
            q.value(s("ID_ALTERNATIVO")).toString(), q.value(s("ID")).toInt(), numero, resto);
        c.append();
        c.setValue(s("ID_P1"), numero);
        c.setValue(s("ID_P2"), resto);
        for (int i = 0; i < campi.size(); ++i)
            c.setValue(campi[i], q.value(i));
        c.post();
    }
    c.first();
}

// Makes the sort key of the room list. "12B" gives 12 and "B", an empty name on table 7 gives 7
// and no rest, and "Bar" gives INT_MAX and "Bar", so names without a leading number come last.
void TDmTouchTables::DividiIdAlternativo(
    const QString &nome, int predefinito, int &numero, QString &resto)
{
    if (nome.isEmpty()) {
        numero = predefinito;
        resto.clear();
        return;
    }
    qsizetype n = 0;
    while (n < nome.size() && nome.at(n) >= QLatin1Char('0') && nome.at(n) <= QLatin1Char('9'))
        ++n;
    if (n == 0) {
        numero = INT_MAX;
        resto = nome;
        return;
    }
    bool ok = false;
    const int value = nome.left(n).toInt(&ok);
    // Digits too long for an int make toInt fail: "9999999999A" gives INT_MAX and "A", and sorts
    // after the ordinary numbers.
    numero = ok ? value : INT_MAX;
    resto = nome.mid(n);
}

void TDmTouchTables::GetSalaErrori(int sala, QString &flag)
{
    QSqlQuery q
        = m_dbs.cuvo->exec(s("SELECT FL_SALAERRORI FROM T_SALA WHERE ID = :ID"), {{s("ID"), sala}});
    // An unknown room counts as "N".
    flag = q.next() ? q.value(QStringLiteral("FL_SALAERRORI")).toString() : s("N");
}

bool TDmTouchTables::IsTavoloLiberoSenzaMenu(int tavolo)
{
    // The look-up must stay first: the other two tests read the row it finds.
    return FindTavoloId(tavolo)
        && TableStateCode(m_tavolo->value(s("FL_STATO")).toString()) == TableState::Libero
        && m_tavolo->value(s("CT_MENU")).toString().trimmed().isEmpty();
}

void TDmTouchTables::GetMenuTavolo(int tavolo, QString &menu)
{
    menu = FindTavoloId(tavolo) ? m_tavolo->value(s("CT_MENU")).toString() : QString();
}

void TDmTouchTables::CaricaMenuTavolo(int tavolo, int portata, bool &modificato, int tipoOrdine)
{
    QString menu;
    GetMenuTavolo(tavolo, menu);
    // An unknown table also stops here, since GetMenuTavolo gives it an empty text.
    if (menu.trimmed().isEmpty() || !CheckComandaVuota(false))
        return;
    CaricaMenu(menu, s("N"), false, tipoOrdine, portata);
    // Only ever set, never cleared, so a change the caller has already noted is kept.
    modificato = true;
}

// Adds to the hint and does not clear it, so the caller decides what stands before it. A table
// without an order adds nothing.
void TDmTouchTables::GetHintTavolo(int tavolo, const QString &nome, QString &hint)
{
    const int operazione = GetProgressivoTavolo(tavolo);
    if (operazione <= 0)
        return;
    hint += s("Tavolo ") + nome;
    const QString crlf = s("\r\n");
    QSqlQuery righe = m_dbs.cuvo->exec(
        s("SELECT RIGA, QTAORDINATA, DESCRIZIONE, PREZZOUNITARIO FROM TempVenditad "
          "WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 AND RIGA BETWEEN 1 AND 9999 "
          "ORDER BY RIGA"),
        {{s("OP"), operazione}});
    struct Riga {
        int riga;
        double qta;
        QString descrizione;
        double prezzo;
    };
    // The lines are read to the end first, so that the queries for variants and messages do not
    // run inside an open result.
    std::vector<Riga> lines;
    while (righe.next())
        lines.push_back({righe.value(QStringLiteral("RIGA")).toInt(),
            righe.value(QStringLiteral("QTAORDINATA")).toDouble(),
            righe.value(QStringLiteral("DESCRIZIONE")).toString(),
            righe.value(QStringLiteral("PREZZOUNITARIO")).toDouble()});
    for (const Riga &r : lines) {
        // Two pieces at 1.50 show as quantity 2 and amount 3.00, with the locale's decimal
        // separator. leftJustified pads to 25 characters and does not cut longer descriptions.
        hint += crlf + formatNumber("%2.0f", r.qta) + s("  ") + r.descrizione.leftJustified(25)
            + s("   ") + formatNumber("%.2f", r.qta * r.prezzo);
        const QVariantMap key = {{s("OP"), operazione}, {s("RIGA"), r.riga}};
        // The line's variants, then its messages.
        for (const auto &[tabella, colonna] :
            {std::pair {"W_Varianti", "ID_VARIANTE"}, std::pair {"W_Messaggi", "ID_MESSAGGIO"}}) {
            // Table and column names cannot be bound as parameters, so they go into the text; they
            // come from the fixed pairs above. The order and line numbers are bound.
            QSqlQuery f = m_dbs.cuvo->exec(
                s("SELECT DESCRIZIONE FROM %1 WHERE PROGRESSIVO = :OP AND FRAZIONAMENTO = 0 "
                  "AND RIGA = :RIGA AND %2 BETWEEN 1 AND 9999 ORDER BY %2")
                    .arg(QLatin1String(tabella), QLatin1String(colonna)),
                key);
            while (f.next())
                hint += crlf + s("  ")
                    + f.value(QStringLiteral("DESCRIZIONE")).toString().leftJustified(23);
        }
    }
}

// ---- bookings

namespace {

// The booking number of a table; a text that is not a number counts as -1.
QVariant numeroPrenotazione(Database &db, int tavolo)
{
    QSqlQuery q
        = db.exec(s("SELECT NR_PRENOTAZIONE FROM T_tavolo WHERE ID = :ID"), {{s("ID"), tavolo}});
    if (!q.next())
        return QVariant();
    bool ok = false;
    const int n = q.value(QStringLiteral("NR_PRENOTAZIONE")).toString().trimmed().toInt(&ok);
    // Null is kept for a table that does not exist. A table whose booking number was emptied gives
    // -1, and campoPrenotazione then searches for that ID.
    return ok ? n : -1;
}

// A column of the booking the table stands reserved for; null when it has none, or the
// booking is not there.
QVariant campoPrenotazione(Database &db, int tavolo, const char *colonna)
{
    const QVariant id = numeroPrenotazione(db, tavolo);
    if (id.isNull())
        return QVariant();
    // The column name becomes part of the SQL text, so callers must pass a fixed name, as both
    // methods below do.
    QSqlQuery q = db.exec(
        s("SELECT %1 FROM M_Prenotazioni_T WHERE ID = :ID").arg(s(colonna)), {{s("ID"), id}});
    return q.next() ? q.value(s(colonna)) : QVariant();
}

} // namespace

void TDmTouchTables::GetNomePrenotazione(int tavolo, QString &nome)
{
    nome = campoPrenotazione(*m_dbs.cuvo, tavolo, "DD_NOME").toString();
}

void TDmTouchTables::GetDataPrenotazione(int tavolo, QString &data)
{
    data.clear();
    const QVariant quando = campoPrenotazione(*m_dbs.cuvo, tavolo, "DT_PRENOTAZIONE");
    if (!quando.isNull()) {
        const QLocale locale;
        const QDateTime when = quando.toDateTime();
        data = locale.toString(when.date(), QLocale::ShortFormat);
        // Midnight is taken as a booking without a time, and only the date is shown; a booking at
        // 20:30 shows both.
        if (when.time() != QTime(0, 0))
            data += QLatin1Char(' ') + locale.toString(when.time(), QLocale::LongFormat);
    }
}

void TDmTouchTables::SetPrenotazioneConteggiata(int operazione)
{
    try {
        QSqlQuery q
            = m_dbs.cuvo->exec(s("SELECT ID FROM M_Prenotazioni_T WHERE NR_OPERAZIONE = :OP"),
                {{s("OP"), operazione}});
        QVariantList ids;
        while (q.next())
            ids << q.value(QStringLiteral("ID"));
        // Exactly one booking must carry the order number. With none there is nothing to mark, and
        // with several the number does not tell which one is meant, so all stay as they are.
        if (ids.size() != 1)
            return;
        m_dbs.cuvo->exec(s("UPDATE M_Prenotazioni_T SET FL_CONTEGGIATA = 'S' WHERE ID = :ID"),
            {{s("ID"), ids.first()}});
    } catch (const std::exception &e) {
        // Called once the sale is closed, which stays closed: the cashier is told that
        // the booking still counts as open.
        qWarning("TDmTouchTables.SetPrenotazioneConteggiata: %s", e.what());
        m_ui.ShowMessage(TouchMessageKind::Avvertimento,
            s("La vendita nr. %1 è chiusa, ma la sua prenotazione non è stata segnata come "
              "conteggiata.\n\rDettaglio: %2")
                .arg(operazione)
                .arg(QString::fromUtf8(e.what())));
    }
}

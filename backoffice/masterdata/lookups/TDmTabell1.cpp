/*
 * Sets up datasets over the small lookup tables and puts their storing rules into dataset events,
 * so a row edited from a form and one written by the bulk creation meet the same checks. A post
 * first runs the table's code check, which also stamps the row, then further rules where the table
 * has them; an exception there keeps the row from being stored. Once a row is stored or deleted,
 * tables with an export file get their record or text file refreshed. Deletion takes two events,
 * because the code has to be noted while the row still exists. The constructor only creates and
 * wires the datasets, so they must be opened before rows are read through them.
 */
#include "TDmTabell1.h"

#include "Database.h"
#include "DatasetHelpers.h"
#include "DbError.h"
#include "LookupErrors.h"
#include "TDeskPrompter.h"
#include "TDmExportTable.h"
#include "TDmStartup.h"
#include "TDmUtilsBDE.h"
#include "Table.h"

#include <QSqlQuery>
#include <algorithm>
#include <optional>
#include <utility>

const QString TDmTabell1::CodiceMancante
    = QStringLiteral("ATTENZIONE!!! Occorre valorizzare il codice");

namespace {

// The position is the Tab value, so the order must follow the enum exactly: Tavoli is 11 and
// kTables[11] is T_tavolo. A new table needs an entry here, an enum value and a higher TableCount.
const char *const kTables[TDmTabell1::TableCount] = {"TAB_CMER", "TAB_TIPR", "TAB_UM", "Tab_cdc",
    "TAB_CASS", "Tab_rapp", "Tab_mpag", "Tab_tick", "LegameCM", "Stampanti", "T_SALA", "T_tavolo",
    "T_operatore", "T_messaggi", "T_iva", "T_Reparti", "Tab_Banca", "T_Opera_var", "T_Glob2Msg",
    "T_CarteCredito", "T_SettoreSala", "Tab_Badge", "M_CLASS_MERC_MESSAGGIO", "T_MESSAGGI_FATTURA"};

// These fields carry the same names in Cliente and in T_messaggi, which lets one loop copy them
// from one to the other.
const char *const kMessageStyles[] = {"FL_COMPRNORMMESS", "FL_COMPRDALTMESS", "FL_COMPRDLARGHMESS",
    "FL_COMPRDALTLARGHMESS", "FL_ESPNORMMESS", "FL_ESPDALTMESS", "FL_ESPDLARGHMESS",
    "FL_ESPDALTLARGHMESS", "FL_COLOREMESS", "FL_NEROMESS"};

// The highest ID of a table plus one (1 when empty).
int nextId(Database &db, const char *table)
{
    // The table name goes into the SQL text because an identifier cannot be a bound parameter;
    // callers pass literals.
    QSqlQuery q
        = db.exec(QStringLiteral("SELECT MAX(ID) AS ULTIMO FROM %1").arg(QLatin1String(table)));
    // MAX over an empty table still returns one row, with a null that reads as 0, hence 1. Gaps
    // are not filled: codes 1, 2 and 7 give 8.
    return q.next() ? q.value(QStringLiteral("ULTIMO")).toInt() + 1 : 1;
}

int toIntOrZero(const QString &text)
{
    // Typed text that is empty, not a whole number or too large for an int counts as 0: " 12 "
    // gives 12, "12a" gives 0.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TDmTabell1::TDmTabell1(Database *cuvoro, TDeskPrompter &prompter, TDmExportTable *exportTable,
    TDmUtilsBDE *utils, QObject *parent)
    : QObject(parent)
    , m_cuvoro(cuvoro)
    , m_prompter(prompter)
    , m_export(exportTable)
{
    setObjectName(QStringLiteral("DmTabell1"));

    // The datasets get this module as parent, so Qt deletes them with it and the destructor has
    // nothing to do.
    for (int n = 0; n < TableCount; ++n) {
        m_tb[size_t(n)] = new Table(cuvoro, QLatin1String(kTables[n]), this);
        m_tb[size_t(n)]->setObjectName(QStringLiteral("TB_%1").arg(n));
    }
    // Separate datasets from those of the tabs: a lookup or reopening here leaves the current row
    // of the matching tab where it is.
    m_cliente = new Table(cuvoro, QStringLiteral("Cliente"), this);
    m_cliente->setObjectName(QStringLiteral("TtCliente"));
    m_tickApp = new Table(cuvoro, QStringLiteral("Tab_tick"), this);
    m_tickApp->setObjectName(QStringLiteral("TB_7App"));
    m_banca = new Table(cuvoro, QStringLiteral("Tab_Banca"), this);
    m_banca->setObjectName(QStringLiteral("TtBanca"));
    m_messaggi = new Table(cuvoro, QStringLiteral("T_messaggi"), this);
    m_messaggi->setObjectName(QStringLiteral("TtMessaggi"));

    // The links of a goods class show under it, each with its message's description.
    Table *links = TB(ClassMercMessaggi);
    // The class code comes first in the index because it is the field tied to the ID of the master
    // row; the message code then orders the links inside a class.
    links->setIndexFieldNames(QStringLiteral("CT_CLASS_MERCEOLOGICA;CT_MESSAGGIO"));
    links->setMasterSource(TB(ClassMerc), QStringLiteral("ID"));
    links->addCalculatedField(QStringLiteral("DD_MESSAGGIO"), FieldKind::Alpha, 60);
    links->events().onCalcFields = [this](Dataset &ds) {
        // Without an open message table, or when the lookup gives null, the description shows
        // "...". This happens during a first OpenAll, which opens the links before m_messaggi.
        QVariant d;
        if (m_messaggi->active())
            d = m_messaggi->lookup(QStringLiteral("ID"), {ds.value(QStringLiteral("CT_MESSAGGIO"))},
                QStringLiteral("DESCRIZIONE"));
        ds.setValue(
            QStringLiteral("DD_MESSAGGIO"), d.isNull() ? QStringLiteral("...") : d.toString());
    };

    for (int n = 0; n < TableCount; ++n)
        install(n);
    if (utils)
        utils->SetKeyViolationHandler(this);
}

TDmTabell1::~TDmTabell1() = default;

QString TDmTabell1::tableName(int n)
{
    return QLatin1String(kTables[n]);
}

bool TDmTabell1::isTextCoded(int n)
{
    // ControllaId depends on this choice: a text code such as "AB" reads as integer 0 and would be
    // refused as missing.
    return n == ClassMerc || n == Rapporto || n == ModPagam || n == LegameCM;
}

void TDmTabell1::OpenAll()
{
    // Tables already open are left alone, while the three extra cursors below are closed and
    // opened again even when open.
    for (Table *t : m_tb) {
        if (!t->active())
            t->open();
    }
    for (Table *t : {m_cliente, m_banca, m_messaggi}) {
        t->close();
        t->open();
    }
}

void TDmTabell1::install(int n)
{
    // In the switch, return ends the set-up of a table, while break goes on to the defaults and
    // export handlers below it. A table that needs those must therefore leave by break, as
    // MessaggiGlobali does.
    DatasetEvents &ev = TB(n)->events();
    switch (n) {
    case Ticket:
        // The code check comes first, so a row without a code is refused before its amounts are
        // rearranged.
        ev.beforePost = [this](Dataset &ds) {
            ControllaId(ds);
            sortFaceValues(ds);
        };
        ev.afterInsert = [this](Dataset &ds) {
            ds.setValue(QStringLiteral("ID"), nextId(*m_cuvoro, "Tab_tick"));
        };
        return;
    case Reparti:
        ev.beforePost = [this](Dataset &ds) {
            ControllaId(ds);
            // The limit itself is allowed: department 250 is stored, 251 is refused.
            if (ds.value(QStringLiteral("ID")).toInt() > MaxReparti) {
                m_prompter.beep();
                throw ECodice(QStringLiteral("ATTENZIONE!!! Nr. massimo di reparti consentiti = ")
                    + QString::number(MaxReparti));
            }
        };
        return;
    case MessaggiGlobali:
        ev.beforePost = [this](Dataset &ds) {
            ControllaId(ds);
            checkGlobalMessages(ds);
        };
        ev.afterInsert = [this](Dataset &ds) {
            QSqlQuery q
                = m_cuvoro->exec(QStringLiteral("SELECT COUNT(*) AS QUANTI FROM T_Glob2Msg"));
            ds.setValue(QStringLiteral("ID"),
                (q.next() ? q.value(QStringLiteral("QUANTI")).toInt() : 0) + 1);
        };
        break;
    case CarteCredito:
    case SalaSettore:
    case StrutturaBadge:
    case ClassMercMessaggi:
    case MessaggiFattura:
        return; // no code check, no stamp
    default:
        ev.beforePost = [this](Dataset &ds) { ControllaId(ds); };
        break;
    }
    if (n == ModPagam)
        ev.afterInsert
            = [](Dataset &ds) { ds.setValue(QStringLiteral("FL_RIBA"), QStringLiteral("N")); };
    if (n == Banca)
        ev.afterInsert = [this](Dataset &ds) {
            ds.setValue(QStringLiteral("ID"), nextId(*m_cuvoro, "Tab_Banca"));
        };
    if (n == OperatoriVarianti)
        // The code is only shown (the variant update renumbers the operators): a new
        // operator takes the next one.
        ev.afterInsert = [this](Dataset &ds) {
            ds.setValue(QStringLiteral("ID"), nextId(*m_cuvoro, "T_Opera_var"));
        };
    if (n == Messaggi)
        ev.afterInsert = [this](Dataset &ds) {
            // Reopened for each new message, so the styles come from the first Cliente row as
            // stored now. With no Cliente row the style fields are left untouched.
            m_cliente->close();
            m_cliente->open();
            m_cliente->first();
            for (const char *f : kMessageStyles) {
                if (!m_cliente->isEmpty())
                    ds.setValue(QLatin1String(f), m_cliente->value(QLatin1String(f)));
            }
        };
    if (n == Settori || n == Sale || n == Tavoli || n == Camerieri || n == Messaggi
        || n == MessaggiGlobali) {
        // The lambdas capture n by value because they run long after install has returned.
        ev.afterPost = [this, n](Dataset &ds) { exportAfterPost(n, ds); };
        // After the deletion the dataset no longer stands on the deleted row, so its code is kept
        // here, one slot per table, for exportAfterDelete.
        ev.beforeDelete = [this, n](Dataset &ds) {
            m_deletedId[size_t(n)] = ds.value(QStringLiteral("ID")).toInt();
        };
        ev.afterDelete = [this, n](Dataset &) { exportAfterDelete(n); };
    }
}

// The face values of a meal ticket in order, smallest first, the zeros after them.
void TDmTabell1::sortFaceValues(Dataset &ds)
{
    // Amounts 5, 0, 2.5 and seven zeros become 2.5, 5 and eight zeros. Equal amounts are all kept,
    // and an empty field comes back as 0.
    QList<double> values;
    for (int i = 1; i <= 10; ++i) {
        const double v = ds.value(QStringLiteral("IMPORTO%1").arg(i)).toDouble();
        if (v != 0)
            values << v;
    }
    std::sort(values.begin(), values.end());
    for (int i = 1; i <= 10; ++i)
        ds.setValue(QStringLiteral("IMPORTO%1").arg(i), i <= values.size() ? values[i - 1] : 0.0);
}

// The global messages name messages of their kinds: start and end G, print M or I.
void TDmTabell1::checkGlobalMessages(Dataset &ds)
{
    // Reopened before the checks so that messages added or changed through the Messaggi tab are
    // found by the lookups. The first field that fails throws, so one error is reported at a time.
    m_messaggi->close();
    m_messaggi->open();
    const QStringList g {QStringLiteral("G")};
    checkMessageKind(
        ds, "CT_MSG_INIZIO", g, QStringLiteral("Il messaggio di inizio inserito non è di tipo G"));
    checkMessageKind(
        ds, "CT_MSG_FINE", g, QStringLiteral("Il messaggio di fine inserito non è di tipo G"));
    checkMessageKind(ds, "CT_MSG_STAMPA", {QStringLiteral("M"), QStringLiteral("I")},
        QStringLiteral("Il messaggio di stampa inserito non è di tipo M o I"));
}

void TDmTabell1::ControllaId(Dataset &ds)
{
    // The table is recognised by the address of its dataset. A dataset that is not one of the tabs
    // gives TableCount and is checked as integer-coded.
    const int n = int(std::find(m_tb.begin(), m_tb.end(), &ds) - m_tb.begin());
    const QVariant id = ds.value(QStringLiteral("ID"));
    // For integer codes null, 0 and text that is no number all count as missing; for text codes a
    // value of blanks does too.
    const bool missing = isTextCoded(n) ? id.toString().trimmed().isEmpty() : id.toInt() == 0;
    if (missing) {
        m_prompter.beep();
        throw ECodice(CodiceMancante);
    }
    // Reached only by rows that passed the check, so a row refused for its code is not stamped.
    StampAudit(ds);
}

void TDmTabell1::checkMessageKind(
    Dataset &ds, const char *field, const QStringList &kinds, const QString &error)
{
    const QVariant code = ds.value(QLatin1String(field));
    // An empty code, a code with no message and a message without a kind all end as null and are
    // refused, which makes the three message fields mandatory.
    const QVariant kind = code.isNull()
        ? QVariant()
        : m_messaggi->lookup(QStringLiteral("ID"), {code}, QStringLiteral("TIPOLOGIA"));
    if (kind.isNull() || !kinds.contains(kind.toString().trimmed()))
        throw EMsgId(error);
}

namespace {
// The file of the handhelds' export that holds the rows of table n one by one, if any.
std::optional<quint8> recordFile(int n)
{
    // The two enums number the same things differently: Tavoli is 11 as a tab and 4 as a file, so
    // a tab number must not be passed to the exporter directly. Rooms and global messages have no
    // entry because they have no record file.
    static constexpr std::pair<int, quint8> kFiles[]
        = {{TDmTabell1::Settori, TDmExportTable::Settori},
            {TDmTabell1::Tavoli, TDmExportTable::Tavoli},
            {TDmTabell1::Camerieri, TDmExportTable::Camerieri},
            {TDmTabell1::Messaggi, TDmExportTable::Messaggi}};
    for (const auto &[table, file] : kFiles) {
        if (table == n)
            return file;
    }
    return std::nullopt;
}

// The text files written again whole after a change to table n.
void exportTextFiles(TDmExportTable &exporter, int n)
{
    // A message is exported twice, as its own record and through the split-message text file;
    // global messages have just the text file.
    if (n == TDmTabell1::Messaggi)
        exporter.ExportTextTable(TDmExportTable::SplitMsg);
    else if (n == TDmTabell1::MessaggiGlobali)
        exporter.ExportTextTable(TDmExportTable::Glob2Msg);
}
} // namespace

void TDmTabell1::exportAfterPost(int n, Dataset &ds)
{
    if (!m_export)
        return;
    // A room has no record of its own; posting one rebuilds the whole tables file instead.
    if (n == Sale) {
        m_export->ExportTable(TDmExportTable::Tavoli);
        return;
    }
    if (const std::optional<quint8> file = recordFile(n))
        m_export->ExportRecord(*file, ds.value(QStringLiteral("ID")).toInt());
    exportTextFiles(*m_export, n);
}

void TDmTabell1::exportAfterDelete(int n)
{
    if (!m_export)
        return;
    // A deleted room leaves the tables file as it is.
    if (const std::optional<quint8> file = recordFile(n))
        m_export->ClearRecord(*file, m_deletedId[size_t(n)]);
    exportTextFiles(*m_export, n);
}

void TDmTabell1::AggiungiMessaggioClasse(int codiceMessaggio)
{
    Table *classes = TB(ClassMerc);
    Table *links = TB(ClassMercMessaggi);
    // Without a current class there is nothing to link to, so the call does nothing.
    if (classes->isEmpty())
        return;
    links->append();
    try {
        links->setValue(QStringLiteral("CT_CLASS_MERCEOLOGICA"),
            classes->value(QStringLiteral("ID")).toString());
        links->setValue(QStringLiteral("CT_MESSAGGIO"), codiceMessaggio);
        links->post();
    } catch (const std::exception &) {
        // An existing link was named by the key-violation handler; nothing else to say.
        links->cancel();
    }
}

bool TDmTabell1::TavoloOccupato(int id) const
{
    // Reads the stored state from the database and not from the open dataset. A non-zero
    // progressive number or one of the three states is enough; otherwise, also when the table has
    // no row, any line for it in TempVenditat decides.
    const QVariantMap p {{QStringLiteral("T"), id}};
    QSqlQuery q = m_cuvoro->exec(
        QStringLiteral("SELECT FL_STATO, NR_OP_PROGRESSIVO FROM T_tavolo WHERE ID = :T"), p);
    if (q.next()) {
        const QString stato = q.value(QStringLiteral("FL_STATO")).toString().trimmed();
        if (q.value(QStringLiteral("NR_OP_PROGRESSIVO")).toLongLong() != 0
            || stato == QLatin1String("C") || stato == QLatin1String("T")
            || stato == QLatin1String("U"))
            return true;
    }
    QSqlQuery o = m_cuvoro->exec(
        QStringLiteral("SELECT COUNT(*) AS QUANTI FROM TempVenditat WHERE NTAVOLO = :T"), p);
    return o.next() && o.value(QStringLiteral("QUANTI")).toInt() > 0;
}

void TDmTabell1::writeTable(Dataset &ds, const CreazioneTavoli &input, int sala)
{
    // Fills the current row, which must already be in edit or insert; the code and the post are
    // left to the caller. The state is reset to L whatever it was, which is why CreaTavoli skips
    // occupied tables first.
    ds.setValue(QStringLiteral("ID_SALA"), sala);
    ds.setValue(QStringLiteral("NR_POSTI"), toIntOrZero(input.posti));
    ds.setValue(QStringLiteral("DESCRIZIONE"), input.descrizione + QLatin1Char(' '));
    ds.setValue(QStringLiteral("FL_STATO"), QStringLiteral("L"));
    ds.setValue(QStringLiteral("FL_PARCHEGGIATO"), QStringLiteral("N"));
    ds.setValue(QStringLiteral("CT_ARTICOLO_COPERTO"), toIntOrZero(input.articoloCoperto));
}

// False, with the operator told, when the numbers are missing or the wrong way round;
// throws when no room is chosen.
bool TDmTabell1::checkTableCreation(const CreazioneTavoli &input)
{
    if (input.daNumero.trimmed().isEmpty() || input.aNumero.trimmed().isEmpty()) {
        m_prompter.showMessage(
            QStringLiteral("Attenzione!! Inserire il numero dei tavoli da creare!"));
        return false;
    }
    // Compared as numbers, so "9" to "10" is accepted, and equal numbers create a single table. An
    // unreadable end number counts as 0 and is refused after any positive start.
    if (toIntOrZero(input.aNumero) < toIntOrZero(input.daNumero)) {
        m_prompter.showMessage(QStringLiteral(
            "Attenzione!! Il numero di arrivo non può essere minore di quello di partenza!"));
        return false;
    }
    if (input.sala == 0)
        throw ECodice(QStringLiteral("ATTENZIONE!!! Selezionare la sala in cui creare i tavoli"));
    return true;
}

void TDmTabell1::tellOccupiedTables(const QList<int> &occupied)
{
    QStringList ids;
    for (int id : occupied)
        ids << QString::number(id);
    m_prompter.showMessage(
        QStringLiteral("Attenzione!! I seguenti tavoli hanno un conto aperto e non sono stati "
                       "modificati: ")
        + ids.join(QStringLiteral(", ")));
}

int TDmTabell1::CreaTavoli(const CreazioneTavoli &input)
{
    if (!checkTableCreation(input))
        return 0;
    const int da = toIntOrZero(input.daNumero);
    const int a = toIntOrZero(input.aNumero);

    Table &t = *TB(Tavoli);
    if (!t.active())
        t.open();
    // Done before the first locate, so that a row left in edit is dealt with before the run moves
    // the cursor.
    t.checkBrowseMode();
    int written = 0;
    // A refused row ends the run; what was written before stays.
    auto write = [&](int id, bool existing, int sala) {
        try {
            // A row to rewrite that can no longer be found is skipped: it is not counted, and
            // returning true lets the run go on.
            if (existing) {
                if (!t.locate(QStringLiteral("ID"), {id}))
                    return true;
                t.edit();
            } else {
                t.append();
                t.setValue(QStringLiteral("ID"), id);
            }
            writeTable(t, input, sala);
            t.post();
            ++written;
            return true;
        } catch (const std::exception &e) {
            // Takes the table out of edit, so the refused row is not left pending when the run
            // stops.
            CancelIfEditing(t);
            m_prompter.showError(QStringLiteral("Creazione tavoli interrotta al tavolo %1:\n%2")
                                     .arg(id)
                                     .arg(QString::fromUtf8(e.what())));
            return false;
        }
    };

    QList<int> sameRoom, otherRoom;
    // New tables are written at once and existing ones set aside for the questions below. For 1 to
    // 5 with 2 in this room and 4 in another, 1, 3 and 5 are added, then 2 and 4 are asked about
    // separately. A new table 0, from a start of "0" or unreadable text, is refused by ControllaId
    // and ends the run.
    for (int id = da; id <= a; ++id) {
        const QVariant room = t.lookup(QStringLiteral("ID"), {id}, QStringLiteral("ID_SALA"));
        if (t.locate(QStringLiteral("ID"), {id})) {
            (room.toInt() == input.sala ? sameRoom : otherRoom).append(id);
            continue;
        }
        if (!write(id, false, input.sala))
            return written;
    }
    // Collected over both rewrites, so the operator gets one list at the end.
    QList<int> occupied;
    // Tables that exist already are rewritten only when the operator agrees; false when a
    // row was refused.
    auto rewrite = [&](const QList<int> &ids, bool move, const QString &question) {
        // A "no" also returns true: it declines this group only, and the question about the other
        // group still follows.
        if (ids.isEmpty() || !m_prompter.askConfirmYesNo(question))
            return true;
        for (int id : ids) {
            // Freeing a table with an open order would show it free while the order stays.
            if (TavoloOccupato(id)) {
                occupied << id;
                continue;
            }
            // Tables of the chosen room keep the room they have; those of other rooms are moved to
            // the chosen one.
            const int sala = move
                ? input.sala
                : t.lookup(QStringLiteral("ID"), {id}, QStringLiteral("ID_SALA")).toInt();
            if (!write(id, true, sala))
                return false;
        }
        return true;
    };
    // The order matters: if a row of this room is refused, the || skips the question about the
    // other rooms and the run ends there.
    if (!rewrite(sameRoom, false,
            QStringLiteral("Alcuni tavoli tra quelli selezionati esistono già in questa sala, "
                           "sovrascriverli tutti?"))
        || !rewrite(otherRoom, true,
            QStringLiteral("Alcuni tavoli tra quelli selezionati esistono già in altre sale, "
                           "sovrascriverli tutti?")))
        return written;
    if (!occupied.isEmpty())
        tellOccupiedTables(occupied);
    // Stays silent when nothing was written, for example when all the tables existed and the
    // operator declined.
    if (written > 0)
        m_prompter.showInformation(QStringLiteral("Creazione tavoli terminata!"));
    return written;
}
